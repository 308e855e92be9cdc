/*
 * Finds an observer's latitude and longitude in radians and height in Gm, either from an
 * observatory code or from a site name. The code path scans a text of fixed columns and derives
 * the geodetic position from the parallax constants through HeightOfPoint. The name path searches
 * a table that ParseGeoSites has filled beforehand and may ask the user to confirm a site. Both
 * report success as Found = -1 and failure as 0, and the position counts only when Found is -1.
 */
#include "core/observatory_codes.h"

#include <cctype>
#include <cmath>

#include "common/blank_text.h"
#include "common/file_contents.h"
#include "platform/console.h"
#include "services/file_text.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegPerRad = 180 / kPi;
constexpr double kEccSq = 0.006694378;     // squared eccentricity of the meridian
constexpr double kEquatorRadius = 0.006378137;  // Gm

// Columns first..last (1-based) of a line, shorter when the line ends.
std::string Columns(const std::string& line, size_t first, size_t last) {
  if (line.size() < first) return "";
  return line.substr(first - 1, last - first + 1);
}

double FieldValue(const std::string& line, size_t first, size_t last) {
  return static_cast<double>(NumberValue(Columns(line, first, last)));
}

// Splits a text into lines (LF or CRLF).
std::vector<std::string> Lines(const std::string& text) {
  // A last line without a line feed still counts, while a line feed at the very end adds no empty
  // line.
  std::vector<std::string> out;
  size_t p = 0;
  while (p < text.size()) {
    size_t e = text.find('\n', p);
    if (e == std::string::npos) e = text.size();
    std::string l = text.substr(p, e - p);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(std::move(l));
    p = e + 1;
  }
  return out;
}

// Geodetic height (Gm) of a point at distances S from the equator's plane
// and C from the axis (Gm) whose geodetic latitude is lat: three rounds of
// fixed-point iteration, each the mean of the heights that the two
// distances give. On the equator or at a pole one of the two is 0/0 and
// only the other is used.
double HeightOfPoint(double S, double C, double lat) {
  double s = std::sin(lat), c = std::cos(lat), h = 0;
  // Decided once from the starting latitude: cos(kPi / 2) comes out as a tiny number rather than
  // 0, so a comparison with 0 would miss the pole.
  const bool useS = std::fabs(s) > 1e-12, useC = std::fabs(c) > 1e-12;
  for (int round = 0; round < 3; ++round) {
    // kEquatorRadius / n is the ellipsoid's radius of curvature in the prime vertical; the factor
    // 1 - kEccSq turns it into the one for the distance from the equator's plane.
    const double n = std::sqrt(1 - kEccSq * s * s);
    const double h1 = useS ? (S - s * kEquatorRadius * (1 - kEccSq) / n) / s : 0;
    const double h2 = useC ? (C - c * kEquatorRadius / n) / c : 0;
    h = useS && useC ? (h1 + h2) / 2 : (useS ? h1 : h2);
    // Sine and cosine are recomputed from the distances and the new height, so the next round
    // starts from a better latitude.
    if (useS) s = S / (kEquatorRadius * (1 - kEccSq) / n + h);
    if (useC) c = C / (kEquatorRadius / n + h);
  }
  return h;
}

// Shows the site at (row, column) and waits for Y or N; true for Y.
bool ConfirmSite(platform::Console& c, const GeoSite& site, int32_t row, int32_t column) {
  c.PrintAt(row, column, site.Name.substr(0, 16));
  c.PrintAt(row + 1, column, site.Region);
  c.PrintAt(row + 2, column + 4, "OK (Y or N) ? ");
  for (;;) {
    const std::string k = c.InKey();
    // Only single-character keys can answer; the loop ignores other key strings and idles only
    // when no key is waiting.
    if (k.size() == 1) {
      const char ch = static_cast<char>(std::toupper(static_cast<unsigned char>(k[0])));
      if (ch == 'Y') return true;
      if (ch == 'N') return false;
    }
    if (k.empty()) c.Idle(10);
  }
}

// Converts the table's degrees to radians and its metres to Gm: a height of 2000 becomes 0.000002.
void TakeSite(const GeoSite& site, int32_t i, double& lat, double& lon, double& h,
              int32_t& index) {
  lat = site.Latitude / kDegPerRad;
  lon = site.Longitude / kDegPerRad;
  h = site.Height / 1000000000.0;
  index = i;
}

}  // namespace

bool CodeHasNoSite(const std::string& code) {
  const std::string c = code.substr(0, 3);
  // The comparison is of text, and among three-digit codes the range takes in 247 to 250.
  return c == "245" || c == "500" || (c > "246" && c < "251");
}

