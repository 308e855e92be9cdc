// Pictures: a BMP or run-length picture opened by its first bytes and read
// row by row, as the maps are cropped and the pictures stretched.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/picture_files.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string folder = fuzz::WorkFolder();
  fuzz::WriteFile("PICTURE.RLE", {reinterpret_cast<const char*>(data), size});
  auto reader = platform::OpenPicture(folder + "PICTURE.RLE");
  if (!reader) return 0;
  std::vector<platform::Rgb> row;
  const int w = reader->Width(), h = reader->Height();
  // The first rows whole, and a window of a few pixels of rows further in.
  for (int y = 0; y < h && y < 64; ++y) reader->ReadRow(y, 0, w, row);
  for (int y = h / 2; y < h && y < h / 2 + 16; ++y) reader->ReadRow(y, w / 3, w / 3 + (w > 8 ? 8 : 0), row);
  return 0;
}
