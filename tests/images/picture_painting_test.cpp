#include "images/picture_painting.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/mind_map.h"
#include "picture_test_support.h"
#include "draw/pango_objects.h"
#include "images/icon_pictures.h"
#include "images/image_store.h"
#include "images/picture_decoding.h"

namespace mv {
namespace {

using testing::AlphaAt;
using testing::BlueAt;
using testing::GreenAt;
using testing::RedAt;
using testing::SolidSurface;
using testing::TCanvas;

TEST(DrawImageSurface, DrawsAtPixelSizeOrScaledToFit) {
  const IImageSurface red = SolidSurface(10, 10, 1, 0, 0);
  {
    TCanvas canvas(40, 40);
    DrawImageSurface(canvas.cr.get(), red, 10, 10, false, 5, 5);
    EXPECT_EQ(AlphaAt(canvas.surface, 5, 5), 255);
    EXPECT_EQ(AlphaAt(canvas.surface, 14, 14), 255);
    EXPECT_EQ(AlphaAt(canvas.surface, 15, 15), 0);
    EXPECT_EQ(AlphaAt(canvas.surface, 4, 4), 0);
  }
  {
    // 10 x 10 into 30 x 20: the factor that fits is 2, keeping the picture square.
    TCanvas canvas(40, 40);
    DrawImageSurface(canvas.cr.get(), red, 30, 20, false, 2, 3);
    EXPECT_EQ(AlphaAt(canvas.surface, 3, 4), 255);
    EXPECT_EQ(AlphaAt(canvas.surface, 20, 21), 255);
    EXPECT_EQ(AlphaAt(canvas.surface, 23, 10), 0);  // right of 2 + 20
    EXPECT_EQ(AlphaAt(canvas.surface, 10, 24), 0);  // below 3 + 20
    // The transform is restored afterwards.
    cairo_matrix_t m;
    cairo_get_matrix(canvas.cr.get(), &m);
    EXPECT_DOUBLE_EQ(m.xx, 1);
    EXPECT_DOUBLE_EQ(m.x0, 0);
  }
}

TEST(DrawImageSurface, DimmedPaintsAtAQuarter) {
  TCanvas canvas(10, 10);
  DrawImageSurface(canvas.cr.get(), SolidSurface(10, 10, 1, 0, 0), 10, 10, true, 0, 0);
  EXPECT_NEAR(AlphaAt(canvas.surface, 5, 5), 64, 1);
}

TEST(DrawImageSurface, NothingForNoPictureOrNoRoom) {
  TCanvas canvas(20, 20);
  const IImageSurface broken = IImageSurface::Adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, -3, 3));
  DrawImageSurface(canvas.cr.get(), broken, 10, 10, false, 0, 0);
  DrawImageSurface(canvas.cr.get(), IImageSurface(), 10, 10, false, 0, 0);
  DrawImageSurface(canvas.cr.get(), SolidSurface(4, 4), 0, 10, false, 0, 0);
  DrawImageSurface(canvas.cr.get(), SolidSurface(4, 4), 10, -5, false, 0, 0);
  EXPECT_EQ(canvas.InkCount(), 0);
  // The context is still usable: a zero scale would have broken it for the rest of the paint.
  EXPECT_EQ(cairo_status(canvas.cr.get()), CAIRO_STATUS_SUCCESS);
  DrawImageSurface(canvas.cr.get(), SolidSurface(4, 4), 4, 4, false, 0, 0);
  EXPECT_EQ(canvas.InkCount(), 16);
}

