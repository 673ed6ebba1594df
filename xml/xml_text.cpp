/*
 * Text helpers built on ASCII fast paths with GLib UTF-8 routines as the fallback.
 * Case-insensitive comparison, fold keys and lowercasing handle pure-ASCII text byte by byte, use
 * GLib's Unicode functions for valid UTF-8, and fall back to ASCII-only folding for invalid UTF-8.
 * Decoding turns numeric references into UTF-16 code units, joins surrogate pairs and emits UTF-8,
 * and it also decodes the five predefined entities. Escaping and two kinds of blank trimming
 * complete the set.
 */
#include "xml/xml_text.h"

#include <glib.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "base/ascii_text.h"

namespace mv {

namespace {

bool IsAscii(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) & 0x80) return false;
  }
  return true;
}

bool IsValidUtf8(std::string_view s) {
  return g_utf8_validate_len(s.data(), s.size(), nullptr);
}

// Deleter that releases GLib-allocated strings when a TGString goes out of scope.
struct TGFree {
  void operator()(gchar* p) const { g_free(p); }
};
using TGString = std::unique_ptr<gchar, TGFree>;

void AppendUtf8(std::uint32_t cp, std::string& out) {
  // Six bytes hold the longest sequence g_unichar_to_utf8 writes.
  char buf[6];
  const int n = g_unichar_to_utf8(cp, buf);
  out.append(buf, static_cast<std::size_t>(n));
}

// Reads a numeric character reference "&#N;" or "&#xH;" starting at text[pos] == '&'. On success
// returns true with the value (all 32 bits) and the position after the ';'.
bool ReadNumericReference(std::string_view text, std::size_t pos, std::uint32_t& value, std::size_t& end) {
  std::size_t i = pos + 1;
  if (i >= text.size() || text[i] != '#') return false;
  ++i;
  // Only a lowercase 'x' marks hex: "&#X41;" has no digits after '#' and is rejected, so it stays
  // literal.
  const bool hex = i < text.size() && text[i] == 'x';
  if (hex) ++i;
  const std::size_t digitsStart = i;
  std::uint64_t v = 0;
  bool overflow = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    int d;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if (hex && c >= 'a' && c <= 'f') {
      d = c - 'a' + 10;
    } else if (hex && c >= 'A' && c <= 'F') {
      d = c - 'A' + 10;
    } else {
      break;
    }
    // Example: "&#x41;" accumulates 4 then 65 and returns 65 with `end` just after the ';'.
    v = v * (hex ? 16 : 10) + static_cast<std::uint64_t>(d);
    // Decimal numbers are read as 32-bit signed integers, hexadecimal ones as 32 bits.
    if (v > (hex ? 0xFFFFFFFFull : 0x7FFFFFFFull)) {
      // Resetting to 0 keeps the 64-bit sum from wrapping while the remaining digits are still
      // consumed; the flag rejects the whole reference.
      overflow = true;
      v = 0;
    }
  }
  if (i == digitsStart || i >= text.size() || text[i] != ';' || overflow) return false;
  value = static_cast<std::uint32_t>(v);
  end = i + 1;
  return true;
}

}  // namespace

std::size_t detail::MatchPredefinedEntity(std::string_view text, std::size_t pos, char& value) {
  struct TEntity {
    std::string_view name;  // without "&", with ";"
    char value;
  };
  static constexpr TEntity kEntities[] = {{"amp;", '&'}, {"gt;", '>'}, {"lt;", '<'}, {"apos;", '\''}, {"quot;", '"'}};
  // The caller guarantees text[pos] == '&', so pos + 1 never exceeds the size.
  const std::string_view rest = text.substr(pos + 1);
  for (const TEntity& e : kEntities) {
    if (rest.size() < e.name.size()) continue;
    bool same = true;
    // The table names are lowercase, so "&AMP;" and "&Amp;" match and return length 5.
    for (std::size_t k = 0; k < e.name.size() && same; ++k) same = AsciiToLower(rest[k]) == e.name[k];
    if (same) {
      value = e.value;
      return e.name.size() + 1;
    }
  }
  return 0;
}

bool SameText(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  std::size_t i = 0;
  // Identical bytes and ASCII letters differing only in case pass. The first differing byte that
  // is non-ASCII leaves the loop for Unicode folding.
  for (; i < n; ++i) {
    const char ca = a[i];
    const char cb = b[i];
    if (ca == cb) continue;
    if ((static_cast<unsigned char>(ca) | static_cast<unsigned char>(cb)) & 0x80) break;
    if (AsciiToLower(ca) != AsciiToLower(cb)) return false;
  }
  // When the common prefix matched and both tails are ASCII, the lengths alone decide, because
  // ASCII folding never changes length. For example, "abc" and "ABCD" are unequal.
  if (i == n) {
    if (a.size() == b.size()) return true;
    if (IsAscii(a.substr(i)) && IsAscii(b.substr(i))) return false;
  }
  // A difference involving non-ASCII characters: fold both (case folding may change lengths).
  if (!IsValidUtf8(a) || !IsValidUtf8(b)) return AsciiSameText(a, b);
  TGString fa(g_utf8_casefold(a.data(), static_cast<gssize>(a.size())));
  TGString fb(g_utf8_casefold(b.data(), static_cast<gssize>(b.size())));
  // Both folded strings are compared byte for byte.
  return std::strcmp(fa.get(), fb.get()) == 0;
}

