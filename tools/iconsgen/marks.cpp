/*
 * Draws each of the program's vector pictures with cairo into the current user space, most of them
 * as a 100 by 100 square and the appearance sketch as w by h. The public drawers build paths and
 * paint them through a few shared helpers: SetColor turns a packed 0xRRGGBB value into the source,
 * RoundRect and Circle add closed sub-paths, FillStroke paints and outlines the current path, and
 * DrawText fits a string by its ink. Several drawers change line join, width, cap, fill rule or
 * source on the context and leave them changed, so a caller that needs its own settings afterwards
 * should save and restore around each call.
 */
#include "marks.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace mv::iconsgen {
namespace {

// Scales each 8-bit channel by f and truncates, so with f between 0 and 1 every channel stays
// within its own byte; for example 0xE53935 at 0.7 gives 0xA02725 (229 to 160, 57 to 39, 53 to
// 37).
uint32_t Darker(uint32_t rgb, double f) {
  const auto ch = [&](int shift) { return static_cast<uint32_t>(((rgb >> shift) & 0xFF) * f) << shift; };
  return ch(16) | ch(8) | ch(0);
}

void Circle(cairo_t* cr, double cx, double cy, double r) {
  // A new sub-path keeps the arc from being joined by a straight line to whatever point the path
  // already ended at; nothing is painted here.
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
}

void FillStroke(cairo_t* cr, uint32_t fill, uint32_t line, double width) {
  SetColor(cr, fill);
  // fill_preserve keeps the path so the same outline can be stroked; the stroke comes second so
  // the line sits on top of the fill, and the stroke consumes the path.
  cairo_fill_preserve(cr);
  SetColor(cr, line);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// A vertical gradient from top to bottom color over y0..y1 as the current source.
void VerticalGradient(cairo_t* cr, double y0, double y1, uint32_t top, uint32_t bottom) {
  // The gradient runs in user-space coordinates, so y0 and y1 must be given in the same space as
  // the shape it will fill.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(p, 0, ((top >> 16) & 0xFF) / 255.0, ((top >> 8) & 0xFF) / 255.0,
                                   (top & 0xFF) / 255.0);
  cairo_pattern_add_color_stop_rgb(p, 1, ((bottom >> 16) & 0xFF) / 255.0, ((bottom >> 8) & 0xFF) / 255.0,
                                   (bottom & 0xFF) / 255.0);
  cairo_set_source(cr, p);
  // The context holds its own reference to the pattern once it is the source, so dropping ours
  // here does not end the gradient.
  cairo_pattern_destroy(p);
}

// A stroked shaft ending in a filled arrowhead whose tip is (tx, ty), coming from (fx, fy).
void ShaftArrow(cairo_t* cr, double fx, double fy, double tx, double ty, uint32_t color) {
  // The from and to points must differ, because the length divides the direction below.
  const double len = std::hypot(tx - fx, ty - fy);
  const double ux = (tx - fx) / len, uy = (ty - fy) / len;
  // head is the arrowhead's length along the shaft and half the half-width of its base; (bx, by)
  // is the centre of that base.
  const double head = 22, half = 17;
  const double bx = tx - ux * head, by = ty - uy * head;
  SetColor(cr, color);
  cairo_set_line_width(cr, 13);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, fx, fy);
  // The shaft ends one unit past the base, inside the head, so no gap shows; its round cap reaches
  // 6.5 further, and at 7.5 units past the base the head is still about 11 units wide, so the cap
  // stays hidden.
  cairo_line_to(cr, bx + ux, by + uy);
  cairo_stroke(cr);
  cairo_move_to(cr, tx, ty);
  // (-uy, ux) is the direction perpendicular to the shaft, so the two base corners sit 17 units to
  // either side of the base centre.
  cairo_line_to(cr, bx - uy * half, by + ux * half);
  cairo_line_to(cr, bx + uy * half, by - ux * half);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 3);
  // The head is filled and then stroked thinly with a round join, which rounds off its tip and
  // corners.
  cairo_fill_preserve(cr);
  cairo_stroke(cr);
  // Only the cap is put back; the round join and line width 3 remain set on the context.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

constexpr uint32_t kArrowBlue = 0x2F7FE0;
constexpr uint32_t kArrowGreen = 0x2E9E4F;

}  // namespace

