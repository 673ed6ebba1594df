/*
 * Folds a whole map to a level and measures the area the selected branches take. FoldToLevel walks
 * every topic with an explicit stack, visiting each twice so that children are settled before
 * their parents, all inside one document update, and then moves the selection off a focused topic
 * that became hidden. SelectedBranchesBounds unites the bounds of the selected elements and, for
 * each selected topic, of every shown descendant below expanded topics, together with their
 * visible attached elements. Rectangles without extent never enter a union.
 */
#include "viewer/map_folding.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "layout/topic_measurement.h"
#include "model/mind_map.h"
#include "model/mind_map_relation.h"

namespace mv {

namespace {

// Free text takes its rectangle from FreeTextRect rather than from GetBounds.
TFloatRect BoundsOf(const TMindMapElement& e) {
  if (e.ElementKind() == TElementKind::FreeText) return FreeTextRect(static_cast<const TMindMapText&>(e));
  return e.GetBounds();
}

void Unite(std::optional<TFloatRect>& acc, const TFloatRect& r) {
  // A rectangle with no positive width or height (a bare position, or NaN sizes) is skipped, so
  // that a zero-sized element at (5000, 5000) cannot stretch the union out to it.
  if (!(r.width > 0 || r.height > 0)) return;
  if (!acc) {
    acc = r;
    return;
  }
  acc = UnionRect(*acc, r);
}

// The owner's own rectangle first, then each visible attached element's.
void UniteWithAttached(std::optional<TFloatRect>& acc, const TCompositeElement& owner) {
  Unite(acc, BoundsOf(owner));
  for (int i = 0; i < owner.AttachedCount(); ++i)
    if (owner.AttachedElements(i).IsVisible()) Unite(acc, BoundsOf(owner.AttachedElements(i)));
}

}  // namespace

void FoldToLevel(TMindMap& map, int level) {
  level = std::max(0, level);
  if (map.TopicCount() == 0) return;
  // Any in-place editing ends before collapse states start to change.
  if (map.Editor()) map.Editor()->EndInPlaceOperation();
  map.RunInUpdate([&] {
    // Children before their parents: a branch is folded below before its root changes, so that
    // each change of shown state walks only the topics right below the changed one.
    struct TEntry {
      TMindMapNode* topic;
      int level;
      // False on the first visit, which only pushes the children; true on the second, after all of
      // them were popped, when the topic's own state is set.
      bool childrenDone;
    };
    std::vector<TEntry> stack;
    for (auto it = map.CentralThemes().rbegin(); it != map.CentralThemes().rend(); ++it)
      stack.push_back({*it, 0, false});
    while (!stack.empty()) {
      TEntry& top = stack.back();
      if (!top.childrenDone) {
        top.childrenDone = true;
        // A copy, because push_back may reallocate the vector and leave the reference top
        // dangling.
        const TEntry entry = top;
        for (auto it = entry.topic->Children().rbegin(); it != entry.topic->Children().rend(); ++it)
          stack.push_back({*it, entry.level + 1, false});
        continue;
      }
      const TEntry entry = top;
      stack.pop_back();
      // With level 1, a central theme (level 0) is expanded and its children (level 1) are
      // collapsed; a topic without children is left as it is.
      if (entry.topic->HasChildren()) entry.topic->SetCollapsed(entry.level >= level);
    }
    if (TMindMapNode* focused = map.FocusedTopic(); focused && !focused->Visible()) {
      TMindMapNode* shown = focused->Parent();
      while (shown && !shown->Visible()) shown = shown->Parent();
      map.Select(shown);
    } else {
      map.PruneSelection(true);
    }
  });
}

std::optional<TFloatRect> SelectedBranchesBounds(const TMindMap& map) {
  std::optional<TFloatRect> bounds;
  std::vector<const TMindMapNode*> stack;
  for (const TMindMapElement* e : map.Selection()) {
    if (!e->IsVisible()) continue;
    if (e->ElementKind() != TElementKind::Topic) {
      if (e->ElementKind() == TElementKind::ParentRelation || e->ElementKind() == TElementKind::CrossLink)
        UniteWithAttached(bounds, static_cast<const TCompositeElement&>(*e));
      else
        Unite(bounds, BoundsOf(*e));
      continue;
    }
    // Depth-first over one selected topic's branch; the stack is empty again before the next
    // selected element.
    stack.push_back(static_cast<const TMindMapNode*>(e));
    while (!stack.empty()) {
      const TMindMapNode* t = stack.back();
      stack.pop_back();
      UniteWithAttached(bounds, *t);
      // A collapsed topic adds its own rectangle but none of its children; hidden children are
      // never pushed.
      if (t->Collapsed()) continue;
      for (const TMindMapNode* c : t->Children())
        if (c->Visible()) stack.push_back(c);
    }
  }
  return bounds;
}

}  // namespace mv
