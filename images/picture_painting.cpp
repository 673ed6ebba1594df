/*
 * Paints pictures and small glyphs onto a cairo context: resource and document pictures scaled
 * into boxes, embedded and free pictures clipped to a shape and shifted by their crop offset, a
 * placeholder for pictures that cannot be shown, selection frames, link glyphs and the date
 * indicator. Routines that change the matrix or the clip save and restore the context around it,
 * so calls can follow one another on one context. The dimmed and fast-filter flags pass straight
 * through to PaintPicture and SetPictureFilter.
 */
#include "images/picture_painting.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/node_decorations.h"
#include "images/icon_pictures.h"
#include "images/picture_decoding.h"
#include "images/surface_cache.h"

namespace mv {
namespace {

constexpr double kPi = std::numbers::pi;

void SetPictureFilter(cairo_t* cr, bool fastFilter) {
  cairo_pattern_set_filter(cairo_get_source(cr), fastFilter ? CAIRO_FILTER_FAST : CAIRO_FILTER_BEST);
}

void PaintPicture(cairo_t* cr, bool dimmed) {
  if (dimmed)
    cairo_paint_with_alpha(cr, kDimmedPictureAlpha);
  else
    cairo_paint(cr);
}

// Draws the surface scaled by k with its pixel (0, 0) at p, inside the current clip.
void PaintScaledAt(cairo_t* cr, cairo_surface_t* surface, TFloatPoint p, double k, bool dimmed, bool fastFilter) {
  // Translating before scaling keeps p in the caller's units while the surface's pixels are scaled
  // by k; callers wrap this in save/restore to undo both.
  cairo_translate(cr, p.x, p.y);
  cairo_scale(cr, k, k);
  cairo_set_source_surface(cr, surface, 0, 0);
  SetPictureFilter(cr, fastFilter);
  PaintPicture(cr, dimmed);
}

// A usable drawing scale: positive and finite (a zero scale would put the context in an error
// state for the rest of the paint).
bool UsableScale(double k) {
  return k > 0 && std::isfinite(k);
}

}  // namespace

void AddRoundedRectangle(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The radius is limited to half the shorter side: 20 x 10 with r = 7 gives r = 5 and fully round
  // ends; a negative size gives r = 0.
  r = std::clamp(r, 0.0, std::max(0.0, std::min(w, h) / 2));
  // A new sub-path keeps the rectangle from being joined to a previous figure by a line.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + r, y + r, r, -kPi, -kPi / 2);
  cairo_line_to(cr, x + w - r, y);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_line_to(cr, x + w, y + h - r);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_line_to(cr, x + r, y + h);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_close_path(cr);
}

bool AddClipPath(cairo_t* cr, TClipShape clip, const TFloatRect& r) {
  const double cx = r.left + r.width / 2;
  const double cy = r.top + r.height / 2;
  // m, the shorter side, sizes the circle, the square and the half-round ends.
  const double m = std::min(r.width, r.height);
  switch (clip) {
    case clsCircle:
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, cy, std::max(0.0, m / 2), 0, 2 * kPi);
      return true;
    case clsEllipse:
      if (r.width > 0 && r.height > 0) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // The unit circle is stretched into the ellipse; restore undoes the matrix but keeps the
        // path, which cairo stores in device space. An empty side is skipped because a zero scale
        // would put the context in an error state.
        cairo_scale(cr, r.width / 2, r.height / 2);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
      }
      return true;
    case clsSquare: {
      // Centres an m x m square: for 100 x 60, dx = 20 and dy = 0, giving a 60 x 60 square with
      // corner radius 7.
      const double dx = std::min(r.width / 2, (r.width - m) / 2);
      const double dy = std::min(r.height / 2, (r.height - m) / 2);
      AddRoundedRectangle(cr, r.left + dx, r.top + dy, r.width - 2 * dx, r.height - 2 * dy, 7);
      return true;
    }
    case clsRectangle:
      AddRoundedRectangle(cr, r.left, r.top, r.width, r.height, 7);
      return true;
    case clsHalfRound:
      // Radius m / 2 turns the shorter sides into full semicircles.
      AddRoundedRectangle(cr, r.left, r.top, r.width, r.height, m / 2);
      return true;
    case clsNone:
      break;
  }
  // False tells the caller there is no path to clip to; cairo_clip on an empty path would hide
  // everything.
  return false;
}

