/*
 * Tests arrow-key navigation in the viewer, where each key moves the document's focused element.
 * The fixture wraps KeyDown and reports the selection as topic text or as an element kind. The
 * moves follow the structure of the layout: horizontal trees, lists in reading order, matrix rows,
 * the ends of relations and attached texts within their class. Geometry is the fallback when no
 * structural move is found, and stacked topics are never chosen. The last test drives a
 * TKeyboardNavigator directly and checks that it moves nothing while it has no document.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "layout/map_layouter.h"
#include "model/mind_map_relation.h"
#include "tests/viewer/viewer_test_support.h"

namespace mv::test {
namespace {

struct KeyboardNavigation : ViewerTest {
  // Returns whether the viewer consumed the key; false leaves it to the owner.
  bool Key(TViewerKey key, TShiftState shift = 0) { return viewer->KeyDown({key, shift}); }
  // The text of the selected topic, or a description of what else is selected.
  std::string Selected() const {
    const TMindMapElement* e = viewer->Document().FocusedElement();
    if (!e) return "(nothing)";
    // Elements other than topics are reported by their numeric kind, so the cases below compare
    // against strings such as "(kind 4)".
    if (e->ElementKind() == TElementKind::Topic) return static_cast<const TMindMapNode*>(e)->PlainText();
    return "(kind " + std::to_string(static_cast<int>(e->ElementKind())) + ")";
  }
  void SelectTopic(std::string_view text) { viewer->Document().Select(&Topic(text)); }
  // Assumes that the attached element at `index` is a free text; the cast does not check this.
  TMindMapText& Label(TMindMapNode& owner, int index) {
    return static_cast<TMindMapText&>(owner.AttachedElements(index));
  }
};

TEST_F(KeyboardNavigation, WithNothingSelectedTheKeysDoNothingButAreConsumed) {
  Open("nav_structure.xml");
  viewer->Document().Select(nullptr);
  for (TViewerKey key : {TViewerKey::Left, TViewerKey::Up, TViewerKey::Right, TViewerKey::Down}) {
    // The keys are consumed even though focus stays empty.
    EXPECT_TRUE(Key(key));
    EXPECT_EQ(viewer->Document().FocusedElement(), nullptr);
  }
}

TEST_F(KeyboardNavigation, KeysWithModifiersAreLeftToTheOwner) {
  Open("nav_structure.xml");
  SelectTopic("Root");
  // With Shift or Ctrl the viewer returns false and leaves the selection on Root.
  EXPECT_FALSE(Key(TViewerKey::Right, ssShift));
  EXPECT_FALSE(Key(TViewerKey::Right, ssCtrl));
  EXPECT_EQ(Selected(), "Root");
}

TEST_F(KeyboardNavigation, RelationsLeadToTheirEnds) {
  Open("nav_structure.xml");
  TMindMap& map = viewer->Document();
  ASSERT_EQ(map.CrossLinks().size(), 1u);
  TMindMapElement* link = map.CrossLinks().front().get();
  TMindMapElement* relation = &Topic("R1b").ParentRelation();
  struct Case {
    TMindMapElement* relation;
    TViewerKey key;
    std::string expected;
  };
  // Left leads to one end of a relation and Right to the other: R1a and Right two for the cross
  // link, the parent and the child for R1b's parent relation. Up and Down leave an element of the
  // relation's own kind selected.
  const Case cases[] = {
      {link, TViewerKey::Left, "R1a"},           {link, TViewerKey::Right, "Right two"},
      {link, TViewerKey::Up, "(kind 4)"},        {link, TViewerKey::Down, "(kind 4)"},
      {relation, TViewerKey::Left, "Right one"}, {relation, TViewerKey::Right, "R1b"},
      {relation, TViewerKey::Up, "(kind 5)"},    {relation, TViewerKey::Down, "(kind 5)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.relation->ElementKind()) << " key "
                                    << static_cast<int>(c.key));
    map.Select(c.relation);
    EXPECT_TRUE(Key(c.key));
    EXPECT_EQ(Selected(), c.expected);
  }
}

TEST_F(KeyboardNavigation, AttachedFreeTextsStepWithinTheirClass) {
  Open("nav_structure.xml");
  TMindMap& map = viewer->Document();
  TMindMapNode& owner = Topic("Right one");
  ASSERT_EQ(owner.AttachedCount(), 3);
  TMindMapText& first = Label(owner, 0);
  TMindMapText& nested = Label(owner, 1);
  TMindMapText& second = Label(owner, 2);
  // Texts split into two classes by Nested(); stepping with Up and Down only visits texts of the
  // selected text's class, in attachment order.
  ASSERT_TRUE(nested.Nested());
  ASSERT_FALSE(first.Nested() || second.Nested());

  map.Select(&first);
  Key(TViewerKey::Left);
  EXPECT_EQ(Selected(), "Right one");

  map.Select(&first);
  Key(TViewerKey::Down);  // the nested text belongs to the other class
  EXPECT_EQ(map.FocusedElement(), &second);
  Key(TViewerKey::Down);  // no later one: the owner
  EXPECT_EQ(Selected(), "Right one");

  map.Select(&second);
  Key(TViewerKey::Up);
  EXPECT_EQ(map.FocusedElement(), &first);
  map.Select(&nested);
  // The nested text is alone in its class, so Down has no later text and goes to the owner.
  Key(TViewerKey::Down);
  EXPECT_EQ(Selected(), "Right one");
  map.Select(&first);
  Key(TViewerKey::Right);  // an attached element has no children
  EXPECT_EQ(map.FocusedElement(), &first);
}

TEST_F(KeyboardNavigation, HorizontalLayoutFollowsTheTree) {
  Open("nav_structure.xml");
  struct Case {
    const char* from;
    TViewerKey key;
    const char* expected;
  };
  // Every child grows to the right of the root.
  const Case cases[] = {
      {"Root", TViewerKey::Right, "Right one"},
      {"Right one", TViewerKey::Right, "R1a"},
      {"R1a", TViewerKey::Left, "Right one"},
      {"Right one", TViewerKey::Left, "Root"},
      {"Right one", TViewerKey::Down, "Right two"},
      {"Right two", TViewerKey::Up, "Right one"},
      {"R1a", TViewerKey::Down, "R1b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " key " << static_cast<int>(c.key));
    SelectTopic(c.from);
    Key(c.key);
    EXPECT_EQ(Selected(), c.expected);
  }
}

TEST_F(KeyboardNavigation, ACollapsedCentralThemeIsExpandedAndStaysSelected) {
  for (TViewerKey key : {TViewerKey::Left, TViewerKey::Up, TViewerKey::Right, TViewerKey::Down}) {
    SCOPED_TRACE(static_cast<int>(key));
    // The document is opened again for each key because the key expands the theme for good.
    Open("nav_folded_theme.xml");
    TMindMapNode& theme = Topic("Folded theme");
    ASSERT_TRUE(theme.Collapsed());
    viewer->Document().Select(&theme);
    // Any arrow on a collapsed central theme is consumed by expanding it, and the selection does
    // not move.
    EXPECT_TRUE(Key(key));
    EXPECT_FALSE(theme.Collapsed());
    EXPECT_EQ(Selected(), "Folded theme");
    EXPECT_TRUE(Topic("Inside one").Visible());
  }
}

TEST_F(KeyboardNavigation, DownOnACollapsedListRootExpandsItAndSelectsTheFirstChild) {
  Open("nav_lists.xml");
  TMindMapNode& root = Topic("List root");
  ASSERT_TRUE(root.Collapsed());
  // The list grows below its root, which is what makes Down both expand the root and enter its
  // first child.
  ASSERT_TRUE(IsBelow(root));
  viewer->Document().Select(&root);
  Key(TViewerKey::Down);
  EXPECT_EQ(Selected(), "L1");
  EXPECT_FALSE(root.Collapsed());
  EXPECT_TRUE(Topic("L1").Visible());
}

TEST_F(KeyboardNavigation, DownOnACollapsedVerticalRootFollowsTheLayoutThatPlacesIt) {
  Open("nav_lists.xml");
  TMindMapNode& root = Topic("Vertical root");
  ASSERT_TRUE(root.Collapsed());
  viewer->Document().Select(&root);
  Key(TViewerKey::Down);
  // No own-layout move: the horizontal layout of Host steps to the next sibling.
  EXPECT_EQ(Selected(), "After vertical");
  // The vertical root is not expanded by the move.
  EXPECT_TRUE(root.Collapsed());
}

TEST_F(KeyboardNavigation, ListsWalkInReadingOrderAndClimbToTheirRoot) {
  Open("nav_lists.xml");
  struct Case {
    const char* from;
    TViewerKey key;
    const char* expected;
  };
  const Case cases[] = {
      {"O1", TViewerKey::Down, "O1a"},
      {"O1a", TViewerKey::Down, "O2"},
      {"O2", TViewerKey::Up, "O1a"},  // the previous sibling's last descendant
      {"O1", TViewerKey::Up, "Open list"},
      {"O1a", TViewerKey::Left, "O1"},
      {"O1", TViewerKey::Right, "O1a"},
      // The last topic of a list whose root is not a central theme: the root.
      {"O2a", TViewerKey::Down, "Open list"},
      // With a central theme as the root the climb ends without a move; the nearest topic below
      // is chosen geometrically.
      {"M2a", TViewerKey::Down, "Far below"},
      {"M1a", TViewerKey::Down, "M2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " key " << static_cast<int>(c.key));
    // Each case selects its start again, so the cases don't depend on one another.
    SelectTopic(c.from);
    Key(c.key);
    EXPECT_EQ(Selected(), c.expected);
  }
}

TEST_F(KeyboardNavigation, MatricesWalkTheRowsAndClimb) {
  Open("nav_matrix.xml");
  struct Case {
    const char* from;
    TViewerKey key;
    const char* expected;
  };
  // The same moves are checked twice: with the matrix root as a central theme, and with the root
  // nested in a horizontal layout, where the climb past the last row or before the first row ends
  // at the inner root.
  const Case cases[] = {
      // The root is a central theme.
      {"Matrix", TViewerKey::Down, "Row 1"},
      {"Row 1", TViewerKey::Down, "Row 2"},
      {"Row 2", TViewerKey::Down, "Matrix"},  // the last row: the root
      {"Row 2", TViewerKey::Up, "Row 1"},
      {"Row 1", TViewerKey::Up, "Matrix"},
      {"C11", TViewerKey::Down, "C12"},
      {"C12", TViewerKey::Down, "Row 2"},  // climbs to the next row
      {"C21", TViewerKey::Up, "Row 1"},    // climbs to the previous row
      {"C22", TViewerKey::Down, "Row 2"},  // the climb ends: its parent
      // The root is a topic inside a horizontal layout.
      {"IR1", TViewerKey::Down, "IR2"},
      {"IR2", TViewerKey::Down, "Inner matrix"},
      {"IR1", TViewerKey::Up, "Inner matrix"},
      {"IC12", TViewerKey::Down, "IR2"},
      {"IC21", TViewerKey::Up, "IR1"},
      {"IC22", TViewerKey::Down, "IR2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " key " << static_cast<int>(c.key));
    SelectTopic(c.from);
    Key(c.key);
    EXPECT_EQ(Selected(), c.expected);
  }
}

TEST_F(KeyboardNavigation, AStructuralRuleThatFindsNothingFallsBackToGeometry) {
  Open("nav_geometry.xml");
  // Right on the last child of a vertical layout: no next sibling.
  SelectTopic("V3");
  Key(TViewerKey::Right);
  EXPECT_EQ(Selected(), "East");
  SelectTopic("V1");
  Key(TViewerKey::Right);
  // In a vertical layout Right steps to the next sibling, so from V1 the structural rule already
  // finds V2.
  EXPECT_EQ(Selected(), "V2");
}

TEST_F(KeyboardNavigation, StackedTopicsAreNeverChosen) {
  Open("nav_geometry.xml");
  const TFloatPoint s0 = Topic("S0").GetPosition();
  const TFloatPoint s1 = Topic("S1").GetPosition();
  // S0 and S1 lie less than one unit apart, so either is stacked on the other.
  ASSERT_LT(std::hypot(s1.x - s0.x, s1.y - s0.y), 1.0);
  SelectTopic("S0");
  Key(TViewerKey::Right);
  EXPECT_EQ(Selected(), "S2");
  // And from the topic stacked on it, the same.
  SelectTopic("S1");
  Key(TViewerKey::Right);
  EXPECT_EQ(Selected(), "S2");
}

TEST_F(KeyboardNavigation, AMoveBringsTheTopicIntoViewAnimated) {
  Open("nav_geometry.xml");
  SelectTopic("V3");
  // Makes V3 visible first, so that reaching East needs a scroll.
  viewer->EnsureVisible(&Topic("V3"), false);
  Key(TViewerKey::Right);
  ASSERT_EQ(Selected(), "East");
  EXPECT_TRUE(viewer->ScrollAnimator().Running());
  // Advances the test clock to each due timer and ticks until none is left, so the animation runs
  // to its end.
  while (viewer->NextTimerDue()) {
    clock.now = *viewer->NextTimerDue();
    viewer->Tick();
  }
  const TFloatRect visible = viewer->VisibleMapRect();
  const TFloatRect east = Topic("East").GetBounds();
  // Only the horizontal extent is checked, since the move to East is to the right.
  EXPECT_GE(east.left, visible.left);
  EXPECT_LE(east.Right(), visible.Right());
}

}  // namespace
}  // namespace mv::test

namespace mv::test {
namespace {

TEST_F(KeyboardNavigation, OnTheLeftSideOfAHorizontalLayoutTheKeysAreMirrored) {
  Open("nav_folded_theme.xml");
  TMindMapNode& theme = Topic("Folded theme");
  viewer->Document().Select(&theme);
  // Down expands the collapsed theme; the layout is updated so the positions below are current.
  Key(TViewerKey::Down);  // expands the theme
  viewer->Document().UpdateLayout();
  TMindMapNode* left = nullptr;
  TMindMapNode* right = nullptr;
  // Splits the children by which side of the theme they lie on; if a side has several, the last
  // one found is kept.
  for (TMindMapNode* c : theme.Children()) (c->GetPosition().x < theme.GetPosition().x ? left : right) = c;
  ASSERT_TRUE(left && right) << "an automatic direction puts children on both sides";
  Key(TViewerKey::Left);
  EXPECT_EQ(viewer->Document().FocusedElement(), left);
  // On the left side the keys are mirrored, so Right leads back towards the parent.
  Key(TViewerKey::Right);  // towards the parent on the left side
  EXPECT_EQ(viewer->Document().FocusedElement(), &theme);
  Key(TViewerKey::Right);
  EXPECT_EQ(viewer->Document().FocusedElement(), right);
  Key(TViewerKey::Left);
  EXPECT_EQ(viewer->Document().FocusedElement(), &theme);
}

TEST_F(KeyboardNavigation, ANavigatorLetGoOfItsDocumentMovesNothing) {
  Open("nav_structure.xml");
  TMindMap& map = viewer->Document();
  TMindMapNode& root = Topic("Root");
  map.Select(&root);
  // The second constructor argument is given as nullptr; only the document matters here.
  TKeyboardNavigator navigator(map, nullptr);
  EXPECT_EQ(navigator.Map(), &map);
  navigator.SetMap(nullptr);
  EXPECT_EQ(navigator.Map(), nullptr);
  // While it has no document, every move reports false and the focus stays on Root.
  for (TNavKey key : {TNavKey::Left, TNavKey::Up, TNavKey::Right, TNavKey::Down}) EXPECT_FALSE(navigator.Navigate(key));
  EXPECT_FALSE(navigator.GoTo(&root));
  EXPECT_FALSE(navigator.GoToParent());
  EXPECT_FALSE(navigator.GoToFirstChild());
  EXPECT_FALSE(navigator.GoToNext());
  EXPECT_FALSE(navigator.GoToPrevious());
  EXPECT_EQ(map.FocusedElement(), &root);
  // Given the document again, it moves as before.
  navigator.SetMap(&map);
  // After the document is given back, Right moves the focus again.
  EXPECT_TRUE(navigator.Navigate(TNavKey::Right));
  EXPECT_NE(map.FocusedElement(), &root);
}

}  // namespace
}  // namespace mv::test
