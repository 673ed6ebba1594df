#include "app/viewer_main_form.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QSplitter>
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

#include "app/about_dialog.h"
#include "app/clipboard_export.h"
#include "app/document_loader.h"
#include "app/image_preview.h"
#include "app/app_images.h"
#include "app/main_form_rules.h"
#include "app/map_widget.h"
#include "app/note_panel.h"
#include "app/notification_form.h"
#include "app/outline_panel.h"
#include "app/qt_viewer_shell.h"
#include "app/search_bar.h"
#include "app/url_map.h"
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

constexpr const char* kFormName = "TViewerMainForm";
// The video channel of the Mapvane menu: a search on the video site for the program.
constexpr const char* kVideoChannel = "https://www.youtube.com/results?search_query=Mapvane+Viewer";

// A page of the product's web site by its key in the URL map ("home", "buy", ...).
// An http(s) address with a host: the only kind the window opens by itself.
bool IsWebPage(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http")) &&
         !url.host().isEmpty();
}

// The downloaded map may name anything: only a web page is taken.
QString ProductPage(std::string_view key) {
  for (const TUrlMapItem& item : UrlRedirector().Items()) {
    if (item.key != key) continue;
    const QUrl url(QString::fromStdString(item.url), QUrl::StrictMode);
    if (IsWebPage(url)) return url.toString();
  }
  return QString::fromUtf8(kProductSiteAddress.data(), static_cast<qsizetype>(kProductSiteAddress.size()));
}

QString Tr(const char* key, const char* defaultText) { return QString::fromStdString(Translate(key, defaultText)); }

QString OpenDialogFilter() {
  return QStringLiteral(
      "All Mind Map Files (*.mvnx *.mm *.opml *.txt *.otl *.taskpaper *.md *.markdown);;Mapvane Mind Maps (*.mvnx);;"
      "Freemind files (*.mm);;Opml files (*.opml);;Text outlines (*.txt *.otl);;TaskPaper lists (*.taskpaper);;"
      "Markdown outlines (*.md *.markdown)");
}

QString PhaseText(TLoadPhase phase) {
  switch (phase) {
    case TLoadPhase::Reading: return Tr("opening_phase_reading", "Reading");
    case TLoadPhase::Loading: return Tr("opening_phase_loading", "Loading");
    case TLoadPhase::Layout: break;
  }
  return Tr("opening_phase_layout", "Laying out");
}

bool SameFile(const QString& a, const QString& b) {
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
  LoadSettings();
  UpdateTitle();

  connect(m_viewer, &TMapWidget::zoomChanged, this, [this] { UpdateZoomCaption(); });
  connect(m_viewer, &TMapWidget::selectionChanged, this, [this] { UpdateActions(); });
  connect(m_viewer, &TMapWidget::selectionDescriptionChanged, this, [this] { UpdateActions(); });
  connect(m_viewer, &TMapWidget::titleChanged, this, [this] { UpdateTitle(); });
  connect(m_viewer, &TMapWidget::escapePressed, this, [this] { SetFullScreen(false); });
  connect(m_viewer, &TMapWidget::noteRequested, this, [this] { Action(QStringLiteral("ShowNoteAction"))->trigger(); });
  connect(m_viewer, &TMapWidget::contextMenuRequested, this,
          [this](const QPoint& at) { m_diagramPopup->popup(at); });
  connect(m_viewer, &TMapWidget::popupRequested, this, [this](const QString& name, const QPoint& at) {
    if (name == QLatin1String("CollapseExpandPopup")) m_collapseExpandPopup->popup(at);
    if (name == QLatin1String("HideShowPopup")) m_hideShowPopup->popup(at);
  });
  connect(m_viewer, &TMapWidget::embeddedImageRequested, this,
          [this](const QString& name) { TImagePreview::ShowEmbeddedImage(*m_viewer, name); });
  connect(m_viewer, &TMapWidget::openFailed, this,
          [this](const QString& path, const QString& message) { ShowError(path + QStringLiteral("\n\n") + message); });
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
  m_viewer->Viewer().OnAutoFocusChange = nullptr;
  // An opening still running is told to stop and ends on its own; its result is dropped.
  CancelOpening();
}

QAction* TViewerMainForm::Action(const QString& name) const { return findChild<QAction*>(name); }

// --- actions, menus, toolbar

QAction* TViewerMainForm::MakeAction(const char* name, const char* key, const char* defaultText, bool ellipsis,
                                     int image) {
  auto* action = new QAction(this);
  action->setObjectName(QString::fromLatin1(name));
  QString caption = Tr(key, defaultText);
  if (ellipsis) caption = QString::fromStdString(WithEllipsis(caption.toStdString()));
  action->setText(caption);
  action->setToolTip(HintToRichText(QString::fromStdString(MakeHint(caption.toStdString(), {}))));
  if (image >= 0) action->setIcon(TMVImagesDM::Instance().ToolIcon(image));
  addAction(action);
  return action;
}

