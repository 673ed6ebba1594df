#pragma once
// Color emoji glyphs as pictures: each text is rendered once with the color emoji font at its
// native bitmap size, cropped to its ink and kept for the whole run.
#include <cairo.h>

#include <string>

namespace mv::iconsgen {

struct EmojiStyle {
  bool gray = false;  // desaturated and darkened (a switched-off lamp)
  double angle = 0;   // clockwise rotation about the box centre, in degrees
  double alpha = 1;
  bool mirror = false;   // flipped left to right
  bool outline = false;  // a gray rim, for white pictures that vanish on white
};

// Draws the emoji text fitted into the box (x, y, w, h) of the current user space, centred and
// keeping its aspect ratio. Throws std::runtime_error when the font lacks the glyph or the text
// does not shape into one picture.
void DrawEmoji(cairo_t* cr, const std::string& text, double x, double y, double w, double h,
               const EmojiStyle& style = {});

}  // namespace mv::iconsgen