TEST(ClipPaths, ShapesCoverTheirRegion) {
  // Which of three probe points (centre, a corner, the middle of a long side's end) each shape
  // covers on the rectangle (10, 10, 100, 50).
  struct Case {
    TClipShape clip;
    bool added, corner, sideEnd;
  } cases[] = {
      {clsNone, false, false, false},  {clsCircle, true, false, false},   {clsEllipse, true, false, true},
      {clsSquare, true, false, false}, {clsRectangle, true, false, true}, {clsHalfRound, true, false, true},
  };
  for (const auto& c : cases) {
    TCanvas canvas(120, 70);
    const bool added = AddClipPath(canvas.cr.get(), c.clip, {10, 10, 100, 50});
    EXPECT_EQ(added, c.added) << int(c.clip);
    if (!added) continue;
    cairo_fill(canvas.cr.get());
    EXPECT_EQ(AlphaAt(canvas.surface, 60, 35), 255) << int(c.clip);
    EXPECT_EQ(AlphaAt(canvas.surface, 11, 11) > 0, c.corner) << int(c.clip);
    EXPECT_EQ(AlphaAt(canvas.surface, 12, 35) > 0, c.sideEnd) << int(c.clip);
  }
  // The square clip of a wide rectangle is its centred square with rounded corners of 7.
  TCanvas canvas(120, 70);
  AddClipPath(canvas.cr.get(), clsSquare, {10, 10, 100, 50});
  cairo_fill(canvas.cr.get());
  EXPECT_EQ(AlphaAt(canvas.surface, 36, 35), 255);
  EXPECT_EQ(AlphaAt(canvas.surface, 33, 35), 0);
  EXPECT_EQ(AlphaAt(canvas.surface, 36, 11), 0);  // corner rounded away
}

TEST(EmbeddedPicture, CircleClipShowsTheCentreOfTheCutSquare) {
  TMindMap map;
  TViewerImageStore store;
  TMapImageStoreBinding binding(map, store);
  // 300 x 200: left third red, middle third green, right third blue.
  IImageSurface stripes = IImageSurface::Adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 300, 200));
  {
    ICairoContext cr = ICairoContext::Adopt(cairo_create(stripes.get()));
    const double colors[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i) {
      cairo_rectangle(cr.get(), 100 * i, 0, 100, 200);
      cairo_set_source_rgb(cr.get(), colors[i][0], colors[i][1], colors[i][2]);
      cairo_fill(cr.get());
    }
  }
  ASSERT_TRUE(store.AddPicture("stripes", testing::PngBytes(stripes)));
  TMindMapNode& topic = map.CreateTopic();
  topic.SetEmbeddedImage("stripes");
  topic.EmbeddedImage()->SetClipShape(clsCircle);
  const TIconPicture picture(*topic.EmbeddedImage());
  ASSERT_DOUBLE_EQ(picture.GetSize().x, 200);
  ASSERT_DOUBLE_EQ(picture.CropOffset().x, 50);

  TCanvas canvas(220, 220);
  DrawEmbeddedPicture(canvas.cr.get(), picture, clsCircle, {10, 10, 200, 200}, false);
  // Centre (110, 110) lies in the picture's middle stripe; the circle's left edge in the red one.
  EXPECT_EQ(GreenAt(canvas.surface, 110, 110), 255);
  EXPECT_EQ(RedAt(canvas.surface, 15, 110), 255);
  EXPECT_EQ(BlueAt(canvas.surface, 205, 110), 255);
  // Outside the circle of radius 100: nothing, though inside the rectangle.
  EXPECT_EQ(AlphaAt(canvas.surface, 14, 14), 0);
  EXPECT_EQ(AlphaAt(canvas.surface, 205, 205), 0);
  // Inside the circle near its edge, along the diagonal.
  EXPECT_EQ(AlphaAt(canvas.surface, 110 - 68, 110 - 68), 255);
  EXPECT_EQ(AlphaAt(canvas.surface, 110 - 73, 110 - 73), 0);
}