void SetColor(cairo_t* cr, uint32_t rgb, double alpha) {
  // Each byte is divided by 255, so 0x2F7FE0 becomes about (0.18, 0.50, 0.88).
  cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The radius is clamped to half the shorter side so opposite corner arcs never overlap; a 24 by
  // 14 rectangle with radius 7 becomes a full pill with round ends.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  // The four corners are added clockwise from the top right, and each arc is joined to the
  // previous one by the straight side cairo inserts between them.
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Lays the text out at a fixed 100-pixel size, measures its ink box and then scales the whole
// layout so the ink fits w by h with its aspect kept and its centre on (cx, cy). Empty text draws
// nothing and leaves the context untouched.
void DrawText(cairo_t* cr, const std::string& text, const char* font, double cx, double cy, double w, double h,
              uint32_t rgb) {
  if (text.empty()) return;
  cairo_save(cr);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  cairo_font_options_t* options = cairo_font_options_create();
  // Hinting is turned off so glyph outlines and metrics scale linearly with the transform instead
  // of snapping to the 100-pixel grid they were measured at.
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
  cairo_font_options_destroy(options);
  PangoFontDescription* desc = pango_font_description_from_string(font);
  pango_font_description_set_absolute_size(desc, 100 * PANGO_SCALE);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
  pango_layout_set_text(layout, text.c_str(), -1);
  PangoRectangle ink;
  pango_layout_get_extents(layout, &ink, nullptr);
  const double iw = ink.width / double(PANGO_SCALE), ih = ink.height / double(PANGO_SCALE);
  // The larger-than-one guard keeps the divisions finite for ink that is empty or tiny; with ink
  // 60 by 72 fitted into 48 by 54, k is min(0.8, 0.75) = 0.75.
  const double k = std::min(w / std::max(iw, 1.0), h / std::max(ih, 1.0));
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, k, k);
  // Read right to left, the three transforms move the ink centre to the origin, scale it by k and
  // then place it at (cx, cy); changing their order would move the text off centre.
  cairo_translate(cr, -(ink.x / double(PANGO_SCALE) + iw / 2), -(ink.y / double(PANGO_SCALE) + ih / 2));
  // The layout has to be updated after the transform changes so Pango shapes the text for the
  // current matrix.
  pango_cairo_update_layout(cr, layout);
  cairo_move_to(cr, 0, 0);
  SetColor(cr, rgb);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
  // Restoring drops the transform and the text colour, so callers keep their own source and
  // matrix.
  cairo_restore(cr);
}

void Badge(cairo_t* cr, uint32_t background, const std::string& text, uint32_t foreground, uint32_t background2) {
  RoundRect(cr, 6, 6, 88, 88, 22);
  // A zero second colour means a flat fill, so the gradient can only be asked for with a second
  // colour other than pure black.
  if (background2 != 0) {
    // The gradient runs diagonally from the bottom-left corner of the square to the top-right one.
    cairo_pattern_t* p = cairo_pattern_create_linear(6, 94, 94, 6);
    cairo_pattern_add_color_stop_rgb(p, 0, ((background >> 16) & 0xFF) / 255.0, ((background >> 8) & 0xFF) / 255.0,
                                     (background & 0xFF) / 255.0);
    cairo_pattern_add_color_stop_rgb(p, 1, ((background2 >> 16) & 0xFF) / 255.0, ((background2 >> 8) & 0xFF) / 255.0,
                                     (background2 & 0xFF) / 255.0);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
  } else {
    SetColor(cr, background);
  }
  cairo_fill(cr);
  // text.size() counts bytes, so a single character that takes several bytes in UTF-8 already gets
  // the wider 64-unit box.
  const double width = text.size() > 1 ? 64 : 48;
  DrawText(cr, text, "DejaVu Sans Bold", 50, 50, width, 54, foreground);
}

void PlayBadge(cairo_t* cr, uint32_t background) {
  // The badge is wider than tall, with a white triangle pointing right placed on it afterwards.
  RoundRect(cr, 6, 20, 88, 60, 18);
  SetColor(cr, background);
  cairo_fill(cr);
  cairo_move_to(cr, 40, 35);
  cairo_line_to(cr, 66, 50);
  cairo_line_to(cr, 40, 65);
  cairo_close_path(cr);
  SetColor(cr, 0xFFFFFF);
  cairo_fill(cr);
}

void Flag(cairo_t* cr, uint32_t color) {
  // The pole is drawn first and the ball on its top next, so the cloth drawn last covers the
  // pole's right edge between y 14 and 58.
  RoundRect(cr, 16, 8, 8, 88, 3);
  FillStroke(cr, 0x8D6E63, 0x4E342E, 2);
  Circle(cr, 20, 8, 5);
  FillStroke(cr, 0xFFC107, 0x8D6E00, 1.5);
  cairo_move_to(cr, 24, 14);
  cairo_curve_to(cr, 42, 4, 62, 24, 92, 13);
  cairo_line_to(cr, 92, 57);
  cairo_curve_to(cr, 62, 68, 42, 48, 24, 58);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  FillStroke(cr, color, Darker(color, 0.65), 3);
}

