#pragma once
// The heads at the ends of lines and cross links: arrows, bars, circles and diamonds, open or
// filled.
#include <cairo.h>

#include "base/types.h"
#include "model/relation_path.h"
#include "styles/elements/element_style.h"

namespace mv {

// An arrow head of `kind` with its tip at the exit point, pointing along its direction, in the
// line's color and alpha; open heads are filled with the background. s0 is the line width / 3
// (wider lines have larger heads, see LineReach in paint_extent.h).
void PaintArrowHead(cairo_t* cr, TArrowStyle kind, const TExitPoint& at, double s0, TColor color, double alpha,
                    TColor background);

}  // namespace mv
