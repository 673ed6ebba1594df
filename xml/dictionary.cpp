/*
 * Converts integers, doubles and booleans to and from text with "." as separator, and implements
 * TDictionary, an ordered array of name/value views whose characters live in an arena. A node's
 * dictionary writes into the document arena it was given; a stand-alone one creates its own arena
 * on the first write through Arena(). Growing and replacing never free anything, so the old arrays
 * and strings stay in the arena. NoteWaste counts replaced value bytes and rebuilds a stand-alone
 * dictionary in a fresh arena once they dominate. Copying and moving keep ownership straight:
 * storage is only taken over when the source owns its arena; otherwise the strings are copied.
 */
#include "xml/dictionary.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

#include "base/exceptions.h"
#include "xml/xml_arena.h"
#include "xml/xml_text.h"

namespace mv {

namespace {

[[noreturn]] void RaiseIndexError(int index) {
  throw EOWToolsException("List index out of bounds (" + std::to_string(index) + ")");
}

// The decimal digits of |value| (no trailing zeros, at least one digit) and the exponent `exp`
// with |value| = 0.d1d2d3... * 10^exp, rounded to `significant` digits.
struct TDecimal {
  std::string digits;
  int exp = 0;
  bool negative = false;
};

// to_chars in scientific form with significant-1 fraction digits: 123.456 at 3 digits gives
// "1.23e+02", so digits "123" and exp 2+1 = 3, that is 0.123 * 10^3. Zero yields digits "0".
TDecimal ToDecimal(double value, int significant) {
  TDecimal d;
  d.negative = std::signbit(value);
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, significant - 1);
  const std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
  const std::size_t e = s.find('e');
  for (char c : s.substr(0, e)) {
    if (c != '.') d.digits.push_back(c);
  }
  int exp10 = 0;
  // from_chars does not accept a leading '+', so it is skipped before the exponent is read.
  std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exp10);
  d.exp = exp10 + 1;
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

bool IsZero(const TDecimal& d) {
  return d.digits == "0";
}

// Rounds half away from zero to `keep` significant digits (keep may be 0 or negative).
void RoundDecimal(TDecimal& d, int keep) {
  // keep < 0 means the value lies wholly below the kept position, so it becomes zero. keep == 0
  // still rounds on the first digit: 0.006 (digits "6", exp -2) becomes digits "1", exp -1, that
  // is 0.01.
  if (keep >= static_cast<int>(d.digits.size())) return;
  if (keep < 0) {
    d.digits = "0";
    d.exp = 0;
    return;
  }
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') d.digits[static_cast<std::size_t>(i--)] = '0';
    if (i >= 0) {
      ++d.digits[static_cast<std::size_t>(i)];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.exp;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) {
    d.digits = "0";
    d.exp = 0;
  }
}

std::string NonFiniteText(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

// Exponent form when there are more integer digits than `precision` or the value is below 0.0001:
// 1e-5 (exp -4) gives "1E-5" and 1.5e20 (exp 21) gives "1.5E20". Otherwise 0.00123 gives "0." +
// "00" + "123", 1500 gives "15" + "00", and 12.5 gives "12.5".
std::string GeneralText(double value, int precision) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  if (value == 0) return "0";
  const TDecimal d = ToDecimal(value, precision);
  std::string out = d.negative ? "-" : "";
  const int n = static_cast<int>(d.digits.size());
  if (d.exp > precision || d.exp < -3) {
    out.push_back(d.digits[0]);
    if (n > 1) {
      out.push_back('.');
      out.append(d.digits, 1);
    }
    out.push_back('E');
    out.append(std::to_string(d.exp - 1));
  } else if (d.exp <= 0) {
    out.append("0.");
    out.append(static_cast<std::size_t>(-d.exp), '0');
    out.append(d.digits);
  } else if (n <= d.exp) {
    out.append(d.digits);
    out.append(static_cast<std::size_t>(d.exp - n), '0');
  } else {
    out.append(d.digits, 0, static_cast<std::size_t>(d.exp));
    out.push_back('.');
    out.append(d.digits, static_cast<std::size_t>(d.exp));
  }
  return out;
}

std::string_view TrimSpaces(std::string_view s) {
  return TrimBlanks(s);
}

}  // namespace

std::string IntegerToText(std::int32_t value) {
  return std::to_string(value);
}

std::string FloatToText(double value) {
  return GeneralText(value, 15);
}

