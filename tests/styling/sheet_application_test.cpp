// Applying sheets to documents: palette colors and indexes, style levels, the document's copy.
#include "styling/sheet_application.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/map_services.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "styles/elements/node_style.h"
#include "styles/elements/relation_style.h"
#include "tests/support/service_override.h"

namespace mv {
namespace {

// Splits a 0xRRGGBB literal into its three bytes, e.g. Hex(0x123456) calls RGBColor(0x12, 0x34,
// 0x56).
constexpr TColor Hex(std::uint32_t rrggbb) {
  return RGBColor(static_cast<std::uint8_t>(rrggbb >> 16), static_cast<std::uint8_t>(rrggbb >> 8),
                  static_cast<std::uint8_t>(rrggbb));
}

// The service overrides are declared before the catalogue and the map. They are therefore
// constructed first and destroyed last, after the map that may call through them.
class SheetApplication : public ::testing::Test {
 protected:
  // Tests register the sheet service with their own catalogue.
  const test::TServiceOverride<decltype(MapServices().applyStyleSheet)> sheetService{MapServices().applyStyleSheet};
  const test::TServiceOverride<decltype(MapServices().reapplyStyleSheet)> reapplyService{
      MapServices().reapplyStyleSheet};
  void SetUp() override { RegisterBuiltInStyles(catalogue); }

  // FindStyleSheet falls back to the first sheet, so this dereference depends on SetUp having
  // registered the built-ins.
  TStyleSheet& Sheet(const char* key) { return *catalogue.FindStyleSheet(key); }
  // Each call adds another root topic, so one map can hold several central themes.
  TMindMapNode& Central() { return map.CreateTopic(nullptr); }
  // Index 0 is what these tests treat as "no entry assigned yet".
  TMindMapNode& Child(TMindMapNode& parent, int paletteIndex = 0) {
    TMindMapNode& topic = map.CreateTopic(&parent);
    topic.PaletteIndex = paletteIndex;
    return topic;
  }
  static TPaletteColors Colors(const TMindMapNode& t) {
    return {t.PaletteFillColor, t.PaletteStrokeColor, t.PaletteTextColor};
  }

  TStyleSheetCatalogue catalogue;
  TMindMap map;
};

// Main-branch entries are indexes 2 to 8. With 2, 3 and 5 taken by siblings, the lowest free one,
// 4, goes to the new branch.
TEST_F(SheetApplication, NewMainBranchTakesTheFirstEntryItsSiblingsLeaveFree) {
  TMindMapNode& central = Central();
  for (int used : {2, 3, 5}) Child(central, used);
  TMindMapNode& fresh = Child(central);
  ApplyStyleSheet(Sheet("system.bright-palette"), map);
  EXPECT_EQ(fresh.PaletteIndex, 4);
  EXPECT_EQ(Colors(fresh), (TPaletteColors{Hex(0xFFF6A9), Hex(0xFBC02D), Hex(0x181818)}));
  // Branches that had an index keep it and wear its entry.
  EXPECT_EQ(central.Children()[2]->PaletteIndex, 5);
  EXPECT_EQ(central.Children()[2]->PaletteFillColor, Hex(0xACFF97));
}

// All seven main entries 2..8 are held by siblings, so the unassigned branches rotate from 2. The
// branch with index -4 is counted as unassigned and takes the third slot, 4.
TEST_F(SheetApplication, MainBranchesRotateWhenEveryEntryIsTaken) {
  TMindMapNode& central = Central();
  for (int used = 2; used <= 8; ++used) Child(central, used);
  TMindMapNode& first = Child(central);
  TMindMapNode& second = Child(central);
  TMindMapNode& negative = Child(central, -4);  // treated as unassigned and replaced
  ApplyStyleSheet(Sheet("system.bright-palette"), map);
  EXPECT_EQ(first.PaletteIndex, 2);
  EXPECT_EQ(second.PaletteIndex, 3);
  EXPECT_EQ(negative.PaletteIndex, 4);
  EXPECT_EQ(first.PaletteFillColor, Hex(0xFFC0B4));

  // A new pass starts the rotation again; the branches keep what they got.
  TMindMapNode& later = Child(central);
  ApplyStyleSheet(Sheet("system.bright-palette"), map);
  EXPECT_EQ(first.PaletteIndex, 2);
  EXPECT_EQ(later.PaletteIndex, 2);
}

TEST_F(SheetApplication, RotationRunsThroughEveryMainEntryAndRestartsAtOne) {
  TMindMapNode& central = Central();
  std::vector<TMindMapNode*> branches;
  // Traced: the first 7 branches take the free entries 2..8. The next 7 rotate through 2..8, and
  // the last two get 2 and 3.
  for (int i = 0; i < 7 + 9; ++i) branches.push_back(&Child(central));
  ApplyStyleSheet(Sheet("system.bright-palette"), map);
  std::vector<int> indexes;
  for (auto* b : branches) indexes.push_back(b->PaletteIndex);
  // Seven free entries first, then the rotation 1..7 (indexes 2..8) and around again.
  EXPECT_EQ(indexes, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 2, 3, 4, 5, 6, 7, 8, 2, 3}));
}

