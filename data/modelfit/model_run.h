// One run of a planetary model through the main program on a headless
// console, as a user starts it: the model chosen in the start menu, the run
// started on a record of its planetary files ("/L" after the date), advanced
// by a whole number of days per output epoch. The model's attraction terms
// and polynomial rows can be corrected before the run starts, which is how
// the fit tries its tables. Positions are heliocentric (the Moon's
// geocentric) on the J2000 axes, in Gm.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/extended.h"

struct MainProgram;
namespace platform {
class Console;
class HeadlessBackend;
}  // namespace platform

// Corrections tried in a run: added to the attraction term of body index i
// (Term[i], indices beyond the vector none), and rows that replace the
// model's polynomial rows (row r for body r; empty: the file's rows stay).
struct TableCorrections {
  std::vector<double> Term;
  std::vector<std::array<double, 8>> Rows;
};

class ModelRun {
 public:
  // home: the suite's home folder (with its planetary files); start: the
  // date as typed, e.g. "2000.0102/L"; stepDays: whole days per epoch,
  // negative to run backward. Works in a fresh temporary folder. Throws
  // with the program's message when the run cannot start.
  ModelRun(const std::string& home, int32_t model, const std::string& start, int32_t stepDays,
           const TableCorrections& corrections = {});
  ~ModelRun();
  ModelRun(const ModelRun&) = delete;
  ModelRun& operator=(const ModelRun&) = delete;

  void Advance();  // one output epoch
  Ext T() const;   // days from J2000.0 (Julian Date - 2451545), the dynamical time of the run
  int32_t LastBody() const;
  int32_t MoonIndex() const;
  int32_t EarthIndex() const;
  std::string Name(int32_t index) const;  // without trailing blanks
  std::array<Ext, 3> Position(int32_t index) const;

 private:
  std::string folder_, saved_;
  platform::HeadlessBackend* backend_ = nullptr;
  std::unique_ptr<platform::Console> console_;
  std::unique_ptr<MainProgram> program_;
};
