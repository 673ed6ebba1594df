/*
 * Reads the size from a PNG header, refuses pictures over a pixel limit before any decoding, and
 * only then hands the bytes to the cairo PNG reader. The status separates bytes that are not PNG,
 * pictures that are too large and failed decodes. DecodePicture keeps only the surface, and the
 * size helpers give 0 for a missing or failed surface.
 */
#include "render/images/picture_decoding.h"

#include <array>
#include <cstring>

#include "render/draw/cairo_png.h"

namespace mv {
namespace {

constexpr std::array<unsigned char, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

// Only the first 24 bytes are read, so an oversized picture is refused without touching its pixel
// data. A PNG whose first chunk is not a 13-byte IHDR counts as not PNG.
std::optional<TPngSize> PngHeaderSize(std::string_view bytes) {
  // Signature (8), IHDR length (4, always 13), "IHDR" (4), width (4), height (4).
  if (bytes.size() < 24) return std::nullopt;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (std::memcmp(p, kPngSignature.data(), kPngSignature.size()) != 0) return std::nullopt;
  if (BigEndian32(p + 8) != 13 || std::memcmp(p + 12, "IHDR", 4) != 0) return std::nullopt;
  return TPngSize{BigEndian32(p + 16), BigEndian32(p + 20)};
}

bool PngSizeAllowed(std::uint64_t width, std::uint64_t height) {
  // From the header both factors fit in 32 bits, so the 64-bit product cannot wrap. A width or
  // height of 0 is refused.
  return width > 0 && height > 0 && width * height <= kMaxPngPixels;
}

TDecodedPicture DecodePngPicture(std::string_view bytes) {
  const std::optional<TPngSize> size = PngHeaderSize(bytes);
  if (!size) return {{}, TPictureDecodeStatus::NotPng};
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