TEST_F(SheetApplication, PassesOnTheSameSchemeKeepTheirOwnRotation) {
  // Two documents whose central themes use every main entry of "bright-palette" (indexes 2..8).
  TMindMap other;
  TMindMapNode& first = Central();
  TMindMapNode& second = other.CreateTopic(nullptr);
  for (int used = 2; used <= 8; ++used) {
    Child(first, used);
    other.CreateTopic(&second).PaletteIndex = used;
  }
  std::vector<TMindMapNode*> a, b;
  for (int i = 0; i < 3; ++i) {
    a.push_back(&Child(first));
    b.push_back(&other.CreateTopic(&second));
  }
  // Their passes take turns on the one scheme: each rotation runs as if it were alone.
  TStyleSheet& sheet = Sheet("system.bright-palette");
  // Each TPaletteAssignment carries its own rotation state. Interleaving the two passes on the
  // same sheet still gives each document 2, 3, 4.
  TPaletteAssignment passA, passB;
  for (int i = 0; i < 3; ++i) {
    ApplyToTopic(sheet, *a[static_cast<std::size_t>(i)], passA);
    ApplyToTopic(sheet, *b[static_cast<std::size_t>(i)], passB);
  }
  for (const auto* branches : {&a, &b}) {
    std::vector<int> indexes;
    for (auto* topic : *branches) indexes.push_back(topic->PaletteIndex);
    EXPECT_EQ(indexes, (std::vector<int>{2, 3, 4}));
  }
  // After handing out three entries from a full palette, passA reports a rotation of 4.
  EXPECT_EQ(passA.Rotation(), 4);
  // A topic applied on its own is a pass of its own.
  TMindMapNode& single = Child(first);
  // Without an assignment argument the call starts its own pass. Its rotation begins again, so the
  // topic gets 2 even though passA has moved on.
  ApplyToTopic(sheet, single);
  EXPECT_EQ(single.PaletteIndex, 2);
}

// The whole-map apply gave the two siblings 2 and 3. A branch applied alone afterwards still looks
// at its siblings and takes the first free entry, 4.
TEST_F(SheetApplication, SingleMainBranchAddedLaterScansItsSiblings) {
  TMindMapNode& central = Central();
  Child(central);
  Child(central);
  TStyleSheet& sheet = Sheet("system.soft-palette");
  ApplyStyleSheet(sheet, map);
  TMindMapNode& late = Child(central);
  ApplyToTopic(sheet, late);
  EXPECT_EQ(late.PaletteIndex, 4);
  EXPECT_EQ(late.PaletteStrokeColor, Hex(0xFDD835));
}

