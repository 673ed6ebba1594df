/*
 * Builds the about dialog: one tab with the program picture, a bold name line, the version text,
 * the maker lines and a clickable home page link, above an OK and Cancel button row. VersionText
 * joins four compile-time version macros, which fall back to zero when the build defines none.
 */
#include "app/about_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/app_images.h"
#include "text/localization/translation_manager.h"

#ifndef MV_VERSION_MAJOR
// Without a major version from the build, major, minor and patch all become 0; the build number
// has its own fallback, so a build giving only MV_VERSION_BUILD 7 reads "Version 0.0.0 build 7".
#define MV_VERSION_MAJOR 0
#define MV_VERSION_MINOR 0
#define MV_VERSION_PATCH 0
#endif
#ifndef MV_VERSION_BUILD
#define MV_VERSION_BUILD 0
#endif

namespace mv {

QString VersionText() {
  // Each arg fills the lowest remaining placeholder, so the order of the four calls is the order
  // of %1 to %4.
  return QStringLiteral("Version %1.%2.%3 build %4")
      .arg(MV_VERSION_MAJOR)
      .arg(MV_VERSION_MINOR)
      .arg(MV_VERSION_PATCH)
      .arg(MV_VERSION_BUILD);
}

// All widgets are made with a parent, so the dialog's Qt object tree owns and deletes them.
TViewerAboutDialog::TViewerAboutDialog(const QString& homePage, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Mapvane Viewer"));
  auto* layout = new QVBoxLayout(this);
  auto* pages = new QTabWidget(this);
  auto* page = new QWidget(pages);
  auto* pageLayout = new QVBoxLayout(page);
  auto* picture = new QLabel(page);
  picture->setPixmap(TMVImagesDM::ResourcePixmap("mapvane_icon_128"));
  picture->setAlignment(Qt::AlignHCenter);
  picture->setAccessibleName(QStringLiteral("Mapvane Viewer"));
  auto* edition = new QLabel(QStringLiteral("<b>Mapvane Viewer</b>"), page);
  edition->setAlignment(Qt::AlignHCenter);
  auto* version = new QLabel(VersionText(), page);
  version->setObjectName(QStringLiteral("VersionLabel"));
  version->setAlignment(Qt::AlignHCenter);
  // The version can be selected and copied, by mouse or keyboard.
  version->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  auto* maker = new QLabel(QStringLiteral("Orbwright\nA free viewer for mind maps, made with Qt, cairo and pango."), page);
  maker->setAlignment(Qt::AlignHCenter);
  auto* link = new QLabel(page);
  link->setObjectName(QStringLiteral("HomePageLink"));
  // The address is HTML-escaped and used both as the href and as the visible text, so an "&" or
  // "<" in it cannot break the rich-text label.
  link->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(homePage.toHtmlEscaped(), homePage.toHtmlEscaped()));
  link->setTextFormat(Qt::RichText);
  // Qt opens the clicked address itself instead of only emitting linkActivated.
  link->setOpenExternalLinks(true);
  link->setTextInteractionFlags(Qt::TextBrowserInteraction);
  link->setAlignment(Qt::AlignHCenter);
  for (QWidget* w : std::initializer_list<QWidget*>{picture, edition, version, maker, link}) pageLayout->addWidget(w);
  pages->addTab(page, QString::fromStdString(Translate("menu_about_condensed", "About")));
  layout->addWidget(pages);
  // Both buttons only close the dialog; they differ only in the result code exec returns.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

}  // namespace mv
