// The built-in schemes and sheets as registered: order, names, palettes and the values every
// sheet resolves for the first three tree levels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "styles/patterns/pattern_manager.h"
#include "styles/sheets/style_catalogue.h"

namespace mv {
namespace {

// The same byte split as in the patterns test: 0x181818 has red, green and blue of 24 each.
constexpr TColor Hex(std::uint32_t rrggbb) {
  return RGBColor(static_cast<std::uint8_t>(rrggbb >> 16), static_cast<std::uint8_t>(rrggbb >> 8),
                  static_cast<std::uint8_t>(rrggbb));
}

// SetUp registers the built-in schemes and sheets into a fresh catalogue for each test. So a
// change made in one test, such as ApplyOptions, cannot reach another.
class BuiltInStyles : public ::testing::Test {
 protected:
  void SetUp() override { RegisterBuiltInStyles(catalogue); }
  TStyleSheetCatalogue catalogue;
};

TEST_F(BuiltInStyles, SchemesInRegistrationOrderWithBackgroundAndFont) {
  // count is the number of palette entries. levelBased holds only for the gray-scale,
  // gray-scale-pattern, aqua-levels and spring-levels schemes, light and dark. Every row whose
  // name ends in ".dark" or "-dark" has background 0x181818.
  struct Row {
    const char* name;
    std::uint32_t background, font;
    int count;
    bool levelBased;
  } rows[] = {
      {"bright-palette", 0xFFFFFF, 0x181818, 8, false},    {"bright-palette.dark", 0x181818, 0xDFDFDF, 8, false},
      {"soft-palette", 0xFFFFFF, 0x181818, 8, false},      {"soft-palette.dark", 0x181818, 0xDFDFDF, 8, false},
      {"pastel-palette", 0xFFF7E4, 0x181818, 9, false},    {"pastel-palette.dark", 0x181818, 0xDFDFDF, 9, false},
      {"gold-palette", 0xFEF9CB, 0x181818, 8, false},      {"gold-palette.dark", 0x181818, 0xDFDFDF, 8, false},
      {"black-and-white", 0xFFFFFF, 0x000000, 1, false},   {"black-and-white.dark", 0x181818, 0xDFDFDF, 1, false},
      {"gray-scale", 0xFFFFFF, 0x181818, 3, true},         {"gray-scale-pattern", 0xFFFFFF, 0x181818, 3, true},
      {"gray-scale.dark", 0x181818, 0xDFDFDF, 3, true},    {"gray-scale-pattern.dark", 0x181818, 0xDFDFDF, 3, true},
      {"material-strokes", 0xFFFFFF, 0x181818, 11, false}, {"material-strokes-dark", 0x181818, 0xDFDFDF, 11, false},
      {"material-filled", 0xFFFFFF, 0x181818, 14, false},  {"material-filled.dark", 0x181818, 0x181818, 14, false},
      {"chart-colors", 0xFFFFFF, 0x37474F, 1, false},      {"chart-colors.dark", 0x181818, 0xE8EAF6, 1, false},
      {"blue-steel-colors", 0xFFFFFF, 0x2D3773, 1, false}, {"blue-steel-colors.dark", 0x181818, 0xE9EBF8, 1, false},
      {"colors-on-black", 0x181818, 0xDFDFDF, 8, false},   {"aqua-levels", 0xFFFFFF, 0x181818, 5, true},
      {"aqua-levels.dark", 0x181818, 0xDFDFDF, 5, true},   {"spring-levels", 0xFFFFFF, 0x181818, 5, true},
      {"spring-levels.dark", 0x181818, 0xDFDFDF, 5, true},
  };
  // Index order is registration order. The ASSERT comes first so rows[i] stays within the 27 rows.
  ASSERT_EQ(catalogue.ColorSchemeCount(), 27);
  for (int i = 0; i < 27; ++i) {
    const Row& row = rows[i];
    const TColorScheme& scheme = catalogue.ColorScheme(i);
    SCOPED_TRACE(row.name);
    EXPECT_EQ(scheme.GetName(), row.name);
    EXPECT_EQ(scheme.BackgroundColor(), Hex(row.background));
    EXPECT_EQ(scheme.FontColor(), Hex(row.font));
    EXPECT_EQ(scheme.Count(), row.count);
    EXPECT_EQ(scheme.LevelBased(), row.levelBased);
    EXPECT_FALSE(scheme.IsCustom());
  }
}

// Entries spelled out from the palette tables, with a derived one written as a literal.
TEST_F(BuiltInStyles, PaletteEntries) {
  // A fill of clNone means the entry draws a stroke only. Row "bright-palette.dark" #1 writes out
  // as a literal the fill that DeriveStrokeColor gives for its stroke #FF0000.
  struct Entry {
    const char* scheme;
    int index;
    TColor fill, stroke;
  } entries[] = {
      {"bright-palette", 0, Hex(0xC1CCFF), Hex(0x0033FF)},
      {"bright-palette", 3, Hex(0xFFF6A9), Hex(0xFBC02D)},
      {"bright-palette", 7, Hex(0xFFC1E0), Hex(0xFF80C0)},
      {"bright-palette.dark", 0, Hex(0x177AE9), Hex(0x0033FF)},
      {"bright-palette.dark", 1, Hex(0x800000), Hex(0xFF0000)},  // derived of #FF0000
      {"soft-palette", 4, Hex(0xE6FFDF), Hex(0x66FF40)},
      {"soft-palette.dark", 2, clNone, Hex(0xFFBB55)},
      {"black-and-white", 5, Hex(0xFFFFFF), Hex(0x000000)},
      {"black-and-white.dark", 0, Hex(0x181818), Hex(0xDFDFDF)},
      {"gray-scale", 0, clNone, Hex(0x404040)},
      {"gray-scale", 2, clNone, Hex(0xA0A0A4)},
      {"gray-scale.dark", 1, clNone, Hex(0xC0C0C0)},
      {"material-strokes", 10, clNone, Hex(0xAB47BC)},
      {"material-strokes-dark", 0, clNone, Hex(0x3F51B5)},
      {"material-filled", 13, Hex(0xF8BBD0), Hex(0xF48FB1)},
      {"material-filled.dark", 8, Hex(0x80CBC4), Hex(0x26A69A)},
      {"chart-colors", 0, Hex(0xE8EAF6), Hex(0x3F51B5)},
      {"chart-colors.dark", 3, Hex(0x2D336C), Hex(0x5C6BC0)},
      {"blue-steel-colors", 0, Hex(0xE9EBF8), Hex(0xC8CFE9)},
      {"blue-steel-colors.dark", 0, Hex(0x1D2349), Hex(0x3C4997)},
      {"colors-on-black", 6, Hex(0x181818), Hex(0x9900FF)},
      {"aqua-levels", 0, Hex(0x307CA5), Hex(0x1B5072)},
      {"aqua-levels", 4, Hex(0xEDF7FC), Hex(0x249AD2)},
      {"spring-levels", 1, Hex(0xC5EE9A), Hex(0x62A81C)},
      {"spring-levels", 4, Hex(0xFFFBD1), Hex(0xFBC02D)},
      {"spring-levels.dark", 0, clNone, Hex(0x54A5B6)},
      {"spring-levels.dark", 4, clNone, Hex(0xFDD835)},
  };
  for (const auto& e : entries) {
    SCOPED_TRACE(std::string(e.scheme) + " #" + std::to_string(e.index));
    // Lookup is by scheme name. The name check makes a wrong match show in the trace.
    TColorScheme* scheme = catalogue.FindColorScheme(e.scheme);
    ASSERT_EQ(scheme->GetName(), e.scheme);
    EXPECT_EQ(scheme->FillColorAt(e.index), e.fill);
    EXPECT_EQ(scheme->StrokeColorAt(e.index), e.stroke);
  }
}

// Entries whose colors come from DeriveStrokeColor follow the rule of their row.
TEST_F(BuiltInStyles, DerivedPaletteEntriesFollowTheirRule) {
  // These checks tie entries to DeriveStrokeColor instead of to literals, so they hold whatever
  // color that function returns.
  auto* pastel = catalogue.FindColorScheme("pastel-palette");
  auto* darkPastel = catalogue.FindColorScheme("pastel-palette.dark");
  auto* gold = catalogue.FindColorScheme("gold-palette");
  auto* darkGold = catalogue.FindColorScheme("gold-palette.dark");
  auto* darkBright = catalogue.FindColorScheme("bright-palette.dark");
  auto* bright = catalogue.FindColorScheme("bright-palette");
  auto* darkAqua = catalogue.FindColorScheme("aqua-levels.dark");
  // Index 8 is pastel's ninth entry, the one that makes its count 9 where the other colored
  // palettes have 8.
  EXPECT_EQ(pastel->FillColorAt(8), Hex(0xD8B8C2));
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(pastel->StrokeColorAt(i), DeriveStrokeColor(pastel->FillColorAt(i)));
    // The dark pastel keeps the light strokes and derives its fills from them. Each dark fill is
    // therefore DeriveStrokeColor applied twice to the light fill.
    EXPECT_EQ(darkPastel->StrokeColorAt(i), pastel->StrokeColorAt(i));
    EXPECT_EQ(darkPastel->FillColorAt(i), DeriveStrokeColor(darkPastel->StrokeColorAt(i)));
  }
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(gold->StrokeColorAt(i), DeriveStrokeColor(gold->FillColorAt(i)));
    EXPECT_EQ(darkGold->StrokeColorAt(i), gold->StrokeColorAt(i));
    // The dark gold palette draws strokes only.
    EXPECT_EQ(darkGold->FillColorAt(i), clNone);
    EXPECT_EQ(darkBright->StrokeColorAt(i), bright->StrokeColorAt(i));
    // Index 0 is skipped because its dark fill, 0x177AE9, is a literal in the table and not
    // derived from the stroke.
    if (i > 0) {
      EXPECT_EQ(darkBright->FillColorAt(i), DeriveStrokeColor(bright->StrokeColorAt(i)));
    }
  }
  // The dark aqua fills derive from stroke colors given as literals, and entries 0 and 1 share one
  // fill.
  EXPECT_EQ(darkAqua->FillColorAt(0), darkAqua->FillColorAt(1));
  EXPECT_EQ(darkAqua->FillColorAt(1), DeriveStrokeColor(Hex(0x1F82B1)));
  EXPECT_EQ(darkAqua->FillColorAt(4), DeriveStrokeColor(Hex(0x10445C)));
}

