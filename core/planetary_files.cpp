#include "core/planetary_files.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>

#include "common/blank_text.h"
#include "common/file_contents.h"
#include "common/file_names.h"
#include "common/little_endian.h"
#include "common/name_field.h"
#include "common/planetary_records.h"
#include "common/rounding.h"
#include "core/body_set_format.h"
#include "core/constant_tables.h"
#include "services/file_text.h"

namespace {

constexpr std::array<PlanetarySetFiles, 10> kSetFiles{{
    {"PL431BP.BIN", "PL431BP.DAT", "PLCOL.DAT"},
    {"PL431MND.BIN", "PL431M.DAT", "PLCOL.DAT"},
    {"PL431SN.BIN", "PL431S.DAT", "PLCOL.DAT"},
    {"PL431NMN.BIN", "PL431NM.DAT", "PLCOL.DAT"},
    {"PL431ON.BIN", "PL431O.DAT", "PLCOL.DAT"},
    {"PL431MBN.BIN", "PL431MB.DAT", "PLCOL.DAT"},
    {"PL406M.BIN", "PL406M.DAT", "PLCOL.DAT"},
    {"PL406S.BIN", "PL406S.DAT", "PLCOL.DAT"},
    {"PL406OF.BIN", "PL406OP.DAT", "PLCOL.DAT"},
    {"PLXSH.BIN", "PLXSHD.DAT", "PLXSHCOL.DAT"},
}};

// One number of a constants or colour file; false past the end of the file
// or on a field that is not a number.
bool ReadNumber(FileTextReader& in, Ext& value) {
  value = in.ReadNumber();
  return !in.PastEnd() && !in.Malformed();
}

// The name after a body's numbers: the rest of its line up to a comma, the
// blanks around it dropped; empty when the numbers ended the line.
std::string ReadName(FileTextReader& in) {
  std::string name = in.ReadRestOfLine();
  name.resize(std::min(name.size(), name.find(',')));
  return TrimBlanks(name);
}

struct BodyConstants {
  Ext Mass = 0;
  double Radius = 0, Attraction = 0, Magnitude = 0, PosScale = 0, VelScale = 0;
  std::string Name;
};

// The constants file of a set: the Sun's line into sun, then the lines of
// file bodies 1..count into body(1..count) (every line the file holds when
// count is negative). Result: empty, or a message naming the file.
std::string ReadSetConstants(const std::string& ascFolder, const PlanetarySetFiles& names, int32_t count,
                             BodyConstants& sun, std::vector<BodyConstants>& body) {
  const std::string file = names.ConstantsFile;
  FileTextReader constants;
  if (!constants.Open(FindFileNoCase(ascFolder, file)))
    return "Planetary constants file " + file + " is missing or unreadable";
  Ext v[6];
  if (!(ReadNumber(constants, sun.Mass) && ReadNumber(constants, v[0]) && ReadNumber(constants, v[1])))
    return "Planetary constants file " + file + " is unreadable";
  sun.Radius = static_cast<double>(v[0]);
  sun.Attraction = static_cast<double>(v[1]);
  sun.Name = ReadName(constants);
  body.assign(1, BodyConstants{});
  for (int32_t j = 1; count < 0 || j <= count; ++j) {
    BodyConstants b;
    bool ok = ReadNumber(constants, b.Mass);
    if (constants.PastEnd()) {
      if (count < 0) break;
      return "Planetary constants file " + file + " lists fewer than " + std::to_string(count) + " bodies";
    }
    for (int i = 0; i < 5 && ok; ++i) ok = ReadNumber(constants, v[i]);
    if (!ok || v[3] == 0 || v[4] == 0) return "Planetary constants file " + file + " is unreadable";
    b.Radius = static_cast<double>(v[0]);
    b.Attraction = static_cast<double>(v[1]);
    b.Magnitude = static_cast<double>(v[2]) / 100;
    b.PosScale = static_cast<double>(v[3]);
    b.VelScale = static_cast<double>(v[4]);
    b.Name = ReadName(constants);
    body.push_back(b);
  }
  return {};
}

}  // namespace

