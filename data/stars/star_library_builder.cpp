/*
 * Assembles the five library files in memory and writes them at the end, so a missing source or
 * failed check returns before any file is replaced. Stars and nebulae become one list of entries;
 * names are attached while an entry's index still equals its star's index, which is why the sort
 * comes after. The texts are then numbered in record order, and each record is encoded, decoded
 * and compared before it is appended. Constellation labels are numbered before the boundaries,
 * whose records carry those numbers.
 */
#include "data/stars/star_library_builder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

#include "common/blank_text.h"
#include "common/replace_file.h"
#include "common/rounding.h"
#include "core/star_records.h"
#include "data/stars/star_encoding.h"
#include "data/stars/star_sources.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kArcsec = kPi / (180.0 * 3600.0);
// A name of the names source belongs to the nearest star within this
// distance whose magnitude differs by at most kMatchMagnitude.
constexpr double kMatchRadius = 3 * kArcsec;
constexpr double kMatchMagnitude = 0.6;
// The largest 10-bit and 13-bit numbers; both numbers are packed into the record's index word.
constexpr int32_t kMaxNames = 1023, kMaxDesignations = 8191;
constexpr double kFaintestObject = 11;

// One record in the making. Name and Designation stay text until the sort is done and they get
// their numbers in Cat; Fields first holds just the sort key and is later replaced as a whole.
struct Entry {
  CatalogueEntry Cat;
  double SourceV = 0;  // the magnitude before any offset or clamp
  std::string Name, Designation;
  std::string Source;  // what the entry came from, for the messages
  StarRecordFields Fields;
};

// Haversine formula, which stays accurate for separations of a few mas, where an arc cosine would
// lose its digits. A full turn between the two right ascensions makes no difference, since the
// sine of half the difference is squared.
double Separation(double ra1, double dec1, double ra2, double dec2) {
  const double s = std::sin((dec2 - dec1) / 2), t = std::sin((ra2 - ra1) / 2);
  const double h = s * s + std::cos(dec1) * std::cos(dec2) * t * t;
  // Rounding can lift the root just above 1, where asin would give NaN.
  return 2 * std::asin(std::min(1.0, std::sqrt(h)));
}

// A designation right-aligned in its record, so that its last three
// characters are the constellation.
std::string RightAligned(const std::string& text) {
  // A longer text loses its beginning, so the constellation at its end survives.
  if (text.size() >= kStarTextBytes) return text.substr(text.size() - kStarTextBytes);
  return std::string(kStarTextBytes - text.size(), ' ') + text;
}

// For each name of the source, the star it belongs to (index into stars),
// -1 when none; a star taken by two names keeps the nearer one.
std::vector<int32_t> MatchNames(const std::vector<SourceStar>& stars,
                                const std::vector<SourceName>& names) {
  // Star indices sorted by declination; the stars themselves stay in place because the result
  // refers to their positions in the list.
  std::vector<int32_t> byDec(stars.size());
  for (size_t i = 0; i < stars.size(); ++i) byDec[i] = static_cast<int32_t>(i);
  std::sort(byDec.begin(), byDec.end(), [&](int32_t a, int32_t b) { return stars[a].Dec < stars[b].Dec; });
  std::vector<int32_t> match(names.size(), -1);
  std::vector<double> bestOfStar(stars.size(), 1e9);
  std::vector<int32_t> nameOfStar(stars.size(), -1);
  for (size_t k = 0; k < names.size(); ++k) {
    const SourceName& n = names[k];
    // Two points are never closer than their difference in declination, so the stars within
    // kMatchRadius in Dec include every candidate. Right ascension is tested by Separation.
    auto lo = std::lower_bound(byDec.begin(), byDec.end(), n.Dec - kMatchRadius,
                               [&](int32_t i, double d) { return stars[i].Dec < d; });
    double best = kMatchRadius;
    int32_t found = -1;
    for (auto it = lo; it != byDec.end() && stars[*it].Dec <= n.Dec + kMatchRadius; ++it) {
      const SourceStar& s = stars[*it];
      // A name with V 90 or more, such as the default 99, counts as having no magnitude and is
      // matched by position alone.
      if (n.V < 90 && std::fabs(s.V - n.V) > kMatchMagnitude) continue;
      const double d = Separation(s.Ra, s.Dec, n.Ra, n.Dec);
      if (d <= best) {
        best = d;
        found = *it;
      }
    }
    if (found < 0) continue;
    // A nearer name takes the star over and the displaced one goes back to -1, without a search
    // for another star. If name 0 lies 1.2" and name 1 lies 0.4" from the same star, match[0] ends
    // as -1 and match[1] as that star. At equal distance the earlier name stays.
    if (best < bestOfStar[found]) {
      if (nameOfStar[found] >= 0) match[nameOfStar[found]] = -1;
      bestOfStar[found] = best;
      nameOfStar[found] = static_cast<int32_t>(k);
      match[k] = found;
    }
  }
  return match;
}

