// The body list, the body-set file chooser and the file-output set-up: their
// rules as tables, their screens on a headless console, and the option-menu
// keys / and F that open them.
#include "core/file_dialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "core/constant_tables.h"
#include "core/run_loop.h"
#include "core/run_setup.h"
#include "core/start_menu_loop.h"
#include "core/text_toggles.h"
#include "engine/time_scales.h"
#include "platform/console_input.h"
#include "platform/headless_console.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(HideShowKeys, KeysOfBodiesAndTheirCase) {
  const struct {
    int32_t body;
    const char* key;
  } keys[] = {{0, "0"}, {9, "9"}, {10, "A"}, {34, "Y"}, {35, "!"}, {36, "["}, {42, "a"}};
  for (const auto& k : keys) {
    EXPECT_EQ(HideShowKey(k.body), k.key) << k.body;
    EXPECT_EQ(HideShowBodyOfKey(k.key, 45), k.body) << k.key;
  }
  // Below 42 bodies a lower-case letter is its upper-case key; from 42 on it
  // is a key of its own.
  EXPECT_EQ(HideShowBodyOfKey("a", 40), 10);
  EXPECT_EQ(HideShowBodyOfKey("a", 45), 42);
  EXPECT_EQ(HideShowBodyOfKey("!", 34), -1);  // body 35 is not in the list
  EXPECT_EQ(HideShowBodyOfKey("Z", 40), -1);  // Z is the all-bodies key
}

struct Screen {
  platform::HeadlessBackend* be = nullptr;
  std::unique_ptr<platform::Console> c = platform::MakeHeadlessConsole(be, 108, 36);
  bool Shows(const std::string& text) const {
    return c->ScreenText().find(text) != std::string::npos;
  }
};

TEST(HideShowBodiesDialog, TogglesSingleBodiesAndAll) {
  Screen s;
  BodyTable b;
  b.Resize(41);
  b.ShownFlag.assign(41, -1);
  for (int32_t j = 0; j <= 40; ++j) b.BodyName[static_cast<size_t>(j)] = "BODY" + std::to_string(j);
  int32_t hide = 0;
  // Body 35 answers to "!"; Esc leaves the flag of a hidden body.
  s.be->Type("!\x1B");
  HideShowBodies(*s.c, b, 40, 4, 84, 2, 60, hide);
  EXPECT_EQ(b.ShownFlag[35], 0);
  EXPECT_EQ(hide, -1);
  // Shown again: the flag clears.
  s.be->Type("!\x1B");
  HideShowBodies(*s.c, b, 40, 4, 84, 2, 60, hide);
  EXPECT_EQ(b.ShownFlag[35], -1);
  EXPECT_EQ(hide, 0);
  // Z hides all, a lower-case key shows body 10 again.
  s.be->Type("Za");
  s.be->Key("\x1B");
  HideShowBodies(*s.c, b, 40, 4, 84, 2, 60, hide);
  for (int32_t j = 0; j <= 40; ++j) EXPECT_EQ(b.ShownFlag[static_cast<size_t>(j)], j == 10 ? -1 : 0);
  EXPECT_EQ(hide, -1);
  // The heading stays; the rows of the list are blanked on leaving.
  s.be->Type("\x1B");
  HideShowBodies(*s.c, b, 40, 4, 1, 2, 60, hide);
  EXPECT_EQ(s.c->RowText(4).substr(0, 21), "Key   Planet   Status");
}

TEST(HideShowBodiesDialog, PressesStandForTheKeysOfTheirRows) {
  Screen s;
  BodyTable b;
  b.Resize(41);
  b.ShownFlag.assign(41, -1);
  int32_t hide = 0;
  // Body j on row 5 + j; Z on row 46, Esc on row 48; a press beside the
  // list does nothing.
  s.be->Click(89, 8);
  s.be->Click(60, 9);
  s.be->Click(84, 48);
  HideShowBodies(*s.c, b, 40, 4, 84, 2, 60, hide);
  for (int32_t j = 0; j <= 40; ++j) EXPECT_EQ(b.ShownFlag[static_cast<size_t>(j)], j == 3 ? 0 : -1);
  EXPECT_EQ(hide, -1);
  // Z inverts the all-bodies flag: with a body hidden it shows them all.
  s.be->Click(100, 46);
  s.be->Click(84, 48);
  HideShowBodies(*s.c, b, 40, 4, 84, 2, 60, hide);
  EXPECT_EQ(b.ShownFlag[3], -1);
  EXPECT_EQ(hide, 0);
  EXPECT_EQ(s.be->MouseReporting(), 0);
}

