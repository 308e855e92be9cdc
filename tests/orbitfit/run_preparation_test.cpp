// The run preparation refuses a positions file whose observations cannot
// determine the fitted parameters, with the number needed, before any
// integration.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "orbitfit/fit_startup.h"
#include "orbitfit/observation_loader.h"
#include "orbitfit/run_preparation.h"
#include "tests/orbitfit/synthetic_fit.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(RunPreparation, TooFewObservationsAreRefusedWithTheCountNeeded) {
  if (!synthetic::ShippedSetPresent()) GTEST_SKIP() << "no shipped planetary files in " << synthetic::kHome;
  TempFolder tmp;
  ASSERT_EQ(chdir(tmp.Path().c_str()), 0);
  synthetic::Truth truth;
  const std::string all = synthetic::Observe(2, truth);  // 4 observations, geocentric
  std::istringstream in(all);
  std::string heading, line;
  std::vector<std::string> observations;
  for (int n = 1; std::getline(in, line); ++n) {
    if (n <= 3)
      heading += line + "\n";
    else if (line == "0")
      break;
    else
      observations.push_back(line + "\n");
  }
  ASSERT_EQ(observations.size(), 4u);
  struct Case {
    int count;        // observations in the file
    bool firstExcluded;
    bool angularOnly;
    int freeParameters;
    const char* refusal;  // "" when the run may start
  } cases[] = {
      {1, false, true, 6, "Too few observations in TEST.POS: 1 used, at least 3 needed for 6 parameters"},
      {2, false, true, 6, "Too few observations in TEST.POS: 2 used, at least 3 needed for 6 parameters"},
      {3, true, true, 6, "Too few observations in TEST.POS: 2 used, at least 3 needed for 6 parameters"},
      {2, false, false, 6, ""},  // distances too: three values each
      {2, false, true, 4, ""},
      {3, false, true, 6, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " observations, " + std::to_string(c.freeParameters) + " free");
    std::string text = heading;
    for (int k = 0; k < c.count; ++k) text += (k == 0 && c.firstExcluded ? "-" : "") + observations[k];
    {
      std::ofstream("TEST.POS") << text << "0\n0 0\n";
    }
    auto s = std::make_unique<FitState>();
    SetStartupDefaults(*s);
    s->BinFolder = synthetic::kHome + "/BIN/";
    s->AscFolder = synthetic::kHome + "/ASC/";
    s->CfgFolder = synthetic::kHome + "/CFG/";
    s->TopocentricCoords = 0;
    s->AngularOnly = c.angularOnly ? -1 : 0;
    for (int32_t k = 1; k <= 13; ++k) s->FitParamFlags[k] = k <= c.freeParameters ? -1 : 0;
    s->PositionsFileName = "TEST.POS";
    std::string note;
    ASSERT_EQ(PrepareOptionsPass(*s, note), "");
    ASSERT_EQ(LoadObservations(s->PositionsFileName, ObservationOptionsOf(*s), *s), "");
    ASSERT_EQ(s->LastObs, c.count - 1);
    s->SizeRunArrays(s->LastObs);
    EXPECT_EQ(PrepareRunBodies(*s, nullptr), c.refusal);
  }
}

// The fitted body bears the name of its observations, as the start files
// and the export name it, also when its start comes from a file of an
// earlier stage that names it otherwise (a short arc imported as JUNO1).
TEST(RunPreparation, TheFittedBodyIsNamedAfterItsObservations) {
  if (!synthetic::ShippedSetPresent()) GTEST_SKIP() << "no shipped planetary files in " << synthetic::kHome;
  TempFolder tmp;
  ASSERT_EQ(chdir(tmp.Path().c_str()), 0);
  synthetic::Truth truth;
  auto s = synthetic::Prepare(synthetic::Observe(3, truth), truth, 0, 0, false, "TESTBODY1");
  ASSERT_TRUE(s != nullptr);
  EXPECT_EQ(s->ObservedBodyName, "TESTBODY");
  EXPECT_EQ(s->BodyName[s->NBodies], "TESTBODY ");
  EXPECT_NE(tmp.Read("FIRST0.QVX").find("TESTBODY \n"), std::string::npos) << tmp.Read("FIRST0.QVX");
}

}  // namespace
