// The fit report's numbers: the covariance files (covariances on and above
// the diagonal, correlations below it), the next cycle's increments and
// their limits, the element errors carried over from the state's (a
// parameter that is not fitted adds nothing, an error of 0 gives no
// division by zero, angles and perihelion times differ the short way), and
// where a cycle's band goes on the screen.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>

#include "common/free_format.h"
#include "orbitfit/element_errors.h"
#include "orbitfit/fit_report.h"
#include "orbitfit/fit_startup.h"
#include "orbitfit/orbit_elements.h"
#include "orbitfit/fit_cycle.h"
#include "platform/headless_console.h"
#include "services/message_box.h"
#include "tests/support/disk_full.h"
#include "tests/support/temp_folder.h"

namespace {

std::unique_ptr<FitState> Fitted(std::initializer_list<int32_t> free) {
  auto s = std::make_unique<FitState>();
  SetStartupDefaults(*s);
  for (int32_t k = 0; k <= 13; ++k) s->FitParamFlags[k] = 0;
  for (int32_t k : free) s->FitParamFlags[k] = -1;
  for (int32_t k = 1; k <= 13; ++k) s->ParamLabels[k] = " P" + std::to_string(k % 10);
  return s;
}

TEST(FitReport, CovarianceFilesOfTwoParameters) {
  TempFolder tmp;
  ASSERT_EQ(chdir(tmp.Path().c_str()), 0);
  auto s = Fitted({2, 5});
  s->Cycle = 3;
  s->CovarianceScale = 2;
  s->Covariance[2][2] = 4e-6L, s->Covariance[5][5] = 9e-8L;
  s->Covariance[2][5] = s->Covariance[5][2] = 3e-7L;
  WriteCovarianceFiles(*s);
  std::istringstream ext(tmp.Read("CovarExt.dat"));
  std::string l1, l2, l3;
  std::getline(ext, l1);
  std::getline(ext, l2);
  EXPECT_FALSE(std::getline(ext, l3));
  FreeFormatReader r1 = FreeFormatReader::FromText(l1), r2 = FreeFormatReader::FromText(l2);
  EXPECT_NEAR(static_cast<double>(r1.ReadNumber()), 4 * 4e-6, 1e-20);   // scale^2 Cov(2,2)
  EXPECT_NEAR(static_cast<double>(r1.ReadNumber()), 4 * 3e-7, 1e-21);
  EXPECT_NEAR(static_cast<double>(r2.ReadNumber()), 3e-7 / std::sqrt(4e-6 * 9e-8), 1e-12);  // 0.5
  EXPECT_NEAR(static_cast<double>(r2.ReadNumber()), 4 * 9e-8, 1e-22);
  EXPECT_EQ(l1.size(), l2.size());
  EXPECT_NEAR(static_cast<double>(s->ParamError[2]), 2 * 2e-3, 1e-15);
  EXPECT_NEAR(static_cast<double>(s->ParamError[5]), 2 * 3e-4, 1e-15);
  const std::string mat = tmp.Read("CovMat.DAT");
  EXPECT_NE(mat.find("Covariances and Correlation Coefficients"), std::string::npos);
  EXPECT_NE(mat.find(" 0.500"), std::string::npos) << mat;

  // Cycle 0 and the report of a date write nothing and keep the errors.
  for (int variant = 0; variant < 2; ++variant) {
    std::remove("CovarExt.dat");
    s->Cycle = variant == 0 ? 0 : 4;
    s->JumpMode = variant == 0 ? 0 : -1;
    s->ParamError[2] = 7;
    WriteCovarianceFiles(*s);
    EXPECT_EQ(tmp.Read("CovarExt.dat"), "");
    EXPECT_EQ(s->ParamError[2], 7);
  }
}

TEST(FitReport, NextIncrementsAndTheirLimits) {
  auto s = Fitted({1, 2, 3, 10});
  s->ImpulseMode = -1;
  s->ParamIncrementScale = 1;
  for (int32_t k : {1, 2, 3, 10}) s->Covariance[k][k] = 1;
  s->ParamCorrection[1] = 0.01L;  // sqrt(0.01 * 1) = 0.1: 0.025
  s->ParamCorrection[2] = 100;    // 2.5, cut to 0.25
  s->ParamCorrection[3] = 0;      // nothing to go by: 1e-9 (single precision)
  s->ParamCorrection[10] = 4e4L;  // the impulse time: 50, cut to 9
  SetNextIncrements(*s, 1);
  EXPECT_NEAR(static_cast<double>(s->ParamIncrement[1]), 0.025, 1e-9);
  EXPECT_EQ(s->ParamIncrement[2], static_cast<Ext>(0.25f));
  EXPECT_EQ(s->ParamIncrement[3], static_cast<Ext>(0.25f) * static_cast<Ext>(1e-9f));
  EXPECT_EQ(s->ParamIncrement[10], 9);
}

// A state of a 2.5 AU orbit whose perihelion lies on its node (w near 0)
// at a mean anomaly near 180 degrees.
ReportValues StateOnTheNode(FitState& s) {
  Ext e = 0.1L, i = 5, w = 1e-7L, node = 40, a = 2.5L, M = 179.9999L, q = 0;
  Ext x, y, z, vx, vy, vz;
  ElementsToStateVector(s, 0, 0, e, i, w, node, a, M, q, 0, x, y, z, vx, vy, vz);
  s.NBodies = 1;
  s.BodyMass[0] = 1989095.3240106L;
  s.BodyMass[1] = 0;
  ReportStates st{};
  Ext X[2] = {0, x}, Y[2] = {0, y}, Z[2] = {0, z}, VX[2] = {0, vx}, VY[2] = {0, vy}, VZ[2] = {0, vz};
  st = {X, Y, Z, VX, VY, VZ};
  return ComputeReportValues(s, st);
}

// Six state parameters fitted, a body on the node with its cycle's start
// (and the state at a date) in the arrays the report reads, in a folder of
// its own for the report's files.
std::unique_ptr<FitState> ReportedState(const TempFolder& tmp) {
  EXPECT_EQ(chdir(tmp.Path().c_str()), 0);
  auto s = Fitted({1, 2, 3, 4, 5, 6});
  s->SizeLoadArrays(3);
  s->SizeRunArrays(2);
  StateOnTheNode(*s);
  s->StartPosX[1] = s->PosX[1] = 300;
  s->StartVelY[1] = s->JumpEpochVelY[1] = 18;
  s->StartPosZ[1] = s->PosZ[1] = 10;
  s->FitRms = 1;
  return s;
}

TEST(ElementErrors, ShortWayRoundAndNothingFromWhatIsNotFitted) {
  auto s = Fitted({1, 2, 3, 4, 5, 6});
  const ReportValues v = StateOnTheNode(*s);
  ASSERT_LT(v.E[3], 1e-3L);
  s->CovarianceScale = 1;
  for (int32_t k = 1; k <= 6; ++k) {
    s->ParamError[k] = k <= 3 ? 1e-3L : 1e-6L;
    s->Covariance[k][k] = s->ParamError[k] * s->ParamError[k];
  }
  PropagateElementErrors(*s, v);
  const auto all = s->ElementError;
  for (int32_t m = 1; m <= 10; ++m) EXPECT_TRUE(std::isfinite(all[m])) << m;
  // Taken the long way round, these would be hundreds of degrees (days).
  EXPECT_LT(all[3], 0.1L);   // w, across 0/360
  EXPECT_LT(all[6], 0.1L);   // M
  EXPECT_LT(all[9], 0.1L);   // the perihelion longitude
  EXPECT_LT(all[10], 1);     // the time to the nearest perihelion, across M = 180
  EXPECT_GT(all[5], 0);

  // Only parameter 1 fitted: the errors that came from the others are gone.
  auto t = Fitted({1});
  t->CovarianceScale = 1;
  const ReportValues u = StateOnTheNode(*t);
  t->ParamError = s->ParamError;
  t->Covariance = s->Covariance;
  PropagateElementErrors(*t, u);
  EXPECT_LT(t->ElementError[5], all[5]);
  EXPECT_GT(t->ElementError[5], 0);
  // An error of exactly 0 adds nothing and divides by nothing.
  t->ParamError[1] = 0;
  PropagateElementErrors(*t, u);
  for (int32_t m = 1; m <= 10; ++m) EXPECT_EQ(t->ElementError[m], 0) << m;
}

TEST(JumpDate, AngleDifferencesTakeTheShortWay) {
  EXPECT_NEAR(static_cast<double>(AngleDifference(359.9L, 0.1L)), -0.2, 1e-12);
  EXPECT_NEAR(static_cast<double>(AngleDifference(0.1L, 359.9L)), 0.2, 1e-12);
  EXPECT_EQ(std::fabs(AngleDifference(190, 10)), 180);
  EXPECT_EQ(AngleDifference(42, 42), 0);
  EXPECT_NEAR(static_cast<double>(AngleDifference(720.5L, 0.25L)), 0.25, 1e-12);
}

TEST(FitReport, TheBandOfCycleFourIsDrawnAtRowEleven) {
  TempFolder tmp;
  ASSERT_EQ(chdir(tmp.Path().c_str()), 0);
  auto s = Fitted({1, 2, 3, 4, 5, 6});
  s->SizeLoadArrays(3);
  s->SizeRunArrays(2);
  StateOnTheNode(*s);
  s->StartPosX[1] = 300, s->StartVelY[1] = 18, s->StartPosZ[1] = 10;
  s->Cycle = 4;
  s->Sigma = 1.25e-4L;
  s->FitRms = 1;
  platform::HeadlessBackend* be = nullptr;
  auto con = platform::MakeHeadlessConsole(be, 83, 33);
  int32_t full = 0;
  PrintOut(*s, *con, full, 0, CycleStartStates(*s), 0, 0);
  EXPECT_EQ(con->RowText(11).substr(0, 8), "Itr:  4 ");
  EXPECT_EQ(con->CellAt(11, 1).fg, 15);
  EXPECT_EQ(con->CellAt(11, 1).bg, 4);
  EXPECT_NE(con->RowText(11).find("1.2500E-04"), std::string::npos) << con->RowText(11);
  EXPECT_EQ(con->CellAt(12, 7).fg, 10);  // a value of that band
  EXPECT_NE(tmp.Read("ORBIT.LOG").find("Iteration n.  4 ;  Sigma = 1.25000E-04 deg"), std::string::npos);
  EXPECT_NE(tmp.Read("BESTPOS.QVX"), "");
  EXPECT_EQ(s->BestCycle, 4);
}

// The verdict of a full report: a settled fit is "Converged" with its formal
// errors; a run given up after its cycles, or stopped with residuals far
// beyond astrometry, is a "Failed fit" whose formal errors are not shown,
// with what to try (the starting distance that suits a main-belt asteroid)
// where the geocentric place would stand.
TEST(FitReport, TheVerdictOfARunThatEnded) {
  const struct {
    const char* what;
    int32_t converged, failFlag;
    Ext sigma;
    const char* label;  // "" for none
    const char* told;   // in the advice, "" for no advice
  } cases[] = {
      {"settled", -1, 0, 1.25e-4L, "Converged", ""},
      {"given up", -1, -1, 1.25e-4L, "Failed fit", "The run did not settle within 128 cycles."},
      {"given up far off", -1, -1, 0.5L, "Failed fit", "The run did not settle within 64 cycles."},
      {"stopped far off", 0, 0, 42, "Failed fit", "The RMS, 4.2000E+01 deg, is far beyond"},
      {"stopped close", 0, 0, 1.25e-4L, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder tmp;
    auto s = ReportedState(tmp);
    for (int32_t k = 1; k <= 6; ++k) s->Covariance[k][k] = 1e-6L;
    s->Cycle = 70;
    s->SettleFrom = 5;
    s->FailFlag = c.failFlag;
    s->Sigma = c.sigma;
    platform::HeadlessBackend* be = nullptr;
    auto con = platform::MakeHeadlessConsole(be, 83, 33);
    // The cycle's own report, then its full report, left with G for a
    // date (the run menu drops sixteen keys typed ahead).
    int32_t full = 0;
    PrintOut(*s, *con, full, c.converged, CycleStartStates(*s), 0, 0);
    be->Type(std::string(16, ' ') + "GJ2451600\r");
    full = -1;
    PrintOut(*s, *con, full, c.converged, CycleStartStates(*s), 0, 0);
    EXPECT_EQ(s->JumpMode, -1);
    const std::string screen = con->ScreenText();
    const std::string summary = con->RowText(4);
    for (const char* label : {"Converged", "Failed fit"})
      EXPECT_EQ(summary.find(label) != std::string::npos, std::string(label) == c.label) << summary;
    const bool failed = *c.told != 0;
    std::string errors;
    for (int r = 5; r <= 16; ++r) errors += con->RowText(r);
    EXPECT_EQ(errors.find(" s=") == std::string::npos, failed) << screen;
    EXPECT_EQ(s->FailFlag != 0, failed);
    // One record of the cycle in the log, with the elements' formal errors
    // only when the fit is one.
    const std::string log = tmp.Read("ORBIT.LOG");
    EXPECT_EQ(log.find("Iteration n."), log.rfind("Iteration n.")) << log;
    EXPECT_EQ(log.find(" s=") == std::string::npos, failed) << log;
    if (failed) {
      std::string advice;
      for (int r = 19; r <= 27; ++r) {
        std::string row = con->RowText(r).substr(0, 43);
        row.erase(row.find_last_not_of(' ') + 1);
        if (!row.empty()) advice += (advice.empty() ? "" : " ") + row;
      }
      EXPECT_NE(advice.find(c.told), std::string::npos) << screen;
      EXPECT_NE(advice.find("2 AU suits a main-belt asteroid"), std::string::npos) << screen;
      EXPECT_EQ(screen.find("Geocentric Positions"), std::string::npos);
      EXPECT_NE(con->RowText(18).find("Failed fit"), std::string::npos);
    } else {
      EXPECT_NE(con->RowText(18).find("Geocentric Positions"), std::string::npos) << screen;
    }
  }
}

// The report of a date (G) stays the date's through the commands that
// redraw it: after X (or S) it is drawn again as the date's, with the
// date's menu, and the fit's start file, best files and log keep the fit's
// epoch; only the date's own files hold the date's state.
TEST(FitReport, TheReportOfADateStaysTheDatesAfterExport) {
  TempFolder tmp;
  auto s = ReportedState(tmp);
  s->Cycle = 15;
  s->Sigma = 9.891e-3L;  // the date's projection sigma
  s->BestSigma = 2.2e-4L;
  s->PositionsFileName = "ARC.POS";
  s->JumpMode = -1;
  tmp.Write("START0.DAT", "the fit's start\n");
  platform::HeadlessBackend* be = nullptr;
  auto con = platform::MakeHeadlessConsole(be, 83, 33);
  // The fit's report and the date's heading above the date's report.
  con->PrintAt(4, 1, "Itr: 15   Converged");
  con->PrintAt(12, 1, " 2024/12/ 1  JD=2460645.5000000");
  // X, then M; the menu drops sixteen keys typed ahead each time it waits.
  be->Type(std::string(16, ' ') + "X" + std::string(16, ' ') + "M");
  int32_t full = 1;
  const ReportStates st{s->PosX.data(), s->PosY.data(), s->PosZ.data(), s->JumpEpochVelX.data(),
                        s->JumpEpochVelY.data(), s->JumpEpochVelZ.data()};
  const Ext dateEpoch = 9100.5L;  // 2024 December 1, 0h
  PrintOut(*s, *con, full, -1, st, dateEpoch, 0);
  const std::string screen = con->ScreenText();
  EXPECT_EQ(con->RowText(4).rfind("Itr: 15   Converged", 0), 0u) << screen;
  EXPECT_EQ(con->RowText(12).rfind(" 2024/12/ 1  JD=2460645.5000000", 0), 0u) << screen;
  EXPECT_EQ(con->RowText(15).rfind("Projection:", 0), 0u) << screen;
  EXPECT_EQ(screen.find("Converged", 4 * 84), std::string::npos) << screen;
  EXPECT_NE(screen.find("Repeat GoTo"), std::string::npos) << screen;
  EXPECT_NE(screen.find("ARCX.QVX written: the orbit at the date"), std::string::npos) << screen;
  EXPECT_EQ(tmp.Read("START0.DAT"), "the fit's start\n");
  EXPECT_EQ(tmp.Read("ARCX.QVX").rfind(" 2460645.5 \n", 0), 0u) << tmp.Read("ARCX.QVX");
  EXPECT_EQ(tmp.Read("ARCX.QVX"), tmp.Read("START1.DAT"));
  EXPECT_FALSE(std::filesystem::exists(tmp / "ORBIT.LOG"));
  EXPECT_FALSE(std::filesystem::exists(tmp / "BESTPOS.QVX"));
  EXPECT_EQ(s->JumpMode, 0);
  EXPECT_EQ(s->MenuRequest, -1);
}

// The start files of a report are written once, when it is first drawn: a
// command that draws the report again (S after a fit, X after a date) leaves
// them as they were written, so a file that cannot be written is told once.
TEST(FitReport, TheStartFilesOfAReportAreWrittenOnceThroughItsRedraws) {
  // A back end that notes the files' inodes when the run menu first waits:
  // a file written again is a new file in the folder.
  class Watch : public platform::HeadlessBackend {
   public:
    explicit Watch(std::vector<std::string> files) : files_(std::move(files)) {}
    void Poll(int timeout_ms, std::vector<platform::InputEvent>& out) override {
      if (first_.empty() && std::filesystem::exists(files_[0])) first_ = Inodes();
      HeadlessBackend::Poll(timeout_ms, out);
    }
    std::vector<ino_t> Inodes() const {
      std::vector<ino_t> v;
      for (const std::string& f : files_) {
        struct stat st {};
        v.push_back(stat(f.c_str(), &st) == 0 ? st.st_ino : 0);
      }
      return v;
    }
    std::vector<ino_t> first_;

   private:
    std::vector<std::string> files_;
  };
  struct Case {
    int32_t jumpMode;
    const char* command;
    std::vector<std::string> files;
  } cases[] = {
      {0, "S", {"START0.DAT", "STARTEL0.DAT"}},
      {-1, "X", {"START1.DAT", "STARTEL1.DAT", "LAST1.QVF", "LAST1.QVX"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    TempFolder tmp;
    auto s = ReportedState(tmp);
    s->Cycle = 15;
    s->JumpMode = c.jumpMode;
    auto owned = std::make_unique<Watch>(c.files);
    Watch* be = owned.get();
    platform::Console con(std::move(owned), 83, 33);
    // The command, then M; the menu drops sixteen keys typed ahead each time it waits.
    be->Type(std::string(16, ' ') + c.command + std::string(16, ' ') + "M");
    int32_t full = 1;
    const ReportStates st{s->PosX.data(), s->PosY.data(), s->PosZ.data(), s->JumpEpochVelX.data(),
                          s->JumpEpochVelY.data(), s->JumpEpochVelZ.data()};
    PrintOut(*s, con, full, -1, c.jumpMode != 0 ? st : CycleStartStates(*s), 9100.5L, 0);
    ASSERT_EQ(be->Pending(), 0u) << con.ScreenText();
    ASSERT_EQ(be->first_.size(), c.files.size());
    EXPECT_EQ(be->Inodes(), be->first_);
    for (size_t k = 0; k < c.files.size(); ++k) EXPECT_NE(be->first_[k], 0u) << c.files[k];
  }
}

// On a full disk the files of every cycle fail again: the run tells each
// failure once, in a box, and goes on; a cycle whose files fail again says
// so on a line of its screen; a new run tells them again.
TEST(FitReport, AFailureIsToldOnceARun) {
  TempFolder tmp;
  auto s = ReportedState(tmp);
  std::vector<std::string> boxes;
  SetMessageBoxPresenter([&boxes](const std::string& text, int32_t, const std::string& title) {
    boxes.push_back(title + ": " + text);
    return 0;
  });
  platform::HeadlessBackend* be = nullptr;
  auto con = platform::MakeHeadlessConsole(be, 83, 33);
  auto cycles = [&](int n) {
    DiskFull full(0);
    for (int k = 0; k < n; ++k, ++s->Cycle) {
      int32_t report = 0;
      PrintOut(*s, *con, report, 0, CycleStartStates(*s), 0, 0);
    }
  };
  s->Cycle = 0;
  StartRun(*s);
  cycles(5);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rfind("File not written: ", 0), 0u) << boxes[0];
  EXPECT_NE(boxes[0].find("ORBIT.LOG"), std::string::npos) << boxes[0];
  EXPECT_NE(boxes[0].find("The run goes on"), std::string::npos) << boxes[0];
  std::string bottom;
  for (int r = 29; r <= 32; ++r) bottom += con->RowText(r);
  EXPECT_NE(bottom.find("Still not written (the fit goes on): "), std::string::npos) << con->ScreenText();
  EXPECT_NE(bottom.find("ORBIT.LOG"), std::string::npos) << bottom;
  // The disk has room again: the line goes.
  int32_t report = 0;
  PrintOut(*s, *con, report, 0, CycleStartStates(*s), 0, 0);
  EXPECT_EQ(con->ScreenText().find("Still not written"), std::string::npos);
  StartRun(*s);
  cycles(2);
  EXPECT_EQ(boxes.size(), 2u);
  SetMessageBoxPresenter(nullptr);
}

}  // namespace
