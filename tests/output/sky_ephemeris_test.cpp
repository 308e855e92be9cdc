#include "output/sky_ephemeris.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>

#include "common/number_text.h"
#include "engine/observer.h"
#include "engine/time_scales.h"
#include "listing_fixture.h"

namespace {

constexpr double kDeg = 57.29577951308232;

class SkyEphemeris : public ::testing::Test {
 protected:
  std::vector<SkyRow> Rows(Ext time = 9000.25L, int32_t fileMode = 0, int32_t newFiles = 0) {
    std::vector<SkyRow> rows;
    WriteSkyEphemeris(f.ctx, newFiles, fileMode, f.n, time, f.X, f.Y, f.Z, f.D, f.VX, f.VY, f.VZ,
                      "   2024/08/22", "18:00:00", &rows);
    return rows;
  }
  const SkyRow& Row(const std::vector<SkyRow>& rows, int32_t i) {
    for (const auto& r : rows)
      if (r.index == i) return r;
    ADD_FAILURE() << "no row for body " << i;
    return rows.front();
  }
  // Adds a body at distance dist (Gm) from the Earth in direction (ra, dec).
  void PlaceFromEarth(int32_t i, double ra, double dec, double dist) {
    f.X[i] = f.X[1] + dist * std::cos(dec) * std::cos(ra);
    f.Y[i] = f.Y[1] + dist * std::cos(dec) * std::sin(ra);
    f.Z[i] = f.Z[1] + dist * std::sin(dec);
    f.V[i] = f.V[1];
  }
  ListingFixture f;
};

// Azimuth (from the south through the west) and altitude against ERFA's
// (from the north through the east), over a grid of hour angles and
// declinations at two latitudes.
TEST_F(SkyEphemeris, HorizontalCoordinatesAgainstErfa) {
  f.opt.Horizon = f.opt.Geocentric = f.opt.Topocentric = -1;
  std::vector<std::pair<double, double>> grid;
  for (int h = -180; h <= 180; h += 15)
    for (int d = -85; d <= 85; d += 17) grid.emplace_back(h / kDeg, d / kDeg);
  f.n = static_cast<int32_t>(grid.size()) + 6;
  f.bodies.Resize(f.n + 5);
  f.SetStates(0);
  f.X.resize(f.n + 3);
  f.Y.resize(f.n + 3);
  f.Z.resize(f.n + 3);
  f.V.resize(f.n + 3);
  for (double lat : {45.5, -33.9}) {
    f.site.SiteLatitude = lat / kDeg;
    double p[3], v[3], u[3];
    ObserverPosition(f.opt, f.run, f.site, f.frame, 9000.25L, f.site.SiteHeight, p[0], p[1], p[2],
                     v[0], v[1], v[2], u[0], u[1], u[2]);
    const double lst = f.run.LocalSiderealAngle;
    for (size_t k = 0; k < grid.size(); ++k) {
      const auto i = static_cast<int32_t>(k) + 7;
      f.bodies.BodyName[i] = "Grid";
      f.bodies.HiddenFlag[i] = -1;
      PlaceFromEarth(i, lst - grid[k].first, grid[k].second, 1e6);
    }
    f.X[f.n + 2] = f.X[1];
    f.Y[f.n + 2] = f.Y[1];
    f.Z[f.n + 2] = f.Z[1];
    f.Fill();
    const auto rows = Rows();
    for (size_t k = 0; k < grid.size(); ++k) {
      const SkyRow& r = Row(rows, static_cast<int32_t>(k) + 7);
      double az, el;
      eraHd2ae(r.hourAngle, r.b0, f.site.SiteLatitude, &az, &el);
      // Direction from the observer on the Earth's surface, 1e6 Gm away.
      EXPECT_LE(std::fabs(r.hourAngle), M_PI);
      EXPECT_NEAR(std::remainder(r.hourAngle - grid[k].first, 2 * M_PI), 0, 1e-6) << k;
      EXPECT_NEAR(r.b, el, 1e-12) << k;
      if (std::cos(el) > 1e-6) {
        const double ours = r.a < 0 ? r.a + 2 * M_PI : r.a;
        EXPECT_NEAR(std::remainder(ours - (az + M_PI), 2 * M_PI), 0, 1e-9) << k;
      }
    }
  }
}

// The rates of the two angles and the position angle of the motion
// against finite differences of the angles between two nearby epochs.
TEST_F(SkyEphemeris, RatesAgainstFiniteDifferences) {
  for (int32_t geo : {0, -1}) {
    f.opt.Geocentric = geo;
    const double dt = 1e-4;
    f.SetStates(-dt);
    const auto before = Rows();
    f.SetStates(dt);
    const auto after = Rows();
    f.SetStates(0);
    const auto now = Rows();
    for (const SkyRow& r : now) {
      const SkyRow& b = Row(before, r.index);
      const SkyRow& a = Row(after, r.index);
      const double scale = (r.degreeRates ? 1.0 : 3600.0) * kDeg / 24;  // rad/day -> rate unit
      const double da = std::remainder(a.a0 - b.a0, 2 * M_PI) / (2 * dt);
      const double db = (a.b0 - b.b0) / (2 * dt);
      SCOPED_TRACE(r.index);
      EXPECT_NEAR(r.Va, da * scale, 1e-5 * std::max(1.0, std::fabs(r.Va)));
      EXPECT_NEAR(r.Vb, db * scale, 1e-5 * std::max(1.0, std::fabs(r.Vb)));
      const double pa = std::atan2(da * std::cos(r.b0), db) * kDeg;
      EXPECT_NEAR(std::remainder(r.PA - pa, 360.0), 0, 1e-3);
    }
    // The observing body has no row; the Moon's rates are in degrees per hour.
    EXPECT_EQ(now.size(), 6u);
    for (const SkyRow& r : now) EXPECT_NE(r.index, geo != 0 ? 1 : 0);
    if (geo != 0) {
      EXPECT_TRUE(Row(now, 2).degreeRates);
    }
  }
}

TEST_F(SkyEphemeris, GmRowsAreMeasuredFromTheEarth) {
  f.opt.LightTime = -1;
  f.X[f.n + 2] += 0.01;  // the observer entry differs from the Earth
  const auto rows = Rows();
  const SkyRow& moon = Row(rows, 2);
  EXPECT_TRUE(moon.gmRow);
  EXPECT_DOUBLE_EQ(moon.dx, f.X[2] - f.X[f.n + 2]);
  EXPECT_DOUBLE_EQ(moon.D, f.D[2]);
  f.opt.LightTime = 0;
  EXPECT_DOUBLE_EQ(Row(Rows(), 2).dx, f.X[2] - f.X[1]);
  const SkyRow& mars = Row(rows, 3);
  EXPECT_FALSE(mars.gmRow);
  EXPECT_DOUBLE_EQ(mars.D, f.D[3] / static_cast<double>(f.model.AuInGm));
}

double Seconds(const std::string& hms) {
  return std::stoi(hms.substr(0, 2)) * 3600 + std::stoi(hms.substr(3, 2)) * 60 +
         std::stoi(hms.substr(6, 2));
}

// Rise, transit and set of a fixed star against the closed form with the
// dip of the horizon and the refraction at the horizon.
TEST_F(SkyEphemeris, RiseAndSetOfAStarAgainstClosedForm) {
  f.opt.Horizon = f.opt.Geocentric = f.opt.Topocentric = -1;
  f.opt.RefractRiseSet = -1;
  const Ext time = 9000.25L;
  const double lon = f.site.SiteLongitude, phi = f.site.SiteLatitude;
  const double dip = std::acos(6378 / (6378 + 1e6 * f.site.SiteHeight));
  const double h0 = -(dip + 0.00989);
  const double omega = 6.300388098985;
  for (double dec : {-20.0, 0.0, 35.0}) {
    for (double ra : {0.5, 2.0, 4.0}) {
      f.SetStates(0);
      PlaceFromEarth(4, ra, dec / kDeg, 1e8);
      f.Fill();
      const SkyRow r = Row(Rows(time), 4);
      // Zone time of the site: its longitude rounded to whole hours.
      const double zone = std::floor(12 * lon / M_PI + 0.5) / 24;
      // Time of day (s, UT = TT here) when the mean sidereal angle reaches theta.
      auto at = [&](double theta) {
        const double t = static_cast<double>(time) +
                         std::remainder(theta - SiderealTime(static_cast<double>(time), lon),
                                        2 * M_PI) / omega;
        return std::fmod(t + 0.5 + zone, 1.0) * 86400;
      };
      const double cosH0 =
          (std::sin(h0) - std::sin(phi) * std::sin(dec / kDeg)) / (std::cos(phi) * std::cos(dec / kDeg));
      const double H0 = std::acos(cosH0);
      auto near = [](double a, double b) { return std::fabs(std::remainder(a - b, 86400.0)); };
      SCOPED_TRACE(testing::Message() << "dec " << dec << " ra " << ra);
      // The listing lowers the event to first order in the dip and refraction
      // (about 11 s short of the exact crossing at declination 35 degrees);
      // leaving either out would shift it by minutes.
      EXPECT_LT(near(Seconds(r.riseTimeText), at(ra - H0)), 15.0) << r.riseTimeText;
      EXPECT_LT(near(Seconds(r.setTimeText), at(ra + H0)), 15.0) << r.setTimeText;
      EXPECT_LT(near(Seconds(r.transitTimeText), at(ra)), 1.0) << r.transitTimeText;
      // Azimuth at rise: cos A_N = (sin dec - sin phi sin h0) / (cos phi cos h0), east of north.
      const double azN = std::acos((std::sin(dec / kDeg) - std::sin(phi) * std::sin(h0)) /
                                   (std::cos(phi) * std::cos(h0))) * kDeg;
      // (suite azimuths count from the south through the west).
      EXPECT_NEAR(std::stod(r.riseAzText), azN + 180, 0.15);
      EXPECT_NEAR(std::stod(r.setAzText), 180 - azN, 0.15);
    }
  }
  // A star that never sets: blank rise and set, a transit all the same.
  f.SetStates(0);
  PlaceFromEarth(4, 1.0, 80 / kDeg, 1e8);
  f.Fill();
  const SkyRow r = Row(Rows(time), 4);
  EXPECT_EQ(r.riseText, "     ");
  EXPECT_EQ(r.setAzText, "      ");
  EXPECT_EQ(r.transitAltText.size(), 9u);
  EXPECT_NEAR(std::stod(r.transitAltText), 90 - (45.5 - 80), 0.01);
}

TEST_F(SkyEphemeris, ConsoleColumns) {
  TextScreen screen(120, 40);
  f.ctx.console = &screen;
  f.opt.Geocentric = -1;
  f.bodies.ConsolePalette[0] = -1;
  f.Fill();
  Rows();
  EXPECT_EQ(screen.RowText(5),
            "Body        RA (h m s)     Decl (\xF8 ' \")    True D (AU)  Vra (\"/h) Vdec   Ang (\xF8)");
  EXPECT_EQ(screen.Text(6, 1, 11), "Sun        ");
  EXPECT_EQ(screen.At(6, 1).bg, 0);
  EXPECT_EQ(screen.At(6, 12).bg, 1);
  // Moon: Gm distance with its tag; its rates in degrees per hour with the tag.
  EXPECT_EQ(screen.Text(7, 55, 56), "Gm");
  EXPECT_EQ(screen.Text(7, 72, 74), "\xF8/h");
  EXPECT_EQ(screen.At(7, 72).bg, 1);
  // Sexagesimal fields at their columns: RA 12-24, Dec 27-39, D 42-54, PA 75-80.
  const std::string mars = screen.RowText(8);
  EXPECT_EQ(mars[13], ' ');
  EXPECT_EQ(mars[16], ' ');
  EXPECT_EQ(mars[19], '.');
  EXPECT_TRUE(mars[26] == '+' || mars[26] == '-');
  EXPECT_EQ(mars[35], '.');
  EXPECT_EQ(mars[45], '.');
  EXPECT_EQ(mars[78], '.');
  EXPECT_EQ(mars.size(), 80u);
}

// Horizontal rows on the console: elongations, phase, magnitude and the
// times; colour 8 below the horizon, 7 in daylight; without azimuth and
// altitude when the magnitudes are seen from the centre body.
TEST_F(SkyEphemeris, HorizonConsoleRows) {
  TextScreen screen(120, 40);
  f.ctx.console = &screen;
  f.opt.Horizon = f.opt.Geocentric = f.opt.Topocentric = -1;
  f.bodies.CentreBody = 1;
  f.Fill();
  const auto rows = Rows();
  EXPECT_EQ(screen.RowText(5).substr(0, 30), "Body        Azim  (\xF8)  alt    ");
  const SkyRow& sun = Row(rows, 0);
  for (const SkyRow& r : rows) {
    const int line = 6 + (r.index == 0 ? 0 : r.index - 1);  // the Earth has no row
    SCOPED_TRACE(r.index);
    int want = 14;
    if (r.b < 0)
      want = 8;
    else if (sun.b > -0.1 && r.index != 0 && r.index != 2)
      want = 7;
    EXPECT_EQ(screen.At(line, 60).fg, want);
    EXPECT_EQ(screen.Text(line, 12, 18), FormatUsing("###.###", (r.a < 0 ? r.a + 2 * M_PI : r.a) * kDeg));
    EXPECT_NE(screen.RowText(line).find(r.transitShortText), std::string::npos);
  }
  f.opt.Planetocentric = -1;
  TextScreen planeto(120, 40);
  f.ctx.console = &planeto;
  Rows();
  // Name, then the elongations at once.
  EXPECT_EQ(planeto.Text(8, 12, 19), FormatUsing("####.#  ", Row(rows, 3).elongation));
}

}  // namespace
