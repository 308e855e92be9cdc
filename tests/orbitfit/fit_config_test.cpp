// The fit program's configuration file: the exact text of a default file
// (and the shipped one), a round trip, short and edited files, the rules
// applied after a read, and the main program reading the law constants from
// the same file.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "core/orbit_fit_config.h"
#include "orbitfit/fit_config.h"
#include "orbitfit/fit_startup.h"
#include "orbitfit/fit_state.h"
#include "tests/support/temp_folder.h"

namespace {

// The file a first start writes, line for line.
const char* const kDefaultFile =
    "Value        Toggle\n"
    " 0            Orthogonal\n"
    "-1            Geocentric\n"
    "-1            Equatorial\n"
    " 0            Ref. Equinox\n"
    " 0            Astrometric\n"
    " 0            Apparent\n"
    " 0            Topocentric\n"
    "-1            Angular\n"
    "-1            Relat. Perturb.\n"
    " 0            Adaptive Stepsize\n"
    "-1            Auto Starting\n"
    " 0            Universal Time\n"
    " 0            Weighted Fitting\n"
    " 1.00         Weight Factor\n"
    " 1            Start. Dist.\n"
    " 0            Satellite\n"
    " 0            Custom File\n"
    " 0            Add Body\n"
    " 0            Fit Kepl. Elem.\n"
    " 0              Minor Pl.\n"
    " 0            Earth J2 Pert.\n"
    " 0            Custom Color (0=Default)\n"
    " 0            Scale Parameter Increment\n"
    "' ... Non Gravitational Constants follow\n"
    "' ... for the generalized law \n"
    "' ... A*(r/r_o)^{-m} [1 + b (r/r_o)^n]^{-k}\n"
    " 2.808        r_o (default is 2.808)\n"
    " 2.15         m (default is 2.15)\n"
    " 1            b (default is 1)\n"
    " 5.093        n (default is 5.093)\n"
    " 4.6142       k (default is 4.6142)\n"
    "'... New parameters in Tulik80 follow\n"
    " 0            Catalog Bias correction   (AstDys files)\n"
    " 0            Discard poor observations (Astdys files)\n"
    " .111262      A in non-g law above (default is 0.111262)\n"
    " 0            Help_Language\n"
    " 0            Data removal threshold relative to sigmas\n";

struct ConfigFixture {
  TempFolder dir;
  std::unique_ptr<FitState> s = std::make_unique<FitState>();
  ConfigFixture() {
    SetStartupDefaults(*s);
    s->CfgFolder = dir.Path() + "/";
  }
  // The default file with lines (1-based) replaced.
  void WriteDefaultWith(std::initializer_list<std::pair<int, std::string>> lines) {
    std::string text = kDefaultFile, out;
    int k = 1;
    size_t pos = 0;
    while (pos < text.size()) {
      const size_t e = text.find('\n', pos);
      std::string line = text.substr(pos, e - pos);
      for (const auto& [n, replacement] : lines)
        if (n == k) line = replacement;
      out += line + "\n";
      pos = e + 1;
      ++k;
    }
    dir.Write("TULIK.CFG", out);
  }
};

// The options of the file held in 32 bits.
const std::initializer_list<int32_t FitOptions::*> kWholeOptions = {
    &FitOptions::OrthogonalCoords,    &FitOptions::GeocentricCoords,      &FitOptions::EquatorialCoords,
    &FitOptions::RefEquinox,          &FitOptions::AstrometricCoords,     &FitOptions::ApparentCoords,
    &FitOptions::TopocentricCoords,   &FitOptions::AngularOnly,           &FitOptions::RelativisticPerturb,
    &FitOptions::AdaptiveStep,        &FitOptions::AutoStartingCond,      &FitOptions::UniversalTime,
    &FitOptions::WeightedFitting,     &FitOptions::EarthSatellite,        &FitOptions::CustomFile,
    &FitOptions::AddBody,             &FitOptions::FitKeplerElements,     &FitOptions::MinorPlanetSet,
    &FitOptions::EarthJ2Perturbation, &FitOptions::CustomColor,           &FitOptions::ScaleParamIncrement,
    &FitOptions::CatalogBiasCorrection, &FitOptions::DiscardPoorObs,      &FitOptions::HelpLanguage,
    &FitOptions::DataRemovalThreshold};

// Options that differ from the defaults on every line, none touched by the
// rules applied after a read, so that a value read from another line shows.
void SetDistinctOptions(FitState& s) {
  s.OrthogonalCoords = 0, s.GeocentricCoords = -1, s.EquatorialCoords = 0, s.RefEquinox = -1;
  s.AstrometricCoords = -1, s.ApparentCoords = 0, s.TopocentricCoords = -1, s.AngularOnly = 0;
  s.RelativisticPerturb = 0, s.AdaptiveStep = -1, s.AutoStartingCond = 0, s.UniversalTime = -1;
  s.WeightedFitting = -1, s.WeightFactor = 2.5L, s.StartingDistance = 2.75L;
  s.CustomFile = -1, s.AddBody = -1, s.FitKeplerElements = -1, s.MinorPlanetSet = 2;
  s.EarthJ2Perturbation = -1, s.CustomColor = 990000, s.ScaleParamIncrement = -2;
  s.NonGravLawR0 = 3.5L, s.NonGravLawM = 2.25L, s.NonGravLawB = 0.5L, s.NonGravLawN = 6.25L,
  s.NonGravLawK = 1.75L;
  s.CatalogBiasCorrection = -1, s.DiscardPoorObs = -1, s.NonGravAlpha = 0.0625L;
  s.HelpLanguage = 2, s.DataRemovalThreshold = 4;
}

std::string FirstLines(const std::string& text, int n) {
  size_t pos = 0;
  for (int i = 0; i < n; ++i) pos = text.find('\n', pos) + 1;
  return text.substr(0, pos);
}

}  // namespace

