// Files the user saves on a full disk: every failed write is told, and the
// file keeps what it held.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/run_setup.h"
#include "core/site_dialogs.h"
#include "core/text_toggles.h"
#include "tests/core/private_home.h"
#include "tests/support/disk_full.h"

namespace {

namespace fs = std::filesystem;

TEST(FailedWrite, EveryFileTheUserSavesIsToldAndKept) {
  ProgramOnPrivateHome p;
  p.StartModel3("2000.0101");  // the set-up writes the end-of-run files of the start epoch
  ASSERT_TRUE(p.told.empty());
  OptionMenuDialogs dialogs;
  AddSiteDialogs(*p.m, dialogs);
  // Each dialog returns to the run loop, which opens the menu again.
  auto menu = [&](const std::string& keys) {
    p.be->Type(keys);
    while (p.be->Pending() > 0) TextToggles(*p.m, dialogs);
  };
  menu("GY");  // the observer site accepted: "GEOLOC.CRD" written anew
  ASSERT_TRUE(p.told.empty());

  struct Saved {
    std::string file;  // as the notice names it
    std::string path;
  };
  const Saved saved[] = {{"ARVEN.CFG", p.home / "CFG/ARVEN.CFG"},
                         {"GEOLOC.CRD", p.home / "CFG/GEOLOC.CRD"},
                         {"DELTAT.COF", p.home / "CFG/DELTAT.COF"},
                         {"FINAL.QVF", p.work / "FINAL.QVF"},
                         {"FINAL.ELE", p.work / "FINAL.ELE"}};
  p.home.Write("CFG/DELTAT.COF", "1\n2\n3\n");
  std::vector<std::string> before;
  for (const Saved& s : saved) {
    before.push_back(TempFolder::ReadPath(s.path));
    ASSERT_FALSE(before.back().empty()) << s.file;
  }
  {
    DiskFull full;
    // "#" writes the configuration, G Y the site, D C and three Enters the
    // custom Delta-T coefficients.
    menu("#GYDC\r\r\r");
    std::string message;
    EXPECT_FALSE(WriteEndOfRunFiles(*p.m, message));
  }
  ASSERT_EQ(p.told.size(), 4u);
  EXPECT_EQ(p.told[3].title, "End-of-run files");
  EXPECT_EQ(p.told[3].text.rfind("FINAL.QVF", 0), 0u) << p.told[3].text;
  for (size_t k = 0; k < std::size(saved); ++k) {
    const std::string& file = saved[k].file;
    const size_t notice = std::min<size_t>(k, 3);
    EXPECT_NE(p.told[notice].text.find(file), std::string::npos) << p.told[notice].text;
    EXPECT_NE(p.told[notice].text.find("cannot be written"), std::string::npos);
    EXPECT_EQ(TempFolder::ReadPath(saved[k].path), before[k]) << file;
    EXPECT_FALSE(fs::exists(saved[k].path + ".tmp")) << file;
  }
}

}  // namespace
