/*
 * Renders emoji text with Pango onto a large ARGB canvas, checks that all of it came from the
 * color emoji font as exactly one picture, crops it to its visible pixels and caches the surface
 * per text and gray flag. DrawEmoji then fits the cached surface into the caller's box, applying
 * rotation, mirroring and alpha, and can first lay eight gray copies around it as a rim. The cache
 * is a function-local map that is never cleared and has no locking, so the surfaces it hands out
 * stay alive until the process ends.
 */
#include "emoji.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

namespace mv::iconsgen {
namespace {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// The color emoji font stores bitmaps drawn for 109 pixels per em; rendering at exactly that size
// keeps the source pixels, and every downscale happens once, with a proper filter, when drawing.
constexpr int kNativePixels = 109;
// The canvas is far larger than the 109-pixel em, so a centred glyph has room on every side before
// cropping.
constexpr int kCanvas = 256;

// Errors are thrown only after the layout and context are freed; the canvas itself is released by
// SurfacePtr.
SurfacePtr RenderGlyph(const std::string& text) {
  SurfacePtr canvas(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kCanvas, kCanvas));
  cairo_t* cr = cairo_create(canvas.get());
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("Noto Color Emoji");
  pango_font_description_set_absolute_size(font, kNativePixels * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  pango_layout_set_text(layout, text.c_str(), -1);
  // Starts from glyphs Pango could not find at all, then adds one for each run whose font is
  // another family.
  int unknown = pango_layout_get_unknown_glyphs_count(layout);
  int pictures = 0;
  // Font fallback would quietly draw a monochrome glyph from another font: every run must come
  // from the emoji font.
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  // The iterator yields a null run at the end of each line; continue in a do-while goes to the
  // condition, so iteration still advances.
  do {
    PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
    if (!run) continue;
    PangoFontDescription* used = pango_font_describe(run->item->analysis.font);
    const char* family = pango_font_description_get_family(used);
    if (!family || std::string(family) != "Noto Color Emoji") ++unknown;
    for (int g = 0; g < run->glyphs->num_glyphs; ++g) {
      const PangoGlyphInfo& info = run->glyphs->glyphs[g];
      // Only non-empty glyphs with a positive width count, so marks that take no space do not
      // break the one-picture rule.
      if (info.glyph != PANGO_GLYPH_EMPTY && info.geometry.width > 0) ++pictures;
    }
    pango_font_description_free(used);
  } while (pango_layout_iter_next_run(iter));
  pango_layout_iter_free(iter);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  // Centres the logical rectangle of the layout on the canvas.
  cairo_move_to(cr, (kCanvas - logical.width) / 2.0, (kCanvas - logical.height) / 2.0);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
  cairo_destroy(cr);
  if (unknown != 0) throw std::runtime_error("the emoji font has no glyph for \"" + text + "\"");
  // A sequence the font cannot join falls apart into several pictures.
  if (pictures != 1) throw std::runtime_error("the emoji \"" + text + "\" did not shape into one picture");

  // Crop to the pixels the glyph covers.
  cairo_surface_flush(canvas.get());
  const unsigned char* data = cairo_image_surface_get_data(canvas.get());
  const int stride = cairo_image_surface_get_stride(canvas.get());
  int x0 = kCanvas, y0 = kCanvas, x1 = -1, y1 = -1;
  for (int y = 0; y < kCanvas; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < kCanvas; ++x) {
      // The top byte of a native-endian ARGB32 pixel is alpha; pixels with alpha 8 or less are
      // ignored as faint fringe, so alpha 9 counts and alpha 8 does not.
      if ((row[x] >> 24) > 8) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
    }
  }
  // x1 still at -1 means no pixel passed the threshold.
  if (x1 < 0) throw std::runtime_error("the emoji \"" + text + "\" rendered blank");
  // The bounds are inclusive: x0 = 10 and x1 = 19 give a width of 10.
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;
  SurfacePtr cropped(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  cairo_t* c2 = cairo_create(cropped.get());
  // Offsets the source so canvas pixel (x0, y0) lands at the cropped surface's origin.
  cairo_set_source_surface(c2, canvas.get(), -x0, -y0);
  cairo_paint(c2);
  cairo_destroy(c2);
  return cropped;
}

SurfacePtr Desaturated(cairo_surface_t* src) {
  const int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
  SurfacePtr out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  cairo_surface_flush(src);
  const int ss = cairo_image_surface_get_stride(src), ds = cairo_image_surface_get_stride(out.get());
  const unsigned char* sd = cairo_image_surface_get_data(src);
  unsigned char* dd = cairo_image_surface_get_data(out.get());
  for (int y = 0; y < h; ++y) {
    const auto* s = reinterpret_cast<const uint32_t*>(sd + y * ss);
    auto* d = reinterpret_cast<uint32_t*>(dd + y * ds);
    for (int x = 0; x < w; ++x) {
      const uint32_t v = s[x], a = v >> 24;
      const uint32_t r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
      // Premultiplied values stay premultiplied: a gray level no brighter than alpha.
      const uint32_t l = std::min<uint32_t>(a, (r * 30 + g * 59 + b * 11) / 100 * 7 / 10);
      d[x] = (a << 24) | (l << 16) | (l << 8) | l;
    }
  }
  // The pixels were written directly, so cairo must be told before the surface is used as a
  // source.
  cairo_surface_mark_dirty(out.get());
  return out;
}

// The gray entry is made from the cached color entry, so each text is shaped once; returned
// pointers stay valid because map nodes never move and no entry is erased.
cairo_surface_t* Glyph(const std::string& text, bool gray) {
  static std::map<std::pair<std::string, bool>, SurfacePtr> cache;
  auto it = cache.find({text, gray});
  if (it != cache.end()) return it->second.get();
  SurfacePtr s = gray ? Desaturated(Glyph(text, false)) : RenderGlyph(text);
  return cache.emplace(std::make_pair(text, gray), std::move(s)).first->second.get();
}

}  // namespace

void DrawEmoji(cairo_t* cr, const std::string& text, double x, double y, double w, double h, const EmojiStyle& style) {
  cairo_surface_t* glyph = Glyph(text, style.gray);
  const double gw = cairo_image_surface_get_width(glyph), gh = cairo_image_surface_get_height(glyph);
  // Scale for the unrotated picture: a 100 x 80 glyph in a 50 x 50 box gives k = min(0.5, 0.625) =
  // 0.5.
  double k = std::min(w / gw, h / gh);
  if (style.angle != 0) {
    // A turned picture needs room for its corners.
    const double a = style.angle * M_PI / 180;
    // Bounding box of the turned picture; at 90 degrees bw equals gh and bh equals gw.
    const double bw = gw * std::abs(std::cos(a)) + gh * std::abs(std::sin(a));
    const double bh = gw * std::abs(std::sin(a)) + gh * std::abs(std::cos(a));
    k = std::min(w / bw, h / bh);
  }
  // The rim copies keep angle, alpha and mirror, turn gray, are offset by 2% of the box's shorter
  // side at eight 45-degree steps and are painted first, so the main picture lies on top; outline
  // is cleared so the recursion stops.
  if (style.outline) {
    EmojiStyle rim = style;
    rim.outline = false;
    rim.gray = true;
    const double d = std::min(w, h) * 0.02;
    for (int i = 0; i < 8; ++i)
      DrawEmoji(cr, text, x + d * std::cos(i * M_PI / 4), y + d * std::sin(i * M_PI / 4), w, h, rim);
  }
  cairo_save(cr);
  cairo_translate(cr, x + w / 2, y + h / 2);
  if (style.angle != 0) cairo_rotate(cr, style.angle * M_PI / 180);
  // The scale is applied after the rotation in user space, so the picture is mirrored in its own
  // frame and then turned.
  cairo_scale(cr, style.mirror ? -k : k, k);
  cairo_set_source_surface(cr, glyph, -gw / 2, -gh / 2);
  // The one downscale from the native size happens here, with the best filter cairo offers.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
  cairo_paint_with_alpha(cr, style.alpha);
  cairo_restore(cr);
}

}  // namespace mv::iconsgen
