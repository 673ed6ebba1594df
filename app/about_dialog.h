#pragma once
// The about dialog: a page control with OK and Cancel whose "About" page shows the program
// picture, the edition, the version, the maker's lines and the home page link.
#include <QDialog>

namespace mv {

// "Version %d.%d.%d build %d" of the program's version.
QString VersionText();

class TViewerAboutDialog : public QDialog {
  Q_OBJECT

 public:
  // homePage: the address the link opens (through the system browser).
  TViewerAboutDialog(const QString& homePage, QWidget* parent = nullptr);
};

}  // namespace mv
