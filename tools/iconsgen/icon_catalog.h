#pragma once
// Every picture resource the program carries besides the background patterns: the flat stock
// icons in two sizes, the classic stock icons, the placeholders and the program's own pictures.
#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace mv::iconsgen {

struct PictureRecipe {
  std::string resource;  // resource name the program looks up
  std::string file;      // path below resources/
  int width = 0, height = 0;
  std::function<void(cairo_t*, double w, double h)> paint;  // draws into (0, 0, w, h)
};

std::vector<PictureRecipe> IconPictures();

}  // namespace mv::iconsgen
