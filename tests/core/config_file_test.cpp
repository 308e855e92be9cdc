#include "core/config_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_folder.h"

namespace {

TEST(ConfigFileTest, WrittenFileReadsBackAndHasItsLayout) {
  TempFolder dir;
  OptionFlags out;
  SetOptionDefaults(out);
  out.Geocentric = 0;
  out.Ecliptic = -1;
  out.HelpLanguage = 2;
  out.NonGravModel = 3;
  out.Topocentric = -1;
  out.GraphicRadiusFactor = 1.75;
  ASSERT_TRUE(WriteConfig(out, dir.Path() + "/"));
  const std::string text = dir.Read("ARVEN.CFG");
  EXPECT_EQ(text.substr(0, 90),
            "Value     Toggle\n"
            " 0            Geocentric\n"
            "-1            Precession\n"
            "-1            Ecliptic\n");
  EXPECT_NE(text.find("\n 1.75         Graphic radius factor\n"), std::string::npos);
  EXPECT_NE(text.find("\n 3            Yarkovsky n.G.\n"), std::string::npos);

  OptionFlags in;
  SetOptionDefaults(in);
  ReadConfig(in, dir.Path() + "/");
  EXPECT_EQ(in.Geocentric, 0);
  EXPECT_EQ(in.Precession, -1);
  EXPECT_EQ(in.Ecliptic, -1);
  EXPECT_EQ(in.LightTime, -1);
  EXPECT_EQ(in.HelpLanguage, 2);
  EXPECT_EQ(in.NonGravModel, 3);
  EXPECT_EQ(in.Windows10, 0);
  EXPECT_EQ(in.Topocentric, -1);
  EXPECT_EQ(in.GraphicRadiusFactor, 1.75);
}

// Builds a file of the header and the given value fields, one per line, each
// with a key (swapped keys on purpose: only the position counts).
std::string ConfigText(const std::vector<std::string>& values) {
  std::string t = "Value     Toggle\r\n";
  for (const auto& v : values) t += v + "            Nutation\r\n";
  return t;
}

TEST(ConfigFileTest, ValuesRoundHalvesToEvenAndHelpLanguageIsLimited) {
  TempFolder dir;
  dir.Write("ARVEN.CFG", ConfigText({"-1.4", "0.5", "1.5", "2.5", "-0.5", "-1.5", "xyz", "0", "0",
                                     "0", "0", "0", "7", "0", "0", "0", "0", "0", "2.25"}));
  OptionFlags o;
  SetOptionDefaults(o);
  ReadConfig(o, dir.Path() + "/");
  EXPECT_EQ(o.Geocentric, -1);
  EXPECT_EQ(o.Precession, 0);
  EXPECT_EQ(o.Ecliptic, 2);
  EXPECT_EQ(o.LightTime, 2);
  EXPECT_EQ(o.Aberration, 0);
  EXPECT_EQ(o.Orthogonal, -2);
  EXPECT_EQ(o.DecimalUnits, 0);  // not a number
  EXPECT_EQ(o.HelpLanguage, 0);  // 7 is out of 0..5
  EXPECT_EQ(o.GraphicRadiusFactor, 2.25);

  dir.Write("ARVEN.CFG", ConfigText({"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                                     "4"}));
  SetOptionDefaults(o);
  ReadConfig(o, dir.Path() + "/");
  EXPECT_EQ(o.HelpLanguage, 4);
}

TEST(ConfigFileTest, MissingShortAndBinaryFilesKeepDefaults) {
  TempFolder dir;
  OptionFlags defaults;
  SetOptionDefaults(defaults);
  OptionFlags o = defaults;
  ReadConfig(o, dir.Path() + "/");  // missing
  EXPECT_EQ(o.Geocentric, -1);
  EXPECT_EQ(o.GraphicRadiusFactor, 1);

  dir.Write("ARVEN.CFG", ConfigText({"0", "0"}));
  ReadConfig(o, dir.Path() + "/");
  EXPECT_EQ(o.Geocentric, 0);
  EXPECT_EQ(o.Precession, 0);
  EXPECT_EQ(o.LightTime, -1);  // past the end: default kept
  EXPECT_EQ(o.GraphicRadiusFactor, 1);

  std::string binary;
  for (int i = 0; i < 4000; ++i) binary += static_cast<char>((i * 37) & 0xff);
  dir.Write("ARVEN.CFG", binary);
  o = defaults;
  ReadConfig(o, dir.Path() + "/");  // must not crash; values are whatever reads
  EXPECT_GE(o.HelpLanguage, 0);
  EXPECT_LE(o.HelpLanguage, 5);
}

TEST(ConfigFileTest, ShippedDefaultFileHoldsTheDefaults) {
  OptionFlags defaults, shipped;
  SetOptionDefaults(defaults);
  SetOptionDefaults(shipped);
  shipped.Geocentric = shipped.LightTime = 7;  // must be overwritten by the file
  shipped.GraphicRadiusFactor = 9;
  ReadConfig(shipped, std::string(SUITE_SOURCE_DIR) + "/data/home/CFG/");
  EXPECT_EQ(shipped.Geocentric, defaults.Geocentric);
  EXPECT_EQ(shipped.LightTime, defaults.LightTime);
  EXPECT_EQ(shipped.Nutation, defaults.Nutation);
  EXPECT_EQ(shipped.Topocentric, defaults.Topocentric);
  EXPECT_EQ(shipped.GraphicRadiusFactor, 1);
  // And it is exactly what WriteConfig writes for the defaults.
  TempFolder dir;
  ASSERT_TRUE(WriteConfig(defaults, dir.Path() + "/"));
  std::ifstream in(std::string(SUITE_SOURCE_DIR) + "/data/home/CFG/ARVEN.CFG");
  EXPECT_EQ(dir.Read("ARVEN.CFG"), std::string(std::istreambuf_iterator<char>(in), {}));
}

TEST(ConfigFileTest, LongRadiusFactorGetsAFullTabZone) {
  TempFolder dir;
  OptionFlags o;
  SetOptionDefaults(o);
  o.GraphicRadiusFactor = 1.2345678901;  // " 1.2345678901 " fills 14 columns
  ASSERT_TRUE(WriteConfig(o, dir.Path() + "/"));
  EXPECT_NE(dir.Read("ARVEN.CFG").find("\n 1.2345678901 " + std::string(14, ' ') +
                                       "Graphic radius factor\n"),
            std::string::npos);
}

// A radius factor beyond every 64-bit real keeps the default, so that the
// file written back reads as it was meant (never "Inf", read as 0).
TEST(ConfigFileTest, RadiusFactorBeyondTheRealRangeKeepsTheDefault) {
  for (const char* factor : {"1e999", "-1e999", "2.5"}) {
    TempFolder dir;
    OptionFlags o;
    SetOptionDefaults(o);
    std::string text = "Value     Toggle\n";
    for (int k = 0; k < 18; ++k) text += " 0            X\n";
    dir.Write("ARVEN.CFG", text + factor + "          Graphic radius factor\n");
    ReadConfig(o, dir.Path() + "/");
    const double want = std::string(factor) == "2.5" ? 2.5 : 1.0;
    EXPECT_EQ(o.GraphicRadiusFactor, want) << factor;
    ASSERT_TRUE(WriteConfig(o, dir.Path() + "/"));
    OptionFlags back;
    SetOptionDefaults(back);
    back.GraphicRadiusFactor = -7;
    ReadConfig(back, dir.Path() + "/");
    EXPECT_EQ(back.GraphicRadiusFactor, want) << factor;
  }
}

TEST(ConfigFileTest, FailedWriteLeavesOldFileIntact) {
  TempFolder dir;
  dir.Write("ARVEN.CFG", "old content\n");
  // The temporary file cannot be created: a folder holds its name.
  std::filesystem::create_directory(dir / "ARVEN.CFG.tmp");
  OptionFlags o;
  SetOptionDefaults(o);
  EXPECT_FALSE(WriteConfig(o, dir.Path() + "/"));
  EXPECT_EQ(dir.Read("ARVEN.CFG"), "old content\n");
  // A folder that does not exist: nothing written, no crash.
  EXPECT_FALSE(WriteConfig(o, dir.Path() + "/missing/"));
}

}  // namespace
