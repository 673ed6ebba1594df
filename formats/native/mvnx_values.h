#pragma once
// Value encodings of the native document format: generators, the topic text escape, dates,
// document GUIDs. Color elements (ReadColor, WriteColor) are shared with the style sheets.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/types.h"
#include "styles/sheets/style_elements.h"

namespace mv {

class TXMLElement;

// The edition of the program family that wrote a document.
enum TMapGenerator : std::uint8_t {
  mgUnknown = 0,
  mgOSX = 1,      // "MapvaneOSX"
  mgOSXN = 2,     // "MapvaneOSXN"
  mgTouch = 3,    // "MapvaneTouch"
  mgWin32 = 4,    // "MapvaneWin32"
  mgAndroid = 5,  // "MapvaneAndroid"
};

// Without regard to case; mgUnknown for an unknown or empty name.
TMapGenerator GeneratorFromName(std::string_view name);
std::string_view GeneratorName(TMapGenerator generator);

inline constexpr std::string_view kNativeRootName = "mapvane-mindmaps";
inline constexpr std::string_view kNativeGeneratorName = "MapvaneWin32";
inline constexpr int kNativeDocVersion = 3;

// The topic text escape: every line break (CR LF, CR, LF) becomes backslash N, every backslash
// two backslashes.
std::string EscapeTopicText(std::string_view text);
// Its reverse for document version 2 and later: backslash N gives CR, backslash L gives LF,
// backslash and any other character that character; a backslash at the very end stays; vertical
// tabs are dropped.
std::string UnescapeTopicText(std::string_view text);
// Prepares a text for a reader that decodes entities twice: each "&" that starts a sequence the
// second decoding would change (a predefined entity or a numeric reference) becomes "&amp;", so
// that the text reads back unchanged.
std::string ProtectEntities(std::string_view text);

// Dates are days since 1899-12-30 (whole days are dates), written "%.2d-%.2d-%.4d" with day,
// month, year.
std::string DateToText(double date);
// Exactly three numbers separated by "-" forming a valid date (years 1 to 9999); nothing otherwise.
std::optional<double> DateFromText(std::string_view text);
// Year, month and day of a date value.
void DecodeDate(double date, int& year, int& month, int& day);
std::optional<double> EncodeDate(int year, int month, int day);

// A document GUID is refused when it is blank or holds a character that file names cannot hold
// (codes 0..31, '"', '*', '/', ':', '<', '>', '?', '\', '|').
bool IsUsableDocumentGuid(std::string_view guid);

}  // namespace mv