void TViewerMainForm::CreateActions() {
  auto* open = MakeAction("OpenAction", "action_open", "Open", true, tiOpen);
  open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  connect(open, &QAction::triggered, this, &TViewerMainForm::ShowOpenDialog);

  auto* exit = MakeAction("ExitAction", "menu_exit_app", "Exit");
  exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  exit->setMenuRole(QAction::QuitRole);
  connect(exit, &QAction::triggered, this, &QWidget::close);

  auto* search = MakeAction("SearchAction", "action_search_mind_map", "Search Mind Map", true, tiSearch);
  search->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  connect(search, &QAction::triggered, this, [this] {
    if (!m_viewer->HasDocument()) return;
    SearchBar().StartSearch();
  });

  // Ctrl+0 belongs to this action; "Zoom 100%" shows the same key but leaves it to this one.
  auto* hideInspector = MakeAction("HideInspectorAction", "action_hide_inspector", "Hide Inspector", false,
                                   tiHideInspector);
  hideInspector->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
  connect(hideInspector, &QAction::triggered, this, [this] {
    m_viewer->Viewer().CancelOperation();
    SetInspectorOpen(!InspectorOpen());
  });

  auto* showOutline = MakeAction("ShowOutlinerAction", "action_show_outline", "Show Outline", false, tiOutline);
  showOutline->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
  connect(showOutline, &QAction::triggered, this, [this] {
    ShowInspectorPage(m_outlinerTab);
    m_outline->Tree().setFocus();
  });
  auto* showNote = MakeAction("ShowNoteAction", "action_show_note", "Show Note", false, tiNote);
  showNote->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_2));
  connect(showNote, &QAction::triggered, this, [this] {
    ShowInspectorPage(m_noteTab);
    m_note->Memo().setFocus();
  });

  auto* fullScreen = MakeAction("FullScreenAction", "editor_menu_presentation_mode", "Presentation Mode", false,
                                tiPresentation);
  fullScreen->setShortcut(QKeySequence(Qt::Key_F12));
  connect(fullScreen, &QAction::triggered, this, [this] { SetFullScreen(!m_fullScreen); });

  auto* toolbar = MakeAction("ToolbarAction", "action_toggle_toolbar", "Toggle Toolbar");
  connect(toolbar, &QAction::triggered, this, [this] {
    m_toolbarVisible = !m_toolbarVisible;
    if (!m_fullScreen) m_toolbar->setVisible(m_toolbarVisible);
  });

  struct TCommand {
    const char* name;
    const char* key;
    const char* text;
    QKeySequence shortcut;
    void (TMindMap::*run)();
  };
  const TCommand commands[] = {
      {"CollapseAction", "undoable_op_collapse", "Collapse", QKeySequence(Qt::SHIFT | Qt::Key_Left), &TMindMap::Collapse},
      {"CollapseChildrenAction", "collapse_children", "Collapse children",
       QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Left), &TMindMap::CollapseChildren},
      {"FullCollapseAction", "collapse_full", "Full collapse", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Left),
       &TMindMap::FullCollapse},
      {"ExpandAction", "undoable_op_expand", "Expand", QKeySequence(Qt::SHIFT | Qt::Key_Right), &TMindMap::Expand},
      {"ExpandChildrenAction", "expand_children", "Expand children",
       QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Right), &TMindMap::ExpandChildren},
      {"FullExpandAction", "expand_full", "Full expand", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Right),
       &TMindMap::FullExpand},
      {"HideAction", "action_hide", "Hide", {}, &TMindMap::Hide},
      {"HideChildrenAction", "hide_children", "Hide children", {}, &TMindMap::HideChildren},
      {"FullHideAction", "hide_full", "Full hide", {}, &TMindMap::FullHide},
      {"ShowAction", "action_show", "Show", {}, &TMindMap::Show},
      {"ShowChildrenAction", "show_children", "Show children", {}, &TMindMap::ShowChildren},
      {"FullShowAction", "show_full", "Full show", {}, &TMindMap::FullShow},
  };
  for (const TCommand& command : commands) {
    QAction* action = MakeAction(command.name, command.key, command.text);
    action->setShortcut(command.shortcut);
    const auto run = command.run;
    connect(action, &QAction::triggered, this, [this, run] {
      if (!m_viewer->HasDocument()) return;
      (m_viewer->Viewer().Document().*run)();
      m_viewer->RefreshIfNeeded();
      UpdateActions();
    });
  }

  auto* zoomIn = MakeAction("ZoomInAction", "editor_menu_zoom_in", "Zoom In", false, tiZoomIn);
  zoomIn->setShortcuts(QList<QKeySequence>{QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus)),
                                           QKeySequence(QKeySequence::ZoomIn)});
  connect(zoomIn, &QAction::triggered, this, [this] { m_viewer->Viewer().ZoomIn(); });
  auto* zoomOut = MakeAction("ZoomOutAction", "editor_menu_zoom_out", "Zoom Out", false, tiZoomOut);
  zoomOut->setShortcuts(QList<QKeySequence>{QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus)),
                                            QKeySequence(QKeySequence::ZoomOut)});
  connect(zoomOut, &QAction::triggered, this, [this] { m_viewer->Viewer().ZoomOut(); });
  auto* zoom100 = MakeAction("Zoom100ActualSize", "editor_menu_zoom_actual", "Zoom 100%", false, tiZoom100);
  connect(zoom100, &QAction::triggered, this, [this] { m_viewer->Viewer().SetZoom(1.0); });
  auto* zoomContents = MakeAction("ZoomContentsAction", "editor_menu_zoom_contents", "Zoom Contents");
  zoomContents->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_9));
  connect(zoomContents, &QAction::triggered, this, [this] { m_viewer->Viewer().ZoomToFit(); });
  auto* centerMap = MakeAction("ScrollMapCenterAction", "action_center_mind_map", "Center Map");
  connect(centerMap, &QAction::triggered, this, [this] { m_viewer->Viewer().CenterMap(); });
  auto* centerElement =
      MakeAction("CenterElementAction", "action_center_selected_element", "Center Selected Element");
  connect(centerElement, &QAction::triggered, this, [this] {
    m_viewer->Viewer().CenterElement(m_viewer->Viewer().Document().FocusedElement(), true);
  });

  // Copies: an answer is what went wrong, for the error box.
  const auto copyCommand = [this](const char* name, const char* key, const char* text, QKeySequence shortcut,
                                  QString (*copy)(TMapWidget&)) {
    QAction* action = MakeAction(name, key, text);
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, [this, copy] {
      if (const QString error = copy(*m_viewer); !error.isEmpty()) ShowError(error);
    });
  };
  // A picture too large for the clipboard is copied smaller; the user hears by how much.
  const auto copyImage = [this](const char* name, const char* key, const char* text, QKeySequence shortcut,
                                bool branchOnly) {
    QAction* action = MakeAction(name, key, text);
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, [this, action, branchOnly] {
      TPictureGeometry geometry;
      if (const QString error = CopyAsImage(*m_viewer, branchOnly, &geometry); !error.isEmpty())
        ShowError(error);
      else if (geometry.Reduced)
        ShowNotification(action->text().remove(QLatin1Char('&')),
                         Tr("notification_picture_reduced",
                            "The map was too large for one picture and was copied at %1 % of its size.")
                             .arg(std::max(1L, std::lround(geometry.Scale * 100))),
                         TNotificationKind::Information);
    });
  };
  copyImage("CopyAsImageAction", "action_copy_as_image", "Copy as Image", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I),
            false);
  copyImage("CopyBranchImageAction", "action_copy_branch_as_image", "Copy Branch as Image", {}, true);
  copyCommand("CopyAsOutlineAction", "editor_menu_copy_outline", "Copy as Outline",
              QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_C), &CopyAsOutline);
  copyCommand("CopyBranchOutlineAction", "action_copy_branch_as_outline", "Copy Branch as Outline", {},
              &CopyBranchAsOutline);

  m_autoFocusGroup = new QActionGroup(this);
  m_autoFocusGroup->setExclusive(true);
  const struct {
    const char* name;
    const char* key;
    const char* text;
  } focusModes[] = {
      {"AFDisableAction", "auto_focus_disabled", "Auto Focus Disabled"},
      {"AFSelectedAction", "auto_focus_selection", "Auto Focus Selection"},
      {"AFChildrenAction", "auto_focus_selection_plus_children", "Auto Focus Selection and Children"},
      {"AFBranchAction", "auto_focus_selected_branch", "Auto Focus Selected Branch"},
  };
  for (int tag = 0; tag < 4; ++tag) {
    QAction* action = MakeAction(focusModes[tag].name, focusModes[tag].key, focusModes[tag].text);
    action->setCheckable(true);
    action->setData(tag);
    action->setChecked(tag == 0);
    m_autoFocusGroup->addAction(action);
    connect(action, &QAction::triggered, this,
            [this, tag] { m_viewer->Viewer().SetAutoFocusMode(static_cast<std::uint8_t>(tag)); });
  }
  m_viewer->Viewer().OnAutoFocusChange = [this] {
    const int mode = m_viewer->Viewer().AutoFocusMode();
    for (QAction* action : m_autoFocusGroup->actions()) action->setChecked(action->data().toInt() == mode);
    m_viewer->update();
  };

  // Large maps: show the map down to a level (Alt+1 ... Alt+9), and fit the selected branches.
  const QString foldCaption = Tr("action_fold_to_level", "Fold to Level %d");
  for (int level = 1; level <= 9; ++level) {
    auto* fold = new QAction(QString(foldCaption).replace(QStringLiteral("%d"), QString::number(level)), this);
    fold->setObjectName(QStringLiteral("FoldToLevel%1Action").arg(level));
    fold->setShortcut(QKeySequence(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(Qt::Key_0 + level))));
    connect(fold, &QAction::triggered, this, [this, level] {
      if (!m_viewer->HasDocument()) return;
      m_viewer->Viewer().FoldToLevel(level);
      m_viewer->RefreshIfNeeded();
      UpdateActions();
    });
    addAction(fold);
  }
  auto* fitBranch = MakeAction("FitSelectedBranchAction", "action_fit_selected_branch", "Fit Selected Branch");
  fitBranch->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_8));
  connect(fitBranch, &QAction::triggered, this, [this] { m_viewer->Viewer().FitSelectedBranches(); });

  auto* about = MakeAction("AboutAction", "menu_about_mapvane_viewer", "About Mapvane Viewer", true, tiAbout);
  about->setMenuRole(QAction::AboutRole);
  connect(about, &QAction::triggered, this, &TViewerMainForm::ShowAbout);
  auto* help = MakeAction("HelpAction", "editor_menu_help", "Help", true, tiHelp);
  help->setShortcut(QKeySequence::HelpContents);
  connect(help, &QAction::triggered, this, [this] { OpenWebPage(ProductPage("viewer-help-windows")); });
  auto* home = MakeAction("HomeAction", "menu_try_or_buy_mapvane", "Try or Buy Mapvane Pro", true, tiHome);
  connect(home, &QAction::triggered, this, [this] { OpenWebPage(ProductPage("buy")); });
  auto* youtube = MakeAction("YoutubeAction", "help_button_youtube_channel", "YouTube Channel", true, tiYoutube);
  connect(youtube, &QAction::triggered, this, [this] { OpenWebPage(QString::fromLatin1(kVideoChannel)); });

  // Shortcut texts in the hints: "Title (Ctrl+O)".
  for (QAction* action : actions()) {
    if (action->shortcut().isEmpty()) continue;
    action->setToolTip(HintToRichText(QString::fromStdString(MakeHint(action->text().toStdString(), {})),
                                      action->shortcut().toString(QKeySequence::NativeText)));
  }
}

