/*
 * Converts asteroid elements between physical values, scaled integer fields and file bytes, and
 * reads the covariance blocks that go with them. RecordOfValues and EncodeAsteroidRecord lead from
 * values to bytes, DecodeAsteroidRecord and ValuesOfRecord lead back. AsteroidLibraryFile holds a
 * whole library in memory and decodes a record on request, so Open must succeed before Read or
 * Name finds anything. Record and block numbers count from 1. The covariance functions share one
 * order of values within a block, and a change to it must be made in both reader and writer.
 */
#include "core/asteroid_library.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "common/file_contents.h"
#include "common/little_endian.h"

namespace {

constexpr double kFractionScale = 2e9;  // e and the fraction of a
constexpr double kAngleScale = 1e7;     // angles in 1e-7 degree

int32_t ClampedInt32(double x) {
  // Both tests are negated so that a value that is not a number ends here, at INT32_MIN, instead
  // of reaching the cast, which is undefined for it.
  if (!(x > -2147483648.0)) return INT32_MIN;
  if (!(x < 2147483647.0)) return INT32_MAX;
  return static_cast<int32_t>(std::nearbyint(x));
}

// An angle stored in 1e-7 degree: reduced to (-180, 180] so that the field holds it.
int32_t AngleField(double degrees) {
  // fmod keeps the sign, so d lies between -360 and 360 and one turn is enough to correct it. For
  // example, 350 becomes -10 and is stored as -100000000; unreduced, 3.5e9 would not fit in 32
  // bits.
  double d = std::fmod(degrees, 360.0);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return ClampedInt32(d * kAngleScale);
}

double AngleValue(int32_t field) {
  double d = field / kAngleScale;
  if (d < 0) d += 360;
  return d;
}

}  // namespace

// The fields follow each other without padding, so AFrac at 30 and M at 34 are not aligned; the
// bytes are stored one field at a time and the struct cannot be copied as a whole.
// DecodeAsteroidRecord must use the same offsets.
void EncodeAsteroidRecord(const AsteroidRecord& r, unsigned char* out) {
  std::string name = r.Name.substr(0, kAsteroidNameLength);
  name.resize(kAsteroidNameLength, ' ');
  std::copy(name.begin(), name.end(), out);
  out[9] = r.H10;
  StoreInt16(out + 10, r.SizeWord);
  StoreInt32(out + 12, r.E);
  StoreInt32(out + 16, r.I);
  StoreInt32(out + 20, r.Peri);
  StoreInt32(out + 24, r.Node);
  StoreInt16(out + 28, r.AInt);
  StoreInt32(out + 30, r.AFrac);
  StoreInt32(out + 34, r.M);
  out[38] = r.S1;
  out[39] = r.S2;
}

AsteroidRecord DecodeAsteroidRecord(const unsigned char* in) {
  AsteroidRecord r;
  r.Name = AsteroidRecordName(in);
  r.H10 = in[9];
  r.SizeWord = LoadInt16(in + 10);
  r.E = LoadInt32(in + 12);
  r.I = LoadInt32(in + 16);
  r.Peri = LoadInt32(in + 20);
  r.Node = LoadInt32(in + 24);
  r.AInt = LoadInt16(in + 28);
  r.AFrac = LoadInt32(in + 30);
  r.M = LoadInt32(in + 34);
  r.S1 = in[38];
  r.S2 = in[39];
  return r;
}

AsteroidRecord RecordOfValues(const std::string& name, const AsteroidValues& v) {
  AsteroidRecord r;
  r.Name = name.substr(0, kAsteroidNameLength);
  while (!r.Name.empty() && r.Name.back() == ' ') r.Name.pop_back();
  r.H10 = static_cast<uint8_t>(std::clamp(std::nearbyint(v.H * 10), 0.0, 255.0));
  // 8191 quarters (2047.75 km) is the most that fits below one class step of 8192; a larger count
  // would change the density class.
  const double quarters = std::clamp(std::nearbyint(v.DiameterKm * 4), 0.0, 8191.0);
  const int32_t cls = std::clamp(v.DensityClass, 0, 3);
  // Class 1 and 100 km give 8192 + 400 = 8592. The largest word, 3 * 8192 + 8191 = 32767, just
  // fits 16 bits.
  r.SizeWord = static_cast<int16_t>(cls * 8192 + static_cast<int32_t>(quarters));
  // The 32-bit field ends near e = 1.0737; larger eccentricities are held there.
  r.E = ClampedInt32(v.e * kFractionScale);
  r.I = AngleField(v.i);
  r.Peri = AngleField(v.w);
  r.Node = AngleField(v.Node);
  r.M = AngleField(v.M);
  // floor keeps the fraction from being negative: -1.25 is stored as -2 and 0.75, which
  // ValuesOfRecord adds up again.
  double whole = std::floor(v.a);
  double fraction = std::nearbyint((v.a - whole) * kFractionScale);
  // Rounding can fill the fraction: 2.9999999999 gives 2000000000, which is carried to make 3 and
  // 0.
  if (fraction >= kFractionScale) {
    whole += 1;
    fraction -= kFractionScale;
  }
  r.AInt = static_cast<int16_t>(std::clamp(whole, -32768.0, 32767.0));
  r.AFrac = static_cast<int32_t>(fraction);
  r.S1 = ByteOfUncertainty(v.A2);
  r.S2 = ByteOfUncertainty(v.A3);
  return r;
}

