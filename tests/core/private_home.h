// The main program on a headless console with a private home folder: the
// built home's data folders linked, a copy of its CFG/ of its own (so that
// a test may change or write the configuration files), a fresh working
// folder, and the program's message boxes collected instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/run_setup.h"
#include "core/start_menu_loop.h"
#include "platform/headless_console.h"
#include "services/message_box.h"
#include "tests/support/temp_folder.h"

// A message box the program showed.
struct Notice {
  std::string text, title;
};

struct ProgramOnPrivateHome {
  TempFolder home, work;
  platform::HeadlessBackend* be = nullptr;
  std::unique_ptr<platform::Console> c = platform::MakeHeadlessConsole(be, 108, 36);
  std::unique_ptr<MainProgram> m = std::make_unique<MainProgram>(*c);
  std::vector<Notice> told;

  // capacity: the body capacity of the command line.
  explicit ProgramOnPrivateHome(const std::string& capacity = "100") {
    namespace fs = std::filesystem;
    for (const char* d : {"BIN", "ASC", "IMG", "HLP"})
      fs::create_directory_symlink(fs::path(SUITE_HOME) / d, fs::path(home.Path()) / d);
    fs::copy(fs::path(SUITE_HOME) / "CFG", fs::path(home.Path()) / "CFG", fs::copy_options::recursive);
    setenv("ARVEN12DIR", home.Path().c_str(), 1);
    fs::current_path(work.Path());
    platform::SetCurrentConsole(c.get());
    SetMessageBoxPresenter([this](const std::string& text, int32_t, const std::string& title) {
      told.push_back({text, title});
      return 1;
    });
    std::string message;
    EXPECT_TRUE(StartProgram(*m, capacity, message)) << message;
  }
  // A run of model 3 from the typed date and tabulation step, set up to its
  // first table.
  void StartModel3(const std::string& date, const std::string& step = "1") {
    be->Type("3" + date + "\r" + step + "\r");
    ASSERT_EQ(StartMenuPass(*m), StartMenuOutcome::kRun);
    RunSetup(*m);
  }

  // From now on every screen that differs from the one before is kept in
  // screens, read whenever the program looks for a key.
  void WatchScreens() {
    c->SetInputPump([this](std::vector<platform::InputEvent>&) {
      const std::string text = c->ScreenText();
      if (screens.empty() || screens.back() != text) screens.push_back(text);
    });
  }
  std::vector<std::string> screens;

  ~ProgramOnPrivateHome() {
    SetMessageBoxPresenter(nullptr);
    platform::SetCurrentConsole(nullptr);
  }
};