void Hat(cairo_t* cr, uint32_t color) {
  // white and black pick fixed grey outline and band colours; black compares the whole packed
  // value, so it depends mostly on the red byte.
  const bool white = color == 0xFFFFFF, black = color < 0x303030;
  const uint32_t line = white ? 0x8A8A8A : black ? 0x000000 : Darker(color, 0.6);
  const uint32_t band = white ? 0x9E9E9E : black ? 0x8A8A8A : Darker(color, 0.55);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_save(cr);
  cairo_translate(cr, 50, 77);
  cairo_scale(cr, 44, 12);
  // The brim is a unit circle under a 44 by 12 scale, which makes an ellipse; the scale is undone
  // before FillStroke so the outline's width is not stretched as well.
  Circle(cr, 0, 0, 1);
  cairo_restore(cr);
  FillStroke(cr, color, line, 3);
  // The crown is drawn after the brim so it covers the brim's back half.
  cairo_move_to(cr, 27, 78);
  cairo_line_to(cr, 29, 24);
  cairo_curve_to(cr, 29, 14, 71, 14, 71, 24);
  cairo_line_to(cr, 73, 78);
  cairo_curve_to(cr, 60, 84, 40, 84, 27, 78);
  cairo_close_path(cr);
  FillStroke(cr, color, line, 3);
  // The band follows the crown's lower sides and bottom curve so it stays within the crown
  // outline.
  cairo_move_to(cr, 28, 60);
  cairo_line_to(cr, 72, 60);
  cairo_line_to(cr, 72.6, 72);
  cairo_curve_to(cr, 60, 77, 40, 77, 27.4, 72);
  cairo_close_path(cr);
  SetColor(cr, band);
  cairo_fill(cr);
  // A soft highlight gives the crown some roundness.
  RoundRect(cr, 35, 22, 7, 36, 3.5);
  SetColor(cr, 0xFFFFFF, black ? 0.25 : 0.35);
  cairo_fill(cr);
}

void Arrow(cairo_t* cr, double angle) {
  cairo_save(cr);
  // The arrow is built pointing right around the centre and rotated there; angle is in degrees,
  // and because y grows downward 90 points down.
  cairo_translate(cr, 50, 50);
  cairo_rotate(cr, angle * M_PI / 180);
  cairo_move_to(cr, -40, -12);
  cairo_line_to(cr, 4, -12);
  cairo_line_to(cr, 4, -32);
  cairo_line_to(cr, 42, 0);
  cairo_line_to(cr, 4, 32);
  cairo_line_to(cr, 4, 12);
  cairo_line_to(cr, -40, 12);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  FillStroke(cr, kArrowBlue, 0x174A94, 3.5);
  // The restore comes after the stroke, so the outline is rotated with the shape; a rotation alone
  // does not distort the line width.
  cairo_restore(cr);
}

void ArrowDivide(cairo_t* cr) {
  SetColor(cr, kArrowBlue);
  // The stem ends at the same point where both branch shafts start, and the round caps overlap
  // there so the fork shows no seam.
  cairo_set_line_width(cr, 13);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, 8, 50);
  cairo_line_to(cr, 42, 50);
  cairo_stroke(cr);
  ShaftArrow(cr, 42, 50, 92, 14, kArrowBlue);
  ShaftArrow(cr, 42, 50, 92, 86, kArrowBlue);
}

void ArrowJoin(cairo_t* cr) {
  // Both inbound shafts end with their tips at (52, 50); the outbound shaft starts at x 44, behind
  // those tips, so it covers where they meet.
  ShaftArrow(cr, 8, 14, 52, 50, kArrowBlue);
  ShaftArrow(cr, 8, 86, 52, 50, kArrowBlue);
  ShaftArrow(cr, 44, 50, 94, 50, kArrowBlue);
}

void ArrowSwitch(cairo_t* cr) {
  // The blue arrow goes right along the upper line and the green one left along the lower line.
  ShaftArrow(cr, 8, 30, 94, 30, kArrowBlue);
  ShaftArrow(cr, 92, 70, 6, 70, kArrowGreen);
}

