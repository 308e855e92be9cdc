// The main program's shared state for the tests of the body-set files: a
// body table of a given capacity, options, run state, model tables of model 3,
// the constant tables and frame angles, and a temporary working folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "core/config_file.h"
#include "core/constant_tables.h"
#include "core/elements_to_state.h"
#include "core/model_constants.h"
#include "core/orbit_fit_config.h"
#include "core/body_set_reader.h"
#include "core/body_set_writer.h"
#include "tests/support/temp_folder.h"

class CoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    bodies.Resize(200);
    SetOptionDefaults(options);
    SetConstantTables(constants);
    SetPhysicalConstants(model);
    SelectModelConstants(model, options, 3, 0, "/nonexistent/");
    ResetOrbitFitParams(model);
    std::filesystem::current_path(dir.Path());
  }
  ReadFileState Reader() { return {bodies, options, run, model}; }
  ConversionState Converter() { return {options, bodies, model, frame}; }
  WriteFileState Writer() { return {bodies, options, run, model, frame}; }

  // Reads a file of the given text as a minor-body set (after nine major
  // bodies) or a full set.
  ReadFileResult ReadText(const std::string& text, bool full = false, int32_t model_number = 3,
                          const std::string& name = "SET.QVX") {
    dir.Write(name, text);
    bodies.FullNBody = full ? -1 : 0;
    if (!full) bodies.LastMajorBody = 9;
    return ReadFile(Reader(), 0, model_number, name, epoch, count);
  }

  TempFolder dir;
  BodyTable bodies;
  OptionFlags options;
  RunState run;
  ModelTables model;
  ConstantTables constants;
  FrameAngles frame;
  double epoch = 0;
  int32_t count = 0;
};
