/*
 * Holds the color schemes and style sheets, owning both in registration order, together with the
 * current sheet and a list of observers it does not own. Registration throws once MakeReadOnly has
 * run. RegisterBuiltInStyles fills a catalogue and then locks it: schemes first, then sheets given
 * a pointer to the catalogue, then the choice of current sheet. Lookups compare names and keys
 * with ASCII case folding and fall back to the first registered entry, so FindColorScheme,
 * FindStyleSheet and CurrentStyleSheet return nullptr only for an empty catalogue.
 */
#include "styles/sheets/style_catalogue.h"

#include <algorithm>

#include "base/exceptions.h"

namespace mv {

namespace {

bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Only A to Z are folded. All other bytes, including those of multi-byte characters, must match
  // exactly, and strings of different length never match.
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

void CheckWritable(bool readOnly) {
  if (readOnly) throw EOWToolsException("The style sheet catalogue takes no more sheets");
}

// Older documents name the chart sheet with a doubled prefix.
constexpr std::string_view kOldChartKey = "system.system.basic-chart";
constexpr std::string_view kChartKey = "system.basic-chart";

}  // namespace

TStyleSheetCatalogue::~TStyleSheetCatalogue() = default;

TColorScheme& TStyleSheetCatalogue::RegisterColorScheme(std::unique_ptr<TColorScheme> scheme) {
  CheckWritable(m_readOnly);
  // Entries are held through unique_ptr, so the returned reference stays valid as the vector
  // grows.
  m_schemes.push_back(std::move(scheme));
  return *m_schemes.back();
}

TStyleSheet& TStyleSheetCatalogue::RegisterStyleSheet(std::unique_ptr<TStyleSheet> sheet) {
  CheckWritable(m_readOnly);
  m_sheets.push_back(std::move(sheet));
  TStyleSheet& added = *m_sheets.back();
  // Observers may unregister while being told; walk a copy.
  const auto observers = m_observers;
  for (IStyleSheetObserver* observer : observers) observer->StyleSheetAdded(added);
  return added;
}

TColorScheme* TStyleSheetCatalogue::FindColorScheme(std::string_view name) const {
  for (const auto& scheme : m_schemes) {
    if (EqualsAsciiNoCase(scheme->GetName(), name)) return scheme.get();
  }
  // A name that matches nothing yields the first registered scheme, which after
  // RegisterBuiltInStyles is TBrightColorScheme.
  return m_schemes.empty() ? nullptr : m_schemes.front().get();
}

int TStyleSheetCatalogue::StyleSheetIndex(std::string_view key) const {
  // The old key is mapped before the loop, so both spellings find the sheet stored under the new
  // key.
  if (EqualsAsciiNoCase(key, kOldChartKey)) key = kChartKey;
  for (std::size_t i = 0; i < m_sheets.size(); ++i) {
    if (EqualsAsciiNoCase(m_sheets[i]->Key(), key)) return static_cast<int>(i);
  }
  return -1;
}

TStyleSheet* TStyleSheetCatalogue::FindStyleSheet(std::string_view key) const {
  if (m_sheets.empty()) return nullptr;
  const int index = StyleSheetIndex(key);
  // An unknown key falls back to index 0, so the result is null only when there are no sheets.
  return m_sheets[index >= 0 ? static_cast<std::size_t>(index) : 0].get();
}

TStyleSheet* TStyleSheetCatalogue::CurrentStyleSheet() {
  // The first sheet becomes current lazily. This also covers a null current sheet left by
  // SetCurrentStyleSheet on an empty catalogue.
  if (m_current == nullptr && !m_sheets.empty()) m_current = m_sheets.front().get();
  return m_current;
}

void TStyleSheetCatalogue::SetCurrentStyleSheet(std::string_view key) {
  // Relies on FindStyleSheet's fallback: a key that matches no sheet makes the first sheet current
  // instead of clearing the choice. This works on a read-only catalogue too.
  m_current = FindStyleSheet(key);
}

void TStyleSheetCatalogue::AddObserver(IStyleSheetObserver* observer) {
  // Null and already-registered observers are ignored, so each observer is told at most once per
  // event.
  if (observer != nullptr && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
    m_observers.push_back(observer);
}

void TStyleSheetCatalogue::RemoveObserver(IStyleSheetObserver* observer) {
  // Removing an observer that was never added changes nothing.
  m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void TStyleSheetCatalogue::NotifySheetChanged(TStyleSheet& sheet) {
  // Copied for the same reason as in RegisterStyleSheet: an observer may unregister while it is
  // being told.
  const auto observers = m_observers;
  for (IStyleSheetObserver* observer : observers) observer->StyleSheetChanged(sheet);
}

TStyleSheetCatalogue& StyleSheetCatalogue() {
  // Constructed on first call, so no ordering between static initializers applies.
  static TStyleSheetCatalogue catalogue;
  return catalogue;
}

void RegisterBuiltInStyles(TStyleSheetCatalogue& catalogue, const TDisplayNameTranslator& translate) {
  // The registration order is fixed: index-based access and the fallbacks to the first entry both
  // depend on it.
  catalogue.RegisterColorScheme(std::make_unique<TBrightColorScheme>());
  catalogue.RegisterColorScheme(std::make_unique<TDarkBrightColorScheme>());
  catalogue.RegisterColorScheme(std::make_unique<TSoftColorScheme>());
  catalogue.RegisterColorScheme(std::make_unique<TDarkSoftColorScheme>());
  catalogue.RegisterColorScheme(std::make_unique<TPastelColorScheme>());
  catalogue.RegisterColorScheme(std::make_unique<TDarkPastelColorScheme>());
  catalogue.RegisterColorScheme(std::make_unique<TGoldColorScheme>());
  catalogue.RegisterColorScheme(std::make_unique<TDarkGoldColorScheme>());
  catalogue.RegisterColorScheme(std::make_unique<TBlackAndWhiteColorScheme>());
  catalogue.RegisterColorScheme(std::make_unique<TDarkBlackAndWhiteColorScheme>());
  catalogue.RegisterColorScheme(std::make_unique<TGrayScaleColorScheme>());
  catalogue.RegisterColorScheme(std::make_unique<TGrayScalePatternColorScheme>());
  catalogue.RegisterColorScheme(std::make_unique<TDarkGrayScaleColorScheme>());
  catalogue.RegisterColorScheme(std::make_unique<TDarkGrayScalePatternColorScheme>());
  catalogue.RegisterColorScheme(std::make_unique<TMaterialStrokesColorScheme>());
  catalogue.RegisterColorScheme(std::make_unique<TDarkMaterialStrokesColorScheme>());
  catalogue.RegisterColorScheme(std::make_unique<TMaterialFilledColorScheme>());
  catalogue.RegisterColorScheme(std::make_unique<TDarkMaterialFilledColorScheme>());
  catalogue.RegisterColorScheme(std::make_unique<TChartColorScheme>());
  catalogue.RegisterColorScheme(std::make_unique<TDarkChartColorScheme>());
  catalogue.RegisterColorScheme(std::make_unique<TBlueSteelColorScheme>());
  catalogue.RegisterColorScheme(std::make_unique<TDarkBlueSteelColorScheme>());
  catalogue.RegisterColorScheme(std::make_unique<TColorsOnBlackScheme>());
  catalogue.RegisterColorScheme(std::make_unique<TAquaLeveledScheme>());
  catalogue.RegisterColorScheme(std::make_unique<TDarkAquaLeveledScheme>());
  catalogue.RegisterColorScheme(std::make_unique<TSpringLeveledScheme>());
  catalogue.RegisterColorScheme(std::make_unique<TDarkSpringLeveledScheme>());

  // Each sheet gets its localization key, its display name and ApplyOptions before
  // RegisterStyleSheet, so observers told of the addition see the finished sheet.
  auto add = [&](std::unique_ptr<TStyleSheet> sheet, std::string_view key, std::string_view english) {
    sheet->SetDisplayNameKey(std::string(key));
    sheet->SetDisplayName(translate ? translate(key, english) : std::string(english));
    sheet->ApplyOptions();
    catalogue.RegisterStyleSheet(std::move(sheet));
  };
  // Each sheet receives this catalogue. By member order, the schemes it holds are destroyed after
  // the sheets.
  TStyleSheetCatalogue* c = &catalogue;
  add(std::make_unique<TBrightColorsStyle>(c), "style_bright_colors", "Bright Colors");
  add(std::make_unique<TSoftColorsStyle>(c), "style_soft_colors", "Soft Colors");
  add(std::make_unique<TNaturalMaterialColorsStyle>(c), "style_natural_colors", "Natural + Colors");
  add(std::make_unique<TBlueSteelStyle>(c), "style_blue_steel", "Blue Steel");
  add(std::make_unique<TAquaLevelsStyle>(c), "style_aqua_levels", "Aqua Levels");
  add(std::make_unique<TSpringLevelsStyle>(c), "style_spring_levels", "Spring Levels");
  add(std::make_unique<TCompactGrayScaleStyle>(c), "style_compact_gray_scale", "Compact Gray Scale");
  add(std::make_unique<TGrayScaleStyle>(c), "style_gray_scale", "Gray Scale");
  add(std::make_unique<TNaturalGrayScaleStyle>(c), "style_natural_gray_scale", "Natural + Gray Scale");
  add(std::make_unique<TPastelColorsStyle>(c), "style_pastel_colors", "Pastel Colors");
  add(std::make_unique<TGoldenColorsStyle>(c), "style_golden_colors", "Golden Colors");
  add(std::make_unique<TColoredCirclesStyle>(c), "style_colored_circles", "Colored Circles");
  add(std::make_unique<TChartStyle>(c), "style_chart", "Chart");
  add(std::make_unique<TDarkNaturalMaterialColorsStyle>(c), "style_natural_colors_dark", "Natural + Colors on Black");
  add(std::make_unique<TColorsOnBlackStyle>(c), "style_colors_on_black", "Colors on Black");
  add(std::make_unique<TBlackAndWhiteStyle>(c), "style_black_and_white", "Black and White");
  add(std::make_unique<TSoftColorsLeftRightStyle>(c), "style_soft_colors_left_right", "Soft Colors Left-Right");

  // If no sheet has this key, FindStyleSheet's fallback makes the first registered sheet current.
  catalogue.SetCurrentStyleSheet("system.bright-palette");
  // From here on, any RegisterColorScheme or RegisterStyleSheet call throws EOWToolsException.
  catalogue.MakeReadOnly();
}

}  // namespace mv
