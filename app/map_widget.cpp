/*
 * Hosts the mind-map viewer in a Qt widget. It turns Qt mouse, wheel, key, pinch and tooltip
 * events into device-pixel viewer input, paints the viewer's cairo buffer with a thin frame, and
 * drives the viewer's timers with a single-shot QTimer. A nested relay forwards shell calls to the
 * program's shell and re-emits requests that need the owner window as queued signals. The widget
 * owns the open document and swaps it in a fixed order (cancel, documentReplacing, release, swap,
 * show, documentReplaced). After each input it updates the cursor, repaints a stale buffer and
 * reports selection changes to assistive technology.
 */
#include "app/map_widget.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFile>
#include <QFontMetrics>
#include <QGestureEvent>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QToolTip>
#include <QWheelEvent>
#include <QtMath>
#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <filesystem>
#include <string>

#include "app/qt_viewer_shell.h"
#include "base/exceptions.h"
#include "engine/document_loading.h"
#include "formats/storage/mind_map_storage.h"
#include "model/map_services.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "images/image_store.h"

namespace mv {

namespace {

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Only Shift, Ctrl and Alt are passed on; all other modifiers are dropped.
TShiftState ShiftOf(Qt::KeyboardModifiers m) {
  TShiftState s = 0;
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  if (m & Qt::AltModifier) s |= ssAlt;
  return s;
}

// Only left, right and middle buttons reach the viewer; a false return lets the caller hand other
// buttons to QWidget.
bool ButtonOf(Qt::MouseButton b, TMouseButton& out) {
  switch (b) {
    case Qt::LeftButton:
      out = TMouseButton::Left;
      return true;
    case Qt::RightButton:
      out = TMouseButton::Right;
      return true;
    case Qt::MiddleButton:
      out = TMouseButton::Middle;
      return true;
    default:
      return false;
  }
}

// Escape and navigation keys are mapped; every other key becomes Other, which keyPressEvent passes
// straight to QWidget without asking the viewer.
TViewerKey KeyOf(int key) {
  switch (key) {
    case Qt::Key_Escape:
      return TViewerKey::Escape;
    case Qt::Key_PageUp:
      return TViewerKey::PageUp;
    case Qt::Key_PageDown:
      return TViewerKey::PageDown;
    case Qt::Key_Home:
      return TViewerKey::Home;
    case Qt::Key_End:
      return TViewerKey::End;
    case Qt::Key_Left:
      return TViewerKey::Left;
    case Qt::Key_Up:
      return TViewerKey::Up;
    case Qt::Key_Right:
      return TViewerKey::Right;
    case Qt::Key_Down:
      return TViewerKey::Down;
    default:
      return TViewerKey::Other;
  }
}

// A viewer hint ("@title|text", line breaks as \N) as rich text: the title in bold, the text
// below it; lines wider than maxWidth pixels wrap.
QString HintHtml(const std::string& hint, int maxWidth) {
  QString s = ToQString(hint);
  if (s.startsWith(QLatin1Char('@'))) s.remove(0, 1);
  const qsizetype bar = s.indexOf(QLatin1Char('|'));
  const QString title = bar < 0 ? s : s.left(bar);
  // Without '|' the whole hint is the title and there is no body; the body splits at the literal
  // two-character sequence "\N".
  const QStringList lines = bar < 0 ? QStringList() : s.mid(bar + 1).split(QStringLiteral("\\N"));
  QString body;
  const QFontMetrics metrics(QToolTip::font());
  int widest = metrics.horizontalAdvance(title);
  for (const QString& line : lines) {
    if (!body.isEmpty()) body += QStringLiteral("<br>");
    body += line.toHtmlEscaped();
    widest = std::max(widest, metrics.horizontalAdvance(line));
  }
  QString html = QStringLiteral("<b>%1</b>").arg(title.toHtmlEscaped());
  // A body is added only when it has text: "@Title|" yields one empty line, so no "<br>" is
  // appended.
  if (!lines.isEmpty() && !(lines.size() == 1 && lines.front().isEmpty())) html += QStringLiteral("<br>") + body;
  // Qt wraps rich tooltips at a width of its own choosing: lines that fit stay whole, wider ones
  // wrap at the viewer's maximum width.
  if (widest > maxWidth)
    return QStringLiteral("<table width=\"%1\"><tr><td>%2</td></tr></table>").arg(maxWidth).arg(html);
  // Hints that fit are kept on one line; the table above pins wider hints to maxWidth so they wrap
  // there.
  return QStringLiteral("<div style=\"white-space:nowrap\">%1</div>").arg(html);
}

}  // namespace

// The shell the viewer talks to: everything goes to the program's shell; the requests to the
// owner window become queued signals of the widget, so that they run after the input handler
// that raised them.
class TMapWidget::TShellRelay final : public IViewerShell {
 public:
  TShellRelay(TMapWidget& widget, IViewerShell& target) : m_widget(widget), m_target(target) {}

