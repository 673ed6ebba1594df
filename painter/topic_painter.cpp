// Topics: the border shape and its fill, the indicators around it, the embedded picture, icons,
// labels and text lines, and the free texts and pictures attached to a topic.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "base/derived_color.h"
#include "layout/topic_measurement.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "images/icon_pictures.h"
#include "images/picture_painting.h"
#include "painter/map_painter.h"
#include "painter/shape_paths.h"
#include "styles/manager/style_manager.h"
#include "styles/elements/mind_map_style.h"
#include "styles/elements/node_style.h"
#include "styles/elements/text_style.h"
#include "layout/wrap/element_text_metrics.h"
#include "text/core/text_formats.h"

namespace mv {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr TColor kHiddenTopicStroke = RGBColor(0xC0, 0xC0, 0xC0);
constexpr TColor kBoxGray = RGBColor(0x9E, 0x9E, 0x9E);
constexpr TColor kDarkGray = RGBColor(0x61, 0x61, 0x61);
constexpr TColor kCheckOnWhite = RGBColor(0x42, 0x42, 0x42);
constexpr TColor kNumberBoxStroke = RGBColor(0xBD, 0xB7, 0x6B);
constexpr double kBoxSize = 16;
// Text smaller than this many pixels is drawn as bars (thumbnails: the second value).
constexpr double kMinTextPixels = 0.7;
constexpr double kMinThumbnailTextPixels = 1.5;
constexpr double kThumbnailMinBorder = 5;
// Longer lines are laid out only where they can be seen (see PaintLineSlice).
constexpr std::size_t kMaxLaidOutLine = 16 * 1024;

void SetColor(cairo_t* cr, TColor color) { SetSourceColor(cr, color); }

// The color itself when it is one, else black or white, whichever stands out on the background.
TColor RealOr(TColor color, bool darkBackground) {
  if (IsRealColor(color)) return color;
  return darkBackground ? clWhite : clBlack;
}

bool NearWhite(TColor c) { return RedOf(c) > 250 && GreenOf(c) > 250 && BlueOf(c) > 250; }

int ColorDistance(TColor a, TColor b) {
  return std::abs(RedOf(a) - RedOf(b)) + std::abs(GreenOf(a) - GreenOf(b)) + std::abs(BlueOf(a) - BlueOf(b));
}

// White on dark colors, dark gray on light ones.
TColor MarkOn(TColor fill) { return ColorLuminance(fill) < 0.75 ? clWhite : kDarkGray; }

// Bytes in the longest line of a text whose lines end in "\r" (at least 1).
std::size_t LongestLine(std::string_view text) {
  std::size_t longest = 1;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\r', start);
    longest = std::max(longest, (end == std::string_view::npos ? text.size() : end) - start);
    if (end == std::string_view::npos) return longest;
    start = end + 1;
  }
}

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

void CheckMark(cairo_t* cr, double x, double y, TColor color) {
  cairo_new_path(cr);
  cairo_move_to(cr, x + 7.0 / 3, y + 23.0 / 3);
  cairo_line_to(cr, x + 19.0 / 3, y + 35.0 / 3);
  cairo_line_to(cr, x + 41.0 / 3, y + 11.0 / 3);
  cairo_set_line_width(cr, 1.8);
  SetColor(cr, color);
  cairo_stroke(cr);
}

