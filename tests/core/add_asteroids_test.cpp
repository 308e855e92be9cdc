// The asteroid library dialog on a headless console: entries typed as a user
// types them, against a small library whose records show each rule (a name
// found exactly or contained, ranges and the filter, list files, clones with
// their covariance, refusals), and the files it writes read back by the
// program's own readers. The clone statistics use the shipped library.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "common/blank_text.h"
#include "common/little_endian.h"
#include "core/add_asteroids.h"
#include "core/asteroid_filter.h"
#include "core/body_set_format.h"
#include "core/convert_body_file.h"
#include "core_fixture.h"
#include "engine/random_numbers.h"
#include "killed_writer.h"
#include "platform/headless_console.h"
#include "services/file_text.h"
#include "services/message_box.h"
#include "tests/support/disk_full.h"

namespace {

// One body of "AST.TMP": its name, colour code, number and the element lines.
struct AstBody {
  std::string name;
  int32_t color = 0;
  int32_t number = 0;
  double e = 0, a = 0;
  std::string parameterLine;
};

std::vector<AstBody> ReadAst(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  std::vector<AstBody> out;
  for (size_t k = 1; k + 3 < lines.size(); k += 4) {
    AstBody b;
    FileTextReader body(lines[k]);
    for (int f = 0; f < 4; ++f) body.ReadNumber();
    const NameField nf = ParseNameField(body.ReadText());
    b.name = nf.Name;
    b.color = nf.ColorCode;
    FileTextReader el(lines[k + 1] + " " + lines[k + 2]);
    b.e = static_cast<double>(el.ReadNumber());
    for (int f = 0; f < 3; ++f) el.ReadNumber();
    b.a = static_cast<double>(el.ReadNumber());
    b.parameterLine = lines[k + 3];
    FileTextReader p(lines[k + 3]);
    for (int f = 0; f < 3; ++f) p.ReadNumber();
    b.number = static_cast<int32_t>(NumberValue(p.ReadText()));
    out.push_back(b);
  }
  return out;
}

std::vector<std::string> Names(const std::vector<AstBody>& bodies) {
  std::vector<std::string> v;
  for (const AstBody& b : bodies) v.push_back(b.name);
  return v;
}

void WriteFloatBlock(std::fstream& f, int64_t at, const std::vector<float>& values) {
  f.seekp(at);
  for (float x : values) {
    unsigned char b[4];
    StoreFloat(b, x);
    f.write(reinterpret_cast<char*>(b), 4);
  }
}

// A library of 500 records showing the rules.
class AsteroidDialog : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    for (const char* sub : {"BIN", "ASC", "CFG"}) std::filesystem::create_directories(dir / sub);
    folders.BinFolder = dir / "BIN/";
    folders.AscFolder = dir / "ASC/";
    folders.CfgFolder = dir / "CFG/";
    WriteDefaultAsteroidFilter(folders.CfgFolder);

    std::vector<AsteroidRecord> records(500);
    auto put = [&](int32_t n, const char* name, double diameter, double a, double e, double M = 10) {
      AsteroidValues v;
      v.H = 10;
      v.DiameterKm = diameter;
      v.DensityClass = 1;
      v.e = e;
      v.a = a;
      v.i = 5;
      v.w = 200;
      v.Node = 100;
      v.M = M;
      records[static_cast<size_t>(n - 1)] = RecordOfValues(name, v);
    };
    put(1, "Ceres", 939, 2.77, 0.08);
    put(2, "Pallas", 513, 2.77, 0.23);
    put(3, "Juno", 246, 2.67, 0.26);
    put(4, "Vesta", 525, 2.36, 0.09);
    for (int32_t n = 5; n <= 10; ++n) put(n, ("Main" + std::to_string(n)).c_str(), 50, 2.5, 0.1);
    for (int32_t n = 100; n <= 110; ++n)  // diameters 5, 10, .. 55 km
      put(n, ("Range" + std::to_string(n)).c_str(), 5.0 * (n - 99), 2 + 0.1 * (n - 100), 0.1);
    put(137, "1999AN10", 1, 1.46, 0.56);
    put(300, "Erosa", 3, 2.2, 0.1);
    put(433, "Eros", 16.84, 1.458, 0.2227);
    put(450, "Apophis", 0.34, 0.92, 0.19, 0);
    put(451, "Twin", 0.34, 0.92, 0.19);
    put(460, "Unsure", 1, 3, 0.1);
    records[459].S1 = records[459].S2 = 255;
    put(470, "Nocov", 1, 3, 0.1);
    ASSERT_TRUE(WriteAsteroidLibrary(folders.BinFolder + "ASTEREL2.BIN", 2459800.5, 0, records));

