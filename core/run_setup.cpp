// The run set-up: the jump from the body set's epoch to the start date, the
// end-of-run files of that date and the console of the run.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/graphic_frame.h"
#include "core/run_setup.h"
#include "core/body_set_reader.h"
#include "core/run_advance.h"
#include "core/search_heading.h"
#include "core/small_dialogs.h"
#include "core/star_handover.h"
#include "core/star_index.h"
#include "core/body_set_writer.h"
#include "engine/barycentre.h"
#include "engine/checkpoints.h"
#include "engine/earth_orientation.h"
#include "engine/elements.h"
#include "engine/frame_refresh.h"
#include "engine/frame_states.h"
#include "engine/rotations.h"
#include "engine/time_scales.h"
#include "platform/console.h"
#include "platform/system_services.h"
#include "services/failed_write.h"
#include "services/message_box.h"

namespace {

std::span<Ext> S(std::vector<Ext>& v) { return {v.data(), v.size()}; }

void JumpHeading(MainProgram& m) {
  const double target = static_cast<double>(m.T) + (m.Run.StepDirection < 0 ? -1 : 1) * m.JumpSpan;
  int32_t year = 0, month = 0;
  double day = 0;
  JulianToDate(target + 2451545.0, year, month, day);
  m.TargetYear = year;
  m.TargetMonth = month;
  m.TargetDay = day;
  DrawProgressHeading(m.Con, m.LeftMargin,
                      std::string("Jumping") + (m.JumpBack ? " back " : " ") + "to Epoch",
                      target);
  m.JumpBack = 0;
}

// The line under a message that no bodies join the run.
constexpr char kNothingAdded[] = "  No bodies were added. Press a key to continue";

// Why a jump did not reach the epoch of bodies waiting to join the run
// (they would start from their file's state at another date): it was
// stopped on the way, or it was too long to be made.
std::string MissedEpoch(const std::string& file, bool tooLong) {
  if (tooLong) return "The epoch of " + file + " lies farther than a jump can go.";
  return "The jump to the epoch of " + file + " was stopped before it got there.";
}

// Clears the console, shows the message from row 10 and the line under it,
// and waits for a key.
void TellAndWait(platform::Console& c, const std::string& message, const std::string& line) {
  c.Color(14, 1);
  c.Cls();
  c.Locate(10, 1);
  PrintWrapped(c, "  " + message);
  c.PrintLine();
  c.PrintLine(line);
  c.FlushInput();
  c.WaitKey();
}

// Reads the bodies waiting in "COMET.TMP" or "DAT.TMP" after body n, when
// the jump reached the epoch of their file; returns how many were read. A
// file that cannot be read, or a jump that did not get there, is reported
// and nothing is added (the run still returns to the user's date).
int32_t ReadAddedBodies(MainProgram& m, int32_t n, bool reached, bool tooLong) {
  const std::string file = m.Options.CometAdded != 0 ? "COMET.TMP" : "DAT.TMP";
  std::string why = MissedEpoch(file, tooLong);
  if (reached) {
    // The bodies that perturb in the run are not read again from the file.
    const BodyTable& b = m.Bodies;
    const std::vector<std::string> setBodies(
        b.BodyName.begin(), b.BodyName.begin() + std::min<int32_t>(b.LastPerturber, n) + 1);
    ReadFileState rs{m.Bodies, m.Options, m.Run, m.Model, &setBodies};
    int32_t count = 0;
    const ReadFileResult rr = ReadFile(rs, n, m.PlanetaryModel, file, m.StartEpoch, count);
    if (rr.Ok && rr.LeftOut.empty()) return count;
    if (rr.Ok) {
      TellAndWait(m.Con, LeftOutText(file, rr.LeftOut), "  Press a key to continue");
      return count;
    }
    why = rr.Message;
  }
  TellAndWait(m.Con, why, kNothingAdded);
  return 0;
}

// A custom-point search without a star library: the star tables hold no
// slot 0 for the typed direction (PrepareStarSearch places it when they
// do), so the searches get a table of that one slot.
void PrepareCustomPoint(MainProgram& m) {
  IntegrationRun& r = m.Integration;
  if (r.Stars != nullptr && r.Stars->DirX != nullptr && !r.Stars->DirX->empty()) return;
  RunStars& s = m.CustomStars;
  s.StarCount = 0;
  s.DirX = &m.CustomDirX;
  s.DirY = &m.CustomDirY;
  s.DirZ = &m.CustomDirZ;
  s.SortRank = &m.CustomRank;
  const std::array<double, 3>& d = r.CustomPointDir;
  m.CustomDirX[0] = d[0];
  m.CustomDirY[0] = d[1];
  m.CustomDirZ[0] = d[2];
  m.CustomRank[0] = 0;
  s.CustomPoint = d;
  r.Stars = &s;
}

}  // namespace

