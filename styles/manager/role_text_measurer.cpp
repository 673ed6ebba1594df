/*
 * Measures wrapping widths in a role's style data or in a private copy that SetupCustomFont
 * builds.
 */
#include "styles/manager/role_text_measurer.h"

namespace mv {

TRoleTextMeasurer::TRoleTextMeasurer(const TPangoMindNodeStyleData& role) : m_font(&role) {}

TRoleTextMeasurer::TRoleTextMeasurer(const TPangoMindNodeStyleData& role, const TFontStyleFlags& style,
                                     double fontScale)
    : m_customFont(std::make_unique<TPangoPassiveStyleData>()), m_font(m_customFont.get()) {
  SetupCustomFont(*m_customFont, role, style, fontScale);
}

double TRoleTextMeasurer::TextWidth(std::string_view text) {
  const double width = m_font->Measure(text).width;
  return m_font->Italic() ? width + m_font->LineBox().height / 6 : width;
}

}  // namespace mv
