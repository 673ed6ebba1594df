#pragma once
// Tab-indented text outlines: one topic per line, notes in bracket blocks.
#include <string>
#include <string_view>
#include <vector>

#include "formats/native/mind_map_filers.h"

namespace mv {

class TPlainTextImporter final : public TMVMindMapReaderBase {
 public:
  TPlainTextImporter(TMindMap& map, std::string_view text);

  void Read() override;

  // One topic of the outline as the lines describe it, before any topic exists.
  struct TOutlineItem {
    int level = 0;
    std::string text;
    std::string note;
    bool hasNote = false;
    int parent = -1;  // index of the parent item, -1 for a central theme
  };
  // The items of the outline in line order (the notes of bracket blocks included).
  static std::vector<TOutlineItem> ParseOutline(const std::vector<std::string_view>& lines);

 private:
  std::string m_text;  // the lines below point into it
  std::vector<std::string_view> m_lines;
};

}  // namespace mv
