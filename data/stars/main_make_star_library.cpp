// Writes the star library files of the suite's home folder from their
// sources (see star_library_builder.h) and reports what went in.
#include <cstdio>
#include <string>

#include "data/stars/star_library_builder.h"

// Runs one build from seven arguments, two output folders and then five sources, and returns 2 for
// a wrong argument count, 1 for a failed build and 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 8) {
    std::fprintf(stderr,
                 "usage: make_star_library BIN/ ASC/ stars.dat names.tsv nebulae.tsv cnames.dat "
                 "cbounds.dat\n");
    return 2;
  }
  // The struct is filled by position, so the arguments must follow the order of its members.
  const StarLibraryInputs in{argv[3], argv[4], argv[5], argv[6], argv[7]};
  StarLibraryReport report;
  if (!BuildStarLibrary(in, argv[1], argv[2], report)) {
    std::fprintf(stderr, "make_star_library: %s\n", report.Error.c_str());
    return 1;
  }
  std::printf("star library: %d stars, %d deep-sky objects, %d names, %d designations "
              "(%d source names matched, %d not), %d constellations, %d boundary points\n",
              report.Stars, report.DeepSky, report.Names, report.Designations,
              report.NamesMatched, report.NamesUnmatched, report.Labels, report.BoundaryPoints);
  // Notes tell of adjusted values; they do not change the exit status.
  for (const std::string& note : report.Notes) std::printf("  %s\n", note.c_str());
  return 0;
}
