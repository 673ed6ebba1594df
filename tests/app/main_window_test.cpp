// The main window on the offscreen platform: which files it opens and when, the inspector and
// presentation mode, and its settings.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QUrl>
#include <memory>

#include "app/form_state_store.h"
#include "app/language_dialog.h"
#include "app/main_form_rules.h"
#include "app/map_widget.h"
#include "app/notification_form.h"
#include "app/outline_model.h"
#include "app/outline_panel.h"
#include "app/qt_settings_store.h"
#include "app/search_bar.h"
#include "app/viewer_main_form.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "text/localization/translation_manager.h"
#include "viewer/editor_options.h"

namespace mv {
namespace {

QString Data(const char* relative) { return QStringLiteral(MV_TEST_DATA_DIR "/") + QString::fromLatin1(relative); }
QString Showcase() { return QStringLiteral(MV_SOURCE_DIR "/resources/examples/showcase.mvnx"); }

// Fixture for the main window tests. TFormStateStore::Instance() is shared by every window, so
// each test starts with it cleared and with editor options reset. TearDown destroys the window
// before clearing them, so whatever the window did while closing cannot reach the next test.
struct MainWindowTest : ::testing::Test {
  void SetUp() override {
    EditorOptions().Reset();
    TFormStateStore::Instance().Clear();
  }
  void TearDown() override {
    window.reset();
    TFormStateStore::Instance().Clear();
    EditorOptions().Reset();
  }
  // Builds a new window on the in-memory settings and replaces any earlier one. Anything written
  // to `settings` before this call is what the new window reads.
  TViewerMainForm& Make() {
    window = std::make_unique<TViewerMainForm>(settings);
    return *window;
  }
  // Waiting for the window to be exposed gives real widget sizes. Tests that check splitter
  // widths, the inspector width or notification placement depend on this.
  TViewerMainForm& Shown() {
    Make();
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return *window;
  }
  // The mime object is created by hand and deleted only after both events were sent, because both
  // events hold a pointer to it. Settle lets the drop's queued follow-ups run, and WaitOpened then
  // waits for the worker-thread read they start.
  void Drop(const QStringList& paths) {
    auto* mime = new QMimeData;
    QList<QUrl> urls;
    for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
    mime->setUrls(urls);
    // A drop only reaches a window that accepted the drag entering it.
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
    Settle();
    WaitOpened();
    delete mime;
  }
  // A single processEvents pass can leave events that were posted during that pass. Five rounds
  // give chained follow-up events a chance to be delivered too.
  void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  // Files are read on a worker thread: waits until the window has the result.
  void WaitOpened() { EXPECT_TRUE(QTest::qWaitFor([this] { return !window->Opening(); }, 30000)); }
  // OpenFile only starts the read and returns at once, so callers that inspect the document must
  // wait here.
  void Open(const QString& path) {
    window->OpenFile(path);
    WaitOpened();
  }