    // Differences: Eros's e moves by 2 x 100 units of 1/2e9 either way.
    std::vector<char> diff(500 * kDifferenceRecordBytes, 0);
    AsteroidDifference d{1, {100, 0, 0, 0, 0, 0}};
    EncodeDifference(d, reinterpret_cast<unsigned char*>(&diff[432 * kDifferenceRecordBytes]));
    std::ofstream(folders.BinFolder + "MIBODIF2.BIN", std::ios::binary).write(diff.data(), static_cast<std::streamsize>(diff.size()));

    // Covariances of 450 and 451: a diagonal of variances 1e-16 .. 6e-16.
    CovarianceTable L{}, A{};
    for (int32_t k = 1; k <= 6; ++k) {
      L[k][k] = 1e-8 * std::sqrt(static_cast<double>(k));
      A[k][k] = 1 / (L[k][k] * L[k][k]);
    }
    for (const char* name : {"CHOLESKY.BIN", "ALPHA.BIN"}) {
      std::fstream f(folders.BinFolder + name, std::ios::binary | std::ios::out | std::ios::trunc);
      const CovarianceTable& t = std::string(name) == "ALPHA.BIN" ? A : L;
      WriteFloatBlock(f, CovarianceBlockOffset(6, 450, 0), CovarianceBlock(6, t));
      WriteFloatBlock(f, CovarianceBlockOffset(6, 451, 0), CovarianceBlock(6, t));
    }
    bodies.LastMajorBody = 10;
    bodies.Capacity = 200;
    SeedRandom(random, 1234567, 7654321);
  }

  // Types the keys and runs the dialog up to the next prompt, whose screen
  // then shows the outcome of the last entry.
  void RunToPrompt(const std::string& keys, int32_t choice = kAverageLibrary) {
    be->Type(keys);
    AsteroidLibraryContext ctx{*con, bodies, options, run, model_, folders, 36, list, random, editFilter};
    EXPECT_THROW(AddAsteroids(ctx, found, clones, choice, planetaryModel), platform::InputScriptExhausted);
  }

  // Types the keys and runs the dialog; returns what "AST.TMP" holds.
  std::vector<AstBody> Run(const std::string& keys, int32_t choice = kAverageLibrary, int32_t model = 3) {
    be->Type(keys);
    AsteroidLibraryContext ctx{*con, bodies, options, run, model_, folders, 36, list, random, editFilter};
    found = 99;
    AddAsteroids(ctx, found, clones, choice, model);
    return ReadAst(dir / "AST.TMP");
  }
  bool Shows(const std::string& text) const { return con->ScreenText().find(text) != std::string::npos; }

  platform::HeadlessBackend* be = nullptr;
  std::unique_ptr<platform::Console> con = platform::MakeHeadlessConsole(be, 108, 36);
  DataFolders folders;
  AsteroidList list;
  RandomState random;
  ModelTables& model_ = model;
  std::function<void(const std::string&)> editFilter = [](const std::string&) {};
  int32_t found = 0, clones = 0;
  int32_t planetaryModel = 3;  // of RunToPrompt
};

TEST_F(AsteroidDialog, EntriesTakeTheirAsteroids) {
  const struct {
    const char* keys;
    int32_t lastMajor, model;
    std::vector<std::string> names;
  } cases[] = {
      {"433\r0\r", 10, 3, {"Eros"}},
      {"Eros\r0\r", 10, 3, {"Eros"}},          // equal before contained (Erosa comes first)
      {"ero\r0\r", 10, 3, {"Erosa"}},          // the first record that contains it
      {"1999 AN10\r0\r", 10, 3, {"1999AN10"}}, // a name, not the number 1999
      {"1-10\r\r", 10, 3, {"Ceres", "Pallas", "Juno", "Vesta", "Main5", "Main6", "Main7", "Main8", "Main9", "Main10"}},
      // The planetary set's own asteroids are refused silently: Ceres,
      // Pallas and Vesta in the sets that carry them (set 4 among them),
      // and the asteroids the shipped sets 1 and 6 carry after them (Hebe,
      // Iris, Metis and Hygiea among the first ten; Iris and Hygiea in 6).
      {"1-10\r0\r", 13, 2, {"Juno", "Main5", "Main6", "Main7", "Main8", "Main9", "Main10"}},
      {"1-10\r0\r", 12, 4, {"Juno", "Main5", "Main6", "Main7", "Main8", "Main9", "Main10"}},
      {"1-10\r0\r", 13, 1, {"Main5", "Main8"}},
      {"1-10\r0\r", 13, 6, {"Main5", "Main6", "Main8", "Main9"}},
      {"433\r137\r433\r0\r", 10, 3, {"Eros", "1999AN10"}},  // taken once
  };
  for (const auto& c : cases) {
    bodies.LastMajorBody = c.lastMajor;
    const std::vector<AstBody> got = Run(c.keys, kAverageLibrary, c.model);
    EXPECT_EQ(Names(got), c.names) << c.keys;
    EXPECT_EQ(found, -1) << c.keys;
  }
  // The list file names what was taken: number and name.
  EXPECT_EQ(dir.Read("FOUNDAST.LST"), "   433 Eros     \n   137 1999AN10 \n");
  // Line 1 is minus the library epoch; the epoch is kept for the event records.
  EXPECT_EQ(dir.Read("AST.TMP").substr(0, 11), "-2459800.5\n");
  EXPECT_DOUBLE_EQ(run.LibraryEpoch, 8255.5);
}

