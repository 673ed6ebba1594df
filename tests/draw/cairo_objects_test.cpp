/*
 * Tests the cairo helpers. CheckCairoStatus turns a failing status into an ECairoException that
 * carries the status and cairo's message. QuadCurveTo draws a quadratic curve with cairo's cubic
 * curve_to. SetSourceColor splits a TColor into channels for the source. Each drawing test makes a
 * 1 x 1 ARGB32 image surface only to hold a context.
 */
#include "draw/cairo_objects.h"

#include <gtest/gtest.h>

#include <string>

namespace mv {
namespace {

TEST(ECairoExceptionTest, CarriesTheStatusAndCairosText) {
  for (cairo_status_t status :
       {CAIRO_STATUS_NO_MEMORY, CAIRO_STATUS_READ_ERROR, CAIRO_STATUS_WRITE_ERROR, CAIRO_STATUS_INVALID_FORMAT}) {
    try {
      CheckCairoStatus(status);
      ADD_FAILURE() << "no exception for status " << status;
    } catch (const EOWToolsException& e) {
      // The catch is for the base EOWToolsException, so this cast also checks that the thrown
      // object is the derived type.
      const auto* cairoError = dynamic_cast<const ECairoException*>(&e);
      ASSERT_NE(cairoError, nullptr);
      EXPECT_EQ(cairoError->Status(), status);
      EXPECT_EQ(std::string(e.what()), cairo_status_to_string(status));
    }
  }
  EXPECT_NO_THROW(CheckCairoStatus(CAIRO_STATUS_SUCCESS));
}

struct TQuadCase {
  double x0, y0, cx, cy, x, y;
};

TEST(QuadCurveToTest, TracesTheQuadraticCurve) {
  const TQuadCase cases[] = {
      {0, 0, 10, 0, 10, 10},
      {5, -3, -20, 40, 100, 7.5},
      {-50, 20, 0, -80, 50, 20},
  };
  for (const TQuadCase& c : cases) {
    ICairoSurface surface = ICairoSurface::Adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    ICairoContext cr = ICairoContext::Adopt(cairo_create(surface.get()));
    cairo_move_to(cr.get(), c.x0, c.y0);
    QuadCurveTo(cr.get(), c.cx, c.cy, c.x, c.y);
    cairo_path_t* path = cairo_copy_path(cr.get());
    ASSERT_EQ(path->status, CAIRO_STATUS_SUCCESS);
    // Two entries for the move_to (header and point) plus four for the curve_to (header and three
    // points).
    ASSERT_EQ(path->num_data, 2 + 4);
    ASSERT_EQ(path->data[2].header.type, CAIRO_PATH_CURVE_TO);
    const cairo_path_data_t* p = &path->data[3];
    const double px[4] = {c.x0, p[0].point.x, p[1].point.x, p[2].point.x};
    const double py[4] = {c.y0, p[0].point.y, p[1].point.y, p[2].point.y};
    // Nine samples from t = 0 to t = 1 in steps of 0.125; the bound sits just above 1 so that t =
    // 1 is included.
    for (double t = 0; t <= 1.0001; t += 0.125) {
      const double u = 1 - t;
      const double cubicX = u * u * u * px[0] + 3 * u * u * t * px[1] + 3 * u * t * t * px[2] + t * t * t * px[3];
      const double cubicY = u * u * u * py[0] + 3 * u * u * t * py[1] + 3 * u * t * t * py[2] + t * t * t * py[3];
      // A quadratic and its degree-raised cubic trace the same curve. Take the first case: at t =
      // 0.5 the quadratic gives x = 0.25 * 0 + 0.5 * 10 + 0.25 * 10 = 7.5 and y = 0.25 * 10 = 2.5,
      // and the cubic must agree within 0.01.
      const double quadX = u * u * c.x0 + 2 * u * t * c.cx + t * t * c.x;
      const double quadY = u * u * c.y0 + 2 * u * t * c.cy + t * t * c.y;
      // cairo keeps path coordinates in 24.8 fixed point.
      EXPECT_NEAR(cubicX, quadX, 0.01) << "t=" << t;
      EXPECT_NEAR(cubicY, quadY, 0.01) << "t=" << t;
    }
    double ex = 0;
    double ey = 0;
    cairo_get_current_point(cr.get(), &ex, &ey);
    // After the curve, the current point must be the curve's end point.
    EXPECT_NEAR(ex, c.x, 0.01);
    EXPECT_NEAR(ey, c.y, 0.01);
    cairo_path_destroy(path);
  }
}

TEST(SetSourceColorTest, TakesRedGreenAndBlueOfTheColorAndTheAlpha) {
  ICairoSurface surface = ICairoSurface::Adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
  ICairoContext cr = ICairoContext::Adopt(cairo_create(surface.get()));
  const struct {
    TColor color;
    double alpha;
  } cases[] = {{RGBColor(0x12, 0x80, 0xFF), 1}, {clWhite, 1}, {RGBColor(0xC8, 0x00, 0x40), 0.25}};
  for (const auto& c : cases) {
    // Alpha 1 goes through the two-argument overload, so this also checks that the overload gives
    // full opacity.
    if (c.alpha == 1)
      SetSourceColor(cr.get(), c.color);
    else
      SetSourceColor(cr.get(), c.color, c.alpha);
    double r = -1, g = -1, b = -1, a = -1;
    ASSERT_EQ(cairo_pattern_get_rgba(cairo_get_source(cr.get()), &r, &g, &b, &a), CAIRO_STATUS_SUCCESS);
    // Each 0 to 255 channel becomes channel / 255; for example, 0x80 gives 128 / 255, about 0.502.
    EXPECT_EQ(r, RedOf(c.color) / 255.0);
    EXPECT_EQ(g, GreenOf(c.color) / 255.0);
    EXPECT_EQ(b, BlueOf(c.color) / 255.0);
    EXPECT_EQ(a, c.alpha);
  }
}

}  // namespace
}  // namespace mv
