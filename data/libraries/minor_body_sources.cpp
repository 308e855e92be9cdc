/*
 * Turns element listings into AsteroidSource and CometSource records by two routes. JSON listings
 * are loaded whole into a Listing and read row by row, through column indices looked up by field
 * name. Fixed-column text goes through ForEachLine, whose callers pass each line to one of the
 * Parse functions. Rows and lines that do not fit are dropped, while a JSON listing without a
 * needed field throws. Both routes put names through AsteroidListName or SplitCometName.
 */
#include "data/libraries/minor_body_sources.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "data/libraries/json_value.h"

namespace {

// A carriage return is cut at the end only: ForEachLine splits at '\n', so lines of a CRLF file
// arrive with it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The cast matters: isdigit and isupper are undefined for negative values, which a plain char can
// hold.
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool IsUpper(char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; }

// A fixed column field (1-based, inclusive) of a line, trimmed.
std::string_view Columns(std::string_view line, size_t first, size_t last) {
  // A field wholly past the end of a short line comes out empty instead of making substr throw;
  // one cut by the end gives what is there.
  if (line.size() < first) return {};
  return Trim(line.substr(first - 1, std::min(last, line.size()) - first + 1));
}

// Accepts a field only when all of it is a number: "12x", "+5" and a blank are refused. A refused
// field may still have changed out, so callers must go by the result.
bool ToNumber(std::string_view s, double& out) {
  s = Trim(s);
  if (s.empty()) return false;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Julian Date of 0h of a Gregorian calendar date.
double JulianDateOf(int year, int month, double day) {
  // January and February count as months 13 and 14 of the year before, which puts the leap day at
  // the year's end. For 2000 January 1: year 1999, month 13, b = 2 - 19 + 4 = -13, and 2452653 +
  // 428 + 1 - 13 - 1524.5 = 2451544.5.
  if (month <= 2) {
    year -= 1;
    month += 12;
  }
  const int a = year / 100;
  const int b = 2 - a + a / 4;
  return std::floor(365.25 * (year + 4716)) + std::floor(30.6001 * (month + 1)) + day + b - 1524.5;
}

// The MPC's packed digit: 0-9, then A (10) to Z (35), a (36) to z (61).
int PackedDigit(char c) {
  if (IsDigit(c)) return c - '0';
  if (IsUpper(c)) return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 36;
  return -1;
}

// The catalogue number of a packed number field ("00001", "A0000", "~0000").
int32_t PackedNumber(std::string_view f) {
  // A result of 0 stands for a field that is not a packed number; ParseMpcorbLine refuses the line
  // on it.
  if (f.size() != 5) return 0;
  for (size_t k = 1; k < 5; ++k)
    if (PackedDigit(f[k]) < 0) return 0;
  // After the tilde come four base-62 digits: "~0010" is 620000 + 62 = 620062. The range follows
  // on from the letter form, whose last number "z9999" is 61 * 10000 + 9999 = 619999.
  if (f[0] == '~') {
    int32_t v = 0;
    for (size_t k = 1; k < 5; ++k) v = v * 62 + PackedDigit(f[k]);
    return 620000 + v;
  }
  for (size_t k = 1; k < 5; ++k)
    if (!IsDigit(f[k])) return 0;
  const int lead = PackedDigit(f[0]);
  if (lead < 0) return 0;
  return lead * 10000 + (f[1] - '0') * 1000 + (f[2] - '0') * 100 + (f[3] - '0') * 10 + (f[4] - '0');
}

// Julian Date of a packed epoch ("K2669": 2026 June 9, 0h TT).
bool PackedEpoch(std::string_view f, double& jd) {
  // Month and day are packed digits too, so "K25BL" is 2025 November 21 and gives 2461000.5.
  if (f.size() != 5 || !IsUpper(f[0]) || !IsDigit(f[1]) || !IsDigit(f[2])) return false;
  const int year = (f[0] - 'A' + 10) * 100 + (f[1] - '0') * 10 + (f[2] - '0');
  const int month = PackedDigit(f[3]), day = PackedDigit(f[4]);
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  jd = JulianDateOf(year, month, day);
  return true;
}

}  // namespace

void SplitCometName(std::string_view full, std::string& designation, std::string& name) {
  full = Trim(full);
  designation.clear();
  name.clear();
  // Numbered periodic comets: "1P/Halley", "73P-B/...", "73P/... 3-B".
  size_t k = 0;
  while (k < full.size() && IsDigit(full[k])) ++k;
  // Digits directly followed by a capital mark a numbered comet; "C/1995 O1" has no leading digit
  // and goes on to the provisional form below.
  if (k > 0 && k < full.size() && IsUpper(full[k])) {
    const size_t slash = full.find('/');
    if (slash != std::string_view::npos && slash > k) {
      designation = std::string(full.substr(0, slash));
      name = std::string(Trim(full.substr(slash + 1)));
      // Only a designation without its own fragment takes one from the name. The last dash counts,
      // and one or two capitals must follow it: "Schwassmann-Wachmann 3-B" gives up "-B", while
      // "Swift-Tuttle" stays whole.
      if (designation.find('-') == std::string::npos) {
        const size_t dash = name.rfind('-');
        if (dash != std::string::npos && name.size() - dash - 1 >= 1 && name.size() - dash - 1 <= 2) {
          bool fragment = true;
          for (size_t j = dash + 1; j < name.size(); ++j) fragment = fragment && IsUpper(name[j]);
          if (fragment) {
            designation += name.substr(dash);
            name.erase(dash);
          }
        }
      }
      return;
    }
    designation = std::string(full);
    return;
  }
  // Provisional designations: "C/1995 O1 (Hale-Bopp)".
  const size_t paren = full.find(" (");
  // The 3 taken off the length is the blank and the two parentheses: in "C/1995 O1 (Hale-Bopp)"
  // paren is 9 and the size 21, so the name is the 9 characters from position 11.
  if (paren != std::string_view::npos && full.back() == ')') {
    designation = std::string(Trim(full.substr(0, paren)));
    name = std::string(full.substr(paren + 2, full.size() - paren - 3));
  } else {
    designation = std::string(full);
  }
}

std::string AsteroidListName(std::string_view s) {
  s = Trim(s);
  std::string out(s);
  // A leading digit is what marks a provisional designation; a name keeps the blanks inside it.
  if (!out.empty() && IsDigit(out[0])) {
    std::string packed;
    for (char c : out)
      if (c != ' ') packed += c;
    return packed;
  }
  return out;
}

namespace {

// A JPL listing: the names of its fields and its rows.
struct Listing {
  std::string path;
  JsonValue doc;
  std::vector<std::string> fields;