// A clone count beyond the room (1e12 is read as the largest 32-bit count)
// adds nothing, also after an asteroid was taken (the sum of the two
// counts overflowed).
TEST_F(AsteroidDialog, CloneCountsBeyondTheRoomAddNothing) {
  EXPECT_EQ(Names(Run("433\r450/C 1e12\r0\r")), std::vector<std::string>{"Eros"});
  EXPECT_EQ(Names(Run("450/K 99999999999\r0\r")), std::vector<std::string>{});
}

TEST_F(AsteroidDialog, NothingFoundSaysSoAndEndsWithNothing) {
  for (const char* entry : {"9999", "Nowhere"}) {
    EXPECT_TRUE(Run(std::string(entry) + "\r0\r").empty());
    EXPECT_EQ(found, 0);
    RunToPrompt(std::string(entry) + "\r");
    EXPECT_TRUE(Shows(std::string("Asteroid ") + entry + " not in Library")) << entry;
  }
  // A library that is not there.
  EXPECT_TRUE(Run(" ", kNeoDysLibrary).empty());
  EXPECT_TRUE(Shows("Asteroid library NEODYS.BIN not found"));
  EXPECT_EQ(found, 0);
}

// Killed at any moment while it takes a range of asteroids over and over,
// the dialog leaves each of its files whole: the file as it was, or all of
// the new one.
TEST_F(AsteroidDialog, KilledWhileTakingLeavesItsFilesWhole) {
  const char* const files[] = {"AST.TMP", "FOUNDAST.LST", "CLONEDEV.DAT"};
  ASSERT_GT(Run("1-500\r0\r").size(), 20u);
  std::map<std::string, std::string> taken;
  for (const char* f : files) taken[f] = dir.Read(f);
  std::mt19937 random(433);
  int replaced = 0;
  for (int trial = 0; trial < 40; ++trial) {
    for (const char* f : files) dir.Write(f, "OLD\n");
    KillWhileWriting([&] { Run("1-500\r0\r"); }, static_cast<useconds_t>(1000 + random() % 15000));
    for (const char* f : files) {
      const std::string text = dir.Read(f);
      EXPECT_TRUE(text == "OLD\n" || text == taken[f])
          << "trial " << trial << ", " << f << ": " << text.size() << " bytes";
    }
    replaced += dir.Read("AST.TMP") != "OLD\n";
  }
  std::printf("AST.TMP replaced whole in %d of 40 kills, kept in the others\n", replaced);
}

TEST_F(AsteroidDialog, RangeWithFilterKeepsWhatPasses) {
  // The filter as the user edits it: diameters of 20 km or more, no upper bound.
  editFilter = [](const std::string& path) {
    std::string text = DefaultAsteroidFilterText();
    text.replace(text.find("0         -1      Diameter"), 12, "20         0");
    std::ofstream(path) << text;
  };
  std::vector<AstBody> got = Run("100-110/F\r0\r");
  ASSERT_EQ(got.size(), 8u);
  EXPECT_EQ(got.front().name, "Range103");
  EXPECT_EQ(got.back().name, "Range110");
  // Every maximum negative: every body passes; without /F no filter at all.
  editFilter = [](const std::string& path) { std::ofstream(path) << DefaultAsteroidFilterText(); };
  EXPECT_EQ(Run("100-110/F\r0\r").size(), 11u);
  editFilter = [](const std::string&) { FAIL() << "the filter is opened only for /F"; };
  EXPECT_EQ(Run("100-120\r0\r").size(), 11u);
}

