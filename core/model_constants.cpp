/*
 * Fills the model tables with the values that belong to one planetary model. SelectModelConstants
 * takes a column of the slot table, reads the polynomial rows from the model's file if it has one,
 * and then sets the values that differ between models 7 to 9 and the others. Later steps read
 * slots filled by earlier ones, so the order within it matters. The helpers only map a model
 * number to a column, a file or a nominal value.
 */
#include "core/model_constants.h"

#include <cmath>

#include "services/file_text.h"
#include "services/path_lookup.h"

namespace {
// Slots 1..13 and 16..21 of the model constants: the default column (models
// 1, 4, 5, 6 and 9) and the columns of models 2, 3, 7 and 8.
struct SlotRow {
  // Index into ModelConstants, not the position in kSlots: there are no rows for slots 14 and 15.
  int slot;
  double value[5];  // default, model 2, model 3, model 7, model 8
};
constexpr SlotRow kSlots[] = {
    {1, {6.485077525e-08, 6.4838554e-08, 6.4848588e-08, 6.48486e-08, 6.50444e-08}},
    {2, {-3.303195216e-07, -3.3032218e-07, -3.30317924e-07, -3.303125e-07, -3.3031765e-07}},
    {3, {-6.37728332e-09, -6.375169e-09, -6.3792546e-09, -6.42496e-09, -6.4210467e-09}},
    {4, {5.13561446e-15, 5.13553502e-15, 5.1358578e-15, 5.1360459e-15, 5.136216e-15}},
    {5, {2.64503076e-05, 2.672624e-05, 2.6499627e-05, 2.65036e-05, 2.213153e-05}},
    {6, {-2.34371446e-18, -2.34293345e-18, -2.34979015e-18, -3.99162e-18, -4.216515e-18}},
    {7, {-1.1415263e-19, -1.15401876e-19, -1.1495153e-19, -9.29233e-19, -1.075765e-18}},
    {8, {2.8410499e-20, 2.58947663e-20, 4.13161727e-20, -2.96966e-19, -3.491443e-19}},
    {9, {1.6509223e-20, 1.59884018e-20, 2.0851092e-20, -2.69872e-20, -3.348088e-20}},
    {10, {2.36965e-12, -7.9209155e-13, 1.2529868e-11, 3.79661e-11, 4.682539e-11}},
    {11, {5.953833e-16, -1.1931157e-13, 2.7803735e-13, 1.24186e-13, -1.091048e-12}},
    {12, {8.23585e-12, 1.051704e-11, -4.23874e-14, -1.74682e-11, -2.779256e-11}},
    {13, {1.552035e-18, 1.264385922e-18, 1.143203e-18, -3.21713e-17, -5.69867e-17}},
    {16, {2.968636e-19, 1.2933716e-19, 1.0966253e-19, -1.11194e-16, -1.90187e-16}},
    {17, {7.824009e-20, 5.16670234e-20, 5.0480591e-20, -1.274976e-16, -2.119606e-16}},
    {18, {7.709734e-21, 6.470563156e-21, 6.3925837e-21, -4.89614e-17, -7.84632e-17}},
    {19, {4.938762e-19, 9.06093878e-19, 5.802302e-20, -1.5241e-17, -1.93407e-17}},
    {20, {-3.173073e-19, -4.38362237e-19, -1.9148258e-19, 5.21487e-17, 6.43191e-17}},
    {21, {3.943882e-20, 4.78211763e-20, 3.068095400004e-20, -4.4504e-17, -5.33677e-17}},
};

// Gives the index into SlotRow::value. Model 9 falls to the default column here, although it
// shares the astronomical unit and the Sun's oblateness with models 7 and 8.
int ColumnFor(int model) {
  switch (model) {
    case 2: return 1;
    case 3: return 2;
    case 7: return 3;
    case 8: return 4;
    default: return 0;
  }
}
}  // namespace