// Central themes take index 1 when unassigned or negative. An index outside the main range, such
// as 12, is kept and its own entry's colours are used.
TEST_F(SheetApplication, CentralThemes) {
  TMindMapNode& plain = Central();
  TMindMapNode& large = Central();
  large.PaletteIndex = 12;
  TMindMapNode& negative = Central();
  negative.PaletteIndex = -2;
  ApplyStyleSheet(Sheet("system.bright-palette"), map);
  EXPECT_EQ(plain.PaletteIndex, 1);
  EXPECT_EQ(Colors(plain), (TPaletteColors{Hex(0xC1CCFF), Hex(0x0033FF), Hex(0x181818)}));
  EXPECT_EQ(large.PaletteIndex, 12);
  EXPECT_EQ(Colors(large), (TPaletteColors{Hex(0xFFC1E0), Hex(0xFF80C0), Hex(0x181818)}));
  EXPECT_EQ(negative.PaletteIndex, 1);
}

// sub keeps index 0 and wears its branch's entry (index 2). leaf takes sub's overridden fill as
// its palette fill, so deeper topics inherit the parent's effective colours, not the raw entry.
TEST_F(SheetApplication, DeeperTopicsWearTheirBranchColorsIncludingStyleOverrides) {
  TMindMapNode& central = Central();
  TMindMapNode& branch = Child(central);
  TMindMapNode& sub = Child(branch);
  TMindMapNode& leaf = Child(sub);
  TMindMapNode& ownIndex = Child(sub, 7);
  sub.Style().SetFillColor(Hex(0x123456));
  ApplyStyleSheet(Sheet("system.bright-palette"), map);

  ASSERT_EQ(branch.PaletteIndex, 2);
  EXPECT_EQ(sub.PaletteIndex, 0);
  EXPECT_EQ(Colors(sub), (TPaletteColors{Hex(0xFFC0B4), Hex(0xFF0000), Hex(0x181818)}));
  EXPECT_EQ(leaf.PaletteIndex, 0);
  EXPECT_EQ(Colors(leaf), (TPaletteColors{Hex(0x123456), Hex(0xFF0000), Hex(0x181818)}));
  EXPECT_EQ(leaf.EffectiveFillColor(), sub.EffectiveFillColor());
  EXPECT_EQ(leaf.EffectiveStrokeColor(), sub.EffectiveStrokeColor());
  EXPECT_EQ(leaf.EffectiveTextColor(), sub.EffectiveTextColor());
  // A deeper topic with an index of its own uses that entry and keeps the index.
  EXPECT_EQ(ownIndex.PaletteIndex, 7);
  EXPECT_EQ(ownIndex.PaletteFillColor, Hex(0xE3B9FF));
}

// The map-level text override reaches sub through its parent's colours, while the fill still comes
// from the palette.
TEST_F(SheetApplication, OverrideOfTheMapStyleReachesDeeperTopicsThroughTheirParent) {
  TMindMapNode& central = Central();
  TMindMapNode& branch = Child(central);
  TMindMapNode& sub = Child(branch);
  map.Style().NodeStyle().SetTextColor(Hex(0x00FF00));  // the document's own topic override
  ApplyStyleSheet(Sheet("system.soft-palette"), map);
  EXPECT_EQ(sub.PaletteTextColor, Hex(0x00FF00));
  EXPECT_EQ(sub.PaletteFillColor, Hex(0xFFDFDF));
}