  std::string Open(const TOpenRequest& request) override { return m_target.Open(request); }
  void OpenEmbeddedImage(std::string_view name) override {
    m_target.OpenEmbeddedImage(name);
    // The QPointer guards the queued call: if the widget is destroyed before the event loop runs
    // it, the pointer is null and nothing is emitted.
    QPointer<TMapWidget> widget(&m_widget);
    const QString n = ToQString(name);
    QMetaObject::invokeMethod(
        &m_widget,
        [widget, n] {
          if (widget) emit widget->embeddedImageRequested(n);
        },
        Qt::QueuedConnection);
  }
  void ShowNotification(std::string_view title, std::string_view message, TNotificationKind kind) override {
    m_target.ShowNotification(title, message, kind);
  }
  void HideNotification() override { m_target.HideNotification(); }
  bool ConfirmRemoveLink(std::string_view caption, std::string_view text) override {
    return m_target.ConfirmRemoveLink(caption, text);
  }
  void ShowError(std::string_view message) override { m_target.ShowError(message); }
  bool FileExists(std::string_view path) const override { return m_target.FileExists(path); }
  // Answered from the widget's own document, not by the target shell.
  bool HasDocumentStorage() const override { return m_widget.m_document->Storage() != nullptr; }
  TPictureOpenMode PictureOpenMode() const override { return m_target.PictureOpenMode(); }
  std::string PictureProgram() const override { return m_target.PictureProgram(); }
  int DoubleClickTimeMs() const override { return m_target.DoubleClickTimeMs(); }
  void ShowContextMenu(int x, int y) override {
    m_target.ShowContextMenu(x, y);
    // Viewer coordinates are device pixels; ToWidget converts them to logical widget pixels before
    // mapping to the screen.
    const QPoint global = m_widget.mapToGlobal(m_widget.ToWidget(x, y));
    QPointer<TMapWidget> widget(&m_widget);
    QMetaObject::invokeMethod(
        &m_widget,
        [widget, global] {
          if (widget) emit widget->contextMenuRequested(global);
        },
        Qt::QueuedConnection);
  }
  void ShowPopup(std::string_view name, int x, int y) override {
    m_target.ShowPopup(name, x, y);
    const QPoint global = m_widget.mapToGlobal(m_widget.ToWidget(x, y));
    const QString n = ToQString(name);
    QPointer<TMapWidget> widget(&m_widget);
    QMetaObject::invokeMethod(
        &m_widget,
        [widget, n, global] {
          if (widget) emit widget->popupRequested(n, global);
        },
        Qt::QueuedConnection);
  }
  void ShowNote() override {
    m_target.ShowNote();
    QPointer<TMapWidget> widget(&m_widget);
    QMetaObject::invokeMethod(
        &m_widget,
        [widget] {
          if (widget) emit widget->noteRequested();
        },
        Qt::QueuedConnection);
  }