TEST_F(BuiltInStyles, GrayScalePatternSchemesTakeTheirPatterns) {
  // BackgroundPattern points into the program's pattern catalogue. Comparing pointers with
  // FindPattern shows the scheme holds the catalogue's own entry, while plain gray-scale has none.
  auto* light = catalogue.FindColorScheme("gray-scale-pattern");
  auto* dark = catalogue.FindColorScheme("gray-scale-pattern.dark");
  ASSERT_NE(light->BackgroundPattern(), nullptr);
  ASSERT_NE(dark->BackgroundPattern(), nullptr);
  EXPECT_EQ(light->BackgroundPattern(), FindPattern(".system.dust_scratches"));
  EXPECT_EQ(dark->BackgroundPattern(), FindPattern(".system.low_contrast_linen"));
  EXPECT_EQ(catalogue.FindColorScheme("gray-scale")->BackgroundPattern(), nullptr);
}

// key looks the sheet up, nameKey goes to the translator, english is the display name when no
// translator is given, and scheme names the color scheme the sheet uses.
struct SheetRow {
  const char* key;
  const char* nameKey;
  const char* english;
  const char* scheme;
};
// The 17 rows are in registration order. A scheme can serve several sheets: gray-scale serves
// three and soft-palette two.
const SheetRow kSheets[] = {
    {"system.bright-palette", "style_bright_colors", "Bright Colors", "bright-palette"},
    {"system.soft-palette", "style_soft_colors", "Soft Colors", "soft-palette"},
    {"system.natural-material-colors", "style_natural_colors", "Natural + Colors", "material-strokes"},
    {"system.blue-steel", "style_blue_steel", "Blue Steel", "blue-steel-colors"},
    {"system.aqua-levels", "style_aqua_levels", "Aqua Levels", "aqua-levels"},
    {"system.spring-levels", "style_spring_levels", "Spring Levels", "spring-levels"},
    {"system.compact-gray-scale", "style_compact_gray_scale", "Compact Gray Scale", "gray-scale"},
    {"system.gray-scale", "style_gray_scale", "Gray Scale", "gray-scale"},
    {"system.natural-gray-scale", "style_natural_gray_scale", "Natural + Gray Scale", "gray-scale"},
    {"system.pastel-palette", "style_pastel_colors", "Pastel Colors", "pastel-palette"},
    {"system.gold-palette", "style_golden_colors", "Golden Colors", "gold-palette"},
    {"system.colored-circles", "style_colored_circles", "Colored Circles", "material-filled"},
    {"system.basic-chart", "style_chart", "Chart", "chart-colors"},
    {"system.natural-material-colors.dark", "style_natural_colors_dark", "Natural + Colors on Black",
     "material-strokes-dark"},
    {"system.colors-on-black-palette", "style_colors_on_black", "Colors on Black", "colors-on-black"},
    {"system.black-and-white", "style_black_and_white", "Black and White", "black-and-white"},
    {"system.soft-palette-left-right", "style_soft_colors_left_right", "Soft Colors Left-Right", "soft-palette"},
};

