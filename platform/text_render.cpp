#include "platform/text_render.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <filesystem>
#include <map>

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
    std::error_code ec;
    auto p = std::filesystem::path(f) / name;
    if (std::filesystem::is_regular_file(p, ec)) return p.string();
  }
  return {};
}

int RenderTextRow(const std::string& font_file, int pixel_size, int x, int y,
                  std::u32string_view text, const std::function<void(int, int)>& plot) {
  FT_Face face = font_file.empty() ? nullptr : Face(font_file);
  if (!face) return -1;
  if (pixel_size < 1) pixel_size = 1;
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_size)) != 0) return -1;
  const int ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
  const int baseline = y + ascender;
  int pen_x = x;
  for (char32_t u : text) {
    if (FT_Load_Char(face, u, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) continue;
    const FT_GlyphSlot g = face->glyph;
    const FT_Bitmap& bm = g->bitmap;
    for (unsigned r = 0; r < bm.rows; ++r) {
      const unsigned char* row = bm.buffer + static_cast<long>(r) * bm.pitch;
      for (unsigned c = 0; c < bm.width; ++c)
        if (row[c >> 3] & (0x80 >> (c & 7)))
          plot(pen_x + g->bitmap_left + static_cast<int>(c), baseline - g->bitmap_top + static_cast<int>(r));
    }
    pen_x += static_cast<int>((g->advance.x + 32) >> 6);
  }
  return pen_x - x;
}

}  // namespace platform
