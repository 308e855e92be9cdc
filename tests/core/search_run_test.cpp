// Searches switched on through the set-up dialogs: keys Y and I of the
// option menu, and an integration whose close-approach search was chosen in
// the dialog writing its event file.
#include <gtest/gtest.h>

#include <memory>

#include "../engine/run_fixture.h"
#include "core/constant_tables.h"
#include "core/program_road.h"
#include "core/search_dialogs.h"
#include "core/text_toggles.h"
#include "engine/event_searches.h"
#include "platform/headless_console.h"

namespace {

std::vector<std::string> LinesOf(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadWholeFile(path));
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

TEST(SearchMenuKeys, OpenTheDialogsAndRestartTheRun) {
  TempWorkingFolder folder;  // no earlier result files here
  platform::HeadlessBackend* be = nullptr;
  auto c = platform::MakeHeadlessConsole(be, 108, 36);
  auto m = std::make_unique<MainProgram>(*c);
  SetConstantTables(m->Constants);
  m->Values.TextWidth = 108;
  m->Values.TextRows = 36;
  m->Bodies.Resize(20);
  m->Bodies.ArrayBoundCopy = 20;
  m->Bodies.LastMajorBody = 10;
  m->Bodies.MoonIndex = 10;
  m->LastBody = 10;
  m->TabStep = 1;
  m->Folders.HlpFolder = std::string(SUITE_HOME) + "/HLP/";
  OptionMenuDialogs dialogs;
  AddSearchDialogs(*m, dialogs);
  be->Type("Ys4/3\r500\r");
  TextToggles(*m, dialogs);
  EXPECT_EQ(m->Options.SearchCloseApproach, 500);
  EXPECT_EQ(m->Options.SearchFirstBody, 4);
  EXPECT_EQ(m->Options.SearchSecondBody, 3);
  EXPECT_EQ(m->RunRestart, -1);

  // With earlier results, N at the warning drops the search again.
  std::ofstream("MINDIST.DAT") << "old\n";
  m->RunRestart = 0;
  be->Type("Im-1\r");
  be->Type("n");
  TextToggles(*m, dialogs);
  EXPECT_EQ(m->Options.SearchExtremum, 0);
  EXPECT_EQ(m->RunRestart, 0);
  be->Type("Im-1\ry");
  TextToggles(*m, dialogs);
  EXPECT_EQ(m->Options.SearchExtremum, -1);
  EXPECT_EQ(m->RunRestart, -1);
}

TEST(SearchFromDialog, CloseApproachRunWritesItsEventFile) {
  TempWorkingFolder folder;
  RunFixture f(2);
  // Two minor bodies on neighbouring orbits that pass within 1 Gm.
  const Ext gm = f.model.GravConstant * 1989100;
  const Ext v = std::sqrt(gm / 300);
  f.SetBody(4, 0, 300, 0, 0, 0, v, 0);
  f.SetBody(5, 0, 295, 0.3L, 0, 0.5L, v, 0);
  for (int i = 0; i <= 5; ++i) {
    f.bodies.ShownFlag[i] = -1;
    f.bodies.NameKey[i] = 100 + i;
  }
  f.Start(1);

  platform::HeadlessBackend* be = nullptr;
  auto c = platform::MakeHeadlessConsole(be, 108, 36);
  SearchSelection s{f.options, f.n, f.bodies.MoonIndex, &f.bodies.BodyName, {}};
  be->Type("s-1\r1000\r");  // spatial, all bodies, 1 million km
  InputSearchType(*c, s, {});
  ASSERT_EQ(f.options.SearchCloseApproach, 1000);

  f.run.EpochJump = -1;
  InstallEventSearches(f.irun, std::make_shared<EventSearchState>());
  f.Integrate(20, 0);
  const auto lines = LinesOf("MINDIST.DAT");
  ASSERT_EQ(lines.size(), 3u);  // title, column line, one record
  EXPECT_EQ(lines[2].substr(0, 14), "  1000   1001 ");
}

}  // namespace
