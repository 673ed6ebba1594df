/*
 * Checks the viewer's off-screen cairo buffer. Partial refreshes must give the same picture as a
 * full repaint; these include shifting old pixels after a scroll and repainting only changed
 * regions after a selection, hover or tool press. Other tests cover changes that force a full
 * repaint, the zoom below which fast lines are used, the empty-document picture, and the frame
 * drawn when the buffer is presented. Pixels copies a surface into a packed vector,
 * DifferentPixels compares two copies channel by channel, and ExpectPartialEqualsFull runs the
 * partial-then-full comparison on the viewer's current state.
 */
#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "tests/viewer/viewer_test_support.h"

namespace mv::test {
namespace {

// Flushes first so that pending drawing reaches memory. It then copies w*4 bytes per row, skipping
// the stride padding, which assumes 32-bit pixels. The result is row-major with index y*w+x.
std::vector<std::uint32_t> Pixels(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    std::memcpy(&out[static_cast<std::size_t>(y) * w], data + static_cast<std::size_t>(y) * stride,
                static_cast<std::size_t>(w) * 4);
  return out;
}

// Pixels whose red, green or blue differ by more than the tolerance.
int DifferentPixels(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int tolerance) {
  // A pixel is counted once even when several channels differ, and the top byte is ignored. For
  // example, 0x00102030 against 0x00102039 differs by 9 in one byte, so it counts at tolerance 8
  // but not at 9. It relies on b being at least as long as a.
  int count = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    for (int shift = 0; shift < 24; shift += 8) {
      const int ca = static_cast<int>((a[i] >> shift) & 0xFF);
      const int cb = static_cast<int>((b[i] >> shift) & 0xFF);
      if (std::abs(ca - cb) > tolerance) {
        ++count;
        break;
      }
    }
  return count;
}

std::uint32_t PixelAt(cairo_surface_t* surface, int x, int y) {
  // Copies the whole surface on every call, then masks off the top byte.
  return Pixels(surface)[static_cast<std::size_t>(y) * cairo_image_surface_get_width(surface) + x] & 0xFFFFFF;
}

using ViewerBuffer = ViewerTest;

TEST_F(ViewerBuffer, ShiftedBufferWithStripsEqualsAFullRepaint) {
  Open("viewer_basics.xml");
  struct Case {
    double zoom;
    TIntPoint delta;
  };
  const Case cases[] = {
      {1.0, {40, 0}}, {1.0, {0, -40}}, {1.0, {-37, 23}}, {1.3, {5, 5}}, {0.5, {-40, -40}}, {2.0, {120, -7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("zoom " + std::to_string(c.zoom) + " by " + std::to_string(c.delta.x) + "," +
                 std::to_string(c.delta.y));
    // Lets the next refresh reuse the old pixels and paint only the strips uncovered by the
    // scroll.
    viewer->AllowBufferShift = true;
    viewer->SetZoom(c.zoom);
    viewer->CenterMap();
    // A fresh full refresh at this zoom and centre gives the baseline that the shift starts from.
    viewer->RefreshBuffer();
    const std::vector<std::uint32_t> before = Pixels(viewer->Buffer());
    const TIntPoint origin = viewer->Origin();
    viewer->ScrollBy(c.delta);
    ASSERT_EQ(viewer->Origin(), origin + c.delta);
    // The scroll invalidates the buffer without repainting, so the next refresh is the partial,
    // shifted one.
    ASSERT_FALSE(viewer->BufferValid());
    viewer->RefreshBuffer();
    ASSERT_TRUE(viewer->LastRefreshWasPartial());
    const std::vector<std::uint32_t> shifted = Pixels(viewer->Buffer());
    viewer->AllowBufferShift = false;
    // Turning the shift off and invalidating forces the comparison picture to be painted in full.
    viewer->InvalidateBuffer();
    viewer->RefreshBuffer();
    ASSERT_FALSE(viewer->LastRefreshWasPartial());
    const std::vector<std::uint32_t> full = Pixels(viewer->Buffer());
    // Clipped and unclipped rasterizing may round the coverage of a few edge pixels apart.
    EXPECT_EQ(DifferentPixels(shifted, full, 8), 0);
    EXPECT_LT(DifferentPixels(shifted, full, 0), 100);
    // The picture did change: the comparison is not between two copies of the old buffer.
    EXPECT_GT(DifferentPixels(before, full, 2), 0);
  }
}

TEST_F(ViewerBuffer, ALayoutChangeRepaintsInFull) {
  Open("viewer_basics.xml");
  viewer->RefreshBuffer();
  EXPECT_TRUE(viewer->BufferValid());
  TMindMap& map = viewer->Document();
  map.Select(&Topic("Links"));
  // Collapses the selected topic, which changes the layout; the refresh after the next scroll must
  // therefore be full, and only the one after that can shift again.
  map.Collapse();
  viewer->ScrollBy({10, 0});
  viewer->RefreshBuffer();
  EXPECT_FALSE(viewer->LastRefreshWasPartial());
  viewer->ScrollBy({10, 0});
  viewer->RefreshBuffer();
  EXPECT_TRUE(viewer->LastRefreshWasPartial());
}

// The buffer after a partial refresh, then the same state painted in full: the two must agree.
void ExpectPartialEqualsFull(TMindMapViewer& viewer, const std::vector<std::uint32_t>& before) {
  // Precondition: a change has left the buffer invalid but not stale, so a partial refresh is
  // possible, and no refresh has run since that change.
  ASSERT_FALSE(viewer.BufferStale());
  ASSERT_FALSE(viewer.BufferValid());
  viewer.AllowBufferShift = true;
  viewer.RefreshBuffer();
  ASSERT_TRUE(viewer.LastRefreshWasPartial());
  const std::vector<std::uint32_t> partial = Pixels(viewer.Buffer());
  viewer.AllowBufferShift = false;
  viewer.InvalidateBuffer();
  viewer.RefreshBuffer();
  const std::vector<std::uint32_t> full = Pixels(viewer.Buffer());
  // Shifting is turned back on so that the caller's next step is again refreshed partially.
  viewer.AllowBufferShift = true;
  EXPECT_EQ(DifferentPixels(partial, full, 8), 0);
  EXPECT_LT(DifferentPixels(partial, full, 0), 100);
  // The before picture must differ from the new one, which proves the step really changed the
  // pixels.
  EXPECT_GT(DifferentPixels(before, full, 2), 0);
}

TEST_F(ViewerBuffer, SelectingTopicsRepaintsOnlyTheirFrames) {
  Open("viewer_basics.xml");
  viewer->SetReadOnly(false);
  TMindMap& map = viewer->Document();
  map.Select(nullptr);
  viewer->RefreshBuffer();
  int selectionEvents = 0;
  // Each of the six steps changes the selection once, hence six events.
  viewer->OnSelectionChange = [&] { ++selectionEvents; };
  // Each step with the number of topic tools it shows: the tools come and go with the frames.
  const std::vector<std::pair<std::function<void()>, std::size_t>> steps = {
      {[&] { map.Select(&Topic("Links")); }, 1},
      {[&] { map.Select(&Topic("Notes")); }, 1},
      {[&] { map.Select(&Topic("With note")); }, 1},
      {[&] { map.Select(&Topic("Notes")); }, 1},
      {[&] { map.ToggleSelect(&Topic("Grouped"), false); }, 0},
      {[&] { map.Select(nullptr); }, 0},
  };
  // The steps build on each other, so each partial refresh covers only the change from the
  // previous step.
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    const std::vector<std::uint32_t> before = Pixels(viewer->Buffer());
    steps[i].first();
    EXPECT_EQ(viewer->Tools().size(), steps[i].second);
    ExpectPartialEqualsFull(*viewer, before);
  }
  EXPECT_EQ(selectionEvents, 6);
}

TEST_F(ViewerBuffer, PressingAToolRepaintsOnlyTheTools) {
  Open("viewer_basics.xml");
  viewer->Document().Select(&Topic("Links"));
  viewer->RefreshBuffer();
  ASSERT_EQ(viewer->Tools().size(), 1u);
  const TToolHandle tool = viewer->Tools().front();
  const TFloatPoint c =
      viewer->MapToClient({tool.rect.left + tool.rect.width / 2, tool.rect.top + tool.rect.height / 2});
  const TIntPoint p{static_cast<int>(c.x), static_cast<int>(c.y)};
  // The disc is white until pressed, then darker.
  const std::uint32_t white = PixelAt(viewer->Buffer(), p.x + 4, p.y + 4);
  EXPECT_EQ(white, 0xFFFFFFu);
  std::vector<std::uint32_t> before = Pixels(viewer->Buffer());
  viewer->MouseDown({p, TMouseButton::Left, 0, false});
  ExpectPartialEqualsFull(*viewer, before);
  EXPECT_NE(PixelAt(viewer->Buffer(), p.x + 4, p.y + 4), white);
  before = Pixels(viewer->Buffer());
  // At zoom 1 a release 20 pixels away is past the click limit, so nothing toggles and the disc
  // returns to white.
  viewer->MouseUp({{p.x + 20, p.y}, TMouseButton::Left, 0, false});  // moved: no click
  ExpectPartialEqualsFull(*viewer, before);
  EXPECT_EQ(PixelAt(viewer->Buffer(), p.x + 4, p.y + 4), white);
}

TEST_F(ViewerBuffer, SelectingALineRepaintsInFull) {
  Open("viewer_basics.xml");
  viewer->RefreshBuffer();
  viewer->Document().Select(&Topic("Shown").ParentRelation());
  // Selecting a relation marks the buffer stale, meaning a full repaint is pending instead of a
  // partial one.
  EXPECT_TRUE(viewer->BufferStale());
}

TEST_F(ViewerBuffer, HoverRepaintsOnlyTheHotTopics) {
  Open("viewer_basics.xml");
  viewer->RefreshBuffer();
  // Each move is measured against the picture left by the previous one: over one topic, then
  // another, then empty space.
  const TIntPoint points[] = {ClientOf(Topic("Notes")), ClientOf(Topic("Grouped")), EmptySpot()};
  for (const TIntPoint& p : points) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    const std::vector<std::uint32_t> before = Pixels(viewer->Buffer());
    viewer->MouseMove({p, TMouseButton::Left, 0, false});
    ExpectPartialEqualsFull(*viewer, before);
  }
}

TEST_F(ViewerBuffer, APartRepaintedAfterAScrollLandsWhereItBelongs) {
  Open("viewer_basics.xml");
  viewer->RefreshBuffer();
  const std::vector<std::uint32_t> before = Pixels(viewer->Buffer());
  viewer->Document().Select(&Topic("Links"));
  // A selection and a scroll come together, so the partial refresh must shift the old pixels and
  // paint the selection's region at its shifted place.
  viewer->ScrollBy({-30, 17});
  ExpectPartialEqualsFull(*viewer, before);
}

TEST_F(ViewerBuffer, FastLinesBelowScaleFiftyFiveHundredths) {
  viewer->SetZoom(0.55);
  // Fast lines are off at 0.55 and on at 0.5, while the viewer flag stays set in both cases.
  EXPECT_EQ(viewer->PaintOptions() & poFastLines, 0);
  viewer->SetZoom(0.5);
  EXPECT_NE(viewer->PaintOptions() & poFastLines, 0);
  EXPECT_EQ(viewer->PaintOptions() & poViewer, poViewer);
}

TEST_F(ViewerBuffer, WithoutADocumentTheViewIsGreyWithTheEmptyText) {
  // No document is opened, so this is the fixture's empty 800 by 600 viewer.
  viewer->RefreshBuffer();
  cairo_surface_t* buffer = viewer->Buffer();
  EXPECT_EQ(PixelAt(buffer, 2, 2), 0x808080u);
  EXPECT_EQ(PixelAt(buffer, 799, 599), 0x808080u);
  // The text is drawn in black around the middle.
  int dark = 0;
  // A 200 by 40 band around the centre is searched for pixels whose lowest byte is under 0x40.
  for (int y = 280; y < 320; ++y)
    for (int x = 300; x < 500; ++x)
      if ((PixelAt(buffer, x, y) & 0xFF) < 0x40) ++dark;
  EXPECT_GT(dark, 20);
}

TEST_F(ViewerBuffer, PresentingDrawsTheFrame) {
  Open("viewer_basics.xml");
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 600);
  cairo_t* cr = cairo_create(target);
  // FrameColor keeps red in its lowest byte, so 0x0000FF reads back from the cairo pixel as
  // 0xFF0000.
  viewer->FrameColor = 0x0000FF;  // red
  viewer->PresentBuffer(cr);
  cairo_destroy(cr);
  EXPECT_EQ(PixelAt(target, 0, 0), 0xFF0000u);
  EXPECT_EQ(PixelAt(target, 799, 300), 0xFF0000u);
  // Inside the frame, the target shows the buffer's own pixel, so the frame is less than 5 pixels
  // wide.
  EXPECT_EQ(PixelAt(target, 5, 5), PixelAt(viewer->Buffer(), 5, 5));
  cairo_surface_destroy(target);
}

}  // namespace
}  // namespace mv::test
