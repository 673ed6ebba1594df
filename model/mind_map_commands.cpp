// The map commands: collapse, expand, hide and show on the selection, and revealing a topic.
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "model/mind_map.h"
#include "model/mind_map_relation.h"

namespace mv {

namespace {

// Commands act on topics. A parent relation stands for its child topic, and any other element
// gives null.
TMindMapNode* TopicOf(TMindMapElement* e) {
  if (auto* t = dynamic_cast<TMindMapNode*>(e)) return t;
  if (auto* r = dynamic_cast<TParentRelation*>(e)) return r->Child();
  return nullptr;
}

// Visits a topic's descendants (not the topic itself) without recursion. A command runs this for
// each selected topic with one `done` set: a branch already walked, from a selected topic inside
// it or above it, is not walked again, so selecting every topic of a deep map stays linear.
template <typename F>
void ForEachDescendant(TMindMapNode* topic, std::unordered_set<const TMindMapNode*>& done, F&& visit) {
  // The start topic is marked too. If a later walk from a selected ancestor reaches it, that walk
  // stops there instead of walking this branch again.
  done.insert(topic);
  std::vector<TMindMapNode*> stack(topic->Children().rbegin(), topic->Children().rend());
  while (!stack.empty()) {
    TMindMapNode* t = stack.back();
    stack.pop_back();
    // A topic already done is skipped along with its children, because its branch was walked
    // before.
    if (!done.insert(t).second) continue;
    visit(t);
    stack.insert(stack.end(), t->Children().rbegin(), t->Children().rend());
  }
}

}  // namespace

template <typename F>
void TMindMap::RunOnTopics(std::uint32_t mask, bool needsLoadedTopicFocus, F&& action) {
  // Collapse and expand need a loaded map whose focused element is a topic. Hide and show pass
  // false and skip this check.
  if (needsLoadedTopicFocus && (!m_loaded || FocusedKind() != TElementKind::Topic)) return;
  // The action is given a copy of the selection, so the loop keeps a fixed list while Select or
  // PruneSelection change the selection.
  const std::vector<TMindMapElement*> elements = SelectedOfKinds(mask);
  if (elements.empty()) return;
  // Any in-place operation in the editor is ended before topics change.
  if (m_editor) m_editor->EndInPlaceOperation();
  // All changes of one command fall in one update bracket, so notifications are delivered once,
  // when it closes.
  RunInUpdate([&] { action(elements); });
}

// The topic's own collapsed state is left as it is. Each ancestor up to the central theme is
// expanded and shown, so the topic can be reached.
void TMindMap::RevealTopic(TMindMapNode* topic) {
  if (!topic) return;
  topic->SetHidden(false);
  for (TMindMapNode* p = topic->Parent(); p; p = p->Parent()) {
    p->SetCollapsed(false);
    p->SetHidden(false);
  }
}

// A topic without children, or one already collapsed, is left alone. Otherwise it is revealed
// first, so the collapsed topic itself stays visible.
void TMindMap::Collapse() {
  RunOnTopics(kTopicMask, true, [&](const auto& elements) {
    for (auto* e : elements) {
      TMindMapNode* t = TopicOf(e);
      if (!t->Collapsed() && t->HasChildren()) {
        RevealTopic(t);
        t->SetCollapsed(true);
      }
    }
  });
}

// Each direct child is collapsed, including children that have no children of their own. The topic
// itself is revealed but not expanded.
void TMindMap::CollapseChildren() {
  RunOnTopics(kTopicMask, true, [&](const auto& elements) {
    for (auto* e : elements) {
      TMindMapNode* t = TopicOf(e);
      if (!t->HasChildren()) continue;
      RevealTopic(t);
      for (auto* c : t->Children()) c->SetCollapsed(true);
    }
  });
}

// Every topic in the branch is collapsed, whether or not it has children.
void TMindMap::FullCollapse() {
  RunOnTopics(kTopicMask, true, [&](const auto& elements) {
    std::unordered_set<const TMindMapNode*> done;
    for (auto* e : elements) {
      TMindMapNode* t = TopicOf(e);
      ForEachDescendant(t, done, [](TMindMapNode* d) { d->SetCollapsed(true); });
      t->SetCollapsed(true);
    }
  });
}

void TMindMap::Expand() {
  RunOnTopics(kTopicMask, true, [&](const auto& elements) {
    for (auto* e : elements) {
      TMindMapNode* t = TopicOf(e);
      if (t->Collapsed()) {
        RevealTopic(t);
        t->SetCollapsed(false);
      }
    }
  });
}

// Opens exactly one level: the topic and its direct children are expanded, and deeper topics keep
// their state.
void TMindMap::ExpandChildren() {
  RunOnTopics(kTopicMask, true, [&](const auto& elements) {
    for (auto* e : elements) {
      TMindMapNode* t = TopicOf(e);
      if (!t->HasChildren()) continue;
      RevealTopic(t);
      t->SetCollapsed(false);
      for (auto* c : t->Children()) c->SetCollapsed(false);
    }
  });
}

// Unlike Expand, this neither reveals the topic nor touches its ancestors.
void TMindMap::FullExpand() {
  RunOnTopics(kTopicMask, true, [&](const auto& elements) {
    std::unordered_set<const TMindMapNode*> done;
    for (auto* e : elements) {
      TMindMapNode* t = TopicOf(e);
      t->SetCollapsed(false);
      ForEachDescendant(t, done, [](TMindMapNode* d) { d->SetCollapsed(false); });
    }
  });
}

// A parent relation stays selected. A topic's parent is selected. A central theme, having no
// parent, leaves the selection unchanged.
void TMindMap::SelectAfterHide(TMindMapElement* last) {
  if (!last) return;
  if (auto* r = dynamic_cast<TParentRelation*>(last)) {
    Select(r);
    return;
  }
  if (auto* t = TopicOf(last); t && t->Parent()) Select(t->Parent());
}

// Central themes are never hidden, but they still count as the last element for the selection that
// follows.
void TMindMap::Hide() {
  RunOnTopics(kHideShowMask, false, [&](const auto& elements) {
    TMindMapElement* last = nullptr;
    for (auto* e : elements) {
      TMindMapNode* t = TopicOf(e);
      if (!t->IsCentralTheme()) t->SetHidden(true);
      last = e;
    }
    SelectAfterHide(last);
  });
}

void TMindMap::HideChildren() {
  RunOnTopics(kHideShowMask, false, [&](const auto& elements) {
    for (auto* e : elements)
      for (auto* c : TopicOf(e)->Children()) c->SetHidden(true);
    PruneSelection(true);
  });
}

// A selected central theme stays shown while every topic below it is hidden.
void TMindMap::FullHide() {
  RunOnTopics(kHideShowMask, false, [&](const auto& elements) {
    std::unordered_set<const TMindMapNode*> done;
    for (auto* e : elements) {
      TMindMapNode* t = TopicOf(e);
      ForEachDescendant(t, done, [](TMindMapNode* d) { d->SetHidden(true); });
      if (!t->IsCentralTheme()) t->SetHidden(true);
    }
    PruneSelection(true);
  });
}

// Nothing is done for null or an already hidden topic. Unlike Hide, no check for a central theme
// is made here. The selection moves to the parent when there is one.
void TMindMap::HideTopic(TMindMapNode* topic) {
  if (!topic || topic->Hidden()) return;
  if (m_editor) m_editor->EndInPlaceOperation();
  RunInUpdate([&] {
    topic->SetHidden(true);
    if (topic->Parent()) Select(topic->Parent());
  });
}

// The last topic shown is selected; for a selected parent relation, that is its child.
void TMindMap::Show() {
  RunOnTopics(kHideShowMask, false, [&](const auto& elements) {
    TMindMapNode* last = nullptr;
    for (auto* e : elements) {
      last = TopicOf(e);
      last->SetHidden(false);
    }
    if (last) Select(last);
  });
}

void TMindMap::ShowChildren() {
  RunOnTopics(kHideShowMask, false, [&](const auto& elements) {
    for (auto* e : elements)
      for (auto* c : TopicOf(e)->Children()) c->SetHidden(false);
  });
}

void TMindMap::FullShow() {
  RunOnTopics(kHideShowMask, false, [&](const auto& elements) {
    std::unordered_set<const TMindMapNode*> done;
    for (auto* e : elements) {
      TMindMapNode* t = TopicOf(e);
      t->SetHidden(false);
      ForEachDescendant(t, done, [](TMindMapNode* d) { d->SetHidden(false); });
    }
  });
}

// Nothing is done for null or a topic already shown.
void TMindMap::ShowTopic(TMindMapNode* topic) {
  if (!topic || !topic->Hidden()) return;
  if (m_editor) m_editor->EndInPlaceOperation();
  RunInUpdate([&] { topic->SetHidden(false); });
}

}  // namespace mv