void ArrowTurn(cairo_t* cr, bool left) {
  cairo_save(cr);
  // For a right turn the left-turn drawing is mirrored: translating by 100 and scaling x by -1
  // maps each x to 100 - x.
  if (!left) {
    cairo_translate(cr, 100, 0);
    cairo_scale(cr, -1, 1);
  }
  SetColor(cr, kArrowBlue);
  cairo_set_line_width(cr, 14);
  cairo_move_to(cr, 68, 94);
  cairo_line_to(cr, 68, 52);
  // From the top of the upright shaft the arc turns through a quarter circle of radius 24 around
  // (44, 52), from angle 0 to -90 degrees, ending at (44, 28) and heading left under the
  // arrowhead.
  cairo_arc_negative(cr, 44, 52, 24, 0, -M_PI / 2);
  cairo_line_to(cr, 36, 28);
  cairo_stroke(cr);
  // The head's tip is at (8, 28) and its base runs down x 38 from y 6 to 50; it is filled and
  // stroked with the same blue source.
  cairo_move_to(cr, 8, 28);
  cairo_line_to(cr, 38, 6);
  cairo_line_to(cr, 38, 50);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 3);
  cairo_fill_preserve(cr);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void CircledDigit(cairo_t* cr, int digit) {
  Circle(cr, 50, 50, 45);
  VerticalGradient(cr, 5, 95, 0x4A90F0, 0x1B5DC2);
  cairo_fill_preserve(cr);
  SetColor(cr, 0x134A9C);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // '0' + digit gives a digit character only for digits 0 to 9; other values yield other
  // characters.
  DrawText(cr, std::string(1, static_cast<char>('0' + digit)), "DejaVu Sans Bold", 50, 50, 50, 56, 0xFFFFFF);
}

void PlusMinus(cairo_t* cr, bool plus) {
  // Green for plus, red for minus, each outlined in a darker shade of itself.
  const uint32_t color = plus ? 0x34A853 : 0xE53935;
  Circle(cr, 50, 50, 45);
  FillStroke(cr, color, Darker(color, 0.7), 3);
  SetColor(cr, 0xFFFFFF);
  RoundRect(cr, 22, 42, 56, 16, 3);
  if (plus) RoundRect(cr, 42, 22, 16, 56, 3);
  // Both bars form one path; RoundRect always runs clockwise, so under the winding rule their
  // overlap stays filled, whereas even-odd would cut a hole in the centre. The rule stays set on
  // the context after the call.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_fill(cr);
}

void HighPriority(cairo_t* cr) {
  Circle(cr, 50, 50, 45);
  FillStroke(cr, 0xE53935, 0xA01B18, 3);
  SetColor(cr, 0xFFFFFF);
  // The bar and the dot together form an exclamation mark.
  RoundRect(cr, 42, 16, 16, 48, 7);
  cairo_fill(cr);
  Circle(cr, 50, 77, 8.5);
  cairo_fill(cr);
}

void ErrorMark(cairo_t* cr) {
  Circle(cr, 50, 50, 46);
  FillStroke(cr, 0xE53935, 0xA01B18, 3);
  cairo_save(cr);
  cairo_translate(cr, 50, 50);
  // A plus shape turned by 45 degrees reads as a cross; both bars run clockwise, so with cairo's
  // default winding rule their overlap is filled.
  cairo_rotate(cr, M_PI / 4);
  SetColor(cr, 0xFFFFFF);
  RoundRect(cr, -30, -8, 60, 16, 3);
  RoundRect(cr, -8, -30, 16, 60, 3);
  cairo_fill(cr);
  cairo_restore(cr);
}

void PieChart(cairo_t* cr) {
  struct Slice {
    double from, to;
    uint32_t color;
    double pull;
  };
  // Angles are in degrees, measured clockwise from the positive x axis, so the first slice starts
  // at the top; pull moves a slice's centre outward along its middle angle.
  const Slice slices[] = {
      {-90, 40, 0x3F7FE0, 0}, {40, 150, 0xF4A300, 0}, {150, 225, 0x43A047, 0}, {225, 270, 0xE53935, 7}};
  for (const Slice& s : slices) {
    const double mid = (s.from + s.to) / 2 * M_PI / 180;
    // For the red slice the middle angle is 247.5 degrees, so its centre moves to about (47.3,
    // 45.5), 7 units up and left of the others.
    const double cx = 50 + std::cos(mid) * s.pull, cy = 52 + std::sin(mid) * s.pull;
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, 42, s.from * M_PI / 180, s.to * M_PI / 180);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The white outline separates neighbouring slices.
    FillStroke(cr, s.color, 0xFFFFFF, 2.5);
  }
}

void Funnel(cairo_t* cr) {
  cairo_move_to(cr, 8, 16);
  cairo_line_to(cr, 92, 16);
  cairo_line_to(cr, 58, 54);
  cairo_line_to(cr, 58, 84);
  cairo_line_to(cr, 42, 94);
  cairo_line_to(cr, 42, 54);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  VerticalGradient(cr, 16, 94, 0x6A8FE6, 0x2F56B0);
  cairo_fill_preserve(cr);
  SetColor(cr, 0x1F3F86);
  cairo_set_line_width(cr, 3.5);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, 50, 16);
  // The rim is a unit circle scaled to a 42 by 6 ellipse on the funnel's top edge, painted after
  // the body so it covers the body's upper stroke.
  cairo_scale(cr, 42, 6);
  Circle(cr, 0, 0, 1);
  cairo_restore(cr);
  FillStroke(cr, 0xA9C1F5, 0x1F3F86, 2.5);
}

