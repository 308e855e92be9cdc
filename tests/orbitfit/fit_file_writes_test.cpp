// The fit's files on a full disk and under a kill: a file that cannot be
// written keeps its old content and is told by name; a line that cannot be
// added to a log leaves the log as it was; the log of the fit is never lost
// or cut; files that belong together always come from one cycle, however
// the program is stopped, and the temporaries it leaves are cleaned away at
// the next start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/random_numbers.h"
#include "orbitfit/body_set_export.h"
#include "orbitfit/fit_file_writes.h"
#include "orbitfit/fit_startup.h"
#include "orbitfit/monte_carlo_clones.h"
#include "orbitfit/observation_import.h"
#include "orbitfit/run_files.h"
#include "tests/orbitfit/residual_fixture.h"
#include "tests/support/disk_full.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

TEST(FitFileWrites, AFullDiskKeepsTheOldFilesAndNamesThem) {
  TempFolder dir;
  fs::current_path(dir.Path());
  dir.Write("RESID.DAT", "old resid\n");
  dir.Write("CALCD.DAT", "old calcd\n");
  dir.Write("POSVEL.LOG", "header\nrun 1\n");
  FailedWriteList failed;
  {
    DiskFull full(40);  // room for the short first file, not for the second
    EXPECT_FALSE(WriteFitFiles({{"RESID.DAT", "new resid\n"}, {"CALCD.DAT", std::string(100, 'c')}}, failed));
    EXPECT_FALSE(AppendFitFile("POSVEL.LOG", "run 2 " + std::string(60, 'x') + "\n", failed));
    EXPECT_TRUE(AppendFitFile("POSVEL.LOG", "run 2\n", failed));
  }
  EXPECT_EQ(dir.Read("RESID.DAT"), "old resid\n");
  EXPECT_EQ(dir.Read("CALCD.DAT"), "old calcd\n");
  EXPECT_EQ(dir.Read("POSVEL.LOG"), "header\nrun 1\nrun 2\n");  // no part of the long line
  for (const auto& e : fs::directory_iterator(dir.Path()))
    EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
  ASSERT_EQ(failed.size(), 2u);
  EXPECT_EQ(failed[0].Files, (std::vector<std::string>{"RESID.DAT", "CALCD.DAT"}));
  // One line per cause, each file named once.
  failed.push_back({{"RESID.DAT"}, failed[0].Why});
  failed.push_back({{"TULIK.CFG"}, "Permission denied"});
  EXPECT_EQ(FailedWritesText(failed),
            "RESID.DAT, CALCD.DAT, POSVEL.LOG cannot be written (" + failed[0].Why +
                "); what was there before is kept\n"
                "TULIK.CFG cannot be written (Permission denied); what was there before is kept");
  EXPECT_EQ(FailedWritesText({}), "");
}

// "ORBIT.LOG" holds the log of the run so far: a record that cannot be
// written leaves the log as it was (never deleted, never cut inside a
// record), and the next record that can be written brings the log whole.
TEST(FitFileWrites, TheFitLogIsNeverLostOrCut) {
  TempFolder dir;
  fs::current_path(dir.Path());
  auto s = std::make_unique<FitState>();
  SetStartupDefaults(*s);
  ReportValues v;
  dir.Write("ORBIT.LOG", "the log of the last run\n");
  s->Cycle = 0;
  ResetFitLog(*s);
  {
    DiskFull full;
    AppendFitLog(*s, v, false);
  }
  EXPECT_EQ(dir.Read("ORBIT.LOG"), "the log of the last run\n");
  ASSERT_EQ(s->FailedWrites.size(), 1u);
  EXPECT_EQ(s->FailedWrites[0].Files, std::vector<std::string>{"ORBIT.LOG"});
  s->FailedWrites.clear();
  const size_t record = s->FitLogText.size();
  ASSERT_GT(record, 100u);
  {
    // Records of over a kilobyte against a limit of 4096 bytes: the file
    // always ends on a whole record.
    DiskFull full(4096);
    for (s->Cycle = 1; s->Cycle < 6; ++s->Cycle) AppendFitLog(*s, v, false);
  }
  const std::string log = dir.Read("ORBIT.LOG");
  EXPECT_LE(log.size(), 4096u);
  EXPECT_EQ(log.size() % record, 0u);
  EXPECT_EQ(log, s->FitLogText.substr(0, log.size()));
  EXPECT_FALSE(s->FailedWrites.empty());
  AppendFitLog(*s, v, false);
  EXPECT_EQ(dir.Read("ORBIT.LOG"), s->FitLogText);
}

// What the fit program cleans at its start: the temporaries of the suite's
// upper-case names and those of the fit's own files whatever their case;
// other files stay.
TEST(FitFileWrites, TheTemporariesOfAStoppedRunAreCleaned) {
  TempFolder dir;
  const std::pair<const char*, bool> cases[] = {
      {"LAST0.QVF.tmp", true},       {"Clones.QVX.tmp", true},  {"CovarExt.dat.tmp", true},
      {"golevka_all.POS.tmp", true}, {"golevka_all.MAG.tmp", true}, {"Tulik.cfg.tmp", true},
      {"golevka_all.REJ.tmp", true}, {"notes.txt.tmp", false},  {"golevka_all.POS", false},
      {"DAT.TMP", false},            {"scratch.tmp", false}};
  for (const auto& [name, stale] : cases) dir.Write(name, "x");
  EXPECT_EQ(RemoveFitTemporaries(dir.Path()), 7);
  for (const auto& [name, stale] : cases) EXPECT_EQ(fs::exists(dir / name), !stale) << name;
}

