// The asteroid dialog: entries typed as a user types them (names, numbers,
// ranges with the filter, clone and colour options, list file names) and
// the list file "LIST.LST" an entry may name, against a small library of
// the harness's own. The first byte chooses the library's kind.
//   input: a byte, the keys typed, "@@FILE@@", LIST.LST
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/little_endian.h"
#include "core/add_asteroids.h"
#include "core/asteroid_filter.h"
#include "core/asteroid_library.h"
#include "core/constant_tables.h"
#include "engine/random_numbers.h"
#include "platform/headless_console.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// A library of 500 records: named asteroids, a numbered range, provisional
// designations, two with covariances (for clones) and one with the
// largest uncertainty.
void WriteLibrary(const std::string& bin) {
  std::vector<AsteroidRecord> records(500);
  // Record n sits at index n - 1, and a later call for the same n replaces the whole record.
  auto put = [&](int32_t n, const std::string& name, double diameter, double a, double e) {
    AsteroidValues v;
    v.H = 10;
    v.DiameterKm = diameter;
    v.DensityClass = n % 4;
    v.e = e;
    v.a = a;
    v.i = 5 + n % 20;
    v.w = 200;
    v.Node = 100;
    // The product is taken before the remainder: n = 433 gives 4330 % 360 = 10. Multiples of 7 get
    // exactly 0.
    v.M = n % 7 == 0 ? 0 : 10 * n % 360;
    records[static_cast<size_t>(n - 1)] = RecordOfValues(name, v);
  };
  put(1, "Ceres", 939, 2.77, 0.08);
  put(2, "Pallas", 513, 2.77, 0.23);
  put(4, "Vesta", 525, 2.36, 0.09);
  // Diameters climb from 5 to 205 km and a from 2 to 4, so filter limits can cut the range
  // partway.
  for (int32_t n = 100; n <= 140; ++n) put(n, "Range" + std::to_string(n), 5.0 * (n - 99), 2 + 0.05 * (n - 100), 0.1);
  // Must follow the loop, since it replaces Range137.
  put(137, "1999AN10", 1, 1.46, 0.56);
  put(433, "Eros", 16.84, 1.458, 0.2227);
  put(450, "Apophis", 0.34, 0.92, 0.19);
  put(460, "Unsure", 1, 3, 0.1);
  // Set after put, which would otherwise overwrite both fields.
  records[459].S1 = records[459].S2 = 255;
  // A negative a with e above 1 is a hyperbolic orbit.
  put(499, "Hyperbol", 1, -3, 1.5);
  WriteAsteroidLibrary(bin + "ASTEREL2.BIN", 2459800.5, 0, records);

  std::vector<char> diff(500 * kDifferenceRecordBytes, 0);
  // Slot 432 belongs to number 433, Eros; the other slots stay zero.
  EncodeDifference(AsteroidDifference{1, {100, -5, 7, 0, 30000, -30000}},
                   reinterpret_cast<unsigned char*>(&diff[432 * kDifferenceRecordBytes]));
  std::ofstream(bin + "MIBODIF2.BIN", std::ios::binary).write(diff.data(), static_cast<std::streamsize>(diff.size()));

  CovarianceTable L{}, A{};
  for (int32_t k = 1; k <= 6; ++k) {
    L[k][k] = 1e-8 * std::sqrt(static_cast<double>(k));
    // A holds the inverse square of L on the diagonal, so the two files agree: k = 4 gives L =
    // 2e-8 and A = 2.5e15.
    A[k][k] = 1 / (L[k][k] * L[k][k]);
  }
  for (const char* name : {"CHOLESKY.BIN", "ALPHA.BIN"}) {
    std::fstream f(bin + name, std::ios::binary | std::ios::out | std::ios::trunc);
    const CovarianceTable& t = std::string(name) == "ALPHA.BIN" ? A : L;
    for (const int32_t n : {433, 450}) {
      // Each block goes to its own offset, so 433 and 450 need no blocks written for the numbers
      // between them.
      f.seekp(CovarianceBlockOffset(6, n, 0));
      for (const float x : CovarianceBlock(6, t)) {
        unsigned char b[4];
        StoreFloat(b, x);
        f.write(reinterpret_cast<char*>(b), 4);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string folder = fuzz::WorkFolder();
  // Built on the first call and reused by later inputs, while the dialog's state below is made
  // afresh each time.
  static const DataFolders folders = [&folder] {
    DataFolders f;
    f.BinFolder = folder + "BIN/";
    f.AscFolder = folder + "ASC/";
    f.CfgFolder = folder + "CFG/";
    for (const std::string& sub : {f.BinFolder, f.AscFolder, f.CfgFolder}) std::filesystem::create_directories(sub);
    WriteLibrary(f.BinFolder);
    WriteDefaultAsteroidFilter(f.CfgFolder);
    return f;
  }();
  // Must precede data[0] and size - 1, which would wrap around at zero.
  if (size == 0) return 0;
  const int32_t choices[] = {kAverageLibrary, kTwinLibrary, kAstorbLibrary, kAstDysLibrary};
  // A first byte of 6 gives 6 % 4 = 2, kAstorbLibrary.
  const int32_t choice = choices[data[0] % 4];
  const auto parts = fuzz::SplitFiles(data + 1, size - 1, 2);
  fuzz::WriteFile("LIST.LST", parts[1]);

  BodyTable bodies;
  bodies.Resize(60);
  bodies.LastMajorBody = 10;
  OptionFlags options;
  RunState run;
  ModelTables model;
  SetPhysicalConstants(model);
  AsteroidList list;
  RandomState random;
  // Fixed seeds make a given input repeatable.
  SeedRandom(random, 1234567, 7654321);
  platform::HeadlessBackend* keys = nullptr;
  auto console = platform::MakeHeadlessConsole(keys, 108, 36);
  keys->SetIdleLimitMs(200);
  keys->Type(parts[0]);
  // These keys end an entry the input left unfinished.
  keys->Type("\r0\r");
  AsteroidLibraryContext ctx{*console, bodies, options, run, model, folders, 36, list, random,
                             [](const std::string&) {}};
  int32_t found = 0, clones = 0;
  // Running out of keys is a normal end of an input.
  try {
    AddAsteroids(ctx, found, clones, choice, 3);
  } catch (const platform::InputScriptExhausted&) {
  }
  return 0;
}
