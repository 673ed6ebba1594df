/*
 * Keeps six role fonts and tells observers when one changes. The constructor gives every role the
 * default family plus its own size and weight. Each role's style data calls RoleChanged, which
 * tells observers through OnTextFontChanged for the text role, OnNodeFontsChanged for the others,
 * and nobody for the outline role. LoadFonts and SaveFonts copy five roles to and from a settings
 * store under "NodeStyles/<role>". StyleManager answers a per-thread manager set by
 * SetThreadStyleManager, else the process one; the default family comes from the environment
 * locale and falls back when that family is not installed.
 */
#include "styles/manager/style_manager.h"

#include <glib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

#include "base/update_scope.h"
#include "styles/manager/text_measure_context.h"

namespace mv {
namespace {

constexpr std::string_view kNodeStylesKey = "NodeStyles";
constexpr std::string_view kFontName = "fontname";
constexpr std::string_view kFontSize = "fontsize";
constexpr std::string_view kBoldFont = "boldfont";
constexpr std::string_view kItalicFont = "italicfont";
constexpr std::string_view kFallbackFontName = "Arial";

// Example: "MainBranch" gives the section "NodeStyles/MainBranch".
std::string RoleKey(std::string_view role) {
  std::string key(kNodeStylesKey);
  key += '/';
  key += role;
  return key;
}

// Accepts "," as decimal separator too: the value was once written in the user's number format.
std::optional<double> ParseFontSize(std::string_view text) {
  // A copy, since the commas are replaced in place; "10,5" becomes "10.5" and reads as 10.5.
  std::string value(text);
  std::replace(value.begin(), value.end(), ',', '.');
  double size = 0;
  const char* end = value.data() + value.size();
  auto [ptr, ec] = std::from_chars(value.data(), end, size);
  // Trailing text such as "12pt", non-finite values and sizes of zero or below are refused, so the
  // caller keeps the role's size.
  if (ec != std::errc() || ptr != end || !std::isfinite(size) || size <= 0) return std::nullopt;
  return size;
}

// to_chars writes the shortest text that reads back as the same double, so 12.0 is saved as "12"
// and 10.5 as "10.5"; if conversion fails "10" is written.
std::string FormatFontSize(double size) {
  char buffer[64];
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, size);
  return ec == std::errc() ? std::string(buffer, ptr) : std::string("10");
}

// The first set, non-empty variable wins, in the order shown; with none, the empty string leads to
// the fallback family.
std::string EnvironmentLocale() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return {};
}

}  // namespace

TStyleManager::TStyleManager() : TStyleManager(SystemDefaultFontName()) {}

TStyleManager::TStyleManager(std::string defaultFontName) : m_defaultFontName(std::move(defaultFontName)) {
  struct TRoleDefaults {
    TPangoMindNodeStyleData& role;
    double size;
    bool bold;
  };
  for (const TRoleDefaults& r : {TRoleDefaults{m_labelData, 9, false}, TRoleDefaults{m_centralThemeData, 15, true},
                                 TRoleDefaults{m_mainBranchData, 12, true}, TRoleDefaults{m_subBranchData, 10, false},
                                 TRoleDefaults{m_textData, 10, false}, TRoleDefaults{m_outlineData, 9, true}}) {
    TUpdateScope scope(r.role);
    r.role.SetFontName(m_defaultFontName);
    r.role.SetFontSize(r.size);
    r.role.SetBold(r.bold);
  }
  // Only the central theme and main branch get a border width here; the other roles keep the style
  // data's own default.
  m_centralThemeData.SetDefaultBorderWidth(2.5);
  m_mainBranchData.SetDefaultBorderWidth(1.5);
}

TStyleManager::~TStyleManager() {
  // Observers that outlive the manager must not reach it any more.
  for (TStyleManagerObserver* observer : m_observers) observer->m_manager = nullptr;
}

// Called by the role style data: outline changes notify nobody, text-role changes fire
// OnTextFontChanged, and any other role (label, central theme, main or sub branch) fires
// OnNodeFontsChanged.
void TStyleManager::RoleChanged(const TPangoMindNodeStyleData& role) {
  if (&role == &m_outlineData) return;
  if (&role == &m_textData) {
    Notify(&TStyleManagerObserver::OnTextFontChanged);
  } else {
    Notify(&TStyleManagerObserver::OnNodeFontsChanged);
  }
}

template <class Event>
void TStyleManager::Notify(Event event) {
  // An observer may go away (or come) while another one is told; only those still registered
  // are called.
  const std::vector<TStyleManagerObserver*> observers = m_observers;
  for (TStyleManagerObserver* observer : observers) {
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end()) continue;
    // `event` points to one of the observer's std::function members; an empty one is skipped.
    if (const auto& handler = observer->*event) handler();
  }
}