TEST_F(SheetApplication, LevelBasedSchemesPickByLevelAndLeaveIndexesAlone) {
  std::vector<TMindMapNode*> chain{&Central()};
  // The level-3 topic is given index 9 to show that a level-based scheme ignores and preserves
  // indexes.
  for (int level = 1; level <= 6; ++level) chain.push_back(&Child(*chain.back(), level == 3 ? 9 : 0));
  ApplyStyleSheet(Sheet("system.aqua-levels"), map);
  // Levels 4, 5 and 6 share colours, so levels past the scheme's last entry reuse that entry.
  const std::uint32_t fills[] = {0x307CA5, 0x5BB4E3, 0xC7E6F8, 0xDDEEF7, 0xEDF7FC, 0xEDF7FC, 0xEDF7FC};
  const std::uint32_t strokes[] = {0x1B5072, 0x1986C7, 0x1986C7, 0x2C8CBF, 0x249AD2, 0x249AD2, 0x249AD2};
  for (int level = 0; level <= 6; ++level) {
    SCOPED_TRACE(level);
    EXPECT_EQ(chain[level]->PaletteFillColor, Hex(fills[level]));
    EXPECT_EQ(chain[level]->PaletteStrokeColor, Hex(strokes[level]));
    EXPECT_EQ(chain[level]->PaletteIndex, level == 3 ? 9 : 0);
  }
  // The aqua sheet paints its central themes itself.
  EXPECT_EQ(chain[0]->EffectiveFillColor(), Hex(0x186792));
  EXPECT_EQ(chain[0]->EffectiveTextColor(), Hex(0xFFFFFF));
  EXPECT_EQ(chain[1]->EffectiveFillColor(), Hex(0x5BB4E3));
}

// A simple scheme gives the same three colours at every depth and leaves indexes as they were.
TEST_F(SheetApplication, SimpleSchemesGiveEveryTopicTheSameColors) {
  TMindMapNode& central = Central();
  TMindMapNode& branch = Child(central, 3);
  TMindMapNode& sub = Child(branch);
  ApplyStyleSheet(Sheet("system.basic-chart"), map);
  for (TMindMapNode* t : {&central, &branch, &sub})
    EXPECT_EQ(Colors(*t), (TPaletteColors{Hex(0xE8EAF6), Hex(0x3F51B5), Hex(0x37474F)}));
  EXPECT_EQ(central.PaletteIndex, 0);
  EXPECT_EQ(branch.PaletteIndex, 3);
}

// The custom sheet is never registered and is applied directly. With one entry, every main branch
// gets index 1.
TEST_F(SheetApplication, SingleEntryPaletteGivesMainBranchesThatEntry) {
  auto custom = std::make_unique<TCustomStyleSheet>(&catalogue);
  custom->CustomColorScheme().AddEntry(Hex(0x111111), Hex(0x222222));
  TMindMapNode& central = Central();
  TMindMapNode& a = Child(central);
  TMindMapNode& b = Child(central);
  ApplyStyleSheet(*custom, map);
  EXPECT_EQ(a.PaletteIndex, 1);
  EXPECT_EQ(b.PaletteIndex, 1);
  EXPECT_EQ(b.PaletteFillColor, Hex(0x111111));
}

// With no entries, the index stays 0 and the fill stays clDefault; only the scheme's font colour
// is applied.
TEST_F(SheetApplication, EmptyPaletteSetsOnlyTheTextColor) {
  TCustomStyleSheet custom(&catalogue);
  custom.CustomColorScheme().SetFontColor(Hex(0x445566));
  TMindMapNode& central = Central();
  ApplyStyleSheet(custom, map);
  EXPECT_EQ(central.PaletteIndex, 0);
  EXPECT_EQ(central.PaletteTextColor, Hex(0x445566));
  EXPECT_EQ(central.PaletteFillColor, clDefault);
}