  // Each test gets its own fixture, so this store starts empty unless the test writes to it before
  // Make.
  TMemorySettingsStore settings;
  std::unique_ptr<TViewerMainForm> window;
};

// A text import named on the command line is ignored. Without a document, the map widget and the
// zoom actions stay disabled.
TEST_F(MainWindowTest, CommandLineOpensOnlyAnExistingMvnxWhileDropsOpenWhatTheViewerReads) {
  const QString text = Data("importers/outline_with_notes.txt");
  Make().OpenCommandLine({text});
  EXPECT_FALSE(window->Viewer().HasDocument());
  EXPECT_FALSE(window->Viewer().isEnabled());
  EXPECT_FALSE(window->Action(QStringLiteral("ZoomInAction"))->isEnabled());

  Drop({text});
  ASSERT_TRUE(window->Viewer().HasDocument());
  EXPECT_EQ(window->OpenPath(), text);
  EXPECT_TRUE(window->Viewer().isEnabled());
  EXPECT_TRUE(window->Action(QStringLiteral("ZoomInAction"))->isEnabled());

  // Only the first parameter counts, and only when it exists.
  window->CloseDocument();
  // The first argument does not exist, so nothing starts, even though the second one does. Opening
  // is false right away because no read was begun.
  window->OpenCommandLine({Data("missing.mvnx"), Showcase()});
  EXPECT_FALSE(window->Opening());
  EXPECT_FALSE(window->Viewer().HasDocument());
  window->OpenCommandLine({Showcase(), text});
  WaitOpened();
  EXPECT_EQ(window->OpenPath(), Showcase());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("MapvaneViewer - () showcase.mvnx"));
  // The desktop's "Open With" names its file after "--open": any kind the viewer reads.
  window->OpenCommandLine({QStringLiteral("--open"), text});
  WaitOpened();
  EXPECT_EQ(window->OpenPath(), text);
  // A picture after "--open" is not something the viewer reads. Nothing starts and the text
  // document stays open, which is why no wait is needed here.
  window->OpenCommandLine({QStringLiteral("--open"), QStringLiteral(MV_SOURCE_DIR "/resources/icons/misc/link.png")});
  EXPECT_EQ(window->OpenPath(), text);
}

// When a picture and a FreeMind file are dropped together, the readable file is chosen regardless
// of its position.
TEST_F(MainWindowTest, DroppingAPictureWithAMindMapOpensTheMindMap) {
  const QString picture = QStringLiteral(MV_SOURCE_DIR "/resources/icons/misc/link.png");
  const QString freemind = Data("importers/richcontent.mm");
  Make();
  Drop({picture, freemind});
  EXPECT_EQ(window->OpenPath(), freemind);
  // A drop with nothing readable is ignored without a message and keeps the open map.
  Drop({picture});
  EXPECT_EQ(window->OpenPath(), freemind);
}

// Each row gives the dropped names and the expected pick. Extensions match regardless of case, and
// a native .mvnx outranks any import. A bare "mvnx" with no dot is not accepted, and an empty list
// picks nothing.
TEST(MainFormRules, DroppedAndCommandLineFiles) {
  struct {
    QStringList dropped;
    QString chosen;
  } cases[] = {
      {{"a.png", "b.MM"}, "b.MM"},
      {{"a.txt", "b.mvnx", "c.mvnx"}, "b.mvnx"},  // a native document wins over earlier imports
      {{"a.OPML", "b.txt"}, "a.OPML"},
      {{"a.itmz"}, "a.itmz"},
      {{"a.png", "b.OTL"}, "b.OTL"},
      {{"a.md5", "b.taskpaper"}, "b.taskpaper"},
      {{"a.doc", "b.MD", "c.markdown"}, "b.MD"},
      {{"a.png", "b.docx", "mvnx"}, ""},
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ChooseDroppedFile(c.dropped), c.chosen) << c.dropped.join(',').toStdString();
  EXPECT_EQ(ChooseCommandLineFile({Showcase().replace(".mvnx", ".MVNX")}), QString());  // missing on disk
  EXPECT_EQ(ChooseCommandLineFile({}), QString());
}

// Collapsing the root marks the loaded document. A reload would build new nodes, so a kept root
// pointer with its collapse flag still set proves nothing was read again.
TEST_F(MainWindowTest, OpeningTheOpenFileAgainDoesNotReloadIt) {
  Make();
  Open(Showcase());
  TMindMap& map = window->Viewer().Viewer().Document();
  TMindMapNode* root = map.CentralThemes().front();
  ASSERT_TRUE(root->HasChildren());
  map.Select(root);
  map.Collapse();
  ASSERT_TRUE(root->Collapsed());
  int changes = 0;
  QObject::connect(window.get(), &TViewerMainForm::documentChanged, [&changes] { ++changes; });

  // The path reaches the same file through "..", so it is compared after normalising. Opening
  // being false straight after the call shows no read was started.
  window->OpenFile(QStringLiteral(MV_SOURCE_DIR "/resources/examples/../examples/showcase.mvnx"));
  EXPECT_FALSE(window->Opening());
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(map.CentralThemes().front(), root);
  EXPECT_TRUE(root->Collapsed()) << "the document was read again";
}

// Showing the window lets the key press below be delivered. Opening is true immediately after
// OpenFile because the reading happens on a worker thread.
TEST_F(MainWindowTest, OpeningRunsOffTheWindowThreadAndTheNewestFileWins) {
  const QString freemind = Data("importers/richcontent.mm");
  Shown();
  window->OpenFile(Showcase());
  EXPECT_TRUE(window->Opening());
  EXPECT_TRUE(window->OpeningText().contains(QStringLiteral("showcase.mvnx")));
  // Asking for the same file again while it is read starts nothing new; another file cancels it.
  window->OpenFile(Showcase());
  window->OpenFile(freemind);
  WaitOpened();
  EXPECT_EQ(window->OpenPath(), freemind);
  // The opening text exists only while a read is running.
  EXPECT_TRUE(window->OpeningText().isEmpty());
  // The adopted document is the one the keys navigate.
  TMindMap& map = window->Viewer().Viewer().Document();
  TMindMapNode* root = map.CentralThemes().front();
  ASSERT_TRUE(root->HasChildren());
  map.Select(root);
  window->Viewer().setFocus();
  // With the root selected, Right moves focus to another element. That only happens if the viewer
  // navigates the document that was just adopted.
  QTest::keyClick(&window->Viewer(), Qt::Key_Right);
  ASSERT_NE(map.FocusedElement(), nullptr);
  EXPECT_NE(map.FocusedElement(), root);
  // A result that arrives after it was cancelled is dropped.
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  EXPECT_EQ(window->OpenPath(), freemind);

  // A damaged file leaves the window usable and without a document.
  QTemporaryDir dir;
  const QString broken = dir.filePath(QStringLiteral("broken.mvnx"));
  QFile file(broken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("PK\x03\x04 not an archive");
  file.close();
  QString failure;
  // The second argument of openFailed is the message; its first is ignored here.
  QObject::connect(&window->Viewer(), &TMapWidget::openFailed, [&failure](const QString&, const QString& m) { failure = m; });
  // The error box is modal: close it as a user would.
  QString shown;
  // A modal box would block the wait below. This timer polls every 20 ms, records the text of any
  // visible message box and accepts it.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&shown] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
        shown = box->text();
        box->accept();
      }
  });
  closer.start(20);
  window->OpenFile(broken);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !failure.isEmpty(); }, 30000));
  // The box text starts with the failing path and includes the message that openFailed carried.
  EXPECT_TRUE(shown.startsWith(broken)) << shown.toStdString();
  EXPECT_TRUE(shown.contains(failure));
  EXPECT_FALSE(window->Viewer().HasDocument());
  EXPECT_FALSE(window->Action(QStringLiteral("ZoomInAction"))->isEnabled());

  // Closing the window while a file is read waits for nothing the user sees and leaks nothing.
  window->OpenFile(Showcase());
  window.reset();
}

