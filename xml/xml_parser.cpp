/*
 * Tokenizes XML text in one forward pass. Next classifies what starts at the current offset,
 * records it through SetToken as a byte range of the text, and moves the position past it. Text
 * and CDATA are entity-decoded into m_decoded only when they contain "&"; otherwise TokenText is a
 * view into the source. ParseTag, ParseTagInto and EndTagName work on the raw text of the current
 * token, so they must run before the next call of Next. Byte offsets become line and column only
 * when an error is raised.
 */
#include "xml/xml_parser.h"

#include <cstring>
#include <unordered_map>

#include "base/ascii_text.h"
#include "xml/dictionary.h"
#include "xml/xml_arena.h"
#include "xml/xml_errors.h"
#include "xml/xml_text.h"

namespace mv {

namespace {

constexpr std::string_view kIllegalValue = "Illegal attribute value definition";
constexpr std::string_view kUnterminatedValue = "Unterminated value string";
constexpr std::string_view kUnterminatedAttribute = "Unterminated attribute";
constexpr std::string_view kUnterminatedElement = "Unterminated element";

// The length check comes before memcmp, so the comparison stays within the text when pos is inside
// it.
bool StartsWith(std::string_view text, std::size_t pos, std::string_view prefix) {
  return text.size() - pos >= prefix.size() && std::memcmp(text.data() + pos, prefix.data(), prefix.size()) == 0;
}

// Length of the prefix and suffix that belong to a token kind.
void TagDelimiters(TXMLToken token, std::size_t& prefix, std::size_t& suffix) {
  // Example: "<a/>" loses "<" and "/>", leaving "a"; "</a>" loses "</" and ">"; "<?xml v?>" loses
  // "<?" and "?>".
  switch (token) {
    case TXMLToken::xtEmptyTag:
      prefix = 1, suffix = 2;
      break;
    case TXMLToken::xtEndTag:
      prefix = 2, suffix = 1;
      break;
    case TXMLToken::xtInstruction:
      prefix = 2, suffix = 2;
      break;
    default:
      prefix = 1, suffix = 1;
      break;
  }
}

}  // namespace

TXMLParser::TXMLParser(std::string_view text) : m_text(text) {
  // The text ends at the first NUL, as if the NUL terminator came early.
  if (const void* nul = text.empty() ? nullptr : std::memchr(text.data(), 0, text.size())) {
    m_text = text.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - text.data()));
  }
  // An empty view at the start of the text, so TokenStart() is 0 before the first Next.
  m_raw = m_text.substr(0, 0);
}

// CR LF, a lone CR and a lone LF each count as one line break. An offset past the end is clamped
// to the end.
TXMLPosition TXMLParser::PositionOf(std::size_t offset) const {
  if (offset > m_text.size()) offset = m_text.size();
  TXMLPosition pos;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    const char c = m_text[i];
    if (c == '\r' || c == '\n') {
      // A CR LF pair is counted once, but only when its LF lies before the offset.
      if (c == '\r' && i + 1 < offset && m_text[i + 1] == '\n') ++i;
      ++pos.line;
      lineStart = i + 1;
    }
  }
  // Columns count characters from the line start. For a line "aé" and an offset after it (3 bytes,
  // é being C3 A9), 'a' and C3 count but A9 does not, so col is 3.
  int col = 1;
  for (std::size_t i = lineStart; i < offset; ++i) {
    const unsigned char c = static_cast<unsigned char>(m_text[i]);
    if ((c & 0xC0) != 0x80) ++col;  // a character starts here
    if (c >= 0xF0) ++col;           // needs a surrogate pair in UTF-16
  }
  pos.col = col;
  return pos;
}

void TXMLParser::RaiseError(std::string_view reason) const {
  RaiseErrorAt(reason, m_pos);
}

void TXMLParser::RaiseErrorAt(std::string_view reason, std::size_t offset) const {
  const TXMLPosition pos = PositionOf(offset);
  throw EOWXMLException(reason, pos.line, pos.col);
}