TEST(HideShowBodiesDialog, ShortNamesCoverTheRowsBeneath) {
  // Names are held without padding (an asteroid read from a body set); the
  // rows are drawn over what the screen held, here a line of x.
  Screen s;
  BodyTable b;
  b.Resize(15);
  b.ShownFlag.assign(15, -1);
  for (int32_t j = 0; j <= 14; ++j) b.BodyName[static_cast<size_t>(j)] = "Mercury  ";
  b.BodyName[14] = "Apophis";
  for (int r = 1; r <= 36; ++r) s.c->PrintAt(r, 80, std::string(29, 'x'));
  s.be->SetIdleLimitMs(100);
  int32_t hide = 0;
  EXPECT_THROW(HideShowBodies(*s.c, b, 14, 4, 84, 2, 36, hide), platform::InputScriptExhausted);
  // Body 14 (key E) on row 19: the 9-wide name, the status and q blanks.
  EXPECT_EQ(s.c->RowText(19).substr(83, 25), " E    Apophis   Show   xx") << s.c->RowText(19);
  EXPECT_EQ(s.c->RowText(18).substr(83, 25), " D    Mercury   Show   xx");
}

TEST(DataFileList, OnlyBodySetFilesOfTheMode) {
  TempFolder dir;
  for (const char* f : {"b.qvx", "A.QVX", "FINAL.QVX", "STARTING.QVX", "final.qvf", "X.QVF",
                        "starting.QVF", "NOTES.TXT"})
    dir.Write(f, "0\n");
  // The end-of-run sets are listed (a run is continued from them), the
  // orbit-fit program's starting sets are not.
  EXPECT_EQ(ListDataFiles(dir.Path(), false),
            (std::vector<std::string>{"A.QVX", "B.QVX", "FINAL.QVX"}));
  EXPECT_EQ(ListDataFiles(dir.Path(), true), (std::vector<std::string>{"FINAL.QVF", "X.QVF"}));
}

TEST(DataFileList, HoldsEveryFileBeyondTwoThousand) {
  TempFolder dir;
  for (int k = 0; k < 2100; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "S%04d.qvx", k);
    std::ofstream(dir / name) << "0\n";
  }
  const std::vector<std::string> list = ListDataFiles(dir.Path(), false);
  ASSERT_EQ(list.size(), 2100u);
  EXPECT_EQ(list.front(), "S0000.QVX");
  EXPECT_EQ(list.back(), "S2099.QVX");  // the last in order, not the last the folder listed
}

TEST(DataFileList, TypedNames) {
  const struct {
    const char* typed;
    bool full;
    const char* name;
  } cases[] = {{"ceres", false, "ceres.QVX"},      {"ceres", true, "ceres.QVF"},
               {"AB.QVX", false, "AB.QVX"},        {"A.QVX", false, "A.QVX"},
               {"LONGNAME.QVXX", false, "LONGNAME.QVXX"}, {"", false, ""},
               {"  ", false, ""},                  {"ABCDEFGHIJKL", false, "ABCDEFGHIJKL.QVX"}};
  for (const auto& k : cases) EXPECT_EQ(CompleteTypedName(k.typed, k.full), k.name) << k.typed;
}

TEST(DataFileList, WindowMovesAndLimits) {
  using namespace platform::key;
  const struct {
    ChooserWindow from;
    int32_t code, last;
    ChooserWindow to;
  } cases[] = {{{0, 0}, kDown, 49, {0, 1}},      {{0, 19}, kDown, 49, {19, 20}},
               {{0, 0}, kUp, 49, {30, 49}},      {{0, 0}, kPageDown, 49, {19, 19}},
               {{19, 25}, kPageUp, 49, {0, 19}}, {{30, 49}, kDown, 49, {0, 0}},
               {{0, 3}, kRight, 5, {0, 0}},      {{0, 2}, kLeft, 49, {30, 49}}};
  for (const auto& k : cases) {
    ChooserWindow w = k.from;
    MoveChooser(w, k.code, k.last);
    EXPECT_EQ(w.n, k.to.n) << k.from.n << "," << k.from.m << " key " << k.code;
    EXPECT_EQ(w.m, k.to.m) << k.from.n << "," << k.from.m << " key " << k.code;
  }
}

