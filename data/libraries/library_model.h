// The constants the library tools convert elements and states with: the
// suite's physical constants and those of planetary model 3 (the astronomical
// unit of DE431, the J2000 obliquity of the element sets).
#pragma once

#include "engine/run_tables.h"

const ModelTables& LibraryModelTables();
