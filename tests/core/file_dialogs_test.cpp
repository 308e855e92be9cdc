// The body list, the body-set file chooser and the file-output set-up: their
// rules as tables, their screens on a headless console, and the option-menu
// keys / and F that open them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "core/constant_tables.h"
#include "core/file_dialogs.h"
#include "core/program_road.h"
#include "core/text_toggles.h"
#include "platform/console_input.h"
#include "platform/headless_console.h"
#include "temp_folder.h"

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

TEST(DataFileList, OnlyBodySetFilesOfTheMode) {
  TempFolder dir;
  for (const char* f : {"b.qvx", "A.QVX", "FINAL.QVX", "STARTING.QVX", "final.qvf", "X.QVF",
                        "starting.QVF", "NOTES.TXT"})
    dir.Write(f, "0\n");
  EXPECT_EQ(ListDataFiles(dir.Path(), false), (std::vector<std::string>{"A.QVX", "B.QVX"}));
  EXPECT_EQ(ListDataFiles(dir.Path(), true), (std::vector<std::string>{"X.QVF"}));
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
  } cases[] = {{"ceres", false, "ceres.QVX"}, {"ceres", true, "ceres.QVF"},
               {"AB.QVX", false, "AB.QVX"},   {"A.QVX", false, ""},
               {"LONGNAME.QVXX", false, ""},  {"", false, ""},
               {"ABCDEFGH", false, "ABCDEFGH.QVX"}, {"ABCDEFGHI", false, ""}};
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
  // A name of fewer than 6 characters is dropped: the highlighted entry.
  s.be->Type("b\r");
  EXPECT_EQ(SelectDataFile(*s.c, 9, 23, dir.Path(), false, 27, 81), "A.QVX");
  // A file left out of the list can still be typed; a missing one brings
  // the list back, where Esc gives up.
  s.be->Type("final\r");
  EXPECT_EQ(SelectDataFile(*s.c, 9, 23, dir.Path(), false, 27, 81), "FINAL.QVX");
  s.be->Type("NOSUCH\r\x1B");
  EXPECT_EQ(SelectDataFile(*s.c, 9, 23, dir.Path(), false, 27, 81), "");
  EXPECT_TRUE(s.Shows(" Data File Name ? "));
  // A press selects the entry under it, Enter takes it; a double click
  // chooses at once.
  s.be->Click(70, 6);
  s.be->Type("\r");
  EXPECT_EQ(SelectDataFile(*s.c, 9, 23, dir.Path(), false, 27, 81), "B.QVX");
  s.be->DoubleClick(70, 5);
  EXPECT_EQ(SelectDataFile(*s.c, 9, 23, dir.Path(), false, 27, 81), "A.QVX");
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
  const struct {
    const char* answer;
    int32_t records;
  } records[] = {{"", 100}, {"0", 100}, {"-3", 100}, {"abc", 100}, {"12.6", 13}, {" 5000 ", 5000}};
  for (const auto& k : records) EXPECT_EQ(FileRecordsOfAnswer(k.answer), k.records) << k.answer;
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
    m->TabStep = 1;
    m->TabInterval = 2;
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
