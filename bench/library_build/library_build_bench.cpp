// Times the library tool on a synthetic MPCORB.DAT of 1.4 million lines in
// the MPC's full format (800 000 numbered asteroids, the rest unnumbered, as
// in the real file): the whole run of build/tools/make_minor_body_libraries,
// from reading the file to the last library file written.
//
//   build/bench/library_build_bench [lines]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A real MPCORB line (Ceres) whose number, mean anomaly and name are varied.
constexpr const char* kLine =
    "00001    3.34  0.15 K2669 274.41935   73.29420   80.24863   10.58803  0.0796923  0.21430445   "
    "2.7655526  0 E2026-SD4  7376 127 1801-2026 0.82 M-v 30k MPCORBFIT  4000      (1) Ceres              "
    "20260922";

std::string PackedNumber(int n) {
  static const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  char out[16];
  if (n < 620000) {
    std::snprintf(out, sizeof out, "%c%04d", digits[n / 10000], n % 10000);
  } else {
    int v = n - 620000;
    out[0] = '~';
    for (int k = 4; k >= 1; --k, v /= 62) out[k] = digits[v % 62];
    out[5] = 0;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const long lines = argc > 1 ? std::atol(argv[1]) : 1400000;
  const long numbered = lines * 4 / 7;
  const auto dir = std::filesystem::temp_directory_path() / "library_build_bench";
  std::filesystem::create_directories(dir / "BIN");
  const std::string mpcorb = (dir / "MPCORB.DAT").string();
  {
    std::ofstream out(mpcorb);
    out << "MINOR PLANET CENTER ORBIT DATABASE (MPCORB)\n\n"
        << "Des'n     H     G   Epoch     M        Peri.      Node       Incl.       e            n           a"
           "        Reference #Obs #Opp    Arc    rms  Perts   Computer\n"
        << std::string(202, '-') << "\n";
    std::string line = kLine;
    for (long k = 1; k <= lines; ++k) {
      if (k <= numbered) {
        line.replace(0, 7, PackedNumber(static_cast<int>(k)) + "  ");
        char readable[64];
        std::snprintf(readable, sizeof readable, "(%ld) Body%ld", k, k);
        std::string field = readable;
        field.resize(28, ' ');
        line.replace(166, 28, field);
      } else {
        char des[32];
        std::snprintf(des, sizeof des, "K%02ldA%02ld", k % 100, k % 97);
        line.replace(0, 7, des);
      }
      char m[16];
      std::snprintf(m, sizeof m, "%9.5f", static_cast<double>(k % 36000000) / 100000);
      line.replace(26, 9, m);
      out << line << "\n";
    }
  }
  std::printf("%ld lines written to %s\n", lines, mpcorb.c_str());
  std::fflush(stdout);
  const std::string command = std::string(SUITE_TOOLS) + "/make_minor_body_libraries " + dir.string() + " " +
                              mpcorb + " " + KSTARS_COMETS;
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("library build: %.1f s for %ld lines (status %d)\n", seconds, lines, status);
  std::filesystem::remove_all(dir);
  return status == 0 ? 0 : 1;
}
