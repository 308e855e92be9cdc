// Start-up of the orbit-fit program: the choice of model constants, model
// table and planetary files by planetary set, the data folders and one pass
// of the options loop on the shipped files.
#include "orbitfit/fit_startup.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "orbitfit/planetary_start.h"
#include "tests/support/temp_folder.h"

namespace {

// Model constants, model table and planetary files by planetary set and the
// satellite switch; a set number outside the table has no planetary files.
TEST(FitStartup, PlanetarySetChoosesConstantsTableAndFiles) {
  struct Case {
    int32_t set, satellite;
    Ext mc2;                   // ModelConstants(2) tells the constant set
    const char* table;
    int32_t rows;
    const char* stateFile;     // nullptr: no files
    int32_t moon, earth;
  } cases[] = {
      {-1, 0, 6.4838554e-08L, "PMQNULL.PAR", 7, "PL431MND.BIN", 13, 3},
      {0, 0, 6.4848588e-08L, "PMQSN.PAR", 8, "PL431SN.BIN", 10, 3},
      {1, 0, 6.485077525e-08L, "PMQNULL.PAR", 8, "PL431MBN.BIN", 13, 3},
      {2, 0, 6.485077525e-08L, "PMQNULL.PAR", 8, "PL431BP.BIN", 13, 3},
      {5, 0, 6.48287e-08L, "", 0, nullptr, 0, 0},
      {0, -1, 6.48287e-08L, "", 0, "PLXSH.BIN", 6, 2},
      {2, -1, 6.48287e-08L, "", 0, "PLXSH.BIN", 6, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "set " << c.set << " satellite " << c.satellite);
    FitModel m;
    SetModelConstants(m, c.set, c.satellite);
    EXPECT_EQ(m.ModelConstants[2], c.mc2);
    EXPECT_EQ(m.ModelConstants[15], m.ModelConstants[3]);
    EXPECT_EQ(m.ModelConstants[16], m.ModelConstants[4]);
    EXPECT_EQ(m.ModelConstants[0], 0);
    const ModelPolynomialFile f = ModelPolynomialFileFor(c.set, c.satellite);
    EXPECT_EQ(f.Name, c.table);
    EXPECT_EQ(f.Rows, c.rows);
    FitPlanetaryFiles files;
    EXPECT_EQ(ChoosePlanetaryFiles(c.set, c.satellite, files), c.stateFile != nullptr);
    if (c.stateFile == nullptr) continue;
    EXPECT_EQ(files.StateFile, c.stateFile);
    EXPECT_EQ(files.MoonIndex, c.moon);
    EXPECT_EQ(files.EarthIndex, c.earth);
    // The partials' increments are single-precision constants.
    EXPECT_EQ(files.PositionIncrement, static_cast<Ext>(c.satellite ? 2e-6f : 0.01f));
    EXPECT_EQ(files.VelocityIncrement, static_cast<Ext>(c.satellite ? 0.002f : 0.01f));
  }
}

TEST(FitStartup, DefaultsFitTheStateVectorOnly) {
  auto s = std::make_unique<FitState>();
  SetStartupDefaults(*s);
  for (int32_t k = 0; k <= 12; ++k) EXPECT_EQ(s->FitParamFlags[k], k <= 6 ? -1 : 0) << k;
  EXPECT_EQ(s->PositionIncrement, 0.00999999977648258209228515625L);
  EXPECT_EQ(s->NonGravA4, s->NonGravAlpha);
  EXPECT_EQ(s->GeocentricCoords, -1);
  EXPECT_EQ(s->MinorPlanetSet, 0);
  EXPECT_EQ(s->PositionsFileName, "DEMO.POS");
}

// A folder named on the command line is changed to with its case kept; a
// folder that ends in USERDATA takes the data from its parent.
TEST(FitStartup, FoldersFromTheCommandLine) {
  TempFolder tmp;
  const std::string named = tmp / "Obs/MixedCase";
  std::filesystem::create_directories(named);
  FitFolders f = FindFitFolders("  " + named + "  ");
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(named));