bool WriteEndOfRunFiles(MainProgram& m, std::string& message) {
  BodyTable& b = m.Bodies;
  const int32_t n = m.LastBody;
  std::vector<Ext> X(n + 3), Y(n + 3), Z(n + 3), VX(n + 3), VY(n + 3), VZ(n + 3);
  const Ext k = m.Model.KmsPerGmDay * m.Run.StepDirection * m.Run.Step;
  for (int32_t i = 1; i <= n; ++i) {
    Ext f = 1;
    if (i == b.MoonIndex && b.NoMoonModel == 0) f = 0;
    if (m.Options.MinorBodiesGeocentric != 0 && i > b.MoonIndex) f = 0;
    X[i] = b.PosX[i] - f * b.PosX[0];
    Y[i] = b.PosY[i] - f * b.PosY[0];
    Z[i] = b.PosZ[i] - f * b.PosZ[0];
    VX[i] = (b.VelX[i] - f * b.VelX[0]) / k;
    VY[i] = (b.VelY[i] - f * b.VelY[0]) / k;
    VZ[i] = (b.VelZ[i] - f * b.VelZ[0]) / k;
  }
  // Back to J2000 with the angles the state is held in.
  const FrameAngles& held = m.Integration.Held.Set ? m.Integration.Held.Angles : m.Frame;
  RotateAllBackExt(m.Options, held, n, S(X), S(Y), S(Z));
  RotateAllBackExt(m.Options, held, n, S(VX), S(VY), S(VZ));
  WriteFileState ws{b, m.Options, m.Run, m.Model, m.Frame};
  if (WriteFile(ws, n, m.T, X, Y, Z, VX, VY, VZ, message)) return true;
  ShowMessageBox(message, 0, "End-of-run files");
  return false;
}

