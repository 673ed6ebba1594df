/*
 * Builds the built-in style sheets and the custom sheet a document carries. Each constructor seeds
 * one topic and one hierarchy level item from the given line and border styles and looks up the
 * color scheme. ApplyOptions later re-reads the scheme and rebuilds the levels inside one update
 * bracket, then notifies the catalogue once the bracket has closed. The Store helpers keep level
 * values as plain, unassigned values, while widths, connection styles and checkbox colors go
 * through the setters. Classic sheets share one ApplyOptions and differ only in SetUpLevels; the
 * other sheets override ApplyOptions themselves.
 */
#include "styles/sheets/style_sheet.h"

#include <filesystem>
#include <system_error>

#include "base/update_scope.h"
#include "styles/sheets/style_catalogue.h"

namespace mv {

namespace {

// The level set-ups store shapes, colors and line styles as plain values of the level items (no
// assigned flag); widths, the chart's font and the whole-map values are assigned.
void StoreBorderStyle(TNodeStyle& style, TNodeBorderStyle value) {
  style.SetBorderStyle(value);
  // Cleared after the setter, so whatever flag the setter leaves behind, the stored value ends up
  // unassigned.
  style.SetValueAssigned(nsvBorderStyle, false);
}
void StoreFillColor(TNodeStyle& style, TColor value) {
  style.SetFillColor(value);
  style.SetValueAssigned(nsvFillColor, false);
}
void StoreStrokeColor(TNodeStyle& style, TColor value) {
  style.SetStrokeColor(value);
  style.SetValueAssigned(nsvStrokeColor, false);
}
void StoreTextColor(TNodeStyle& style, TColor value) {
  style.SetTextColor(value);
  style.SetValueAssigned(nsvTextColor, false);
}
void StoreLineStyle(TRelationStyle& style, TRelationLineStyle value) {
  style.SetLineStyle(value);
  style.SetValueAssigned(rsvLineStyle, false);
}
void StorePathStyle(TRelationStyle& style, TPathStyle value) {
  style.SetPathStyle(value);
  style.SetValueAssigned(rsvPathStyle, false);
}
void StoreTargetArrow(TRelationStyle& style, TArrowStyle value) {
  style.SetTargetArrow(value);
  style.SetValueAssigned(rsvTargetArrow, false);
}
void UnassignBorderWidth(TNodeStyle& style) {
  // Only the flag changes; the width the item already holds stays in place.
  style.SetValueAssigned(nsvBorderWidth, false);
}
void UnassignLineWidth(TRelationStyle& style) {
  style.SetValueAssigned(rsvLineWidth, false);
}

// Two hierarchy levels: tapered lines from central themes, then thick solid ones.
void SetUpRecipe1(TStyleSheet& sheet) {
  auto& relations = sheet.RelationStyle();
  // The level count must grow before Item(1) is touched, since the constructor leaves a single
  // hierarchy item.
  relations.SetLevelCount(2);
  // StoreLineStyle goes straight to the item instead of through SetLineStyle, so the cross-link
  // style keeps what the constructor's line style derived for it.
  StoreLineStyle(relations.Item(0), penTapered);
  // The width goes through the setter and stays assigned, unlike the line style.
  relations.Item(0).SetLineWidth(2.0f);
  StoreLineStyle(relations.Item(1), penSolidThick);
  relations.Item(1).SetLineWidth(2.0f);
}

// Two hierarchy levels: tapered lines from central themes, then thin solid ones of default width.
void SetUpRecipe2(TStyleSheet& sheet) {
  auto& relations = sheet.RelationStyle();
  relations.SetLevelCount(2);
  StoreLineStyle(relations.Item(0), penTapered);
  relations.Item(0).SetLineWidth(2.0f);
  StoreLineStyle(relations.Item(1), penSolidThin);
  // Level 1 drops its width flag, so here only level 0 assigns a width.
  UnassignLineWidth(relations.Item(1));
}

// Runs a level set-up inside one update bracket and tells the observers afterwards.
template <typename F>
void Rebuild(TStyleSheet& sheet, F&& setUp) {
  // The scope brackets every change made by setUp into one update. NotifyChanged is not called
  // here: each ApplyOptions calls it after Rebuild returns and the scope has closed.
  TUpdateScope scope(sheet);
  setUp();
}

}  // namespace

TStyleSheet::TStyleSheet(TStyleSheetCatalogue* catalogue, std::string key, TRelationLineStyle lineStyle,
                         TNodeBorderStyle borderStyle, std::string schemeName)
    : m_key(std::move(key)), m_catalogue(catalogue), m_schemeName(std::move(schemeName)) {
  // Also derives the cross-link style from the same line style, for example from penDouble for the
  // pastel sheet.
  SetLineStyle(lineStyle);
  StoreBorderStyle(NodeStyle().Item(0), borderStyle);
  // Runs last, after m_catalogue and m_schemeName are initialized, because it reads both.
  ReadColorScheme();
}

TColor TStyleSheet::GetBackgroundColor() const {
  // With a scheme, the scheme's background always wins, so the sheet's own background values only
  // count when there is no scheme.
  return m_colorScheme != nullptr ? m_colorScheme->BackgroundColor() : TLeveledMindMapStyle::GetBackgroundColor();
}

TBackgroundPattern* TStyleSheet::GetBackgroundPattern() const {
  return m_colorScheme != nullptr ? m_colorScheme->BackgroundPattern() : TLeveledMindMapStyle::GetBackgroundPattern();
}

void TStyleSheet::SetLineStyle(TRelationLineStyle lineStyle) {
  StoreLineStyle(RelationStyle().Item(0), lineStyle);
  CrossLinkStyle().DeriveCrossLinkStyle(lineStyle, true);
}

void TStyleSheet::SetTextColorFrom(TColor color) {
  TextStyle().SetTextColor(color);
  // Stored unassigned, like the level values, so a text color taken from the scheme does not count
  // as an assigned value of the text style.
  TextStyle().SetValueAssigned(tsvTextColor, false);
}

void TStyleSheet::ReadColorScheme() {
  // With an empty name or no catalogue the scheme pointer is left as it is, which keeps a custom
  // sheet's own scheme across ReadColorScheme calls. A lookup replaces the pointer with whatever
  // the catalogue returns, and the next line falls back to black when that is null.
  if (!m_schemeName.empty() && m_catalogue != nullptr) m_colorScheme = m_catalogue->FindColorScheme(m_schemeName);
  SetTextColorFrom(m_colorScheme != nullptr ? m_colorScheme->FontColor() : clBlack);
}

void TStyleSheet::NotifyChanged() {
  // Without a catalogue the change goes unreported.
  if (m_catalogue != nullptr) m_catalogue->NotifySheetChanged(*this);
}

TCustomStyleSheet::TCustomStyleSheet(TStyleSheetCatalogue* catalogue)
    : TStyleSheet(catalogue, std::string(), penCable, sbsDropRoundRect, std::string()),
      m_customScheme(std::make_unique<TCustomColorScheme>()) {
  // The owned scheme exists only after the base constructor has run, so it is attached here. The
  // text color stays the black that base construction set.
  SetColorScheme(m_customScheme.get());
}

bool TCustomStyleSheet::DeleteStorage() {
  // No file name means there is nothing to delete, which counts as success.
  if (m_fileName.empty()) return true;
  // The error_code overloads report filesystem failures instead of throwing.
  std::error_code error;
  const std::filesystem::path path(m_fileName);
  if (std::filesystem::exists(path, error)) std::filesystem::remove(path, error);
  // The result comes from a fresh existence check rather than from remove, so a file that is
  // already gone also yields true.
  return !std::filesystem::exists(path, error);
}

// Classic sheets.

void TClassicStyleBase::ApplyOptions() {
  // The scheme comes first, then the levels, so SetUpLevels runs after the scheme and text color
  // have been re-read.
  Rebuild(*this, [this] {
    ReadColorScheme();
    SetUpLevels();
  });
  NotifyChanged();
}

TBrightColorsStyle::TBrightColorsStyle(TStyleSheetCatalogue* catalogue)
    : TClassicStyleBase(catalogue, "system.bright-palette", penCable, sbsHalfRound, "bright-palette") {}
void TBrightColorsStyle::SetUpLevels() {
  // Topic level 0 gets an assigned border width; its shape stays the sbsHalfRound given to the
  // constructor.
  NodeStyle().Item(0).SetBorderWidth(0.25);
  SetUpRecipe1(*this);
}

TColorsOnBlackStyle::TColorsOnBlackStyle(TStyleSheetCatalogue* catalogue)
    : TClassicStyleBase(catalogue, "system.colors-on-black-palette", penCable, sbsHalfRound, "colors-on-black") {}
void TColorsOnBlackStyle::SetUpLevels() {
  // Same as the bright sheet apart from the thicker 1.5 border.
  NodeStyle().Item(0).SetBorderWidth(1.5);
  SetUpRecipe1(*this);
}

void TSoftColorsStyleBase::SetUpLevels() {
  NodeStyle().Item(0).SetBorderWidth(0.25);
  SetUpRecipe1(*this);
}

TSoftColorsStyle::TSoftColorsStyle(TStyleSheetCatalogue* catalogue)
    : TSoftColorsStyleBase(catalogue, "system.soft-palette", penCable, sbsHalfRound, "soft-palette") {}

TSoftColorsLeftRightStyle::TSoftColorsLeftRightStyle(TStyleSheetCatalogue* catalogue)
    : TSoftColorsStyleBase(catalogue, "system.soft-palette-left-right", penCable, sbsHalfRound, "soft-palette") {}
void TSoftColorsLeftRightStyle::SetUpLevels() {
  // Set before the shared soft-palette levels, which leave the connection style alone.
  SetConnectionStyle(cnsLeftRight);
  TSoftColorsStyleBase::SetUpLevels();
}

TSpringLevelsStyle::TSpringLevelsStyle(TStyleSheetCatalogue* catalogue)
    : TClassicStyleBase(catalogue, "system.spring-levels", penCable, sbsDropRoundRect, "spring-levels") {}
void TSpringLevelsStyle::SetUpLevels() {
  // Replaces the constructor's sbsDropRoundRect on topic level 0 with sbsHalfRound.
  StoreBorderStyle(NodeStyle().Item(0), sbsHalfRound);
  NodeStyle().Item(0).SetBorderWidth(0.25);
  SetUpRecipe1(*this);
}

TAquaLevelsStyle::TAquaLevelsStyle(TStyleSheetCatalogue* catalogue)
    : TClassicStyleBase(catalogue, "system.aqua-levels", penCable, sbsHalfRound, "aqua-levels") {}
void TAquaLevelsStyle::SetUpLevels() {
  auto& topics = NodeStyle();
  // Two topic levels: the central theme at item 0 and every deeper level at item 1.
  topics.SetLevelCount(2);
  auto& central = topics.Item(0);
  central.SetBorderWidth(0.25);
  StoreFillColor(central, RGBColor(0x18, 0x67, 0x92));
  StoreTextColor(central, clWhite);
  auto& deeper = topics.Item(1);
  StoreBorderStyle(deeper, sbsHalfRound);
  deeper.SetBorderWidth(0.25);
  // The deeper level stores clDefault for fill, stroke and text color as plain values, instead of
  // the central theme's colors.
  StoreFillColor(deeper, clDefault);
  StoreStrokeColor(deeper, clDefault);
  StoreTextColor(deeper, clDefault);
  SetUpRecipe1(*this);
}

TPastelColorsStyle::TPastelColorsStyle(TStyleSheetCatalogue* catalogue)
    : TClassicStyleBase(catalogue, "system.pastel-palette", penDouble, sbsDropRoundRect, "pastel-palette") {}
void TPastelColorsStyle::SetUpLevels() {
  StoreBorderStyle(NodeStyle().Item(0), sbsHalfRound);
  NodeStyle().Item(0).SetBorderWidth(0.25);
  SetUpRecipe1(*this);
  // Cross links keep the open arrow that the double constructor line gave them.
  StoreLineStyle(CrossLinkStyle(), penCable);
}

TGoldenColorsStyle::TGoldenColorsStyle(TStyleSheetCatalogue* catalogue)
    : TClassicStyleBase(catalogue, "system.gold-palette", penCable, sbsHalfRound, "gold-palette") {}
void TGoldenColorsStyle::SetUpLevels() {
  auto& topics = NodeStyle();
  topics.SetLevelCount(2);
  // Both topic levels take sbsHalfRound; level 0 gets a 1.5 frame and level 1 a 0.25 one.
  StoreBorderStyle(topics.Item(0), sbsHalfRound);
  topics.Item(0).SetBorderWidth(1.5);
  StoreBorderStyle(topics.Item(1), sbsHalfRound);
  topics.Item(1).SetBorderWidth(0.25);
  SetUpRecipe1(*this);
}

// Natural material colors: baseline connections, tapered lines, framed central themes only.

void TNaturalMaterialColorsStyleBase::ApplyOptions() {
  Rebuild(*this, [this] {
    ReadColorScheme();
    SetConnectionStyle(cnsBaseline);
    // Only hierarchy item 0 gets width 2.0; the hierarchy level count is not changed here.
    RelationStyle().Item(0).SetLineWidth(2.0f);
    auto& topics = NodeStyle();
    topics.SetLevelCount(2);
    StoreBorderStyle(topics.Item(0), sbsHalfRound);
    topics.Item(0).SetBorderWidth(3.0);
    // Deeper topics get no border and an unassigned width, so only central themes are framed.
    StoreBorderStyle(topics.Item(1), sbsNone);
    UnassignBorderWidth(topics.Item(1));
  });
  NotifyChanged();
}

TNaturalMaterialColorsStyle::TNaturalMaterialColorsStyle(TStyleSheetCatalogue* catalogue)
    : TNaturalMaterialColorsStyleBase(catalogue, "system.natural-material-colors", penAutoTapered, sbsNone,
                                      "material-strokes") {}

TDarkNaturalMaterialColorsStyle::TDarkNaturalMaterialColorsStyle(TStyleSheetCatalogue* catalogue)
    : TNaturalMaterialColorsStyleBase(catalogue, "system.natural-material-colors.dark", penAutoTapered, sbsNone,
                                      "material-strokes-dark") {}

TBlueSteelStyle::TBlueSteelStyle(TStyleSheetCatalogue* catalogue)
    : TStyleSheet(catalogue, "system.blue-steel", penSolidThin, sbsHalfRound, "blue-steel-colors") {}
void TBlueSteelStyle::ApplyOptions() {
  Rebuild(*this, [this] {
    ReadColorScheme();
    SetCheckboxColor(RGBColor(0x78, 0x82, 0xB4));
    // Zero is written as an assigned width, unlike the unassigned widths of deeper levels.
    NodeStyle().Item(0).SetBorderWidth(0);
    SetUpRecipe2(*this);
  });
  NotifyChanged();
}

TColoredCirclesStyle::TColoredCirclesStyle(TStyleSheetCatalogue* catalogue)
    : TStyleSheet(catalogue, "system.colored-circles", penAutoTapered, sbsCircle, "material-filled") {}
void TColoredCirclesStyle::ApplyOptions() {
  Rebuild(*this, [this] {
    ReadColorScheme();
    SetCheckboxColor(RGBColor(0x6E, 0x6E, 0x6E));
    NodeStyle().Item(0).SetBorderWidth(0.5);
    SetConnectionStyle(cnsCentered);
    RelationStyle().Item(0).SetLineWidth(2.0f);
  });
  NotifyChanged();
}

TChartStyle::TChartStyle(TStyleSheetCatalogue* catalogue)
    : TStyleSheet(catalogue, "system.basic-chart", penSolidThin, sbsRoundRect, "chart-colors") {}
void TChartStyle::ApplyOptions() {
  Rebuild(*this, [this] {
    ReadColorScheme();
    auto& hierarchy = RelationStyle().Item(0);
    // The hierarchy and the cross links both get orthogonal paths with a single target arrow, and
    // the cross-link line style becomes thin solid.
    StorePathStyle(hierarchy, psOrtho);
    StoreTargetArrow(hierarchy, asSingleArrow);
    StorePathStyle(CrossLinkStyle(), psOrtho);
    StoreTargetArrow(CrossLinkStyle(), asSingleArrow);
    StoreLineStyle(CrossLinkStyle(), penSolidThin);
    auto& central = NodeStyle().Item(0);
    central.SetBorderWidth(2.0);
    central.SetFont(1.0f, 0);
  });
  NotifyChanged();
}

TCompactGrayScaleStyle::TCompactGrayScaleStyle(TStyleSheetCatalogue* catalogue)
    : TGrayScaleStyleBase(catalogue, "system.compact-gray-scale", penSolidThin, sbsNone, "gray-scale") {}
void TCompactGrayScaleStyle::ApplyOptions() {
  // Only the scheme is re-read; the levels stay as the constructor set them.
  Rebuild(*this, [this] { ReadColorScheme(); });
  NotifyChanged();
}

TGrayScaleStyle::TGrayScaleStyle(TStyleSheetCatalogue* catalogue, std::string key)
    : TGrayScaleStyleBase(catalogue, std::move(key), penSolidThin, sbsNone, "gray-scale") {}
void TGrayScaleStyle::SetUpGrayScaleLevels() {
  // The scheme is re-read here rather than in ApplyOptions, so both gray-scale sheets get it;
  // callers supply the update bracket.
  ReadColorScheme();
  auto& topics = NodeStyle();
  topics.SetLevelCount(2);
  StoreBorderStyle(topics.Item(0), sbsHalfRound);
  topics.Item(0).SetBorderWidth(1.5);
  StoreBorderStyle(topics.Item(1), sbsNone);
  UnassignBorderWidth(topics.Item(1));
  SetUpRecipe2(*this);
}
void TGrayScaleStyle::ApplyOptions() {
  Rebuild(*this, [this] { SetUpGrayScaleLevels(); });
  NotifyChanged();
}

TNaturalGrayScaleStyle::TNaturalGrayScaleStyle(TStyleSheetCatalogue* catalogue)
    : TGrayScaleStyle(catalogue, "system.natural-gray-scale") {}
void TNaturalGrayScaleStyle::ApplyOptions() {
  Rebuild(*this, [this] {
    SetUpGrayScaleLevels();
    // Applied after the shared gray-scale levels, inside the same bracket.
    SetConnectionStyle(cnsBaseline);
  });
  NotifyChanged();
}

TBlackAndWhiteStyle::TBlackAndWhiteStyle(TStyleSheetCatalogue* catalogue)
    : TStyleSheet(catalogue, "system.black-and-white", penCable, sbsDropRoundRect, "black-and-white") {}
void TBlackAndWhiteStyle::ApplyOptions() {
  Rebuild(*this, [this] {
    ReadColorScheme();
    // Level 0 moves to thin solid through StoreLineStyle, so the cross-link style keeps what the
    // constructor's penCable derived.
    StoreLineStyle(RelationStyle().Item(0), penSolidThin);
  });
  NotifyChanged();
}

}  // namespace mv
