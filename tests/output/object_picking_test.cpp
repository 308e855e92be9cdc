// Finding bodies in the graphic window: by the clicked pixel, and by a
// typed name with the window's pointer put on them.
#include "output/object_picking.h"

#include <gtest/gtest.h>

#include "tests/output/menu_fixture.h"

namespace {

TEST(PickBody, TheFirstBodyWithinTwoPixelsIsPicked) {
  MenuFixture f;
  f.opt.ContinuousMotion = -1;  // no panel, no wait
  f.bodies.CentreBody = 3;
  f.DrawnAt(2, 100, 100);
  f.DrawnAt(6, 101, 99);
  GraphicMenuSession s = f.Session();
  struct Row {
    int32_t x, y, found, body;
  };
  // Body 2 is first in the table and wins where both are within reach; 3
  // pixels off is too far.
  const Row rows[] = {{100, 100, -1, 2}, {102, 102, -1, 2}, {103, 100, -1, 6},
                      {103, 103, 0, -1}, {97, 100, 0, -1}};
  for (const Row& r : rows) {
    int32_t found = 0, row = 20;
    f.g.TrackedBody = -1;
    PickBodyAtPoint(s.Panels(), f.g, f.bodies, 149.6, 10, r.x, r.y, row, 92, found, {1, 0, 0},
                    s.PanelTables());
    EXPECT_EQ(found, r.found) << r.x << "," << r.y;
    EXPECT_EQ(f.g.TrackedBody, r.body) << r.x << "," << r.y;
  }
  // A view that follows a body keeps following it.
  f.opt.PickedBodyView = -1;
  f.g.TrackedBody = 7;
  int32_t found = 0, row = 20;
  PickBodyAtPoint(s.Panels(), f.g, f.bodies, 149.6, 10, 100, 100, row, 92, found, {1, 0, 0},
                  s.PanelTables());
  EXPECT_EQ(found, -1);
  EXPECT_EQ(f.g.TrackedBody, 7);
}

TEST(LocateByName, APartOfABodysNameFindsItBeforeAnyStar) {
  MenuFixture f;
  f.bodies.BodyName[4] = "Mars";
  f.bodies.BodyName[8] = "Marsden";
  f.bodies.BodyName[9] = "Ceres";
  f.DrawnAt(4, 200, 100);
  f.DrawnAt(9, 900, 50);  // beyond the right edge
  f.g.HighlightConstellation = 7;
  struct Row {
    std::string typed, text;
    int32_t kind, found, placed, x, y;
  };
  // A body outside the window puts the pointer just beyond the corner;
  // without a star library nothing else is found and the pointer stays.
  const Row rows[] = {{" mar ", "MAR", 1, 4, -1, 200, 100},
                      {"ceres", "CERES", 1, 9, 0, 722, 434},
                      {"Vega", "VEGA", 0, 0, 0, 722, 434}};
  for (const Row& r : rows) {
    std::string text = r.typed;
    const LocatedObject l = LocateByName(f.g, f.opt, f.bodies, 10, text);
    EXPECT_EQ(text, r.text);
    EXPECT_EQ(l.kind, r.kind) << r.typed;
    EXPECT_EQ(l.found, r.found) << r.typed;
    EXPECT_EQ(l.placed, r.placed) << r.typed;
    EXPECT_EQ(platform::MouseOverX(), r.x) << r.typed;
    EXPECT_EQ(platform::MouseOverY(), r.y) << r.typed;
    EXPECT_EQ(f.g.HighlightConstellation, 0) << "cleared by every search";
  }
}

TEST(LocateByName, AHiddenBodyFoundIsShownAgain) {
  MenuFixture f;
  f.bodies.BodyName[4] = "Mars";
  f.bodies.BodyName[5] = "Jupiter";
  f.bodies.ShownFlag[4] = f.bodies.ShownFlag[5] = 0;
  f.opt.HidePlanets = -1;
  std::string text = "mars";
  LocateByName(f.g, f.opt, f.bodies, 10, text);
  EXPECT_EQ(f.bodies.ShownFlag[4], -1);
  EXPECT_EQ(f.opt.HidePlanets, -1) << "Jupiter is still hidden";
  text = "jup";
  LocateByName(f.g, f.opt, f.bodies, 10, text);
  EXPECT_EQ(f.bodies.ShownFlag[5], -1);
  EXPECT_EQ(f.opt.HidePlanets, 0);
}

}  // namespace
