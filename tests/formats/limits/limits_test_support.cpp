/*
 * Builds hostile native documents in memory and checks the maps read from them. Repeat and
 * NativeDocument produce the input text. ExpectSoundMap and MaxDepth walk the loaded map with
 * explicit stacks instead of recursion, so maps nested hundreds of thousands of levels deep can be
 * checked. FolderListing takes a snapshot of a folder that can be compared before and after
 * opening a document. Every check reports through GoogleTest, and no helper changes the map.
 */
#include "limits_test_support.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <unordered_set>
#include <vector>

#include "formats/native/filer_factory.h"
#include "model/mind_map_node.h"
#include "model/mind_map_relation.h"
#include "model/node_group.h"

namespace mv::test {

// The set is ordered, so two listings compare equal regardless of directory iteration order; any
// added, removed or resized file makes them differ.
std::set<std::string> FolderListing(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string() + ":" + std::to_string(entry.file_size()));
  return names;
}

std::string Repeat(std::string_view piece, std::size_t count) {
  std::string s;
  // One allocation up front keeps building a multi-megabyte value linear; a count of 0 gives an
  // empty string, and Repeat("ab", 3) gives "ababab".
  s.reserve(piece.size() * count);
  for (std::size_t i = 0; i < count; ++i) s.append(piece);
  return s;
}

std::string NativeDocument(std::string_view content) {
  // The content is wrapped in an XML declaration, the DOCTYPE, a root naming this program's
  // generator with doc-version 3, and a mindmap element, all with CRLF line ends.
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE mapvane-mindmaps>\r\n"
      "<mapvane-mindmaps generator=\"MapvaneWin32\" gen-version=\"1.0.0\" doc-version=\"3\">\r\n<mindmap>\r\n";
  text += content;
  text += "\r\n</mindmap>\r\n</mapvane-mindmaps>\r\n";
  return text;
}

bool IsValidUtf8(std::string_view text) {
  // The explicit length makes GLib check every byte of the view, which need not end in a
  // terminator.
  return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

// Walks depth-first from the central themes; a failed ASSERT returns from this function at once,
// so a cycle or a foreign topic stops the walk instead of looping.
void ExpectSoundMap(const TMindMap& map) {
  std::unordered_set<const TMindMapNode*> topics;
  for (const auto& t : map.Topics()) topics.insert(t.get());
  std::unordered_set<const TMindMapNode*> seen;
  std::vector<const TMindMapNode*> todo(map.CentralThemes().begin(), map.CentralThemes().end());
  for (const TMindMapNode* c : todo) EXPECT_EQ(c->Parent(), nullptr);
  std::size_t badTexts = 0;
  while (!todo.empty()) {
    const TMindMapNode* t = todo.back();
    todo.pop_back();
    ASSERT_TRUE(topics.count(t)) << "a topic outside the map";
    ASSERT_TRUE(seen.insert(t).second) << "a topic reached twice";
    // Bad texts are counted and reported once at the end, so a map with many broken topics gives
    // one failure rather than one per topic.
    if (!IsValidUtf8(t->Text()) || !IsValidUtf8(t->Note()) || !IsValidUtf8(t->PlainText())) ++badTexts;
    for (const TMindMapNode* child : t->Children()) {
      // Each child must point back to the topic that lists it; otherwise the two directions of the
      // tree disagree.
      ASSERT_EQ(child->Parent(), t);
      todo.push_back(child);
    }
  }
  // Equal counts, together with the no-repeat check, mean every topic of the map was reached
  // exactly once.
  EXPECT_EQ(seen.size(), topics.size()) << "topics outside the forest";
  EXPECT_EQ(badTexts, 0u) << "texts that are not valid UTF-8";
  for (const auto& link : map.CrossLinks()) {
    EXPECT_TRUE(topics.count(link->Source()) && topics.count(link->Target()));
  }
  for (const auto& group : map.Groups())
    for (const TMindMapNode* m : group->Members()) EXPECT_TRUE(topics.count(m));
}

// Returns -1 for a map without central themes; for a root with one child that has one child, it
// returns 2.
int MaxDepth(const TMindMap& map) {
  int deepest = -1;
  std::vector<std::pair<const TMindMapNode*, int>> todo;
  for (const TMindMapNode* c : map.CentralThemes()) todo.emplace_back(c, 0);
  while (!todo.empty()) {
    const auto [t, depth] = todo.back();
    todo.pop_back();
    deepest = std::max(deepest, depth);
    for (const TMindMapNode* child : t->Children()) todo.emplace_back(child, depth + 1);
  }
  return deepest;
}

}  // namespace mv::test