void RunSetup(MainProgram& m) {
  platform::Console& c = m.Con;
  BodyTable& b = m.Bodies;
  RunState& run = m.Run;
  // The jump back to the date the user left for bodies to be added; any
  // other jump but the one to their epoch drops the state kept there.
  const bool returning = m.JumpBack != 0;
  if (!returning && b.BodiesAdded == 0) m.Running.Kept = false;
  run.StepDirection = 1;
  // The 81-column layout is centred on what the terminal shows.
  m.LeftMargin = (c.ViewColumns() - 81) / 2;
  run.FrameInterval = b.NoMoonModel != 0 ? m.Constants.FrameIntervalNoMoon
                                         : m.Constants.FrameIntervalDefault;
  if (m.Options.Topocentric != 0) run.FrameInterval = 3;
  if (m.JumpSpan < 0) run.StepDirection = -1;
  m.JumpSpan = std::fabs(m.JumpSpan);
  const double base = static_cast<double>(run.BaseStep);
  // A jump longer than the run can count (a damaged date) is not made.
  const bool tooLong = !StepCountFits(m.JumpSpan, base);
  if (tooLong) m.JumpSpan = 0;
  m.JumpSteps = static_cast<int32_t>(std::floor(m.JumpSpan / base));
  m.JumpRemainder = m.JumpSpan - m.JumpSteps * base;

  JumpHeading(m);
  c.Color(14);
  for (const HeadingText& h : SearchHeading(m.Options, b, m.LastBody, m.LeftMargin))
    c.PrintAt(h.Row, h.Column, h.Text);
  c.Refresh();
  run.EpochJump = -1;
  c.Color(14);

  int32_t n = m.LastBody;
  for (int32_t i = 0; i <= n; ++i) {
    b.VelX[i] *= run.StepDirection;
    b.VelY[i] *= run.StepDirection;
    b.VelZ[i] *= run.StepDirection;
  }
  if (m.ReJump == 0) {
    // A body set read afresh has come through no encounter.
    ForgetEncounters(m.Integration.Encounters, b, n);
    const Ext kms = m.Model.KmsPerGmDay;
    for (int32_t i = 0; i <= n; ++i) {
      b.VelX[i] *= kms;
      b.VelY[i] *= kms;
      b.VelZ[i] *= kms;
    }
    Ext bx = 0, by = 0, bz = 0;
    ReduceToBarycentre(m.Ctx, n, b.PosX.data(), b.PosY.data(), b.PosZ.data(), b.VelX.data(),
                       b.VelY.data(), b.VelZ.data(), bx, by, bz);
    PrepareGravityFactors(m.Ctx, n, b.VelX.data(), b.VelY.data(), b.VelZ.data());
    run.FrameEpoch = static_cast<double>(m.T) + run.StepDirection * run.FrameInterval;
    EarthOrientation(m.Options, m.Frame, m.Model, b, run.FrameEpoch, 1, 0, m.PlanetaryModel, n, 0);
    RotateRangeForwardExt(m.Options, m.Frame, 0, n, S(b.PosX), S(b.PosY), S(b.PosZ), 0);
    RotateRangeForwardExt(m.Options, m.Frame, 0, n, S(b.VelX), S(b.VelY), S(b.VelZ), 0);
    HoldFrame(m.Integration.Held, m.Frame);
    std::string why;
    if (!StartEnergyLog(why)) ReportFailedWrite("ENERMOM.LOG", why);
  }
  m.ReJump = 0;
  // An occultation search takes the star directions from here; the
  // brightness index stays beside its own tables.
  const bool starSearch = m.Options.SearchSkyEvents != 0;
  if (starSearch) PrepareStarSearch(m);
  m.SavedLastMajorBody = b.LastMajorBody;
  if (n < b.LastMajorBody) b.LastMajorBody = n;

  if (m.Options.CustomPoint != 0 && m.Options.SearchSkyEvents != 0) PrepareCustomPoint(m);
  const Ext before = m.T;
  IntegrateSteps(m, m.RunExtrapolationLevel, m.JumpSteps, m.JumpRemainder, n, m.T);
  run.EpochJump = 0;
  // Back from the epoch of added bodies: the running bodies as they were
  // left, the added ones carried along.
  if (returning) RestoreRunningBodies(m, n);
  // Keys typed while a search ran are not taken as answers to its listing;
  // after a plain jump (the run's start, J) they are the user's next keys,
  // typed ahead.
  const OptionFlags& searches = m.Options;
  if (searches.SearchCloseApproach != 0 || searches.SearchConjunction != 0 ||
      searches.SearchSkyEvents != 0 || searches.SearchExtremum != 0)
    c.FlushInput();

  // Delta T that a search turned on for this jump alone goes off again.
  if (run.SearchDeltaT != 0) {
    run.DeltaTMode = 0;
    run.SearchDeltaT = 0;
  }
  // The span actually run: a jump stopped with Esc ends short of its target.
  m.JumpSpan = std::fabs(static_cast<double>(m.T - before));

  // Bodies join the run only at the epoch of their file, the target of
  // this jump: bodies chosen during the run are read there; the minor
  // bodies of a body-set file, read at the start, are dropped when the jump
  // to their epoch was stopped short (Esc) or not made (too long).
  const bool reached = std::fabs(static_cast<double>(m.T) - m.JumpTarget) < 1e-6;
  const bool joining = (b.FullNBody == 0 && m.BodyFileRun != 0) || b.BodiesAdded != 0;
  if (b.BodiesAdded != 0) {
    m.AddedCount = ReadAddedBodies(m, n, reached, tooLong);
  } else if (joining && !reached && m.AddedCount > 0) {
    const std::string set = m.BodyFileShown != 0 ? m.BodyFileName : "the library's bodies";
    TellAndWait(m.Con, MissedEpoch(set, tooLong), kNothingAdded);
    m.AddedCount = 0;
  }

  // The minor bodies join the planets turned into the frame the state is
  // held in.
  if (m.Integration.Held.Set) m.Frame = m.Integration.Held.Angles;
  if (joining) {
    PrepareAddedBodies(m.Ctx, m.AddedCount, n, b.PosX, b.PosY, b.PosZ, b.VelX, b.VelY, b.VelZ,
                       b.AttractionTerm, b.AttractionTermGiven);
    m.AddedCount = 0;
  }
  if (b.BodiesAdded != 0 && m.Running.Kept) m.Running.Added = n - m.Running.Last;
  b.LastMajorBody = std::min(m.SavedLastMajorBody, n);
  m.LastBody = n;
  // The occultation search ends with the jump; the star index is made again
  // for the stars' display, which has no room for more than ArrayBoundCopy bodies.
  if (starSearch) {
    m.Options.SearchSkyEvents = 0;
    if (b.ArrayBoundCopy >= n) PrepareStarIndex(m);
  }
  if (b.ArrayBoundCopy < n) {
    ReleaseStarIndex(m.Stars);
    ShareStarTables(m);
  }

  m.BodyFileRun = 0;
  m.TabInterval = m.Run.TabStep;
  m.FileSpan = m.Run.TabStep * m.FileRecords;
  m.OutputOrigin = static_cast<double>(m.T);
  // The first screen after the set-up tells the jump just made and the time
  // its integration took, not the last advance of the run before.
  m.ShownSpan = m.JumpSpan;
  m.ShownSeconds = m.Integration.Seconds;

  if (m.Options.MinorBodiesGeocentric == 0) m.Options.ElementsAboutEarth = 0;
  std::string message;
  WriteEndOfRunFiles(m, message);

  if (m.TabSign * run.StepDirection < 0) {
    run.StepDirection = m.TabSign;
    for (int32_t i = 0; i <= n; ++i) {
      b.VelX[i] = -b.VelX[i];
      b.VelY[i] = -b.VelY[i];
      b.VelZ[i] = -b.VelZ[i];
    }
  }
  c.Color(14, 1);
  c.Cls();

  // Earth satellites: the base step follows from the smallest orbit, a
  // multiple of 1/2048 day (1/1024 day when that gives 0).
  if (m.Options.MinorBodiesGeocentric != 0) {
    // The orbits are taken about the Earth. (Set only after the scan, the
    // first satellite run would measure them about the Sun and always get
    // the smallest step.)
    m.Options.ElementsAboutEarth = -1;
    double p = 1;
    const double f = static_cast<double>(m.Model.KmsPerGmDay * run.StepDirection * run.Step);
    for (int32_t i = b.LastMajorBody + 1; i <= n; ++i) {
      if (b.VelX[i] == 0 && b.VelY[i] == 0 && b.VelZ[i] == 0) {
        p = 1.0 / 86400;
        break;
      }
      double M = 0, w = 0, node = 0, incl = 0, e = 0, motion = 0, a = 0, q = 0;
      StateToElements(m.Options, b, m.Model, m.Frame, 0, 0, static_cast<double>(b.PosX[i]),
                      static_cast<double>(b.PosY[i]), static_cast<double>(b.PosZ[i]),
                      static_cast<double>(b.VelX[i]) / f, static_cast<double>(b.VelY[i]) / f,
                      static_cast<double>(b.VelZ[i]) / f, M, w, node, incl, e, motion, a, q);
      p = std::min(p, 23000 * std::pow(q, 1.5));
    }
    run.FrameInterval = 0.5;
    run.BaseStep = std::floor(16 * p / (1.0 / 128)) * (1.0 / 128) / 16;
    if (run.BaseStep == 0) run.BaseStep = 1.0 / 1024;
    run.SavedBaseStep = run.BaseStep;  // the run's own step, after key V
  }

  m.WorkA.assign(n + 3, 0.0L);
  m.WorkB.assign(n + 3, 0.0L);
  m.WorkC.assign(n + 3, 0.0L);

  // The text console: one row per body and the menu rows, with the sky
  // grid built afresh. A run set up while the graphic window is open keeps
  // the window's console.
  if (m.Options.GraphicWindow == 0) {
    ResetSkyGridForTextRun(m);
    const int32_t rows = std::min(n < 28 ? 36 : n + 8, m.Values.MaxTextRows);
    m.Values.TextRows = rows;
    c.SetSize(m.Values.TextWidth, rows);
    c.Backend().AskForSize(m.Values.TextWidth, rows);
    c.Color(14, 1);
    c.Cls();
  }

  b.PosX[n + 1] = b.PosY[n + 1] = b.PosZ[n + 1] = 0;
  b.VelX[n + 1] = b.VelY[n + 1] = b.VelZ[n + 1] = 0;
  b.BodyName[n + 1] = "Baryc    ";
  m.ProgressBar = 0;
  m.ProgressShown = 99999;
  m.ProgressClock = platform::SecondsTimer();
  m.ProgressFraction = 0;
  m.ProgressPercent = -10;
}
