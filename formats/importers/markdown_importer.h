#pragma once
// Markdown outlines: headings and list items become topics, paragraphs their notes. The text is
// parsed as CommonMark by cmark.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/native/mind_map_filers.h"

namespace mv {

class TMarkdownImporter final : public TMVMindMapReaderBase {
 public:
  TMarkdownImporter(TMindMap& map, std::string_view text);

  // Builds the topics of Outline(), with "Imported Text" above several topics of the top level
  // (translated, as the text outline importer names it).
  void Read() override;

  // One topic of the outline before any topic exists.
  struct TItem {
    std::string text;  // markdown text ("md1"): strong emphasis as "*", emphasis as "_"
    std::string note;  // paragraphs separated by an empty line (CR CR)
    std::string url;   // a web link: the item was one link as a whole
    int parent = -1;   // index of the parent item, -1 for the top level
    enum class TCheck : std::uint8_t { None, Unchecked, Checked } check = TCheck::None;
  };
  struct TOutline {
    std::vector<TItem> items;
    std::string preamble;   // the paragraphs before the first topic
    int centralTheme = -1;  // the only heading of the highest level, when it is also the first
  };
  // Headings nest by their level; list items under the heading before them and under each other;
  // a paragraph (and a code block, a block of HTML) is the note of the item it is in, else of the
  // topic before it. "[ ] " and "[x] " starting an item make a check box; an item that is one
  // link as a whole takes the link's text and address. Each walk is iterative.
  static TOutline ParseOutline(std::string_view text);

 private:
  std::string m_text;
};

}  // namespace mv