void Blackboard(cairo_t* cr) {
  // The legs are stroked first so the board drawn next hides their upper ends.
  SetColor(cr, 0x6D4C41);
  cairo_set_line_width(cr, 6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, 26, 70);
  cairo_line_to(cr, 16, 95);
  cairo_move_to(cr, 74, 70);
  cairo_line_to(cr, 84, 95);
  cairo_stroke(cr);
  RoundRect(cr, 5, 10, 90, 64, 4);
  FillStroke(cr, 0x8D5A2B, 0x5D3A1A, 2);
  cairo_rectangle(cr, 11, 16, 78, 52);
  SetColor(cr, 0x2E6B4A);
  cairo_fill(cr);
  DrawText(cr, "A+B", "DejaVu Sans", 50, 38, 56, 24, 0xF5F5F5);
  SetColor(cr, 0xF5F5F5);
  cairo_set_line_width(cr, 2.5);
  cairo_move_to(cr, 22, 58);
  cairo_line_to(cr, 60, 58);
  cairo_stroke(cr);
}

void Calculator(cairo_t* cr) {
  RoundRect(cr, 17, 5, 66, 90, 10);
  FillStroke(cr, 0x455A64, 0x263238, 3);
  RoundRect(cr, 25, 13, 50, 21, 3);
  SetColor(cr, 0xC8E6C9);
  cairo_fill(cr);
  // The display text is centred right of the display's middle to sit to the right, like digits on
  // a calculator.
  DrawText(cr, "123", "DejaVu Sans Mono Bold", 58, 23.5, 30, 12, 0x263238);
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 3; ++col) {
      // Keys form four rows of three on a 17.5 by 13 grid; the right column is orange.
      RoundRect(cr, 25 + col * 17.5, 41 + row * 13, 14, 10, 2.5);
      SetColor(cr, col == 2 ? 0xFF9800 : 0xECEFF1);
      cairo_fill(cr);
    }
  }
}

void Lighthouse(cairo_t* cr) {
  // Both light beams start at the lamp and are drawn first, so the tower and lamp room painted
  // later cover their inner ends.
  SetColor(cr, 0xFFEB3B, 0.7);
  cairo_move_to(cr, 50, 23);
  cairo_line_to(cr, 2, 10);
  cairo_line_to(cr, 2, 34);
  cairo_close_path(cr);
  cairo_move_to(cr, 50, 23);
  cairo_line_to(cr, 98, 10);
  cairo_line_to(cr, 98, 34);
  cairo_close_path(cr);
  cairo_fill(cr);
  RoundRect(cr, 18, 90, 64, 8, 3);
  SetColor(cr, 0x78909C);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_move_to(cr, 39, 34);
  cairo_line_to(cr, 61, 34);
  cairo_line_to(cr, 69, 91);
  cairo_line_to(cr, 31, 91);
  cairo_close_path(cr);
  // The tower outline becomes the clip while its path is kept for the white fill, so the
  // full-width red stripes at y 34, 54 and 74 only show inside the tower.
  cairo_clip_preserve(cr);
  SetColor(cr, 0xFFFFFF);
  cairo_fill(cr);
  SetColor(cr, 0xE53935);
  for (int i = 0; i < 3; ++i) cairo_rectangle(cr, 0, 34 + i * 20, 100, 10);
  cairo_fill(cr);
  // Restoring removes the clip; the path was consumed by the fill, so the outline is built again
  // for its stroke.
  cairo_restore(cr);
  cairo_move_to(cr, 39, 34);
  cairo_line_to(cr, 61, 34);
  cairo_line_to(cr, 69, 91);
  cairo_line_to(cr, 31, 91);
  cairo_close_path(cr);
  SetColor(cr, 0x8E1B1B);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // The lamp room, the gallery below it and the roof above are painted last, so they lie over the
  // tower's top.
  cairo_rectangle(cr, 40, 15, 20, 15);
  FillStroke(cr, 0xFFE082, 0x37474F, 2.5);
  cairo_rectangle(cr, 34, 30, 32, 5);
  SetColor(cr, 0x37474F);
  cairo_fill(cr);
  cairo_move_to(cr, 37, 15);
  cairo_line_to(cr, 50, 4);
  cairo_line_to(cr, 63, 15);
  cairo_close_path(cr);
  FillStroke(cr, 0xC62828, 0x7F1010, 2);
}