TEST_F(BuiltInStyles, SheetsInRegistrationOrderWithNamesAndSchemes) {
  ASSERT_EQ(catalogue.StyleSheetCount(), 17);
  for (int i = 0; i < 17; ++i) {
    const SheetRow& row = kSheets[i];
    const TStyleSheet& sheet = catalogue.StyleSheet(i);
    SCOPED_TRACE(row.key);
    EXPECT_EQ(sheet.Key(), row.key);
    EXPECT_EQ(sheet.DisplayNameKey(), row.nameKey);
    EXPECT_EQ(sheet.GetDisplayName(), row.english);
    ASSERT_NE(sheet.ColorScheme(), nullptr);
    EXPECT_EQ(sheet.ColorScheme()->GetName(), row.scheme);
    EXPECT_FALSE(sheet.IsCustom());
    // A built-in sheet's background is its scheme's background.
    EXPECT_EQ(sheet.GetBackgroundColor(), sheet.ColorScheme()->BackgroundColor());
  }
  // After registration, the current sheet is the first one registered.
  EXPECT_EQ(catalogue.CurrentStyleSheet()->Key(), "system.bright-palette");
}

TEST(BuiltInStylesTranslated, DisplayNamesGoThroughTheTranslator) {
  TStyleSheetCatalogue catalogue;
  // The translator receives the translation key and the English name and returns the display name.
  // Joining them with "|" shows both arrive, in that order. Index 12 is system.basic-chart.
  RegisterBuiltInStyles(catalogue, [](std::string_view key, std::string_view english) {
    return std::string(key) + "|" + std::string(english);
  });
  EXPECT_EQ(catalogue.StyleSheet(12).GetDisplayName(), "style_chart|Chart");
}

