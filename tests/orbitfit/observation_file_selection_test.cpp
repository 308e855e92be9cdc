// The observation file chooser on a headless console: the list, keys, typed
// names, Esc, and the import of an MPC file it sets off.
#include <gtest/gtest.h>

#include <filesystem>

#include "observation_fixtures.h"
#include "orbitfit/observation_file_selection.h"
#include "platform/headless_console.h"
#include "tests/support/disk_full.h"
#include "tests/support/temp_folder.h"

namespace {

const std::string kRecord =
    "     K98Q55S  C2005 03 01.25000 01 02 03.45 +01 02 03.4                      568";

struct Chooser {
  TempFolder dir;
  platform::HeadlessBackend* be = nullptr;
  std::unique_ptr<platform::Console> con = platform::MakeHeadlessConsole(be, 83, 33);
  ObservationOptions opt;
  SelectionSettings settings;
  std::array<std::string, 3> header;
  int32_t cancel = 0;
  Chooser() {
    std::filesystem::current_path(dir.Path());
    settings.Import.CfgFolder = obs_test::kHomeCfg;
    for (const char* n : {"BETA.MPC", "alpha.mpc", "GAMMA.MPC"}) dir.Write(n, kRecord + "\n");
    opt.EquatorialCoords = 0;
    opt.ApparentCoords = -1;
  }
  std::string Run(std::string name) {
    SelectObservationFile(*con, ".MPC", 5, 1, name, header, cancel, opt, settings);
    return name;
  }
};

}  // namespace

TEST(SelectObservationFile, ListKeysAndImport) {
  Chooser c;
  // The current file stands first, the others sorted; Down then Enter picks
  // the second line.
  c.be->ExtendedKey(platform::key::kDown);
  c.be->Key("\r");
  const std::string pos = c.Run("GAMMA.MPC");
  EXPECT_NE(c.con->ScreenText().find("Data File Name ? "), std::string::npos);
  EXPECT_EQ(pos, "alpha.POS");  // named after the file as it is spelled on disc
  EXPECT_TRUE(std::filesystem::exists(c.dir / "alpha.POS"));
  EXPECT_EQ(c.header[0].substr(0, 36), "1 Topocentric Observations of alpha ");
  EXPECT_EQ(c.header[2].size(), 48u);
  EXPECT_EQ(c.opt.EquatorialCoords, -1);
  EXPECT_EQ(c.opt.ApparentCoords, 0);
  EXPECT_EQ(c.settings.Report.Optical, 1);
}

TEST(SelectObservationFile, TypedNamesAndEsc) {
  Chooser c;
  // A name that does not exist sends the user back to the list; a single
  // character with Enter takes the highlighted entry; Esc leaves all as it was.
  c.be->Type("NOSUCH\r");
  c.be->Type("B\r");
  EXPECT_EQ(c.Run("BETA.MPC"), "BETA.POS");
  EXPECT_EQ(c.cancel, 0);
  Chooser d;
  d.be->Key("\x1b");
  EXPECT_EQ(d.Run("BETA.MPC"), "BETA.MPC");
  EXPECT_EQ(d.cancel, -1);
  EXPECT_EQ(d.opt.EquatorialCoords, 0);
}

// An import that cannot write its files leaves the positions file in use
// and the options as they were, and says why.
TEST(SelectObservationFile, AFailedImportKeepsThePositionsFileInUse) {
  Chooser c;
  c.dir.Write("OLD.POS", "1 Topocentric Observations of OLD\n");
  c.be->Type("BETA\r");
  std::string name = "OLD.POS";
  {
    DiskFull full(0);
    SelectObservationFile(*c.con, ".MPC", 5, 1, name, c.header, c.cancel, c.opt, c.settings);
  }
  EXPECT_EQ(name, "OLD.POS");
  EXPECT_EQ(c.cancel, 0);
  EXPECT_FALSE(c.settings.Report.Written);
  EXPECT_EQ(c.opt.EquatorialCoords, 0);
  EXPECT_EQ(c.header[0].substr(0, 34), "1 Topocentric Observations of OLD ");
  ASSERT_FALSE(c.settings.Report.Messages.empty());
  EXPECT_NE(c.settings.Report.Messages.back().find("BETA.POS, BETA.MAG cannot be written"), std::string::npos)
      << c.settings.Report.Messages.back();
  EXPECT_FALSE(std::filesystem::exists(c.dir / "BETA.POS"));
}

