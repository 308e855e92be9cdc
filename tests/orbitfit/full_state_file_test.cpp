// Full-state files: the set the fit exports as "LIB0.QVF" reads back as
// exactly its bodies, the end mark ends the list, and the Earth and the Moon
// are found by name.
#include "orbitfit/full_state_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "orbitfit/body_set_export.h"
#include "orbitfit/fit_startup.h"
#include "orbitfit/planetary_start.h"
#include "tests/support/temp_folder.h"

namespace {

Ext Rel(Ext a, Ext b) { return b == 0 ? std::fabs(a) : std::fabs(a - b) / std::fabs(b); }

// The shipped Sun-planets-Moon set at a record, exported as the fit exports
// the loaded state ("LIB0", velocities in km/s as loaded), read back.
TEST(FullStateFile, ExportedLib0ReadsBackAsItsBodies) {
  const std::string home = SUITE_HOME;
  if (!std::filesystem::exists(home + "/BIN/PL431SN.BIN")) GTEST_SKIP() << "no shipped planetary files in " << home;
  TempFolder tmp;
  ASSERT_EQ(chdir(tmp.Path().c_str()), 0);
  auto s = std::make_unique<FitState>();
  SetStartupDefaults(*s);
  FitPlanetaryFiles files;
  ASSERT_TRUE(ChoosePlanetaryFiles(0, 0, files));
  s->MoonIndex = files.MoonIndex;
  s->EarthIndex = files.EarthIndex;
  int32_t count;
  Ext first, last;
  std::vector<int32_t> index;
  ASSERT_EQ(CheckEphemerisFiles(home + "/BIN/", files.StateFile, count, first, last, index), "");
  Ext epoch = 3000, span;
  int16_t n;
  ASSERT_EQ(GetStart(*s, files, home + "/BIN/", home + "/ASC/", epoch, span, n, count, index), "");
  for (int32_t i = 0; i <= n; ++i) s->SolarAttractionCorrectionStart[i] = s->SolarAttractionCorrection[i];
  // Offset the Sun so that the heliocentric conversion shows.
  s->PosX[0] = 0.5L, s->PosY[0] = -0.25L, s->PosZ[0] = 0.125L, s->VelX[0] = 0.01L;
  for (int32_t i = 1; i <= n; ++i)
    if (i != s->MoonIndex) s->PosX[i] += 0.5L, s->PosY[i] -= 0.25L, s->PosZ[i] += 0.125L, s->VelX[i] += 0.01L;
  s->CurrentEpoch = epoch + 0.5L;
  FailedWriteList unwritten;
  ASSERT_TRUE(ExportBodySet(*s, n, s->CurrentEpoch - 0.5L, s->PosX.data(), s->PosY.data(), s->PosZ.data(),
                            s->VelX.data(), s->VelY.data(), s->VelZ.data(), 0, "LIB0", unwritten));
  EXPECT_FALSE(std::filesystem::exists("LIB0.QVX"));

  auto r = std::make_unique<FitDynamics>();
  r->BodyMass[n + 1] = 77;  // the slot after the last body stays as it was
  Ext wanted = epoch + 10, fileSpan;
  int16_t lastRead;
  ASSERT_EQ(ReadFullState(*r, "LIB0.QVF", wanted, fileSpan, lastRead), "");
  EXPECT_EQ(lastRead, n);
  EXPECT_EQ(wanted, epoch);
  EXPECT_EQ(r->CurrentEpoch, epoch);
  EXPECT_EQ(fileSpan, 10);
  EXPECT_EQ(r->BodyMass[n + 1], 77);
  EXPECT_EQ(r->EarthIndex, 3);
  EXPECT_EQ(r->MoonIndex, 10);
  EXPECT_EQ(r->BodyName[0], "Sun      ");
  EXPECT_EQ(r->PosX[0], 0);
  for (int32_t i = 1; i <= n; ++i) {
    SCOPED_TRACE(s->BodyName[i]);
    EXPECT_EQ(r->BodyName[i], s->BodyName[i]);
    EXPECT_LT(Rel(r->BodyMass[i], s->BodyMass[i]), 1e-14L);
    EXPECT_LT(Rel(r->SolarAttractionCorrection[i], s->SolarAttractionCorrectionStart[i]), 5e-9L);  // nine digits
    const Ext f = i == s->MoonIndex ? 0 : 1;
    const Ext scale = std::hypot(std::hypot(s->PosX[i] - f * s->PosX[0], s->PosY[i] - f * s->PosY[0]),
                                 s->PosZ[i] - f * s->PosZ[0]);
    EXPECT_LT(std::fabs(r->PosX[i] - (s->PosX[i] - f * s->PosX[0])) / scale, 1e-17L);
    EXPECT_LT(std::fabs(r->PosZ[i] - (s->PosZ[i] - f * s->PosZ[0])) / scale, 1e-17L);
    EXPECT_LT(Rel(r->VelX[i], s->VelX[i] - f * s->VelX[0]), 1e-16L);
  }
}

struct Body {
  const char* line;  // mass, radius, third, fourth number, name
};

std::string StateFile(std::initializer_list<const char*> names, const char* tail) {
  std::string f = " 2451545.5 \n 3  1989100  .69595  0  0 Sun \n 0 0 0\n 0 0 0\n";
  int k = 1;
  for (const char* name : names) {
    f += " 1.5  0 0  1E-08  " + std::string(name) + "\n";
    f += " " + std::to_string(k) + " 0 0\n 0 " + std::to_string(k) + " 0\n";
    ++k;
  }
  return f + tail;
}

// Names are matched on their first nine characters, trimmed and in any case;
// the later of two wins; index 0 and names that only begin with EARTH do not
// count; a missing Earth or Moon is reported.
TEST(FullStateFile, FindsTheEarthAndTheMoonByName) {
  struct Case {
    std::initializer_list<const char*> names;
    int32_t earth, moon;  // 0: missing
  } cases[] = {
      {{"EARTH", "MOON"}, 1, 2},
      {{"  earth  ", "Moon"}, 1, 2},
      {{"EARTHLING", "MOON"}, 0, 2},
      {{"EARTH", "MOON AND MORE"}, 1, 0},
      {{"Earth", "Moon", "Earth"}, 3, 2},
      {{"Mars", "MoonLess"}, 0, 0},
  };
  for (const Case& c : cases) {
    TempFolder tmp;
    tmp.Write("STARTING.QVF", StateFile(c.names, " -3 \n"));
    auto d = std::make_unique<FitDynamics>();
    Ext epoch = 0, span;
    int16_t last;
    const std::string message = ReadFullState(*d, tmp / "STARTING.QVF", epoch, span, last);
    EXPECT_EQ(last, static_cast<int16_t>(c.names.size()));
    EXPECT_EQ(d->EarthIndex, c.earth);
    EXPECT_EQ(d->MoonIndex, c.moon);
    EXPECT_EQ(message.empty(), c.earth != 0 && c.moon != 0) << message;
  }
}

// Without the end mark the list runs to the end of the file; a file that
// ends right after a name counts that body without a state; a missing file
// is reported.
TEST(FullStateFile, ListEndsAtTheMarkOrTheEndOfTheFile) {
  TempFolder tmp;
  tmp.Write("a.qvf", StateFile({"EARTH", "MOON", "CERES"}, ""));
  tmp.Write("b.qvf", StateFile({"EARTH", "MOON"}, " 0.1  0 0  0  VESTA"));
  auto d = std::make_unique<FitDynamics>();
  Ext epoch = 0, span;
  int16_t last;
  EXPECT_EQ(ReadFullState(*d, tmp / "a.qvf", epoch, span, last), "");
  EXPECT_EQ(last, 3);
  EXPECT_EQ(d->PosX[3], 3);
  EXPECT_EQ(d->VelY[3], 3);
  d->PosX[3] = 99;
  EXPECT_EQ(ReadFullState(*d, tmp / "b.qvf", epoch, span, last), "");
  EXPECT_EQ(last, 3);
  EXPECT_EQ(d->BodyName[3], "VESTA    ");
  EXPECT_EQ(d->BodyMass[3], 0.1L);
  EXPECT_EQ(d->PosX[3], 99);
  EXPECT_NE(ReadFullState(*d, tmp / "none.qvf", epoch, span, last), "");
}

}  // namespace