void FillAndStroke(cairo_t* cr, TColor fill, TColor stroke, double width) {
  SetColor(cr, fill);
  cairo_fill_preserve(cr);
  SetColor(cr, stroke);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

void Circle(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_close_path(cr);
}

// The check box of a topic at (x, y); k is the check box color, automatic when it follows the
// topic's border color.
void DrawCheckbox(cairo_t* cr, double x, double y, bool checked, TColor k, bool automatic, TColor stroke,
                  TColor background) {
  const bool nearWhite = !automatic && NearWhite(k);
  cairo_new_path(cr);
  AddRoundedRectangle(cr, x, y, kBoxSize, kBoxSize, 2);
  if (nearWhite) {
    FillAndStroke(cr, clWhite, kBoxGray, 1.5);
  } else if (checked) {
    FillAndStroke(cr, k, k, 1);
  } else {
    TColor border = automatic ? stroke : kBoxGray;
    if (ColorDistance(border, background) <= 24) border = MarkOn(background);
    FillAndStroke(cr, background, border, 1.5);
  }
  if (checked) CheckMark(cr, x, y, nearWhite ? kCheckOnWhite : MarkOn(k));
}

// The progress box (mode 2: a circle, mode 3: a rounded box with a circle) with a pie of p percent.
void DrawProgress(cairo_t* cr, double x, double y, int p, TCheckboxMode mode, TColor k, bool automatic,
                  TColor background) {
  const double cx = x + 8, cy = y + 8;
  const bool nearWhite = !automatic && NearWhite(k);
  const TColor e = nearWhite ? kDarkGray : (ColorLuminance(k) <= 0.75 ? clWhite : kDarkGray);
  cairo_new_path(cr);
  if (nearWhite) {
    k = kDarkGray;
    if (mode == cbmRollUpProgress) {
      AddRoundedRectangle(cr, x, y, kBoxSize, kBoxSize, 2);
      FillAndStroke(cr, clWhite, kBoxGray, 1.5);
    }
    if (p == 100 || p < 10 || mode == cbmProgress) {
      Circle(cr, cx, cy, 8);
      if (mode == cbmProgress) {
        SetColor(cr, clWhite);
        cairo_fill_preserve(cr);
      }
      SetColor(cr, kBoxGray);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
    }
  } else if (mode == cbmRollUpProgress) {
    AddRoundedRectangle(cr, x, y, kBoxSize, kBoxSize, 2);
    FillAndStroke(cr, k, k, 1.5);
    if (p != 100) {
      Circle(cr, cx, cy, 8);
      FillAndStroke(cr, background, k, 1.5);
    }
  } else {
    Circle(cr, cx, cy, 8);
    FillAndStroke(cr, p == 100 ? k : background, k, 1.5);
  }
  if (p >= 100) {
    CheckMark(cr, x, y, e);
  } else if (p >= 1) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - 6);
    cairo_arc(cr, cx, cy, 6, -kPi / 2, p / 100.0 * 2 * kPi - kPi / 2);
    cairo_close_path(cr);
    SetColor(cr, k);
    cairo_fill(cr);
  }
  if (mode == cbmRollUpProgress && !nearWhite) {
    Circle(cr, cx, cy, 6.8);
    SetColor(cr, p >= 100 ? e : background);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
}

double EffectiveBorderWidth(const TMindMapNode& topic) {
  const TNodeStyle& style = topic.Style();
  if (style.IsValueAssigned(nsvBorderWidth)) return style.BorderWidth();
  return TopicRole(StyleManager(), topic).DefaultBorderWidth();
}

}  // namespace

// ---------------------------------------------------------------- topics

