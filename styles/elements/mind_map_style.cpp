/*
 * Implements the map styles. Getters fall back to the parent leveled style unless the style's own
 * flag is set, and setters set the flag and report a change. Sub-style changes are relayed as
 * changes of the map style. Concrete constructors call Initialize, which has the subclass create
 * the four sub-styles, hooks their OnChange and resets everything to defaults. A topic sub-style
 * change is also delivered through OnNodeStyleChange, held back inside an update bracket until the
 * bracket closes. The background pattern is either a borrowed reference or a custom pattern owned
 * through m_ownedPattern.
 */
#include "styles/elements/mind_map_style.h"

#include <utility>

#include "base/update_scope.h"

namespace mv {

// ---------------------------------------------------------------------------------------------
// TMindMapStyleBase

TMindMapStyleBase::TMindMapStyleBase(TLeveledMindMapStyle* parentStyle) : m_parentStyle(parentStyle) {}

TMindMapStyleBase::~TMindMapStyleBase() = default;

// Runs from the concrete constructors because CreateSubStyles is pure virtual. The sub-styles must
// exist before the handlers are attached and before Reset resets them.
void TMindMapStyleBase::Initialize() {
  CreateSubStyles();
  // The relation, cross-link and text sub-styles only forward their changes; the topic sub-style
  // gets its own handler for the extra notification.
  const auto relay = [this](TElementStyle&) { Changed(); };
  m_relationStyle->OnChange = relay;
  m_crossLinkStyle->OnChange = relay;
  m_textStyle->OnChange = relay;
  m_nodeStyle->OnChange = [this](TElementStyle&) { NodeStyleChanged(); };
  Reset();
}

// Returns early only when both the value and the flag already match, so assigning a value equal to
// the inherited one still sets the flag and reports a change.
template <typename T>
void TMindMapStyleBase::SetAssigned(T& field, T value, TMindMapStyleValues flag) {
  if (field == value && Has(flag)) return;
  field = value;
  m_assignedValues |= flag;
  Changed();
}

// Changed goes first, so OnChange comes before OnNodeStyleChange; inside a bracket the topic
// notification waits for UpdateStateChanged.
void TMindMapStyleBase::NodeStyleChanged() {
  Changed();
  if (IsUpdating()) {
    m_nodeStyleChangePending = true;
  } else {
    DeliverNodeStyleChange();
  }
}

void TMindMapStyleBase::DeliverNodeStyleChange() {
  if (OnNodeStyleChange) OnNodeStyleChange(*m_nodeStyle);
}

void TMindMapStyleBase::UpdateStateChanged(bool updating) {
  if (updating) {
    // Opening a bracket discards a held topic change, just as the base discards its pending flag.
    m_nodeStyleChangePending = false;
  } else if (m_nodeStyleChangePending) {
    // The topic change goes first: the document re-measures before it repaints.
    m_nodeStyleChangePending = false;
    Changed();
    DeliverNodeStyleChange();
  }
  TElementStyle::UpdateStateChanged(updating);
}

// A style with a parent returns its own field only when flagged, otherwise the parent's answer. A
// TMindMapStyle without msvBackgroundColor shows the sheet's color.
TColor TMindMapStyleBase::GetBackgroundColor() const {
  if (m_parentStyle == nullptr || Has(msvBackgroundColor)) return m_backgroundColor;
  return m_parentStyle->GetBackgroundColor();
}

TBackgroundPattern* TMindMapStyleBase::GetBackgroundPattern() const {
  if (m_parentStyle == nullptr || Has(msvBackgroundPattern)) return m_backgroundPattern;
  return m_parentStyle->GetBackgroundPattern();
}

TColor TMindMapStyleBase::GetCheckboxColor() const {
  if (m_parentStyle == nullptr || Has(msvCheckboxColor)) return m_checkboxColor;
  return m_parentStyle->GetCheckboxColor();
}

TConnectionStyle TMindMapStyleBase::GetConnectionStyle() const {
  if (m_parentStyle == nullptr || Has(msvConnectionStyle)) return m_connectionStyle;
  return m_parentStyle->GetConnectionStyle();
}

TColor TMindMapStyleBase::GetNoteIndicatorColor() const {
  if (m_parentStyle == nullptr || Has(msvNoteIndicatorColor)) return m_noteIndicatorColor;
  return m_parentStyle->GetNoteIndicatorColor();
}

bool TMindMapStyleBase::IsValueAssigned(TMindMapStyleValues mask) const {
  // Walks from this style up through every ancestor and stops at the first one that has any flag
  // of the mask.
  for (const TMindMapStyleBase* s = this; s != nullptr; s = s->m_parentStyle) {
    if ((s->m_assignedValues & mask) != 0) return true;
  }
  return false;
}

// The style's own color wins. Otherwise the pattern in effect, own or inherited, supplies its
// representative color. Without a pattern, the color comes from GetBackgroundColor, resolved
// through the parent.
TColor TMindMapStyleBase::EffectiveBackgroundColor() const {
  if (!Has(msvBackgroundColor)) {
    if (const TBackgroundPattern* pattern = GetBackgroundPattern()) return pattern->Color();
  }
  return GetBackgroundColor();
}

bool TMindMapStyleBase::ShowsBackgroundPattern() const {
  return !Has(msvBackgroundColor) && GetBackgroundPattern() != nullptr;
}

bool TMindMapStyleBase::IsCheckboxColorAutomatic() const {
  // A flag set somewhere in the chain with clNone as the resolved color still counts as automatic.
  return !(IsValueAssigned(msvCheckboxColor) && GetCheckboxColor() != clNone);
}

bool TMindMapStyleBase::IsNoteIndicatorColorAutomatic() const {
  return !(IsValueAssigned(msvNoteIndicatorColor) && GetNoteIndicatorColor() != clNone);
}

// Clearing the wanted name drops a custom pattern still waiting to be made. Passing the adopted
// pattern itself keeps it alive, since it is freed only when it differs from the new value.
void TMindMapStyleBase::StorePattern(TBackgroundPattern* value) {
  m_backgroundPattern = value;
  m_wantedCustomPattern.clear();
  if (m_ownedPattern != nullptr && m_ownedPattern.get() != value) m_ownedPattern.reset();
}

void TMindMapStyleBase::SetBackgroundColor(TColor value) {
  SetAssigned(m_backgroundColor, value, msvBackgroundColor);
}

void TMindMapStyleBase::SetBackgroundPattern(TBackgroundPattern* value) {
  if (m_backgroundPattern == value && Has(msvBackgroundPattern)) return;
  StorePattern(value);
  m_assignedValues |= msvBackgroundPattern;
  Changed();
}

// A null pattern means "explicitly no pattern"; StorePattern then frees any owned one.
void TMindMapStyleBase::AdoptCustomPattern(std::unique_ptr<TBackgroundPattern> pattern) {
  if (pattern == nullptr) {
    SetBackgroundPattern(nullptr);
    return;
  }
  // The old pattern is freed only after the new one is installed and referenced, and before
  // Changed, so no handler sees a pointer to the freed pattern.
  std::unique_ptr<TBackgroundPattern> previous = std::move(m_ownedPattern);
  m_ownedPattern = std::move(pattern);
  m_backgroundPattern = m_ownedPattern.get();
  m_wantedCustomPattern.clear();
  m_assignedValues |= msvBackgroundPattern;
  previous.reset();
  Changed();
}

void TMindMapStyleBase::SetCheckboxColor(TColor value) {
  SetAssigned(m_checkboxColor, value, msvCheckboxColor);
}

void TMindMapStyleBase::SetConnectionStyle(TConnectionStyle value) {
  SetAssigned(m_connectionStyle, value, msvConnectionStyle);
}

void TMindMapStyleBase::SetNoteIndicatorColor(TColor value) {
  SetAssigned(m_noteIndicatorColor, value, msvNoteIndicatorColor);
}

// Only flags move. A value stays stored while unflagged and shows again when it is flagged again.
// No change is reported when the flags are already as asked.
void TMindMapStyleBase::SetValueAssigned(TMindMapStyleValues mask, bool assigned) {
  const auto flags =
      static_cast<TMindMapStyleValues>(assigned ? (m_assignedValues | mask) : (m_assignedValues & ~mask));
  if (flags == m_assignedValues) return;
  m_assignedValues = flags;
  Changed();
}

void TMindMapStyleBase::SetValueAssignedAt(int position, bool assigned) {
  if (position < 0 || position > 7) return;
  // Position 2 gives mask 4, msvBackgroundPattern; positions 5 to 7 are accepted though no flag
  // uses them.
  SetValueAssigned(static_cast<TMindMapStyleValues>(1u << position), assigned);
}

void TMindMapStyleBase::Assign(const TMindMapStyleBase& source) {
  if (&source == this) return;
  // The scope merges all changes made here, sub-style ones included, into one notification when it
  // ends.
  TUpdateScope scope(*this);
  m_assignedValues = source.m_assignedValues;
  // The source's resolved values are copied while its flags are copied as they are, so an
  // unflagged source value arrives as what its parent gave it.
  m_connectionStyle = source.GetConnectionStyle();
  m_backgroundColor = source.GetBackgroundColor();
  StorePattern(source.GetBackgroundPattern());
  m_checkboxColor = source.GetCheckboxColor();
  m_noteIndicatorColor = source.GetNoteIndicatorColor();
  m_nodeStyle->Assign(*source.m_nodeStyle);
  m_relationStyle->Assign(*source.m_relationStyle);
  m_crossLinkStyle->Assign(*source.m_crossLinkStyle);
  m_textStyle->Assign(*source.m_textStyle);
  Changed();
}

void TMindMapStyleBase::Reset() {
  TUpdateScope scope(*this);
  m_assignedValues = 0;
  m_backgroundColor = kDefaultBackgroundColor;
  StorePattern(nullptr);
  m_checkboxColor = kDefaultCheckboxColor;
  m_noteIndicatorColor = kDefaultNoteIndicatorColor;
  m_connectionStyle = kDefaultConnectionStyle;
  m_nodeStyle->Reset();
  m_relationStyle->Reset();
  m_crossLinkStyle->Reset();
  m_textStyle->Reset();
  // Runs after the sub-styles are reset, because it reads the relation style's level-0 line style.
  DeriveCrossLinkStyle();
  Changed();
}

void TMindMapStyleBase::DeriveCrossLinkStyle() {
  m_crossLinkStyle->DeriveCrossLinkStyle(m_relationStyle->GetLineStyle(0), true);
}

// ---------------------------------------------------------------------------------------------
// TMindMapStyle

TMindMapStyle::TMindMapStyle(TLeveledMindMapStyle* parentStyle) : TMindMapStyleBase(parentStyle) {
  Initialize();
}

void TMindMapStyle::CreateSubStyles() {
  // Each sub-style is parented to the matching sub-style of the parent leveled style, or has no
  // parent when there is none.
  TLeveledMindMapStyle* p = m_parentStyle;
  m_nodeStyle = std::make_unique<TNodeStyle>(p != nullptr ? &p->NodeStyle() : nullptr);
  m_relationStyle = std::make_unique<TRelationStyle>(p != nullptr ? &p->RelationStyle() : nullptr);
  m_crossLinkStyle = std::make_unique<TRelationStyle>(p != nullptr ? &p->CrossLinkStyle() : nullptr);
  m_textStyle = std::make_unique<TTextStyle>(p != nullptr ? &p->TextStyle() : nullptr);
}

void TMindMapStyle::SetParentStyle(TLeveledMindMapStyle* parentStyle) {
  m_parentStyle = parentStyle;
  // The sub-styles' parents move with the map style's, so their values resolve through the same
  // sheet.
  TLeveledMindMapStyle* p = parentStyle;
  NodeStyle().SetParentStyle(p != nullptr ? &p->NodeStyle() : nullptr);
  RelationStyle().SetParentStyle(p != nullptr ? &p->RelationStyle() : nullptr);
  CrossLinkStyle().SetParentStyle(p != nullptr ? &p->CrossLinkStyle() : nullptr);
  TextStyle().SetParentStyle(p != nullptr ? &p->TextStyle() : nullptr);
}

// ---------------------------------------------------------------------------------------------
// TLeveledMindMapStyle

TLeveledMindMapStyle::TLeveledMindMapStyle() : TMindMapStyleBase(nullptr) {
  Initialize();
}

void TLeveledMindMapStyle::CreateSubStyles() {
  // The topic and hierarchy sub-styles are leveled; the cross-link and text sub-styles are plain
  // and have no parent.
  m_nodeStyle = std::make_unique<TLeveledNodeStyle>();
  m_relationStyle = std::make_unique<TLeveledRelationStyle>();
  m_crossLinkStyle = std::make_unique<TRelationStyle>();
  m_textStyle = std::make_unique<TTextStyle>();
}

}  // namespace mv
