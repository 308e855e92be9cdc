/*
 * Runs the main program without a screen by typing the answers a user would give in the start
 * menu. The constructor makes a temporary folder the current one, starts the program, passes the
 * menu, applies the corrections and sets up the run; Advance and Position then step it and read
 * it. The current folder, the environment variable and the current console belong to the whole
 * process, so runs have to follow one another and not overlap.
 */
#include "data/modelfit/model_run.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "core/run_advance.h"
#include "core/run_setup.h"
#include "core/start_menu_loop.h"
#include "engine/rotations.h"
#include "platform/headless_console.h"

ModelRun::ModelRun(const std::string& home, int32_t model, const std::string& start, int32_t stepDays,
                   const TableCorrections& corrections) {
  char pattern[] = "/tmp/modelrunXXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a working folder");
  folder_ = pattern;
  saved_ = std::filesystem::current_path().string();
  std::filesystem::current_path(folder_);
  setenv("ARVEN12DIR", (home + "/").c_str(), 1);
  console_ = platform::MakeHeadlessConsole(backend_, 81, 27);
  program_ = std::make_unique<MainProgram>(*console_);
  platform::SetCurrentConsole(console_.get());
  std::string message;
  if (!StartProgram(*program_, "100", message)) throw std::runtime_error(message);
  // The model is a single key without a return, while the date and the step each end with one. All
  // the input is queued before StartMenuPass reads it, so its order must match the order of the
  // menu's questions.
  backend_->Type(std::to_string(model));
  backend_->Type(start + "\r");
  backend_->Type(std::to_string(stepDays) + "\r");
  if (StartMenuPass(*program_) != StartMenuOutcome::kRun)
    throw std::runtime_error("model " + std::to_string(model) + " does not start at " + start);
  BodyTable& b = program_->Bodies;
  for (size_t i = 1; i < corrections.Term.size() && static_cast<int32_t>(i) <= program_->LastBody; ++i) {
    // Both copies of the term get the corrected value, and this happens before RunSetup so that
    // the run is set up with it.
    b.AttractionTermGiven[i] += corrections.Term[i];
    b.AttractionTerm[i] = b.AttractionTermGiven[i];
  }
  auto& rows = program_->Model.ModelParamRows;
  for (size_t r = 0; r < corrections.Rows.size() && r < rows.size(); ++r) rows[r] = corrections.Rows[r];
  RunSetup(*program_);
}

ModelRun::~ModelRun() {
  // The console is detached before it is destroyed, and the program goes before the console it was
  // built on. The old folder is restored before the temporary one is removed; the error codes keep
  // the destructor from throwing.
  platform::SetCurrentConsole(nullptr);
  program_.reset();
  console_.reset();
  std::error_code ec;
  std::filesystem::current_path(saved_, ec);
  std::filesystem::remove_all(folder_, ec);
}

void ModelRun::Advance() { AdvanceOneEpoch(*program_); }

Ext ModelRun::T() const { return program_->T; }

int32_t ModelRun::LastBody() const { return program_->LastBody; }
int32_t ModelRun::MoonIndex() const { return program_->Bodies.MoonIndex; }
int32_t ModelRun::EarthIndex() const { return program_->Bodies.EarthIndex; }

std::string ModelRun::Name(int32_t index) const {
  std::string n = program_->Bodies.BodyName[index];
  while (!n.empty() && n.back() == ' ') n.pop_back();
  return n;
}

std::array<Ext, 3> ModelRun::Position(int32_t index) const {
  // The run holds its state in the frame of date: back to the J2000 axes.
  const BodyTable& b = program_->Bodies;
  const int32_t n = program_->LastBody;
  // Works on copies, so the rotation leaves the state of the run untouched for the next epoch.
  std::vector<Ext> x(b.PosX.begin(), b.PosX.begin() + n + 1), y(b.PosY.begin(), b.PosY.begin() + n + 1),
      z(b.PosZ.begin(), b.PosZ.begin() + n + 1);
  RotateAllBackExt(program_->Options, program_->Integration.Held.Angles, n, x, y, z);
  if (index == b.MoonIndex) return {x[index], y[index], z[index]};
  // Index 0 is the origin of the heliocentric positions; the Moon, already geocentric, returned
  // above without this subtraction.
  return {x[index] - x[0], y[index] - y[0], z[index] - z[0]};
}