void TViewerMainForm::CreateMenus() {
  const auto add = [this](QMenu* menu, const char* name) { menu->addAction(Action(QString::fromLatin1(name))); };

  m_collapseExpandPopup = new QMenu(Tr("collapse_menu_title", "Collapse / Expand"), this);
  m_collapseExpandPopup->setObjectName(QStringLiteral("CollapseExpandPopup"));
  for (const char* name : {"CollapseAction", "CollapseChildrenAction", "FullCollapseAction"}) add(m_collapseExpandPopup, name);
  m_collapseExpandPopup->addSeparator();
  for (const char* name : {"ExpandAction", "ExpandChildrenAction", "FullExpandAction"}) add(m_collapseExpandPopup, name);

  m_hideShowPopup = new QMenu(Tr("hide_show_menu_title", "Hide / Show"), this);
  m_hideShowPopup->setObjectName(QStringLiteral("HideShowPopup"));
  for (const char* name : {"HideAction", "HideChildrenAction", "FullHideAction"}) add(m_hideShowPopup, name);
  m_hideShowPopup->addSeparator();
  for (const char* name : {"ShowAction", "ShowChildrenAction", "FullShowAction"}) add(m_hideShowPopup, name);

  m_autoFocusPopup = new QMenu(Tr("editor_menu_auto_focus", "Auto Focus"), this);
  m_autoFocusPopup->setObjectName(QStringLiteral("AutoFocusPopup"));
  m_autoFocusPopup->setIcon(TMVImagesDM::Instance().ToolIcon(tiAutoFocus));
  m_autoFocusPopup->addActions(m_autoFocusGroup->actions());

  QMenuBar* bar = menuBar();
  QMenu* mindMap = bar->addMenu(Tr("mindmap_mindmap", "Mind Map"));
  add(mindMap, "OpenAction");
  mindMap->addSeparator();
  add(mindMap, "ExitAction");

  m_editMenu = bar->addMenu(Tr("editor_menu_edit_group", "Edit"));
  QMenu* copy = m_editMenu->addMenu(Tr("action_copy", "Copy"));
  add(copy, "CopyAsImageAction");
  add(copy, "CopyBranchImageAction");
  copy->addSeparator();
  add(copy, "CopyAsOutlineAction");
  add(copy, "CopyBranchOutlineAction");
  m_editMenu->addSeparator();
  m_editMenu->addMenu(m_collapseExpandPopup);
  m_editMenu->addMenu(m_hideShowPopup);
  m_editMenu->addSeparator();
  add(m_editMenu, "SearchAction");

  m_viewMenu = bar->addMenu(Tr("menu_title_view", "View"));
  add(m_viewMenu, "FullScreenAction");
  add(m_viewMenu, "ToolbarAction");
  m_viewMenu->addSeparator();
  for (const char* name : {"HideInspectorAction", "ShowOutlinerAction", "ShowNoteAction"}) add(m_viewMenu, name);

  m_zoomMainMenu = bar->addMenu(Tr("editor_menu_zoom", "Zoom"));
  for (const char* name : {"ZoomInAction", "ZoomOutAction", "ZoomContentsAction", "Zoom100ActualSize"})
    add(m_zoomMainMenu, name);
  m_zoomMainMenu->addSeparator();
  add(m_zoomMainMenu, "ScrollMapCenterAction");
  add(m_zoomMainMenu, "CenterElementAction");
  add(m_zoomMainMenu, "FitSelectedBranchAction");
  QMenu* fold = m_zoomMainMenu->addMenu(
      Tr("action_fold_to_level", "Fold to Level %d").replace(QStringLiteral("%d"), QStringLiteral("…")));
  fold->setObjectName(QStringLiteral("FoldToLevelMenu"));
  for (int level = 1; level <= 9; ++level) add(fold, QStringLiteral("FoldToLevel%1Action").arg(level).toLatin1().constData());
  m_zoomMainMenu->addSeparator();
  m_zoomMainMenu->addMenu(m_autoFocusPopup);

  QMenu* product = bar->addMenu(QStringLiteral("Mapvane"));
  for (const char* name : {"AboutAction", "HelpAction", "HomeAction", "YoutubeAction"}) add(product, name);

  m_diagramPopup = new QMenu(this);
  m_diagramPopup->setObjectName(QStringLiteral("DiagramPopup"));
  m_diagramPopup->addMenu(m_editMenu);
  m_diagramPopup->addSeparator();
  m_diagramPopup->addMenu(m_viewMenu);
  m_diagramPopup->addMenu(m_zoomMainMenu);
  for (QMenu* menu : findChildren<QMenu*>()) menu->setToolTipsVisible(true);
}

