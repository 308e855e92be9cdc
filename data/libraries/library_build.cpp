/*
 * Turns asteroid and comet sources into the program's binary library files. WriteAsteroidFiles
 * keeps the asteroids of the commonest epoch, writes their records, then a difference file of
 * zeros and two covariance files whose blocks are placed by asteroid number. CometRecordsOf
 * converts comet elements to state vectors, and WriteCometFile stores the result. Each file is
 * written under a temporary name and then renamed, and the LibraryReport collects counts and notes
 * on what was left out.
 */
#include "data/libraries/library_build.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "common/little_endian.h"
#include "core/elements_to_state.h"
#include "data/libraries/library_model.h"

namespace {

constexpr double kAssumedAlbedo = 0.15;
constexpr double kKmPerAu = 149597870.7;

// Writes through "<path>.tmp" renamed over path once complete.
class FileBeingWritten {
 public:
  explicit FileBeingWritten(std::string path) : path_(std::move(path)), tmp_(path_ + ".tmp") {
    out_.open(tmp_, std::ios::binary | std::ios::trunc);
  }
  std::ofstream& Stream() { return out_; }
  // Sets the length (a longer file ends in zeros) and puts it in place.
  bool Finish(uint64_t length, std::string& error) {
    // Closing flushes the buffer, so a late write error shows in fail() below, as does a failed
    // open or an earlier write.
    out_.close();
    std::error_code ec;
    if (out_.fail()) ec = std::make_error_code(std::errc::io_error);
    // A length of 0 leaves the file at the size it was written.
    if (!ec && length > 0) std::filesystem::resize_file(tmp_, length, ec);
    if (!ec) std::filesystem::rename(tmp_, path_, ec);
    if (ec) {
      error = path_ + ": " + ec.message();
      // The message is taken before this call because remove overwrites ec.
      std::filesystem::remove(tmp_, ec);
      return false;
    }
    return true;
  }