  explicit Listing(const std::string& p) : path(p), doc(ReadJsonFile(p)) {
    for (const JsonValue& f : doc["fields"].Items) fields.push_back(f.Text);
  }
  // Throws for a field the listing lacks, so a file of the wrong kind fails before a row is read.
  int Column(const char* name) const {
    for (size_t k = 0; k < fields.size(); ++k)
      if (fields[k] == name) return static_cast<int>(k);
    throw std::runtime_error(path + ": no field " + name);
  }
  const std::vector<JsonValue>& Rows() const { return doc["data"].Items; }
};

}  // namespace

std::vector<AsteroidSource> ReadKstarsAsteroids(const std::string& path) {
  const Listing listing(path);
  const std::vector<std::string>& fields = listing.fields;
  auto col = [&](const char* n) { return listing.Column(n); };
  const int cName = col("full_name"), cH = col("H"), cD = col("diameter"), cAlb = col("albedo"),
            cEpoch = col("epoch_mjd"), cE = col("e"), cA = col("a"), cI = col("i"), cNode = col("om"),
            cW = col("w"), cM = col("ma");
  std::vector<AsteroidSource> out;
  for (const JsonValue& row : listing.Rows()) {
    // The column indices hold only for rows as long as the field list; others are skipped.
    if (static_cast<int>(row.Items.size()) != static_cast<int>(fields.size())) continue;
    const std::string_view full = Trim(row.Items[static_cast<size_t>(cName)].Text);
    if (full.empty() || !IsDigit(full[0])) continue;  // only numbered asteroids have a record
    AsteroidSource a;
    // The leading digits are the catalogue number and the rest the name: "433 Eros (A898 PA)"
    // gives 433 and "Eros".
    size_t k = 0;
    while (k < full.size() && IsDigit(full[k])) ++k;
    a.Number = std::stoi(std::string(full.substr(0, k)));
    std::string_view rest = Trim(full.substr(k));
    // "Ceres (A801 AA)" or "(1989 YK8)": the name, else the designation.
    if (!rest.empty() && rest.front() == '(' && rest.back() == ')')
      a.Name = AsteroidListName(rest.substr(1, rest.size() - 2));
    else
      a.Name = AsteroidListName(rest.substr(0, rest.find(" (")));
    // The fallback 0 is also what AsteroidSource holds for a diameter or albedo not given.
    auto num = [&](int c) { return row.Items[static_cast<size_t>(c)].Number(0); };
    a.H = num(cH);
    a.DiameterKm = num(cD);
    a.Albedo = num(cAlb);
    a.EpochJd = num(cEpoch) + 2400000.5;
    a.e = num(cE);
    a.a = num(cA);
    a.i = num(cI);
    a.Node = num(cNode);
    a.w = num(cW);
    a.M = num(cM);
    out.push_back(a);
  }
  return out;
}

std::vector<CometSource> ReadKstarsComets(const std::string& path) {
  const Listing listing(path);
  const std::vector<std::string>& fields = listing.fields;
  auto col = [&](const char* n) { return listing.Column(n); };
  const int cName = col("full_name"), cEpoch = col("epoch.mjd"), cQ = col("q"), cE = col("e"),
            cI = col("i"), cW = col("w"), cNode = col("om"), cTp = col("tp"), cM1 = col("M1"),
            cM2 = col("M2");
  std::vector<CometSource> out;
  for (const JsonValue& row : listing.Rows()) {
    if (row.Items.size() != fields.size()) continue;
    auto item = [&](int c) -> const JsonValue& { return row.Items[static_cast<size_t>(c)]; };
    CometSource s;
    SplitCometName(item(cName).Text, s.Designation, s.Name);
    // Without a perihelion distance or time the orbit cannot be placed, so the comet is dropped.
    if (s.Designation.empty() || item(cQ).IsNull() || item(cTp).IsNull()) continue;
    s.EpochJd = item(cEpoch).Number(0) + 2400000.5;
    s.q = item(cQ).Number();
    s.e = item(cE).Number();
    s.i = item(cI).Number();
    s.w = item(cW).Number();
    s.Node = item(cNode).Number();
    s.PerihelionJd = item(cTp).Number();
    // The total magnitude; the nucleus' where no total one is given.
    s.Magnitude = item(cM1).Number(item(cM2).Number(99.99));
    out.push_back(s);
  }
  return out;
}

bool ParseMpcorbLine(std::string_view line, AsteroidSource& a) {
  // The last required field, the semi-major axis, ends at column 103. Text in columns 6 and 7
  // belongs to a longer packed provisional designation, that is, to an unnumbered body.
  if (line.size() < 103 || !Columns(line, 6, 7).empty()) return false;
  a = AsteroidSource{};
  a.Number = PackedNumber(line.substr(0, 5));
  if (a.Number <= 0) return false;
  if (!PackedEpoch(Columns(line, 21, 25), a.EpochJd)) return false;
  double h = 0;
  // A blank magnitude does not cost the record; it becomes 99.9. The epoch and the six elements
  // must be readable.
  a.H = ToNumber(Columns(line, 9, 13), h) ? h : 99.9;
  if (!ToNumber(Columns(line, 27, 35), a.M) || !ToNumber(Columns(line, 38, 46), a.w) ||
      !ToNumber(Columns(line, 49, 57), a.Node) || !ToNumber(Columns(line, 60, 68), a.i) ||
      !ToNumber(Columns(line, 71, 79), a.e) || !ToNumber(Columns(line, 93, 103), a.a))
    return false;
  const std::string_view u = Columns(line, 106, 106);
  // Anything but a single digit, a blank included, counts as 9, the top of the scale.
  a.Uncertainty = u.size() == 1 && IsDigit(u[0]) ? u[0] - '0' : 9;
  // "(1) Ceres" or "(3708) 1974 FV1".
  std::string_view readable = Columns(line, 167, 194);
  const size_t close = readable.find(')');
  a.Name = AsteroidListName(close == std::string_view::npos ? readable : readable.substr(close + 1));
  return true;
}

bool ParseCometElsLine(std::string_view line, CometSource& s) {
  // Column 103 is where the name begins, and a comet without a designation is refused at the end.
  if (line.size() < 103) return false;
  s = CometSource{};
  double year = 0, month = 0, day = 0;
  if (!ToNumber(Columns(line, 15, 18), year) || !ToNumber(Columns(line, 20, 21), month) ||
      !ToNumber(Columns(line, 23, 29), day) || !ToNumber(Columns(line, 31, 39), s.q) ||
      !ToNumber(Columns(line, 42, 49), s.e) || !ToNumber(Columns(line, 52, 59), s.w) ||
      !ToNumber(Columns(line, 62, 69), s.Node) || !ToNumber(Columns(line, 72, 79), s.i))
    return false;
  s.PerihelionJd = JulianDateOf(static_cast<int>(year), static_cast<int>(month), day);
  // The epoch columns may be blank. The fallback cuts the perihelion time to the preceding 0h:
  // 2461000.8 becomes 2461000.5, and 2461000.3 becomes 2460999.5.
  double ey = 0, em = 0, ed = 0;
  if (ToNumber(Columns(line, 82, 85), ey) && ToNumber(Columns(line, 86, 87), em) &&
      ToNumber(Columns(line, 88, 89), ed))
    s.EpochJd = JulianDateOf(static_cast<int>(ey), static_cast<int>(em), ed);
  else
    s.EpochJd = std::floor(s.PerihelionJd - 0.5) + 0.5;  // no epoch: 0h of the perihelion date
  double h = 0, g = 0;
  if (ToNumber(Columns(line, 92, 95), h)) s.Magnitude = h;
  // The column's factor is multiplied by 2.5 to give the coefficient of log r: 4 becomes 10, which
  // is also the default when the column is blank.
  if (ToNumber(Columns(line, 97, 100), g)) s.Slope = 2.5 * g;
  SplitCometName(Columns(line, 103, 158), s.Designation, s.Name);
  return !s.Designation.empty();
}

// The view handed to take points into the block or into carry and is valid only during the call,
// so take must copy what it keeps. Lines come without their '\n'.
bool ForEachLine(const std::string& path, const std::function<void(std::string_view)>& take,
                 const std::function<void(double)>& progress) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::fseek(f, 0, SEEK_END);
  const double total = static_cast<double>(std::ftell(f));
  std::fseek(f, 0, SEEK_SET);
  std::vector<char> block(1 << 22);
  std::string carry;
  double done = 0, shown = -1;
  for (;;) {
    const size_t got = std::fread(block.data(), 1, block.size(), f);
    if (got == 0) break;
    done += static_cast<double>(got);
    size_t start = 0;
    for (size_t k = 0; k < got; ++k) {
      if (block[k] != '\n') continue;
      // carry holds the start of a line that the previous block's end cut in two; it is joined to
      // the rest before take sees it.
      if (!carry.empty()) {
        carry.append(block.data() + start, k - start);
        take(carry);
        carry.clear();
      } else {
        take(std::string_view(block.data() + start, k - start));
      }
      start = k + 1;
    }
    carry.append(block.data() + start, got - start);
    // Reports after a gain of at least one percent and at the end. shown starts at -1 so that the
    // first block is reported.
    if (progress && total > 0 && (done / total - shown >= 0.01 || done >= total)) {
      shown = done / total;
      progress(shown);
    }
  }
  // A last line without a newline is still in carry; after a final newline carry is empty and no
  // extra line is made.
  if (!carry.empty()) take(carry);
  // The error flag has to be read before fclose ends the stream.
  const bool ok = !std::ferror(f);
  std::fclose(f);
  // An empty file never reaches the report in the loop; this still finishes the progress display.
  if (progress && shown < 1) progress(1);
  return ok;
}