void SwissKnife(cairo_t* cr) {
  cairo_save(cr);
  cairo_translate(cr, 50, 54);
  cairo_rotate(cr, -30 * M_PI / 180);
  // The scale is not uniform, so strokes drawn in this space are also stretched: outlines are
  // thinner across the knife than along it.
  cairo_scale(cr, 0.85, 1.25);
  cairo_translate(cr, -8, 0);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The blade opens from the right end, a small tool from the left one.
  cairo_move_to(cr, 18, -13);
  cairo_line_to(cr, 70, -13);
  cairo_curve_to(cr, 64, -1, 52, 3, 18, 3);
  cairo_close_path(cr);
  FillStroke(cr, 0xCFD8DC, 0x607D8B, 2.5);
  cairo_move_to(cr, -28, 4);
  cairo_line_to(cr, -50, 18);
  cairo_line_to(cr, -54, 13);
  cairo_line_to(cr, -34, -2);
  cairo_close_path(cr);
  FillStroke(cr, 0xB0BEC5, 0x607D8B, 2.5);
  RoundRect(cr, -40, -13, 80, 26, 13);
  FillStroke(cr, 0xD32F2F, 0x8E1B1B, 3);
  SetColor(cr, 0xFFFFFF);
  // The two rectangles overlap at the centre and are filled together, which gives a plus sign
  // under the winding rule.
  cairo_rectangle(cr, -11, -3, 16, 6);
  cairo_rectangle(cr, -6, -8, 6, 16);
  cairo_fill(cr);
  cairo_restore(cr);
}