// Worked case FixedToText(123.456, 12, 2): 18 digits give "123456000000000003" with exp 3, and
// rounding keeps min(12, 3 + 2) = 5 digits, "12346". The integer part is "123" and the decimals
// are digits 3 and 4, giving "123.46".
std::string FixedToText(double value, int precision, int digits) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  if (precision < 1) precision = 1;
  if (precision > 18) precision = 18;
  if (digits < 0) digits = 0;
  if (digits > 18) digits = 18;
  if (value == 0) {
    return digits > 0 ? "0." + std::string(static_cast<std::size_t>(digits), '0') : "0";
  }
  // 18 significant digits first, then one rounding to whichever limit is stricter.
  TDecimal d = ToDecimal(value, 18);
  // More integer digits than `precision` cannot be written in fixed form without inventing digits,
  // so the general form is used (possibly with an exponent).
  if (d.exp > precision) return GeneralText(value, precision);
  RoundDecimal(d, std::min(precision, d.exp + digits));
  // A value that rounds to zero, such as -0.001 with 2 decimals, is written without a minus sign.
  std::string out = (d.negative && !IsZero(d)) ? "-" : "";
  const int n = static_cast<int>(d.digits.size());
  if (IsZero(d)) {
    out.push_back('0');
  } else if (d.exp <= 0) {
    out.push_back('0');
  } else {
    for (int i = 0; i < d.exp; ++i) out.push_back(i < n ? d.digits[static_cast<std::size_t>(i)] : '0');
  }
  if (digits > 0) {
    out.push_back('.');
    for (int i = 0; i < digits; ++i) {
      // For zero the huge offset pushes every position out of range, so all decimals are '0'. For
      // exp <= 0 the position starts negative and gives the leading zeros: digits "1", exp -1
      // gives "0.01".
      const int pos = i + (IsZero(d) ? 1 << 20 : d.exp);  // index into digits
      out.push_back(pos >= 0 && pos < n ? d.digits[static_cast<std::size_t>(pos)] : '0');
    }
  }
  return out;
}

std::string_view BooleanToText(bool value) {
  return value ? "True" : "False";
}

// Blanks are trimmed and a '+' is stripped for from_chars, but only when a digit follows, so "+-5"
// and "+ 5" fail. Empty text, trailing characters and values outside the 32-bit range also return
// false and leave `value` untouched.
bool TextToInteger(std::string_view text, std::int32_t& value) {
  text = TrimSpaces(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  }
  std::int32_t v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v, 10);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
  value = v;
  return true;
}

// As for integers, a '+' is only accepted before a non-sign. Text that from_chars reads as
// infinity or NaN, such as "inf", is rejected by the finiteness check.
bool TextToFloat(std::string_view text, double& value) {
  text = TrimSpaces(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() == '-' || text.front() == '+') return false;
  }
  double v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

// Unlike the number readers, the text is not trimmed here before matching.
bool TextToBoolean(std::string_view text, bool& value) {
  static constexpr std::string_view kTrue[] = {"1", "True", "Yes", "Ja", "T", "-1"};
  static constexpr std::string_view kFalse[] = {"0", "False", "No", "Nee", "F"};
  for (std::string_view t : kTrue) {
    if (SameText(text, t)) {
      value = true;
      return true;
    }
  }
  for (std::string_view f : kFalse) {
    if (SameText(text, f)) {
      value = false;
      return true;
    }
  }
  return false;
}

TDictionary::TDictionary() = default;

// A node's dictionary: m_ownArena stays empty, so it never compacts and Clear leaves the document
// arena alone.
TDictionary::TDictionary(detail::TXMLArena* arena) : m_arena(arena) {}

// CopyFrom goes through Arena(), which creates an own arena, so a copy never shares its source's
// storage.
TDictionary::TDictionary(const TDictionary& other) {
  CopyFrom(other);
}

// A source without its own arena keeps its strings in a document arena, so they are copied into a
// new own arena instead of being taken over.
TDictionary::TDictionary(TDictionary&& other) noexcept {
  if (other.m_ownArena)
    TakeStorage(other);
  else
    CopyFrom(other);
}

// With an own arena, the copy is built separately and then moved in, which drops the old arena and
// every view into it. A node dictionary (or one with no arena yet) resets its count and copies
// into its current arena, leaving the old strings in the document arena.
TDictionary& TDictionary::operator=(const TDictionary& other) {
  if (this != &other) {
    if (m_ownArena) {
      // Fresh storage: `other` cannot live in it, and the old strings are not needed any more.
      TDictionary copy(other);
      *this = std::move(copy);
    } else {
      m_count = 0;
      CopyFrom(other);
    }
  }
  return *this;
}

