/*
 * Supplies the start state of the bodies around the fitted one. A set number selects a file pair,
 * the binary state file is scanned once for its record dates, and the record nearest the wanted
 * epoch is decoded with divisors from the text constants file. The calls go in that order, because
 * GetStart needs the file names and the count and index from CheckEphemerisFiles. Failures come
 * back as messages, and GetStart checks both files before it writes to the fit's tables.
 */
#include "orbitfit/planetary_start.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>

#include "common/file_names.h"
#include "common/fixed_point.h"
#include "common/free_format.h"
#include "common/little_endian.h"
#include "common/planetary_records.h"

namespace {

// True when the whole token is one number (sign, digits, point, exponent).
bool IsNumberToken(const std::string& t) {
  // Sign, mantissa and exponent are walked in turn, and the token passes only if the walk ends at
  // its last character: ".5" and "1D3" pass, "1E" and "12a" do not.
  size_t i = 0, n = t.size();
  if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
  size_t digits = 0;
  while (i < n && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
  if (i < n && t[i] == '.') {
    ++i;
    while (i < n && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < n && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
    ++i;
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    size_t e = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++e;
    if (e == 0) return false;
  }
  return i == n;
}

// The first nine characters of a name, blank padded.
std::string Name9(std::string s) {
  // Leading blanks go first so that they do not use up the nine places; a name of blanks alone
  // becomes nine blanks.
  const size_t b = s.find_first_not_of(" \t");
  s = b == std::string::npos ? std::string() : s.substr(b);
  s.resize(9, ' ');
  return s;
}

// The Sun's line after its mass: numbers, then the name. The number just
// before the name is the correction of the Sun's attraction.
void SplitSunLine(const std::string& rest, Ext& correction, std::string& name) {
  size_t pos = 0;
  correction = 0;
  // Each number replaces the one before: "5 0 Sun" sets the correction to 5, then to 0, and stops
  // at "Sun". The first word that is not a number starts the name, which runs to the end of the
  // line.
  for (;;) {
    const size_t b = rest.find_first_not_of(" \t", pos);
    if (b == std::string::npos) {
      name.clear();
      return;
    }
    const size_t e = rest.find_first_of(" \t", b);
    const std::string token = rest.substr(b, e == std::string::npos ? std::string::npos : e - b);
    if (!IsNumberToken(token)) {
      name = rest.substr(b);
      return;
    }
    correction = NumericValue(token);
    pos = e == std::string::npos ? rest.size() : e;
  }
}

// One body's line of a constants file.
struct SetConstants {
  // The divisors scale the stored integers of the state file. The Sun's entry leaves them 0, as no
  // state is decoded for it.
  Ext mass = 0, correction = 0, posDivisor = 0, velDivisor = 0;
  std::string name;
};

// Reads the Sun's line and the lines of bodies 1..bodies (of every body the
// file lists when bodies is negative) of the set's constants file into c.
// Result: empty, or a message for a file that is missing, lists fewer
// bodies or cannot be read.
std::string ReadSetConstants(const FitPlanetaryFiles& files, const std::string& ascFolder,
                             int32_t bodies, std::vector<SetConstants>& c) {
  // After a failure c may hold some of the lines, so callers look at the message before using it.
  c.clear();
  FreeFormatReader constants = FreeFormatReader::FromFile(FindFileNoCase(ascFolder, files.ConstantsFile));
  if (!constants.IsOpen() || constants.AtEnd())
    return "Planetary constants file " + files.ConstantsFile + " is missing or unreadable";
  // The Sun takes entry 0, so an index in c equals the body number in the state file.
  c.emplace_back();
  c[0].mass = constants.ReadNumber();
  SplitSunLine(constants.ReadText(), c[0].correction, c[0].name);
  for (int32_t k = 1; bodies < 0 || k <= bodies; ++k) {
    if (constants.AtEnd()) {
      if (bodies < 0) break;
      return "Planetary constants file " + files.ConstantsFile + " lists fewer than " +
             std::to_string(bodies) + " bodies";
    }
    SetConstants& b = c.emplace_back();
    b.mass = constants.ReadNumber();
    constants.ReadNumber();  // radius
    b.correction = constants.ReadNumber();
    constants.ReadNumber();  // magnitude code
    b.posDivisor = constants.ReadNumber();
    b.velDivisor = constants.ReadNumber();
    b.name = constants.ReadText();
    // Trailing blank lines keep the reader from being at its end until they are read. This test
    // has to come before the divisor test, which would report such an empty entry as unreadable.
    if (bodies < 0 && b.name.empty() && constants.AtEnd()) {
      c.pop_back();  // blank lines at the end
      break;
    }
    // A divisor of 0 is taken as a line that did not parse.
    if (b.posDivisor == 0 || b.velDivisor == 0)
      return "Planetary constants file " + files.ConstantsFile + " is unreadable at body " +
             std::to_string(k);
  }
  return {};
}

}  // namespace

std::vector<std::string> PlanetarySetBodyNames(const FitPlanetaryFiles& files, const std::string& ascFolder) {
  std::vector<SetConstants> c;
  std::vector<std::string> names;
  // With bodies = -1 the file's own length decides the count. A failure gives no names at all, not
  // a partial list.
  if (files.ConstantsFile.empty() || !ReadSetConstants(files, ascFolder, -1, c).empty()) return names;
  for (const SetConstants& b : c) names.push_back(Name9(b.name));
  return names;
}

bool ChoosePlanetaryFiles(int32_t minorPlanetSet, int32_t earthSatellite, FitPlanetaryFiles& f) {
  // Single-precision values widened to Ext, so slightly different from 0.01; without the f the
  // increments of the partials would change.
  f.PositionIncrement = static_cast<Ext>(0.01f);
  f.VelocityIncrement = static_cast<Ext>(0.01f);
  f.EarthIndex = 3;
  f.MoonIndex = 13;
  if (earthSatellite != 0) {
    // Replaces the defaults above as a whole, in member order: Moon 6 comes before Earth 2.
    f = {"PLXSH.BIN", "PLXSHD.DAT", 6, 2, static_cast<Ext>(2e-6f), static_cast<Ext>(0.002f)};
    return true;
  }
  switch (minorPlanetSet) {
    case 0:
      f.StateFile = "PL431SN.BIN";
      f.ConstantsFile = "PL431S.DAT";
      // This set has the Moon at 10, not at the default 13.
      f.MoonIndex = 10;
      return true;
    case -1:
      f.StateFile = "PL431MND.BIN";
      f.ConstantsFile = "PL431M.DAT";
      return true;
    case 1:
      f.StateFile = "PL431MBN.BIN";
      f.ConstantsFile = "PL431MB.DAT";
      return true;
    case 2:
      f.StateFile = "PL431BP.BIN";
      f.ConstantsFile = "PL431BP.DAT";
      return true;
    default:
      // Empty names make CheckEphemerisFiles and GetStart stop with their own message if they are
      // called anyway.
      f.StateFile.clear();
      f.ConstantsFile.clear();
      return false;
  }
}

std::string CheckEphemerisFiles(const std::string& binFolder, const std::string& stateFile,
                                int32_t& count, Ext& firstYear, Ext& lastYear,
                                std::vector<int32_t>& index) {
  // Reset before the first return, so count stays 0 on every failure. Entry 0 of the index is
  // unused, as records count from 1.
  count = 0;
  firstYear = lastYear = 0;
  index.assign(1, 0);
  if (stateFile.empty()) return "No planetary file for this planetary set";
  std::ifstream in(FindFileNoCase(binFolder, stateFile), std::ios::binary);
  if (!in) return "Planetary file " + stateFile + " is missing";
  unsigned char head[2];
  if (!in.read(reinterpret_cast<char*>(head), 2)) return "Planetary file " + stateFile + " is unreadable";
  const int32_t n = LoadInt16(head);
  if (n <= 0) return "Planetary file " + stateFile + " holds no bodies";
  // Six quantities of 6 bytes per body plus the 4-byte date: 13 bodies make 472 bytes.
  const std::streamoff recordSize = 36 * static_cast<std::streamoff>(n) + 4;
  in.seekg(0, std::ios::end);
  const std::streamoff bytes = in.tellg();
  // The 2-byte body count is taken off and the division drops an incomplete last record: 1000
  // bytes with 13 bodies hold 2 records.
  const std::streamoff records = (bytes - 2) / recordSize;
  if (records <= 0) return "Planetary file " + stateFile + " holds no records";
  // Bounds the memory of the index and keeps the count within 32 bits.
  if (records > 100000000) return "Planetary file " + stateFile + " is too large";
  index.assign(static_cast<size_t>(records) + 1, 0);
  int32_t lowest = 10000000, highest = -10000000;
  for (std::streamoff k = 1; k <= records; ++k) {
    unsigned char date[4];
    // Jumps from date to date without reading the states between them.
    in.seekg(2 + (k - 1) * recordSize);
    if (!in.read(reinterpret_cast<char*>(date), 4)) return "Planetary file " + stateFile + " is unreadable";
    const int32_t v = LoadInt32(date);
    index[static_cast<size_t>(k)] = v;
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  count = static_cast<int32_t>(records);
  // 2000 less four years, and plus four below: a single record dated 0 serves 1996 to 2004.
  firstYear = std::floor(lowest / 365.25L + 1996);
  lastYear = std::floor(highest / 365.25L + 2004);
  return {};
}

std::string GetStart(FitDynamics& d, const FitPlanetaryFiles& files, const std::string& binFolder,
                     const std::string& ascFolder, Ext& epoch, Ext& span, int16_t& n,
                     int32_t count, const std::vector<int32_t>& index) {
  if (files.StateFile.empty()) return "No planetary file for this planetary set";
  // Entry count must exist, so the index needs at least count + 1 entries.
  if (count <= 0 || static_cast<int64_t>(index.size()) <= count)
    return "Planetary file " + files.StateFile + " has not been indexed";

  // The record: an exact date wins, otherwise the nearest, ties to the
  // earlier one.
  const Ext wanted = epoch;
  const int32_t chosen = NearestRecord(index, count, wanted);

  std::ifstream in(FindFileNoCase(binFolder, files.StateFile), std::ios::binary);
  unsigned char head[2];
  if (!in || !in.read(reinterpret_cast<char*>(head), 2))
    return "Planetary file " + files.StateFile + " is missing or unreadable";
  const int32_t bodies = LoadInt16(head);
  if (bodies <= 0) return "Planetary file " + files.StateFile + " holds no bodies";
  // The fitted body takes slot bodies + 1, which must fit in the tables too.
  if (bodies + 1 > d.BodyBound)
    return "Planetary file " + files.StateFile + " holds more bodies than a fit can take";
  const std::streamoff recordSize = 36 * static_cast<std::streamoff>(bodies) + 4;
  std::vector<unsigned char> record(static_cast<size_t>(recordSize));
  in.seekg(2 + (chosen - 1) * recordSize);
  // A chosen record of 0 means none was found; it is tested first because its offset would lie
  // before the file's start.
  if (chosen == 0 || !in.read(reinterpret_cast<char*>(record.data()), recordSize))
    return "Planetary file " + files.StateFile + " is too short";

  std::vector<SetConstants> c;
  // Asks for as many bodies as the state file holds, so c has an entry for every k used below.
  const std::string failure = ReadSetConstants(files, ascFolder, bodies, c);
  if (!failure.empty()) return failure;

  // Everything is at hand: from here on the tables are written.
  epoch = LoadInt32(record.data());
  // Positive when the wanted epoch is after the record: wanted 1000.5 with a record of 1000 leaves
  // 0.5 day.
  span = wanted - epoch;
  n = static_cast<int16_t>(bodies);
  d.BodyMass[0] = c[0].mass;
  d.SolarAttractionCorrection[0] = c[0].correction;
  d.BodyName[0] = Name9(c[0].name);
  // The record has no entry for the Sun; its first body is number 1.
  d.PosX[0] = d.PosY[0] = d.PosZ[0] = d.VelX[0] = d.VelY[0] = d.VelZ[0] = 0;
  const unsigned char* p = record.data() + 4;
  // The order must match that of the file, since the loop below fills these tables by position.
  std::vector<Ext>* state[6] = {&d.PosX, &d.PosY, &d.PosZ, &d.VelX, &d.VelY, &d.VelZ};
  for (int32_t k = 1; k <= bodies; ++k) {
    d.BodyMass[k] = c[k].mass;
    d.SolarAttractionCorrection[k] = c[k].correction;
    d.BodyName[k] = Name9(c[k].name);
    // p is not reset between bodies, so it passes through the record in 6-byte steps: integer part
    // at p, fraction at p + 2.
    for (int j = 0; j < 6; ++j, p += 6)
      (*state[j])[k] = DecodeFixedPoint(LoadInt16(p), LoadInt32(p + 2),
                                        j < 3 ? c[k].posDivisor : c[k].velDivisor);
  }
  // n does not count this slot, and its position and velocity are not set here.
  d.BodyName[bodies + 1] = Name9("Body");
  d.BodyMass[bodies + 1] = 0;
  d.SolarAttractionCorrection[bodies + 1] = 0;
  return {};
}
