/*
 * Resolves topic style values through a chain. A TNodeStyle answers from its own field when the
 * matching flag in m_assignedValues is set; otherwise it asks its parent, and without a parent it
 * uses its stored field, except border width, which then falls back to a per-level default.
 * TLeveledNodeStyle owns one TNodeStyle per tree level, forwards each getter to the item picked by
 * LevelStyle and relays item changes through OnChange. Every setter sets the flag as well as the
 * value, so a set value stops inheritance.
 */
#include "styles/elements/node_style.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/exceptions.h"
#include "base/rounding.h"
#include "base/update_scope.h"

namespace mv {

float ClampFontScale(float scale) {
  // std::clamp passes NaN through because every comparison with it is false, so NaN is mapped to 1
  // first. Otherwise 7 gives 5 and 0.1 gives 0.2.
  if (std::isnan(scale)) return 1;
  return std::clamp(scale, kMinFontScale, kMaxFontScale);
}

// ---------------------------------------------------------------------------------------------
// TNodeStyle

TNodeStyle::TNodeStyle(TNodeStyleBase* parentStyle) : m_parentStyle(parentStyle) {}

template <typename T>
void TNodeStyle::SetAssigned(T& field, T value, TNodeStyleValues flag) {
  // Skips only when the value is equal and the flag is already set. Writing a value equal to the
  // stored one on an unassigned field still sets its flag and reports a change, e.g.
  // SetFillColor(clDefault) on a fresh style.
  if (field == value && Has(flag)) return;
  field = value;
  m_assignedValues |= flag;
  Changed();
}

TStyleAlignment TNodeStyle::GetAlignment(int level) const {
  // A parentless style answers from its own field even when the flag is clear, so a root's
  // unassigned values are its stored defaults.
  if (m_parentStyle == nullptr || Has(nsvAlignment)) return m_alignment;
  return m_parentStyle->GetAlignment(level);
}

TNodeBorderStyle TNodeStyle::GetBorderStyle(int level) const {
  if (m_parentStyle == nullptr || Has(nsvBorderStyle)) return m_borderStyle;
  return m_parentStyle->GetBorderStyle(level);
}

double TNodeStyle::GetBorderWidth(int level) const {
  // The flag is tested before the parent, so a parentless style without the flag never returns its
  // stored 0 but the level default. For example, an item at level 1 with no assigned width gives
  // 1.5.
  if (Has(nsvBorderWidth)) return m_borderWidth;
  if (m_parentStyle != nullptr) return m_parentStyle->GetBorderWidth(level);
  // The default goes by the style's own level (a level item's index), not the asked level.
  switch (m_level) {
    case 0:
      return 2.5;
    case 1:
      return 1.5;
    default:
      return 1.0;
  }
}

TColor TNodeStyle::GetFillColor(int level) const {
  if (m_parentStyle == nullptr || Has(nsvFillColor)) return m_fillColor;
  return m_parentStyle->GetFillColor(level);
}

float TNodeStyle::GetFontScale(int level) const {
  if (m_parentStyle == nullptr || Has(nsvFont)) return m_fontScale;
  return m_parentStyle->GetFontScale(level);
}

TFontStyles TNodeStyle::GetFontStyle(int level) const {
  if (m_parentStyle == nullptr || Has(nsvFont)) return m_fontStyle;
  return m_parentStyle->GetFontStyle(level);
}

TColor TNodeStyle::GetStrokeColor(int level) const {
  if (m_parentStyle == nullptr || Has(nsvStrokeColor)) return m_strokeColor;
  return m_parentStyle->GetStrokeColor(level);
}

TStrokeStyle TNodeStyle::GetStrokeStyle(int level) const {
  if (m_parentStyle == nullptr || Has(nsvStrokeStyle)) return m_strokeStyle;
  return m_parentStyle->GetStrokeStyle(level);
}

TColor TNodeStyle::GetTextColor(int level) const {
  if (m_parentStyle == nullptr || Has(nsvTextColor)) return m_textColor;
  return m_parentStyle->GetTextColor(level);
}

bool TNodeStyle::IsValueAssigned(TNodeStyleValues mask, int level) const {
  if ((m_assignedValues & mask) != 0) return true;
  return m_parentStyle != nullptr && m_parentStyle->IsValueAssigned(mask, level);
}

TFontKey TNodeStyle::FontKey() const {
  TFontKey key;
  key.Alignment = Alignment();
  // Uses the chain-wide test, so a font assigned only by a parent still counts.
  key.FontAssigned = IsValueAssigned(nsvFont);
  // Stored as a rounded count of tenths; the default scale 1.0 gives 10.
  key.Scale = RoundHalfEven(FontScale() * 10.0f);
  key.Style = FontStyle();
  return key;
}

void TNodeStyle::Assign(const TNodeStyleBase& source) {
  const auto* src = dynamic_cast<const TNodeStyle*>(&source);
  if (src == nullptr || src == this) return;
  // Values are resolved at the source's own level, so inherited values and the border-width
  // default become concrete stored values here. The flags are copied exactly as the source has
  // them, and this style's own level and parent stay.
  const int level = src->m_level;
  TUpdateScope scope(*this);
  m_assignedValues = src->m_assignedValues;
  m_alignment = src->GetAlignment(level);
  m_borderStyle = src->GetBorderStyle(level);
  m_borderWidth = src->GetBorderWidth(level);
  m_fillColor = src->GetFillColor(level);
  m_fontScale = src->GetFontScale(level);
  m_fontStyle = src->GetFontStyle(level);
  m_minHeight = src->m_minHeight;
  m_minWidth = src->m_minWidth;
  m_strokeColor = src->GetStrokeColor(level);
  m_strokeStyle = src->GetStrokeStyle(level);
  m_textColor = src->GetTextColor(level);
  Changed();
}

void TNodeStyle::Merge(const TNodeStyle& source) {
  if (&source == this) return;
  const TNodeStyleValues flags = source.m_assignedValues;
  // A flagless source changes and reports nothing; any other source reports a change even if every
  // covered value was already equal.
  if (flags == 0) return;
  // Flags only grow: a value this style assigned that the source does not cover keeps its own
  // value and flag.
  m_assignedValues |= flags;
  if (flags & nsvAlignment) m_alignment = source.m_alignment;
  if (flags & nsvBorderStyle) m_borderStyle = source.m_borderStyle;
  if (flags & nsvBorderWidth) m_borderWidth = source.m_borderWidth;
  if (flags & nsvFillColor) m_fillColor = source.m_fillColor;
  if (flags & nsvFont) {
    m_fontScale = source.m_fontScale;
    m_fontStyle = source.m_fontStyle;
  }
  if (flags & nsvMinHeight) m_minHeight = source.m_minHeight;
  if (flags & nsvMinWidth) m_minWidth = source.m_minWidth;
  if (flags & nsvStrokeColor) m_strokeColor = source.m_strokeColor;
  if (flags & nsvStrokeStyle) m_strokeStyle = source.m_strokeStyle;
  if (flags & nsvTextColor) m_textColor = source.m_textColor;
  Changed();
}

void TNodeStyle::Reset() {
  m_alignment = kDefaultAlignment;
  m_borderStyle = kDefaultBorderStyle;
  m_borderWidth = 0;
  m_assignedValues = 0;
  m_fillColor = clDefault;
  m_fontScale = 1;
  m_fontStyle = 0;
  m_minHeight = 0;
  m_minWidth = 0;
  m_strokeColor = clDefault;
  m_strokeStyle = kDefaultStrokeStyle;
  m_textColor = clDefault;
  Changed();
}

void TNodeStyle::SetAlignment(TStyleAlignment value) {
  SetAssigned(m_alignment, value, nsvAlignment);
}
void TNodeStyle::SetBorderStyle(TNodeBorderStyle value) {
  SetAssigned(m_borderStyle, value, nsvBorderStyle);
}
void TNodeStyle::SetBorderWidth(double value) {
  SetAssigned(m_borderWidth, value, nsvBorderWidth);
}
void TNodeStyle::SetFillColor(TColor value) {
  SetAssigned(m_fillColor, value, nsvFillColor);
}
void TNodeStyle::SetFontScale(float value) {
  SetAssigned(m_fontScale, ClampFontScale(value), nsvFont);
}
void TNodeStyle::SetFontStyle(TFontStyles value) {
  SetAssigned(m_fontStyle, value, nsvFont);
}
void TNodeStyle::SetStrokeColor(TColor value) {
  SetAssigned(m_strokeColor, value, nsvStrokeColor);
}
void TNodeStyle::SetStrokeStyle(TStrokeStyle value) {
  SetAssigned(m_strokeStyle, value, nsvStrokeStyle);
}
void TNodeStyle::SetTextColor(TColor value) {
  SetAssigned(m_textColor, value, nsvTextColor);
}

void TNodeStyle::SetFont(float scale, TFontStyles style) {
  scale = ClampFontScale(scale);
  if (m_fontScale == scale && m_fontStyle == style && Has(nsvFont)) return;
  m_fontScale = scale;
  m_fontStyle = style;
  m_assignedValues |= nsvFont;
  Changed();
}

void TNodeStyle::SetMinWidth(double value) {
  // Zero clears only the flag. The stored width stays, and MinWidth then returns 0 because it
  // reads the flag.
  if (value == 0) {
    SetValueAssigned(nsvMinWidth, false);
  } else {
    SetAssigned(m_minWidth, value, nsvMinWidth);
  }
}

void TNodeStyle::SetMinHeight(double value) {
  if (value == 0) {
    SetValueAssigned(nsvMinHeight, false);
  } else {
    SetAssigned(m_minHeight, value, nsvMinHeight);
  }
}

void TNodeStyle::SetValueAssigned(TNodeStyleValues mask, bool assigned) {
  // Example: flags 5 with mask 4 and assigned false gives 1; the same call again leaves 1 and
  // reports nothing.
  const TNodeStyleValues flags = assigned ? (m_assignedValues | mask) : (m_assignedValues & ~mask);
  if (flags == m_assignedValues) return;
  m_assignedValues = flags;
  Changed();
}

// ---------------------------------------------------------------------------------------------
// TLeveledNodeStyle

TLeveledNodeStyle::TLeveledNodeStyle() {
  // Starts with one item so LevelStyle always has an item to clamp to; SetLevelCount ignores
  // counts below one.
  m_items.push_back(NewItem(0));
}

TLeveledNodeStyle::~TLeveledNodeStyle() = default;

std::unique_ptr<TNodeStyle> TLeveledNodeStyle::NewItem(int index) {
  auto item = std::make_unique<TNodeStyle>();
  item->SetLevel(index);
  // Each item's changes are relayed to the leveled style. The captured this stays valid because
  // the items are owned by m_items and are destroyed with it.
  item->OnChange = [this](TElementStyle&) { Changed(); };
  return item;
}

TNodeStyle& TLeveledNodeStyle::LevelStyle(int level) const {
  const int last = static_cast<int>(m_items.size()) - 1;
  // The clamp relies on a non-empty list: with 3 items, level 7 gives item 2 and level -1 gives
  // item 0.
  return *m_items[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

TNodeStyle& TLeveledNodeStyle::Item(int index) const {
  if (index < 0 || index >= LevelCount()) {
    throw EOWToolsException("List index out of bounds (" + std::to_string(index) + ")");
  }
  return *m_items[static_cast<std::size_t>(index)];
}

void TLeveledNodeStyle::SetLevelCount(int count) {
  if (count <= 0 || count == LevelCount()) return;
  TUpdateScope scope(*this);
  while (LevelCount() > count) m_items.pop_back();
  while (LevelCount() < count) m_items.push_back(NewItem(LevelCount()));
  // Relabels every item with its index without change reports, then reports once. Going from 1 to
  // 3 items, for example, appends items with levels 1 and 2.
  for (int i = 0; i < count; ++i) m_items[static_cast<std::size_t>(i)]->SetLevel(i);
  Changed();
}

TStyleAlignment TLeveledNodeStyle::GetAlignment(int level) const {
  const TNodeStyle& s = LevelStyle(level);
  // The item is asked at its own Level rather than the requested one, so a level beyond the last
  // item resolves exactly like the last item, border-width default included.
  return s.GetAlignment(s.Level());
}

TNodeBorderStyle TLeveledNodeStyle::GetBorderStyle(int level) const {
  const TNodeStyle& s = LevelStyle(level);
  return s.GetBorderStyle(s.Level());
}

double TLeveledNodeStyle::GetBorderWidth(int level) const {
  const TNodeStyle& s = LevelStyle(level);
  return s.GetBorderWidth(s.Level());
}

TColor TLeveledNodeStyle::GetFillColor(int level) const {
  const TNodeStyle& s = LevelStyle(level);
  return s.GetFillColor(s.Level());
}

float TLeveledNodeStyle::GetFontScale(int level) const {
  const TNodeStyle& s = LevelStyle(level);
  return s.GetFontScale(s.Level());
}

TFontStyles TLeveledNodeStyle::GetFontStyle(int level) const {
  const TNodeStyle& s = LevelStyle(level);
  return s.GetFontStyle(s.Level());
}

TColor TLeveledNodeStyle::GetStrokeColor(int level) const {
  const TNodeStyle& s = LevelStyle(level);
  return s.GetStrokeColor(s.Level());
}

TStrokeStyle TLeveledNodeStyle::GetStrokeStyle(int level) const {
  const TNodeStyle& s = LevelStyle(level);
  return s.GetStrokeStyle(s.Level());
}

TColor TLeveledNodeStyle::GetTextColor(int level) const {
  const TNodeStyle& s = LevelStyle(level);
  return s.GetTextColor(s.Level());
}

bool TLeveledNodeStyle::IsValueAssigned(TNodeStyleValues mask, int level) const {
  return LevelStyle(level).IsValueAssigned(mask, level);
}

bool TLeveledNodeStyle::HasAssignedValues() const {
  return std::any_of(m_items.begin(), m_items.end(), [](const auto& item) { return item->HasAssignedValues(); });
}

void TLeveledNodeStyle::Assign(const TNodeStyleBase& source) {
  const auto* src = dynamic_cast<const TLeveledNodeStyle*>(&source);
  if (src == nullptr || src == this) return;
  TUpdateScope scope(*this);
  SetLevelCount(src->LevelCount());
  for (int i = 0; i < LevelCount(); ++i) Item(i).Assign(src->Item(i));
}

void TLeveledNodeStyle::Reset() {
  TUpdateScope scope(*this);
  SetLevelCount(1);
  m_items.front()->Reset();
}

}  // namespace mv
