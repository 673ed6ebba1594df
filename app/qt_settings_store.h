#pragma once
// The user's settings file behind the engine's settings interface: QSettings of the organization
// "Orbwright" and the application "MapvaneViewer", every key below the group "1.0". Keys are
// settings paths with "/" between subkeys; values are stored as text.
#include <QSettings>
#include <memory>

#include "base/settings_store.h"

namespace mv {

inline constexpr const char* kSettingsOrganization = "Orbwright";
inline constexpr const char* kSettingsApplication = "MapvaneViewer";
inline constexpr const char* kSettingsVersionGroup = "1.0";

class TQtSettingsStore final : public ISettingsStore {
 public:
  // The user's settings of the program.
  TQtSettingsStore();
  // Settings kept in the given INI file (tests).
  explicit TQtSettingsStore(const QString& iniFile);
  ~TQtSettingsStore() override;

  std::optional<std::string> ReadString(std::string_view key, std::string_view name) const override;
  void WriteString(std::string_view key, std::string_view name, std::string_view value) override;
  void DeleteValue(std::string_view key, std::string_view name) override;
  void DeleteKey(std::string_view key) override;
  bool KeyExists(std::string_view key) const override;
  std::vector<std::string> SubKeys(std::string_view key) const override;
  std::vector<std::string> ValueNames(std::string_view key) const override;

  // Writes what is pending to the file.
  void Sync() { m_settings->sync(); }

 private:
  std::unique_ptr<QSettings> m_settings;
};

}  // namespace mv
