#pragma once
// Line and blank handling shared by the importers and the outline text writer.
#include <string>
#include <string_view>
#include <vector>

namespace mv {

// Characters with codes 0 to 32 (blank, tab, line breaks and other control characters).
constexpr bool IsBlankOrControl(char c) {
  return static_cast<unsigned char>(c) <= 32u;
}

// Blanks and control characters removed at both ends, at the start, or at the end.
std::string_view TrimAll(std::string_view text);
std::string_view TrimLeft(std::string_view text);
std::string_view TrimRight(std::string_view text);

// The lines of a text: CR, LF and CR LF end a line; a line break at the very end adds no empty
// line, and an empty text has no lines. The views point into `text`.
std::vector<std::string_view> SplitLines(std::string_view text);

// The number of tab characters at the start of the line (an outline line's level).
int TabLevel(std::string_view line);

// The lines joined with `separator` between them.
std::string JoinLines(const std::vector<std::string>& lines, std::string_view separator);

}  // namespace mv
