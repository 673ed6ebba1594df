// The border shapes of topics: the outline a topic is drawn with (shape, width, rectangle), the
// one place that knows each shape's corner radius, the shape's path with its fill and border, the
// hot highlight, and the indicators placed by the shape (the note indicator and the numbering
// label below it).
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "base/derived_color.h"
#include "images/picture_painting.h"
#include "layout/topic_measurement.h"
#include "layout/wrap/element_text_metrics.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "painter/line_geometry.h"
#include "painter/map_painter.h"
#include "painter/shape_paths.h"
#include "painter/topic_drawing.h"
#include "styles/elements/mind_map_style.h"
#include "styles/elements/node_style.h"
#include "styles/manager/style_manager.h"

namespace mv {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr TColor kHiddenTopicStroke = RGBColor(0xC0, 0xC0, 0xC0);
constexpr TColor kNumberBoxStroke = RGBColor(0xBD, 0xB7, 0x6B);
constexpr double kThumbnailMinBorder = 5;
// The corners of rounded rectangles (and of the drop shape, which keeps its top-left square).
constexpr double kRoundRectRadius = 7;
// The hot highlight reaches this far beyond the shape.
constexpr double kHotGrowth = 5;

bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

void AddPolygon(cairo_t* cr, std::initializer_list<TFloatPoint> points) {
  bool first = true;
  for (const TFloatPoint& p : points) {
    if (first)
      cairo_move_to(cr, p.x, p.y);
    else
      cairo_line_to(cr, p.x, p.y);
    first = false;
  }
  cairo_close_path(cr);
}

// Rounded rectangle with a square top-left corner.
void AddDropRoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::clamp(r, 0.0, std::max(0.0, std::min(w, h) / 2));
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x + w - r, y);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_line_to(cr, x + w, y + h - r);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_line_to(cr, x + r, y + h);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_close_path(cr);
}

double EffectiveBorderWidth(const TMindMapNode& topic) {
  const TNodeStyle& style = topic.Style();
  if (style.IsValueAssigned(nsvBorderWidth)) return style.BorderWidth();
  return TopicRole(StyleManager(), topic).DefaultBorderWidth();
}

// The corner radius of a shape drawn in `r` (kept within half the shorter side where it is drawn),
// or -1 for the shapes that are not rounded rectangles: the one place that knows each shape's
// radius, for its path, its note indicator and its outline box.
double CornerRadius(TNodeBorderStyle shape, const TFloatRect& r, double halfRoundRadius, bool placeholder) {
  switch (shape) {
    case sbsRoundRect:
    case sbsDropRoundRect:
      return kRoundRectRadius;
    case sbsHalfRound:
      return std::min(r.height / 2, halfRoundRadius);
    case sbsRectangle:
      return 1;
    case sbsNone:
      return placeholder ? 2 : 0;
    default:
      return -1;
  }
}

// The path of a shape drawn in `r` with its corner radius (see CornerRadius); `arrow` is the depth
// of the arrow and parallelogram points.
void AddShapePath(cairo_t* cr, TNodeBorderStyle shape, const TFloatRect& r, double radius, double arrow,
                  bool placeholder) {
  const double x = r.left, y = r.top, rw = r.width, rh = r.height;
  const double a = arrow;
  switch (shape) {
    case sbsRoundRect:
    case sbsHalfRound:
    case sbsRectangle:
      AddRoundedRectangle(cr, x, y, rw, rh, radius);
      break;
    case sbsDropRoundRect:
      AddDropRoundRect(cr, x, y, rw, rh, radius);
      break;
    case sbsEllipse:
    case sbsCircle:
      AddEllipsePath(cr, r);
      break;
    case sbsDiamond:
      AddPolygon(cr, {{x, y + rh / 2}, {x + rw / 2, y}, {x + rw, y + rh / 2}, {x + rw / 2, y + rh}});
      break;
    case sbsCloud:
      AddCloudPath(cr, r);
      break;
    case sbsRightArrow:
      AddPolygon(cr, {{x, y}, {x + rw - a, y}, {x + rw, y + rh / 2}, {x + rw - a, y + rh}, {x, y + rh},
                      {x + a, y + rh / 2}});
      break;
    case sbsLeftArrow:
      AddPolygon(cr, {{x + a, y}, {x + rw, y}, {x + rw - a, y + rh / 2}, {x + rw, y + rh}, {x + a, y + rh},
                      {x, y + rh / 2}});
      break;
    case sbsParallelogram:
      AddPolygon(cr, {{x + a, y}, {x + rw, y}, {x + rw - a, y + rh}, {x, y + rh}});
      break;
    case sbsNone:
      if (placeholder)
        AddRoundedRectangle(cr, x, y, rw, rh, radius);
      else
        cairo_rectangle(cr, x + 0.5, y + 0.5, std::max(0.0, rw - 1), std::max(0.0, rh - 1));
      break;
  }
}

}  // namespace