TEST(FitConfig, DefaultFileIsExactAndShipped) {
  ConfigFixture f;
  EXPECT_EQ(FitConfigText(*f.s), kDefaultFile);
  ASSERT_TRUE(WriteFitConfig(*f.s));
  EXPECT_EQ(f.dir.Read("TULIK.CFG"), kDefaultFile);
  const std::string shipped = std::string(SUITE_SOURCE_DIR) + "/data/home/CFG/";
  std::ifstream in(shipped + "TULIK.CFG", std::ios::binary);
  ASSERT_TRUE(in) << "the suite ships a default TULIK.CFG";
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kDefaultFile);
}

TEST(FitConfig, RoundTripKeepsEveryValue) {
  ConfigFixture f;
  FitState& s = *f.s;
  // Values on every line, none of them a default, none touched by the rules;
  // some that test the writing of numbers.
  SetDistinctOptions(s);
  s.WeightFactor = 1.2345L, s.NonGravLawK = 1.0e-20L;
  s.NonGravAlpha = 0.123456789012345L;  // 18 characters: its label in column 29
  ASSERT_TRUE(WriteFitConfig(s));

  ConfigFixture g;
  g.s->CfgFolder = f.s->CfgFolder;
  ReadFitConfig(*g.s);
  const FitState& r = *g.s;
  for (auto m : kWholeOptions)
    EXPECT_EQ(r.*m, s.*m);
  EXPECT_EQ(r.WeightFactor, 1.23L);  // two decimals
  EXPECT_EQ(r.ParamIncrementScale, 0.25);
  for (auto m : {&FitOptions::StartingDistance, &FitOptions::NonGravLawR0, &FitOptions::NonGravLawM,
                 &FitOptions::NonGravLawB, &FitOptions::NonGravLawN, &FitOptions::NonGravLawK,
                 &FitOptions::NonGravAlpha})
    EXPECT_EQ(r.*m, s.*m);
  // The file read back writes the same text.
  EXPECT_EQ(FitConfigText(r), f.dir.Read("TULIK.CFG"));
}

