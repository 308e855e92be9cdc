/*
 * Converts comet records between memory, a fixed binary layout and the text of a one-comet body
 * set, and looks a comet up from what the user typed. Reading and writing a library are loops over
 * the same encode and decode pair, whose byte offsets must therefore agree. The search folds case
 * and packs a long designation by the rule used for stored ones, so that both sides compare in the
 * same form.
 */
#include "core/comet_library.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "common/blank_text.h"
#include "common/file_contents.h"
#include "common/little_endian.h"
#include "common/number_text.h"
#include "services/file_text.h"

namespace {

// Also cuts a text longer than n, which CometFileText relies on for its fixed-width fields.
std::string Padded(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}

std::string Slashless(std::string s) {
  std::replace(s.begin(), s.end(), '/', '_');
  return s;
}

// Zero bytes at the end are dropped like blanks, and a field of nothing else becomes an empty
// string.
std::string TextField(const unsigned char* p, size_t n) {
  std::string s(reinterpret_cast<const char*>(p), n);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

}  // namespace

// The fields fill the record without gaps: texts to byte 31, epoch at 32, the two scaled integers
// at 36 and 38, six doubles from 40 and three floats from 88 to 99. Moving one offset means the
// same change in DecodeCometRecord.
void EncodeCometRecord(const CometRecord& r, unsigned char* out) {
  const std::string d = Padded(r.Designation.substr(0, kCometDesignationLength), kCometDesignationLength);
  const std::string n = Padded(r.Name.substr(0, kCometNameLength), kCometNameLength);
  std::copy(d.begin(), d.end(), out);
  std::copy(n.begin(), n.end(), out + 9);
  StoreInt32(out + 32, r.EpochDay);
  StoreInt16(out + 36, r.Slope100);
  StoreInt16(out + 38, r.Magnitude100);
  for (size_t k = 0; k < 6; ++k) StoreDouble(out + 40 + 8 * k, r.State[k]);
  for (size_t k = 0; k < 3; ++k) StoreFloat(out + 88 + 4 * k, r.A[k]);
}

CometRecord DecodeCometRecord(const unsigned char* in) {
  CometRecord r;
  r.Designation = TextField(in, kCometDesignationLength);
  r.Name = TextField(in + 9, kCometNameLength);
  r.EpochDay = LoadInt32(in + 32);
  r.Slope100 = LoadInt16(in + 36);
  r.Magnitude100 = LoadInt16(in + 38);
  for (size_t k = 0; k < 6; ++k) r.State[k] = LoadDouble(in + 40 + 8 * k);
  for (size_t k = 0; k < 3; ++k) r.A[k] = LoadFloat(in + 88 + 4 * k);
  return r;
}

// Each step runs only while the text is still too long, so the least altered form that fits is
// returned. The order matters: another order would give keys that no longer match stored
// designations.
std::string PackCometDesignation(const std::string& designation) {
  std::string s = TrimBlanks(designation);
  if (s.size() <= kCometDesignationLength) return s;
  // The blank between the year and the rest.
  if (const size_t blank = s.find(' '); blank != std::string::npos) s.erase(blank, 1);
  if (s.size() <= kCometDesignationLength) return s;
  // A four-digit year of the form "X/YYYY" as a century letter and two digits.
  if (s.size() > 6 && s[1] == '/' &&
      std::all_of(s.begin() + 2, s.begin() + 6, [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
    // Centuries 10 to 35 map to A to Z: 2021 has century 20, giving 'K' and "K21". A year such as
    // 0999 falls outside and keeps its four digits.
    const int century = (s[2] - '0') * 10 + (s[3] - '0');
    if (century >= 10 && century <= 35) s = s.substr(0, 2) + static_cast<char>('A' + century - 10) + s.substr(4);
  }
  if (s.size() <= kCometDesignationLength) return s;
  if (const size_t hyphen = s.rfind('-'); hyphen != std::string::npos && hyphen > 2) s.erase(hyphen, 1);
  if (s.size() <= kCometDesignationLength) return s;
  if (const size_t slash = s.find('/'); slash != std::string::npos) s.erase(slash, 1);
  return s.size() <= kCometDesignationLength ? s : std::string();
}

std::string CometFileText(const CometRecord& r) {
  const double slope = std::max(0.0, r.Slope100 / 100.0);
  const double magnitude = r.Magnitude100 / 100.0;
  // Day 2451545 is written as 2451544.5.
  std::string t = GeneralNumber(r.EpochDay - 0.5) + "\n";
  t += FormatUsing("###.## ", slope) + " -0.03125 " + FormatUsing("###.## ", magnitude) + "0  " +
       Slashless(Padded(r.Designation, kCometDesignationLength)) + " " +
       Slashless(Padded(r.Name, kCometNameLength)) + "\n";
  // Row 0 takes State[0..2], the position, and row 1 takes State[3..5], the velocity.
  for (size_t row = 0; row < 2; ++row) {
    for (size_t k = 0; k < 3; ++k) t += GeneralNumber(r.State[3 * row + k]) + " ";
    t += "\n";
  }
  for (float a : r.A) t += GeneralNumber(a) + " ";
  t += "0.111262\n";
  return t;
}

int32_t FindComet(const std::vector<CometRecord>& records, const std::string& entry) {
  const std::string u = UpperCase(TrimBlanks(entry));
  if (u.empty()) return -1;
  const long double n = NumberValue(u);
  // Skipping two characters passes a prefix such as "C/", so "C/1995 O1" yields 1995 and selects
  // the designations. A plain name yields 0 and selects the names.
  const long double v = u.size() > 2 ? NumberValue(u.substr(2)) : 0;
  const int32_t count = static_cast<int32_t>(records.size());
  if (n > 0) {
    for (int32_t k = 0; k < count; ++k) {
      const std::string d = UpperCase(TrimBlanks(records[static_cast<size_t>(k)].Designation));
      if (NumberValue(d) == n && d == u) return k;
    }
  }
  const std::string key = v != 0 ? PackCometDesignation(u) : u;
  // An empty key is contained in any text, so without this test the second pass would return the
  // first record.
  if (key.empty()) return -1;
  // Equality is tried on all records before containment. With "ABC" at index 0 and "AB" at index
  // 4, the entry "ab" finds 4; a single mixed pass would stop at 0.
  for (int pass = 1; pass <= 2; ++pass) {
    for (int32_t k = 0; k < count; ++k) {
      const CometRecord& r = records[static_cast<size_t>(k)];
      const std::string field = UpperCase(TrimBlanks(v != 0 ? r.Designation : r.Name));
      if (pass == 1 ? field == key : field.find(key) != std::string::npos) return k;
    }
  }
  return -1;
}

bool ReadCometLibrary(const std::string& path, std::vector<CometRecord>& records) {
  records.clear();
  std::string data;
  if (!ReadFileContents(path, data)) return false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  // Only whole records are decoded: 250 bytes give two, and the last 50 are ignored.
  for (size_t at = 0; at + kCometRecordBytes <= data.size(); at += kCometRecordBytes)
    records.push_back(DecodeCometRecord(bytes + at));
  return true;
}

bool WriteCometLibrary(const std::string& path, const std::vector<CometRecord>& records) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  // One buffer serves all records, which works because encoding overwrites each of its 100 bytes.
  std::vector<unsigned char> bytes(kCometRecordBytes);
  for (const CometRecord& r : records) {
    EncodeCometRecord(r, bytes.data());
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Flushing before the test lets an error in the buffered output show in the result.
  return static_cast<bool>(out.flush());
}