TEST(FreePicture, PlaceholderIsAWhiteBoxWithARedCross) {
  TCanvas canvas(50, 50);
  DrawFreePicture(canvas.cr.get(), TFreePictureFit{}, clsNone, {9, 9, 32, 32}, false);
  EXPECT_EQ(RedAt(canvas.surface, 25, 25), 255);  // centre of the cross
  EXPECT_EQ(GreenAt(canvas.surface, 25, 25), 0);
  EXPECT_EQ(GreenAt(canvas.surface, 14, 30), 255);  // white box away from the cross
  // The gray border of width 1 straddles x = 9: pixel 8 holds half of it, unblended.
  EXPECT_NEAR(AlphaAt(canvas.surface, 8, 25), 128, 2);
  EXPECT_NEAR(RedAt(canvas.surface, 8, 25) * 255.0 / AlphaAt(canvas.surface, 8, 25), 0x59, 3);
  EXPECT_EQ(AlphaAt(canvas.surface, 5, 5), 0);
}

TEST(FreePicture, DrawnAtItsScaleInsideItsBounds) {
  TCanvas canvas(60, 60);
  TFreePictureFit fit = FitFreePicture(10, 10, 1, clsNone);  // grows to 24 x 24 at 2.4 units per pixel
  fit.surface = SolidSurface(10, 10, 0, 0, 1);
  DrawFreePicture(canvas.cr.get(), fit, clsNone, {5, 5, fit.size.x, fit.size.y}, false);
  // Scaled with the best filter, so the edges blend; inside and outside are clear.
  EXPECT_EQ(BlueAt(canvas.surface, 8, 8), 255);
  EXPECT_EQ(BlueAt(canvas.surface, 25, 25), 255);
  EXPECT_EQ(AlphaAt(canvas.surface, 31, 31), 0);
  EXPECT_EQ(AlphaAt(canvas.surface, 3, 3), 0);
}

TEST(FreePicture, SelectionFrameWidthDependsOnTheSelectionSize) {
  TCanvas single(60, 60);
  DrawPictureSelectionFrame(single.cr.get(), {10, 10, 40, 40}, false);
  EXPECT_GT(AlphaAt(single.surface, 30, 7), 0);  // B grown by 3, width 1
  EXPECT_EQ(AlphaAt(single.surface, 30, 9), 0);
  TCanvas several(60, 60);
  DrawPictureSelectionFrame(several.cr.get(), {10, 10, 40, 40}, true);
  EXPECT_EQ(AlphaAt(several.surface, 30, 8), 255);  // B grown by 1, width 3: 7.5 .. 10.5
  EXPECT_GT(AlphaAt(several.surface, 30, 10), 0);
  EXPECT_EQ(AlphaAt(several.surface, 30, 6), 0);
}

TEST(LinkGlyphs, DrawInsideTheirSquareInTheGivenColor) {
  for (const bool web : {false, true}) {
    TCanvas canvas(40, 40);
    const TFloatRect q{10, 10, 16, 16};
    if (web)
      DrawWebGlyph(canvas.cr.get(), q, RGBColor(0, 0x80, 0));
    else
      DrawMapGlyph(canvas.cr.get(), q, RGBColor(0, 0x80, 0));
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        if (AlphaAt(canvas.surface, x, y) == 0) continue;
        const bool in = x >= 8 && x < 28 && y >= 8 && y < 28;  // Q plus half a line width of slack
        (in ? inside : outside)++;
        if (AlphaAt(canvas.surface, x, y) == 255) {
          EXPECT_EQ(RedAt(canvas.surface, x, y), 0);
          EXPECT_EQ(GreenAt(canvas.surface, x, y), 0x80);
        }
      }
    EXPECT_GT(inside, 30) << web;
    EXPECT_EQ(outside, 0) << web;
    // Line settings are put back.
    EXPECT_EQ(cairo_get_line_cap(canvas.cr.get()), CAIRO_LINE_CAP_BUTT);
    EXPECT_EQ(cairo_get_line_join(canvas.cr.get()), CAIRO_LINE_JOIN_MITER);
  }
}

