// Whole gallery documents as "Copy as Image" paints them (RenderToBitmap: the background as the
// viewer shows it, the map's bounds grown by 30, one pixel per map unit, no options), compared with the expected pictures in
// tests/data/golden within a tolerance for font antialiasing. A picture that differs is written
// with its difference picture into the build folder. Expected pictures are made only on request:
//   MV_UPDATE_GOLDEN=1 build/tests/painter/painter_tests --gtest_filter='Golden/*'
// (see tests/data/golden/README.md).
#include <cairo.h>
#include <gtest/gtest.h>


#include <cstdlib>
#include <filesystem>
#include <string>

#include "draw/cairo_objects.h"
#include "painter/map_painter.h"
#include "painter/map_picture.h"
#include "painter/paint_selection.h"
#include "styles/elements/mind_map_style.h"
#include "tests/painter/golden_image.h"
#include "tests/painter/paint_test_support.h"
#include "text/core/text_files.h"

namespace mv::test {
namespace {

namespace fs = std::filesystem;

const fs::path kGalleryDir = fs::path(MV_TEST_DATA_DIR) / "gallery";
const fs::path kGoldenDir = fs::path(MV_TEST_DATA_DIR) / "golden";
const fs::path kOutputDir = MV_GOLDEN_OUTPUT_DIR;


bool UpdateRequested() {
  const char* value = std::getenv("MV_UPDATE_GOLDEN");
  return value && *value && std::string(value) != "0";
}

struct GoldenPicture : PaintTest, ::testing::WithParamInterface<const char*> {
  // The picture of the whole map as "Copy as Image" makes it.
  TSurfacePtr Render() {
    IImageSurface picture = RenderToBitmap(map, false);
    return TSurfacePtr(cairo_surface_reference(picture.get()));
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
      << "build/tests/painter/painter_tests --gtest_filter='Golden/*' and look at it before committing";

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
