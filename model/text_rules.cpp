/*
 * Converts text to the model's form, with CR as the single line break, and also trims ends and
 * flattens line breaks into blanks. Each function makes one pass over its input and returns a new
 * string.
 */
#include "model/text_rules.h"

namespace mv {
namespace {

constexpr std::string_view kLineSeparator = "\xE2\x80\xA8";  // U+2028 in UTF-8

bool IsTrimmed(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string NormalizeModelText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      out += '\r';
      // CR LF counts as one break, so the LF is skipped rather than adding a second CR.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += '\r';
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      out += ' ';
    } else if (c == kLineSeparator[0] && text.substr(i, 3) == kLineSeparator) {
      out += '\r';
      // Skips the other two bytes of the 3-byte sequence.
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::string TrimText(std::string_view text) {
  size_t b = 0;
  size_t e = text.size();
  while (b < e && IsTrimmed(text[b])) ++b;
  while (e > b && IsTrimmed(text[e - 1])) --e;
  return std::string(text.substr(b, e - b));
}

std::string LineBreaksToBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      out += ' ';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += ' ';
    } else if (c == kLineSeparator[0] && text.substr(i, 3) == kLineSeparator) {
      out += ' ';
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace mv