// Node levels equal tree depth. Relation levels are depth minus one, except that the central
// theme's relation is also 0.
TEST_F(SheetApplication, StyleLevelsFollowTheTree) {
  TMindMapNode& central = Central();
  TMindMapNode& branch = Child(central);
  TMindMapNode& sub = Child(branch);
  TMindMapNode& deep = Child(sub);
  ApplyStyleSheet(Sheet("system.gold-palette"), map);
  EXPECT_EQ(central.Style().Level(), 0);
  EXPECT_EQ(deep.Style().Level(), 3);
  EXPECT_EQ(central.ParentRelation().Style().Level(), 0);
  EXPECT_EQ(branch.ParentRelation().Style().Level(), 0);
  EXPECT_EQ(deep.ParentRelation().Style().Level(), 2);
  // Through the document's copy of the sheet.
  EXPECT_DOUBLE_EQ(central.Style().BorderWidth(), 1.5);
  EXPECT_DOUBLE_EQ(sub.Style().BorderWidth(), 0.25);
  EXPECT_EQ(branch.ParentRelation().Style().LineStyle(), penTapered);
  EXPECT_EQ(sub.ParentRelation().Style().LineStyle(), penSolidThick);

  // Moving a branch changes its level; re-applying the subtree follows.
  sub.SetParent(nullptr);
  ApplyToSubtree(Sheet("system.gold-palette"), sub);
  EXPECT_EQ(sub.Style().Level(), 0);
  EXPECT_EQ(deep.Style().Level(), 1);
}

// The map stores the sheet's key and a copy of its style. A second apply replaces that copy, as
// the level count and connection style show.
TEST_F(SheetApplication, DocumentCopiesTheSheet) {
  Central();
  ApplyStyleSheet(Sheet("system.colors-on-black-palette"), map);
  EXPECT_EQ(map.StyleSheetKey(), "system.colors-on-black-palette");
  EXPECT_EQ(map.SheetStyle().GetBackgroundColor(), Hex(0x181818));
  EXPECT_EQ(map.SheetStyle().TextStyle().GetTextColor(), Hex(0xDFDFDF));
  EXPECT_EQ(map.Style().EffectiveBackgroundColor(), Hex(0x181818));

  ApplyStyleSheet(Sheet("system.natural-gray-scale"), map);
  EXPECT_EQ(map.SheetStyle().NodeStyle().LevelCount(), 2);
  EXPECT_EQ(map.SheetStyle().GetConnectionStyle(), cnsBaseline);
}

TEST_F(SheetApplication, DocumentsFindSheetsThroughTheService) {
  // With the service registered, SetStyleSheetByKey resolves keys the way the catalogue does and
  // stores the canonical key. It also paints the topics at once.
  RegisterStyleSheetService(catalogue);
  TMindMapNode& central = Central();
  map.SetStyleSheetByKey("SYSTEM.SYSTEM.BASIC-CHART");
  EXPECT_EQ(map.StyleSheetKey(), "system.basic-chart");
  EXPECT_EQ(central.PaletteFillColor, Hex(0xE8EAF6));
  catalogue.SetCurrentStyleSheet("system.gray-scale");
  // An empty key picks the catalogue's current sheet (gray-scale here), not sheet 0.
  map.SetStyleSheetByKey("");
  EXPECT_EQ(map.StyleSheetKey(), "system.gray-scale");
}

// No apply call follows SetParent, so these expectations rely on the move itself re-applying the
// sheet through the service registered below.
TEST_F(SheetApplication, AMovedBranchTakesTheValuesOfItsNewLevels) {
  RegisterStyleSheetService(catalogue);
  TMindMapNode& central = Central();
  TMindMapNode& main = Child(central);
  TMindMapNode& sub = Child(main);
  TMindMapNode& leaf = Child(sub);
  ApplyStyleSheet(Sheet("system.bright-palette"), map);
  const TPaletteColors mainColors = Colors(main);
  ASSERT_EQ(sub.Style().Level(), 2);

  sub.SetParent(&central);  // from level 2 to a main branch, its child from 3 to 2
  EXPECT_EQ(sub.Style().Level(), 1);
  EXPECT_EQ(sub.ParentRelation().Style().Level(), 0);
  EXPECT_EQ(leaf.Style().Level(), 2);
  // A main branch of its own: a palette entry of its own, no longer its old parent's colours.
  EXPECT_GE(sub.PaletteIndex, 2);
  EXPECT_NE(sub.PaletteIndex, main.PaletteIndex);
  EXPECT_NE(Colors(sub), mainColors);
  EXPECT_EQ(Colors(leaf), Colors(sub));
}

}  // namespace
}  // namespace mv
