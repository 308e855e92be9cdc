#include "core/start_menu_loop.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "common/file_contents.h"
#include "common/replace_file.h"
#include "core/asteroid_filter.h"
#include "core/config_file.h"
#include "core/console_frame.h"
#include "core/convert_body_file.h"
#include "core/file_dialogs.h"
#include "core/input_dialogs.h"
#include "core/library_choices.h"
#include "core/model_constants.h"
#include "core/orbit_fit_config.h"
#include "core/planetary_files.h"
#include "core/body_set_reader.h"
#include "core/run_advance.h"
#include "core/run_jump.h"
#include "core/run_loop.h"
#include "core/run_setup.h"
#include "core/shipped_tables.h"
#include "core/site_dialogs.h"
#include "core/small_dialogs.h"
#include "core/star_handover.h"
#include "core/start_menu_screen.h"
#include "engine/end_of_run.h"
#include "engine/event_searches.h"
#include "engine/random_numbers.h"
#include "engine/time_scales.h"
#include "platform/console.h"
#include "platform/system_services.h"
#include "services/failed_write.h"
#include "services/file_text.h"
#include "services/message_box.h"
#include "services/path_lookup.h"

namespace {

// Per-model body indices and steps: LastMajorBody, LastPerturber, EarthIndex,
// MoonIndex (-1: the capacity, no Moon), NoMoonModel, BaseStep, level (0:
// ExtrapolationOrder).
struct ModelRow {
  int32_t lastMajor, lastPerturber, earth, moon, noMoon;
  double baseStep;
  int32_t level;
};
constexpr ModelRow kModels[11] = {
    {10, 10, 3, 10, 0, 3, 0},  // 0: not used
    {13, 45, 3, 10, 0, 3, 0},  {13, 13, 3, 10, 0, 3, 0}, {10, 10, 3, 10, 0, 3, 0},
    {12, 12, 3, -1, -1, 5, 8}, {9, 9, 3, -1, -1, 5, 8},  {13, 26, 3, 10, 0, 3, 0},
    {13, 13, 3, 10, 0, 3, 0},  {10, 10, 3, 10, 0, 3, 0}, {9, 9, 3, -1, -1, 5, 8},
    {6, 6, 2, 6, 0, 3, 0}};

const ModelRow& Row(int32_t model) { return kModels[(model >= 1 && model <= 10) ? model : 3]; }

// The site of GEOLOC.CRD (none when the file is missing). A file that
// cannot be read is named (with its line) and the site stays as it was.
void ReadObserverSite(MainProgram& m) {
  std::string text, refused;
  if (!ReadFileContents(ResolvePath(m.Folders.CfgFolder + "GEOLOC.CRD"), text, kSettingsFile,
                        &refused)) {
    if (refused.empty())
      m.Site = ObserverSite{};
    else
      ShowMessageBox(refused + "; the observer site stays as it was.", 0, "GEOLOC.CRD");
    return;
  }
  refused = ReadObserverSiteText(text, static_cast<double>(m.Constants.DegPerRad), m.Site);
  if (!refused.empty()) ShowMessageBox(refused, 0, "GEOLOC.CRD");
}

// Clears the console, shows the message and waits for a key.
void ShowAndWait(MainProgram& m, const std::string& line1, const std::string& line2) {
  platform::Console& c = m.Con;
  c.Color(14, 1);
  c.Cls();
  PrintWrapped(c, line1);
  c.PrintLine(line2);
  c.FlushInput();
  c.WaitKey();
}

std::string YearText(double y) {
  char b[32];
  std::snprintf(b, sizeof b, "%.0f", y);
  return b;
}

// The body-set file of a run chosen in the file chooser: an element set is
// converted to "DAT.TMP" (file then names it), a satellite set's epoch
// marker is taken off. False (after any message) goes back to the menu.
bool ChooseBodySetFile(MainProgram& m, std::string& file) {
  platform::Console& c = m.Con;
  c.Color(14, 1);
  c.Cls();
  DrawConsoleFrame(c, 14, 1, m.Values.TextRows, m.Values.StartWidth);
  ShowBanner(c, m.Constants.TitleLines, 11, 2, 14, m.Values.StartWidth);
  file = SelectDataFile(c, 9, 23, ".", m.Bodies.FullNBody != 0, m.Values.TextRows,
                        m.Values.StartWidth);
  m.BodyFileName = file;
  if (file.size() < 2) return false;
  FileTextReader r;
  std::string refused;
  const bool opened = OpenBodySet(r, file, m.Bodies, refused);
  const double epoch = opened ? static_cast<double>(r.ReadNumber()) : 0;
  if (!opened) {
    ShowAndWait(m, "  " + refused, "  Press a key to continue  ");
    return false;
  }
  ConversionState conv{m.Options, m.Bodies, m.Model, m.Frame};
  if (m.Bodies.FullNBody == 0) {
    double e = epoch;
    if (std::fabs(e) > 90000000) {
      e -= std::copysign(90000000.0, e);
      // Satellites: listed in Gm and km/s like the Moon.
      m.Options.MinorBodiesGeocentric = -1;
      m.Options.MinorUnitsGm = -1;
    }
    if (e < 0) {
      ConvertResult cr = ConvertBodyFile(conv, 0, file);
      if (!cr.Ok) {
        ShowAndWait(m, "  " + cr.Message, "  Press a key to continue  ");
        return false;
      }
      m.NearSun1 = cr.NearSun1;
      m.NearSun2 = cr.NearSun2;
    }
    m.YearForRange = std::fabs(e) / 365.25 - 4712;
  } else {
    m.Run.FileStep = r.ReadNumber();
    if (m.Run.FileStep < 0) {
      m.Run.FileStep = -m.Run.FileStep;
      ConvertResult cr = ConvertBodyFile(conv, -1, file);
      if (!cr.Ok) {
        ShowAndWait(m, "  " + cr.Message, "  Press a key to continue  ");
        return false;
      }
      m.NearSun1 = cr.NearSun1;
      m.NearSun2 = cr.NearSun2;
    }
  }
  m.BodyFileShown = -1;
  return true;
}

}  // namespace

