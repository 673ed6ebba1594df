/*
 * Drives the map widget with real Qt input (mouse clicks, presses, wheel, keys, pinch gestures,
 * hover, leave and context-menu events) and then checks three things: the viewer's model state,
 * the widget's signals caught with QSignalSpy, and the painted picture from Picture(). Most tests
 * first open the showcase with OpenShowcase, then use Topic and WidgetPoint to turn a topic or
 * rectangle into widget coordinates. Some results are deferred: clearing the selection, long
 * presses and context-menu signals are observed through waits rather than at once. The test shell
 * records what the widget hands to its host, such as opened links, popups and context menus.
 */
#include <QAccessible>
#include <QAccessibleEvent>
#include <QContextMenuEvent>
#include <QGestureEvent>
#include <QPinchGesture>
#include <QSignalSpy>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <vector>

#include "app/qt_viewer_shell.h"
#include "layout/topic_measurement.h"
#include "tests/app/app_test_support.h"

namespace mv::test {
namespace {

using MapWidget = MapWidgetTest;

TEST_F(MapWidget, WithoutADocumentTheViewIsGrey) {
  widget->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
  EXPECT_FALSE(widget->HasDocument());
  const QImage picture = Picture();
  ASSERT_EQ(picture.size(), QSize(1000, 700));
  // Pixel (20, 20) lies inside the client area, past the frame, so it shows the grey fill painted
  // when no document is open.
  EXPECT_EQ(picture.pixelColor(20, 20), QColor(0x80, 0x80, 0x80));
  // The frame around the client area.
  EXPECT_EQ(picture.pixelColor(0, 350), QColor(0xA0, 0xA0, 0xA0));
}

TEST_F(MapWidget, OpensTheShowcaseAndPaintsIt) {
  // The spy is attached before opening, so the title emitted while the document loads is caught.
  QSignalSpy titles(widget.get(), &TMapWidget::titleChanged);
  OpenShowcase();
  EXPECT_TRUE(widget->HasDocument());
  EXPECT_TRUE(widget->Viewer().ReadOnly());
  EXPECT_EQ(widget->DocumentTitle(), QStringLiteral("Mapvane Showcase"));
  ASSERT_FALSE(titles.isEmpty());
  EXPECT_EQ(titles.last().at(0).toString(), QStringLiteral("Mapvane Showcase"));
  EXPECT_EQ(widget->Viewer().ClientWidth(), 1000);
  EXPECT_EQ(widget->Viewer().ClientHeight(), 700);
  // The central theme is drawn where the viewer puts it, in a colour other than the background's.
  const QImage picture = Picture();
  // Twenty-one pixels are sampled every 2 px from -20 to +20 across the topic's centre. More than
  // five must differ from a corner pixel taken as the background, so a one-pixel speck would not
  // pass.
  const QPoint centre = WidgetPoint(Topic("Mapvane Showcase"));
  const QColor background = picture.pixelColor(3, 3);
  int differing = 0;
  for (int dx = -20; dx <= 20; dx += 2)
    if (picture.pixelColor(centre + QPoint(dx, 0)) != background) ++differing;
  EXPECT_GT(differing, 5);
}

TEST_F(MapWidget, AFileThatCannotBeOpenedLeavesTheViewEmptyWithAMessage) {
  // One path does not exist and one names an existing file of a kind the viewer does not open;
  // both must fail the same way.
  const QString files[] = {
      QStringLiteral(MV_SOURCE_DIR "/tests/data/no such map.mvnx"),
      QStringLiteral(MV_SOURCE_DIR "/scripts/test.sh"),  // not a kind of file the viewer opens
  };
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    // The showcase is reopened each time, so the failure must also drop a document that was
    // already open.
    OpenShowcase();
    // The spy is made after the showcase opens, so it counts only signals from OpenFile. Each
    // signal carries the path first, then a non-empty message.
    QSignalSpy failures(widget.get(), &TMapWidget::openFailed);
    EXPECT_FALSE(widget->OpenFile(file));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures.at(0).at(0).toString(), file);
    EXPECT_FALSE(failures.at(0).at(1).toString().isEmpty());
    EXPECT_FALSE(widget->HasDocument());
    EXPECT_TRUE(widget->FilePath().isEmpty());
    EXPECT_EQ(Picture().pixelColor(20, 20), QColor(0x80, 0x80, 0x80));
  }
}