// Each token passes through here. The raw view, the default TokenText (the raw text itself) and
// the new position are set together; text and CDATA then replace TokenText through DecodeText.
TXMLToken TXMLParser::SetToken(TXMLToken token, std::size_t start, std::size_t end) {
  m_token = token;
  m_raw = m_text.substr(start, end - start);
  m_tokenText = m_raw;
  m_textInSource = true;
  m_pos = end;
  return token;
}

// Errors point at the token's start, not at where the search ran out, so an unterminated comment
// is reported at its "<!--".
std::size_t TXMLParser::FindOrFail(std::string_view what, std::size_t from, std::size_t tokenStart) const {
  const std::size_t at = from <= m_text.size() ? m_text.find(what, from) : std::string_view::npos;
  if (at == std::string_view::npos) RaiseErrorAt(kUnterminatedElement, tokenStart);
  return at;
}

// Example: "a &amp; b" is decoded into m_decoded as "a & b". TokenText then stays valid only until
// the next decode, and TokenTextInSource reports false. With text not kept, TokenText is empty.
void TXMLParser::DecodeText(std::string_view raw) {
  if (!m_keepText) {
    m_tokenText = {};
    return;
  }
  if (raw.empty() || std::memchr(raw.data(), '&', raw.size()) == nullptr) {
    m_tokenText = raw;
    m_textInSource = true;
    return;
  }
  m_decoded.clear();
  UnescapeXMLTo(raw, m_decoded);
  m_tokenText = m_decoded;
  m_textInSource = false;
}

TXMLToken TXMLParser::Next() {
  const char* s = m_text.data();
  const std::size_t n = m_text.size();
  const std::size_t textStart = m_pos;
  // Blanks are skipped only to find the token kind. A text token starts at textStart, so the
  // blanks before text belong to it.
  std::size_t p = m_pos;
  while (p < n && IsXMLBlank(s[p])) ++p;
  // Trailing blanks are dropped even when blank runs are kept, and each further call returns xtEnd
  // again.
  if (p >= n) return SetToken(TXMLToken::xtEnd, n, n);

  const char c = s[p];
  // The blank run becomes its own text token. m_pos stops at the "<", so the tag comes with the
  // next call.
  if (c == '<' && m_keepBlankRuns && p > textStart) {
    SetToken(TXMLToken::xtText, textStart, p);
    DecodeText(m_raw);
    return m_token;
  }
  if (c == '<') {
    const char c1 = p + 1 < n ? s[p + 1] : '\0';
    if (c1 == '!') {
      if (StartsWith(m_text, p, "<!--")) {
        const std::size_t e = FindOrFail("-->", p + 4, p);
        return SetToken(TXMLToken::xtComment, p, e + 3);
      }
      if (StartsWith(m_text, p, "<![CDATA[")) {
        const std::size_t e = FindOrFail("]]>", p + 9, p);
        SetToken(TXMLToken::xtCData, p, e + 3);
        DecodeText(m_raw);
        return m_token;
      }
      // Without "[" the DOCTYPE ends at the first ">". With an internal subset it ends at the
      // first "]>" after the "[".
      if (AsciiStartsWithNoCase(m_text.substr(p), "<!DOCTYPE")) {
        const std::size_t q = m_text.find_first_of(">[", p + 9);
        if (q == std::string_view::npos) RaiseErrorAt("Unterminated DTD", p);
        if (s[q] == '>') return SetToken(TXMLToken::xtDocType, p, q + 1);
        const std::size_t e = m_text.find("]>", q + 1);
        if (e == std::string_view::npos) RaiseErrorAt("Unterminated internal DTD", p);
        return SetToken(TXMLToken::xtDocType, p, e + 2);
      }
      // Any other "<!" construct is an error.
      RaiseErrorAt("Unexpected entity", p);
    }
    if (c1 == '?') {
      const std::size_t e = FindOrFail("?>", p + 2, p);
      return SetToken(TXMLToken::xtInstruction, p, e + 2);
    }
    // A tag ends at the first ">" outside double quotes; apostrophes do not protect a ">". Tags are
    // short, so a plain loop beats library searches here.
    std::size_t i = p + 1;
    for (;;) {
      while (i < n && s[i] != '>' && s[i] != '"') ++i;
      if (i >= n) RaiseErrorAt(kUnterminatedElement, p);
      // After a closing quote the scan looks again for ">" or a new opening quote. In <a x="1>2">
      // the first ">" lies inside quotes and is passed over.
      if (s[i] == '>') break;
      ++i;
      while (i < n && s[i] != '"') ++i;
      if (i >= n) RaiseErrorAt(kUnterminatedElement, p);
      ++i;
    }
    const std::size_t e = i;
    TXMLToken kind = TXMLToken::xtStartTag;
    // A "/" before ">" is tested first, so "</a/>" counts as an empty tag, not an end tag.
    if (s[e - 1] == '/') {
      kind = TXMLToken::xtEmptyTag;
    } else if (c1 == '/') {
      kind = TXMLToken::xtEndTag;
    }
    return SetToken(kind, p, e + 1);
  }

  // When MatchPredefinedEntity returns 0, the "&" starts a reference token running to the next
  // ";", raising if there is none. Otherwise the entity is read as part of the text below, where
  // DecodeText decodes it.
  if (c == '&') {
    char decoded = 0;
    if (detail::MatchPredefinedEntity(m_text, p, decoded) == 0) {
      const std::size_t e = FindOrFail(";", p + 1, p);
      return SetToken(TXMLToken::xtReference, p, e + 1);
    }
  }

  // Text, with the blanks before it, up to the next tag.
  const void* lt = std::memchr(s + p, '<', n - p);
  // Without a further "<" the text runs to the end of the input.
  const std::size_t e = lt ? static_cast<std::size_t>(static_cast<const char*>(lt) - s) : n;
  SetToken(TXMLToken::xtText, textStart, e);
  DecodeText(m_raw);
  return m_token;
}

