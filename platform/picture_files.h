// Pictures read and written by the graphic window.
//
// Colours are RGB integers: red + 256 green + 65536 blue.
//
// BMP: read uncompressed 1, 4, 8, 24 and 32 bits per pixel, bottom-up or
// top-down; written as 24-bit bottom-up pictures.
//
// Run-length pictures (".RLE", the suite's world maps and small pictures):
// a format of the suite's own that lets any rectangle of a large picture be
// read without decoding the rest. All numbers are little-endian.
//
//   offset     size      content
//   0          4         "SRLE"
//   4          2         version, 1
//   6          2         palette size P (0: colours stored directly)
//   8          4         width W in pixels
//   12         4         height H in pixels
//   16         3 P       palette: red, green, blue bytes of each entry
//   16 + 3 P   4 (H + 1) start of each row in the row data, and its end
//   then       ...       row data
//
// Row y (0 = top) is a sequence of runs that together cover W pixels; a run
// is its length as an unsigned LEB128 number (1 to W) followed by its colour:
// one palette index byte when P > 0, else three bytes red, green, blue.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

using Rgb = int32_t;

constexpr Rgb MakeRgb(int red, int green, int blue) {
  return (red & 255) + 256 * (green & 255) + 65536 * (blue & 255);
}
constexpr int RedOf(Rgb c) { return c & 255; }
constexpr int GreenOf(Rgb c) { return (c >> 8) & 255; }
constexpr int BlueOf(Rgb c) { return (c >> 16) & 255; }

// A picture opened for reading rows.
class PictureReader {
 public:
  virtual ~PictureReader() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Pixels x_begin..x_end-1 of row y (0 = top) into out; false on a read
  // error or a damaged row.
  virtual bool ReadRow(int y, int x_begin, int x_end, std::vector<Rgb>& out) = 0;
};

// Opens a BMP or run-length picture, chosen by its first bytes; nullptr when
// the file is missing or not a picture of either kind.
std::unique_ptr<PictureReader> OpenPicture(const std::string& path);

// Writes width x height pixels (row-major, top row first). The picture is
// written whole under a temporary name and renamed over the old file, so a
// failed write (false, the cause in *why when given) keeps the old picture.
bool WriteBmp(const std::string& path, int width, int height, const std::vector<Rgb>& pixels,
              std::string* why = nullptr);
bool WriteRunLengthPicture(const std::string& path, int width, int height,
                           const std::vector<Rgb>& pixels, std::string* why = nullptr);

// Reads a whole picture; false when it cannot be read.
bool ReadPicture(const std::string& path, int& width, int& height, std::vector<Rgb>& pixels);

}  // namespace platform
