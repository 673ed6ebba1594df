/*
 * Implements relation line styles with the same resolution scheme as the topic styles. A
 * TRelationStyle answers from its own field when its flag is set, else from its parent, and
 * without a parent from its stored field; line width is the exception and falls back to
 * DefaultLineWidth of the stored line style. TLeveledRelationStyle keeps one TRelationStyle per
 * level, forwards every getter to the clamped level item and relays item changes upward through
 * OnChange.
 */
#include "styles/elements/relation_style.h"

#include <algorithm>
#include <string>

#include "base/exceptions.h"
#include "base/update_scope.h"

namespace mv {

float DefaultLineWidth(TRelationLineStyle lineStyle) {
  switch (lineStyle) {
    case penDouble:
    case penDashedDouble:
      return 4.5f;
    case penSolidThin:
    case penTapered:
    case penReverseTapered:
    case penAutoTapered:
      return 1.7f;
    case penDashedThin:
      return 2.2f;
    case penCable:
    case penSolidThick:
    case penWideCable:
      break;
  }
  return 3.0f;
}

// ---------------------------------------------------------------------------------------------
// TRelationStyle

TRelationStyle::TRelationStyle(TRelationStyleBase* parentStyle) : m_parentStyle(parentStyle) {}

template <typename T>
void TRelationStyle::SetAssigned(T& field, T value, TRelationStyleValues flag) {
  // Returns early only when the value matches and the flag is already set; an equal value on an
  // unassigned field still sets the flag and reports a change.
  if (field == value && Has(flag)) return;
  field = value;
  m_assignedValues |= flag;
  Changed();
}

TColor TRelationStyle::GetColor(int level) const {
  if (m_parentStyle == nullptr || Has(rsvColor)) return m_color;
  return m_parentStyle->GetColor(level);
}

TRelationLineStyle TRelationStyle::GetLineStyle(int level) const {
  if (m_parentStyle == nullptr || Has(rsvLineStyle)) return m_lineStyle;
  return m_parentStyle->GetLineStyle(level);
}

float TRelationStyle::GetLineWidth(int level) const {
  // Flag first, then parent, then a default from the stored line style rather than the resolved
  // one. A parentless style with penDouble stored and no width flag gives 4.5.
  if (Has(rsvLineWidth)) return m_lineWidth;
  if (m_parentStyle != nullptr) return m_parentStyle->GetLineWidth(level);
  return DefaultLineWidth(m_lineStyle);
}

TPathStyle TRelationStyle::GetPathStyle(int level) const {
  if (m_parentStyle == nullptr || Has(rsvPathStyle)) return m_pathStyle;
  return m_parentStyle->GetPathStyle(level);
}

TArrowStyle TRelationStyle::GetSourceArrow(int level) const {
  if (m_parentStyle == nullptr || Has(rsvSourceArrow)) return m_sourceArrow;
  return m_parentStyle->GetSourceArrow(level);
}

TArrowStyle TRelationStyle::GetTargetArrow(int level) const {
  if (m_parentStyle == nullptr || Has(rsvTargetArrow)) return m_targetArrow;
  return m_parentStyle->GetTargetArrow(level);
}

bool TRelationStyle::IsValueAssigned(TRelationStyleValues mask, int level) const {
  if ((m_assignedValues & mask) != 0) return true;
  return m_parentStyle != nullptr && m_parentStyle->IsValueAssigned(mask, level);
}

bool TRelationStyle::HasArrows() const {
  // An arrow other than asNone at either end is enough.
  return SourceArrow() != asNone || TargetArrow() != asNone;
}

void TRelationStyle::Assign(const TRelationStyleBase& source) {
  const auto* src = dynamic_cast<const TRelationStyle*>(&source);
  if (src == nullptr || src == this) return;
  // Resolving at the source's level turns inherited values and the default line width into
  // concrete values here, while the flags are copied unchanged.
  const int level = src->m_level;
  TUpdateScope scope(*this);
  m_assignedValues = src->m_assignedValues;
  m_color = src->GetColor(level);
  m_lineStyle = src->GetLineStyle(level);
  m_lineWidth = src->GetLineWidth(level);
  m_pathStyle = src->GetPathStyle(level);
  m_sourceArrow = src->GetSourceArrow(level);
  m_targetArrow = src->GetTargetArrow(level);
  Changed();
}

void TRelationStyle::Merge(const TRelationStyle& source) {
  if (&source == this) return;
  const TRelationStyleValues flags = source.m_assignedValues;
  // Nothing is reported for a flagless source. Any other source reports a change even if the
  // values were equal, and this style's other flags stay.
  if (flags == 0) return;
  m_assignedValues |= flags;
  if (flags & rsvColor) m_color = source.m_color;
  if (flags & rsvLineStyle) m_lineStyle = source.m_lineStyle;
  if (flags & rsvLineWidth) m_lineWidth = source.m_lineWidth;
  if (flags & rsvPathStyle) m_pathStyle = source.m_pathStyle;
  if (flags & rsvSourceArrow) m_sourceArrow = source.m_sourceArrow;
  if (flags & rsvTargetArrow) m_targetArrow = source.m_targetArrow;
  Changed();
}

void TRelationStyle::Reset() {
  m_color = clDefault;
  m_assignedValues = 0;
  m_lineStyle = kDefaultLineStyle;
  // Width 0 with the flag cleared lets GetLineWidth fall back to the parent or to
  // DefaultLineWidth.
  m_lineWidth = 0;
  m_pathStyle = kDefaultPathStyle;
  m_sourceArrow = kDefaultArrow;
  m_targetArrow = kDefaultArrow;
  Changed();
}

void TRelationStyle::SetColor(TColor value) {
  SetAssigned(m_color, value, rsvColor);
}
void TRelationStyle::SetLineStyle(TRelationLineStyle value) {
  SetAssigned(m_lineStyle, value, rsvLineStyle);
}
void TRelationStyle::SetLineWidth(float value) {
  SetAssigned(m_lineWidth, value, rsvLineWidth);
}
void TRelationStyle::SetPathStyle(TPathStyle value) {
  SetAssigned(m_pathStyle, value, rsvPathStyle);
}
void TRelationStyle::SetSourceArrow(TArrowStyle value) {
  SetAssigned(m_sourceArrow, value, rsvSourceArrow);
}
void TRelationStyle::SetTargetArrow(TArrowStyle value) {
  SetAssigned(m_targetArrow, value, rsvTargetArrow);
}

void TRelationStyle::SetValueAssigned(TRelationStyleValues mask, bool assigned) {
  const auto flags =
      static_cast<TRelationStyleValues>(assigned ? (m_assignedValues | mask) : (m_assignedValues & ~mask));
  if (flags == m_assignedValues) return;
  m_assignedValues = flags;
  Changed();
}

void TRelationStyle::SetValueAssignedAt(int position, bool assigned) {
  // Only bits 0..7 are reachable: position 3 gives mask 8, and positions 8 or -1 are ignored.
  if (position < 0 || position > 7) return;
  SetValueAssigned(static_cast<TRelationStyleValues>(1u << position), assigned);
}

void TRelationStyle::DeriveCrossLinkStyle(TRelationLineStyle hierarchyLineStyle, bool setArrow) {
  TRelationLineStyle line;
  // penDouble becomes penDashedDouble and penSolidThin becomes penDashedThin. The dashed styles
  // and penWideCable stay as they are, and everything else becomes penWideCable.
  switch (hierarchyLineStyle) {
    case penDouble:
      line = penDashedDouble;
      break;
    case penSolidThin:
      line = penDashedThin;
      break;
    case penWideCable:
    case penDashedDouble:
    case penDashedThin:
      line = hierarchyLineStyle;
      break;
    default:
      line = penWideCable;
      break;
  }
  // Only stored values change, never flags: this shapes the defaults of a root cross-link style.
  bool changed = m_lineStyle != line;
  // changed was computed before this write, so the comparison saw the old line style.
  m_lineStyle = line;
  if (setArrow) {
    // Double-line results get asOpenArrow and all others asSingleArrow, so a penSolidThin input
    // yields penDashedThin with asSingleArrow.
    const TArrowStyle arrow = (line == penDouble || line == penDashedDouble) ? asOpenArrow : asSingleArrow;
    changed = changed || m_targetArrow != arrow;
    m_targetArrow = arrow;
  }
  // Fires only when the line style or, with setArrow, the target arrow differed.
  if (changed) Changed();
}

// ---------------------------------------------------------------------------------------------
// TLeveledRelationStyle

TLeveledRelationStyle::TLeveledRelationStyle() {
  m_items.push_back(NewItem(0));
}

TLeveledRelationStyle::~TLeveledRelationStyle() = default;

std::unique_ptr<TRelationStyle> TLeveledRelationStyle::NewItem(int index) {
  auto item = std::make_unique<TRelationStyle>();
  item->SetLevel(index);
  // Relays item changes to the owner; the captured this stays valid because the items live in
  // m_items and are destroyed with the owner.
  item->OnChange = [this](TElementStyle&) { Changed(); };
  return item;
}

TRelationStyle& TLeveledRelationStyle::LevelStyle(int level) const {
  const int last = static_cast<int>(m_items.size()) - 1;
  // With 2 items, levels 1, 5 and 40 all get item 1, and negative levels get item 0.
  return *m_items[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

TRelationStyle& TLeveledRelationStyle::Item(int index) const {
  if (index < 0 || index >= LevelCount()) {
    // Unlike LevelStyle, Item does not clamp: index 2 on a two-item list throws.
    throw EOWToolsException("List index out of bounds (" + std::to_string(index) + ")");
  }
  return *m_items[static_cast<std::size_t>(index)];
}

void TLeveledRelationStyle::SetLevelCount(int count) {
  if (count <= 0 || count == LevelCount()) return;
  TUpdateScope scope(*this);
  while (LevelCount() > count) m_items.pop_back();
  while (LevelCount() < count) m_items.push_back(NewItem(LevelCount()));
  // Every item is relabelled with its index after the resize. SetLevel reports nothing, so the
  // single Changed covers the whole resize.
  for (int i = 0; i < count; ++i) m_items[static_cast<std::size_t>(i)]->SetLevel(i);
  Changed();
}

TColor TLeveledRelationStyle::GetColor(int level) const {
  const TRelationStyle& s = LevelStyle(level);
  // The item is asked at its own Level, so levels past the last item resolve like the last item.
  return s.GetColor(s.Level());
}

TRelationLineStyle TLeveledRelationStyle::GetLineStyle(int level) const {
  const TRelationStyle& s = LevelStyle(level);
  return s.GetLineStyle(s.Level());
}

float TLeveledRelationStyle::GetLineWidth(int level) const {
  const TRelationStyle& s = LevelStyle(level);
  return s.GetLineWidth(s.Level());
}

TPathStyle TLeveledRelationStyle::GetPathStyle(int level) const {
  const TRelationStyle& s = LevelStyle(level);
  return s.GetPathStyle(s.Level());
}

TArrowStyle TLeveledRelationStyle::GetSourceArrow(int level) const {
  const TRelationStyle& s = LevelStyle(level);
  return s.GetSourceArrow(s.Level());
}

TArrowStyle TLeveledRelationStyle::GetTargetArrow(int level) const {
  const TRelationStyle& s = LevelStyle(level);
  return s.GetTargetArrow(s.Level());
}

bool TLeveledRelationStyle::IsValueAssigned(TRelationStyleValues mask, int level) const {
  return LevelStyle(level).IsValueAssigned(mask, level);
}

bool TLeveledRelationStyle::HasAssignedValues() const {
  return std::any_of(m_items.begin(), m_items.end(), [](const auto& item) { return item->HasAssignedValues(); });
}

void TLeveledRelationStyle::Assign(const TRelationStyleBase& source) {
  const auto* src = dynamic_cast<const TLeveledRelationStyle*>(&source);
  if (src == nullptr || src == this) return;
  TUpdateScope scope(*this);
  SetLevelCount(src->LevelCount());
  // Counts are matched first so every Item(i) call on both sides stays in range.
  for (int i = 0; i < LevelCount(); ++i) Item(i).Assign(src->Item(i));
}

void TLeveledRelationStyle::Reset() {
  TUpdateScope scope(*this);
  SetLevelCount(1);
  m_items.front()->Reset();
}

}  // namespace mv
