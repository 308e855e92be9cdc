/*
 * Draws text as single pixels from FreeType's one-bit glyph bitmaps. RenderTextRow gets a
 * SizedFace for the file and size, fetches each character through GlyphOf and moves a pen along
 * the baseline. Faces, sizes and glyphs sit in static maps that are never emptied, so only the
 * first use of a glyph renders it; the maps are unlocked, so calls must not overlap between
 * threads.
 */
#include "platform/text_render.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

namespace platform {
namespace {

FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return lib;
}

// Faces stay loaded for the whole run.
FT_Face Face(const std::string& file) {
  static std::map<std::string, FT_Face> faces;
  auto it = faces.find(file);
  if (it != faces.end()) return it->second;
  FT_Face face = nullptr;
  if (!Library() || FT_New_Face(Library(), file.c_str(), 0, &face) != 0) face = nullptr;
  // A failed load is stored as null too, so the file is not tried again.
  faces[file] = face;
  return face;
}

}  // namespace

std::string FindFontFile(std::string_view face, bool bold, bool italic) {
  std::string name = "LiberationSans-";
  name += bold && italic ? "BoldItalic" : bold ? "Bold" : italic ? "Italic" : "Regular";
  name += ".ttf";
  std::vector<std::string> folders;
  if (const char* dir = std::getenv("SUITE_FONT_DIR")) folders.emplace_back(dir);
  folders.emplace_back("/usr/share/fonts/truetype/liberation");
  folders.emplace_back("/usr/share/fonts/truetype/liberation2");
  folders.emplace_back("/usr/share/fonts/liberation");
  for (const auto& f : folders) {
    // With the error code, a missing folder is a miss and not an exception; the first folder
    // holding the file wins.
    std::error_code ec;
    auto p = std::filesystem::path(f) / name;
    if (std::filesystem::is_regular_file(p, ec)) return p.string();
  }
  return {};
}

namespace {

// A glyph rendered once at one size: its inked pixels relative to the pen
// position on the baseline, and its advance.
struct Glyph {
  std::vector<std::pair<int, int>> ink;
  int advance = 0;
  // Tells a glyph that failed from a blank one, such as a space, which has an advance but no ink.
  bool ok = false;
};

// Glyphs of one face at one pixel size, rendered on first use: drawing the
// same labels frame after frame then costs no rendering.
struct SizedFace {
  int ascender = 0;
  std::map<char32_t, Glyph> glyphs;
};

SizedFace* Sized(const std::string& file, int pixel_size) {
  static std::map<std::pair<std::string, int>, SizedFace> sized;
  const auto key = std::make_pair(file, pixel_size);
  auto it = sized.find(key);
  if (it != sized.end()) return &it->second;
  FT_Face face = Face(file);
  if (!face || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_size)) != 0) return nullptr;
  SizedFace& s = sized[key];
  // Sizes are in 64ths of a pixel, rounded up here: 705 becomes 768 >> 6 = 12.
  s.ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
  return &s;
}

const Glyph& GlyphOf(const std::string& file, int pixel_size, SizedFace& s, char32_t u) {
  auto it = s.glyphs.find(u);
  if (it != s.glyphs.end()) return it->second;
  // Stored before loading, so a character that fails stays with ok false and is not retried.
  Glyph& g = s.glyphs[u];
  FT_Face face = Face(file);
  // One FT_Face serves all sizes of a file, so the size is set again: another size may have been
  // used since.
  if (face && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_size)) == 0 &&
      FT_Load_Char(face, u, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) == 0) {
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    for (unsigned r = 0; r < bm.rows; ++r) {
      // Pixels are packed eight to a byte, highest bit first: column 10 is byte 1, mask 0x20.
      const unsigned char* row = bm.buffer + static_cast<long>(r) * bm.pitch;
      for (unsigned c = 0; c < bm.width; ++c)
        if (row[c >> 3] & (0x80 >> (c & 7)))
          g.ink.emplace_back(slot->bitmap_left + static_cast<int>(c), -slot->bitmap_top + static_cast<int>(r));
    }
    // Rounded to the nearest pixel: 420 becomes 452 >> 6 = 7.
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    g.ok = true;
  }
  return g;
}

}  // namespace

int RenderTextRow(const std::string& font_file, int pixel_size, int x, int y,
                  std::u32string_view text, const std::function<void(int, int)>& plot) {
  if (font_file.empty()) return -1;
  if (pixel_size < 1) pixel_size = 1;
  SizedFace* s = Sized(font_file, pixel_size);
  if (!s) return -1;
  // Ink rows above the baseline are negative: with y 10 and ascender 12 the baseline is 22, and dy
  // -9 plots at row 13.
  const int baseline = y + s->ascender;
  int pen_x = x;
  for (char32_t u : text) {
    const Glyph& g = GlyphOf(font_file, pixel_size, *s, u);
    if (!g.ok) continue;
    if (plot)
      for (const auto& [dx, dy] : g.ink) plot(pen_x + dx, baseline + dy);
    pen_x += g.advance;
  }
  return pen_x - x;
}

}  // namespace platform
