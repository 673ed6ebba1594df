/*
 * Converts the native format's values to and from their text forms. It covers generator names and
 * their enum, the topic text escape and its reverse, protection of "&" sequences for readers that
 * decode entities twice, and date values counted in days from 1899-12-30. Dates are converted
 * through the std::chrono civil calendar, and document GUIDs are checked against the characters
 * file names refuse. The functions keep no state, and ProtectEntities depends on
 * StartsDecodedSequence, which asks UnescapeXML whether a reference decodes.
 */
#include "formats/native/mvnx_values.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "xml/xml_element.h"
#include "xml/xml_text.h"

namespace mv {

namespace {

// Index 0 is the empty name for mgUnknown; each other index equals the TMapGenerator enumerator
// with that name.
constexpr std::array<std::string_view, 6> kGenerators = {
    "", "MapvaneOSX", "MapvaneOSXN", "MapvaneTouch", "MapvaneWin32", "MapvaneAndroid"};

// Days between 1899-12-30 (day 0 of date values) and 1970-01-01.
constexpr int kUnixEpochDay = 25569;

// from_chars refuses a leading '+', so it is skipped first; "-5" still parses. Any trailing
// character fails through ptr != last: "12x" is refused, and "+" alone leaves an empty range and
// fails.
bool ParseInt(std::string_view text, int& value) {
  if (text.empty()) return false;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (*first == '+') ++first;
  const auto [ptr, ec] = std::from_chars(first, last, value);
  return ec == std::errc() && ptr == last;
}

// True when the "&" at text[pos] starts what decoding changes: one of the five predefined
// entities or a readable numeric reference. Only the "&", "#", "x" and the digits up to the ";"
// are looked at, and they hold no other "&", so a text is walked once however many it holds.
bool StartsDecodedSequence(std::string_view text, std::size_t pos) {
  char decoded = 0;
  if (detail::MatchPredefinedEntity(text, pos, decoded) > 0) return true;
  std::size_t end = pos + 1;
  if (end >= text.size() || text[end] != '#') return false;
  ++end;
  // Only a lowercase 'x' marks the hexadecimal form.
  if (end < text.size() && text[end] == 'x') ++end;
  // OR-ing 0x20 lowercases a letter, so 'A'..'F' count as hexadecimal digits too.
  const auto isHexDigit = [](char c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); };
  while (end < text.size() && isHexDigit(text[end])) ++end;
  if (end >= text.size() || text[end] != ';') return false;
  // The decoder itself judges the digits (decimal or hexadecimal, in range).
  const std::string_view reference = text.substr(pos, end - pos + 1);
  // A reference counts only when decoding changes it, for example "&#65;" becomes "A".
  return UnescapeXML(reference) != reference;
}

}  // namespace

// The loop starts at 1, so the empty entry never matches, and a name differing only in case is
// still found.
TMapGenerator GeneratorFromName(std::string_view name) {
  if (name.empty()) return mgUnknown;
  for (std::size_t i = 1; i < kGenerators.size(); ++i)
    if (SameText(kGenerators[i], name)) return static_cast<TMapGenerator>(i);
  return mgUnknown;
}

std::string_view GeneratorName(TMapGenerator generator) {
  // Values past the table give an empty name rather than reading out of bounds.
  return generator < kGenerators.size() ? kGenerators[generator] : std::string_view();
}

std::string EscapeTopicText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      // A CR LF pair is consumed as one break: "a\r\nb" becomes "a\\Nb".
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\\N";
    } else if (c == '\n') {
      out += "\\N";
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += c;
    }
  }
  return out;
}

std::string UnescapeTopicText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Vertical tabs are dropped wherever they appear, including directly after a backslash, where
    // both characters vanish.
    if (c == '\v') continue;
    if (c != '\\' || i + 1 == text.size()) {
      out += c;
      continue;
    }
    // "a\\Nb" gives "a\rb", "\\\\" gives a single backslash and "\\q" gives "q".
    const char next = text[++i];
    if (next == 'N')
      out += '\r';
    else if (next == 'L')
      out += '\n';
    else if (next != '\v')
      out += next;
  }
  return out;
}

std::string ProtectEntities(std::string_view text) {
  // Without any "&", the text is returned as it stands.
  if (text.find('&') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // "&lt;" becomes "&amp;lt;", while the bare "&" in "a & b" is kept as it is.
    if (text[i] == '&' && StartsDecodedSequence(text, i))
      out += "&amp;";
    else
      out += text[i];
  }
  return out;
}

void DecodeDate(double date, int& year, int& month, int& day) {
  using namespace std::chrono;
  // Dates outside the years 1 to 9999 (and non-numbers) are taken as the nearest end of that range.
  constexpr double kFirstDay = -693593;  // 0001-01-01
  constexpr double kLastDay = 2958465;   // 9999-12-31
  // The fraction is dropped by floor, so 45000.75 is day 45000 and -0.5 is day -1 (1899-12-29);
  // NaN is day 0, which is 1899-12-30.
  const double whole = std::isnan(date) ? 0 : std::clamp(std::floor(date), kFirstDay, kLastDay);
  // sys_days counts from 1970-01-01, so day 25569 becomes 0.
  const sys_days d{days{static_cast<long long>(whole) - kUnixEpochDay}};
  const year_month_day ymd{d};
  year = static_cast<int>(ymd.year());
  month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  day = static_cast<int>(static_cast<unsigned>(ymd.day()));
}

std::optional<double> EncodeDate(int year, int month, int day) {
  using namespace std::chrono;
  // These bounds are checked before the chrono types are built, so no value wraps inside them.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  const year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                           std::chrono::day{static_cast<unsigned>(day)}};
  // ok() refuses dates that do not exist, such as 2023-02-30.
  if (!ymd.ok()) return std::nullopt;
  // For example, 1970-01-01 gives 0 + 25569 = 25569.
  return static_cast<double>(sys_days(ymd).time_since_epoch().count() + kUnixEpochDay);
}

std::string DateToText(double date) {
  // Infinities and NaN give an empty text rather than a clamped date.
  if (!std::isfinite(date)) return {};
  int y = 0;
  int m = 0;
  int d = 0;
  DecodeDate(date, y, m, d);
  char buffer[32];
  // Day 25569 is written "01-01-1970" and year 1 as "0001".
  std::snprintf(buffer, sizeof buffer, "%.2d-%.2d-%.4d", d, m, y);
  return buffer;
}

std::optional<double> DateFromText(std::string_view text) {
  std::array<int, 3> parts{};
  std::size_t count = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dash = text.find('-', start);
    const std::string_view part = text.substr(start, dash == std::string_view::npos ? dash : dash - start);
    // The count is checked before parsing, so a fourth part is refused; an empty part, as in
    // "1--2", fails ParseInt.
    if (count == parts.size() || !ParseInt(part, parts[count])) return std::nullopt;
    ++count;
    if (dash == std::string_view::npos) break;
    start = dash + 1;
  }
  if (count != 3) return std::nullopt;
  // Parts are day, month, year: "5-3-2024" becomes EncodeDate(2024, 3, 5).
  return EncodeDate(parts[2], parts[1], parts[0]);
}

bool IsUsableDocumentGuid(std::string_view guid) {
  if (TrimBlanks(guid).empty()) return false;
  for (const char c : guid) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes of 128 and above (UTF-8) pass, because the comparison is unsigned.
    if (u < 32) return false;
    switch (c) {
      case '"':
      case '*':
      case '/':
      case ':':
      case '<':
      case '>':
      case '?':
      case '\\':
      case '|':
        return false;
      default:
        break;
    }
  }
  return true;
}

}  // namespace mv