// Storage is only stolen when the source owns it and this dictionary is not a node's, since a
// node's strings must stay in the document arena. Every other case falls back to a copy.
TDictionary& TDictionary::operator=(TDictionary&& other) {
  if (this == &other) return *this;
  if (other.m_ownArena && (m_ownArena || m_arena == nullptr)) {
    TakeStorage(other);
    return *this;
  }
  return *this = static_cast<const TDictionary&>(other);
}

// Assigning m_ownArena releases any arena this dictionary owned before. The source is left with no
// arena, so it creates a new one if it is written again.
void TDictionary::TakeStorage(TDictionary& other) noexcept {
  m_items = std::exchange(other.m_items, nullptr);
  m_count = std::exchange(other.m_count, 0);
  m_capacity = std::exchange(other.m_capacity, 0);
  m_ownArena = std::move(other.m_ownArena);
  m_arena = m_ownArena.get();
  m_waste = std::exchange(other.m_waste, 0);
  other.m_arena = nullptr;
}

TDictionary::~TDictionary() = default;

// A default-constructed dictionary allocates nothing until its first write.
detail::TXMLArena& TDictionary::Arena() {
  if (m_arena == nullptr) {
    m_ownArena = std::make_unique<detail::TXMLArena>();
    m_arena = m_ownArena.get();
  }
  return *m_arena;
}

// Appends to the present entries rather than replacing them. It returns early for an empty source
// without creating an arena, grows to exactly the needed size, and stores every string again so
// that the result does not depend on the source's storage.
void TDictionary::CopyFrom(const TDictionary& other) {
  if (other.m_count == 0) return;
  detail::TXMLArena& arena = Arena();
  const std::uint32_t need = m_count + other.m_count;
  if (need > m_capacity) {
    TEntry* items = arena.AllocateArray<TEntry>(need);
    if (m_count > 0) std::memcpy(static_cast<void*>(items), m_items, sizeof(TEntry) * m_count);
    m_items = items;
    m_capacity = need;
  }
  for (const TEntry& e : other) {
    m_items[m_count++] = TEntry{arena.Store(e.name), arena.Store(e.value)};
  }
}

// The strings are not copied, so the caller must pass entries whose views already point into this
// dictionary's arena.
void TDictionary::AssignStored(const TEntry* entries, std::uint32_t count) {
  if (count > m_capacity) {
    m_items = Arena().AllocateArray<TEntry>(count);
    m_capacity = count;
  }
  if (count > 0) std::memcpy(static_cast<void*>(m_items), entries, sizeof(TEntry) * count);
  m_count = count;
}

void TDictionary::Grow() {
  // The capacity rises by 4 up to 8, by 16 up to 64, then by a quarter: 0, 4, 8, 12, 28, 44, 60,
  // 76, 95. The old array stays in the arena.
  const std::uint32_t delta = m_capacity > 64 ? m_capacity / 4 : (m_capacity > 8 ? 16 : 4);
  const std::uint32_t capacity = m_capacity + delta;
  TEntry* items = Arena().AllocateArray<TEntry>(capacity);
  if (m_count > 0) std::memcpy(static_cast<void*>(items), m_items, sizeof(TEntry) * m_count);
  m_items = items;
  m_capacity = capacity;
}

// Node dictionaries are never compacted, because views into the document arena must stay valid as
// long as the document. Compaction starts when over 4096 replaced bytes make up more than half of
// the bytes used, for example 5000 of 9000. The move then drops the old arena, invalidating every
// view handed out before.
void TDictionary::NoteWaste(std::size_t bytes) {
  if (!m_ownArena) return;
  m_waste += bytes;
  // A long-lived stand-alone dictionary (settings) whose values are replaced again and again is
  // compacted from time to time, so its storage stays proportional to its content.
  if (m_waste > 4096 && m_waste * 2 > m_ownArena->BytesUsed()) {
    TDictionary fresh;
    fresh.m_items = fresh.Arena().AllocateArray<TEntry>(m_capacity);
    fresh.m_capacity = m_capacity;
    fresh.CopyFrom(*this);
    *this = std::move(fresh);
  }
}

std::string_view TDictionary::Names(int index) const {
  if (index < 0 || index >= Count()) RaiseIndexError(index);
  return m_items[index].name;
}

std::string_view TDictionary::Values(int index) const {
  if (index < 0 || index >= Count()) RaiseIndexError(index);
  return m_items[index].value;
}

