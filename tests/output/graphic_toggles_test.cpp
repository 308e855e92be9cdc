// The graphic menu: its lines for each view, the keys of this version, the
// mouse on the menu, and the numbered pictures it saves.
#include "output/graphic_toggles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/graphic_window.h"
#include "platform/graphics_kit.h"
#include "platform/headless_console.h"
#include "platform/picture_files.h"

namespace {

std::string Keys(const std::vector<GraphicMenuLine>& lines) {
  std::string k;
  for (const auto& l : lines) k += l.key == '\x1B' ? '~' : l.key;
  return k;
}

struct MenuFixture {
  platform::HeadlessBackend* input = nullptr;
  std::unique_ptr<platform::Console> console;
  GraphicState g;
  OptionFlags opt;
  RunState run;
  GraphicMenuArgs a;
  std::vector<std::string> labels{"day ", "hr  ", "min ", "sec ", "yrJ "};
  int32_t textRows = 44;
  std::filesystem::path saved, folder;

  MenuFixture() {
    console = platform::MakeHeadlessConsole(input, 114, 44);
    platform::SetCurrentConsole(console.get());
    platform::Graphics().Reset();
    platform::Graphics().SetArea(1, 1, 90, 27);
    g.GfxCols = 90;
    g.GfxRows = 27;
    g.MenuColumn = 92;
    g.CleanStart = 0;
    g.Timer = [] { return 1000.0; };
    opt.GraphicWindow = -1;
    a.timeUnitLabels = labels;
    a.dateText = "   2021/02/12";
    char pattern[] = "/tmp/graphicmenuXXXXXX";
    folder = mkdtemp(pattern);
    saved = std::filesystem::current_path();
    std::filesystem::current_path(folder);
  }
  ~MenuFixture() {
    std::filesystem::current_path(saved);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    platform::Graphics().Reset();
    platform::SetCurrentConsole(nullptr);
  }
  void Run() { GraphicToggles(*console, g, opt, run, textRows, a); }
  std::string Row(int r) { return console->RowText(r); }
};

TEST(GraphicMenu, LinesFollowTheViewKind) {
  GraphicState g;
  OptionFlags opt;
  GraphicMenuArgs a;
  const std::vector<std::string> labels{"day ", "hr  ", "min ", "sec ", "yrJ "};
  a.timeUnitLabels = labels;
  // Sky views: view, frame and star switches; orthogonal views: the plane
  // switches and the overlap statistics.
  EXPECT_EQ(Keys(GraphicMenuLines(g, opt, a, 1, 0)), "WOPBC./ETZ(*:#FR!N0G+-VUSJK=IAH~");
  opt.Orthogonal = -1;
  EXPECT_EQ(Keys(GraphicMenuLines(g, opt, a, 1, 0)), "WOBC./EM\\DY#FR!N0+-VUSJK=IAQH~");
  opt.Orthogonal = 0;
  opt.StarsShown = -1;
  opt.GridMode = 2;
  g.Trace = -2;
  EXPECT_EQ(Keys(GraphicMenuLines(g, opt, a, 1, 0)),
            "PBC.X/ETZ(*:M&$\"]@#LFR!N0G><+-VUSJK=IAH~");
  const auto lines = GraphicMenuLines(g, opt, a, 0.25, 3);
  auto line = [&](char key) {
    for (const auto& l : lines)
      if (l.key == key) return l;
    return GraphicMenuLine{0, "", 0};
  };
  EXPECT_EQ(line('.').text, " .   Trace        Lin");
  EXPECT_EQ(line('#').text, " #   Grid         Ecl ");
  EXPECT_EQ(line('#').colour, 15);
  EXPECT_EQ(line('*').text, " *   Stars m 0.0  On  ");
  EXPECT_EQ(line('*').colour, 10);
  EXPECT_EQ(line('M').text, " M   Proper Mot.  On  ") << "on while the stars move";
  EXPECT_EQ(line('B').colour, 12);
  EXPECT_EQ(line('U').text, " U   Time Unit    sec ");
  EXPECT_EQ(line('S').text, " S   Step Scal.  .250 ");
  EXPECT_TRUE(line('+').needsRoom);
  EXPECT_FALSE(line('>').needsRoom);
}

TEST(GraphicMenu, StatusWordsAndColours) {
  EXPECT_EQ(OnOffWord(0), "Off ");
  EXPECT_EQ(OnOffWord(-1), "On  ");
  EXPECT_EQ(OnOffWord(1), "Aut ");
  EXPECT_EQ(OnOffWord(2), "Man ");
  EXPECT_EQ(GridWord(-1), "Hor ");
  EXPECT_EQ(GridWord(3), "HAn ");
  EXPECT_EQ(TraceWord(-1), "L&M ");
  EXPECT_EQ(SizeWord(1), " L  ");
  const std::pair<int32_t, int32_t> colours[] = {{0, 12}, {-1, 10}, {1, 10}, {-2, 10}, {2, 15}, {3, 11}};
  for (auto [v, c] : colours) EXPECT_EQ(MenuLineColour(v), c) << v;
  EXPECT_EQ(PictureName(0), "ARVEN000.BMP");
  EXPECT_EQ(PictureName(42), "ARVEN042.BMP");
}

TEST(GraphicMenu, SpacebarAndEnterAskForTheNextStep) {
  for (const char* key : {" ", "\r"}) {
    MenuFixture f;
    f.input->Type(key);
    f.Run();
    EXPECT_EQ(f.run.RedrawOnly, -1) << int(key[0]);
    EXPECT_EQ(f.opt.GraphicWindow, -1);
  }
}

TEST(GraphicMenu, MenuIsDrawnBesideTheAreaWithTheCorrectionSwitchesUnderIt) {
  MenuFixture f;
  f.opt.Precession = -1;
  f.opt.Nutation = 0;
  f.input->Type(" ");
  f.Run();
  EXPECT_EQ(f.Row(1).substr(91, 22), "Key    Action   Status");
  EXPECT_EQ(f.Row(2).substr(91, 22), " W   Gr. Window   On  ");
  EXPECT_EQ(f.Row(43).substr(90, 24), " Prec. Nut. Aber. LTime ");
  EXPECT_EQ(f.Row(44).substr(90, 24), " Date  Off   Off   Off  ");
  EXPECT_NE(f.Row(44).find("Press a Key to select Option, Spacebar for Next Step"), std::string::npos);
  EXPECT_EQ(f.Row(42).substr(91, 22), "  HelioCentric View   ");
}

TEST(GraphicMenu, MenuThatDoesNotFitSaysSo) {
  MenuFixture f;
  f.textRows = 20;
  f.input->Type(" ");
  f.Run();
  EXPECT_NE(f.Row(20).find("Too few rows for containing full menu!"), std::string::npos);
  EXPECT_EQ(f.Row(20).find("Press a Key"), std::string::npos);
}

TEST(GraphicMenu, WAndEscGoBackToTheTextOutput) {
  for (const char* key : {"w", "\x1B"}) {
    MenuFixture f;
    platform::GfxWindow(5);
    f.g.Trace = -1;
    f.opt.ContinuousMotion = -1;
    f.opt.MeanPlane = -1;
    f.input->Type(key);
    f.Run();
    EXPECT_EQ(f.opt.GraphicWindow, 0);
    EXPECT_FALSE(platform::Graphics().Shown());
    EXPECT_EQ(f.g.Trace, 0);
    EXPECT_EQ(f.opt.ContinuousMotion, 0);
    EXPECT_EQ(f.opt.MeanPlane, 0);
    EXPECT_EQ(f.g.CleanStart, -1) << "the next entry starts on a cleared window";
  }
}

TEST(GraphicMenu, FirstEntryClearsTheWindowWithoutWaitingForAKey) {
  MenuFixture f;
  f.g.CleanStart = -1;
  platform::Graphics().canvas().Clear(platform::MakeRgb(9, 9, 9));
  platform::BrushColor(0);
  f.Run();  // no key in the script: it must not wait
  EXPECT_EQ(platform::Graphics().canvas().Pixel(5, 5), 0);
  EXPECT_EQ(f.run.RedrawOnly, 0);
  EXPECT_EQ(f.g.CleanStart, 0);
}

TEST(GraphicMenu, KeyIAndAClickOnItsLineSaveNumberedPictures) {
  MenuFixture f;
  platform::Canvas& canvas = platform::Graphics().canvas();
  canvas.Clear(platform::MakeRgb(10, 20, 30));
  canvas.SetPixel(3, 4, platform::MakeRgb(250, 0, 0));
  f.input->Type("i");
  f.Run();
  EXPECT_EQ(f.run.RedrawOnly, 0);
  EXPECT_EQ(f.g.PictureCount, 1);
  int w = 0, h = 0;
  std::vector<platform::Rgb> px;
  ASSERT_TRUE(platform::ReadPicture("ARVEN000.BMP", w, h, px));
  EXPECT_EQ(w, 720);
  EXPECT_EQ(h, 432);
  EXPECT_EQ(px, canvas.Pixels());
  // The menu line of key I, clicked.
  f.input->Type(" ");
  f.Run();
  int row = 0;
  for (int r = 1; r <= 44 && row == 0; ++r)
    if (f.Row(r).find(" I   Save Image     1") != std::string::npos) row = r;
  ASSERT_GT(row, 0);
  f.input->Click(95, row);
  f.Run();
  EXPECT_TRUE(std::filesystem::exists("ARVEN001.BMP"));
  EXPECT_EQ(f.g.PictureCount, 2);
  // At 999 pictures the key saves nothing more.
  f.g.PictureCount = 999;
  f.input->Type("i");
  f.Run();
  EXPECT_EQ(f.g.PictureCount, 999);
  EXPECT_FALSE(std::filesystem::exists("ARVEN999.BMP"));
}

TEST(GraphicMenu, PictureThatCannotBeWrittenIsReportedAndKeepsItsNumber) {
  MenuFixture f;
  std::filesystem::create_directory("gone");
  std::filesystem::current_path("gone");
  std::filesystem::remove(f.folder / "gone");
  f.input->Type("i ");
  f.Run();
  EXPECT_EQ(f.g.PictureCount, 0);
  EXPECT_NE(f.Row(44).find("Picture not saved: ARVEN000.BMP"), std::string::npos);
  EXPECT_EQ(f.run.RedrawOnly, -1) << "the menu went on to the Spacebar";
}

TEST(GraphicMenu, KeysOfLaterVersionsSaySoAndTheMenuGoesOn) {
  MenuFixture f;
  f.input->Type("p");
  f.input->ExtendedKey(platform::key::kUp);
  f.input->Click(40, 44);  // the prompt row: the next step
  f.Run();
  EXPECT_NE(f.Row(44).find("This option is not available in this version"), std::string::npos);
  EXPECT_EQ(f.opt.PolarView, 0);
  EXPECT_EQ(f.run.RedrawOnly, -1);
}

}  // namespace