// The zoom is set to 0.5 first, so a Ctrl+0 that reset the zoom would show up as a changed value.
TEST_F(MainWindowTest, CtrlZeroTogglesTheInspectorNotTheZoom) {
  Shown();
  Open(Showcase());
  window->Viewer().Viewer().SetZoom(0.5);
  ASSERT_TRUE(window->InspectorOpen());
  window->Viewer().setFocus();
  QTest::keyClick(window.get(), Qt::Key_0, Qt::ControlModifier);
  EXPECT_FALSE(window->InspectorOpen());
  EXPECT_DOUBLE_EQ(window->Viewer().Viewer().Zoom(), 0.5);
  QTest::keyClick(window.get(), Qt::Key_0, Qt::ControlModifier);
  EXPECT_TRUE(window->InspectorOpen());
  EXPECT_DOUBLE_EQ(window->Viewer().Viewer().Zoom(), 0.5);

  // Show Note opens the closed inspector on its page at a usable width.
  window->SetInspectorOpen(false);
  window->Action(QStringLiteral("ShowNoteAction"))->trigger();
  EXPECT_TRUE(window->InspectorOpen());
  EXPECT_EQ(window->InspectorPages()->currentWidget(), window->NoteTab());
  EXPECT_GE(window->InspectorWidth(), 60);
}

