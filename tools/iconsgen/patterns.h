#pragma once
// The built-in background patterns: seamless textures of the catalogue's pixel sizes whose
// average color is the catalogue's representative color.
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mv::iconsgen {

struct PatternRecipe {
  std::string name;  // the part after ".system."
  uint32_t color;    // 0xRRGGBB
  int width, height;
};

// The catalogue in its order.
const std::vector<PatternRecipe>& PatternCatalog();

// An opaque RGB24 surface; the caller destroys it. Deterministic for a given recipe.
cairo_surface_t* RenderPattern(const PatternRecipe& recipe);

}  // namespace mv::iconsgen