 private:
  TMapWidget& m_widget;
  IViewerShell& m_target;
};

// Without a shell argument the widget creates and owns a TQtViewerShell. The order matters: the
// relay needs the shell, the viewer needs the relay and m_ratio, and ShowDocument needs
// m_document.
TMapWidget::TMapWidget(QWidget* parent, IViewerShell* shell) : QWidget(parent) {
  InstallMapAccessibility();
  if (!shell) {
    m_ownShell = std::make_unique<TQtViewerShell>(this);
    shell = m_ownShell.get();
  }
  m_relay = std::make_unique<TShellRelay>(*this, *shell);
  m_ratio = devicePixelRatioF();
  m_viewer = std::make_unique<TMindMapViewer>(*m_relay, m_clock, m_ratio);
  m_document = std::make_unique<TOpenDocument>();
  m_viewer->ShowDocument(m_document->Map(), &m_document->Search());

  // Tells Qt not to clear the background before paintEvent runs.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::StrongFocus);
  // Mouse tracking delivers moves with no button held, which hover hints and the hand cursor need.
  setMouseTracking(true);
  grabGesture(Qt::PinchGesture);
  setCursor(Qt::ArrowCursor);

  // Single-shot: each tick re-arms the timer from the viewer's next due time, and stops it when
  // nothing is due.
  m_tickTimer.setSingleShot(true);
  connect(&m_tickTimer, &QTimer::timeout, this, [this] {
    m_viewer->Tick();
    ScheduleTick();
    AfterInput();
  });

  m_viewer->OnInvalidate = [this] { update(); };
  // The due time passed in is ignored; ScheduleTick asks the viewer for it again.
  m_viewer->OnTimerChange = [this](std::optional<std::uint64_t>) { ScheduleTick(); };
  m_viewer->OnZoomChange = [this] { emit zoomChanged(m_viewer->Zoom()); };
  m_viewer->OnEscape = [this] { emit escapePressed(); };
  m_viewer->OnSelectionChange = [this] {
    emit selectionChanged();
    // Told after the handler that changed it, which may change the topic further (a click on a
    // collapse indicator selects, then expands); input handlers tell it at their end.
    QMetaObject::invokeMethod(
        this, [this] { NotifyAccessibility(); }, Qt::QueuedConnection);
  };
  m_viewer->OnTitleChange = [this] {
    const QString title = DocumentTitle();
    emit titleChanged(title);
    QAccessibleEvent name(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
  };
  m_viewer->OnHoverChange = [this](const THoverInfo& hover) {
    // Only a tooltip that is already visible is updated here; new tooltips appear through
    // QEvent::ToolTip.
    if (!QToolTip::isVisible()) return;
    if (hover.hint.empty())
      QToolTip::hideText();
    else
      ShowHint(QCursor::pos());
  };
  UpdateClientSize();
}

TMapWidget::~TMapWidget() {
  // Callbacks are cleared first, so releasing the document cannot call back into a widget that is
  // being destroyed.
  m_viewer->OnInvalidate = nullptr;
  m_viewer->OnTimerChange = nullptr;
  m_viewer->OnSelectionChange = nullptr;
  m_viewer->OnTitleChange = nullptr;
  m_viewer->OnHoverChange = nullptr;
  // Whoever still holds pointers into the document lets go before it goes.
  emit documentReplacing();
  // The viewer releases the document before it is destroyed, and the document goes last, because
  // the viewer was showing its map.
  m_viewer->ReleaseDocument();
  m_viewer.reset();
  m_document.reset();
}

IViewerShell& TMapWidget::Shell() const {
  return *m_relay;
}

// --- documents

bool TMapWidget::HasDocument() const {
  return m_viewer->Document().Loaded();
}

QString TMapWidget::DocumentTitle() const {
  if (!HasDocument()) return {};
  return ToQString(m_viewer->Document().TitleOneLine());
}

void TMapWidget::ReplaceDocument(std::unique_ptr<TOpenDocument> next) {
  // Any running operation, such as a pan, is cancelled before listeners drop their pointers into
  // the old document.
  m_viewer->CancelOperation();
  emit documentReplacing();
  m_viewer->ReleaseDocument();
  // Nothing refers to the old document any more: it goes with everything it owns.
  m_document = std::move(next);
  m_viewer->ShowDocument(m_document->Map(), &m_document->Search());
  emit documentReplaced();
}

void TMapWidget::CloseDocument() {
  m_path.clear();
  // An empty TOpenDocument takes the old one's place, so the viewer always has a map to show.
  ReplaceDocument(std::make_unique<TOpenDocument>());
  emit titleChanged(QString());
  NotifyAccessibility();
}

bool TMapWidget::OpenFile(const QString& path) {
  // The path is converted with Qt's file-name encoding before it becomes a filesystem path.
  return AdoptLoadedDocument(path, LoadMindMapFile(std::filesystem::path(QFile::encodeName(path).toStdString())));
}

bool TMapWidget::AdoptLoadedDocument(const QString& path, TLoadedDocument&& loaded) {
  // A failed load closes whatever was open, then reports openFailed with the loader's error text.
  if (!loaded.Loaded()) {
    CloseDocument();
    emit openFailed(path, QString::fromStdString(loaded.Error()));
    return false;
  }
  // m_path stays empty during the swap and is set only after the new document is shown.
  m_path.clear();
  ReplaceDocument(std::make_unique<TOpenDocument>(std::move(loaded)));
  DocumentShown(path);
  return true;
}

void TMapWidget::DocumentShown(const QString& path) {
  m_path = path;
  // Every opened document is shown read-only.
  m_viewer->SetReadOnly(true);
  update();
  emit documentOpened(path);
  emit titleChanged(DocumentTitle());
  QAccessibleEvent name(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&name);
  NotifyAccessibility();
}

// --- selection for assistive technology

QString TMapWidget::SelectionText() const {
  const TMindMapElement* element = m_viewer->Document().FocusedElement();
  // Only a focused topic has text; no focus or a non-topic element gives an empty string.
  if (!element || element->ElementKind() != TElementKind::Topic) return {};
  return ToQString(static_cast<const TMindMapNode*>(element)->PlainText()).simplified();
}

QString TMapWidget::SelectionDescription() const {
  const TMindMapElement* element = m_viewer->Document().FocusedElement();
  if (!element || element->ElementKind() != TElementKind::Topic) return QStringLiteral("No topic selected");
  const auto& topic = static_cast<const TMindMapNode&>(*element);
  // Levels are shown 1-based: a topic at level 1 with three collapsed children reads "Ideas, level
  // 2, collapsed, 3 children".
  QString s = QStringLiteral("%1, level %2").arg(SelectionText()).arg(topic.Level() + 1);
  const int children = topic.ChildCount();
  if (children == 0) return s + QStringLiteral(", no children");
  s += topic.Collapsed() ? QStringLiteral(", collapsed") : QStringLiteral(", expanded");
  return s + (children == 1 ? QStringLiteral(", 1 child") : QStringLiteral(", %1 children").arg(children));
}

void TMapWidget::NotifyAccessibility() {
  // Said again only when it changed (a collapse changes it without a change of selection).
  const QString said = SelectionDescription();
  // Comparing with m_announced keeps the many calls from AfterInput from repeating the same
  // announcement.
  if (said == m_announced) return;
  m_announced = said;
  emit selectionDescriptionChanged(said);
  QAccessibleEvent description(this, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&description);
  QAccessibleValueChangeEvent value(this, SelectionText());
  QAccessible::updateAccessibility(&value);
  // Screen readers announce the focused object again: the selected topic is where the user is.
  if (hasFocus()) {
    QAccessibleEvent focus(this, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
  }
}

// --- size, buffer and painting

void TMapWidget::UpdateClientSize() {
  m_ratio = devicePixelRatioF();
  // Client size is in device pixels and rounded up; the epsilon absorbs float error, so 100
  // logical pixels at ratio 1.5 give exactly 150, while 101 give 151.5, rounded up to 152.
  m_viewer->SetClientSize(static_cast<int>(std::ceil(width() * m_ratio - 1e-6)),
                          static_cast<int>(std::ceil(height() * m_ratio - 1e-6)));
}

TIntPoint TMapWidget::ToClient(const QPointF& p) const {
  // Logical to device pixels, rounded down: 10.7 at ratio 1.5 is 16.05, which gives 16.
  return {static_cast<int>(std::floor(p.x() * m_ratio)), static_cast<int>(std::floor(p.y() * m_ratio))};
}

QPoint TMapWidget::ToWidget(int x, int y) const {
  // Device to logical pixels, rounded: 16 at ratio 1.5 is 10.67, which gives 11.
  return {static_cast<int>(std::lround(x / m_ratio)), static_cast<int>(std::lround(y / m_ratio))};
}

void TMapWidget::RefreshIfNeeded() {
  // A changed pixel ratio (for example after moving to another screen) resizes the client before
  // the buffer is refreshed; the buffer is rebuilt only when it is missing or invalid.
  if (devicePixelRatioF() != m_ratio) UpdateClientSize();
  if (!m_viewer->Buffer() || !m_viewer->BufferValid()) m_viewer->RefreshBuffer();
}

void TMapWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  UpdateClientSize();
}

void TMapWidget::paintEvent(QPaintEvent*) {
  RefreshIfNeeded();
  QPainter painter(this);
  cairo_surface_t* buffer = m_viewer->Buffer();
  // Only an RGB24 buffer is drawn; with no buffer or another format, only the frame is painted.
  if (buffer && cairo_image_surface_get_format(buffer) == CAIRO_FORMAT_RGB24) {
    cairo_surface_flush(buffer);
    // The cairo buffer's pixels as they are (32 bits, native byte order, unused alpha byte).
    const QImage image(cairo_image_surface_get_data(buffer), cairo_image_surface_get_width(buffer),
                       cairo_image_surface_get_height(buffer), cairo_image_surface_get_stride(buffer),
                       QImage::Format_RGB32);
    // Setting the ratio on a copy makes the image draw at logical size: a 300-pixel-wide buffer at
    // ratio 2 fills 150 logical pixels.
    QImage shown = image;
    shown.setDevicePixelRatio(m_ratio);
    painter.drawImage(QPointF(0, 0), shown);
  }
  // The 1-pixel frame around the client area, one device pixel wide.
  const TColor frame = m_viewer->FrameColor;
  QPen pen(QColor(RedOf(frame), GreenOf(frame), BlueOf(frame)));
  pen.setCosmetic(true);
  // A cosmetic pen of width 0 is always one device pixel wide, whatever the scaling.
  pen.setWidth(0);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  const double px = 1 / m_ratio;
  // The half-pixel inset centres the line on the outermost device pixels inside the widget, so it
  // is not clipped.
  painter.drawRect(QRectF(px / 2, px / 2, width() - px, height() - px));
}

// --- input

void TMapWidget::AfterInput() {
  Qt::CursorShape shape = Qt::ArrowCursor;
  // A pan's closed hand takes precedence over the pointing hand that comes from hovering.
  if (m_viewer->Panning())
    shape = Qt::ClosedHandCursor;
  else if (m_viewer->Hover().cursor == TViewerCursor::Hand)
    shape = Qt::PointingHandCursor;
  if (cursor().shape() != shape) setCursor(shape);
  if (!m_viewer->BufferValid()) update();
  NotifyAccessibility();
}

void TMapWidget::mousePressEvent(QMouseEvent* e) {
  TMouseButton button;
  if (!ButtonOf(e->button(), button)) return QWidget::mousePressEvent(e);
  QToolTip::hideText();
  setFocus(Qt::MouseFocusReason);
  // The last field marks a double click; it is false here and true in mouseDoubleClickEvent.
  m_viewer->MouseDown({ToClient(e->position()), button, ShiftOf(e->modifiers()), false});
  e->accept();
  AfterInput();
}

void TMapWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  TMouseButton button;
  if (!ButtonOf(e->button(), button)) return QWidget::mouseDoubleClickEvent(e);
  m_viewer->MouseDown({ToClient(e->position()), button, ShiftOf(e->modifiers()), true});
  e->accept();
  AfterInput();
}

void TMapWidget::mouseMoveEvent(QMouseEvent* e) {
  // Later tests overwrite earlier ones, so Left beats Middle, which beats Right; with no button
  // held, Left is sent.
  TMouseButton button = TMouseButton::Left;
  if (e->buttons() & Qt::RightButton) button = TMouseButton::Right;
  if (e->buttons() & Qt::MiddleButton) button = TMouseButton::Middle;
  if (e->buttons() & Qt::LeftButton) button = TMouseButton::Left;
  m_viewer->MouseMove({ToClient(e->position()), button, ShiftOf(e->modifiers()), false});
  e->accept();
  AfterInput();
}

void TMapWidget::mouseReleaseEvent(QMouseEvent* e) {
  TMouseButton button;
  if (!ButtonOf(e->button(), button)) return QWidget::mouseReleaseEvent(e);
  m_viewer->MouseUp({ToClient(e->position()), button, ShiftOf(e->modifiers()), false});
  e->accept();
  AfterInput();
}

void TMapWidget::wheelEvent(QWheelEvent* e) {
  TShiftState shift = ShiftOf(e->modifiers());
  QPoint delta = e->angleDelta();
  // Some systems turn Alt + wheel into a horizontal wheel; the viewer zooms with Alt.
  if ((shift & ssAlt) && delta.y() == 0) delta = {0, delta.x()};
  int notches = 0;
  // High-resolution wheels send parts of a notch (120 per notch): they are added up.
  const auto accumulate = [](int& remainder, int value) {
    // A change of direction drops the stored partial notch. For example, a remainder of 90 plus 60
    // gives 150, which is 1 notch with 30 left over; a remainder of 30 followed by -40 resets to
    // 0, leaving -40 and 0 notches.
    if ((remainder > 0 && value < 0) || (remainder < 0 && value > 0)) remainder = 0;
    remainder += value;
    const int n = remainder / QWheelEvent::DefaultDeltasPerStep;
    remainder -= n * QWheelEvent::DefaultDeltasPerStep;
    return n;
  };
  if (delta.y() != 0) {
    notches = accumulate(m_wheelRemainder, delta.y());
  } else if (delta.x() != 0) {
    // A horizontal wheel scrolls as Shift + wheel does.
    notches = accumulate(m_horizontalRemainder, delta.x());
    shift |= ssShift;
  }
  // A partial notch is accepted, so it does not reach a parent, but nothing else happens.
  if (notches == 0) {
    e->accept();
    return;
  }
  QToolTip::hideText();
  // When the viewer does not use the wheel, the event is ignored so a parent can handle it.
  if (m_viewer->MouseWheel({ToClient(e->position()), notches, shift}))
    e->accept();
  else
    e->ignore();
  AfterInput();
}

void TMapWidget::keyPressEvent(QKeyEvent* e) {
  const TViewerKey key = KeyOf(e->key());
  // The keypad modifier is removed, so keypad arrow keys act like the ordinary ones.
  Qt::KeyboardModifiers modifiers = e->modifiers() & ~Qt::KeypadModifier;
  if (key != TViewerKey::Other && m_viewer->KeyDown({key, ShiftOf(modifiers)})) {
    e->accept();
    AfterInput();
    return;
  }
  QWidget::keyPressEvent(e);
}

void TMapWidget::leaveEvent(QEvent* e) {
  QToolTip::hideText();
  m_viewer->MouseLeave();
  AfterInput();
  QWidget::leaveEvent(e);
}

void TMapWidget::contextMenuEvent(QContextMenuEvent* e) {
  // A right click reaches the owner through the viewer (select on press, menu on release); the
  // menu key asks for the menu at once, where the keyboard is.
  if (e->reason() == QContextMenuEvent::Keyboard && HasDocument()) {
    QPoint at = rect().center();
    // The menu opens at the focused element's position when that point lies inside the widget,
    // otherwise at the widget's centre.
    if (const TMindMapElement* element = m_viewer->Document().FocusedElement()) {
      const TFloatPoint c = m_viewer->MapToClient(element->GetPosition());
      const QPoint p = ToWidget(static_cast<int>(c.x), static_cast<int>(c.y));
      if (rect().contains(p)) at = p;
    }
    const QPoint global = mapToGlobal(at);
    QPointer<TMapWidget> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, global] {
          if (self) emit self->contextMenuRequested(global);
        },
        Qt::QueuedConnection);
  }
  e->accept();
}