TEST(FitConfig, RulesAfterARead) {
  struct Case {
    int line;
    const char* text;
    void (*check)(const FitState&);
  };
  const Case cases[] = {
      // A custom equinox is not in the file: the equinox of date.
      {5, " 1            Ref. Equinox", [](const FitState& s) { EXPECT_EQ(s.RefEquinox, -1); }},
      // Orthogonal coordinates are not angles.
      {2, "-1            Orthogonal",
       [](const FitState& s) {
         EXPECT_EQ(s.OrthogonalCoords, -1);
         EXPECT_EQ(s.AngularOnly, 0);
       }},
      // Heliocentric observations are not astrometric, apparent or topocentric.
      {3, " 0            Geocentric",
       [](const FitState& s) {
         EXPECT_EQ(s.AstrometricCoords, 0);
         EXPECT_EQ(s.ApparentCoords, 0);
         EXPECT_EQ(s.TopocentricCoords, 0);
       }},
      // A satellite is geocentric and starts at 5e-05 AU, whatever line 16 says.
      {17, "-1            Satellite",
       [](const FitState& s) {
         EXPECT_EQ(s.GeocentricCoords, -1);
         EXPECT_EQ(s.StartingDistance, 5e-05L);
         EXPECT_EQ(s.FixSemiMajorAxis, 0);
       }},
      // The increment exponent keeps its sign within -3..3.
      {24, "-5            Scale Parameter Increment",
       [](const FitState& s) {
         EXPECT_EQ(s.ScaleParamIncrement, -3);
         EXPECT_EQ(s.ParamIncrementScale, 0.125);
       }},
      {24, " 2            Scale Parameter Increment",
       [](const FitState& s) { EXPECT_EQ(s.ParamIncrementScale, 4.0); }},
      // Whole numbers are rounded halves to even.
      {21, " 1.5            Minor Pl.", [](const FitState& s) { EXPECT_EQ(s.MinorPlanetSet, 2); }},
      {37, " 0.5          Help_Language", [](const FitState& s) { EXPECT_EQ(s.HelpLanguage, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ConfigFixture f;
    f.s->FixSemiMajorAxis = -1;
    f.s->AstrometricCoords = f.s->ApparentCoords = f.s->TopocentricCoords = -1;
    f.s->StartingDistance = 3;
    f.WriteDefaultWith({{c.line, c.text}, {16, " 3            Start. Dist."}});
    ReadFitConfig(*f.s);
    c.check(*f.s);
  }
  // Astrometric positions are not apparent.
  ConfigFixture g;
  g.WriteDefaultWith({{6, "-1            Astrometric"}, {7, "-1            Apparent"}});
  ReadFitConfig(*g.s);
  EXPECT_EQ(g.s->AstrometricCoords, -1);
  EXPECT_EQ(g.s->ApparentCoords, 0);
}

TEST(FitConfig, ShortMissingAndBrokenFiles) {
  // A file of 24 lines keeps the law constants and lines 34 to 38 as they
  // were; the rules still apply.
  ConfigFixture f;
  FitState& s = *f.s;
  s.NonGravLawR0 = 9, s.NonGravAlpha = 0.5L, s.HelpLanguage = 1, s.DataRemovalThreshold = 3;
  std::string text = FirstLines(kDefaultFile, 24);
  text.replace(text.find(" 0            Ref. Equinox"), 2, " 1");
  text.replace(text.find(" 0            Custom Color"), 13, " 123456      ");
  f.dir.Write("TULIK.CFG", text);
  ReadFitConfig(s);
  EXPECT_EQ(s.CustomColor, 123456);
  EXPECT_EQ(s.RefEquinox, -1);
  EXPECT_EQ(s.NonGravLawR0, 9);
  EXPECT_EQ(s.NonGravAlpha, 0.5L);
  EXPECT_EQ(s.HelpLanguage, 1);
  EXPECT_EQ(s.DataRemovalThreshold, 3);


  // A missing file changes nothing, not even by the rules.
  ConfigFixture m;
  m.s->OrthogonalCoords = m.s->AngularOnly = -1;
  m.s->RefEquinox = 1;
  ReadFitConfig(*m.s);
  EXPECT_EQ(m.s->AngularOnly, -1);
  EXPECT_EQ(m.s->RefEquinox, 1);
}

TEST(FitConfig, MainProgramReadsTheLawConstantsOfTheFitFile) {
  // The shipped file: every value of lines 28 to 32 and 36 read.
  ModelTables shipped;
  shipped.NonGravAlpha = 0;
  EXPECT_TRUE(ReadOrbitFitConfig(shipped, std::string(SUITE_SOURCE_DIR) + "/data/home/CFG/"));
  EXPECT_EQ(shipped.OrbitFitParams[0], 2.808);
  EXPECT_EQ(shipped.OrbitFitParams[4], 4.6142);
  EXPECT_EQ(shipped.NonGravAlpha, 0.111262);

  // A file the fit program writes with other constants.
  ConfigFixture f;
  f.s->NonGravLawR0 = 3.25L, f.s->NonGravLawM = 2, f.s->NonGravLawB = 0.75L;
  f.s->NonGravLawN = 4.5L, f.s->NonGravLawK = 1.5L, f.s->NonGravAlpha = 0.0625L;
  f.s->CustomColor = 123456789;  // a wide value earlier in the file moves nothing
  ASSERT_TRUE(WriteFitConfig(*f.s));
  ModelTables m;
  EXPECT_TRUE(ReadOrbitFitConfig(m, f.s->CfgFolder));
  EXPECT_EQ(m.OrbitFitParams[0], 3.25);
  EXPECT_EQ(m.OrbitFitParams[1], 2.0);
  EXPECT_EQ(m.OrbitFitParams[2], 0.75);
  EXPECT_EQ(m.OrbitFitParams[3], 4.5);
  EXPECT_EQ(m.OrbitFitParams[4], 1.5);
  EXPECT_EQ(m.NonGravAlpha, 0.0625);
}

// A value that fills its 14 columns keeps a blank before its label, so the
// file reads back whole; a line whose value cannot be read is named, keeps
// its option as it was, and the lines after it are still read.
TEST(FitConfig, EveryValueReadsBackAndAnUnreadableLineIsNamed) {
  ConfigFixture f;
  FitState& s = *f.s;
  s.NonGravLawR0 = 123.456789012L;  // " 123.456789012 ": 15 characters
  s.StartingDistance = 3.5L, s.HelpLanguage = 2;
  ASSERT_TRUE(WriteFitConfig(s));
  EXPECT_NE(f.dir.Read("TULIK.CFG").find("\n 123.456789012              r_o (default is 2.808)\n"),
            std::string::npos)
      << f.dir.Read("TULIK.CFG");
  ConfigFixture g;
  g.s->CfgFolder = f.s->CfgFolder;
  EXPECT_EQ(ReadFitConfig(*g.s), "");
  EXPECT_EQ(g.s->NonGravLawR0, 123.456789012L);
  EXPECT_EQ(g.s->StartingDistance, 3.5L);
  EXPECT_EQ(g.s->HelpLanguage, 2);

  const struct {
    const char* line15;
    const char* line16;
  } cases[] = {
      {" nan          Weight Factor", " 3.5          Start. Dist."},
      {" 1e5000       Weight Factor", " 3.5          Start. Dist."},
      {"Weight Factor", " 3.5          Start. Dist."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line15);
    ConfigFixture h;
    h.WriteDefaultWith({{15, c.line15}, {16, c.line16}, {37, " 2            Help_Language"}});
    h.s->WeightFactor = 0.5L;
    EXPECT_EQ(ReadFitConfig(*h.s),
              "TULIK.CFG: no value can be read on line 15 (Weight Factor). Those options keep the values "
              "they had; leaving the options screen writes TULIK.CFG anew with the values shown.");
    EXPECT_EQ(h.s->WeightFactor, 0.5L);
    EXPECT_EQ(h.s->StartingDistance, 3.5L);
    EXPECT_EQ(h.s->HelpLanguage, 2);
  }
  // As the old writer glued a wide value to its label: the label still
  // ends the line, and the value before it is read.
  ConfigFixture w;
  w.WriteDefaultWith({{28, "123.4567890123r_o (default is 2.808)"}});
  EXPECT_EQ(ReadFitConfig(*w.s), "");
  EXPECT_EQ(w.s->NonGravLawR0, 123.4567890123L);
  // Two lines, both named: a value that cannot be read, a label cut short;
  // a label that ends in a point ends its sentence.
  ConfigFixture m;
  m.WriteDefaultWith({{9, "-1e99999     Angular"}, {38, " x            Data removal"}, {16, ""}});
  EXPECT_EQ(ReadFitConfig(*m.s),
            "TULIK.CFG: no value can be read on line 9 (Angular); no line carries Start. Dist., Data removal "
            "threshold relative to sigmas; line 38 carries no setting's label. Those options keep the values "
            "they had; leaving the options screen writes TULIK.CFG anew with the values shown.");
  ConfigFixture d;
  d.WriteDefaultWith({{16, ""}});
  EXPECT_EQ(ReadFitConfig(*d.s),
            "TULIK.CFG: no line carries Start. Dist. Those options keep the values they had; leaving the "
            "options screen writes TULIK.CFG anew with the values shown.");
}

// Every option takes only the values that make sense for it: a value
// beyond them (1e999, nan, -1 where no negative value means anything, a
// flag of 5, a mode that does not exist) is refused with its line and its
// range named, and the option keeps the value it had; the file written
// afterwards holds the kept value. The main program refuses the same values
// of the law's constants.
TEST(FitConfig, ValuesOutsideAnOptionsRangeAreNamedAndRefused) {
  struct Case {
    int line;
    const char* text;
    const char* said;  // what the message says of the line
  };
  const Case cases[] = {
      {16, "1e999         Start. Dist.", "line 16 (Start. Dist.) holds 1E+999, outside 0.00001 to 1000"},
      {16, "-1            Start. Dist.", "line 16 (Start. Dist.) holds -1, outside 0.00001 to 1000"},
      {16, " 0            Start. Dist.", "line 16 (Start. Dist.) holds 0, outside 0.00001 to 1000"},
      {16, " nan          Start. Dist.", "no value can be read on line 16 (Start. Dist.)"},
      {15, "1e4000        Weight Factor", "line 15 (Weight Factor) holds 1E+4000, outside 0.01 to 99.99"},
      {15, " 0            Weight Factor", "line 15 (Weight Factor) holds 0, outside 0.01 to 99.99"},
      {2, "1e4000        Orthogonal", "line 2 (Orthogonal) holds 1E+4000, outside -1 to 0"},
      {9, "1e20          Angular", "line 9 (Angular) holds 1E+20, outside -1 to 0"},
      {10, "-999999999    Relat. Perturb.", "line 10 (Relat. Perturb.) holds -999999999, outside -1 to 0"},
      {14, " 1            Weighted Fitting", "line 14 (Weighted Fitting) holds 1, outside -1 to 0"},
      {5, " 2            Ref. Equinox", "line 5 (Ref. Equinox) holds 2, outside -1 to 1"},
      {21, " 6              Minor Pl.", "line 21 (Minor Pl.) holds 6, outside -1 to 2"},
      {23, "-1            Custom Color (0=Default)",
       "line 23 (Custom Color (0=Default)) holds -1, outside 0 to 999999"},
      {24, "1e10          Scale Parameter Increment",
       "line 24 (Scale Parameter Increment) holds 10000000000, outside -2147483648 to 2147483647"},
      {28, "-999999999    r_o (default is 2.808)",
       "line 28 (r_o (default is 2.808)) holds -999999999, outside 0.01 to 1000"},
      {30, "-1            b (default is 1)", "line 30 (b (default is 1)) holds -1, outside 0 to 1000"},
      {32, "1e999         k (default is 4.6142)", "line 32 (k (default is 4.6142)) holds 1E+999, outside 0 to 100"},
      {36, "-999999999    A in non-g law above (default is 0.111262)",
       "line 36 (A in non-g law above (default is 0.111262)) holds -999999999, outside 0 to 1000"},
      {37, " 7            Help_Language", "line 37 (Help_Language) holds 7, outside 0 to 2"},
      {38, "-3            Data removal threshold relative to sigmas",
       "line 38 (Data removal threshold relative to sigmas) holds -3, outside 0 to 1000"},
  };
  ConfigFixture written;
  SetDistinctOptions(*written.s);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ConfigFixture f;
    FitState& s = *f.s;
    SetDistinctOptions(s);
    ASSERT_TRUE(WriteFitConfig(s));
    const std::string before = f.dir.Read("TULIK.CFG");
    std::string text = FitConfigText(s);
    const size_t at = [&] {
      size_t pos = 0;
      for (int k = 1; k < c.line; ++k) pos = text.find('\n', pos) + 1;
      return pos;
    }();
    text.replace(at, text.find('\n', at) - at, c.text);
    f.dir.Write("TULIK.CFG", text);
    EXPECT_EQ(ReadFitConfig(s), "TULIK.CFG: " + std::string(c.said) +
                                    ". Those options keep the values they had; leaving the options screen "
                                    "writes TULIK.CFG anew with the values shown.");
    // Every option as it was: the file written again is the one before.
    ASSERT_TRUE(WriteFitConfig(s));
    EXPECT_EQ(f.dir.Read("TULIK.CFG"), before);
    // The law's constants: the main program keeps its default.
    if ((c.line >= 28 && c.line <= 32) || c.line == 36) {
      f.dir.Write("TULIK.CFG", text);
      ModelTables model;
      std::string fault;
      EXPECT_FALSE(ReadOrbitFitConfig(model, s.CfgFolder, &fault));
      EXPECT_EQ(fault, "TULIK.CFG: " + std::string(c.said) + ". Each constant named keeps its default value.");
      const ModelTables defaults;
      if (c.line == 36) EXPECT_EQ(model.NonGravAlpha, defaults.NonGravAlpha);
      else EXPECT_EQ(model.OrbitFitParams[c.line - 28], defaults.OrbitFitParams[c.line - 28]);
    }
  }
}

namespace {

// The lines of a text (without their ends), and a text from lines.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> out;
  for (size_t pos = 0; pos < text.size();) {
    const size_t e = text.find('\n', pos);
    out.push_back(text.substr(pos, e - pos));
    pos = e + 1;
  }
  return out;
}
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}


}  // namespace

