#pragma once
// Style values in XML, as documents and the custom sheets they carry both store them: each style
// element holds the values its style assigns. Readers assign every value present and readable
// (unknown enumeration names leave the value unassigned); writers write only assigned values,
// except for group styles, which have no flags. Colors are child elements with "r", "g", "b"
// (0..255) or "none"; enumerations go by their persisted names.
#include <optional>
#include <string_view>

#include "base/types.h"

namespace mv {

class TXMLElement;
class TNodeStyle;
class TRelationStyle;
class TTextStyle;
class TNodeGroupStyle;
class TMindMapStyle;
class TMindMapStyleBase;

// A color child element: "r", "g", "b", each kept within 0..255, or "none" = true for clNone.
// Nothing when the element is missing or a component is missing or unreadable.
std::optional<TColor> ReadColor(const TXMLElement& parent, std::string_view name);
// Writes the child element; clDefault writes nothing.
void WriteColor(TXMLElement& parent, std::string_view name, TColor color);

// Topic style: "align", "font" (bold, italic, strikethrough, underline, scale), "fillcolor",
// "strokecolor", "textcolor", "borderstyle", "borderwidth", "strokestyle", "min-width",
// "min-height".
void ReadNodeStyle(const TXMLElement& element, TNodeStyle& style);
void WriteNodeStyle(const TNodeStyle& style, TXMLElement& element);

// Relation style: "line-style", "line-width", "path-style", "source-arrow", "target-arrow", "color".
void ReadRelationStyle(const TXMLElement& element, TRelationStyle& style);
void WriteRelationStyle(const TRelationStyle& style, TXMLElement& element);

// Free-text style: "textcolor", "fillcolor", "align", "callout", "font".
void ReadTextStyle(const TXMLElement& element, TTextStyle& style);
void WriteTextStyle(const TTextStyle& style, TXMLElement& element);

// Group style: "borderstyle", "borderwidth", "strokestyle", "fillcolor", "strokecolor", "padding".
void ReadGroupStyle(const TXMLElement& element, TNodeGroupStyle& style);
void WriteGroupStyle(const TNodeGroupStyle& style, TXMLElement& element);

// Whole-map values of a "mindmap" element: "connection-style" (an unknown name lets the older
// "natural-paths" decide), "backgroundcolor", "background-pattern" ("nil" in any case for none;
// a stock pattern name; "#" names pictures of the document, which come with its pictures),
// "checkbox-color", "note-indicator-color".
void ReadMindMapValues(const TXMLElement& element, TMindMapStyleBase& style);
// The values the style itself assigns (a sheet's own, not its scheme's). Callers add the element
// only for a style that assigns any.
void WriteMindMapValues(const TMindMapStyleBase& style, TXMLElement& element);

// The map's own overrides in the "style" element of "meta": children "mindmap", "topics",
// "relations" ("cross-links", "hierarchical-relations") and "texts". Reading resets the style
// first, inside one update bracket, and drops the font assignments of topics and texts again.
void ReadMapStyleOverrides(const TXMLElement& element, TMindMapStyle& style);
void WriteMapStyleOverrides(const TMindMapStyle& style, TXMLElement& element);

}  // namespace mv
