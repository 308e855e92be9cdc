/*
 * Writes pictures as BMP and run-length files, reads them back whole or draws parts of them on a
 * Canvas, and compares pixels. Pixels are held row by row from the top, at index y * w + x.
 * MapPicture() supplies the usual test image, and PillowTest exchanges BMP files with a separate
 * program. The last tests damage files on purpose: a reader may refuse such a file or return a
 * picture, but its size must agree with its pixels.
 */
#include "platform/picture_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/canvas.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty directory of its own. The process id and test name keep tests running
// in parallel apart, and clearing it first removes what an interrupted run left behind.
class PictureFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) / ("pic_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  fs::path dir;
};

// A map-like picture: bands of few colours, with long runs.
std::vector<Rgb> MapPicture(int w, int h) {
  std::vector<Rgb> px(static_cast<size_t>(w) * h);
  // Examples in row 0: x = 0 gives band 0 and the blue; x = 7 gives band 1 and 49 % 97 = 49, the
  // pale colour; x = 10 gives 100 % 97 = 3, the green.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px[static_cast<size_t>(y) * w + x] = ((x / 7 + y / 5) % 3 == 0) ? MakeRgb(0, 90, 180)
                                           : (x * x + y * y) % 97 < 40 ? MakeRgb(30, 160, 40)
                                                                       : MakeRgb(240, 230, 200);
  return px;
}

TEST_F(PictureFilesTest, BothFormatsReadBackExactly) {
  const int w = 123, h = 57;  // odd width: BMP rows are padded
  auto px = MapPicture(w, h);
  // Row 0 starts with seven equal pixels; this one splits them into runs of 5, 1 and 1.
  px[5] = MakeRgb(1, 2, 3);
  std::vector<Rgb> many(static_cast<size_t>(w) * h);
  // An odd multiplier maps different indexes below 2^24 to different low 24 bits, so no two of the
  // 7011 pixels are equal and B.RLE has no run longer than one.
  for (size_t i = 0; i < many.size(); ++i) many[i] = static_cast<Rgb>(i * 2654435761u) & 0xFFFFFF;
  for (const auto& [name, pixels] : {std::pair{"A.BMP", px}, {"A.RLE", px}, {"B.RLE", many}}) {
    const std::string path = Path(name);
    ASSERT_TRUE(std::string(name).ends_with("BMP") ? WriteBmp(path, w, h, pixels)
                                                    : WriteRunLengthPicture(path, w, h, pixels));
    int rw = 0, rh = 0;
    std::vector<Rgb> back;
    ASSERT_TRUE(ReadPicture(path, rw, rh, back)) << name;
    EXPECT_EQ(rw, w);
    EXPECT_EQ(rh, h);
    EXPECT_EQ(back, pixels) << name;
  }
}

TEST_F(PictureFilesTest, CroppingARunLengthMapReadsOnlyTheRowsItShows) {
  const int w = 400, h = 240;
  const auto px = MapPicture(w, h);
  const std::string path = Path("WMAPSM.RLE");
  ASSERT_TRUE(WriteRunLengthPicture(path, w, h, px));
  // Damage the lower rows: a crop of the upper third must not notice.
  {
    const auto size = fs::file_size(path);
    // Opening with in as well as out keeps the contents; out alone would empty the file. The block
    // closes the stream, so the junk is written out before the crop reads.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(size * 6 / 10));
    const std::string junk(size - size * 6 / 10, '\xFF');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  Canvas c(100, 60, 0);
  c.MoveTo(0, 0);
  // The last four numbers are the source's left, top, right and bottom, with right and bottom
  // excluded: 150 - 50 = 100 columns and 80 - 20 = 60 rows, the size drawn.
  ASSERT_TRUE(c.CropPicture(path, 100, 60, 50, 20, 150, 80));  // 1:1
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 100; ++x)
      ASSERT_EQ(c.Pixel(x, y), px[static_cast<size_t>(y + 20) * w + (x + 50)]) << x << "," << y;
  // The whole picture does reach the damage, and leaves the canvas alone.
  Canvas whole(40, 24, 7);
  whole.MoveTo(0, 0);
  EXPECT_FALSE(whole.StretchPicture(path, 40, 24));
  for (Rgb p : whole.Pixels()) ASSERT_EQ(p, 7);
}

