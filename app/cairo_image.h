#pragma once
// Pictures of the engine (cairo image surfaces) as Qt images.
#include <QImage>
#include <cairo.h>

namespace mv {

// A copy of an ARGB32 (premultiplied, Qt's ARGB32_Premultiplied) or RGB24 (Qt's RGB32) image
// surface; a null image for any other surface, a failed one or an empty one.
QImage ImageFromSurface(cairo_surface_t* surface);

}  // namespace mv
