/*
 * Reads and writes pictures in two file formats. OpenPicture picks the reader by the file's first
 * bytes: the BMP reader has decoded the whole picture by the time it is returned, while the
 * run-length reader keeps the file open and fetches one row's bytes at each ReadRow. ReadPicture
 * joins such rows into a full picture. The writers build the complete file in a string and only
 * then replace the old one.
 */
#include "platform/picture_files.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>

#include "common/little_endian.h"
#include "common/replace_file.h"

namespace platform {
namespace {

uint32_t U32(const unsigned char* p) { return LoadUint32(p); }
uint16_t U16(const unsigned char* p) { return LoadUint16(p); }
void Put16(std::string& s, uint32_t v) { AppendUint16(s, static_cast<uint16_t>(v)); }
void Put32(std::string& s, uint32_t v) { AppendUint32(s, v); }

// Width and height are multiplied in 64 bits before they are compared with this, so the product
// cannot wrap.
constexpr int64_t kMaxPixels = int64_t{1} << 30;

// A BMP read whole into memory (the suite's BMPs are small).
class BmpReader : public PictureReader {
 public:
  bool Load(std::ifstream& f) {
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // 26 bytes hold the 14-byte file header and the shortest info header of 12, so the fields read
    // for that form lie inside the data.
    if (d.size() < 26 || d[0] != 'B' || d[1] != 'M') return false;
    const uint32_t data_at = U32(&d[10]);
    const uint32_t header = U32(&d[14]);
    int64_t w, h;
    int bpp;
    uint32_t compression = 0, colours = 0;
    if (header == 12) {
      w = U16(&d[18]);
      h = static_cast<int16_t>(U16(&d[20]));
      bpp = U16(&d[24]);
    } else if (header >= 40 && d.size() >= 54) {
      w = static_cast<int32_t>(U32(&d[18]));
      h = static_cast<int32_t>(U32(&d[22]));
      bpp = U16(&d[28]);
      compression = U32(&d[30]);
      colours = U32(&d[46]);
    } else {
      return false;
    }
    // A negative height means that the top row is stored first; the sign is noted and then
    // dropped.
    const bool top_down = h < 0;
    if (top_down) h = -h;
    if (w <= 0 || h <= 0 || w * h > kMaxPixels) return false;
    // Compression 3 (bit masks) is accepted at 32 bits, where pixels are read as blue, green, red
    // and an unused byte, like uncompressed ones.
    if (compression != 0 && !(compression == 3 && bpp == 32)) return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // = 4, so 16 bytes.
    const int64_t stride = ((w * bpp + 31) / 32) * 4;
    // data_at is tested first, because the unsigned subtraction would wrap if it lay beyond the
    // end.
    if (data_at > d.size() || stride * h > static_cast<int64_t>(d.size() - data_at)) return false;
    std::vector<Rgb> palette;
    if (bpp <= 8) {
      const size_t entry = header == 12 ? 3 : 4;
      // A count of 0 stands for all 2^bpp colours. Entries beyond the end of the file are left
      // out, and pixels that use them become black.
      const size_t count = colours ? colours : (size_t{1} << bpp);
      const size_t at = 14 + header;
      for (size_t i = 0; i < count && at + i * entry + 3 <= d.size(); ++i) {
        const unsigned char* p = &d[at + i * entry];
        palette.push_back(MakeRgb(p[2], p[1], p[0]));
      }
    }
    width_ = static_cast<int>(w);
    height_ = static_cast<int>(h);
    pixels_.resize(static_cast<size_t>(w * h));
    for (int64_t y = 0; y < h; ++y) {
      const unsigned char* row = &d[data_at + (top_down ? y : h - 1 - y) * stride];
      for (int64_t x = 0; x < w; ++x) {
        Rgb c = 0;
        if (bpp == 24 || bpp == 32) {
          const unsigned char* p = row + x * (bpp / 8);
          c = MakeRgb(p[2], p[1], p[0]);
        } else {
          const int per = 8 / bpp;
          const int byte = row[x / per];
          // Pixels are packed from the high bits down: at 4 bits, x = 3 lies in byte 1 with shift
          // 8 - 4 * 2 = 0, the low half.
          const int shift = 8 - bpp * (static_cast<int>(x % per) + 1);
          const size_t index = (byte >> shift) & ((1 << bpp) - 1);
          c = index < palette.size() ? palette[index] : 0;
        }
        pixels_[static_cast<size_t>(y * w + x)] = c;
      }
    }
    return true;
  }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool ReadRow(int y, int x_begin, int x_end, std::vector<Rgb>& out) override {
    if (y < 0 || y >= height_ || x_begin < 0 || x_end > width_ || x_begin > x_end) return false;
    const Rgb* row = &pixels_[static_cast<size_t>(y) * width_];
    out.assign(row + x_begin, row + x_end);
    return true;
  }