TEST_F(MapWidget, ClickOnATopicSelectsItAndRepaints) {
  OpenShowcase();
  TMindMapNode& topic = Topic("Plans");
  // Without this precondition, the focus check after the click could pass without the click doing
  // anything.
  ASSERT_NE(widget->Viewer().Document().FocusedElement(), &topic);
  const QImage before = Picture();
  QSignalSpy selections(widget.get(), &TMapWidget::selectionChanged);
  QTest::mouseClick(widget.get(), Qt::LeftButton, {}, WidgetPoint(topic));
  EXPECT_EQ(widget->Viewer().Document().FocusedElement(), &topic);
  EXPECT_FALSE(selections.isEmpty());
  EXPECT_TRUE(widget->hasFocus());
  EXPECT_NE(Picture(), before);
}

TEST_F(MapWidget, ClickOnACollapseIndicatorExpandsTheTopic) {
  OpenShowcase();
  TMindMapNode& topic = Topic("Styled topic");
  ASSERT_TRUE(topic.Collapsed());
  const QImage before = Picture();
  // The click lands on the indicator, not on the topic body; it must both expand the topic and
  // focus it.
  QTest::mouseClick(widget.get(), Qt::LeftButton, {}, WidgetPoint(CollapseIndicatorRect(topic)));
  EXPECT_FALSE(topic.Collapsed());
  EXPECT_EQ(widget->Viewer().Document().FocusedElement(), &topic);
  EXPECT_TRUE(Topic("Collapsed child").Visible());
  EXPECT_NE(Picture(), before);
}

