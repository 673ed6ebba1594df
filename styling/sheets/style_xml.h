#pragma once
// Style values in XML as custom style sheets store them (the same encoding as documents): each
// style element holds exactly the values its style assigns; reading assigns every value present.
// Colors are child elements with "r", "g", "b" (or "none") attributes; enumerations go by their
// persisted names. In their own namespace: the native document format has functions of the same
// names for its own use.
#include <functional>
#include <string_view>

#include "base/types.h"
#include "formats/xml/xml_element.h"
#include "styling/styles/mind_map_style.h"

namespace mv::sheet_xml {

// The color child `name` of element: r + 256 g + 65536 b (each to its lowest 8 bits), or clNone
// for none="True". False, color untouched, when the child is absent or lacks any of r, g, b.
bool ReadColorElement(const TXMLElement& element, std::string_view name, TColor& color);
// Adds the color child; clDefault is not written.
void WriteColorElement(TXMLElement& element, std::string_view name, TColor color);

// Topic style: "align", "font" child, "fillcolor", "strokecolor", "textcolor", "borderstyle",
// "borderwidth", "strokestyle", "min-width", "min-height".
void ReadNodeStyle(const TXMLElement& element, TNodeStyle& style);
void WriteNodeStyle(TXMLElement& element, const TNodeStyle& style);

// Relation style: "line-style", "line-width", "path-style", "source-arrow", "target-arrow",
// "color".
void ReadRelationStyle(const TXMLElement& element, TRelationStyle& style);
void WriteRelationStyle(TXMLElement& element, const TRelationStyle& style);

// Free text style: "textcolor", "fillcolor", "align", "callout", "font" child.
void ReadTextStyle(const TXMLElement& element, TTextStyle& style);
void WriteTextStyle(TXMLElement& element, const TTextStyle& style);

// Finds the pattern a "background-pattern" value names (nullptr for none). The default looks the
// value up in the pattern catalogue; a document reader adopts its own pictures for "#" values.
using TPatternResolver = std::function<TBackgroundPattern*(std::string_view value, TMindMapStyleBase& style)>;

// Whole-map values of the "mindmap" element: "connection-style" (or the older "natural-paths"),
// "backgroundcolor", "background-pattern" ("nil" for an explicitly empty pattern),
// "checkbox-color", "note-indicator-color".
void ReadMindMapStyleValues(const TXMLElement& element, TMindMapStyleBase& style,
                            const TPatternResolver& resolvePattern = {});
// Writes the values the style itself assigns; false when it assigns none (nothing written).
bool WriteMindMapStyleValues(TXMLElement& element, const TMindMapStyleBase& style);

}  // namespace mv::sheet_xml
