#pragma once
// Style elements of the native format: each style is stored as the set of values it assigns.
// Readers assign every value present (unknown enumeration names leave the value unassigned);
// writers write only assigned values, except for group styles, which have no flags.
namespace mv {

class TXMLElement;
class TNodeStyle;
class TRelationStyle;
class TTextStyle;
class TNodeGroupStyle;
class TMindMapStyle;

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

// The map's own overrides in the "style" element of "meta": children "mindmap", "topics",
// "relations" ("cross-links", "hierarchical-relations") and "texts". Reading resets the style
// first, inside one update bracket, and drops the font assignments of topics and texts again.
void ReadMapStyleOverrides(const TXMLElement& element, TMindMapStyle& style);
void WriteMapStyleOverrides(const TMindMapStyle& style, TXMLElement& element);

}  // namespace mv
