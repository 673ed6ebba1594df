#pragma once
// Tab-indented text outlines: one topic per line, notes in bracket blocks; TaskPaper lists.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/native/mind_map_filers.h"

namespace mv {

// How the lines of an outline are read.
enum class TOutlineDialect : std::uint8_t {
  Plain,      // every line a topic, "[" ... "]" blocks notes (".txt", ".otl")
  TaskPaper,  // projects, tasks with check boxes and notes (".taskpaper")
};

class TPlainTextImporter final : public TMVMindMapReaderBase {
 public:
  TPlainTextImporter(TMindMap& map, std::string_view text, TOutlineDialect dialect = TOutlineDialect::Plain);

  void Read() override;

  // One topic of the outline as the lines describe it, before any topic exists.
  struct TOutlineItem {
    int level = 0;
    std::string text;
    std::string note;
    bool hasNote = false;
    int parent = -1;  // index of the parent item, -1 for a central theme
    enum class TCheck : std::uint8_t { None, Unchecked, Checked } check = TCheck::None;
  };
  // The items of the outline in line order (the notes of bracket blocks included).
  static std::vector<TOutlineItem> ParseOutline(const std::vector<std::string_view>& lines);
  // The items of a TaskPaper list: the level of a line is its number of leading tabs; blank lines
  // are skipped; a line starting with "- " is a task (without the "- ", with a check box), a line
  // ending in ":" (tags after it aside) a project, any other line a note of the nearest item above
  // it of a lower level (its lines joined by CR; a topic of its own when there is no such item).
  // "@done", alone or with a value in parentheses, is removed from the text and checks the item's
  // check box.
  static std::vector<TOutlineItem> ParseTaskPaper(const std::vector<std::string_view>& lines);

 private:
  TOutlineDialect m_dialect;
  std::string m_text;  // the lines below point into it
  std::vector<std::string_view> m_lines;
};

}  // namespace mv
