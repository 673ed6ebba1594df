// TaskPaper lists: projects, tasks and notes by their lines.
#include <string>

#include "formats/importers/plain_text_importer.h"
#include "formats/importers/text_lines.h"

namespace mv {

namespace {

constexpr std::string_view kDoneTag = "@done";

// Removes every "@done" tag (with its value in parentheses, when it has one) from the text and
// tells whether there was one. A tag starts the text or follows a blank, and ends the text or is
// followed by a blank or its value.
bool RemoveDoneTag(std::string& text) {
  bool found = false;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(kDoneTag, from);
    if (at == std::string::npos) break;
    std::size_t end = at + kDoneTag.size();
    const bool startsWord = at == 0 || IsBlankOrControl(text[at - 1]);
    if (end < text.size() && text[end] == '(') {
      const std::size_t close = text.find(')', end);
      end = close == std::string::npos ? text.size() : close + 1;
    }
    const bool endsWord = end == text.size() || IsBlankOrControl(text[end]);
    if (!startsWord || !endsWord) {
      from = at + 1;
      continue;
    }
    found = true;
    // The tag and the blanks before it go; the text around it keeps one blank where it had one.
    std::size_t begin = at;
    while (begin > 0 && IsBlankOrControl(text[begin - 1])) --begin;
    text.erase(begin, end - begin);
    from = begin;
  }
  if (found) text = std::string(TrimAll(text));
  return found;
}

// A project's line ends in ":", before any tags that follow it ("Errands: @today").
bool IsProjectLine(std::string_view line) {
  for (;;) {
    line = TrimRight(line);
    std::size_t start = line.size();
    while (start > 0 && !IsBlankOrControl(line[start - 1])) --start;
    if (start >= line.size() || line[start] != '@' || start == 0) break;
    line = line.substr(0, start);
  }
  return line.ends_with(':');
}

}  // namespace

std::vector<TPlainTextImporter::TOutlineItem> TPlainTextImporter::ParseTaskPaper(
    const std::vector<std::string_view>& lines) {
  using TCheck = TOutlineItem::TCheck;
  std::vector<TOutlineItem> items;
  std::vector<int> ancestors;  // indexes of items whose levels rise strictly from the bottom
  for (std::string_view line : lines) {
    const std::string_view trimmed = TrimAll(line);
    if (trimmed.empty()) continue;
    const int level = TabLevel(line);
    while (!ancestors.empty() && items[static_cast<std::size_t>(ancestors.back())].level >= level) ancestors.pop_back();
    const bool task = trimmed == "-" || trimmed.starts_with("- ");
    const bool project = !task && IsProjectLine(trimmed);
    if (!task && !project && !ancestors.empty()) {
      TOutlineItem& owner = items[static_cast<std::size_t>(ancestors.back())];
      if (owner.hasNote) owner.note += '\r';
      owner.note += trimmed;
      owner.hasNote = true;
      continue;
    }
    TOutlineItem item;
    item.level = level;
    item.text = std::string(task ? TrimLeft(trimmed.substr(1)) : trimmed);
    const bool done = RemoveDoneTag(item.text);
    item.check = done ? TCheck::Checked : task ? TCheck::Unchecked : TCheck::None;
    item.parent = ancestors.empty() ? -1 : ancestors.back();
    ancestors.push_back(static_cast<int>(items.size()));
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace mv