bool StartProgram(MainProgram& m, const std::string& commandLine, std::string& message) {
  if (!StartUp(commandLine, std::time(nullptr), m.Values, m.Folders, m.Bodies, message))
    return false;
  // A program stopped while it replaced a file leaves the new content under
  // a temporary name; the file itself is whole, the temporary is dropped.
  RemoveStaleTemporaries("");
  RemoveStaleTemporaries(ResolvePath(m.Folders.CfgFolder));
  SetConstantTables(m.Constants);
  SetPhysicalConstants(m.Model);
  SetOptionDefaults(m.Options);
  if (const std::string fault = ReadConfig(m.Options, m.Folders.CfgFolder); !fault.empty())
    ShowMessageBox(fault, 0, "ARVEN.CFG");
  CheckAsteroidFilter(m.Folders.CfgFolder);
  SetIntegrationDefaults(m.Options, m.Run, platform::SecondsTimer());
  SetViewSpans(m.Constants, m.Options, m.Values.GfxRows);
  m.Run.TimeZone = m.Values.TimeZone;
  m.Run.StepOption = m.Values.StepOption;
  int32_t sites = 0;
  LoadGeoSites(ResolvePath(m.Folders.CfgFolder + "GEOSITES.DAT"), m.GeoSites, sites);
  LoadPrecessionTable(m.Model, m.Folders.BinFolder);
  LoadBodyColors(m.Bodies, m.Folders.AscFolder);
  ReadTitleLines(m.Constants, m.Folders.AscFolder);
  FillExtrapolationTables(m.Weights);
  StagesForOrder(m.Options.IntegOrder, m.Run.ExtrapolationOrder);
  const int32_t bound = m.Bodies.Capacity + 2;
  m.ObserverDist.assign(bound + 1, 0.0);
  m.ObserverRadialRate.assign(bound + 1, 0.0);
  m.Work.Resize(bound);
  m.Integration.Driver.Resize(bound);
  m.Integration.Site = &m.Site;
  m.Integration.Console = &m.Con;
  m.Integration.TextWidth = m.Values.TextWidth;
  // The path-map program of the working folder, else the suite's own.
  m.Integration.StartPathMap = [&m] { return StartPathMapProgram(m.Folders.DataPrefix); };
  // The event searches run inside the integration when their switches are on.
  m.Searches = std::make_shared<EventSearchState>();
  InstallEventSearches(m.Integration, m.Searches, [&m] { WarnTooManyBodies(m.Con); });
  m.Integration.Checkpoint.WriteFailed = [](const std::string& file, const std::string& why) {
    ReportFailedWrite(file, why, "Checkpoint not written");
  };
  m.Integration.EventFiles.Tell = [](const std::string& files, const std::string& why) {
    ReportFailedAppend(files, why, "Event files not written",
                       "They took no more lines, and no path file was begun after the first "
                       "failure; every event found follows on the screen.");
  };
  m.Integration.TrapLogs.Tell = [](const std::string& files, const std::string& why) {
    ReportFailedAppend(files, why, "Collision logs not written",
                       "They took no more lines in this advance of the run.");
  };
  m.Integration.EncounterLog.Tell = [](const std::string& files, const std::string& why) {
    ReportFailedWrite(files, why, "Close encounters not written",
                      "It took no more lines in this advance of the run.");
  };
  // A close encounter that the step cannot resolve is told when it is
  // found; a file-output run, which waits for no key, tells it when it ends.
  m.Integration.TellEncounters = [&m](const std::string& text) {
    if (m.FileOutput != 0) return false;
    m.Con.FlushInput();
    ShowMessageBox(text, 0, "Close encounter not resolved");
    return true;
  };
  ShareStarTables(m);
  return true;
}

