/*
 * Starts a new series of Monte Carlo logs by collecting names and first lines in one list and
 * handing it to WriteFitFiles in a single call. The options in the state decide which files join
 * the list.
 */
#include "orbitfit/monte_carlo_logs.h"

#include <cmath>
#include <string>
#include <vector>

#include "common/number_text.h"
#include "orbitfit/fit_state.h"
#include "services/file_text.h"

namespace {

// The first number of a file, 0 when it is missing or holds none.
Ext FirstNumber(const std::string& name) {
  // A file that does not open gives 0, so a missing start does not stop the logs from being
  // created.
  FileTextReader in;
  if (!in.Open(name)) return 0;
  return in.ReadNumber();
}

}  // namespace

bool CreateMonteCarloLogs(FitState& s) {
  std::vector<std::pair<std::string, std::string>> files = {
      {"POSVEL.LOG",
       "  #          X0             Y0             Z0             Vx0            Vy0            Vz0\n"},
      {"CLASSEL.LOG",
       "  #       aper        Node          i          M0           e           a            q     "
       "       T0           Tp            Sigma0    DChi2\n"},
      {"MASS.LOG", ""},
      {"DChi2R.LOG", "Clone   DChi2   ChiMed   Sigma0    ColCode\n"},
      {"RANDOM.QVX", GeneralNumberPrinted(std::fabs(FirstNumber("STARTING.DAT"))) + "\n"},
  };
  // Only the value -1 adds this log; other impulse modes run without it.
  if (s.ImpulseMode == -1) files.push_back({"IMPULSE.LOG", "     Timp         P1          P2          P3\n"});
  if (s.AsymmetricNonGrav == -1)
    files.push_back({"NONGRAV.LOG", "     A1          A2         A3         Tau\n"});
  if (s.FitExtended != 0) {
    files.push_back({"CLASSELX.LOG",
                     "  #           a             e             i              w      "
                     "       Node             M0          Mass\n"});
    // The sign is forced to minus whatever the file holds; the clone code reads a negative epoch
    // as the element form.
    files.push_back({"RANDOMX.QVX", GeneralNumberPrinted(-std::fabs(FirstNumber("STARTING.QVX"))) + "\n"});
  }
  // The logs of a series start together: none is left from an older one.
  return WriteFitFiles(files, s.FailedWrites);
}
