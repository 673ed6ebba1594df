/*
 * Keeps one text role's font and a pango font description built from it, and measures text through
 * the shared measure context by that description's font id. Each setter opens an update scope, so
 * the description, font id and line box are rebuilt in EndUpdate when the outermost bracket
 * closes, and Changed then notifies the manager. FontChanged skips the rebuild when neither font
 * nor size differs from what was last built.
 */
#include "styles/manager/mind_node_style_data.h"

#include <algorithm>
#include <cmath>

#include "base/rounding.h"
#include "base/update_scope.h"
#include "styles/manager/style_manager.h"

namespace mv {
namespace {

// Its measured height becomes the line box.
constexpr std::string_view kLineProbe = "Wyg";

// Sizes are limited to what a pango size can hold; the largest is far beyond any real font.
constexpr double kMaxPoints = 10000;

}  // namespace

// Builds the description at once so a new role can measure before any setter runs; m_description
// is still empty, so the skip check cannot hold.
TPangoMindNodeStyleData::TPangoMindNodeStyleData(TStyleManager* manager) : m_manager(manager) {
  FontChanged();
}

TPangoMindNodeStyleData::~TPangoMindNodeStyleData() = default;

void TPangoMindNodeStyleData::SetFontName(std::string_view name) {
  TUpdateScope scope(*this);
  m_font.name = name;
}

void TPangoMindNodeStyleData::SetFontSize(double points) {
  TUpdateScope scope(*this);
  m_fontSize = points;
  // m_fontSize keeps the raw points while the whole size is rounded from the clamped value; NaN or
  // infinity give 0, e.g. 10.4 gives 10 and 12.6 gives 13.
  m_font.size =
      std::isfinite(points) ? static_cast<int>(RoundHalfEven(std::clamp(points, -kMaxPoints, kMaxPoints))) : 0;
}

void TPangoMindNodeStyleData::SetBold(bool bold) {
  TUpdateScope scope(*this);
  m_font.style.bold = bold;
}

void TPangoMindNodeStyleData::SetItalic(bool italic) {
  TUpdateScope scope(*this);
  m_font.style.italic = italic;
}

void TPangoMindNodeStyleData::SetFontStyle(const TFontStyleFlags& style) {
  TUpdateScope scope(*this);
  m_font.style = style;
}

void TPangoMindNodeStyleData::EndUpdate() {
  // An EndUpdate at count 0 does nothing, so unmatched calls cannot drive the count negative.
  if (m_updateCount > 0 && --m_updateCount == 0) {
    FontChanged();
    Changed();
  }
}

void TPangoMindNodeStyleData::FontChanged() {
  // Scratch roles are set up for every customized topic, mostly with the font they already have.
  if (m_description && m_font == m_builtFont && m_fontSize == m_builtSize) return;
  TTextMeasureContext& measurer = TTextMeasureContext::Instance();
  IPangoFontDescription description(pango_font_description_new());
  pango_font_description_set_family(description.get(), m_font.name.c_str());
  // Negative sizes become 0 here, while the whole size in m_font keeps the sign.
  const double points = std::isfinite(m_fontSize) ? std::clamp(m_fontSize, 0.0, kMaxPoints) : 0.0;
  pango_font_description_set_size(description.get(),
                                  static_cast<gint>(RoundHalfEven(points * PANGO_SCALE * measurer.PangoSizeFactor())));
  pango_font_description_set_weight(description.get(), m_font.style.bold ? PANGO_WEIGHT_SEMIBOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(description.get(), m_font.style.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  m_description = std::move(description);
  m_fontId = measurer.FontId(m_description.get());
  m_builtFont = m_font;
  m_builtSize = m_fontSize;
  // Measured only after m_fontId is updated, since Measure looks the font up by that id.
  const double lineHeight = Measure(kLineProbe).height;
  m_lineBox = {lineHeight, lineHeight};
}

TTextExtent TPangoMindNodeStyleData::Measure(std::string_view text) const {
  return TTextMeasureContext::Instance().Measure(m_fontId, text);
}

void TPangoMindNodeStyleData::Changed() {
  if (m_manager) m_manager->RoleChanged(*this);
}

void SetupCustomFont(TPangoMindNodeStyleData& scratch, const TPangoMindNodeStyleData& role,
                     const TFontStyleFlags& style, double fontScale) {
  // The scope turns the three setters into one rebuild and one Changed; e.g. fontScale 1.2 gives
  // 12 points.
  TUpdateScope scope(scratch);
  scratch.SetFontName(role.FontName());
  scratch.SetFontStyle(style);
  scratch.SetFontSize(RoundHalfEven(fontScale * 10));
}

}  // namespace mv