 private:
  int width_ = 0, height_ = 0;
  std::vector<Rgb> pixels_;
};

// A run-length picture read row by row from the file.
class RleReader : public PictureReader {
 public:
  // Loads only the header, palette and row table. After false the reader is not fit for use, and
  // OpenPicture discards it.
  bool Open(std::ifstream&& f) {
    file_ = std::move(f);
    unsigned char h[16];
    if (!file_.read(reinterpret_cast<char*>(h), 16)) return false;
    if (std::memcmp(h, "SRLE", 4) != 0 || U16(h + 4) != 1) return false;
    const int p = U16(h + 6);
    const uint32_t w = U32(h + 8), ht = U32(h + 12);
    // The limits are tested on the unsigned values, before they are narrowed to int.
    if (w == 0 || ht == 0 || w > 1000000 || ht > 1000000 || int64_t{w} * ht > kMaxPixels) return false;
    width_ = static_cast<int>(w);
    height_ = static_cast<int>(ht);
    std::vector<unsigned char> pal(static_cast<size_t>(3 * p));
    if (p > 0 && !file_.read(reinterpret_cast<char*>(pal.data()), pal.size())) return false;
    for (int i = 0; i < p; ++i) palette_.push_back(MakeRgb(pal[3 * i], pal[3 * i + 1], pal[3 * i + 2]));
    std::vector<unsigned char> idx(4 * (static_cast<size_t>(ht) + 1));
    if (!file_.read(reinterpret_cast<char*>(idx.data()), idx.size())) return false;
    offsets_.resize(ht + 1);
    for (size_t i = 0; i <= ht; ++i) {
      offsets_[i] = U32(&idx[4 * i]);
      // A decreasing offset would make the size subtraction in ReadRow wrap. Equal offsets pass
      // here, but ReadRow then fails on that empty row.
      if (i > 0 && offsets_[i] < offsets_[i - 1]) return false;
    }
    data_at_ = 16 + pal.size() + idx.size();
    // Every row must lie inside the file: a damaged row table must not make
    // a row of gigabytes to be read.
    file_.seekg(0, std::ios::end);
    const std::streamoff length = file_.tellg();
    // The offsets never decrease, so testing the last one covers every row.
    if (length < 0 || static_cast<uint64_t>(length) < data_at_ + uint64_t{offsets_[ht]}) return false;
    return true;
  }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  // Runs can only be found from the row's left edge, so decoding starts there even for a large
  // x_begin. It stops at x_end, and damage further right goes unnoticed.
  bool ReadRow(int y, int x_begin, int x_end, std::vector<Rgb>& out) override {
    if (y < 0 || y >= height_ || x_begin < 0 || x_end > width_ || x_begin > x_end) return false;
    out.clear();
    if (x_begin == x_end) return true;
    const uint32_t size = offsets_[y + 1] - offsets_[y];
    bytes_.resize(size);
    // An earlier failed read leaves error flags that would make this one fail too.
    file_.clear();
    file_.seekg(static_cast<std::streamoff>(data_at_ + offsets_[y]));
    if (!file_.read(reinterpret_cast<char*>(bytes_.data()), size)) return false;
    size_t i = 0;
    int x = 0;
    const size_t colour_bytes = palette_.empty() ? 3 : 1;
    while (x < x_end) {
      uint64_t len = 0;
      int shift = 0;
      for (;;) {
        // Seven bits per byte, lowest first, with the top bit set while more follow: 0xAC 0x02 is
        // 44 + 2 * 128 = 300. Six bytes at most keep the shift within len.
        if (i >= size || shift > 35) return false;
        const unsigned char b = bytes_[i++];
        len |= static_cast<uint64_t>(b & 127) << shift;
        shift += 7;
        if (!(b & 128)) break;
      }
      // A zero length would make no progress, and one beyond the right edge would break the row
      // width; both mean damage.
      if (len == 0 || len > static_cast<uint64_t>(width_ - x) || i + colour_bytes > size) return false;
      Rgb c;
      if (palette_.empty()) {
        c = MakeRgb(bytes_[i], bytes_[i + 1], bytes_[i + 2]);
      } else {
        if (bytes_[i] >= palette_.size()) return false;
        c = palette_[bytes_[i]];
      }
      i += colour_bytes;
      const int run_end = x + static_cast<int>(len);
      // Keeps the part of the run inside the range: a run over 10 to 19 adds five pixels when
      // x_begin is 15 and x_end is 30.
      for (int k = std::max(x, x_begin); k < std::min(run_end, x_end); ++k) out.push_back(c);
      x = run_end;
    }
    return true;
  }

