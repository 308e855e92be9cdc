// Text rows of the graphic window, drawn through FreeType with Liberation
// Sans (the metric twin of Arial) as aliased pixels of one colour.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Path of the font file for a face name ("Arial" and any other name map to
// Liberation Sans); empty when no font file is found. SUITE_FONT_DIR in the
// environment names a folder searched first.
std::string FindFontFile(std::string_view face, bool bold, bool italic);

// Draws text with its top-left corner at (x, y), the cell height being
// pixel_size; plot(x, y) is called for every inked pixel (none when plot is
// empty: the width alone). Returns the advance width in pixels, or -1 when
// the font cannot be loaded.
int RenderTextRow(const std::string& font_file, int pixel_size, int x, int y,
                  std::u32string_view text, const std::function<void(int, int)>& plot);

}  // namespace platform