TEST_F(AsteroidDialog, ListFileLinesByNumberOrName) {
  // A line written by FOUNDAST.LST, a "0 " name line, a plain name, a blank
  // line and a number beyond the library.
  dir.Write("MY.LST", "   433 Eros     \n0 APOPHIS\nVesta\n\n99999\n");
  EXPECT_EQ(Names(Run("my.lst\r0\r")), (std::vector<std::string>{"Eros", "Apophis", "Vesta"}));
  RunToPrompt("NONE.LST\r");
  EXPECT_TRUE(Shows("List file NONE.LST not found"));
}

TEST_F(AsteroidDialog, ClonesNamesColoursAndDeviations) {
  std::vector<AstBody> got = Run("Apophis/C 100\r0\r");
  ASSERT_EQ(got.size(), 100u);
  EXPECT_EQ(clones, 100);
  EXPECT_EQ(got[0].name, "Apophis");
  EXPECT_EQ(got[0].color, 9900);
  EXPECT_EQ(got[1].name, "Apo2phi");
  EXPECT_EQ(got[9].name, "Apo10phi");
  EXPECT_EQ(got[99].name, "Apo100phi");
  for (const AstBody& b : got) EXPECT_EQ(b.number, 450);
  // "/K": the clones keep the name; a count below 3 gives 3.
  EXPECT_EQ(Names(Run("450/K 1\r0\r")), (std::vector<std::string>{"Apophis", "Apophi", "Apophi"}));
  // "/L n": every body gets that colour code; "/L" alone 808080; without
  // clones no colour code is written.
  got = Run("450/C 3/L 30201\r0\r");
  for (const AstBody& b : got) EXPECT_EQ(b.color, 30201);
  got = Run("450/C 3 /L\r0\r");
  for (const AstBody& b : got) EXPECT_EQ(b.color, 808080);
  got = Run("433/L 5\r0\r");
  EXPECT_EQ(got[0].color, 0);

  // CLONEDEV.DAT: the header, the library name, then per body the deviations
  // of e, i, w, Node, a, M and A2 and the body's colour code.
  Run("450/C 3\r0\r");
  std::istringstream dev(dir.Read("CLONEDEV.DAT"));
  std::string header, name, first, second;
  std::getline(dev, header);
  std::getline(dev, name);
  std::getline(dev, first);
  std::getline(dev, second);
  EXPECT_EQ(header, "     e           i           w          Nod          a           M           A2");
  EXPECT_EQ(name, "Apophis  ");
  EXPECT_EQ(first, " 0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  9900");
  FileTextReader line(second);
  double values[8];
  for (double& v : values) v = static_cast<double>(line.ReadNumber());
  EXPECT_NE(values[0], 0);
  EXPECT_EQ(values[6], 0);  // no A2 parameter in this library
  EXPECT_GT(values[7], 5);   // the colour code of its chi-square
}

TEST_F(AsteroidDialog, ClonesAreRefusedWithoutCovarianceOrRoom) {
  EXPECT_TRUE(Run("470/C 5\r0\r").empty());
  EXPECT_EQ(found, 0);
  RunToPrompt("470/C 5\r");
  EXPECT_TRUE(Shows("Nocov has no covariance: no clones, nothing added; 470 alone adds it"));
  // Room for 4 bodies: ten clones are refused whole, one asteroid still fits.
  bodies.Capacity = bodies.LastMajorBody + 2 + 4;
  EXPECT_EQ(Names(Run("450/C 10\r433\r0\r")), std::vector<std::string>{"Eros"});
  EXPECT_EQ(list.Taken, std::vector<int32_t>{433});
  RunToPrompt("450/C 10\r");
  EXPECT_TRUE(Shows("No room for the 10 bodies of asteroid Apophis"));
  // When the room is full the dialog ends by itself.
  EXPECT_EQ(Run("1-10\r").size(), 4u);
}

