/*
 * Reads the orbits of chosen numbered asteroids from a JSON listing, and derives a mass and a
 * starting state from them. ReadAsteroidElements loads the whole text and walks it once with a
 * position p that the small readers move past what they have read: first the field names, which
 * give the column numbers, then the data rows. EstimatedMassKg and ElementsToState work on the
 * resulting elements alone and do not touch the listing.
 */
#include "data/planetsets/asteroid_catalogue.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>

namespace {

// The listing is one JSON object: "fields" names the columns, "data" holds
// one array of strings (or null) per body.
using Row = std::vector<std::optional<std::string>>;

size_t SkipSpace(const std::string& t, size_t p) {
  while (p < t.size() && (t[p] == ' ' || t[p] == '\n' || t[p] == '\r' || t[p] == '\t')) ++p;
  return p;
}

// Expects p on the opening quote and leaves it after the closing one. A backslash is dropped and
// the character after it kept as it is, so an escaped quote does not end the string, but other
// escapes are not decoded.
std::string ReadString(const std::string& t, size_t& p) {
  std::string s;
  for (++p; p < t.size() && t[p] != '"'; ++p) {
    if (t[p] == '\\' && p + 1 < t.size()) ++p;
    s += t[p];
  }
  ++p;
  return s;
}

// Reads an array of strings or nulls starting at t[p] == '['.
Row ReadRow(const std::string& t, size_t& p) {
  Row row;
  p = SkipSpace(t, p + 1);
  while (p < t.size() && t[p] != ']') {
    if (t[p] == '"') {
      row.push_back(ReadString(t, p));
    } else if (t.compare(p, 4, "null") == 0) {
      row.push_back(std::nullopt);
      p += 4;
    } else {
      // A bare value such as a number is kept as its text up to the next comma or bracket, so
      // Number can treat it like a quoted one.
      size_t q = p;
      while (q < t.size() && t[q] != ',' && t[q] != ']') ++q;
      row.push_back(t.substr(p, q - p));
      p = q;
    }
    p = SkipSpace(t, p);
    if (p < t.size() && t[p] == ',') p = SkipSpace(t, p + 1);
  }
  ++p;
  return row;
}

// A missing column (-1), a short row, a null and an empty string all end in the same error, which
// names the asteroid and the quantity.
double Number(const Row& row, int column, const char* what, int32_t number) {
  if (column < 0 || column >= static_cast<int>(row.size()) || !row[column] || row[column]->empty())
    throw std::runtime_error("asteroid " + std::to_string(number) + " has no " + what);
  return std::stod(*row[column]);
}

}  // namespace

std::vector<AsteroidElements> ReadAsteroidElements(const std::string& path,
                                                   const std::vector<int32_t>& numbers) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  const std::string t((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  size_t p = t.find("\"fields\"");
  if (p == std::string::npos) throw std::runtime_error(path + ": no field list");
  p = t.find('[', p);
  const Row fields = ReadRow(t, p);
  std::map<std::string, int> column;
  for (size_t k = 0; k < fields.size(); ++k)
    if (fields[k]) column[*fields[k]] = static_cast<int>(k);
  auto col = [&column](const char* name) {
    const auto it = column.find(name);
    return it == column.end() ? -1 : it->second;
  };

  std::map<int32_t, Row> wanted;
  // Creates an empty row for each number asked for; a row that is still empty after the scan means
  // the asteroid was not found.
  for (int32_t n : numbers) wanted[n];
  p = t.find("\"data\"", p);
  if (p == std::string::npos) throw std::runtime_error(path + ": no data");
  p = SkipSpace(t, t.find('[', p) + 1);
  const int nameColumn = col("full_name");
  while (p < t.size() && t[p] == '[') {
    // The row and its comma are consumed before any test can skip the body, so each continue
    // resumes at the next row.
    Row row = ReadRow(t, p);
    p = SkipSpace(t, p);
    if (p < t.size() && t[p] == ',') p = SkipSpace(t, p + 1);
    if (nameColumn < 0 || nameColumn >= static_cast<int>(row.size()) || !row[nameColumn]) continue;
    // Numbered bodies: the name starts with the number after blanks.
    const std::string& name = *row[nameColumn];
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos || !std::isdigit(static_cast<unsigned char>(name[first]))) continue;
    // The conversion stops at the first character that is not a digit, so "1 Ceres" gives 1.
    const int32_t number = std::stoi(name.substr(first));
    const auto it = wanted.find(number);
    // The first row of a number is kept; later ones with the same number are ignored.
    if (it != wanted.end() && it->second.empty()) it->second = std::move(row);
  }

  std::vector<AsteroidElements> out;
  // The result follows the order of the request, not of the listing, and a number asked for twice
  // appears twice.
  for (int32_t n : numbers) {
    const Row& row = wanted[n];
    if (row.empty()) throw std::runtime_error(path + ": asteroid " + std::to_string(n) + " not listed");
    AsteroidElements el;
    el.Number = n;
    el.H = Number(row, col("H"), "H", n);
    el.DiameterKm = Number(row, col("diameter"), "diameter", n);
    const int albedo = col("albedo");
    // The albedo is the one optional value: 0 stands for unknown, which EstimatedMassKg counts
    // among the dark bodies.
    el.Albedo = albedo >= 0 && row[albedo] && !row[albedo]->empty() ? std::stod(*row[albedo]) : 0;
    el.EpochMjd = Number(row, col("epoch_mjd"), "epoch", n);
    el.e = Number(row, col("e"), "e", n);
    el.a = Number(row, col("a"), "a", n);
    el.i = Number(row, col("i"), "i", n);
    el.Node = Number(row, col("om"), "node", n);
    el.Peri = Number(row, col("w"), "argument of perihelion", n);
    el.M = Number(row, col("ma"), "mean anomaly", n);
    out.push_back(el);
  }
  return out;
}

