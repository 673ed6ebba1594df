/*
 * Tests mouse and Escape handling in the viewer. This covers click selection, the timed deselect
 * after a click on empty space, and panning in read-only mode. It also covers the collapse
 * indicator, the hidden-branch box, the context menu, rubber-band selection while editing, and
 * hit-test order. Time is driven by Advance on the fake clock, and NextTimerDue shows whether a
 * deselect timer is still pending. Documents open read-only, which is why some tests call
 * SetReadOnly(false) first.
 */
#include "layout/topic_measurement.h"
#include "model/node_group.h"
#include "tests/viewer/viewer_test_support.h"

namespace mv::test {
namespace {

using ViewerMouse = ViewerTest;

// Converts the centre of a map rectangle to a truncated client pixel.
TIntPoint Centre(const TFloatRect& r, const TMindMapViewer& viewer) {
  const TFloatPoint c = viewer.MapToClient({r.left + r.width / 2, r.top + r.height / 2});
  return {static_cast<int>(c.x), static_cast<int>(c.y)};
}

// A click on a topic makes it the only selection and leaves no timer pending.
TEST_F(ViewerMouse, ClickOnATopicSelectsIt) {
  Open("viewer_basics.xml");
  TMindMapNode& topic = Topic("Grouped");
  Click(ClientOf(topic));
  EXPECT_EQ(viewer->Document().FocusedElement(), &topic);
  EXPECT_EQ(viewer->Document().Selection().size(), 1u);
  EXPECT_FALSE(viewer->NextTimerDue().has_value());
}

// A click on empty space does not deselect at once; it arms a timer served by the pool. After 650
// ms the selection is still there, and the next pool tick clears it and leaves no timer pending.
TEST_F(ViewerMouse, ClickOnEmptySpaceClearsOnlyAfterDoubleClickTimePlus150) {
  Open("viewer_basics.xml");
  viewer->Document().Select(&Topic("Grouped"));
  const TIntPoint spot = EmptySpot();
  Click(spot);
  // A pool timer: the pool's next tick is asked for.
  ASSERT_TRUE(viewer->NextTimerDue().has_value());
  EXPECT_EQ(*viewer->NextTimerDue(), clock.now + TTimerPool::kPoolIntervalMs);
  Advance(650);  // not more than 650 ms passed
  EXPECT_EQ(viewer->Document().Selection().size(), 1u);
  Advance(TTimerPool::kPoolIntervalMs);  // the next pool tick
  EXPECT_TRUE(viewer->Document().Selection().empty());
  EXPECT_FALSE(viewer->NextTimerDue().has_value());
}

// The delayed deselect does not clear a multiple selection. It reduces it to the first-selected,
// primary topic.
TEST_F(ViewerMouse, DeselectReducesSeveralSelectedToThePrimary) {
  Open("viewer_basics.xml");
  TMindMap& map = viewer->Document();
  map.Select(&Topic("Member one"));
  map.ToggleSelect(&Topic("Member two"), false);
  ASSERT_EQ(map.Selection().size(), 2u);
  Click(EmptySpot());
  Advance(650 + TTimerPool::kPoolIntervalMs);
  ASSERT_EQ(map.Selection().size(), 1u);
  EXPECT_EQ(map.FocusedElement(), &Topic("Member one"));
}

// A move of 5 pixels has a squared distance of 25, which reaches the pan threshold. The press
// therefore becomes a pan, no deselect is armed, and the selection survives 5 seconds.
TEST_F(ViewerMouse, MovingFivePixelsOnEmptySpaceKeepsTheSelection) {
  Open("viewer_basics.xml");
  viewer->Document().Select(&Topic("Grouped"));
  const TIntPoint spot = EmptySpot();
  Press(spot);
  viewer->MouseMove({{spot.x + 5, spot.y}, TMouseButton::Left, 0, false});
  Release({spot.x + 5, spot.y});
  EXPECT_FALSE(viewer->NextTimerDue().has_value());
  Advance(5000);
  EXPECT_EQ(viewer->Document().Selection().size(), 1u);
}

// The double-click 100 ms after the click cancels the pending deselect and creates no topic.
TEST_F(ViewerMouse, DoubleClickOnEmptySpaceNeitherAddsNorClears) {
  Open("viewer_basics.xml");
  viewer->Document().Select(&Topic("Grouped"));
  const int topics = viewer->Document().TopicCount();
  const TIntPoint spot = EmptySpot();
  Click(spot);
  Advance(100);
  Press(spot, TMouseButton::Left, 0, true);
  Release(spot);
  Advance(5000);
  EXPECT_EQ(viewer->Document().Selection().size(), 1u);
  EXPECT_EQ(viewer->Document().TopicCount(), topics);
}

// Clicking the indicator of a collapsed topic expands it, focuses it and shows its child.
TEST_F(ViewerMouse, CollapseIndicatorExpandsAndSelects) {
  Open("viewer_basics.xml");
  TMindMapNode& topic = Topic("Collapsed branch");
  ASSERT_TRUE(topic.Collapsed());
  Click(Centre(CollapseIndicatorRect(topic), *viewer));
  EXPECT_FALSE(topic.Collapsed());
  EXPECT_EQ(viewer->Document().FocusedElement(), &topic);
  EXPECT_TRUE(Topic("Folded one").Visible());
}

// Clicking the hidden-branch box unhides the topic and focuses it. The layout must be current for
// HiddenBranchRect to be where the click lands.
TEST_F(ViewerMouse, HiddenBranchBoxShowsTheTopicAndSelectsIt) {
  Open("viewer_basics.xml");
  TMindMapNode& topic = Topic("Hidden");
  ASSERT_TRUE(topic.Hidden());
  viewer->RefreshBuffer();  // brings the layout up to date
  Click(Centre(HiddenBranchRect(topic), *viewer));
  EXPECT_FALSE(topic.Hidden());
  EXPECT_TRUE(topic.Visible());
  EXPECT_EQ(viewer->Document().FocusedElement(), &topic);
}

// Escape climbs one step at a time: from a group member to its group, then to no selection. Only a
// further Escape with nothing selected reaches OnEscape. KeyDown reports true when it handled the
// key.
TEST_F(ViewerMouse, EscapeWalksFromTopicToGroupToNothingToTheOwner) {
  Open("viewer_basics.xml");
  int escapes = 0;
  viewer->OnEscape = [&] { ++escapes; };
  TMindMap& map = viewer->Document();
  map.Select(&Topic("Member two"));
  EXPECT_TRUE(viewer->KeyDown({TViewerKey::Escape, 0}));
  ASSERT_NE(map.FocusedElement(), nullptr);
  EXPECT_EQ(map.FocusedElement(), map.Groups().front().get());
  viewer->KeyDown({TViewerKey::Escape, 0});
  EXPECT_TRUE(map.Selection().empty());
  EXPECT_EQ(escapes, 0);
  viewer->KeyDown({TViewerKey::Escape, 0});
  EXPECT_EQ(escapes, 1);
}

// Outside groups, Escape first reduces several selected topics to the primary one and then clears
// the selection.
TEST_F(ViewerMouse, EscapeOnATopicOutsideGroupsClearsAndSeveralReduce) {
  Open("viewer_basics.xml");
  TMindMap& map = viewer->Document();
  map.Select(&Topic("Links"));
  map.ToggleSelect(&Topic("Notes"), false);
  viewer->KeyDown({TViewerKey::Escape, 0});
  ASSERT_EQ(map.Selection().size(), 1u);
  EXPECT_EQ(map.FocusedElement(), &Topic("Links"));
  viewer->KeyDown({TViewerKey::Escape, 0});
  EXPECT_TRUE(map.Selection().empty());
}

// An Escape while panning stops the pan and leaves the selection as it was.
TEST_F(ViewerMouse, EscapeDuringAPanOnlyCancelsIt) {
  Open("viewer_basics.xml");
  TMindMap& map = viewer->Document();
  map.Select(&Topic("Links"));
  Press(EmptySpot());
  ASSERT_TRUE(viewer->Panning());
  viewer->KeyDown({TViewerKey::Escape, 0});
  EXPECT_FALSE(viewer->Panning());
  EXPECT_EQ(map.FocusedElement(), &Topic("Links"));
}

// A right press selects at once. The context menu is asked for only on release, at the press
// point.
TEST_F(ViewerMouse, RightClickSelectsAndAsksForTheContextMenuOnRelease) {
  Open("viewer_basics.xml");
  TMindMapNode& topic = Topic("Notes");
  const TIntPoint p = ClientOf(topic);
  Press(p, TMouseButton::Right);
  EXPECT_EQ(viewer->Document().FocusedElement(), &topic);
  EXPECT_TRUE(shell.contextMenus.empty());
  Release(p, TMouseButton::Right);
  ASSERT_EQ(shell.contextMenus.size(), 1u);
  EXPECT_EQ(shell.contextMenus.front(), p);
}

// Every press tells the shell to hide notifications, even on empty space.
TEST_F(ViewerMouse, EveryPressHidesTheNotification) {
  Open("viewer_basics.xml");
  Click(EmptySpot());
  EXPECT_EQ(shell.hideNotifications, 1);
}

// Read-only Ctrl press on a topic selects that topic alone and starts a pan. Dragging 30 pixels
// right moves the origin 30 to the left, and the release arms no deselect timer.
TEST_F(ViewerMouse, ReadOnlyDragOnATopicPansAndCtrlDoesNotAddToTheSelection) {
  Open("viewer_basics.xml");
  TMindMap& map = viewer->Document();
  map.Select(&Topic("Links"));
  const TIntPoint p = ClientOf(Topic("Notes"));
  Press(p, TMouseButton::Left, ssCtrl);
  EXPECT_EQ(map.Selection().size(), 1u);
  EXPECT_EQ(map.FocusedElement(), &Topic("Notes"));
  EXPECT_TRUE(viewer->Panning());
  const TIntPoint origin = viewer->Origin();
  viewer->MouseMove({{p.x + 30, p.y}, TMouseButton::Left, ssCtrl, false});
  EXPECT_EQ(viewer->Origin(), (TIntPoint{origin.x - 30, origin.y}));
  Release({p.x + 30, p.y});
  EXPECT_FALSE(viewer->NextTimerDue().has_value());
}

// With Alt held the press pans without changing the selection, even on a topic.
TEST_F(ViewerMouse, AltDragPansFromAnywhere) {
  Open("viewer_basics.xml");
  TMindMap& map = viewer->Document();
  map.Select(&Topic("Links"));
  const TIntPoint p = ClientOf(Topic("Notes"));
  Press(p, TMouseButton::Left, ssAlt);
  EXPECT_EQ(map.FocusedElement(), &Topic("Links"));
  EXPECT_TRUE(viewer->Panning());
}

// While editing, a Ctrl drag from outside the group border to beyond its opposite corner draws a
// rubber band. The release selects the two member topics, in order, but not the group.
TEST_F(ViewerMouse, RubberBandSelectsTheTopicsInsideWhenEditing) {
  Open("viewer_basics.xml");
  viewer->SetReadOnly(false);
  TMindMapNode& one = Topic("Member one");
  TMindMapNode& two = Topic("Member two");
  // From outside the group border around the two to its other corner.
  const TFloatRect g = viewer->Document().Groups().front()->GetBounds();
  const TIntPoint from = ClientOf(TFloatPoint{g.left - 5, g.top - 5});
  const TIntPoint to = ClientOf(TFloatPoint{g.Right() + 5, g.Bottom() + 5});
  // The start point must hit nothing, or the press would act on what it hits instead of starting a
  // band.
  ASSERT_EQ(HitTestMap(viewer->Document(), viewer->ClientToMap({double(from.x), double(from.y)}), false).kind,
            THitKind::None);
  Press(from, TMouseButton::Left, ssCtrl);
  viewer->MouseMove({to, TMouseButton::Left, ssCtrl, false});
  ASSERT_TRUE(viewer->RubberBand().has_value());
  Release(to, TMouseButton::Left, ssCtrl);
  EXPECT_FALSE(viewer->RubberBand().has_value());
  const auto& selection = viewer->Document().Selection();
  ASSERT_EQ(selection.size(), 2u);
  EXPECT_EQ(selection[0], &one);
  EXPECT_EQ(selection[1], &two);
}

// Read-only, the same Ctrl press on empty space pans instead of drawing a band.
TEST_F(ViewerMouse, NoRubberBandWhileReadOnly) {
  Open("viewer_basics.xml");
  Press(EmptySpot(), TMouseButton::Left, ssCtrl);
  EXPECT_FALSE(viewer->RubberBand().has_value());
  EXPECT_TRUE(viewer->Panning());
}

// Switching back to read-only reduces a multiple selection to its primary topic.
TEST_F(ViewerMouse, SetReadOnlyReducesTheSelection) {
  Open("viewer_basics.xml");
  viewer->SetReadOnly(false);
  TMindMap& map = viewer->Document();
  map.Select(&Topic("Links"));
  map.ToggleSelect(&Topic("Notes"), false);
  viewer->SetReadOnly(true);
  ASSERT_EQ(map.Selection().size(), 1u);
  EXPECT_EQ(map.FocusedElement(), &Topic("Links"));
}

TEST_F(ViewerMouse, HitTestOrderAndReadOnlyZones) {
  Open("viewer_basics.xml");
  viewer->RefreshBuffer();
  TMindMap& map = viewer->Document();
  TMindMapNode& web = Topic("Web page");
  const TFloatRect link = LinkIconRect(web);
  const TFloatPoint inLink{link.left + link.width / 2, link.top + link.height / 2};
  // A point in the link icon hits the topic itself, with the hit zone hzLink.
  const TViewerHit hit = HitTestMap(map, inLink, true);
  EXPECT_EQ(hit.kind, THitKind::Element);
  EXPECT_EQ(hit.element, &web);
  EXPECT_EQ(hit.zone, hzLink);
  // The line to a parent is found where no topic is.
  TMindMapNode& child = Topic("Member one");
  // The midpoint of the path to the parent hits the relation, not a topic.
  const TFloatPoint mid = child.ParentRelation().Path().MidPoint();
  const TViewerHit line = HitTestMap(map, mid, true);
  EXPECT_EQ(line.kind, THitKind::Element);
  EXPECT_EQ(line.element, &child.ParentRelation());
  // The collapse indicator is left out for the hover hint.
  const TFloatRect indicator = CollapseIndicatorRect(Topic("Collapsed branch"));
  const TFloatPoint inIndicator{indicator.left + 8, indicator.top + 8};
  EXPECT_EQ(HitTestMap(map, inIndicator, true).kind, THitKind::CollapseIndicator);
  // Passing false as the fourth argument leaves the collapse indicator out, so the same point no
  // longer reports it.
  EXPECT_NE(HitTestMap(map, inIndicator, true, false).kind, THitKind::CollapseIndicator);
}

}  // namespace
}  // namespace mv::test
