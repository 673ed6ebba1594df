#pragma once
// Colors derived from other colors.
#include "base/types.h"

namespace mv {

// A color in the HLS model on the 0..240 scale; every component is a whole number.
struct THLSColor {
  double hue = 160;
  double luminance = 0;
  double saturation = 0;
};

THLSColor ColorToHLS(TColor color);
// Components outside 0..240 give the nearest color the model has.
TColor HLSToColor(const THLSColor& hls);

// Darkens a color in the HLS model (0..240 scale) to half its luminance, keeping hue and
// saturation: the stroke that goes with a fill (palette entries, topics given one color).
TColor DeriveStrokeColor(TColor color);

}  // namespace mv