// Mass of a sphere with a density chosen by albedo. A body of 100 km with albedo 0.05 has r =
// 50000 m and a density of 2000, which gives about 1.05e18 kg.
double EstimatedMassKg(const AsteroidElements& el) {
  const double density = el.Albedo > 0 && el.Albedo >= 0.1 ? 2700 : 2000;  // kg/m^3
  const double r = el.DiameterKm * 500;  // m
  return 4.0 / 3.0 * M_PI * r * r * r * density;
}

// Solves Kepler's equation, places the body in its orbit plane and rotates it to the equator. It
// holds for ellipses only (e below 1). The result is x, y, z in Gm followed by the velocity in Gm
// per time unit of sunGm, which must itself be in Gm cubed per that unit squared.
std::array<long double, 6> ElementsToState(const AsteroidElements& el, long double sunGm,
                                           long double auGm) {
  const long double deg = std::acos(-1.0L) / 180;
  const long double a = el.a * auGm, e = el.e;
  // Brings the mean anomaly to between -180 and 180 degrees, so 350 becomes -10.
  const long double m = std::remainder(static_cast<long double>(el.M) * deg, 2 * std::acos(-1.0L));
  // For eccentric orbits the Newton steps start at 180 degrees, where the divisor 1 - e cos(ea) is
  // largest; near 0 it is small and a step could overshoot far.
  long double ea = e < 0.8L ? m : std::acos(-1.0L);
  for (int k = 0; k < 50; ++k) {
    const long double d = (ea - e * std::sin(ea) - m) / (1 - e * std::cos(ea));
    ea -= d;
    if (std::fabs(d) < 1e-18L) break;
  }
  const long double n = std::sqrt(sunGm / (a * a * a));
  const long double b = a * std::sqrt(1 - e * e);
  // The distance from the Sun divided by a.
  const long double den = 1 - e * std::cos(ea);
  const long double px = a * (std::cos(ea) - e), py = b * std::sin(ea);
  const long double vx = -a * n * std::sin(ea) / den, vy = b * n * std::cos(ea) / den;

  const long double cw = std::cos(el.Peri * deg), sw = std::sin(el.Peri * deg);
  const long double cn = std::cos(el.Node * deg), sn = std::sin(el.Node * deg);
  const long double ci = std::cos(el.i * deg), si = std::sin(el.i * deg);
  // Orbit plane to ecliptic: rotations by -w, -i, -Node.
  const long double r11 = cn * cw - sn * sw * ci, r12 = -cn * sw - sn * cw * ci;
  const long double r21 = sn * cw + cn * sw * ci, r22 = -sn * sw + cn * cw * ci;
  const long double r31 = sw * si, r32 = cw * si;
  // The obliquity of the ecliptic at J2000.0, 84381.448 arc seconds or about 23.4393 degrees.
  const long double eps = 84381.448L / 3600 * deg;
  const long double ce = std::cos(eps), se = std::sin(eps);
  std::array<long double, 6> s;
  // Position and velocity go through the same two rotations; the second turns about the x axis, so
  // x is unchanged by it.
  for (int part = 0; part < 2; ++part) {
    const long double u = part == 0 ? px : vx, v = part == 0 ? py : vy;
    const long double x = r11 * u + r12 * v, y = r21 * u + r22 * v, z = r31 * u + r32 * v;
    s[3 * part] = x;
    s[3 * part + 1] = ce * y - se * z;
    s[3 * part + 2] = se * y + ce * z;
  }
  return s;
}