std::vector<std::string> PlanetarySetBodyNames(const std::string& ascFolder, int32_t set) {
  std::vector<std::string> out;
  const PlanetarySetFiles* names = PlanetarySetNames(set);
  BodyConstants sun;
  std::vector<BodyConstants> body;
  if (names == nullptr || !ReadSetConstants(ascFolder, *names, -1, sun, body).empty()) return out;
  out.push_back(Name9(sun.Name));
  for (size_t j = 1; j < body.size(); ++j) out.push_back(Name9(body[j].Name));
  return out;
}

const PlanetarySetFiles* PlanetarySetNames(int32_t set) {
  if (set < 1 || set > static_cast<int32_t>(kSetFiles.size())) return nullptr;
  return &kSetFiles[set - 1];
}

int32_t PlanetarySlot(int32_t set, int32_t fileBody, int32_t noMoonModel) {
  const bool reorder = noMoonModel == 0 && (set == 1 || set == 2 || set == 6 || set == 7);
  if (!reorder) return fileBody;
  if (fileBody >= 10 && fileBody <= 12) return fileBody + 1;
  if (fileBody == 13) return 10;
  return fileBody;
}

std::string ScanPlanetaryFile(const std::string& binFolder, int32_t set, int32_t& recordCount,
                              double& firstYear, double& lastYear, std::vector<int32_t>& dates) {
  recordCount = -1;
  firstYear = 1;
  lastYear = 0;
  const PlanetarySetFiles* names = PlanetarySetNames(set);
  if (names == nullptr) return "No planetary file set " + std::to_string(set);
  std::string data;
  if (!ReadFileContents(FindFileNoCase(binFolder, names->StateFile), data))
    return std::string("Planetary file ") + names->StateFile + " is missing or unreadable";
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  const int32_t n = data.size() >= 2 ? LoadInt16(bytes) : 0;
  const int64_t size = PlanetRecordSize(n);
  if (n <= 0 || static_cast<int64_t>(data.size()) < 2 + size)
    return std::string("Planetary file ") + names->StateFile + " holds no records";

  // Only whole records are indexed, and no more than the table holds.
  dates.assign(MaxPlanetRecords + 1, 0);
  int32_t lowest = 100000000, highest = -100000000, k = 0;
  for (int64_t p = 2; k < MaxPlanetRecords && p + size <= static_cast<int64_t>(data.size());
       p += size) {
    const int32_t date = LoadInt32(bytes + p);
    dates[++k] = date;
    lowest = std::min(lowest, date);
    highest = std::max(highest, date);
  }
  recordCount = k;
  firstYear = std::floor(lowest / 365.25 + 1986);
  lastYear = std::floor(highest / 365.25 + 2014);
  return {};
}

