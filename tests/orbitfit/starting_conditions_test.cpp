// The fitted body's start and the start files: what the report writes reads
// back as the same state, the non-gravitational line's fourth number decides
// what follows it, an element set converts to a state (a satellite's in Mm),
// and editing a value keeps every line of the file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <memory>

#include "common/free_format.h"
#include "orbitfit/fit_report.h"
#include "orbitfit/fit_startup.h"
#include "orbitfit/orbit_elements.h"
#include "orbitfit/run_files.h"
#include "orbitfit/starting_conditions.h"
#include "platform/headless_console.h"
#include "tests/support/temp_folder.h"

namespace {

// A state with the Sun somewhere off the origin, the fitted body as body 4
// and the velocities stored for a 3-day step.
std::unique_ptr<FitState> SmallState() {
  auto s = std::make_unique<FitState>();
  SetStartupDefaults(*s);
  s->NBodies = 4;
  s->BodyMass[0] = 1989095.3240106L;
  s->PosX[0] = 0.25L, s->PosY[0] = -0.5L, s->PosZ[0] = 0.125L;
  s->VelX[0] = 1e-3L, s->VelY[0] = 2e-3L, s->VelZ[0] = -5e-4L;
  s->Step = 3;
  s->VelocityUnit = s->Step * s->KmsToGmPerDay;
  s->AutoStartingCond = 0;
  s->GeocentricCoords = 0;
  s->TopocentricCoords = 0;
  s->ObservedBodyName = "TESTBODY";
  s->SizeLoadArrays(10);
  s->LastObs = 0;
  return s;
}

Ext Rel(Ext a, Ext b) { return std::fabs(a - b) / std::fabs(b); }

TEST(StartFiles, StartPairReadsBackAsTheSameState) {
  TempFolder tmp;
  ASSERT_EQ(chdir(tmp.Path().c_str()), 0);
  auto s = SmallState();
  s->FittedBodyMass = 0;
  s->FittedBodyRadius = 0.25L;
  s->FittedBodyMagnitude = 11.5L;
  ReportValues v;
  v.d = {0, 374.123456789012345678L, -12.9876543210987654L, 45.5L, -13.0123456789012345L,
         7.25L, 1.1234567890123456789L};
  Ext m = 0, x = v.d[1], y = v.d[2], z = v.d[3], vx = v.d[4], vy = v.d[5], vz = v.d[6];
  Ext M, w, node, i, e, n, a, q, lon, T;
  StateToOrbitElements(*s, m, x, y, z, vx, vy, vz, M, w, node, i, e, n, a, q, lon, T);
  v.E = {0, e, i, w, node, a, M, n, q, lon, T};
  ASSERT_TRUE(WriteStartPair(*s, v, 1234.5L, "START0.DAT", "STARTEL0.DAT", s->FailedWrites));
  EXPECT_EQ(tmp.Read("START0.DAT").substr(0, 16), " 2452779.5 \n 0  ");

  // The state file through the starting conditions: 1e-17 relative.
  tmp.Write("STARTING.DAT", tmp.Read("START0.DAT"));
  Ext fourth = 1;
  ASSERT_EQ(SetStartingConditions(*s, fourth), "");
  const int32_t N = s->NBodies;
  const Ext back[6] = {s->PosX[N] - s->PosX[0], s->PosY[N] - s->PosY[0], s->PosZ[N] - s->PosZ[0],
                       (s->VelX[N] - s->VelX[0]) / s->VelocityUnit, (s->VelY[N] - s->VelY[0]) / s->VelocityUnit,
                       (s->VelZ[N] - s->VelZ[0]) / s->VelocityUnit};
  for (int c = 0; c < 6; ++c) EXPECT_LT(Rel(back[c], v.d[c + 1]), 1e-17L) << c;
  EXPECT_EQ(s->FittedBodyRadius, 0.25L);
  EXPECT_EQ(s->FittedBodyMagnitude, 11.5L);
  EXPECT_EQ(s->BodyName[N], "TESTBODY ");
  EXPECT_EQ(s->NonGravA4, 0.111262L);

  // The elements file converts back to the state through the elements.
  tmp.Write("STARTING.DAT", tmp.Read("STARTEL0.DAT"));
  ASSERT_EQ(SetStartingConditions(*s, fourth), "");
  EXPECT_LT(Rel(s->PosX[N] - s->PosX[0], v.d[1]), 1e-12L);
  EXPECT_LT(Rel((s->VelZ[N] - s->VelZ[0]) / s->VelocityUnit, v.d[6]), 1e-12L);
}

TEST(StartFiles, TheFourthNonGravitationalNumberSaysWhatFollows) {
  TempFolder tmp;
  ASSERT_EQ(chdir(tmp.Path().c_str()), 0);
  struct Case {
    const char* line;
    Ext a1, a4, dt, p1, impulseEpoch;
    int32_t impulseFromFile, asymmetryFromFile;
  } cases[] = {
      {" 1e-9 2e-9 3e-9 1.5", 0, 1.5L, 0, 0, 0, 0, 0},             // no law: constants 0
      {" 1e-9 2e-9 3e-9 0.5", 1e-9L, 0.5L, 0, 0, 0, 0, 0},         // the law's scale
      {" 1e-9 2e-9 3e-9 -1 12.5", 1e-9L, -1, 12.5L, 0, 0, 0, -1},  // asymmetric: its delay
      {" 0 0 0 -58000.25 0.1 0.2 0.3", 0, -58000.25L, 0, 0.1L, 58000.25L - 51544.5L, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto s = SmallState();
    s->LastObs = 6;
    for (int32_t k = 0; k <= 6; ++k) s->ObsTime[k] = 6400 + 20 * k;  // days from J2000
    s->ImpulseMode = -1;
    tmp.Write("STARTING.DAT", std::string("2458000.5\n 0 0 0 0 BODY\n 300 10 5\n -10 12 4\n") + c.line + "\n");
    Ext fourth;
    ASSERT_EQ(SetStartingConditions(*s, fourth), "");
    EXPECT_EQ(s->NonGravA1, c.a1);
    EXPECT_EQ(s->NonGravA4, c.a4);
    EXPECT_EQ(s->AsymmetryDT, c.dt);
    EXPECT_EQ(s->ImpulseRadial, c.p1);
    EXPECT_EQ(s->ImpulseFromFile, c.impulseFromFile);
    EXPECT_EQ(s->AsymmetryFromFile, c.asymmetryFromFile);
    if (c.impulseFromFile != 0) {
      EXPECT_EQ(s->ImpulseEpoch, c.impulseEpoch);
      // 6455.75 lies between observations 2 (6440) and 4 (6480): kept.
      EXPECT_EQ(s->ImpulseMode, -1);
    }
  }
  // An impulse outside the third .. third-last observations is switched off.
  auto s = SmallState();
  s->LastObs = 6;
  for (int32_t k = 0; k <= 6; ++k) s->ObsTime[k] = 6400 + 20 * k;
  s->ImpulseMode = -1;
  s->FitParamFlags[7] = s->FitParamFlags[10] = -1;
  s->ParamLabels[7] = " P1";
  tmp.Write("STARTING.DAT", "2458000.5\n 0 0 0 0 BODY\n 300 10 5\n -10 12 4\n 0 0 0 -57950 0.1 0.2 0.3\n");
  Ext fourth;
  ASSERT_EQ(SetStartingConditions(*s, fourth), "");
  EXPECT_EQ(s->ImpulseMode, 0);
  EXPECT_EQ(s->FitParamFlags[7], 0);
  EXPECT_EQ(s->FitParamFlags[10], 0);
  EXPECT_EQ(s->ParamLabels[7], " A1");
  // No file and no automatic start: said so, nothing made up.
  std::remove("STARTING.DAT");
  EXPECT_NE(SetStartingConditions(*s, fourth).find("STARTING.DAT"), std::string::npos);
}

TEST(StartFiles, ASatelliteElementSetIsReadInMegametres) {
  TempFolder tmp;
  ASSERT_EQ(chdir(tmp.Path().c_str()), 0);
  auto s = SmallState();
  s->BodyMass[0] = 5.97219L;  // a geocentric set: the Earth is the centre
  // -(JD + 90000000): e, i, w / node, a (Mm), M, q, T.
  tmp.Write("SAT.DAT", "-92451545.5\n 0 0 0 0 SAT\n 0.001 51.6 30\n 120 6778.137 10 0 0\n 0 0 0 1\n");
  std::string name = "SAT.DAT";
  FailedWriteList unwritten;
  RewriteNumbersFile(*s, name, unwritten);
  EXPECT_EQ(name, "DAT.TMP");
  EXPECT_NE(s->EarthSatellite, 0);
  FreeFormatReader in = FreeFormatReader::FromFile("DAT.TMP");
  EXPECT_EQ(in.ReadNumber(), 2451545.5L);
  for (int k = 0; k < 3; ++k) in.ReadNumber();
  in.ReadLine();
  const Ext x = in.ReadNumber(), y = in.ReadNumber(), z = in.ReadNumber();
  // a = 6778.137 km, e = 0.001: between 6771.36 and 6784.92 km from the centre.
  const double r = static_cast<double>(std::sqrt(x * x + y * y + z * z));
  EXPECT_GT(r, 6.778137 * 0.999);
  EXPECT_LT(r, 6.778137 * 1.001);
}

TEST(StartFiles, EditingAValueKeepsEveryLine) {
  TempFolder tmp;
  ASSERT_EQ(chdir(tmp.Path().c_str()), 0);
  auto s = SmallState();
  s->ParamLabels[2] = " Y0";
  s->FitParamFlags[2] = -1;
  const std::string file = "2458000.5\n 0 0 0 0 BODY\n 300 10 5\n -10 12 4\n 1e-9 0 0 0.5\n";
  tmp.Write("STARTING.DAT", file);
  platform::HeadlessBackend* be = nullptr;
  auto con = platform::MakeHeadlessConsole(be, 83, 33);
  be->Type("12.75\r");
  EditStartingValue(*s, *con, 19);  // parameter 2
  FreeFormatReader in = FreeFormatReader::FromFile("STARTING.DAT");
  Ext v[16];
  in.ReadNumber();
  for (int k = 0; k < 4; ++k) in.ReadNumber();
  EXPECT_NE(in.ReadLine().find("BODY"), std::string::npos);
  for (int k = 0; k < 10; ++k) v[k] = in.ReadNumber();
  EXPECT_EQ(v[0], 300);
  EXPECT_EQ(v[1], 12.75L);
  EXPECT_EQ(v[5], 4);
  EXPECT_EQ(v[6], 1e-9L);  // the fifth line is still there
  EXPECT_EQ(v[9], 0.5L);
  EXPECT_EQ(s->FitParamFlags[2], 0);  // the line's flag switched
  // An empty answer leaves the file alone (and still switches the flag).
  const std::string before = tmp.Read("STARTING.DAT");
  be->Type("\r");
  EditStartingValue(*s, *con, 19);
  EXPECT_EQ(tmp.Read("STARTING.DAT"), before);
  EXPECT_EQ(s->FitParamFlags[2], -1);
  // No number, or none the file could hold, reaches it: refused and asked
  // again.
  be->Type("nan\r1e999\r-2e9\r-7.5\r");
  EditStartingValue(*s, *con, 19);
  EXPECT_EQ(be->Beeps(), 3);
  EXPECT_EQ(be->Pending(), 0u);
  EXPECT_EQ(tmp.Read("STARTING.DAT").find(" 300  12.75 "), std::string::npos);
  EXPECT_NE(tmp.Read("STARTING.DAT").find(" 300 -7.5 "), std::string::npos) << tmp.Read("STARTING.DAT");
}

}  // namespace
