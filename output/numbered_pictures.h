// The numbered pictures of the graphic window: "ARVEN###.BMP" in the
// working folder, saved by the menu's picture key and by frame recording,
// with the frame's date written in when the user asks for it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/run_tables.h"
#include "output/graphic_state.h"

// The file name of picture number k: "ARVEN" + k in three digits + ".BMP".
std::string PictureName(int32_t k);

// Saves the graphic area as the next numbered picture in the working
// folder (with the date written in when DateInImages is on) and advances
// PictureCount; nothing at 999 pictures. False when the file could not be
// written (PictureCount is then kept, and *why, when given, holds the
// system's words for the cause: "File too large").
bool SaveNumberedPicture(GraphicState& g, const OptionFlags& opt, const std::string& dateText,
                         std::string* why = nullptr);

// The words under the graphic window for a picture not saved: its name and
// the cause.
std::string PictureNotSavedText(const std::string& name, const std::string& why);

// Writes the date text into the graphic window at (2, 10): the first
// picture's in the font colour, later ones in cyan over the previous date
// blacked out (the window is not always cleared between recorded frames).
// Keeps the text in PictureDate.
void WriteDateIntoPicture(GraphicState& g, const std::string& dateText);
