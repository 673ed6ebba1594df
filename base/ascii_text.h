#pragma once
// Case-insensitive comparison of the names the program itself defines (format, resource, icon,
// language and enumeration names): the letters A-Z and a-z match each other, every other byte
// matches only itself. Texts that may hold any letter are compared with SameText
// (xml/xml_text.h), which folds Unicode case.
#include <cstddef>
#include <string_view>

namespace mv {

constexpr char AsciiToLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

constexpr bool AsciiStartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (AsciiToLower(text[i]) != AsciiToLower(prefix[i])) return false;
  return true;
}

constexpr bool AsciiSameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && AsciiStartsWithNoCase(a, b);
}

}  // namespace mv
