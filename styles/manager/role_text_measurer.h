#pragma once
// Word wrapping measures the strings of a topic or free text through this: the width in the
// element's font, plus one sixth of the line height when that font is italic.
#include <memory>
#include <string_view>

#include "styles/manager/mind_node_style_data.h"
#include "text/core/text_wrapper.h"

namespace mv {

class TRoleTextMeasurer final : public ITextMeasurer {
 public:
  // The element's text role, which must outlive the measurer.
  explicit TRoleTextMeasurer(const TPangoMindNodeStyleData& role);
  // An element whose style assigns the font (SetupCustomFont). The measurer keeps its own copy of
  // that font, so that other elements measured meanwhile do not change it.
  TRoleTextMeasurer(const TPangoMindNodeStyleData& role, const TFontStyleFlags& style, double fontScale);

  double TextWidth(std::string_view text) override;
  // The height of one line in the font.
  double LineHeight() const { return m_font->LineBox().height; }

 private:
  std::unique_ptr<TPangoPassiveStyleData> m_customFont;
  const TPangoMindNodeStyleData* m_font;
};

}  // namespace mv