TEST_F(AsteroidDialog, TheGeneratorIsSeededOncePerRunNotPerAsteroid) {
  // 450 and 451 share one covariance: their clones must still differ.
  Run("450/C 3\r451/C 3\r0\r");
  std::istringstream dev(dir.Read("CLONEDEV.DAT"));
  std::vector<std::string> lines;
  for (std::string l; std::getline(dev, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_NE(lines[3], lines[7]);
  EXPECT_NE(lines[4], lines[8]);
}

TEST_F(AsteroidDialog, LibraryChoicesApplyTheDifferences) {
  // Eros's e is 0.2227; the difference moves it by 2 x 100 / 2e9.
  const double step = 200 / 2e9;
  std::vector<AstBody> got = Run("433\r0\r", kTwinLibrary);
  ASSERT_EQ(Names(got), (std::vector<std::string>{"ErosB", "ErosM"}));
  EXPECT_NEAR(got[1].e - got[0].e, 2 * step, 1e-15);
  const double average = Run("433\r0\r", kAverageLibrary)[0].e;
  EXPECT_NEAR(Run("433\r0\r", kAstorbLibrary)[0].e, average - step, 1e-15);
  EXPECT_NEAR(Run("433\r0\r", kAstDysLibrary)[0].e, average + step, 1e-15);
  // The twin library offers no clones.
  EXPECT_EQ(Run("450/C 5\r0\r", kTwinLibrary).size(), 2u);
}

TEST_F(AsteroidDialog, KeptListRefusesWhatTheRunHolds) {
  Run("433\r0\r");
  options.KeepAsteroidList = -1;
  EXPECT_TRUE(Run("433\r0\r").empty());
  EXPECT_EQ(found, 0);
  RunToPrompt("433\r");
  EXPECT_TRUE(Shows("Asteroid 433 Eros was added before: not again"));
  options.KeepAsteroidList = 0;
  EXPECT_EQ(Run("433\r0\r").size(), 1u);
}

// Above the next prompt the dialog says what an entry added, or why it
// added nothing; the word keeps to one row of the columns in view.
TEST_F(AsteroidDialog, EachEntryIsAnsweredWithWhatItAdded) {
  planetaryModel = 2;  // a model with Ceres, Pallas and Vesta
  const struct {
    const char* keys;  // entries before the one whose word is read
    const char* word;
  } cases[] = {
      {"433\r", "Added 433 Eros"},
      {"1-3\r", "Added 3 Juno; 2 of the model"},
      {"100-110\r", "Added 11 bodies, 100 Range100 to 110 Range110"},
      {"433\r433\r", "Asteroid 433 Eros was added before: not again"},
      {"4\r", "Asteroid 4 Vesta is a body of the planetary model"},
      {"200-198\r", "Range 200-198 runs backward: type the lower number first, as 100-110"},
      {"5-\r", "Range 5- has no last number: type it as 100-110"},
      {"600-700\r", "Range 600-700 starts beyond the library's 500 asteroids"},
      {"450/C 3\r", "Added Apophis, Apo2phi, Apo3phi"},
      {"1e400\r", "Asteroid 1e400 not in Library"},
  };
  for (const auto& k : cases) {
    list = {};
    RunToPrompt(k.keys);
    EXPECT_TRUE(Shows(k.word)) << k.keys << "\n" << con->ScreenText();
  }
  // A range cut by the filter says how many it left out.
  editFilter = [](const std::string& path) {
    std::string text = DefaultAsteroidFilterText();
    text.replace(text.find("0         -1      Diameter"), 12, "20         0");
    std::ofstream(path) << text;
  };
  RunToPrompt("100-110/F\r");
  EXPECT_TRUE(Shows("Added 8 bodies, 103 Range103 to 110 Range110; 3 filtered out"));
  // A range that can take nothing says why at once, with no filter to edit
  // first.
  editFilter = [](const std::string&) { FAIL() << "the filter opened for a range of nothing"; };
  const std::pair<const char*, const char*> empty[] = {
      {"500-400/F\r", "Range 500-400/F runs backward"},
      {"5-/F\r", "Range 5-/F has no last number"},
      {"600-700/F\r", "Range 600-700/F starts beyond the library's 500 asteroids"}};
  for (const auto& [keys, word] : empty) {
    list = {};
    RunToPrompt(keys);
    EXPECT_TRUE(Shows(word)) << keys << "\n" << con->ScreenText();
  }
  // A list file names what it did not find, with the lines that gave no
  // asteroid (a name not in the library, a number beyond it).
  dir.Write("MY.LST", "433\nNowhere\n");
  RunToPrompt("my.lst\r");
  EXPECT_TRUE(Shows("Added 433 Eros; 1 not in Library (line 2)"));
  list = {};
  dir.Write("MY.LST", "433\nNowhere\n99999\n\nErosa\n@@\r\nZzz\n0 Qqq\n");
  RunToPrompt("my.lst\r");
  EXPECT_TRUE(Shows("Added 433 Eros, 300 Erosa; 5 not in Library (lines 2, 3, 6 and 2 more)"))
      << con->ScreenText();
  // On an 80-column console a long word takes two rows within the columns
  // in view, and the prompt stays whole on the row below them.
  platform::HeadlessBackend* narrowKeys = nullptr;
  const auto narrow = platform::MakeHeadlessConsole(narrowKeys, 80, 25);
  narrowKeys->Type(std::string(60, 'Q') + "\r");
  AsteroidLibraryContext ctx{*narrow, bodies, options, run,    model_,
                             folders, 25,     list,    random, editFilter};
  EXPECT_THROW(AddAsteroids(ctx, found, clones, kAverageLibrary, 3),
               platform::InputScriptExhausted);
  const std::string row9 = TrimTrailingBlanks(narrow->RowText(9)),
                    row10 = TrimTrailingBlanks(narrow->RowText(10)), row11 = narrow->RowText(11);
  EXPECT_EQ(row9, "    Asteroid " + std::string(60, 'Q') + " not") << row9;
  EXPECT_EQ(row10, "    in Library") << row10;
  EXPECT_EQ(row11.find("Enter Asteroid Name"), 2u) << row11;
}

// An asteroid list far beyond any (sparse: no disk is taken) is refused in
// words by its size before a byte of it is read.
TEST_F(AsteroidDialog, AListFarBeyondAnyIsRefusedByItsSize) {
  dir.Write("BIG.LST", "433\n");
  std::filesystem::resize_file(dir / "BIG.LST", uint64_t{4} << 30);
  RunToPrompt("big.lst\r");
  EXPECT_TRUE(Shows("BIG.LST is 4.0 GB, more than an asteroid list holds (at most 64 MB): it "
                    "is not read"))
      << con->ScreenText();
  EXPECT_TRUE(Run("big.lst\r0\r").empty());
  EXPECT_EQ(found, 0);
}

// Bodies found whose element set cannot be written are not added, and the
// user is told so; the lists of what was taken keep what they held.
TEST_F(AsteroidDialog, BodiesWhoseElementSetCannotBeWrittenAreNotAdded) {
  std::vector<std::string> told;
  SetMessageBoxPresenter([&](const std::string& text, int32_t, const std::string&) {
    told.push_back(text);
    return 0;
  });
  dir.Write("FOUNDAST.LST", "OLD\n");
  {
    DiskFull full;
    Run("1-5\r0\r");
  }
  SetMessageBoxPresenter(nullptr);
  EXPECT_EQ(found, 0);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], "AST.TMP cannot be written (File too large); what was there before is kept. "
                     "None of the 5 bodies found is added.");
  EXPECT_EQ(dir.Read("FOUNDAST.LST"), "OLD\n");
}

