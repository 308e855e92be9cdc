// Cutting and restoring observations: each residual line goes with its own
// observation's line of the positions file (not the n-th line), a sigma
// threshold divides the residual by the observation's uncertainty, and the
// whole file is copied, its end mark and the site line after it included.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "orbitfit/cut_bad_data.h"

namespace {

// A residuals line in the columns the residual listing writes: line number
// 1-4, exclusion mark 5, residuals in RA 49-58 and Dec 59-68.
std::string Residual(int line, bool excluded, double ra, double dec) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%4d%c%-43s%10.3f%10.3f%10.3f", line, excluded ? '-' : ' ', "", ra, dec, 0.0);
  return std::string(buf) + "\r\n";
}

const std::string kHead = "1 Topocentric Observations of TEST\n-1 from MPC formatted data  (Time is TT)\n"
                          "2 in the format hh.mmsssss dd.mmssss\n";

// Four observations; the third line of observations is blank, so that the
// observations sit on lines 4, 5, 7 and 8; end mark and a site line after it.
const std::string kPositions = kHead +
                               " 20050301.25  1.02 +1.02  1.00  0.5 0.8 204.5\n"
                               " 20050302.25  2.00 -0.12  1.00  0.5 0.8 204.5\n"
                               "\n"
                               "-20050303.25  3.00 +0.00  1.00  0.5 0.8 204.5\n"
                               " 20050304.25  3.50 +0.10  1.00  0.5 0.8 204.5\n"
                               "0\n 45.0 10.0\n";
const std::vector<int32_t> kLines = {4, 5, 7, 8};

std::string Resid(double second) {
  return "heading\r\n\r\n" + Residual(4, false, 0.5, -0.2) + Residual(5, false, second, 0.1) +
         Residual(7, true, 0.3, 0.3) + Residual(8, false, -0.1, 2.5) + "  RMS ---\r\n";
}

TEST(CutBadData, MarksTheObservationsLinesAndKeepsTheRestOfTheFile) {
  int32_t count = 0;
  const std::string out = MarkObservations(kPositions, Resid(1.8), kLines, {1, 1, 1, 1}, 1.5L, 2.0L, false, count);
  EXPECT_EQ(count, 2);
  const std::string expected = kHead +
                               " 20050301.25  1.02 +1.02  1.00  0.5 0.8 204.5\n"
                               "-20050302.25  2.00 -0.12  1.00  0.5 0.8 204.5\n"
                               "\n"
                               "-20050303.25  3.00 +0.00  1.00  0.5 0.8 204.5\n"
                               "-20050304.25  3.50 +0.10  1.00  0.5 0.8 204.5\n"
                               "0\n 45.0 10.0\n";
  EXPECT_EQ(out, expected);
}

TEST(CutBadData, ThresholdsInSigmasDivideByTheUncertainty) {
  int32_t count = 0;
  // Observation 1 has an uncertainty of 2": its 1.8" are 0.9 sigma.
  const std::vector<Ext> scale = {1, 2, 1, 4};
  const std::string out = MarkObservations(kPositions, Resid(1.8), kLines, scale, 1.5L, 1.5L, false, count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(out, kPositions);
  // A residual exactly at the threshold is not cut.
  EXPECT_EQ(MarkObservations(kPositions, Resid(1.5), kLines, {1, 1, 1, 1}, 1.5L, 3.0L, false, count), kPositions);
}

TEST(CutBadData, RestoringUnmarksOnlyMarkedObservationsBelowBothThresholds) {
  int32_t count = 0;
  std::string out = MarkObservations(kPositions, Resid(1.8), kLines, {1, 1, 1, 1}, 0.4L, 0.4L, true, count);
  EXPECT_EQ(count, 1);
  EXPECT_NE(out.find("\n 20050303.25"), std::string::npos) << out;
  // At the threshold, nothing comes back.
  out = MarkObservations(kPositions, Resid(1.8), kLines, {1, 1, 1, 1}, 0.3L, 0.4L, true, count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(out, kPositions);
}

}  // namespace
