// The comparison behind the golden pictures: antialiasing noise passes, a missing or moved shape
// fails and shows in red in the difference picture, and a picture of another size never passes.
#include "tests/painter/golden_image.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "draw/cairo_objects.h"
#include "tests/painter/paint_test_support.h"

namespace mv::test {
namespace {

// A white 200 x 100 picture with a dark blue square at (x, y), of the given format.
TSurfacePtr Picture(cairo_format_t format, double x, double y, int w = 200, int h = 100) {
  TSurfacePtr s(cairo_image_surface_create(format, w, h));
  const ICairoContext cr = ICairoContext::Adopt(cairo_create(s.get()));
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_paint(cr.get());
  cairo_set_source_rgb(cr.get(), 0.1, 0.2, 0.5);
  cairo_rectangle(cr.get(), x, y, 20, 20);
  cairo_fill(cr.get());
  return s;
}

TEST(GoldenCompare, SamePicturePassesWithNoDifference) {
  const auto a = Picture(CAIRO_FORMAT_RGB24, 40, 40);
  const auto b = Picture(CAIRO_FORMAT_RGB24, 40, 40);
  const TGoldenComparison r = CompareGolden(a.get(), b.get(), {});
  EXPECT_TRUE(r.Passes({}));
  EXPECT_EQ(r.differentPixels, 0);
  EXPECT_EQ(r.totalPixels, 200 * 100);
}

struct TShiftCase {
  double dx;
  bool passes;
};

class GoldenShift : public ::testing::TestWithParam<TShiftCase> {};

TEST_P(GoldenShift, SubpixelShiftsPassWholeShapesMovedFail) {
  const auto expected = Picture(CAIRO_FORMAT_RGB24, 40, 40);
  const auto actual = Picture(CAIRO_FORMAT_RGB24, 40 + GetParam().dx, 40);
  EXPECT_EQ(CompareGolden(actual.get(), expected.get(), {}).Passes({}), GetParam().passes);
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenShift,
                         ::testing::Values(TShiftCase{0.1, true},   // edge pixels change by a tenth
                                           TShiftCase{3.0, false},  // 2 x 3 x 20 pixels differ: 0.6 %
                                           TShiftCase{30, false}));

TEST(GoldenCompare, MissingShapeFailsAndIsRedInTheDifference) {
  const auto expected = Picture(CAIRO_FORMAT_RGB24, 40, 40);
  const auto actual = Picture(CAIRO_FORMAT_RGB24, -100, -100);  // the square is outside
  const TGoldenComparison r = CompareGolden(actual.get(), expected.get(), {});
  EXPECT_FALSE(r.Passes({}));
  EXPECT_EQ(r.differentPixels, 20 * 20);
  ASSERT_TRUE(r.diff);
  EXPECT_EQ(OpaquePixelAt(r.diff.get(), 50, 50).Color(), RGBColor(255, 0, 0));
  // Elsewhere the expected picture shows through, faded.
  EXPECT_EQ(OpaquePixelAt(r.diff.get(), 150, 10).Color(), RGBColor(254, 254, 254));
}

TEST(GoldenCompare, OtherSizeNeverPasses) {
  const auto expected = Picture(CAIRO_FORMAT_RGB24, 40, 40);
  const auto actual = Picture(CAIRO_FORMAT_RGB24, 40, 40, 201, 100);
  const TGoldenComparison r = CompareGolden(actual.get(), expected.get(), {});
  EXPECT_FALSE(r.sameSize);
  EXPECT_FALSE(r.Passes({}));
  EXPECT_FALSE(r.diff);
}

TEST(GoldenCompare, PictureReadBackFromPngEqualsThePaintedOne) {
  const auto painted = Picture(CAIRO_FORMAT_RGB24, 40, 40);
  const std::filesystem::path png = std::filesystem::temp_directory_path() / "mv_golden_compare_test.png";
  ASSERT_EQ(cairo_surface_write_to_png(painted.get(), png.c_str()), CAIRO_STATUS_SUCCESS);
  TSurfacePtr read(cairo_image_surface_create_from_png(png.c_str()));
  std::filesystem::remove(png);
  ASSERT_EQ(cairo_surface_status(read.get()), CAIRO_STATUS_SUCCESS);
  const TGoldenComparison r = CompareGolden(painted.get(), read.get(), {});
  EXPECT_EQ(r.differentPixels, 0);
  EXPECT_EQ(r.largestChannelDifference, 0);
}

TEST(GoldenCompare, TranslucentPixelsCompareAsOverWhite) {
  // A transparent ARGB picture equals a white RGB24 one.
  TSurfacePtr transparent(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10));
  TSurfacePtr white(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 10, 10));
  {
    const ICairoContext cr = ICairoContext::Adopt(cairo_create(white.get()));
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
  }
  EXPECT_EQ(CompareGolden(transparent.get(), white.get(), {}).largestChannelDifference, 0);
}

}  // namespace
}  // namespace mv::test