// The test pairs value 3 with AFBranchAction and value 1 with AFSelectedAction. The binding works
// both ways: an action sets the mode, and a mode set directly on the viewer updates which action
// is checked.
TEST_F(MainWindowTest, FocusModesFoldingAndTheInspectorPagesAreWiredToTheViewer) {
  Shown();
  Open(Showcase());
  TMindMapViewer& viewer = window->Viewer().Viewer();
  window->Action(QStringLiteral("AFBranchAction"))->trigger();
  EXPECT_EQ(viewer.AutoFocusMode(), 3);
  viewer.SetAutoFocusMode(1);  // a change from elsewhere checks its action
  EXPECT_TRUE(window->Action(QStringLiteral("AFSelectedAction"))->isChecked());
  EXPECT_FALSE(window->Action(QStringLiteral("AFBranchAction"))->isChecked());

  // Alt+1 shows the central themes with their main topics and folds everything below.
  window->Viewer().setFocus();
  // After Alt+1, hidden topics are skipped. Level-0 topics must be expanded, and every deeper
  // topic that has children must be collapsed. Leaves have no folding state to check.
  QTest::keyClick(window.get(), Qt::Key_1, Qt::AltModifier);
  for (const auto& topic : viewer.Document().Topics()) {
    if (topic->Hidden()) continue;
    const int level = topic->Level();
    if (level == 0) {
      EXPECT_FALSE(topic->Collapsed());
    } else if (topic->HasChildren()) {
      EXPECT_TRUE(topic->Collapsed()) << topic->PlainText();
    }
  }
  // The outline lives on its page and follows the shown document.
  EXPECT_EQ(window->Outline().parentWidget(), window->OutlinerTab());
  EXPECT_GT(window->Outline().Model().rowCount(), 0);
}

// The search bar is a child of the map widget and sits one pixel in from its top-left corner.
TEST_F(MainWindowTest, SearchAndCopyCommandsReachTheirTools) {
  Shown();
  Open(Showcase());
  window->Action(QStringLiteral("SearchAction"))->trigger();
  TSearchBar& bar = window->SearchBar();
  EXPECT_TRUE(bar.isVisible());
  EXPECT_EQ(bar.parentWidget(), &window->Viewer());
  EXPECT_EQ(bar.pos(), QPoint(1, 1));

  // The clipboard is cleared first, so leftover content cannot make the outline or image checks
  // pass.
  QApplication::clipboard()->clear();
  window->Action(QStringLiteral("CopyAsOutlineAction"))->trigger();
  EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("Mapvane Showcase")));
  window->Action(QStringLiteral("CopyAsImageAction"))->trigger();
  EXPECT_FALSE(QApplication::clipboard()->image().isNull());
}