// Writes the pairs of the fit with the program's own routines, every one of
// cycle k tagged with k: the body set "LAST0" (its epoch), "RESID.DAT" and
// "CALCD.DAT" (observation 0 computed k % 1000 arcseconds off in right
// ascension),
// "Clones.QVX" and "DChi2.LOG" (k % 5 + 1 clones), and the positions and
// magnitudes of an import.
struct PairWriter {
  std::unique_ptr<FitState> s = std::make_unique<FitState>();
  RandomState rng;
  Ext X[2] = {0, 300}, Y[2] = {0, 40}, Z[2] = {0, 5}, VX[2] = {0, -10}, VY[2] = {0, 14}, VZ[2] = {0, 2};

  explicit PairWriter(const TempFolder& dir) {
    SetStartupDefaults(*s);
    s->NBodies = 1;
    s->BodyName[1] = "PAIRBODY";
    s->VelocityUnit = 1;
    s->NParams = 13;
    s->NFree = 6;
    s->CovarianceScale = 1;
    for (int32_t i = 1; i <= 6; ++i) {
      s->FitParamFlags[static_cast<size_t>(i)] = -1;
      s->SavedNormalMatrix[static_cast<size_t>(i)][static_cast<size_t>(i)] = 1e12L;
    }
    dir.Write("START0.DAT", " 2459000.5 \n 0  0  15.3  0  PAIR\n 152.3  -41.2  -17.1 \n 10.1  24.5  11.9 \n 0  0  0  .111262 \n");
    std::string cov;
    for (int a = 0; a < 6; ++a) {
      for (int b = 0; b < 6; ++b) cov += a == b ? " 1E-12" : " 0";
      cov += "\n";
    }
    dir.Write("CovarExt.dat", cov);
    SeedRandom(rng, 12345, 67890);
  }
  void Write(int k) {
    FailedWriteList unwritten;
    ExportBodySet(*s, 1, k, X, Y, Z, VX, VY, VZ, 0, "LAST0", unwritten);
    residual_test::Fixture r({{{120, 30, static_cast<long double>(k % 1000), 0}}, {{121, 30, 0, 0}}, {{122, 30, 0, 0}}},
                             {0, 0, 0});
    r.Run("");
    MakeClones(*s, k % 5 + 1, 0, rng);
    std::string name = "golevka_all.mpc";
    ImportReport report;
    FinishImport(name, "", "positions " + std::to_string(k) + "\n", "magnitudes " + std::to_string(k) + "\n", report);
  }
};

// The cycle of each file of the pairs.
struct Tags {
  long long last0Qvf, last0Qvx, resid, calcd, clones, dchi2, pos, mag;
};
Tags ReadTags(const TempFolder& dir) {
  Tags t{};
  t.last0Qvf = std::llround(std::stold(dir.Read("LAST0.QVF")) - 2451545.5L);
  t.last0Qvx = std::llround(std::stold(dir.Read("LAST0.QVX")) - 2451545.5L);
  const std::vector<std::string> resid = LinesOf(dir.Read("RESID.DAT"));
  t.resid = resid.size() > 2 ? std::llround(std::stold(resid[2].substr(48, 10))) : -1;
  const std::vector<std::string> calcd = LinesOf(dir.Read("CALCD.DAT"));
  if (calcd.size() > 3) {
    std::istringstream w(calcd[3]);
    long double date = 0, lon = 0;
    w >> date >> lon;
    t.calcd = std::llround((120 - lon) * 3600 * std::cos(30 / residual_test::kDeg));
  }
  t.clones = static_cast<long long>(LinesOf(dir.Read("Clones.QVX")).size() - 1) / 4 - 1;
  t.dchi2 = static_cast<long long>(LinesOf(dir.Read("DChi2.LOG")).size()) - 1;
  t.pos = std::stoll(dir.Read("golevka_all.POS").substr(10));
  t.mag = std::stoll(dir.Read("golevka_all.MAG").substr(11));
  return t;
}

TEST(FitFileWrites, PairsKilledWhileWrittenAlwaysComeFromOneCycle) {
  TempFolder dir;
  fs::current_path(dir.Path());
  std::mt19937 random(20261217);
  constexpr int kKills = 100;
  int between = 0;  // kills that left temporaries behind
  for (int trial = 0; trial < kKills; ++trial) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      PairWriter w(dir);
      for (int k = 1;; ++k) w.Write(trial * 100000 + k);
    }
    if (trial == 0)
      while (!fs::exists("golevka_all.MAG")) usleep(200);
    usleep(500 + random() % 30000);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);

    // The next start of the program cleans the folder first.
    bool left = false;
    for (const auto& e : fs::directory_iterator(dir.Path()))
      left = left || e.path().filename().string().find(".tmp") != std::string::npos;
    between += left ? 1 : 0;
    RemoveFitTemporaries("");
    for (const auto& e : fs::directory_iterator(dir.Path()))
      ASSERT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << "trial " << trial << ": " << e.path();

    const Tags t = ReadTags(dir);
    ASSERT_EQ(t.last0Qvf, t.last0Qvx) << "trial " << trial;
    ASSERT_EQ(t.resid, t.calcd) << "trial " << trial;
    ASSERT_EQ(t.clones, t.dchi2) << "trial " << trial;
    ASSERT_EQ(t.pos, t.mag) << "trial " << trial;
  }
  // How many kills fell inside a write (for the record: it depends on the
  // machine, so it is not checked).
  std::printf("%d of %d kills left temporaries behind\n", between, kKills);
}

}  // namespace