// Resolved values of one sheet at tree levels 0, 1 and 2.
struct LevelValues {
  // Node border shape and width, then the hierarchy line's style and width, as a sheet resolves
  // them at one tree level.
  TNodeBorderStyle shape;
  double borderWidth;
  TRelationLineStyle line;
  float lineWidth;
};
struct SheetValues {
  // Beyond the three levels, each row holds the cross-link line and target arrow, the map's
  // connection style and the text color as 0xRRGGBB.
  const char* key;
  LevelValues levels[3];
  TRelationLineStyle crossLine;
  TArrowStyle crossArrow;
  TConnectionStyle connection;
  std::uint32_t textColor;
};

// These level values are shared by six sheets: bright, soft, aqua-levels, spring-levels, pastel
// and soft-left-right. Borders are half-round and 0.25 wide, with a tapered line at level 0 and
// solid thick lines below, all 2.0 wide.
constexpr LevelValues kR1Half025[3] = {{sbsHalfRound, 0.25, penTapered, 2.0f},
                                       {sbsHalfRound, 0.25, penSolidThick, 2.0f},
                                       {sbsHalfRound, 0.25, penSolidThick, 2.0f}};

// Rows follow the kSheets order. Across the table, every penSolidThin level has line width 1.7 and
// every other line style 2.0. For aqua-levels and natural-gray-scale, whose node styles have two
// levels, the level 2 values repeat level 1.
const SheetValues kValues[] = {
    {"system.bright-palette",
     {kR1Half025[0], kR1Half025[1], kR1Half025[2]},
     penWideCable,
     asSingleArrow,
     cnsCentered,
     0x181818},
    {"system.soft-palette",
     {kR1Half025[0], kR1Half025[1], kR1Half025[2]},
     penWideCable,
     asSingleArrow,
     cnsCentered,
     0x181818},
    {"system.natural-material-colors",
     {{sbsHalfRound, 3.0, penAutoTapered, 2.0f},
      {sbsNone, 1.5, penAutoTapered, 2.0f},
      {sbsNone, 1.5, penAutoTapered, 2.0f}},
     penWideCable,
     asSingleArrow,
     cnsBaseline,
     0x181818},
    {"system.blue-steel",
     {{sbsHalfRound, 0, penTapered, 2.0f},
      {sbsHalfRound, 0, penSolidThin, 1.7f},
      {sbsHalfRound, 0, penSolidThin, 1.7f}},
     penDashedThin,
     asSingleArrow,
     cnsCentered,
     0x2D3773},
    {"system.aqua-levels",
     {kR1Half025[0], kR1Half025[1], kR1Half025[2]},
     penWideCable,
     asSingleArrow,
     cnsCentered,
     0x181818},
    {"system.spring-levels",
     {kR1Half025[0], kR1Half025[1], kR1Half025[2]},
     penWideCable,
     asSingleArrow,
     cnsCentered,
     0x181818},
    {"system.compact-gray-scale",
     {{sbsNone, 2.5, penSolidThin, 1.7f}, {sbsNone, 2.5, penSolidThin, 1.7f}, {sbsNone, 2.5, penSolidThin, 1.7f}},
     penDashedThin,
     asSingleArrow,
     cnsCentered,
     0x181818},
    {"system.gray-scale",
     {{sbsHalfRound, 1.5, penTapered, 2.0f}, {sbsNone, 1.5, penSolidThin, 1.7f}, {sbsNone, 1.5, penSolidThin, 1.7f}},
     penDashedThin,
     asSingleArrow,
     cnsCentered,
     0x181818},
    {"system.natural-gray-scale",
     {{sbsHalfRound, 1.5, penTapered, 2.0f}, {sbsNone, 1.5, penSolidThin, 1.7f}, {sbsNone, 1.5, penSolidThin, 1.7f}},
     penDashedThin,
     asSingleArrow,
     cnsBaseline,
     0x181818},
    {"system.pastel-palette",
     {kR1Half025[0], kR1Half025[1], kR1Half025[2]},
     penCable,
     asOpenArrow,
     cnsCentered,
     0x181818},
    {"system.gold-palette",
     {{sbsHalfRound, 1.5, penTapered, 2.0f},
      {sbsHalfRound, 0.25, penSolidThick, 2.0f},
      {sbsHalfRound, 0.25, penSolidThick, 2.0f}},
     penWideCable,
     asSingleArrow,
     cnsCentered,
     0x181818},
    {"system.colored-circles",
     {{sbsCircle, 0.5, penAutoTapered, 2.0f},
      {sbsCircle, 0.5, penAutoTapered, 2.0f},
      {sbsCircle, 0.5, penAutoTapered, 2.0f}},
     penWideCable,
     asSingleArrow,
     cnsCentered,
     0x181818},
    {"system.basic-chart",
     {{sbsRoundRect, 2.0, penSolidThin, 1.7f},
      {sbsRoundRect, 2.0, penSolidThin, 1.7f},
      {sbsRoundRect, 2.0, penSolidThin, 1.7f}},
     penSolidThin,
     asSingleArrow,
     cnsCentered,
     0x37474F},
    {"system.natural-material-colors.dark",
     {{sbsHalfRound, 3.0, penAutoTapered, 2.0f},
      {sbsNone, 1.5, penAutoTapered, 2.0f},
      {sbsNone, 1.5, penAutoTapered, 2.0f}},
     penWideCable,
     asSingleArrow,
     cnsBaseline,
     0xDFDFDF},
    {"system.colors-on-black-palette",
     {{sbsHalfRound, 1.5, penTapered, 2.0f},
      {sbsHalfRound, 1.5, penSolidThick, 2.0f},
      {sbsHalfRound, 1.5, penSolidThick, 2.0f}},
     penWideCable,
     asSingleArrow,
     cnsCentered,
     0xDFDFDF},
    {"system.black-and-white",
     {{sbsDropRoundRect, 2.5, penSolidThin, 1.7f},
      {sbsDropRoundRect, 2.5, penSolidThin, 1.7f},
      {sbsDropRoundRect, 2.5, penSolidThin, 1.7f}},
     penWideCable,
     asSingleArrow,
     cnsCentered,
     0x000000},
    {"system.soft-palette-left-right",
     {kR1Half025[0], kR1Half025[1], kR1Half025[2]},
     penWideCable,
     asSingleArrow,
     cnsLeftRight,
     0x181818},
};