TEST(LinkGlyphs, LinkKindChoosesTheGlyph) {
  // Map and web glyphs differ; a contact draws its picture in the padded rectangle.
  auto draw = [](const TDiagramLink& link) {
    auto canvas = std::make_unique<TCanvas>(60, 60);
    DrawLinkIcon(canvas->cr.get(), link, TIconPicture(link), {10, 10, 0, 0}, clBlack, false);
    return canvas;
  };
  TDiagramLink map(nullptr);
  map.Set(dlkMap, "a.mvnx");
  TDiagramLink cloudMap(nullptr);
  cloudMap.Set(dlkCloudMap, "a.mvnx");
  TDiagramLink web(nullptr);
  web.Set(dlkWeb, "https://example.org");
  auto a = draw(map);
  auto b = draw(cloudMap);
  auto c = draw(web);
  int sameMap = 0;
  int sameWeb = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) {
      sameMap += testing::PixelAt(a->surface, x, y) == testing::PixelAt(b->surface, x, y);
      sameWeb += testing::PixelAt(a->surface, x, y) == testing::PixelAt(c->surface, x, y);
    }
  EXPECT_EQ(sameMap, 3600);
  EXPECT_LT(sameWeb, 3600);

  TMindMap doc;
  TViewerImageStore store;
  TMapImageStoreBinding binding(doc, store);
  store.AddPicture("face", testing::PngBytes(SolidSurface(32, 32, 1, 0, 0)));
  TMindMapNode& topic = doc.CreateTopic();
  topic.EnsureLink().Set(dlkPhoneContact, "+1", {}, {}, {}, "face");
  auto d = draw(*topic.Link());  // 20 x 20 picture (26 x 20 with its padding), drawn 3 units in: 13 .. 33
  EXPECT_EQ(AlphaAt(d->surface, 11, 15), 0);
  EXPECT_EQ(RedAt(d->surface, 15, 15), 255);
  EXPECT_EQ(RedAt(d->surface, 31, 28), 255);
  EXPECT_EQ(AlphaAt(d->surface, 35, 15), 0);
  EXPECT_EQ(AlphaAt(d->surface, 20, 31), 0);
}

TEST(DateIndicator, CalendarAtTheLeftAndTextCentredInTheRest) {
  TCanvas canvas(200, 40);
  IPangoLayout layout = CreateLayout(canvas.cr.get());
  IPangoFontDescription font(pango_font_description_from_string("Sans 9"));
  const TFloatRect d{10, 10, 120, 16};
  DrawDateIndicator(canvas.cr.get(), layout.get(), d, font.get(), 9, 1, "2024-05-01", RGBColor(0, 0, 0xFF), false);
  int calendar = 0;
  int textLeft = 1000;
  int textRight = -1;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x) {
      if (AlphaAt(canvas.surface, x, y) == 0) continue;
      if (x < 26)
        ++calendar;
      else if (x >= 30) {
        textLeft = std::min(textLeft, x);
        textRight = std::max(textRight, x);
        EXPECT_EQ(RedAt(canvas.surface, x, y), 0);
      } else {
        ADD_FAILURE() << "ink in the gap at " << x << "," << y;
      }
    }
  EXPECT_GT(calendar, 50);
  ASSERT_GE(textRight, textLeft);
  // Centred in the box from 30 to 130 (allowing for the ink inside the logical extents).
  EXPECT_NEAR((textLeft + textRight) / 2.0, 80, 4);

  // Below one pixel of label font the text is left out.
  TCanvas small(200, 40);
  IPangoLayout smallLayout = CreateLayout(small.cr.get());
  DrawDateIndicator(small.cr.get(), smallLayout.get(), d, font.get(), 9, 0.1, "2024-05-01", clBlack, false);
  for (int y = 0; y < 40; ++y)
    for (int x = 30; x < 200; ++x) ASSERT_EQ(AlphaAt(small.surface, x, y), 0);
}

}  // namespace
}  // namespace mv
