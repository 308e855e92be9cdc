/*
 * Ties the loaded star tables to the event searches and to the output passes. The searches see the
 * tables through views and pointers, so whatever replaces the tables, a load or an index build,
 * must end in ShareStarTables. An output pass calls RefreshOutputStars, which works from the
 * catalogue codes, and follows it with RotateOutputStars when the result is true. Slot 0 of the
 * direction tables belongs to the custom point; stars start at 1.
 */
#include "core/star_handover.h"

#include <cmath>

#include "core/graphic_stars.h"
#include "core/main_program.h"
#include "core/star_index.h"
#include "core/star_library.h"
#include "core/star_records.h"
#include "engine/rotations.h"
#include "engine/star_positions.h"
#include "output/star_brightness.h"

namespace {

// The span holds the address of the vector's present storage, so it must be taken again after the
// vector is swapped or reallocated.
template <class T>
std::span<const T> View(const std::vector<T>& v) {
  return {v.data(), v.size()};
}

std::span<double> Span(std::vector<double>& v) { return {v.data(), v.size()}; }

}  // namespace

void LoadStars(MainProgram& m) {
  StarLoadSetup setup;
  setup.BinFolder = m.Folders.BinFolder;
  setup.AscFolder = m.Folders.AscFolder;
  setup.CfgFolder = m.Folders.CfgFolder;
  setup.TitleLines = &m.Constants.TitleLines;
  setup.TextRows = m.Values.TextRows;
  setup.StartWidth = m.Values.StartWidth;
  LoadStarLibrary(m.Con, setup, m.Stars);
  ShareStarTables(m);
}

// The code tables go out as spans, which go stale when a load or index build swaps in new storage;
// the directions and ranks go out as pointers to the vectors themselves, which survive that.
void ShareStarTables(MainProgram& m) {
  StarCatalog& s = m.Stars;
  RunStars& r = m.SearchStars;
  r.Codes.IntX = View(s.StarIntX);
  r.Codes.IntY = View(s.StarIntY);
  r.Codes.IntZ = View(s.StarIntZ);
  r.Codes.RateX = View(s.StarRateX);
  r.Codes.RateY = View(s.StarRateY);
  r.Codes.RateZ = View(s.StarRateZ);
  r.Codes.DistCode = View(s.StarDistCode);
  r.Codes.Order = View(s.StarOrder);
  r.Codes.FirstStar = 1;  // the searches bring every star to date, drawn or not
  r.StarCount = s.StarCount;
  r.DirX = &s.StarDirX;
  r.DirY = &s.StarDirY;
  r.DirZ = &s.StarDirZ;
  s.StarSortRank.assign(static_cast<size_t>(s.StarCount) + 2, 0);
  r.SortRank = &s.StarSortRank;
  m.Integration.Stars = &r;

  if (!m.Searches) return;
  EventStars& e = m.Searches->Stars;
  const size_t n = static_cast<size_t>(s.StarCount) + 2;
  e.RecordNumber.assign(s.StarRecordNumber.begin(), s.StarRecordNumber.end());
  e.ScaleCode.assign(s.StarScaleCode.begin(), s.StarScaleCode.end());
  e.MagCode.assign(s.StarMagCode.begin(), s.StarMagCode.end());
  e.Label.assign(n, "");
  const std::string blank(kStarTextBytes, ' ');
  for (size_t j = 1; j + 1 < n && j < s.StarInfoWord.size(); ++j) {
    const int32_t w = s.StarInfoWord[j];
    // The info word is name x 2097152 + class x 8192 + designation, as ReadStarLibrary packs it:
    // 10510343 gives name 5 and designation 7, with class 3 between them.
    const size_t name = static_cast<size_t>(w / 2097152), desig = static_cast<size_t>(w % 8192);
    const std::string& d = desig != 0 && desig < s.StarDesigs.size() ? s.StarDesigs[desig] : blank;
    const std::string& t = name != 0 && name < s.StarNames.size() ? s.StarNames[name] : blank;
    e.Label[j] = d + " " + t;
  }
}

void PrepareStarIndex(MainProgram& m) {
  BuildStarIndex(m.Stars, m.Options.StarsShown);
  ShareStarTables(m);
}

