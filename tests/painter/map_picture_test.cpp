// Pictures of maps: their size, the selection they show, the size bounds, and the background
// under them (color, repeated and stretched patterns).
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/exceptions.h"
#include "model/mind_map_node.h"
#include "painter/background_painting.h"
#include "painter/map_picture.h"
#include "styles/patterns/pattern_manager.h"
#include "styles/elements/mind_map_style.h"
#include "styles/elements/node_style.h"
#include "tests/painter/paint_test_support.h"

namespace mv::test {
namespace {

// The color of a 24- or 32-bit pixel, alpha left aside (pictures here are opaque).
TColor ColorAt(cairo_surface_t* surface, int x, int y) {
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::uint32_t v = 0;
  std::memcpy(&v, data + static_cast<std::size_t>(y) * cairo_image_surface_get_stride(surface) + 4u * x, 4);
  return RGBColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

// A picture whose every pixel differs from its neighbours: red from x, green from y, blue from both.
TPatternBitmap Gradient(int width, int height) {
  TPatternBitmap bitmap(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  cairo_surface_flush(bitmap.get());
  unsigned char* data = cairo_image_surface_get_data(bitmap.get());
  const int stride = cairo_image_surface_get_stride(bitmap.get());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t v = 0xFF000000u | ((x * 5 % 256) << 16) | ((y * 7 % 256) << 8) | ((x + y) * 3 % 256);
      std::memcpy(data + static_cast<std::size_t>(y) * stride + 4u * x, &v, 4);
    }
  cairo_surface_mark_dirty(bitmap.get());
  return bitmap;
}

// A picture whose left half is one color and the right half another.
TPatternBitmap Halves(int width, int height, TColor left, TColor right) {
  TPatternBitmap bitmap(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  cairo_t* cr = cairo_create(bitmap.get());
  for (const auto& [color, x] : {std::pair{left, 0}, std::pair{right, width / 2}}) {
    cairo_set_source_rgb(cr, RedOf(color) / 255.0, GreenOf(color) / 255.0, BlueOf(color) / 255.0);
    cairo_rectangle(cr, x, 0, width - width / 2, height);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  return bitmap;
}

struct MapPictureTest : PaintTest {
  TMindMapNode* root = nullptr;

  // One free topic without text whose box is held at 200 x 100 by its style.
  void SetUp() override {
    root = &map.CreateTopic(nullptr);
    root->Style().SetMinWidth(200);
    root->Style().SetMinHeight(100);
    map.UpdateLayout();
  }

  TColor Background() const { return map.Style().EffectiveBackgroundColor(); }
};

TEST_F(MapPictureTest, ContentOf200By100GivesA260By160PictureAtAnyZoom) {
  const TFloatRect bounds = TMindMapPaintSelection::WholeMap(map).Bounds();
  ASSERT_DOUBLE_EQ(bounds.width, 200);
  ASSERT_DOUBLE_EQ(bounds.height, 100);
  for (const int zoom : {25, 100, 400}) {
    map.ScrollState().Zoom = zoom;
    const IImageSurface picture = RenderToBitmap(map, false);
    EXPECT_EQ(cairo_image_surface_get_width(picture.get()), 260) << zoom;
    EXPECT_EQ(cairo_image_surface_get_height(picture.get()), 160) << zoom;
    EXPECT_EQ(cairo_image_surface_get_format(picture.get()), CAIRO_FORMAT_RGB24);
  }
  // Only the selected branch: the same here, as the map is one topic.
  map.Select(root);
  const IImageSurface branch = RenderToBitmap(map, true);
  EXPECT_EQ(cairo_image_surface_get_width(branch.get()), 260);
}

TEST_F(MapPictureTest, NoSelectedTopicsIsAnError) {
  for (const bool selectedOnly : {true, false}) {
    TMindMap empty;
    TMindMap& target = selectedOnly ? map : empty;
    try {
      (void)RenderToBitmap(target, selectedOnly);
      ADD_FAILURE() << "no error, selected only " << selectedOnly;
    } catch (const EOWToolsException& e) {
      EXPECT_STREQ(e.what(), "No topics selected");
    }
  }
}

TEST_F(MapPictureTest, LargePicturesAreBroughtDownToTheirLimits) {
  const struct {
    const char* name;
    double scale;
    TPictureLimits limits;
    int width, height;
  } cases[] = {
      {"within the limits", 1, {}, 260, 160},
      {"scaled up within the limits", 2, {}, 520, 320},
      {"too wide", 1, {100, 1u << 26}, 100, 61},
      {"too many pixels", 1, {16384, 10000}, 127, 78},
      {"far too large", 1e7, {1000, 1u << 26}, 1000, 615},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TPictureOptions options;
    options.Scale = c.scale;
    options.Limits = c.limits;
    TPictureGeometry g;
    const IImageSurface picture = RenderSelectionToBitmap(map, TMindMapPaintSelection::WholeMap(map), options, &g);
    EXPECT_EQ(cairo_image_surface_get_width(picture.get()), c.width);
    EXPECT_EQ(cairo_image_surface_get_height(picture.get()), c.height);
    EXPECT_EQ(g.Width, c.width);
    EXPECT_EQ(g.Height, c.height);
    EXPECT_LE(g.Width, c.limits.MaxSide);
    EXPECT_LE(static_cast<std::uint64_t>(g.Width) * g.Height, c.limits.MaxPixels);
    EXPECT_EQ(g.Reduced, g.Scale < c.scale);
    EXPECT_NEAR(g.Scale * 260, c.width, 1);
  }
}

TEST_F(MapPictureTest, TheBackgroundColorFillsThePicture) {
  map.Style().SetBackgroundColor(RGBColor(0x12, 0x34, 0x56));
  const IImageSurface picture = RenderToBitmap(map, false);
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{259, 159}, std::pair{130, 5}})
    EXPECT_EQ(ColorAt(picture.get(), x, y), RGBColor(0x12, 0x34, 0x56)) << x << "," << y;
}

TEST_F(MapPictureTest, ASmallPatternRepeatsFromTheTopLeftWithoutSeams) {
  TPatternBitmap gradient = Gradient(50, 40);
  cairo_surface_t* tile = gradient.get();
  map.Style().AdoptCustomPattern(std::make_unique<TCustomPattern>("#tile", std::move(gradient)));
  ASSERT_TRUE(map.Style().ShowsBackgroundPattern());
  const IImageSurface picture = RenderToBitmap(map, false);
  // In the 30-pixel margin around the content, whole tiles apart either way, and on both sides of
  // a tile's edge: along the top margin, and down the left one.
  for (const auto& [x, y] : {std::pair{3, 4}, std::pair{49, 7}, std::pair{0, 29}, std::pair{20, 25}}) {
    const TColor expected = ColorAt(tile, x, y);
    EXPECT_EQ(ColorAt(picture.get(), x, y), expected) << x << "," << y;
    EXPECT_EQ(ColorAt(picture.get(), x + 50, y), expected) << x << "," << y;
    EXPECT_EQ(ColorAt(picture.get(), x + 200, y), expected) << x << "," << y;
    if (x < 30) {
      EXPECT_EQ(ColorAt(picture.get(), x, y + 40), expected) << x << "," << y;
      EXPECT_EQ(ColorAt(picture.get(), x, y + 120), expected) << x << "," << y;
    }
  }

  // The same in an area that does not start at the surface's corner.
  const TSurfacePtr surface = Surface(300, 200);
  cairo_t* cr = cairo_create(surface.get());
  PaintMapBackground(cr, map, TFloatRect{17, 9, 250, 170});
  cairo_destroy(cr);
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{49, 39}, std::pair{12, 30}}) {
    const TColor expected = ColorAt(tile, x, y);
    EXPECT_EQ(ColorAt(surface.get(), 17 + x, 9 + y), expected) << x << "," << y;
    EXPECT_EQ(ColorAt(surface.get(), 17 + x + 100, 9 + y + 80), expected) << x << "," << y;
  }
  EXPECT_EQ(PixelAt(surface.get(), 16, 100).a, 0);  // nothing outside the area
  EXPECT_EQ(PixelAt(surface.get(), 267, 100).a, 0);
}

TEST_F(MapPictureTest, AStockPatternRepeatsAtItsOwnSize) {
  TPatternInfo* linen = FindPattern(".system.light_linen");
  ASSERT_NE(linen, nullptr);
  map.Style().SetBackgroundPattern(linen);
  cairo_surface_t* tile = linen->GetBitmap();
  ASSERT_NE(tile, nullptr);
  ASSERT_EQ(cairo_image_surface_get_width(tile), 654);
  const TSurfacePtr surface = Surface(800, 600);
  cairo_t* cr = cairo_create(surface.get());
  PaintMapBackground(cr, map, TFloatRect{0, 0, 800, 600});
  cairo_destroy(cr);
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{100, 599}, std::pair{653, 300}})
    EXPECT_EQ(ColorAt(surface.get(), x, y), ColorAt(tile, x, y)) << x << "," << y;
  EXPECT_EQ(ColorAt(surface.get(), 654 + 5, 7), ColorAt(tile, 5, 7));
  EXPECT_EQ(map.Style().EffectiveBackgroundColor(), RGBColor(0xE1, 0xE2, 0xE4));
}

