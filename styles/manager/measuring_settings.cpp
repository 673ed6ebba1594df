/*
 * Snapshots the calling thread's text-role fonts and markdown filtering switch, and installs such
 * a snapshot on another thread for the life of a scope. Capture and the scope constructor both
 * walk kRoles, so roles[i] always pairs with the same style-manager getter in both directions.
 */
#include "styles/manager/measuring_settings.h"

#include "base/update_scope.h"
#include "styles/manager/style_manager.h"

namespace mv {
namespace {

using TRoleGetter = TPangoMindNodeStyleData& (TStyleManager::*)() noexcept;

// In the order of TMeasuringSettings::roles.
constexpr std::array<TRoleGetter, 6> kRoles = {&TStyleManager::LabelData,      &TStyleManager::CentralThemeData,
                                               &TStyleManager::MainBranchData, &TStyleManager::SubBranchData,
                                               &TStyleManager::TextData,       &TStyleManager::OutlineData};

}  // namespace

TMeasuringSettings TMeasuringSettings::Capture() {
  TStyleManager& manager = StyleManager();
  TMeasuringSettings settings;
  settings.defaultFontName = manager.DefaultFontName();
  // Index i into roles and kRoles must match; reordering kRoles alone would swap role fonts on
  // restore.
  for (std::size_t i = 0; i < kRoles.size(); ++i) {
    const TPangoMindNodeStyleData& role = (manager.*kRoles[i])();
    settings.roles[i] = {role.FontName(), role.FontSize(), role.Font().style, role.DefaultBorderWidth()};
  }
  settings.markdownFiltering = TMarkDownProperties::Instance().MarkDownFilteringEnabled();
  return settings;
}

// Builds a private manager, fills its roles from the copy, and only then makes it the thread's
// manager, keeping the previous one for the destructor.
TMeasuringSettingsScope::TMeasuringSettingsScope(const TMeasuringSettings& settings)
    : m_manager(std::make_unique<TStyleManager>(settings.defaultFontName)),
      m_previous(nullptr),
      m_markdown(settings.markdownFiltering) {
  for (std::size_t i = 0; i < kRoles.size(); ++i) {
    const TMeasuringSettings::TRole& values = settings.roles[i];
    TPangoMindNodeStyleData& role = ((*m_manager).*kRoles[i])();
    // The bracket lets the role rebuild its font once when it ends, not after each setter.
    TUpdateScope scope(role);
    role.SetFontName(values.fontName);
    role.SetFontSize(values.fontSize);
    role.SetFontStyle(values.style);
    role.SetDefaultBorderWidth(values.defaultBorderWidth);
  }
  m_previous = SetThreadStyleManager(m_manager.get());
}

// Puts back the manager that was current before, so nested scopes must end in reverse order.
TMeasuringSettingsScope::~TMeasuringSettingsScope() { SetThreadStyleManager(m_previous); }

}  // namespace mv