void DrawImageSurface(cairo_t* cr, const IImageSurface& surface, double width, double height, bool dimmed, double x,
                      double y, bool fastFilter) {
  if (!IsValidSurface(surface)) return;
  const int pw = PixelWidth(surface);
  const int ph = PixelHeight(surface);
  // At its own pixel size the picture is painted unscaled at (x, y).
  if (pw == width && ph == height) {
    cairo_set_source_surface(cr, surface.get(), x, y);
    SetPictureFilter(cr, fastFilter);
    PaintPicture(cr, dimmed);
    return;
  }
  // The smaller ratio fits the picture inside the box keeping its proportions, anchored at the top
  // left: a 32 x 16 picture in a 16 x 16 box gets k = 0.5 and covers 16 x 8.
  const double k = std::min(height / std::max(ph, 1), width / std::max(pw, 1));
  if (!UsableScale(k)) return;
  cairo_save(cr);
  PaintScaledAt(cr, surface.get(), {x, y}, k, dimmed, fastFilter);
  cairo_restore(cr);
}

void DrawEmbeddedPicture(cairo_t* cr, const TIconPicture& picture, TClipShape clip, const TFloatRect& rect, bool dimmed,
                         bool fastFilter) {
  if (!IsValidSurface(picture.GetSurface())) return;
  // The scale the size was worked out with, so that the picture fills the rectangle even where
  // the size limits changed it.
  const double k = picture.PictureScale();
  if (!UsableScale(k)) return;
  cairo_save(cr);
  // Clears any leftover path so that only the clip shape is clipped to.
  cairo_new_path(cr);
  if (AddClipPath(cr, clip, rect)) cairo_clip(cr);
  // Shifting by the crop offset puts the cropped part of the scaled picture at the rectangle's
  // corner; the clip hides the rest.
  const TFloatPoint p{rect.left - picture.CropOffset().x, rect.top - picture.CropOffset().y};
  PaintScaledAt(cr, picture.GetSurface().get(), p, k, dimmed, fastFilter);
  cairo_restore(cr);
}

void DrawMissingPicture(cairo_t* cr, const TFloatRect& b) {
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, b.left, b.top, b.width, b.height);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  SetSourceColor(cr, kPictureFrameColor);
  cairo_stroke(cr);
  const double cx = b.left + b.width / 2;
  const double cy = b.top + b.height / 2;
  // Both arms use a quarter of the width, so the cross spans half the width around the centre.
  const double a = b.width / 4;
  cairo_move_to(cr, cx - a, cy - a);
  cairo_line_to(cr, cx + a, cy + a);
  cairo_move_to(cr, cx + a, cy - a);
  cairo_line_to(cr, cx - a, cy + a);
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void DrawFreePicture(cairo_t* cr, const TFreePictureFit& fit, TClipShape clip, const TFloatRect& bounds, bool dimmed,
                     bool fastFilter) {
  // A missing, failed or zero-width picture shows the placeholder instead, in the picture's
  // bounds.
  if (!IsValidSurface(fit.surface) || PixelWidth(fit.surface) < 1) {
    DrawMissingPicture(cr, bounds);
    return;
  }
  const double k = fit.PictureScale();
  cairo_save(cr);
  cairo_new_path(cr);
  if (AddClipPath(cr, clip, bounds)) cairo_clip(cr);
  const TFloatPoint p{bounds.left - fit.cropOffset.x, bounds.top - fit.cropOffset.y};
  PaintScaledAt(cr, fit.surface.get(), p, k, dimmed, fastFilter);
  cairo_restore(cr);
}

