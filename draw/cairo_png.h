#pragma once
// PNG pictures read into and written from cairo image surfaces through streams.
//
// Reading never throws for bad data: a damaged, truncated or oversized picture gives a surface in
// an error state (CAIRO_STATUS_READ_ERROR for a stream that ends early), which callers treat as
// no picture. Writing raises ECairoException when cairo reports an error; a stream that does not
// take every byte makes cairo report CAIRO_STATUS_WRITE_ERROR.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string_view>

#include "draw/cairo_objects.h"

namespace mv {

// Pictures with more pixels than this are refused before cairo allocates them (a few hundred
// bytes of a hostile document could otherwise ask for gigabytes).
inline constexpr std::uint64_t kMaxPngPixels = std::uint64_t{1} << 26;

struct TPngSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The width and height from the IHDR chunk that must follow the PNG signature; nothing when the
// bytes do not start that way.
std::optional<TPngSize> PngHeaderSize(std::string_view bytes);

// Whether a picture of this size may be decoded (at most kMaxPngPixels pixels, no empty side).
bool PngSizeAllowed(std::uint64_t width, std::uint64_t height);

// cairo_image_surface_create_from_png_stream over a stream, reading from its current position.
IImageSurface ImageSurfaceFromPngStream(std::istream& in);
// The same over bytes in memory (archive entries, program resources).
IImageSurface ImageSurfaceFromPngData(std::string_view data);
// Opens the file for reading and decodes it; a file that cannot be opened raises ECairoException
// with CAIRO_STATUS_FILE_NOT_FOUND.
IImageSurface ImageSurfaceFromPngFile(const std::filesystem::path& path);

// cairo_surface_write_to_png_stream.
void WriteToPngStream(cairo_surface_t* surface, std::ostream& out);
// Creates (or replaces) the file and writes the picture into it; a file that cannot be created or
// written raises ECairoException with CAIRO_STATUS_WRITE_ERROR.
void WriteToPngFile(cairo_surface_t* surface, const std::filesystem::path& path);

}  // namespace mv
