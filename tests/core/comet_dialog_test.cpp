// The comet library dialog on a headless console: the chooser's comet mode
// (list, keys, typed entries) and the extract file it leads to.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "core/comet_library.h"
#include "core/extract_comet.h"
#include "core/file_dialogs.h"
#include "killed_writer.h"
#include "platform/console_input.h"
#include "platform/headless_console.h"
#include "tests/support/temp_folder.h"

namespace {

class CometDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir / "BIN");
    folders.BinFolder = dir / "BIN/";
    std::filesystem::current_path(dir.Path());
    const char* des[][2] = {{"12P", "Pons-Brooks"}, {"1P", "Halley"}, {"C/1995 O1", "Hale-Bopp"},
                            {"P/2010 A2", "LINEAR"}, {"C/2021A10", ""}};
    for (auto& d : des) {
      CometRecord r;
      r.Designation = d[0];
      r.Name = d[1];
      r.EpochDay = 2449401;
      r.Slope100 = 800;
      r.Magnitude100 = 550;
      r.State = {1, 2, 3, 4, 5, 6};
      records.push_back(r);
    }
    ASSERT_TRUE(WriteCometLibrary(folders.BinFolder + "COMETS.BIN", records));
  }
  void Extract(const std::string& keys) {
    be->Type(keys);
    CometLibraryContext ctx{*con, options, folders, 27, 81, label};
    ExtractComet(ctx, found);
  }
  bool Shows(const std::string& text) const { return con->ScreenText().find(text) != std::string::npos; }

  TempFolder dir;
  platform::HeadlessBackend* be = nullptr;
  std::unique_ptr<platform::Console> con = platform::MakeHeadlessConsole(be, 81, 27);
  DataFolders folders;
  OptionFlags options;
  std::string label;
  std::vector<CometRecord> records;
  int32_t found = 0;
};

TEST_F(CometDialog, ChooserListsTheCometsAndTakesTheSelectedOne) {
  be->ExtendedKey(platform::key::kDown);
  be->Type("\r");
  EXPECT_EQ(SelectComet(*con, 9, 13, records, 27, 81), "1P");
  // Designation, blank and name at column 47.
  be->Type("\x1B");
  EXPECT_EQ(SelectComet(*con, 9, 13, records, 27, 81), "");
  EXPECT_NE(con->RowText(6).find("1P        Halley    "), std::string::npos);
  EXPECT_EQ(con->CellAt(6, 47).ch, '1');
  EXPECT_NE(con->RowText(9).find(" Comet ? "), std::string::npos);
  // A typed entry comes back whole, in upper case.
  be->Type("c/2021 A10\r");
  EXPECT_EQ(SelectComet(*con, 9, 13, records, 27, 81), "C/2021 A10");
}

TEST_F(CometDialog, ATypedDesignationOrNameWritesTheComet) {
  Extract("Halley\r");
  EXPECT_EQ(found, -1);
  EXPECT_EQ(options.NonGravModel, -1);
  EXPECT_EQ(label, "Halley");
  EXPECT_EQ(dir.Read("COMET.TMP").substr(0, 40), " 2449400.5\n  8.00  -0.03125   5.50 0  1P");
  Extract("P/2010 A2\r");
  EXPECT_NE(dir.Read("COMET.TMP").find("P_2010 A2 LINEAR"), std::string::npos);
  Extract("C/2021 A10\r");
  EXPECT_NE(dir.Read("COMET.TMP").find("C_2021A10"), std::string::npos);
}

// Killed at any moment while comets are chosen over and over, the program
// leaves "COMET.TMP" whole: the file it had, or the whole text of a comet.
TEST_F(CometDialog, KilledWhileChoosingLeavesTheExtractWhole) {
  const std::string old = "OLD\n", a = CometFileText(records[0]), b = CometFileText(records[1]);
  std::mt19937 random(2024);
  int whole = 0;
  for (int trial = 0; trial < 40; ++trial) {
    std::ofstream("COMET.TMP", std::ios::binary | std::ios::trunc) << old;
    int k = 0;
    KillWhileWriting([&] { Extract(++k % 2 ? "12P\r" : "1P\r"); },
                     static_cast<useconds_t>(1000 + random() % 15000));
    const std::string text = dir.Read("COMET.TMP");
    EXPECT_TRUE(text == old || text == a || text == b) << "trial " << trial << ": " << text;
    whole += text != old;
  }
  std::printf("COMET.TMP replaced whole in %d of 40 kills, kept in the others\n", whole);
}

TEST_F(CometDialog, AnUnknownCometSaysSoAndEscGivesUp) {
  be->Type("2P\r");
  be->Key("\x1B");
  Extract("");
  EXPECT_EQ(found, 0);
  EXPECT_EQ(dir.Read("COMET.TMP"), "");
  // The note of the last search stays until the chooser is left.
  be->Type("Encke\r");
  EXPECT_THROW(Extract(""), platform::InputScriptExhausted);
  EXPECT_TRUE(Shows("Comet ENCKE not in Library"));
  // A missing library is said, and nothing is taken.
  std::filesystem::remove(folders.BinFolder + "COMETS.BIN");
  Extract(" ");
  EXPECT_TRUE(Shows("Comet library COMETS.BIN not found"));
  EXPECT_EQ(found, 0);
}

}  // namespace