AsteroidValues ValuesOfRecord(const AsteroidRecord& r) {
  AsteroidValues v;
  v.H = r.H10 / 10.0;
  v.DiameterKm = DiameterOfWord(r.SizeWord);
  v.DensityClass = DensityClassOfWord(r.SizeWord);
  v.e = r.E / kFractionScale;
  v.i = AngleValue(r.I);
  v.w = AngleValue(r.Peri);
  v.Node = AngleValue(r.Node);
  v.M = AngleValue(r.M);
  v.a = r.AInt + r.AFrac / kFractionScale;
  v.A2 = UncertaintyOfByte(r.S1);
  v.A3 = UncertaintyOfByte(r.S2);
  return v;
}

// Division truncates toward zero, so words from -8191 to -1 also give class 0.
int32_t DensityClassOfWord(int16_t w) { return w / 8192; }

// The remainder takes the sign of the word, hence the absolute value.
double DiameterOfWord(int16_t w) { return std::abs(w % 8192) / 4.0; }

double DensityOfClass(int32_t densityClass) {
  switch (densityClass) {
    case 0: return 1.8;
    case 1: return 2.4;
    case 2: return 5;
    default: return 2;
  }
}

double AsteroidMass(int32_t number, int16_t w) {
  switch (number) {
    case 1: return 0.00094139;
    case 2: return 0.00020868;
    case 4: return 0.00025912;
    default: break;
  }
  // Volume is pi/6 d^3, and 1 km^3 at 1 g/cm^3 weighs 1e12 kg, or 1e-12 in units of 10^24 kg;
  // together they make 5.24e-13. A class 1 body of 100 km gets 2.4 * 5.24e-13 * 1e6 = 1.2576e-6.
  const double d = DiameterOfWord(w);
  return DensityOfClass(DensityClassOfWord(w)) * 5.24e-13 * d * d * d;
}

double UncertaintyOfByte(uint8_t s) { return std::exp2(s / 10.0); }

uint8_t ByteOfUncertainty(double value) {
  // Values up to 1, and those that are not numbers, take byte 0, which reads back as 1. Above that
  // a step is a factor 2^0.1: 8 gives 30 and returns exactly, 10 gives 33 and returns as about
  // 9.85.
  if (!(value > 1)) return 0;
  return static_cast<uint8_t>(std::clamp(std::nearbyint(10 * std::log2(value)), 0.0, 255.0));
}

void EncodeDifference(const AsteroidDifference& d, unsigned char* out) {
  out[0] = d.ScaleExponent;
  for (size_t k = 0; k < 6; ++k) StoreInt16(out + 1 + 2 * k, d.D[k]);
}

AsteroidDifference DecodeDifference(const unsigned char* in) {
  AsteroidDifference d;
  d.ScaleExponent = in[0];
  for (size_t k = 0; k < 6; ++k) d.D[k] = LoadInt16(in + 1 + 2 * k);
  return d;
}

bool AsteroidLibraryFile::Open(const std::string& path, std::string* refusal) {
  // Cleared first, so that after a failed Open the count is 0 and Read and Name refuse all numbers
  // instead of serving the previous library.
  data_.clear();
  epoch_ = 0;
  g_ = count_ = 0;
  if (!ReadFileContents(path, data_, kDataFile, refusal) || data_.size() < kAsteroidHeaderBytes)
    return false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data_.data());
  epoch_ = LoadDouble(bytes);
  g_ = LoadInt16(bytes + 8);
  // An incomplete record at the end is not counted: 95 bytes hold (95 - 10) / 40 = 2 records.
  count_ = static_cast<int32_t>((data_.size() - kAsteroidHeaderBytes) / kAsteroidRecordBytes);
  return true;
}

bool AsteroidLibraryFile::Read(int32_t n, AsteroidRecord& r) const {
  // r is left untouched when n is out of range.
  if (n < 1 || n > count_) return false;
  r = DecodeAsteroidRecord(reinterpret_cast<const unsigned char*>(data_.data()) + kAsteroidHeaderBytes +
                           kAsteroidRecordBytes * static_cast<size_t>(n - 1));
  return true;
}

std::string AsteroidLibraryFile::Name(int32_t n) const {
  if (n < 1 || n > count_) return "";
  return AsteroidRecordName(reinterpret_cast<const unsigned char*>(data_.data()) + kAsteroidHeaderBytes +
                            kAsteroidRecordBytes * static_cast<size_t>(n - 1));
}

