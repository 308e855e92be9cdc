#include "engine/end_of_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/integrate.h"
#include "platform/headless_console.h"
#include "run_fixture.h"

namespace {

// A stand-in path-map program: it notes its start, works a little and notes
// its end, so that a caller that did not wait would see no end mark.
void WriteStub() {
  std::ofstream("QUILMAR4") << "#!/bin/sh\necho started > STUB.RAN\nsleep 0.2\necho ended >> STUB.RAN\n";
  ::chmod("QUILMAR4", 0755);
}

TEST(PathMapTest, AnswerYStartsTheProgramAndWaits) {
  TempWorkingFolder folder;
  WriteStub();
  platform::HeadlessBackend* backend = nullptr;
  auto console = platform::MakeHeadlessConsole(backend, 108, 27);
  platform::SetCurrentConsole(console.get());
  backend->Type("y");
  EXPECT_TRUE(OfferPathMap(*console, 13, 108, nullptr));
  platform::SetCurrentConsole(nullptr);
  EXPECT_EQ(ReadWholeFile("STUB.RAN"), "started\nended\n");
  EXPECT_NE(console->RowText(10).find("Display Paths (Y or N) ?"), std::string::npos);
  EXPECT_EQ(console->RowText(10).find("Display"), 13u + 25 - 1);
  EXPECT_EQ(backend->LastTitle(), "ARVEN12.20");
}

TEST(PathMapTest, OtherAnswersAndAMissingProgram) {
  TempWorkingFolder folder;
  platform::HeadlessBackend* backend = nullptr;
  auto console = platform::MakeHeadlessConsole(backend, 108, 27);
  // Without the program the run goes on.
  backend->Type("Y");
  EXPECT_FALSE(OfferPathMap(*console, 0, 108, nullptr));
  // "N" does not start it.
  WriteStub();
  backend->Type("N");
  EXPECT_FALSE(OfferPathMap(*console, 0, 108, nullptr));
  EXPECT_FALSE(std::filesystem::exists("STUB.RAN"));
}

TEST(CloseApproachListTest, BodiesOfEvents) {
  BodyTable b;
  b.Resize(5);
  b.BodyName[2] = "EROS";
  b.BodyNumber[2] = 433;
  b.BodyName[4] = "APOPHIS123";
  b.BodyNumber[4] = 99942;
  std::vector<int32_t> flags = {-1, 0, -1, 0, -1, -1};
  EXPECT_EQ(CloseApproachList(b, 4, flags), "  433  EROS     \n99942  APOPHIS12\n");
}

TEST(EventListingTest, PagesAndEsc) {
  TempWorkingFolder folder;
  {
    std::ofstream out("MINDIST.DAT");
    for (int i = 1; i <= 40; ++i) out << "line " << i << "\n";
  }
  platform::HeadlessBackend* backend = nullptr;
  auto console = platform::MakeHeadlessConsole(backend, 185, 27);
  backend->Type("a");     // first page: 25 lines (TextRows - 2 + 1), then the prompt
  backend->Key("\x1b");  // second page: Esc ends the display
  ShowEventFile(*console, "MINDIST.DAT", 40, 27);
  EXPECT_EQ(backend->Pending(), 0u);
}

// A jump with a close-approach search whose hook records one event and one
// path: the listing is shown, the path map offered and started.
TEST(EndOfRunTest, JumpWithEventsOffersThePathMap) {
  TempWorkingFolder folder;
  WriteStub();
  platform::HeadlessBackend* backend = nullptr;
  auto console = platform::MakeHeadlessConsole(backend, 108, 27);
  platform::SetCurrentConsole(console.get());
  RunFixture f;
  f.Start(1);
  f.bodies.CentreBody = f.bodies.EarthIndex;
  f.options.SearchCloseApproach = 1000;
  f.run.EpochJump = -1;
  f.irun.Console = console.get();
  int calls = 0;
  f.irun.Searches.Refine = [&](IntegrationRun& r) {
    // Keys typed during the run are read by the progress display; these
    // come after the last step.
    if (++calls == 5) {
      backend->Type(" ");  // the listing's page prompt
      backend->Type("Y");  // the path-map question
    }
    if (calls != 2) return;
    std::ofstream("MINDIST.DAT", std::ios::app) << "    2     3   the event\n";
    r.Search.EventBodyFlag[3] = -1;
    r.EventCount += 1;
    r.PathWritten = -1;
  };
  const Ext t = f.Integrate(5, 0);
  platform::SetCurrentConsole(nullptr);
  EXPECT_EQ(t, 5);
  EXPECT_EQ(ReadWholeFile("CLOSAPP.LST"), "    0  JUPITER  \n");
  EXPECT_EQ(ReadWholeFile("STUB.RAN"), "started\nended\n");
  EXPECT_EQ(f.irun.EventCount, 0);
  EXPECT_EQ(console->Columns(), 108);
}

}  // namespace
