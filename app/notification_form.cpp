/*
 * Shows a small fixed-size notice: a bold, centred title with a close button above a wrapped
 * plain-text message, painted in colours picked by the notice's kind and by whether the
 * application palette is dark. ShowItem fills in the text, puts the form's bottom-left corner at
 * the anchor, shows it without taking focus and starts a single-shot timer. When the timer runs
 * out, or the close button is clicked, HideItem stops the timer and hides the form. A new ShowItem
 * while the form is shown replaces the text and restarts the timer.
 */
#include "app/notification_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "text/localization/translation_manager.h"

namespace mv {

namespace {

// Alpha out of 255, given to both the body and the caption colour.
constexpr int kOpacity = 220;
// The height of the title label and of the caption strip painted behind it, so the strip lines up
// with the title row.
constexpr int kCaptionHeight = 24;

// The palette counts as dark when the window background is less light than the window text.
bool DarkAppearance() {
  const QPalette palette = QApplication::palette();
  return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

}  // namespace

// Information, and any value not listed, falls through to the last colour.
QColor NotificationBodyColor(TNotificationKind kind) {
  switch (kind) {
    case TNotificationKind::Warning: return {255, 204, 102};
    case TNotificationKind::Error: return {255, 68, 90};
    case TNotificationKind::Information: break;
  }
  return {65, 137, 255};
}

// The same kinds as the body colour, each with one caption colour for a dark palette and one for a
// light one.
QColor NotificationCaptionColor(TNotificationKind kind, bool dark) {
  switch (kind) {
    case TNotificationKind::Warning: return dark ? QColor(255, 111, 0) : QColor(255, 165, 0);
    case TNotificationKind::Error: return dark ? QColor(213, 0, 0) : QColor(220, 20, 60);
    case TNotificationKind::Information: break;
  }
  return dark ? QColor(26, 35, 126) : QColor(95, 158, 160);
}

TNotificationForm::TNotificationForm(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("NotificationForm"));
  setFocusPolicy(Qt::NoFocus);
  // Showing the form does not activate its window, and none of its parts take focus, so keyboard
  // input stays where it was.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFixedSize(kWidth, kHeight);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 6);
  layout->setSpacing(4);
  auto* caption = new QHBoxLayout;
  caption->setContentsMargins(6, 0, 2, 0);
  m_title = new QLabel(this);
  QFont bold = m_title->font();
  bold.setBold(true);
  m_title->setFont(bold);
  m_title->setAlignment(Qt::AlignCenter);
  m_title->setFixedHeight(kCaptionHeight);
  m_close = new QToolButton(this);
  m_close->setAutoRaise(true);
  m_close->setFocusPolicy(Qt::NoFocus);
  m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  const QString closeText = QString::fromStdString(Translate("close_button_title", "Close"));
  m_close->setToolTip(closeText);
  m_close->setAccessibleName(closeText);
  caption->addWidget(m_title, 1);
  caption->addWidget(m_close);
  layout->addLayout(caption);
  m_message = new QLabel(this);
  m_message->setAlignment(Qt::AlignCenter);
  m_message->setWordWrap(true);
  // Plain text, so any markup in a message is shown as written.
  m_message->setTextFormat(Qt::PlainText);
  layout->addWidget(m_message, 1);
  connect(m_close, &QToolButton::clicked, this, &TNotificationForm::HideItem);
  m_hideTimer.setSingleShot(true);
  connect(&m_hideTimer, &QTimer::timeout, this, &TNotificationForm::HideItem);
  hide();
}

void TNotificationForm::ShowItem(const QString& title, const QString& message, TNotificationKind kind, QPoint anchor,
                                 int durationMs) {
  m_kind = kind;
  m_title->setText(title);
  m_message->setText(message);
  setAccessibleName(title);
  setAccessibleDescription(message);
  // Puts the form's bottom-left corner at the anchor: an anchor of (10, 500) puts its top edge at
  // 500 minus the form's height.
  move(anchor.x(), anchor.y() - height());
  raise();
  show();
  update();
  // A duration of zero or less uses kDefaultDurationMs. Restarting the timer on every call gives a
  // repeated notice its full time.
  m_hideTimer.start(durationMs > 0 ? durationMs : kDefaultDurationMs);
}

void TNotificationForm::HideItem() {
  m_hideTimer.stop();
  hide();
}

QString TNotificationForm::Title() const { return m_title->text(); }
QString TNotificationForm::Message() const { return m_message->text(); }

// Fills the whole form in the body colour, then the top kCaptionHeight pixels in the caption
// colour. The caption colour is worked out again on every paint, so it follows palette changes.
void TNotificationForm::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QColor body = NotificationBodyColor(m_kind);
  QColor strip = NotificationCaptionColor(m_kind, DarkAppearance());
  body.setAlpha(kOpacity);
  strip.setAlpha(kOpacity);
  painter.fillRect(rect(), body);
  painter.fillRect(QRect(0, 0, width(), kCaptionHeight), strip);
}

}  // namespace mv
