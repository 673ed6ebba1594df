/*
 * Trimming, line splitting, tab counting and joining helpers; every trim and split returns views
 * into the caller's text, so that text must outlive the results.
 */
#include "formats/importers/text_lines.h"

namespace mv {

std::string_view TrimLeft(std::string_view text) {
  std::size_t b = 0;
  while (b < text.size() && IsBlankOrControl(text[b])) ++b;
  return text.substr(b);
}

std::string_view TrimRight(std::string_view text) {
  std::size_t e = text.size();
  while (e > 0 && IsBlankOrControl(text[e - 1])) --e;
  return text.substr(0, e);
}

std::string_view TrimAll(std::string_view text) {
  return TrimRight(TrimLeft(text));
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(text.substr(start, i - start));
      // A CR directly followed by LF counts as one break, so "a\r\nb" gives "a" and "b", while
      // "a\r\rb" gives "a", "" and "b".
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  // Only a non-empty tail becomes a last line: "a\n" gives one line and "" gives none.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

int TabLevel(std::string_view line) {
  int level = 0;
  while (static_cast<std::size_t>(level) < line.size() && line[static_cast<std::size_t>(level)] == '\t') ++level;
  return level;
}

std::string JoinLines(const std::vector<std::string>& lines, std::string_view separator) {
  std::size_t size = 0;
  // Counts one separator more than is used, an upper bound that lets the one reserve cover the
  // whole result.
  for (const auto& l : lines) size += l.size() + separator.size();
  std::string out;
  out.reserve(size);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += separator;
    out += lines[i];
  }
  return out;
}

}  // namespace mv