void TMindMapPainter::PaintTopic(const TMindMapNode& topic, bool hotPass) {
  if (IsLeftOut(topic)) return;
  if (!PaintTopicShape(topic, hotPass) || hotPass) return;
  PaintTopicDecorations(topic);
  PaintTextLines(topic);
  const bool dragged = Interactive() && m_decorations->HotTopic == &topic && m_decorations->HotTopicDragged;
  if (topic.Collapsed() && topic.HasChildren() && !Has(poThumbnail) && !dragged) PaintCollapseIndicator(topic);
  // The nested layouts keep no connector length of their own on a topic, so the connector line
  // inside a topic has nothing to draw.
  if (topic.AttachedCount() > 0) PaintAttached(topic);
}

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
  if (interactive && m_decorations->DropTarget == &topic) w += 3;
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
  const auto shrunk = [&](double dx, double dy) {
    dx = std::clamp(dx, 0.0, r.width / 2);
    dy = std::clamp(dy, 0.0, r.height / 2);
    return TFloatRect{r.left + dx, r.top + dy, r.width - 2 * dx, r.height - 2 * dy};
  };
  // Rounded rectangles as they are; the other shapes cover the rectangle inside them and draw
  // within their whole rectangle.
  double radius = -1;
  switch (static_cast<TNodeBorderStyle>(outline.shape)) {
    case sbsRoundRect:
      radius = 7;
      break;
    case sbsHalfRound:
      radius = std::min(r.height / 2, topic.LayoutState().HalfRoundRadius);
      break;
    case sbsDropRoundRect:
      radius = cover ? 7 : 0;  // one square corner
      break;
    case sbsRectangle:
      radius = 1;
      break;
    case sbsNone:
      radius = outline.placeholder ? 2 : 0;
      break;
    default:
      break;
  }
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
    switch (static_cast<TNodeBorderStyle>(outline.shape)) {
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
  const bool interactive = Interactive();
  const bool drawnHidden = !topic.Visible();
  const bool dimmed = IsDimmed(topic);
  double x = outline.rect.left, y = outline.rect.top, rw = outline.rect.width, rh = outline.rect.height;
  if (hotPass) {
    x -= 5;
    y -= 5;
    rw += 10;
    rh += 10;
  }

  cairo_t* cr = m_cr;
  cairo_new_path(cr);
  const double a = s.ArrowLength;
  switch (shape) {
    case sbsRoundRect:
      AddRoundedRectangle(cr, x, y, rw, rh, 7);
      break;
    case sbsHalfRound:
      AddRoundedRectangle(cr, x, y, rw, rh, std::min(rh / 2, s.HalfRoundRadius));
      break;
    case sbsDropRoundRect:
      AddDropRoundRect(cr, x, y, rw, rh, 7);
      break;
    case sbsEllipse:
    case sbsCircle:
      AddEllipsePath(cr, TFloatRect{x, y, rw, rh});
      break;
    case sbsRectangle:
      AddRoundedRectangle(cr, x, y, rw, rh, 1);
      break;
    case sbsDiamond:
      AddPolygon(cr, {{x, y + rh / 2}, {x + rw / 2, y}, {x + rw, y + rh / 2}, {x + rw / 2, y + rh}});
      break;
    case sbsCloud:
      AddCloudPath(cr, TFloatRect{x, y, rw, rh});
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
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
        AddRoundedRectangle(cr, x, y, rw, rh, 2);
      else
        cairo_rectangle(cr, x + 0.5, y + 0.5, std::max(0.0, rw - 1), std::max(0.0, rh - 1));
      break;
  }
  cairo_set_line_width(cr, w);

  if (drawnHidden) {
    static constexpr double kHiddenDash[1] = {5};
    SetColor(cr, kHiddenTopicStroke);
    cairo_set_dash(cr, kHiddenDash, 1, 0);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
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
      SetColor(cr, fill);
      cairo_fill_preserve(cr);
    }
    SetColor(cr, Dimmed(RealOr(strokeColor, m_darkBackground), dimmed));
    if (shape != sbsNone) SetStrokeDash(cr, style.StrokeStyle(), w);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  } else if (hasFill) {
    SetColor(cr, fill);
    cairo_fill(cr);
  } else {
    cairo_new_path(cr);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);

  if (Has(poThumbnail) || (interactive && m_decorations->HideExtras)) return true;
  if (topic.HasNote()) {
    // Near the top-right corner of the shape.
    double ax = x + rw - 8;
    double ay = y;
    switch (shape) {
      case sbsRoundRect:
      case sbsDropRoundRect:
        ax = x + rw - 11;
        break;
      case sbsHalfRound:
        ax = x + rw - std::min(rh / 2, s.HalfRoundRadius);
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
        ax = x + rw - a - 8;
        break;
      case sbsNone:
        ax = x + rw - 8;
        ay = y - 2;
        break;
      default:
        break;
    }
    const bool match = interactive && m_decorations->IsSearchMatch && m_decorations->IsSearchMatch(topic);
    cairo_new_path(cr);
    Circle(cr, ax, ay, match ? 7 : 4);
    const TMindMapStyle& mapStyle = m_map.Style();
    TColor noteFill, noteStroke;
    if (mapStyle.IsNoteIndicatorColorAutomatic()) {
      noteFill = IsRealColor(f) ? f : m_background;
      noteStroke = RealOr(strokeColor, m_darkBackground);
    } else {
      noteFill = mapStyle.GetNoteIndicatorColor();
      noteStroke = DeriveStrokeColor(noteFill);
    }
    FillAndStroke(cr, Dimmed(noteFill, dimmed), Dimmed(noteStroke, dimmed), 1);
  }
  if (m_map.AutoNumbering == anBelow && !s.NumberText.empty() && s.NumberSize.x > 0) {
    // Centred on the bottom edge of the shape, in a box of its own.
    const TFloatRect label{topic.GetPosition().x - s.NumberSize.x / 2, y + rh - s.NumberSize.y / 2, s.NumberSize.x,
                           s.NumberSize.y};
    if (StyleManager().LabelData().FontSize() * m_scale >= 1) {
      cairo_new_path(cr);
      AddRoundedRectangle(cr, label.left - 3, label.top, label.width + 6, label.height, 2);
      FillAndStroke(cr, m_background, kNumberBoxStroke, 1);
      PaintLabel(s.NumberText, label, Dimmed(RealOr(topic.EffectiveTextColor(), m_darkBackground), dimmed));
    }
  }
  return true;
}

