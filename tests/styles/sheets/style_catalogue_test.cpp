// Finding schemes and sheets by name and key, the current sheet, and observers.
#include "styles/sheets/style_catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/exceptions.h"

namespace mv {
namespace {

// Each test gets a fresh catalogue that SetUp fills through RegisterBuiltInStyles. Later tests
// expect that to leave 17 sheets and 27 schemes and to make the catalogue read-only.
class Catalogue : public ::testing::Test {
 protected:
  void SetUp() override { RegisterBuiltInStyles(catalogue); }
  TStyleSheetCatalogue catalogue;
};

// The cases show that key lookup ignores ASCII case and accepts a doubled "system." prefix. A
// trailing space, a missing prefix or an empty key gives -1. Valid indexes run from 0 to 16,
// matching the 17 built-in sheets.
TEST_F(Catalogue, StyleSheetKeyLookups) {
  struct Case {
    const char* key;
    int index;
  } cases[] = {
      {"system.bright-palette", 0},
      {"system.gray-scale", 7},
      {"SYSTEM.GRAY-SCALE", 7},
      {"System.Basic-Chart", 12},
      {"system.system.basic-chart", 12},
      {"SYSTEM.system.BASIC-chart", 12},
      {"system.soft-palette-left-right", 16},
      {"system.gray-scale ", -1},
      {"gray-scale", -1},
      {"", -1},
  };
  // The key is printed in quotes so that an empty key or a trailing space shows up in a failure
  // message.
  for (const auto& c : cases) EXPECT_EQ(catalogue.StyleSheetIndex(c.key), c.index) << '"' << c.key << '"';
}

TEST_F(Catalogue, FindStyleSheetFallsBackToTheFirstSheet) {
  EXPECT_EQ(catalogue.FindStyleSheet("system.system.basic-chart")->Key(), "system.basic-chart");
  // An unknown key yields sheet 0 rather than null. Null comes back only when the catalogue holds
  // no sheets at all, as the empty catalogue below shows for sheets, the current sheet and
  // schemes.
  EXPECT_EQ(catalogue.FindStyleSheet("no such sheet"), &catalogue.StyleSheet(0));
  TStyleSheetCatalogue empty;
  EXPECT_EQ(empty.FindStyleSheet("system.bright-palette"), nullptr);
  EXPECT_EQ(empty.CurrentStyleSheet(), nullptr);
  EXPECT_EQ(empty.FindColorScheme("bright-palette"), nullptr);
}

TEST_F(Catalogue, FindColorSchemeIgnoresAsciiCaseAndFallsBackToTheFirst) {
  EXPECT_EQ(catalogue.FindColorScheme("Gray-Scale.DARK")->GetName(), "gray-scale.dark");
  EXPECT_EQ(catalogue.FindColorScheme("unknown")->GetName(), "bright-palette");
  EXPECT_EQ(catalogue.FindColorScheme("")->GetName(), "bright-palette");
}

// The current sheet starts as the first registered one. Setting an unknown key does not keep the
// previous choice; it falls back to sheet 0.
TEST_F(Catalogue, CurrentSheet) {
  EXPECT_EQ(catalogue.CurrentStyleSheet()->Key(), "system.bright-palette");
  catalogue.SetCurrentStyleSheet("system.colored-circles");
  EXPECT_EQ(catalogue.CurrentStyleSheet()->Key(), "system.colored-circles");
  catalogue.SetCurrentStyleSheet("unknown");
  EXPECT_EQ(catalogue.CurrentStyleSheet(), &catalogue.StyleSheet(0));

  TStyleSheetCatalogue fresh;
  // The key is set after registering, and CurrentStyleSheet still reports it, so the catalogue
  // holds the registered object itself.
  fresh.RegisterStyleSheet(std::make_unique<TCustomStyleSheet>(&fresh));
  fresh.StyleSheet(0).SetKey("mine");
  EXPECT_EQ(fresh.CurrentStyleSheet()->Key(), "mine");  // the first registered sheet becomes current
}

// The observer is a local whose pointer the catalogue keeps, so it must stay alive until it is
// removed.
TEST(CatalogueObservers, HearAboutAddedSheetsUntilRemoved) {
  TStyleSheetCatalogue catalogue;
  struct Observer : IStyleSheetObserver {
    std::vector<std::string> added;
    void StyleSheetAdded(TStyleSheet& sheet) override { added.push_back(sheet.Key()); }
  } observer;
  catalogue.AddObserver(&observer);
  // If the second AddObserver were stored, "first" would appear twice in the observer's list.
  catalogue.AddObserver(&observer);  // no duplicates
  auto sheet = std::make_unique<TCustomStyleSheet>(&catalogue);
  sheet->SetKey("first");
  catalogue.RegisterStyleSheet(std::move(sheet));
  // After removal the second registration still succeeds (index 1) but is not reported.
  catalogue.RemoveObserver(&observer);
  sheet = std::make_unique<TCustomStyleSheet>(&catalogue);
  sheet->SetKey("second");
  catalogue.RegisterStyleSheet(std::move(sheet));
  EXPECT_EQ(observer.added, std::vector<std::string>{"first"});
  EXPECT_EQ(catalogue.StyleSheetIndex("second"), 1);
}

// Once the built-ins are registered, both kinds of registration throw EOWToolsException and leave
// the counts and lookups unchanged.
TEST_F(Catalogue, TakesNoSheetsAfterTheBuiltInOnes) {
  EXPECT_TRUE(catalogue.IsReadOnly());
  auto sheet = std::make_unique<TCustomStyleSheet>();
  sheet->SetKey("late");
  EXPECT_THROW(catalogue.RegisterStyleSheet(std::move(sheet)), EOWToolsException);
  EXPECT_THROW(catalogue.RegisterColorScheme(std::make_unique<TCustomColorScheme>()), EOWToolsException);
  EXPECT_EQ(catalogue.StyleSheetCount(), 17);
  EXPECT_EQ(catalogue.ColorSchemeCount(), 27);
  EXPECT_EQ(catalogue.StyleSheetIndex("late"), -1);
  // Choosing the current sheet is still possible.
  catalogue.SetCurrentStyleSheet("system.gray-scale");
  EXPECT_EQ(catalogue.CurrentStyleSheet()->Key(), "system.gray-scale");
}

// A sheet made without a catalogue gets an empty scheme of its own, and its level-0 node and
// relation styles take the defaults shown.
TEST(CustomStyleSheet, StartsWithoutSchemeColorsAndWithItsOwnScheme) {
  TCustomStyleSheet sheet;
  EXPECT_TRUE(sheet.IsCustom());
  EXPECT_EQ(sheet.ColorScheme(), &sheet.CustomColorScheme());
  EXPECT_TRUE(sheet.ColorScheme()->IsCustom());
  EXPECT_EQ(sheet.ColorScheme()->GetName(), "#custom color scheme");
  EXPECT_EQ(sheet.ColorScheme()->Count(), 0);
  // The constructor has no scheme to ask, so the text color is black.
  EXPECT_EQ(sheet.TextStyle().GetTextColor(), clBlack);
  EXPECT_EQ(sheet.NodeStyle().GetBorderStyle(0), sbsDropRoundRect);
  EXPECT_EQ(sheet.RelationStyle().GetLineStyle(0), penCable);
  sheet.SetKey("My Sheet");
  EXPECT_EQ(sheet.GetDisplayName(), "My Sheet");
  // DeleteStorage reports success when there is nothing stored to delete.
  EXPECT_TRUE(sheet.DeleteStorage());  // no file
}

}  // namespace
}  // namespace mv
