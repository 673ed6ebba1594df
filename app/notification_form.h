#pragma once
// The notification window: a small borderless box over the bottom-left corner of the map with a
// caption strip (bold title and a close button) and the message, coloured by kind, hidden after
// its duration, by its close button or when the map is clicked. It never takes the focus.
#include <QTimer>
#include <QWidget>

#include "viewer/viewer_shell.h"

class QLabel;
class QToolButton;

namespace mv {

class TNotificationForm : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kDefaultDurationMs = 6000;
  static constexpr int kWidth = 278;
  static constexpr int kHeight = 93;

  explicit TNotificationForm(QWidget* parent);

  // Shows the item with its bottom-left corner at anchor (in the parent's coordinates).
  void ShowItem(const QString& title, const QString& message, TNotificationKind kind, QPoint anchor,
                int durationMs = kDefaultDurationMs);
  void HideItem();
  TNotificationKind Kind() const { return m_kind; }
  QString Title() const;
  QString Message() const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QLabel* m_title = nullptr;
  QLabel* m_message = nullptr;
  QToolButton* m_close = nullptr;
  QTimer m_hideTimer;
  TNotificationKind m_kind = TNotificationKind::Information;
};

// Body and caption-strip colours of a kind, in the light or the dark appearance.
QColor NotificationBodyColor(TNotificationKind kind);
QColor NotificationCaptionColor(TNotificationKind kind, bool dark);

}  // namespace mv