void TMindMapPainter::PaintTopicDecorations(const TMindMapNode& topic) {
  const bool dimmed = IsDimmed(topic);
  const bool fast = Has(poThumbnail) || Has(poScrolling);
  if (const TEmbeddedImage* image = topic.EmbeddedImage()) {
    const TIconPicture picture(*image);
    DrawEmbeddedPicture(m_cr, picture, image->ClipShape(), ImageRect(topic), dimmed, fast);
  }
  if (Has(poThumbnail)) return;
  const TTopicLayoutState& s = topic.LayoutState();
  if (const TNodeIcon* icon = topic.Icon()) {
    const TIconPicture picture(*icon);
    const TFloatRect r = IconRect(topic);
    const TFloatPoint size = picture.GetSize();
    DrawImageSurface(m_cr, picture.GetSurface(), size.x, size.y, dimmed, r.left, r.top, fast);
  }
  const bool hideExtras = Interactive() && m_decorations->HideExtras;
  if (m_map.AutoNumbering == anInside && !hideExtras && !s.NumberText.empty() && s.NumberSize.x > 0 &&
      StyleManager().LabelData().FontSize() * m_scale >= 1)
    PaintLabel(s.NumberText, NumberRect(topic), Dimmed(RealOr(topic.EffectiveTextColor(), m_darkBackground), dimmed));

  const TCheckboxMode mode = topic.CheckboxMode();
  const bool needsMarkColor = mode != cbmNone || topic.Link();
  TColor mark = clBlack;
  bool automatic = true;
  TColor stroke = clBlack;
  if (needsMarkColor) {
    const TMindMapStyle& mapStyle = m_map.Style();
    automatic = mapStyle.IsCheckboxColorAutomatic();
    stroke = Dimmed(RealOr(topic.EffectiveStrokeColor(), m_darkBackground), dimmed);
    mark = automatic ? stroke : Dimmed(mapStyle.GetCheckboxColor(), dimmed);
  }
  if (mode != cbmNone) {
    const TFloatRect r = CheckboxRect(topic);
    if (mode == cbmCheckbox)
      DrawCheckbox(m_cr, r.left, r.top, topic.Checked(), mark, automatic, stroke, m_background);
    else
      DrawProgress(m_cr, r.left, r.top, std::clamp(topic.Progress(), 0, 100), mode, mark, automatic, m_background);
  }
  if (const TDiagramLink* link = topic.Link()) {
    const TIconPicture picture(*link);
    DrawLinkIcon(m_cr, *link, picture, LinkIconRect(topic), mark, dimmed, fast);
  }
  if (!topic.VoiceMemo().empty()) {
    const TFloatRect r = VoiceMemoRect(topic);
    DrawVoiceMemoIcon(m_cr, r.left, r.top, dimmed, fast);
  }
  if (topic.HasDate()) {
    const TPangoMindNodeStyleData& label = StyleManager().LabelData();
    DrawDateIndicator(m_cr, m_layout.get(), DateRect(topic), label.FontDescription(), label.FontSize(), m_scale,
                      s.DateText, Dimmed(RealOr(topic.EffectiveTextColor(), m_darkBackground), dimmed), dimmed,
                      fast);
  }
}