TMindMapPainter::TTopicOutline TMindMapPainter::TopicOutline(const TMindMapNode& topic) const {
  const TFloatRect bounds = topic.GetBounds();
  const TTopicLayoutState& s = topic.LayoutState();
  const auto shape = s.Shape <= sbsNone ? static_cast<TNodeBorderStyle>(s.Shape) : topic.Style().BorderStyle();
  const bool interactive = Interactive();
  const bool drawnHidden = !topic.Visible();

  // Width.
  double w = 0;
  if (shape != sbsNone)
    w = EffectiveBorderWidth(topic);
  else if (drawnHidden)
    w = 2;
  else if (interactive && m_decorations->ShowHiddenTopics)
    w = 0;
  else
    w = 1;
  if (Has(poThumbnail)) w = std::max(w, kThumbnailMinBorder);
  const bool placeholder = shape == sbsNone && IsBlank(topic.Text()) && !topic.EmbeddedImage();
  if (placeholder) w = 1;

  // The shape rectangle.
  const double inset = shape == sbsNone ? w / 2 : 5 - w / 2;
  const double ix = std::min(inset, bounds.width / 2);
  const double iy = std::min(inset, bounds.height / 2);
  return {shape, w, {bounds.left + ix, bounds.top + iy, bounds.width - 2 * ix, bounds.height - 2 * iy}, placeholder};
}