void LookupObservatoryCodeText(const std::string& fileText, const std::string& code,
                               double& Latitude, double& Longitude, double& Height,
                               std::string& Name, int32_t& Found, double& eccSq) {
  Found = 0;
  const std::string want = code.substr(0, 3);
  if (CodeHasNoSite(want)) return;
  const std::vector<std::string> lines = Lines(fileText);
  // The search starts after the first line, and the extra 1 makes up for it, so up to
  // kObservatoryCapacity lines are examined.
  const size_t last = std::min<size_t>(lines.size(), kObservatoryCapacity + 1);
  for (size_t i = 1; i < last; ++i) {
    const std::string& line = lines[i];
    if (Columns(line, 1, 3) != want) continue;
    // The distances from the axis (rc) and from the equator's plane (rs), in units of the Earth's
    // equatorial radius.
    const double rc = FieldValue(line, 15, 22), rs = FieldValue(line, 24, 32);
    // Satellites and roving observers have no parallax constants.
    if (rc == 0 && rs == 0) return;
    Longitude = FieldValue(line, 5, 13) / kDegPerRad;
    std::string name = Columns(line, 34, 53);
    name.resize(20, ' ');
    Name = name;
    Found = -1;
    eccSq = kEccSq;
    // rs / rc is the tangent of the geocentric latitude; dividing by 1 - kEccSq makes it geodetic
    // for a point on the ellipsoid. A ratio of 1 gives about 45.19 degrees instead of 45. With rc
    // = 0 the point lies on the axis, and the sign of rs picks the pole.
    Latitude = rc == 0 ? (rs > 0 ? kPi / 2 : -kPi / 2) : std::atan((rs / rc) / (1 - kEccSq));
    Height = HeightOfPoint(kEquatorRadius * rs, kEquatorRadius * rc, Latitude);
    return;
  }
}

CodeLookup LookupObservatoryCode(const std::string& path, const std::string& Code,
                                 double& Latitude, double& Longitude, double& Height,
                                 std::string& Name, int32_t& Found, double& eccSq) {
  Found = 0;
  // Tested before the file is read, so such a code gives kNotFound even when the file is absent.
  if (CodeHasNoSite(Code)) return CodeLookup::kNotFound;
  std::string text;
  if (!ReadFileContents(path, text)) return CodeLookup::kNoFile;
  LookupObservatoryCodeText(text, Code, Latitude, Longitude, Height, Name, Found, eccSq);
  return Found != 0 ? CodeLookup::kFound : CodeLookup::kNotFound;
}

void ParseGeoSites(const std::string& fileText, GeoSiteTable& table, int32_t& Count) {
  // Slot 0 is a placeholder that makes site numbers start at 1; the count below leaves it out.
  table.Sites.assign(1, GeoSite{});
  for (const std::string& line : Lines(fileText)) {
    // The size includes the placeholder, so the loop stops once GeoSiteCapacity sites are stored.
    if (static_cast<int32_t>(table.Sites.size()) > GeoSiteCapacity) break;
    if (TrimTrailingBlanks(line).empty()) continue;
    GeoSite s;
    s.Name = Columns(line, 1, 24);
    s.Name.resize(24, ' ');
    s.Region = Columns(line, 26, 44);
    s.Region.resize(19, ' ');
    s.Latitude = static_cast<float>(FieldValue(line, 46, 52));
    s.Longitude = static_cast<float>(FieldValue(line, 53, 60));
    const double h = std::nearbyint(line.size() > 60 ? static_cast<double>(NumberValue(line.substr(60))) : 0.0);
    // Clamped to the range of int16_t before the cast, which could not represent a larger value:
    // 40000 is stored as 32767.
    s.Height = static_cast<int16_t>(std::fmax(-32768.0, std::fmin(32767.0, h)));
    table.Sites.push_back(std::move(s));
  }
  table.GeoSiteCount = static_cast<int32_t>(table.Sites.size()) - 1;
  Count = table.GeoSiteCount;
}

void LoadGeoSites(const std::string& path, GeoSiteTable& table, int32_t& Count) {
  std::string text;
  // A file that cannot be read gives an empty table and a count of 0, not an error.
  if (!ReadFileContents(path, text)) text.clear();
  ParseGeoSites(text, table, Count);
}

// Tries whole names first, then parts of names. Name is compared as given with upper-case keys
// stripped of trailing blanks, so the caller must pass it in that form. A refused site leaves its
// values in the position arguments and Index, so Found must be checked.
void FindGeoSite(platform::Console& c, const GeoSiteTable& table, int32_t Row, int32_t Column,
                 const std::string& Name, double& Latitude, double& Longitude, double& Height,
                 int32_t& Found, int32_t& Index) {
  Found = 0;
  const int32_t n = table.GeoSiteCount;
  auto key = [&](int32_t i) { return UpperCase(TrimTrailingBlanks(table.Sites[i].Name)); };
  for (int32_t i = 1; i <= n; ++i) {
    if (key(i) != Name) continue;
    TakeSite(table.Sites[i], i, Latitude, Longitude, Height, Index);
    Found = -1;
    // Only the next entry is compared, so equal names need to stand together in the table. With
    // three equal names the first two are offered for confirmation and the third is taken without
    // a question. The test i == n comes first because there is no entry n + 1.
    if (i == n || key(i + 1) != key(i)) return;
    if (ConfirmSite(c, table.Sites[i], Row, Column)) return;
    Found = 0;
  }
  // An empty text would be found at position 0 of every key and so offer the whole table.
  if (Name.empty()) return;
  for (int32_t i = 1; i <= n; ++i) {
    const size_t at = key(i).find(Name);
    // The match must begin within the first four characters: PALOMAR is accepted in MT PALOMAR
    // (position 3) but not in MOUNT PALOMAR (position 6).
    if (at == std::string::npos || at > 3) continue;
    TakeSite(table.Sites[i], i, Latitude, Longitude, Height, Index);
    Found = -1;
    if (ConfirmSite(c, table.Sites[i], Row, Column)) return;
    Found = 0;
  }
}