// Both starting states are run, because leaving presentation mode must restore whatever the
// inspector was before entering it.
TEST_F(MainWindowTest, LeavingPresentationModeReopensTheInspectorOnlyWhenItWasOpen) {
  Shown();
  Open(Showcase());
  for (const bool openBefore : {true, false}) {
    window->SetInspectorOpen(openBefore);
    window->SetFullScreen(true);
    Settle();
    EXPECT_TRUE(window->FullScreen());
    EXPECT_FALSE(window->InspectorOpen());
    EXPECT_FALSE(window->findChild<QToolBar*>(QStringLiteral("Toolbar"))->isVisible());
    EXPECT_EQ(window->Action(QStringLiteral("FullScreenAction"))->text(), QStringLiteral("Exit Presentation Mode"));
    // Escape in the map with nothing selected leaves presentation mode.
    window->Viewer().Viewer().Document().Select(nullptr);
    // The signal is emitted directly rather than through a key press. Nothing is selected, so
    // Escape means "leave presentation mode" rather than "clear the selection".
    emit window->Viewer().escapePressed();
    Settle();
    EXPECT_FALSE(window->FullScreen());
    EXPECT_EQ(window->InspectorOpen(), openBefore);
    EXPECT_TRUE(window->findChild<QToolBar*>(QStringLiteral("Toolbar"))->isVisible());
  }
}

// Each row writes the stored width, closed flag and tab name. Width 5000 must be cut to at most
// half the main panel. "No" and the unreadable "maybe" both leave the inspector open, and "Yes"
// closes it. An empty or unknown tab name falls back to the outliner page.
TEST_F(MainWindowTest, StoredInspectorStateIsReadWithItsLimitsAndStoredBooleans) {
  struct {
    const char* width;
    const char* closed;
    const char* tab;
    bool expectOpen;
    QWidget* (TViewerMainForm::*page)() const;
  } cases[] = {
      {"5000", "No", "notetab", true, &TViewerMainForm::NoteTab},
      {"150", "Yes", "", false, &TViewerMainForm::OutlinerTab},
      {"150", "maybe", "Unknown", true, &TViewerMainForm::OutlinerTab},  // unreadable: the default (open)
  };
  for (const auto& c : cases) {
    // The whole FormStore group is deleted, so values from the previous case cannot leak into this
    // one.
    settings.DeleteKey("FormStore");
    settings.WriteString("FormStore/TViewerMainForm", "InspectorWidth", c.width);
    settings.WriteString("FormStore/TViewerMainForm", "InspectorClosed", c.closed);
    settings.WriteString("FormStore/TViewerMainForm", "InspectorTab", c.tab);
    window.reset();
    Shown();
    Settle();
    const int panel = window->findChild<QSplitter*>(QStringLiteral("MainPanel"))->width();
    EXPECT_EQ(window->InspectorOpen(), c.expectOpen) << c.closed;
    EXPECT_EQ(window->InspectorPages()->currentWidget(), (window.get()->*c.page)()) << c.tab;
    EXPECT_LE(window->InspectorWidth(), panel / 2) << c.width;
    // 150 fits within half the panel, so it is kept exactly.
    if (std::string_view(c.width) == "150") {
      EXPECT_EQ(window->InspectorWidth(), 150);
    }
  }
}

// The first block closes the window and destroys its store before the second block opens the same
// ini file. Everything checked afterwards must therefore have gone through the file.
TEST_F(MainWindowTest, SettingsRoundTripThroughTheSettingsFile) {
  QTemporaryDir dir;
  const QString ini = dir.filePath(QStringLiteral("settings.ini"));
  {
    TQtSettingsStore store(ini);
    TViewerMainForm first(store);
    first.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
    first.resize(700, 500);
    // Triggering the toolbar action hides the toolbar, which is why the file is expected to hold
    // "False".
    first.Action(QStringLiteral("ToolbarAction"))->trigger();
    first.Action(QStringLiteral("ShowNoteAction"))->trigger();
    first.SetInspectorOpen(false);
    SetEditorScaleFactor(1.5);
    EditorOptions().SetCtrlScrollWheelZoom(true);
    first.close();
  }
  // Global editor options, the scale factor and the shared form store are reset here. The second
  // window's values can then only come from the file.
  EditorOptions().Reset();
  SetEditorScaleFactor(1.0);
  TFormStateStore::Instance().Clear();
  {
    TQtSettingsStore store(ini);
    EXPECT_EQ(store.ReadString("FormStore/TViewerMainForm", "ToolbarVisible"), "False");
    EXPECT_EQ(store.ReadString("FormStore/TViewerMainForm", "Width"), "700");
    TViewerMainForm second(store);
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    EXPECT_EQ(second.size(), QSize(700, 500));
    EXPECT_FALSE(second.findChild<QToolBar*>(QStringLiteral("Toolbar"))->isVisible());
    EXPECT_FALSE(second.InspectorOpen());
    EXPECT_EQ(second.InspectorPages()->currentWidget(), second.NoteTab());
    EXPECT_DOUBLE_EQ(EditorScaleFactor(), 1.5);
    EXPECT_TRUE(EditorOptions().CtrlScrollWheelZoom());
  }
  // The scale factor is global, so it is put back to 1.0 for later tests.
  SetEditorScaleFactor(1.0);
}