void TViewerMainForm::CreateToolbar() {
  m_toolbar = addToolBar(QStringLiteral("Toolbar"));
  m_toolbar->setObjectName(QStringLiteral("Toolbar"));
  m_toolbar->setMovable(false);
  m_toolbar->setFloatable(false);
  m_toolbar->setIconSize(TMVImagesDM::Instance().ToolImageSize(screen()));
  m_toolbar->setAccessibleName(QStringLiteral("Toolbar"));
  const auto add = [this](const char* name) { m_toolbar->addAction(Action(QString::fromLatin1(name))); };
  add("OpenAction");
  m_toolbar->addSeparator();

  m_zoomMenu = new QMenu(this);
  m_zoomMenu->setObjectName(QStringLiteral("ZoomMenu"));
  for (int percent : ZoomMenuPercents()) {
    QAction* item = m_zoomMenu->addAction(QStringLiteral("%1%").arg(percent));
    connect(item, &QAction::triggered, this, [this, percent] { m_viewer->Viewer().SetZoom(percent / 100.0); });
  }
  m_zoomMenu->addSeparator();
  m_zoomMenu->addAction(Action(QStringLiteral("ZoomContentsAction")));
  m_zoomButton = new QToolButton(m_toolbar);
  m_zoomButton->setObjectName(QStringLiteral("ZoomBtn"));
  m_zoomButton->setMenu(m_zoomMenu);
  m_zoomButton->setPopupMode(QToolButton::InstantPopup);
  m_zoomButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
  const QString zoomTitle = Tr("editor_menu_zoom", "Zoom");
  m_zoomButton->setToolTip(HintToRichText(QStringLiteral("@%1|%2").arg(zoomTitle, QString())));
  m_zoomButton->setAccessibleName(zoomTitle);
  m_toolbar->addWidget(m_zoomButton);
  for (const char* name : {"ZoomInAction", "ZoomOutAction", "Zoom100ActualSize"}) add(name);
  m_toolbar->addSeparator();
  auto* focusButton = new QToolButton(m_toolbar);
  focusButton->setObjectName(QStringLiteral("AFToolBtn"));
  focusButton->setMenu(m_autoFocusPopup);
  focusButton->setPopupMode(QToolButton::InstantPopup);
  focusButton->setIcon(TMVImagesDM::Instance().ToolIcon(tiAutoFocus));
  focusButton->setToolTip(HintToRichText(QStringLiteral("@%1|").arg(m_autoFocusPopup->title())));
  focusButton->setAccessibleName(m_autoFocusPopup->title());
  m_toolbar->addWidget(focusButton);
  m_toolbar->addSeparator();
  add("FullScreenAction");
  m_toolbar->addSeparator();
  for (const char* name : {"ShowOutlinerAction", "ShowNoteAction", "HideInspectorAction"}) add(name);
}