void PrepareStarSearch(MainProgram& m) {
  StarCatalog& s = m.Stars;
  const auto& p = m.Integration.CustomPointDir;
  m.SearchStars.CustomPoint = p;
  if (!s.StarDirX.empty()) {
    s.StarDirX[0] = p[0];
    s.StarDirY[0] = p[1];
    s.StarDirZ[0] = p[2];
  }
  s.StarSortRank.assign(static_cast<size_t>(s.StarCount) + 2, 0);
  m.SearchStars.Codes.FirstStar = 1;
  // Building or releasing the index swaps the storage of StarOrder, so the view is renewed here.
  m.SearchStars.Codes.Order = View(s.StarOrder);
}

bool RefreshOutputStars(MainProgram& m) {
  const OptionFlags& o = m.Options;
  StarCatalog& s = m.Stars;
  if (o.StarsShown == 0) return false;
  // With the graphic window on, the stars of its brightness level are those
  // drawn. Stars that the window has just begun to draw (a zoom, a brighter
  // setting) or boundaries just switched on are brought to date even when
  // continuous motion would skip this pass: they have no direction yet.
  const bool boundaries = m.Graphic.ConstellationBoundaries != 0;
  bool behind = false;
  if (o.GraphicWindow != 0) {
    ConnectSkyObjects(m);
    const int32_t first = FirstDrawnStar(m.Graphic);
    // The order runs from faintest to brightest, so a smaller first position draws more stars:
    // going from 900 to 400 adds positions 400 to 899, which the last pass left out.
    behind = first < s.FirstStar || (boundaries && !s.BoundaryDirsMade);
  }
  if (o.ContinuousMotion != 0 && o.StarsRefresh == 0 && !behind) return false;
  if (o.GraphicWindow != 0) s.FirstStar = FirstDrawnStar(m.Graphic);
  // The stars drawn; the searches keep their own first star (every star).
  StarCodes codes = m.SearchStars.Codes;
  codes.FirstStar = s.FirstStar;
  UpdateStarPositions(o, codes, s.StarCount, m.T, 0, Span(s.StarDirX), Span(s.StarDirY),
                      Span(s.StarDirZ));
  // The observer's velocity over the speed of light is added to the unit direction and the sum
  // brought back to length 1. A velocity of 1e-4 of light speed across the line of sight shifts a
  // star by about 1e-4 radians.
  if (o.Aberration != 0) {
    const double c = static_cast<double>(m.Model.LightSpeed);
    const double ax = m.ObserverMotionX[0] / c, ay = m.ObserverMotionY[0] / c,
                 az = m.ObserverMotionZ[0] / c;
    for (int32_t p = std::max(s.FirstStar, 1); p <= s.StarCount; ++p) {
      if (static_cast<size_t>(p) >= s.StarOrder.size()) break;
      const int32_t k = s.StarOrder[p];
      const double x = s.StarDirX[k] + ax, y = s.StarDirY[k] + ay, z = s.StarDirZ[k] + az;
      const double r = std::sqrt(x * x + y * y + z * z);
      s.StarDirX[k] = x / r;
      s.StarDirY[k] = y / r;
      s.StarDirZ[k] = z / r;
    }
  }
  if (boundaries) {
    // Taken afresh from the codes at each refresh, because RotateOutputStars turns these
    // directions in place and the turns would otherwise add up.
    for (int32_t p = 1; p <= s.BoundaryPointCount; ++p) {
      s.BoundaryDirX[p] = s.BoundaryCodeX[p] * 5e-10;
      s.BoundaryDirY[p] = s.BoundaryCodeY[p] * 5e-10;
      s.BoundaryDirZ[p] = s.BoundaryCodeZ[p] * 5e-10;
    }
    s.BoundaryDirsMade = true;
  }
  return true;
}

// Call once after each refresh that returned true: the directions are overwritten by their turned
// values, so a second call would turn them twice.
void RotateOutputStars(MainProgram& m) {
  OptionFlags& o = m.Options;
  StarCatalog& s = m.Stars;
  RotateStarListForward(m.Frame, View(s.StarOrder), s.FirstStar, s.StarCount, Span(s.StarDirX),
                        Span(s.StarDirY), Span(s.StarDirZ), o.Ecliptic);
  o.StarsRefresh = 0;
  if (m.Graphic.ConstellationBoundaries != 0)
    RotateBoundaryForward(m.Frame, s.BoundaryPointCount, Span(s.BoundaryDirX),
                          Span(s.BoundaryDirY), Span(s.BoundaryDirZ), o.Ecliptic);
}
