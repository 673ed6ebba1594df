/*
 * Splits one line of text into fields by walking it one UTF-8 code point at a time. Scan first
 * copies the text into m_text, so every field's start and length point into the scanner's own copy
 * and stay valid until the next Scan. Field and Join read fields back from that copy.
 * NewWordScanner puts a configured scanner behind the reference-counted interface.
 */
#include "text/core/word_scanner.h"

#include <algorithm>

#include "text/core/utf8_chars.h"

namespace mv {

TCharSet MakeCharSet(std::u32string_view chars) {
  TCharSet set;
  // std::bitset::set throws std::out_of_range for a position of 256 or more, so code points above
  // U+00FF are skipped rather than set.
  for (const char32_t c : chars)
    if (c < 0x100) set.set(c);
  return set;
}

TCharSet BlankCharSet() {
  TCharSet set;
  for (unsigned c = 0; c <= 0x20; ++c) set.set(c);
  return set;
}

TWordScanner::TWordScanner() : m_delimiters(BlankCharSet()) {}

TWordScanner::TWordScanner(const TCharSet& delimiters, char32_t quoteChar, bool strictDelimiters)
    : m_delimiters(delimiters), m_quoteChar(quoteChar), m_strictDelimiters(strictDelimiters) {}

std::size_t TWordScanner::Scan(std::string_view text) {
  m_text.assign(text);
  m_fields.clear();
  // Offsets are taken in the stored copy, never in the caller's text.
  const std::string_view s = m_text;
  const std::size_t n = s.size();
  std::size_t len = 0;
  // The position behind the character at `at`, if there is one.
  const auto skipOne = [&](std::size_t at) {
    // Returns n when at is already at or past the end, so skipping "the character behind" a quote
    // can never run past the text.
    if (at >= n) return n;
    std::size_t l = 0;
    utf8::DecodeAt(s, at, l);
    return at + l;
  };
  std::size_t i = 0;
  while (i < n) {
    const char32_t c = utf8::DecodeAt(s, i, len);
    if (IsDelimiter(c)) {
      if (m_strictDelimiters) AddField(i, 0);
      i += len;
    } else if (c == m_quoteChar) {
      const std::size_t afterQuote = i + len;
      std::size_t nextLen = 0;
      // Example with delimiter ',', strict: in a,"",b the pair records an empty field at the first
      // quote, and skipOne jumps over the ',' behind it, giving "a", "" and "b".
      if (afterQuote < n && utf8::DecodeAt(s, afterQuote, nextLen) == m_quoteChar) {
        // Two quote characters: an empty quoted field.
        if (m_strictDelimiters) AddField(i, 0);
        i = skipOne(afterQuote + nextLen);
      } else {
        // The field excludes both quotes. An unclosed quote runs to the end of the text. Otherwise
        // the closing quote and one more character (normally the delimiter) are skipped. Example
        // with blank delimiters: "x y" z gives "x y" and "z".
        std::size_t j = afterQuote;
        while (j < n && utf8::DecodeAt(s, j, len) != m_quoteChar) j += len;
        AddField(afterQuote, j - afterQuote);
        i = j >= n ? n : skipOne(j + len);
      }
    } else {
      // A quote character inside an unquoted field is kept as part of it, because only delimiters
      // end the field.
      std::size_t j = i;
      while (j < n && !IsDelimiter(utf8::DecodeAt(s, j, len))) j += len;
      AddField(i, j - i);
      // The ending delimiter is consumed here, so strict mode records an empty field only for the
      // delimiters that follow it: a,,b gives "a", "" and "b".
      i = j >= n ? n : j + len;
    }
  }
  // The last field's delimiter was consumed without a field, so "a," would otherwise yield only
  // "a". Here it becomes "a" and "".
  if (m_strictDelimiters && n > 0) {
    // The start of the last character; a malformed tail is no delimiter.
    std::size_t last = n - 1;
    while (last > 0 && n - last < 4 && (static_cast<unsigned char>(s[last]) & 0xC0) == 0x80) --last;
    const char32_t c = utf8::DecodeAt(s, last, len);
    // If the tail is malformed, the decode stops short of n and no field is added.
    if (last + len == n && IsDelimiter(c)) AddField(n, 0);
  }
  return m_fields.size();
}

std::string_view TWordScanner::Field(std::size_t index) const {
  // An out-of-range index looks the same as an empty field. Only Count tells the two apart.
  if (index >= m_fields.size()) return {};
  const TWordField& f = m_fields[index];
  return std::string_view(m_text).substr(f.start, f.length);
}

std::string_view TWordScanner::FirstField() const {
  return Field(0);
}

std::string_view TWordScanner::LastField() const {
  if (m_fields.empty()) return {};
  return Field(m_fields.size() - 1);
}

std::string TWordScanner::Join(std::size_t a, std::size_t b, bool trim, std::string_view separator) const {
  std::string out;
  if (m_fields.empty() || b < a) return out;
  // Clamping b means a past the last field leaves the loop empty. Example: Join(1, 99) over three
  // fields joins fields 1 and 2.
  b = std::min(b, m_fields.size() - 1);
  for (std::size_t i = a; i <= b; ++i) {
    if (i > a) out.append(separator);
    const std::string_view f = Field(i);
    out.append(trim ? utf8::Trim(f) : f);
  }
  return out;
}

std::shared_ptr<IWordScanner> NewWordScanner() {
  return std::make_shared<TIWordScanner>();
}

std::shared_ptr<IWordScanner> NewWordScanner(const TCharSet& delimiters, char32_t quoteChar, bool strictDelimiters) {
  return std::make_shared<TIWordScanner>(TWordScanner(delimiters, quoteChar, strictDelimiters));
}

}  // namespace mv
