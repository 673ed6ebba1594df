#pragma once
// How the text of a topic or free text measures: its text role (by tree level), the custom font
// its style may assign, and the extent of its display text.
#include <memory>
#include <string_view>

#include "styles/manager/role_text_measurer.h"
#include "styles/manager/style_manager.h"

namespace mv {

class TMindMapNode;
class TMindMapText;

// The role of a topic by the level its style sheet gave it: central theme, main branch or sub branch.
TPangoMindNodeStyleData& TopicRole(TStyleManager& manager, const TMindMapNode& topic);

// A measurer in the topic's font: the role font, or the font its style chain assigns (style and
// scale relative to 10 pt). The measurer adds the italic allowance.
std::unique_ptr<TRoleTextMeasurer> TopicMeasurer(TStyleManager& manager, const TMindMapNode& topic);
// The same for a free text, from the free-text role.
std::unique_ptr<TRoleTextMeasurer> FreeTextMeasurer(TStyleManager& manager, const TMindMapText& text);

// The extent of a display text: its widest line by its line count, in map units.
TTextExtent MeasureTextExtent(TRoleTextMeasurer& measurer, std::string_view displayText);

}  // namespace mv