TEST_F(MapPictureTest, ALargePatternIsStretchedToCoverAndASmallerOneTiled) {
  const TColor left = RGBColor(200, 0, 0);
  const TColor right = RGBColor(0, 0, 200);
  // 2048 x 1024 in 800 x 600: scaled by 0.5859375 to 1200 x 600, placed from x = -200; its
  // middle (picture x 1024) falls at 400. 2000 x 1000 is tiled: x 401 is still its left half.
  const struct {
    int width, height;
    TColor at401;
  } cases[] = {{2048, 1024, right}, {2000, 1000, left}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    map.Style().AdoptCustomPattern(std::make_unique<TCustomPattern>("#big", Halves(c.width, c.height, left, right)));
    const TSurfacePtr surface = Surface(800, 600);
    cairo_t* cr = cairo_create(surface.get());
    PaintMapBackground(cr, map, TFloatRect{0, 0, 800, 600});
    cairo_destroy(cr);
    EXPECT_EQ(ColorAt(surface.get(), 0, 300), left);
    EXPECT_EQ(ColorAt(surface.get(), 398, 0), left);
    EXPECT_EQ(ColorAt(surface.get(), 401, 599), c.at401);
    EXPECT_EQ(PixelAt(surface.get(), 799, 599).a, 255);  // covered to the corner
  }
}

TEST_F(MapPictureTest, APatternWithoutItsPictureShowsItsColor) {
  TPatternInfo broken("broken", RGBColor(0xAB, 0xCD, 0xEF), "pattern_not_there");
  map.Style().SetBackgroundPattern(&broken);
  ASSERT_TRUE(map.Style().ShowsBackgroundPattern());
  const IImageSurface picture = RenderToBitmap(map, false);
  EXPECT_EQ(ColorAt(picture.get(), 1, 1), RGBColor(0xAB, 0xCD, 0xEF));
  map.Style().SetBackgroundPattern(nullptr);
}

}  // namespace
}  // namespace mv::test
