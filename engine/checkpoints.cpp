#include "engine/checkpoints.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>

#include "common/file_contents.h"
#include "common/name_field.h"
#include "common/number_text.h"
#include "engine/barycentre.h"
#include "engine/integrals.h"
#include "platform/system_services.h"

const char* const kEnergyLogHeader =
    "      T (Jy)     Barycenter        Tot.Energy           Tot.Ang.Mom.              Mx      "
    "          My                Mz";

namespace {

constexpr const char* kStateMask = "##.#################^^^^ ";

// The colour code BBGGRR of an RGB colour: each component / 2.575758 as two digits.
std::string ColourCode(int32_t rgb) {
  const int32_t r = rgb % 256, g = (rgb / 256) % 256, b = (rgb / 65536) % 256;
  return FormatPicture(b / 2.575758L, "00") + FormatPicture(g / 2.575758L, "00") +
         FormatPicture(r / 2.575758L, "00");
}

Ext VelocityFactor(const IntegratorContext& ctx) {
  return ctx.Model.KmsPerGmDay * ctx.Run.StepDirection * ctx.Run.Step;
}

// Body i's six values in the units of the state files.
void FileState(const IntegratorContext& ctx, int32_t i, const Ext* X, const Ext* Y, const Ext* Z,
               const Ext* VX, const Ext* VY, const Ext* VZ, Ext v[6]) {
  const bool moon = i == ctx.Bodies.MoonIndex && i > 0;
  const Ext f = VelocityFactor(ctx);
  const int32_t o = moon ? -1 : 0;  // the Moon is written as held
  v[0] = o < 0 ? X[i] : X[i] - X[0];
  v[1] = o < 0 ? Y[i] : Y[i] - Y[0];
  v[2] = o < 0 ? Z[i] : Z[i] - Z[0];
  v[3] = (o < 0 ? VX[i] : VX[i] - VX[0]) / f;
  v[4] = (o < 0 ? VY[i] : VY[i] - VY[0]) / f;
  v[5] = (o < 0 ? VZ[i] : VZ[i] - VZ[0]) / f;
}

void Report(const CheckpointState& cp, const std::string& file, const std::string& why) {
  if (cp.WriteFailed) cp.WriteFailed(file, why);
}

void CopyFile(const CheckpointState& cp, const std::string& from, const std::string& to) {
  std::string content, why = "the checkpoint it copies cannot be read";
  if (ReadFileContents(from, content) && ReplaceFileAtomically(to, content, &why)) return;
  Report(cp, to, why);
}

}  // namespace

double SecondsOfDay() { return platform::SecondsTimer(); }

std::string CheckpointText(const IntegratorContext& ctx, int32_t n, Ext t, const Ext* X,
                           const Ext* Y, const Ext* Z, const Ext* VX, const Ext* VY,
                           const Ext* VZ) {
  const BodyTable& b = ctx.Bodies;
  std::string s = GeneralNumber(2451545 + t) + "\n" + GeneralNumber(ctx.Run.Step) + " ";
  for (int32_t i = 0; i <= n; ++i) {
    // Every field is set off by a blank, so that a negative magnitude can
    // never run into the radius. A comet-type body keeps its negative
    // radius and its photometric value in the mass field (it reads back
    // massless).
    const bool comet = i <= b.ArrayBoundCopy && static_cast<size_t>(i) < b.RadiusFlag.size() &&
                       b.RadiusFlag[i] != 0;
    s += GeneralNumber(comet ? static_cast<Ext>(b.BodyMassRead[i]) : b.BodyMass[i]) + " " +
         GeneralNumber(comet ? -b.BodyRadius[i] : b.BodyRadius[i]) + " " +
         GeneralNumber(b.MagnitudeParam[i]) + " " + GeneralNumber(b.AttractionTermGiven[i]) +
         " " + Name9(b.BodyName[i]) + " " +
         (b.BodyColorGiven != 0 ? ColourCode(b.BodyColor[i]) : std::string()) + "\n";
    Ext v[6];
    FileState(ctx, i, X, Y, Z, VX, VY, VZ, v);
    s += FormatUsing(kStateMask, v[0], v[1], v[2]) + "\n";
    s += FormatUsing(kStateMask, v[3], v[4], v[5]) + "\n";
  }
  if (n > b.LastMajorBody) s += GeneralNumber(-(b.LastMajorBody + 1)) + "\n";
  return s;
}