void ApplyModelIndices(MainProgram& m) {
  const ModelRow& r = Row(m.PlanetaryModel);
  m.Bodies.EarthIndex = r.earth;
  m.Bodies.MoonIndex = r.moon < 0 ? m.Bodies.Capacity : r.moon;
  m.Bodies.LastMajorBody = r.lastMajor;
  m.Bodies.NoMoonModel = r.noMoon;
}

std::string SelectPlanetaryModel(MainProgram& m, int32_t model) {
  if (model != m.PlanetaryModel) {
    m.PlanetaryModel = model;
    m.Con.Color(14, 1);
    m.Con.Cls();
    m.Con.PrintAt(10, 30, "Scanning Library ... ");
    m.Con.Refresh();
    const std::string msg = ScanPlanetaryFile(m.Folders.BinFolder, model, m.RecordCount,
                                              m.FirstYear, m.LastYear, m.PlanetRecordIndex);
    if (!msg.empty()) {
      m.PlanetaryModel = 0;  // scanned again at the next choice
      return msg;
    }
  }
  // The run runs on its model's constants, whatever ran before it.
  SelectModelConstants(m.Model, m.Options, model, m.MoonNdot, m.Folders.AscFolder);
  return "";
}

StartMenuOutcome StartMenuPass(MainProgram& m) {
  platform::Console& c = m.Con;
  RestoreCapacity(m.Bodies);  // a geocentric set lowers it for its own run
  // What the last run set for itself ends with it.
  m.HeldOrder.GiveBack(m.Options.IntegOrder);
  m.HeldGeocentric.GiveBack(m.Options.Geocentric);
  ReadObserverSite(m);
  m.Values.TextRows = 27;
  int32_t flag = 0;
  for (int32_t i = 32; i <= m.Bodies.ArrayBoundCopy && i < static_cast<int32_t>(m.Bodies.BodyColor.size()); ++i) {
    const int32_t red = static_cast<int32_t>(std::nearbyint(25 + 230 * UniformRandom(flag)));
    const int32_t green = static_cast<int32_t>(std::nearbyint(25 + 230 * UniformRandom(flag)));
    const int32_t blue = static_cast<int32_t>(std::nearbyint(25 + 230 * UniformRandom(flag)));
    m.Bodies.BodyColor[i] = red + 256 * green + 65536 * blue;
  }
  m.Options.SearchCloseApproach = m.Options.SearchConjunction = m.Options.SearchSkyEvents = 0;

  int32_t choice = 0;
  int32_t library = 0;  // kChoiceAsteroidLibrary or kChoiceCometLibrary when chosen
  StartMenuState menu{c, m.Options, m.Bodies, m.Constants.TitleLines, m.Values.TextRows,
                      m.Values.StartWidth, m.Folders.HlpFolder};
  menu.AuInGm = m.Model.AuInGm;
  StartupMenu(menu, choice, m.LibraryChoice, m.MoonNdot);

  m.BodyFileRun = 0;
  m.Bodies.FullNBody = 0;
  m.CometLabel.clear();
  m.CometLabelBody.clear();
  m.Options.KeepAsteroidList = 0;
  m.Bodies.NoMoonModel = 0;
  for (auto& e : m.Bodies.ExcludeFlag) e = 0;
  m.Options.MinorBodyPerturb = 0;
  StagesForOrder(m.Options.IntegOrder, m.Run.ExtrapolationOrder);
  ResetOrbitFitParams(m.Model);
  std::string fitConfigFault;
  ReadOrbitFitConfig(m.Model, m.Folders.CfgFolder, &fitConfigFault);
  if (!fitConfigFault.empty() && choice != kChoiceQuit)
    ShowAndWait(m, "  " + fitConfigFault, "  Press a key to continue  ");

  switch (choice) {
    case kChoiceQuit:
      return StartMenuOutcome::kQuit;
    case kChoiceReloadStars:
      c.Color(14, 1);
      c.Cls();
      LoadStars(m);
      return StartMenuOutcome::kBackToMenu;
    case kChoiceAsteroidLibrary:
    case kChoiceCometLibrary:
      library = choice;
      [[fallthrough]];
    case kChoiceMinorBodiesFile:
    case kChoiceFullNBodyFile:
      m.BodyFileRun = -1;
      m.Bodies.FullNBody = choice == kChoiceFullNBodyFile ? -1 : 0;
      // Minor bodies join the planets of the model chosen last (model 3
      // before any); a full N-body file has its own.
      if (m.Bodies.FullNBody != 0)
        choice = kFullSetModel;
      else
        choice = m.ChosenModel != 0 ? m.ChosenModel : 3;
      break;
    default:
      break;
  }
  if (const std::string msg = SelectPlanetaryModel(m, choice); !msg.empty()) {
    ShowAndWait(m, "  " + msg, "  Press a key to continue  ");
    return StartMenuOutcome::kBackToMenu;
  }
  if (m.BodyFileRun == 0) m.ChosenModel = choice;

  // Settings common to every run.
  ApplyModelIndices(m);
  m.NearSun1 = m.NearSun2 = 0;
  m.BodyFileShown = 0;  // until a body-set file is chosen for this run
  m.Options.Planetocentric = 0;
  m.Options.RestoreEarthFrame();  // a planet's view of the last run ends here
  // Every run starts on the table of sky coordinates or positions, with the
  // elements screen's first column set of J2000.
  m.Options.OscElements = 0;
  m.ElementScreen.Switches.ElementPairs = 0;
  m.ElementScreen.Switches.EquinoxOfDate = 0;
  m.Options.ElementPlane = 0;
  m.Options.MinorBodiesGeocentric = 0;
  m.Options.MinorUnitsGm = 0;
  m.Options.GraphicWindow = 0;
  // The reference plane of the option column follows an ecliptic output
  // chosen in "ARVEN.CFG".
  if (m.Options.Ecliptic != 0) m.Options.RefPlaneMode = 1;
  if (m.Options.Geocentric != 0) m.Bodies.CentreBody = m.Bodies.EarthIndex;

  int32_t keepRecord = 0;
  if (m.BodyFileRun == 0) {
    // The start date, asked until it lies in the planetary file's years.
    for (;;) {
      c.Cls();
      DrawConsoleFrame(c, 14, 1, m.Values.TextRows, m.Values.StartWidth);
      ShowBanner(c, m.Constants.TitleLines, 11, 2, 14, m.Values.StartWidth);
      const DateAnswer d = InputDate(c, m.Values.StartWidth, false, m.Run.TimeZone);
      if (d.Escaped) return StartMenuOutcome::kBackToMenu;
      if (!DateRefusal(d).empty()) {
        // "abc", month 13 or day 40: no such date, asked again.
        c.Beep();
        ShowAndWait(m, "  " + DateRefusal(d), "  Press a key to continue  ");
        continue;
      }
      m.FileTimeFormat = d.FileTimeFormat;
      keepRecord = d.LibraryFlag;
      // The date typed is TT, the current date and time the computer's UT;
      // the run's time is TDB.
      double t = 0;
      if (!RunTimeOfAnswer(m.Run, d, false, t)) {
        c.Beep();
        ShowAndWait(m, "  The Delta T law chosen gives the computer's clock no single TT: type the date",
                    "  Press a key to continue  ");
        continue;
      }
      if (d.FileTimeFormat != 0 || (d.Year >= m.FirstYear && d.Year <= m.LastYear)) {
        m.StartEpoch = t - 0.5;
        break;
      }
      c.Beep();
      c.Color(14, 1);
      c.Cls();
      c.Print("  Allowed Range is  " + YearText(m.FirstYear) + " to " + YearText(m.LastYear));
      c.PrintLine();
      c.Print("  Press a key to continue  ");
      c.FlushInput();
      c.WaitKey();
    }
  } else {
    m.BodyFileShown = 0;
    std::string file;
    if (library == kChoiceAsteroidLibrary) {
      // Asteroids of the library, converted to states at the library epoch.
      std::string message;
      if (!TakeLibraryAsteroids(m, message)) {
        if (!message.empty()) ShowAndWait(m, "  " + message, "  Press a key to continue  ");
        return StartMenuOutcome::kBackToMenu;
      }
      file = "DAT.TMP";
      m.YearForRange = YearOfJulianDate(m.Run.LibraryEpoch + 2451545);
    } else if (library == kChoiceCometLibrary) {
      // One comet of the library, as a state at its own epoch.
      if (!TakeLibraryComet(m)) return StartMenuOutcome::kBackToMenu;
      file = "COMET.TMP";
      FileTextReader r;
      r.Open(file);
      m.YearForRange = YearOfJulianDate(static_cast<double>(r.ReadNumber()));
    } else if (!ChooseBodySetFile(m, file)) {
      return StartMenuOutcome::kBackToMenu;
    }
    // The user's own file, when an element set was converted to the start file.
    const std::string madeFrom =
        library == 0 && file != m.BodyFileName ? " (made from " + m.BodyFileName + ")" : "";
    // Model check of minor bodies, which take the planets from the model's
    // files: satellites use model 10; a year outside the files, model 2;
    // either with its own constants. (A full N-body file reads no planetary
    // file.)
    int32_t newModel = m.PlanetaryModel;
    if (m.Bodies.FullNBody == 0) {
      if (m.Options.MinorBodiesGeocentric != 0) newModel = 10;
      if (m.YearForRange < m.FirstYear || m.YearForRange > m.LastYear) newModel = 2;
    }
    if (newModel != m.PlanetaryModel) {
      const std::string msg = SelectPlanetaryModel(m, newModel);
      if (!msg.empty()) {
        ShowAndWait(m, "  " + msg, "  Press a key to continue  ");
        return StartMenuOutcome::kBackToMenu;
      }
    }
    ApplyModelIndices(m);
    // The bodies the planetary model carries are not read again from the file.
    const std::vector<std::string> setBodies = PlanetarySetBodyNames(m.Folders.AscFolder, m.PlanetaryModel);
    ReadFileState rs{m.Bodies, m.Options, m.Run, m.Model, &setBodies};
    int32_t count = 0;
    const int32_t geocentric = m.Options.Geocentric;
    const ReadFileResult rr = ReadFile(rs, m.LastBody, m.PlanetaryModel, file, m.StartEpoch, count);
    // A full N-body file without an Earth is seen from the Sun for its own
    // run only.
    if (m.Options.Geocentric != geocentric) {
      m.Options.Geocentric = geocentric;
      m.HeldGeocentric.Hold(m.Options.Geocentric, 0);
    }
    if (!rr.Ok) {
      ShowAndWait(m, "  " + rr.Message + madeFrom, "  Press a key to continue  ");
      return StartMenuOutcome::kBackToMenu;
    }
    if (!rr.LeftOut.empty())
      ShowAndWait(m, "  " + LeftOutText(madeFrom.empty() ? file : m.BodyFileName, rr.LeftOut),
                  "  Press a key to continue  ");
    m.AddedCount = m.Bodies.FullNBody != 0 ? 0 : count;
    m.LastBody = count;
    m.Bodies.CentreBody = m.Options.Geocentric != 0 ? m.Bodies.EarthIndex : 0;
  }

  // The tabulation step.
  c.Color(14, 1);
  bool escaped = false;
  double step = InputTabStep(c, m.Values.StartWidth, &escaped,
                             LongestAdvance(static_cast<double>(RunBaseStep(m))));
  if (escaped) return StartMenuOutcome::kBackToMenu;
  if (step == 0) step = 1;
  m.TabSign = step < 0 ? -1 : 1;
  m.BackStep = step < 0 ? -1 : 0;
  m.Run.TabStep = std::fabs(step);
  // The step typed is the step of the new run: no scaling of the last run's
  // step carries over, and the first screen shows this step.
  m.Run.StepScaling = 1;

  const std::string msg = PrepareRunStart(m, keepRecord);
  if (!msg.empty()) {
    ShowAndWait(m, "  " + msg, "  Press a key to continue  ");
    return StartMenuOutcome::kBackToMenu;
  }
  return StartMenuOutcome::kRun;
}