TEST_F(AsteroidDialog, TheElementSetConvertsAndReadsBack) {
  // Mean anomaly 0 (Apophis here) must not be taken as "derive M from T", and
  // A2 = A3 = 2^25.5 km must stay readable beside the number.
  Run("433\r1\r450\r460\r0\r");
  ConversionState conv = Converter();
  std::string file = "AST.TMP";
  const ConvertResult cr = ConvertBodyFile(conv, 0, file);
  ASSERT_TRUE(cr.Ok) << cr.Message;
  ASSERT_EQ(ReadText(dir.Read("DAT.TMP")).Message, "");
  ASSERT_EQ(count, 4);
  const int32_t i = bodies.LastMajorBody + 1;
  EXPECT_EQ(bodies.BodyName[i], "Eros");
  EXPECT_DOUBLE_EQ(bodies.BodyNumber[i], 433);
  EXPECT_NEAR(static_cast<double>(bodies.BodyMass[i + 1]), 0.00094139, 1e-12);
  EXPECT_NEAR(bodies.NonGravA2[i + 3], std::exp2(25.5), 0.1);
  EXPECT_DOUBLE_EQ(bodies.BodyNumber[i + 3], 460);
  // Apophis at M = 0 is at perihelion: q = a (1 - e) from the Sun.
  const double r = std::hypot(static_cast<double>(bodies.PosX[i + 2]), static_cast<double>(bodies.PosY[i + 2]),
                              static_cast<double>(bodies.PosZ[i + 2]));
  EXPECT_NEAR(r / static_cast<double>(model.AuInGm), 0.92 * (1 - 0.19), 1e-6);
  EXPECT_DOUBLE_EQ(epoch, 2459800.5 - 2451545.5);
}

