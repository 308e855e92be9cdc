// The apparent geocentric place that the sky listing shows for Mars, checked
// against an independent chain: DE405's barycentric states read from JPL's
// own table, an iterated light time, ERFA's relativistic annual aberration
// and the IAU 2006 precession with the IAU 1980 nutation applied by ERFA
// (J2000 axes taken as the ICRF's, no frame bias). The run starts at a
// record of the DE405 set, so the program's states are DE405's own and the
// comparison measures the corrections and rotations of the output alone.

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/output_frame.h"
#include "core/run_advance.h"
#include "core/run_jump.h"
#include "core/run_setup.h"
#include "core/start_menu_loop.h"
#include "output/console_view.h"
#include "output/sky_ephemeris.h"
#include "platform/headless_console.h"
#include "tests/support/temp_folder.h"

#ifdef CORE_TESTS_WITH_DE405
#include "data/ephemeris/de405_table.h"
#endif

namespace {

// Makes a console the current one for its lifetime.
struct CurrentConsole {
  explicit CurrentConsole(platform::Console* c) { platform::SetCurrentConsole(c); }
  ~CurrentConsole() { platform::SetCurrentConsole(nullptr); }
};

// A run of the main program in a headless console of its own, in a fresh
// working folder, started from the start menu as a user types it.
struct HeadlessRun {
  TempFolder folder;
  platform::HeadlessBackend* be = nullptr;
  std::unique_ptr<platform::Console> console;
  std::unique_ptr<MainProgram> m;
  std::unique_ptr<CurrentConsole> current;