void TMindMapPainter::PaintTextLines(const TMindMapNode& topic) {
  const std::string& text = topic.PlainText();
  if (text.empty()) return;
  const TNodeStyle& style = topic.Style();
  const TPangoMindNodeStyleData& role = TopicRole(StyleManager(), topic);
  bool underline = false, strikeOut = false;
  const TPangoMindNodeStyleData* font = &role;
  if (style.IsValueAssigned(nsvFont)) {
    const TFontStyles bits = style.FontStyle();
    const TFontStyleFlags flags = TFontStyleFlags::FromBits(bits);
    underline = flags.underline;
    strikeOut = flags.strikeOut;
    font = &AssignedFont(role, static_cast<std::uint32_t>(std::clamp(style.Level(), 0, 2)), bits, style.FontScale());
  }
  const TColor color = Dimmed(RealOr(topic.EffectiveTextColor(), m_darkBackground), IsDimmed(topic));
  PaintTextLines(text, TextRect(topic), *font, EffectiveAlignment(topic), color, underline, strikeOut);
}

const TPangoMindNodeStyleData& TMindMapPainter::AssignedFont(const TPangoMindNodeStyleData& role,
                                                             std::uint32_t roleIndex, TFontStyles style, float scale) {
  const auto tenths = static_cast<std::uint32_t>(std::lround(std::clamp(scale, kMinFontScale, kMaxFontScale) * 10));
  const std::uint32_t key = roleIndex | (static_cast<std::uint32_t>(style) << 4) | (tenths << 12);
  for (const TAssignedFont& f : m_assignedFonts)
    if (f.key == key) return *f.font;
  TAssignedFont entry{key, std::make_unique<TPangoPassiveStyleData>()};
  SetupCustomFont(*entry.font, role, TFontStyleFlags::FromBits(style), scale);
  m_assignedFonts.push_back(std::move(entry));
  return *m_assignedFonts.back().font;
}

