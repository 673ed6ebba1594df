#include "images/icon_sheet.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "picture_test_support.h"
#include "draw/cairo_png.h"
#include "images/picture_decoding.h"

namespace mv {
namespace {

TEST(IconSheet, WritesAReadablePictureWithEveryIconOnIt) {
  const auto path = std::filesystem::temp_directory_path() / "mv_images_sheet_test.png";
  WriteStockIconSheet(path);
  const IImageSurface sheet = ImageSurfaceFromPngFile(path);
  std::filesystem::remove(path);
  ASSERT_TRUE(IsValidSurface(sheet));
  EXPECT_EQ(PixelWidth(sheet), 1224);
  // 110 classic cells, 2 x 186 flat cells and the extras need far more than 40 rows of 50 px.
  EXPECT_GT(PixelHeight(sheet), 2000);
  // Icons show colour somewhere: count pixels that are neither white nor the gray boxes.
  int colored = 0;
  for (int y = 0; y < PixelHeight(sheet); y += 3)
    for (int x = 0; x < PixelWidth(sheet); x += 3) {
      const int r = testing::RedAt(sheet, x, y), g = testing::GreenAt(sheet, x, y), b = testing::BlueAt(sheet, x, y);
      colored += std::max({r, g, b}) - std::min({r, g, b}) > 60;
    }
  EXPECT_GT(colored, 5000);
}

}  // namespace
}  // namespace mv
