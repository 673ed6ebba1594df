/*
 * Maps each user-interface language to its stored value name, table resource name and display name
 * through one table indexed by the enum value, and picks a default language from a system locale.
 * A locale name is split into language and territory, matched to a Windows primary language id,
 * and then sent through the same switch that maps Windows ids, so both ways of choosing agree.
 * Input that matches nothing yields English.
 */
#include "text/localization/ui_language.h"

#include <cstdlib>
#include <string>

#include "base/ascii_text.h"

namespace mv {
namespace {

// One row per language; a row's position in kLanguages is the enum value it describes.
struct LanguageInfo {
  std::string_view valueName;
  std::string_view resourceName;
  std::string_view displayName;
};

// Info and LanguageFromValueName convert between row index and TUILanguage by a plain cast, so
// reordering rows or enumerators silently swaps names between languages.
constexpr std::array<LanguageInfo, kUILanguageCount> kLanguages = {{
    {"lanEN", "EN_STRINGS", "English"},
    {"lanDE", "DE_STRINGS", "Deutsch"},
    {"lanES", "ES_STRINGS", "Español"},
    {"lanFR", "FR_STRINGS", "Français"},
    {"lanIT", "IT_STRINGS", "Italiano"},
    {"lanJA", "JA_STRINGS", "Japanese"},
    {"lanKO", "KO_STRINGS", "Korean"},
    {"lanNL", "NL_STRINGS", "Nederlands"},
    {"lanPT", "PT_STRINGS", "Português"},
    {"lanRU", "RU_STRINGS", "русский"},
    {"lanTH", "TH_STRINGS", "ไทย"},
    {"lanTR", "TR_STRINGS", "Türkçe"},
    {"lanZH_HANS", "ZH_HANS_STRINGS", "简体中文"},
    {"lanZH_HANT", "ZH_HANT_STRINGS", "繁體中文"},
}};

// A value outside the table, such as one cast from a stray byte, falls back to the English row
// instead of indexing past the array.
const LanguageInfo& Info(TUILanguage language) {
  const auto index = static_cast<std::size_t>(language);
  return index < kLanguages.size() ? kLanguages[index] : kLanguages[0];
}

// Windows primary language ids of the languages that have a table.
constexpr int kLangChinese = 4;
// Only the traditional value is tested in LanguageFromLangId; any other Chinese sublanguage, e.g.
// 3, gives the simplified table.
constexpr int kSubLangChineseTraditional = 1;
constexpr int kSubLangChineseSimplified = 2;

struct LocaleLanguage {
  std::string_view code;  // ISO 639-1
  int primary;
};

// Lists only languages that have a table other than English, because a locale that matches no
// entry already ends as English; each primary id must equal a case label in LanguageFromLangId.
constexpr std::array<LocaleLanguage, 12> kLocaleLanguages = {{
    {"zh", kLangChinese},
    {"de", 7},
    {"es", 10},
    {"fr", 12},
    {"it", 16},
    {"ja", 17},
    {"ko", 18},
    {"nl", 19},
    {"pt", 22},
    {"ru", 25},
    {"th", 30},
    {"tr", 31},
}};

}  // namespace

// Built once on first call (function-local static), holding every enum value from 0 up to
// kUILanguageCount - 1 in ascending order.
const std::array<TUILanguage, kUILanguageCount>& AllUILanguages() {
  static const std::array<TUILanguage, kUILanguageCount> all = [] {
    std::array<TUILanguage, kUILanguageCount> a{};
    for (int i = 0; i < kUILanguageCount; ++i) a[static_cast<std::size_t>(i)] = static_cast<TUILanguage>(i);
    return a;
  }();
  return all;
}

std::string_view LanguageDisplayName(TUILanguage language) {
  return Info(language).displayName;
}
std::string_view LanguageResourceName(TUILanguage language) {
  return Info(language).resourceName;
}
std::string_view LanguageValueName(TUILanguage language) {
  return Info(language).valueName;
}

// Linear search that returns the first row whose value name matches.
std::optional<TUILanguage> LanguageFromValueName(std::string_view name) {
  for (std::size_t i = 0; i < kLanguages.size(); ++i)
    if (AsciiSameText(kLanguages[i].valueName, name)) return static_cast<TUILanguage>(i);
  return std::nullopt;
}

TUILanguage LanguageFromLangId(int primary, int sublanguage) {
  switch (primary) {
    case kLangChinese:
      return sublanguage == kSubLangChineseTraditional ? TUILanguage::lanZH_HANT : TUILanguage::lanZH_HANS;
    case 7:
      return TUILanguage::lanDE;
    case 10:
      return TUILanguage::lanES;
    case 12:
      return TUILanguage::lanFR;
    case 16:
      return TUILanguage::lanIT;
    case 17:
      return TUILanguage::lanJA;
    case 18:
      return TUILanguage::lanKO;
    case 19:
      return TUILanguage::lanNL;
    case 22:
      return TUILanguage::lanPT;
    case 25:
      return TUILanguage::lanRU;
    case 30:
      return TUILanguage::lanTH;
    case 31:
      return TUILanguage::lanTR;
    default:
      return TUILanguage::lanEN;
  }
}

TUILanguage LanguageFromLocaleName(std::string_view locale) {
  // language[_territory][.codeset][@modifier]; some systems write "-" between language and territory.
  const std::size_t langEnd = locale.find_first_of("_-.@");
  const std::string_view language = locale.substr(0, langEnd);
  std::string_view territory;
  if (langEnd != std::string_view::npos && (locale[langEnd] == '_' || locale[langEnd] == '-')) {
    territory = locale.substr(langEnd + 1);
    territory = territory.substr(0, territory.find_first_of(".@"));
  }
  for (const auto& entry : kLocaleLanguages) {
    if (!AsciiSameText(entry.code, language)) continue;
    // Other languages have no sublanguage rule, so 0 is passed and ignored.
    if (entry.primary != kLangChinese) return LanguageFromLangId(entry.primary, 0);
    // Only Taiwan gets the traditional table, as the Windows sublanguage rule gives it.
    const bool traditional = AsciiSameText(territory, "TW");
    return LanguageFromLangId(kLangChinese, traditional ? kSubLangChineseTraditional : kSubLangChineseSimplified);
  }
  return TUILanguage::lanEN;
}

std::string SystemMessagesLocale() {
  // A variable that is set but empty is skipped, so LC_ALL="" falls through to LC_MESSAGES.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  // With none set, the empty name matches no code and SystemDefaultLanguage yields English.
  return {};
}

TUILanguage SystemDefaultLanguage() {
  return LanguageFromLocaleName(SystemMessagesLocale());
}

}  // namespace mv
