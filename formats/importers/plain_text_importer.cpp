#include "formats/importers/plain_text_importer.h"

#include "formats/importers/hierarchical_importer.h"
#include "formats/importers/text_lines.h"
#include "model/mind_map.h"
#include "text/localization/translation_manager.h"

namespace mv {

TPlainTextImporter::TPlainTextImporter(TMindMap& map, std::string_view text, TOutlineDialect dialect)
    : TMVMindMapReaderBase(map), m_dialect(dialect), m_text(text), m_lines(SplitLines(m_text)) {}

std::vector<TPlainTextImporter::TOutlineItem> TPlainTextImporter::ParseOutline(
    const std::vector<std::string_view>& lines) {
  const std::size_t n = lines.size();
  std::vector<int> levels(n);
  std::vector<std::string_view> trimmed(n);
  for (std::size_t i = 0; i < n; ++i) {
    levels[i] = TabLevel(lines[i]);
    trimmed[i] = TrimAll(lines[i]);
  }
  // For every line: where its run of equal levels ends and where the next "]" line is. A block
  // that opens at line i closes at nextClose[i] when that comes before the run ends. Both are
  // found in one pass from the end, so even a text of nothing but "[" lines takes linear time.
  std::vector<std::size_t> runEnd(n), nextClose(n);
  for (std::size_t i = n; i-- > 0;) {
    runEnd[i] = (i + 1 < n && levels[i + 1] == levels[i]) ? runEnd[i + 1] : i + 1;
    nextClose[i] = (i + 1 < n) ? (trimmed[i + 1] == "]" ? i + 1 : nextClose[i + 1]) : n;
  }

  std::vector<TOutlineItem> items;
  items.reserve(n);
  std::vector<int> ancestors;  // indexes of items whose levels rise strictly from the bottom
  for (std::size_t i = 0; i < n; ++i) {
    if (trimmed[i] == "[" && !items.empty() && i > 0 && levels[i] == levels[i - 1]) {
      const std::size_t close = nextClose[i];
      if (close < n && close < runEnd[i]) {
        std::vector<std::string> noteLines;
        for (std::size_t j = i + 1; j < close; ++j) noteLines.emplace_back(trimmed[j]);
        TOutlineItem& last = items.back();
        last.note = std::string(TrimAll(JoinLines(noteLines, "\r")));
        last.hasNote = true;
        i = close;
        continue;
      }
    }
    TOutlineItem item;
    item.level = levels[i];
    item.text = std::string(trimmed[i]);
    // The parent is the nearest earlier item of a lower level.
    while (!ancestors.empty() && items[static_cast<std::size_t>(ancestors.back())].level >= item.level)
      ancestors.pop_back();
    item.parent = ancestors.empty() ? -1 : ancestors.back();
    ancestors.push_back(static_cast<int>(items.size()));
    items.push_back(std::move(item));
  }
  return items;
}

void TPlainTextImporter::Read() {
  const std::vector<TOutlineItem> items =
      m_dialect == TOutlineDialect::TaskPaper ? ParseTaskPaper(m_lines) : ParseOutline(m_lines);
  bool anyParent = false;
  for (const auto& item : items) anyParent = anyParent || item.parent >= 0;

  TMindMap& map = Map();
  TMindMapNode* root = nullptr;
  if (items.size() > 1 && !anyParent) {
    root = &map.CreateTopic(nullptr, /*loading=*/true);
    root->SetText(Translate("import_text_central_theme_title", "Imported Text"), TTextFormat::Plain);
  }
  std::vector<TMindMapNode*> topics;
  topics.reserve(items.size());
  for (const auto& item : items) {
    TMindMapNode* parent = item.parent >= 0 ? topics[static_cast<std::size_t>(item.parent)] : root;
    TMindMapNode& topic = map.CreateTopic(parent, /*loading=*/true);
    topic.SetText(item.text, TTextFormat::Plain);
    if (item.hasNote) topic.SetNote(item.note, TTextFormat::Plain);
    if (item.check != TOutlineItem::TCheck::None) {
      topic.SetCheckboxMode(cbmCheckbox);
      topic.SetChecked(item.check == TOutlineItem::TCheck::Checked);
    }
    topics.push_back(&topic);
  }
  map.EndTopicLoading();
  FinishImportedMap(map);
}

}  // namespace mv
