#pragma once
// The first-start dialog that lets the user choose the language of the program, and the start-up
// step around it: with a stored language the program goes on; without one the dialog is shown,
// the choice is stored and the program starts itself again.
#include <QDialog>
#include <functional>

#include "text/localization/ui_language.h"

class QComboBox;
class QLabel;
class QRadioButton;

namespace mv {

class ISettingsStore;

class TLanguageSelectionForm : public QDialog {
  Q_OBJECT

 public:
  explicit TLanguageSelectionForm(TUILanguage preselected, QWidget* parent = nullptr);
  TUILanguage SelectedLanguage() const;
  QComboBox* LanguageCombo() const { return m_combo; }

 private:
  QComboBox* m_combo = nullptr;
  QLabel* m_picture = nullptr;
};

enum class TLanguageStart : std::uint8_t {
  Continue,  // a language was stored and applied: the program goes on
  Restart,   // the language was chosen and stored: the program starts again and this one ends
};

// Applies the stored language, or asks for one: runDialog shows the dialog with the preselected
// language and answers the chosen one, or nothing when the dialog was closed otherwise (the
// preselected language is stored then too).
TLanguageStart SelectLanguageAtStart(ISettingsStore& store,
                                     const std::function<std::optional<TUILanguage>(TUILanguage)>& runDialog);

}  // namespace mv
