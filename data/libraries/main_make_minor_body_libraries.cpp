// Writes the asteroid and comet libraries of the suite's home folder from
// element files: the JPL small-body listings that kstars-data ships (the
// default library the build makes) or the Minor Planet Center's MPCORB.DAT
// and CometEls.txt that users download. Covariances come from JPL small-body
// database records; they, and asteroids that the element file lacks, are
// carried to the library's epoch with the suite's integrator.
//
//   make_minor_body_libraries HOME ASTEROIDS COMETS [--ephemeris DIR] [--covariance FILE]...
#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/libraries/library_build.h"
#include "data/libraries/orbit_carry.h"
#include "data/planetsets/swe_states.h"

namespace {

// Judges by the first character that is not a blank, tab or line break: '{' means a JSON listing.
// A file that cannot be opened gives false, so the callers go on to the line reader, which reports
// it.
bool IsJsonListing(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char c = 0;
  while (in.get(c))
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return c == '{';
  return false;
}

// The carriage return rewrites the same terminal line until the fraction reaches 1, which ends it;
// 0.42 shows as " 42%".
void ShowProgress(const char* what, double fraction) {
  std::fprintf(stderr, "\r%s %3.0f%%", what, 100 * fraction);
  if (fraction >= 1) std::fprintf(stderr, "\n");
  std::fflush(stderr);
}

std::vector<AsteroidSource> ReadAsteroids(const std::string& path) {
  if (IsJsonListing(path)) return ReadKstarsAsteroids(path);
  std::vector<AsteroidSource> out;
  // One object serves all lines; ParseMpcorbLine resets it before filling it, so no field of one
  // asteroid reaches the next.
  AsteroidSource a;
  const bool ok = ForEachLine(
      path,
      [&](std::string_view line) {
        if (ParseMpcorbLine(line, a)) out.push_back(a);
      },
      [](double f) { ShowProgress("Reading the asteroids", f); });
  if (!ok) throw std::runtime_error("cannot read " + path);
  return out;
}

std::vector<CometSource> ReadComets(const std::string& path) {
  if (IsJsonListing(path)) return ReadKstarsComets(path);
  std::vector<CometSource> out;
  CometSource s;
  if (!ForEachLine(path, [&](std::string_view line) {
        if (ParseCometElsLine(line, s)) out.push_back(s);
      }))
    throw std::runtime_error("cannot read " + path);
  return out;
}

// Returns the exit status: 0 when both libraries are written, 1 when a file cannot be written, 2
// for a wrong command line. The epoch has to be fixed before covariances are carried to it, and
// carried orbits have to join the list before the asteroid files are written.
int Run(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: %s HOME ASTEROIDS COMETS [--ephemeris DIR] [--covariance FILE]...\n"
                 "  ASTEROIDS: MPCORB.DAT or a JPL listing (kstars asteroids.dat)\n"
                 "  COMETS:    CometEls.txt or a JPL listing (kstars comets.dat)\n",
                 argv[0]);
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const std::string bin = std::string(argv[1]) + "/BIN/";
  std::string ephemerisDir = MINOR_BODY_EPHEMERIS_DIR;
  std::vector<std::string> covarianceFiles;
  bool covarianceGiven = false;
  // Options are read as pairs of name and value after the three positional arguments. --covariance
  // adds a file each time; of several --ephemeris the last holds.
  for (int k = 4; k + 1 < argc; k += 2) {
    const std::string opt = argv[k];
    if (opt == "--ephemeris") {
      ephemerisDir = argv[k + 1];
    } else if (opt == "--covariance") {
      covarianceGiven = true;
      covarianceFiles.push_back(argv[k + 1]);
    } else {
      std::fprintf(stderr, "unknown option %s\n", opt.c_str());
      return 2;
    }
  }
  // The default records are optional: one that cannot be opened is skipped without a note. A
  // single --covariance replaces the whole set.
  if (!covarianceGiven) {
    const std::string dir = MINOR_BODY_COVARIANCE_DIR;
    for (const char* f : {"ceres.dat", "apophis.dat", "phaethon.dat", "67P.dat"})
      if (std::ifstream(dir + "/" + f)) covarianceFiles.push_back(dir + "/" + f);
  }

  std::vector<AsteroidSource> asteroids = ReadAsteroids(argv[2]);
  LibraryReport report;
  const double epoch = CommonEpoch(asteroids);
  // Numbers that have elements at the common epoch. An asteroid listed only at another epoch is
  // not marked here and is treated like one the file lacks.
  std::map<int32_t, bool> atEpoch;
  for (const AsteroidSource& a : asteroids)
    if (a.EpochJd == epoch) atEpoch[a.Number] = true;

  // Covariances (and orbits the element file lacks) carried to the epoch.
  std::vector<CovarianceOfAsteroid> covariances;
  // Opened at the first asteroid record, so a run without one needs no ephemeris files.
  std::unique_ptr<SweStates> ephemeris;
  for (const std::string& file : covarianceFiles) {
    try {
      const SbdbOrbit record = ReadSbdbOrbit(file);
      if (!record.Asteroid) {
        report.Notes.push_back(file + ": a comet's covariance (the comet library holds none)");
        continue;
      }
      if (!ephemeris) ephemeris = std::make_unique<SweStates>(ephemerisDir);
      if (!atEpoch[record.Elements.Number]) {
        asteroids.push_back(CarryElements(*ephemeris, record.Elements, epoch));
        report.Notes.push_back("asteroid " + std::to_string(record.Elements.Number) + " " +
                               record.Elements.Name + " carried from JD " +
                               std::to_string(record.Elements.EpochJd));
      }
      // If this throws, an orbit carried just above stays in the list and only its covariance is
      // missing.
      covariances.push_back({record.Elements.Number, CarryCovariance(*ephemeris, record, epoch)});
    } catch (const std::exception& e) {
      // A record that fails costs its own covariance, not the build; the reason goes into the
      // report.
      report.Notes.push_back(std::string("covariance left out: ") + e.what());
    }
  }

  std::string error;
  if (!WriteAsteroidFiles(bin, asteroids, covariances, report, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // Comets are read only now, so an unreadable comet file ends the run with the asteroid files
  // already written.
  const std::vector<CometRecord> comets = CometRecordsOf(ReadComets(argv[3]), report);
  if (!WriteCometFile(bin, comets, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("Asteroid library: %d asteroids at JD %.1f (%d at other epochs and %d repeated left out), "
              "%d covariances\n",
              report.Asteroids, report.EpochJd, report.OtherEpoch, report.Duplicates, report.Covariances);
  std::printf("Comet library: %d comets (%d left out)\n", report.Comets, report.CometsRefused);
  for (const std::string& n : report.Notes) std::printf("  %s\n", n.c_str());
  std::printf("Done in %.1f s\n", seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
