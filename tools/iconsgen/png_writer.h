#pragma once
// Writes cairo image surfaces as compact PNG files: pictures with at most 256 colors become
// palette PNGs, the others RGB or RGBA, all at the strongest deflate level.
#include <cairo.h>

#include <string>

namespace mv::iconsgen {

// Throws std::runtime_error when the file cannot be written.
void WritePng(cairo_surface_t* surface, const std::string& path);

}  // namespace mv::iconsgen
