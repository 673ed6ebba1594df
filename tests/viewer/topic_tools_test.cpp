/*
 * Tests the small tool discs the viewer shows under a selected element. They cover which tools
 * appear for each kind of selection, zoom and hide option, where the tools sit, and what a click,
 * long press, drag, Escape or hover on one does. Each test opens viewer_basics.xml through the
 * ViewerTest fixture and selects through the document. It then drives the viewer with synthetic
 * mouse events and the fake clock, and reads the results from the document, the viewer's tool list
 * and the recording shell. The fixture's helpers read the current tool list, so they only work
 * after the selection they depend on has been made.
 */
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/mind_map_relation.h"
#include "tests/viewer/viewer_test_support.h"

namespace mv::test {
namespace {

struct ViewerTools : ViewerTest {
  // Keeps the order that viewer->Tools() gives, so comparing against an expected vector also
  // checks the order of the tools.
  std::vector<TTopicTool> Shown() const {
    std::vector<TTopicTool> kinds;
    for (const TToolHandle& h : viewer->Tools()) kinds.push_back(h.tool);
    return kinds;
  }
  // The client pixel at the centre of a shown tool.
  TIntPoint ToolPoint(TTopicTool tool) const {
    // Takes the first handle of that kind and converts its map-unit centre to a client pixel
    // through ClientOf, which truncates to whole pixels.
    for (const TToolHandle& h : viewer->Tools())
      if (h.tool == tool) return ClientOf({h.rect.left + h.rect.width / 2, h.rect.top + h.rect.height / 2});
    // The test is marked failed but carries on with a default point, so any click that follows
    // lands elsewhere.
    ADD_FAILURE() << "tool not shown";
    return {};
  }
};

TEST_F(ViewerTools, WhichToolsShow) {
  using enum TTopicTool;
  // The select step runs after the hide option and zoom are set, and expected lists the tools in
  // the order they are shown.
  struct Case {
    const char* name;
    std::function<void(ViewerTools&)> select;
    bool hideTool;
    double zoom;
    std::vector<TTopicTool> expected;
  };
  // The cases show these rules: tools appear from zoom 0.4 up but not at 0.39, a multiple
  // selection shows none, and the Hide tool moves from relations to topics when the hide option is
  // on.
  const std::vector<Case> cases = {
      {"topic with children",
       [](ViewerTools& t) { t.viewer->Document().Select(&t.Topic("Links")); },
       false,
       1,
       {Collapse}},
      {"collapsed topic",
       [](ViewerTools& t) { t.viewer->Document().Select(&t.Topic("Collapsed branch")); },
       false,
       1,
       {Collapse}},
      {"topic with note", [](ViewerTools& t) { t.viewer->Document().Select(&t.Topic("With note")); }, false, 1, {Note}},
      {"leaf without note", [](ViewerTools& t) { t.viewer->Document().Select(&t.Topic("Shown")); }, false, 1, {}},
      {"two topics",
       [](ViewerTools& t) {
         t.viewer->Document().Select(&t.Topic("Links"));
         // Adds a second topic to the selection, so two topics are selected and no tools are
         // shown.
         t.viewer->Document().ToggleSelect(&t.Topic("Notes"), false);
       },
       false,
       1,
       {}},
      {"zoom 0.39", [](ViewerTools& t) { t.viewer->Document().Select(&t.Topic("Links")); }, false, 0.39, {}},
      {"zoom 0.4", [](ViewerTools& t) { t.viewer->Document().Select(&t.Topic("Links")); }, false, 0.4, {Collapse}},
      {"hide tool on, topic",
       [](ViewerTools& t) { t.viewer->Document().Select(&t.Topic("Links")); },
       true,
       1,
       {Collapse, Hide}},
      {"hide tool on, relation",
       [](ViewerTools& t) { t.viewer->Document().Select(&t.Topic("Shown").ParentRelation()); },
       true,
       1,
       {}},
      {"hide tool off, relation",
       [](ViewerTools& t) { t.viewer->Document().Select(&t.Topic("Shown").ParentRelation()); },
       false,
       1,
       {Hide}},
      {"nothing selected", [](ViewerTools& t) { t.viewer->Document().Select(nullptr); }, true, 1, {}},
  };
  // The document is opened once, so each case sets the option and zoom again and makes its own
  // selection; no case changes the map itself.
  Open("viewer_basics.xml");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorOptions().SetTopicsHaveHideTool(c.hideTool);
    viewer->SetZoom(c.zoom);
    c.select(*this);
    EXPECT_EQ(Shown(), c.expected);
  }
}

TEST_F(ViewerTools, ToolsSitInARowBelowThePrimaryElementFromItsRightEnd) {
  Open("viewer_basics.xml");
  EditorOptions().SetTopicsHaveHideTool(true);
  TMindMapNode& topic = Topic("Links");
  viewer->Document().Select(&topic);
  for (double zoom : {1.0, 2.0}) {
    SCOPED_TRACE(zoom);
    viewer->SetZoom(zoom);
    const std::vector<TToolHandle> tools = viewer->Tools();
    // With the hide option on, a topic with children gets Collapse and Hide, so exactly two
    // handles are expected.
    ASSERT_EQ(tools.size(), 2u);
    const TFloatRect b = topic.GetBounds();
    // 18 pixels across at any zoom, 4 pixels apart, right to left.
    EXPECT_NEAR(tools[0].rect.width * viewer->Scale(), 18, 1e-9);
    // The first tool's right edge lines up with the topic's right edge and the row grows leftward
    // from there.
    EXPECT_NEAR(tools[0].rect.Right(), b.Right(), 1e-9);
    EXPECT_GT(tools[0].rect.top, b.Bottom());
    // The gap is measured from the left edge of tools[0] to the right edge of tools[1], which
    // shows that tools[1] lies to the left; converted to pixels it should be 4.
    EXPECT_NEAR((tools[0].rect.left - tools[1].rect.Right()) * viewer->Scale(), 4, 1e-9);
    EXPECT_EQ(tools[1].rect.top, tools[0].rect.top);
  }
}

TEST_F(ViewerTools, ClickOnCollapseTogglesAndKeepsTheSelection) {
  Open("viewer_basics.xml");
  TMindMapNode& topic = Topic("Links");
  viewer->Document().Select(&topic);
  Click(ToolPoint(TTopicTool::Collapse));
  EXPECT_TRUE(topic.Collapsed());
  EXPECT_EQ(viewer->Document().FocusedElement(), &topic);
  EXPECT_EQ(viewer->Document().Selection().size(), 1u);
  // The press starts a long-press timer; a release that counts as a click must stop it, so none is
  // pending.
  EXPECT_FALSE(viewer->NextTimerDue().has_value());
  // A second click on the same tool expands the topic again, and the focus stays on it.
  Click(ToolPoint(TTopicTool::Collapse));
  EXPECT_FALSE(topic.Collapsed());
  EXPECT_EQ(viewer->Document().FocusedElement(), &topic);
}

TEST_F(ViewerTools, AReleaseCountsAsAClickOnlyBelowFourMapUnitsOfMovement) {
  Open("viewer_basics.xml");
  TMindMapNode& topic = Topic("Links");
  // At zoom 2, 7 pixels is 3.5 map units and counts as a click, while 8 pixels is 4 map units and
  // does not, so the limit is strictly below 4.
  viewer->SetZoom(2);  // two pixels per map unit
  for (const auto& [pixels, clicks] : std::vector<std::pair<int, bool>>{{7, true}, {8, false}}) {
    SCOPED_TRACE(pixels);
    viewer->Document().Select(&topic);
    // Recorded each time because a counted click in the previous round may have toggled the topic.
    const bool before = topic.Collapsed();
    const TIntPoint p = ToolPoint(TTopicTool::Collapse);
    Press(p);
    EXPECT_EQ(viewer->PressedTool(), TTopicTool::Collapse);
    // The move is sent before the release, so the viewer sees the drag distance the way it would
    // with real input.
    viewer->MouseMove({{p.x, p.y + pixels}, TMouseButton::Left, 0, false});
    Release({p.x, p.y + pixels});
    EXPECT_EQ(topic.Collapsed(), clicks ? !before : before);
    // The pressed tool is cleared on release whether or not the release counted as a click.
    EXPECT_FALSE(viewer->PressedTool().has_value());
  }
}

TEST_F(ViewerTools, LongPressOpensThePopupAndTheReleaseDoesNothing) {
  Open("viewer_basics.xml");
  TMindMapNode& topic = Topic("Links");
  viewer->Document().Select(&topic);
  std::vector<std::optional<std::uint64_t>> reported;
  // Records every due time the viewer reports, including an empty one when no timer remains.
  viewer->OnTimerChange = [&](std::optional<std::uint64_t> due) { reported.push_back(due); };
  const TIntPoint p = ToolPoint(TTopicTool::Collapse);
  Press(p);
  // A pool timer of double-click time 500 + 200: the pool's next tick is asked for.
  ASSERT_EQ(viewer->NextTimerDue(), clock.now + TTimerPool::kPoolIntervalMs);
  ASSERT_FALSE(reported.empty());
  EXPECT_EQ(reported.back(), clock.now + TTimerPool::kPoolIntervalMs);
  // At exactly 700 ms the interval of 500 + 200 has not been exceeded, so nothing fires yet.
  Advance(700);  // not more than 700 ms passed
  EXPECT_TRUE(shell.popups.empty());
  Advance(TTimerPool::kPoolIntervalMs);  // the next pool tick
  ASSERT_EQ(shell.popups, std::vector<std::string>{"CollapseExpandPopup"});
  // The popup opens within one pixel of the press point, allowing for the pixel rounding of the
  // tool's centre.
  EXPECT_LE(std::abs(shell.popupPoints[0].x - p.x), 1);
  EXPECT_LE(std::abs(shell.popupPoints[0].y - p.y), 1);
  // Once the long-press timer has fired it is gone, and the viewer reports that nothing is due.
  EXPECT_FALSE(viewer->NextTimerDue().has_value());
  EXPECT_FALSE(reported.back().has_value());
  // The release that follows a long press neither toggles the topic nor changes the focus.
  Release(p);
  EXPECT_FALSE(topic.Collapsed());
  EXPECT_EQ(viewer->Document().FocusedElement(), &topic);
}

TEST_F(ViewerTools, AQuickClickStopsTheLongPressTimer) {
  Open("viewer_basics.xml");
  viewer->Document().Select(&Topic("Links"));
  Click(ToolPoint(TTopicTool::Collapse));
  // 5000 ms is well past the long-press interval, so any timer still running would have fired.
  Advance(5000);
  EXPECT_TRUE(shell.popups.empty());
}

TEST_F(ViewerTools, HideNoteAndImageClicks) {
  Open("viewer_basics.xml");
  TMindMap& map = viewer->Document();
  // The note tool asks the owner for the note.
  map.Select(&Topic("With note"));
  Click(ToolPoint(TTopicTool::Note));
  // Counts the ShowNote calls the shell received.
  EXPECT_EQ(shell.notes, 1);

  // Without the hide option the tool sits at a selected line: hide its topic, then show it again.
  TMindMapNode& shown = Topic("Shown");
  map.Select(&shown.ParentRelation());
  Click(ToolPoint(TTopicTool::Hide));
  EXPECT_TRUE(shown.Hidden());
  // Hiding through a relation's tool leaves the relation focused.
  EXPECT_EQ(map.FocusedElement(), &shown.ParentRelation());
  Click(ToolPoint(TTopicTool::Hide));
  EXPECT_FALSE(shown.Hidden());

  // With it the topic is hidden and its parent selected; at a central theme it opens the popup.
  EditorOptions().SetTopicsHaveHideTool(true);
  map.Select(&shown);
  Click(ToolPoint(TTopicTool::Hide));
  EXPECT_TRUE(shown.Hidden());
  EXPECT_EQ(map.FocusedElement(), &Topic("Hiding"));
  // The central theme takes the other path: it opens the popup and stays visible.
  map.Select(&Topic("Viewer"));
  Click(ToolPoint(TTopicTool::Hide));
  EXPECT_EQ(shell.popups, std::vector<std::string>{"HideShowPopup"});
  EXPECT_FALSE(Topic("Viewer").Hidden());
}

TEST_F(ViewerTools, TheImageToolOpensTheSelectedPicture) {
  Open("viewer_basics.xml");
  TMindMapNode& owner = Topic("Grouped");
  TMindMapImage& picture = owner.AddImage("photo");
  picture.SetLink("/pictures/here.png");
  picture.SetSize(40, 30);
  // The two images are 40 wide and set 60 apart, so they sit side by side without overlapping.
  picture.SetOffset({0, 80});
  TMindMapImage& unnamed = owner.AddImage("");
  unnamed.SetSize(40, 30);
  unnamed.SetOffset({60, 80});
  viewer->RefreshBuffer();
  // The shell reports this path as an existing file, which the Image tool's open request is
  // checked against.
  shell.existingFiles = {"/pictures/here.png"};
  viewer->Document().Select(&unnamed);
  // The image with an empty name and no link gets no tool at all.
  EXPECT_TRUE(Shown().empty());
  viewer->Document().Select(&picture);
  ASSERT_EQ(Shown(), std::vector<TTopicTool>{TTopicTool::Image});
  Click(ToolPoint(TTopicTool::Image));
  ASSERT_EQ(shell.opened.size(), 1u);
  // With the shell's default picture mode of Preview, the request is an image preview of the link.
  EXPECT_EQ(shell.opened[0].kind, TOpenKind::ImagePreview);
  EXPECT_EQ(shell.opened[0].target, "/pictures/here.png");
  EXPECT_EQ(viewer->Document().FocusedElement(), &picture);
}

TEST_F(ViewerTools, APressOnAToolWinsOverTheTopicUnderIt) {
  Open("viewer_basics.xml");
  TMindMap& map = viewer->Document();
  // At a small zoom the constant-size discs reach over neighbouring topics: find one.
  viewer->SetZoom(0.4);
  TMindMapNode* owner = nullptr;
  TMindMapElement* under = nullptr;
  TIntPoint point;
  // Scans visible topics with children, selecting each in turn, and hit-tests the centre of every
  // tool against the map. The first topic with a tool over some other element becomes the owner.
  for (const auto& t : map.Topics()) {
    if (!t->HasChildren() || !t->Visible()) continue;
    map.Select(t.get());
    for (const TToolHandle& h : viewer->Tools()) {
      const TFloatPoint c{h.rect.left + h.rect.width / 2, h.rect.top + h.rect.height / 2};
      const TViewerHit hit = HitTestMap(map, c, true);
      if (hit.kind == THitKind::Element && hit.element != t.get()) {
        owner = t.get();
        under = hit.element;
        point = ClientOf(c);
      }
    }
    // Stops at the first matching topic; within that topic a later tool may overwrite an earlier
    // match.
    if (owner) break;
  }
  ASSERT_NE(owner, nullptr) << "no tool over another element";
  map.Select(owner);
  const bool collapsed = owner->Collapsed();
  Press(point);
  EXPECT_TRUE(viewer->PressedTool().has_value());
  // The press goes to the tool: the owner keeps the focus and no panning starts on the element
  // below.
  EXPECT_EQ(map.FocusedElement(), owner);
  EXPECT_FALSE(viewer->Panning());
  Release(point);
  // The release toggles the owner's collapse state and does not focus the element under the disc.
  EXPECT_NE(owner->Collapsed(), collapsed);
  EXPECT_NE(map.FocusedElement(), under);
}

TEST_F(ViewerTools, HoverOverAToolNamesItWithAHand) {
  Open("viewer_basics.xml");
  EditorOptions().SetTopicsHaveHideTool(true);
  viewer->Document().Select(&Topic("Notes"));
  // Hints are compared exactly, including the leading @ and trailing |.
  const std::vector<std::pair<TTopicTool, std::string>> cases = {
      {TTopicTool::Collapse, "@Collapse / Expand|"},
      {TTopicTool::Hide, "@Hide / Show|"},
  };
  for (const auto& [tool, hint] : cases) {
    viewer->MouseMove({ToolPoint(tool), TMouseButton::Left, 0, false});
    EXPECT_EQ(viewer->Hover().hint, hint);
    EXPECT_EQ(viewer->Hover().cursor, TViewerCursor::Hand);
  }
  viewer->Document().Select(&Topic("With note"));
  viewer->MouseMove({ToolPoint(TTopicTool::Note), TMouseButton::Left, 0, false});
  EXPECT_EQ(viewer->Hover().hint, "@Show Note|");
  // ToolTitle answers for a tool that is not currently shown.
  EXPECT_EQ(viewer->ToolTitle(TTopicTool::Image), "Image Preview");
}

TEST_F(ViewerTools, EscapeForgetsAPressedTool) {
  Open("viewer_basics.xml");
  TMindMapNode& topic = Topic("Links");
  viewer->Document().Select(&topic);
  const TIntPoint p = ToolPoint(TTopicTool::Collapse);
  Press(p);
  // True means the viewer handled the key.
  EXPECT_TRUE(viewer->KeyDown({TViewerKey::Escape, 0}));
  EXPECT_EQ(viewer->Document().FocusedElement(), &topic);  // only the press was cancelled
  Release(p);
  // After Escape the release is not treated as a click, and the advance that follows shows that
  // the long-press timer was stopped too.
  EXPECT_FALSE(topic.Collapsed());
  Advance(5000);
  EXPECT_TRUE(shell.popups.empty());
}

}  // namespace
}  // namespace mv::test
