// The main window's commands: every action with its shortcut and slot, the menus, the context and
// popup menus, the toolbar with the zoom and auto-focus buttons, and the commands that open the
// product's web pages and the about box.
#include <QAction>
#include <QActionGroup>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/about_dialog.h"
#include "app/app_images.h"
#include "app/clipboard_export.h"
#include "app/main_form_rules.h"
#include "app/map_widget.h"
#include "app/note_panel.h"
#include "app/outline_panel.h"
#include "app/search_bar.h"
#include "app/url_map.h"
#include "app/viewer_main_form.h"
#include "engine/document_loading.h"
#include "model/mind_map.h"
#include "text/localization/translation_manager.h"

namespace mv {

namespace {

// The video channel of the Mapvane menu: a search on the video site for the program.
constexpr const char* kVideoChannel = "https://www.youtube.com/results?search_query=Mapvane+Viewer";

// An http(s) address with a host: the only kind the window opens by itself.
bool IsWebPage(const QUrl& url) {
  // The scheme is lowered before it is compared, and an address that parses but names no host is
  // refused, so only http and https addresses with a host count.
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http")) &&
         !url.host().isEmpty();
}

// A page of the product's web site by its key in the URL map ("home", "buy",
// "viewer-help-windows"): the first item of that key that is a web page (the downloaded map may
// name anything), else the product site's address.
QString ProductPage(std::string_view key) {
  // Items are searched in their order, skipping those of another key and those that are not web
  // pages; the first match wins. With no match, an empty map included, the product site's address
  // is answered.
  for (const TUrlMapItem& item : UrlRedirector().Items()) {
    if (item.key != key) continue;
    // StrictMode leaves a malformed address invalid instead of correcting it, so IsWebPage refuses
    // it.
    const QUrl url(QString::fromStdString(item.url), QUrl::StrictMode);
    if (IsWebPage(url)) return url.toString();
  }
  return QString::fromUtf8(kProductSiteAddress.data(), static_cast<qsizetype>(kProductSiteAddress.size()));
}

// Translate's answer, the translated text or the default, is taken as UTF-8.
QString Tr(const char* key, const char* defaultText) {
  return QString::fromStdString(Translate(key, defaultText));
}

}  // namespace

// Every action is parented to the window and added to it. Adding it makes its shortcut work while
// the window is active even when no menu or toolbar holds it, and the object name is the one
// CreateMenus and CreateToolbar later pass to Action. An image below zero means no icon. The hint
// made here has no shortcut; the last loop of CreateActions replaces it for actions that have one.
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

// Must run before CreateMenus and CreateToolbar, which look actions up by name and use
// m_autoFocusGroup. Must also run after m_viewer exists, since the viewer's auto-focus callback is
// set here.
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
    // Without a document the shortcut does nothing.
    if (!m_viewer->HasDocument()) return;
    SearchBar().StartSearch();
  });

  // Ctrl+0 belongs to this action; "Zoom 100%" shows the same key but leaves it to this one.
  auto* hideInspector =
      MakeAction("HideInspectorAction", "action_hide_inspector", "Hide Inspector", false, tiHideInspector);
  hideInspector->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
  connect(hideInspector, &QAction::triggered, this, [this] {
    // An operation in progress on the map is cancelled before the inspector is opened or closed.
    m_viewer->Viewer().CancelOperation();
    SetInspectorOpen(!InspectorOpen());
  });

  auto* showOutline = MakeAction("ShowOutlinerAction", "action_show_outline", "Show Outline", false, tiOutline);
  showOutline->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
  connect(showOutline, &QAction::triggered, this, [this] {
    ShowInspectorPage(m_outlinerTab);
    // Focus moves into the page so the keyboard works there at once.
    m_outline->Tree().setFocus();
  });
  auto* showNote = MakeAction("ShowNoteAction", "action_show_note", "Show Note", false, tiNote);
  showNote->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_2));
  connect(showNote, &QAction::triggered, this, [this] {
    ShowInspectorPage(m_noteTab);
    m_note->Memo().setFocus();
  });

  auto* fullScreen =
      MakeAction("FullScreenAction", "editor_menu_presentation_mode", "Presentation Mode", false, tiPresentation);
  fullScreen->setShortcut(QKeySequence(Qt::Key_F12));
  // Toggles against the current full-screen state.
  connect(fullScreen, &QAction::triggered, this, [this] { SetFullScreen(!m_fullScreen); });

  auto* toolbar = MakeAction("ToolbarAction", "action_toggle_toolbar", "Toggle Toolbar");
  connect(toolbar, &QAction::triggered, this, [this] {
    // In presentation mode only the wish is recorded, and the toolbar is left as it is.
    m_toolbarVisible = !m_toolbarVisible;
    if (!m_fullScreen) m_toolbar->setVisible(m_toolbarVisible);
  });

  // One row per document command: a TMindMap member without arguments, and an empty key sequence
  // for no shortcut.
  struct TCommand {
    const char* name;
    const char* key;
    const char* text;
    QKeySequence shortcut;
    void (TMindMap::*run)();
  };
  const TCommand commands[] = {
      {"CollapseAction", "undoable_op_collapse", "Collapse", QKeySequence(Qt::SHIFT | Qt::Key_Left),
       &TMindMap::Collapse},
      {"CollapseChildrenAction", "collapse_children", "Collapse children",
       QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Left), &TMindMap::CollapseChildren},
      {"FullCollapseAction", "collapse_full", "Full collapse", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Left),
       &TMindMap::FullCollapse},
      {"ExpandAction", "undoable_op_expand", "Expand", QKeySequence(Qt::SHIFT | Qt::Key_Right), &TMindMap::Expand},
      {"ExpandChildrenAction", "expand_children", "Expand children", QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Right),
       &TMindMap::ExpandChildren},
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
    // The member pointer is copied out because command refers into the local array, which is gone
    // by the time the action fires.
    const auto run = command.run;
    connect(action, &QAction::triggered, this, [this, run] {
      if (!m_viewer->HasDocument()) return;
      (m_viewer->Viewer().Document().*run)();
      // After the command the map widget refreshes if it needs to and the actions are updated, the
      // same sequence the fold actions below use.
      m_viewer->RefreshIfNeeded();
      UpdateActions();
    });
  }

  auto* zoomIn = MakeAction("ZoomInAction", "editor_menu_zoom_in", "Zoom In", false, tiZoomIn);
  // Two shortcuts: Ctrl with the keypad plus, and the platform's standard zoom-in sequence. The
  // zoom-out action mirrors them with minus.
  zoomIn->setShortcuts(
      QList<QKeySequence>{QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus)),
                          QKeySequence(QKeySequence::ZoomIn)});
  connect(zoomIn, &QAction::triggered, this, [this] { m_viewer->Viewer().ZoomIn(); });
  auto* zoomOut = MakeAction("ZoomOutAction", "editor_menu_zoom_out", "Zoom Out", false, tiZoomOut);
  zoomOut->setShortcuts(
      QList<QKeySequence>{QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus)),
                          QKeySequence(QKeySequence::ZoomOut)});
  connect(zoomOut, &QAction::triggered, this, [this] { m_viewer->Viewer().ZoomOut(); });
  auto* zoom100 = MakeAction("Zoom100ActualSize", "editor_menu_zoom_actual", "Zoom 100%", false, tiZoom100);
  connect(zoom100, &QAction::triggered, this, [this] { m_viewer->Viewer().SetZoom(1.0); });
  auto* zoomContents = MakeAction("ZoomContentsAction", "editor_menu_zoom_contents", "Zoom Contents");
  zoomContents->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_9));
  connect(zoomContents, &QAction::triggered, this, [this] { m_viewer->Viewer().ZoomToFit(); });
  auto* centerMap = MakeAction("ScrollMapCenterAction", "action_center_mind_map", "Center Map");
  connect(centerMap, &QAction::triggered, this, [this] { m_viewer->Viewer().CenterMap(); });
  auto* centerElement = MakeAction("CenterElementAction", "action_center_selected_element", "Center Selected Element");
  connect(centerElement, &QAction::triggered, this,
          [this] { m_viewer->Viewer().CenterElement(m_viewer->Viewer().Document().FocusedElement(), true); });

  // Copies: an answer is what went wrong, for the error box.
  const auto copyCommand = [this](const char* name, const char* key, const char* text, QKeySequence shortcut,
                                  QString (*copy)(TMapWidget&)) {
    // The copy function gets the map widget, and an empty answer means success and shows nothing.
    // The function pointer is captured by value in the slot.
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
    // The action itself is captured so the notification is titled with its own caption, with the
    // '&' mnemonic markers removed.
    connect(action, &QAction::triggered, this, [this, action, branchOnly] {
      // CopyAsImage fills geometry. When it reports Reduced, the percentage shown is Scale × 100,
      // rounded and at least 1: 0.456 shows 46, and 0.004, which rounds to 0, shows 1.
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

  // Exclusive: checking one mode unchecks the others, in the menu and on the toolbar button alike,
  // since both show these same actions.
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
  // The tag is both the row of focusModes and the mode number handed to the viewer. It is kept as
  // the action's data so OnAutoFocusChange can find it, and mode 0, the first row, starts checked.
  for (int tag = 0; tag < 4; ++tag) {
    QAction* action = MakeAction(focusModes[tag].name, focusModes[tag].key, focusModes[tag].text);
    action->setCheckable(true);
    action->setData(tag);
    action->setChecked(tag == 0);
    m_autoFocusGroup->addAction(action);
    connect(action, &QAction::triggered, this,
            [this, tag] { m_viewer->Viewer().SetAutoFocusMode(static_cast<std::uint8_t>(tag)); });
  }
  // Keeps the actions in line with the viewer's mode: the action whose data equals the mode is
  // checked, and the map widget repaints.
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
    // Qt's digit keys are consecutive from Qt::Key_0, so level 3 maps to Alt+3.
    fold->setShortcut(QKeySequence(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(Qt::Key_0 + level))));
    connect(fold, &QAction::triggered, this, [this, level] {
      if (!m_viewer->HasDocument()) return;
      m_viewer->Viewer().FoldToLevel(level);
      m_viewer->RefreshIfNeeded();
      UpdateActions();
    });
    // These are made without MakeAction, so they have no icon. Adding them to the window still
    // enables the shortcut, and the hint loop below gives them their hint.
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
  // Pages come from the URL map by key, and OpenWebPage checks the address again before opening
  // it.
  connect(help, &QAction::triggered, this, [this] { OpenWebPage(ProductPage("viewer-help-windows")); });
  auto* home = MakeAction("HomeAction", "menu_try_or_buy_mapvane", "Try or Buy Mapvane Pro", true, tiHome);
  connect(home, &QAction::triggered, this, [this] { OpenWebPage(ProductPage("buy")); });
  auto* youtube = MakeAction("YoutubeAction", "help_button_youtube_channel", "YouTube Channel", true, tiYoutube);
  connect(youtube, &QAction::triggered, this, [this] { OpenWebPage(QString::fromLatin1(kVideoChannel)); });

  // Shortcut texts in the hints: "Title (Ctrl+O)".
  for (QAction* action : actions()) {
    // actions() holds every action added to the window, the fold actions included; those without a
    // shortcut keep their first hint. For an action with several shortcuts, shortcut() is the
    // first one.
    if (action->shortcut().isEmpty()) continue;
    action->setToolTip(HintToRichText(QString::fromStdString(MakeHint(action->text().toStdString(), {})),
                                      action->shortcut().toString(QKeySequence::NativeText)));
  }
}

// Needs the actions and m_autoFocusGroup from CreateActions. The popups are built first because
// the Edit and Zoom menus embed them, and m_diagramPopup reuses the Edit, View and Zoom menus
// themselves, not copies.
void TViewerMainForm::CreateMenus() {
  // Action looks each action up by the object name MakeAction gave it.
  const auto add = [this](QMenu* menu, const char* name) { menu->addAction(Action(QString::fromLatin1(name))); };

  m_collapseExpandPopup = new QMenu(Tr("collapse_menu_title", "Collapse / Expand"), this);
  m_collapseExpandPopup->setObjectName(QStringLiteral("CollapseExpandPopup"));
  for (const char* name : {"CollapseAction", "CollapseChildrenAction", "FullCollapseAction"})
    add(m_collapseExpandPopup, name);
  m_collapseExpandPopup->addSeparator();
  for (const char* name : {"ExpandAction", "ExpandChildrenAction", "FullExpandAction"})
    add(m_collapseExpandPopup, name);

  m_hideShowPopup = new QMenu(Tr("hide_show_menu_title", "Hide / Show"), this);
  m_hideShowPopup->setObjectName(QStringLiteral("HideShowPopup"));
  for (const char* name : {"HideAction", "HideChildrenAction", "FullHideAction"}) add(m_hideShowPopup, name);
  m_hideShowPopup->addSeparator();
  for (const char* name : {"ShowAction", "ShowChildrenAction", "FullShowAction"}) add(m_hideShowPopup, name);

  m_autoFocusPopup = new QMenu(Tr("editor_menu_auto_focus", "Auto Focus"), this);
  m_autoFocusPopup->setObjectName(QStringLiteral("AutoFocusPopup"));
  m_autoFocusPopup->setIcon(TMVImagesDM::Instance().ToolIcon(tiAutoFocus));
  // These are the same action objects as in the group, so a check set anywhere shows in this
  // popup.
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
  for (int level = 1; level <= 9; ++level)
    add(fold, QStringLiteral("FoldToLevel%1Action").arg(level).toLatin1().constData());
  m_zoomMainMenu->addSeparator();
  m_zoomMainMenu->addMenu(m_autoFocusPopup);

  // The product menu's title is not translated.
  QMenu* product = bar->addMenu(QStringLiteral("Mapvane"));
  for (const char* name : {"AboutAction", "HelpAction", "HomeAction", "YoutubeAction"}) add(product, name);

  m_diagramPopup = new QMenu(this);
  m_diagramPopup->setObjectName(QStringLiteral("DiagramPopup"));
  // addMenu puts the existing menus into the popup, so they appear both here and in the menu bar.
  m_diagramPopup->addMenu(m_editMenu);
  m_diagramPopup->addSeparator();
  m_diagramPopup->addMenu(m_viewMenu);
  m_diagramPopup->addMenu(m_zoomMainMenu);
  // The search is recursive, so it also covers submenus made by addMenu with a title, which become
  // children of their menus. Qt menus hide action tooltips unless asked to show them.
  for (QMenu* menu : findChildren<QMenu*>()) menu->setToolTipsVisible(true);
}

// Needs CreateActions and CreateMenus first: it looks actions up by name and shares
// m_autoFocusPopup. The icon size follows the window's screen.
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
  // One item per percentage: 150 becomes "150%" and sets the zoom to 1.5.
  for (int percent : ZoomMenuPercents()) {
    QAction* item = m_zoomMenu->addAction(QStringLiteral("%1%").arg(percent));
    connect(item, &QAction::triggered, this, [this, percent] { m_viewer->Viewer().SetZoom(percent / 100.0); });
  }
  m_zoomMenu->addSeparator();
  m_zoomMenu->addAction(Action(QStringLiteral("ZoomContentsAction")));
  m_zoomButton = new QToolButton(m_toolbar);
  m_zoomButton->setObjectName(QStringLiteral("ZoomBtn"));
  m_zoomButton->setMenu(m_zoomMenu);
  // InstantPopup opens the menu on any click; the button has no action of its own.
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
  // The same popup as in the Zoom menu, so the checked mode agrees in both.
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

// Re-parses the address strictly and ignores, with no message, anything IsWebPage refuses.
void TViewerMainForm::OpenWebPage(const QString& address) {
  // Only web pages: the addresses may come from the downloaded URL map.
  if (const QUrl url(address, QUrl::StrictMode); IsWebPage(url)) QDesktopServices::openUrl(url);
}

void TViewerMainForm::ShowAbout() {
  // The about box runs modally and gets the product home page from the URL map, or the site
  // address when the map has none.
  TViewerAboutDialog dialog(ProductPage("home"), this);
  dialog.exec();
}

}  // namespace mv