TEST_F(BuiltInStyles, EverySheetResolvesTheTabledValuesForLevelsZeroToTwo) {
  // Keeps this table in step with the 17 registered sheets.
  ASSERT_EQ(std::size(kValues), 17u);
  for (const SheetValues& row : kValues) {
    SCOPED_TRACE(row.key);
    // The ASSERT on the key stops the row at once if a different sheet comes back.
    TStyleSheet* sheet = catalogue.FindStyleSheet(row.key);
    ASSERT_EQ(sheet->Key(), row.key);
    for (int level = 0; level < 3; ++level) {
      SCOPED_TRACE("level " + std::to_string(level));
      const LevelValues& v = row.levels[level];
      // The checks read resolved values, not assigned ones. Widths a sheet leaves open still come
      // back through the default rule, as the end of SheetSpecificSettings shows for
      // natural-material-colors level 1 and gray-scale.
      EXPECT_EQ(sheet->NodeStyle().GetBorderStyle(level), v.shape);
      EXPECT_DOUBLE_EQ(sheet->NodeStyle().GetBorderWidth(level), v.borderWidth);
      EXPECT_EQ(sheet->RelationStyle().GetLineStyle(level), v.line);
      EXPECT_FLOAT_EQ(sheet->RelationStyle().GetLineWidth(level), v.lineWidth);
      // Topic and relation colors stay open so that the palette decides.
      if (std::string(row.key) != "system.aqua-levels" || level > 0) {
        EXPECT_EQ(sheet->NodeStyle().GetFillColor(level), clDefault);
        EXPECT_EQ(sheet->NodeStyle().GetTextColor(level), clDefault);
      }
      // Stroke and relation colors stay clDefault at every checked level of every sheet.
      EXPECT_EQ(sheet->NodeStyle().GetStrokeColor(level), clDefault);
      EXPECT_EQ(sheet->RelationStyle().GetColor(level), clDefault);
    }
    // Cross-link, connection and text values belong to the sheet as a whole and have no level.
    EXPECT_EQ(sheet->CrossLinkStyle().LineStyle(), row.crossLine);
    EXPECT_EQ(sheet->CrossLinkStyle().TargetArrow(), row.crossArrow);
    EXPECT_EQ(sheet->GetConnectionStyle(), row.connection);
    EXPECT_EQ(sheet->TextStyle().GetTextColor(), Hex(row.textColor));
  }
}

