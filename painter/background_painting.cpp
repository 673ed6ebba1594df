#include "painter/background_painting.h"

#include "base/exceptions.h"
#include "model/mind_map.h"
#include "draw/cairo_objects.h"
#include "styles/patterns/pattern_manager.h"
#include "styles/elements/mind_map_style.h"

namespace mv {

namespace {

void FillWithColor(cairo_t* cr, TColor color, const TFloatRect& area) {
  SetSourceColor(cr, color);
  cairo_rectangle(cr, area.left, area.top, area.width, area.height);
  cairo_fill(cr);
}

// The picture of the pattern in effect, or nullptr when the style shows none or the picture
// cannot be had (a missing or broken resource leaves the pattern's color).
cairo_surface_t* PatternPicture(const TMindMapStyleBase& style) {
  if (!style.ShowsBackgroundPattern()) return nullptr;
  auto* pattern = dynamic_cast<TPatternInfo*>(style.GetBackgroundPattern());
  if (pattern == nullptr) return nullptr;
  cairo_surface_t* picture = nullptr;
  try {
    picture = pattern->GetBitmap();
  } catch (const EOWToolsException&) {
    return nullptr;
  }
  if (picture == nullptr || cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_get_type(picture) != CAIRO_SURFACE_TYPE_IMAGE || cairo_image_surface_get_width(picture) <= 0 ||
      cairo_image_surface_get_height(picture) <= 0)
    return nullptr;
  return picture;
}

}  // namespace

void PaintBackground(cairo_t* cr, const TMindMapStyleBase& style, const TFloatRect& area) {
  if (area.width <= 0 || area.height <= 0) return;
  cairo_surface_t* picture = PatternPicture(style);
  if (picture == nullptr) {
    FillWithColor(cr, style.EffectiveBackgroundColor(), area);
    return;
  }
  const int width = cairo_image_surface_get_width(picture);
  const int height = cairo_image_surface_get_height(picture);
  // One source for the whole area, mapped by its matrix (user space to picture pixels): a
  // repeating source has no seams between the copies, whatever the offset or scale of cr.
  const ICairoPattern pattern = ICairoPattern::Adopt(cairo_pattern_create_for_surface(picture));
  cairo_pattern_t* source = pattern.get();
  cairo_matrix_t matrix;
  if (const auto stretch = PatternStretchRect(width, height, area.width, area.height)) {
    const double drawnWidth = stretch->right - stretch->left;
    const double drawnHeight = stretch->bottom - stretch->top;
    cairo_matrix_init_scale(&matrix, width / drawnWidth, height / drawnHeight);
    cairo_matrix_translate(&matrix, -(area.left + stretch->left), -(area.top + stretch->top));
    // The stretched picture overflows the area; its edge pixels must not fade out at the border.
    cairo_pattern_set_extend(source, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(source, CAIRO_FILTER_GOOD);
  } else {
    cairo_matrix_init_translate(&matrix, -area.left, -area.top);
    cairo_pattern_set_extend(source, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(source, CAIRO_FILTER_GOOD);
  }
  cairo_pattern_set_matrix(source, &matrix);
  cairo_save(cr);
  cairo_set_source(cr, source);
  cairo_rectangle(cr, area.left, area.top, area.width, area.height);
  cairo_fill(cr);
  cairo_restore(cr);
}

void PaintMapBackground(cairo_t* cr, const TMindMap& map, const TFloatRect& area) {
  PaintBackground(cr, map.Style(), area);
}

}  // namespace mv
