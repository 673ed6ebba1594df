// mapvane-viewer [FILE]: one window with the map view, showing FILE or the empty view.
#include <QApplication>
#include <QMessageBox>

#include "app/map_widget.h"
#include "engine/engine_setup.h"

int main(int argc, char* argv[]) {
  mv::InitializeEngine();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Mapvane Viewer"));

  mv::TMapWidget view;
  view.resize(1000, 700);
  const auto setTitle = [&view](const QString& title) {
    view.setWindowTitle(title.isEmpty() ? QStringLiteral("Mapvane Viewer") : title);
  };
  QObject::connect(&view, &mv::TMapWidget::titleChanged, &view, setTitle);
  QObject::connect(&view, &mv::TMapWidget::openFailed, &view, [&view](const QString& path, const QString& message) {
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(),
                    path + QStringLiteral("\n\n") + message, QMessageBox::Ok, &view);
    box.setTextFormat(Qt::PlainText);
    box.exec();
  });
  setTitle(QString());
  view.show();

  const QStringList args = QApplication::arguments();
  if (args.size() > 1) view.OpenFile(args.at(1));
  return QApplication::exec();
}
