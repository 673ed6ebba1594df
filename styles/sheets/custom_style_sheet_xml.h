#pragma once
// Style sheets carried inside documents: the "stylesheet" element with its "general", "style" and
// "palette" children.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "xml/xml_element.h"
#include "styles/sheets/style_catalogue.h"

namespace mv {

// Reads a custom sheet from a "stylesheet" element. The caller owns it: a document keeps the sheet
// it carries (TMindMap::SetCustomStyleSheet). Exceptions pass on; the half-read sheet is gone then.
std::unique_ptr<TCustomStyleSheet> ReadCustomStyleSheet(const TXMLElement& element);

// Fills a "stylesheet" element from a custom sheet (the caller writes only custom sheets).
void WriteCustomStyleSheet(const TCustomStyleSheet& sheet, TXMLElement& element);

// The "timestamp" text: "yyyy-mm-dd+hh:nn:ss" from a date-time (days since 1899-12-30, time of
// day as fraction).
std::string FormatStyleSheetTimestamp(double dateTime);
// Three date and three time integers forming a valid date and time, else nothing.
std::optional<double> ParseStyleSheetTimestamp(std::string_view text);

}  // namespace mv
