#pragma once
// Small helpers for walking UTF-8 text one code point at a time. Texts come from documents written
// by strangers, so a malformed or truncated sequence is never an error: it decodes as one byte
// standing for U+FFFD and the walk goes on behind it.
#include <glib.h>

#include <cstddef>
#include <string_view>

namespace mv::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point that starts at byte i (i < s.size()) and stores its length in bytes.
inline char32_t DecodeAt(std::string_view s, std::size_t i, std::size_t& length) {
  const auto lead = static_cast<unsigned char>(s[i]);
  if (lead < 0x80) {
    length = 1;
    return lead;
  }
  const gunichar c = g_utf8_get_char_validated(s.data() + i, static_cast<gssize>(s.size() - i));
  if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
    length = 1;
    return kReplacement;
  }
  length = static_cast<std::size_t>(g_utf8_skip[lead]);
  return static_cast<char32_t>(c);
}

// Appends the UTF-8 form of c.
template <class TString>
void Append(TString& out, char32_t c) {
  gchar buf[8];
  const gint n = g_unichar_to_utf8(static_cast<gunichar>(c), buf);
  out.append(buf, static_cast<std::size_t>(n));
}

// Characters that count as white space around markers and list bullets: everything at or below
// U+0020, the next-line control U+0085 and the no-break space U+00A0.
constexpr bool IsBlankLike(char32_t c) {
  return c <= 0x20 || c == 0x85 || c == 0xA0;
}

// True when every byte is at or below U+0020 (an empty text too). Bytes of multi-byte sequences
// are all above 0x7F, so a byte test is exact.
inline bool IsBlank(std::string_view s) {
  for (const char ch : s)
    if (static_cast<unsigned char>(ch) > 0x20) return false;
  return true;
}

// Removes characters at or below U+0020 from both ends.
inline std::string_view Trim(std::string_view s) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 0x20) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 0x20) --e;
  return s.substr(b, e - b);
}

inline std::string_view TrimRight(std::string_view s) {
  std::size_t e = s.size();
  while (e > 0 && static_cast<unsigned char>(s[e - 1]) <= 0x20) --e;
  return s.substr(0, e);
}

}  // namespace mv::utf8