  const std::string user = tmp / "Suite/UserData";
  std::filesystem::create_directories(user);
  ASSERT_EQ(chdir(user.c_str()), 0);
  f = FindFitFolders("");
  EXPECT_EQ(f.DataPrefix, "../");
  EXPECT_EQ(f.BinFolder, "../BIN/");
  EXPECT_EQ(f.AscFolder, "../ASC/");

  // A USERDATA folder in the working folder is changed into.
  ASSERT_EQ(chdir((tmp / "Suite").c_str()), 0);
  std::filesystem::create_directories(tmp / "Suite/USERDATA");
  const char* saved = std::getenv("ARVEN12DIR");
  const std::string savedValue = saved ? saved : "";
  setenv("ARVEN12DIR", "/nowhere", 1);
  f = FindFitFolders("");
  EXPECT_EQ(f.DataPrefix, "../");
  EXPECT_EQ(std::filesystem::current_path().filename(), "USERDATA");
  if (saved)
    setenv("ARVEN12DIR", savedValue.c_str(), 1);
  else
    unsetenv("ARVEN12DIR");
}

TEST(FitStartup, CountsPositionsFileLines) {
  TempFolder tmp;
  tmp.Write("a.pos", "one\ntwo\nthree");
  tmp.Write("b.pos", "one\r\ntwo\r\n");
  tmp.Write("c.pos", "");
  EXPECT_EQ(CountFileLines(tmp / "a.pos"), 3);
  EXPECT_EQ(CountFileLines(tmp / "b.pos"), 2);
  EXPECT_EQ(CountFileLines(tmp / "c.pos"), 0);
  EXPECT_EQ(CountFileLines(tmp / "none.pos"), 0);
}

// One options pass: a set outside the table and a missing planetary file are
// reported; on the shipped files the index holds every record of the file
// (more than 3600) and the load arrays fit the positions file.
TEST(FitStartup, OptionsPassReportsOrIndexesThePlanetaryFile) {
  TempFolder tmp;
  ASSERT_EQ(chdir(tmp.Path().c_str()), 0);
  auto s = std::make_unique<FitState>();
  SetStartupDefaults(*s);
  s->BinFolder = tmp / "BIN/";
  s->AscFolder = tmp / "ASC/";
  std::string note;
  s->MinorPlanetSet = 3;
  EXPECT_NE(PrepareOptionsPass(*s, note).find("Planetary set 3 does not exist"), std::string::npos);
  s->MinorPlanetSet = 0;
  EXPECT_NE(PrepareOptionsPass(*s, note).find("PL431SN.BIN is missing"), std::string::npos);
  s->EarthSatellite = -1;
  s->AddBody = -1;
  EXPECT_NE(PrepareOptionsPass(*s, note).find("satellite"), std::string::npos);
  s->EarthSatellite = 0;
  s->AddBody = 0;

  const std::string home = SUITE_HOME;
  if (!std::filesystem::exists(home + "/BIN/PL431SN.BIN")) GTEST_SKIP() << "no shipped planetary files in " << home;
  s->BinFolder = home + "/BIN/";
  s->AscFolder = home + "/ASC/";
  tmp.Write("DEMO.POS", "header\nline 2\nline 3\n");
  EXPECT_EQ(PrepareOptionsPass(*s, note), "");
  EXPECT_EQ(note, "");
  EXPECT_GT(s->EphemerisCount, 3600);
  EXPECT_EQ(static_cast<int32_t>(s->EphemerisIndex.size()), s->EphemerisCount + 1);
  EXPECT_EQ(s->MoonIndex, 10);
  EXPECT_EQ(s->NObsLines, 3);
  EXPECT_EQ(s->ObsTime.size(), 4u);
  EXPECT_LT(s->EphemerisFirstYear, -5000);
  EXPECT_GT(s->EphemerisLastYear, 5000);
}

}  // namespace