TEST(DataFileChooser, ChoosesTypesAndAsksAgain) {
  TempFolder dir;
  dir.Write("A.QVX", "0\n");
  dir.Write("B.QVX", "0\n");
  dir.Write("FINAL.QVX", "0\n");
  Screen s;
  // Down and Enter take the second entry.
  s.be->ExtendedKey(platform::key::kDown);
  s.be->Type("\r");
  EXPECT_EQ(SelectDataFile(*s.c, 9, 23, dir.Path(), false, 27, 81), "B.QVX");
  EXPECT_TRUE(s.Shows(" Data File:     B.QVX"));
  // A typed name is the file typed, whatever its length; never the
  // highlighted entry in its place.
  s.be->Type("b\r");
  EXPECT_EQ(SelectDataFile(*s.c, 9, 23, dir.Path(), false, 27, 81), "B.QVX");
  dir.Write("COMET2024PT5.QVX", "0\n");
  s.be->Type("comet2024pt5\r");
  EXPECT_EQ(SelectDataFile(*s.c, 9, 23, dir.Path(), false, 27, 81), "COMET2024PT5.QVX");
  // A missing one brings the list back, saying so; Esc gives up. The
  // prompt and the note stay left of the list: its fifth entry (row 9) is
  // whole.
  s.be->Type("NOSUCH\r\x1B");
  EXPECT_EQ(SelectDataFile(*s.c, 9, 23, dir.Path(), false, 27, 81), "");
  EXPECT_TRUE(s.Shows(" Data File Name ? "));
  EXPECT_TRUE(s.Shows("NOSUCH.QVX not found"));
  dir.Write("E.QVX", "0\n");
  s.be->Type("\x1B");
  EXPECT_EQ(SelectDataFile(*s.c, 9, 23, dir.Path(), false, 27, 81), "");
  const std::string row9 = s.c->RowText(9);
  EXPECT_EQ(row9.find("FINAL.QVX   "), row9.find(" Data File Name ? ") + 67 - 23) << row9;
  // An empty folder says what is looked for.
  TempFolder empty;
  s.be->Type("\x1B");
  EXPECT_EQ(SelectDataFile(*s.c, 9, 23, empty.Path(), true, 27, 81), "");
  EXPECT_TRUE(s.Shows("No body-set files *.QVF here"));
  // A press selects the entry under it, Enter takes it; a double click
  // chooses at once.
  s.be->Click(70, 6);
  s.be->Type("\r");
  EXPECT_EQ(SelectDataFile(*s.c, 9, 23, dir.Path(), false, 27, 81), "B.QVX");
  s.be->DoubleClick(70, 5);
  EXPECT_EQ(SelectDataFile(*s.c, 9, 23, dir.Path(), false, 27, 81), "A.QVX");
}

// A file whose name holds a line end shows it as "?" in its cell and is
// chosen by its own name: the screen's frame stays whole.
TEST(DataFileChooser, ANameWithALineEndKeepsTheFrame) {
  TempFolder dir;
  dir.Write("A\nB.QVX", "0\n");
  dir.Write("C.QVX", "0\n");
  Screen s;
  s.c = platform::MakeHeadlessConsole(s.be, 81, 27);
  s.be->Type("\r");
  EXPECT_EQ(SelectDataFile(*s.c, 9, 23, dir.Path(), false, 27, 81), "A\nB.QVX");
  EXPECT_TRUE(s.Shows(" Data File:     A?B.QVX")) << s.c->ScreenText();
  for (int row = 1; row <= 27; ++row) {
    const std::string text = s.c->RowText(row);
    EXPECT_EQ(text.substr(text.size() - 3), row == 1 ? "╗" : (row == 27 ? "╝" : "║"))
        << row << ": " << text;
  }
  s.be->Type("\x1B");
  EXPECT_EQ(SelectDataFile(*s.c, 9, 23, dir.Path(), false, 27, 81), "");
  EXPECT_NE(s.c->RowText(5).find("A?B.QVX     "), std::string::npos) << s.c->RowText(5);
}