// Both strings are stored before Grow, and duplicate names are allowed; lookups always find the
// first one.
int TDictionary::Add(std::string_view name, std::string_view value) {
  detail::TXMLArena& arena = Arena();
  const TEntry entry{arena.Store(name), arena.Store(value)};
  if (m_count == m_capacity) Grow();
  m_items[m_count] = entry;
  return static_cast<int>(m_count++);
}

// Nothing is stored for an empty value.
int TDictionary::AddString(std::string_view name, std::string_view value) {
  return value.empty() ? -1 : Add(name, value);
}

int TDictionary::AddInteger(std::string_view name, std::int32_t value) {
  return Add(name, IntegerToText(value));
}

int TDictionary::AddFloat(std::string_view name, double value) {
  return Add(name, FloatToText(value));
}

int TDictionary::AddFixed(std::string_view name, double value, int precision, int digits) {
  return Add(name, FixedToText(value, precision, digits));
}

int TDictionary::AddBoolean(std::string_view name, bool value) {
  return Add(name, BooleanToText(value));
}

void TDictionary::SetValue(std::string_view name, std::string_view value) {
  const int index = IndexOfName(name);
  if (index < 0) {
    Add(name, value);
  } else {
    SetValue(index, value);
  }
}

// The old characters stay in the arena and are counted as waste. The resulting compaction can
// invalidate views obtained earlier from this dictionary.
void TDictionary::SetValue(int index, std::string_view value) {
  if (index < 0 || index >= Count()) RaiseIndexError(index);
  const std::size_t old = m_items[index].value.size();
  m_items[index].value = Arena().Store(value);
  NoteWaste(old);
}

void TDictionary::SetInteger(std::string_view name, std::int32_t value) {
  SetValue(name, IntegerToText(value));
}

void TDictionary::SetFloat(std::string_view name, double value) {
  SetValue(name, FloatToText(value));
}

void TDictionary::SetFixed(std::string_view name, double value, int precision, int digits) {
  SetValue(name, FixedToText(value, precision, digits));
}

void TDictionary::SetBoolean(std::string_view name, bool value) {
  SetValue(name, BooleanToText(value));
}

// Linear scan with SameText, returning the first match.
int TDictionary::IndexOfName(std::string_view name) const {
  for (std::uint32_t i = 0; i < m_count; ++i) {
    if (SameText(m_items[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

// A missing name and an empty value give the same empty view.
std::string_view TDictionary::GetString(std::string_view name) const {
  const int index = IndexOfName(name);
  return index < 0 ? std::string_view() : m_items[index].value;
}

// A present but unreadable value, such as "12abc", also yields the default.
std::int32_t TDictionary::GetInteger(std::string_view name, std::int32_t defaultValue) const {
  const int index = IndexOfName(name);
  std::int32_t value = 0;
  return index >= 0 && TextToInteger(m_items[index].value, value) ? value : defaultValue;
}

double TDictionary::GetFloat(std::string_view name, double defaultValue) const {
  const int index = IndexOfName(name);
  double value = 0;
  return index >= 0 && TextToFloat(m_items[index].value, value) ? value : defaultValue;
}

bool TDictionary::GetBoolean(std::string_view name, bool defaultValue) const {
  const int index = IndexOfName(name);
  bool value = false;
  return index >= 0 && TextToBoolean(m_items[index].value, value) ? value : defaultValue;
}

// A node dictionary only forgets its entries, keeping its array and leaving its strings in the
// document arena. A stand-alone one resets its own arena, so every view handed out becomes invalid
// and the next Add allocates a new array.
void TDictionary::Clear() {
  m_count = 0;
  if (m_ownArena) {
    m_items = nullptr;
    m_capacity = 0;
    m_waste = 0;
    m_ownArena->Reset();
  }
}

// Names and values are written as they are, so a value that contains a line break is read back by
// AssignText as more than one line.
std::string TDictionary::AsText() const {
  std::string out;
  for (const TEntry& e : *this) {
    out.append(e.name);
    out.push_back('=');
    out.append(e.value);
    out.append("\r\n");
  }
  return out;
}

// Only the first "=" splits a line, so a value may itself contain "="; lines with an empty name
// and duplicate names are kept.
void TDictionary::AssignLines(const std::vector<std::string>& lines) {
  Clear();
  for (const std::string& line : lines) {
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) Add(std::string_view(line).substr(0, eq), std::string_view(line).substr(eq + 1));
  }
}

// CR LF counts as one break, while a lone CR or LF each end a line; the empty lines this can
// produce have no "=" and are skipped. Text after the last break still forms a line.
void TDictionary::AssignText(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  AssignLines(lines);
}

}  // namespace mv
