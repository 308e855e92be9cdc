/*
 * Fills the run's tables from data files whose folder the caller names. The precession loader
 * sizes its table before it opens the file, so PrecessionRow finds rows there even when nothing
 * was read. The colour and title loaders read through FileTextReader without testing for the file,
 * and depend on its results past the end.
 */
#include "core/shipped_tables.h"

#include <fstream>

#include "common/little_endian.h"
#include "services/file_text.h"
#include "services/path_lookup.h"

int LoadPrecessionTable(ModelTables& model, const std::string& bin_folder) {
  model.PrecessionTable.assign(static_cast<size_t>(kPrecessionLast - kPrecessionFirst + 1),
                               {0, 0, 0, 0});
  std::ifstream in(ResolvePath(bin_folder + "PRECDATN.BIN"), std::ios::binary);
  if (!in) return 0;
  int read = 0;
  for (int k = kPrecessionFirst; k <= kPrecessionLast; ++k) {
    unsigned char bytes[16];
    // A record cut short by the end of the file ends the loop before anything is stored, so its
    // row stays zero and is not counted.
    if (!in.read(reinterpret_cast<char*>(bytes), 16)) break;
    auto& row = model.PrecessionTable[static_cast<size_t>(k - kPrecessionFirst)];
    for (size_t c = 0; c < 4; ++c) row[c] = LoadInt32(bytes + 4 * c);
    ++read;
  }
  return read;
}

std::array<int32_t, 4> PrecessionRow(const ModelTables& model, int k) {
  // Widened to 64 bits before subtracting, so that no k can overflow. In a loaded table k = 10000
  // gives 20010, the last row, and k = 10001 is refused.
  const int64_t i = static_cast<int64_t>(k) - kPrecessionFirst;
  if (i < 0 || i >= static_cast<int64_t>(model.PrecessionTable.size())) return {0, 0, 0, 0};
  return model.PrecessionTable[static_cast<size_t>(i)];
}

void LoadBodyColors(BodyTable& bodies, const std::string& asc_folder) {
  FileTextReader in;
  in.Open(ResolvePath(asc_folder + "COLORS.DAT"));  // missing: every entry reads 0
  for (size_t i = 0; i < 32; ++i) {
    // Three separate statements fix the order red, green, blue; as arguments of one call the reads
    // could happen in any order.
    const int32_t r = RoundToInt32(in.ReadNumber());
    const int32_t g = RoundToInt32(in.ReadNumber());
    const int32_t b = RoundToInt32(in.ReadNumber());
    if (i < bodies.BodyColor.size()) bodies.BodyColor[i] = Rgb(r, g, b);
  }
}

void ReadTitleLines(ConstantTables& c, const std::string& asc_folder) {
  FileTextReader in;
  in.Open(ResolvePath(asc_folder + "TITLE.123"));
  // Slots 1 to 4 are filled and slot 0 is left alone, so TitleLines needs at least five entries.
  for (size_t i = 1; i <= 4; ++i) c.TitleLines[i] = in.ReadLine();
}
