/*
 * Reads and writes the individual style parts of sheets and map overrides as XML: colors, fonts,
 * topic, relation, text and group styles, and the whole-map values. Each reader works inside an
 * update scope on its target style and keeps the style's current value wherever the XML gives
 * none. The topic, relation, text and map writers emit only the values flagged as assigned. The
 * group writer instead compares against its default constants. The map-override pair reuses these
 * pieces for a map's single topic and relation styles, without leveled layouts.
 */
#include "styles/sheets/style_elements.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/update_scope.h"
#include "xml/xml_element.h"
#include "xml/xml_text.h"
#include "styles/patterns/pattern_manager.h"
#include "styles/elements/mind_map_style.h"
#include "styles/elements/node_group_style.h"
#include "styles/elements/node_style.h"
#include "styles/elements/relation_style.h"
#include "styles/elements/text_style.h"

namespace mv {

namespace {

template <typename E>
bool ReadEnum(const TDictionary& a, std::string_view name, E& value) {
  // An empty or absent attribute is rejected before FromPersistedName sees it. On false the
  // callers skip their setter, so the style keeps its value.
  const std::string_view text = a.GetString(name);
  return !text.empty() && FromPersistedName(text, value);
}

// A fixed or float attribute that is present and readable.
bool ReadNumber(const TDictionary& a, std::string_view name, double& value) {
  return TextToFloat(a.GetString(name), value);
}

struct TFontValues {
  // These defaults equal a font element with no attributes: scale 1 and no style flags.
  float scale = 1;
  TFontStyles style = 0;
};

TFontValues ReadFont(const TXMLElement& font) {
  const TDictionary& a = font.Attributes();
  TFontValues v;
  if (a.GetBoolean("bold", false)) v.style |= fsBold;
  if (a.GetBoolean("italic", false)) v.style |= fsItalic;
  if (a.GetBoolean("strikethrough", false)) v.style |= fsStrikeOut;
  if (a.GetBoolean("underline", false)) v.style |= fsUnderline;
  // A missing scale reads as 1.0, the value WriteFont leaves out.
  v.scale = static_cast<float>(a.GetFloat("scale", 1.0));
  return v;
}

// Always adds a "font" child, even for scale 1 and no flags. Reading it back calls SetFont with
// scale 1 and no flags.
void WriteFont(TXMLElement& parent, float scale, TFontStyles style) {
  TXMLElement* font = parent.AddElement("font");
  TDictionary& a = font->Attributes();
  if (style & fsBold) a.AddBoolean("bold", true);
  if (style & fsItalic) a.AddBoolean("italic", true);
  if (style & fsStrikeOut) a.AddBoolean("strikethrough", true);
  if (style & fsUnderline) a.AddBoolean("underline", true);
  if (scale != 1.0f) a.AddFloat("scale", scale);
}

}  // namespace

// ---------------------------------------------------------------- colors

std::optional<TColor> ReadColor(const TXMLElement& parent, std::string_view name) {
  // No child element means no value at all, so callers keep what the style already has.
  const TXMLElement* element = parent.ChildElement(name);
  if (!element) return std::nullopt;
  const TDictionary& a = element->Attributes();
  // "none" wins over any r, g and b attributes that are present.
  if (a.GetBoolean("none", false)) return clNone;
  std::int32_t rgb[3] = {0, 0, 0};
  const std::string_view names[3] = {"r", "g", "b"};
  for (int i = 0; i < 3; ++i) {
    // A missing or unreadable component makes the whole color absent.
    if (!TextToInteger(a.GetString(names[i]), rgb[i])) return std::nullopt;
    // Out-of-range components are clamped: r="300" reads as 255 and r="-5" as 0.
    rgb[i] = std::clamp(rgb[i], 0, 255);
  }
  return RGBColor(static_cast<std::uint8_t>(rgb[0]), static_cast<std::uint8_t>(rgb[1]),
                  static_cast<std::uint8_t>(rgb[2]));
}

void WriteColor(TXMLElement& parent, std::string_view name, TColor color) {
  // clDefault writes nothing, so ReadColor later returns no value and the reader keeps its current
  // color. clNone writes only none="true".
  if (color == clDefault) return;
  TXMLElement* element = parent.AddElement(name);
  if (color == clNone) {
    element->Attributes().AddBoolean("none", true);
    return;
  }
  element->Attributes().AddInteger("r", RedOf(color));
  element->Attributes().AddInteger("g", GreenOf(color));
  element->Attributes().AddInteger("b", BlueOf(color));
}

// ---------------------------------------------------------------- topic style

void ReadNodeStyle(const TXMLElement& element, TNodeStyle& style) {
  const TDictionary& a = element.Attributes();
  // The scope covers every setter below. Each value is read on its own, so one bad attribute does
  // not stop the others.
  TUpdateScope scope(style);
  if (TStyleAlignment v{}; ReadEnum(a, "align", v)) style.SetAlignment(v);
  if (const TXMLElement* font = element.ChildElement("font")) {
    const TFontValues f = ReadFont(*font);
    style.SetFont(f.scale, f.style);
  }
  if (auto c = ReadColor(element, "fillcolor")) style.SetFillColor(*c);
  if (auto c = ReadColor(element, "strokecolor")) style.SetStrokeColor(*c);
  if (auto c = ReadColor(element, "textcolor")) style.SetTextColor(*c);
  if (TNodeBorderStyle v{}; ReadEnum(a, "borderstyle", v)) style.SetBorderStyle(v);
  // Unlike the other numbers, a present border width goes through GetFloat with 1.0 as its default
  // rather than being checked with ReadNumber.
  if (a.HasName("borderwidth")) style.SetBorderWidth(a.GetFloat("borderwidth", 1.0));
  if (TStrokeStyle v{}; ReadEnum(a, "strokestyle", v)) style.SetStrokeStyle(v);
  if (double v = 0; ReadNumber(a, "min-width", v)) style.SetMinWidth(v);
  if (double v = 0; ReadNumber(a, "min-height", v)) style.SetMinHeight(v);
}

void WriteNodeStyle(const TNodeStyle& style, TXMLElement& element) {
  // Only flagged values are written. Order does not matter, because ReadNodeStyle looks up each
  // attribute and child by name.
  const TNodeStyleValues f = style.AssignedValues();
  TDictionary& a = element.Attributes();
  if (f & nsvAlignment) a.AddString("align", ToPersistedName(style.Alignment()));
  if (f & nsvFont) WriteFont(element, style.FontScale(), style.FontStyle());
  if (f & nsvFillColor) WriteColor(element, "fillcolor", style.FillColor());
  if (f & nsvStrokeColor) WriteColor(element, "strokecolor", style.StrokeColor());
  if (f & nsvTextColor) WriteColor(element, "textcolor", style.TextColor());
  if (f & nsvBorderStyle) a.AddString("borderstyle", ToPersistedName(style.BorderStyle()));
  if (f & nsvBorderWidth) a.AddFixed("borderwidth", style.BorderWidth());
  if (f & nsvStrokeStyle) a.AddString("strokestyle", ToPersistedName(style.StrokeStyle()));
  if (f & nsvMinWidth) a.AddFixed("min-width", style.MinWidth());
  if (f & nsvMinHeight) a.AddFixed("min-height", style.MinHeight());
}

// ---------------------------------------------------------------- relation style

void ReadRelationStyle(const TXMLElement& element, TRelationStyle& style) {
  const TDictionary& a = element.Attributes();
  TUpdateScope scope(style);
  if (TRelationLineStyle v{}; ReadEnum(a, "line-style", v)) style.SetLineStyle(v);
  // A zero or negative width is ignored, as is one that does not parse, and the style keeps its
  // width.
  if (double v = 0; ReadNumber(a, "line-width", v) && v > 0) style.SetLineWidth(static_cast<float>(v));
  if (TPathStyle v{}; ReadEnum(a, "path-style", v)) style.SetPathStyle(v);
  if (TArrowStyle v{}; ReadEnum(a, "source-arrow", v)) style.SetSourceArrow(v);
  if (TArrowStyle v{}; ReadEnum(a, "target-arrow", v)) style.SetTargetArrow(v);
  if (auto c = ReadColor(element, "color")) style.SetColor(*c);
}

void WriteRelationStyle(const TRelationStyle& style, TXMLElement& element) {
  const TRelationStyleValues f = style.AssignedValues();
  TDictionary& a = element.Attributes();
  if (f & rsvLineStyle) a.AddString("line-style", ToPersistedName(style.LineStyle()));
  if (f & rsvLineWidth) a.AddFixed("line-width", style.LineWidth());
  if (f & rsvPathStyle) a.AddString("path-style", ToPersistedName(style.PathStyle()));
  if (f & rsvSourceArrow) a.AddString("source-arrow", ToPersistedName(style.SourceArrow()));
  if (f & rsvTargetArrow) a.AddString("target-arrow", ToPersistedName(style.TargetArrow()));
  if (f & rsvColor) WriteColor(element, "color", style.Color());
}

// ---------------------------------------------------------------- text style

void ReadTextStyle(const TXMLElement& element, TTextStyle& style) {
  const TDictionary& a = element.Attributes();
  TUpdateScope scope(style);
  // Same pattern as ReadNodeStyle. Text styles add a callout and have no border or size values.
  if (auto c = ReadColor(element, "fillcolor")) style.SetFillColor(*c);
  if (auto c = ReadColor(element, "textcolor")) style.SetTextColor(*c);
  if (TStyleAlignment v{}; ReadEnum(a, "align", v)) style.SetAlignment(v);
  if (TCalloutStyle v{}; ReadEnum(a, "callout", v)) style.SetCallout(v);
  if (const TXMLElement* font = element.ChildElement("font")) {
    const TFontValues f = ReadFont(*font);
    style.SetFont(f.scale, f.style);
  }
}

void WriteTextStyle(const TTextStyle& style, TXMLElement& element) {
  const TTextStyleValues f = style.AssignedValues();
  TDictionary& a = element.Attributes();
  if (f & tsvTextColor) WriteColor(element, "textcolor", style.TextColor());
  if (f & tsvFillColor) WriteColor(element, "fillcolor", style.FillColor());
  if (f & tsvAlignment) a.AddString("align", ToPersistedName(style.Alignment()));
  if (f & tsvCallout) a.AddString("callout", ToPersistedName(style.Callout()));
  if (f & tsvFont) WriteFont(element, style.FontScale(), style.FontStyle());
}

// ---------------------------------------------------------------- group style

void ReadGroupStyle(const TXMLElement& element, TNodeGroupStyle& style) {
  const TDictionary& a = element.Attributes();
  TUpdateScope scope(style);
  if (TGroupBorderStyle v{}; ReadEnum(a, "borderstyle", v)) style.SetBorderStyle(v);
  // Border width and padding are always set, using the style's current value as the default.
  // Because WriteGroupStyle omits default values, a read restores them only if the style held its
  // defaults beforehand.
  style.SetBorderWidth(a.GetFloat("borderwidth", style.BorderWidth()));
  if (TStrokeStyle v{}; ReadEnum(a, "strokestyle", v)) style.SetStrokeStyle(v);
  if (auto c = ReadColor(element, "fillcolor")) style.SetFillColor(*c);
  if (auto c = ReadColor(element, "strokecolor")) style.SetStrokeColor(*c);
  style.SetPadding(a.GetInteger("padding", style.Padding()));
}

void WriteGroupStyle(const TNodeGroupStyle& style, TXMLElement& element) {
  TDictionary& a = element.Attributes();
  // Whether a value is written depends on comparing it with the class defaults, not on assigned
  // flags. Colors go through WriteColor, which skips clDefault.
  if (style.BorderStyle() != TNodeGroupStyle::kDefaultBorderStyle)
    a.AddString("borderstyle", ToPersistedName(style.BorderStyle()));
  if (style.BorderWidth() != TNodeGroupStyle::kDefaultBorderWidth) a.AddFixed("borderwidth", style.BorderWidth());
  if (style.StrokeStyle() != TNodeGroupStyle::kDefaultStrokeStyle)
    a.AddString("strokestyle", ToPersistedName(style.StrokeStyle()));
  WriteColor(element, "fillcolor", style.FillColor());
  WriteColor(element, "strokecolor", style.StrokeColor());
  if (style.Padding() != TNodeGroupStyle::kDefaultPadding) a.AddInteger("padding", style.Padding());
}

// ---------------------------------------------------------------- whole-map values

void ReadMindMapValues(const TXMLElement& element, TMindMapStyleBase& style) {
  const TDictionary& a = element.Attributes();
  TUpdateScope scope(style);
  // connection-style takes precedence. natural-paths is consulted only when connection-style is
  // absent or not a known name: true means cnsBaseline and false means cnsCentered.
  if (TConnectionStyle v{}; ReadEnum(a, "connection-style", v))
    style.SetConnectionStyle(v);
  else if (a.HasName("natural-paths"))
    style.SetConnectionStyle(a.GetBoolean("natural-paths", false) ? cnsBaseline : cnsCentered);
  if (auto c = ReadColor(element, "backgroundcolor")) style.SetBackgroundColor(*c);
  const std::string_view pattern = a.GetString("background-pattern");
  // "nil", as compared by SameText, clears the pattern explicitly, unlike an empty value, which
  // leaves the pattern unchanged.
  if (SameText(pattern, "nil")) {
    style.SetBackgroundPattern(nullptr);
  } else if (!pattern.empty() && pattern.front() == '#') {
    // A picture of the document, named after the "#": the picture layer makes the pattern once
    // the pictures are in. Until then, and when it cannot, there is no pattern.
    style.SetBackgroundPattern(nullptr);
    // The name keeps its leading '#', which is the form WriteMindMapValues writes back.
    style.SetWantedCustomPattern(std::string(pattern));
  } else if (!pattern.empty()) {
    // An unknown stock name leaves the current pattern in place.
    if (TPatternInfo* stock = FindPattern(pattern)) style.SetBackgroundPattern(stock);
  }
  if (auto c = ReadColor(element, "checkbox-color")) style.SetCheckboxColor(*c);
  if (auto c = ReadColor(element, "note-indicator-color")) style.SetNoteIndicatorColor(*c);
}

void WriteMindMapValues(const TMindMapStyleBase& style, TXMLElement& element) {
  const TMindMapStyleValues f = style.AssignedValues();
  TDictionary& a = element.Attributes();
  if (f & msvConnectionStyle) {
    a.AddString("connection-style", ToPersistedName(style.GetConnectionStyle()));
    // natural-paths is added only for cnsBaseline. ReadMindMapValues reads it only when
    // connection-style is missing or unknown.
    if (style.GetConnectionStyle() == cnsBaseline) a.AddBoolean("natural-paths", true);
  }
  // The style's own values: a style sheet answers the virtual getters from its color scheme.
  if (f & msvBackgroundColor) WriteColor(element, "backgroundcolor", style.TMindMapStyleBase::GetBackgroundColor());
  if (f & msvBackgroundPattern) {
    const TBackgroundPattern* pattern = style.TMindMapStyleBase::GetBackgroundPattern();
    // There are four cases. A pending document picture keeps its stored "#" name. No pattern
    // writes "nil". A custom pattern whose name lacks '#' gets one prefixed, so the reader treats
    // it as a document picture. Any other pattern writes its name as is.
    if (!pattern && !style.WantedCustomPattern().empty())
      // A document picture that was not there to make the pattern: the value stays for a later open.
      a.AddString("background-pattern", style.WantedCustomPattern());
    else if (!pattern)
      a.AddString("background-pattern", "nil");
    else if (pattern->IsCustom() && !pattern->Name().starts_with('#'))
      a.AddString("background-pattern", "#" + std::string(pattern->Name()));
    else
      a.AddString("background-pattern", pattern->Name());
  }
  if (f & msvCheckboxColor) WriteColor(element, "checkbox-color", style.GetCheckboxColor());
  if (f & msvNoteIndicatorColor) WriteColor(element, "note-indicator-color", style.GetNoteIndicatorColor());
}

// ---------------------------------------------------------------- map-level overrides

void ReadMapStyleOverrides(const TXMLElement& element, TMindMapStyle& style) {
  TUpdateScope scope(style);
  // Reset runs inside the scope and before any child is read, so the XML is applied to a freshly
  // reset style.
  style.Reset();
  if (const TXMLElement* m = element.ChildElement("mindmap")) ReadMindMapValues(*m, style);
  // Map overrides hold one topic style and one hierarchical relation style, read directly without
  // ReadLeveled.
  if (const TXMLElement* topics = element.ChildElement("topics")) ReadNodeStyle(*topics, style.NodeStyle());
  if (const TXMLElement* relations = element.ChildElement("relations")) {
    if (const TXMLElement* c = relations->ChildElement("cross-links")) ReadRelationStyle(*c, style.CrossLinkStyle());
    if (const TXMLElement* h = relations->ChildElement("hierarchical-relations"))
      ReadRelationStyle(*h, style.RelationStyle());
  }
  if (const TXMLElement* texts = element.ChildElement("texts")) ReadTextStyle(*texts, style.TextStyle());
  // The map-level style never assigns fonts.
  style.NodeStyle().SetValueAssigned(nsvFont, false);
  style.TextStyle().SetValueAssigned(tsvFont, false);
}

void WriteMapStyleOverrides(const TMindMapStyle& style, TXMLElement& element) {
  // Each element is added only when its style has assigned values. Unlike the sheet writer,
  // "relations" appears only if cross-links or hierarchical relations have any.
  if (style.AssignedValues() != 0) WriteMindMapValues(style, *element.AddElement("mindmap"));
  if (style.NodeStyle().HasAssignedValues()) WriteNodeStyle(style.NodeStyle(), *element.AddElement("topics"));
  const bool crossLinks = style.CrossLinkStyle().HasAssignedValues();
  const bool hierarchy = style.RelationStyle().HasAssignedValues();
  if (crossLinks || hierarchy) {
    TXMLElement* relations = element.AddElement("relations");
    if (crossLinks) WriteRelationStyle(style.CrossLinkStyle(), *relations->AddElement("cross-links"));
    if (hierarchy) WriteRelationStyle(style.RelationStyle(), *relations->AddElement("hierarchical-relations"));
  }
  if (style.TextStyle().HasAssignedValues()) WriteTextStyle(style.TextStyle(), *element.AddElement("texts"));
}

}  // namespace mv
