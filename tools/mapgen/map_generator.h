#pragma once
// Deterministic large maps for benchmarks and tests: a random but reproducible topic tree
// (branching 3 to 8, depth up to 8, texts of 1 to 8 words, some notes, icons, check boxes, dates,
// web links, a few cross links, groups and pictures), written as a native archive (through the
// native writer and libzip), as FreeMind, as OPML and as an indented text outline. The same
// seed and size give the same bytes on every run.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace mv {
class TMindMap;
}

namespace mv::mapgen {

struct TGeneratedTopic {
  int parent = -1;  // index of the parent in TGeneratedMap::topics (always lower), -1 for the root
  int depth = 0;
  std::string text;
  std::string note;     // empty: none
  int icon = -1;        // index into StockIconKeys(), -1: none
  int checkbox = 0;     // 0 none, 1 unchecked, 2 checked
  int dateDays = 0;     // days since 1899-12-30, 0: none
  std::string link;     // web address, empty: none
  std::string picture;  // embedded picture name, empty: none
};

struct TGeneratedMap {
  std::uint64_t seed = 1;
  // In pre-order: every parent comes before its children, children in their order.
  std::vector<TGeneratedTopic> topics;
  std::vector<std::pair<int, int>> crossLinks;  // source and target topic indexes
  std::vector<std::vector<int>> groups;         // sibling topics framed together
  std::vector<std::string> pictures;            // names of the embedded pictures
};

// A map of exactly `topicCount` topics (at least 1) under one central theme.
TGeneratedMap GenerateMap(int topicCount, std::uint64_t seed = 1);

// The stock icon keys the generator uses.
const std::vector<std::string>& StockIconKeys();

// Builds the map in the document model (sets the engine up first).
void BuildMindMap(const TGeneratedMap& generated, TMindMap& map);

// The native XML of the map, written by the native writer.
std::string NativeXml(const TGeneratedMap& generated);
// A small PNG picture (drawn with cairo), different for each name.
std::string PicturePng(const std::string& name);
// Writes a native archive: "document/mindmap.xml" (deflated) and one PNG per picture of the map
// in "images". Raises EOWToolsException when libzip fails.
void WriteNativeArchive(const std::filesystem::path& path, const TGeneratedMap& generated, const std::string& xml);

// The same tree in the foreign formats the viewer imports.
std::string FreeMindText(const TGeneratedMap& generated);
std::string OpmlText(const TGeneratedMap& generated);
std::string TextOutline(const TGeneratedMap& generated);

// The topic tree as a Graphviz graph (one boxed node per topic labelled with its text, one edge
// from each parent to its child, the central theme as the root of a radial layout), so that
// Graphviz can lay out and draw the same topics for comparison.
std::string DotText(const TGeneratedMap& generated);

// Writes <base>.mvnx, <base>.mm, <base>.opml and <base>.txt (and <base>.xml with the bare native
// XML when `withXml`, <base>.dot with the Graphviz tree when `withDot`).
void WriteAllFormats(const TGeneratedMap& generated, const std::filesystem::path& base, bool withXml,
                     bool withDot = false);

}  // namespace mv::mapgen