TEST_F(AsteroidDialog, NeoDysLibraryCarriesTheNonGravitationalParameter) {
  // 12 records, the last G = 2 with an A2 parameter and seven-parameter
  // covariance blocks.
  std::vector<AsteroidRecord> records(12);
  for (int32_t n = 1; n <= 12; ++n) {
    AsteroidValues v;
    v.a = 1.5;
    v.e = 0.2;
    v.M = 30;
    records[static_cast<size_t>(n - 1)] = RecordOfValues("Neo" + std::to_string(n), v);
  }
  ASSERT_TRUE(WriteAsteroidLibrary(folders.BinFolder + "NEODYS.BIN", 2459800.5, 2, records));
  dir.Write("ASC/NONGPAR.DAT", "-2.5E-14\n-5.0E-14\n");
  CovarianceTable L{}, A{};
  for (int32_t k = 1; k <= 7; ++k) {
    L[k][k] = k == 7 ? 1e-4 : 1e-9;  // A2's deviation is scaled by 1e-10
    A[k][k] = 1 / (L[k][k] * L[k][k]);
  }
  for (const char* name : {"NEOCHOL.BIN", "NEOALPHA.BIN"}) {
    std::fstream f(folders.BinFolder + name, std::ios::binary | std::ios::out | std::ios::trunc);
    WriteFloatBlock(f, CovarianceBlockOffset(7, 12, 10), CovarianceBlock(7, std::string(name) == "NEOALPHA.BIN" ? A : L));
  }
  // The NeoDyS library refuses none of (1), (2), (4); its parameter line is
  // the scale form, A2 0 for records without the parameter.
  bodies.LastMajorBody = 13;
  std::vector<AstBody> got = Run("1\r12/C 3\r0\r", kNeoDysLibrary);
  ASSERT_EQ(Names(got), (std::vector<std::string>{"Neo1", "Neo12", "Neo212", "Neo312"}));
  const auto a2 = [](const AstBody& b) {
    FileTextReader p(b.parameterLine);
    p.ReadNumber();
    return static_cast<double>(p.ReadNumber());
  };
  EXPECT_EQ(a2(got[0]), 0);
  EXPECT_NEAR(a2(got[1]), -5.0e-14, 1e-18);
  EXPECT_NE(a2(got[2]), a2(got[1]));  // the clones' A2 deviates
  EXPECT_NEAR(a2(got[2]), -5.0e-14, 1e-13);
  EXPECT_EQ(got[1].parameterLine, "0  -5.000E-14  0  .111262");
}

TEST(AsteroidEntryText, OptionsAndKinds) {
  const struct {
    const char* text;
    AsteroidEntry::EntryKind kind;
    int32_t first, last, clones, color;
    bool filter, keep;
  } cases[] = {
      {"433", AsteroidEntry::kNumber, 433, 433, 0, -1, false, false},
      {"  0 ", AsteroidEntry::kEnd, 0, 0, 0, -1, false, false},
      {"1-10", AsteroidEntry::kRange, 1, 10, 0, -1, false, false},
      {"400-900/F", AsteroidEntry::kRange, 400, 500, 0, -1, true, false},
      {"600", AsteroidEntry::kName, 0, 0, 0, -1, false, false},  // beyond the library: a name
      {"Apophis/C 100", AsteroidEntry::kName, 0, 0, 100, -1, false, false},
      {"99/K 3 /C 5", AsteroidEntry::kNumber, 99, 99, 3, -1, false, true},
      {"99/C", AsteroidEntry::kNumber, 99, 99, 3, -1, false, false},
      {"99/C 5/L 5", AsteroidEntry::kNumber, 99, 99, 5, 5, false, false},
      {"99/L 0", AsteroidEntry::kNumber, 99, 99, 0, 808080, false, false},
      {"600/C 10", AsteroidEntry::kName, 0, 0, 0, -1, false, false},  // no clones for a name beyond it
      {"found.lst", AsteroidEntry::kListFile, 0, 0, 0, -1, false, false},
  };
  for (const auto& c : cases) {
    const AsteroidEntry e = ParseAsteroidEntry(c.text, 500, kAverageLibrary);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(e.Kind, c.kind);
    EXPECT_EQ(e.First, c.first);
    EXPECT_EQ(e.Last, c.last);
    EXPECT_EQ(e.Clones, c.clones);
    EXPECT_EQ(e.ColorCode, c.color);
    EXPECT_EQ(e.Filter, c.filter);
    EXPECT_EQ(e.KeepNames, c.keep);
  }
  EXPECT_EQ(ParseAsteroidEntry("433/C 10", 500, kTwinLibrary).Clones, 0);
}

TEST(AsteroidFilterFile, StartUpRewritesAnOutdatedFilter) {
  TempFolder dir;
  const std::string cfg = dir.Path() + "/";
  CheckAsteroidFilter(cfg);  // missing: written
  EXPECT_EQ(dir.Read("FILTER.AST"), DefaultAsteroidFilterText());
  // A user's bounds in the current layout are kept.
  std::string edited = DefaultAsteroidFilterText();
  edited.replace(edited.find("0         -1       a (AU)"), 12, "1          2");
  dir.Write("FILTER.AST", edited);
  CheckAsteroidFilter(cfg);
  EXPECT_EQ(dir.Read("FILTER.AST"), edited);
  const AsteroidFilter f = ReadAsteroidFilter(cfg + "FILTER.AST");
  EXPECT_EQ(f.Minimum[kFilterA], 1);
  EXPECT_EQ(f.Maximum[kFilterA], 2);
  EXPECT_EQ(f.Maximum[kFilterNode], -1);
  // An older layout (eight bounds, no Node line) is replaced.
  dir.Write("FILTER.AST", edited.substr(0, edited.rfind("0         -1       Node")));
  CheckAsteroidFilter(cfg);
  EXPECT_EQ(dir.Read("FILTER.AST"), DefaultAsteroidFilterText());
}

