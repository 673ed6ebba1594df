// mapvane-viewer [FILE]: the desktop program. Start-up order: the engine, the language (the first
// start asks for it and starts the program again), the window, then the file named on the
// command line.
#include <QApplication>
#include <QMessageBox>
#include <QProcess>

#include "app/app_images.h"
#include "app/language_dialog.h"
#include "app/map_widget.h"
#include "app/qt_settings_store.h"
#include "app/viewer_main_form.h"
#include "engine/engine_setup.h"
#include "text/localization/translation_manager.h"

int main(int argc, char* argv[]) {
  mv::InitializeEngine();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Mapvane Viewer"));
  QApplication::setOrganizationName(QString::fromLatin1(mv::kSettingsOrganization));
  QApplication::setWindowIcon(mv::TMVImagesDM::Instance().ProgramIcon());
  QApplication::setDesktopFileName(QStringLiteral("mapvane-viewer"));
  mv::InstallMapAccessibility();

  mv::TQtSettingsStore settings;
  try {
    const auto start = mv::SelectLanguageAtStart(settings, [](mv::TUILanguage preselected) {
      mv::TLanguageSelectionForm dialog(preselected);
      return dialog.exec() == QDialog::Accepted ? std::optional(dialog.SelectedLanguage()) : std::nullopt;
    });
    if (start == mv::TLanguageStart::Restart) {
      settings.Sync();
      QProcess::startDetached(QApplication::applicationFilePath(), QApplication::arguments().mid(1));
      return 0;
    }
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, QStringLiteral("Mapvane Viewer"), QString::fromUtf8(e.what()));
    return 1;
  }

  mv::TViewerMainForm window(settings);
  window.show();
  window.OpenCommandLine(QApplication::arguments().mid(1));
  return QApplication::exec();
}