TFloatRect TMindMapPainter::ToDevice(const TFloatRect& r) const {
  double x0 = r.left, y0 = r.top, x1 = r.Right(), y1 = r.Bottom();
  cairo_matrix_transform_point(&m_device, &x0, &y0);
  cairo_matrix_transform_point(&m_device, &x1, &y1);
  return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

TRoundedBox TMindMapPainter::OutlineBox(const TMindMapNode& topic, const TTopicOutline& outline, bool cover) const {
  const TFloatRect& r = outline.rect;
  const auto shape = static_cast<TNodeBorderStyle>(outline.shape);
  const auto shrunk = [&](double dx, double dy) {
    dx = std::clamp(dx, 0.0, r.width / 2);
    dy = std::clamp(dy, 0.0, r.height / 2);
    return TFloatRect{r.left + dx, r.top + dy, r.width - 2 * dx, r.height - 2 * dy};
  };
  // Rounded rectangles as they are; the other shapes cover the rectangle inside them and draw
  // within their whole rectangle.
  double radius = CornerRadius(shape, r, topic.LayoutState().HalfRoundRadius, outline.placeholder);
  if (shape == sbsDropRoundRect && !cover) radius = 0;  // one square corner
  TRoundedBox box;
  if (radius >= 0) {
    radius = std::clamp(radius, 0.0, std::min(r.width, r.height) / 2);
    // A cover counts its border when that is drawn solid over the fill.
    const bool solidBorder = outline.width > 0 && topic.Visible() && topic.EffectiveStrokeColor() != clNone &&
                             (outline.shape != sbsNone || outline.placeholder) &&
                             (outline.shape == sbsNone || topic.Style().StrokeStyle() == ssSolid);
    box = {shrunk(radius, radius), radius + (!cover || solidBorder ? outline.width / 2 : 0)};
  } else if (!cover) {
    box = {r, outline.width / 2};
    box.core = shrunk(-box.radius, -box.radius);
    box.radius = 0;
  } else {
    const double a = std::clamp(topic.LayoutState().ArrowLength, 0.0, r.width / 2);
    switch (shape) {
      case sbsEllipse:
      case sbsCircle:
        box.core = shrunk(r.width * (1 - std::numbers::sqrt2 / 2) / 2, r.height * (1 - std::numbers::sqrt2 / 2) / 2);
        break;
      case sbsRightArrow:
      case sbsLeftArrow:
      case sbsParallelogram:
        box.core = shrunk(a, 0);
        break;
      default:  // diamond, cloud
        box.core = shrunk(r.width / 4, r.height / 4);
        break;
    }
  }
  box.core = ToDevice(box.core);
  box.radius *= m_scale;
  return box;
}

bool TMindMapPainter::PaintTopicShape(const TMindMapNode& topic, bool hotPass) {
  if (!InPaintRect(topic.GetBounds())) return false;
  const TTopicLayoutState& s = topic.LayoutState();
  const TNodeStyle& style = topic.Style();
  const TTopicOutline outline = TopicOutline(topic);
  const auto shape = static_cast<TNodeBorderStyle>(outline.shape);
  const double w = outline.width;
  const bool placeholder = outline.placeholder;
  const bool dimmed = IsDimmed(topic);
  TFloatRect r = outline.rect;
  if (hotPass) {
    r.left -= kHotGrowth;
    r.top -= kHotGrowth;
    r.width += 2 * kHotGrowth;
    r.height += 2 * kHotGrowth;
  }

  cairo_t* cr = m_cr;
  cairo_new_path(cr);
  AddShapePath(cr, shape, r, CornerRadius(shape, r, s.HalfRoundRadius, placeholder), s.ArrowLength, placeholder);
  if (shape == sbsCloud) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  }
  cairo_set_line_width(cr, w);

  if (!topic.Visible()) {
    static constexpr double kHiddenDash[1] = {5};
    SetSourceColor(cr, kHiddenTopicStroke);
    cairo_set_dash(cr, kHiddenDash, 1, 0);
    cairo_stroke(cr);
    ResetLineState(cr);
    return true;
  }
  if (hotPass) {
    if (m_darkBackground)
      cairo_set_source_rgba(cr, 0.8, 0.8, 1.0, 0.5);
    else
      cairo_set_source_rgba(cr, 0, 0, 0.8, 0.3);
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    return true;
  }

  // Fill: a topic without a fill of its own hides what lies behind it with the color under it.
  const TColor f = topic.EffectiveFillColor();
  bool hasFill = true;
  TColor fill = clNone;
  if (!IsRealColor(f) || (shape == sbsNone && f == m_background && !style.IsValueAssigned(nsvFillColor))) {
    if (topic.EmbeddedImage() && topic.Text().empty() && !topic.HasDate()) {
      hasFill = false;
    } else {
      fill = m_background;
      const auto it = std::lower_bound(m_groupFills.begin(), m_groupFills.end(), &topic,
                                       [](const auto& e, const TMindMapNode* t) { return e.first < t; });
      if (it != m_groupFills.end() && it->first == &topic)
        fill = it->second;
      else if (IsRealColor(s.HullColor))
        fill = s.HullColor;  // the hull is dimmed with the topic it belongs to, not with this one
    }
  } else {
    fill = Dimmed(f, dimmed);
  }

  // No border in clNone; a topic that no palette colored yet gets one that stands out.
  const TColor strokeColor = topic.EffectiveStrokeColor();
  if (w > 0 && (shape != sbsNone || placeholder) && strokeColor != clNone) {
    if (hasFill) {
      SetSourceColor(cr, fill);
      cairo_fill_preserve(cr);
    }
    SetSourceColor(cr, Dimmed(RealOr(strokeColor, m_darkBackground), dimmed));
    if (shape != sbsNone) SetStrokeDash(cr, style.StrokeStyle(), w);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  } else if (hasFill) {
    SetSourceColor(cr, fill);
    cairo_fill(cr);
  } else {
    cairo_new_path(cr);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);

  if (Has(poThumbnail)) return true;
  if (topic.HasNote()) PaintNoteIndicator(topic, outline);
  if (m_map.AutoNumbering == anBelow && !s.NumberText.empty() && s.NumberSize.x > 0) PaintNumberBelow(topic, outline);
  return true;
}