std::string CaseFoldKey(std::string_view text) {
  // ASCII and invalid UTF-8 are lowered byte by byte, as in the fallbacks SameText uses.
  if (IsAscii(text) || !IsValidUtf8(text)) {
    std::string key(text);
    for (char& c : key) c = AsciiToLower(c);
    return key;
  }
  TGString folded(g_utf8_casefold(text.data(), static_cast<gssize>(text.size())));
  return folded.get();
}

std::string LowerCaseText(std::string_view text) {
  if (IsAscii(text) || !IsValidUtf8(text)) {
    std::string lower(text);
    for (char& c : lower) c = AsciiToLower(c);
    return lower;
  }
  TGString lower(g_utf8_strdown(text.data(), static_cast<gssize>(text.size())));
  return lower.get();
}

void UnescapeXMLTo(std::string_view text, std::string& out) {
  std::size_t i = 0;
  while (i < text.size()) {
    // memchr jumps to the next '&' so that plain runs are copied in one append.
    const void* amp = std::memchr(text.data() + i, '&', text.size() - i);
    if (amp == nullptr) {
      out.append(text.substr(i));
      return;
    }
    const std::size_t a = static_cast<std::size_t>(static_cast<const char*>(amp) - text.data());
    out.append(text.substr(i, a - i));
    std::uint32_t value = 0;
    std::size_t end = 0;
    if (ReadNumericReference(text, a, value, end)) {
      // Only the low 16 bits are kept: "&#x1F600;" yields U+F600.
      std::uint32_t unit = value & 0xFFFF;
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        std::uint32_t next = 0;
        std::size_t nextEnd = 0;
        if (end < text.size() && text[end] == '&' && ReadNumericReference(text, end, next, nextEnd) &&
            (next & 0xFFFF) >= 0xDC00 && (next & 0xFFFF) <= 0xDFFF) {
          // Example: "&#xD83D;&#xDE00;" gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
          unit = 0x10000 + ((unit - 0xD800) << 10) + ((next & 0xFFFF) - 0xDC00);
          end = nextEnd;
        } else {
          // A high surrogate without a low one becomes U+FFFD. The reference that follows it is
          // left for the next pass.
          unit = 0xFFFD;
        }
      } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
        unit = 0xFFFD;
      }
      AppendUtf8(unit, out);
      i = end;
      continue;
    }
    char decoded = 0;
    const std::size_t len = detail::MatchPredefinedEntity(text, a, decoded);
    if (len > 0) {
      out.push_back(decoded);
      i = a + len;
    } else {
      // An unrecognized '&' is kept, and scanning resumes right after it.
      out.push_back('&');
      i = a + 1;
    }
  }
}

std::string UnescapeXML(std::string_view text) {
  std::string out;
  // Every decoded form is no longer than its source, so this reservation covers the output.
  out.reserve(text.size());
  UnescapeXMLTo(text, out);
  return out;
}

void EscapeXMLTo(std::string_view text, bool attributeMode, std::string& out) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    std::string_view rep;
    char buf[8];
    switch (c) {
      case '"':
        rep = "&quot;";
        break;
      case '&':
        rep = "&amp;";
        break;
      case '\'':
        rep = "&apos;";
        break;
      case '<':
        rep = "&lt;";
        break;
      case '>':
        rep = "&gt;";
        break;
      default:
        // Example: a tab (9) becomes "&#x9;" and ESC (27) becomes "&#x1b;", using one hex digit
        // below 16.
        if (attributeMode && static_cast<unsigned char>(c) < 32) {
          static constexpr char kHex[] = "0123456789abcdef";
          const unsigned v = static_cast<unsigned char>(c);
          std::size_t n = 0;
          buf[n++] = '&';
          buf[n++] = '#';
          buf[n++] = 'x';
          if (v >= 16) buf[n++] = kHex[v >> 4];
          buf[n++] = kHex[v & 15];
          buf[n++] = ';';
          rep = std::string_view(buf, n);
        } else {
          // An unchanged character stays in the pending run that starts at `start`.
          continue;
        }
    }
    out.append(text.substr(start, i - start));
    out.append(rep);
    start = i + 1;
  }
  out.append(text.substr(start));
}

std::string EscapeXML(std::string_view text, bool attributeMode) {
  std::string out;
  out.reserve(text.size());
  EscapeXMLTo(text, attributeMode, out);
  return out;
}

// Example: "\r\n\tHi \r\n" loses one CR LF pair at each end and becomes "\tHi ". A "\n\n" pair
// counts as two breaks, so only the first one is removed.
std::string_view TrimXMLText(std::string_view text) {
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && IsXMLBlank(text[b])) {
    const char c = text[b++];
    if (c == '\r' || c == '\n') {
      if (b < e && (text[b] == '\r' || text[b] == '\n') && text[b] != c) ++b;
      break;
    }
  }
  while (e > b && IsXMLBlank(text[e - 1])) {
    const char c = text[--e];
    if (c == '\r' || c == '\n') {
      if (e > b && (text[e - 1] == '\r' || text[e - 1] == '\n') && text[e - 1] != c) --e;
      break;
    }
  }
  return text.substr(b, e - b);
}

std::string_view TrimBlanks(std::string_view text) {
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && IsXMLBlank(text[b])) ++b;
  while (e > b && IsXMLBlank(text[e - 1])) --e;
  return text.substr(b, e - b);
}

}  // namespace mv