std::string CheckpointBinary(const IntegratorContext& ctx, int32_t n, const Ext* X, const Ext* Y,
                             const Ext* Z, const Ext* VX, const Ext* VY, const Ext* VZ) {
  std::string data;
  data.reserve(static_cast<size_t>(n + 1) * 60);
  for (int32_t i = 0; i <= n; ++i) {
    Ext v[6];
    FileState(ctx, i, X, Y, Z, VX, VY, VZ, v);
    unsigned char rec[60];
    for (int c = 0; c < 6; ++c) EncodeExtended(v[c], rec + 10 * c);
    data.append(reinterpret_cast<const char*>(rec), sizeof rec);
  }
  return data;
}

bool ReadCheckpointBinary(const std::string& path, std::vector<std::array<Ext, 6>>& states) {
  std::string data;
  if (!ReadFileContents(path, data) || data.size() % 60 != 0) return false;
  states.assign(data.size() / 60, {});
  for (size_t k = 0; k < states.size(); ++k)
    for (size_t c = 0; c < 6; ++c)
      states[k][c] =
          DecodeExtended(reinterpret_cast<const unsigned char*>(data.data()) + 60 * k + 10 * c);
  return true;
}

std::string EnergyLogRow(const IntegratorContext& ctx, Ext t, const Ext* X, const Ext* Y,
                         const Ext* Z, const Ext* VX, const Ext* VY, const Ext* VZ) {
  double m = 0, ux = 0, uy = 0, uz = 1, bx = 0, by = 0, bz = 0;
  TotalAngularMomentum(ctx, X, Y, Z, VX, VY, VZ, m, ux, uy, uz);
  BarycentrePosition(ctx, X, Y, Z, bx, by, bz);
  const double e = TotalEnergy(ctx, X, Y, Z, VX, VY, VZ);
  return FormatUsing("###########.###", t / 365.25L) +
         FormatUsing(" ##.####^^^^ ", std::sqrt(bx * bx + by * by + bz * bz)) +
         FormatUsing(" ##.##############^^^^ ", e) + FormatUsing(" ##.##############^^^^", m) +
         FormatUsing(" ##.##############", ux) + FormatUsing(" ##.##############", uy) +
         FormatUsing(" ##.##############", uz);
}

bool StartEnergyLog(std::string& why) {
  return ReplaceFileAtomically("ENERMOM.LOG", std::string(kEnergyLogHeader) + "\n", &why);
}

bool RunCheckpoint(IntegratorContext& ctx, CheckpointState& cp, int32_t n, Ext t, const Ext* X,
                   const Ext* Y, const Ext* Z, const Ext* VX, const Ext* VY, const Ext* VZ) {
  RunState& run = ctx.Run;
  const OptionFlags& o = ctx.Options;
  const double clock = cp.Clock ? cp.Clock() : SecondsOfDay();
  if (!(std::fabs(clock - run.CheckpointTimer) > 300 || run.EjectionPending != 0)) return false;
  if (o.SearchConjunction != 0 || o.SearchSkyEvents != 0 || o.SearchExtremum != 0) return false;
  run.CheckpointTimer = clock;
  run.CheckpointCount += 1;

  // The pair is replaced together: both files are written in full before
  // either is renamed, so a full disk leaves the older pair as it was. The
  // binary is renamed first: a checkpoint interrupted between the two
  // renames leaves a new binary beside the old text (never a text without a
  // binary), a pair that the body-set reader recognises and refuses.
  std::string failed, why;
  if (!ReplaceFilesTogether({{"FINSTAT.BIN", CheckpointBinary(ctx, n, X, Y, Z, VX, VY, VZ)},
                             {"FINSTAT.QVF", CheckpointText(ctx, n, t, X, Y, Z, VX, VY, VZ)}},
                            &failed, &why)) {
    Report(cp, failed, why);
    return true;
  }

  if (o.SearchCloseApproach != 0) return true;

  {
    std::ofstream log("ENERMOM.LOG", std::ios::app | std::ios::binary);
    if (log) log << EnergyLogRow(ctx, t, X, Y, Z, VX, VY, VZ) << '\n' << std::flush;
    if (!log) Report(cp, "ENERMOM.LOG", "a row cannot be added");
  }

  if (run.CheckpointCount % 24 == 0 && run.CheckpointCount < 24000)
    CopyFile(cp, "FINSTAT.QVF", "FINAL" + FormatPicture(run.CheckpointCount / 24, "000") + ".QVF");
  if (run.EjectionPending != 0) {
    run.EjectionPending = 0;
    cp.EjectionCopies += 1;
    CopyFile(cp, "FINSTAT.QVF", "EJEC" + FormatPicture(cp.EjectionCopies, "0000") + ".QVF");
  }
  return true;
}
