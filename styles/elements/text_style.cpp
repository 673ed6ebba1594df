/*
 * Implements a text style whose values resolve through a chain of parent styles. Each getter walks
 * up from this style to the first style that assigns the value's flag, and falls back to the
 * chain's root. Setters store a value, set its flag and call Changed only when something differs.
 * Assign copies resolved values but only the source's own flags, while Merge copies raw values for
 * the source's flags alone.
 */
#include "styles/elements/text_style.h"

#include <cmath>

#include "base/rounding.h"
#include "base/update_scope.h"

namespace mv {

TTextStyle::TTextStyle(TTextStyle* parentStyle) : m_parentStyle(parentStyle) {}

template <typename T>
void TTextStyle::SetAssigned(T& field, T value, TTextStyleValues flag) {
  // An equal value that is not yet assigned still sets the flag and reports a change; only an
  // equal, already assigned value is silent.
  if (field == value && Has(flag)) return;
  field = value;
  m_assignedValues |= flag;
  Changed();
}

const TTextStyle& TTextStyle::Resolver(TTextStyleValues flag) const {
  // If no style assigns flag, the loop stops at the root (the style without parent), so an
  // unassigned chain yields the root's stored value, which is the default after Reset.
  const TTextStyle* s = this;
  while (s->m_parentStyle != nullptr && !s->Has(flag)) s = s->m_parentStyle;
  return *s;
}

TStyleAlignment TTextStyle::GetAlignment() const {
  return Resolver(tsvAlignment).m_alignment;
}
TCalloutStyle TTextStyle::GetCallout() const {
  return Resolver(tsvCallout).m_callout;
}
TColor TTextStyle::GetFillColor() const {
  return Resolver(tsvFillColor).m_fillColor;
}
// Scale and style share tsvFont, so both always come from the same style of the chain.
float TTextStyle::GetFontScale() const {
  return Resolver(tsvFont).m_fontScale;
}
TFontStyles TTextStyle::GetFontStyle() const {
  return Resolver(tsvFont).m_fontStyle;
}
TColor TTextStyle::GetTextColor() const {
  return Resolver(tsvTextColor).m_textColor;
}

bool TTextStyle::IsValueAssigned(TTextStyleValues mask) const {
  // Any single bit of mask at any level is enough, e.g. tsvFont | tsvCallout is true when only a
  // parent assigns the callout.
  for (const TTextStyle* s = this; s != nullptr; s = s->m_parentStyle) {
    if ((s->m_assignedValues & mask) != 0) return true;
  }
  return false;
}

TFontKey TTextStyle::FontKey() const {
  TFontKey key;
  key.Alignment = GetAlignment();
  key.FontAssigned = IsValueAssigned(tsvFont);
  // The key holds the scale in tenths as an integer, e.g. scale 1.5 gives 15.
  key.Scale = RoundHalfEven(GetFontScale() * 10.0f);
  key.Style = GetFontStyle();
  return key;
}

// The parent link stays, so after Reset every getter reads through to the parent.
void TTextStyle::Reset() {
  m_alignment = kDefaultAlignment;
  m_callout = kDefaultCallout;
  m_assignedValues = 0;
  m_fillColor = clDefault;
  m_fontScale = 1;
  m_fontStyle = 0;
  m_textColor = clDefault;
  Changed();
}

void TTextStyle::SetAlignment(TStyleAlignment value) {
  SetAssigned(m_alignment, value, tsvAlignment);
}
void TTextStyle::SetCallout(TCalloutStyle value) {
  SetAssigned(m_callout, value, tsvCallout);
}
void TTextStyle::SetFillColor(TColor value) {
  SetAssigned(m_fillColor, value, tsvFillColor);
}
void TTextStyle::SetFontScale(float value) {
  // Clamping comes before the comparison in SetAssigned, so setting 7 while 5 is stored and
  // assigned reports no change.
  SetAssigned(m_fontScale, ClampFontScale(value), tsvFont);
}
void TTextStyle::SetFontStyle(TFontStyles value) {
  SetAssigned(m_fontStyle, value, tsvFont);
}
void TTextStyle::SetTextColor(TColor value) {
  SetAssigned(m_textColor, value, tsvTextColor);
}

// Sets scale and style under the one flag with a single change report, where SetFontScale plus
// SetFontStyle would report twice.
void TTextStyle::SetFont(float scale, TFontStyles style) {
  scale = ClampFontScale(scale);
  if (m_fontScale == scale && m_fontStyle == style && Has(tsvFont)) return;
  m_fontScale = scale;
  m_fontStyle = style;
  m_assignedValues |= tsvFont;
  Changed();
}

void TTextStyle::SetValueAssigned(TTextStyleValues mask, bool assigned) {
  // The new flag set is computed first, so turning on bits that are already on, or off bits
  // already off, reports nothing.
  const TTextStyleValues flags = assigned ? (m_assignedValues | mask) : (m_assignedValues & ~mask);
  if (flags == m_assignedValues) return;
  m_assignedValues = flags;
  Changed();
}

void TTextStyle::Assign(const TTextStyle& source) {
  // A self-assign would otherwise overwrite flags before reading the resolved values.
  if (&source == this) return;
  TUpdateScope scope(*this);
  // Flags are the source's own, but values come from the source's getters, so values the source
  // inherits become stored values here; unassigned ones still resolve through this style's own
  // parent.
  m_assignedValues = source.m_assignedValues;
  m_alignment = source.GetAlignment();
  m_callout = source.GetCallout();
  m_fillColor = source.GetFillColor();
  m_fontScale = source.GetFontScale();
  m_fontStyle = source.GetFontStyle();
  m_textColor = source.GetTextColor();
  Changed();
}

void TTextStyle::Merge(const TTextStyle& source) {
  if (&source == this) return;
  const TTextStyleValues flags = source.m_assignedValues;
  // A source without flags changes nothing and reports nothing.
  if (flags == 0) return;
  m_assignedValues |= flags;
  if (flags & tsvAlignment) m_alignment = source.m_alignment;
  if (flags & tsvCallout) m_callout = source.m_callout;
  if (flags & tsvFillColor) m_fillColor = source.m_fillColor;
  if (flags & tsvFont) {
    m_fontScale = source.m_fontScale;
    m_fontStyle = source.m_fontStyle;
  }
  if (flags & tsvTextColor) m_textColor = source.m_textColor;
  Changed();
}

}  // namespace mv
