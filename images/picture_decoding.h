#pragma once
// Turning PNG bytes into picture surfaces. Pictures come from strangers' documents, so the size
// a PNG announces is checked before anything is allocated for it, and every failure simply means
// "no picture".
#include <cstdint>
#include <string_view>

#include "draw/cairo_objects.h"
// PngHeaderSize and PngSizeAllowed, the checks made before decoding.
#include "draw/cairo_png.h"

namespace mv {

enum class TPictureDecodeStatus : std::uint8_t {
  Decoded,
  NotPng,        // no PNG signature and IHDR chunk at the start
  TooLarge,      // the header announces more than kMaxPngPixels pixels (or an empty side)
  DecodeFailed,  // cairo could not read the rest
};

struct TDecodedPicture {
  IImageSurface surface;  // set only when status is Decoded
  TPictureDecodeStatus status = TPictureDecodeStatus::NotPng;
};

// Checks the header, then decodes with cairo. The surface is never in an error state.
TDecodedPicture DecodePngPicture(std::string_view bytes);
// The same, answering only the surface (none for any failure).
IImageSurface DecodePicture(std::string_view bytes);

// True when the surface exists and is not in an error state.
bool IsValidSurface(const IImageSurface& surface);
bool IsValidSurface(cairo_surface_t* surface);
// Pixel size of an image surface; 0 for none or a surface in an error state.
int PixelWidth(const IImageSurface& surface);
int PixelHeight(const IImageSurface& surface);

}  // namespace mv