// Models 2, 4 and 6 share one file but read 7, 10 and 8 rows of it. Model 1 and unknown numbers
// get 0 rows, which makes SelectModelConstants open no file.
ModelParamFile ModelParamFileFor(int model) {
  switch (model) {
    case 2: return {"PMQNULL.PAR", 7};
    case 3: return {"PMQSN.PAR", 8};
    case 4: return {"PMQNULL.PAR", 10};
    case 5: return {"PMQON.PAR", 10};
    case 6: return {"PMQNULL.PAR", 8};
    case 7: return {"PMQ406M.PAR", 8};
    case 8: return {"PMQ406S.PAR", 8};
    case 9: return {"PMQ406OF.PAR", 10};
    default: return {"", 0};
  }
}

double RelativeMoonTidal(int planetary_model, double moon_ndot) {
  const bool jpl405 = planetary_model >= 7 && planetary_model <= 9;
  const double nominal = jpl405 ? 25.83 : 25.82;
  return moon_ndot != 0 ? (moon_ndot - nominal) / nominal : 0;
}

void SelectModelConstants(ModelTables& m, OptionFlags& o, int planetary_model, double moon_ndot,
                          const std::string& asc_folder) {
  const int column = ColumnFor(planetary_model);
  namespace S = ModelSlot;
  auto& mc = m.ModelConstants;
  // Clears what an earlier model left; slots that no line below sets stay 0.
  mc.fill(0);
  mc[S::EarthMoonScale] = -5.336e-08L;
  for (const SlotRow& row : kSlots) mc[static_cast<size_t>(row.slot)] = row.value[column];
  // These copies must follow the loop over kSlots, or they would take the zeros of the fill
  // instead of the model's values.
  mc[S::EarthFigureJ2000] = mc[S::EarthFigure];
  mc[S::MoonFigureJ2000] = mc[S::MoonFigure];

  // Recreates all the rows as zeros, so that no row of an earlier model survives when the new one
  // has fewer rows or no file.
  m.ModelParamRows.assign(kModelParamRowCount, std::array<double, 8>{});
  const ModelParamFile file = ModelParamFileFor(planetary_model);
  if (file.rows > 0) {
    FileTextReader in;
    if (in.Open(ResolvePath(asc_folder + file.name))) {
      // Numbers are taken in file order, eight to a row, so 7 rows use up 56 numbers.
      for (int r = 0; r < file.rows; ++r)
        for (auto& v : m.ModelParamRows[static_cast<size_t>(r)]) v = static_cast<double>(in.ReadNumber());
    }
  }

  // The same range of models as in RelativeMoonTidal; the two tests must agree, or the nominal
  // tidal value would belong to another ephemeris than the constants here.
  const bool jpl405 = planetary_model >= 7 && planetary_model <= 9;
  m.AuInGm = jpl405 ? 149.597870691L : 149.5978707L;
  m.SunOblateness = jpl405 ? 1.453e-07L : 1.5334e-07L;
  m.SunOblatenessTwice = 2 * m.SunOblateness;
  // Read from the slot just filled, so this and the ratio below follow the chosen column.
  m.MoonTidalTerm = mc[S::MoonTidal];
  m.ModelRatio = mc[S::MoonTidal] / 0.040700012L;
  m.ModelFixedTerm = 0.001135751L;
  o.MoonTidalAccel = RelativeMoonTidal(planetary_model, moon_ndot);

  const Ext pi = 4 * std::atan(1.0L);
  m.ObliquityJ2000Arcsec = 84381.406173L;
  // 648000 arcseconds make 180 degrees, so pi / 648000 turns arcseconds into radians; 84381.406173
  // is about 23.43928 degrees.
  m.ObliquitySin = std::sin(pi * 84381.406173L / 648000);
  m.ObliquityCos = std::cos(pi * 84381.406173L / 648000);
  m.Obliquity1976Sin = std::sin(pi * 84381.448L / 648000);
  m.Obliquity1976Cos = std::cos(pi * 84381.448L / 648000);
}
