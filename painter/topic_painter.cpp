// Topics: the pass over one topic, the embedded picture, icons, the numbering label inside, check
// boxes and progress, link, voice-memo and date indicators, the collapse indicator, the box of a
// hidden branch, and the free texts and pictures attached to a topic. The border shape is in
// topic_shape.cpp, the text lines in topic_text.cpp.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "images/icon_pictures.h"
#include "images/picture_painting.h"
#include "layout/topic_measurement.h"
#include "layout/wrap/element_text_metrics.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "painter/map_painter.h"
#include "painter/topic_drawing.h"
#include "styles/elements/mind_map_style.h"
#include "styles/elements/text_style.h"
#include "styles/manager/style_manager.h"
#include "text/core/text_formats.h"

namespace mv {

namespace {

// Angles for the progress pie; the pie starts at -kPi / 2, the top of the circle.
constexpr double kPi = std::numbers::pi;
constexpr TColor kBoxGray = RGBColor(0x9E, 0x9E, 0x9E);
constexpr TColor kDarkGray = RGBColor(0x61, 0x61, 0x61);
constexpr TColor kCheckOnWhite = RGBColor(0x42, 0x42, 0x42);
// Side of the check and progress boxes; the progress circle's centre sits at half of it, (x + 8, y
// + 8).
constexpr double kBoxSize = 16;

// True only when every channel is above 250, so a color like 0xFAFAFA (250 each) does not count.
bool NearWhite(TColor c) { return RedOf(c) > 250 && GreenOf(c) > 250 && BlueOf(c) > 250; }

// Sum of the per-channel differences, from 0 up to 765; for example kBoxGray against white gives 3
// * (255 - 158) = 291.
int ColorDistance(TColor a, TColor b) {
  return std::abs(RedOf(a) - RedOf(b)) + std::abs(GreenOf(a) - GreenOf(b)) + std::abs(BlueOf(a) - BlueOf(b));
}

// White on dark colors, dark gray on light ones.
TColor MarkOn(TColor fill) { return ColorLuminance(fill) < 0.75 ? clWhite : kDarkGray; }

// Starts a new path so that nothing pending is stroked with the mark; the three points, in thirds
// of a unit, stay inside the 16-unit box: (2.33, 7.67), (6.33, 11.67), (13.67, 3.67).
void CheckMark(cairo_t* cr, double x, double y, TColor color) {
  cairo_new_path(cr);
  cairo_move_to(cr, x + 7.0 / 3, y + 23.0 / 3);
  cairo_line_to(cr, x + 19.0 / 3, y + 35.0 / 3);
  cairo_line_to(cr, x + 41.0 / 3, y + 11.0 / 3);
  cairo_set_line_width(cr, 1.8);
  SetSourceColor(cr, color);
  cairo_stroke(cr);
}

// The check box of a topic at (x, y); k is the check box color, automatic when it follows the
// topic's border color.
void DrawCheckbox(cairo_t* cr, double x, double y, bool checked, TColor k, bool automatic, TColor stroke,
                  TColor background) {
  // A chosen color close to white would vanish on a white fill, so such a box is drawn white with
  // a gray border and kCheckOnWhite mark whether checked or not; an automatic color never takes
  // this branch.
  const bool nearWhite = !automatic && NearWhite(k);
  cairo_new_path(cr);
  AddRoundedRectangle(cr, x, y, kBoxSize, kBoxSize, 2);
  if (nearWhite) {
    FillAndStroke(cr, clWhite, kBoxGray, 1.5);
  } else if (checked) {
    FillAndStroke(cr, k, k, 1);
  } else {
    TColor border = automatic ? stroke : kBoxGray;
    // A border within 24 of the background would not show; for example kBoxGray on a 0xA0A0A0
    // background differs by 6, so the border becomes MarkOn(background) instead.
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
  // The check mark color at 100 percent; near white it is dark gray, otherwise white on darker
  // colors of luminance up to 0.75 and dark gray on lighter ones.
  const TColor e = nearWhite ? kDarkGray : (ColorLuminance(k) <= 0.75 ? clWhite : kDarkGray);
  cairo_new_path(cr);
  if (nearWhite) {
    // The pie is drawn in dark gray from here on, since a near-white pie would not show on the
    // white box.
    k = kDarkGray;
    if (mode == cbmRollUpProgress) {
      AddRoundedRectangle(cr, x, y, kBoxSize, kBoxSize, 2);
      FillAndStroke(cr, clWhite, kBoxGray, 1.5);
    }
    // The outline circle is drawn when the progress is complete, below 10, or in circle-only mode;
    // a rolled-up box between 10 and 99 shows only the box and the pie.
    if (p == 100 || p < 10 || mode == cbmProgress) {
      Circle(cr, cx, cy, 8);
      if (mode == cbmProgress) {
        SetSourceColor(cr, clWhite);
        cairo_fill_preserve(cr);
      }
      SetSourceColor(cr, kBoxGray);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
    }
  } else if (mode == cbmRollUpProgress) {
    AddRoundedRectangle(cr, x, y, kBoxSize, kBoxSize, 2);
    // The rolled-up box is filled solid in k; below 100 a background-filled circle is cut into it
    // for the pie, at 100 the box stays solid under the check mark.
    FillAndStroke(cr, k, k, 1.5);
    if (p != 100) {
      Circle(cr, cx, cy, 8);
      FillAndStroke(cr, background, k, 1.5);
    }
  } else {
    Circle(cr, cx, cy, 8);
    // A circle-only progress is filled in k only when complete, so the white or dark check mark
    // stands on it.
    FillAndStroke(cr, p == 100 ? k : background, k, 1.5);
  }
  // p arrives clamped to 0..100; at 0 neither a mark nor a pie is drawn.
  if (p >= 100) {
    CheckMark(cr, x, y, e);
  } else if (p >= 1) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - 6);
    // The pie runs clockwise from the top: p = 25 ends at angle 0, a quarter reaching the right
    // side; p = 50 ends at the bottom.
    cairo_arc(cr, cx, cy, 6, -kPi / 2, p / 100.0 * 2 * kPi - kPi / 2);
    cairo_close_path(cr);
    SetSourceColor(cr, k);
    cairo_fill(cr);
  }
  // A thin ring of radius 6.8 between the pie and the k-colored border keeps them apart; at 100 it
  // takes the mark color so it matches the check.
  if (mode == cbmRollUpProgress && !nearWhite) {
    Circle(cr, cx, cy, 6.8);
    SetSourceColor(cr, p >= 100 ? e : background);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
}

}  // namespace

// ---------------------------------------------------------------- topics

void TMindMapPainter::PaintTopic(const TMindMapNode& topic, bool hotPass) {
  // PaintTopicShape returns false for a topic outside the paint rectangle; the hot pass draws only
  // the highlight, so nothing else follows it.
  if (!PaintTopicShape(topic, hotPass) || hotPass) return;
  PaintTopicDecorations(topic);
  PaintTextLines(topic);
  if (topic.Collapsed() && topic.HasChildren() && !Has(poThumbnail)) PaintCollapseIndicator(topic);
  // The nested layouts keep no connector length of their own on a topic, so the connector line
  // inside a topic has nothing to draw.
  if (topic.AttachedCount() > 0) PaintAttached(topic);
}

void TMindMapPainter::PaintTopicDecorations(const TMindMapNode& topic) {
  const bool dimmed = IsDimmed(topic);
  // Thumbnails and scrolling ask the picture helpers for their quicker drawing.
  const bool fast = Has(poThumbnail) || Has(poScrolling);
  if (const TEmbeddedImage* image = topic.EmbeddedImage()) {
    const TIconPicture picture(*image);
    DrawEmbeddedPicture(m_cr, picture, image->ClipShape(), ImageRect(topic), dimmed, fast);
  }
  // Thumbnails keep the embedded picture but none of the smaller decorations below.
  if (Has(poThumbnail)) return;
  const TTopicLayoutState& s = topic.LayoutState();
  if (const TNodeIcon* icon = topic.Icon()) {
    const TIconPicture picture(*icon);
    const TFloatRect r = IconRect(topic);
    const TFloatPoint size = picture.GetSize();
    DrawImageSurface(m_cr, picture.GetSurface(), size.x, size.y, dimmed, r.left, r.top, fast);
  }
  // The label is skipped when its font would be smaller than one device unit at the current scale.
  if (m_map.AutoNumbering == anInside && !s.NumberText.empty() && s.NumberSize.x > 0 &&
      StyleManager().LabelData().FontSize() * m_scale >= 1)
    PaintLabel(s.NumberText, NumberRect(topic), Dimmed(RealOr(topic.EffectiveTextColor(), m_darkBackground), dimmed));

  const TCheckboxMode mode = topic.CheckboxMode();
  // The mark color is worked out only when a check box, progress box or link icon will use it.
  const bool needsMarkColor = mode != cbmNone || topic.Link();
  TColor mark = clBlack;
  bool automatic = true;
  TColor stroke = clBlack;
  if (needsMarkColor) {
    const TMindMapStyle& mapStyle = m_map.Style();
    automatic = mapStyle.IsCheckboxColorAutomatic();
    stroke = Dimmed(RealOr(topic.EffectiveStrokeColor(), m_darkBackground), dimmed);
    // An automatic mark follows the topic's border color, already dimmed; a chosen one is dimmed
    // here.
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

void TMindMapPainter::PaintCollapseIndicator(const TMindMapNode& topic) {
  const TFloatRect r = CollapseIndicatorRect(topic);
  if (!InPaintRect(r)) return;
  // The margin is 2 units, less for a tiny rectangle; a 12 by 12 rectangle gives d = 2 and a
  // circle radius of 4.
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
  SetSourceColor(m_cr, color);
  cairo_set_line_width(cr, 1);
  // Round joins soften the small triangle; the join goes back to miter afterwards because later
  // strokes on this context do not set it themselves.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
}

void TMindMapPainter::PaintHiddenBranchBox(const TMindMapNode& topic) {
  const TFloatRect r = HiddenBranchRect(topic);
  if (!InPaintRect(r)) return;
  // The box is inset by up to 4 units per side; a 16 by 16 rectangle gives an 8 by 8 box, and the
  // plus sign's arms reach 60 percent of half the box.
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
  SetSourceColor(m_cr, color);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// ---------------------------------------------------------------- attached elements

void TMindMapPainter::PaintAttached(const TCompositeElement& owner) {
  // Only free texts and pictures are drawn; other attached kinds are passed over.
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
  if (!text.IsVisible() || text.Text().empty()) return;
  const TFreeTextLayoutState& s = text.LayoutState();
  const TFloatPoint p = text.GetPosition();
  // The layout size is centred on the text's position, and the rest of the text is skipped when
  // this box is outside the paint rectangle.
  const TFloatRect box{p.x - s.Size.x / 2, p.y - s.Size.y / 2, s.Size.x, s.Size.y};
  if (!InPaintRect(box)) return;
  const TTextStyle& style = text.Style();
  const bool dimmed = IsDimmed(text);
  if (const TColor fill = style.FillColor(); IsRealColor(fill)) {
    cairo_new_path(m_cr);
    AddRoundedRectangle(m_cr, box.left, box.top, box.width, box.height, 2);
    SetSourceColor(m_cr, Dimmed(fill, dimmed));
    cairo_fill(m_cr);
  }
  TPangoMindNodeStyleData& role = StyleManager().TextData();
  const TPangoMindNodeStyleData* font = &role;
  bool underline = false, strikeOut = false;
  // Underline and strike-out are taken from the style only when it assigns a font; otherwise the
  // text role's font is used with neither.
  if (style.IsValueAssigned(tsvFont)) {
    const TFontStyles bits = style.FontStyle();
    const TFontStyleFlags flags = TFontStyleFlags::FromBits(bits);
    underline = flags.underline;
    strikeOut = flags.strikeOut;
    font = &AssignedFont(role, 3, bits, style.FontScale());
  }
  TStyleAlignment alignment = style.Alignment();
  if (alignment == saAuto) {
    // An automatic alignment follows the owner topic when the text is nested in one; the cast
    // yields null for any other owner, and then the text is centred.
    const auto* owner = text.Nested() ? dynamic_cast<const TMindMapNode*>(text.Owner()) : nullptr;
    alignment = owner ? EffectiveAlignment(*owner) : saCenter;
  }
  // The display text is the stored one without its markup (free texts keep no copy of it); a
  // plain text is shown as stored.
  std::string filtered;
  // The filtered text lives in this function so the string view below stays valid through
  // PaintTextLines.
  if (text.TextFormat() != TTextFormat::Plain) filtered = DisplayText(text.Text(), text.TextFormat());
  const std::string_view display = text.TextFormat() == TTextFormat::Plain ? text.Text() : filtered;
  PaintTextLines(display, FreeTextRect(text), *font, alignment,
                 Dimmed(RealOr(style.TextColor(), m_darkBackground), dimmed), underline, strikeOut);
}

void TMindMapPainter::PaintFreePicture(const TMindMapImage& picture) {
  if (!picture.IsVisible()) return;
  const TFloatRect bounds = picture.GetBounds();
  if (!InPaintRect(bounds)) return;
  const TFreePictureFit fit = FitFreePicture(picture);
  DrawFreePicture(m_cr, fit, picture.ClipShape(), bounds, IsDimmed(picture), Has(poThumbnail) || Has(poScrolling));
  // The selection frame is told whether more than one element is selected.
  if (Interactive() && picture.Selected()) DrawPictureSelectionFrame(m_cr, bounds, m_map.Selection().size() > 1);
}

}  // namespace mv
