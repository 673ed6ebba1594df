#pragma once
// Text helpers of the XML toolkit: entity decoding and encoding, trimming of text nodes, and the
// case-insensitive comparison used for every name in XML and in dictionaries.
#include <string>
#include <string_view>

namespace mv {

// Characters with codes 1 to 32 separate words in tags and are trimmed from texts.
constexpr bool IsXMLBlank(char c) {
  return static_cast<unsigned char>(c) - 1u < 32u;
}

// True when the two texts are equal without regard to case (Unicode case folding; a text that is
// not valid UTF-8 is compared with ASCII case folding only).
bool SameText(std::string_view a, std::string_view b);

// A key that is equal for two texts exactly when SameText holds for them.
std::string CaseFoldKey(std::string_view text);

// The text in lower case (Unicode; ASCII-only for text that is not valid UTF-8).
std::string LowerCaseText(std::string_view text);

// Decodes "&#N;", "&#xH;" and the five predefined entities (in any letter case). Anything else
// keeps its "&". A numeric reference yields one UTF-16 code unit (the low 16 bits of its value);
// a high and a low surrogate written as two adjacent references combine, a lone one gives U+FFFD.
std::string UnescapeXML(std::string_view text);
// Appends the decoded text to `out`.
void UnescapeXMLTo(std::string_view text, std::string& out);

// Encodes quote, ampersand, apostrophe, less-than and greater-than; in attribute mode also every
// character below code 32 as "&#x%x;".
std::string EscapeXML(std::string_view text, bool attributeMode);
void EscapeXMLTo(std::string_view text, bool attributeMode, std::string& out);

// Removes the line break that the writer puts before and after a text node: leading blanks up to
// and including the first line break, trailing blanks back to and including the last one. A text
// without line breaks at its ends loses all leading and trailing blanks.
std::string_view TrimXMLText(std::string_view text);

// Blanks (codes 1 to 32) removed at both ends.
std::string_view TrimBlanks(std::string_view text);

namespace detail {
// When text[pos] == '&' starts one of the five predefined entities (letters in any case), its
// length (with "&" and ";") and its character; otherwise 0.
std::size_t MatchPredefinedEntity(std::string_view text, std::size_t pos, char& value);
}  // namespace detail

}  // namespace mv
