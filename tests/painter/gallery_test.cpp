// The gallery documents (tests/data/gallery, rendered by scripts/gallery.sh and used by the golden
// pictures) open, lay out, and between them show every shape, line, arrow, group border, layout
// mode, check box mode, numbering place and background kind that the painter draws: each value is
// checked as the reader made it, so a misspelt attribute cannot slip into the gallery.
#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "model/mind_map.h"
#include "model/mind_map_element.h"
#include "model/mind_map_node.h"
#include "model/node_group.h"
#include "painter/map_painter.h"
#include "painter/paint_selection.h"
#include "styles/elements/mind_map_style.h"
#include "styles/elements/node_group_style.h"
#include "styles/elements/node_style.h"
#include "styles/elements/relation_style.h"
#include "styles/elements/text_style.h"
#include "tests/painter/paint_test_support.h"
#include "text/core/text_files.h"

namespace mv::test {
namespace {

namespace fs = std::filesystem;

// MV_TEST_DATA_DIR comes from the build. The gallery documents sit in its gallery subfolder.
const fs::path kGalleryDir = fs::path(MV_TEST_DATA_DIR) / "gallery";

// What all gallery documents show together.
struct TShown {
  // Enum values seen across all documents, stored as int so they compare directly with Range.
  std::set<int> shapes, strokeStyles, lineStyles, sourceArrows, targetArrows, pathStyles, groupShapes, layoutModes,
      directions, checkboxModes, progress, rollUpProgress, numbering, callouts;
  bool crossLinkAsHierarchy = false, customPoint = false, hull = false, ownHullColor = false, collapsed = false,
       hidden = false, note = false, icon = false, date = false, link = false, voiceMemo = false, cjk = false,
       hebrew = false, arabic = false;
  // File names of documents whose background is dark or shows a pattern.
  std::set<std::string> darkDocuments, patternDocuments;
};

// Only .xml files are taken. They are sorted because directory_iterator gives no fixed order.
std::vector<fs::path> GalleryDocuments() {
  std::vector<fs::path> documents;
  for (const auto& entry : fs::directory_iterator(kGalleryDir))
    if (entry.path().extension() == ".xml") documents.push_back(entry.path());
  std::sort(documents.begin(), documents.end());
  return documents;
}

bool Contains(const std::string& text, std::u32string_view range) {
  // range: first and last code point of a block.
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    const gunichar c = g_utf8_get_char_validated(p, end - p);
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) return false;
    if (c >= range[0] && c <= range[1]) return true;
    p = g_utf8_next_char(p);
  }
  return false;
}

// Walks every topic depth-first from the central themes with an explicit stack, then the cross
// links and groups, adding each style value to shown. Results accumulate across calls.
void Collect(const TMindMap& map, const std::string& name, TShown& shown) {
  shown.numbering.insert(map.AutoNumbering);
  // A background with luminance below 0.35 counts as dark.
  if (ColorLuminance(map.Style().EffectiveBackgroundColor()) < 0.35) shown.darkDocuments.insert(name);
  if (map.Style().ShowsBackgroundPattern()) shown.patternDocuments.insert(name);
  std::vector<const TMindMapNode*> stack(map.CentralThemes().begin(), map.CentralThemes().end());
  while (!stack.empty()) {
    const TMindMapNode* t = stack.back();
    stack.pop_back();
    stack.insert(stack.end(), t->Children().begin(), t->Children().end());
    shown.shapes.insert(t->Style().BorderStyle());
    shown.strokeStyles.insert(t->Style().StrokeStyle());
    // Layout mode and direction are recorded only for topics with their own layout options.
    if (t->LayoutOptions()) {
      shown.layoutModes.insert(t->LayoutMode());
      shown.directions.insert(t->LayoutOptions()->direction);
    }
    shown.checkboxModes.insert(t->CheckboxMode());
    // The progress value is recorded separately for each of the two progress modes.
    if (t->CheckboxMode() == cbmProgress) shown.progress.insert(t->Progress());
    if (t->CheckboxMode() == cbmRollUpProgress) shown.rollUpProgress.insert(t->Progress());
    shown.hull |= t->Hull().has_value();
    shown.ownHullColor |= t->Hull() && IsRealColor(t->Hull()->FillColor);
    // Collapse counts only on a topic with children, since a collapsed leaf looks like any other.
    shown.collapsed |= t->Collapsed() && t->HasChildren();
    shown.hidden |= t->Hidden();
    shown.note |= t->HasNote();
    shown.icon |= t->Icon() != nullptr;
    shown.date |= t->HasDate();
    shown.link |= t->Link() != nullptr;
    shown.voiceMemo |= !t->VoiceMemo().empty();
    shown.cjk |= Contains(t->Text(), U"\u4E00\u9FFF");
    shown.hebrew |= Contains(t->Text(), U"\u0590\u05FF");
    shown.arabic |= Contains(t->Text(), U"\u0600\u06FF");
    // Only attached elements that are TMindMapText contribute a callout style.
    for (int i = 0; i < t->AttachedCount(); ++i)
      if (const auto* text = dynamic_cast<const TMindMapText*>(&t->AttachedElements(i)))
        shown.callouts.insert(text->Style().Callout());
    // Central themes have no parent relation.
    if (t->Parent()) {
      const TRelationStyle& s = t->ParentRelation().Style();
      shown.lineStyles.insert(s.LineStyle());
      shown.sourceArrows.insert(s.SourceArrow());
      shown.targetArrows.insert(s.TargetArrow());
      shown.pathStyles.insert(s.PathStyle());
    }
  }
  for (const auto& link : map.CrossLinks()) {
    const TRelationStyle& s = link->Style();
    shown.lineStyles.insert(s.LineStyle());
    shown.sourceArrows.insert(s.SourceArrow());
    shown.targetArrows.insert(s.TargetArrow());
    shown.crossLinkAsHierarchy |= link->AsHierarchy();
    shown.customPoint |= link->HasCustomPoint();
  }
  for (const auto& group : map.Groups()) shown.groupShapes.insert(group->Style().BorderStyle());
}

