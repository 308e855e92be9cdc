/*
 * Brings the state of the fit to the point where observations can be loaded. SetStartupDefaults
 * fills in options, constants and increments, and FindFitFolders settles the working folder and
 * the data folders. PrepareOptionsPass then works on accepted options: it loads the model
 * constants and polynomial table, picks the planetary files, indexes the state file and sizes the
 * load arrays. It takes BinFolder and AscFolder from the state, so these must be set before it
 * runs.
 */
#include "orbitfit/fit_startup.h"

#include <unistd.h>

#include <algorithm>

#include "common/blank_text.h"
#include "common/file_contents.h"
#include "common/file_names.h"
#include "common/free_format.h"
#include "orbitfit/planetary_start.h"
#include "services/home_folder.h"

namespace {

// Model constants 1..14 of the four sets.
constexpr long double kModelSets[4][14] = {
    // A: MinorPlanetSet -1
    {-5.336e-08L, 6.4838554e-08L, -3.3032218e-07L, -6.375169e-09L, 5.13553502e-15L, 2.672624e-05L,
     -2.34293345e-18L, -1.15401876e-19L, 2.58947663e-20L, 1.59884018e-20L, -7.9209155e-13L,
     -1.1931157e-13L, 1.051704e-11L, 1.264385922e-18L},
    // B: MinorPlanetSet 0
    {-5.336e-08L, 6.4848588e-08L, -3.30317924e-07L, -6.3792546e-09L, 5.1358578e-15L, 2.6499627e-05L,
     -2.34979015e-18L, -1.1495153e-19L, 4.13161727e-20L, 2.0851092e-20L, 1.2529868e-11L,
     2.7803735e-13L, -4.23874e-14L, 1.143203e-18L},
    // C: MinorPlanetSet 1 or 2
    {-5.336e-08L, 6.485077525e-08L, -3.303195216e-07L, -6.37728332e-09L, 5.13561446e-15L,
     2.64503076e-05L, -2.34371446e-18L, -1.1415263e-19L, 2.8410499e-20L, 1.6509223e-20L,
     2.36965e-12L, 5.953833e-16L, 8.23585e-12L, 1.552035e-18L},
    // D: satellite runs and any other value
    {-5.4131e-08L, 6.48287e-08L, -3.3031897e-07L, -6.42148e-09L, 5.1355317e-15L, 2.6955e-05L,
     -4.201e-18L, -7.366e-20L, 7.4116e-20L, 0.0L, -2.7996e-11L, 1.2749e-12L, 1.5591e-11L,
     -8.077e-13L},
};

// A satellite run takes row 3 whatever the planetary set, so (2, -1) gives 3 while (2, 0) gives 2.
// An unknown set also falls to row 3 and is not reported here.
int32_t ModelSet(int32_t minorPlanetSet, int32_t earthSatellite) {
  if (earthSatellite != 0) return 3;
  switch (minorPlanetSet) {
    case -1: return 0;
    case 0: return 1;
    case 1:
    case 2: return 2;
    default: return 3;
  }
}

// A small constant of the program, written with two or three digits and held
// in single precision.
Ext Single(float v) { return static_cast<Ext>(v); }

}  // namespace

void SetModelConstants(FitModel& model, int32_t minorPlanetSet, int32_t earthSatellite) {
  const long double* c = kModelSets[ModelSet(minorPlanetSet, earthSatellite)];
  model.ModelConstants.fill(0);
  for (int k = 1; k <= 14; ++k) model.ModelConstants[k] = c[k - 1];
  model.ModelConstants[15] = model.ModelConstants[3];
  model.ModelConstants[16] = model.ModelConstants[4];
}

ModelPolynomialFile ModelPolynomialFileFor(int32_t minorPlanetSet, int32_t earthSatellite) {
  switch (ModelSet(minorPlanetSet, earthSatellite)) {
    case 0: return {"PMQNULL.PAR", 7};
    case 1: return {"PMQSN.PAR", 8};
    case 2: return {"PMQNULL.PAR", 8};
    default: return {};
  }
}

std::string ReadModelPolynomials(FitModel& model, const std::string& ascFolder,
                                 const ModelPolynomialFile& file) {
  // Clearing comes before both early returns, so a choice without a table, or a missing file,
  // leaves no terms of the model used before.
  for (auto& row : model.ModelPolynomials) row.fill(0);
  if (file.Name.empty()) return {};
  FreeFormatReader in = FreeFormatReader::FromFile(FindFileNoCase(ascFolder, file.Name));
  if (!in.IsOpen()) return "Model table " + file.Name + " is missing";
  // A row count above the table's size is cut to it. The numbers are taken in one sequence, eight
  // to a row, so set A reads 7 x 8 = 56 of them.
  const int32_t rows = std::min<int32_t>(file.Rows, static_cast<int32_t>(model.ModelPolynomials.size()));
  for (int32_t r = 0; r < rows; ++r)
    for (int c = 0; c < 8; ++c) model.ModelPolynomials[r][c] = in.ReadNumber();
  return {};
}