// Load makes one state per FormStore subkey, here two. "tMapSearchForm" sorts before "TNotePanel"
// because case is ignored, so "m" comes before "n".
TEST(FormStateStore, LoadsSavesAndPlacesForms) {
  TMemorySettingsStore settings;
  settings.WriteString("FormStore/TNotePanel", "Left", "10");
  settings.WriteString("FormStore/TNotePanel", "Top", "x");  // unreadable: 0
  settings.WriteString("FormStore/TNotePanel", "Width", "300");
  settings.WriteString("FormStore/TNotePanel", "Height", "200");
  settings.WriteString("FormStore/TNotePanel", "FontSize", "12");
  settings.WriteString("FormStore/tMapSearchForm", "Left", "20");
  TFormStateStore store;
  store.Load(settings);
  ASSERT_EQ(store.States().size(), 2u);
  EXPECT_EQ(store.States()[0].name, "tMapSearchForm");  // sorted ignoring case
  // Find also ignores case. A state counts as sizeable only when Width and Height were stored.
  // FontSize is not a bounds key, so it is kept in the custom values.
  const TFormState* note = store.Find("TNOTEPANEL");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->left, 10);
  EXPECT_EQ(note->top, 0);
  EXPECT_TRUE(note->sizeable);
  EXPECT_EQ(note->custom.GetString("FontSize"), "12");
  EXPECT_FALSE(store.Find("TMapSearchForm")->sizeable);

  // Only what was captured since is written back: a panel may have stored values of its own.
  TMemorySettingsStore written;
  // Right after Load nothing has been captured, so Save writes no subkeys.
  store.Save(written);
  EXPECT_TRUE(written.SubKeys("FormStore").empty());
  TDictionary noteValues;
  ASSERT_TRUE(store.RestoreCustomState("TNotePanel", noteValues));
  store.CaptureCustomState("TNotePanel", noteValues);
  // The form is captured as not sizeable, so Save writes its position but no Width.
  store.CaptureBounds("tMapSearchForm", {20, 0, 0, 0}, false);
  store.Save(written);
  EXPECT_EQ(written.SubKeys("FormStore"), (std::vector<std::string>{"TNotePanel", "tMapSearchForm"}));
  EXPECT_EQ(written.ReadString("FormStore/TNotePanel", "FontSize"), "12");
  EXPECT_FALSE(written.ReadString("FormStore/tMapSearchForm", "Width").has_value());

  const std::vector<TFormRect> oneScreen = {{0, 0, 1920, 1040}};
  const std::vector<TFormRect> twoScreens = {{0, 0, 1920, 1040}, {1920, 0, 1280, 1000}};
  // Left 2000 lies inside the second screen, which starts at x 1920 and is 1280 wide. The 400 and
  // 300 are the size used when none was stored. The last argument marks a system-placed form.
  store.CaptureBounds("Window", {2000, 100, 800, 600}, true);
  // On the second monitor while it exists; not applied once it is gone.
  const auto there = store.RestoreBounds("Window", 400, 300, twoScreens, false);
  ASSERT_TRUE(there.has_value());
  EXPECT_EQ(there->rect.left, 2000);
  EXPECT_EQ(there->rect.width, 800);
  EXPECT_FALSE(store.RestoreBounds("Window", 400, 300, oneScreen, false).has_value());
  // Overlapping by 32 pixels or less is not enough; more is moved fully into view.
  store.CaptureBounds("Edge", {1920 - 32, 100, 400, 300}, true);
  EXPECT_FALSE(store.RestoreBounds("Edge", 1, 1, oneScreen, false).has_value());
  store.CaptureBounds("Edge", {1920 - 40, 100, 400, 300}, true);
  EXPECT_EQ(store.RestoreBounds("Edge", 1, 1, oneScreen, false)->rect.left, 1920 - 400);
  // A zero width restores only the position; a system-placed form takes only the size.
  store.CaptureBounds("Zero", {50, 60, 0, 300}, true);
  const auto zero = store.RestoreBounds("Zero", 640, 480, oneScreen, false);
  ASSERT_TRUE(zero.has_value());
  EXPECT_EQ(zero->rect.left, 50);
  EXPECT_EQ(zero->rect.width, 640);
  EXPECT_EQ(zero->rect.height, 480);
  EXPECT_FALSE(store.RestoreBounds("Zero", 640, 480, oneScreen, true)->position);
  // A form with no stored state gets no rectangle at all.
  EXPECT_FALSE(store.RestoreBounds("Nobody", 640, 480, oneScreen, false).has_value());
}

