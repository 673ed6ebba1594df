/*
 * Reveals, selects and scrolls to search matches, and saves and restores which topics are folded.
 * Capture and Apply walk the topic tree the same way: depth first from the central themes in their
 * order, stopping below any hidden or collapsed topic. So on an unchanged tree, Apply meets the
 * topics Capture could record. RestoreFoldState folds back and then reveals the focused element
 * again.
 */
#include "viewer/search_reveal.h"

#include <vector>

#include "model/mind_map.h"
#include "model/mind_map_element.h"
#include "model/mind_map_node.h"
#include "model/mind_map_relation.h"
#include "viewer/mind_map_viewer.h"

namespace mv {

namespace {

void ScrollTo(TMindMapViewer& viewer, TMindMapElement& element, bool center) {
  if (center)
    viewer.CenterElement(&element, true);
  else
    viewer.EnsureVisible(&element, true);
}

}  // namespace

void RevealElement(TMindMap& map, TMindMapElement& element) {
  // Topics are cast statically on their kind; other elements reveal something only when their
  // owner is a topic or a relation.
  if (element.ElementKind() == TElementKind::Topic) {
    map.RevealTopic(static_cast<TMindMapNode*>(&element));
    return;
  }
  auto* contained = dynamic_cast<TContainedElement*>(&element);
  if (!contained) return;
  TCompositeElement* owner = contained->Owner();
  if (auto* topic = dynamic_cast<TMindMapNode*>(owner)) {
    map.RevealTopic(topic);
  } else if (auto* relation = dynamic_cast<TMindMapRelation*>(owner)) {
    if (TMindMapNode* source = relation->SourceNode()) map.RevealTopic(source);
    if (TMindMapNode* target = relation->TargetNode()) map.RevealTopic(target);
  }
}

void ShowSearchMatch(TMindMapViewer& viewer, TMindMapElement& element, bool center) {
  TMindMap& map = viewer.Document();
  // Reveal and select run as one update, and scrolling follows after that update has ended.
  map.RunInUpdate([&] {
    RevealElement(map, element);
    map.Select(&element);
  });
  ScrollTo(viewer, element, center);
}

void TFoldState::Capture(const TMindMap& map) {
  Clear();
  std::vector<const TMindMapNode*> stack(map.CentralThemes().rbegin(), map.CentralThemes().rend());
  while (!stack.empty()) {
    const TMindMapNode* t = stack.back();
    stack.pop_back();
    // Hidden is tested first, so a topic that is both hidden and collapsed is recorded only as
    // hidden.
    if (t->Hidden()) {
      m_hidden.insert(t);
      continue;
    }
    if (t->Collapsed()) {
      m_collapsed.insert(t);
      continue;
    }
    for (auto it = t->Children().rbegin(); it != t->Children().rend(); ++it) stack.push_back(*it);
  }
  m_captured = true;
}

void TFoldState::Clear() {
  m_captured = false;
  m_hidden.clear();
  m_collapsed.clear();
}

void TFoldState::Apply(TMindMap& map) const {
  map.RunInUpdate([&] {
    std::vector<TMindMapNode*> stack(map.CentralThemes().rbegin(), map.CentralThemes().rend());
    while (!stack.empty()) {
      TMindMapNode* t = stack.back();
      stack.pop_back();
      const bool hidden = IsHidden(*t);
      // Any reached topic not in a set is shown or expanded, and one in a set is hidden or
      // collapsed again, so branches the search opened close; setters run only on a difference.
      if (t->Hidden() != hidden) t->SetHidden(hidden);
      if (hidden) continue;
      const bool collapsed = IsCollapsed(*t);
      if (t->Collapsed() != collapsed) t->SetCollapsed(collapsed);
      if (collapsed) continue;
      for (auto it = t->Children().rbegin(); it != t->Children().rend(); ++it) stack.push_back(*it);
    }
    map.Changed(mcfElements);
  });
}

void RestoreFoldState(TMindMapViewer& viewer, const TFoldState& state, bool center) {
  TMindMap& map = viewer.Document();
  state.Apply(map);
  // The picked match stays in sight.
  if (TMindMapElement* selected = map.FocusedElement()) {
    // The focused element is revealed in its own update after Apply, so a match inside a branch
    // just folded back is opened again.
    map.RunInUpdate([&] { RevealElement(map, *selected); });
    ScrollTo(viewer, *selected, center);
  }
}

}  // namespace mv
