#include "engine/event_file_writes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/end_of_run.h"
#include "platform/headless_console.h"
#include "run_fixture.h"
#include "tests/support/disk_full.h"

namespace {

// A disk that fills during a search: a file that cannot take a line is
// named with its cause and takes no more lines (no gap in it), other files
// go on, a file the failed write would have begun is not left empty, and
// the lines of the shown file are kept for the results page.
TEST(EventFileWrites, FailedFileTakesNoMoreLinesAndItsShownLinesAreKept) {
  TempWorkingFolder folder;
  EventFileWrites w;
  std::vector<std::string> told;
  w.Tell = [&told](const std::string& files, const std::string& why) {
    told.push_back(files + ": " + why);
  };
  StartEventFiles(w, "MINDIST.DAT");
  EXPECT_FALSE(TellEventFileFailures(w));
  ASSERT_TRUE(WriteEventText(&w, "MINDIST.DAT", "head 1\nhead 2\n", true));
  ASSERT_TRUE(WriteEventText(&w, "ECLIPSES.DAT", "head\n", true));
  {
    DiskFull full(40);
    EXPECT_TRUE(WriteEventText(&w, "MINDIST.DAT", "event one\n"));
    EXPECT_FALSE(WriteEventText(&w, "MINDIST.DAT", "event two, too long for the disk\n"));
    EXPECT_TRUE(WriteEventText(&w, "ECLIPSES.DAT", "e\n"));
    EXPECT_FALSE(WriteEventText(&w, "MINDIST.DAT", "ev 3\n"));  // would fit, after a gap
    EXPECT_FALSE(WriteEventText(&w, "SuMo00091.OCC", std::string(50, 'p') + "\n"));
  }
  EXPECT_EQ(ReadWholeFile("MINDIST.DAT"), "head 1\nhead 2\nevent one\n");
  EXPECT_EQ(ReadWholeFile("ECLIPSES.DAT"), "head\ne\n");
  EXPECT_FALSE(std::filesystem::exists("SuMo00091.OCC"));
  EXPECT_FALSE(w.ShownFileOld);
  EXPECT_EQ(w.ShownLines, (std::vector<std::string>{"event two, too long for the disk", "ev 3"}));
  EXPECT_TRUE(TellEventFileFailures(w));
  EXPECT_EQ(told, std::vector<std::string>{"MINDIST.DAT, SuMo00091.OCC: File too large"});

  // A new run starts afresh.
  StartEventFiles(w, "MINDIST.DAT");
  EXPECT_FALSE(EventFilesFailed(w));
  EXPECT_TRUE(w.ShownLines.empty());
  EXPECT_TRUE(WriteEventText(&w, "MINDIST.DAT", "again\n"));
}

// Files that cannot be created: the shown file keeps the earlier run's
// lines, which the results page must not show, and every line of this run
// is kept; each cause is told with its files.
TEST(EventFileWrites, FilesThatCannotBeCreatedKeepTheOldOnesAndAreToldByCause) {
  TempWorkingFolder folder;
  std::ofstream("MINDIST.DAT") << "an earlier run\n";
  std::filesystem::create_directory("SuMo00091.OCC");  // a name that cannot be a file
  EventFileWrites w;
  std::vector<std::string> told;
  w.Tell = [&told](const std::string& files, const std::string& why) {
    told.push_back(files + ": " + why);
  };
  StartEventFiles(w, "MINDIST.DAT");
  EXPECT_FALSE(WriteEventText(&w, "SuMo00091.OCC", "path\n"));
  {
    DiskFull full(0);
    EXPECT_FALSE(WriteEventText(&w, "MINDIST.DAT", "header\n", true));
  }
  EXPECT_FALSE(WriteEventText(&w, "MINDIST.DAT", "event\n"));
  EXPECT_TRUE(TellEventFileFailures(w));
  EXPECT_EQ(told, (std::vector<std::string>{"SuMo00091.OCC: Is a directory",
                                            "MINDIST.DAT: File too large"}));
  EXPECT_EQ(ReadWholeFile("MINDIST.DAT"), "an earlier run\n");
  EXPECT_TRUE(w.ShownFileOld);
  EXPECT_EQ(w.ShownLines, (std::vector<std::string>{"header", "event"}));

  // The results page: the kept lines after those the file took.
  platform::HeadlessBackend* backend = nullptr;
  auto console = platform::MakeHeadlessConsole(backend, 108, 27);
  std::ofstream("PART.DAT") << "header\nevent 1\n";
  EXPECT_THROW(ShowEventFile(*console, "PART.DAT", 10, 27, {"event 2", "event 3"}),
               platform::InputScriptExhausted);
  EXPECT_EQ(console->RowText(1).substr(0, 6), "header");
  EXPECT_EQ(console->RowText(3).substr(0, 7), "event 2");
  EXPECT_EQ(console->RowText(4).substr(0, 7), "event 3");
  EXPECT_NE(console->RowText(5).find("Press a key to continue"), std::string::npos);
}

}  // namespace