void TStyleManager::AddObserver(TStyleManagerObserver* observer) {
  m_observers.push_back(observer);
}

void TStyleManager::RemoveObserver(TStyleManagerObserver* observer) {
  // Erases every entry equal to `observer`; one that is not registered leaves the list unchanged.
  m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

namespace {

// Pairs the settings name with the accessor of the role it stores; the label role has no entry, so
// it is neither loaded nor saved.
struct TStoredRole {
  std::string_view name;
  TPangoMindNodeStyleData& (TStyleManager::*role)() noexcept;
};

constexpr TStoredRole kStoredRoles[] = {
    {"CentralTheme", &TStyleManager::CentralThemeData}, {"MainBranch", &TStyleManager::MainBranchData},
    {"SubBranch", &TStyleManager::SubBranchData},       {"Text", &TStyleManager::TextData},
    {"Outline", &TStyleManager::OutlineData},
};

}  // namespace

void TStyleManager::LoadFonts(const ISettingsStore& store) {
  for (const TStoredRole& stored : kStoredRoles) {
    TPangoMindNodeStyleData& role = (this->*stored.role)();
    const std::string key = RoleKey(stored.name);
    TUpdateScope scope(role);
    if (auto name = store.ReadString(key, kFontName)) role.SetFontName(*name);
    if (auto text = store.ReadString(key, kFontSize)) {
      if (auto size = ParseFontSize(*text)) role.SetFontSize(*size);
    }
    if (auto bold = store.ReadBool(key, kBoldFont)) role.SetBold(*bold);
    if (auto italic = store.ReadBool(key, kItalicFont)) role.SetItalic(*italic);
  }
}

void TStyleManager::SaveFonts(ISettingsStore& store) {
  for (const TStoredRole& stored : kStoredRoles) {
    const TPangoMindNodeStyleData& role = (this->*stored.role)();
    const std::string key = RoleKey(stored.name);
    store.WriteString(key, kFontName, role.FontName());
    store.WriteString(key, kFontSize, FormatFontSize(role.FontSize()));
    store.WriteBool(key, kBoldFont, role.Bold());
    store.WriteBool(key, kItalicFont, role.Italic());
  }
}

TStyleManagerObserver::TStyleManagerObserver(TStyleManager& manager) : m_manager(&manager) {
  manager.AddObserver(this);
}

// m_manager is null when the manager was destroyed first, and then there is no list to leave.
TStyleManagerObserver::~TStyleManagerObserver() {
  if (m_manager) m_manager->RemoveObserver(this);
}

namespace {

// Null on every thread until SetThreadStyleManager sets it; null means the process-wide manager.
thread_local TStyleManager* t_threadManager = nullptr;

}  // namespace

TStyleManager& ProcessStyleManager() {
  static TStyleManager manager;
  return manager;
}

TStyleManager& StyleManager() {
  return t_threadManager ? *t_threadManager : ProcessStyleManager();
}

TStyleManager* SetThreadStyleManager(TStyleManager* manager) {
  // Answering the previous one lets a caller restore it when its scope ends.
  return std::exchange(t_threadManager, manager);
}

std::string DefaultFontNameForLocale(std::string_view locale) {
  // "language[_territory][.codeset][@modifier]"
  const std::string_view language = locale.substr(0, locale.find_first_of("_.@-"));
  std::string_view territory;
  // The separator must follow the language directly: in "zh.GBK_x" the "_" lies inside the
  // codeset, so there is no territory.
  if (const auto sep = locale.find_first_of("_-"); sep != std::string_view::npos && sep == language.size()) {
    territory = locale.substr(sep + 1);
    territory = territory.substr(0, territory.find_first_of(".@"));
  }
  // Comparison ignores ASCII case, so "ZH-tw" also selects the Taiwan family.
  auto is = [](std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return g_ascii_tolower(x) == g_ascii_tolower(y); });
  };
  if (is(language, "zh")) return is(territory, "TW") ? "Microsoft JhengHei" : "Microsoft Yahei";
  if (is(language, "ja")) return "Meiryo";
  if (is(language, "ko")) return "Batang";
  if (is(language, "hi")) return "Mangal";
  return std::string(kFallbackFontName);
}

std::string ChooseDefaultFontName(std::string_view locale) {
  std::string chosen = DefaultFontNameForLocale(locale);
  // Only a locale-specific family is looked up in the calling thread's measuring context; the
  // fallback is used without a check.
  if (chosen != kFallbackFontName && !TTextMeasureContext::Instance().IsFamilyInstalled(chosen)) {
    chosen = kFallbackFontName;
  }
  return chosen;
}

const std::string& SystemDefaultFontName() {
  // Computed on the first call in the process; later changes to the environment are not seen.
  static const std::string name = ChooseDefaultFontName(EnvironmentLocale());
  return name;
}

}  // namespace mv
