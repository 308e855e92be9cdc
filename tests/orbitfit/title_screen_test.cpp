// The title screen shows the first five lines of the title file as its
// banner, whatever follows them, says which build runs, and waits for a
// key.
#include <gtest/gtest.h>

#include <memory>

#include "orbitfit/fit_startup.h"
#include "orbitfit/title_screen.h"
#include "platform/headless_console.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(TitleScreen, FiveBannerLinesFromTheTitleFile) {
  TempFolder tmp;
  tmp.Write("TITLE.T82", "one\ntwo\r\nthree\nfour\nfive, a banner line longer than the frame is not cut at all\nsix\n");
  auto s = std::make_unique<FitState>();
  SetStartupDefaults(*s);
  s->AscFolder = tmp.Path() + "/";
  platform::HeadlessBackend* be = nullptr;
  auto con = platform::MakeHeadlessConsole(be, 83, 33);
  be->Type(" ");
  ShowTitle(*s, *con);
  EXPECT_EQ(be->Pending(), 0u);
  // Column 4, inside the frame (whose line characters take three bytes).
  EXPECT_EQ(con->RowText(2).find("  one"), 3u);
  EXPECT_EQ(con->RowText(3).find("  two "), 3u);
  EXPECT_NE(con->RowText(6).find("not cut at all"), std::string::npos);
  EXPECT_EQ(con->ScreenText().find("six"), std::string::npos);
  EXPECT_NE(con->RowText(9).find("Determination and/or Optimization of the Orbital Elements"), std::string::npos);
  EXPECT_NE(con->RowText(32).find(" Press any key to continue ... "), std::string::npos);
  EXPECT_NE(con->RowText(14).find("tulik: "), std::string::npos) << con->RowText(14);
  // The second build says that it is the second build.
  s->ObsCodeColumnsX = -1;
  be->Type(" ");
  ShowTitle(*s, *con);
  EXPECT_NE(con->RowText(14).find("tulikx: "), std::string::npos) << con->RowText(14);
  s->ObsCodeColumnsX = 0;
  // Without the file the banner is blank and the screen still comes.
  s->AscFolder = tmp.Path() + "/missing/";
  be->Type(" ");
  ShowTitle(*s, *con);
  EXPECT_EQ(con->RowText(2).find("one"), std::string::npos);
}

}  // namespace