TEST(AsteroidFilterFile, BoundsTable) {
  AsteroidFilter f;
  f.Minimum.fill(0);
  f.Maximum.fill(-1);
  std::array<double, kFilterCount> v{15, 12, 2.5, 0.1, 2.25, 2.75, 5, 100, 200};
  EXPECT_TRUE(f.Passes(v));  // every bound skipped
  f.Minimum[kFilterDiameter] = 10;
  f.Maximum[kFilterDiameter] = 0;  // 10 km or more, no upper bound
  EXPECT_TRUE(f.Passes(v));
  v[kFilterDiameter] = 9.9;
  EXPECT_FALSE(f.Passes(v));
  v[kFilterDiameter] = 1e6;
  EXPECT_TRUE(f.Passes(v));
  f.Minimum[kFilterQ] = 2;
  f.Maximum[kFilterQ] = 2.2;
  EXPECT_FALSE(f.Passes(v));
  v[kFilterQ] = 2.2;
  EXPECT_TRUE(f.Passes(v));
}

// Ten thousand clones of Apophis from the shipped library: their sample
// covariance is the library's covariance.
TEST(AsteroidClones, SampleCovarianceOfTenThousandClones) {
  const std::string bin = std::string(SUITE_HOME) + "/BIN/";
  if (!std::filesystem::exists(bin + "CHOLESKY.BIN")) GTEST_SKIP() << "no asteroid library built in " << SUITE_HOME;
  TempFolder dir;
  std::filesystem::current_path(dir.Path());
  platform::HeadlessBackend* be = nullptr;
  auto con = platform::MakeHeadlessConsole(be, 108, 36);
  BodyTable bodies;
  bodies.Resize(20);
  bodies.LastMajorBody = 10;
  bodies.Capacity = 20000;
  OptionFlags options;
  RunState run;
  ModelTables model;
  DataFolders folders;
  folders.BinFolder = bin;
  folders.CfgFolder = dir.Path() + "/";
  AsteroidList list;
  RandomState random;
  SeedRandom(random, 20290413, 99942);
  AsteroidLibraryContext ctx{*con, bodies, options, run, model, folders, 36, list, random, {}};
  be->Type("Apophis/C 10001\r0\r");
  int32_t found = 0, clones = 0;
  AddAsteroids(ctx, found, clones, kAverageLibrary, 3);
  ASSERT_EQ(found, -1);

  std::ifstream factor(bin + "CHOLESKY.BIN", std::ios::binary), normal(bin + "ALPHA.BIN", std::ios::binary);
  CovarianceTable L, A;
  ASSERT_TRUE(ReadCovarianceMatrices(6, 0, 99942, factor, normal, L, A));
  double C[7][7] = {};
  for (int r = 1; r <= 6; ++r)
    for (int c = 1; c <= 6; ++c)
      for (int k = 1; k <= 6; ++k) C[r][c] += L[r][k] * L[c][k];

  // CLONEDEV.DAT columns e, i, w, Node, a, M: parameters 2, 3, 5, 4, 1, 6.
  const int param[6] = {2, 3, 5, 4, 1, 6};
  std::ifstream dev("CLONEDEV.DAT");
  std::string line;
  std::getline(dev, line);
  std::getline(dev, line);
  std::getline(dev, line);  // the nominal orbit: no deviation
  double S[7][7] = {};
  int n = 0;
  while (std::getline(dev, line)) {
    FileTextReader in(line);
    double d[7] = {};
    for (int k = 0; k < 6; ++k) d[param[k]] = static_cast<double>(in.ReadNumber());
    for (int r = 1; r <= 6; ++r)
      for (int c = 1; c <= 6; ++c) S[r][c] += d[r] * d[c];
    ++n;
  }
  ASSERT_EQ(n, 10000);
  for (int r = 1; r <= 6; ++r) {
    EXPECT_NEAR(S[r][r] / n / C[r][r], 1, 0.03) << "variance of parameter " << r;
    for (int c = r + 1; c <= 6; ++c) {
      const double sample = S[r][c] / std::sqrt(S[r][r] * S[c][c]);
      const double source = C[r][c] / std::sqrt(C[r][r] * C[c][c]);
      EXPECT_NEAR(sample, source, 0.03) << "correlation of " << r << " and " << c;
    }
  }
}

}  // namespace
