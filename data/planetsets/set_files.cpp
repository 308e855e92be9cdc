/*
 * Turns the states and masses of a planet set into two files that belong together: a binary file
 * of fixed-point states and a text file with the bodies' constants and the scales of those states.
 * WritePlanetSet chooses the scales first, because the encoding and the text file must use the
 * same ones. The writers build their content in memory and call Commit last, so an exception on
 * the way leaves the target file as it was.
 */
#include "data/planetsets/set_files.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "common/little_endian.h"
#include "common/replace_file.h"
#include "data/planetsets/fixed_point.h"

namespace {

// Gathers a file's content and writes it at the end through a temporary
// file beside the target (ReplaceFileAtomically), so an interrupted run never
// leaves a half-written file under the final name.
class AtomicFile {
 public:
  explicit AtomicFile(std::string path) : path_(std::move(path)) {}
  std::ostream& out() { return out_; }
  void Commit() {
    if (!out_ || !ReplaceFileAtomically(path_, out_.str()))
      throw std::runtime_error("cannot write " + path_);
  }

 private:
  std::string path_;
  std::ostringstream out_;
};

// The cast keeps the two's complement bits, so -1 is stored as 0xFFFF.
void PutInt16(std::ostream& out, int16_t v) {
  unsigned char b[2];
  StoreUint16(b, static_cast<uint16_t>(v));
  out.write(reinterpret_cast<const char*>(b), 2);
}

void PutInt32(std::ostream& out, int32_t v) {
  unsigned char b[4];
  StoreUint32(b, static_cast<uint32_t>(v));
  out.write(reinterpret_cast<const char*>(b), 4);
}

// Shortest text that reads back as the same double.
std::string Number(long double value) {
  // Narrowed first, since the text has to reproduce a double. 17 significant digits are enough for
  // every finite double, so the last pass needs no fallback: 0.1 stops at 15 digits, 0.1 + 0.2
  // goes on to 17 and gives 0.30000000000000004.
  const double v = static_cast<double>(value);
  char buf[64];
  for (int digits = 15; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
}

}  // namespace

double AttractionTermOf(const std::array<double, 6>& s) {
  const double gm = static_cast<double>(kGravConstant) * 1989095.324;
  const double r = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
  // 1 km/s is 0.0864 Gm/day, so 30 km/s becomes 2.592 Gm/day.
  const double k = 86400e-6;  // km/s to Gm/day
  const double w = (s[3] * s[3] + s[4] * s[4] + s[5] * s[5]) * k * k;
  const double e = w / 2 - gm / r;
  // Zero or negative for a bound orbit; at e = 0 both factors give zero, so that case may fall on
  // either side.
  return (e <= 0 ? 18 : 2) * e / (kLightSpeed * kLightSpeed);
}

void WritePlanetSet(const std::string& home, const SetContents& c) {
  const PlanetSet& set = *c.Set;
  const size_t nBodies = set.Bodies.size();
  if (c.States.size() != nBodies) throw std::logic_error("states do not match the bodies");
  // Takes GM from AU^3/day^2 to Gm^3/day^2; the division by kGravConstant below then leaves a
  // mass.
  const double gmToMass = std::pow(c.Masses->AuInKm * 1e-6, 3);

  // Scales from the largest magnitudes over the whole span.
  std::vector<long double> posScale(nBodies), velScale(nBodies);
  for (size_t j = 0; j < nBodies; ++j) {
    long double maxPos = 0, maxVel = 0;
    for (const auto& s : c.States[j])
      for (int i = 0; i < 3; ++i) {
        maxPos = std::max<long double>(maxPos, std::fabs(s[i]));
        maxVel = std::max<long double>(maxVel, std::fabs(s[i + 3]));
      }
    posScale[j] = ChooseScale(maxPos);
    velScale[j] = ChooseScale(maxVel);
  }

  if (c.Attraction.size() != nBodies) throw std::logic_error("attraction terms do not match the bodies");

  // Layout: a 2-byte body count, then per record a 4-byte date and six 6-byte values for each
  // body, so a record of nine bodies takes 4 + 9 * 36 = 328 bytes. Every body needs a state for
  // each of the Grid.Count records.
  AtomicFile bin(home + "/BIN/" + set.StateFile);
  PutInt16(bin.out(), static_cast<int16_t>(nBodies));
  for (int32_t k = 0; k < c.Grid.Count; ++k) {
    PutInt32(bin.out(), c.Grid.Date(k));
    for (size_t j = 0; j < nBodies; ++j)
      for (int i = 0; i < 6; ++i) {
        FixedPoint fp;
        if (!EncodeFixedPoint(c.States[j][k][i], i < 3 ? posScale[j] : velScale[j], fp))
          throw std::runtime_error(std::string(set.StateFile) + ": value out of range");
        PutInt16(bin.out(), fp.IntegerPart);
        PutInt32(bin.out(), fp.FractionCount);
      }
  }
  bin.Commit();

  AtomicFile dat(home + "/ASC/" + set.ConstantsFile);
  auto& out = dat.out();
  out << ' ' << Number(SunGm(*c.Masses) * gmToMass / kGravConstant) << ' ' << Number(kSunRadiusGm)
      << " 0 " << kSunName << '\n';
  for (size_t j = 0; j < nBodies; ++j) {
    const BodyFacts& f = FactsOf(set.Bodies[j]);
    // The magnitude is stored in whole hundredths, -4.4 as -440.
    out << ' ' << Number(BodyGm(*c.Masses, set.Bodies[j]) * gmToMass / kGravConstant) << ' '
        << Number(f.RadiusGm) << ' ' << Number(c.Attraction[j]) << ' '
        << Number(std::nearbyint(f.Magnitude * 100)) << ' ' << Number(posScale[j]) << ' '
        << Number(velScale[j]) << ' ' << f.Name << '\n';
  }
  dat.Commit();
}

void WriteColourFile(const std::string& path, const std::vector<Rgb>& colours) {
  AtomicFile f(path);
  for (const Rgb& c : colours) f.out() << c.R << ' ' << c.G << ' ' << c.B << '\n';
  f.Commit();
}

void WriteParamTable(const std::string& path, int32_t rows,
                     const std::vector<std::array<double, 8>>& values) {
  AtomicFile f(path);
  for (int32_t r = 0; r < rows; ++r) {
    for (int c = 0; c < 8; ++c) {
      const double v = r < static_cast<int32_t>(values.size()) ? values[r][c] : 0;
      // The test also catches -0.0, which Number would print as "-0".
      f.out() << (c ? " " : "") << (v == 0 ? std::string("0") : Number(v));
    }
    f.out() << '\n';
  }
  f.Commit();
}