// A list longer than the window of 20 says which entries it shows and the
// keys that move it; PgDn shows the rest.
TEST(DataFileChooser, LongListSaysWhereItStandsAndPages) {
  TempFolder dir;
  for (int k = 1; k <= 32; ++k)
    dir.Write("S" + std::string(k < 10 ? "0" : "") + std::to_string(k) + ".QVX", "0\n");
  Screen s;
  s.be->ExtendedKey(platform::key::kPageDown);
  EXPECT_THROW(SelectDataFile(*s.c, 9, 23, dir.Path(), false, 24, 80), platform::InputScriptExhausted);
  EXPECT_NE(s.c->RowText(14).find(" 20-32 of 32: PgUp PgDn arrows"), std::string::npos)
      << s.c->RowText(14);
  EXPECT_NE(s.c->RowText(17).find("S32.QVX"), std::string::npos) << s.c->RowText(17);
  s.be->ExtendedKey(platform::key::kPageDown);
  s.be->Type("\r");
  EXPECT_EQ(SelectDataFile(*s.c, 9, 23, dir.Path(), false, 24, 80), "S20.QVX");
  EXPECT_FALSE(s.Shows(" of 32: "));  // the line goes with the list
}

TEST(FileOutputRules, AnswersRecordsAndTimeFormats) {
  const struct {
    const char* key;
    int32_t output, start, select;
  } answers[] = {{"Y", -1, -1, 0}, {"y", -1, -1, 0}, {"S", -1, -1, -1},
                 {"M", -1, -1, 1}, {"N", 0, 0, 0},   {"\x1B", 0, 0, 0}};
  for (const auto& k : answers) {
    FileOutputChoice f;
    ApplyFileOutputAnswer(k.key, f);
    EXPECT_EQ(f.FileOutput, k.output) << k.key;
    EXPECT_EQ(f.FileOutputStart, k.start) << k.key;
    EXPECT_EQ(f.FileBodySelect, k.select) << k.key;
  }
  // Records: rounded, below 1 the default of 100; what is no number, and a
  // count that runs past the model's years (here to 2074), refused in words.
  const struct {
    const char* answer;
    int32_t fit, records;
    const char* word;
  } records[] = {
      {"", 500, 100, ""},
      {"0", 500, 100, ""},
      {"-3", 500, 100, ""},
      {"12.6", 500, 13, ""},
      {" 5000 ", 9000, 5000, ""},
      {"401", 401, 401, ""},
      {"abc", 500, 0, "\"abc\" is not a number of records: Esc leaves"},
      {"12 records", 500, 0, "is not a number of records"},
      {"1e400", 913, 0, "\"1e400\" records run past the model's end (2074): at most 913 fit"},
      {"402", 401, 0, "at most 401 fit"},
      {"", 40, 0, "100 records run past the model's end (2074): at most 40 fit"},
      {"5", 0, 0, "The run is at the model's end (2074): no record fits, Esc leaves"},
  };
  for (const auto& k : records) {
    const RecordsAnswer r = FileRecordsOfAnswer(k.answer, k.fit, 1, 2074);
    EXPECT_EQ(r.Records, k.records) << k.answer;
    EXPECT_NE(r.Refusal.find(k.word), std::string::npos) << k.answer << ": " << r.Refusal;
    EXPECT_EQ(r.Refusal.empty(), k.records != 0) << k.answer;
  }
  EXPECT_EQ(FileRecordsOfAnswer("1e9", 3835, -1, 1945).Refusal,
            "\"1e9\" records run past the model's start (1945): at most 3835 fit");
  const std::string keys = "DJYCMdX";
  const int32_t formats[] = {0, 1, 2, 3, 4, 0, -1};
  for (size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(TimeFormatOfKey(std::string(1, keys[i])), formats[i]) << keys[i];
}

struct Program {
  TempFolder dir;
  platform::HeadlessBackend* be = nullptr;
  std::unique_ptr<platform::Console> c = platform::MakeHeadlessConsole(be, 108, 36);
  std::unique_ptr<MainProgram> m = std::make_unique<MainProgram>(*c);
  Program() {
    SetConstantTables(m->Constants);
    m->Values.TextWidth = 108;
    m->Values.TextRows = 36;
    m->Bodies.Resize(20);
    m->Bodies.ArrayBoundCopy = 20;
    m->Bodies.LastMajorBody = 10;
    m->Bodies.ShownFlag.assign(20, -1);
    const char* names[] = {"Sun", "Mercury", "Venus", "Earth", "Mars", "Jupiter",
                           "Saturn", "Uranus", "Neptune", "Pluto", "Moon"};
    for (int32_t j = 0; j <= 10; ++j) m->Bodies.BodyName[static_cast<size_t>(j)] = names[j];
    m->LastBody = 10;
    m->Run.TabStep = 1;
    m->TabInterval = 2;
    m->FirstYear = 1900;  // the years of the run's planetary model
    m->LastYear = 2100;
    m->Folders.CfgFolder = dir.Path() + "/";
    m->Folders.HlpFolder = std::string(SUITE_HOME) + "/HLP/";
  }
};

TEST(FileOutputSetupDialog, SetsTheRun) {
  Program p;
  p.m->FileOutput = -1;
  p.m->Bodies.ShownFlag[4] = 0;
  p.be->Type("S0\rj");
  const FileOutputChoice f = FileOutputSetup(*p.m);
  EXPECT_EQ(p.m->FileOutput, -1);
  EXPECT_EQ(p.m->FileOutputStart, -1);
  EXPECT_EQ(f.FileBodySelect, -1);
  EXPECT_EQ(p.m->FileRecords, 100);
  EXPECT_EQ(f.ShortFileRun, -1);
  EXPECT_EQ(p.m->FileSpan, 200);
  EXPECT_EQ(p.m->FileTimeFormat, 1);
  // What the listings read: minor bodies only, the log, JD, and a file for
  // each body shown.
  EXPECT_EQ(p.m->Options.FileOutputBodies, -1);
  EXPECT_EQ(p.m->Options.LogAllowed, -1);
  EXPECT_EQ(p.m->Options.TimeRecordFormat, 1);
  EXPECT_EQ(p.m->Bodies.HiddenFlag[4], 0);
  EXPECT_EQ(p.m->Bodies.HiddenFlag[5], -1);
  EXPECT_NE(p.c->ScreenText().find("Writing Output to Disk Files ... "), std::string::npos);
  // A press on the M of the prompt, then on the line of Jy.
  p.be->Click(13 + 45, 17);
  p.be->Type("\r");
  p.be->Click(13 + 27, 14);
  FileOutputSetup(*p.m);
  EXPECT_EQ(p.m->FileOutput, -1);
  EXPECT_EQ(p.m->Options.FileOutputBodies, 1);
  EXPECT_EQ(p.m->FileTimeFormat, 2);
  // N cancels the run and asks nothing more.
  p.m->FileRecords = 7;
  p.be->Type("N");
  FileOutputSetup(*p.m);
  EXPECT_EQ(p.m->FileOutput, 0);
  EXPECT_EQ(p.m->FileRecords, 7);
}

TEST(FileOutputRules, RecordsThatFitInTheModelsYears) {
  // From 2050 January 1 (model 7's years: 1945 to the end of 2074), ten
  // days a record: 9131 days ahead, 38351 days back.
  double y = 2050, mo = 1, d = 1;
  const double t = JulianDay(y, mo, d);
  EXPECT_EQ(RecordsWithinModel(t, 1, 10, 1945, 2074), 913);
  EXPECT_EQ(RecordsWithinModel(t, -1, 10, 1945, 2074), 3835);
  EXPECT_EQ(RecordsWithinModel(t + 9131, 1, 10, 1945, 2074), 0);   // at the end
  EXPECT_EQ(RecordsWithinModel(t + 20000, 1, 10, 1945, 2074), 0);  // beyond it
  EXPECT_EQ(RecordsWithinModel(t, 1, 1e-9, 1945, 2074), kMostFileRecords);
  EXPECT_EQ(RecordsWithinModel(t, 1, 0, 1945, 2074), kMostFileRecords);
}

TEST(FileOutputSetupDialog, RefusedCountsAreAskedAgainAndEscCancels) {
  Program p;
  p.m->FileOutput = -1;
  p.m->FileRecords = 7;
  // Two days a record from J2000.0 and a model that ends with 2000: 182 fit.
  p.m->LastYear = 2000;
  p.be->Type("Yabc\r1e400\r182\rj");
  FileOutputSetup(*p.m);
  EXPECT_EQ(p.be->Beeps(), 2);
  EXPECT_EQ(p.m->FileRecords, 182);
  EXPECT_EQ(p.m->FileSpan, 364);
  EXPECT_EQ(p.m->FileOutputStart, -1);
  // Esc at the count: no file-output run, the count kept.
  p.m->FileOutputStart = 0;
  p.be->Type("Y1e400\r\x1B");
  const FileOutputChoice f = FileOutputSetup(*p.m);
  EXPECT_EQ(f.FileOutput, 0);
  EXPECT_EQ(p.m->FileOutput, 0);
  EXPECT_EQ(p.m->FileOutputStart, 0);
  EXPECT_EQ(p.m->FileRecords, 182);
  EXPECT_NE(
      p.c->ScreenText().find("\"1e400\" records run past the model's end (2000): at most 182 fit"),
      std::string::npos)
      << p.c->ScreenText();
}

TEST(FileOutputSetupDialog, NamesTheFirstAndLastFiles) {
  Program p;
  EXPECT_EQ(OutputFileNames(p.m->Bodies, 10, false, 2048),
            (std::vector<std::string>{"MERCURY.OUT", "VENUS.OUT", "PLUTO.OUT", "MOON.OUT"}));
  EXPECT_EQ(OutputFileNames(p.m->Bodies, 10, true, 18),
            (std::vector<std::string>{"SUN.OUT", "MERCURY.OUT", "NEPTUNE.OUT", "PLUTO.OUT"}));
}

// Key / of the option menu opens the body list; key F the file-output set-up.
TEST(FileMenuKeys, OpenTheDialogs) {
  Program p;
  OptionMenuDialogs dialogs;
  AddFileDialogs(*p.m, dialogs);
  p.be->Type("/4\x1B");
  TextToggles(*p.m, dialogs);
  EXPECT_EQ(p.m->Bodies.ShownFlag[4], 0);
  EXPECT_EQ(p.m->Options.HidePlanets, -1);
  p.be->Type("FY250\rD");
  TextToggles(*p.m, dialogs);
  EXPECT_EQ(p.m->FileOutput, -1);
  EXPECT_EQ(p.m->FileOutputStart, -1);
  EXPECT_EQ(p.m->FileRecords, 250);
  EXPECT_EQ(p.m->FileTimeFormat, 0);
}

// Key F of the option column on a model-3 run: confirmed with three records
// in JD, the run writes them and goes on on the text screen.
TEST(FileMenuKeys, KeyFStartsAFileOutputRun) {
  TempFolder folder;
  platform::HeadlessBackend* be = nullptr;
  auto c = platform::MakeHeadlessConsole(be, 81, 27);
  auto m = std::make_unique<MainProgram>(*c);
  setenv("ARVEN12DIR", (std::string(SUITE_HOME) + "/").c_str(), 1);
  std::filesystem::current_path(folder.Path());
  std::string message;
  ASSERT_TRUE(StartProgram(*m, "100", message)) << message;
  platform::SetCurrentConsole(c.get());
  be->Type("32020.0101/L\r1\r");
  ASSERT_EQ(StartMenuPass(*m), StartMenuOutcome::kRun);
  RunSetup(*m);
  const double t0 = static_cast<double>(m->T);
  be->Type("FY3\rJ");
  EXPECT_THROW(RunLoop(*m), platform::InputScriptExhausted);
  platform::SetCurrentConsole(nullptr);
  EXPECT_EQ(static_cast<double>(m->T), t0 + 3);
  EXPECT_EQ(m->FileOutput, 0);
  EXPECT_NE(c->ScreenText().find("Spacebar for Next Step"), std::string::npos);
  // Three heading lines, then one record per epoch from the one shown
  // when F was pressed (the nearest record of the planetary files).
  std::istringstream mars(folder.Read("MARS.OUT"));
  std::vector<std::string> lines;
  for (std::string l; std::getline(mars, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 3u + 3u) << folder.Read("MARS.OUT");
  EXPECT_NE(lines[3].find(" 2459257.500000 "), std::string::npos) << lines[3];
  EXPECT_FALSE(folder.Read("OUTPUT.LOG").empty());
}

}  // namespace
