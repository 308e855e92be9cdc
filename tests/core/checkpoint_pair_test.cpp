// The checkpoint pair "FINSTAT.QVF" + "FINSTAT.BIN" written by the run and
// read back by the body-set reader: a pair from one checkpoint is read with
// the exact 80-bit states; a text and a binary from two different
// checkpoints (a run stopped between writing them) are refused, never mixed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "../engine/run_fixture.h"
#include "common/free_format.h"
#include "core/body_set_reader.h"
#include "engine/checkpoints.h"

namespace {

// A set of 401 bodies that a checkpoint loop writes with body i at
// x = i + k in checkpoint k (time k).
struct CheckpointSet : IntegratorFixture {
  static constexpr int32_t kLast = 400;
  CheckpointSet() : IntegratorFixture(kLast + 2) {
    for (int i = 0; i <= kLast; ++i) {
      SetBody(i, 1, i, i, 0, 0, 1, 0);
      bodies.BodyName[i] = "B" + std::to_string(i);
    }
    bodies.LastMajorBody = kLast;
    bodies.MoonIndex = kLast + 1;
  }
  void Write(int k, bool text, bool binary) {
    for (int i = 1; i <= kLast; ++i) bodies.PosX[i] = i + k;
    const auto& b = bodies;
    if (binary)
      ReplaceFileAtomically("FINSTAT.BIN", CheckpointBinary(ctx, kLast, b.PosX.data(), b.PosY.data(),
                                                            b.PosZ.data(), b.VelX.data(),
                                                            b.VelY.data(), b.VelZ.data()));
    if (text)
      ReplaceFileAtomically("FINSTAT.QVF",
                            CheckpointText(ctx, kLast, k, b.PosX.data(), b.PosY.data(),
                                           b.PosZ.data(), b.VelX.data(), b.VelY.data(),
                                           b.VelZ.data()));
  }
};

// Reads the pair of the working folder into a fresh table.
ReadFileResult ReadPair(BodyTable& b, double& epoch) {
  static OptionFlags options;
  static RunState run;
  static ModelTables model;
  b.Resize(CheckpointSet::kLast + 2);
  b.ArrayBoundCopy = b.Capacity;
  b.FullNBody = -1;
  int32_t count = 0;
  return ReadFile({b, options, run, model}, 0, 7, "FINSTAT.QVF", epoch, count);
}

TEST(CheckpointPair, TextAndBinaryOfDifferentCheckpointsAreRefused) {
  TempWorkingFolder folder;
  CheckpointSet set;
  BodyTable b;
  double epoch = 0;
  set.Write(3, true, true);
  ReadFileResult r = ReadPair(b, epoch);
  ASSERT_TRUE(r.Ok) << r.Message;
  EXPECT_EQ(b.PosX[7], 10);
  set.Write(4, false, true);  // stopped after the binary of checkpoint 4
  r = ReadPair(b, epoch);
  EXPECT_FALSE(r.Ok);
  EXPECT_NE(r.Message.find("FINSTAT.BIN does not match FINSTAT.QVF"), std::string::npos)
      << r.Message;
}

// A process killed at any moment of a checkpoint loop leaves whole files
// (the text file of checkpoint k and the binary file of k or k + 1, the
// binary being renamed first), and the reader either reads the states of
// one checkpoint or says that the two files do not belong together.
TEST(CheckpointPair, KilledRunLeavesAPairThatIsReadWholeOrRefused) {
  TempWorkingFolder folder;
  std::mt19937 random(12345);
  int refused = 0, read = 0;
  for (int trial = 0; trial < 12; ++trial) {
    std::filesystem::remove("FINSTAT.QVF");
    std::filesystem::remove("FINSTAT.BIN");
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      CheckpointSet set;
      CheckpointState cp;
      static double clock = 0;
      cp.Clock = [] { return clock += 1000; };
      for (int k = 1;; ++k) {
        for (int i = 1; i <= CheckpointSet::kLast; ++i) set.bodies.PosX[i] = i + k;
        auto& b = set.bodies;
        RunCheckpoint(set.ctx, cp, CheckpointSet::kLast, k, b.PosX.data(), b.PosY.data(),
                      b.PosZ.data(), b.VelX.data(), b.VelY.data(), b.VelZ.data());
      }
    }
    // Let the child write a few checkpoints, then kill it mid-way.
    while (!std::filesystem::exists("FINSTAT.QVF")) usleep(200);
    usleep(2000 + random() % 20000);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);

    const std::string text = ReadWholeFile("FINSTAT.QVF");
    const long double k = NumericValue(text.substr(0, text.find('\n'))) - 2451545;
    std::vector<std::array<Ext, 6>> states;
    ASSERT_TRUE(ReadCheckpointBinary("FINSTAT.BIN", states));
    ASSERT_EQ(states.size(), 401u);
    // Body 7 lies at x = 7 + k from the Sun in checkpoint k.
    const Ext kb = states[7][0] - 7;
    ASSERT_TRUE(kb == k || kb == k + 1) << "text " << k << " binary " << kb;
    BodyTable b;
    double epoch = 0;
    const ReadFileResult r = ReadPair(b, epoch);
    if (kb == k) {
      ASSERT_TRUE(r.Ok) << "trial " << trial << ": " << r.Message;
      EXPECT_EQ(b.PosX[7], 7 + k);
      EXPECT_NEAR(epoch, static_cast<double>(k) - 0.5, 1e-9);
      ++read;
    } else {
      EXPECT_FALSE(r.Ok) << "trial " << trial << ": text " << k << " read with binary " << kb;
      EXPECT_NE(r.Message.find("does not match"), std::string::npos) << r.Message;
      ++refused;
    }
  }
  EXPECT_EQ(read + refused, 12);
}

}  // namespace
