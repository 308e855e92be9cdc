// The central line of the total solar eclipse of 2024 April 8 from DE405
// positions of the Sun, the Earth and the Moon, against the published point
// of greatest eclipse.
#include <gtest/gtest.h>

#include <erfa.h>

#include <cmath>

#include "data/ephemeris/de405_table.h"
#include "engine/ground_paths.h"

namespace {

TEST(EclipseGroundPath, GreatestEclipseOf2024April8) {
  De405Table table;
  if (!table.Open()) GTEST_SKIP() << table.Error();
  // Greatest eclipse 18:18:29 TT (Delta T 69 s, 18:17:20 UT) at 25 deg
  // 17.4' N, 104 deg 08.3' W (published Besselian-element solution).
  const double jdTT = 2460408.5 + (18 + 18 / 60.0 + 29 / 3600.0) / 24;
  const double deltaT = 69.2 / 86400;
  const long double c = 299792.458L * 86400;  // km per day
  long double e[3], ev[3], m[3], mv[3], s[3], sv[3];
  ASSERT_TRUE(table.State(De405Table::Earth, jdTT, e, ev));
  // Positions at the emission time of the light reaching the ground.
  ASSERT_TRUE(table.State(De405Table::Moon, jdTT, m, mv));
  const long double lm = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]) / c;
  long double e2[3], ev2[3];
  ASSERT_TRUE(table.State(De405Table::Moon, jdTT - lm, m, mv));
  ASSERT_TRUE(table.State(De405Table::Earth, jdTT - lm, e2, ev2));
  ASSERT_TRUE(table.State(De405Table::Sun, jdTT - 499.0 / 86400, s, sv));
  double rnpb[3][3];
  eraPnm06a(2400000.5, jdTT - 2400000.5, rnpb);
  std::array<double, 3> N, F;
  // Barycentric Moon and Sun minus the Earth now, in Gm, turned to the
  // true equator of date.
  N = F = {0, 0, 0};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) {
      N[i] += rnpb[i][k] * static_cast<double>((e2[k] + m[k] - e[k]) / 1e6);
      F[i] += rnpb[i][k] * static_cast<double>((s[k] - e[k]) / 1e6);
    }
  OptionFlags o;
  o.SearchConjunction = 1000;
  BodyTable b;
  b.Resize(12);
  b.CentreBody = 3;
  b.BodyRadius[3] = 0.00637814;
  const double ut = jdTT - deltaT - 2451545.0 + 0.5;
  const double eqeq = eraEe06a(2400000.5, jdTT - 2400000.5);
  FindSpotInputs in{o, b, eqeq};
  const GroundSpot g = FindSpot(in, ut, 10, 0, N, F, 0.0017374, 0.6960);
  ASSERT_TRUE(g.AxisOnEarth);
  const double wantLat = 25 + 17.4 / 60, wantLon = -(104 + 8.3 / 60);
  // Tolerance 0.01 degree (about 1 km; the point found here lies 0.001
  // degree from the published latitude and 0.006 degree from its longitude).
  EXPECT_NEAR(g.Latitude, wantLat, 0.01);
  EXPECT_NEAR(g.Longitude, wantLon, 0.01);
  // The published Sun altitude at greatest eclipse is 70 degrees; the
  // umbra, 198 km wide along the ground there, is about 188 km across the
  // axis.
  EXPECT_NEAR(g.Altitude, 69.8, 0.3);
  EXPECT_NEAR(std::fabs(g.Wmin), 188, 5);
}

}  // namespace
