#pragma once
// Outlines that topics and group borders share, added to the current path as closed sub-paths.
#include <cairo.h>

#include "base/types.h"

namespace mv {

// The ellipse inscribed in the rectangle; nothing for a rectangle without area.
void AddEllipsePath(cairo_t* cr, const TFloatRect& r);
// The cloud outline stretched over the rectangle.
void AddCloudPath(cairo_t* cr, const TFloatRect& r);

}  // namespace mv