void SetStartupDefaults(FitState& s) {
  // Assigning through the base references replaces only these two parts of the state; members of
  // the other records keep their values unless they are set below.
  static_cast<FitOptions&>(s) = FitOptions{};
  static_cast<FitConstants&>(s) = FitConstants{};
  s.AsymmetryDT = 0;
  s.BestCycle = 0;
  s.QuitRequested = 0;
  s.ObsSigmaScale = 1;
  s.NonGravAlpha = 0.111262L;
  s.NonGravA4 = s.NonGravAlpha;
  s.FrameInterval = 3;
  s.CycleLimit = 30;
  // The float literal is rounded before it is widened, so the increment is about 0.00999999978 and
  // not 0.01L.
  s.PositionIncrement = Single(0.01f);
  s.VelocityIncrement = Single(0.01f);
  s.NonGravIncrement = Single(1e-9f);
  s.EccentricityIncrement = Single(0.01f);
  s.AngleIncrement = Single(0.01f);
  s.IncrementConstant = 100;
  s.BaseStep = 3;
  s.SatelliteBaseStep = 1.0L / 128;
  s.MoonRatioBase = 0.040700012L;
  s.PositionsFileName = "DEMO.POS";
  for (int32_t k = 0; k <= s.ParamBound; ++k) s.FitParamFlags[k] = k <= 6 ? -1 : 0;
}

FitFolders FindFitFolders(const std::string& commandLine) {
  const std::string line = TrimBlanks(commandLine);
  const CommandLine parsed = ParseCommandLine(line);
  if (!parsed.Folder.empty()) {
    std::string folder = parsed.Folder;
    // chdir takes a backslash as part of a name, so "C:\FIT\RUN" is tried as "C:/FIT/RUN".
    std::replace(folder.begin(), folder.end(), '\\', '/');
    if (chdir(folder.c_str()) != 0) {
      // A drive form names no folder here; the working folder stays.
    }
  }
  // The folder change above has to come first, because the current folder takes part in this
  // choice.
  const DataFolders f = ResolveDataFolders(line);
  FitFolders out;
  out.DataPrefix = f.DataPrefix;
  out.BinFolder = f.BinFolder;
  out.AscFolder = f.AscFolder;
  out.CfgFolder = f.CfgFolder;
  out.HlpFolder = f.HlpFolder;
  return out;
}

int32_t CountFileLines(const std::string& path) {
  std::string text;
  if (!ReadFileContents(path, text) || text.empty()) return 0;
  int64_t lines = std::count(text.begin(), text.end(), '\n');
  // The text "a\nb" holds one line end and counts as 2 lines; "a\nb\n" holds two and also counts
  // as 2.
  if (text.back() != '\n') ++lines;
  return static_cast<int32_t>(std::min<int64_t>(lines, INT32_MAX - 4));
}

std::string CheckOptionConflicts(const FitOptions& o) {
  if (o.EarthSatellite != 0 && o.AddBody != 0)
    return "An Earth satellite cannot be fitted with bodies added from STARTING.QVX";
  return {};
}

std::string PrepareOptionsPass(FitState& s, std::string& note) {
  note.clear();
  // Checked before the state is changed, so a conflict leaves it as it was. The later error
  // returns leave the steps before them applied.
  const std::string conflict = CheckOptionConflicts(s);
  if (!conflict.empty()) return conflict;
  s.SatelliteBaseStep = 1.0L / 128;
  // Reset at each pass, so that the best cycle found under earlier options is not carried over.
  s.BestSigma = 999999999999.0L;
  s.BestCycle = 0;

  SetModelConstants(s, s.MinorPlanetSet, s.EarthSatellite);
  const std::string table =
      ReadModelPolynomials(s, s.AscFolder, ModelPolynomialFileFor(s.MinorPlanetSet, s.EarthSatellite));
  if (!table.empty()) note = table + "; its time terms are taken as 0";

  FitPlanetaryFiles files;
  if (!ChoosePlanetaryFiles(s.MinorPlanetSet, s.EarthSatellite, files))
    return "Planetary set " + std::to_string(s.MinorPlanetSet) + " does not exist (sets -1, 0, 1, 2)";
  s.MoonIndex = files.MoonIndex;
  s.EarthIndex = files.EarthIndex;
  // These replace the 0.01 defaults of SetStartupDefaults with the increments that belong to the
  // chosen planetary files.
  s.PositionIncrement = files.PositionIncrement;
  s.VelocityIncrement = files.VelocityIncrement;
  s.CalcColumnBound = 13;

  s.CurrentEpoch = 999999999;
  s.EphemerisFileName = files.StateFile;
  const std::string index = CheckEphemerisFiles(s.BinFolder, files.StateFile, s.EphemerisCount,
                                                s.EphemerisFirstYear, s.EphemerisLastYear,
                                                s.EphemerisIndex);
  if (!index.empty()) return index;

  const std::string positions = FindFileNoCase("", s.PositionsFileName);
  // A positions file that cannot be read counts as 0 lines; the pass then goes on and reports it
  // in the note.
  s.SizeLoadArrays(CountFileLines(positions));
  if (s.NObsLines == 0) {
    if (!note.empty()) note += "; ";
    note += "Positions file " + s.PositionsFileName + " is missing or empty";
  }
  return {};
}
