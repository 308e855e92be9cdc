#include "core/config_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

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

// The file as the options menu writes it, with the given value texts in
// place of the defaults' (by label).
std::string ConfigText(const std::map<std::string, std::string>& values) {
  OptionFlags defaults;
  SetOptionDefaults(defaults);
  TempFolder dir;
  EXPECT_TRUE(WriteConfig(defaults, dir.Path() + "/"));
  std::istringstream in(dir.Read("ARVEN.CFG"));
  std::string text;
  for (std::string line; std::getline(in, line);) {
    for (const auto& [label, value] : values)
      if (line.size() >= 14 && line.substr(14) == label)
        line = value + std::string(value.size() < 14 ? 14 - value.size() : 1, ' ') + label;
    text += line + "\r\n";
  }
  return text;
}

TEST(ConfigFileTest, ValuesRoundHalvesToEvenAndHelpLanguageIsLimited) {
  TempFolder dir;
  dir.Write("ARVEN.CFG", ConfigText({{"Geocentric", "-1.4"},
                                     {"Precession", "0.5"},
                                     {"Ecliptic", "1.5"},
                                     {"Light-Time", "2.5"},
                                     {"Aberration", "-0.5"},
                                     {"Orthogonal", "-1.5"},
                                     {"Help_Language", "7"},
                                     {"Graphic radius factor", "2.25"}}));
  OptionFlags o;
  SetOptionDefaults(o);
  EXPECT_EQ(ReadConfig(o, dir.Path() + "/"), "");
  EXPECT_EQ(o.Geocentric, -1);
  EXPECT_EQ(o.Precession, 0);
  EXPECT_EQ(o.Ecliptic, 2);
  EXPECT_EQ(o.LightTime, 2);
  EXPECT_EQ(o.Aberration, 0);
  EXPECT_EQ(o.Orthogonal, -2);
  EXPECT_EQ(o.HelpLanguage, 0);  // 7 is out of 0..5
  EXPECT_EQ(o.GraphicRadiusFactor, 2.25);

  dir.Write("ARVEN.CFG", ConfigText({{"Help_Language", "4"}}));
  SetOptionDefaults(o);
  ReadConfig(o, dir.Path() + "/");
  EXPECT_EQ(o.HelpLanguage, 4);
}

// Each value is taken from the line of its label: lines in another order
// read the same, and a line that holds no value of its option (run into
// the next, no number, beyond the option's values, missing) is named and
// moves no other option; those options keep the values they had.
TEST(ConfigFileTest, EachValueComesFromItsLabelAndWhatCannotBeReadIsNamed) {
  OptionFlags defaults;
  SetOptionDefaults(defaults);
  const std::string written = ConfigText({{"Decimal_Units", "-1"}, {"Topocentric", "-1"}});
  std::vector<std::string> lines;
  std::istringstream in(written);
  for (std::string l; std::getline(in, l);) lines.push_back(l + "\n");
  auto without = [&](size_t line) {  // 1 = the heading
    std::string t;
    for (size_t k = 0; k < lines.size(); ++k)
      if (k + 1 != line) t += lines[k];
    return t;
  };
  std::string joined = written;  // lines 5 and 6 run together
  joined.erase(joined.find("Light-Time") + 10, 2);
  std::string reversed = lines[0];
  for (size_t k = lines.size(); k > 1; --k) reversed += lines[k - 1];

  const struct {
    std::string text;
    const char* said;  // "" when every option is read
  } cases[] = {
      {written, ""},
      {reversed, ""},
      {joined, "ARVEN.CFG: line 5 holds settings run together (Light-Time, Aberration). "},
      {ConfigText({{"Light-Time", "NaN"}}), "no value can be read on line 5 (Light-Time)"},
      {ConfigText({{"Light-Time", "1e4000"}}), "no value can be read on line 5 (Light-Time)"},
      {ConfigText({{"Graphic radius factor", "1e4000"}}),
       "no value can be read on line 20 (Graphic radius factor)"},
      {ConfigText({{"Light-Time", "yes"}}), "no value can be read on line 5 (Light-Time)"},
      {without(5) + "junk\n", "no line carries Light-Time; line 20 carries no setting's label"},
      {"", "no line carries Geocentric, Precession,"},
  };
  for (const auto& c : cases) {
    TempFolder dir;
    dir.Write("ARVEN.CFG", c.text);
    OptionFlags o = defaults;
    const std::string said = ReadConfig(o, dir.Path() + "/");
    if (*c.said == '\0') {
      EXPECT_EQ(said, "") << c.text;
    } else {
      EXPECT_NE(said.find(c.said), std::string::npos) << said;
      EXPECT_NE(said.find("Those options keep their defaults"), std::string::npos) << said;
    }
    // The options of the lines that were read as written; the others as
    // they were.
    const int32_t on = c.text.find("-1            Decimal_Units") != std::string::npos ? -1 : 0;
    EXPECT_EQ(o.DecimalUnits, on) << c.text;
    EXPECT_EQ(o.Topocentric, on) << c.text;
    EXPECT_EQ(o.LightTime, -1) << c.text;
    EXPECT_EQ(o.Aberration, -1) << c.text;
    EXPECT_EQ(o.Nutation, -1) << c.text;
    EXPECT_EQ(o.GraphicRadiusFactor, 1) << c.text;
  }
}

TEST(ConfigFileTest, AFileThatCannotBeReadIsNamedAndTheDefaultsStay) {
  OptionFlags defaults;
  SetOptionDefaults(defaults);
  TempFolder dir;
  OptionFlags o = defaults;
  EXPECT_EQ(ReadConfig(o, dir.Path() + "/"), "");  // missing: the defaults, quietly
  std::filesystem::create_directory(dir / "ARVEN.CFG");
  EXPECT_EQ(ReadConfig(o, dir.Path() + "/"),
            "ARVEN.CFG is a folder, not a file. The options keep their defaults.");
  std::filesystem::remove(dir / "ARVEN.CFG");
  // Far beyond a settings file (a sparse file: no disk is taken).
  dir.Write("ARVEN.CFG", ConfigText({{"Geocentric", " 0"}}));
  std::filesystem::resize_file(dir / "ARVEN.CFG", uint64_t{3} << 30);
  EXPECT_EQ(ReadConfig(o, dir.Path() + "/"),
            "ARVEN.CFG is 3.0 GB, more than a settings file holds (at most 1 MB): it is not "
            "read. The options keep their defaults.");
  EXPECT_EQ(o.Geocentric, -1);

  std::string binary;
  for (int i = 0; i < 4000; ++i) binary += static_cast<char>((i * 37) & 0xff);
  dir.Write("ARVEN.CFG", binary);
  o = defaults;
  EXPECT_NE(ReadConfig(o, dir.Path() + "/"), "");  // must not crash, and says so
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
    dir.Write("ARVEN.CFG", ConfigText({{"Graphic radius factor", factor}}));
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
