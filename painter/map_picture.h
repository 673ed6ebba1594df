#pragma once
// Pictures of a map: the bitmap of "Copy as Image" (RenderToBitmap) and the PNG, SVG and PDF files
// of `mapvane render`. A picture covers the painted content grown by 30 map units on every side and
// is drawn without any of the viewer's decorations.
//
// Size rule: a bitmap never exceeds its TPictureLimits (cairo refuses more than 32,767 pixels a
// side, and memory runs out long before). A picture that would be larger is drawn at a smaller
// scale that fits, with its aspect kept; it is never refused for its size. The result tells the
// scale that was used, so that callers can say so.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "base/types.h"
#include "draw/cairo_objects.h"
#include "painter/paint_selection.h"

namespace mv {

class TMindMap;

// The margin around the painted content, in map units.
inline constexpr double kPictureMargin = 30;

struct TPictureLimits {
  // Pixels a side, at most 32,767 (cairo's bound).
  int MaxSide = 16384;
  // Pixels in all: 64 megapixels (256 MiB at 4 bytes a pixel).
  std::uint64_t MaxPixels = std::uint64_t{1} << 26;
};

// Vector pictures are refused beyond this many units a side (cairo's coordinates stop at 2^23).
inline constexpr double kMaxVectorSide = 4194304;

enum class TPictureFormat : std::uint8_t { Png, Svg, Pdf };
// By the extension of the path (".png", ".svg", ".pdf", any case); nothing for any other.
std::optional<TPictureFormat> PictureFormatOf(const std::filesystem::path& path);

struct TPictureOptions {
  // Device units (pixels, or points for PDF) per map unit.
  double Scale = 1;
  // No background: the bitmap keeps an alpha channel and stays clear where nothing is painted.
  bool Transparent = false;
  // Bitmaps only.
  TPictureLimits Limits;
};

// Where and how large a picture is.
struct TPictureGeometry {
  TFloatRect Area;  // map units: the painted content grown by the margin
  double Scale = 1;  // device units per map unit in the picture (below the one asked when reduced)
  int Width = 0;
  int Height = 0;
  bool Reduced = false;  // the size limits brought the scale down
};

// The picture's area and size for the selection at the scale asked: the grown bounds times the
// scale, rounded to whole units (at least 1). With limits, a size beyond them is brought down to
// fit. Raises EOWToolsException "No topics selected" for a selection without topics, and for a scale
// that is not a positive number, a map whose bounds are not finite, or a vector picture beyond
// kMaxVectorSide.
TPictureGeometry PictureGeometry(const TMindMapPaintSelection& selection, double scale,
                                 const TPictureLimits* limits);

// The bitmap of "Copy as Image": the whole map, or the selected branches ("No topics selected"
// when none is selected, before any bitmap exists), at one pixel per map unit (the viewer's zoom
// does not enter) unless the limits bring it down, as a 24-bit bitmap filled with the background
// as the viewer shows it and painted without options. The document's update step runs first (a
// document the viewer shows is current already). A failure while painting frees the bitmap and
// passes the error on.
// The geometry used is stored in geometry when given (Reduced: drawn smaller than one pixel per
// unit to fit the limits).
IImageSurface RenderToBitmap(TMindMap& map, bool selectedOnly, const TPictureLimits& limits = {},
                             TPictureGeometry* geometry = nullptr);

// The bitmap of a selection: 24-bit with the background, or 32-bit clear without it (Transparent).
// The geometry used is stored in geometry when given.
IImageSurface RenderSelectionToBitmap(const TMindMap& map, const TMindMapPaintSelection& selection,
                                      const TPictureOptions& options, TPictureGeometry* geometry = nullptr);

// Writes the picture of a selection to a file in the given format: a PNG of the bitmap above, or an
// SVG (one pixel per unit) or PDF (one point per unit) page drawn by cairo's vector surfaces, where
// lines and shapes stay vector outlines. Raises EOWToolsException naming the file when it cannot be
// written. Answers the geometry used.
TPictureGeometry WriteMapPicture(const TMindMap& map, const TMindMapPaintSelection& selection, TPictureFormat format,
                                 const std::filesystem::path& path, const TPictureOptions& options);

}  // namespace mv
