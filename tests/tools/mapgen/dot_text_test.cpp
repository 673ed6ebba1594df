// The Graphviz tree of a generated map: one node per topic with its text, one edge per parent.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tools/mapgen/map_generator.h"

namespace mv::mapgen {
namespace {

// Counts matches that may overlap, since each search resumes one character after the last hit;
// "aaa" holds "aa" twice.
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Sets only the parent index and the text; a parent of -1 adds no edge, which is why four topics
// give three edges below.
TGeneratedTopic Topic(int parent, std::string text) {
  TGeneratedTopic t;
  t.parent = parent;
  t.text = std::move(text);
  return t;
}

TEST(DotText, EveryTopicIsANodeAndEveryParentAnEdge) {
  TGeneratedMap map;
  // The quote and backslash texts check label escaping: a quote comes out as \" and a backslash as
  // \\. Nodes are named t followed by the topic's index.
  map.topics = {Topic(-1, "Root"), Topic(0, "Say \"hi\""), Topic(0, "back\\slash"), Topic(2, "leaf")};
  const std::string dot = DotText(map);
  EXPECT_EQ(dot.rfind("digraph map {\n", 0), 0u);
  EXPECT_NE(dot.find("root=\"t0\""), std::string::npos);
  EXPECT_NE(dot.find("t0 [label=\"Root\"];"), std::string::npos);
  EXPECT_NE(dot.find("t1 [label=\"Say \\\"hi\\\"\"];"), std::string::npos);
  EXPECT_NE(dot.find("t2 [label=\"back\\\\slash\"];"), std::string::npos);
  EXPECT_NE(dot.find("t0 -> t1;"), std::string::npos);
  EXPECT_NE(dot.find("t0 -> t2;"), std::string::npos);
  EXPECT_NE(dot.find("t2 -> t3;"), std::string::npos);
  EXPECT_EQ(Count(dot, " -> "), 3);
  EXPECT_EQ(dot.substr(dot.size() - 2), "}\n");
}

TEST(DotText, AGeneratedMapHasOneEdgeLessThanTopics) {
  // 500 labels with 499 edges means exactly one generated topic has no parent.
  const TGeneratedMap map = GenerateMap(500);
  const std::string dot = DotText(map);
  EXPECT_EQ(Count(dot, "[label=\""), 500);
  EXPECT_EQ(Count(dot, " -> "), 499);
}

}  // namespace
}  // namespace mv::mapgen
