#pragma once
// The outline text of a map or of its selected branches: one line per topic, tabs for depth,
// notes and free texts in bracket blocks. The plain-text importer reads it back.
#include <string>
#include <vector>

#include "formats/native/mind_map_filers.h"

namespace mv {

class TPlainTextExporter final : public TMVMindMapWriterBase {
 public:
  using TMVMindMapWriterBase::TMVMindMapWriterBase;

  // The whole map's outline.
  std::string Write() override { return WriteText(false); }
  // The outline of the whole map, or of the selected branches (the selected topics without a
  // selected ancestor); every line ends with CR LF. No roots give an empty text.
  std::string WriteText(bool branchOnly);

 private:
  void WriteTopic(const TMindMapNode& root);
  void AddLine(int level, std::string_view text);

  int m_baseLevel = 0;
  std::vector<std::string> m_lines;
};

}  // namespace mv
