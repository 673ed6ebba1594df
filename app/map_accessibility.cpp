// The map widget as assistive technology sees it: a client area named after the document whose
// description and value tell the selected topic (text, level, collapsed or expanded, children).
#include <QAccessible>
#include <QAccessibleWidget>
#include <mutex>

#include "app/map_widget.h"

namespace mv {

namespace {

class TMapWidgetAccessible final : public QAccessibleWidget {
 public:
  explicit TMapWidgetAccessible(TMapWidget* widget)
      : QAccessibleWidget(widget, QAccessible::Client, QStringLiteral("Mind map")) {}

  QString text(QAccessible::Text t) const override {
    const auto* map = static_cast<const TMapWidget*>(widget());
    switch (t) {
      case QAccessible::Name: {
        const QString title = map->DocumentTitle();
        return title.isEmpty() ? QStringLiteral("Mind map") : title;
      }
      case QAccessible::Description:
        return map->SelectionDescription();
      case QAccessible::Value:
        return map->SelectionText();
      default:
        return QAccessibleWidget::text(t);
    }
  }
};

QAccessibleInterface* MapWidgetAccessibleFactory(const QString&, QObject* object) {
  if (auto* map = qobject_cast<TMapWidget*>(object)) return new TMapWidgetAccessible(map);
  return nullptr;
}

}  // namespace

void InstallMapAccessibility() {
  static std::once_flag installed;
  std::call_once(installed, [] { QAccessible::installFactory(&MapWidgetAccessibleFactory); });
}

}  // namespace mv