 private:
  std::ifstream file_;
  int width_ = 0, height_ = 0;
  std::vector<Rgb> palette_;
  // Row starts counted from data_at_, with one extra entry that ends the last row.
  std::vector<uint32_t> offsets_;
  size_t data_at_ = 0;
  std::vector<unsigned char> bytes_;
};

}  // namespace

std::unique_ptr<PictureReader> OpenPicture(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return nullptr;
  char magic[4] = {};
  f.read(magic, 4);
  // A file shorter than four bytes sets error flags that would block the seek.
  f.clear();
  f.seekg(0);
  if (std::memcmp(magic, "SRLE", 4) == 0) {
    auto r = std::make_unique<RleReader>();
    if (r->Open(std::move(f))) return r;
    return nullptr;
  }
  if (magic[0] == 'B' && magic[1] == 'M') {
    auto r = std::make_unique<BmpReader>();
    if (r->Load(f)) return r;
  }
  return nullptr;
}

// If a row fails, the arguments already hold the size and the rows read so far; use them only
// after true.
bool ReadPicture(const std::string& path, int& width, int& height, std::vector<Rgb>& pixels) {
  auto r = OpenPicture(path);
  if (!r) return false;
  width = r->Width();
  height = r->Height();
  pixels.clear();
  pixels.reserve(static_cast<size_t>(width) * height);
  std::vector<Rgb> row;
  for (int y = 0; y < height; ++y) {
    if (!r->ReadRow(y, 0, width, row)) return false;
    pixels.insert(pixels.end(), row.begin(), row.end());
  }
  return true;
}

bool WriteBmp(const std::string& path, int width, int height, const std::vector<Rgb>& pixels,
              std::string* why) {
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height) {
    if (why != nullptr) *why = "the picture has no pixels";
    return false;
  }
  // Width 3 gives 9 bytes, (9 + 3) & ~3 = 12, so three zero bytes end each row.
  const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  const uint32_t image = stride * static_cast<uint32_t>(height);
  std::string s;
  s.reserve(54 + image);
  s += "BM";
  Put32(s, 54 + image);
  Put32(s, 0);
  // Pixels start after the 14-byte file header and the 40-byte info header.
  Put32(s, 54);
  Put32(s, 40);
  Put32(s, static_cast<uint32_t>(width));
  Put32(s, static_cast<uint32_t>(height));
  Put16(s, 1);
  Put16(s, 24);
  Put32(s, 0);
  Put32(s, image);
  Put32(s, 2835);  // 72 pixels per inch
  Put32(s, 2835);
  Put32(s, 0);
  Put32(s, 0);
  for (int y = height - 1; y >= 0; --y) {
    const size_t before = s.size();
    for (int x = 0; x < width; ++x) {
      const Rgb c = pixels[static_cast<size_t>(y) * width + x];
      s += static_cast<char>(BlueOf(c));
      s += static_cast<char>(GreenOf(c));
      s += static_cast<char>(RedOf(c));
    }
    s.append(stride - (s.size() - before), '\0');
  }
  return ReplaceFileAtomically(path, s, why);
}

bool WriteRunLengthPicture(const std::string& path, int width, int height,
                           const std::vector<Rgb>& pixels, std::string* why) {
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height) {
    if (why != nullptr) *why = "the picture has no pixels";
    return false;
  }
  std::map<Rgb, int> index;
  for (Rgb c : pixels) {
    // The 257th colour settles that one index byte is not enough, so counting can stop.
    if (index.size() > 256) break;
    index.emplace(c, 0);
  }
  const bool paletted = index.size() <= 256;
  std::string pal;
  if (paletted) {
    int i = 0;
    for (auto& [c, k] : index) {
      // Indices follow the map's order, the same order in which the palette entries are appended.
      k = i++;
      pal += static_cast<char>(RedOf(c));
      pal += static_cast<char>(GreenOf(c));
      pal += static_cast<char>(BlueOf(c));
    }
  }
  std::string data;
  std::vector<uint32_t> offsets;
  for (int y = 0; y < height; ++y) {
    offsets.push_back(static_cast<uint32_t>(data.size()));
    const Rgb* row = &pixels[static_cast<size_t>(y) * width];
    for (int x = 0; x < width;) {
      // Runs end at the row's edge, so each row can be decoded by itself.
      int end = x + 1;
      while (end < width && row[end] == row[x]) ++end;
      uint32_t len = static_cast<uint32_t>(end - x);
      // The reverse of the length loop in ReadRow.
      do {
        unsigned char b = len & 127;
        len >>= 7;
        if (len) b |= 128;
        data += static_cast<char>(b);
      } while (len);
      if (paletted) {
        data += static_cast<char>(index[row[x]]);
      } else {
        data += static_cast<char>(RedOf(row[x]));
        data += static_cast<char>(GreenOf(row[x]));
        data += static_cast<char>(BlueOf(row[x]));
      }
      x = end;
    }
  }
  offsets.push_back(static_cast<uint32_t>(data.size()));
  std::string s = "SRLE";
  Put16(s, 1);
  // A palette size of 0 tells the reader that each run carries three colour bytes.
  Put16(s, paletted ? static_cast<uint32_t>(index.size()) : 0);
  Put32(s, static_cast<uint32_t>(width));
  Put32(s, static_cast<uint32_t>(height));
  s += pal;
  for (uint32_t o : offsets) Put32(s, o);
  s += data;
  return ReplaceFileAtomically(path, s, why);
}

}  // namespace platform
