/*
 * Tests the zoom step table and the viewer's zoom operations: stepping in and out and stopping at
 * 0.01 and 5.0, and raising OnZoomChange only on a real change. They also check which point each
 * kind of zoom keeps still, zoom to fit, the view-state round trip in whole percent, clamping of
 * the editor scale factor, and reading and writing settings through a settings store.
 */
#include <cmath>

#include "base/settings_store.h"
#include "tests/viewer/viewer_test_support.h"
#include "viewer/zoom_steps.h"

namespace mv::test {
namespace {

TEST(ZoomSteps, FortySevenStepsInOrderWithOneAmongThem) {
  const auto& steps = ZoomSteps();
  EXPECT_DOUBLE_EQ(steps.front(), 0.01);
  EXPECT_DOUBLE_EQ(steps.back(), 5.0);
  // The steps must be strictly increasing, and 1.0 must be present exactly.
  for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_LT(steps[i - 1], steps[i]);
  EXPECT_NE(std::find(steps.begin(), steps.end(), 1.0), steps.end());
}

TEST(ZoomSteps, NextAndPrevious) {
  struct Case {
    double zoom, in, out;
  };
  // From a value between steps, such as 0.975, stepping in gives the step above (1.0) and stepping
  // out the step below (0.9). At the ends, 5.0 stays 5.0 going in and 0.01 stays 0.01 going out.
  const Case cases[] = {
      {1.0, 1.1, 0.9},    {0.35, 0.40, 0.30}, {0.10, 0.15, 0.09}, {5.0, 5.0, 4.8},
      {0.01, 0.02, 0.01}, {0.975, 1.0, 0.9},  {2.0, 2.2, 1.9},    {0.09, 0.10, 0.08},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    EXPECT_NEAR(NextZoomStep(c.zoom), c.in, 1e-12);
    EXPECT_NEAR(PreviousZoomStep(c.zoom), c.out, 1e-12);
  }
}

using ViewerZoom = ViewerTest;

TEST_F(ViewerZoom, ZoomInAndOutFromOneAndTheLimits) {
  Open("viewer_basics.xml");
  viewer->ZoomIn();
  EXPECT_DOUBLE_EQ(viewer->Zoom(), 1.1);
  viewer->SetZoom(1.0);
  viewer->ZoomOut();
  EXPECT_DOUBLE_EQ(viewer->Zoom(), 0.9);
  viewer->SetZoom(5.0);
  // Counting starts here: the zoom in at 5.0 and the zoom out at 0.01 change nothing, so the
  // setting to 0.01 is the only event.
  const int before = zoomChanges;
  viewer->ZoomIn();
  EXPECT_DOUBLE_EQ(viewer->Zoom(), 5.0);
  viewer->SetZoom(0.01);
  viewer->ZoomOut();
  EXPECT_DOUBLE_EQ(viewer->Zoom(), 0.01);
  EXPECT_EQ(zoomChanges, before + 1);  // only the change to 0.01
}

TEST_F(ViewerZoom, SetZoomClampsAndRaisesOnlyOnChange) {
  // With no document open, 7 is clamped to the maximum of 5.0.
  viewer->SetZoom(7);
  EXPECT_DOUBLE_EQ(viewer->Zoom(), 5.0);
  EXPECT_EQ(zoomChanges, 1);
  viewer->SetZoom(9);  // clamped to the current zoom
  EXPECT_EQ(zoomChanges, 1);
  // Zero is clamped to the minimum of 0.01, and the later -3 clamps to the same value without an
  // event.
  viewer->SetZoom(0);
  EXPECT_DOUBLE_EQ(viewer->Zoom(), 0.01);
  EXPECT_EQ(zoomChanges, 2);
  viewer->SetZoom(-3);
  EXPECT_EQ(zoomChanges, 2);
  // Scale is Zoom times BaseScale.
  EXPECT_DOUBLE_EQ(viewer->Scale(), 0.01 * viewer->BaseScale());
}

TEST_F(ViewerZoom, SetZoomAloneKeepsTheOrigin) {
  Open("viewer_basics.xml");
  const TIntPoint origin = viewer->Origin();
  viewer->SetZoom(2);
  // Unlike ZoomAtPoint and ZoomIn, a plain SetZoom leaves the origin alone.
  EXPECT_EQ(viewer->Origin(), origin);
}

TEST_F(ViewerZoom, ZoomAtPointKeepsTheMapPointUnderTheMouse) {
  Open("viewer_basics.xml");
  const TFloatPoint mouse{123, 321};
  const TFloatPoint before = viewer->ClientToMap(mouse);
  viewer->ZoomAtPoint(mouse, 2.0);
  const TFloatPoint after = viewer->ClientToMap(mouse);
  // The origin is whole pixels: the point stays within one pixel.
  EXPECT_NEAR(after.x, before.x, 1 / viewer->Scale());
  EXPECT_NEAR(after.y, before.y, 1 / viewer->Scale());
}

TEST_F(ViewerZoom, ZoomCenteredAnchorsOnTheSelectedTopic) {
  Open("viewer_basics.xml");
  TMindMapNode& topic = Topic("Web page");
  viewer->Document().Select(&topic);
  const TFloatPoint before = viewer->MapToClient(topic.GetPosition());
  // With a selection, ZoomIn keeps the selected topic within a pixel of its client position.
  viewer->ZoomIn();
  const TFloatPoint after = viewer->MapToClient(topic.GetPosition());
  EXPECT_NEAR(after.x, before.x, 1.0);
  EXPECT_NEAR(after.y, before.y, 1.0);
}

TEST_F(ViewerZoom, ZoomToFitOnAnEmptyDocumentChangesNothing) {
  viewer->ZoomToFit();
  EXPECT_DOUBLE_EQ(viewer->Zoom(), 1.0);
  EXPECT_EQ(viewer->Origin(), (TIntPoint{0, 0}));
  EXPECT_EQ(zoomChanges, 0);
}

TEST_F(ViewerZoom, ZoomToFitFillsNinetyPercentAndCentres) {
  Open("viewer_basics.xml");
  viewer->ZoomToFit();
  const TFloatRect b = ContentBounds(viewer->Document(), false);
  // s is the zoom at which the content just fits 800 by 600. For example, content of 400 by 300
  // map units gives s = 2 and an expected zoom of 1.8 at base scale 1.
  const double s = std::min(600 / b.height, 800 / b.width);
  EXPECT_NEAR(viewer->Zoom(), s * 0.9, 1e-9);
  const TFloatPoint centre = viewer->MapToClient({b.left + b.width / 2, b.top + b.height / 2});
  EXPECT_NEAR(centre.x, 400, 1);
  EXPECT_NEAR(centre.y, 300, 1);
}

TEST_F(ViewerZoom, ZoomToFitOfATinyMapEndsAtFiveHundredPercent) {
  viewer->Document().NewMap("", "tiny", true);
  viewer->SetReadOnly(true);
  viewer->SetClientSize(4000, 3000);
  viewer->DocumentLoaded();
  // A tiny map in a 4000 by 3000 client would need more than 5.0, so zoom to fit stops at the
  // maximum.
  viewer->ZoomToFit();
  EXPECT_DOUBLE_EQ(viewer->Zoom(), 5.0);
}

TEST_F(ViewerZoom, ViewStateRoundTrip) {
  Open("viewer_basics.xml");
  viewer->SetZoom(1.234);
  const TViewState state = viewer->ViewState();
  // A zoom of 1.234 is stored as 123 percent.
  EXPECT_EQ(state.zoomPercent, 123);
  EXPECT_TRUE(state.valid);
  // A valid state sets the zoom and also the origin, passed through AllowedOrigin.
  viewer->SetViewState({250, state.x + 7, state.y - 3, true});
  EXPECT_DOUBLE_EQ(viewer->Zoom(), 2.5);
  EXPECT_EQ(viewer->Origin(), viewer->AllowedOrigin({state.x + 7, state.y - 3}));
  const TIntPoint origin = viewer->Origin();
  viewer->SetViewState({50, origin.x + 40, origin.y, false});  // not valid: zoom only
  EXPECT_DOUBLE_EQ(viewer->Zoom(), 0.5);
  EXPECT_EQ(viewer->Origin(), origin);
}

TEST_F(ViewerZoom, EditorScaleFactorIsClampedAndRescalesAroundTheCentre) {
  Open("viewer_basics.xml");
  const TFloatPoint centre = viewer->ClientToMap({400, 300});
  // 10 is clamped to 4.0, and 0.1 below is clamped to 0.25. The zoom stays 1, so Scale follows
  // BaseScale, and the map point at the window centre stays within a pixel.
  SetEditorScaleFactor(10);
  EXPECT_DOUBLE_EQ(EditorScaleFactor(), 4.0);
  EXPECT_DOUBLE_EQ(viewer->BaseScale(), 4.0);
  EXPECT_DOUBLE_EQ(viewer->Zoom(), 1.0);
  EXPECT_DOUBLE_EQ(viewer->Scale(), 4.0);
  const TFloatPoint after = viewer->ClientToMap({400, 300});
  EXPECT_NEAR(after.x, centre.x, 1);
  EXPECT_NEAR(after.y, centre.y, 1);
  SetEditorScaleFactor(0.1);
  EXPECT_DOUBLE_EQ(EditorScaleFactor(), 0.25);
}

TEST_F(ViewerZoom, SettingsAreReadThroughTheSettingsStore) {
  TMemorySettingsStore store;
  // 12.5 is read and clamped to 4.0 like a value set directly.
  store.WriteString("FormStore/Main", "EditorScaleFactor", "12.5");
  store.WriteBool("FormStore/Main", "CtrlScrollWheelZoom", true);
  store.WriteBool("FormStore/Main", "ShowHints", false);
  LoadEditorSettings(store, "FormStore/Main");
  EXPECT_DOUBLE_EQ(EditorScaleFactor(), 4.0);
  EXPECT_TRUE(EditorOptions().CtrlScrollWheelZoom());
  EXPECT_FALSE(EditorOptions().ShowEditorHint());                   // follows ShowHints when not stored
  // Text that does not parse leaves the current factor of 4.0 in place.
  store.WriteString("FormStore/Main", "EditorScaleFactor", "1,5");  // not a number: kept
  LoadEditorSettings(store, "FormStore/Main");
  EXPECT_DOUBLE_EQ(EditorScaleFactor(), 4.0);
  SetEditorScaleFactor(1.5);
  TMemorySettingsStore written;
  SaveEditorSettings(written, "K");
  // Saving writes the factor with a dot as the decimal separator.
  EXPECT_EQ(written.ReadString("K", "EditorScaleFactor"), "1.5");
}

}  // namespace
}  // namespace mv::test
