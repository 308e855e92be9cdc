/*
 * Loads a binary table of Chebyshev coefficients into memory and evaluates positions and
 * velocities from it. Open reads the whole file, checks its size and the header of each row,
 * copies the doubles into rows_ and sets the start date and row span that the other methods use,
 * so it has to succeed first. State maps a body to a component of the layout, and Component finds
 * the row and sub-interval of the date and sums the series there.
 */
#include "data/ephemeris/de405_table.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>

#include "common/little_endian.h"

namespace {

struct De405Keyword {
  const char* name;
  double value;
};

#include "de405_keywords.inc"

// Layout of the array file: a 16-byte file header, then per row a 12-byte
// header (1, 1, row length as 32-bit integers) before the doubles and 4
// bytes after them.
constexpr size_t kFirstRowOffset = 28;
constexpr size_t kRowHeader = 12;
constexpr size_t kRowTrailer = 4;

int32_t ReadInt32(const unsigned char* p) { return LoadInt32(p); }

double ReadDouble(const unsigned char* p) {
  const uint64_t bits = LoadUint64(p);
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

}  // namespace

double De405Table::Keyword(const std::string& name) {
  for (const auto& k : kDe405Keywords)
    if (name == k.name) return k.value;
  return std::numeric_limits<double>::quiet_NaN();
}

bool De405Table::Open(const std::string& folder) {
  const std::string dir = folder.empty() ? std::string(DE405_TABLE_DIR) : folder;
  std::ifstream in(dir + "/table.f0i", std::ios::binary);
  if (!in) {
    error_ = "cannot open " + dir + "/table.f0i";
    return false;
  }
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  rowLength_ = kDe405RowLength;
  rowCount_ = kDe405Rows;
  // With 1018 doubles in a row this is 12 + 8144 + 4 = 8160 bytes from one row to the next.
  const size_t stride = kRowHeader + 8 * static_cast<size_t>(rowLength_) + kRowTrailer;
  // The last row is counted only up to its final double, so a file without the last trailer still
  // passes.
  if (bytes.size() < kFirstRowOffset + stride * (rowCount_ - 1) + 8 * rowLength_) {
    error_ = "the table file is shorter than its rows";
    return false;
  }
  rows_.resize(static_cast<size_t>(rowCount_) * rowLength_);
  for (int r = 0; r < rowCount_; ++r) {
    // kFirstRowOffset already includes the first row's header (16 + 12), so row points at the
    // doubles and the header lies just before them.
    const unsigned char* row = bytes.data() + kFirstRowOffset + stride * r;
    const unsigned char* head = row - kRowHeader;
    if (ReadInt32(head) != 1 || ReadInt32(head + 4) != 1 || ReadInt32(head + 8) != rowLength_) {
      error_ = "row " + std::to_string(r) + " has an unexpected header";
      return false;
    }
    for (int i = 0; i < rowLength_; ++i) rows_[static_cast<size_t>(r) * rowLength_ + i] = ReadDouble(row + 8 * i);
  }
  // Row r covers MJD0 + dMJD (r + 1) to MJD0 + dMJD (r + 2).
  spanDays_ = Keyword("dMJD");
  startMjd_ = Keyword("MJD0") + spanDays_;
  return true;
}

double De405Table::FirstJd() const { return startMjd_ + 2400000.5; }
double De405Table::LastJd() const { return startMjd_ + spanDays_ * rowCount_ + 2400000.5; }

// Component `index` of the layout (0 Mercury .. 8 Pluto, 9 Moon, 10 Sun;
// 2 the Earth-Moon barycentre): Chebyshev series of three coordinates over
// `count` sub-intervals of the row.
bool De405Table::Component(int index, long double jd, long double pos[3], long double vel[3]) const {
  const long double mjd = jd - 2400000.5L;
  // Time in rows since the start: 40 days in, with rows of 32 days, gives 1.25, which is row 1 and
  // inRow 0.25.
  const long double rel = (mjd - startMjd_) / spanDays_;
  if (rel < 0 || rel > rowCount_) return false;
  int row = static_cast<int>(std::floor(rel));
  // The very last instant has no row of its own; it is read as the end of the last row.
  if (row == rowCount_) row = rowCount_ - 1;
  const int offset = kDe405Layout[index] - 3;  // JPL offsets count the two date words from 1
  // The layout holds three runs of 13 entries: offsets, coefficients per coordinate, and
  // sub-intervals per row.
  const int ncoef = kDe405Layout[13 + index];
  const int nsub = kDe405Layout[26 + index];
  const long double inRow = rel - row;  // 0..1
  int sub = static_cast<int>(std::floor(inRow * nsub));
  if (sub == nsub) sub = nsub - 1;
  // Chebyshev series run over -1..1. With inRow 0.25 and two sub-intervals, sub is 0 and t is 0,
  // the middle of the first.
  const long double t = 2 * (inRow * nsub - sub) - 1;
  const long double subDays = static_cast<long double>(spanDays_) / nsub;
  const double* c = rows_.data() + static_cast<size_t>(row) * rowLength_ + offset + 3 * ncoef * sub;
  // These arrays limit ncoef to 20.
  long double T[20], dT[20];
  T[0] = 1;
  T[1] = t;
  dT[0] = 0;
  dT[1] = 1;
  for (int k = 2; k < ncoef; ++k) {
    T[k] = 2 * t * T[k - 1] - T[k - 2];
    // The derivative of the recurrence above, taken with respect to t.
    dT[k] = 2 * T[k - 1] + 2 * t * dT[k - 1] - dT[k - 2];
  }
  for (int axis = 0; axis < 3; ++axis) {
    long double p = 0, v = 0;
    // Summing from the highest order down adds the usually smallest terms first, which limits
    // rounding.
    for (int k = ncoef - 1; k >= 0; --k) {
      p += c[axis * ncoef + k] * T[k];
      v += c[axis * ncoef + k] * dT[k];
    }
    pos[axis] = p;
    // t moves by 2 over one sub-interval, so dv/dt becomes a rate per day through 2 / subDays.
    vel[axis] = v * 2 / subDays;
  }
  return true;
}

bool De405Table::State(Body body, long double jd, long double pos[3], long double vel[3]) const {
  if (rows_.empty()) return false;
  switch (body) {
    case Moon:
      return Component(9, jd, pos, vel);
    case Sun:
      return Component(10, jd, pos, vel);
    case EarthMoonBarycentre:
      return Component(2, jd, pos, vel);
    // The table holds the barycentre and the geocentric Moon. The Earth lies opposite the Moon by
    // the Moon's share of the total mass, 1 / (1 + EMRAT).
    case Earth: {
      long double mp[3], mv[3];
      if (!Component(2, jd, pos, vel) || !Component(9, jd, mp, mv)) return false;
      const long double share = 1 / (1 + static_cast<long double>(Keyword("EMRAT")));
      for (int a = 0; a < 3; ++a) {
        pos[a] -= share * mp[a];
        vel[a] -= share * mv[a];
      }
      return true;
    }
    default:
      // Planet numbers start at 1 and components at 0, so Mars (4) reads component 3.
      return Component(static_cast<int>(body) - 1, jd, pos, vel);
  }
}
