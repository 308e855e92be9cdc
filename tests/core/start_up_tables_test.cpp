#include "core/start_up_tables.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/shipped_tables.h"
#include "temp_folder.h"

namespace {

// The start-up over the built home folder: every shipped table arrives.
TEST(StartupTablesTest, LoadsTheShippedHomeFolder) {
  DataFolders f;
  f.DataPrefix = std::string(SUITE_HOME) + "/";
  f.BinFolder = f.DataPrefix + "BIN/";
  f.AscFolder = f.DataPrefix + "ASC/";
  f.CfgFolder = f.DataPrefix + "CFG/";
  StartupValues values;
  OptionFlags options;
  RunState run;
  ModelTables model;
  ConstantTables constants;
  BodyTable bodies;
  bodies.Resize(100);
  // The last argument has to come out unchanged in run.CheckpointTimer, hence a value as
  // recognisable as 123.0.
  LoadStartupTables(f, values, options, run, model, constants, bodies, 123.0);
  EXPECT_FALSE(constants.TitleLines[1].empty());
  EXPECT_EQ(options.Geocentric, -1);
  EXPECT_EQ(options.Relativity, -1);
  EXPECT_EQ(run.CheckpointTimer, 123.0);
  EXPECT_EQ(model.PrecessionTable.size(), 20011u);
  EXPECT_NE(PrecessionRow(model, 500)[2], 0);
  EXPECT_EQ(bodies.BodyColor[0], Rgb(255, 255, 0));
  EXPECT_EQ(values.GfxRows, 26);
  EXPECT_DOUBLE_EQ(constants.FieldSpan, M_PI / 2);
  EXPECT_EQ(model.NonGravAlpha, 0.111262);
}

// An empty home folder: the defaults everywhere, nothing stops.
TEST(StartupTablesTest, EmptyHomeFolderLeavesDefaults) {
  TempFolder dir;
  DataFolders f;
  f.BinFolder = dir.Path() + "/BIN/";
  f.AscFolder = dir.Path() + "/ASC/";
  f.CfgFolder = dir.Path() + "/CFG/";
  StartupValues values;
  OptionFlags options;
  RunState run;
  ModelTables model;
  ConstantTables constants;
  BodyTable bodies;
  bodies.Resize(20);
  LoadStartupTables(f, values, options, run, model, constants, bodies, 0);
  EXPECT_TRUE(constants.TitleLines[1].empty());
  // Row 500 must be readable even with no file to fill it; its third entry is then 0.
  EXPECT_EQ(PrecessionRow(model, 500)[2], 0);
  EXPECT_EQ(bodies.BodyColor[0], 0);
  // With no configuration to read, nutation is on (-1) and the radius factor is 1.
  EXPECT_EQ(options.Nutation, -1);
  EXPECT_EQ(options.GraphicRadiusFactor, 1);
}

}  // namespace