  // Model key `model`, start date `date` and tabulation step `step` (days),
  // then the run's set-up.
  ::testing::AssertionResult Start(const std::string& model, const std::string& date,
                                   const std::string& step) {
    std::filesystem::current_path(folder.Path());
    console = platform::MakeHeadlessConsole(be, 81, 27);
    m = std::make_unique<MainProgram>(*console);
    std::string message;
    if (!StartProgram(*m, "100", message)) return ::testing::AssertionFailure() << message;
    current = std::make_unique<CurrentConsole>(console.get());
    be->Type(model);
    be->Type(date + "\r");
    be->Type(step + "\r");
    if (StartMenuPass(*m) != StartMenuOutcome::kRun) return ::testing::AssertionFailure() << "no run";
    RunSetup(*m);
    return ::testing::AssertionSuccess();
  }
};

// The sky listing's row of body `index` for the run's epoch: apparent
// geocentric place in the true equator and equinox of date, time in TT.
bool ListedRow(MainProgram& m, platform::Console& console, int32_t index, SkyRow& row) {
  OptionFlags& o = m.Options;
  o.LightTime = o.Aberration = o.Precession = o.Nutation = -1;
  o.Geocentric = -1;
  o.Planetocentric = o.Topocentric = o.Ecliptic = o.Horizon = o.MeanPlane = 0;
  o.Orthogonal = o.DecimalUnits = 0;
  m.Run.DeltaTMode = 0;
  m.RefYear = 0;
  PrepareOutputFrame(m);
  BodyTable& b = m.Bodies;
  ConsoleView view(console);
  OutputContext ctx{b, o, m.Run, m.Site, m.Frame, m.Model, m.Output, &view};
  std::vector<SkyRow> rows;
  WriteSkyEphemeris(ctx, 0, 0, m.LastBody, m.T, b.OutPosX, b.OutPosY, b.OutPosZ, m.ObserverDist,
                    b.OutVelX, b.OutVelY, b.OutVelZ, "", "", &rows);
  for (const SkyRow& r : rows)
    if (r.index == index) {
      row = r;
      return true;
    }
  return false;
}

// swetest's apparent place of date of planet `planet` (its numbering) at the
// Julian date jd (TT): right ascension and declination (degrees) and their
// rates (degrees per day).
bool SwetestPlace(int planet, double jd, double& ra, double& dec, double& raRate,
                  double& decRate) {
  char command[256];
  std::snprintf(command, sizeof command,
                "swetest -bj%.9f -p%d -fadss -head -eswe -edir/usr/share/libswe/ephe 2>/dev/null",
                jd, planet);
  FILE* p = popen(command, "r");
  if (p == nullptr) return false;
  const bool got = std::fscanf(p, "%lf %lf %lf %lf", &ra, &dec, &raRate, &decRate) == 4;
  pclose(p);
  return got;
}

#ifdef CORE_TESTS_WITH_DE405

constexpr double kArcsecPerRad = 648000 / M_PI;

// The apparent right ascension and declination (radians) of Mars from the
// Earth's centre at the Julian date jd (TT, taken as TDB), in the true
// equator and equinox of date. Light deflection by the Sun is left out, as
// the suite's output model has none.
void ChainApparentPlace(const De405Table& de405, double jd, double& ra, double& dec) {
  const long double c = 299792.458L * 86400;  // km per day
  long double e[3], ev[3], s[3], sv[3], p[3], pv[3];
  ASSERT_TRUE(de405.State(De405Table::Earth, jd, e, ev));
  ASSERT_TRUE(de405.State(De405Table::Sun, jd, s, sv));
  // Light time: Mars where it was when the light left it.
  long double tau = 0;
  double q[3];
  for (int k = 0; k < 5; ++k) {
    ASSERT_TRUE(de405.State(De405Table::Mars, jd - tau, p, pv));
    long double r2 = 0;
    for (int a = 0; a < 3; ++a) {
      q[a] = static_cast<double>(p[a] - e[a]);
      r2 += (p[a] - e[a]) * (p[a] - e[a]);
    }
    tau = std::sqrt(r2) / c;
  }
  double pnat[3], v[3], rho = 0, ppr[3];
  eraPn(q, &rho, pnat);
  for (int a = 0; a < 3; ++a) {
    v[a] = static_cast<double>(ev[a] / c);
    q[a] = static_cast<double>(e[a] - s[a]);
  }
  const double sunDist = eraPm(q) / De405Table::Keyword("AU");
  const double bm1 = std::sqrt(1 - eraPdp(v, v));  // reciprocal Lorentz factor
  eraAb(pnat, v, sunDist, bm1, ppr);

  // Precession from the J2000 mean equator (no bias), then nutation.
  double eps0, psia, oma, bpa, bqa, pia, bpia, epsa, chia, za, zetaa, thetaa, pa, gam, phi, psi;
  eraP06e(2451545.0, jd - 2451545.0, &eps0, &psia, &oma, &bpa, &bqa, &pia, &bpia, &epsa, &chia,
          &za, &zetaa, &thetaa, &pa, &gam, &phi, &psi);
  double rp[3][3], rn[3][3], rnp[3][3], dpsi, deps, out[3];
  eraIr(rp);
  eraRz(-zetaa, rp);
  eraRy(thetaa, rp);
  eraRz(-za, rp);
  eraNut80(2451545.0, jd - 2451545.0, &dpsi, &deps);
  eraNumat(epsa, dpsi, deps, rn);
  eraRxr(rn, rp, rnp);
  eraRxp(rnp, ppr, out);
  eraC2s(out, &ra, &dec);
}


#endif

TEST(ApparentPlace, MarsFromTheEarthMatchesAnIndependentChainAtRecordDates) {
#ifndef CORE_TESTS_WITH_DE405
  GTEST_SKIP() << "the DE405 table is not installed";
#else
  De405Table de405;
  ASSERT_TRUE(de405.Open()) << de405.Error();
  setenv("ARVEN12DIR", (std::string(SUITE_HOME) + "/").c_str(), 1);
  // Records across the set's span, one at the close opposition of 2003.
  for (const char* date : {"1970.0101/L", "2003.0827/L", "2050.0601/L"}) {
    SCOPED_TRACE(date);
    HeadlessRun run;
    ASSERT_TRUE(run.Start("7", date, "1"));
    MainProgram* m = run.m.get();
    platform::Console* console = run.console.get();
    ASSERT_EQ(m->JumpSpan, 0);  // the record itself
    ASSERT_EQ(m->Bodies.BodyName[4].substr(0, 4), "MARS");

    // The listing's own values for the epoch.
    SkyRow listed;
    ASSERT_TRUE(ListedRow(*m, *console, 4, listed));
    const SkyRow* mars = &listed;

    double ra = 0, dec = 0;
    ChainApparentPlace(de405, 2451545.0 + static_cast<double>(m->T), ra, dec);
    const double dRa = eraAnpm(mars->a0 - ra) * std::cos(dec) * kArcsecPerRad;
    const double dDec = (mars->b0 - dec) * kArcsecPerRad;
    EXPECT_LT(std::fabs(dRa), 0.1) << "RA cos(Dec) differs by " << dRa << "\" at T " << m->T;
    EXPECT_LT(std::fabs(dDec), 0.1) << "Dec differs by " << dDec << "\" at T " << m->T;
  }
#endif
}

// Mars as the sky listing shows it 50 years after a run of the DE431 model
// started on its record at J2000.0 (2000 January 2), against swetest on the
// same files: apparent right ascension and declination of date within 1".
// (The records' velocities once carried the files' noise, and Mars was
// listed 5" off after 25 years.)
TEST(ApparentPlace, MarsListedFiftyYearsOnMatchesSwetest) {
  if (std::system("swetest -h >/dev/null 2>&1") != 0) GTEST_SKIP() << "swetest is not installed";
  setenv("ARVEN12DIR", (std::string(SUITE_HOME) + "/").c_str(), 1);
  HeadlessRun run;
  ASSERT_TRUE(run.Start("3", "2000.0102/L", "18262"));  // 50 years in days
  MainProgram* m = run.m.get();
  platform::Console* console = run.console.get();
  AdvanceOneEpoch(*m);

  SkyRow listed;
  ASSERT_TRUE(ListedRow(*m, *console, 4, listed));
  const SkyRow* mars = &listed;

  // swetest's apparent place of date (its input time is the dynamical time).
  double raDeg = 0, decDeg = 0, raRate = 0, decRate = 0;
  ASSERT_TRUE(SwetestPlace(4, 2451545.0 + static_cast<double>(m->T), raDeg, decDeg, raRate, decRate));
  const double ra = raDeg * M_PI / 180, dec = decDeg * M_PI / 180;
  const double dRa = std::remainder(mars->a0 - ra, 2 * M_PI) * std::cos(dec) * 206264.806;
  const double dDec = (mars->b0 - dec) * 206264.806;
  std::printf("Mars at JD %.1f: listing minus swetest %.3f\" in RA cos(Dec), %.3f\" in Dec\n",
              2451545.0 + static_cast<double>(m->T), dRa, dDec);
  EXPECT_LT(std::hypot(dRa, dDec), 1.0);
}

// Mercury's rates in right ascension and declination, whose light-time
// correction takes the accelerations of the state shown, against swetest at
// 2021 February 12.0 TT reached three ways: a run started on the record
// there (no step ends at the epoch), two advances of half a day, and then a
// jump to the date the run is at (no step again, and the step is no longer
// the half day of the advances).
TEST(ApparentPlace, RatesAtAnEpochNoStepEndedAtMatchSwetest) {
  if (std::system("swetest -h >/dev/null 2>&1") != 0) GTEST_SKIP() << "swetest is not installed";
  setenv("ARVEN12DIR", (std::string(SUITE_HOME) + "/").c_str(), 1);
  const double jd = 2459257.5;
  double ra = 0, dec = 0, raRate = 0, decRate = 0;
  ASSERT_TRUE(SwetestPlace(2, jd, ra, dec, raRate, decRate));
  // Degrees a day to arc seconds an hour (the listing's Va is the rate of
  // the right ascension itself, not times cos(Dec)).
  const double va = raRate * 150, vb = decRate * 150;

  HeadlessRun record, advanced;
  ASSERT_TRUE(record.Start("3", "2021.0212/L", "1"));
  ASSERT_TRUE(advanced.Start("3", "2021.0211", "0.12"));  // dd.hh: 12 hours
  AdvanceOneEpoch(*advanced.m);
  AdvanceOneEpoch(*advanced.m);
  struct Case {
    const char* what;
    HeadlessRun* run;
    bool jumpHere;
  };
  for (const Case& k : {Case{"started on the record", &record, false},
                        Case{"two advances of half a day", &advanced, false},
                        Case{"then a jump to the same date", &advanced, true}}) {
    MainProgram& m = *k.run->m;
    if (k.jumpHere) {
      k.run->be->Type("2021.0212\r");
      JumpToDate(m);
      // The TDB of the TT typed, microseconds from the TDB a day after the
      // TT of the start.
      EXPECT_LT(m.JumpSpan, 1e-9) << k.what;
    }
    // The record is 0h TDB, the typed dates TT: the same epoch within the
    // 1.7 ms of TDB - TT.
    ASSERT_NEAR(2451545.0 + static_cast<double>(m.T), jd, 2e-8)
        << k.what << std::setprecision(17) << " " << static_cast<double>(m.T);
    ASSERT_EQ(m.Bodies.BodyName[1].substr(0, 7), "MERCURY");
    SkyRow mercury;
    ASSERT_TRUE(ListedRow(m, *k.run->console, 1, mercury)) << k.what;
    std::printf("Mercury %s: Vra %.3f Vdec %.3f \"/h, swetest %.3f %.3f\n", k.what, mercury.Va,
                mercury.Vb, va, vb);
    EXPECT_NEAR(mercury.Va, va, 0.02) << k.what;
    EXPECT_NEAR(mercury.Vb, vb, 0.02) << k.what;
  }
}

}  // namespace
