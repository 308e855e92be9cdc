// The star library load: the record fields, the answers to the magnitude
// prompt, the selections of a small library written here, and the prompt
// itself on a headless console.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "core/star_library.h"
#include "core/star_records.h"
#include "platform/headless_console.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// ---- record fields --------------------------------------------------------

TEST(StarRecords, SplitRatesDecodeToTheStorableValue) {
  // A non-zero multiple of 32768 has a low part of 0, which decodes as 0:
  // it is stored one unit nearer zero.
  const struct {
    int32_t rate, stored;
  } cases[] = {{0, 0},          {1, 1},           {-1, -1},         {32767, 32767},
               {-32767, -32767}, {32768, 32767},  {-32768, -32767}, {65536, 65535},
               {98305, 98305},   {-98305, -98305}, {kSplitFieldLimit, kSplitFieldLimit},
               {-kSplitFieldLimit, -kSplitFieldLimit}};
  for (const auto& k : cases) {
    StarRecordFields f;
    f.DecField = 1;
    f.RateX = StorableRate(k.rate);
    f.RateY = -f.RateX;
    f.DistCode = std::abs(k.stored);
    EXPECT_EQ(f.RateX, k.stored) << k.rate;
    unsigned char rec[kStarRecordBytes];
    ASSERT_TRUE(EncodeStarRecord(f, rec)) << k.rate;
    const StarRecordFields d = DecodeStarRecord(rec);
    EXPECT_EQ(d.RateX, k.stored) << k.rate;
    EXPECT_EQ(d.RateY, -k.stored) << k.rate;
    EXPECT_EQ(d.DistCode, std::abs(k.stored)) << k.rate;
  }
}

TEST(StarRecords, AllFieldsRoundTripAndOutOfRangeFieldsAreRefused) {
  StarRecordFields f;
  f.RaField = -1570796327;
  f.DecField = -1570796300;  // flagged
  f.DistCode = 1234567;
  f.RateX = -4000001;
  f.RateY = 12;
  f.RateZ = 8000000;
  f.ClassMagWord = 127 * 512 + 511;
  f.IndexWord = MakeIndexWord(1023, 8191, 255, true);
  unsigned char rec[kStarRecordBytes];
  ASSERT_TRUE(EncodeStarRecord(f, rec));
  const StarRecordFields d = DecodeStarRecord(rec);
  EXPECT_EQ(d.RaField, f.RaField);
  EXPECT_EQ(d.DecField, f.DecField);
  EXPECT_EQ(d.DistCode, f.DistCode);
  EXPECT_EQ(d.RateX, f.RateX);
  EXPECT_EQ(d.RateY, f.RateY);
  EXPECT_EQ(d.RateZ, f.RateZ);
  EXPECT_EQ(d.ClassMagWord, f.ClassMagWord);
  const StarIndexParts p = SplitIndexWord(d.IndexWord);
  EXPECT_EQ(p.Name, 1023);
  EXPECT_EQ(p.Designation, 8191);
  EXPECT_EQ(p.Scale, 255);
  EXPECT_TRUE(p.SecondFlag);

  auto refused = [&](StarRecordFields g) { return !EncodeStarRecord(g, rec); };
  StarRecordFields g = f;
  g.RateZ = kSplitFieldLimit + 1;
  EXPECT_TRUE(refused(g));
  g = f;
  g.RateY = 65536;  // not storable
  EXPECT_TRUE(refused(g));
  g = f;
  g.DistCode = -1;
  EXPECT_TRUE(refused(g));
  g = f;
  g.DecField = 0;  // would end the library
  EXPECT_TRUE(refused(g));
}

// ---- answers ----------------------------------------------------------------