// Every value comes from the line that carries its label: two lines run
// together, a line lost or lines moved shift no other option, and every
// such line is named with what becomes of it. The main program reads its
// constants from the same damaged files the same way.
TEST(FitConfig, EachValueComesFromTheLineOfItsLabel) {
  ConfigFixture written;
  SetDistinctOptions(*written.s);
  const std::vector<std::string> lines = SplitLines(FitConfigText(*written.s));
  ASSERT_EQ(lines.size(), 38u);
  const std::string anew = " Those options keep the values they had; leaving the options screen writes "
                           "TULIK.CFG anew with the values shown.";
  struct Case {
    const char* what;
    std::vector<std::string> (*edit)(std::vector<std::string>);
    std::vector<int32_t FitOptions::*> kept;  // options that keep their values
    std::string said;
  };
  const Case cases[] = {
      {"lines 13 and 14 run together",
       [](std::vector<std::string> l) {
         l[12] += l[13];
         l.erase(l.begin() + 13);
         return l;
       },
       {&FitOptions::UniversalTime, &FitOptions::WeightedFitting},
       "TULIK.CFG: line 13 holds settings run together (Universal Time, Weighted Fitting)." + anew},
      {"line 14 lost",
       [](std::vector<std::string> l) {
         l.erase(l.begin() + 13);
         return l;
       },
       {&FitOptions::WeightedFitting}, "TULIK.CFG: no line carries Weighted Fitting." + anew},
      {"lines 2 and 37 exchanged, the law's comments gone",
       [](std::vector<std::string> l) {
         std::swap(l[1], l[36]);
         l.erase(l.begin() + 24, l.begin() + 27);
         return l;
       },
       {}, ""},
      {"line 5 given twice",
       [](std::vector<std::string> l) {
         l.push_back(" 0            Ref. Equinox");
         return l;
       },
       {&FitOptions::RefEquinox}, "TULIK.CFG: lines 5 and 39 both carry Ref. Equinox." + anew},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConfigFixture f;
    const std::string text = JoinLines(c.edit(lines));
    f.dir.Write("TULIK.CFG", text);
    FitState& s = *f.s;
    const FitOptions before = s;
    EXPECT_EQ(ReadFitConfig(s), c.said);
    for (auto m : kWholeOptions) {
      const bool kept = std::find(c.kept.begin(), c.kept.end(), m) != c.kept.end();
      EXPECT_EQ(s.*m, kept ? before.*m : (*written.s).*m);
    }
    for (auto m : {&FitOptions::WeightFactor, &FitOptions::StartingDistance, &FitOptions::NonGravLawR0,
                   &FitOptions::NonGravLawM, &FitOptions::NonGravLawB, &FitOptions::NonGravLawN,
                   &FitOptions::NonGravLawK, &FitOptions::NonGravAlpha})
      EXPECT_EQ(s.*m, (*written.s).*m);

    // The main program takes its constants from the same file.
    ModelTables model;
    std::string fault = "x";
    EXPECT_TRUE(ReadOrbitFitConfig(model, s.CfgFolder, &fault));
    EXPECT_EQ(fault, "");
    EXPECT_EQ(model.OrbitFitParams[0], 3.5);
    EXPECT_EQ(model.OrbitFitParams[1], 2.25);
    EXPECT_EQ(model.OrbitFitParams[4], 1.75);
    EXPECT_EQ(model.NonGravAlpha, 0.0625);
  }

  // Its own lines run together, or spoilt: those constants keep their
  // defaults, the others are read, and the lines are named.
  std::vector<std::string> law = lines;
  law[27] += law[28];
  law.erase(law.begin() + 28);
  law[34] = " .0625x      A in non-g law above (default is 0.111262)";
  ConfigFixture g;
  g.dir.Write("TULIK.CFG", JoinLines(law));
  ModelTables model;
  std::string fault;
  EXPECT_FALSE(ReadOrbitFitConfig(model, g.s->CfgFolder, &fault));
  EXPECT_EQ(fault,
            "TULIK.CFG: line 28 holds settings run together (r_o (default is 2.808), m (default is 2.15)); "
            "no value can be read on line 35 (A in non-g law above (default is 0.111262)). Each constant "
            "named keeps its default value.");
  EXPECT_EQ(model.OrbitFitParams[0], static_cast<double>(2.808f));
  EXPECT_EQ(model.OrbitFitParams[1], static_cast<double>(2.15f));
  EXPECT_EQ(model.OrbitFitParams[2], 0.5);
  EXPECT_EQ(model.OrbitFitParams[4], 1.75);
  EXPECT_EQ(model.NonGravAlpha, 0.111262);
}