std::string OpenPlanetaryEphemeris(BodyTable& bodies, const OptionFlags& options,
                                   const std::string& binFolder, const std::string& ascFolder,
                                   int32_t set, double& epoch, double& jumpSpan, int16_t& n,
                                   int32_t recordCount, const std::vector<int32_t>& dates,
                                   int32_t& keepRecord) {
  const PlanetarySetFiles* names = PlanetarySetNames(set);
  if (names == nullptr) return "No planetary file set " + std::to_string(set);
  const std::string stateName = names->StateFile;
  if (recordCount <= 0 || static_cast<int64_t>(dates.size()) <= recordCount)
    return "Planetary file " + stateName + " has not been scanned";

  std::ifstream state(FindFileNoCase(binFolder, stateName), std::ios::binary);
  unsigned char head[2];
  if (!state.read(reinterpret_cast<char*>(head), 2))
    return "Planetary file " + stateName + " is missing or unreadable";
  const int16_t count = LoadInt16(head);
  if (count <= 0) return "Planetary file " + stateName + " holds no bodies";

  // Record choice: an exact date wins, otherwise the nearest, ties to the
  // earlier record.
  const double target = options.MoonTidalAccel != 0 ? 0.0 : epoch;
  const int32_t chosen = NearestRecord(dates, recordCount, target);
  std::vector<unsigned char> record(PlanetRecordSize(count));
  state.seekg(2 + (chosen - 1) * PlanetRecordSize(count));
  // A date so far from every record that none is nearer than the start
  // value of the search (a Julian Day of millions of years).
  if (chosen == 0)
    return "The date lies outside the range of planetary file " + stateName;
  if (!state.read(reinterpret_cast<char*>(record.data()), record.size()))
    return "Planetary file " + stateName + " is too short";

  // Constants: the Sun's line, then one line per file body.
  BodyConstants sun;
  std::vector<BodyConstants> body;
  const std::string failure = ReadSetConstants(ascFolder, *names, count, sun, body);
  if (!failure.empty()) return failure;
  int32_t highestSlot = 0;
  for (int32_t j = 1; j <= count; ++j)
    highestSlot = std::max(highestSlot, PlanetarySlot(set, j, bodies.NoMoonModel));
  if (highestSlot >= static_cast<int32_t>(bodies.PosX.size()))
    return "Planetary file " + stateName + " holds more bodies than the body table";

  // Everything needed is at hand: from here on the tables are written.
  jumpSpan = epoch - dates[chosen];
  if (keepRecord != 0) {
    jumpSpan = 0;
    keepRecord = 0;
  }
  epoch = LoadInt32(record.data());
  n = count;
  if (set == 3 || set == 8 || set == 10) bodies.MoonIndex = count;

  // Colours by body index, three numbers at a time; a triple cut by the end
  // of the file is not used.
  FileTextReader colours;
  if (colours.Open(FindFileNoCase(ascFolder, names->ColourFile))) {
    for (int32_t i = 0; i <= count && i < static_cast<int32_t>(bodies.BodyColor.size()); ++i) {
      Ext r, g, b;
      if (!(ReadNumber(colours, r) && ReadNumber(colours, g) && ReadNumber(colours, b))) break;
      // Components beyond 0..255 (a damaged file) are held at the range's ends.
      bodies.BodyColor[i] = Rgb(ToInt32(r), ToInt32(g), ToInt32(b));
    }
  }

  bodies.BodyMass[0] = sun.Mass;
  bodies.BodyRadius[0] = sun.Radius;
  bodies.AttractionTerm[0] = sun.Attraction;
  bodies.BodyName[0] = Name9(sun.Name);
  bodies.NameKey[0] = NameKeyOf(bodies.BodyName[0]);
  bodies.RadiusFlag[0] = 0;
  bodies.PosX[0] = bodies.PosY[0] = bodies.PosZ[0] = 0;
  bodies.VelX[0] = bodies.VelY[0] = bodies.VelZ[0] = 0;

  const unsigned char* p = record.data() + 4;
  for (int32_t j = 1; j <= count; ++j) {
    const int32_t s = PlanetarySlot(set, j, bodies.NoMoonModel);
    const BodyConstants& b = body[j];
    bodies.BodyMass[s] = b.Mass;
    bodies.BodyRadius[s] = b.Radius;
    bodies.AttractionTerm[s] = b.Attraction;
    bodies.MagnitudeParam[s] = b.Magnitude;
    bodies.BodyName[s] = Name9(b.Name);
    bodies.NameKey[s] = NameKeyOf(bodies.BodyName[s]);
    bodies.RadiusFlag[s] = 0;
    std::vector<Ext>* tables[6] = {&bodies.PosX, &bodies.PosY, &bodies.PosZ,
                                   &bodies.VelX, &bodies.VelY, &bodies.VelZ};
    for (int c = 0; c < 6; ++c, p += 6)
      (*tables[c])[s] = DecodeFixedPoint(LoadInt16(p), LoadInt32(p + 2), c < 3 ? b.PosScale : b.VelScale);
  }
  return {};
}
