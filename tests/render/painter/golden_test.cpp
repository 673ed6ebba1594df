// Whole gallery documents painted as a copy of the whole map is painted (the document's
// background color, then the map translated so that its bounds grown by 30 start at the
// picture's corner, one pixel per map unit, no options), compared with the expected pictures in
// tests/data/golden within a tolerance for font antialiasing. A picture that differs is written
// with its difference picture into the build folder. Expected pictures are made only on request:
//   MV_UPDATE_GOLDEN=1 build/tests/render/painter/painter_tests --gtest_filter='Golden/*'
// (see tests/data/golden/README.md).
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "render/draw/cairo_objects.h"
#include "render/painter/map_painter.h"
#include "render/painter/paint_selection.h"
#include "styling/styles/mind_map_style.h"
#include "tests/render/painter/golden_image.h"
#include "tests/render/painter/paint_test_support.h"
#include "text/core/text_files.h"

namespace mv::test {
namespace {

namespace fs = std::filesystem;

const fs::path kGalleryDir = fs::path(MV_TEST_DATA_DIR) / "gallery";
const fs::path kGoldenDir = fs::path(MV_TEST_DATA_DIR) / "golden";
const fs::path kOutputDir = MV_GOLDEN_OUTPUT_DIR;

constexpr double kMargin = 30;

bool UpdateRequested() {
  const char* value = std::getenv("MV_UPDATE_GOLDEN");
  return value && *value && std::string(value) != "0";
}

struct GoldenPicture : PaintTest, ::testing::WithParamInterface<const char*> {
  // The picture of the whole map as a copy of it would be.
  TSurfacePtr Render() {
    const TMindMapPaintSelection selection = TMindMapPaintSelection::WholeMap(map);
    const TFloatRect b = selection.Bounds();
    const TFloatRect grown{b.left - kMargin, b.top - kMargin, b.width + 2 * kMargin, b.height + 2 * kMargin};
    const int w = static_cast<int>(std::lround(grown.width));
    const int h = static_cast<int>(std::lround(grown.height));
    TSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
    {
      const ICairoContext cr = ICairoContext::Adopt(cairo_create(surface.get()));
      const TColor background = map.Style().EffectiveBackgroundColor();
      cairo_set_source_rgb(cr.get(), RedOf(background) / 255.0, GreenOf(background) / 255.0,
                           BlueOf(background) / 255.0);
      cairo_paint(cr.get());
    }
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, -grown.left, -grown.top);
    PaintMap(surface.get(), m, grown, 0, selection, map);
    return surface;
  }
};

TEST_P(GoldenPicture, MatchesTheExpectedPicture) {
  const std::string name = GetParam();
  Load(DecodeUtf8Text(ReadFileBytes(kGalleryDir / (name + ".xml"))));
  ASSERT_FALSE(map.CentralThemes().empty());
  const TSurfacePtr actual = Render();
  ASSERT_EQ(cairo_surface_status(actual.get()), CAIRO_STATUS_SUCCESS);
  const fs::path expectedPath = kGoldenDir / (name + ".png");

  if (UpdateRequested()) {
    fs::create_directories(kGoldenDir);
    ASSERT_EQ(cairo_surface_write_to_png(actual.get(), expectedPath.c_str()), CAIRO_STATUS_SUCCESS);
    std::printf("wrote %s\n", expectedPath.c_str());
    return;
  }
  ASSERT_TRUE(fs::exists(expectedPath))
      << "missing expected picture " << expectedPath << "; make it with MV_UPDATE_GOLDEN=1 "
      << "build/tests/render/painter/painter_tests --gtest_filter='Golden/*' and look at it before committing";

  TSurfacePtr expected(cairo_image_surface_create_from_png(expectedPath.c_str()));
  ASSERT_EQ(cairo_surface_status(expected.get()), CAIRO_STATUS_SUCCESS) << "unreadable " << expectedPath;
  const TGoldenTolerance tolerance;
  const TGoldenComparison result = CompareGolden(actual.get(), expected.get(), tolerance);
  if (result.Passes(tolerance)) return;

  fs::create_directories(kOutputDir);
  const fs::path actualPath = kOutputDir / (name + ".actual.png");
  cairo_surface_write_to_png(actual.get(), actualPath.c_str());
  std::string written = actualPath.string();
  if (result.diff) {
    const fs::path diffPath = kOutputDir / (name + ".diff.png");
    cairo_surface_write_to_png(result.diff.get(), diffPath.c_str());
    written += " and " + diffPath.string();
  }
  ADD_FAILURE() << name << ": " << result.Describe() << " (" << cairo_image_surface_get_width(actual.get()) << " x "
                << cairo_image_surface_get_height(actual.get()) << " painted, "
                << cairo_image_surface_get_width(expected.get()) << " x "
                << cairo_image_surface_get_height(expected.get()) << " expected); wrote " << written;
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenPicture,
                         ::testing::Values("shapes", "lines", "hulls_groups", "checkboxes", "layout_mixed", "dark"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace mv::test