void DrawPictureSelectionFrame(cairo_t* cr, const TFloatRect& b, bool severalSelected) {
  // A single selection gets a thin frame 3 units out; with several selected the frame is 3 wide
  // and only 1 unit out.
  const double grow = severalSelected ? 1 : 3;
  cairo_save(cr);
  cairo_new_path(cr);
  AddRoundedRectangle(cr, b.left - grow, b.top - grow, b.width + 2 * grow, b.height + 2 * grow, 4);
  cairo_set_line_width(cr, severalSelected ? 3 : 1);
  SetSourceColor(cr, kPictureFrameColor);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void DrawMapGlyph(cairo_t* cr, const TFloatRect& q, TColor color) {
  // The glyph is square, sized by the shorter side and placed at the box's top left.
  const double s = std::min(q.width, q.height);
  if (!UsableScale(s)) return;
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_translate(cr, q.left, q.top);
  cairo_scale(cr, s / 32, s / 32);
  // On a 32 x 32 grid; r is 1.5 map units.
  const double r = 1.5 * 32 / s;
  AddRoundedRectangle(cr, 2, 1, 13, 7, r);
  AddRoundedRectangle(cr, 2, 22, 13, 7, r);
  AddRoundedRectangle(cr, 17, 10.5, 13, 7, r);
  cairo_move_to(cr, 8.5, 9);
  cairo_line_to(cr, 8.5, 22);
  cairo_move_to(cr, 20, 17);
  cairo_line_to(cr, 14, 23);
  SetSourceColor(cr, color);
  cairo_set_line_width(cr, r);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void DrawWebGlyph(cairo_t* cr, const TFloatRect& q, TColor color) {
  // Insets of up to 1 unit, then l is the largest square side that fits: an 18 x 18 box gives l =
  // 16 and b = 12.8.
  const double d = std::min(q.width / 2, 1.0);
  const double f = std::min(q.height / 2, 1.0);
  const double l = std::min(q.height - 2 * f, q.width - 2 * d);
  const double x = q.left + d;
  const double y = q.top + f;
  const double b = 0.8 * l;
  cairo_new_path(cr);
  // The box, open at its top right.
  cairo_move_to(cr, x + b, y + 0.45 * l);
  cairo_line_to(cr, x + b, y + l - 2);
  cairo_arc(cr, x + b - 2, y + l - 2, 2, 0, kPi / 2);
  cairo_line_to(cr, x + 2, y + l);
  cairo_arc(cr, x + 2, y + l - 2, 2, kPi / 2, kPi);
  cairo_line_to(cr, x, y + 0.2 * l + 2);
  cairo_arc(cr, x + 2, y + 0.2 * l + 2, 2, -kPi, -kPi / 2);
  cairo_line_to(cr, x + 0.55 * l, y + 0.2 * l);
  SetSourceColor(cr, color);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // The arrow out of it.
  cairo_move_to(cr, x + 0.4 * l, y + 0.6 * l);
  cairo_line_to(cr, x + l, y);
  cairo_move_to(cr, x + 0.55 * l, y);
  cairo_line_to(cr, x + l, y);
  cairo_line_to(cr, x + l, y + 0.45 * l);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // There is no save/restore here, so the cap and join are set back to cairo's defaults for
  // whatever is drawn next.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
}

void DrawLinkIcon(cairo_t* cr, const TDiagramLink& link, const TIconPicture& icon, const TFloatRect& linkRect,
                  TColor glyphColor, bool dimmed, bool fastFilter) {
  const TFloatPoint size = icon.GetSize();
  // Padding is capped at half the icon size so the glyph rectangle never gets a negative side.
  const double m = std::min(size.x / 2, static_cast<double>(icon.PaddingX()));
  const double v = std::min(size.y / 2, static_cast<double>(icon.PaddingY()));
  const TFloatRect q{linkRect.left + m, linkRect.top + v, size.x - 2 * m, size.y - 2 * v};
  switch (link.Kind()) {
    case dlkMap:
    case dlkCloudMap:
      DrawMapGlyph(cr, q, glyphColor);
      break;
    case dlkWeb:
    case dlkCloudDocument:
      DrawWebGlyph(cr, q, glyphColor);
      break;
    case dlkPhoneContact:
    case dlkEmailContact:
      // Contact links show the icon's own picture rather than a drawn glyph.
      DrawImageSurface(cr, icon.GetSurface(), size.x, size.y, dimmed, q.left, q.top, fastFilter);
      break;
  }
}

void DrawVoiceMemoIcon(cairo_t* cr, double x, double y, bool dimmed, bool fastFilter) {
  // Drawn in a 16 x 16 box from the resource cache, whatever the picture's pixel size.
  DrawImageSurface(cr, ResourcePictures().GetCachedSurface("voice_memo_icon_png"), 16, 16, dimmed, x, y, fastFilter);
}

void DrawDateIndicator(cairo_t* cr, PangoLayout* layout, const TFloatRect& d, const PangoFontDescription* labelFont,
                       double labelFontSize, double painterScale, std::string_view dateText, TColor textColor,
                       bool dimmed, bool fastFilter) {
  // The calendar picture is a square as tall as the indicator; the text gets the remaining width
  // after a 4-unit gap.
  DrawImageSurface(cr, ResourcePictures().GetCachedSurface("ic8_48_calendar"), d.height, d.height, dimmed, d.left,
                   d.top, fastFilter);
  // Text that would be under one device pixel high is skipped.
  if (labelFontSize * painterScale < 1 || !layout) return;
  const TFloatRect box{d.left + d.height + 4, d.top, d.width - d.height - 4, d.height};
  // The layout is shared, so attributes and width left by earlier text are cleared first.
  pango_layout_set_attributes(layout, nullptr);
  pango_layout_set_font_description(layout, labelFont);
  pango_layout_set_text(layout, dateText.data(), static_cast<int>(dateText.size()));
  pango_layout_set_width(layout, -1);
  PangoRectangle logical{};
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  // Centres the text's logical extents in the box, subtracting logical.x for the text's own
  // offset; the vertical shift is truncated to whole units.
  cairo_move_to(cr, box.left - logical.x - (logical.width - box.width) / 2,
                box.top - std::trunc((logical.height - box.height) / 2));
  SetSourceColor(cr, textColor);
  pango_cairo_show_layout(cr, layout);
  // Drops the current point left by move_to so the next drawing does not start from it.
  cairo_new_path(cr);
}

}  // namespace mv
