#pragma once
// A border drawn around a set of topics.
#include <memory>
#include <vector>

#include "model/mind_map_element.h"

namespace mv {

class TNodeGroupStyle;

class TNodeGroup final : public TMindMapElement {
 public:
  explicit TNodeGroup(TMindMap* map);
  ~TNodeGroup() override;

  TElementKind ElementKind() const override { return TElementKind::GroupBorder; }
  // Members are topics owned by the map.
  const std::vector<TMindMapNode*>& Members() const { return m_members; }
  void AddMember(TMindMapNode* node);
  // Appends every topic that is not a member yet, in order (linear in both lists).
  void AddMembers(const std::vector<TMindMapNode*>& nodes);
  void RemoveMember(TMindMapNode* node);
  // Removes every member for which pred is true, in one pass.
  template <typename Pred>
  void RemoveMembersIf(Pred pred) {
    std::erase_if(m_members, pred);
  }
  TNodeGroupStyle& Style() const { return *m_style; }
  // A group is shown while at least one member is visible.
  bool IsVisible() const override;
  TFloatPoint GetPosition() const override;
  void SetPosition(TFloatPoint) override {}
  // The rectangle of the outline as last laid out; empty before that and while no member shows.
  TFloatRect GetBounds() const override { return m_layoutState.Bounds; }
  // Nothing hits a group without an outline.
  bool HitTest(TFloatPoint p) const override;
  // The outline, kept by the layout.
  TGroupLayoutState& LayoutState() { return m_layoutState; }
  const TGroupLayoutState& LayoutState() const { return m_layoutState; }

 private:
  void MembersChanged();

  std::vector<TMindMapNode*> m_members;
  std::unique_ptr<TNodeGroupStyle> m_style;
  TGroupLayoutState m_layoutState;
};

}  // namespace mv
