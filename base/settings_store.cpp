/*
 * Builds the typed helpers of ISettingsStore on its string virtuals, parses stored booleans, and
 * implements TMemorySettingsStore. The store maps each full key path to a map of value names to
 * texts. A key gets an entry on its first write and keeps it when its values are deleted. Subkeys
 * exist only as stored paths that begin with the key followed by "/", which is how KeyExists,
 * DeleteKey and SubKeys find them.
 */
#include "settings_store.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace mv {

std::optional<int> ISettingsStore::ReadInteger(std::string_view key, std::string_view name) const {
  auto s = ReadString(key, name);
  if (!s) return std::nullopt;
  int value = 0;
  auto [ptr, ec] = std::from_chars(s->data(), s->data() + s->size(), value);
  // The whole text must be a decimal int: "12" reads 12, while "12 ", "+5", "0x1F" or an
  // out-of-range number read as nothing rather than as a partial value.
  if (ec != std::errc() || ptr != s->data() + s->size()) return std::nullopt;
  return value;
}

std::optional<bool> ParseStoredBool(std::string_view text) {
  auto is = [&](std::string_view word) {
    if (word.size() != text.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(word[i])))
        return false;
    return true;
  };
  // An empty text matches no word and gives nullopt.
  for (std::string_view t : {"1", "True", "Yes", "Ja", "T", "-1"})
    if (is(t)) return true;
  for (std::string_view f : {"0", "False", "No", "Nee", "F"})
    if (is(f)) return false;
  return std::nullopt;
}

std::optional<bool> ISettingsStore::ReadBool(std::string_view key, std::string_view name) const {
  auto s = ReadString(key, name);
  if (!s) return std::nullopt;
  return ParseStoredBool(*s);
}

void ISettingsStore::WriteInteger(std::string_view key, std::string_view name, int value) {
  WriteString(key, name, std::to_string(value));
}

void ISettingsStore::WriteBool(std::string_view key, std::string_view name, bool value) {
  WriteString(key, name, value ? "True" : "False");
}

std::optional<std::string> TMemorySettingsStore::ReadString(std::string_view key, std::string_view name) const {
  auto k = m_keys.find(key);
  if (k == m_keys.end()) return std::nullopt;
  auto v = k->second.find(name);
  if (v == k->second.end()) return std::nullopt;
  return v->second;
}

void TMemorySettingsStore::WriteString(std::string_view key, std::string_view name, std::string_view value) {
  auto k = m_keys.find(key);
  // Creates the key on its first write; insert_or_assign then overwrites any value already stored
  // under that name.
  if (k == m_keys.end()) k = m_keys.emplace(std::string(key), std::map<std::string, std::string, std::less<>>()).first;
  k->second.insert_or_assign(std::string(name), std::string(value));
}

void TMemorySettingsStore::DeleteValue(std::string_view key, std::string_view name) {
  auto k = m_keys.find(key);
  if (k == m_keys.end()) return;
  auto v = k->second.find(name);
  if (v != k->second.end()) k->second.erase(v);
}

void TMemorySettingsStore::DeleteKey(std::string_view key) {
  // The "/" keeps siblings apart: deleting "Node" removes "Node" and "Node/Topic" but not
  // "NodeStyles". Erase returns the next iterator, so the loop advances by hand only when nothing
  // was erased.
  const std::string prefix = std::string(key) + "/";
  for (auto it = m_keys.begin(); it != m_keys.end();) {
    if (it->first == key || it->first.starts_with(prefix))
      it = m_keys.erase(it);
    else
      ++it;
  }
}

bool TMemorySettingsStore::KeyExists(std::string_view key) const {
  const std::string prefix = std::string(key) + "/";
  for (const auto& [k, values] : m_keys)
    if (k == key || k.starts_with(prefix)) return true;
  return false;
}

std::vector<std::string> TMemorySettingsStore::SubKeys(std::string_view key) const {
  // With an empty key, every stored path contributes its first segment.
  const std::string prefix = key.empty() ? std::string() : std::string(key) + "/";
  std::vector<std::string> names;
  for (const auto& [k, values] : m_keys) {
    if (!k.starts_with(prefix) || k.size() == prefix.size()) continue;
    // Keeps only the first segment after the prefix: with the keys "A/B/C" and "A/D", SubKeys("A")
    // yields B and D. When find returns npos, substr takes the rest of the path.
    names.push_back(k.substr(prefix.size(), k.find('/', prefix.size()) - prefix.size()));
  }
  // Several deeper keys can share a first segment, so sorting followed by unique drops the
  // repeats.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::vector<std::string> TMemorySettingsStore::ValueNames(std::string_view key) const {
  std::vector<std::string> names;
  if (auto k = m_keys.find(key); k != m_keys.end())
    for (const auto& [name, value] : k->second) names.push_back(name);
  return names;
}

}  // namespace mv
