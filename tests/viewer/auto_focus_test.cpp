/*
 * Tests the viewer's auto-focus: how a mode is set, which topics, labels, parent relations and
 * cross links each mode puts in focus for a selection, and whether the painter dims what is out of
 * focus. The fixture counts OnAutoFocusChange events and opens nav_structure.xml. Focus is read
 * only after a buffer refresh, because the marks are worked out when the buffer is painted. In the
 * cases shown, mode 1 marks the selected topic, mode 2 adds its children, and mode 3 adds its
 * whole branch.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/mind_map_relation.h"
#include "tests/viewer/viewer_test_support.h"

namespace mv::test {
namespace {

struct AutoFocus : ViewerTest {
  void SetUp() override {
    ViewerTest::SetUp();
    // The handler is installed before the document opens; the tests still expect the count to be 0
    // until their first SetAutoFocusMode.
    viewer->OnAutoFocusChange = [this] { ++modeChanges; };
    Open("nav_structure.xml");
  }
  // The focus marks as the next repaint makes them.
  const TAutoFocuser& Marked() {
    // Refreshing first makes InFocus answer for the current selection and mode, not for the last
    // paint.
    viewer->RefreshBuffer();
    return viewer->AutoFocuser();
  }
  // Names are collected in pre-order, so each expected list gives a parent before its children.
  std::vector<std::string> TopicsInFocus() {
    const TAutoFocuser& focuser = Marked();
    std::vector<std::string> names;
    viewer->Document().ForEachTopicPreOrder([&](const TMindMapNode& t) {
      if (focuser.InFocus(t)) names.push_back(t.PlainText());
    });
    return names;
  }
  // The buffer's pixel at a map point.
  std::uint32_t PixelAt(TFloatPoint m) {
    cairo_surface_t* buffer = viewer->RefreshBuffer();
    const TIntPoint c = ClientOf(m);
    const unsigned char* data = cairo_image_surface_get_data(buffer);
    const int stride = cairo_image_surface_get_stride(buffer);
    // The pixel sits at y × stride + x × 4 bytes into the buffer. Masking with 0xFFFFFF drops the
    // top byte, so only colour is compared.
    return *reinterpret_cast<const std::uint32_t*>(data + c.y * stride + c.x * 4) & 0xFFFFFF;
  }
  int modeChanges = 0;
};

TEST_F(AutoFocus, SettingTheCurrentModeAgainRaisesNothingAndKeepsTheBuffer) {
  viewer->SetAutoFocusMode(2);
  EXPECT_EQ(modeChanges, 1);
  EXPECT_EQ(viewer->AutoFocusMode(), 2);
  // Mode 2 reaches one level of descendants; mode 3's depth of 0x7FFFFFFF reaches every level.
  EXPECT_EQ(viewer->AutoFocuser().Depth(), 1);
  viewer->RefreshBuffer();
  ASSERT_TRUE(viewer->BufferValid());
  viewer->SetAutoFocusMode(2);
  EXPECT_EQ(modeChanges, 1);
  EXPECT_TRUE(viewer->BufferValid());
  viewer->SetAutoFocusMode(3);
  EXPECT_EQ(modeChanges, 2);
  EXPECT_EQ(viewer->AutoFocuser().Depth(), 0x7FFFFFFF);
  // Only an actual mode change invalidates the buffer; a repeated mode keeps it valid, and the
  // unknown mode 7 is ignored.
  EXPECT_FALSE(viewer->BufferValid());
  viewer->SetAutoFocusMode(7);  // no such mode
  EXPECT_EQ(viewer->AutoFocusMode(), 3);
  EXPECT_EQ(modeChanges, 2);
}

TEST_F(AutoFocus, EachModeMarksItsShareOfTheSelectedBranch) {
  struct Case {
    std::uint8_t mode;
    const char* selected;
    std::vector<std::string> inFocus;
  };
  // Mode 2 on Root marks its direct children but not R1a or R1b. Mode 3 on Right three marks Below
  // one and Below two.
  const std::vector<Case> cases = {
      {1, "Right one", {"Right one"}},
      {2, "Right one", {"Right one", "R1a", "R1b"}},
      {2, "Root", {"Root", "Right one", "Right two", "Right three"}},
      {3, "Root", {"Root", "Right one", "R1a", "R1b", "Right two", "Right three", "Below one", "Below two"}},
      {3, "Right three", {"Right three", "Below one", "Below two"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " " << c.selected);
    viewer->SetAutoFocusMode(c.mode);
    viewer->Document().Select(&Topic(c.selected));
    EXPECT_EQ(TopicsInFocus(), c.inFocus);
  }
  // The selected topic's labels come with it; the children's parent relations come with them.
  viewer->SetAutoFocusMode(2);
  viewer->Document().Select(&Topic("Right one"));
  const TAutoFocuser& focuser = Marked();
  for (int i = 0; i < Topic("Right one").AttachedCount(); ++i)
    EXPECT_TRUE(focuser.InFocus(Topic("Right one").AttachedElements(i)));
  EXPECT_TRUE(focuser.InFocus(Topic("R1a").ParentRelation()));
  // The selected topic's own parent relation is not in focus, although those of its focused
  // children are.
  EXPECT_FALSE(focuser.InFocus(Topic("Right one").ParentRelation()));
}

TEST_F(AutoFocus, MixedSelectionsMarkNoDescendants) {
  TMindMap& map = viewer->Document();
  TCrossLink& link = *map.CrossLinks().front();
  for (std::uint8_t mode : {2, 3}) {
    SCOPED_TRACE(int(mode));
    viewer->SetAutoFocusMode(mode);
    // A parent relation and a cross link: only the two lines are in focus.
    map.Select(&Topic("Right one").ParentRelation());
    map.ToggleSelect(&link, false);
    ASSERT_EQ(map.Selection().size(), 2u);
    EXPECT_EQ(TopicsInFocus(), std::vector<std::string>{});
    EXPECT_TRUE(Marked().InFocus(link));
    EXPECT_TRUE(Marked().InFocus(Topic("Right one").ParentRelation()));
  }
  // A label alone is in focus without its owner.
  TMindMapElement& label = Topic("Right one").AttachedElements(0);
  map.Select(&label);
  EXPECT_TRUE(Marked().InFocus(label));
  EXPECT_EQ(TopicsInFocus(), std::vector<std::string>{});
  // Only the selected label is in focus, not the owner's other attached elements.
  EXPECT_FALSE(Marked().InFocus(Topic("Right one").AttachedElements(2)));
}

TEST_F(AutoFocus, HiddenDescendantsOfACollapsedTopicAreMarkedInTheBranchMode) {
  TMindMap& map = viewer->Document();
  map.RunInUpdate([&] { Topic("Right one").SetCollapsed(true); });
  ASSERT_FALSE(Topic("R1a").Visible());
  viewer->SetAutoFocusMode(3);
  map.Select(&Topic("Right one"));
  // The branch mode marks descendants of a collapsed topic even though they are not visible.
  EXPECT_EQ(TopicsInFocus(), (std::vector<std::string>{"Right one", "R1a", "R1b"}));
}

TEST_F(AutoFocus, CrossLinksAreInFocusWhenBothEndsAreOrWhenSelected) {
  TMindMap& map = viewer->Document();
  TCrossLink& outward = *map.CrossLinks().front();  // R1a -> Right two
  TCrossLink& inward = map.AddCrossLink(&Topic("Right one"), &Topic("R1b"));
  viewer->SetAutoFocusMode(2);
  map.Select(&Topic("Right one"));
  // A cross link is in focus when both of its ends are, or when it is selected itself.
  EXPECT_TRUE(Marked().InFocus(inward));    // a selected topic and its focused child
  EXPECT_FALSE(Marked().InFocus(outward));  // a focused topic and an unfocused one
  viewer->SetAutoFocusMode(3);
  map.Select(&Topic("Root"));
  EXPECT_TRUE(Marked().InFocus(outward));
  map.Select(&outward);
  EXPECT_TRUE(Marked().InFocus(outward));
  EXPECT_FALSE(Marked().InFocus(inward));
}

TEST_F(AutoFocus, ThePainterDimsWhatIsOutOfFocus) {
  TMindMap& map = viewer->Document();
  const TFloatRect root = Topic("Root").GetBounds();
  const TFloatPoint inside{root.left + 6, root.top + root.height / 2};
  map.Select(&Topic("Right two"));
  const std::uint32_t plain = PixelAt(inside);
  viewer->SetAutoFocusMode(1);
  // In mode 1 with Right two selected, Root is out of focus, so a pixel inside it changes colour.
  // Selecting Root or going back to mode 0 restores the plain colour.
  const std::uint32_t dimmed = PixelAt(inside);
  EXPECT_NE(dimmed, plain);
  map.Select(&Topic("Root"));
  EXPECT_EQ(PixelAt(inside), plain);
  map.Select(&Topic("Right two"));
  viewer->SetAutoFocusMode(0);
  EXPECT_EQ(PixelAt(inside), plain);
}

}  // namespace
}  // namespace mv::test