TEST(StarAnswer, LimitsRangesAndOptions) {
  const struct {
    const char* text;
    bool valid;
    int32_t high, low;
    bool window, flagged, selected;
  } cases[] = {
      {"", true, 0, -1000, false, false, false},
      {"6", true, 240, -1000, false, false, false},
      {" 6.5 ", true, 260, -1000, false, false, false},
      {"3-6", true, 240, 120, false, false, false},
      {"6-3", true, 240, 120, false, false, false},
      {"-1", true, -40, -1000, false, false, false},  // the "-" is the sign, not a range
      {"8/f", true, 320, -1000, true, false, false},
      {"3-6 /N", true, 240, 120, false, true, false},
      {"/S", true, 0, -1000, false, false, true},
      {"abc", false, 0, 0, false, false, false},
      {"7,5", false, 0, 0, false, false, false},
      {"3-", false, 0, 0, false, false, false},
      {"6/X", false, 0, 0, false, false, false},
      {"6/F/N", false, 0, 0, false, false, false},
  };
  for (const auto& k : cases) {
    StarSelection s;
    s.High = 12345;
    ASSERT_EQ(ParseStarAnswer(k.text, s), k.valid) << k.text;
    if (!k.valid) {
      EXPECT_EQ(s.High, 12345) << k.text;
      continue;
    }
    EXPECT_EQ(s.High, k.high) << k.text;
    EXPECT_EQ(s.Low, k.low) << k.text;
    EXPECT_EQ(s.Window, k.window) << k.text;
    EXPECT_EQ(s.FlaggedOnly, k.flagged) << k.text;
    EXPECT_EQ(s.SelectedOnly, k.selected) << k.text;
  }
}

TEST(StarAnswer, LimitsAreHeldToTheLibrary) {
  const struct {
    int32_t high, cmax, clamped;
  } cases[] = {{0, 360, 280}, {-40, 360, 4}, {2, 360, 4}, {500, 360, 360}, {240, 360, 240}};
  for (const auto& k : cases) {
    StarSelection s;
    s.High = k.high;
    ClampStarLimits(s, k.cmax);
    EXPECT_EQ(s.High, k.clamped) << k.high;
  }
}

// ---- a small library -------------------------------------------------------

struct FixtureStar {
  double raHours, decDeg, v;
  bool flagged = false, second = false;
  int32_t name = 0, desig = 0, cls = 30, dist = 5000;
};

StarRecordFields Fields(const FixtureStar& s) {
  StarRecordFields f;
  double ra = s.raHours * kPi / 12;
  if (ra > kPi) ra -= 2 * kPi;
  f.RaField = static_cast<int32_t>(std::lround(ra * 5e8));
  const int32_t dec = static_cast<int32_t>(std::lround((s.decDeg + 90) * kPi / 180 * 5e8));
  f.DecField = s.flagged ? -dec : dec;
  f.DistCode = s.dist;
  f.RateX = 100;
  f.RateY = -200;
  f.RateZ = 300;
  f.ClassMagWord = static_cast<uint16_t>(s.cls * 512 + std::lround(40 * s.v + 31));
  f.IndexWord = MakeIndexWord(s.name, s.desig, 57, s.second);
  return f;
}

// Records 1..6, the end record, then one record past the end.
const std::vector<FixtureStar> kStars = {
    {23.5, 10, 8.0, false, false, 1, 1},  // 1
    {0.5, -10, 5.0, true},                // 2: a deep-sky object
    {12, 45, 2.0, false, true, 2, 0},     // 3: second flag
    {6, 0, 6.0, false, false, 0, 2},      // 4
    {1.5, 10, 3.0, false, false, 9, 0},   // 5: name number beyond the file
    {18, -60, 9.0},                       // 6
};

struct Library {
  TempFolder dir;
  StarLibraryFiles files{dir / "STARS3D.BIN", dir / "STNAMS3D.BIN", dir / "STDES3D.BIN",
                         dir / "COSTLAB.DAT", dir / "COSTBND.BIN"};
  Library() {
    std::string bytes;
    auto add = [&](const StarRecordFields& f) {
      unsigned char rec[kStarRecordBytes];
      EXPECT_TRUE(EncodeStarRecord(f, rec));
      bytes.append(reinterpret_cast<const char*>(rec), kStarRecordBytes);
    };
    for (const auto& s : kStars) add(Fields(s));
    bytes.append(std::string(kStarRecordBytes, '\0'));  // the end record
    add(Fields({3, 3, 1.0}));                            // never read
    dir.Write("STARS3D.BIN", bytes);
    dir.Write("STNAMS3D.BIN", StarTextRecord("Firststar") + StarTextRecord("Thirdstar"));
    dir.Write("STDES3D.BIN", StarTextRecord("         alp Tst") + StarTextRecord("          29 Abc"));
  }
  std::vector<int32_t> Load(const StarSelection& sel, const SkyWindow& w = {},
                            const std::vector<int32_t>& list = {}) {
    ReadStarLibrary(files, sel, w, list, cat);
    return {cat.StarRecordNumber.begin() + 1, cat.StarRecordNumber.begin() + 1 + cat.StarCount};
  }
  StarCatalog cat;
};

