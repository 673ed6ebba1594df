#pragma once
// Looks up every user-visible text by key in the string table of the current language, with the
// English default written by the caller next to the key.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/exceptions.h"
#include "base/settings_store.h"
#include "text/core/text_files.h"
#include "text/localization/translation_list.h"
#include "text/localization/ui_language.h"

namespace mv {

// A table whose byte-order mark names an encoding that is not decoded (UTF-16 BE, UTF-32): the
// error of reading any text file.
using EUnsupportedTableEncoding = EUnsupportedTextEncoding;

// The string table of a language is not among the program's resources.
class ETableResourceNotFound : public EOWToolsException {
 public:
  explicit ETableResourceNotFound(std::string_view name)
      : EOWToolsException("Resource " + std::string(name) + " not found") {}
};

// Where the language setting lives: the subkey below the settings base, and its value name.
inline constexpr std::string_view kLanguageSettingsKey = "UILanguage";
inline constexpr std::string_view kLanguageSettingsValue = "Language";

// Finds the bytes of a table resource by its name; the default is the embedded resources.
using TTableLookup = std::function<std::optional<std::string_view>(std::string_view name)>;

class TTranslationManager {
 public:
  // Language from the system locale, no table loaded yet.
  TTranslationManager();
  explicit TTranslationManager(TUILanguage language, TTableLookup lookup = {});

  // The one manager of the process, created on first use.
  static TTranslationManager& Instance();

  TUILanguage Language() const { return m_language; }
  const TTranslationList& Items() const { return m_list; }

  // Loads the table of the language unless it is the current one and already loaded. Raises
  // ETableResourceNotFound or EUnsupportedTableEncoding; the language is switched even then and
  // the table stays empty.
  void SetLanguage(TUILanguage language);

  // The table's value for the key, or the default when the key is missing, with escapes resolved
  // and positional placeholders rewritten to indexed ones.
  std::string Translate(std::string_view key, std::string_view defaultText) const;

  // The setting lives in the value "Language" of the subkey "UILanguage" below base (a settings
  // path with "/" between subkeys; empty for the settings root).
  // Applies the stored language (an unknown name keeps the current language and stays stored;
  // a missing value is written with the current language), then loads its table.
  void LoadLanguageSetting(ISettingsStore& store, std::string_view base = {});
  void SaveLanguageSetting(ISettingsStore& store, std::string_view base = {}) const;
  bool HasLanguageSetting(const ISettingsStore& store, std::string_view base = {}) const;

 private:
  TTranslationList m_list;
  TUILanguage m_language;
  TTableLookup m_lookup;
};

// The process-wide lookup every window uses.
std::string Translate(std::string_view key, std::string_view defaultText);

// Decodes table bytes as every text file is read (DecodeText): by their byte-order mark, UTF-8
// and UTF-16 LE (invalid sequences become U+FFFD), UTF-16 BE and UTF-32 raise
// EUnsupportedTableEncoding; bytes without a mark are UTF-8 when valid, else Windows-1252 (the
// code page the tables were once written in).
std::string DecodeTranslationTable(std::string_view bytes);

// Resolves backslash escapes: \" \' \\ as the character, \n and \r as a carriage return (the
// program's line break), \t and \v as a tab, \0 as nothing; any other escaped character and a
// trailing backslash are dropped.
std::string UnescapeTranslation(std::string_view text);

// Rewrites the positional placeholders "%1$" to "%5$" to the indexed forms "%0:" to "%4:".
std::string RewritePositionalPlaceholders(std::string_view text);

// The caption without accelerator markers: a single "&" is removed, "&&" becomes "&".
std::string StripHotkey(std::string_view caption);

// The hint "@title|text" with the title stripped of accelerator markers.
std::string MakeHint(std::string_view title, std::string_view text);

// The text with "…" appended unless it already ends with it.
std::string WithEllipsis(std::string_view text);

}  // namespace mv