bool WriteAsteroidLibrary(const std::string& path, double epochJd, int16_t g,
                          const std::vector<AsteroidRecord>& records) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    unsigned char head[kAsteroidHeaderBytes];
    StoreDouble(head, epochJd);
    StoreInt16(head + 8, g);
    out.write(reinterpret_cast<const char*>(head), sizeof head);
    // Records without an asteroid are left as zeros (holes in the file).
    unsigned char bytes[kAsteroidRecordBytes];
    for (size_t k = 0; k < records.size(); ++k) {
      if (records[k].Name.empty()) continue;
      EncodeAsteroidRecord(records[k], bytes);
      out.seekp(static_cast<std::streamoff>(kAsteroidHeaderBytes + kAsteroidRecordBytes * k));
      out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    // Flushing brings out errors of buffered writes, and the stream state also covers the seeks
    // and writes before it.
    if (!out.flush()) return false;
  }
  std::error_code ec;
  // Empty records at the end were never written, so the file may be too short; setting the length
  // makes Count() equal records.size(). The stream is closed by the end of its block before this.
  std::filesystem::resize_file(path, kAsteroidHeaderBytes + kAsteroidRecordBytes * records.size(), ec);
  return !ec;
}

// --- Covariance blocks -----------------------------------------------------------

int64_t CovarianceBlockOffset(int32_t n, int32_t N, int32_t gStart) {
  // The first gStart blocks take 84 bytes and later ones 112, so the offset is 84 gStart + 112 (N
  // - gStart - 1). With gStart 10, block 11 starts at 840.
  if (n == 7) return 112LL * N - 28LL * gStart - 112;
  return 4LL * CovarianceBlockValues(n) * (N - 1);
}

bool ReadCovarianceMatrices(int32_t n, int32_t gStart, int32_t N, std::istream& factorFile,
                            std::istream& normalFile, CovarianceTable& L, CovarianceTable& A) {
  // Zeroed before anything can fail; the upper triangle of L also relies on it, as the loop below
  // fills only j >= i.
  L = {};
  A = {};
  if (n < 1 || n > 7 || N < 1) return false;
  const int32_t count = CovarianceBlockValues(n);
  std::vector<unsigned char> f(static_cast<size_t>(4 * count)), a(f.size());
  const int64_t at = CovarianceBlockOffset(n, N, gStart);
  if (at < 0) return false;
  for (auto [file, bytes] : {std::pair{&factorFile, &f}, std::pair{&normalFile, &a}}) {
    // An earlier read past the end leaves the stream failed, and seekg would then do nothing.
    file->clear();
    file->seekg(static_cast<std::streamoff>(at));
    if (!file->read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(bytes->size())))
      return false;
  }
  bool any = false;
  size_t k = 0;
  // The block runs down the columns of the lower triangle: for n = 2 it holds (1,1), (2,1), (2,2).
  for (int32_t i = 1; i <= n; ++i) {
    for (int32_t j = i; j <= n; ++j, k += 4) {
      L[j][i] = LoadFloat(&f[k]);
      A[j][i] = A[i][j] = LoadFloat(&a[k]);
      if (L[j][i] != 0) any = true;
    }
  }
  return any;
}

// Walks the table in the order ReadCovarianceMatrices expects.
std::vector<float> CovarianceBlock(int32_t n, const CovarianceTable& t) {
  std::vector<float> out;
  for (int32_t i = 1; i <= n; ++i)
    for (int32_t j = i; j <= n; ++j) out.push_back(static_cast<float>(t[j][i]));
  return out;
}

// Sums over both triangles, so A must be filled symmetrically, as the reader does; x[0] is
// ignored.
double QuadraticForm(int32_t n, const CovarianceTable& A, const std::array<double, 8>& x) {
  double s = 0;
  for (int32_t i = 1; i <= n; ++i)
    for (int32_t j = 1; j <= n; ++j) s += x[i] * A[i][j] * x[j];
  return s;
}

int32_t ColorRampCode(int32_t n, double v) {
  const double scaled = n > 0 ? 100 * v / n : 0;
  // A v that is zero, negative or not a number gives k = 0, pure green.
  const int32_t k = scaled > 0 ? ClampedInt32(scaled) : 0;
  int32_t red = 0, green = 0, blue = 0;
  if (k <= 99) {
    red = k;
    green = 99;
  } else if (k <= 199) {
    red = 99;
    green = 199 - k;
  } else if (k <= 299) {
    red = 99;
    blue = k - 199;
  } else if (k <= 399) {
    red = 399 - k;
    blue = 99;
  } else {
    blue = 99;
  }
  red = std::min(red, 99);
  green = std::min(green, 99);
  // At k = 299 blue comes to 100, which would spill into a seventh digit.
  blue = std::min(blue, 99);
  // For v = 9 and n = 6, k is 150: red 99, green 49, code 4999, read as 004999.
  return red + 100 * green + 10000 * blue;
}
