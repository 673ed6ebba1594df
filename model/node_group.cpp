#include "model/node_group.h"

#include <algorithm>
#include <unordered_set>

#include "model/mind_map.h"
#include "styling/styles/node_group_style.h"

namespace mv {

TNodeGroup::TNodeGroup(TMindMap* map) : TMindMapElement(map), m_style(std::make_unique<TNodeGroupStyle>()) {
  m_style->OnChange = [this](TElementStyle&) {
    if (Map()) Map()->Changed(mcfElements);
  };
}

TNodeGroup::~TNodeGroup() = default;

void TNodeGroup::AddMember(TMindMapNode* node) {
  if (node && std::find(m_members.begin(), m_members.end(), node) == m_members.end()) m_members.push_back(node);
}

void TNodeGroup::AddMembers(const std::vector<TMindMapNode*>& nodes) {
  std::unordered_set<const TMindMapNode*> present(m_members.begin(), m_members.end());
  for (TMindMapNode* node : nodes)
    if (node && present.insert(node).second) m_members.push_back(node);
}

void TNodeGroup::RemoveMember(TMindMapNode* node) {
  std::erase(m_members, node);
}

bool TNodeGroup::IsVisible() const {
  return std::any_of(m_members.begin(), m_members.end(), [](const TMindMapNode* n) { return n->Visible(); });
}

bool TNodeGroup::HitTest(TFloatPoint p) const {
  return m_layoutState.HasOutline && TMindMapElement::HitTest(p);
}

TFloatPoint TNodeGroup::GetPosition() const {
  if (m_members.empty()) return {};
  return m_members.front()->GetPosition();
}

}  // namespace mv
