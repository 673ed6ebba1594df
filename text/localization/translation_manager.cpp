#include "text/localization/translation_manager.h"

#include <glib.h>

#include <array>
#include <memory>

#include "embedded_resources.h"

namespace mv {
namespace {

void AppendCodePoint(std::string& out, gunichar c) {
  char buf[6];
  const int n = g_unichar_to_utf8(c, buf);
  out.append(buf, static_cast<std::size_t>(n));
}

std::string DecodeUtf8(std::string_view bytes) {
  if (g_utf8_validate(bytes.data(), static_cast<gssize>(bytes.size()), nullptr)) return std::string(bytes);
  std::unique_ptr<gchar, decltype(&g_free)> valid(g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size())),
                                                  &g_free);
  return std::string(valid.get());
}

std::string DecodeUtf16Le(std::string_view bytes) {
  const std::size_t units = bytes.size() / 2;  // a trailing odd byte is not a character
  auto unit = [&](std::size_t i) {
    return static_cast<gunichar>(static_cast<unsigned char>(bytes[2 * i]) |
                                 (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  };
  std::string out;
  out.reserve(units * 3 / 2 + 1);
  for (std::size_t i = 0; i < units; ++i) {
    const gunichar u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
      AppendCodePoint(out, 0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      AppendCodePoint(out, 0xFFFD);
    } else {
      AppendCodePoint(out, u);
    }
  }
  return out;
}

// Windows-1252: 0x80-0x9F differ from Latin-1; the five unassigned bytes map to the C1 control
// of the same value, as Windows does.
std::string DecodeWindows1252(std::string_view bytes) {
  static constexpr std::array<gunichar, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                     0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  std::string out;
  out.reserve(bytes.size());
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80)
      out.push_back(ch);
    else
      AppendCodePoint(out, b < 0xA0 ? kHigh[b - 0x80] : b);
  }
  return out;
}

bool StartsWithBytes(std::string_view bytes, std::string_view prefix) {
  return bytes.substr(0, prefix.size()) == prefix;
}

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
  using namespace std::string_view_literals;
  if (StartsWithBytes(bytes, "\xEF\xBB\xBF"sv)) return DecodeUtf8(bytes.substr(3));
  if (StartsWithBytes(bytes, "\xFF\xFE\x00\x00"sv)) throw EUnsupportedTableEncoding();  // UTF-32 LE
  if (StartsWithBytes(bytes, "\xFF\xFE"sv)) return DecodeUtf16Le(bytes.substr(2));
  if (StartsWithBytes(bytes, "\xFE\xFF"sv)) throw EUnsupportedTableEncoding();          // UTF-16 BE
  if (StartsWithBytes(bytes, "\x00\x00\xFE\xFF"sv)) throw EUnsupportedTableEncoding();  // UTF-32 BE
  return DecodeWindows1252(bytes);
}

std::string UnescapeTranslation(std::string_view text) {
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
      case 'r':
        out.push_back('\r');
        break;
      case 't':
      case 'v':
        out.push_back('\t');
        break;
      case '0':
        break;
      default: {
        // The escaped character goes with the backslash, all of its bytes.
        const auto lead = static_cast<unsigned char>(text[i]);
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
  std::string hint = "@";
  hint += StripHotkey(title);
  hint += '|';
  hint += text;
  return hint;
}

std::string WithEllipsis(std::string_view text) {
  std::string out(text);
  if (!text.ends_with(kEllipsis)) out += kEllipsis;
  return out;
}

TTranslationManager::TTranslationManager() : TTranslationManager(SystemDefaultLanguage()) {}

TTranslationManager::TTranslationManager(TUILanguage language, TTableLookup lookup)
    : m_language(language), m_lookup(std::move(lookup)) {
  if (!m_lookup) m_lookup = [](std::string_view name) { return FindResource(name); };
}

TTranslationManager& TTranslationManager::Instance() {
  static TTranslationManager manager;
  return manager;
}

void TTranslationManager::SetLanguage(TUILanguage language) {
  if (language == m_language && !m_list.Empty()) return;
  m_language = language;
  m_list.Clear();
  const std::string_view name = LanguageResourceName(language);
  const auto bytes = m_lookup(name);
  if (!bytes) throw ETableResourceNotFound(name);
  ParseTranslationTable(DecodeTranslationTable(*bytes), m_list);
}

std::string TTranslationManager::Translate(std::string_view key, std::string_view defaultText) const {
  const TTranslationItem* item = m_list.Find(key);
  return RewritePositionalPlaceholders(
      UnescapeTranslation(item != nullptr ? std::string_view(item->value) : defaultText));
}

void TTranslationManager::LoadLanguageSetting(ISettingsStore& store, std::string_view base) {
  const std::string key = SettingsKey(base);
  TUILanguage language = m_language;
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

std::string Translate(std::string_view key, std::string_view defaultText) {
  return TTranslationManager::Instance().Translate(key, defaultText);
}

}  // namespace mv