void TViewerMainForm::CreateInspector() {
  m_mainPanel = new QSplitter(Qt::Horizontal, this);
  m_mainPanel->setObjectName(QStringLiteral("MainPanel"));
  m_mainPanel->setChildrenCollapsible(false);
  m_mainPanel->addWidget(m_viewer);
  m_inspectorPages = new QTabWidget(m_mainPanel);
  m_inspectorPages->setObjectName(QStringLiteral("InspectorPages"));
  m_inspectorPages->setAccessibleName(QStringLiteral("Inspector Panel"));
  m_inspectorPages->setMinimumWidth(MinimumInspectorWidth());
  m_outlinerTab = new QWidget(m_inspectorPages);
  m_outlinerTab->setObjectName(QStringLiteral("OutlinerTab"));
  m_outline = new TOutlinePanel(*m_viewer, m_settings, m_outlinerTab);
  m_noteTab = new QWidget(m_inspectorPages);
  m_noteTab->setObjectName(QStringLiteral("NoteTab"));
  m_note = new TNotePanel(*m_viewer, m_settings, m_noteTab);
  for (auto [tab, panel] : {std::pair<QWidget*, QWidget*>{m_outlinerTab, m_outline}, {m_noteTab, m_note}}) {
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    tab->setFocusProxy(panel);
  }
  m_inspectorPages->addTab(m_outlinerTab, TMVImagesDM::Instance().ToolIcon(tiOutline), Tr("outliner_title", "Outline"));
  m_inspectorPages->addTab(m_noteTab, TMVImagesDM::Instance().ToolIcon(tiNote), Tr("note_title", "Note"));
  m_mainPanel->addWidget(m_inspectorPages);
  m_mainPanel->setStretchFactor(0, 1);
  m_mainPanel->setStretchFactor(1, 0);
  // The inspector closes when it is dragged below its minimum width.
  m_mainPanel->setCollapsible(1, true);
  m_mainPanel->handle(1)->setToolTip(HintToRichText(
      QString::fromStdString(MakeHint(Translate("action_toggle_inspector", "Toggle Inspector"), {}))));
  m_mainPanel->handle(1)->setAccessibleName(QStringLiteral("Inspector Panel"));
  m_mainPanel->setSizes({kDesignWidth - kInspectorDesignWidth, kInspectorDesignWidth});
  setCentralWidget(m_mainPanel);
  connect(m_mainPanel, &QSplitter::splitterMoved, this, [this] { InspectorChanged(); });
  connect(m_inspectorPages, &QTabWidget::currentChanged, this, [this] { InspectorChanged(); });
}

