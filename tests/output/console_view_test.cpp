#include "output/console_view.h"

#include <gtest/gtest.h>

#include "listing_fixture.h"
#include "output/state_vectors.h"
#include "platform/headless_console.h"

namespace {

// The orthogonal listing and the status header on the platform console of
// the main program's width: the status rows fill the screen to its last
// column without wrapping into the next row.
TEST(ConsoleView, ListingOnThePlatformConsole) {
  platform::HeadlessBackend* backend = nullptr;
  auto console = platform::MakeHeadlessConsole(backend, 108, 27);
  ConsoleView view(*console);
  ListingFixture f;
  f.ctx.console = &view;
  f.opt.Orthogonal = -1;
  int32_t newFiles = 0;
  WriteStateVectors(f.ctx, 0, 1.0, f.labels, newFiles, f.n, 9000.25L, 0.0, f.X, f.Y, f.Z, f.D,
                    f.VX, f.VY, f.VZ);
  ShowStatusHeader(view, f.opt, f.bodies, f.site, f.out.Header, 3, f.opt.Orthogonal, 0, 0, 0, 0,
                   -1, 0, "DEMO.QVX");
  console->SelectBuffers(console->DrawingBuffer(), console->DrawingBuffer());
  EXPECT_EQ(console->CellAt(1, 108).bg, 2);
  EXPECT_EQ(console->RowText(2).substr(54, 3), "JD:");
  EXPECT_EQ(console->RowText(3).substr(0, 6), "DE431S");
  EXPECT_EQ(console->RowText(3).substr(49, 4), "DEMO");
  EXPECT_EQ(console->RowText(6).substr(0, 5), "Earth");
  EXPECT_EQ(console->RowText(1).substr(4, 12), "Heliocentric");
}

}  // namespace