TEST(SelectObservationFile, ListLimits) {
  // Fewer than 20 names: up from the first entry stays at the first; down
  // from the last wraps to the first.
  int32_t top = 0, sel = -1;
  ClampSelection(4, top, sel);
  EXPECT_EQ(top, 0);
  EXPECT_EQ(sel, 0);
  top = 0, sel = 5;
  ClampSelection(4, top, sel);
  EXPECT_EQ(sel, 0);
  // A long list: up from the first entry goes to the last page.
  top = 0, sel = -1;
  ClampSelection(100, top, sel);
  EXPECT_EQ(top, 81);
  EXPECT_EQ(sel, 100);
}

TEST(SelectObservationFile, NamesOfAnyLengthAndANoteForAMissingOne) {
  // A long name typed whole (with its extension in any case) and a short
  // one are taken; a name that is missing is said so below the menu.
  Chooser c;
  c.dir.Write("golevka_all.mpc", kRecord + "\n");
  c.dir.Write("A.MPC", kRecord + "\n");
  c.be->Type("NOSUCH\r");
  c.be->Type("golevka_all.mpc\r");
  EXPECT_EQ(c.Run("BETA.MPC"), "golevka_all.POS");
  EXPECT_NE(c.con->RowText(32).find("NOSUCH.MPC not found"), std::string::npos) << c.con->RowText(32);
  EXPECT_TRUE(std::filesystem::exists(c.dir / "golevka_all.POS"));
  Chooser d;
  d.dir.Write("A.MPC", kRecord + "\n");
  d.be->Type("A\r");  // one character: the highlighted entry
  d.be->Type("A.MPC\r");
  EXPECT_EQ(d.Run("A.MPC"), "A.POS");

  // A name longer than the prompt's row leaves room for is taken whole, as
  // the options menu asks for it (F line, row 28): never cut to another
  // file's name.
  Chooser e;
  const std::string stem = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
  e.dir.Write(stem + ".MPC", kRecord + "\n");
  e.dir.Write(stem + "6789.MPC", kRecord + "\n" + kRecord + "\n");
  e.be->Type(stem + "6789.MPC\r");
  std::string name = "BETA.MPC";
  SelectObservationFile(*e.con, ".MPC", 28, 26, name, e.header, e.cancel, e.opt, e.settings);
  EXPECT_EQ(name, stem + "6789.POS");
  EXPECT_EQ(e.settings.Report.Optical, 2);
  EXPECT_FALSE(std::filesystem::exists(e.dir / (stem + ".POS")));
  // One whose files could not be written through their temporaries (the
  // name and ".tmpset" beyond 255 bytes), and one longer than any file
  // name, are refused with a note, not taken or cut; the longest name taken
  // is imported.
  Chooser f;
  f.dir.Write(std::string(245, 'B') + ".MPC", kRecord + "\n");  // 249 characters
  f.be->Type(std::string(245, 'B') + "\r");
  f.be->Type(std::string(300, 'B') + "\r");
  f.be->Key("\x1b");
  EXPECT_EQ(f.Run("BETA.MPC"), "BETA.MPC");
  EXPECT_EQ(f.cancel, -1);
  EXPECT_NE(f.con->RowText(32).find("A name of over 248 characters"), std::string::npos)
      << f.con->RowText(32);
  Chooser g;
  const std::string longest = std::string(244, 'C');
  g.dir.Write(longest + ".MPC", kRecord + "\n");
  g.be->Type(longest + "\r");
  EXPECT_EQ(g.Run("BETA.MPC"), longest + ".POS");
  EXPECT_TRUE(g.settings.Report.Written);
  EXPECT_TRUE(std::filesystem::exists(g.dir / (longest + ".POS")));

  // The list and the options line show a long name by its start and its
  // extension.
  const struct {
    const char* name;
    size_t room;
    const char* list;
    const char* line;
  } cases[] = {
      {"GOLEVKA_ALL.MPC", 14, "GOLEVKA~.MPC", "GOLEVKA_A~.MPC"},
      {"BETA.MPC", 14, "BETA.MPC", "BETA.MPC"},
      {"A_VERY_LONG_NAME_WITHOUT_POINT", 10, "A_VERY_LONG~", "A_VERY_LO~"},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(ListCell(k.name), k.list) << k.name;
    EXPECT_EQ(FittedName(k.name, k.room), k.line) << k.name;
  }
}