// Inclusive on both ends: Range(2, 4) is {2, 3, 4}. Comparing a set with it demands every value in
// between.
std::set<int> Range(int first, int last) {
  std::set<int> values;
  for (int v = first; v <= last; ++v) values.insert(v);
  return values;
}

// Each document must open, lay out completely, and give bounds that are not empty and under 4000
// in each direction. Every topic must also get a finite position.
TEST(Gallery, EveryDocumentOpensAndLaysOut) {
  InitializeEngine();
  const auto documents = GalleryDocuments();
  ASSERT_FALSE(documents.empty());
  for (const fs::path& path : documents) {
    SCOPED_TRACE(path.filename().string());
    TMindMap map;
    map.LoadFromText(DecodeUtf8Text(ReadFileBytes(path)), path.string(), true, 0);
    map.UpdateLayout();
    ASSERT_FALSE(map.CentralThemes().empty());
    EXPECT_FALSE(map.LayoutNeeded());
    const TFloatRect bounds = TMindMapPaintSelection::WholeMap(map).Bounds();
    EXPECT_GT(bounds.width, 0);
    EXPECT_GT(bounds.height, 0);
    // Small enough to look at: a gallery picture is a few screens at most.
    EXPECT_LT(bounds.width, 4000);
    EXPECT_LT(bounds.height, 4000);
    std::vector<const TMindMapNode*> stack(map.CentralThemes().begin(), map.CentralThemes().end());
    while (!stack.empty()) {
      const TMindMapNode* t = stack.back();
      stack.pop_back();
      stack.insert(stack.end(), t->Children().begin(), t->Children().end());
      EXPECT_TRUE(std::isfinite(t->GetPosition().x) && std::isfinite(t->GetPosition().y)) << t->Text();
    }
  }
}

// The sets are shared by all documents, so one document may supply a value another lacks. Each
// enum must be covered from its first value to its last.
TEST(Gallery, ShowsEverythingThePainterDraws) {
  InitializeEngine();
  TShown shown;
  for (const fs::path& path : GalleryDocuments()) {
    TMindMap map;
    map.LoadFromText(DecodeUtf8Text(ReadFileBytes(path)), path.string(), true, 0);
    Collect(map, path.filename().string(), shown);
  }
  EXPECT_EQ(shown.shapes, Range(sbsRoundRect, sbsNone));
  EXPECT_EQ(shown.strokeStyles, Range(ssSolid, ssDashL));
  EXPECT_EQ(shown.lineStyles, Range(penCable, penAutoTapered));
  EXPECT_EQ(shown.sourceArrows, Range(asNone, asFilledDiamond));
  EXPECT_EQ(shown.targetArrows, Range(asNone, asFilledDiamond));
  EXPECT_EQ(shown.pathStyles, Range(psBezier, psStraight));
  EXPECT_EQ(shown.groupShapes, Range(gbsRoundRect, gbsCloudHull));
  EXPECT_EQ(shown.layoutModes, Range(lmFree, lmMatrix));
  // Directions are checked one by one and by name, so other direction values may also appear.
  for (int d : {ldAuto, ldRight, ldLeft, ldBottom, ldTop, ldAlternating, ldAlternatingCompact})
    EXPECT_TRUE(shown.directions.count(d)) << LayoutDirectionName(static_cast<TLayoutDirection>(d));
  EXPECT_EQ(shown.checkboxModes, Range(cbmNone, cbmRollUpProgress));
  // Each listed percentage must appear both as plain progress and as rolled-up progress.
  for (int p : {0, 5, 25, 50, 75, 99, 100}) {
    EXPECT_TRUE(shown.progress.count(p)) << p;
    EXPECT_TRUE(shown.rollUpProgress.count(p)) << p;
  }
  EXPECT_EQ(shown.numbering, Range(anDisabled, anBelow));
  EXPECT_EQ(shown.callouts, Range(csNone, csLine));
  EXPECT_TRUE(shown.crossLinkAsHierarchy);
  EXPECT_TRUE(shown.customPoint);
  EXPECT_TRUE(shown.hull);
  EXPECT_TRUE(shown.ownHullColor);
  EXPECT_TRUE(shown.collapsed);
  EXPECT_TRUE(shown.hidden);
  EXPECT_TRUE(shown.note);
  EXPECT_TRUE(shown.icon);
  EXPECT_TRUE(shown.date);
  EXPECT_TRUE(shown.link);
  EXPECT_TRUE(shown.voiceMemo);
  // A dark color and a dark pattern; a light and a dark stock pattern.
  EXPECT_EQ(shown.darkDocuments, (std::set<std::string>{"dark.xml", "pattern_dark.xml"}));
  EXPECT_TRUE(shown.patternDocuments.count("pattern_stock.xml"));
  EXPECT_TRUE(shown.patternDocuments.count("pattern_dark.xml"));
  EXPECT_TRUE(shown.cjk);
  EXPECT_TRUE(shown.hebrew);
  EXPECT_TRUE(shown.arabic);
}

}  // namespace
}  // namespace mv::test
