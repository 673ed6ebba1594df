// The main window: making it, opening files on the loader's worker thread, the state of the
// actions, title and zoom caption, presentation mode, messages and the window's settings. The
// commands, menus and toolbar are built in main_form_actions.cpp, the inspector and the search bar
// in main_form_panels.cpp.
#include "app/viewer_main_form.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>

#include "app/app_images.h"
#include "app/document_loader.h"
#include "app/image_preview.h"
#include "app/main_form_rules.h"
#include "app/map_widget.h"
#include "app/note_panel.h"
#include "app/notification_form.h"
#include "app/outline_panel.h"
#include "app/qt_viewer_shell.h"
#include "app/search_bar.h"
#include "base/settings_store.h"
#include "engine/document_loading.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "styles/manager/style_manager.h"
#include "text/core/markdown_parser.h"
#include "text/localization/translation_manager.h"
#include "viewer/editor_options.h"

namespace mv {

namespace {

// Object name of the window and the key its bounds and custom state are stored under; changing it
// orphans stored settings.
constexpr const char* kFormName = "TViewerMainForm";

QString Tr(const char* key, const char* defaultText) {
  return QString::fromStdString(Translate(key, defaultText));
}

// The first filter, covering every readable kind, is the one the dialog shows first.
QString OpenDialogFilter() {
  return QStringLiteral(
      "All Mind Map Files (*.mvnx *.mm *.opml *.txt *.otl *.taskpaper *.md *.markdown);;Mapvane Mind Maps (*.mvnx);;"
      "Freemind files (*.mm);;Opml files (*.opml);;Text outlines (*.txt *.otl);;TaskPaper lists (*.taskpaper);;"
      "Markdown outlines (*.md *.markdown)");
}

QString PhaseText(TLoadPhase phase) {
  switch (phase) {
    case TLoadPhase::Reading:
      return Tr("opening_phase_reading", "Reading");
    case TLoadPhase::Loading:
      return Tr("opening_phase_loading", "Loading");
    case TLoadPhase::Layout:
      // Layout breaks out to the final return, which also covers any value outside the listed
      // cases.
      break;
  }
  return Tr("opening_phase_layout", "Laying out");
}

bool SameFile(const QString& a, const QString& b) {
  // Empty paths never match. Canonical paths resolve links and "..", but are empty for files that
  // do not exist, so absolute paths are compared then.
  if (a.isEmpty() || b.isEmpty()) return false;
  const QFileInfo fa(a), fb(b);
  const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
  if (!ca.isEmpty() && !cb.isEmpty()) return ca == cb;
  return fa.absoluteFilePath() == fb.absoluteFilePath();
}

}  // namespace

TViewerMainForm::TViewerMainForm(ISettingsStore& settings, QWidget* parent)
    : QMainWindow(parent), m_settings(settings) {
  setObjectName(QString::fromLatin1(kFormName));
  setWindowIcon(TMVImagesDM::Instance().ProgramIcon());
  setAcceptDrops(true);
  setMinimumWidth(kMinimumWidth);
  resize(kDesignWidth, kDesignHeight);

  m_viewer = new TMapWidget(this);
  m_loader = new TDocumentLoader(this);
  m_viewer->setObjectName(QStringLiteral("Viewer"));
  CreateActions();
  CreateInspector();
  CreateMenus();
  CreateToolbar();
  // Progress of an opening, in the status bar while it runs.
  m_openingLabel = new QLabel(this);
  m_openingProgress = new QProgressBar(this);
  // A range of 0 to 0 makes the bar an indeterminate busy indicator, since phases give no
  // percentage.
  m_openingProgress->setRange(0, 0);
  m_openingProgress->setTextVisible(false);
  m_openingProgress->setMaximumWidth(200);
  m_openingProgress->setAccessibleName(QStringLiteral("Opening"));
  statusBar()->addWidget(m_openingLabel);
  statusBar()->addWidget(m_openingProgress);
  statusBar()->hide();
  m_inspectorPages->setCurrentWidget(m_outlinerTab);
  // Without a document the map is disabled and says so.
  m_viewer->setEnabled(false);
  // Settings come after the panels, toolbar and splitter exist, because restoring the custom state
  // sets their visibility, tab and sizes.
  LoadSettings();
  UpdateTitle();

  connect(m_viewer, &TMapWidget::zoomChanged, this, [this] { UpdateZoomCaption(); });
  connect(m_viewer, &TMapWidget::selectionChanged, this, [this] { UpdateActions(); });
  connect(m_viewer, &TMapWidget::selectionDescriptionChanged, this, [this] { UpdateActions(); });
  connect(m_viewer, &TMapWidget::titleChanged, this, [this] { UpdateTitle(); });
  connect(m_viewer, &TMapWidget::escapePressed, this, [this] { SetFullScreen(false); });
  // The note request goes through the action by object name, so it behaves like the command
  // itself.
  connect(m_viewer, &TMapWidget::noteRequested, this, [this] { Action(QStringLiteral("ShowNoteAction"))->trigger(); });
  connect(m_viewer, &TMapWidget::contextMenuRequested, this, [this](const QPoint& at) { m_diagramPopup->popup(at); });
  connect(m_viewer, &TMapWidget::popupRequested, this, [this](const QString& name, const QPoint& at) {
    if (name == QLatin1String("CollapseExpandPopup")) m_collapseExpandPopup->popup(at);
    if (name == QLatin1String("HideShowPopup")) m_hideShowPopup->popup(at);
  });
  connect(m_viewer, &TMapWidget::embeddedImageRequested, this,
          [this](const QString& name) { TImagePreview::ShowEmbeddedImage(*m_viewer, name); });
  connect(m_viewer, &TMapWidget::openFailed, this,
          [this](const QString& path, const QString& message) { ShowError(path + QStringLiteral("\n\n") + message); });
  // Notifications are wired only when the map has a Qt shell; without one, none are requested.
  if (TQtViewerShell* shell = m_viewer->QtShell()) {
    connect(shell, &TQtViewerShell::notificationRequested, this,
            [this](const QString& title, const QString& message, int kind) {
              ShowNotification(title, message, static_cast<TNotificationKind>(kind));
            });
    connect(shell, &TQtViewerShell::notificationHidden, this, [this] {
      if (m_notification) m_notification->HideItem();
    });
  }
  // A click on the map hides the notification.
  m_viewer->installEventFilter(this);

  m_viewer->setFocus();
  UpdateZoomCaption();
  UpdateActions();
}

TViewerMainForm::~TViewerMainForm() {
  // Closing the window moves the focus and makes the map report; nothing may reach this
  // half-destroyed window any more.
  disconnect(m_viewer, nullptr, this, nullptr);
  if (TQtViewerShell* shell = m_viewer->QtShell()) disconnect(shell, nullptr, this, nullptr);
  m_viewer->removeEventFilter(this);
  // The map's focus callback is cleared as well, since it is not a Qt connection and disconnect
  // leaves it in place.
  m_viewer->Viewer().OnAutoFocusChange = nullptr;
  // An opening still running is told to stop and ends on its own; its result is dropped.
  CancelOpening();
}

QAction* TViewerMainForm::Action(const QString& name) const {
  // Looks the action up by object name among all descendants; null when none has that name, so
  // each name used here must match a created action.
  return findChild<QAction*>(name);
}

// --- opening

QString TViewerMainForm::OpenPath() const {
  return m_viewer->FilePath();
}

// The opening the window waits for; the loader's worker reads the file.
struct TOpeningJob {
  QString path;
  QString caption;  // "Opening file…"
};

void TViewerMainForm::OpenFile(const QString& path) {
  // Asking again for the file already being opened does nothing and keeps that opening running.
  if (m_opening && SameFile(path, m_opening->path)) return;
  // The open file is not read again; asking for it while another one is read keeps it.
  if (m_viewer->HasDocument() && SameFile(path, m_viewer->FilePath())) {
    CancelOpening();
    return;
  }
  // Any other request replaces a running opening and stops whatever operation the map has in
  // progress.
  CancelOpening();
  m_viewer->Viewer().CancelOperation();
  if (m_notification) m_notification->HideItem();
  // The current map stays shown until the next one is ready.

  auto job = std::make_shared<TOpeningJob>();
  job->path = path;
  m_opening = job;
  job->caption = Tr("opening_file", "Opening %1").arg(QFileInfo(path).fileName()) + QStringLiteral("…");
  m_openingLabel->setText(job->caption);
  statusBar()->show();
  // encodeName gives the path in the file system's local encoding for std::filesystem.
  const std::filesystem::path file(QFile::encodeName(path).toStdString());
  // The loader calls back on this thread, only for this request and only while it lives.
  m_loader->Open(
      file,
      [this, job](TLoadPhase p) {
        if (m_opening == job) m_openingLabel->setText(job->caption + QStringLiteral(" ") + PhaseText(p));
      },
      [this, job](TLoadedDocument&& loaded) { FinishOpening(job, std::move(loaded)); });
}

// Does nothing without a running opening, so it is safe to call before every new request and on
// close.
void TViewerMainForm::CancelOpening() {
  if (!m_opening) return;
  m_loader->Cancel();
  m_opening.reset();
  statusBar()->hide();
}

void TViewerMainForm::FinishOpening(const std::shared_ptr<TOpeningJob>& job, TLoadedDocument&& loaded) {
  if (job != m_opening) return;  // cancelled meanwhile: the result goes with the job
  // Clears the job and hides the status bar before the document is adopted.
  CancelOpening();
  m_viewer->AdoptLoadedDocument(job->path, std::move(loaded));
  DocumentStateChanged();
}

QString TViewerMainForm::OpeningText() const {
  // Empty while no opening runs, even if the label still holds the last caption.
  return m_opening ? m_openingLabel->text() : QString();
}

void TViewerMainForm::DocumentStateChanged() {
  // The map is enabled only with a document; documentChanged is emitted after title, actions and
  // zoom caption are current.
  m_viewer->setEnabled(m_viewer->HasDocument());
  UpdateTitle();
  UpdateActions();
  UpdateZoomCaption();
  emit documentChanged();
}

void TViewerMainForm::OpenCommandLine(const QStringList& arguments) {
  // "--open FILE" is how the desktop's "Open With" hands over any kind the viewer reads.
  if (!arguments.isEmpty() && arguments.front() == QLatin1String("--open")) {
    // Only the argument right after "--open" is used; "--open" alone passes an empty list, which
    // opens nothing.
    OpenDroppedFiles(arguments.mid(1, 1));
    return;
  }
  const QString path = ChooseCommandLineFile(arguments);
  if (!path.isEmpty()) OpenFile(path);
}

void TViewerMainForm::OpenDroppedFiles(const QStringList& paths) {
  const QString path = ChooseDroppedFile(paths);
  if (!path.isEmpty()) OpenFile(path);
}

void TViewerMainForm::CloseDocument() {
  CancelOpening();
  m_viewer->CloseDocument();
  DocumentStateChanged();
}

void TViewerMainForm::ShowOpenDialog() {
  QFileDialog dialog(this, QStringLiteral("Open Mind Map"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(OpenDialogFilter());
  dialog.setDefaultSuffix(QStringLiteral("mvnx"));
  // The dialog starts in the current file's folder; without one it keeps its default.
  if (!m_viewer->FilePath().isEmpty()) dialog.setDirectory(QFileInfo(m_viewer->FilePath()).absolutePath());
  // A cancelled dialog or an empty selection opens nothing.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  OpenFile(dialog.selectedFiles().front());
}

void TViewerMainForm::dragEnterEvent(QDragEnterEvent* e) {
  // Any drag carrying URLs is accepted here; non-local ones are dropped when the files are
  // collected.
  if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void TViewerMainForm::dropEvent(QDropEvent* e) {
  QStringList paths;
  for (const QUrl& url : e->mimeData()->urls())
    if (url.isLocalFile()) paths << url.toLocalFile();
  e->acceptProposedAction();
  // Opened after the drop returns, so that the source program is not kept waiting.
  QTimer::singleShot(0, this, [this, paths] { OpenDroppedFiles(paths); });
}

// --- state of actions, title, zoom

void TViewerMainForm::UpdateActions() {
  const bool document = m_viewer->HasDocument();
  // The map's document is read even without a document, but the focused element is taken only with
  // one, so every topic-based rule below is off then.
  const TMindMap& map = m_viewer->Viewer().Document();
  const TMindMapElement* primary = document ? map.FocusedElement() : nullptr;
  const TMindMapNode* topic =
      primary && primary->ElementKind() == TElementKind::Topic ? static_cast<const TMindMapNode*>(primary) : nullptr;
  // With several elements selected, collapse and expand are enabled even when the focused topic
  // alone would not allow them.
  const bool several = map.Selection().size() > 1;
  const bool hideable = primary && (primary->ElementKind() == TElementKind::Topic ||
                                    primary->ElementKind() == TElementKind::ParentRelation);
  const auto enable = [this](const char* name, bool on) { Action(QString::fromLatin1(name))->setEnabled(on); };
  for (const char* name : {"SearchAction", "ZoomInAction", "ZoomOutAction", "Zoom100ActualSize", "ZoomContentsAction",
                           "ScrollMapCenterAction", "CopyAsImageAction", "CopyAsOutlineAction", "AFDisableAction",
                           "AFSelectedAction", "AFChildrenAction", "AFBranchAction"})
    enable(name, document);
  // Enables FoldToLevel1Action to FoldToLevel9Action with the document.
  for (int level = 1; level <= 9; ++level)
    Action(QStringLiteral("FoldToLevel%1Action").arg(level))->setEnabled(document);
  for (const char* name : {"FullCollapseAction", "FullExpandAction", "CenterElementAction", "CopyBranchImageAction",
                           "CopyBranchOutlineAction", "FitSelectedBranchAction"})
    enable(name, topic != nullptr);
  // Collapse needs a topic with children that is not collapsed already; for example an expanded
  // leaf topic alone leaves it disabled.
  enable("CollapseAction", topic && ((topic->HasChildren() && !topic->Collapsed()) || several));
  enable("CollapseChildrenAction", topic && (several || topic->HasChildren()));
  enable("ExpandChildrenAction", topic && (several || topic->HasChildren()));
  // Expand needs a collapsed topic, unless several elements are selected.
  enable("ExpandAction", topic && (several || topic->Collapsed()));
  for (const char* name :
       {"HideAction", "HideChildrenAction", "FullHideAction", "ShowAction", "ShowChildrenAction", "FullShowAction"})
    enable(name, document && hideable);
}

void TViewerMainForm::UpdateTitle() {
  const QString file = m_viewer->HasDocument() ? QFileInfo(m_viewer->FilePath()).fileName() : QString();
  // Without a document the file part is empty and the title holds no file name.
  const QString title = MainWindowTitle(QString(), file);
  setWindowTitle(title);
  // Clearing the display name keeps Qt from appending an application name to the window title on
  // platforms that do so.
  QApplication::setApplicationDisplayName(QString());
}

void TViewerMainForm::UpdateZoomCaption() {
  m_zoomButton->setText(ZoomCaption(m_viewer->Viewer().Zoom()));
}

// --- presentation mode

void TViewerMainForm::SetFullScreen(bool on) {
  // A repeated request is ignored; menu, toolbar and caption change at once, while the window
  // state change is queued.
  if (on == m_fullScreen) return;
  if (m_notification) m_notification->HideItem();
  m_fullScreen = on;
  menuBar()->setVisible(!on);
  // The toolbar returns only if the user had it visible.
  m_toolbar->setVisible(!on && m_toolbarVisible);
  Action(QStringLiteral("FullScreenAction"))
      ->setText(on ? Tr("action_exit_presentation_mode", "Exit Presentation Mode")
                   : Tr("editor_menu_presentation_mode", "Presentation Mode"));
  // The queued call runs after pending events; ApplyFullScreen drops it when the mode was switched
  // back before it arrived.
  QMetaObject::invokeMethod(
      this, [this, on] { ApplyFullScreen(on); }, Qt::QueuedConnection);
}

void TViewerMainForm::ApplyFullScreen(bool on) {
  if (on != m_fullScreen) return;  // switched back before the change arrived
  if (on) {
    // The inspector's and the window's state before presentation are kept so leaving restores
    // them.
    m_inspectorWasOpen = InspectorOpen();
    SetInspectorOpen(false);
    m_wasMaximized = isMaximized();
    showFullScreen();
  } else {
    if (m_wasMaximized)
      showMaximized();
    else
      showNormal();
    menuBar()->show();
    m_toolbar->setVisible(m_toolbarVisible);
    if (m_inspectorWasOpen) SetInspectorOpen(true);
  }
  // The map is centred and the selection brought into view after the window size changed.
  m_viewer->Viewer().CenterMap();
  m_viewer->Viewer().EnsureSelectionVisible();
}

// --- messages

void TViewerMainForm::ShowNotification(const QString& title, const QString& message, TNotificationKind kind,
                                       int durationMs) {
  // The notification widget is made on first use and owned by the window.
  if (!m_notification) m_notification = new TNotificationForm(this);
  // Pending layout changes (the opening's status bar going away) first, so the map has its size.
  QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  // The notification is anchored at the map's bottom-left corner in window coordinates.
  const QPoint bottomLeft = m_viewer->mapTo(this, QPoint(0, m_viewer->height()));
  m_notification->ShowItem(title, message, kind, bottomLeft, durationMs);
}

void TViewerMainForm::ShowError(const QString& message) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Mapvane Viewer"), message, QMessageBox::Ok, this);
  // Plain text keeps file names and messages from being read as rich text.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

// --- settings

void TViewerMainForm::GetCustomFormStateAsDictionary(TDictionary& values) const {
  // In presentation mode the state from before it is stored, so a maximized window reopens
  // maximized.
  values.SetBoolean("WindowMaximized", isMaximized() || (m_fullScreen && m_wasMaximized));
  values.SetBoolean("ToolbarVisible", m_toolbarVisible);
  values.SetBoolean("ShowFontWarning", StyleManager().ShowFontWarning());
  // Editor settings pass through a temporary store under the section "Editor" and are flattened
  // into values by name.
  TMemorySettingsStore editor;
  SaveEditorSettings(editor, "Editor");
  for (const std::string& name : editor.ValueNames("Editor"))
    values.SetValue(name, editor.ReadString("Editor", name).value_or(std::string()));
  values.SetInteger("InspectorWidth", InspectorWidth());
  // In presentation mode the inspector was hidden by ApplyFullScreen, so its state from before is
  // stored instead.
  const bool closed = m_fullScreen ? !m_inspectorWasOpen : !InspectorOpen();
  values.SetBoolean("InspectorClosed", closed);
  values.SetValue("InspectorTab", m_inspectorPages->currentWidget()->objectName().toStdString());
}

void TViewerMainForm::SetCustomFormStateAsDictionary(const TDictionary& values) {
  // Only switches maximizing on; a stored false leaves the current state.
  if (values.GetBoolean("WindowMaximized", false)) setWindowState(windowState() | Qt::WindowMaximized);
  // Missing keys keep the current values.
  m_toolbarVisible = values.GetBoolean("ToolbarVisible", m_toolbarVisible);
  m_toolbar->setVisible(m_toolbarVisible);
  StyleManager().SetShowFontWarning(values.GetBoolean("ShowFontWarning", StyleManager().ShowFontWarning()));
  TMemorySettingsStore editor;
  // Every entry of values, the window's own keys included, is written to the temporary "Editor"
  // section before the editor settings load.
  for (const auto& [name, value] : values) editor.WriteString("Editor", name, value);
  LoadEditorSettings(editor, "Editor");

  const std::string_view tab = values.GetString("InspectorTab");
  // "NoteTab" in any case selects the note tab; any other or missing name selects the outliner.
  m_inspectorPages->setCurrentWidget(QString::fromUtf8(tab.data(), static_cast<qsizetype>(tab.size()))
                                                 .compare(QStringLiteral("NoteTab"), Qt::CaseInsensitive) == 0
                                         ? m_noteTab
                                         : m_outlinerTab);
  // The panel fills the window's width: a stored width is limited to half of it.
  if (values.HasName("InspectorWidth")) {
    m_inspectorWidth = LimitInspectorWidth(values.GetInteger("InspectorWidth", m_inspectorWidth), width());
    // A stored width below the panel's minimum falls back to the default shown width.
    if (m_inspectorWidth < MinimumInspectorWidth()) m_inspectorWidth = kInspectorShownWidth;
  }
  const bool closed = values.GetBoolean("InspectorClosed", !InspectorOpen());
  // The width is at least 1; closed gives the whole width to the map, open gives the map the rest,
  // never below 0.
  const int total = std::max(1, width());
  m_mainPanel->setSizes(closed ? QList<int>{total, 0}
                               : QList<int>{std::max(0, total - m_inspectorWidth), m_inspectorWidth});
  InspectorChanged();
}

void TViewerMainForm::LoadSettings() {
  TFormStateStore& store = TFormStateStore::Instance();
  try {
    store.Load(m_settings);
    // Filtering is reset first so that a missing stored value leaves it off.
    TMarkDownProperties::Instance().SetMarkDownFilteringEnabled(false);
    if (auto on = m_settings.ReadBool("MarkDown", "MarkDownFilteringEnabled"))
      TMarkDownProperties::Instance().SetMarkDownFilteringEnabled(*on);
    StyleManager().LoadFonts(m_settings);
  } catch (const std::exception& e) {
    // A failed load is reported, but window bounds and custom state are still restored below.
    ShowError(QString::fromUtf8(e.what()));
  }
  RestoreWindowBounds();
  TDictionary values;
  if (store.RestoreCustomState(kFormName, values)) SetCustomFormStateAsDictionary(values);
}

void TViewerMainForm::RestoreWindowBounds() {
  std::vector<TFormRect> areas;
  // The screens' available areas let the stored bounds be checked against the screens present now.
  for (const QScreen* s : QGuiApplication::screens()) {
    const QRect r = s->availableGeometry();
    areas.push_back({r.x(), r.y(), r.width(), r.height()});
  }
  // The system places the main window: only the stored size is taken.
  if (const auto bounds = TFormStateStore::Instance().RestoreBounds(kFormName, width(), height(), areas, true))
    resize(std::max(bounds->rect.width, kMinimumWidth), bounds->rect.height);
}

void TViewerMainForm::SaveSettings() {
  TFormStateStore& store = TFormStateStore::Instance();
  // The panels store their own state first.
  m_outline->SaveState();
  m_note->SaveState();
  // Bounds are captured only in the normal state, so a maximized or presentation geometry never
  // replaces the stored normal size.
  if (windowState() == Qt::WindowNoState && !m_fullScreen) {
    const QRect g = geometry();
    store.CaptureBounds(kFormName, {g.x(), g.y(), g.width(), g.height()}, true);
  }
  TDictionary values;
  GetCustomFormStateAsDictionary(values);
  store.CaptureCustomState(kFormName, values);
  store.Save(m_settings);
  StyleManager().SaveFonts(m_settings);
  m_settings.WriteBool("MarkDown", "MarkDownFilteringEnabled",
                       TMarkDownProperties::Instance().MarkDownFilteringEnabled());
}

bool TViewerMainForm::eventFilter(QObject* watched, QEvent* e) {
  // Any mouse press on the map hides a notification.
  if (watched == m_viewer && e->type() == QEvent::MouseButtonPress && m_notification) m_notification->HideItem();
  // The notification stays on the map's bottom-left corner when the map's size changes.
  if (watched == m_viewer && e->type() == QEvent::Resize && m_notification && m_notification->isVisible())
    m_notification->move(m_viewer->mapTo(this, QPoint(0, m_viewer->height() - m_notification->height())));
  return QMainWindow::eventFilter(watched, e);
}

void TViewerMainForm::closeEvent(QCloseEvent* e) {
  // Settings are saved on every close, before the base class handles the event.
  SaveSettings();
  QMainWindow::closeEvent(e);
}

}  // namespace mv