// Strips the tag's delimiters, takes the first word as the name, then reads name="value" pairs
// with a three-state machine. `store` decides where decoded values live; values without "&" remain
// views into the tag text. Example: <item a = "x" b='y &amp; z'/> gives name "item", a as the view
// "x", and b stored as "y & z".
template <class StoreValue>
std::string_view TXMLParser::ParseTagImpl(std::vector<TRawAttribute>& attributes, StoreValue&& store) {
  attributes.clear();
  std::size_t prefix = 1;
  std::size_t suffix = 1;
  TagDelimiters(m_token, prefix, suffix);
  const std::string_view t =
      m_raw.size() >= prefix + suffix ? m_raw.substr(prefix, m_raw.size() - prefix - suffix) : std::string_view();
  const std::size_t n = t.size();
  std::size_t i = 0;
  while (i < n && IsXMLBlank(t[i])) ++i;
  const std::size_t nameStart = i;
  while (i < n && !IsXMLBlank(t[i]) && t[i] != '=') ++i;
  const std::string_view name = t.substr(nameStart, i - nameStart);
  if (i < n) ++i;  // the blank or "=" that ended the name

  // Repeated names keep their first place; many attributes are looked up through a hash.
  std::unordered_map<std::string, std::size_t> index;
  // Returns the slot of an attribute name, adding it if new. A repeated name keeps its slot and
  // has its value reset, so its later value replaces the earlier one. Up to 16 names are compared
  // one by one. Beyond that a case-folded hash index is built once from the names so far and then
  // kept up to date.
  auto setName = [&](std::string_view attr) -> std::size_t {
    if (attributes.size() < 16) {
      // attr is never empty here: the Between state calls this only at a character that is neither
      // blank nor "=".
      const unsigned char first = static_cast<unsigned char>(attr[0]);
      for (std::size_t k = 0; k < attributes.size(); ++k) {
        // Names that start with different ASCII letters differ; most lookups end here.
        const unsigned char other = static_cast<unsigned char>(attributes[k].name[0]);
        if (((first | other) & 0x80) == 0 && (first | 0x20) != (other | 0x20)) continue;
        if (SameText(attributes[k].name, attr)) {
          attributes[k].value = {};
          return k;
        }
      }
    } else {
      if (index.empty()) {
        for (std::size_t k = 0; k < attributes.size(); ++k) index.emplace(CaseFoldKey(attributes[k].name), k);
      }
      const auto [it, added] = index.emplace(CaseFoldKey(attr), attributes.size());
      if (!added) {
        attributes[it->second].value = {};
        return it->second;
      }
    }
    attributes.push_back({attr, {}});
    return attributes.size() - 1;
  };

  // Between expects a name, AfterName expects "=", and Equals expects a quoted value. Blanks are
  // skipped in every state.
  enum class TState { Between, AfterName, Equals };
  TState state = TState::Between;
  std::size_t current = 0;
  while (i < n) {
    const char c = t[i];
    if (IsXMLBlank(c)) {
      ++i;
      continue;
    }
    switch (state) {
      case TState::Between: {
        if (c == '=' || c == '"' || c == '\'') RaiseError(kIllegalValue);
        const std::size_t start = i;
        while (i < n && !IsXMLBlank(t[i]) && t[i] != '=') ++i;
        // A name that reaches the end of the tag has no value and raises, as the b in "<a b>"
        // does.
        if (i >= n) RaiseError(kUnterminatedAttribute);
        current = setName(t.substr(start, i - start));
        if (t[i] == '=') {
          state = TState::Equals;
        } else {
          state = TState::AfterName;
        }
        // Steps over the "=" or the blank that ended the name.
        ++i;
        break;
      }
      case TState::AfterName:
        if (c != '=') RaiseError(kIllegalValue);
        state = TState::Equals;
        ++i;
        break;
      case TState::Equals: {
        if (c != '"' && c != '\'') RaiseError(kIllegalValue);
        // The value runs to the same quote character that opened it, so the other kind of quote
        // may appear inside. Any "&" marks the value for decoding.
        std::size_t e = i + 1;
        bool entity = false;
        while (e < n && t[e] != c) entity |= t[e++] == '&';
        if (e >= n) RaiseError(kUnterminatedValue);
        const std::string_view raw = t.substr(i + 1, e - i - 1);
        attributes[current].value = entity ? store(UnescapeXML(raw)) : raw;
        state = TState::Between;
        i = e + 1;
        break;
      }
    }
  }
  // The loop may end in AfterName or Equals, as with "<a b =>". The last attribute then keeps an
  // empty value.
  return name;
}