int TViewerMainForm::MinimumInspectorWidth() const {
  const double ppi = screen() ? screen()->logicalDotsPerInch() : 96.0;
  return static_cast<int>(std::lround(60 * ppi / 96));
}

TSearchBar& TViewerMainForm::SearchBar() {
  if (!m_searchBar) {
    m_searchBar = new TSearchBar(*m_viewer, m_viewer);
    m_searchBar->setObjectName(QStringLiteral("TMapSearchForm"));
    // The bar's options and width are kept with the other form states.
    TDictionary stored;
    if (TFormStateStore::Instance().RestoreCustomState("TMapSearchForm", stored)) {
      QVariantMap state;
      for (const auto& [name, value] : stored) {
        QVariant v = QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
        if (const auto flag = ParseStoredBool(value)) v = *flag;
        state.insert(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())), v);
      }
      m_searchBar->ApplyFormState(state);
    }
    connect(m_searchBar, &TSearchBar::formStateChanged, this, [this] {
      TDictionary values;
      const QVariantMap state = m_searchBar->FormState();
      for (auto it = state.begin(); it != state.end(); ++it) {
        if (it.value().typeId() == QMetaType::Bool)
          values.SetBoolean(it.key().toStdString(), it.value().toBool());
        else
          values.SetValue(it.key().toStdString(), it.value().toString().toStdString());
      }
      TFormStateStore::Instance().CaptureCustomState("TMapSearchForm", values);
    });
  }
  return *m_searchBar;
}

// --- inspector

bool TViewerMainForm::InspectorOpen() const {
  const QList<int> sizes = m_mainPanel->sizes();
  return sizes.size() > 1 && sizes[1] > 0 && !m_inspectorPages->isHidden();
}

int TViewerMainForm::InspectorWidth() const { return InspectorOpen() ? m_mainPanel->sizes()[1] : m_inspectorWidth; }

void TViewerMainForm::SetInspectorOpen(bool open) {
  if (open == InspectorOpen()) return;
  const int total = std::max(1, m_mainPanel->width());
  if (open) {
    m_inspectorPages->show();
    const int width = std::max(m_inspectorWidth, MinimumInspectorWidth());
    m_mainPanel->setSizes({std::max(0, total - width), width});
  } else {
    m_inspectorWidth = m_mainPanel->sizes()[1];
    m_mainPanel->setSizes({total, 0});
  }
  InspectorChanged();
}

void TViewerMainForm::ShowInspectorPage(QWidget* page) {
  m_inspectorPages->setCurrentWidget(page);
  SetInspectorOpen(true);
  if (InspectorWidth() <= MinimumInspectorWidth()) {
    const int total = m_mainPanel->width();
    m_mainPanel->setSizes({std::max(0, total - kInspectorShownWidth), kInspectorShownWidth});
  }
  InspectorChanged();
}

void TViewerMainForm::InspectorChanged() {
  if (InspectorOpen()) m_inspectorWidth = m_mainPanel->sizes()[1];
  // The outline panel only follows the document while it can be seen.
  m_outline->SetHidden(!InspectorOpen() || m_inspectorPages->currentWidget() != m_outlinerTab);
}

// --- opening

QString TViewerMainForm::OpenPath() const { return m_viewer->FilePath(); }

// The opening the window waits for; the loader's worker reads the file.
struct TOpeningJob {
  QString path;
  QString caption;  // "Opening file…"
};

void TViewerMainForm::OpenFile(const QString& path) {
  if (m_opening && SameFile(path, m_opening->path)) return;
  // The open file is not read again; asking for it while another one is read keeps it.
  if (m_viewer->HasDocument() && SameFile(path, m_viewer->FilePath())) {
    CancelOpening();
    return;
  }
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
  const std::filesystem::path file(QFile::encodeName(path).toStdString());
  // The loader calls back on this thread, only for this request and only while it lives.
  m_loader->Open(
      file,
      [this, job](TLoadPhase p) {
        if (m_opening == job) m_openingLabel->setText(job->caption + QStringLiteral(" ") + PhaseText(p));
      },
      [this, job](TLoadedDocument&& loaded) { FinishOpening(job, std::move(loaded)); });
}

void TViewerMainForm::CancelOpening() {
  if (!m_opening) return;
  m_loader->Cancel();
  m_opening.reset();
  statusBar()->hide();
}

