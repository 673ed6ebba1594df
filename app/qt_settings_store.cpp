/*
 * Adapts QSettings to the settings interface by prefixing every key with kSettingsVersionGroup, so
 * all data lives under one top-level group. Values are written and read as text. The group queries
 * enter a group with beginGroup, read its children and leave with endGroup on the one QSettings
 * object, so each must end its group before returning or later paths would resolve inside it. The
 * destructor syncs so pending writes reach the file.
 */
#include "app/qt_settings_store.h"

#include <algorithm>

namespace mv {

namespace {

// An empty key names the version group itself; a key "A/B" becomes the version group followed by
// "/A/B".
QString Path(std::string_view key) {
  QString path = QString::fromLatin1(kSettingsVersionGroup);
  if (!key.empty()) path += QLatin1Char('/') + QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
  return path;
}

QString ValuePath(std::string_view key, std::string_view name) {
  return Path(key) + QLatin1Char('/') + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// Sorts by the UTF-8 bytes, so callers get a stable order whatever order QSettings reports.
std::vector<std::string> Sorted(const QStringList& list) {
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(list.size()));
  for (const QString& s : list) names.push_back(s.toStdString());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TQtSettingsStore::TQtSettingsStore()
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                             QString::fromLatin1(kSettingsOrganization),
                                             QString::fromLatin1(kSettingsApplication))) {}

TQtSettingsStore::TQtSettingsStore(const QString& iniFile)
    : m_settings(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

TQtSettingsStore::~TQtSettingsStore() { m_settings->sync(); }

// A missing value and a value that cannot become text both read as absent.
std::optional<std::string> TQtSettingsStore::ReadString(std::string_view key, std::string_view name) const {
  const QVariant value = m_settings->value(ValuePath(key, name));
  if (!value.isValid()) return std::nullopt;
  // A list or map written by hand into the file is no value of ours.
  if (!value.canConvert<QString>()) return std::nullopt;
  return value.toString().toStdString();
}

void TQtSettingsStore::WriteString(std::string_view key, std::string_view name, std::string_view value) {
  m_settings->setValue(ValuePath(key, name),
                       QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
}

void TQtSettingsStore::DeleteValue(std::string_view key, std::string_view name) {
  // remove() of a path also takes a group of that name: only remove a plain value.
  if (m_settings->contains(ValuePath(key, name))) m_settings->remove(ValuePath(key, name));
}

// Removes the group together with every value and subgroup below it; an empty key clears
// everything under the version group.
void TQtSettingsStore::DeleteKey(std::string_view key) { m_settings->remove(Path(key)); }

// A group that is named in the file but holds no values and no subgroups counts as missing.
bool TQtSettingsStore::KeyExists(std::string_view key) const {
  m_settings->beginGroup(Path(key));
  const bool exists = !m_settings->childKeys().isEmpty() || !m_settings->childGroups().isEmpty();
  m_settings->endGroup();
  return exists;
}

std::vector<std::string> TQtSettingsStore::SubKeys(std::string_view key) const {
  m_settings->beginGroup(Path(key));
  std::vector<std::string> names = Sorted(m_settings->childGroups());
  m_settings->endGroup();
  return names;
}

std::vector<std::string> TQtSettingsStore::ValueNames(std::string_view key) const {
  m_settings->beginGroup(Path(key));
  std::vector<std::string> names = Sorted(m_settings->childKeys());
  m_settings->endGroup();
  return names;
}

}  // namespace mv
