// The option menu as the run loop calls it, on a headless console: the key
// loop, the help pages by language, keys whose dialogs are not supplied, and
// the tabulation interval it leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/config_file.h"
#include "core/constant_tables.h"
#include "core/main_program.h"
#include "core/text_toggles.h"
#include "platform/headless_console.h"
#include "services/help_pages.h"
#include "services/message_box.h"

namespace {

namespace fs = std::filesystem;
using platform::HeadlessBackend;

struct MenuRun {
  HeadlessBackend* be = nullptr;
  std::unique_ptr<platform::Console> c = platform::MakeHeadlessConsole(be, 108, 36);
  std::unique_ptr<MainProgram> m = std::make_unique<MainProgram>(*c);
  std::vector<std::pair<std::string, std::string>> boxes;  // title, text
  MenuRun() {
    SetConstantTables(m->Constants);
    m->Values.TextWidth = 108;
    m->Values.TextRows = 36;
    m->Bodies.Resize(20);
    m->Bodies.ArrayBoundCopy = 20;
    m->Bodies.LastMajorBody = 10;
    m->LastBody = 10;
    m->Bodies.BodyName[10] = "MOON";
    m->Run.TabStep = 1;
    m->Run.DeltaTMode = 0;
    m->Folders.HlpFolder = std::string(SUITE_HOME) + "/HLP/";
    SetMessageBoxPresenter([this](const std::string& text, int32_t, const std::string& title) {
      boxes.emplace_back(title, text);
      return 1;
    });
  }
  ~MenuRun() { SetMessageBoxPresenter({}); }
  int RowOf(const std::string& label) const {
    for (int r = 1; r <= 36; ++r)
      if (c->RowText(r).find(label) != std::string::npos) return r;
    return 0;
  }
};

TEST(TextToggles, SpacebarAdvancesAndATypedQIsIgnored) {
  MenuRun r;
  r.be->Type("qQ ");
  TextToggles(*r.m);
  EXPECT_EQ(r.m->AdvanceEpoch, -1);
  EXPECT_TRUE(r.boxes.empty());
  EXPECT_EQ(r.be->MouseReporting(), 0);  // mouse reports off again
}

TEST(TextToggles, TimeUnitAndScalingSetTheTabulationInterval) {
  MenuRun r;
  r.be->Type("U");
  TextToggles(*r.m);
  EXPECT_EQ(r.m->AdvanceEpoch, 0);  // only drawn again
  EXPECT_DOUBLE_EQ(r.m->TabInterval, 1.0 / 24);
  r.be->Type("S");
  r.be->Type("2.5\r");
  TextToggles(*r.m);
  EXPECT_DOUBLE_EQ(r.m->TabInterval, 2.5 / 24);
  EXPECT_EQ(r.m->Run.StepScaling, 2.5);  // the listing's step line

  // A step that a dialog of the menu sets stays, and the interval follows it.
  OptionMenuDialogs d;
  d.IntegrationOptions = [](MainProgram& m) {
    m.Run.TabStep = 3;
    return DialogOutcome{};
  };
  r.be->Type("!");
  TextToggles(*r.m, d);
  EXPECT_EQ(r.m->Run.TabStep, 3);
  EXPECT_DOUBLE_EQ(r.m->TabInterval, 2.5 * 3 / 24);
}

TEST(TextToggles, KeysOfDialogsNotSuppliedChangeNothing) {
  MenuRun r;
  r.m->Options.SearchConjunction = 7;
  r.be->Type("Y");  // would clear the searches before its dialog
  r.be->Type("F");
  r.be->Type(" ");
  TextToggles(*r.m);
  EXPECT_EQ(r.m->Options.SearchConjunction, 7);
  EXPECT_EQ(r.m->FileOutput, 0);
  EXPECT_NE(r.c->RowText(36).find("not available in this version"), std::string::npos);
  EXPECT_EQ(r.m->AdvanceEpoch, -1);

  // A supplied dialog is opened and its outcome applied.
  MenuRun s;
  OptionMenuDialogs d;
  int opened = 0;
  d.SearchType = [&](MainProgram& m) {
    ++opened;
    m.Options.SearchCloseApproach = 50;
    return DialogOutcome{true, true};
  };
  s.be->Type("Y");
  TextToggles(*s.m, d);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(s.m->RunRestart, -1);
  EXPECT_EQ(s.m->AdvanceEpoch, -1);
}

TEST(TextToggles, RightClickShowsThePageOfTheLineInTheHelpLanguage) {
  MenuRun r;
  // Drawn once to find the rows, then clicked.
  r.be->Type(" ");
  TextToggles(*r.m);
  const int tRow = r.RowOf(" T   Topocentric"), escRow = r.RowOf("Esc  Main Menu");
  ASSERT_GT(tRow, 0);
  r.be->Mouse(platform::mouse::kPress, platform::mouse::kRight, 86, tRow);
  TextToggles(*r.m);
  ASSERT_EQ(r.boxes.size(), 1u);
  EXPECT_EQ(r.boxes[0].first, "Help message");
  EXPECT_EQ(r.boxes[0].second.rfind("Topocentric.", 0), 0u) << r.boxes[0].second;
  EXPECT_EQ(r.m->AdvanceEpoch, 0);
  r.be->Mouse(platform::mouse::kPress, platform::mouse::kRight, 86, escRow);
  TextToggles(*r.m);
  ASSERT_EQ(r.boxes.size(), 2u);
  EXPECT_EQ(r.boxes[1].second.rfind("Main menu.", 0), 0u);
  EXPECT_EQ(r.m->Run.RestartFlag, 0);  // the help page, not the key

  // Every key of the column has its English page.
  for (size_t k = 1; k <= kOptionHelpKeys.size(); ++k) {
    std::string text;
    EXPECT_TRUE(ReadHelpPage(r.m->Folders.HlpFolder + "HELP1.HLP", static_cast<int32_t>(k), text));
    EXPECT_FALSE(text.empty()) << k;
  }

  // Italian: the file with the language's prefix, as for every menu.
  const fs::path dir = fs::temp_directory_path() / "option_menu_help";
  fs::create_directories(dir);
  {
    std::ofstream out(dir / "IHELP1.HLP", std::ios::binary);
    for (size_t k = 1; k <= kOptionHelpKeys.size(); ++k) {
      std::string page = k == 5 ? "Topocentrico." : "pagina";
      page.resize(kHelpRecordLength, ' ');
      out << page;
    }
  }
  r.m->Folders.HlpFolder = dir.string() + "/";
  r.m->Options.HelpLanguage = 1;
  r.be->Mouse(platform::mouse::kPress, platform::mouse::kRight, 86, tRow);
  TextToggles(*r.m);
  ASSERT_EQ(r.boxes.size(), 3u);
  EXPECT_EQ(r.boxes[2].second, "Topocentrico.");
  fs::remove_all(dir);
}

TEST(TextToggles, SavedPreferencesAreReadBackAtTheNextStart) {
  MenuRun r;
  const fs::path dir = fs::temp_directory_path() / "option_menu_cfg";
  fs::create_directories(dir);
  r.m->Folders.CfgFolder = dir.string() + "/";
  r.be->Type("NE#x");  // nutation, the ecliptic, then save (and a key for its word)
  TextToggles(*r.m);
  TextToggles(*r.m);
  TextToggles(*r.m);
  // The save is told, naming the file.
  EXPECT_NE(r.c->ScreenText().find("options are saved in " + r.m->Folders.CfgFolder + "ARVEN.CFG"),
            std::string::npos)
      << r.c->ScreenText();
  OptionFlags back;
  ReadConfig(back, r.m->Folders.CfgFolder);
  EXPECT_EQ(back.Nutation, -1);
  EXPECT_EQ(back.Precession, -1);
  EXPECT_EQ(back.Ecliptic, -1);
  fs::remove_all(dir);
}

TEST(TextToggles, ClickOnAMinorBodyShowsItsNumberAndTakesTheNextKey) {
  MenuRun r;
  r.m->LastBody = 12;
  r.m->Bodies.BodyNumber[12] = 433;
  r.be->Mouse(platform::mouse::kPress, platform::mouse::kLeft, 2, 17);
  r.be->Type(" ");
  TextToggles(*r.m);
  EXPECT_EQ(r.c->RowText(17).substr(0, 9), "   433   ");
  EXPECT_EQ(r.m->AdvanceEpoch, -1);
}

}  // namespace
