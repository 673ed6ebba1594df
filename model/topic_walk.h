#pragma once
// Walks over the topic tree without recursion: documents from strangers may nest a million levels.
#include <vector>

#include "model/mind_map_node.h"

namespace mv {

// Calls visit(topic) with each topic under the roots in document order (the roots in their
// order, each tree in pre-order), not below collapsed topics: the topics that a whole view of
// the roots can draw, hidden ones included. Roots is a container of TMindMapNode pointers, const
// or not; visit receives pointers of the same kind.
template <typename Roots, typename F>
void ForEachUnfoldedTopic(const Roots& roots, F&& visit) {
  std::vector<typename Roots::value_type> stack(roots.rbegin(), roots.rend());
  while (!stack.empty()) {
    const auto topic = stack.back();
    stack.pop_back();
    visit(topic);
    if (topic->Collapsed()) continue;
    const auto& children = topic->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
}

}  // namespace mv