StarSelection Answer(const std::string& text) {
  StarSelection s;
  EXPECT_TRUE(ParseStarAnswer(text, s)) << text;
  ClampStarLimits(s, 360);
  return s;
}

TEST(StarLibraryLoad, SelectionsKeepTheRightRecords) {
  Library lib;
  EXPECT_EQ(LibraryMaximum(lib.files.Library), 360);
  using V = std::vector<int32_t>;
  EXPECT_EQ(lib.Load(Answer("")), (V{2, 3, 4, 5}));  // default 7.0
  EXPECT_EQ(lib.Load(Answer("9")), (V{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(lib.Load(Answer("3-6")), (V{2, 4, 5}));
  EXPECT_EQ(lib.Load(Answer("6-3")), (V{2, 4, 5}));
  EXPECT_EQ(lib.Load(Answer("-1")), V{});  // limit 0.1
  EXPECT_EQ(lib.Load(Answer("/N")), V{2});
  // A listed star that fails the magnitude test (1) does not stop the
  // matching of the ones after it; a number past the library is harmless.
  EXPECT_EQ(lib.Load(Answer("/S"), {}, {1, 3, 4, 5, 99}), (V{3, 4, 5}));
  EXPECT_EQ(lib.Load(Answer("/S"), {}, {}), V{});
}

TEST(StarLibraryLoad, SkyWindowAcrossZeroHours) {
  Library lib;
  lib.dir.Write("FILTER.STR", "window\n0 1 RA centre, half-width\n0 30 Dec centre, half-width\n");
  const SkyWindow w = ReadSkyWindow(lib.dir / "FILTER.STR");
  EXPECT_EQ(lib.Load(Answer("9/F"), w), (std::vector<int32_t>{1, 2}));  // 23.5 h and 0.5 h
  // The same window centred at 24 h, and one whose band misses the stars.
  lib.dir.Write("FILTER.STR", "window\n24 1 RA\n0 30 Dec\n");
  EXPECT_EQ(lib.Load(Answer("9/F"), ReadSkyWindow(lib.dir / "FILTER.STR")),
            (std::vector<int32_t>{1, 2}));
  lib.dir.Write("FILTER.STR", "window\n0 1 RA\n40 20 Dec\n");
  EXPECT_TRUE(lib.Load(Answer("9/F"), ReadSkyWindow(lib.dir / "FILTER.STR")).empty());
}

TEST(StarLibraryLoad, TablesOfTheKeptStars) {
  Library lib;
  lib.Load(Answer("9"));
  const StarCatalog& c = lib.cat;
  ASSERT_EQ(c.StarCount, 6);
  EXPECT_EQ(c.StarIntX.size(), 8u);
  EXPECT_EQ(c.StarDirX.size(), 8u);
  EXPECT_EQ(c.StarMagCode[0], 360);  // the limit of the load
  // Star 4 at 6 h, Dec 0: the y axis.
  EXPECT_NEAR(c.StarIntX[4], 0, 2);
  EXPECT_NEAR(c.StarIntY[4], 2e9, 2);
  EXPECT_NEAR(c.StarIntZ[4], 0, 2);
  // Star 6 at 18 h, -60 deg.
  EXPECT_NEAR(c.StarIntY[6], -2e9 * 0.5, 2);
  EXPECT_NEAR(c.StarIntZ[6], -2e9 * std::sqrt(0.75), 2);
  EXPECT_EQ(c.StarRateX[1], 100);
  EXPECT_EQ(c.StarRateY[1], -200);
  EXPECT_EQ(c.StarDistCode[1], 5000);
  EXPECT_EQ(c.StarDistCode[2], -5000);  // the flagged object
  EXPECT_EQ(c.StarMagCode[3], 111 + 1024);  // V 2.0 with the second flag
  EXPECT_EQ(c.StarMagCode[4], 271);
  EXPECT_EQ(c.StarScaleCode[1], 57);
  EXPECT_EQ(c.StarInfoWord[1], 1 * 2097152 + 30 * 8192 + 1);
  EXPECT_EQ(c.StarInfoWord[5], 30 * 8192);  // name 9 is not in the file: none
  EXPECT_EQ(c.StarNames[1], "Firststar       ");
  EXPECT_EQ(c.StarNames[2], "Thirdstar       ");
  EXPECT_EQ(c.StarDesigs[2], "          29 Abc");
  EXPECT_EQ(c.StarDesigIndex[1], 'T' + 256 * 's' + 65536 * 't');
  EXPECT_EQ(c.StarNames[0], std::string(16, ' '));

  // A second load makes every table anew for its own stars.
  lib.Load(Answer("2"));
  EXPECT_EQ(lib.cat.StarCount, 1);
  EXPECT_EQ(lib.cat.StarIntX.size(), 3u);
  EXPECT_EQ(lib.cat.StarNames[1], std::string(16, ' '));  // star 1 is not loaded now
}

TEST(StarLibraryLoad, SelectedStarListIsBoundedAndSorted) {
  TempFolder dir;
  std::string text = "5 3\n4, 9\n0 7\n";
  dir.Write("a.dat", text);
  bool cut = true;
  EXPECT_EQ(ReadSelectedStars(dir / "a.dat", cut), (std::vector<int32_t>{3, 4, 5, 9}));
  EXPECT_FALSE(cut);
  std::string many;
  for (int k = 2000; k >= 1; --k) many += std::to_string(k) + "\n";
  dir.Write("b.dat", many);
  const auto list = ReadSelectedStars(dir / "b.dat", cut);
  EXPECT_TRUE(cut);
  ASSERT_EQ(list.size(), 1001u);
  EXPECT_EQ(list.front(), 1000);  // the first 1001 listed: 2000 down to 1000
  EXPECT_EQ(list.back(), 2000);
}

TEST(StarLibraryLoad, ConstellationLabelsAndBoundaryPoints) {
  TempFolder dir;
  dir.Write("COSTLAB.DAT", "   AndAntAps");
  std::string points;
  for (int p = 0; p < 3; ++p) {
    unsigned char b[kBoundaryRecordBytes];
    EncodeBoundaryRecord({0, 2000000000 - p, -p, static_cast<uint8_t>(p + 1)}, b);
    points.append(reinterpret_cast<const char*>(b), kBoundaryRecordBytes);
  }
  dir.Write("COSTBND.BIN", points + "xx");  // a cut last record is not read
  StarCatalog c;
  ReadConstellations(dir / "COSTLAB.DAT", dir / "COSTBND.BIN", c);
  EXPECT_EQ(c.ConstellationLabels[1], "And");
  EXPECT_EQ(c.ConstellationLabels[3], "Aps");
  EXPECT_EQ(c.ConstellationLabels[88], "   ");
  ASSERT_EQ(c.BoundaryPointCount, 3);
  EXPECT_EQ(c.BoundaryConstellation[3], 3);
  EXPECT_DOUBLE_EQ(c.BoundaryDirY[1], 1.0);
  EXPECT_DOUBLE_EQ(c.BoundaryDirZ[3], -2 * 5e-10);
}

// ---- the prompt -------------------------------------------------------------

struct Prompt : Library {
  platform::HeadlessBackend* be = nullptr;
  std::unique_ptr<platform::Console> c = platform::MakeHeadlessConsole(be, 81, 27);
  StarLoadSetup setup;
  std::vector<std::string> answers;  // typed, one each time the prompt waits
  std::vector<std::string> screens;  // the screen as each answer was typed
  Prompt() {
    setup.BinFolder = dir.Path() + "/";
    setup.AscFolder = dir.Path() + "/";
    setup.CfgFolder = dir.Path() + "/";
    // An answer is typed only once the prompt waits with its cursor shown,
    // as a user would after reading it.
    c->SetInputPump([this](std::vector<platform::InputEvent>& out) {
      if (!c->CursorVisible() || answers.empty() || be->Pending() > 0) return;
      screens.push_back(c->ScreenText());
      for (char ch : answers.front() + "\r") out.push_back(platform::InputEvent::Key(std::string(1, ch)));
      answers.erase(answers.begin());
    });
  }
  void Run() { LoadStarLibrary(*c, setup, cat); }
};

TEST(StarLoadPrompt, AnswerTypedAtThePromptIsUsed) {
  Prompt p;
  p.answers = {"3-6"};
  p.Run();
  EXPECT_EQ(p.cat.StarCount, 3);
  ASSERT_EQ(p.screens.size(), 1u);
  EXPECT_NE(p.screens[0].find("Enter Max Magnitude of Stars (9.0) or Magn. Range [default = 7.0]"),
            std::string::npos);
  EXPECT_NE(p.c->ScreenText().find("Reading Star Library ... "), std::string::npos);
}

TEST(StarLoadPrompt, AMissingOrEmptyLibraryIsSaidAndNothingAsked) {
  for (const bool empty : {false, true}) {
    Prompt p;
    if (empty)
      p.dir.Write("STARS3D.BIN", std::string(kStarRecordBytes, '\0'));  // the end record alone
    else
      std::filesystem::remove(p.dir / "STARS3D.BIN");
    p.answers = {"6"};  // never asked for
    p.be->Type("x");    // the key that goes on
    p.Run();
    EXPECT_EQ(p.cat.StarCount, 0);
    EXPECT_EQ(p.be->Pending(), 0u);
    const std::string screen = p.c->ScreenText();
    EXPECT_EQ(screen.find("Enter Max Magnitude"), std::string::npos) << screen;
    EXPECT_NE(screen.find("The star library STARS3D.BIN is missing from the folder"),
              std::string::npos)
        << screen;
    EXPECT_NE(screen.find(p.setup.BinFolder), std::string::npos) << screen;
    EXPECT_NE(screen.find("scripts/setup.sh builds it"), std::string::npos) << screen;
  }
}

TEST(StarLoadPrompt, KeyPressedBeforeThePromptTakesTheDefaults) {
  Prompt p;
  p.be->Type("5");  // waiting before the prompt shows: discarded, nothing waited for
  p.Run();
  EXPECT_EQ(p.cat.StarCount, 4);  // magnitude 7.0
  EXPECT_EQ(p.cat.StarMagCode[0], 280);
  EXPECT_EQ(p.be->Pending(), 0u);
}

TEST(StarLoadPrompt, MalformedOrEmptyAnswersAreAskedAgain) {
  Prompt p;
  p.answers = {"seven", "9.5-10", "2.5-5"};  // not a number; a range of no star; then good
  p.Run();
  EXPECT_EQ(p.screens.size(), 3u);
  EXPECT_EQ(p.be->Beeps(), 2);
  EXPECT_NE(p.screens[1].find("Type a magnitude or a range"), std::string::npos);
  EXPECT_EQ(p.cat.StarCount, 2);  // records 2 and 5
}

TEST(StarLoadPrompt, SkyWindowIsEditedThenRead) {
  Prompt p;
  // The editor writes the window file it is given: 0 h +- 1 h, Dec 0 +- 30.
  setenv("VISUAL", "printf 'edited\\n0 1 RA\\n0 30 Dec\\n' >", 1);
  p.answers = {"9/F"};
  p.Run();
  unsetenv("VISUAL");
  EXPECT_EQ(p.cat.StarCount, 2);
  EXPECT_EQ(p.dir.Read("FILTER.STR").substr(0, 7), "edited\n");
}

TEST(StarLoadPrompt, SelectionFromTheWorkingFolder) {
  Prompt p;
  std::filesystem::current_path(p.dir.Path());
  p.dir.Write("SelStar.dat", "6 1 4 0 3\n");
  p.answers = {"9/S"};
  p.Run();
  EXPECT_EQ(p.cat.StarCount, 3);  // 1, 4, 6: the list ends at its 0
  EXPECT_EQ(p.cat.StarRecordNumber[3], 6);
}

}  // namespace
