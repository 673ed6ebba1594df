#pragma once
// The map view of the desktop program: a Qt widget around the toolkit-free TMindMapViewer. It
// reports its size in device pixels, forwards mouse, wheel, key and pinch input, drives the
// viewer's timers, shows the viewer's buffer and hints, and turns the viewer's requests to its
// owner (context menu, note) into queued signals.
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "viewer/mind_map_viewer.h"

class QGestureEvent;

namespace mv {

class TLoadedDocument;
class TOpenDocument;
class TQtViewerShell;

// The viewer's clock: milliseconds since the clock was made.
class TElapsedClock final : public IViewerClock {
 public:
  TElapsedClock() { m_timer.start(); }
  std::uint64_t NowMs() const override { return static_cast<std::uint64_t>(m_timer.elapsed()); }

 private:
  QElapsedTimer m_timer;
};

class TMapWidget : public QWidget {
  Q_OBJECT

 public:
  // shell: where link and picture requests, messages and system values go; without one the
  // widget makes a TQtViewerShell of its own. A given shell must outlive the widget.
  explicit TMapWidget(QWidget* parent = nullptr, IViewerShell* shell = nullptr);
  ~TMapWidget() override;
  TMapWidget(const TMapWidget&) = delete;
  TMapWidget& operator=(const TMapWidget&) = delete;

  TMindMapViewer& Viewer() const { return *m_viewer; }
  // The widget's own shell (null when a shell was given).
  TQtViewerShell* QtShell() const { return m_ownShell.get(); }
  // The shell the viewer talks to (the given one or the widget's own, through the widget's
  // relay): what the panels beside the map use to open addresses.
  IViewerShell& Shell() const;

  // The open document with all that belongs to it (map, storage, pictures, search). There is
  // always one: an empty one while no file is shown. Whoever keeps a pointer into it lets go of it
  // on documentReplacing and takes the next one on documentReplaced.
  TOpenDocument& Document() const { return *m_document; }

  // Opens a document file through the engine's storage (pictures included) and shows it
  // read-only. On failure the view is empty, openFailed is emitted and false answered.
  bool OpenFile(const QString& path);
  // Shows a document that was opened elsewhere (LoadMindMapFile on a worker thread) in place of
  // the current one (see ReplaceDocument). A result that failed leaves the view empty, emits
  // openFailed with its message and answers false.
  bool AdoptLoadedDocument(const QString& path, TLoadedDocument&& loaded);
  // Shows no document any more (an empty one in its place).
  void CloseDocument();
  bool HasDocument() const;
  QString FilePath() const { return m_path; }
  // The document's title on one line; empty without a document.
  QString DocumentTitle() const;

  // Device pixels per widget pixel that the viewer's client area and buffer use.
  double BufferRatio() const { return m_ratio; }
  // Brings the buffer up to date if the viewer says it must be (for tests and grabbing).
  void RefreshIfNeeded();

  // For assistive technology: the selected topic as a sentence ("Plans, level 2, expanded,
  // 3 children"), and its text alone.
  QString SelectionDescription() const;
  QString SelectionText() const;

  QSize sizeHint() const override { return {800, 600}; }

 signals:
  // The one step of replacing the open document, in this order: documentReplacing (everyone drops
  // every pointer into the current document and its search; it is still alive), the viewer lets
  // go of it, it is destroyed, the viewer shows the next one, documentReplaced (everyone binds to
  // Document()). Then documentOpened, openFailed or titleChanged tell what the new one is. The
  // widget's end runs documentReplacing too, before its document goes.
  void documentReplacing();
  void documentReplaced();
  void documentOpened(const QString& path);
  void openFailed(const QString& path, const QString& message);
  void titleChanged(const QString& title);
  void zoomChanged(double zoom);
  void selectionChanged();
  // The selected topic as SelectionDescription tells it changed (selection, collapse, document);
  // assistive technology is told at the same time.
  void selectionDescriptionChanged(const QString& description);
  // The viewer's escape with nothing selected (the main window leaves full screen).
  void escapePressed();
  // The owner's context menu at a global position, after a right click.
  void contextMenuRequested(const QPoint& globalPosition);
  // The note of the selected topic is to be shown.
  void noteRequested();
  // The owner's popup menu of that name ("CollapseExpandPopup", "HideShowPopup") at a global
  // position, after a long press on a topic tool.
  void popupRequested(const QString& name, const QPoint& globalPosition);
  // A picture stored inside the document is to be shown.
  void embeddedImageRequested(const QString& name);

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  class TShellRelay;

  // Replaces the open document by the next one (see documentReplacing).
  void ReplaceDocument(std::unique_ptr<TOpenDocument> next);
  // What follows a successful opening: read-only view, signals, assistive technology.
  void DocumentShown(const QString& path);
  void UpdateClientSize();
  TIntPoint ToClient(const QPointF& p) const;
  QPoint ToWidget(int x, int y) const;
  void AfterInput();
  void ScheduleTick();
  void ShowHint(const QPoint& globalPosition);
  bool PinchEvent(QGestureEvent* e);
  void NotifyAccessibility();

  TElapsedClock m_clock;
  std::unique_ptr<TQtViewerShell> m_ownShell;
  std::unique_ptr<TShellRelay> m_relay;
  // Declared before the viewer: the viewer goes first (having let go of the document), then the
  // document with everything it owns.
  std::unique_ptr<TOpenDocument> m_document;
  std::unique_ptr<TMindMapViewer> m_viewer;
  QString m_path;
  QString m_announced;  // the selection as last told to assistive technology
  QTimer m_tickTimer;
  double m_ratio = 1;
  int m_wheelRemainder = 0;
  int m_horizontalRemainder = 0;
};

// The accessible interface of map widgets; installed once per process (InstallMapAccessibility).
void InstallMapAccessibility();

}  // namespace mv