void TMapWidget::focusOutEvent(QFocusEvent* e) {
  // A pan does not survive losing the keyboard (a dialog or another window took it).
  if (m_viewer->Panning() && e->reason() != Qt::PopupFocusReason) m_viewer->CancelOperation();
  QWidget::focusOutEvent(e);
  AfterInput();
}

// --- timers, hints, gestures

void TMapWidget::ScheduleTick() {
  const std::optional<std::uint64_t> due = m_viewer->NextTimerDue();
  if (!due) {
    m_tickTimer.stop();
    return;
  }
  const std::uint64_t now = m_clock.NowMs();
  // An overdue timer fires at once, and the wait is capped at INT_MAX milliseconds because QTimer
  // takes an int.
  const std::uint64_t wait = *due > now ? *due - now : 0;
  m_tickTimer.start(static_cast<int>(std::min<std::uint64_t>(wait, INT_MAX)));
}

void TMapWidget::ShowHint(const QPoint& globalPosition) {
  const std::string& hint = m_viewer->Hover().hint;
  if (hint.empty()) {
    QToolTip::hideText();
    return;
  }
  // The viewer's maximum hint width is in device pixels and is converted to logical pixels, with a
  // floor of 1.
  const int maxWidth = std::max(1, static_cast<int>(m_viewer->HintMaxWidth() / m_ratio));
  QToolTip::showText(globalPosition, HintHtml(hint, maxWidth), this, QRect(), TMindMapViewer::kHintHidePauseMs);
}