// At -30000 the rectangle falls on no screen, so the window keeps its design size. At 10,10 the
// stored 640 by 480 is applied.
TEST_F(MainWindowTest, AWindowRectangleOnAMonitorThatIsGoneIsNotApplied) {
  settings.WriteString("FormStore/TViewerMainForm", "Left", "-30000");
  settings.WriteString("FormStore/TViewerMainForm", "Top", "-30000");
  settings.WriteString("FormStore/TViewerMainForm", "Width", "640");
  settings.WriteString("FormStore/TViewerMainForm", "Height", "480");
  EXPECT_EQ(Make().size(), QSize(TViewerMainForm::kDesignWidth, TViewerMainForm::kDesignHeight));
  window.reset();
  settings.WriteString("FormStore/TViewerMainForm", "Left", "10");
  settings.WriteString("FormStore/TViewerMainForm", "Top", "10");
  EXPECT_EQ(Make().size(), QSize(640, 480));
}

// In a hint, "@" starts a bold title and "|" separates the title from the body. A shortcut is
// added to the title in parentheses. "\N" in the body becomes a line break, an empty body adds no
// div, and all text is HTML-escaped.
TEST(MainFormRules, HintsTitlesAndZoomCaptions) {
  EXPECT_EQ(HintToRichText(QStringLiteral("@Open|"), QStringLiteral("Ctrl+O")), QStringLiteral("<b>Open (Ctrl+O)</b>"));
  EXPECT_EQ(HintToRichText(QStringLiteral("@A<b>|one\\Ntwo")),
            QStringLiteral("<b>A&lt;b&gt;</b><div style=\"margin-top:8px\">one<br>two</div>"));
  EXPECT_EQ(HintToRichText(QStringLiteral("plain <text>")), QStringLiteral("plain &lt;text&gt;"));
  EXPECT_EQ(MainWindowTitle({}, {}), QStringLiteral("MapvaneViewer"));
  // 1.234 shows as 123%, and 0.005 shows as 1% rather than 0%.
  EXPECT_EQ(ZoomCaption(1.234), QStringLiteral("123%"));
  EXPECT_EQ(ZoomCaption(0.005), QStringLiteral("1%"));
  // 5000 is limited to half of 900, which is 450, and a negative width becomes 0.
  EXPECT_EQ(LimitInspectorWidth(5000, 900), 450);
  EXPECT_EQ(LimitInspectorWidth(-5, 900), 0);
  EXPECT_FALSE(ZoomMenuPercents().contains(60));
}

