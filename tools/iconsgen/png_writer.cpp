/*
 * Converts a cairo image surface into a PNG file using the smallest of three layouts.
 * Unpremultiply turns the surface into straight-alpha RGBA pixels. Encode picks an indexed palette
 * when at most 256 distinct colors occur, packing each pixel at 1, 2, 4 or 8 bits; otherwise it
 * packs plain RGB or RGBA bytes. WriteEncoded streams the Encoded result through libpng, and
 * WritePng builds the row pointer table over that buffer and owns the file handle.
 */
#include "png_writer.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace mv::iconsgen {
namespace {

struct Rgba {
  uint8_t r, g, b, a;
};

// Cairo keeps premultiplied native-endian ARGB32; PNG wants straight alpha.
std::vector<Rgba> Unpremultiply(cairo_surface_t* surface) {
  // Flushing first makes any pending drawing visible in the pixel data read below.
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  // RGB24 surfaces leave the top byte unused, so alpha is forced to 255 for them.
  const bool hasAlpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::vector<Rgba> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    // Rows are stride bytes apart, which may be more than 4 * width, so each row is addressed on
    // its own.
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      const uint32_t v = row[x];
      uint32_t a = hasAlpha ? (v >> 24) : 255;
      uint32_t r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
      // Zeroing the color of fully transparent pixels makes them share one palette key.
      if (a == 0) {
        r = g = b = 0;
      } else if (a < 255) {
        // Rounded division undoes premultiplication: r = 64 at a = 128 gives (16320 + 64) / 128 =
        // 128. The clamps below catch channels that were stored above their alpha.
        r = (r * 255 + a / 2) / a;
        g = (g * 255 + a / 2) / a;
        b = (b * 255 + a / 2) / a;
        if (r > 255) r = 255;
        if (g > 255) g = 255;
        if (b > 255) b = 255;
      }
      px[static_cast<size_t>(y) * w + x] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                                            static_cast<uint8_t>(a)};
    }
  }
  return px;
}

// Holds everything WriteEncoded needs: header fields, the palette and tRNS alpha lists for indexed
// output, and the packed image rows. The defaults describe 8-bit RGB with every filter allowed.
struct Encoded {
  int width = 0, height = 0, depth = 8, colorType = PNG_COLOR_TYPE_RGB, filters = PNG_ALL_FILTERS;
  std::vector<png_color> colors;
  std::vector<png_byte> alphas;
  std::vector<png_byte> rows;
};

// Kept free of C++ objects with destructors: libpng reports errors by longjmp.
bool WriteEncoded(FILE* file, const Encoded& e, png_bytep* rowPointers) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // After a libpng error, control comes back here through longjmp with a nonzero value, so both
  // structs are freed before failure is reported.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, e.width, e.height, e.depth, e.colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (e.colorType == PNG_COLOR_TYPE_PALETTE) {
    png_set_PLTE(png, info, e.colors.data(), static_cast<int>(e.colors.size()));
    if (!e.alphas.empty()) png_set_tRNS(png, info, e.alphas.data(), static_cast<int>(e.alphas.size()), nullptr);
  }
  png_set_filter(png, PNG_FILTER_TYPE_BASE, e.filters);
  png_write_info(png, info);
  png_write_image(png, rowPointers);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

Encoded Encode(cairo_surface_t* surface) {
  Encoded e;
  e.width = cairo_image_surface_get_width(surface);
  e.height = cairo_image_surface_get_height(surface);
  const int w = e.width, h = e.height;
  const std::vector<Rgba> px = Unpremultiply(surface);
  auto key = [](const Rgba& p) { return (uint32_t{p.a} << 24) | (uint32_t{p.r} << 16) | (uint32_t{p.g} << 8) | p.b; };

  bool opaque = true;
  std::map<uint32_t, int> palette;  // sorted, so the index order is deterministic
  for (const Rgba& p : px) {
    if (p.a != 255) opaque = false;
    // Collection stops once 257 colors have been seen, which is enough to rule out a palette
    // without storing every color.
    if (palette.size() <= 256) palette.emplace(key(p), 0);
  }
  if (palette.size() <= 256) {
    int i = 0;
    // Translucent entries first: the tRNS chunk may then stop early.
    for (int pass = 0; pass < 2; ++pass) {
      for (auto& [k, index] : palette) {
        // The key keeps alpha in its top byte.
        const bool translucent = (k >> 24) != 255;
        if (translucent != (pass == 0)) continue;
        index = i++;
        e.colors.push_back({static_cast<png_byte>(k >> 16), static_cast<png_byte>(k >> 8), static_cast<png_byte>(k)});
        if (translucent) e.alphas.push_back(static_cast<png_byte>(k >> 24));
      }
    }
    const size_t n = e.colors.size();
    // Picks the smallest bit depth that can hold n indices; for example, 3 colors give 2 bits and
    // 17 colors give 8.
    e.depth = n <= 2 ? 1 : n <= 4 ? 2 : n <= 16 ? 4 : 8;
    e.colorType = PNG_COLOR_TYPE_PALETTE;
    e.filters = PNG_FILTER_NONE;
    const size_t rowBytes = (static_cast<size_t>(w) * e.depth + 7) / 8;
    e.rows.assign(rowBytes * h, 0);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const int index = palette[key(px[static_cast<size_t>(y) * w + x])];
        const size_t bit = static_cast<size_t>(x) * e.depth;
        // Pixels are packed most significant bits first. At depth 2, x = 3 gives bit 6 and a shift
        // of 8 - 2 - 6 = 0, which fills the low two bits of the row's first byte. With w = 5,
        // rowBytes is (10 + 7) / 8 = 2.
        e.rows[y * rowBytes + bit / 8] |= static_cast<png_byte>(index << (8 - e.depth - bit % 8));
      }
    }
    return e;
  }
  // This path is reached with more than 256 colors; the alpha channel is dropped when every pixel
  // was opaque.
  const int channels = opaque ? 3 : 4;
  e.colorType = opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA;
  e.rows.resize(static_cast<size_t>(w) * h * channels);
  size_t o = 0;
  for (const Rgba& p : px) {
    e.rows[o++] = p.r;
    e.rows[o++] = p.g;
    e.rows[o++] = p.b;
    if (channels == 4) e.rows[o++] = p.a;
  }
  return e;
}

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

void WritePng(cairo_surface_t* surface, const std::string& path) {
  Encoded e = Encode(surface);
  // Every row has the same byte count, so the stride follows from the buffer size.
  const size_t stride = e.rows.size() / e.height;
  std::vector<png_bytep> rowPointers(e.height);
  for (int y = 0; y < e.height; ++y) rowPointers[y] = e.rows.data() + y * stride;
  // The unique_ptr closes the file on both the throwing path and the normal path.
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file || !WriteEncoded(file.get(), e, rowPointers.data())) throw std::runtime_error("cannot write " + path);
}

}  // namespace mv::iconsgen