TEST_F(BuiltInStyles, SheetSpecificSettings) {
  auto* aqua = catalogue.FindStyleSheet("system.aqua-levels");
  EXPECT_EQ(aqua->NodeStyle().LevelCount(), 2);
  EXPECT_EQ(aqua->NodeStyle().GetFillColor(0), Hex(0x186792));
  EXPECT_EQ(aqua->NodeStyle().GetTextColor(0), Hex(0xFFFFFF));

  // Of these three sheets, only blue-steel and colored-circles set a checkbox color.
  // bright-palette leaves it clNone.
  EXPECT_EQ(catalogue.FindStyleSheet("system.blue-steel")->GetCheckboxColor(), Hex(0x7882B4));
  EXPECT_EQ(catalogue.FindStyleSheet("system.colored-circles")->GetCheckboxColor(), Hex(0x6E6E6E));
  EXPECT_EQ(catalogue.FindStyleSheet("system.bright-palette")->GetCheckboxColor(), clNone);

  auto* chart = catalogue.FindStyleSheet("system.basic-chart");
  // The chart draws orthogonal paths for both hierarchy relations and cross-links.
  EXPECT_EQ(chart->RelationStyle().GetPathStyle(0), psOrtho);
  EXPECT_EQ(chart->RelationStyle().GetTargetArrow(0), asSingleArrow);
  EXPECT_EQ(chart->CrossLinkStyle().PathStyle(), psOrtho);
  // The chart assigns a font at level 0 with scale 1.0 and style 0.
  EXPECT_TRUE(chart->NodeStyle().IsValueAssigned(nsvFont, 0));
  EXPECT_FLOAT_EQ(chart->NodeStyle().GetFontScale(0), 1.0f);
  EXPECT_EQ(chart->NodeStyle().GetFontStyle(0), 0);
  // No other sheet assigns a font.
  EXPECT_FALSE(catalogue.FindStyleSheet("system.gray-scale")->NodeStyle().IsValueAssigned(nsvFont, 0));

  // Named widths are assigned, unnamed ones follow the default rule.
  auto* natural = catalogue.FindStyleSheet("system.natural-material-colors");
  // Some widths in kValues come from two sources. natural-material-colors assigns 3.0 at level 0,
  // while its 1.5 at level 1 is unassigned. The 2.5 of black-and-white and the 1.7 line width of
  // gray-scale at level 1 are likewise unassigned.
  EXPECT_TRUE(natural->NodeStyle().IsValueAssigned(nsvBorderWidth, 0));
  EXPECT_FALSE(natural->NodeStyle().IsValueAssigned(nsvBorderWidth, 1));
  EXPECT_TRUE(catalogue.FindStyleSheet("system.blue-steel")->NodeStyle().IsValueAssigned(nsvBorderWidth, 0));
  EXPECT_FALSE(catalogue.FindStyleSheet("system.black-and-white")->NodeStyle().IsValueAssigned(nsvBorderWidth, 0));
  EXPECT_FALSE(catalogue.FindStyleSheet("system.gray-scale")->RelationStyle().IsValueAssigned(rsvLineWidth, 1));
}

TEST_F(BuiltInStyles, ApplyOptionsAgainKeepsTheSameValuesAndTellsObservers) {
  // Records the key of every sheet the observer is told about.
  struct Observer : IStyleSheetObserver {
    std::vector<std::string> changed;
    void StyleSheetChanged(TStyleSheet& sheet) override { changed.push_back(sheet.Key()); }
  } observer;
  // The observer is registered on the catalogue, so ApplyOptions on a sheet notifies through it.
  // Removing it right after the one call limits the record to that call.
  catalogue.AddObserver(&observer);
  auto* gray = catalogue.FindStyleSheet("system.natural-gray-scale");
  gray->ApplyOptions();
  catalogue.RemoveObserver(&observer);
  // There is exactly one notice, for the sheet itself. The level counts and baseline connection
  // show that reapplying the options reproduced the same values.
  EXPECT_EQ(observer.changed, std::vector<std::string>{"system.natural-gray-scale"});
  EXPECT_EQ(gray->NodeStyle().LevelCount(), 2);
  EXPECT_EQ(gray->RelationStyle().LevelCount(), 2);
  EXPECT_EQ(gray->GetConnectionStyle(), cnsBaseline);
}

}  // namespace
}  // namespace mv
