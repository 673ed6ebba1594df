/*
 * Loads the string table of one UI language through a lookup function, parses it into a
 * TTranslationList and answers key lookups. Translate unescapes either the found value or the
 * default text and rewrites positional placeholders. The settings helpers read and write the
 * chosen language under a key built from a base path. A function-local static instance serves the
 * free Translate function. Small helpers strip hotkey markers, build hints and append an ellipsis.
 */
#include "text/localization/translation_manager.h"

#include <array>
#include <utility>

#include "embedded_resources.h"

namespace mv {
namespace {

std::string SettingsKey(std::string_view base) {
  while (!base.empty() && base.back() == '/') base.remove_suffix(1);
  if (base.empty()) return std::string(kLanguageSettingsKey);
  std::string key(base);
  key += '/';
  key += kLanguageSettingsKey;
  return key;
}

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026

}  // namespace

std::string DecodeTranslationTable(std::string_view bytes) {
  return DecodeText(bytes);
}

std::string UnescapeTranslation(std::string_view text) {
  // Without a backslash there is nothing to unescape, so the text is copied unchanged.
  if (text.find('\\') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out.push_back(text[i]);
      continue;
    }
    if (++i == text.size()) break;  // a trailing backslash is dropped
    switch (text[i]) {
      case '"':
      case '\'':
      case '\\':
        out.push_back(text[i]);
        break;
      case 'n':
      // Both \n and \r produce a single CR.
      case 'r':
        out.push_back('\r');
        break;
      case 't':
      case 'v':
        out.push_back('\t');
        break;
      // "\0" produces nothing.
      case '0':
        break;
      default: {
        // The escaped character goes with the backslash, all of its bytes.
        const auto lead = static_cast<unsigned char>(text[i]);
        // The length comes from the lead byte. A stray continuation byte (0x80 to 0xBF) counts as
        // one byte.
        std::size_t len = 1;
        if (lead >= 0xF0)
          len = 4;
        else if (lead >= 0xE0)
          len = 3;
        else if (lead >= 0xC0)
          len = 2;
        std::size_t j = 1;
        while (j < len && i + j < text.size() && (static_cast<unsigned char>(text[i + j]) & 0xC0) == 0x80) ++j;
        i += j - 1;
        break;
      }
    }
  }
  return out;
}

std::string RewritePositionalPlaceholders(std::string_view text) {
  std::string out(text);
  if (out.find('$') == std::string::npos) return out;
  // Turns the 1-based forms into 0-based ones, so "%2$s" becomes "%1:s". Only indices 1 to 5 are
  // handled.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kForms = {{
      {"%1$", "%0:"},
      {"%2$", "%1:"},
      {"%3$", "%2:"},
      {"%4$", "%3:"},
      {"%5$", "%4:"},
  }};
  // Both forms have the same length, so each pass rewrites in place.
  for (const auto& [from, to] : kForms)
    for (std::size_t pos = out.find(from); pos != std::string::npos; pos = out.find(from, pos + to.size()))
      out.replace(pos, from.size(), to);
  return out;
}

std::string StripHotkey(std::string_view caption) {
  std::string out;
  out.reserve(caption.size());
  // A lone '&' is dropped and "&&" yields one '&': "Save &As && Close" becomes "Save As & Close".
  // A trailing lone '&' is dropped too.
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&') {
      out.push_back(caption[i]);
    } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
      out.push_back('&');
      ++i;
    }
  }
  return out;
}

std::string MakeHint(std::string_view title, std::string_view text) {
  // Example: MakeHint("&Open", "Opens") gives "@Open|Opens". The text itself keeps its '&'
  // characters.
  std::string hint = "@";
  hint += StripHotkey(title);
  hint += '|';
  hint += text;
  return hint;
}

std::string WithEllipsis(std::string_view text) {
  std::string out(text);
  // Only the single U+2026 character counts. Three full stops at the end still get one appended.
  if (!text.ends_with(kEllipsis)) out += kEllipsis;
  return out;
}

TTranslationManager::TTranslationManager() : TTranslationManager(SystemDefaultLanguage()) {}

TTranslationManager::TTranslationManager(TUILanguage language, TTableLookup lookup)
    : m_language(language), m_lookup(std::move(lookup)) {
  // With no lookup given, tables come from FindResource.
  if (!m_lookup) m_lookup = [](std::string_view name) { return FindResource(name); };
}

TTranslationManager& TTranslationManager::Instance() {
  static TTranslationManager manager;
  return manager;
}

void TTranslationManager::SetLanguage(TUILanguage language) {
  // The reload is skipped only when the language is unchanged and the list holds items, so a table
  // that parses to nothing is looked up again on every call.
  if (language == m_language && !m_list.Empty()) return;
  m_language = language;
  // The language and the empty list are set before the lookup, so when the lookup throws, the
  // manager keeps the new language with no entries.
  m_list.Clear();
  const std::string_view name = LanguageResourceName(language);
  const auto bytes = m_lookup(name);
  if (!bytes) throw ETableResourceNotFound(name);
  ParseTranslationTable(DecodeTranslationTable(*bytes), m_list);
}

std::string TTranslationManager::Translate(std::string_view key, std::string_view defaultText) const {
  const TTranslationItem* item = m_list.Find(key);
  // A missing key still sends defaultText through unescaping and placeholder rewriting.
  return RewritePositionalPlaceholders(
      UnescapeTranslation(item != nullptr ? std::string_view(item->value) : defaultText));
}

void TTranslationManager::LoadLanguageSetting(ISettingsStore& store, std::string_view base) {
  const std::string key = SettingsKey(base);
  TUILanguage language = m_language;
  // A stored value that names no known language keeps the current one. A missing value is written
  // from the current language before loading.
  if (const auto stored = store.ReadString(key, kLanguageSettingsValue)) {
    if (const auto known = LanguageFromValueName(*stored)) language = *known;
  } else {
    store.WriteString(key, kLanguageSettingsValue, LanguageValueName(m_language));
  }
  SetLanguage(language);
}

void TTranslationManager::SaveLanguageSetting(ISettingsStore& store, std::string_view base) const {
  store.WriteString(SettingsKey(base), kLanguageSettingsValue, LanguageValueName(m_language));
}

bool TTranslationManager::HasLanguageSetting(const ISettingsStore& store, std::string_view base) const {
  return store.ReadString(SettingsKey(base), kLanguageSettingsValue).has_value();
}

// Always answers through the shared instance, so that instance's SetLanguage decides the table
// used.
std::string Translate(std::string_view key, std::string_view defaultText) {
  return TTranslationManager::Instance().Translate(key, defaultText);
}

}  // namespace mv