 private:
  std::string path_, tmp_;
  std::ofstream out_;
};

void WriteFloats(std::ostream& out, const std::vector<float>& values) {
  std::vector<unsigned char> bytes(4 * values.size());
  for (size_t k = 0; k < values.size(); ++k) StoreFloat(&bytes[4 * k], values[k]);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A covariance table of the program's layout (indices 1..6).
CovarianceTable TableOf(const Matrix6& m) {
  CovarianceTable t{};
  for (size_t r = 0; r < 6; ++r)
    for (size_t c = 0; c < 6; ++c) t[r + 1][c + 1] = m[r][c];
  return t;
}

}  // namespace

double CommonEpoch(const std::vector<AsteroidSource>& sources) {
  std::map<double, int32_t> count;
  for (const AsteroidSource& s : sources) ++count[s.EpochJd];
  double best = 0;
  int32_t most = 0;
  // The map runs from the earliest epoch to the latest, so >= gives a tie to the later one.
  // Without sources the result is 0.
  for (const auto& [epoch, n] : count)
    if (n >= most) {
      best = epoch;
      most = n;
    }
  return best;
}

AsteroidValues ValuesOfSource(const AsteroidSource& s) {
  AsteroidValues v;
  v.H = s.H;
  // The usual relation of diameter, albedo and H. Without a measured diameter, H = 15 at albedo
  // 0.15 gives 1329 / 0.387 * 0.001, about 3.4 km.
  v.DiameterKm = s.DiameterKm > 0 ? s.DiameterKm : 1329 / std::sqrt(kAssumedAlbedo) * std::pow(10.0, -s.H / 5);
  // Class 0 is for albedos below 0.1 and class 1 for the others; 3 marks an unknown albedo.
  v.DensityClass = s.Albedo > 0 ? (s.Albedo < 0.1 ? 0 : 1) : 3;
  v.e = s.e;
  v.i = s.i;
  v.w = s.w;
  v.Node = s.Node;
  v.M = s.M;
  v.a = s.a;
  if (s.Uncertainty >= 0) {
    // Takes exp(1.5 U) as arcseconds per ten years, turns it into radians and multiplies by the
    // semi-major axis in km. U = 0 at a = 2.5 gives about 181 km a year. Results below 1 are
    // raised to 1, and a negative Uncertainty leaves A2 and A3 untouched.
    const double perYear = std::exp(1.5 * s.Uncertainty) / 206264.806 * s.a * kKmPerAu / 10;
    v.A2 = v.A3 = std::max(1.0, perYear);
  }
  return v;
}

bool WriteAsteroidFiles(const std::string& binFolder, const std::vector<AsteroidSource>& sources,
                        const std::vector<CovarianceOfAsteroid>& covariances, LibraryReport& report,
                        std::string& error) {
  report.EpochJd = CommonEpoch(sources);
  int32_t last = 0;
  // Holds pointers into sources, ordered by number. Of several entries with one number the first
  // is kept and the others are counted as duplicates.
  std::map<int32_t, const AsteroidSource*> chosen;
  for (const AsteroidSource& s : sources) {
    if (s.Number <= 0) continue;
    // The report carries a single epoch for the whole library, so elements of another epoch cannot
    // be mixed in.
    if (s.EpochJd != report.EpochJd) {
      ++report.OtherEpoch;
      continue;
    }
    if (!chosen.emplace(s.Number, &s).second) {
      ++report.Duplicates;
      continue;
    }
    last = std::max(last, s.Number);
  }
  std::map<int32_t, const Matrix6*> covarianceOf;
  // Here a later entry for the same number replaces the earlier one, unlike the choice of sources
  // above.
  for (const CovarianceOfAsteroid& c : covariances) covarianceOf[c.Number] = &c.C;

  // Number n sits at index n - 1. Numbers without a source keep a default record, so later
  // asteroids stay in their places.
  std::vector<AsteroidRecord> records(static_cast<size_t>(last));
  for (const auto& [number, s] : chosen) {
    AsteroidValues v = ValuesOfSource(*s);
    if (const auto it = covarianceOf.find(number); it != covarianceOf.end())
      UncertaintyOfCovariance(*it->second, s->a, v.A2, v.A3);
    records[static_cast<size_t>(number - 1)] = RecordOfValues(s->Name, v);
  }
  report.Asteroids = static_cast<int32_t>(chosen.size());

  {
    const std::string path = binFolder + "ASTEREL2.BIN";
    std::error_code ec;
    if (!WriteAsteroidLibrary(path + ".tmp", report.EpochJd, 0, records))
      ec = std::make_error_code(std::errc::io_error);
    if (!ec) std::filesystem::rename(path + ".tmp", path, ec);
    if (ec) {
      error = path + ": " + ec.message();
      return false;
    }
  }
  // No second source: every difference is zero.
  {
    // Nothing is written to the stream; Finish creates the zeros by extending the file to one
    // difference record per asteroid record.
    FileBeingWritten f(binFolder + "MIBODIF2.BIN");
    if (!f.Finish(kDifferenceRecordBytes * records.size(), error)) return false;
  }
  // Covariance blocks of six parameters: the Cholesky factor and the normal matrix.
  FileBeingWritten factor(binFolder + "CHOLESKY.BIN"), normal(binFolder + "ALPHA.BIN");
  uint64_t length = 0;
  for (const auto& [number, c] : covarianceOf) {
    // The range tests come first because they guard the index. An empty name marks a place without
    // an asteroid.
    if (number < 1 || number > last || records[static_cast<size_t>(number - 1)].Name.empty()) {
      report.Notes.push_back("covariance of asteroid " + std::to_string(number) + " left out: no record");
      continue;
    }
    Matrix6 L, A;
    // Both matrices are computed before either is written, so the two files hold blocks for the
    // same asteroids.
    if (!Cholesky(*c, L) || !InverseOfPositive(*c, A)) {
      report.Notes.push_back("covariance of asteroid " + std::to_string(number) + " left out: not positive definite");
      continue;
    }
    const auto at = static_cast<std::streamoff>(CovarianceBlockOffset(6, number, 0));
    // The offset depends on the number alone. Seeking past the end leaves a gap for asteroids
    // without a covariance, which reads as zeros.
    factor.Stream().seekp(at);
    WriteFloats(factor.Stream(), CovarianceBlock(6, TableOf(L)));
    normal.Stream().seekp(at);
    WriteFloats(normal.Stream(), CovarianceBlock(6, TableOf(A)));
    // Ends the files after the furthest block, at 4 bytes per value. With no block the length
    // stays 0 and both files are put in place empty.
    length = std::max<uint64_t>(length, static_cast<uint64_t>(at) + 4 * CovarianceBlockValues(6));
    ++report.Covariances;
  }
  return factor.Finish(length, error) && normal.Finish(length, error);
}

std::vector<CometRecord> CometRecordsOf(const std::vector<CometSource>& sources, LibraryReport& report) {
  OptionFlags options;
  BodyTable bodies;
  bodies.Resize(2);
  ModelTables model = LibraryModelTables();
  FrameAngles frame;
  ConversionState conv{options, bodies, model, frame};
  std::set<std::string> taken;
  std::vector<CometRecord> out;
  for (const CometSource& s : sources) {
    CometRecord r;
    r.Designation = PackCometDesignation(s.Designation);
    // An empty designation is refused before the insert, so it never enters taken.
    if (r.Designation.empty() || !taken.insert(r.Designation).second) {
      ++report.CometsRefused;
      report.Notes.push_back("comet " + s.Designation + " left out: its designation " +
                             (r.Designation.empty() ? "does not fit 9 characters" : "packs like an earlier one"));
      continue;
    }
    r.Name = s.Name.substr(0, kCometNameLength);
    // Day numbers stand for the midnight that starts them: JD 2460000.5 gives 2460001, and
    // EpochDay - 0.5 below turns it back.
    r.EpochDay = static_cast<int32_t>(std::lround(s.EpochJd + 0.5));
    // Stored in hundredths as 16 bits, so a slope of 4 becomes 400. Clamping keeps values beyond
    // 327.67 from wrapping round.
    r.Slope100 = static_cast<int16_t>(std::clamp(std::lround(s.Slope * 100), -32768L, 32767L));
    r.Magnitude100 = static_cast<int16_t>(std::clamp(std::lround(s.Magnitude * 100), -32768L, 32767L));
    // Comets are given by perihelion distance and time, so a and M go in as zero.
    Ext e = s.e, i = s.i, w = s.w, node = s.Node, a = 0, M = 0, q = s.q, T = s.PerihelionJd;
    Ext x, y, z, vx, vy, vz;
    std::string why;
    if (!ElementsToState(conv, 0, r.EpochDay - 0.5, e, i, w, node, a, M, q, T, x, y, z, vx, vy, vz, &why)) {
      ++report.CometsRefused;
      report.Notes.push_back("comet " + s.Designation + " left out: " + why);
      // Frees the designation again, so a later source that packs the same way can still be used.
      taken.erase(r.Designation);
      continue;
    }
    r.State = {static_cast<double>(x), static_cast<double>(y), static_cast<double>(z),
               static_cast<double>(vx), static_cast<double>(vy), static_cast<double>(vz)};
    out.push_back(r);
  }
  report.Comets = static_cast<int32_t>(out.size());
  return out;
}

bool WriteCometFile(const std::string& binFolder, const std::vector<CometRecord>& records,
                    std::string& error) {
  const std::string path = binFolder + "COMETS.BIN";
  std::error_code ec;
  // The existing file is replaced only by the rename, after the new one has been written in full;
  // on failure the temporary file is removed.
  if (!WriteCometLibrary(path + ".tmp", records)) ec = std::make_error_code(std::errc::io_error);
  if (!ec) std::filesystem::rename(path + ".tmp", path, ec);
  if (ec) {
    error = path + ": " + ec.message();
    std::filesystem::remove(path + ".tmp", ec);
    return false;
  }
  return true;
}