// The user clicks a topic, collapses it with its tool, then expands it again with the same tool.
TEST_F(MapWidget, TheCollapseToolCollapsesAndExpandsTheClickedTopic) {
  OpenShowcase();
  TMindMapNode& topic = Topic("Plans");
  ASSERT_TRUE(topic.HasChildren());
  ASSERT_FALSE(topic.Collapsed());
  QTest::mouseClick(widget.get(), Qt::LeftButton, {}, WidgetPoint(topic));
  ASSERT_EQ(widget->Viewer().Document().FocusedElement(), &topic);
  // The tool list is queried afresh on every call, so each click uses the tool rectangle as it
  // stands after the previous click. When no tool is found, the failure is recorded and (0, 0) is
  // returned so the test can continue.
  auto collapseTool = [&] {
    for (const TToolHandle& h : widget->Viewer().Tools())
      if (h.tool == TTopicTool::Collapse) return WidgetPoint(h.rect);
    ADD_FAILURE() << "no collapse tool";
    return QPoint();
  };
  const QImage expanded = Picture();
  QTest::mouseMove(widget.get(), collapseTool());
  EXPECT_EQ(widget->cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseClick(widget.get(), Qt::LeftButton, {}, collapseTool());
  EXPECT_TRUE(topic.Collapsed());
  EXPECT_EQ(widget->Viewer().Document().FocusedElement(), &topic);
  const QImage collapsed = Picture();
  EXPECT_NE(collapsed, expanded);
  // Later than a double click, as a user would.
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  QTest::mouseClick(widget.get(), Qt::LeftButton, {}, collapseTool());
  EXPECT_FALSE(topic.Collapsed());
  EXPECT_EQ(widget->Viewer().Document().FocusedElement(), &topic);
  EXPECT_NE(Picture(), collapsed);
}

TEST_F(MapWidget, ALongPressOnTheCollapseToolAsksForThePopupAfterTheInputHandler) {
  OpenShowcase();
  TMindMapNode& topic = Topic("Plans");
  widget->Viewer().Document().Select(&topic);
  ASSERT_FALSE(widget->Viewer().Tools().empty());
  const QPoint point = WidgetPoint(widget->Viewer().Tools().front().rect);
  QSignalSpy popups(widget.get(), &TMapWidget::popupRequested);
  // The button is held down and not released; the popup must come from the press lasting, not from
  // a click.
  QTest::mousePress(widget.get(), Qt::LeftButton, {}, point);
  ASSERT_TRUE(popups.wait(QApplication::doubleClickInterval() + 2000));
  EXPECT_EQ(popups.at(0).at(0).toString(), QStringLiteral("CollapseExpandPopup"));
  // The shell receives the same popup name as the signal, so both routes of the request are
  // checked.
  EXPECT_EQ(shell.popups, std::vector<std::string>{"CollapseExpandPopup"});
  QTest::mouseRelease(widget.get(), Qt::LeftButton, {}, point);
  // The release after a long press must not also act as a click on the collapse tool.
  EXPECT_FALSE(topic.Collapsed());
}

TEST_F(MapWidget, AClickOnEmptySpaceClearsTheSelectionWhenTheTimerFires) {
  OpenShowcase();
  QTest::mouseClick(widget.get(), Qt::LeftButton, {}, WidgetPoint(Topic("Plans")));
  ASSERT_NE(widget->Viewer().Document().FocusedElement(), nullptr);
  QTest::mouseClick(widget.get(), Qt::LeftButton, {}, EmptySpot());
  // Not at once: only after the double-click time and 150 ms, driven by the widget's timer.
  EXPECT_NE(widget->Viewer().Document().FocusedElement(), nullptr);
  EXPECT_TRUE(widget->Viewer().NextTimerDue().has_value());
  EXPECT_TRUE(QTest::qWaitFor([&] { return widget->Viewer().Document().FocusedElement() == nullptr; }, 5000));
}

// Builds a vertical wheel event with angle delta (0, delta) and no pixel delta, at the same local
// and global point. A delta of 120 is one standard notch.
QWheelEvent Wheel(QPoint at, int delta, Qt::KeyboardModifiers modifiers) {
  return QWheelEvent(QPointF(at), QPointF(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase,
                     false);
}

TEST_F(MapWidget, TheWheelZoomsOrScrollsAsTheSettingsSay) {
  OpenShowcase();
  // With the option off, a plain wheel zooms and Ctrl scrolls. With it on, Ctrl zooms and a plain
  // wheel scrolls. In the case {true, AltModifier}, Alt zooms as well.
  struct Case {
    bool ctrlZooms;  // the option CtrlScrollWheelZoom
    Qt::KeyboardModifiers modifiers;
    bool zooms;  // else it scrolls
  } cases[] = {
      {false, Qt::NoModifier, true}, {false, Qt::ControlModifier, false}, {true, Qt::ControlModifier, true},
      {true, Qt::NoModifier, false}, {true, Qt::AltModifier, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ctrlZooms " << c.ctrlZooms << " modifiers " << c.modifiers.toInt());
    EditorOptions().SetCtrlScrollWheelZoom(c.ctrlZooms);
    // Every case starts from zoom 1.0, so the comparisons do not depend on the case before.
    widget->Viewer().SetZoom(1.0);
    const double zoom = widget->Viewer().Zoom();
    const TIntPoint origin = widget->Viewer().Origin();
    const QImage before = Picture();
    QSignalSpy zooms(widget.get(), &TMapWidget::zoomChanged);
    QWheelEvent up = Wheel({500, 350}, 120, c.modifiers);
    QApplication::sendEvent(widget.get(), &up);
    if (c.zooms) {
      EXPECT_GT(widget->Viewer().Zoom(), zoom);
      // One notch makes exactly one zoomChanged emission.
      EXPECT_EQ(zooms.size(), 1);
    } else {
      EXPECT_EQ(widget->Viewer().Zoom(), zoom);
      EXPECT_LT(widget->Viewer().Origin().y, origin.y);  // wheel up: the view moves up
    }
    EXPECT_NE(Picture(), before);
  }
}

TEST_F(MapWidget, WheelPartsAddUpToWholeNotches) {
  OpenShowcase();
  // Parts of a notch add up. For example, 40 + 40 + 40 = 120 makes one step in, while a single 60
  // leaves zoom unchanged. In {60, -60} the reversal drops the stored 60, so -60 alone is half a
  // notch and nothing happens.
  struct Case {
    std::vector<int> deltas;
    int zoomSteps;  // +1 one step in, -1 one step out, 0 unchanged
  } cases[] = {
      {{60}, 0},        {{60, 60}, 1},  {{40, 40, 40}, 1},
      {{-60, -60}, -1}, {{60, -60}, 0},  // a turn back starts counting again
  };
  for (const Case& c : cases) {
    widget->Viewer().SetZoom(1.0);
    const double zoom = widget->Viewer().Zoom();
    for (int d : c.deltas) {
      QWheelEvent e = Wheel({500, 350}, d, Qt::NoModifier);
      QApplication::sendEvent(widget.get(), &e);
    }
    const double now = widget->Viewer().Zoom();
    EXPECT_EQ(c.zoomSteps > 0   ? now > zoom
              : c.zoomSteps < 0 ? now < zoom
                                : now == zoom,
              true)
        << "case with " << c.deltas.size() << " parts, first " << c.deltas.front();
    // Leave no remainder for the next case.
    QWheelEvent reset = Wheel({500, 350}, c.deltas.back() > 0 ? -1 : 1, Qt::NoModifier);
    QApplication::sendEvent(widget.get(), &reset);
  }
}

TEST_F(MapWidget, KeysScrollTheView) {
  OpenShowcase();
  const TIntPoint origin = widget->Viewer().Origin();
  QTest::keyClick(widget.get(), Qt::Key_PageDown);
  EXPECT_GT(widget->Viewer().Origin().y, origin.y);
}

// A click on the link icon must produce one open request to the shell, with no error or dialog,
// and must focus the topic.
TEST_F(MapWidget, ALinkClickGoesToTheShellAndNothingElseStarts) {
  OpenShowcase();
  TMindMapNode& topic = Topic("Web page");
  QTest::mouseClick(widget.get(), Qt::LeftButton, {}, WidgetPoint(LinkIconRect(topic)));
  ASSERT_EQ(shell.opened.size(), 1u);
  EXPECT_EQ(shell.opened[0].kind, TOpenKind::WebAddress);
  EXPECT_EQ(shell.opened[0].target, "https://example.org/mapvane");
  EXPECT_TRUE(shell.errors.empty());
  EXPECT_TRUE(shell.dialogs.empty());
  EXPECT_EQ(widget->Viewer().Document().FocusedElement(), &topic);
}

TEST_F(MapWidget, TheContextMenuRequestArrivesAfterTheInputHandler) {
  OpenShowcase();
  QSignalSpy menus(widget.get(), &TMapWidget::contextMenuRequested);
  const QPoint at = WidgetPoint(Topic("Ideas"));
  // The right click reaches the shell's handler inside the mouse release, so contextMenus is
  // filled before this returns.
  QTest::mouseClick(widget.get(), Qt::RightButton, {}, at);
  ASSERT_EQ(shell.contextMenus.size(), 1u);
  EXPECT_EQ(menus.size(), 0);  // queued, not raised inside the release
  ASSERT_TRUE(menus.wait(2000));
  // The queued signal carries the click point in global coordinates.
  EXPECT_EQ(menus.at(0).at(0).toPoint(), widget->mapToGlobal(at));
}

TEST_F(MapWidget, TheMenuKeyAsksForTheContextMenuAtTheSelectedTopic) {
  OpenShowcase();
  const QPoint at = WidgetPoint(Topic("Ideas"));
  QTest::mouseClick(widget.get(), Qt::LeftButton, {}, at);
  QSignalSpy menus(widget.get(), &TMapWidget::contextMenuRequested);
  // Both positions given to the keyboard event are (0, 0). The menu must still be placed at the
  // selected topic, within 2 px Manhattan distance of its widget point.
  QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(0, 0), widget->mapToGlobal(QPoint(0, 0)));
  QApplication::sendEvent(widget.get(), &key);
  EXPECT_TRUE(key.isAccepted());
  EXPECT_EQ(menus.size(), 0);
  ASSERT_TRUE(menus.wait(2000));
  EXPECT_LE((menus.at(0).at(0).toPoint() - widget->mapToGlobal(at)).manhattanLength(), 2);
}

// With no selection, Escape has nothing to cancel in the viewer. The widget passes it on as
// exactly one escapePressed signal.
TEST_F(MapWidget, EscapeWithNothingSelectedIsTheOwners) {
  OpenShowcase();
  widget->Viewer().Document().Select(nullptr);
  QSignalSpy escapes(widget.get(), &TMapWidget::escapePressed);
  QTest::keyClick(widget.get(), Qt::Key_Escape);
  EXPECT_EQ(escapes.size(), 1);
}

TEST_F(MapWidget, TheHintShowsTitleInBoldAndTheNoteBelow) {
  OpenShowcase();
  const QPoint at = WidgetPoint(Topic("Bright idea"));
  // The hover sets the viewer's hint. The ToolTip help event that follows is what shows it through
  // QToolTip.
  QTest::mouseMove(widget.get(), at);
  ASSERT_FALSE(widget->Viewer().Hover().hint.empty());
  QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
  QApplication::sendEvent(widget.get(), &help);
  ASSERT_TRUE(QToolTip::isVisible());
  const QString text = QToolTip::text();
  // The title is in bold and ends with a line break, so the note starts on the next line.
  EXPECT_TRUE(text.contains(QStringLiteral("<b>Topic</b><br>"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("A rich note with italic and underlined words."))) << text.toStdString();
  // Over empty space there is no hint.
  QTest::mouseMove(widget.get(), EmptySpot());
  EXPECT_TRUE(widget->Viewer().Hover().hint.empty());
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
}

TEST_F(MapWidget, TheCursorIsAHandOverALink) {
  OpenShowcase();
  QTest::mouseMove(widget.get(), WidgetPoint(LinkIconRect(Topic("Web page"))));
  EXPECT_EQ(widget->cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseMove(widget.get(), EmptySpot());
  EXPECT_EQ(widget->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(MapWidget, LeavingTheWidgetEndsTheHotTopic) {
  OpenShowcase();
  TMindMapNode& topic = Topic("Ideas");
  QTest::mouseMove(widget.get(), WidgetPoint(topic));
  ASSERT_EQ(widget->Viewer().HotTopic(), &topic);
  ASSERT_FALSE(widget->Viewer().Hover().hint.empty());
  const QImage hot = Picture();
  // A bare Leave event must clear the hot topic and its hint and repaint, so the picture differs
  // from the highlighted one.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(widget.get(), &leave);
  EXPECT_EQ(widget->Viewer().HotTopic(), nullptr);
  EXPECT_TRUE(widget->Viewer().Hover().hint.empty());
  EXPECT_NE(Picture(), hot);
}

TEST_F(MapWidget, PinchZoomsAroundItsCentre) {
  OpenShowcase();
  const QPoint centre = WidgetPoint(Topic("Plans"));
  const TFloatPoint mapBefore = widget->Viewer().ClientToMap({double(centre.x()), double(centre.y())});
  const double zoom = widget->Viewer().Zoom();
  const QImage before = Picture();
  QPinchGesture pinch;
  // The gesture centre is given in global coordinates; the widget must map it back to the topic's
  // widget point.
  pinch.setCenterPoint(QPointF(widget->mapToGlobal(centre)));
  pinch.setScaleFactor(1.5);
  pinch.setChangeFlags(QPinchGesture::ScaleFactorChanged | QPinchGesture::CenterPointChanged);
  QGestureEvent gesture({&pinch});
  QApplication::sendEvent(widget.get(), &gesture);
  EXPECT_DOUBLE_EQ(widget->Viewer().Zoom(), zoom * 1.5);
  // The map point under the centre stays under it.
  const TFloatPoint mapAfter = widget->Viewer().ClientToMap({double(centre.x()), double(centre.y())});
  // The tolerance is 2 screen pixels converted to map units. For example, at Scale() 1.5 it is
  // about 1.33 map units.
  EXPECT_NEAR(mapAfter.x, mapBefore.x, 2 / widget->Viewer().Scale());
  EXPECT_NEAR(mapAfter.y, mapBefore.y, 2 / widget->Viewer().Scale());
  EXPECT_NE(Picture(), before);
}

// --- accessibility

TEST_F(MapWidget, TheAccessibleInterfaceTellsTheSelectedTopic) {
  OpenShowcase();
  // Before any click the interface reports role Client, the document title as its name, and a
  // focusable state.
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget.get());
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::Client);
  EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Mapvane Showcase"));
  EXPECT_TRUE(accessible->state().focusable);

  // Each description gives the topic's text, level, expanded state and child count. Styled topic
  // is clicked on its collapse indicator, which expands it, so its description says "expanded"
  // with 2 children.
  struct Case {
    const char* topic;
    QPoint (*where)(const MapWidgetTest&, const TMindMapNode&);
    const char* description;
  } cases[] = {
      {"Plans", [](const MapWidgetTest& t, const TMindMapNode& n) { return t.WidgetPoint(n); },
       "Plans, level 2, expanded, 3 children"},
      {"Mapvane Showcase", [](const MapWidgetTest& t, const TMindMapNode& n) { return t.WidgetPoint(n); },
       "Mapvane Showcase, level 1, expanded, 5 children"},
      {"Review", [](const MapWidgetTest& t, const TMindMapNode& n) { return t.WidgetPoint(n); },
       "Review, level 3, no children"},
      {"Styled topic",
       [](const MapWidgetTest& t, const TMindMapNode& n) { return t.WidgetPoint(CollapseIndicatorRect(n)); },
       "Styled topic, level 2, expanded, 2 children"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.topic);
    // A fresh spy for each case: every click changes the selection, so exactly one description
    // signal is expected.
    QSignalSpy told(widget.get(), &TMapWidget::selectionDescriptionChanged);
    QTest::mouseClick(widget.get(), Qt::LeftButton, {}, c.where(*this, Topic(c.topic)));
    EXPECT_EQ(accessible->text(QAccessible::Description), QString::fromUtf8(c.description));
    EXPECT_EQ(accessible->text(QAccessible::Value), QString::fromUtf8(c.topic));
    // Told once, when it changed (with the accessible description and value events, which the
    // offscreen platform, having no accessibility bridge, does not deliver).
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.at(0).at(0).toString(), QString::fromUtf8(c.description));
  }
}

// No document is opened here, so the name and description fall back to their defaults. Strong
// focus lets both Tab and clicks focus the widget.
TEST_F(MapWidget, WithoutADocumentTheAccessibleNameIsMindMap) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget.get());
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Mind map"));
  EXPECT_EQ(accessible->text(QAccessible::Description), QStringLiteral("No topic selected"));
  EXPECT_EQ(widget->focusPolicy(), Qt::StrongFocus);
}

}  // namespace
}  // namespace mv::test
