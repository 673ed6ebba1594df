#pragma once
// The small settings interface the engine sees. The desktop program backs it with the user's
// settings file; tests use TMemorySettingsStore. Keys are paths below the program's settings
// root, with "/" between subkeys ("NodeStyles/Topic"); value names are compared as given.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mv {

// The stored boolean encodings: true for "1", "True", "Yes", "Ja", "T", "-1"; false for "0",
// "False", "No", "Nee", "F" (any case); nothing for any other text.
std::optional<bool> ParseStoredBool(std::string_view text);

class ISettingsStore {
 public:
  virtual ~ISettingsStore() = default;
  virtual std::optional<std::string> ReadString(std::string_view key, std::string_view name) const = 0;
  virtual void WriteString(std::string_view key, std::string_view name, std::string_view value) = 0;
  virtual void DeleteValue(std::string_view key, std::string_view name) = 0;
  // Removes the key with all its values and subkeys.
  virtual void DeleteKey(std::string_view key) = 0;
  virtual bool KeyExists(std::string_view key) const = 0;
  // The names of the direct subkeys of key, and of the values stored in key itself, sorted.
  virtual std::vector<std::string> SubKeys(std::string_view key) const = 0;
  virtual std::vector<std::string> ValueNames(std::string_view key) const = 0;

  // Typed helpers with the engine's value encodings ("True"/"False", decimal integers).
  std::optional<int> ReadInteger(std::string_view key, std::string_view name) const;
  std::optional<bool> ReadBool(std::string_view key, std::string_view name) const;
  void WriteInteger(std::string_view key, std::string_view name, int value);
  void WriteBool(std::string_view key, std::string_view name, bool value);
};

// An in-memory store: what tests and command-line tools use.
class TMemorySettingsStore final : public ISettingsStore {
 public:
  std::optional<std::string> ReadString(std::string_view key, std::string_view name) const override;
  void WriteString(std::string_view key, std::string_view name, std::string_view value) override;
  void DeleteValue(std::string_view key, std::string_view name) override;
  void DeleteKey(std::string_view key) override;
  bool KeyExists(std::string_view key) const override;
  std::vector<std::string> SubKeys(std::string_view key) const override;
  std::vector<std::string> ValueNames(std::string_view key) const override;

 private:
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> m_keys;
};

}  // namespace mv