void SteeringWheel(cairo_t* cr) {
  SetColor(cr, 0x37474F);
  cairo_set_line_width(cr, 10);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The three spokes point down and to the upper left and upper right, ending at radius 38 under
  // the rim.
  for (double a : {90.0, 200.0, 340.0}) {
    cairo_move_to(cr, 50, 52);
    cairo_line_to(cr, 50 + 38 * std::cos(a * M_PI / 180), 52 + 38 * std::sin(a * M_PI / 180));
  }
  cairo_stroke(cr);
  Circle(cr, 50, 52, 40);
  cairo_set_line_width(cr, 12);
  cairo_stroke(cr);
  // A lighter arc from 200 to 250 degrees on the rim gives it a highlight; with no current point
  // left after the stroke, the arc starts a fresh path.
  cairo_arc(cr, 50, 52, 40, 200 * M_PI / 180, 250 * M_PI / 180);
  SetColor(cr, 0x90A4AE);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  // The hub covers the inner ends of the spokes.
  Circle(cr, 50, 52, 13);
  FillStroke(cr, 0x607D8B, 0x263238, 3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void Tablet(cairo_t* cr) {
  RoundRect(cr, 18, 5, 64, 90, 9);
  FillStroke(cr, 0x263238, 0x101518, 2);
  cairo_rectangle(cr, 24, 13, 52, 72);
  VerticalGradient(cr, 13, 85, 0x9BD9FB, 0x3A9AD9);
  cairo_fill(cr);
  Circle(cr, 50, 90, 2.8);
  SetColor(cr, 0x90A4AE);
  cairo_fill(cr);
  // A few app tiles make the screen read as a device.
  const uint32_t tiles[] = {0xFFFFFF, 0xFFEB3B, 0x66BB6A, 0xEF5350, 0xFFFFFF, 0xAB47BC};
  for (int i = 0; i < 6; ++i) {
    // i % 3 is the tile's column and i / 3 its row, giving two rows of three on a 15-unit grid.
    RoundRect(cr, 29 + (i % 3) * 15, 20 + (i / 3) * 15, 11, 11, 2.5);
    SetColor(cr, tiles[i], 0.9);
    cairo_fill(cr);
  }
}

void Server(cairo_t* cr) {
  for (int i = 0; i < 3; ++i) {
    // The three units are 24 units tall at a 29-unit pitch, at y 8, 37 and 66; the middle one
    // shows an amber light and the others green.
    const double y = 8 + i * 29;
    RoundRect(cr, 10, y, 80, 24, 4);
    VerticalGradient(cr, y, y + 24, 0x90A4AE, 0x546E7A);
    cairo_fill_preserve(cr);
    SetColor(cr, 0x263238);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    Circle(cr, 22, y + 12, 4);
    SetColor(cr, i == 1 ? 0xFFC107 : 0x76FF03);
    cairo_fill(cr);
    SetColor(cr, 0x263238);
    cairo_set_line_width(cr, 3);
    for (int k = 0; k < 4; ++k) {
      cairo_move_to(cr, 44 + k * 10, y + 6);
      cairo_line_to(cr, 44 + k * 10, y + 18);
    }
    cairo_stroke(cr);
  }
}

void Database(cairo_t* cr) {
  // Adds a unit circle, or only its lower half, scaled to a 34 by 11 ellipse centred at (50, y).
  const auto halfEllipse = [&](double y, bool whole) {
    cairo_save(cr);
    cairo_translate(cr, 50, y);
    cairo_scale(cr, 34, 11);
    cairo_new_sub_path(cr);
    if (whole)
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    else
      cairo_arc(cr, 0, 0, 1, 0, M_PI);
    cairo_restore(cr);
  };
  cairo_move_to(cr, 16, 18);
  cairo_line_to(cr, 16, 82);
  cairo_save(cr);
  cairo_translate(cr, 50, 82);
  cairo_scale(cr, 34, 11);
  // The bottom curve is drawn in scaled space from 180 to 0 degrees backwards, which goes along
  // the lower half; cairo stores path points in device space, so the ellipse stays after restore.
  cairo_arc_negative(cr, 0, 0, 1, M_PI, 0);
  cairo_restore(cr);
  // The path then rises on the right side and closes across the top, forming the cylinder body.
  cairo_line_to(cr, 84, 18);
  cairo_close_path(cr);
  SetColor(cr, 0x1E88E5);
  cairo_fill_preserve(cr);
  SetColor(cr, 0x0D47A1);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // The lid is a whole ellipse on top of the body.
  halfEllipse(18, true);
  FillStroke(cr, 0x90CAF9, 0x0D47A1, 3);
  for (double y : {39.0, 60.0}) {
    cairo_save(cr);
    cairo_translate(cr, 50, y);
    cairo_scale(cr, 34, 11);
    cairo_new_sub_path(cr);
    // From 0 to 180 degrees the arc passes through positive y, which is downward, so each band is
    // the front half of a ring.
    cairo_arc(cr, 0, 0, 1, 0, M_PI);
    cairo_restore(cr);
    SetColor(cr, 0xBBDEFB);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
}

void Wifi(cairo_t* cr) {
  SetColor(cr, 0x1E88E5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 11);
  for (double r : {24.0, 45.0, 66.0}) {
    cairo_new_sub_path(cr);
    // Each arc spans from -135 to -45 degrees around (50, 84), the upper quarter of its circle;
    // all three are stroked together.
    cairo_arc(cr, 50, 84, r, -3 * M_PI / 4, -M_PI / 4);
  }
  cairo_stroke(cr);
  Circle(cr, 50, 84, 8);
  cairo_fill(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void Milestone(cairo_t* cr) {
  SetColor(cr, 0x546E7A);
  cairo_set_line_width(cr, 6);
  cairo_move_to(cr, 0, 50);
  cairo_line_to(cr, 100, 50);
  cairo_stroke(cr);
  // The diamond is painted after the line, so the line shows only on either side of it.
  cairo_move_to(cr, 50, 10);
  cairo_line_to(cr, 88, 50);
  cairo_line_to(cr, 50, 90);
  cairo_line_to(cr, 12, 50);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  VerticalGradient(cr, 10, 90, 0xFFC233, 0xF57C00);
  cairo_fill_preserve(cr);
  SetColor(cr, 0xA84F00);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
}

void HeraldicCross(cairo_t* cr) {
  cairo_save(cr);
  cairo_translate(cr, 50, 50);
  // Each arm is drawn pointing up in the current space and the space is then turned by 90 degrees;
  // path points are fixed when added, so the four arms remain after restore.
  for (int i = 0; i < 4; ++i) {
    cairo_move_to(cr, -7, -7);
    cairo_line_to(cr, -21, -46);
    cairo_curve_to(cr, -8, -40, 8, -40, 21, -46);
    cairo_line_to(cr, 7, -7);
    cairo_rotate(cr, M_PI / 2);
  }
  cairo_close_path(cr);
  cairo_restore(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  FillStroke(cr, 0xC62828, 0x6D0F0F, 3);
  // The gold disc covers where the arms meet.
  Circle(cr, 50, 50, 7);
  FillStroke(cr, 0xFFC107, 0x8D6E00, 1.5);
}

void DeadEnd(cairo_t* cr) {
  RoundRect(cr, 7, 7, 86, 86, 10);
  SetColor(cr, 0x1565C0);
  cairo_fill(cr);
  RoundRect(cr, 12, 12, 76, 76, 7);
  SetColor(cr, 0xFFFFFF);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // The white stem and the red bar drawn over its top form a T shape.
  cairo_rectangle(cr, 42, 38, 16, 44);
  cairo_fill(cr);
  cairo_rectangle(cr, 22, 22, 56, 16);
  SetColor(cr, 0xE53935);
  cairo_fill(cr);
}

void MissingPicture(cairo_t* cr) {
  cairo_rectangle(cr, 5, 5, 90, 90);
  FillStroke(cr, 0xFFFFFF, 0x9E9E9E, 5);
  DrawText(cr, "?", "DejaVu Sans Bold", 50, 50, 60, 66, 0xE53935);
}

void AppIcon(cairo_t* cr) {
  // The rounded square and its gradient fill the whole icon before the links and nodes are drawn
  // on it.
  RoundRect(cr, 4, 4, 92, 92, 20);
  VerticalGradient(cr, 4, 96, 0x2BB3A3, 0x00695C);
  cairo_fill(cr);
  struct Node {
    double x, y;
    uint32_t color;
  };
  const Node nodes[] = {{22, 24, 0xFFB74D}, {78, 24, 0xFFF176}, {22, 76, 0xF48FB1}, {78, 76, 0x81D4FA}};
  SetColor(cr, 0xFFFFFF);
  cairo_set_line_width(cr, 4);
  for (const Node& n : nodes) {
    cairo_move_to(cr, 50, 50);
    // Each link is an S curve from the centre whose two control points sit at the horizontal
    // midpoint, one at the centre's height and one at the node's.
    cairo_curve_to(cr, (50 + n.x) / 2, 50, (50 + n.x) / 2, n.y, n.x, n.y);
  }
  cairo_stroke(cr);
  for (const Node& n : nodes) {
    // Nodes are drawn after all links so they cover the link ends, and the centre node comes last
    // to cover their starts.
    RoundRect(cr, n.x - 12, n.y - 7, 24, 14, 7);
    FillStroke(cr, n.color, 0xFFFFFF, 2.5);
  }
  RoundRect(cr, 30, 40, 40, 20, 10);
  FillStroke(cr, 0xFFFFFF, 0x004D40, 2.5);
}

void AppearancePicture(cairo_t* cr, double w, double h, bool dark) {
  const uint32_t frame = dark ? 0x1F1F1F : 0xF3F3F3, title = dark ? 0x2D2D2D : 0xDDE3EA;
  const uint32_t panel = dark ? 0x262626 : 0xFFFFFF, canvas = dark ? 0x333842 : 0xFAFBFD;
  const uint32_t text = dark ? 0x9AA0A6 : 0x7A8088, line = dark ? 0x8AB4F8 : 0x4A7BD0;
  // Inset by half a pixel with a 1-pixel stroke, the frame's outline falls on whole pixels and
  // stays sharp.
  RoundRect(cr, 0.5, 0.5, w - 1, h - 1, 5);
  FillStroke(cr, frame, dark ? 0x000000 : 0xA0A8B0, 1);
  // The title bar is 12 pixels high, with three dots spaced 10 pixels apart at its right end.
  cairo_rectangle(cr, 1, 1, w - 2, 12);
  SetColor(cr, title);
  cairo_fill(cr);
  for (int i = 0; i < 3; ++i) {
    Circle(cr, w - 10 - i * 10, 7, 2.5);
    SetColor(cr, text);
    cairo_fill(cr);
  }
  cairo_rectangle(cr, 4, 16, 46, h - 20);
  SetColor(cr, panel);
  cairo_fill(cr);
  SetColor(cr, text);
  // The six sidebar lines are indented by 0, 6 or 12 pixels and shortened to match, stepping down
  // 9 pixels each.
  for (int i = 0; i < 6; ++i) cairo_rectangle(cr, 8 + (i % 3) * 6, 21 + i * 9, 28 - (i % 3) * 6, 4);
  cairo_fill(cr);
  // The canvas fills the area right of the sidebar; for a 160 by 100 picture it is 102 by 80 with
  // its centre at (105, 56).
  const double cx0 = 54, cw = w - 58, ch = h - 20;
  cairo_rectangle(cr, cx0, 16, cw, ch);
  SetColor(cr, canvas);
  cairo_fill(cr);
  const double mx = cx0 + cw / 2, my = 16 + ch / 2;
  // The four nodes sit 48 pixels left or right and 20 pixels up or down from the canvas centre,
  // linked like the AppIcon drawing.
  const double pts[][2] = {{-48, -20}, {-48, 20}, {48, -20}, {48, 20}};
  SetColor(cr, line);
  cairo_set_line_width(cr, 1.5);
  for (const auto& p : pts) {
    cairo_move_to(cr, mx, my);
    cairo_curve_to(cr, mx + p[0] / 2, my, mx + p[0] / 2, my + p[1], mx + p[0], my + p[1]);
  }
  cairo_stroke(cr);
  const uint32_t colors[] = {0xF6A04D, 0x6CC04A, 0xE57373, 0x64B5F6};
  for (int i = 0; i < 4; ++i) {
    RoundRect(cr, mx + pts[i][0] - 14, my + pts[i][1] - 6, 28, 12, 6);
    SetColor(cr, colors[i]);
    cairo_fill(cr);
  }
  RoundRect(cr, mx - 20, my - 9, 40, 18, 9);
  FillStroke(cr, dark ? 0x3C4A63 : 0xFFFFFF, line, 1.5);
}

}  // namespace mv::iconsgen
