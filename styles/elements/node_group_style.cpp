/*
 * Implements the setters, copy and reset of a group-border style whose six values carry no
 * assigned flags. Every setter goes through SetValue, which stores the value and calls Changed
 * only when it differs. As a result, Assign and Reset report only the values that actually move,
 * and both run under a TUpdateScope held on this style for the whole sequence.
 */
#include "styles/elements/node_group_style.h"

#include <algorithm>

#include "base/update_scope.h"

namespace mv {

TNodeGroupStyle::TNodeGroupStyle() = default;

template <typename T>
void TNodeGroupStyle::SetValue(T& field, T value) {
  if (field == value) return;
  field = value;
  Changed();
}

void TNodeGroupStyle::SetBorderStyle(TGroupBorderStyle value) {
  SetValue(m_borderStyle, value);
}
void TNodeGroupStyle::SetBorderWidth(double value) {
  SetValue(m_borderWidth, value);
}
void TNodeGroupStyle::SetFillColor(TColor value) {
  SetValue(m_fillColor, value);
}
void TNodeGroupStyle::SetPadding(int value) {
  // Padding is clamped before the comparison, so 30 is stored as 20 and -9 as -4, and a clamped
  // result equal to the current padding reports nothing.
  SetValue(m_padding, std::clamp(value, kMinPadding, kMaxPadding));
}
void TNodeGroupStyle::SetStrokeColor(TColor value) {
  SetValue(m_strokeColor, value);
}
void TNodeGroupStyle::SetStrokeStyle(TStrokeStyle value) {
  SetValue(m_strokeStyle, value);
}

void TNodeGroupStyle::Assign(const TNodeGroupStyle& source) {
  // Self-assignment returns before the scope is opened.
  if (&source == this) return;
  TUpdateScope scope(*this);
  SetBorderStyle(source.m_borderStyle);
  SetBorderWidth(source.m_borderWidth);
  SetFillColor(source.m_fillColor);
  SetPadding(source.m_padding);
  SetStrokeColor(source.m_strokeColor);
  SetStrokeStyle(source.m_strokeStyle);
}

void TNodeGroupStyle::Reset() {
  TUpdateScope scope(*this);
  SetBorderStyle(kDefaultBorderStyle);
  SetBorderWidth(kDefaultBorderWidth);
  SetFillColor(kDefaultFillColor);
  SetPadding(kDefaultPadding);
  SetStrokeColor(kDefaultStrokeColor);
  SetStrokeStyle(kDefaultStrokeStyle);
}

}  // namespace mv
