#pragma once
// The background under a map, as the viewer shows it: the document style's pattern, or its
// background color. The pattern is fixed to the area (it starts at the area's top-left corner with
// one picture pixel per device pixel) and does not follow the map's zoom.
#include <cairo.h>

#include "base/types.h"

namespace mv {

class TMindMap;
class TMindMapStyleBase;

// Fills the area (in the current user space of cr, normally device pixels) with the style's
// background. A pattern whose picture is at least 1024 x 1024 pixels is stretched to cover the area
// (centred); a smaller one is repeated from the area's top-left corner. Without a pattern, or when
// the pattern's picture cannot be had, the area is filled with EffectiveBackgroundColor. The
// fill is one operation on one rectangle, whatever the pattern, so vector targets stay small.
void PaintBackground(cairo_t* cr, const TMindMapStyleBase& style, const TFloatRect& area);
// The same with the document's style.
void PaintMapBackground(cairo_t* cr, const TMindMap& map, const TFloatRect& area);

}  // namespace mv
