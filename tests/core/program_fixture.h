// The main program on a headless console with the built home folder, started
// in a fresh working folder: its start-up, the star library as at start-up,
// and a planetary model run from one of its records.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/run_setup.h"
#include "core/star_handover.h"
#include "core/start_menu_loop.h"
#include "platform/headless_console.h"
#include "tests/support/temp_folder.h"

struct ProgramOnHome {
  TempFolder folder;
  platform::HeadlessBackend* be = nullptr;
  std::unique_ptr<platform::Console> c = platform::MakeHeadlessConsole(be, 108, 36);
  std::unique_ptr<MainProgram> m = std::make_unique<MainProgram>(*c);

  ProgramOnHome() {
    setenv("ARVEN12DIR", (std::string(SUITE_HOME) + "/").c_str(), 1);
    std::filesystem::current_path(folder.Path());
    platform::SetCurrentConsole(c.get());
    std::string message;
    EXPECT_TRUE(StartProgram(*m, "100", message)) << message;
  }
  ~ProgramOnHome() { platform::SetCurrentConsole(nullptr); }

  // True when the home folder holds the planetary set and the star library.
  static bool HomeHas(const std::string& planetarySet) {
    const std::string bin = std::string(SUITE_HOME) + "/BIN/";
    return std::filesystem::exists(bin + planetarySet) && std::filesystem::exists(bin + "STARS3D.BIN");
  }

  // The star library as at start-up when a key is already waiting: the
  // default limit, magnitude 7.0.
  void LoadDefaultStars() {
    be->Type(" ");
    LoadStars(*m);
  }

  // A run of model `model` started on its record of `date` ("YYYY.MMDD"),
  // up to the run loop.
  void StartOnRecord(int model, const std::string& date) {
    be->Type(std::to_string(model) + date + "/L\r1\r");
    ASSERT_EQ(StartMenuPass(*m), StartMenuOutcome::kRun);
    RunSetup(*m);
  }
};