// Numbers texts 1, 2, ... in order of first use; 0 for an empty text.
class TextTable {
 public:
  // Equal texts share one number: "A", "B", "A" give 1, 2, 1. The number is the size of texts_
  // after the insertion, which leaves 0 free for "no text".
  int32_t Number(const std::string& text) {
    if (text.empty()) return 0;
    auto it = index_.find(text);
    if (it != index_.end()) return it->second;
    texts_.push_back(text);
    return index_[text] = static_cast<int32_t>(texts_.size());
  }
  int32_t Count() const { return static_cast<int32_t>(texts_.size()); }
  // Joins the records in number order, so the text numbered 1 comes first.
  std::string File() const {
    std::string out;
    for (const auto& t : texts_) out += StarTextRecord(t);
    return out;
  }

 private:
  std::vector<std::string> texts_;
  std::map<std::string, int32_t> index_;
};

// Returns false so that a caller can set the message and leave in one statement.
bool Fail(StarLibraryReport& report, const std::string& message) {
  report.Error = message;
  return false;
}

// The decoded record against its entry: every field as encoded, and the
// position within 1 mas of the source.
bool Verify(const Entry& e, const unsigned char* bytes, std::string& why) {
  const StarRecordFields d = DecodeStarRecord(bytes);
  const StarRecordFields& f = e.Fields;
  if (d.RaField != f.RaField || d.DecField != f.DecField || d.DistCode != f.DistCode ||
      d.RateX != f.RateX || d.RateY != f.RateY || d.RateZ != f.RateZ ||
      d.ClassMagWord != f.ClassMagWord || d.IndexWord != f.IndexWord) {
    why = "a field does not decode to its value";
    return false;
  }
  const double ra = d.RaField / kStarAngleScale;
  // The encoder stores Dec + pi/2, which is not negative, and uses the sign for the deep-sky kind;
  // the absolute value therefore gives the declination back.
  const double dec = std::fabs(static_cast<double>(d.DecField)) / kStarAngleScale - kPi / 2;
  if (Separation(ra, dec, e.Cat.Ra, e.Cat.Dec) > 1e-3 * kArcsec) {
    why = "the position decodes more than 1 mas from the source";
    return false;
  }
  if ((d.DecField < 0) != e.Cat.DeepSky) {
    why = "the kind flag decodes wrongly";
    return false;
  }
  return true;
}

}  // namespace

// An error spread evenly over a rounding step w has the variance w * w / 12, and the two axes add.
// At the equator sigma is sqrt((150 * 150 + 100 * 100) / 12) = 52.0 mas, and 10 log2 of it gives
// the code 57.
int32_t StarScaleFromResolution(double dec) {
  const double ra = 150 * std::cos(dec), de = 100;  // mas: 0.01 s of RA, 0.1" of Dec
  const double sigma = std::sqrt((ra * ra + de * de) / 12);
  return std::clamp(ToInt32(10 * std::log2(sigma)), 0, 255);
}

// An axis of 8' gives 48; from 42.5' on the code stays at 255.
int32_t ObjectScaleFromSize(double majorAxisArcmin) {
  return std::clamp(ToInt32(majorAxisArcmin * 6), 0, 255);
}

