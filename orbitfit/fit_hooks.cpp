/*
 * Holds the single hook table shared by its callers, built on first use.
 */
#include "orbitfit/fit_hooks.h"

FitProgramHooks& ProgramHooks() {
  static FitProgramHooks hooks;
  return hooks;
}
