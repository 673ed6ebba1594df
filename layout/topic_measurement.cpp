/*
 * Computes each topic's layout state from its pending change flags: font signature, line box, text
 * extent, outline number and date label, then the box size with shape padding and style minimums.
 * RunRecalculation adds later change kinds as it goes: font implies text, and text, numbering,
 * shape and date imply a new box, which MeasureBox builds from the stored part sizes.
 * RecalculateAll measures changed free texts first, then drains the map's measure queue in up to
 * four rounds, and sets aside hidden topics that only need a box until a layout is due. The
 * rectangle functions place each part relative to the topic's position from those same stored
 * sizes, and HitZone tests them in a fixed priority. TOutlineNumbering counts sibling places once
 * per parent for a whole pass.
 */
#include "layout/topic_measurement.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "base/cancel_token.h"
#include "layout/map_layouter.h"
#include "model/mind_map.h"
#include "images/icon_pictures.h"
#include "styles/manager/style_manager.h"
#include "styles/elements/node_style.h"
#include "styles/elements/relation_style.h"
#include "styles/elements/text_style.h"
#include "layout/wrap/element_text_metrics.h"
#include "text/core/text_formats.h"

namespace mv {

namespace {

// tan 30°: the diamond padding uses it to turn content height into the width of the slanted sides
// and back.
constexpr double kTan30 = 0.5773502691896257;
constexpr double kCheckboxSize = 16;
constexpr double kCheckboxPart = 23;  // box and gap
// The voice memo symbol is 16 square and takes 21 of the row, gap included.
constexpr double kVoiceMemoSize = 16;
constexpr double kVoiceMemoPart = 21;
// Gap after the number, icon and link icon in the content row.
constexpr double kItemGap = 5;

// A number takes room only once it has been measured with a positive width; the numbering step
// sets the width to 0 when numbering stops.
bool HasInsideNumber(const TMindMapNode& t) {
  return t.Map() && t.Map()->AutoNumbering == anInside && t.LayoutState().NumberSize.x > 0;
}

bool HasRowItems(const TMindMapNode& t) {
  return t.Icon() || !t.VoiceMemo().empty() || t.CheckboxMode() != cbmNone || t.Link() || HasInsideNumber(t);
}

// A picture with no text and no row items stands alone, so the gap between picture and row is
// dropped in MeasureBox, TextRect and ImageRect.
bool IsImageOnly(const TMindMapNode& t) {
  return t.EmbeddedImage() && t.Text().empty() && !HasRowItems(t);
}

bool HasNestedTexts(const TMindMapNode& t) {
  return t.LayoutState().NestedSize.y > 0;
}

// The role and font a topic's text is measured in, as one number: a change of it means the text
// must be measured again even when only the style reported a change.
std::uint32_t FontSignature(const TMindMapNode& t) {
  const TNodeStyle& style = t.Style();
  // Levels are clamped into 0..2, so every level from 2 down shares one role.
  const int role = std::min(std::max(style.Level(), 0), 2);
  if (!style.IsValueAssigned(nsvFont)) return static_cast<std::uint32_t>(role);
  const auto scale = static_cast<std::uint32_t>(std::lround(style.FontScale() * 10));
  // Role in bits 0-1, bit 2 marks an own font, style flags from bit 3, scale in tenths from bit 8:
  // role 1, style 2, scale 1.5 gives 1|4|16|3840 = 3861.
  return static_cast<std::uint32_t>(role) | 4u | (static_cast<std::uint32_t>(style.FontStyle()) << 3) | (scale << 8);
}

bool TopicFontItalic(TStyleManager& manager, const TMindMapNode& t) {
  const TNodeStyle& style = t.Style();
  // An own font decides italics by its flags; otherwise the topic's role does.
  if (style.IsValueAssigned(nsvFont)) return TFontStyleFlags::FromBits(style.FontStyle()).italic;
  return TopicRole(manager, t).Italic();
}

// A date as days since 1899-12-30, as a short date in the user's date format.
std::string ShortDateText(double days) {
  GDate* base = g_date_new_dmy(30, G_DATE_DECEMBER, 1899);
  // Days are floored, so a time within a day counts as that day: 2.75 gives day 2, 1900-01-01.
  const double whole = std::floor(days);
  std::string text;
  // Days outside these bounds, or a Julian day below 1, give empty text.
  if (whole > -693000 && whole < 2900000) {
    const auto julian = static_cast<guint32>(static_cast<double>(g_date_get_julian(base)) + whole);
    if (julian >= 1) {
      GDate* date = g_date_new_julian(julian);
      char buffer[64];
      // "%x" is the locale's date format; strftime returns 0 when it fails, which leaves the text
      // empty.
      const gsize n = g_date_strftime(buffer, sizeof buffer, "%x", date);
      text.assign(buffer, n);
      g_date_free(date);
    }
  }
  g_date_free(base);
  return text;
}

TFloatRect CenteredRect(TFloatPoint c, double w, double h) {
  return {c.x - w / 2, c.y - h / 2, w, h};
}

bool Contains(const TFloatRect& r, TFloatPoint p) {
  // Edges count as inside.
  return p.x >= r.left && p.x <= r.Right() && p.y >= r.top && p.y <= r.Bottom();
}

// The box of the topic from the measured content row, picture, date and nested texts.
void MeasureBox(TMindMapNode& t) {
  auto& s = t.LayoutState();
  const TNodeStyle& style = t.Style();
  // Content row.
  double cw = s.TextExtent.x;
  double ch = s.TextExtent.y;
  if (HasInsideNumber(t)) {
    cw += s.NumberSize.x + kItemGap;
    ch = std::max(ch, s.NumberSize.y);
  }
  if (t.CheckboxMode() != cbmNone) {
    cw += kCheckboxPart;
    ch = std::max(ch, kCheckboxSize);
  }
  // The icon size is stored for IconRect and TextRect and set to zero without an icon, so they
  // never read an old one.
  s.IconSize = t.Icon() ? TIconPicture(*t.Icon()).GetSize() : TFloatPoint{};
  if (t.Icon()) {
    cw += s.IconSize.x + kItemGap;
    ch = std::max(ch, s.IconSize.y);
  }
  s.LinkIconSize = t.Link() ? TIconPicture(*t.Link()).GetSize() : TFloatPoint{};
  if (t.Link()) {
    cw += s.LinkIconSize.x + kItemGap;
    ch = std::max(ch, s.LinkIconSize.y);
  }
  if (!t.VoiceMemo().empty()) {
    cw += kVoiceMemoPart;
    ch = std::max(ch, kVoiceMemoSize);
  }
  // Row height before anything is stacked below; PlaceNestedTexts, DateRect and ImageRect read it.
  s.RowHeight = ch;

  // Nested free texts.
  double nestedWidth = 0;
  double nestedHeight = 0;
  int nestedCount = 0;
  // Only attached texts marked nested count; their sizes come from RecalculateText, which
  // RecalculateAll runs before topics when texts changed.
  for (int i = 0; i < t.AttachedCount(); ++i) {
    const auto* text = dynamic_cast<const TMindMapText*>(&t.AttachedElements(i));
    if (!text || !text->Nested()) continue;
    nestedWidth = std::max(nestedWidth, text->LayoutState().Size.x);
    nestedHeight += text->LayoutState().Size.y;
    ++nestedCount;
  }
  // 10 above the stack and 3 between texts: heights 20 and 30 give 63.
  if (nestedCount > 0) nestedHeight += 10 + 3.0 * (nestedCount - 1);
  s.NestedSize = {nestedWidth, nestedHeight};
  if (s.NestedSize.y > 0) {
    cw = std::max(cw, s.NestedSize.x);
    ch += s.NestedSize.y;
  }

  // Embedded picture.
  const bool imageOnly = IsImageOnly(t);
  s.PictureSize = t.EmbeddedImage() ? TIconPicture(*t.EmbeddedImage()).GetSize() : TFloatPoint{};
  if (t.EmbeddedImage()) {
    // The 4-unit gap under the picture is left out only when the picture stands entirely alone.
    if (!(imageOnly && !t.HasDate() && s.NestedSize.y <= 0)) ch += 4;
    ch += s.PictureSize.y;
    cw = std::max(cw, s.PictureSize.x);
  }

  // Date label.
  if (t.HasDate()) {
    cw = std::max(cw, s.DateSize.x);
    ch += s.DateSize.y + (imageOnly ? 0 : 4);
  }

  // Padding by shape.
  const double lineHeight = s.LineBox.y;
  // Padding is 16 plus the larger of 0.6 line heights and 5: with line height 20, cw + 28.
  double w = cw + 16 + std::max(0.6 * lineHeight, 5.0);
  double h = ch + 16;
  // Every box but a text-less picture without nested texts gets 0.41 line heights more.
  if (!(t.EmbeddedImage() && t.Text().empty() && s.NestedSize.y <= 0)) h += 0.41 * lineHeight;
  // Shape is the border style stored by RunRecalculation; 255 means never measured.
  switch (static_cast<TNodeBorderStyle>(s.Shape)) {
    case sbsRoundRect:
    case sbsDropRoundRect:
      w += 3;
      break;
    case sbsHalfRound:
      w += s.HalfRoundRadius * 2 / 3;
      break;
    case sbsEllipse:
      // The ellipse recomputes its height from the content height, not from the padded height.
      w = w * 1.3 + 4;
      h = 1.41 * ch + 16 + 0.4 * lineHeight;
      break;
    case sbsCircle:
      // The circle's width is the content diagonal: 60×80 content gives 100 + 16 = 116.
      w = std::sqrt(cw * cw + ch * ch) + 16;
      h = w + 0.4 * lineHeight;
      break;
    case sbsDiamond:
      w = (ch + 4) / kTan30 + cw + 8;
      h = w * kTan30 + 0.4 * lineHeight;
      break;
    case sbsCloud:
      w = (cw + 16) * 183 / 137;
      h = (ch + 16) * 52 / 35;
      break;
    case sbsRightArrow:
    case sbsLeftArrow:
    case sbsParallelogram: {
      // Each end gets a quarter of the box height, or of the style's minimum height when that is
      // larger: h = 40 widens w by 20.
      double arrow = h;
      if (style.MinHeight() > 1) arrow = std::max(arrow, style.MinHeight());
      s.ArrowLength = arrow / 4;
      w += 2 * s.ArrowLength;
      break;
    }
    case sbsNone:
      // An underlined topic replaces all other padding, line-height extras included.
      w = cw + 8;
      h = ch + 5;
      break;
    case sbsRectangle:
    default:
      break;
  }
  // Half the horizontal padding; TextRect and PlaceNestedTexts use it as the inner margin.
  s.ContentInset = (w - cw) / 2;
  s.NaturalSize = {w, h};
  // Minimums are the topic's own style values, whose changes measure the box again: kept here so
  // that a layout pass need not look at 100,000 styles.
  s.MinimizedSize = ApplyMinimums(t, s.NaturalSize);
  t.SetSize(s.MinimizedSize);
  // Nested widths depend on the final size, so they are placed after SetSize.
  PlaceNestedTexts(t);
  if (t.Map()) t.Map()->SetLayoutNeeded(true);
}

// kinds is a bit set; each stage may add later kinds, so the order font, text, numbering, shape,
// date, box matters.
void RunRecalculation(TMindMapNode& t, std::uint8_t kinds, TOutlineNumbering& numbering) {
  auto& s = t.LayoutState();
  TStyleManager& manager = StyleManager();
  // The measurer is created at most once per call, and only when the font or a non-empty text
  // needs it.
  std::unique_ptr<TRoleTextMeasurer> measurer;
  auto getMeasurer = [&]() -> TRoleTextMeasurer& {
    if (!measurer) measurer = TopicMeasurer(manager, t);
    return *measurer;
  };
  auto setLineBox = [&](double lineHeight) {
    if (s.LineBox.x == lineHeight && s.LineBox.y == lineHeight) return;
    s.LineBox = {lineHeight, lineHeight};
    s.HalfRoundRadius = (lineHeight * 1.41 + 16) / 2;
  };

  // A style change may have moved the topic to another role or font.
  const std::uint32_t signature = FontSignature(t);
  // Shape 255 marks a topic never measured, which forces the full chain.
  if (signature != s.FontSignature || s.Shape == 255) kinds |= nckFont;
  s.FontSignature = signature;

  if (kinds & nckFont) {
    setLineBox(getMeasurer().LineHeight());
    // A new font changes every text measure, so the text is measured again.
    kinds |= nckText;
  }
  if (kinds & nckText) {
    if (!t.Text().empty()) {
      TRoleTextMeasurer& m = getMeasurer();
      // The measurer adds the italic allowance to the width already.
      const TTextExtent extent = MeasureTextExtent(m, t.PlainText());
      const double lineHeight = m.LineHeight();
      setLineBox(lineHeight);
      s.ItalicAllowance = TopicFontItalic(manager, t) ? lineHeight / 6 : 0;
      // The extent is at least one line square, so very short text keeps a readable box.
      s.TextExtent = {std::max(extent.width, lineHeight), std::max(extent.height, lineHeight)};
    }
    kinds |= nckLayout;
  }
  // Empty text takes a blank the size of one line, so the box keeps one line's height.
  if (t.Text().empty()) {
    s.TextExtent = s.LineBox;
    s.ItalicAllowance = 0;
  }
  // A text-less picture or date drops even that blank.
  if ((t.EmbeddedImage() || t.HasDate()) && t.Text().empty()) s.TextExtent = {};

  if (kinds & nckNumbering) {
    const TMindMap* map = t.Map();
    // The central theme is numbered only when the map has several.
    const bool numbered = map && map->AutoNumbering != anDisabled && (t.Parent() || map->CentralThemes().size() > 1);
    if (numbered) {
      s.NumberText = numbering.Number(t);
      const TTextExtent extent = manager.LabelData().Measure(s.NumberText);
      // Two units wider than the label, at least 16: a label 10 wide gives 16, one 30 wide gives
      // 32.
      s.NumberSize = {std::max(extent.width + 2, 16.0), extent.height};
    } else {
      s.NumberText.clear();
      // Clearing the width is enough: HasInsideNumber tests only the width.
      s.NumberSize.x = 0;
    }
    kinds |= nckLayout;
  }

  // The shape is compared on every call, so a border change rebuilds the box even without a layout
  // flag.
  const auto shape = static_cast<std::uint8_t>(t.Style().BorderStyle());
  if (shape != s.Shape) {
    s.Shape = shape;
    kinds |= nckLayout;
  }
  // The anchor inset is recomputed whatever kinds are pending.
  s.AnchorInset = ComputeAnchorInset(t);

  if (kinds & nckDate) {
    if (t.HasDate()) {
      s.DateText = ShortDateText(t.Date());
      const TTextExtent extent = manager.LabelData().Measure(s.DateText);
      // The extra height is the square for the date symbol at its left, which HitZone tests; 4 is
      // a margin.
      s.DateSize = {extent.width + 4 + extent.height, extent.height};
    } else {
      s.DateText.clear();
      s.DateSize = {};
    }
    kinds |= nckLayout;
  }

  if (kinds & nckLayout) MeasureBox(t);
}

}  // namespace

void Recalculate(TMindMapNode& topic) {
  // A fresh numbering counts siblings again for this one topic; RecalculateAll shares one across
  // its pass.
  TOutlineNumbering numbering;
  RecalculateWith(topic, numbering);
}

void RecalculateWith(TMindMapNode& topic, TOutlineNumbering& numbering) {
  auto& s = topic.LayoutState();
  // Skips loading topics, a recalculation already running for this topic, and topics with nothing
  // pending.
  if (topic.Loading() || s.Recalculating || topic.ChangeFlags() == 0) return;
  s.Recalculating = true;
  const std::uint8_t kinds = topic.ChangeFlags();
  try {
    RunRecalculation(topic, kinds, numbering);
  } catch (...) {
    topic.ClearChangeFlags();
    s.Recalculating = false;
    throw;
  }
  topic.ClearChangeFlags();
  s.Recalculating = false;
}

void RecalculateText(TMindMapText& text) {
  auto& s = text.LayoutState();
  // Runs only for a pending change, and never re-entrantly.
  if (!s.ChangePending || s.Recalculating) return;
  s.Recalculating = true;
  try {
    const auto measurer = FreeTextMeasurer(StyleManager(), text);
    const double lineHeight = measurer->LineHeight();
    // The measurer adds the italic allowance to the width.
    const TTextExtent extent = MeasureTextExtent(*measurer, DisplayText(text.Text(), text.TextFormat()));
    s.LineBox = {lineHeight, lineHeight};
    s.TextExtent = {std::max(extent.width, lineHeight), std::max(extent.height, lineHeight)};
    s.Size = {std::max(s.TextExtent.x + 6 + lineHeight / 4, 24.0), std::max(s.TextExtent.y + 6, 24.0)};
    // The unstretched width; PlaceNestedTexts may widen Size.x to the topic's inner width but
    // never below this.
    s.NaturalWidth = s.Size.x;
  } catch (...) {
    s.Recalculating = false;
    s.ChangePending = false;
    throw;
  }
  s.Recalculating = false;
  s.ChangePending = false;
  // A nested text's size changes its owner's box, so the owner is flagged for layout.
  if (auto* owner = dynamic_cast<TMindMapNode*>(text.Owner()); owner && text.Nested()) owner->NotifyChange(nckLayout);
  if (text.Map()) text.Map()->SetLayoutNeeded(true);
}

bool RecalculateAll(TMindMap& map) {
  auto recalculateTexts = [](TCompositeElement& owner) {
    for (int i = 0; i < owner.AttachedCount(); ++i)
      if (auto* text = dynamic_cast<TMindMapText*>(&owner.AttachedElements(i))) RecalculateText(*text);
  };
  // Free texts are looked at only when one changed: most updates concern topics alone.
  const bool texts = map.FreeTextsChanged();
  if (texts) {
    // Texts hang on topics and on the relations to their parents; CancelPoint lets a long pass be
    // stopped between topics.
    for (const auto& topic : map.Topics()) {
      CancelPoint();
      if (topic->AttachedCount() > 0) recalculateTexts(*topic);
      if (topic->ParentRelation().AttachedCount() > 0) recalculateTexts(topic->ParentRelation());
    }
  }
  bool pending = texts;
  TOutlineNumbering numbering;
  // A box that is not shown is worked out when it is shown again: collapsing a branch of 35,000
  // topics need not size them all. Such topics wait until the next layout, since only a layout
  // (expanding, showing) can show them; until then an update does not look at them again.
  std::vector<TMindMapNode*> queue;
  // Taking the queue leaves the map's queue empty, so topics that report changes while measuring
  // collect there for the next round.
  queue.swap(map.MeasureQueue());
  // Waiting hidden topics come back only when a layout is due, since only a layout can show them.
  if (map.LayoutNeeded()) {
    queue.insert(queue.end(), map.MeasureWaiting().begin(), map.MeasureWaiting().end());
    map.MeasureWaiting().clear();
  }
  // Measuring may report changes of other topics; they are measured in the same update (a few
  // rounds at most, so that a topic that keeps reporting cannot hold the update).
  for (int round = 0; round < 4 && !queue.empty(); ++round) {
    std::size_t i = 0;
    try {
      for (; i < queue.size(); ++i) {
        CancelPoint();
        TMindMapNode* topic = queue[i];
        const std::uint8_t flags = topic->ChangeFlags();
        if (flags == 0) continue;
        // Measured now when visible, when more than the box is pending, or when never measured;
        // hidden topics needing only a box wait.
        if (topic->Visible() || flags != nckLayout || topic->LayoutState().Shape == 255) {
          RecalculateWith(*topic, numbering);
          pending = true;
        } else {
          map.SetLayoutNeeded(true);  // not sized while hidden, but the branches around it change
          map.MeasureWaiting().push_back(topic);
        }
      }
    } catch (...) {
      // What was not reached stays queued for the next update.
      map.MeasureQueue().insert(map.MeasureQueue().begin(), queue.begin() + static_cast<std::ptrdiff_t>(i),
                                queue.end());
      throw;
    }
    queue.clear();
    queue.swap(map.MeasureQueue());
  }
  // What is still queued after four rounds stays for the next update.
  map.MeasureQueue().insert(map.MeasureQueue().end(), queue.begin(), queue.end());
  // Texts on cross links are measured after all topics.
  if (texts)
    for (const auto& link : map.CrossLinks())
      if (link->AttachedCount() > 0) recalculateTexts(*link);
  // Only now: a measurement that fails leaves the mark for the texts it did not reach.
  map.SetFreeTextsChanged(false);
  return pending;
}

TFloatPoint NaturalSize(const TMindMapNode& topic) {
  return topic.LayoutState().NaturalSize;
}

TFloatPoint ApplyMinimums(const TMindMapNode& topic, TFloatPoint size) {
  const TNodeStyle& style = topic.Style();
  // A minimum of 1 or less means none.
  if (style.MinWidth() > 1) size.x = std::max(size.x, style.MinWidth());
  if (style.MinHeight() > 1) size.y = std::max(size.y, style.MinHeight());
  // A circle takes the larger side both ways: 116×126 becomes 126×126.
  if (topic.LayoutState().Shape == sbsCircle) size.x = size.y = std::max(size.x, size.y);
  return size;
}

void ResetSize(TMindMapNode& topic) {
  // A topic that was never measured keeps the size it was made with.
  const auto& s = topic.LayoutState();
  // Shape 255 marks a topic never measured.
  if (s.Shape == 255) return;
  // Restores the measured size, dropping any size set since.
  topic.SetSize(s.MinimizedSize);
  if (s.NestedSize.y > 0) PlaceNestedTexts(topic);
}

void PlaceNestedTexts(TMindMapNode& topic) {
  const auto& s = topic.LayoutState();
  if (s.NestedSize.y <= 0) return;
  // Offsets are relative to the topic's centre: the stack starts half its height above the row
  // centre and moves down for a picture above and a date below.
  double top = s.RowHeight / 2 - s.NestedSize.y / 2;
  if (topic.EmbeddedImage()) top += (s.PictureSize.y + 4) / 2;
  if (topic.HasDate()) top += (s.DateSize.y + 4) / 2;
  double y = top + 10;
  for (int i = 0; i < topic.AttachedCount(); ++i) {
    auto* text = dynamic_cast<TMindMapText*>(&topic.AttachedElements(i));
    if (!text || !text->Nested()) continue;
    auto& ts = text->LayoutState();
    // Each nested text spans the inner width, or its natural width when that is larger.
    ts.Size.x = std::max(ts.NaturalWidth, topic.Size().x - 2 * s.ContentInset);
    text->SetOffset({0, y + ts.Size.y / 2});
    // The 3 between texts matches the gap MeasureBox added.
    y += ts.Size.y + 3;
  }
}

TStyleAlignment EffectiveAlignment(const TMindMapNode& topic) {
  const TStyleAlignment own = topic.Style().Alignment();
  if (own != saAuto) return own;
  switch (topic.LayoutState().GrowthDirection) {
    case gdRight:
      return saLeft;
    case gdLeft:
      return saRight;
    default:
      return saCenter;
  }
}

TFloatRect TextRect(const TMindMapNode& topic) {
  const auto& s = topic.LayoutState();
  const TFloatPoint loc = topic.GetPosition();
  const TFloatPoint size = topic.Size();
  const TStyleAlignment alignment = EffectiveAlignment(topic);
  // Items left of the text: check box, number and icon, each with its gap.
  const double left = (topic.CheckboxMode() != cbmNone ? kCheckboxPart : 0) +
                      (HasInsideNumber(topic) ? s.NumberSize.x + kItemGap : 0) +
                      (topic.Icon() ? s.IconSize.x + kItemGap : 0);
  const double right = (topic.Link() ? s.LinkIconSize.x + kItemGap : 0) + (topic.VoiceMemo().empty() ? 0 : kVoiceMemoPart);
  double x = 0;
  switch (alignment) {
    case saLeft:
      x = loc.x - size.x / 2 + s.ContentInset + left;
      break;
    case saRight:
      x = loc.x + size.x / 2 - s.ContentInset - s.TextExtent.x - right;
      break;
    default:
      // Centred text moves by half the difference between the items on its two sides.
      x = loc.x - s.TextExtent.x / 2 + (left - right) / 2;
      break;
  }
  // The allowance widens italic text; right-aligned text moves by all of it, other text by half.
  if (s.ItalicAllowance > 0) x -= alignment == saRight ? s.ItalicAllowance : s.ItalicAllowance / 2;
  double y = loc.y - s.TextExtent.y / 2;
  // A picture above pushes the text down, a date or nested texts below push it up.
  if (topic.EmbeddedImage()) y += s.PictureSize.y / 2 + (IsImageOnly(topic) ? 0 : 2);
  if (topic.HasDate()) y -= (s.DateSize.y + 4) / 2;
  if (HasNestedTexts(topic)) y -= s.NestedSize.y / 2;
  return {x, y, s.TextExtent.x, s.TextExtent.y};
}

namespace {

double TextCenterY(const TFloatRect& text) {
  return text.top + text.height / 2;
}

double NumberPart(const TMindMapNode& topic) {
  return HasInsideNumber(topic) ? topic.LayoutState().NumberSize.x + kItemGap : 0;
}

}  // namespace

TFloatRect NumberRect(const TMindMapNode& topic) {
  const auto& s = topic.LayoutState();
  const TFloatRect text = TextRect(topic);
  // The number sits right before the text, centred on the text's middle.
  return {text.left - (s.NumberSize.x + kItemGap), TextCenterY(text) - s.NumberSize.y / 2, s.NumberSize.x,
          s.NumberSize.y};
}

TFloatRect CheckboxRect(const TMindMapNode& topic) {
  const TFloatRect text = TextRect(topic);
  return {text.left - kCheckboxPart - NumberPart(topic), TextCenterY(text) - kCheckboxSize / 2, kCheckboxSize,
          kCheckboxSize};
}

TFloatRect IconRect(const TMindMapNode& topic) {
  const auto& s = topic.LayoutState();
  const TFloatRect text = TextRect(topic);
  const double checkbox = topic.CheckboxMode() != cbmNone ? kCheckboxPart : 0;
  // From the left: icon, check box, number, then the text.
  return {text.left - NumberPart(topic) - checkbox - (s.IconSize.x + kItemGap), TextCenterY(text) - s.IconSize.y / 2,
          s.IconSize.x, s.IconSize.y};
}

TFloatRect LinkIconRect(const TMindMapNode& topic) {
  const auto& s = topic.LayoutState();
  const TFloatRect text = TextRect(topic);
  return {text.Right() + kItemGap, TextCenterY(text) - s.LinkIconSize.y / 2, s.LinkIconSize.x, s.LinkIconSize.y};
}

TFloatRect VoiceMemoRect(const TMindMapNode& topic) {
  const auto& s = topic.LayoutState();
  const TFloatRect text = TextRect(topic);
  const double link = topic.Link() ? s.LinkIconSize.x + kItemGap : 0;
  // Right of the text: link icon, then voice memo.
  return {text.Right() + kItemGap + link, TextCenterY(text) - kVoiceMemoSize / 2, kVoiceMemoSize, kVoiceMemoSize};
}

TFloatRect DateRect(const TMindMapNode& topic) {
  const auto& s = topic.LayoutState();
  const TFloatPoint loc = topic.GetPosition();
  double y = loc.y - s.DateSize.y / 2;
  // The date sits below the row, and lower still when a picture is on top.
  if (s.RowHeight > 0) y += (s.RowHeight + 4) / 2;
  if (topic.EmbeddedImage()) y += (s.PictureSize.y + 4) / 2;
  if (HasNestedTexts(topic)) y -= s.NestedSize.y / 2;
  return {loc.x - s.DateSize.x / 2, y, s.DateSize.x, s.DateSize.y};
}

TFloatRect ImageRect(const TMindMapNode& topic) {
  const auto& s = topic.LayoutState();
  if (!topic.EmbeddedImage()) {
    const TFloatRect text = TextRect(topic);
    // Without a picture, an empty rectangle at the text's top-left.
    return {text.left, text.top, 0, 0};
  }
  const TFloatPoint loc = topic.GetPosition();
  const double row = IsImageOnly(topic) ? 0 : s.RowHeight;
  double y = loc.y - s.PictureSize.y / 2;
  // A picture moves up by half of whatever is stacked below it.
  if (row > 0 || topic.HasDate() || HasNestedTexts(topic)) y -= (row + 4) / 2;
  if (topic.HasDate()) y -= s.DateSize.y / 2 + (row > 0 ? 2 : 0);
  if (HasNestedTexts(topic)) y -= s.NestedSize.y / 2;
  return {loc.x - s.PictureSize.x / 2, y, s.PictureSize.x, s.PictureSize.y};
}

namespace {

// 1 when the topic lies right of its parent (the parent side is to its left), else -1.
double SideSign(const TMindMapNode& topic) {
  const std::uint8_t flags = topic.LayoutState().SideFlags;
  if (flags & sfRight) return 1;
  if (flags & sfLeft) return -1;
  // Without side flags, the side follows the parent's position; a root counts as right.
  return topic.Parent() && topic.Parent()->GetPosition().x > topic.GetPosition().x ? -1 : 1;
}

}  // namespace

TFloatRect CollapseIndicatorRect(const TMindMapNode& topic) {
  const TFloatPoint loc = topic.GetPosition();
  const double s = SideSign(topic);
  // The centre lies 8 beyond the box edge towards the parent: width 100 on the right side gives
  // loc.x − 58.
  return CenteredRect({loc.x - s * (topic.Size().x + 16) / 2, loc.y}, 16, 16);
}

TFloatRect HiddenBranchRect(const TMindMapNode& topic) {
  // At the end of the line from the parent, which the layout lets end 8 units beyond the near
  // edge of the hidden topic's box.
  return CenteredRect(topic.ParentRelation().Path().Points[3], 16, 16);
}

TFloatRect FreeTextRect(const TMindMapText& text) {
  const auto& s = text.LayoutState();
  const TFloatPoint p = text.GetPosition();
  TFloatRect r = CenteredRect(p, s.TextExtent.x, s.TextExtent.y);
  if (!text.Nested()) return r;
  TStyleAlignment alignment = text.Style().Alignment();
  if (alignment == saAuto) {
    const auto* owner = dynamic_cast<const TMindMapNode*>(text.Owner());
    alignment = owner ? EffectiveAlignment(*owner) : saCenter;
  }
  // A stretched nested text keeps its text at the side of its alignment by half the stretch.
  const double shift = (s.Size.x - s.NaturalWidth) / 2;
  if (alignment == saLeft) r.left -= shift;
  if (alignment == saRight) r.left += shift;
  return r;
}

THitZone HitZone(const TMindMapNode& topic, TFloatPoint p) {
  // Parts are tested in a fixed order; a point in none of them hits the body.
  if (!Contains(topic.GetBounds(), p)) return hzNone;
  if (topic.CheckboxMode() != cbmNone && Contains(CheckboxRect(topic), p)) return hzCheckbox;
  if (topic.Icon() && Contains(IconRect(topic), p)) return hzIcon;
  if (topic.Link() && Contains(LinkIconRect(topic), p)) return hzLink;
  if (!topic.VoiceMemo().empty() && Contains(VoiceMemoRect(topic), p)) return hzVoiceMemo;
  if (topic.EmbeddedImage() && Contains(ImageRect(topic), p)) return hzPicture;
  if (topic.HasDate()) {
    const TFloatRect date = DateRect(topic);
    if (Contains(date, p)) {
      // The symbol is the square at the left of the date, as wide as it is high, as reserved by
      // RunRecalculation.
      const TFloatRect symbol{date.left, date.top, date.height, date.height};
      return Contains(symbol, p) ? hzDateSymbol : hzDate;
    }
  }
  return hzBody;
}

int TOutlineNumbering::PlaceOf(const TMindMapNode& topic) {
  const TMindMapNode* parent = topic.Parent();
  const TMindMap* map = topic.Map();
  // Central themes have no parent, so the map stands as their shared owner.
  const void* owner = parent ? static_cast<const void*>(parent) : static_cast<const void*>(map);
  // Each owner's children are numbered once, 1-based, on the first request; later siblings are
  // looked up.
  if (m_counted.insert(owner).second) {
    const std::vector<TMindMapNode*>* siblings = parent ? &parent->Children() : map ? &map->CentralThemes() : nullptr;
    if (siblings)
      for (std::size_t i = 0; i < siblings->size(); ++i) m_places.emplace((*siblings)[i], static_cast<int>(i) + 1);
  }
  const auto it = m_places.find(&topic);
  // A topic missing from its owner's list counts as 1.
  return it != m_places.end() ? it->second : 1;
}

std::string TOutlineNumbering::Number(const TMindMapNode& topic) {
  const TMindMap* map = topic.Map();
  const bool themesCount = map && map->CentralThemes().size() > 1;
  std::vector<int> places;
  bool cut = false;
  // Walks up to the root, counting central themes only when the map has several: the third child
  // of a single theme's second child gets "2.3".
  for (const TMindMapNode* t = &topic; t && (t->Parent() || themesCount); t = t->Parent()) {
    // Past the cap the walk stops, keeping the innermost levels.
    if (static_cast<int>(places.size()) == kMaxNumberLevels) {
      cut = true;
      break;
    }
    places.push_back(PlaceOf(*t));
  }
  // "…" marks levels cut off.
  std::string text = cut ? "\u2026" : "";
  for (auto it = places.rbegin(); it != places.rend(); ++it) {
    if (it != places.rbegin()) text += '.';
    text += std::to_string(*it);
  }
  return text;
}

std::string OutlineNumber(const TMindMapNode& topic) {
  // A numbering of its own, so sibling places are counted again on each call.
  return TOutlineNumbering().Number(topic);
}

}  // namespace mv
