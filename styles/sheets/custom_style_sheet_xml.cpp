/*
 * Converts a custom style sheet to and from its XML element tree. ReadCustomStyleSheet builds a
 * new sheet from the "general", "style" and "palette" children, in that order.
 * WriteCustomStyleSheet emits the same three children from an existing sheet. The attributes of
 * each style are handed to the style element readers and writers. The helpers here add the leveled
 * layout, where a topic or hierarchical relation style is either one set of attributes or a
 * "levels" list with one "level" per item. Timestamps travel as text, converted by a day count
 * against the date-time origin, so Parse reads back what Format writes, to the whole second.
 */
#include "styles/sheets/custom_style_sheet_xml.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "base/update_scope.h"
#include "xml/dictionary.h"
#include "styles/patterns/pattern_manager.h"
#include "styles/sheets/style_elements.h"

namespace mv {

namespace {

// Days from 1899-12-30 (the date-time origin) to the given civil date; proleptic Gregorian.
std::int64_t DaysFromOrigin(std::int64_t y, std::int64_t m, std::int64_t d) {
  // Years are counted from March so the leap day falls at the end, which moves January and
  // February into the previous year. Trace for year 1970, month 1, day 1: y becomes 1969, era=4,
  // yoe=369, doy=(153*10+2)/5+0=306, doe=134685+92-3+306=135080, and 4*146097+135080-719468=0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const std::int64_t unixDays = era * 146097 + doe - 719468;
  return unixDays + 25569;  // 1970-01-01 is day 25569
}

// Inverse of DaysFromOrigin, using the same March-based 400-year eras. Day 25569 gives z=719468,
// era 4, doe 135080, yoe 369, doy 306, mp 10, which is month 1 (mp 10 maps to January of the next
// year), day 1, year 1970.
void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
  std::int64_t z = days - 25569 + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

bool IsLeapYear(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// Exactly three integers separated by `separator`.
bool SplitThree(std::string_view text, char separator, std::int32_t (&out)[3]) {
  // The first two parts must each end at a separator and the third must contain none. So "1-2-3"
  // passes, while "1-2" and "1-2-3-4" fail, and so does any part that TextToInteger rejects.
  for (int i = 0; i < 3; ++i) {
    const auto cut = text.find(separator);
    const bool last = i == 2;
    if (last != (cut == std::string_view::npos)) return false;
    if (!TextToInteger(last ? text : text.substr(0, cut), out[i])) return false;
    if (!last) text.remove_prefix(cut + 1);
  }
  return true;
}

// Reads topic styles either as one item (attributes of the element) or, with a "levels" child, as
// one item per "level". Returns true when the element has "levels".
template <typename Leveled, typename Read>
bool ReadLeveled(const TXMLElement& element, Leveled& leveled, Read read) {
  // Without a "levels" child only item 0 is read, from the element's own attributes, and the level
  // count stays as it was.
  const TXMLElement* levels = element.ChildElement("levels");
  if (levels == nullptr) {
    read(element, leveled.Item(0));
    return false;
  }
  std::vector<const TXMLElement*> items;
  for (const TXMLElement* child : levels->ChildNodes()) {
    if (child->IsElement("level")) items.push_back(child);
  }
  // A "levels" element with no "level" children leaves the style untouched but still returns true,
  // which keeps fonts in ReadStyle. When levels are read, the element's own attributes are ignored
  // and item 0 comes from the first "level".
  if (!items.empty()) {
    leveled.SetLevelCount(static_cast<int>(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i) read(*items[i], leveled.Item(static_cast<int>(i)));
  }
  return true;
}

// Item 0's assigned values as attributes, and every item under "levels" when there are several.
template <typename Leveled, typename Write>
void WriteLeveled(TXMLElement& element, const Leveled& leveled, Write write) {
  // With several levels, item 0 goes out twice: as the element's attributes and as the first
  // "level", which is the copy ReadLeveled reads back. An item with no assigned values still gets
  // an empty "level", so later items keep their index.
  if (leveled.Item(0).HasAssignedValues()) write(leveled.Item(0), element);
  if (leveled.LevelCount() <= 1) return;
  TXMLElement* levels = element.AddElement("levels");
  for (int i = 0; i < leveled.LevelCount(); ++i) {
    TXMLElement* level = levels->AddElement("level");
    if (leveled.Item(i).HasAssignedValues()) write(leveled.Item(i), *level);
  }
}

void ReadGeneral(const TXMLElement& general, TCustomStyleSheet& sheet) {
  const TDictionary& a = general.Attributes();
  TCustomColorScheme& scheme = sheet.CustomColorScheme();
  // A missing or unreadable timestamp becomes 0, and the writer omits a timestamp of 0, so its
  // absence round-trips.
  sheet.SetKey(std::string(a.GetString("description")));
  sheet.SetTimestamp(ParseStyleSheetTimestamp(a.GetString("timestamp")).value_or(0));
  scheme.SetLevelBased(a.GetBoolean("levelbased", false));
  TNodeBorderStyle border{};
  if (a.HasName("borderstyle") && FromPersistedName(a.GetString("borderstyle"), border)) {
    // A stored value like the constructor's, not an assigned one.
    TNodeStyle& item = sheet.NodeStyle().Item(0);
    item.SetBorderStyle(border);
    item.SetValueAssigned(nsvBorderStyle, false);
  }
  TRelationLineStyle line{};
  if (a.HasName("penstyle") && FromPersistedName(a.GetString("penstyle"), line)) sheet.SetLineStyle(line);
  scheme.SetBackgroundPattern(FindPattern(a.GetString("background-pattern")));
  if (auto color = ReadColor(general, "bkgnd-color")) scheme.SetBackgroundColor(*color);
  if (auto color = ReadColor(general, "font-color")) scheme.SetFontColor(*color);
}

void ReadStyle(const TXMLElement& style, TCustomStyleSheet& sheet) {
  // Fonts are kept when the element says "has-levels" or when the topics turn out to be leveled.
  // WriteCustomStyleSheet always writes "has-levels", so every sheet it writes keeps its fonts.
  bool hasLevels = style.Attributes().GetBoolean("has-levels", false);
  if (const TXMLElement* mindmap = style.ChildElement("mindmap")) ReadMindMapValues(*mindmap, sheet);

  // Topic and hierarchical styles are reset, and cross-link and text values are unassigned, before
  // their elements are read. A missing element therefore contributes nothing.
  sheet.NodeStyle().Reset();
  if (const TXMLElement* topics = style.ChildElement("topics")) {
    if (ReadLeveled(*topics, sheet.NodeStyle(), &ReadNodeStyle)) hasLevels = true;
  }
  const TXMLElement* relations = style.ChildElement("relations");
  sheet.CrossLinkStyle().SetValueAssigned(rsvAll, false);
  if (relations != nullptr) {
    if (const TXMLElement* crossLinks = relations->ChildElement("cross-links"))
      ReadRelationStyle(*crossLinks, sheet.CrossLinkStyle());
  }
  sheet.RelationStyle().Reset();
  if (relations != nullptr) {
    if (const TXMLElement* hierarchy = relations->ChildElement("hierarchical-relations"))
      ReadLeveled(*hierarchy, sheet.RelationStyle(), &ReadRelationStyle);
  }
  sheet.TextStyle().SetValueAssigned(tsvAll, false);
  if (const TXMLElement* texts = style.ChildElement("texts")) ReadTextStyle(*texts, sheet.TextStyle());
  // Sheets from before levels existed could not set fonts; what they say about fonts is ignored.
  if (!hasLevels) {
    sheet.NodeStyle().Item(0).SetValueAssigned(nsvFont, false);
    sheet.TextStyle().SetValueAssigned(tsvFont, false);
  }
}

void ReadPalette(const TXMLElement& palette, TCustomColorScheme& scheme) {
  for (const TXMLElement* item : palette.ChildNodes()) {
    // An entry needs a readable fill color. When the stroke color is missing, one is derived from
    // the fill, so every added entry has both.
    if (!item->IsElement("item")) continue;
    const std::optional<TColor> fill = ReadColor(*item, "fill-color");
    if (!fill) continue;
    scheme.AddEntry(*fill, ReadColor(*item, "stroke-color").value_or(DeriveStrokeColor(*fill)));
  }
}

}  // namespace

std::string FormatStyleSheetTimestamp(double dateTime) {
  // Whole milliseconds first, so that 10:59:59.9996 is written as 11:00:00.
  const double days = std::trunc(dateTime);
  std::int64_t ms = std::llround(std::fabs(dateTime - days) * 86400000.0);
  std::int64_t dayNumber = static_cast<std::int64_t>(days);
  // Rounding can reach a full day: 10.9999999999 gives 86400000 ms, which becomes 0 ms on day 11.
  // For negative inputs the extra day moves further from the origin, because the time of day
  // counts away from it; -1.25 is day -1 at 06:00.
  if (ms >= 86400000) {
    ms -= 86400000;
    dayNumber += dateTime < 0 ? -1 : 1;
  }
  int year, month, day;
  CivilFromDays(dayNumber, year, month, day);
  const std::int64_t seconds = ms / 1000;
  char text[64];
  std::snprintf(text, sizeof text, "%.4d-%.2d-%-.2d+%.2d:%.2d:%.2d", year, month, day, static_cast<int>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return text;
}

std::optional<double> ParseStyleSheetTimestamp(std::string_view text) {
  const auto plus = text.find('+');
  if (plus == std::string_view::npos) return std::nullopt;
  std::int32_t date[3], time[3];
  if (!SplitThree(text.substr(0, plus), '-', date) || !SplitThree(text.substr(plus + 1), ':', time))
    return std::nullopt;
  const int year = date[0], month = date[1], day = date[2];
  // The month is checked before DaysInMonth runs, so its table is only indexed with 1..12. Day 29
  // of month 2 passes only in leap years.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    return std::nullopt;
  if (time[0] < 0 || time[0] > 23 || time[1] < 0 || time[1] > 59 || time[2] < 0 || time[2] > 59) return std::nullopt;
  const double dayPart = static_cast<double>(DaysFromOrigin(year, month, day));
  const double timePart = (time[0] * 3600.0 + time[1] * 60.0 + time[2]) / 86400.0;
  // Before the origin the time of day counts away from it, as in the date-time encoding.
  return dayPart >= 0 ? dayPart + timePart : dayPart - timePart;
}

std::unique_ptr<TCustomStyleSheet> ReadCustomStyleSheet(const TXMLElement& element) {
  auto sheet = std::make_unique<TCustomStyleSheet>();
  {
    TUpdateScope scope(*sheet);
    // Order matters: ReadStyle calls Reset on the node style after ReadGeneral has stored a border
    // style in item 0, and the palette is read last.
    if (const TXMLElement* general = element.ChildElement("general")) ReadGeneral(*general, *sheet);
    if (const TXMLElement* style = element.ChildElement("style")) ReadStyle(*style, *sheet);
    if (const TXMLElement* palette = element.ChildElement("palette")) ReadPalette(*palette, sheet->CustomColorScheme());
  }
  return sheet;
}

void WriteCustomStyleSheet(const TCustomStyleSheet& sheet, TXMLElement& element) {
  const TCustomColorScheme& scheme = sheet.CustomColorScheme();

  TXMLElement* general = element.AddElement("general");
  TDictionary& g = general->Attributes();
  g.AddString("description", sheet.Key());
  if (sheet.Timestamp() > 0) g.AddString("timestamp", FormatStyleSheetTimestamp(sheet.Timestamp()));
  if (scheme.LevelBased()) g.AddBoolean("levelbased", true);
  WriteColor(*general, "bkgnd-color", scheme.BackgroundColor());
  if (const TBackgroundPattern* pattern = scheme.BackgroundPattern())
    g.AddString("background-pattern", pattern->Name());
  WriteColor(*general, "font-color", scheme.FontColor());

  TXMLElement* style = element.AddElement("style");
  // The reader sees this flag and keeps the font values of every sheet written here.
  style->Attributes().AddBoolean("has-levels", true);
  if (sheet.AssignedValues() != 0) WriteMindMapValues(sheet, *style->AddElement("mindmap"));

  const TLeveledNodeStyle& topics = sheet.NodeStyle();
  // Topics are skipped only when item 0 has no assigned values and there is a single level.
  if (topics.Item(0).HasAssignedValues() || topics.LevelCount() > 1)
    WriteLeveled(*style->AddElement("topics"), topics, &WriteNodeStyle);

  TXMLElement* relations = style->AddElement("relations");
  if (sheet.CrossLinkStyle().HasAssignedValues())
    WriteRelationStyle(sheet.CrossLinkStyle(), *relations->AddElement("cross-links"));
  WriteLeveled(*relations->AddElement("hierarchical-relations"), sheet.RelationStyle(), &WriteRelationStyle);

  if (sheet.TextStyle().HasAssignedValues()) WriteTextStyle(sheet.TextStyle(), *style->AddElement("texts"));

  TXMLElement* palette = element.AddElement("palette");
  const auto& fills = scheme.Fills();
  const auto& strokes = scheme.Strokes();
  // Strokes pair with fills by index. A fill without a matching stroke is written alone, and
  // ReadPalette then derives its stroke.
  for (std::size_t i = 0; i < fills.size(); ++i) {
    TXMLElement* item = palette->AddElement("item");
    WriteColor(*item, "fill-color", fills[i]);
    if (i < strokes.size()) WriteColor(*item, "stroke-color", strokes[i]);
  }
}

}  // namespace mv