TEST_F(PictureFilesTest, CropBeyondThePictureShowsTheBackground) {
  const auto px = MapPicture(20, 10);
  ASSERT_TRUE(WriteRunLengthPicture(Path("M.RLE"), 20, 10, px));
  Canvas c(30, 10, 0);
  c.SetBackground(MakeRgb(9, 9, 9));
  c.MoveTo(0, 0);
  // Canvas column x shows source column x - 5. Columns 0 to 4 lie left of the picture, 5 shows
  // column 0, 24 shows column 19, the last, and 25 is already beyond it.
  ASSERT_TRUE(c.CropPicture(Path("M.RLE"), 30, 10, -5, 0, 25, 10));
  EXPECT_EQ(c.Pixel(0, 0), MakeRgb(9, 9, 9));
  EXPECT_EQ(c.Pixel(5, 3), px[3 * 20 + 0]);
  EXPECT_EQ(c.Pixel(24, 3), px[3 * 20 + 19]);
  EXPECT_EQ(c.Pixel(25, 3), MakeRgb(9, 9, 9));
}

// Another program's BMP writer and reader as the judge (Pillow, when there).
class PillowTest : public PictureFilesTest {
 protected:
  // The base SetUp() comes first because the directory must exist for the scripts. A skip here
  // keeps the test body from running, but TearDown() still removes the directory.
  void SetUp() override {
    PictureFilesTest::SetUp();
    if (std::system("/usr/bin/python3 -c 'import PIL' >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "Pillow is not installed";
  }
  int Python(const std::string& code) {
    // The temporary stream closes at the end of this statement, so the script is complete before
    // Python starts. The result is 0 only if the script ran without an exception.
    std::ofstream(dir / "t.py") << code;
    return std::system(("/usr/bin/python3 '" + (dir / "t.py").string() + "'").c_str());
  }
};

TEST_F(PillowTest, OurBmpOpensElsewhereAndConvertsToPng) {
  const int w = 13, h = 7;
  auto px = MapPicture(w, h);
  ASSERT_TRUE(WriteBmp(Path("OUR.BMP"), w, h, px));
  ASSERT_EQ(Python("from PIL import Image\n"
                   "im = Image.open('" + Path("OUR.BMP") + "').convert('RGB')\n"
                   "im.save('" + Path("OUR.PNG") + "')\n"
                   "open('" + Path("px.txt") + "','w').write(' '.join("
                   "str(r + 256*g + 65536*b) for (r,g,b) in im.getdata()))\n"),
            0);
  std::ifstream in(dir / "px.txt");
  std::vector<Rgb> back;
  // Python wrote red in the lowest byte, then green, then blue, row by row from the top, which is
  // the layout of px. A missing or extra pixel shows as a difference in length.
  for (long v; in >> v;) back.push_back(static_cast<Rgb>(v));
  EXPECT_EQ(back, px);
  EXPECT_TRUE(fs::exists(dir / "OUR.PNG"));
}

TEST_F(PillowTest, PalettedAndTopDownBmpsOfOthersAreRead) {
  // An 8-bit paletted and a 4-bit picture written by Pillow.
  ASSERT_EQ(Python("from PIL import Image\n"
                   "im = Image.new('RGB', (11, 5))\n"
                   "for y in range(5):\n"
                   "  for x in range(11):\n"
                   "    im.putpixel((x, y), ((x * 23) % 256, (y * 50) % 256, (x * y * 7) % 256))\n"
                   "im.quantize(16).save('" + Path("P8.BMP") + "')\n"
                   "im.quantize(16).convert('RGB').save('" + Path("REF.BMP") + "')\n"),
            0);
  int w1, h1, w2, h2;
  std::vector<Rgb> a, b;
  // REF.BMP holds the same quantized colours written out as RGB, so equality shows that the
  // palette was applied correctly without fixing any colours here.
  ASSERT_TRUE(ReadPicture(Path("P8.BMP"), w1, h1, a));
  ASSERT_TRUE(ReadPicture(Path("REF.BMP"), w2, h2, b));
  EXPECT_EQ(w1, 11);
  EXPECT_EQ(h1, 5);
  EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST_F(PictureFilesTest, DamagedFilesAreRefusedWithoutHarm) {
  const auto px = MapPicture(37, 23);
  ASSERT_TRUE(WriteBmp(Path("G.BMP"), 37, 23, px));
  ASSERT_TRUE(WriteRunLengthPicture(Path("G.RLE"), 37, 23, px));
  uint32_t seed = 777;
  auto next = [&] { seed = seed * 1664525u + 1013904223u; return seed >> 8; };
  for (const std::string name : {"G.BMP", "G.RLE"}) {
    std::ifstream in(Path(name), std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (int round = 0; round < 300; ++round) {
      std::string bad = good;
      // One to four bytes are overwritten in each round; about one round in five also cuts the
      // file, possibly down to nothing.
      const int hits = 1 + next() % 4;
      for (int k = 0; k < hits; ++k) {
        // Mostly the header and the row table, where sizes live.
        const size_t at = (next() % 3 == 0) ? next() % bad.size() : next() % std::min<size_t>(bad.size(), 200);
        bad[at] = static_cast<char>(next() % 256);
      }
      if (next() % 5 == 0) bad.resize(next() % bad.size());
      // The name has no extension, so it gives the reader no hint of the format.
      std::ofstream(Path("X"), std::ios::binary | std::ios::trunc) << bad;
      int w = 0, h = 0;
      std::vector<Rgb> back;
      if (ReadPicture(Path("X"), w, h, back)) {
        EXPECT_EQ(back.size(), static_cast<size_t>(w) * h);
      }
      Canvas c(20, 20, 5);
      c.MoveTo(0, 0);
      // The result is ignored because a damaged file may be drawn or refused; the call only has to
      // return.
      c.CropPicture(Path("X"), 20, 20, 3, 2, 30, 20);
    }
  }
}

// A run-length picture of one pixel whose row table says its row holds 4 GiB
// (24 bytes in all): refused when opened, under any name, before a row is
// read.
TEST_F(PictureFilesTest, RowsThatDoNotFitTheFileAreRefused) {
  std::string tiny("SRLE\x01\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00", 16);
  // The table holds one offset more than there are rows. The single row starts at 0 and ends at
  // 0xFFFFFFFF. The explicit lengths here and above keep the zero bytes, which would otherwise end
  // the string.
  tiny += std::string("\x00\x00\x00\x00\xFF\xFF\xFF\xFF", 8);
  ASSERT_EQ(tiny.size(), 24u);
  for (const char* name : {"HUGE.RLE", "HUGE.BMP"}) {
    std::ofstream(Path(name), std::ios::binary) << tiny;
    EXPECT_EQ(OpenPicture(Path(name)), nullptr) << name;
  }
  // The same picture with its one row really there is read.
  std::string whole = tiny.substr(0, 20) + std::string("\x04\x00\x00\x00\x01\x0A\x0B\x0C", 8);
  // The first 20 bytes are the header and the row's start offset. The end offset is now 4, and the
  // four bytes after it are one run: length 1, colour 10, 11, 12.
  std::ofstream(Path("ONE.RLE"), std::ios::binary) << whole;
  int w = 0, h = 0;
  std::vector<Rgb> px;
  ASSERT_TRUE(ReadPicture(Path("ONE.RLE"), w, h, px));
  EXPECT_EQ(px, std::vector<Rgb>{MakeRgb(10, 11, 12)});
}

}  // namespace
}  // namespace platform