bool TMapWidget::PinchEvent(QGestureEvent* e) {
  auto* pinch = static_cast<QPinchGesture*>(e->gesture(Qt::PinchGesture));
  if (!pinch) return false;
  if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged) {
    const QPointF centre = mapFromGlobal(pinch->centerPoint());
    // The centre is converted to device pixels, and the new zoom is the current zoom times this
    // step's scale factor: 1.0 × 1.1 gives 1.1.
    m_viewer->ZoomAtPoint({centre.x() * m_ratio, centre.y() * m_ratio}, m_viewer->Zoom() * pinch->scaleFactor());
    AfterInput();
  }
  // A pinch is accepted even when its scale did not change.
  e->accept(pinch);
  return true;
}

bool TMapWidget::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::ToolTip:
      // Returning true keeps QWidget's own tooltip handling from running.
      ShowHint(static_cast<QHelpEvent*>(e)->globalPos());
      return true;
    case QEvent::Gesture:
      if (PinchEvent(static_cast<QGestureEvent*>(e))) return true;
      break;
    case QEvent::ScreenChangeInternal:
      // After a move to another screen the pixel ratio may differ, so the client size is
      // recomputed and the widget repainted.
      UpdateClientSize();
      update();
      break;
    default:
      break;
  }
  return QWidget::event(e);
}

}  // namespace mv
