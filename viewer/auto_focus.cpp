#include "viewer/auto_focus.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "model/mind_map.h"
#include "model/mind_map_relation.h"

namespace mv {

void TAutoFocuser::SetMode(std::uint8_t mode) {
  if (mode == m_mode || mode > afSelectedBranch) return;
  m_mode = mode;
  m_depth = mode == afSelectionAndChildren ? 1 : mode == afSelectedBranch ? 0x7FFFFFFF : 0;
  if (OnModeChange) OnModeChange();
}

void TAutoFocuser::MarkWithAttachments(const TCompositeElement& element) {
  m_inFocus.insert(&element);
  for (int i = 0; i < element.AttachedCount(); ++i) m_inFocus.insert(&element.AttachedElements(i));
}

void TAutoFocuser::MarkFocus(const TMindMap& map) {
  // Every element starts out of focus; marks are only ever set from there on, so walking the
  // selection gives what walking every topic and writing its selected state would give.
  m_inFocus.clear();
  const auto& selection = map.Selection();
  for (const TMindMapElement* e : selection) {
    const TElementKind kind = e->ElementKind();
    if (kind == TElementKind::Topic || kind == TElementKind::ParentRelation)
      MarkWithAttachments(static_cast<const TCompositeElement&>(*e));
  }
  if (m_depth > 0) {
    // Descendants of the selected topics, all children in order, down to Depth levels; an
    // explicit stack, since a branch may be very deep.
    std::vector<std::pair<const TMindMapNode*, int>> stack;
    for (const TMindMapElement* e : map.SelectedOfKinds(kTopicMask))
      stack.emplace_back(static_cast<const TMindMapNode*>(e), m_depth);
    while (!stack.empty()) {
      const auto [topic, levels] = stack.back();
      stack.pop_back();
      for (const TMindMapNode* child : topic->Children()) {
        MarkWithAttachments(*child);
        MarkWithAttachments(child->ParentRelation());
        if (levels > 1) stack.emplace_back(child, levels - 1);
      }
    }
  }
  for (const auto& link : map.CrossLinks()) {
    const bool ends = link->Source() && link->Target() && InFocus(*link->Source()) && InFocus(*link->Target());
    if (link->Selected() || ends) MarkWithAttachments(*link);
  }
  const bool onlyAttached = std::all_of(selection.begin(), selection.end(), [](const TMindMapElement* e) {
    return e->ElementKind() == TElementKind::Picture || e->ElementKind() == TElementKind::FreeText;
  });
  if (onlyAttached)
    for (const TMindMapElement* e : selection) m_inFocus.insert(e);
  for (const TMindMapElement* e : selection)
    if (e->ElementKind() == TElementKind::GroupBorder) m_inFocus.insert(e);
}

}  // namespace mv