Ext RunBaseStep(const MainProgram& m) {
  if (m.Bodies.FullNBody != 0) return m.Run.FileStep;
  if (m.Run.StepOption != 0) return 2.0L / std::ldexp(1.0L, m.Run.StepOption - 1);
  if (m.NearSun1 != 0) return 2;
  return Row(m.PlanetaryModel).level == 8 ? 5 : 3;
}

std::string PrepareRunStart(MainProgram& m, int32_t keepRecord) {
  BodyTable& b = m.Bodies;
  if (b.FullNBody == 0) {
    int16_t n = 0;
    double epoch = m.StartEpoch;
    if (m.BodyFileRun == 0) m.AddedCount = 0;
    const std::string msg =
        OpenPlanetaryEphemeris(b, m.Options, m.Folders.BinFolder, m.Folders.AscFolder,
                               m.PlanetaryModel, epoch, m.JumpSpan, n, m.RecordCount,
                               m.PlanetRecordIndex, keepRecord);
    if (!msg.empty()) return msg;
    m.StartEpoch = epoch;
    m.LastBody = n;
    for (int32_t i = 0; i <= n; ++i) {
      b.BodyMassRead[i] = 0;
      b.BodyNumber[i] = -i;
    }
  } else {
    m.LastBody = m.LastBody - 1;
    m.JumpSpan = 0;
  }
  // Up to the capacity, never past the tables (a satellite set's capacity
  // of 500 may exceed a small command-line capacity).
  const int32_t last = std::min<int32_t>(b.Capacity, static_cast<int32_t>(b.AttractionTerm.size()) - 1);
  for (int32_t i = 0; i <= last; ++i) b.AttractionTermGiven[i] = b.AttractionTerm[i];
  const Ext G = m.Model.GravConstant;
  m.Model.SunRelativityTerm =
      static_cast<double>(6 * G * b.BodyMass[0] / (m.Model.LightSpeed * m.Model.LightSpeed));
  m.Model.SunGM = static_cast<double>(b.BodyMass[0] * G);
  m.Run.PreviousStep = 1;
  m.T = static_cast<Ext>(m.StartEpoch) + 0.5L;
  // The start date, or the epoch of the minor bodies of a body-set file.
  m.JumpTarget = static_cast<double>(m.T) + m.JumpSpan;

  const ModelRow& r = Row(m.PlanetaryModel);
  m.Run.BaseStep = RunBaseStep(m);
  if (b.FullNBody != 0) {
    m.RunExtrapolationLevel = std::max(7, m.Run.ExtrapolationOrder);
    b.LastPerturber = b.LastMajorBody;
  } else {
    m.RunExtrapolationLevel = m.Run.ExtrapolationOrder;
    b.LastPerturber = r.lastPerturber;
    if (r.level == 8) {
      m.RunExtrapolationLevel = 8;
      m.Run.ExtrapolationOrder = 8;
      m.HeldOrder.Hold(m.Options.IntegOrder, 1);  // order 18 for this run
    }
    if (m.NearSun1 != 0 || m.Run.StepOption != 0)
      m.RunExtrapolationLevel = std::max(7, m.RunExtrapolationLevel);
    m.Run.FileStep = 2.875;
  }
  m.Run.Step = m.Run.BaseStep;
  // Switching the adaptive step off (key V) goes back to this run's own
  // base step, not to one of the run before.
  m.Run.SavedBaseStep = m.Run.BaseStep;
  if (m.Options.CollisionTrapOn != 0) m.Options.AdaptiveStep = -1;
  PrepareStarIndex(m);
  for (int32_t i = 0; i <= b.ArrayBoundCopy && i < static_cast<int32_t>(b.ShownFlag.size()); ++i)
    b.ShownFlag[i] = -1;
  m.Options.HidePlanets = 0;  // every body is shown again
  m.Options.TimeUnit = 0;
  m.Run.CheckpointTimer = b.FullNBody != 0 ? 999999 : platform::SecondsTimer();
  return "";
}

int RunMainProgram(MainProgram& m) {
  platform::Console& c = m.Con;
  TitleScreenSetup title;
  title.TitleLines = &m.Constants.TitleLines;
  title.TextRows = m.Values.TextRows;
  title.StartWidth = m.Values.StartWidth;
  title.RunColumns = m.Values.TextWidth;
  title.Windows10 = m.Options.Windows10;
  title.PicturePath = ResolvePath(m.Folders.ImgFolder + "TRANS.BMP");
  m.Run.MsPerTick = TitleScreen(c, title);

  LoadStars(m);

  for (;;) {
    const StartMenuOutcome o = StartMenuPass(m);
    if (o == StartMenuOutcome::kQuit) break;
    if (o == StartMenuOutcome::kBackToMenu) continue;
    m.ReJump = 0;
    RunSetup(m);
    RunLoop(m);
  }
  c.Cls();
  c.Color(7, 0);
  c.Cls();
  c.ShowCursor(true);
  c.Refresh();
  return 0;
}
