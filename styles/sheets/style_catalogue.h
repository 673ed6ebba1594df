#pragma once
// The catalogue of color schemes and style sheets: both owned, in registration order, plus the
// current sheet. The style manager owns the process-wide one; tests make their own. Once the
// built-in sheets are registered the catalogue takes no more: sheets carried in documents belong
// to their documents (TMindMap::SetCustomStyleSheet), so that no document changes another.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "styles/sheets/color_scheme.h"
#include "styles/sheets/style_sheet.h"

namespace mv {

// Told when a sheet joins the catalogue and when a built-in sheet rebuilt its levels.
class IStyleSheetObserver {
 public:
  virtual ~IStyleSheetObserver() = default;
  virtual void StyleSheetAdded(TStyleSheet& /*sheet*/) {}
  virtual void StyleSheetChanged(TStyleSheet& /*sheet*/) {}
};

class TStyleSheetCatalogue {
 public:
  TStyleSheetCatalogue() = default;
  TStyleSheetCatalogue(const TStyleSheetCatalogue&) = delete;
  TStyleSheetCatalogue& operator=(const TStyleSheetCatalogue&) = delete;
  ~TStyleSheetCatalogue();

  // Both raise EOWToolsException once the catalogue is read-only.
  TColorScheme& RegisterColorScheme(std::unique_ptr<TColorScheme> scheme);
  // Appends the sheet and tells the observers.
  TStyleSheet& RegisterStyleSheet(std::unique_ptr<TStyleSheet> sheet);
  // From now on no scheme or sheet joins; choosing the current sheet stays possible.
  void MakeReadOnly() { m_readOnly = true; }
  bool IsReadOnly() const { return m_readOnly; }

  // The first scheme whose name equals name (ASCII letters without case), else the first
  // registered scheme, else nullptr.
  TColorScheme* FindColorScheme(std::string_view name) const;
  // Index of the first sheet whose key equals key without regard to ASCII case, or -1. The old
  // key "system.system.basic-chart" stands for "system.basic-chart".
  int StyleSheetIndex(std::string_view key) const;
  // The sheet of the key, else the first registered sheet, else nullptr.
  TStyleSheet* FindStyleSheet(std::string_view key) const;
  // The current sheet; the first registered sheet becomes current when none is set.
  TStyleSheet* CurrentStyleSheet();
  void SetCurrentStyleSheet(std::string_view key);

  int ColorSchemeCount() const { return static_cast<int>(m_schemes.size()); }
  TColorScheme& ColorScheme(int index) const { return *m_schemes.at(static_cast<std::size_t>(index)); }
  int StyleSheetCount() const { return static_cast<int>(m_sheets.size()); }
  TStyleSheet& StyleSheet(int index) const { return *m_sheets.at(static_cast<std::size_t>(index)); }

  // Observers are not owned and must unregister before they go.
  void AddObserver(IStyleSheetObserver* observer);
  void RemoveObserver(IStyleSheetObserver* observer);
  void NotifySheetChanged(TStyleSheet& sheet);

 private:
  // Declared before the sheets so that the sheets, which refer to them, are destroyed first.
  std::vector<std::unique_ptr<TColorScheme>> m_schemes;
  std::vector<std::unique_ptr<TStyleSheet>> m_sheets;
  TStyleSheet* m_current = nullptr;
  std::vector<IStyleSheetObserver*> m_observers;
  bool m_readOnly = false;
};

// The process-wide catalogue (empty until RegisterBuiltInStyles runs).
TStyleSheetCatalogue& StyleSheetCatalogue();

// Looks up a display text by localization key with its English default.
using TDisplayNameTranslator = std::function<std::string(std::string_view key, std::string_view english)>;

// Creates and registers the 27 built-in schemes and the 17 built-in sheets in their fixed order,
// then makes "system.bright-palette" current and the catalogue read-only. Display names go
// through translate (English when it is empty).
void RegisterBuiltInStyles(TStyleSheetCatalogue& catalogue, const TDisplayNameTranslator& translate = {});

}  // namespace mv
