/*
 * Turns style objects into XML attributes and child elements and back. Each Read function brackets
 * its setters with BeginUpdate and EndUpdate and calls a setter only for a value that is present
 * and readable, so absent values stay unassigned. Each Write function checks the style's
 * AssignedValues bits and writes only those values. Colors pass through ReadColorElement and
 * WriteColorElement, enumerations through ReadEnum and WriteEnum with their persisted names, and
 * font flags and scale through a "font" child. Background patterns are resolved through a
 * caller-supplied resolver or the pattern catalogue.
 */
#include "styling/sheets/style_xml.h"

#include "formats/xml/dictionary.h"
#include "styling/patterns/pattern_manager.h"

namespace mv::sheet_xml {

namespace {

// An enumeration attribute: assigned only when present and a known name.
template <typename E, typename Set>
void ReadEnum(const TDictionary& attributes, std::string_view name, Set&& set) {
  if (!attributes.HasName(name)) return;
  E value{};
  if (FromPersistedName(attributes.GetString(name), value)) set(value);
}

template <typename E>
void WriteEnum(TXMLElement& element, std::string_view name, E value) {
  element.Attributes().Add(name, ToPersistedName(value));
}

bool ReadFont(const TXMLElement& element, float& scale, TFontStyles& fontStyle) {
  const TXMLElement* font = element.FindChild("font");
  // A missing font child, or a child of another node kind, returns false, so the caller never
  // assigns a font.
  if (font == nullptr || font->Kind() != TXMLNodeKind::xnElement) return false;
  const TDictionary& a = font->Attributes();
  // The flags are cleared before the bits are OR-ed in: each absent or false attribute leaves its
  // bit clear, so bold="true" alone gives fsBold only.
  fontStyle = 0;
  if (a.GetBoolean("bold", false)) fontStyle |= fsBold;
  if (a.GetBoolean("italic", false)) fontStyle |= fsItalic;
  if (a.GetBoolean("underline", false)) fontStyle |= fsUnderline;
  if (a.GetBoolean("strikethrough", false)) fontStyle |= fsStrikeOut;
  // The scale is 1.0 when the attribute is missing, matching WriteFont, which leaves out a scale
  // of exactly 1.
  scale = static_cast<float>(a.GetFloat("scale", 1.0));
  return true;
}

void WriteFont(TXMLElement& element, float scale, TFontStyles fontStyle) {
  TDictionary& a = element.AddElement("font")->Attributes();
  if (fontStyle & fsBold) a.AddBoolean("bold", true);
  if (fontStyle & fsItalic) a.AddBoolean("italic", true);
  if (fontStyle & fsStrikeOut) a.AddBoolean("strikethrough", true);
  if (fontStyle & fsUnderline) a.AddBoolean("underline", true);
  if (scale != 1.0f) a.AddFloat("scale", scale);
}

// A number attribute when present (the default when it cannot be read).
bool ReadNumber(const TDictionary& attributes, std::string_view name, double defaultValue, double& value) {
  if (!attributes.HasName(name)) return false;
  value = attributes.GetFloat(name, defaultValue);
  return true;
}

}  // namespace

bool ReadColorElement(const TXMLElement& element, std::string_view name, TColor& color) {
  const TXMLElement* child = element.FindChild(name);
  if (child == nullptr || child->Kind() != TXMLNodeKind::xnElement) return false;
  const TDictionary& a = child->Attributes();
  // none="true" wins over any r, g, b that are also present.
  if (a.GetBoolean("none", false)) {
    color = clNone;
    return true;
  }
  std::int32_t rgb[3];
  const std::string_view names[3] = {"r", "g", "b"};
  for (int i = 0; i < 3; ++i) {
    if (!a.HasName(names[i]) || !TextToInteger(a.GetString(names[i]), rgb[i])) return false;
  }
  // Only the lowest 8 bits are kept: r="300" becomes 300 & 0xFF = 44, and r="-1" becomes 255.
  color = RGBColor(static_cast<std::uint8_t>(rgb[0] & 0xFF), static_cast<std::uint8_t>(rgb[1] & 0xFF),
                   static_cast<std::uint8_t>(rgb[2] & 0xFF));
  return true;
}

void WriteColorElement(TXMLElement& element, std::string_view name, TColor color) {
  // clDefault writes no child, so reading back finds no child and leaves the color unassigned
  // instead of storing clDefault.
  if (color == clDefault) return;
  TDictionary& a = element.AddElement(name)->Attributes();
  if (color == clNone) {
    a.AddBoolean("none", true);
    return;
  }
  a.AddInteger("r", RedOf(color));
  a.AddInteger("g", GreenOf(color));
  a.AddInteger("b", BlueOf(color));
}

void ReadNodeStyle(const TXMLElement& element, TNodeStyle& style) {
  const TDictionary& a = element.Attributes();
  // Every setter runs between BeginUpdate and EndUpdate, and no path returns early and skips
  // EndUpdate.
  style.BeginUpdate();
  ReadEnum<TStyleAlignment>(a, "align", [&](TStyleAlignment v) { style.SetAlignment(v); });
  // These initial values are never passed on: SetFont runs only when ReadFont returned true, and
  // ReadFont fills both.
  float scale = 1;
  TFontStyles fontStyle = 0;
  if (ReadFont(element, scale, fontStyle)) style.SetFont(scale, fontStyle);
  TColor color;
  // One color variable is reused, but each setter runs only when its own child was read, so a
  // failed read never passes on a value left over from an earlier read.
  if (ReadColorElement(element, "fillcolor", color)) style.SetFillColor(color);
  if (ReadColorElement(element, "strokecolor", color)) style.SetStrokeColor(color);
  if (ReadColorElement(element, "textcolor", color)) style.SetTextColor(color);
  ReadEnum<TNodeBorderStyle>(a, "borderstyle", [&](TNodeBorderStyle v) { style.SetBorderStyle(v); });
  double number;
  // These defaults apply only when the attribute is present but cannot be read; an absent
  // attribute calls no setter.
  if (ReadNumber(a, "borderwidth", 1, number)) style.SetBorderWidth(number);
  ReadEnum<TStrokeStyle>(a, "strokestyle", [&](TStrokeStyle v) { style.SetStrokeStyle(v); });
  if (ReadNumber(a, "min-width", 0, number)) style.SetMinWidth(number);
  if (ReadNumber(a, "min-height", 0, number)) style.SetMinHeight(number);
  style.EndUpdate();
}

void WriteNodeStyle(TXMLElement& element, const TNodeStyle& style) {
  // Only the values the style assigns are written, so reading the element back assigns the same
  // set, except for clDefault colors, which are not written.
  const TNodeStyleValues v = style.AssignedValues();
  TDictionary& a = element.Attributes();
  if (v & nsvAlignment) WriteEnum(element, "align", style.Alignment());
  if (v & nsvFont) WriteFont(element, style.FontScale(), style.FontStyle());
  if (v & nsvFillColor) WriteColorElement(element, "fillcolor", style.FillColor());
  if (v & nsvStrokeColor) WriteColorElement(element, "strokecolor", style.StrokeColor());
  if (v & nsvTextColor) WriteColorElement(element, "textcolor", style.TextColor());
  if (v & nsvBorderStyle) WriteEnum(element, "borderstyle", style.BorderStyle());
  if (v & nsvBorderWidth) a.AddFixed("borderwidth", style.BorderWidth());
  if (v & nsvStrokeStyle) WriteEnum(element, "strokestyle", style.StrokeStyle());
  if (v & nsvMinWidth) a.AddFixed("min-width", style.MinWidth());
  if (v & nsvMinHeight) a.AddFixed("min-height", style.MinHeight());
}

void ReadRelationStyle(const TXMLElement& element, TRelationStyle& style) {
  const TDictionary& a = element.Attributes();
  style.BeginUpdate();
  ReadEnum<TRelationLineStyle>(a, "line-style", [&](TRelationLineStyle v) { style.SetLineStyle(v); });
  // A missing attribute reads as 0, and only a positive width is assigned, so 0 or a negative
  // width leaves the line width unassigned.
  const double width = a.GetFloat("line-width", 0);
  if (width > 0) style.SetLineWidth(static_cast<float>(width));
  ReadEnum<TPathStyle>(a, "path-style", [&](TPathStyle v) { style.SetPathStyle(v); });
  ReadEnum<TArrowStyle>(a, "source-arrow", [&](TArrowStyle v) { style.SetSourceArrow(v); });
  ReadEnum<TArrowStyle>(a, "target-arrow", [&](TArrowStyle v) { style.SetTargetArrow(v); });
  TColor color;
  if (ReadColorElement(element, "color", color)) style.SetColor(color);
  style.EndUpdate();
}

void WriteRelationStyle(TXMLElement& element, const TRelationStyle& style) {
  const TRelationStyleValues v = style.AssignedValues();
  if (v & rsvLineStyle) WriteEnum(element, "line-style", style.LineStyle());
  if (v & rsvLineWidth) element.Attributes().AddFixed("line-width", style.LineWidth());
  if (v & rsvPathStyle) WriteEnum(element, "path-style", style.PathStyle());
  if (v & rsvSourceArrow) WriteEnum(element, "source-arrow", style.SourceArrow());
  if (v & rsvTargetArrow) WriteEnum(element, "target-arrow", style.TargetArrow());
  if (v & rsvColor) WriteColorElement(element, "color", style.Color());
}

void ReadTextStyle(const TXMLElement& element, TTextStyle& style) {
  const TDictionary& a = element.Attributes();
  style.BeginUpdate();
  TColor color;
  if (ReadColorElement(element, "fillcolor", color)) style.SetFillColor(color);
  if (ReadColorElement(element, "textcolor", color)) style.SetTextColor(color);
  ReadEnum<TStyleAlignment>(a, "align", [&](TStyleAlignment v) { style.SetAlignment(v); });
  ReadEnum<TCalloutStyle>(a, "callout", [&](TCalloutStyle v) { style.SetCallout(v); });
  float scale = 1;
  TFontStyles fontStyle = 0;
  if (ReadFont(element, scale, fontStyle)) style.SetFont(scale, fontStyle);
  style.EndUpdate();
}

void WriteTextStyle(TXMLElement& element, const TTextStyle& style) {
  const TTextStyleValues v = style.AssignedValues();
  if (v & tsvTextColor) WriteColorElement(element, "textcolor", style.TextColor());
  if (v & tsvFillColor) WriteColorElement(element, "fillcolor", style.FillColor());
  if (v & tsvAlignment) WriteEnum(element, "align", style.Alignment());
  if (v & tsvCallout) WriteEnum(element, "callout", style.Callout());
  if (v & tsvFont) WriteFont(element, style.FontScale(), style.FontStyle());
}

void ReadMindMapStyleValues(const TXMLElement& element, TMindMapStyleBase& style,
                            const TPatternResolver& resolvePattern) {
  const TDictionary& a = element.Attributes();
  style.BeginUpdate();
  // connection-style is checked first; when it is present but not a known name, nothing is set and
  // natural-paths is not consulted.
  if (a.HasName("connection-style")) {
    ReadEnum<TConnectionStyle>(a, "connection-style", [&](TConnectionStyle v) { style.SetConnectionStyle(v); });
  } else if (a.HasName("natural-paths")) {
    // natural-paths="true" gives cnsBaseline; any other value gives cnsCentered.
    style.SetConnectionStyle(a.GetBoolean("natural-paths", false) ? cnsBaseline : cnsCentered);
  }
  TColor color;
  if (ReadColorElement(element, "backgroundcolor", color)) style.SetBackgroundColor(color);
  // A present attribute always calls SetBackgroundPattern, so "nil" stores an explicit nullptr,
  // while an absent attribute leaves the pattern unassigned.
  if (a.HasName("background-pattern")) {
    const std::string_view value = a.GetString("background-pattern");
    TBackgroundPattern* pattern = nullptr;
    // An empty resolver falls back to FindPattern; a nullptr from either one is stored as well.
    if (value != "nil") pattern = resolvePattern ? resolvePattern(value, style) : FindPattern(value);
    style.SetBackgroundPattern(pattern);
  }
  if (ReadColorElement(element, "checkbox-color", color)) style.SetCheckboxColor(color);
  if (ReadColorElement(element, "note-indicator-color", color)) style.SetNoteIndicatorColor(color);
  style.EndUpdate();
}

bool WriteMindMapStyleValues(TXMLElement& element, const TMindMapStyleBase& style) {
  const TMindMapStyleValues v = style.AssignedValues();
  if (v == 0) return false;
  TDictionary& a = element.Attributes();
  if (v & msvConnectionStyle) {
    const TConnectionStyle connection = style.GetConnectionStyle();
    WriteEnum(element, "connection-style", connection);
    // For cnsBaseline both attributes are written; reading prefers connection-style, so the pair
    // reads back as cnsBaseline.
    if (connection == cnsBaseline) a.AddBoolean("natural-paths", true);
  }
  // The style's own values: a style sheet answers the virtual getters from its color scheme.
  if (v & msvBackgroundColor)
    WriteColorElement(element, "backgroundcolor", style.TMindMapStyleBase::GetBackgroundColor());
  if (v & msvBackgroundPattern) {
    const TBackgroundPattern* pattern = style.TMindMapStyleBase::GetBackgroundPattern();
    // A null pattern is written as "nil", which ReadMindMapStyleValues reads back as an explicit
    // nullptr.
    a.Add("background-pattern", pattern != nullptr ? pattern->Name() : std::string_view("nil"));
  }
  // Unlike background color and pattern, these two use the ordinary getters.
  if (v & msvCheckboxColor) WriteColorElement(element, "checkbox-color", style.GetCheckboxColor());
  if (v & msvNoteIndicatorColor) WriteColorElement(element, "note-indicator-color", style.GetNoteIndicatorColor());
  return true;
}

}  // namespace mv::sheet_xml
