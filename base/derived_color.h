#pragma once
// Colors derived from other colors.
#include "base/types.h"

namespace mv {

// Darkens a color in the HLS model (0..240 scale) to half its luminance, keeping hue and
// saturation: the stroke that goes with a fill (palette entries, topics given one color).
TColor DeriveStrokeColor(TColor color);

}  // namespace mv
