/*
 * Tests the viewer's scrolling and zooming against a client of 800 by 600. It covers the
 * map-to-client transform, how far the origin may move, scroll-bar commands and page keys. It also
 * covers the pan threshold, paint options while panning, wheel modifiers, EnsureVisible and
 * centring. Origins are whole pixels in client units, and each test measures moves against the
 * origin taken after CenterMap or Open.
 */
#include <cmath>

#include "base/rounding.h"
#include "tests/viewer/viewer_test_support.h"
#include "viewer/zoom_steps.h"

namespace mv::test {
namespace {

using ViewerScrolling = ViewerTest;

// At zoom 1.7, client-to-map must undo map-to-client within 1e-9. The visible rectangle starts at
// the origin divided by the scale and spans 800 by 600 divided by the scale.
TEST_F(ViewerScrolling, MapAndClientTransformsAreInverse) {
  Open("viewer_basics.xml");
  viewer->SetZoom(1.7);
  // AllowedOrigin limits the requested origin before it is applied.
  viewer->SetOrigin(viewer->AllowedOrigin({-120, 35}));
  const TFloatPoint m{42.5, -17.25};
  const TFloatPoint back = viewer->ClientToMap(viewer->MapToClient(m));
  EXPECT_NEAR(back.x, m.x, 1e-9);
  EXPECT_NEAR(back.y, m.y, 1e-9);
  const TFloatRect v = viewer->VisibleMapRect();
  EXPECT_DOUBLE_EQ(v.left, viewer->Origin().x / viewer->Scale());
  EXPECT_DOUBLE_EQ(v.width, 800 / viewer->Scale());
  EXPECT_DOUBLE_EQ(v.height, 600 / viewer->Scale());
}

// A huge scroll stops with the content's far corner at 15 % of the client, which is x 120 and y
// 90. Scrolling the other way stops with the near corner at 85 %, which is 680 and 510.
TEST_F(ViewerScrolling, ScrollingFarStopsAtTheFifteenPercentEdge) {
  Open("viewer_basics.xml");
  const TFloatRect b = ContentBounds(viewer->Document(), true);
  viewer->ScrollBy({1000000, 1000000});
  // The content's right edge is 15 % of the width from the left edge, its bottom likewise.
  EXPECT_NEAR(viewer->MapToClient({b.Right(), b.Bottom()}).x, 0.15 * 800, 1.0);
  EXPECT_NEAR(viewer->MapToClient({b.Right(), b.Bottom()}).y, 0.15 * 600, 1.0);
  viewer->ScrollBy({-2000000, -2000000});
  EXPECT_NEAR(viewer->MapToClient({b.left, b.top}).x, 0.85 * 800, 1.0);
  EXPECT_NEAR(viewer->MapToClient({b.left, b.top}).y, 0.85 * 600, 1.0);
}

// A line step moves 50 pixels and a page step moves half the client width, 400. ThumbTrack sets
// the position outright, and an unrecognised code is ignored. A small change of 0 is raised to 1.
TEST_F(ViewerScrolling, ScrollBarCommands) {
  Open("viewer_basics.xml");
  viewer->CenterMap();
  const TIntPoint start = viewer->Origin();
  viewer->ScrollLines(TScrollAxis::Vertical, TScrollCode::LineForward, 0);
  EXPECT_EQ(viewer->Origin(), (TIntPoint{start.x, start.y + 50}));
  viewer->ScrollLines(TScrollAxis::Horizontal, TScrollCode::PageBack, 0);
  EXPECT_EQ(viewer->Origin(), (TIntPoint{start.x - 400, start.y + 50}));
  viewer->ScrollLines(TScrollAxis::Horizontal, TScrollCode::ThumbTrack, start.x);
  EXPECT_EQ(viewer->Origin(), (TIntPoint{start.x, start.y + 50}));
  viewer->ScrollLines(TScrollAxis::Horizontal, TScrollCode::Other, 999);
  EXPECT_EQ(viewer->Origin(), (TIntPoint{start.x, start.y + 50}));
  viewer->SetSmallChange(0);
  EXPECT_EQ(viewer->SmallChange(), 1);
}

// PageDown moves half the height, 300, and Home moves half the width, 400, to the left. Ctrl+End
// is not handled: KeyDown returns false and the origin stays.
TEST_F(ViewerScrolling, PageKeysScrollHalfAWindowOnlyWithoutModifiers) {
  Open("viewer_basics.xml");
  viewer->CenterMap();
  const TIntPoint start = viewer->Origin();
  EXPECT_TRUE(viewer->KeyDown({TViewerKey::PageDown, 0}));
  EXPECT_EQ(viewer->Origin(), (TIntPoint{start.x, start.y + 300}));
  EXPECT_TRUE(viewer->KeyDown({TViewerKey::Home, 0}));
  EXPECT_EQ(viewer->Origin(), (TIntPoint{start.x - 400, start.y + 300}));
  EXPECT_FALSE(viewer->KeyDown({TViewerKey::End, ssCtrl}));
  EXPECT_EQ(viewer->Origin(), (TIntPoint{start.x - 400, start.y + 300}));
}

// The pan starts once the squared distance from the press point reaches 25. A move of (3,3) gives
// 18 and does nothing, while (3,4) gives 25 and moves the origin by (-3,-4). Later moves count
// from the press point, so (-10,20) puts the origin at +10,-20.
TEST_F(ViewerScrolling, PressAndReleaseWithinFivePixelsDoesNotScroll) {
  Open("viewer_basics.xml");
  const TIntPoint spot = EmptySpot();
  const TIntPoint origin = viewer->Origin();
  Press(spot);
  viewer->MouseMove({{spot.x + 3, spot.y + 3}, TMouseButton::Left, 0, false});  // 18 < 25
  EXPECT_EQ(viewer->Origin(), origin);
  EXPECT_TRUE(viewer->Panning());
  viewer->MouseMove({{spot.x + 3, spot.y + 4}, TMouseButton::Left, 0, false});  // 25: moves
  EXPECT_EQ(viewer->Origin(), (TIntPoint{origin.x - 3, origin.y - 4}));
  viewer->MouseMove({{spot.x - 10, spot.y + 20}, TMouseButton::Left, 0, false});
  EXPECT_EQ(viewer->Origin(), (TIntPoint{origin.x + 10, origin.y - 20}));
  Release({spot.x - 10, spot.y + 20});
  EXPECT_FALSE(viewer->Panning());
}

// During a pan poScrolling asks for fast painting. The release clears it and marks the buffer
// stale, so the next paint is a full one.
TEST_F(ViewerScrolling, PanningPaintsFastAndRepaintsInFullAfterwards) {
  Open("viewer_basics.xml");
  const TIntPoint spot = EmptySpot();
  viewer->RefreshBuffer();
  Press(spot);
  EXPECT_NE(viewer->PaintOptions() & poScrolling, 0);
  viewer->MouseMove({{spot.x + 20, spot.y}, TMouseButton::Left, 0, false});
  viewer->RefreshBuffer();
  Release({spot.x + 20, spot.y});
  EXPECT_EQ(viewer->PaintOptions() & poScrolling, 0);
  EXPECT_TRUE(viewer->BufferStale());
}

// Positive notches zoom in or scroll up or left. Plain wheel zooms unless ctrlZooms is set, in
// which case Ctrl or Alt zoom and the plain wheel scrolls. Shift scrolls horizontally. Each notch
// changes the zoom by 0.1 or scrolls 50 pixels.
TEST_F(ViewerScrolling, WheelModifiers) {
  Open("viewer_basics.xml");
  struct Case {
    bool ctrlZooms;
    TShiftState shift;
    int notches;
    const char* outcome;  // "zoom in", "zoom out", "down", "up", "right", "left"
  };
  const Case cases[] = {
      {false, 0, 1, "zoom in"},
      {false, 0, -1, "zoom out"},
      {false, ssCtrl, -1, "down"},
      {false, ssCtrl, 1, "up"},
      {false, ssCtrl | ssAlt, 1, "zoom in"},
      {false, ssShift, -1, "right"},
      {false, ssShift | ssCtrl, 1, "left"},
      {true, 0, -1, "down"},
      {true, ssCtrl, 1, "zoom in"},
      {true, ssAlt, -1, "zoom out"},
      {true, ssShift | ssAlt, 1, "left"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.outcome) + (c.ctrlZooms ? " ctrl zooms" : " plain zooms") + " shift " +
                 std::to_string(c.shift));
    // Zoom and origin are reset on every row, so each outcome is measured from zoom 1.0 and the
    // centred origin.
    EditorOptions().SetCtrlScrollWheelZoom(c.ctrlZooms);
    viewer->SetZoom(1.0);
    viewer->CenterMap();
    const TIntPoint origin = viewer->Origin();
    EXPECT_TRUE(viewer->MouseWheel({{400, 300}, c.notches, c.shift}));
    const std::string outcome = c.outcome;
    if (outcome == "zoom in") {
      EXPECT_DOUBLE_EQ(viewer->Zoom(), 1.1);
    }
    if (outcome == "zoom out") {
      EXPECT_DOUBLE_EQ(viewer->Zoom(), 0.9);
    }
    if (outcome.starts_with("zoom")) continue;
    EXPECT_DOUBLE_EQ(viewer->Zoom(), 1.0);
    const TIntPoint d = viewer->Origin() - origin;
    const TIntPoint expected = outcome == "down"    ? TIntPoint{0, 50}
                               : outcome == "up"    ? TIntPoint{0, -50}
                               : outcome == "right" ? TIntPoint{50, 0}
                                                    : TIntPoint{-50, 0};
    EXPECT_EQ(d, expected);
  }
}

// With revert on, one positive notch zooms out to 0.9 instead of in.
TEST_F(ViewerScrolling, RevertScrollWheelZoomSwapsTheSteps) {
  Open("viewer_basics.xml");
  EditorOptions().SetRevertScrollWheelZoom(true);
  viewer->MouseWheel({{400, 300}, 1, 0});
  EXPECT_DOUBLE_EQ(viewer->Zoom(), 0.9);
}

TEST_F(ViewerScrolling, EnsureVisibleScrollsAsLittleAsPossible) {
  Open("viewer_basics.xml");
  TMindMapNode& topic = Topic("Long target");
  const TFloatRect n = topic.GetBounds();
  // Put the topic just off the right edge.
  viewer->SetOrigin(viewer->AllowedOrigin({static_cast<int>(n.left) - 790, static_cast<int>(n.top) - 300}));
  viewer->EnsureVisible(&topic, false);
  const TFloatRect v = viewer->VisibleMapRect();
  // The view moves just far enough for the topic's right edge plus a 30-unit margin to meet the
  // right side of the view.
  EXPECT_NEAR(v.Right(), n.Right() + 30, 1.0);
  // Already visible: nothing moves.
  const TIntPoint origin = viewer->Origin();
  viewer->EnsureVisible(&topic, false);
  EXPECT_EQ(viewer->Origin(), origin);
}

// In a 60 by 60 client the topic and its margins cannot fit, so EnsureVisible puts the topic's
// position at the centre, (30, 30).
TEST_F(ViewerScrolling, EnsureVisibleCentresWhatDoesNotFit) {
  Open("viewer_basics.xml");
  viewer->SetClientSize(60, 60);  // narrower than the topic with its margins
  TMindMapNode& topic = Topic("Long target");
  viewer->EnsureVisible(&topic, false);
  const TFloatPoint c = viewer->MapToClient(topic.GetPosition());
  EXPECT_NEAR(c.x, 30, 1.0);
  EXPECT_NEAR(c.y, 30, 1.0);
}

// CenterElement puts the topic's position at the client centre, (400, 300).
TEST_F(ViewerScrolling, CenterOnMapPointPutsItInTheMiddle) {
  Open("viewer_basics.xml");
  TMindMapNode& topic = Topic("Grouped");
  viewer->CenterElement(&topic, false);
  const TFloatPoint c = viewer->MapToClient(topic.GetPosition());
  EXPECT_NEAR(c.x, 400, 1.0);
  EXPECT_NEAR(c.y, 300, 1.0);
}

}  // namespace
}  // namespace mv::test
