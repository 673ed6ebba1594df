/*
 * Decodes PNG bytes into cairo image surfaces, checking the size the header announces before cairo
 * allocates anything, and provides validity and pixel-size helpers that treat a missing or failed
 * surface as 0 by 0.
 */
#include "images/picture_decoding.h"

namespace mv {

TDecodedPicture DecodePngPicture(std::string_view bytes) {
  const std::optional<TPngSize> size = PngHeaderSize(bytes);
  if (!size) return {{}, TPictureDecodeStatus::NotPng};
  // Checked before ImageSurfaceFromPngData, so an oversized header is rejected without starting a
  // decode.
  if (!PngSizeAllowed(size->width, size->height)) return {{}, TPictureDecodeStatus::TooLarge};
  IImageSurface surface = ImageSurfaceFromPngData(bytes);
  if (!IsValidSurface(surface)) return {{}, TPictureDecodeStatus::DecodeFailed};
  return {std::move(surface), TPictureDecodeStatus::Decoded};
}

IImageSurface DecodePicture(std::string_view bytes) {
  return DecodePngPicture(bytes).surface;
}

bool IsValidSurface(cairo_surface_t* surface) {
  return surface != nullptr && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
}

bool IsValidSurface(const IImageSurface& surface) {
  return IsValidSurface(surface.get());
}

int PixelWidth(const IImageSurface& surface) {
  return IsValidSurface(surface) ? cairo_image_surface_get_width(surface.get()) : 0;
}

int PixelHeight(const IImageSurface& surface) {
  return IsValidSurface(surface) ? cairo_image_surface_get_height(surface.get()) : 0;
}

}  // namespace mv