void TMindMapPainter::PaintNoteIndicator(const TMindMapNode& topic, const TTopicOutline& outline) {
  // Near the top-right corner of the shape.
  const auto shape = static_cast<TNodeBorderStyle>(outline.shape);
  const double x = outline.rect.left, y = outline.rect.top, rw = outline.rect.width;
  double ax = x + rw - 8;
  double ay = y;
  switch (shape) {
    case sbsRoundRect:
    case sbsDropRoundRect:
      ax = x + rw - (kRoundRectRadius + 4);
      break;
    case sbsHalfRound:
      ax = x + rw - CornerRadius(shape, outline.rect, topic.LayoutState().HalfRoundRadius, outline.placeholder);
      break;
    case sbsEllipse:
    case sbsCircle:
    case sbsDiamond:
      ax = x + rw / 2 + rw / 2 + 8;
      break;
    case sbsCloud:
      ax = x + rw / 2 + rw * 133 / 366;
      break;
    case sbsRightArrow:
      ax = x + rw - topic.LayoutState().ArrowLength - 8;
      break;
    case sbsNone:
      ax = x + rw - 8;
      ay = y - 2;
      break;
    default:
      break;
  }
  const bool match = Interactive() && m_decorations->IsSearchMatch && m_decorations->IsSearchMatch(topic);
  cairo_t* cr = m_cr;
  cairo_new_path(cr);
  Circle(cr, ax, ay, match ? 7 : 4);
  const TMindMapStyle& mapStyle = m_map.Style();
  TColor noteFill, noteStroke;
  if (mapStyle.IsNoteIndicatorColorAutomatic()) {
    const TColor f = topic.EffectiveFillColor();
    noteFill = IsRealColor(f) ? f : m_background;
    noteStroke = RealOr(topic.EffectiveStrokeColor(), m_darkBackground);
  } else {
    noteFill = mapStyle.GetNoteIndicatorColor();
    noteStroke = DeriveStrokeColor(noteFill);
  }
  const bool dimmed = IsDimmed(topic);
  FillAndStroke(cr, Dimmed(noteFill, dimmed), Dimmed(noteStroke, dimmed), 1);
}

void TMindMapPainter::PaintNumberBelow(const TMindMapNode& topic, const TTopicOutline& outline) {
  // Centred on the bottom edge of the shape, in a box of its own.
  const TTopicLayoutState& s = topic.LayoutState();
  const TFloatRect label{topic.GetPosition().x - s.NumberSize.x / 2,
                         outline.rect.top + outline.rect.height - s.NumberSize.y / 2, s.NumberSize.x, s.NumberSize.y};
  if (StyleManager().LabelData().FontSize() * m_scale < 1) return;
  cairo_new_path(m_cr);
  AddRoundedRectangle(m_cr, label.left - 3, label.top, label.width + 6, label.height, 2);
  FillAndStroke(m_cr, m_background, kNumberBoxStroke, 1);
  PaintLabel(s.NumberText, label, Dimmed(RealOr(topic.EffectiveTextColor(), m_darkBackground), IsDimmed(topic)));
}

}  // namespace mv
