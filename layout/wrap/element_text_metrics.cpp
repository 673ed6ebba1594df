/*
 * Picks the text role and the measurer for a topic or free text, then measures a display text with
 * that measurer. TopicMeasurer and FreeTextMeasurer return a measurer that MeasureTextExtent uses:
 * the width is the widest line and the height is the line count times the measurer's line height.
 */
#include "layout/wrap/element_text_metrics.h"

#include <algorithm>

#include "model/mind_map.h"
#include "styles/elements/node_style.h"
#include "styles/elements/text_style.h"

namespace mv {

TPangoMindNodeStyleData& TopicRole(TStyleManager& manager, const TMindMapNode& topic) {
  // Level 0 maps to the central theme and level 1 to a main branch. Every other level, negative
  // ones included, falls to sub branch.
  switch (topic.Style().Level()) {
    case 0:
      return manager.CentralThemeData();
    case 1:
      return manager.MainBranchData();
    default:
      return manager.SubBranchData();
  }
}

std::unique_ptr<TRoleTextMeasurer> TopicMeasurer(TStyleManager& manager, const TMindMapNode& topic) {
  const TNodeStyle& style = topic.Style();
  TPangoMindNodeStyleData& role = TopicRole(manager, topic);
  // The role's font is replaced only when the style has assigned a font. Otherwise the measurer
  // keeps the role's own font.
  if (style.IsValueAssigned(nsvFont))
    return std::make_unique<TRoleTextMeasurer>(role, TFontStyleFlags::FromBits(style.FontStyle()), style.FontScale());
  return std::make_unique<TRoleTextMeasurer>(role);
}

std::unique_ptr<TRoleTextMeasurer> FreeTextMeasurer(TStyleManager& manager, const TMindMapText& text) {
  const TTextStyle& style = text.Style();
  TPangoMindNodeStyleData& role = manager.TextData();
  if (style.IsValueAssigned(tsvFont))
    return std::make_unique<TRoleTextMeasurer>(role, TFontStyleFlags::FromBits(style.FontStyle()), style.FontScale());
  return std::make_unique<TRoleTextMeasurer>(role);
}

TTextExtent MeasureTextExtent(TRoleTextMeasurer& measurer, std::string_view displayText) {
  TTextExtent extent;
  int lines = 0;
  size_t start = 0;
  while (true) {
    // Lines are split only on '\r', and an empty text still counts as one line. For example,
    // "ab\rc" gives two lines, so its height is 2 × LineHeight.
    const size_t end = displayText.find('\r', start);
    const std::string_view line = displayText.substr(start, end == std::string_view::npos ? end : end - start);
    extent.width = std::max(extent.width, measurer.TextWidth(line));
    ++lines;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  extent.height = lines * measurer.LineHeight();
  return extent;
}

}  // namespace mv
