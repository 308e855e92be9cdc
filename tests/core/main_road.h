// The main program on a headless console, started from the built home
// folder in a fresh working folder: the road of the start-menu loop to a
// model-3 run, and the output tables of a pass.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/run_loop.h"
#include "core/run_setup.h"
#include "core/start_menu_loop.h"
#include "platform/headless_console.h"
#include "tests/support/temp_folder.h"

using platform::HeadlessBackend;

// A program on a headless console with the built home folder, started in a
// fresh working folder with a small body capacity.
struct Road {
  TempFolder folder;
  HeadlessBackend* be = nullptr;
  std::unique_ptr<platform::Console> c = platform::MakeHeadlessConsole(be, 81, 27);
  std::unique_ptr<MainProgram> m = std::make_unique<MainProgram>(*c);

  // capacity: the body capacity of the command line.
  explicit Road(const std::string& capacity = "100") {
    setenv("ARVEN12DIR", (std::string(SUITE_HOME) + "/").c_str(), 1);
    std::filesystem::current_path(folder.Path());
    std::string message;
    EXPECT_TRUE(StartProgram(*m, capacity, message)) << message;
    platform::SetCurrentConsole(c.get());
  }
  ~Road() { platform::SetCurrentConsole(nullptr); }

  // Model 3 from the typed date and tabulation step, up to the run loop.
  void StartModel3(const std::string& date, const std::string& step = "1") {
    be->Type("3");
    be->Type(date + "\r");
    be->Type(step + "\r");
    ASSERT_EQ(StartMenuPass(*m), StartMenuOutcome::kRun);
    RunSetup(*m);
  }

  // From now on the first screen that shows words is kept in told, and a
  // key answers it (a message that waits for a key).
  void AnswerScreenShowing(const std::string& words, std::string& told) {
    c->SetInputPump([this, words, &told](std::vector<platform::InputEvent>& out) {
      if (told.empty() && c->ScreenText().find(words) != std::string::npos) {
        told = c->ScreenText();
        out.push_back(platform::InputEvent::Key("x"));
      }
    });
  }

  // The output tables of the pass and the screen the epoch is shown on.
  std::vector<std::string> Table() {
    std::vector<std::string> rows;
    const BodyTable& b = m->Bodies;
    for (int32_t i = 0; i <= m->LastBody + 2; ++i) {
      char row[256];
      std::snprintf(row, sizeof row, "%a %a %a %a %a %a %a", b.OutPosX[i], b.OutPosY[i],
                    b.OutPosZ[i], b.OutVelX[i], b.OutVelY[i], b.OutVelZ[i], m->ObserverDist[i]);
      rows.push_back(row);
    }
    c->SelectBuffers(1, 1);
    c->Color(14, 1);
    c->Cls();
    ShowEpoch(*m);
    rows.push_back(c->ScreenText());
    return rows;
  }
};
