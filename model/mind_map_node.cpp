/*
 * Implements a topic's place in the tree, its content, decorations, state, colors and layout
 * options. Setters return early when nothing changes. While loading they store values without
 * reporting; otherwise they report a change kind through NotifyChange, which registers the topic
 * with the map once until its flags are cleared. Reparenting, collapsing and hiding rerun a
 * visibility walk that pushes Visible down the branch. EndLoading leaves the loading state and
 * reports every measured aspect at once.
 */
#include "model/mind_map_node.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/derived_color.h"
#include "model/map_services.h"
#include "model/mind_map.h"
#include "model/text_rules.h"
#include "styles/elements/mind_map_style.h"
#include "styles/elements/node_style.h"
#include "text/core/text_formats.h"

namespace mv {

TMindMapNode::TMindMapNode(TMindMap* map, bool loading)
    : TCompositeElement(map),
      m_loading(loading),
      m_parentRelation(map, this),
      m_style(std::make_unique<TNodeStyle>(map ? &map->Style().NodeStyle() : nullptr)) {
  // Any change of the style is recorded as a layout change of this topic.
  m_style->OnChange = [this](TElementStyle&) { NotifyChange(nckLayout); };
}

TMindMapNode::~TMindMapNode() = default;

void TMindMapNode::SetTempId(int id) {
  // Setting the same id does nothing; a new id invalidates the map's id index.
  if (id == m_tempId) return;
  m_tempId = id;
  if (Map()) Map()->InvalidateIdIndex();
}

void TMindMapNode::DetachFromParent() {
  // A topic without a parent is a central theme, so it leaves the map's list of central themes
  // instead of a child list.
  if (m_parent) {
    std::erase(m_parent->m_children, this);
    m_parent = nullptr;
  } else if (Map()) {
    Map()->CentralThemeRemoved(this);
  }
}

void TMindMapNode::SetParent(TMindMapNode* parent) {
  // Returns only when nothing would change: the same non-null parent, or no parent and the topic
  // is already a central theme. A parentless topic not yet in the map's list falls through and
  // gets added.
  if (parent == m_parent && (parent || (Map() && std::find(Map()->CentralThemes().begin(), Map()->CentralThemes().end(),
                                                           this) != Map()->CentralThemes().end())))
    return;
  // A topic cannot move into its own branch.
  if (parent && (parent == this || IsAncestorOf(parent))) return;
  DetachFromParent();
  m_parent = parent;
  // Appended at the end, so IndexInParent afterwards is the parent's old ChildCount.
  if (parent)
    parent->m_children.push_back(this);
  else if (Map())
    Map()->CentralThemeAdded(this);
  // While loading, only the tree links change: no visibility walk, no sheet reapplication, no
  // report.
  if (!m_loading) {
    UpdateBranchVisibility(false);
    // The branch now sits at other levels, under another parent's colours.
    if (Map() && MapServices().reapplyStyleSheet) MapServices().reapplyStyleSheet(*this);
    if (Map()) Map()->HierarchyChanged();
    NotifyChange(nckLayout);
  }
}

int TMindMapNode::IndexInParent() const {
  // Returns -1 for a central theme.
  if (!m_parent) return -1;
  const auto& c = m_parent->m_children;
  return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

int TMindMapNode::Level() const {
  int level = 0;
  // For example, the child of a child of a central theme has level 2.
  for (const TMindMapNode* p = m_parent; p; p = p->m_parent) ++level;
  return level;
}

bool TMindMapNode::IsAncestorOf(const TMindMapNode* node) const {
  // The walk starts at node's parent, so a topic is not its own ancestor, and a null node gives
  // false.
  for (const TMindMapNode* p = node ? node->m_parent : nullptr; p; p = p->m_parent)
    if (p == this) return true;
  return false;
}

void TMindMapNode::UpdatePlainText() {
  std::string plain = DisplayText(m_text, m_textFormat);
  m_plainIsText = plain == m_text;
  // When markup removal leaves the text unchanged, swapping with an empty string frees the copy
  // and PlainText returns m_text.
  if (m_plainIsText)
    std::string().swap(m_plainText);
  else
    m_plainText = std::move(plain);
}

void TMindMapNode::SetText(std::string_view text, TTextFormat format) {
  // Text is compared after normalizing, so input that normalizes to the current text is no change.
  // Plain text is refreshed even while loading.
  std::string normalized = NormalizeModelText(text);
  if (normalized == m_text && format == m_textFormat) return;
  m_text = std::move(normalized);
  m_textFormat = format;
  UpdatePlainText();
  if (m_loading) return;
  NotifyChange(nckText);
  if (Map()) Map()->TopicTextChanged(this);
}

void TMindMapNode::SetNote(std::string_view text, TTextFormat format) {
  // The note is also trimmed. The indicator change is reported only when the note turns empty or
  // non-empty, but the map hears of every change.
  std::string normalized = TrimText(NormalizeModelText(text));
  if (normalized == m_note && format == m_noteFormat) return;
  const bool hadNote = HasNote();
  m_note = std::move(normalized);
  m_noteFormat = format;
  if (m_loading) return;
  if (hadNote != HasNote()) NotifyChange(nckNoteIndicator);
  if (Map()) Map()->TopicNoteChanged(this);
}

void TMindMapNode::SetIcon(const std::string& name) {
  // No change when the icon already has this name, or when there is no icon and the name is empty.
  if (m_icon ? m_icon->Name() == name : name.empty()) return;
  if (name.empty())
    m_icon.reset();
  else if (name.front() == '#')
    m_icon = std::make_unique<TCustomIcon>(name, this);
  else
    m_icon = std::make_unique<TStockIcon>(name);
  if (!m_loading) NotifyChange(nckLayout);
}

void TMindMapNode::SetEmbeddedImage(const std::string& name) {
  if (m_embeddedImage ? m_embeddedImage->Name() == name : name.empty()) return;
  if (name.empty())
    m_embeddedImage.reset();
  else
    m_embeddedImage = std::make_unique<TEmbeddedImage>(name, this);
  if (!m_loading) NotifyChange(nckLayout);
}

TDiagramLink& TMindMapNode::EnsureLink() {
  // Created on the first call; later calls return the same link.
  if (!m_link) {
    m_link = std::make_unique<TDiagramLink>(this);
    if (!m_loading) NotifyChange(nckLayout);
  }
  return *m_link;
}

void TMindMapNode::ClearLink() {
  if (!m_link) return;
  m_link.reset();
  if (!m_loading) NotifyChange(nckLayout);
}

void TMindMapNode::CollectImageNames(std::vector<std::string>& names) const {
  // Stock icons add no name; the attached elements of the topic and of its line to the parent are
  // searched too.
  if (m_icon && !m_icon->IsStock()) names.push_back(m_icon->ImageName());
  if (m_embeddedImage) names.push_back(m_embeddedImage->ImageName());
  if (m_link && m_link->ShowsThumbnail()) names.push_back(m_link->Thumbnail());
  for (int i = 0; i < AttachedCount(); ++i) AttachedElements(i).CollectImageNames(names);
  for (int i = 0; i < m_parentRelation.AttachedCount(); ++i)
    m_parentRelation.AttachedElements(i).CollectImageNames(names);
}

void TMindMapNode::SetCollapsed(bool value) {
  if (value == m_collapsed) return;
  // Outside loading a leaf cannot be collapsed; while loading the value is stored as read,
  // whatever the children at that moment.
  if (value && m_children.empty() && !m_loading) return;
  m_collapsed = value;
  if (m_loading) return;
  UpdateBranchVisibility(false);
  NotifyChange(nckLayout);
}

void TMindMapNode::SetHidden(bool value) {
  if (value == m_hidden) return;
  m_hidden = value;
  if (m_loading) return;
  UpdateBranchVisibility(false);
  NotifyChange(nckLayout);
}

void TMindMapNode::UpdateVisibility() {
  UpdateBranchVisibility(true);
}

void TMindMapNode::UpdateBranchVisibility(bool wholeBranch) {
  // Walks the branch with an explicit stack: documents may nest very deeply.
  std::vector<TMindMapNode*> stack{this};
  while (!stack.empty()) {
    TMindMapNode* t = stack.back();
    stack.pop_back();
    const TMindMapNode* p = t->m_parent;
    // For example, after collapsing A, its children get visible false. Their children then see a
    // parent that is not visible and turn invisible too. A central theme depends only on its own
    // hidden flag.
    const bool visible = p ? (p->m_visible && !p->m_collapsed && !t->m_hidden) : !t->m_hidden;
    const bool changed = visible != t->m_visible;
    if (changed) {
      t->m_visible = visible;
      if (!t->m_loading) t->NotifyChange(nckLayout);
    }
    // Below a topic whose visibility stayed, nothing that its children depend on changed.
    if (wholeBranch || changed || t == this) stack.insert(stack.end(), t->m_children.begin(), t->m_children.end());
  }
}

void TMindMapNode::SetCheckboxMode(TCheckboxMode mode) {
  if (mode == m_checkboxMode) return;
  m_checkboxMode = mode;
  // Switching off clears progress. A plain checkbox keeps only 100: 60 becomes 0, 100 stays. Other
  // modes keep the value.
  if (mode == cbmNone || (mode == cbmCheckbox && m_progress < 100)) m_progress = 0;
  if (!m_loading) NotifyChange(nckLayout);
}

void TMindMapNode::SetProgress(int value) {
  // Clamped before comparing: 150 becomes 100 and -5 becomes 0.
  value = std::clamp(value, 0, 100);
  if (value == m_progress) return;
  m_progress = value;
  if (!m_loading) NotifyChange(nckLayout);
}

void TMindMapNode::SetDate(double value) {
  // The first SetDate always applies, even for 0, because m_hasDate is still false.
  if (m_hasDate && value == m_date) return;
  m_date = value;
  m_hasDate = true;
  if (!m_loading) NotifyChange(nckDate);
}

void TMindMapNode::ClearDate() {
  if (!m_hasDate) return;
  m_hasDate = false;
  m_date = 0;
  if (!m_loading) NotifyChange(nckDate);
}

void TMindMapNode::ResetStyle() {
  m_style->Reset();
}

void TMindMapNode::ClearStyleValues(std::uint32_t mask) {
  // The mask is read as a set of node style values, and all of them are marked as not assigned.
  m_style->SetValueAssigned(static_cast<TNodeStyleValues>(mask), false);
}

TColor TMindMapNode::EffectiveFillColor() const {
  const TColor c = m_style->FillColor();
  // The palette colors fill in only where the style resolves to clDefault.
  return c == clDefault ? PaletteFillColor : c;
}

TColor TMindMapNode::EffectiveStrokeColor() const {
  const TColor c = m_style->StrokeColor();
  return c == clDefault ? PaletteStrokeColor : c;
}

TColor TMindMapNode::EffectiveTextColor() const {
  const TColor c = m_style->TextColor();
  return c == clDefault ? PaletteTextColor : c;
}

void TMindMapNode::SetHull(std::optional<TNodeHullStyle> hull) {
  // There is no equality check, so every call reports a restyle.
  m_hull = hull;
  // The hull's fill reaches the topics inside it.
  NotifyChange(nckRestyle);
}

void TMindMapNode::SetOwnColors(TColor fill, TColor stroke, TColor text) {
  // The update scope spans all three setters.
  const TUpdateScope update(*m_style);
  if (fill != clDefault) m_style->SetFillColor(fill);
  if (stroke != clDefault) m_style->SetStrokeColor(stroke);
  if (text != clDefault) m_style->SetTextColor(text);
}

void TMindMapNode::ApplyColor(TColor color) {
  // The stroke is derived only from a real color; otherwise the same value goes to both. The text
  // color is left as it is.
  SetOwnColors(color, IsRealColor(color) ? DeriveStrokeColor(color) : color, clDefault);
}

TFloatRect TMindMapNode::GetBounds() const {
  // The position is the box center: position (50,10) and size (100,20) give a rect at (0,0), 100
  // wide and 20 high.
  return {m_position.x - m_size.x / 2, m_position.y - m_size.y / 2, m_size.x, m_size.y};
}

const TLayoutOptions& TMindMapNode::EffectiveLayoutOptions() const {
  return m_layoutOptions ? *m_layoutOptions : DefaultLayoutOptions(lmParent);
}

void TMindMapNode::SetLayoutOptions(const TLayoutOptions& options) {
  std::optional<TLayoutOptions> value;
  // Mode lmParent stores no options, so setting it on a topic without own options is no change.
  if (options.mode != lmParent) value = options;
  if (value == m_layoutOptions) return;
  m_layoutOptions = value;
  if (m_loading) return;
  if (Map()) Map()->HierarchyChanged();
  NotifyChange(nckLayout);
}

void TMindMapNode::SetWrapWidth(int value) {
  // Outside loading the value is ignored.
  if (m_loading) m_pendingWrapWidth = value;
}

void TMindMapNode::EndLoading() {
  if (!m_loading) return;
  // Cleared before notifying, since NotifyChange ignores calls while loading.
  m_loading = false;
  if (!m_parent && m_hidden) m_hidden = false;
  NotifyChange(nckFont | nckText | nckLayout | nckNumbering | nckDate);
}

void TMindMapNode::ApplyPendingWrapWidth() {
  // The exchange resets the pending width to -1, so a second call does nothing. Only positive
  // widths are applied, and only when the service is set.
  const int width = std::exchange(m_pendingWrapWidth, -1);
  if (width > 0 && MapServices().applyWrapWidth) MapServices().applyWrapWidth(*this, width);
}

void TMindMapNode::NotifyChange(std::uint8_t kind) {
  if (m_loading) return;
  // Flags accumulate, but the map is told only on the first flag since the last clear. For
  // example, nckText then nckLayout give flags 20 and one TopicChanged.
  const bool first = m_changeFlags == 0;
  m_changeFlags |= kind;
  if (first && Map()) Map()->TopicChanged(this);
}

}  // namespace mv