// Decoded values are copied into the arena, so they outlive the temporary string that UnescapeXML
// returns.
std::string_view TXMLParser::ParseTagInto(std::vector<TRawAttribute>& attributes, detail::TXMLArena& arena) {
  return ParseTagImpl(attributes, [&arena](const std::string& value) { return arena.Store(value); });
}

// An empty dictionary receives the attributes with Add, in tag order. A non-empty one is updated
// through SetValue.
std::string_view TXMLParser::ParseTag(TDictionary& attributes) {
  detail::TXMLArena values;
  const std::string_view name = ParseTagInto(m_scratch, values);
  if (attributes.IsEmpty()) {
    for (const TRawAttribute& a : m_scratch) attributes.Add(a.name, a.value);
  } else {
    for (const TRawAttribute& a : m_scratch) attributes.SetValue(a.name, a.value);
  }
  return name;
}

// "<?xml version="1.0"?>" and "<?xml?>" qualify. "<?xml-stylesheet ...?>" does not, because "-"
// follows the "xml".
bool TXMLParser::IsXMLDeclaration(std::string_view token) {
  return token.size() >= 6 && AsciiStartsWithNoCase(token, "<?xml") && (IsXMLBlank(token[5]) || token[5] == '?');
}

// Drops "</" and ">" and returns the first blank-delimited word, so "</ item >" gives "item". A
// raw text shorter than 3 bytes gives an empty name.
std::string_view TXMLParser::EndTagName() const {
  if (m_raw.size() < 3) return {};
  const std::string_view t = m_raw.substr(2, m_raw.size() - 3);
  std::size_t i = 0;
  while (i < t.size() && IsXMLBlank(t[i])) ++i;
  const std::size_t start = i;
  while (i < t.size() && !IsXMLBlank(t[i])) ++i;
  return t.substr(start, i - start);
}

}  // namespace mv