bool BuildStarLibrary(const StarLibraryInputs& in, const std::string& binFolder,
                      const std::string& ascFolder, StarLibraryReport& report) {
  const std::vector<SourceStar> stars = ReadSourceStars(in.StarsDat);
  // The readers return an empty list both for a file that cannot be opened and for one without a
  // usable line, so this test covers the two cases.
  if (stars.empty()) return Fail(report, "no stars read from " + in.StarsDat);
  const std::vector<SourceName> names = ReadSourceNames(in.NamesTsv);
  if (names.empty()) return Fail(report, "no star names read from " + in.NamesTsv);
  const std::vector<SourceNebula> nebulae = ReadSourceNebulae(in.NebulaeTsv);
  if (nebulae.empty()) return Fail(report, "no deep-sky objects read from " + in.NebulaeTsv);

  std::vector<Entry> entries;
  entries.reserve(stars.size() + nebulae.size());
  for (const SourceStar& s : stars) {
    Entry e;
    e.Cat.Ra = s.Ra;
    e.Cat.Dec = s.Dec;
    e.Cat.PmRa = s.PmRa;
    e.Cat.PmDec = s.PmDec;
    e.Cat.Parallax = s.Parallax;
    e.Cat.V = s.V;
    e.Cat.ClassCode = SpectralClassCode(s.SpectralClass, s.SpectralDigit);
    e.Cat.SecondFlag = s.Multiple;
    e.Cat.Scale = StarScaleFromResolution(s.Dec);
    e.SourceV = s.V;
    // The RA and Dec columns of the source line, enough to find the star again from a message.
    e.Source = s.Line.substr(0, 19);
    entries.push_back(std::move(e));
  }
  // The matches index stars, and they fit entries too because the stars were appended first and in
  // the same order. This must therefore stay ahead of the sort.
  const std::vector<int32_t> match = MatchNames(stars, names);
  for (size_t k = 0; k < names.size(); ++k) {
    if (match[k] < 0) {
      ++report.NamesUnmatched;
      continue;
    }
    ++report.NamesMatched;
    Entry& e = entries[match[k]];
    e.Name = names[k].Name;
    // Both parts are needed, since the end of the text is taken as the constellation; otherwise
    // the star keeps its name and gets designation number 0.
    if (!names[k].Designation.empty() && !names[k].Constellation.empty())
      e.Designation = RightAligned(names[k].Designation + " " + names[k].Constellation);
  }
  for (const SourceNebula& n : nebulae) {
    Entry e;
    e.Cat.Ra = n.Ra;
    e.Cat.Dec = n.Dec;
    // Stored 2 magnitudes brighter: the reports add 2 for a non-stellar
    // object. The few objects listed fainter than V 11 (galaxies whose listed
    // magnitude is not visual) are stored at 11, within the stars' range.
    e.Cat.V = std::min(n.V, kFaintestObject) - 2;
    e.Cat.DeepSky = true;
    e.Cat.Scale = ObjectScaleFromSize(n.MajorAxis);
    // Keeps the listed magnitude for the note written later. An object of V 13.4 has 9 in Cat.V,
    // which encodes without a clamp, so this value alone shows that it was changed.
    e.SourceV = n.V;
    e.Name = n.Name;
    e.Designation = RightAligned(n.Designation);
    e.Source = n.Designation;
    entries.push_back(std::move(e));
  }

  // Faintest first, so that the first records hold the library's faintest
  // magnitude (the load's prompt offers the maximum of the first 64).
  for (Entry& e : entries) {
    bool clamped = false;
    // Just the magnitude code for now, as the sort key; the class is added by the full encoding
    // below, which also reports any clamp.
    e.Fields.ClassMagWord = static_cast<uint16_t>(MagnitudeCode(e.Cat.V, clamped));
  }
  // Compares codes, not magnitudes, then RA and Dec, and leaves full ties in source order, so the
  // same sources give the same order of records. A star of V 11 has code 471; a nebula of V 11,
  // stored as 9, has 391 and stands among the stars of V 9.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.Fields.ClassMagWord != b.Fields.ClassMagWord) return a.Fields.ClassMagWord > b.Fields.ClassMagWord;
    if (a.Cat.Ra != b.Cat.Ra) return a.Cat.Ra < b.Cat.Ra;
    return a.Cat.Dec < b.Cat.Dec;
  });

  TextTable nameTable, desigTable;
  std::string library;
  library.reserve(entries.size() * kStarRecordBytes);
  for (Entry& e : entries) {
    e.Cat.Name = nameTable.Number(e.Name);
    e.Cat.Designation = desigTable.Number(e.Designation);
    // Checked before the number goes into a record, where it has to fit its part of the index
    // word.
    if (nameTable.Count() > kMaxNames) return Fail(report, "more than 1023 names");
    if (desigTable.Count() > kMaxDesignations) return Fail(report, "more than 8191 designations");
    EncodingClamps clamps;
    e.Fields = EncodeCatalogueEntry(e.Cat, clamps);
    if (clamps.Magnitude || (e.Cat.DeepSky && e.SourceV > kFaintestObject)) {
      bool unused = false;
      const int32_t c = MagnitudeCode(e.Cat.V, unused);
      // Undoes the magnitude code and the offset for deep-sky objects: for the object of V 13.4,
      // (391 - 31) / 40 + 2 = 11, noted as "V 13.40 stored as 11.000".
      const double stored = (c - 31) / 40.0 + (e.Cat.DeepSky ? 2 : 0);
      char text[96];
      std::snprintf(text, sizeof text, ": V %.2f stored as %.3f", e.SourceV, stored);
      report.Notes.push_back(e.Source + text);
    }
    if (clamps.Rate) report.Notes.push_back(e.Source + ": proper motion cut to the largest rate");
    unsigned char rec[kStarRecordBytes];
    if (!EncodeStarRecord(e.Fields, rec)) return Fail(report, e.Source + ": a field out of range");
    std::string why;
    if (!Verify(e, rec, why)) return Fail(report, e.Source + ": " + why);
    library.append(reinterpret_cast<const char*>(rec), kStarRecordBytes);
    if (e.Cat.DeepSky)
      ++report.DeepSky;
    else
      ++report.Stars;
  }
  // Counts of distinct texts, those of the deep-sky objects included, so they can differ from the
  // number of matched source names.
  report.Names = nameTable.Count();
  report.Designations = desigTable.Count();

  // Constellation labels: the 88 constellations in the order of the names
  // source, the two parts of Serpens under one label; entry 0 blank.
  const std::vector<SourceConstellation> constellations = ReadConstellationNames(in.ConstellationNames);
  // Each label takes three characters, so label n starts at byte 3 n and the blanks here are label
  // 0.
  std::string labels = "   ";
  std::map<std::string, int32_t> labelNumber;  // by abbreviation
  std::map<std::string, size_t> byName;        // constellation entry by upper-case name
  for (size_t k = 0; k < constellations.size(); ++k) {
    std::string abbr = constellations[k].Abbreviation;
    // Both parts of Serpens share one label number, while byName keeps them apart, so each outline
    // finds its own label position.
    if (abbr == "SCp" || abbr == "SCd") abbr = "Ser";
    if (!labelNumber.count(abbr)) {
      // The right side of an assignment is evaluated first since C++17, so size() does not yet
      // count the new label and the numbers start at 1.
      labelNumber[abbr] = static_cast<int32_t>(labelNumber.size()) + 1;
      labels += abbr;
    }
    byName[UpperCase(constellations[k].Name)] = k;
  }
  report.Labels = static_cast<int32_t>(labelNumber.size());
  // An unreadable names file gives 0 labels and also ends here.
  if (report.Labels != 88) return Fail(report, "constellation labels: " + std::to_string(report.Labels) + ", not 88");

  // Boundaries: per closed outline a label point (where the name is written,
  // never joined by a line), then the outline's points.
  std::string boundary;
  // Appends one direction as a vector of length 2e9, which keeps each component inside the int32_t
  // limit of 2147483647; RA 0, Dec 0 gives X = 2000000000. A record that does not decode to the
  // same values is not appended.
  auto point = [&](double ra, double dec, int32_t code) {
    BoundaryRecord r;
    r.X = ToInt32(2e9 * std::cos(dec) * std::cos(ra));
    r.Y = ToInt32(2e9 * std::cos(dec) * std::sin(ra));
    r.Z = ToInt32(2e9 * std::sin(dec));
    r.Code = static_cast<uint8_t>(code);
    unsigned char b[kBoundaryRecordBytes];
    EncodeBoundaryRecord(r, b);
    const BoundaryRecord back = DecodeBoundaryRecord(b);
    if (back.X != r.X || back.Y != r.Y || back.Z != r.Z || back.Code != r.Code) return false;
    boundary.append(reinterpret_cast<const char*>(b), kBoundaryRecordBytes);
    ++report.BoundaryPoints;
    return true;
  };
  const std::vector<SourceBoundary> outlines = ReadBoundaries(in.Boundaries);
  if (outlines.empty()) return Fail(report, "no boundaries read from " + in.Boundaries);
  for (const SourceBoundary& b : outlines) {
    auto it = byName.find(UpperCase(b.Name));
    if (it == byName.end()) return Fail(report, "boundary of an unknown constellation: " + b.Name);
    const SourceConstellation& c = constellations[it->second];
    std::string abbr = c.Abbreviation;
    if (abbr == "SCp" || abbr == "SCd") abbr = "Ser";
    // Finds an existing number, because the loop above entered every abbreviation after the same
    // change to "Ser".
    const int32_t code = labelNumber[abbr];
    if (!point(c.Ra, c.Dec, code)) return Fail(report, "a boundary point does not decode");
    for (size_t p = 0; p < b.Ra.size(); ++p)
      if (!point(b.Ra[p], b.Dec[p], code)) return Fail(report, "a boundary point does not decode");
  }

  // The name and designation numbers in the star records point into the two text files, so the
  // files belong together as one build. The chain stops at the first write that fails.
  const bool written = ReplaceFileAtomically(binFolder + "STARS3D.BIN", library) &&
                       ReplaceFileAtomically(binFolder + "STNAMS3D.BIN", nameTable.File()) &&
                       ReplaceFileAtomically(binFolder + "STDES3D.BIN", desigTable.File()) &&
                       ReplaceFileAtomically(ascFolder + "COSTLAB.DAT", labels) &&
                       ReplaceFileAtomically(binFolder + "COSTBND.BIN", boundary);
  if (!written) return Fail(report, "the library files could not be written");
  return true;
}
