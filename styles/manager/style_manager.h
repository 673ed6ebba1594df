#pragma once
// The process-wide owner of the fonts of the text roles of a map. Documents observe it and
// re-measure their topics (or free texts) when a role font changes.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/settings_store.h"
#include "styles/manager/mind_node_style_data.h"

namespace mv {

class TStyleManagerObserver;

class TStyleManager {
 public:
  // Role fonts start with the system's default font name (SystemDefaultFontName).
  TStyleManager();
  // Role fonts start with `defaultFontName`.
  explicit TStyleManager(std::string defaultFontName);
  ~TStyleManager();
  TStyleManager(const TStyleManager&) = delete;
  TStyleManager& operator=(const TStyleManager&) = delete;

  // Numbering and date labels of topics.
  TPangoMindNodeStyleData& LabelData() noexcept { return m_labelData; }
  TPangoMindNodeStyleData& CentralThemeData() noexcept { return m_centralThemeData; }
  TPangoMindNodeStyleData& MainBranchData() noexcept { return m_mainBranchData; }
  TPangoMindNodeStyleData& SubBranchData() noexcept { return m_subBranchData; }
  // Free texts.
  TPangoMindNodeStyleData& TextData() noexcept { return m_textData; }
  TPangoMindNodeStyleData& OutlineData() noexcept { return m_outlineData; }

  const std::string& DefaultFontName() const noexcept { return m_defaultFontName; }

  bool ShowFontWarning() const noexcept { return m_showFontWarning; }
  void SetShowFontWarning(bool show) noexcept { m_showFontWarning = show; }

  // The role fonts below "NodeStyles" ("CentralTheme", "MainBranch", "SubBranch", "Text",
  // "Outline"; the label role is not stored), values "fontname", "fontsize", "boldfont",
  // "italicfont". Missing or unreadable values keep the role's current ones.
  void LoadFonts(const ISettingsStore& store);
  void SaveFonts(ISettingsStore& store);

 private:
  friend class TPangoMindNodeStyleData;
  friend class TStyleManagerObserver;

  void RoleChanged(const TPangoMindNodeStyleData& role);
  void AddObserver(TStyleManagerObserver* observer);
  void RemoveObserver(TStyleManagerObserver* observer);
  template <class Event>
  void Notify(Event event);

  std::string m_defaultFontName;
  TPangoMindNodeStyleData m_labelData{this};
  TPangoMindNodeStyleData m_centralThemeData{this};
  TPangoMindNodeStyleData m_mainBranchData{this};
  TPangoMindNodeStyleData m_subBranchData{this};
  TPangoMindNodeStyleData m_textData{this};
  TPangoMindNodeStyleData m_outlineData{this};
  std::vector<TStyleManagerObserver*> m_observers;
  bool m_showFontWarning = true;
};

// Registers with the style manager while it lives. Either event may be left empty.
class TStyleManagerObserver {
 public:
  explicit TStyleManagerObserver(TStyleManager& manager);
  ~TStyleManagerObserver();
  TStyleManagerObserver(const TStyleManagerObserver&) = delete;
  TStyleManagerObserver& operator=(const TStyleManagerObserver&) = delete;

  // A topic role font changed (central theme, main branch, sub branch, label): topics re-measure.
  std::function<void()> OnNodeFontsChanged;
  // The free-text font changed: free texts re-measure.
  std::function<void()> OnTextFontChanged;

 private:
  friend class TStyleManager;
  TStyleManager* m_manager;
};

// The style manager of the calling thread: the process-wide one (the window's, created on first
// use and destroyed at exit), unless a TMeasuringSettingsScope gave this thread one of its own.
TStyleManager& StyleManager();
// The process-wide one, whatever thread asks.
TStyleManager& ProcessStyleManager();
// Makes `manager` the calling thread's (null: the process-wide one again); answers the previous one.
TStyleManager* SetThreadStyleManager(TStyleManager* manager);

// The font family the role fonts start with for a system locale such as "ja_JP.UTF-8":
// Traditional Chinese (Taiwan) "Microsoft JhengHei", other Chinese "Microsoft Yahei", Japanese
// "Meiryo", Korean "Batang", Hindi "Mangal", anything else "Arial".
std::string DefaultFontNameForLocale(std::string_view locale);

// DefaultFontNameForLocale, or "Arial" when that family is not installed.
std::string ChooseDefaultFontName(std::string_view locale);

// ChooseDefaultFontName for the locale of the environment (LC_ALL, LC_CTYPE, LANG), computed once.
const std::string& SystemDefaultFontName();

}  // namespace mv
