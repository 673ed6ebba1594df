#pragma once
// What must hold for every map a reader leaves behind, whether the read succeeded or failed:
// the topic forest is a forest (each topic reached once from the central themes, children point
// back at their parent), cross links and groups refer to topics of the map, and a loaded map
// can be written and read back with the same number of topics.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/engine_setup.h"
#include "formats/native/filer_factory.h"
#include "fuzz/utf8_check.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "model/mind_map_relation.h"
#include "model/node_group.h"

namespace mv::fuzz {

inline void CheckMap(const TMindMap& map) {
  std::unordered_set<const TMindMapNode*> topics;
  for (const auto& t : map.Topics()) topics.insert(t.get());
  if (topics.size() != map.Topics().size()) __builtin_trap();

  std::unordered_set<const TMindMapNode*> seen;
  std::vector<const TMindMapNode*> todo;
  for (const TMindMapNode* c : map.CentralThemes()) {
    if (c == nullptr || c->Parent() != nullptr || !topics.count(c)) __builtin_trap();
    todo.push_back(c);
  }
  while (!todo.empty()) {
    const TMindMapNode* t = todo.back();
    todo.pop_back();
    if (!seen.insert(t).second) __builtin_trap();  // reached twice: not a forest
    // Texts reach pango and the outline: they must stay valid UTF-8 when the input was.
    CheckUtf8(t->Text());
    CheckUtf8(t->PlainText());
    CheckUtf8(t->Note());
    for (const TMindMapNode* child : t->Children()) {
      if (child == nullptr || child->Parent() != t || !topics.count(child)) __builtin_trap();
      todo.push_back(child);
    }
  }
  if (seen.size() != topics.size()) __builtin_trap();  // a topic outside the forest

  for (const auto& link : map.CrossLinks()) {
    if (!topics.count(link->Source()) || !topics.count(link->Target())) __builtin_trap();
  }
  for (const auto& group : map.Groups()) {
    for (const TMindMapNode* m : group->Members())
      if (!topics.count(m)) __builtin_trap();
  }
  std::size_t visited = 0;
  map.ForEachTopicPreOrder([&](const TMindMapNode&) { ++visited; });
  if (visited != topics.size()) __builtin_trap();
}

// A loaded map written as native XML must load again with the same topics.
inline void CheckRoundTrip(TMindMap& map) {
  if (!map.Loaded()) return;
  const std::string written = SaveToText(map, ffNative);
  TMindMap again;
  again.LoadFromText(written, "", /*raiseErrors=*/true, ffNative);  // a failure here is a finding
  CheckMap(again);
  if (again.TopicCount() != map.TopicCount()) __builtin_trap();
  if (again.CrossLinks().size() != map.CrossLinks().size()) __builtin_trap();
}

}  // namespace mv::fuzz
