/*
 * Draws the date into the graphic area and stores the area as the next numbered file. PictureCount
 * and PictureDate in GraphicState carry over between calls, telling a later picture which date to
 * black out.
 */
#include "output/numbered_pictures.h"

#include "common/number_text.h"
#include "platform/graphic_window.h"
#include "platform/graphics_kit.h"

std::string PictureName(int32_t k) { return "ARVEN" + FormatPicture(k, "000") + ".BMP"; }

void WriteDateIntoPicture(GraphicState& g, const std::string& dateText) {
  platform::DrawFrom(2, 10);
  if (g.PictureCount > 0 && !g.PictureDate.empty()) {
    platform::GfxFontColor(0);
    platform::DrawTextRow(g.PictureDate, 0);
    platform::DrawFrom(2, 10);
    platform::GfxFontColor(platform::MakeRgb(0, 255, 255));
  } else {
    platform::GfxFontColor(g.GraphicFontColor);
  }
  platform::DrawTextRow(dateText, 0);
  g.PictureDate = dateText;
}

std::string PictureNotSavedText(const std::string& name, const std::string& why) {
  return " Picture not saved: " + name + " (" + why + ") ";
}

bool SaveNumberedPicture(GraphicState& g, const OptionFlags& opt, const std::string& dateText,
                         std::string* why) {
  // A count out of range returns true, so the caller sees no failure: 998 is still saved and makes
  // the count 999, and the next call does nothing.
  if (g.PictureCount < 0 || g.PictureCount > 998) return true;
  if (opt.DateInImages != 0) WriteDateIntoPicture(g, dateText);
  platform::GfxWindow(0);
  const bool saved = platform::SaveGfxWindow(PictureName(g.PictureCount), why) == 0;
  platform::GfxWindow(5);
  if (saved) ++g.PictureCount;
  return saved;
}
