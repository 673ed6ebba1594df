/*
 * Turns a selection of a laid-out map into a PNG bitmap, an SVG file or a PDF file.
 * PictureGeometry grows the selection bounds by a margin, checks the scale and extent, and derives
 * the size in whole units. For bitmaps, FitInto then lowers the scale to the pixel limits.
 * Rendering paints the background first unless the picture is transparent, then calls PaintMap
 * with a matrix that moves the area's corner to the origin. Cairo failures become
 * EOWToolsException with cairo's status text. Only RenderToBitmap updates the layout first; the
 * other entry points draw the layout as it stands.
 */
#include "painter/map_picture.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "base/exceptions.h"
#include "base/rounding.h"
#include "model/mind_map.h"
#include "painter/background_painting.h"
#include "painter/map_painter.h"

namespace mv {

namespace {

// Only ASCII capitals of the text are folded, so the suffix is expected in lower case. For
// example, "Map.PNG" matches ".png".
bool EndsWithNoCase(const std::string& text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    char c = text[text.size() - suffix.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

// Whole units, at least one.
int WholeUnits(double size) {
  // Rounding may give zero, so the result is raised to at least one. For example, a size of 0.3
  // gives 1.
  return static_cast<int>(std::max(1.0, RoundHalfEven(size)));
}

// Brings the geometry within the limits, keeping the aspect. Sides are rounded down here, so
// that neither a side nor the pixel count can come out above its bound.
void FitInto(TPictureGeometry& g, const TPictureLimits& limits) {
  // A side is bounded to 1..32767 whatever the limits ask, and the pixel budget is at least 1.
  const double maxSide = std::clamp(limits.MaxSide, 1, 32767);
  const double maxPixels = std::max<double>(1, static_cast<double>(limits.MaxPixels));
  const double width = g.Area.width * g.Scale;
  const double height = g.Area.height * g.Scale;
  // A geometry that already fits is returned untouched, and Reduced is not set.
  if (g.Width <= maxSide && g.Height <= maxSide && double(g.Width) * g.Height <= maxPixels) return;
  // The factor is the smallest of the two side ratios and the square-root pixel ratio. For
  // example, a 4000 × 1000 area with a budget of 1,000,000 pixels gives 1000 / √4000 / √1000 =
  // 0.5, so the picture becomes 2000 × 500.
  const double factor = std::min({maxSide / width, maxSide / height, std::sqrt(maxPixels) / std::sqrt(width) / std::sqrt(height)});
  g.Scale *= factor;
  g.Reduced = true;
  // Flooring keeps each side from rounding past its bound, and the clamp keeps it within
  // 1..maxSide.
  g.Width = static_cast<int>(std::clamp(std::floor(g.Area.width * g.Scale), 1.0, maxSide));
  g.Height = static_cast<int>(std::clamp(std::floor(g.Area.height * g.Scale), 1.0, maxSide));
  // If the product still exceeds the budget, the longer side loses one pixel at a time until it
  // fits or the picture is 1 × 1.
  while (double(g.Width) * g.Height > maxPixels && (g.Width > 1 || g.Height > 1)) {
    if (g.Width >= g.Height)
      --g.Width;
    else
      --g.Height;
  }
}

// Map units to the picture's device units.
cairo_matrix_t PictureMatrix(const TPictureGeometry& g) {
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, g.Scale, g.Scale);
  // The translation applies to points before the scale, so (Area.left, Area.top) lands on device
  // (0, 0).
  cairo_matrix_translate(&m, -g.Area.left, -g.Area.top);
  return m;
}

std::string CannotWrite(const std::filesystem::path& path, cairo_status_t status) {
  return "Cannot write \"" + path.string() + "\": " + cairo_status_to_string(status);
}

}  // namespace

std::optional<TPictureFormat> PictureFormatOf(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  if (EndsWithNoCase(name, ".png")) return TPictureFormat::Png;
  if (EndsWithNoCase(name, ".svg")) return TPictureFormat::Svg;
  if (EndsWithNoCase(name, ".pdf")) return TPictureFormat::Pdf;
  return std::nullopt;
}

TPictureGeometry PictureGeometry(const TMindMapPaintSelection& selection, double scale,
                                 const TPictureLimits* limits) {
  if (selection.Roots().empty()) throw EOWToolsException("No topics selected");
  // Written as !(scale > 0) so that NaN is rejected along with zero and negative scales.
  if (!(scale > 0) || !std::isfinite(scale))
    throw EOWToolsException("The scale of a picture must be a positive number");
  const TFloatRect bounds = selection.Bounds();
  TPictureGeometry g;
  g.Area = TFloatRect{bounds.left - kPictureMargin, bounds.top - kPictureMargin,
                      bounds.width + 2 * kPictureMargin, bounds.height + 2 * kPictureMargin};
  g.Scale = scale;
  const double width = g.Area.width * scale;
  const double height = g.Area.height * scale;
  // NaN or infinite bounds, or a scaled size that overflows, leave nothing drawable.
  if (!std::isfinite(g.Area.left) || !std::isfinite(g.Area.top) || !std::isfinite(width) || !std::isfinite(height))
    throw EOWToolsException("The map has no finite extent to draw");
  if (limits == nullptr) {
    // A vector picture has no pixel limits, only kMaxVectorSide units a side.
    if (width > kMaxVectorSide || height > kMaxVectorSide)
      throw EOWToolsException("The picture would be " + std::to_string(std::llround(width)) + " x " +
                              std::to_string(std::llround(height)) + " units, more than " +
                              std::to_string(std::llround(kMaxVectorSide)) + " a side");
    g.Width = WholeUnits(width);
    g.Height = WholeUnits(height);
    return g;
  }
  // Sides far beyond any bound are compared as doubles before they become ints.
  const double cap = 1e9;
  g.Width = WholeUnits(std::min(width, cap));
  g.Height = WholeUnits(std::min(height, cap));
  FitInto(g, *limits);
  return g;
}

IImageSurface RenderSelectionToBitmap(const TMindMap& map, const TMindMapPaintSelection& selection,
                                      const TPictureOptions& options, TPictureGeometry* geometry) {
  const TPictureGeometry g = PictureGeometry(selection, options.Scale, &options.Limits);
  IImageSurface bitmap = IImageSurface::Adopt(
      cairo_image_surface_create(options.Transparent ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, g.Width, g.Height));
  // Cairo reports a failed creation through the surface status, so the size is checked here before
  // anything is drawn.
  if (const cairo_status_t status = cairo_surface_status(bitmap.get()); status != CAIRO_STATUS_SUCCESS)
    throw EOWToolsException("Cannot make a picture of " + std::to_string(g.Width) + " x " + std::to_string(g.Height) +
                            " pixels: " + cairo_status_to_string(status));
  if (!options.Transparent) {
    ICairoContext cr = ICairoContext::Adopt(cairo_create(bitmap.get()));
    // The background uses its own context in pixel coordinates, and that context is released
    // before PaintMap makes its own.
    PaintMapBackground(cr.get(), map, TFloatRect{0, 0, double(g.Width), double(g.Height)});
    CheckCairoStatus(cairo_status(cr.get()));
  }
  // Options 0 means no interactive decorations and no clip test, so the whole selection inside
  // g.Area is drawn.
  PaintMap(bitmap.get(), PictureMatrix(g), g.Area, 0, selection, map);
  CheckCairoStatus(cairo_surface_status(bitmap.get()));
  if (geometry) *geometry = g;
  return bitmap;
}

IImageSurface RenderToBitmap(TMindMap& map, bool selectedOnly, const TPictureLimits& limits,
                             TPictureGeometry* geometry) {
  // The painter lays nothing out, so the layout is brought up to date first.
  map.UpdateLayout();
  const TMindMapPaintSelection selection =
      selectedOnly ? TMindMapPaintSelection::SelectedBranches(map) : TMindMapPaintSelection::WholeMap(map);
  TPictureOptions options;
  options.Limits = limits;
  return RenderSelectionToBitmap(map, selection, options, geometry);
}

TPictureGeometry WriteMapPicture(const TMindMap& map, const TMindMapPaintSelection& selection, TPictureFormat format,
                                 const std::filesystem::path& path, const TPictureOptions& options) {
  if (format == TPictureFormat::Png) {
    TPictureGeometry g;
    const IImageSurface bitmap = RenderSelectionToBitmap(map, selection, options, &g);
    if (const cairo_status_t status = cairo_surface_write_to_png(bitmap.get(), path.c_str());
        status != CAIRO_STATUS_SUCCESS)
      throw EOWToolsException(CannotWrite(path, status));
    return g;
  }

  // Without limits the geometry is in whole units, and the vector surface is created at that size.
  const TPictureGeometry g = PictureGeometry(selection, options.Scale, nullptr);
  ICairoSurface surface = ICairoSurface::Adopt(
      format == TPictureFormat::Svg ? cairo_svg_surface_create(path.c_str(), g.Width, g.Height)
                                    : cairo_pdf_surface_create(path.c_str(), g.Width, g.Height));
  if (const cairo_status_t status = cairo_surface_status(surface.get()); status != CAIRO_STATUS_SUCCESS)
    throw EOWToolsException(CannotWrite(path, status));
  // Pixel units make the SVG's width and height read as the picture's units.
  if (format == TPictureFormat::Svg) cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PX);
  if (!options.Transparent) {
    // First, as one rectangle: a vector surface tracks the region every operation touches, and a
    // page whose first operation covers it keeps that region a single rectangle.
    ICairoContext cr = ICairoContext::Adopt(cairo_create(surface.get()));
    PaintMapBackground(cr.get(), map, TFloatRect{0, 0, double(g.Width), double(g.Height)});
    CheckCairoStatus(cairo_status(cr.get()));
  }
  PaintMap(surface.get(), PictureMatrix(g), g.Area, 0, selection, map);
  // Finishing writes out the file, and a failure while writing shows only in the surface status
  // checked next.
  cairo_surface_finish(surface.get());
  if (const cairo_status_t status = cairo_surface_status(surface.get()); status != CAIRO_STATUS_SUCCESS)
    throw EOWToolsException(CannotWrite(path, status));
  return g;
}

}  // namespace mv
