#pragma once
// The size of a topic's box and where its parts sit inside it: an embedded picture on top, the
// content row (icon, check box, number, text, link icon, voice memo), the date label and the
// nested free texts, centred on the topic's location, plus a padding by shape. Text goes through
// the style manager's measurement cache, so a topic measured while opening is not measured again.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "base/types.h"
#include "styles/elements/element_style.h"

namespace mv {

class TMindMap;
class TMindMapNode;
class TMindMapText;
class TOutlineNumbering;

// Runs the topic's pending change kinds (font, text, numbering, date, box); nothing while it is
// loading, already recalculating or has nothing pending. Clears the change flags; marks the
// document's layout out of date when the box was computed anew.
void Recalculate(TMindMapNode& topic);
// The same, numbering with places counted for a whole pass (see TOutlineNumbering).
void RecalculateWith(TMindMapNode& topic, TOutlineNumbering& numbering);
// The same for a free text: its text extent and size.
void RecalculateText(TMindMapText& text);
// Recalculates every free text and topic of the document (attached texts before their owner). A
// topic that is not shown and only awaits its box keeps that pending until it is shown again.
// Answers whether anything was pending.
bool RecalculateAll(TMindMap& map);

// Box size before the style minimums, as last measured.
TFloatPoint NaturalSize(const TMindMapNode& topic);
// The style's minimum width and height applied to a size (circles stay square).
TFloatPoint ApplyMinimums(const TMindMapNode& topic, TFloatPoint size);
// Size := the natural size with the minimums, then the nested texts are placed again.
void ResetSize(TMindMapNode& topic);
// Gives the nested free texts their widths and offsets below the content row.
void PlaceNestedTexts(TMindMapNode& topic);

// The style's alignment unless it is automatic; else by the growth direction of the topic's
// branch: two-sided centred, growing right left-aligned, growing left right-aligned.
TStyleAlignment EffectiveAlignment(const TMindMapNode& topic);

// Parts of the box in map coordinates (left, top, width, height).
TFloatRect TextRect(const TMindMapNode& topic);
TFloatRect NumberRect(const TMindMapNode& topic);
TFloatRect CheckboxRect(const TMindMapNode& topic);
TFloatRect IconRect(const TMindMapNode& topic);
TFloatRect LinkIconRect(const TMindMapNode& topic);
TFloatRect VoiceMemoRect(const TMindMapNode& topic);
TFloatRect DateRect(const TMindMapNode& topic);
TFloatRect ImageRect(const TMindMapNode& topic);
// The 16 x 16 collapse indicator, 8 units outside the box on the side towards the parent.
TFloatRect CollapseIndicatorRect(const TMindMapNode& topic);
// The 16 x 16 box that stands for a hidden branch, at the end of the line from the parent.
TFloatRect HiddenBranchRect(const TMindMapNode& topic);

// The text rectangle of a free text (its text extent centred on its position, moved to the side
// of its alignment for nested texts).
TFloatRect FreeTextRect(const TMindMapText& text);

enum THitZone : std::uint8_t {
  hzNone = 0,
  hzBody = 1,
  hzIcon = 2,
  hzLink = 3,
  hzVoiceMemo = 4,
  hzCheckbox = 5,
  hzPicture = 6,
  hzDate = 7,
  hzDateSymbol = 8,
};

// What part of the topic a point hits; hzNone outside the box.
THitZone HitZone(const TMindMapNode& topic, TFloatPoint p);

// Outline numbers of the topics of one document, for one pass: "1.2.3" is the topic's place among
// its siblings after those of its ancestors; the central theme counts only when the document has
// several. Places are counted once per parent, so numbering all of 100,000 siblings stays linear;
// only the last kMaxNumberLevels places are shown, after "…" when there are more, so a topic a
// million levels deep gets a short label in short time.
class TOutlineNumbering {
 public:
  static constexpr int kMaxNumberLevels = 12;
  std::string Number(const TMindMapNode& topic);

 private:
  int PlaceOf(const TMindMapNode& topic);
  std::unordered_map<const TMindMapNode*, int> m_places;
  std::unordered_set<const void*> m_counted;  // parents (or the map, for central themes) counted
};

// The number of one topic (a numbering of its own).
std::string OutlineNumber(const TMindMapNode& topic);

}  // namespace mv
