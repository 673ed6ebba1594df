/*
 * Keeps a group border's member list and ties it to its map. Each membership change and each style
 * change asks the map for a layout pass, and that pass fills the layout state that GetBounds and
 * HitTest read. Members are plain pointers to topics that the map owns, kept in insertion order
 * without duplicates.
 */
#include "model/node_group.h"

#include <algorithm>
#include <unordered_set>

#include "model/mind_map.h"
#include "styles/elements/node_group_style.h"

namespace mv {

TNodeGroup::TNodeGroup(TMindMap* map) : TMindMapElement(map), m_style(std::make_unique<TNodeGroupStyle>()) {
  // The lambda captures this; it is safe to keep because the style it hangs on is owned by this
  // group.
  m_style->OnChange = [this](TElementStyle&) {
    // A group not attached to a map has nothing to update.
    if (!Map()) return;
    MembersChanged();  // shape and padding decide the outline
    Map()->Changed(mcfElements);
  };
}

TNodeGroup::~TNodeGroup() = default;

// The outline follows the members: it is worked out again by the next update step.
void TNodeGroup::MembersChanged() {
  if (Map()) Map()->SetLayoutNeeded(true);
}

void TNodeGroup::AddMember(TMindMapNode* node) {
  // The linear search keeps the list free of duplicates; a null node is ignored.
  if (node && std::find(m_members.begin(), m_members.end(), node) == m_members.end()) {
    m_members.push_back(node);
    MembersChanged();
  }
}

void TNodeGroup::AddMembers(const std::vector<TMindMapNode*>& nodes) {
  // Seeding the set with the current members skips both nodes already in the group and repeats
  // within nodes, while keeping the order of first appearance.
  std::unordered_set<const TMindMapNode*> present(m_members.begin(), m_members.end());
  for (TMindMapNode* node : nodes)
    if (node && present.insert(node).second) m_members.push_back(node);
  // A layout pass is requested even when nothing was added.
  MembersChanged();
}

void TNodeGroup::RemoveMember(TMindMapNode* node) {
  // std::erase returns how many entries it removed, so a layout pass is requested only when the
  // node was a member.
  if (std::erase(m_members, node) > 0) MembersChanged();
}

bool TNodeGroup::IsVisible() const {
  // A group with no members is never visible.
  return std::any_of(m_members.begin(), m_members.end(), [](const TMindMapNode* n) { return n->Visible(); });
}

bool TNodeGroup::HitTest(TFloatPoint p) const {
  return m_layoutState.HasOutline && TMindMapElement::HitTest(p);
}

TFloatPoint TNodeGroup::GetPosition() const {
  // The first member stands for the group's position; an empty group gives a default point.
  if (m_members.empty()) return {};
  return m_members.front()->GetPosition();
}

}  // namespace mv
