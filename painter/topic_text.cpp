// Texts of topics and free texts: the assigned fonts of a pass, lines stacked in their rectangle
// and placed by the alignment, bars where the text is too small to read, slices of very long
// lines, and numbering labels.
#include <algorithm>
#include <cmath>

#include "layout/topic_measurement.h"
#include "layout/wrap/element_text_metrics.h"
#include "model/mind_map_node.h"
#include "painter/map_painter.h"
#include "painter/topic_drawing.h"
#include "styles/elements/node_style.h"
#include "styles/manager/style_manager.h"

namespace mv {

namespace {

// Text smaller than this many pixels is drawn as bars (thumbnails: the second value).
constexpr double kMinTextPixels = 0.7;
constexpr double kMinThumbnailTextPixels = 1.5;
// Longer lines are laid out only where they can be seen (see PaintLineSlice).
constexpr std::size_t kMaxLaidOutLine = 16 * 1024;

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

}  // namespace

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
    SetSourceColor(m_cr, color, 0.25);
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
  SetSourceColor(m_cr, color);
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
  SetSourceColor(m_cr, color);
  pango_cairo_show_layout(m_cr, layout);
  cairo_new_path(m_cr);
}

}  // namespace mv