void TViewerMainForm::FinishOpening(const std::shared_ptr<TOpeningJob>& job, TLoadedDocument&& loaded) {
  if (job != m_opening) return;  // cancelled meanwhile: the result goes with the job
  CancelOpening();
  m_viewer->AdoptLoadedDocument(job->path, std::move(loaded));
  DocumentStateChanged();
}

QString TViewerMainForm::OpeningText() const { return m_opening ? m_openingLabel->text() : QString(); }

void TViewerMainForm::DocumentStateChanged() {
  m_viewer->setEnabled(m_viewer->HasDocument());
  UpdateTitle();
  UpdateActions();
  UpdateZoomCaption();
  emit documentChanged();
}

void TViewerMainForm::OpenCommandLine(const QStringList& arguments) {
  // "--open FILE" is how the desktop's "Open With" hands over any kind the viewer reads.
  if (!arguments.isEmpty() && arguments.front() == QLatin1String("--open")) {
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
  if (!m_viewer->FilePath().isEmpty()) dialog.setDirectory(QFileInfo(m_viewer->FilePath()).absolutePath());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  OpenFile(dialog.selectedFiles().front());
}

void TViewerMainForm::dragEnterEvent(QDragEnterEvent* e) {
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
  const TMindMap& map = m_viewer->Viewer().Document();
  const TMindMapElement* primary = document ? map.FocusedElement() : nullptr;
  const TMindMapNode* topic =
      primary && primary->ElementKind() == TElementKind::Topic ? static_cast<const TMindMapNode*>(primary) : nullptr;
  const bool several = map.Selection().size() > 1;
  const bool hideable = primary && (primary->ElementKind() == TElementKind::Topic ||
                                    primary->ElementKind() == TElementKind::ParentRelation);
  const auto enable = [this](const char* name, bool on) { Action(QString::fromLatin1(name))->setEnabled(on); };
  for (const char* name : {"SearchAction", "ZoomInAction", "ZoomOutAction", "Zoom100ActualSize", "ZoomContentsAction",
                           "ScrollMapCenterAction", "CopyAsImageAction", "CopyAsOutlineAction", "AFDisableAction",
                           "AFSelectedAction", "AFChildrenAction", "AFBranchAction"})
    enable(name, document);
  for (int level = 1; level <= 9; ++level) Action(QStringLiteral("FoldToLevel%1Action").arg(level))->setEnabled(document);
  for (const char* name : {"FullCollapseAction", "FullExpandAction", "CenterElementAction", "CopyBranchImageAction",
                           "CopyBranchOutlineAction", "FitSelectedBranchAction"})
    enable(name, topic != nullptr);
  enable("CollapseAction", topic && ((topic->HasChildren() && !topic->Collapsed()) || several));
  enable("CollapseChildrenAction", topic && (several || topic->HasChildren()));
  enable("ExpandChildrenAction", topic && (several || topic->HasChildren()));
  enable("ExpandAction", topic && (several || topic->Collapsed()));
  for (const char* name : {"HideAction", "HideChildrenAction", "FullHideAction", "ShowAction", "ShowChildrenAction",
                           "FullShowAction"})
    enable(name, document && hideable);
}

void TViewerMainForm::UpdateTitle() {
  const QString file = m_viewer->HasDocument() ? QFileInfo(m_viewer->FilePath()).fileName() : QString();
  const QString title = MainWindowTitle(QString(), file);
  setWindowTitle(title);
  QApplication::setApplicationDisplayName(QString());
}

void TViewerMainForm::UpdateZoomCaption() {
  m_zoomButton->setText(ZoomCaption(m_viewer->Viewer().Zoom()));
}

// --- presentation mode

void TViewerMainForm::SetFullScreen(bool on) {
  if (on == m_fullScreen) return;
  if (m_notification) m_notification->HideItem();
  m_fullScreen = on;
  menuBar()->setVisible(!on);
  m_toolbar->setVisible(!on && m_toolbarVisible);
  Action(QStringLiteral("FullScreenAction"))
      ->setText(on ? Tr("action_exit_presentation_mode", "Exit Presentation Mode")
                   : Tr("editor_menu_presentation_mode", "Presentation Mode"));
  QMetaObject::invokeMethod(this, [this, on] { ApplyFullScreen(on); }, Qt::QueuedConnection);
}

void TViewerMainForm::ApplyFullScreen(bool on) {
  if (on != m_fullScreen) return;  // switched back before the change arrived
  if (on) {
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
  m_viewer->Viewer().CenterMap();
  m_viewer->Viewer().EnsureSelectionVisible();
}

// --- messages

void TViewerMainForm::ShowNotification(const QString& title, const QString& message, TNotificationKind kind,
                                       int durationMs) {
  if (!m_notification) m_notification = new TNotificationForm(this);
  // Pending layout changes (the opening's status bar going away) first, so the map has its size.
  QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  const QPoint bottomLeft = m_viewer->mapTo(this, QPoint(0, m_viewer->height()));
  m_notification->ShowItem(title, message, kind, bottomLeft, durationMs);
}

void TViewerMainForm::ShowError(const QString& message) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Mapvane Viewer"), message, QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void TViewerMainForm::OpenWebPage(const QString& address) {
  // Only web pages: the addresses may come from the downloaded URL map.
  if (const QUrl url(address, QUrl::StrictMode); IsWebPage(url)) QDesktopServices::openUrl(url);
}

void TViewerMainForm::ShowAbout() {
  TViewerAboutDialog dialog(ProductPage("home"), this);
  dialog.exec();
}

// --- settings

void TViewerMainForm::GetCustomFormStateAsDictionary(TDictionary& values) const {
  values.SetBoolean("WindowMaximized", isMaximized() || (m_fullScreen && m_wasMaximized));
  values.SetBoolean("ToolbarVisible", m_toolbarVisible);
  values.SetBoolean("ShowFontWarning", StyleManager().ShowFontWarning());
  TMemorySettingsStore editor;
  SaveEditorSettings(editor, "Editor");
  for (const std::string& name : editor.ValueNames("Editor"))
    values.SetValue(name, editor.ReadString("Editor", name).value_or(std::string()));
  values.SetInteger("InspectorWidth", InspectorWidth());
  const bool closed = m_fullScreen ? !m_inspectorWasOpen : !InspectorOpen();
  values.SetBoolean("InspectorClosed", closed);
  values.SetValue("InspectorTab", m_inspectorPages->currentWidget()->objectName().toStdString());
}

void TViewerMainForm::SetCustomFormStateAsDictionary(const TDictionary& values) {
  if (values.GetBoolean("WindowMaximized", false)) setWindowState(windowState() | Qt::WindowMaximized);
  m_toolbarVisible = values.GetBoolean("ToolbarVisible", m_toolbarVisible);
  m_toolbar->setVisible(m_toolbarVisible);
  StyleManager().SetShowFontWarning(values.GetBoolean("ShowFontWarning", StyleManager().ShowFontWarning()));
  TMemorySettingsStore editor;
  for (const auto& [name, value] : values) editor.WriteString("Editor", name, value);
  LoadEditorSettings(editor, "Editor");

  const std::string_view tab = values.GetString("InspectorTab");
  m_inspectorPages->setCurrentWidget(QString::fromUtf8(tab.data(), static_cast<qsizetype>(tab.size()))
                                                 .compare(QStringLiteral("NoteTab"), Qt::CaseInsensitive) == 0
                                         ? m_noteTab
                                         : m_outlinerTab);
  // The panel fills the window's width: a stored width is limited to half of it.
  if (values.HasName("InspectorWidth")) {
    m_inspectorWidth = LimitInspectorWidth(values.GetInteger("InspectorWidth", m_inspectorWidth), width());
    if (m_inspectorWidth < MinimumInspectorWidth()) m_inspectorWidth = kInspectorShownWidth;
  }
  const bool closed = values.GetBoolean("InspectorClosed", !InspectorOpen());
  const int total = std::max(1, width());
  m_mainPanel->setSizes(closed ? QList<int>{total, 0} : QList<int>{std::max(0, total - m_inspectorWidth), m_inspectorWidth});
  InspectorChanged();
}

void TViewerMainForm::LoadSettings() {
  TFormStateStore& store = TFormStateStore::Instance();
  try {
    store.Load(m_settings);
    TMarkDownProperties::Instance().SetMarkDownFilteringEnabled(false);
    if (auto on = m_settings.ReadBool("MarkDown", "MarkDownFilteringEnabled"))
      TMarkDownProperties::Instance().SetMarkDownFilteringEnabled(*on);
    StyleManager().LoadFonts(m_settings);
  } catch (const std::exception& e) {
    ShowError(QString::fromUtf8(e.what()));
  }
  RestoreWindowBounds();
  TDictionary values;
  if (store.RestoreCustomState(kFormName, values)) SetCustomFormStateAsDictionary(values);
}

void TViewerMainForm::RestoreWindowBounds() {
  std::vector<TFormRect> areas;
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
  m_outline->SaveState();
  m_note->SaveState();
  if (windowState() == Qt::WindowNoState && !m_fullScreen) {
    const QRect g = geometry();
    store.CaptureBounds(kFormName, {g.x(), g.y(), g.width(), g.height()}, true);
  }
  TDictionary values;
  GetCustomFormStateAsDictionary(values);
  store.CaptureCustomState(kFormName, values);
  store.Save(m_settings);
  StyleManager().SaveFonts(m_settings);
  m_settings.WriteBool("MarkDown", "MarkDownFilteringEnabled", TMarkDownProperties::Instance().MarkDownFilteringEnabled());
}

bool TViewerMainForm::eventFilter(QObject* watched, QEvent* e) {
  if (watched == m_viewer && e->type() == QEvent::MouseButtonPress && m_notification) m_notification->HideItem();
  // The notification stays on the map's bottom-left corner when the map's size changes.
  if (watched == m_viewer && e->type() == QEvent::Resize && m_notification && m_notification->isVisible())
    m_notification->move(m_viewer->mapTo(this, QPoint(0, m_viewer->height() - m_notification->height())));
  return QMainWindow::eventFilter(watched, e);
}

void TViewerMainForm::closeEvent(QCloseEvent* e) {
  SaveSettings();
  QMainWindow::closeEvent(e);
}

}  // namespace mv