void TMindMapPainter::PaintTextLines(std::string_view text, const TFloatRect& rect,
                                     const TPangoMindNodeStyleData& font, TStyleAlignment alignment, TColor color,
                                     bool underline, bool strikeOut) {
  if (text.empty()) return;
  cairo_t* cr = m_cr;
  const double lineHeight = font.LineBox().height;
  const double italic = font.Italic() ? lineHeight / 6 : 0;
  const auto boxLeft = [&](double width) {
    switch (alignment) {
      case saLeft:
        return rect.left;
      case saRight:
        return rect.Right() - width;
      default:
        return rect.left + (rect.width - width) / 2;
    }
  };
  // Lines outside the paint rectangle are skipped; the loop stops below it.
  const bool clip = Has(poClipTest);
  const double minTop = m_paintRect.top - lineHeight;
  const double maxTop = m_paintRect.Bottom();

  if (font.FontSize() * m_scale < (Has(poThumbnail) ? kMinThumbnailTextPixels : kMinTextPixels)) {
    // Too small to read: one bar per line, as long as the line is in proportion to the longest,
    // so that no text is measured for what nobody can read.
    const std::size_t longest = LongestLine(text);
    cairo_new_path(cr);
    double top = rect.top;
    for (std::size_t start = 0;; top += lineHeight) {
      const std::size_t end = text.find('\r', start);
      const std::size_t length = (end == std::string_view::npos ? text.size() : end) - start;
      if (clip && top > maxTop) break;
      if (length > 0 && (!clip || top >= minTop)) {
        const double w = rect.width * static_cast<double>(length) / static_cast<double>(longest);
        const double dx = std::min(w / 2, 0.15 * w);
        const double dy = std::min(lineHeight / 2, 0.15 * lineHeight);
        cairo_rectangle(cr, boxLeft(w) + dx, top + dy, w - 2 * dx, lineHeight - 2 * dy);
      }
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
    SetSource(color, 0.25);
    cairo_fill(cr);
    return;
  }

  PangoLayout* layout = m_layout.get();
  pango_layout_set_font_description(layout, font.FontDescription());
  pango_layout_set_alignment(layout, alignment == saLeft    ? PANGO_ALIGN_LEFT
                                     : alignment == saRight ? PANGO_ALIGN_RIGHT
                                                            : PANGO_ALIGN_CENTER);
  pango_layout_set_width(layout, -1);
  const int attributes = (underline ? 1 : 0) | (strikeOut ? 2 : 0);
  if (attributes != 0) {
    IPangoAttrList& list = m_lineAttributes[attributes];
    if (!list) {
      list = IPangoAttrList::Adopt(pango_attr_list_new());
      if (underline) InsertAttribute(list.get(), IPangoAttribute(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE)));
      if (strikeOut) InsertAttribute(list.get(), IPangoAttribute(pango_attr_strikethrough_new(TRUE)));
    }
    pango_layout_set_attributes(layout, list.get());
  } else {
    pango_layout_set_attributes(layout, nullptr);
  }
  SetSource(color);
  double top = rect.top;
  for (std::size_t start = 0;; top += lineHeight) {
    const std::size_t end = text.find('\r', start);
    const std::size_t length = (end == std::string_view::npos ? text.size() : end) - start;
    if (clip && top > maxTop) break;
    if (length > kMaxLaidOutLine && (!clip || top >= minTop)) {
      PaintLineSlice(text.substr(start, length), rect, text, alignment, top);
    } else if (length > 0 && (!clip || top >= minTop)) {
      pango_layout_set_text(layout, text.data() + start, static_cast<int>(length));
      PangoRectangle logical{};
      pango_layout_get_pixel_extents(layout, nullptr, &logical);
      const double w = logical.width + italic;
      cairo_move_to(cr, boxLeft(w) - logical.x - (logical.width - w) / 2, top);
      pango_cairo_show_layout(cr, layout);
      if (pango_layout_get_unknown_glyphs_count(layout) > 0) m_unknownGlyphs = true;
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (attributes != 0) pango_layout_set_attributes(layout, nullptr);
  cairo_new_path(cr);
}

void TMindMapPainter::PaintLineSlice(std::string_view line, const TFloatRect& rect, std::string_view text,
                                     TStyleAlignment alignment, double top) {
  // pango's work grows with the length of a line (a line of megabytes takes minutes), so only
  // the part of a long line that can lie in the paint rectangle is laid out. Its place in the
  // line is estimated from the line's share of the text's width, as the layout estimated the
  // width of such texts.
  const std::size_t longest = LongestLine(text);
  const double w = rect.width * static_cast<double>(line.size()) / static_cast<double>(longest);
  if (w <= 0) return;
  const double x0 = alignment == saLeft    ? rect.left
                    : alignment == saRight ? rect.Right() - w
                                           : rect.left + (rect.width - w) / 2;
  const double perByte = w / static_cast<double>(line.size());
  const double from = std::max(0.0, (m_paintRect.left - x0) / perByte);
  const double to = std::min(static_cast<double>(line.size()), (m_paintRect.Right() - x0) / perByte);
  if (to <= from) return;
  // A margin on both sides for glyphs wider than the average, cut at character boundaries.
  constexpr std::size_t kMargin = 256;
  std::size_t first = static_cast<std::size_t>(from) > kMargin ? static_cast<std::size_t>(from) - kMargin : 0;
  std::size_t last = std::min(line.size(), static_cast<std::size_t>(to) + kMargin);
  last = std::min(last, first + kMaxLaidOutLine);
  const auto continuation = [&](std::size_t i) { return i < line.size() && (line[i] & 0xC0) == 0x80; };
  while (first > 0 && continuation(first)) --first;
  while (last < line.size() && continuation(last)) ++last;
  PangoLayout* layout = m_layout.get();
  pango_layout_set_text(layout, line.data() + first, static_cast<int>(last - first));
  PangoRectangle logical{};
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  cairo_move_to(m_cr, x0 + static_cast<double>(first) * perByte - logical.x, top);
  pango_cairo_show_layout(m_cr, layout);
  if (pango_layout_get_unknown_glyphs_count(layout) > 0) m_unknownGlyphs = true;
}

void TMindMapPainter::PaintLabel(std::string_view text, const TFloatRect& rect, TColor color) {
  PangoLayout* layout = m_layout.get();
  pango_layout_set_attributes(layout, nullptr);
  pango_layout_set_font_description(layout, StyleManager().LabelData().FontDescription());
  pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  pango_layout_set_width(layout, -1);
  PangoRectangle logical{};
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  cairo_move_to(m_cr, rect.left - logical.x - (logical.width - rect.width) / 2,
                rect.top - std::trunc((logical.height - rect.height) / 2));
  SetSource(color);
  pango_cairo_show_layout(m_cr, layout);
  cairo_new_path(m_cr);
}

void TMindMapPainter::PaintCollapseIndicator(const TMindMapNode& topic) {
  const TFloatRect r = CollapseIndicatorRect(topic);
  if (!InPaintRect(r)) return;
  const double d = std::min({2.0, r.width / 2, r.height / 2});
  const double cx = r.left + r.width / 2, cy = r.top + r.height / 2;
  const double radius = std::min(r.width, r.height) / 2 - d;
  const TColor color = Dimmed(RealOr(topic.EffectiveStrokeColor(), m_darkBackground), IsDimmed(topic));
  cairo_t* cr = m_cr;
  cairo_new_path(cr);
  Circle(cr, cx, cy, radius);
  FillAndStroke(cr, m_background, color, 1);
  // A triangle pointing away from the topic.
  const double dir = cx < topic.GetPosition().x ? -1 : 1;
  const double t = radius * 0.5;
  cairo_move_to(cr, cx + dir * t, cy);
  cairo_line_to(cr, cx - dir * t * 0.6, cy - t);
  cairo_line_to(cr, cx - dir * t * 0.6, cy + t);
  cairo_close_path(cr);
  SetSource(color);
  cairo_set_line_width(cr, 1);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
}

void TMindMapPainter::PaintHiddenBranchBox(const TMindMapNode& topic) {
  if (IsLeftOut(topic)) return;
  const TFloatRect r = HiddenBranchRect(topic);
  if (!InPaintRect(r)) return;
  const double d = std::min({4.0, r.width / 2, r.height / 2});
  const TFloatRect box{r.left + d, r.top + d, r.width - 2 * d, r.height - 2 * d};
  const TColor color = Dimmed(RealOr(topic.EffectiveStrokeColor(), m_darkBackground), IsDimmed(topic));
  cairo_t* cr = m_cr;
  cairo_new_path(cr);
  cairo_rectangle(cr, box.left, box.top, box.width, box.height);
  FillAndStroke(cr, m_background, color, 1);
  const double cx = box.left + box.width / 2, cy = box.top + box.height / 2;
  const double hx = box.width / 2 * 0.6, hy = box.height / 2 * 0.6;
  cairo_move_to(cr, cx - hx, cy);
  cairo_line_to(cr, cx + hx, cy);
  cairo_move_to(cr, cx, cy - hy);
  cairo_line_to(cr, cx, cy + hy);
  SetSource(color);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// ---------------------------------------------------------------- attached elements

void TMindMapPainter::PaintAttached(const TCompositeElement& owner) {
  for (int i = 0; i < owner.AttachedCount(); ++i) {
    const TContainedElement& element = owner.AttachedElements(i);
    switch (element.ElementKind()) {
      case TElementKind::FreeText:
        PaintFreeText(static_cast<const TMindMapText&>(element));
        break;
      case TElementKind::Picture:
        PaintFreePicture(static_cast<const TMindMapImage&>(element));
        break;
      default:
        break;
    }
  }
}

void TMindMapPainter::PaintFreeText(const TMindMapText& text) {
  if (!text.IsVisible() || IsLeftOut(text) || text.Text().empty()) return;
  const TFreeTextLayoutState& s = text.LayoutState();
  const TFloatPoint p = text.GetPosition();
  const TFloatRect box{p.x - s.Size.x / 2, p.y - s.Size.y / 2, s.Size.x, s.Size.y};
  if (!InPaintRect(box)) return;
  const TTextStyle& style = text.Style();
  const bool dimmed = IsDimmed(text);
  if (const TColor fill = style.FillColor(); IsRealColor(fill)) {
    cairo_new_path(m_cr);
    AddRoundedRectangle(m_cr, box.left, box.top, box.width, box.height, 2);
    SetSource(Dimmed(fill, dimmed));
    cairo_fill(m_cr);
  }
  TPangoMindNodeStyleData& role = StyleManager().TextData();
  const TPangoMindNodeStyleData* font = &role;
  bool underline = false, strikeOut = false;
  if (style.IsValueAssigned(tsvFont)) {
    const TFontStyles bits = style.FontStyle();
    const TFontStyleFlags flags = TFontStyleFlags::FromBits(bits);
    underline = flags.underline;
    strikeOut = flags.strikeOut;
    font = &AssignedFont(role, 3, bits, style.FontScale());
  }
  TStyleAlignment alignment = style.Alignment();
  if (alignment == saAuto) {
    const auto* owner = text.Nested() ? dynamic_cast<const TMindMapNode*>(text.Owner()) : nullptr;
    alignment = owner ? EffectiveAlignment(*owner) : saCenter;
  }
  // The display text is the stored one without its markup (free texts keep no copy of it); a
  // plain text is shown as stored.
  std::string filtered;
  if (text.TextFormat() != TTextFormat::Plain) filtered = DisplayText(text.Text(), text.TextFormat());
  const std::string_view display = text.TextFormat() == TTextFormat::Plain ? text.Text() : filtered;
  PaintTextLines(display, FreeTextRect(text), *font, alignment,
                 Dimmed(RealOr(style.TextColor(), m_darkBackground), dimmed), underline, strikeOut);
}

void TMindMapPainter::PaintFreePicture(const TMindMapImage& picture) {
  if (!picture.IsVisible() || IsLeftOut(picture)) return;
  const TFloatRect bounds = picture.GetBounds();
  if (!InPaintRect(bounds)) return;
  const TFreePictureFit fit = FitFreePicture(picture);
  DrawFreePicture(m_cr, fit, picture.ClipShape(), bounds, IsDimmed(picture), Has(poThumbnail) || Has(poScrolling));
  if (Interactive() && picture.Selected()) DrawPictureSelectionFrame(m_cr, bounds, m_map.Selection().size() > 1);
}

}  // namespace mv
