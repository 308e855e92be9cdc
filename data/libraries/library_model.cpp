/*
 * Builds the constants table once, on the first call, and gives later callers a reference to that
 * same object.
 */
#include "data/libraries/library_model.h"

#include "core/constant_tables.h"
#include "core/model_constants.h"

const ModelTables& LibraryModelTables() {
  static const ModelTables model = [] {
    ModelTables m;
    OptionFlags options;
    SetPhysicalConstants(m);
    SelectModelConstants(m, options, 3, 0, "/nonexistent/");
    return m;
  }();
  return model;
}
