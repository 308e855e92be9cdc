// The asteroid element libraries "ASTEREL2.BIN" and "NEODYS.BIN" (a header of
// the common epoch and the count G of records with a non-gravitational
// parameter, then one 40-byte record per asteroid, record N for asteroid
// number N), the per-record differences "MIBODIF2.BIN" (13 bytes a record)
// and the covariance files ("CHOLESKY.BIN" and "ALPHA.BIN", or "NEOCHOL.BIN"
// and "NEOALPHA.BIN"): one block of 32-bit reals per record, the lower
// triangle of the covariance's Cholesky factor and of the normal matrix.
// All little-endian. The program reads them; the data tools write them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "common/asteroid_records.h"

inline constexpr size_t kDifferenceRecordBytes = 13;

// One record as stored: the integer fields of the library.
struct AsteroidRecord {
  std::string Name;        // up to 9 characters, trailing blanks removed; empty: no asteroid
  uint8_t H10 = 0;         // absolute magnitude times 10
  int16_t SizeWord = 0;    // density class * 8192 + diameter in quarter km
  int32_t E = 0;           // eccentricity times 2e9
  int32_t I = 0, Peri = 0, Node = 0;  // degrees times 1e7 (negative above 180)
  int16_t AInt = 0;        // semi-major axis, whole AU
  int32_t AFrac = 0;       // semi-major axis, fraction times 2e9
  int32_t M = 0;           // mean anomaly, degrees times 1e7
  uint8_t S1 = 0, S2 = 0;  // A2 = 2^(S1/10), A3 = 2^(S2/10)
};

// Given a record; writes its 40 bytes at out (the name padded with blanks).
void EncodeAsteroidRecord(const AsteroidRecord& r, unsigned char* out);
// Given 40 bytes; returns the record.
AsteroidRecord DecodeAsteroidRecord(const unsigned char* in);

// The values an asteroid record is made from (and gives back).
struct AsteroidValues {
  double H = 0;               // absolute magnitude
  double DiameterKm = 0;
  int32_t DensityClass = 0;   // 0: 1.8, 1: 2.4, 2: 5 g/cm^3, others 2 g/cm^3
  double e = 0;
  double i = 0, w = 0, Node = 0, M = 0;  // degrees, [0, 360)
  double a = 0;                          // AU
  double A2 = 1, A3 = 1;                 // the two uncertainty parameters, >= 1
};

// Given a name and values; returns the record that holds them to the
// fields' resolution. Values beyond a field are held at its nearest end
// (H 0 to 25.5, diameter up to 2047.75 km, A2 and A3 1 to 2^25.5); angles
// above 180 degrees are stored negative; the name is cut to 9 characters.
AsteroidRecord RecordOfValues(const std::string& name, const AsteroidValues& v);
// Given a record; returns its values (angles below 0 get 360 added).
AsteroidValues ValuesOfRecord(const AsteroidRecord& r);

// The size word's density class (W \ 8192, truncated) and diameter
// (|W MOD 8192| / 4 km).
int32_t DensityClassOfWord(int16_t w);
double DiameterOfWord(int16_t w);
// Density (g/cm^3) of a class: 0 gives 1.8, 1 gives 2.4, 2 gives 5, any
// other 2.
double DensityOfClass(int32_t densityClass);
// Mass in 10^24 kg of asteroid `number` with size word w: a sphere of the
// diameter at the class's density, except for (1), (2) and (4), whose masses
// are fixed.
double AsteroidMass(int32_t number, int16_t w);
// The uncertainty parameter 2^(s/10) of a stored byte, and the byte of a
// value (rounded, held to 0..255).
double UncertaintyOfByte(uint8_t s);
uint8_t ByteOfUncertainty(double value);

// One record of "MIBODIF2.BIN": scale 2^ScaleExponent and the differences of
// e, i, w, Node, a (in units of the fraction field) and M.
struct AsteroidDifference {
  uint8_t ScaleExponent = 0;
  std::array<int16_t, 6> D{};
};
void EncodeDifference(const AsteroidDifference& d, unsigned char* out);
AsteroidDifference DecodeDifference(const unsigned char* in);

// An element library read into memory.
class AsteroidLibraryFile {
 public:
  // False when the file cannot be read or is shorter than its header; a
  // file that is there but is not read (ReadFileContents) is said in
  // *refusal.
  bool Open(const std::string& path, std::string* refusal = nullptr);
  double EpochJd() const { return epoch_; }  // Julian Date of all elements
  int32_t G() const { return g_; }           // records with a non-gravitational parameter
  int32_t Count() const { return count_; }   // (length - 10) / 40
  // Record n (1..Count()); false outside the file.
  bool Read(int32_t n, AsteroidRecord& r) const;
  // The name of record n without decoding the rest ("" outside the file).
  std::string Name(int32_t n) const;

 private:
  std::string data_;
  double epoch_ = 0;
  int32_t g_ = 0, count_ = 0;
};

// Writes a library: the header (epoch, G) and records[k] as record k + 1.
// False when the file cannot be written.
bool WriteAsteroidLibrary(const std::string& path, double epochJd, int16_t g,
                          const std::vector<AsteroidRecord>& records);

// --- Covariance blocks -----------------------------------------------------------

// Tables indexed 1..7 in both directions (row 0 and column 0 unused).
using CovarianceTable = std::array<std::array<double, 8>, 8>;

// Values in one block for n parameters: n (n + 1) / 2.
inline constexpr int32_t CovarianceBlockValues(int32_t n) { return n * (n + 1) / 2; }
// Byte offset (from 0) of block N (from 1): 84 (N - 1) for six parameters;
// for the records after gStart of "NEODYS.BIN" (seven parameters),
// 112 N - 28 gStart - 112.
int64_t CovarianceBlockOffset(int32_t n, int32_t N, int32_t gStart);

// Reads block N of both files (positioned by CovarianceBlockOffset): L the
// lower Cholesky factor (0 above the diagonal), A the symmetric normal
// matrix. False when either block lies beyond its file's end or the factor
// is all zeros (the record has no covariance).
bool ReadCovarianceMatrices(int32_t n, int32_t gStart, int32_t N, std::istream& factorFile,
                            std::istream& normalFile, CovarianceTable& L, CovarianceTable& A);

// The block's 32-bit values of a table (for i = 1..n, j = i..n: T(j, i)).
std::vector<float> CovarianceBlock(int32_t n, const CovarianceTable& t);

// x' A x for x(1..n).
double QuadraticForm(int32_t n, const CovarianceTable& A, const std::array<double, 8>& x);

// Colour code BBGGRR of a chi-square value v of n parameters on the ramp
// green - yellow - red - magenta - blue: k = 100 v / n rounded, at least 0.
int32_t ColorRampCode(int32_t n, double v);
