/*
 * Builds the first-start dialog and runs the start-up language step. The combo box lists every
 * language of AllUILanguages, with the language's enum value stored as item data, and
 * SelectedLanguage reads that data back. The appearance group swaps its picture as the light and
 * dark radio buttons change, and the only button, OK, accepts the dialog. SelectLanguageAtStart
 * either loads a stored language and goes on, or calls the given dialog callback, stores the
 * outcome and asks for a restart.
 */
#include "app/language_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/app_images.h"
#include "base/settings_store.h"
#include "text/localization/translation_manager.h"

namespace mv {

namespace {

QString Tr(const char* key, const char* defaultText) {
  return QString::fromStdString(Translate(key, defaultText));
}

}  // namespace

TLanguageSelectionForm::TLanguageSelectionForm(TUILanguage preselected, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Mapvane Viewer"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(QStringLiteral("Select your Language"), this);
  label->setAlignment(Qt::AlignHCenter);
  layout->addWidget(label);

  m_combo = new QComboBox(this);
  m_combo->setObjectName(QStringLiteral("LanguageCombo"));
  m_combo->setAccessibleName(label->text());
  m_combo->setMaxVisibleItems(24);
  for (TUILanguage language : AllUILanguages()) {
    const std::string_view name = LanguageDisplayName(language);
    m_combo->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
                     static_cast<int>(language));
  }
  m_combo->setCurrentIndex(static_cast<int>(preselected));
  label->setBuddy(m_combo);
  layout->addWidget(m_combo, 0, Qt::AlignHCenter);

  // The appearance choice shows its picture; the dark appearance is not offered yet.
  auto* group = new QGroupBox(Tr("app_appearance_title", "Appearance"), this);
  auto* groupLayout = new QVBoxLayout(group);
  auto* light = new QRadioButton(Tr("app_appearance_light", "Light Mode"), group);
  auto* dark = new QRadioButton(Tr("app_appearance_dark", "Dark Mode"), group);
  light->setChecked(true);
  dark->setEnabled(false);
  m_picture = new QLabel(group);
  m_picture->setPixmap(TMVImagesDM::ResourcePixmap("ui_mode_light_png"));
  groupLayout->addWidget(light);
  groupLayout->addWidget(dark);
  groupLayout->addWidget(m_picture);
  // The two buttons are exclusive within the group, so the light button's toggled signal covers
  // both states: off means dark is checked.
  connect(light, &QRadioButton::toggled, this, [this](bool on) {
    m_picture->setPixmap(TMVImagesDM::ResourcePixmap(on ? "ui_mode_light_png" : "ui_mode_dark_png"));
  });
  layout->addWidget(group);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  buttons->setCenterButtons(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  // SetFixedSize holds the dialog at its layout's size hint, so it cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

TUILanguage TLanguageSelectionForm::SelectedLanguage() const {
  return static_cast<TUILanguage>(m_combo->currentData().toInt());
}

TLanguageStart SelectLanguageAtStart(ISettingsStore& store,
                                     const std::function<std::optional<TUILanguage>(TUILanguage)>& runDialog) {
  TTranslationManager& manager = TTranslationManager::Instance();
  // A stored setting is applied and no dialog is shown.
  if (manager.HasLanguageSetting(store)) {
    manager.LoadLanguageSetting(store);
    return TLanguageStart::Continue;
  }
  // The manager's current language is the preselection. When the dialog answers nothing that
  // language stays as it is, and it is saved either way.
  if (const auto chosen = runDialog(manager.Language())) manager.SetLanguage(*chosen);
  manager.SaveLanguageSetting(store);
  return TLanguageStart::Restart;
}

}  // namespace mv
