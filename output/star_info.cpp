/*
 * Prints one star's record from the sky tables as a column of text, then its direction, and blanks
 * the column again. The star number indexes the per-star tables directly, while the designation,
 * spectral class and name are reached through fields packed into its label code. Lookups by At and
 * TextAt give zero or an empty string outside a table, so a short table leaves a gap in the panel
 * instead of stopping it.
 */
#include "output/star_info.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/number_text.h"
#include "engine/elementary.h"
#include "output/info_panels.h"
#include "output/graphic_coord.h"
#include "platform/console.h"

namespace {

constexpr int32_t kPanelWidth = 22;

template <class T>
T At(std::span<const T> t, int64_t i) {
  return i >= 0 && static_cast<size_t>(i) < t.size() ? t[static_cast<size_t>(i)] : T{};
}

std::string TextAt(std::span<const std::string> t, int64_t i) {
  return i >= 0 && static_cast<size_t>(i) < t.size() ? t[static_cast<size_t>(i)] : std::string();
}

void BlankRows(platform::Console& c, int32_t from, int32_t to, int32_t column) {
  // With the panel at row 1 the line above it would be row 0; starting at 1 then leaves nothing to
  // blank.
  for (int32_t r = std::max(from, 1); r <= to; ++r) c.PrintAt(r, column, std::string(kPanelWidth, ' '));
}

}  // namespace

int32_t StarClassConsoleColour(int32_t classCode) {
  // O, B, A, F, G, K, M after the unclassed 0; carbon and other classes
  // beyond M take M's colour.
  static constexpr int32_t kColours[] = {14, 9, 9, 11, 15, 14, 6, 12};
  // Ten codes share a colour: 45 gives entry 4, colour 15, and codes from 70 up all give the last
  // entry.
  return kColours[std::clamp(classCode / 10, 0, 7)];
}

void ShowStarInfo(platform::Console& c, const GraphicState& g, const OptionFlags& opt,
                  int32_t star, int32_t row, int32_t column, const Vec3& reference, Ext time,
                  int32_t textRows) {
  const SkyObjects& sky = g.Sky;
  const int32_t kind = At(sky.StarKindValue, star);
  const bool nebula = kind < 0;
  // The sign only marks a deep-sky object; the size is the catalogue distance in thousandths of a
  // parsec, 0 when there is none.
  const double d = std::abs(static_cast<double>(kind));
  const int32_t label = At(sky.StarLabelCode, star);
  // The label code holds the designation below 8192, the class in the next 256 steps and the name
  // from 2097152 up.
  const int32_t classCode = (label % 2097152) / 8192;

  if (g.FullScreen == 0) {
    c.Color(14, 1);
    BlankRows(c, row - 1, row - 1, column);
  }
  c.Color(11, 0);
  BlankRows(c, row, textRows - 2, column);

  c.Color(nebula ? 13 : 11, -1);
  c.PrintAt(row, column + 1, TextAt(sky.StarDesignationText, label % 8192));

  // Distance in parsecs: the catalogue position carried by its space motion,
  // or the catalogue distance with proper motion off.
  double r = d / 1000;
  if (opt.ProperMotionOff == 0) {
    const double t = static_cast<double>(time);
    double p2 = 0;
    const std::span<const int32_t> dir[] = {sky.StarCatalogDirX, sky.StarCatalogDirY,
                                            sky.StarCatalogDirZ};
    const std::span<const int32_t> motion[] = {sky.StarMotionX, sky.StarMotionY, sky.StarMotionZ};
    for (int k = 0; k < 3; ++k) {
      const double p = d * (At(dir[k], star) * 5e-13 + 2.5e-17 * t * At(motion[k], star));
      p2 += p * p;
    }
    r = std::sqrt(p2);
  }
  // The low ten bits count steps of 0.025 from 31, so 71 gives magnitude 1.0.
  double v = ((At(sky.StarCatalogMag, star) % 1024) - 31) * 0.025;
  if (nebula) v += 2;
  // Codes from 0 up reach only -0.775, so the lowest ones stand for fixed brighter values: 0 gives
  // -1.4, 5 (-0.65) gives -0.8.
  if (v < -0.7)
    v = -1.4;
  else if (v < -0.5)
    v = -0.8;
  // A star that has come nearer is brighter (no change without a distance).
  const double m = d > 0 && r > 0 ? 5 * std::log10(r * 1000 / d) + v : v;

  c.PrintAt(row + 1, column + 1, TextAt(sky.StarNameText, label / 2097152));
  c.Color(15, 0);
  c.PrintAt(row + 2, column + 1,
            "Library #: " + GeneralNumber(At(sky.StarLibraryNumber, star), 15) + " ");
  c.Color(StarClassConsoleColour(classCode), -1);
  c.PrintAt(row + 3, column, "m = " + FormatUsing("##.#  ", m));
  if (!nebula) c.Print("Sp.Type: " + TextAt(sky.SpectralTypeText, std::min(classCode, 80)));
  c.Color(12, 0);
  c.PrintAt(row + 4, column, "Distance= ");
  c.Color(14, 0);
  // The test is on the catalogue distance, not on the moved distance r that is printed.
  c.Print(d > 1000 ? FormatUsing("####.## pc", r) : std::string("n.a."));

  const size_t s = static_cast<size_t>(std::max(star, 0));
  const double x = s < sky.StarDirX.size() ? sky.StarDirX[s] : 0,
               y = s < sky.StarDirY.size() ? sky.StarDirY[s] : 0,
               z = s < sky.StarDirZ.size() ? sky.StarDirZ[s] : 0;
  double angle = ArcCos(x * reference[0] + y * reference[1] + z * reference[2]);
  ShowCoordinateReadout(PanelView{c, g, opt, textRows}, x, y, z, row + 3, column, 100, 0, angle, 0);
  if (opt.Topocentric != 0 && opt.Ecliptic == 0) {
    double hx, hy, hz;
    RotateToView(g, x, y, z, hx, hy, hz);
    ShowCoordinateReadout(PanelView{c, g, opt, textRows}, hx, hy, hz, row + 6, column, 100, -1, angle, 0);
  }
  // Nothing in this function waits for a key, so the wipe follows as soon as the last readout
  // returns.
  c.Color(11, 1);
  BlankRows(c, row, textRows - 2, column);
}