// The translation manager is a process-wide singleton, so the test saves its language first and
// puts it back at the end.
TEST(LanguageStart, FirstStartAsksStoresAndRestartsLaterStartsGoOn) {
  TTranslationManager& manager = TTranslationManager::Instance();
  const TUILanguage before = manager.Language();
  TMemorySettingsStore store;
  int asked = 0;
  std::optional<TUILanguage> preselected;
  const auto choose = [&](TUILanguage shown) -> std::optional<TUILanguage> {
    ++asked;
    preselected = shown;
    return TUILanguage::lanDE;
  };
  // With no stored language, the chooser is called once with the current language preselected. Its
  // answer is stored as "lanDE", and the start asks for a restart.
  EXPECT_EQ(SelectLanguageAtStart(store, choose), TLanguageStart::Restart);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(preselected, before);
  EXPECT_EQ(store.ReadString("UILanguage", "Language"), "lanDE");

  // With a language already stored, the chooser is not called again. The manager switches from EN
  // back to the stored DE, and the start continues.
  manager.SetLanguage(TUILanguage::lanEN);
  EXPECT_EQ(SelectLanguageAtStart(store, choose), TLanguageStart::Continue);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(manager.Language(), TUILanguage::lanDE);
  EXPECT_NE(Translate("action_open", "Open"), "Open");

  // Closing the dialog without OK stores the language that was preselected.
  TMemorySettingsStore cancelled;
  manager.SetLanguage(TUILanguage::lanFR);
  // A chooser that returns nothing stands for a dialog closed without OK. The preselected FR is
  // stored, and a restart is still requested.
  EXPECT_EQ(SelectLanguageAtStart(cancelled, [](TUILanguage) { return std::nullopt; }), TLanguageStart::Restart);
  EXPECT_EQ(cancelled.ReadString("UILanguage", "Language"), "lanFR");
  manager.SetLanguage(before);
}

// The dialog lists 14 entries. The last one, at index 13, is shown in its own script, and index 9
// maps to lanRU.
TEST(LanguageDialog, ListsTheFourteenLanguagesInTheirOwnNamesWithThePreselection) {
  TLanguageSelectionForm dialog(TUILanguage::lanDE);
  ASSERT_EQ(dialog.LanguageCombo()->count(), 14);
  EXPECT_EQ(dialog.LanguageCombo()->currentText(), QStringLiteral("Deutsch"));
  EXPECT_EQ(dialog.LanguageCombo()->itemText(13), QString::fromUtf8("繁體中文"));
  dialog.LanguageCombo()->setCurrentIndex(9);
  EXPECT_EQ(dialog.SelectedLanguage(), TUILanguage::lanRU);
}

// The notification box follows the map widget when it resizes, and a click on the map hides it.
TEST_F(MainWindowTest, NotificationsSitAtTheMapsBottomLeftAndAClickOnTheMapHidesThem) {
  Shown();
  Open(Showcase());
  window->ShowNotification(QStringLiteral("Saved"), QStringLiteral("All is well"), TNotificationKind::Warning);
  TNotificationForm* note = window->Notification();
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->isVisible());
  Settle();  // the status bar of the opening went away: the map grew and the box follows it
  // QRect::bottom() is one pixel above the rectangle's lower edge. Adding 1 therefore places the
  // box's lower edge exactly on the map's lower-left corner.
  const QPoint viewerBottomLeft = window->Viewer().mapTo(window.get(), QPoint(0, window->Viewer().height()));
  EXPECT_EQ(note->geometry().bottomLeft() + QPoint(0, 1), viewerBottomLeft);
  EXPECT_EQ(NotificationBodyColor(TNotificationKind::Warning), QColor(255, 204, 102));
  QTest::mouseClick(&window->Viewer(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(note->isVisible());
}

}  // namespace
}  // namespace mv
