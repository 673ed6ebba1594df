#pragma once
// The user-interface languages, their table resources, display names and stored names, and the
// choice of the default language from the system locale.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mv {

enum class TUILanguage : std::uint8_t {
  lanEN,
  lanDE,
  lanES,
  lanFR,
  lanIT,
  lanJA,
  lanKO,
  lanNL,
  lanPT,
  lanRU,
  lanTH,
  lanTR,
  lanZH_HANS,
  lanZH_HANT,
};

inline constexpr int kUILanguageCount = 14;

// Every language in value order (the order of the language list in the first-start dialog).
const std::array<TUILanguage, kUILanguageCount>& AllUILanguages();

// The name shown in the language list ("Deutsch").
std::string_view LanguageDisplayName(TUILanguage language);
// The resource name of the language's string table ("DE_STRINGS").
std::string_view LanguageResourceName(TUILanguage language);
// The value name, which is also the stored form of the setting ("lanDE").
std::string_view LanguageValueName(TUILanguage language);
// The language whose value name equals the text, ignoring ASCII case; nothing for unknown names.
std::optional<TUILanguage> LanguageFromValueName(std::string_view name);

// Default language from a system locale given as primary and secondary language identifiers
// (the numbering of the Windows language ids: 4 Chinese, 7 German, ...; sublanguage 1 of Chinese
// is the traditional script of Taiwan).
TUILanguage LanguageFromLangId(int primary, int sublanguage);

// Default language from a POSIX locale name ("de_DE.UTF-8", "zh_TW", "C"). As with the Windows
// sublanguages, only Chinese of Taiwan uses the traditional script; every other Chinese (Hong Kong
// and Macau too) the simplified one.
TUILanguage LanguageFromLocaleName(std::string_view locale);

// The locale that decides messages: the first non-empty of LC_ALL, LC_MESSAGES and LANG.
std::string SystemMessagesLocale();

// LanguageFromLocaleName(SystemMessagesLocale()).
TUILanguage SystemDefaultLanguage();

}  // namespace mv
