// Topic drawing read back from small surfaces: the borderless placeholder, the fill under a
// borderless topic, a thick border on the bounds edge, check box and progress pie, the collapse
// indicator, dimming, bars for text too small to read and topics outside the paint rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "layout/topic_measurement.h"
#include "model/mind_map_node.h"
#include "model/node_group.h"
#include "images/icon_pictures.h"
#include "styles/elements/mind_map_style.h"
#include "styles/elements/node_group_style.h"
#include "styles/elements/node_style.h"
#include "tests/painter/paint_test_support.h"

namespace mv::test {
namespace {

// Pure red and blue are the usual border and fill; green is kept at 160 so it differs from both.
constexpr TColor kRed = RGBColor(255, 0, 0);
constexpr TColor kBlue = RGBColor(0, 0, 255);
constexpr TColor kGreen = RGBColor(0, 160, 0);

// Requires full opacity as well as each channel within tolerance, so anti-aliased edge pixels
// never match.
bool Near(TPixel p, TColor c, int tolerance = 3) {
  return std::abs(p.r - RedOf(c)) <= tolerance && std::abs(p.g - GreenOf(c)) <= tolerance &&
         std::abs(p.b - BlueOf(c)) <= tolerance && p.a == 255;
}

std::string Describe(TPixel p) {
  return "rgba(" + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + "," +
         std::to_string(p.a) + ")";
}

struct TopicPaintTest : PaintTest {
  TMindMapNode* root = nullptr;

  // One central theme with its own border and fill colors.
  void MakeRoot(std::string_view text, TNodeBorderStyle shape, TColor stroke = kRed, TColor fill = kBlue) {
    // The fill is set only when it is not clDefault, so passing clDefault leaves the topic with
    // its style's own fill.
    root = &map.CreateTopic(nullptr);
    root->SetText(text, TTextFormat::Plain);
    root->Style().SetBorderStyle(shape);
    root->Style().SetStrokeColor(stroke);
    if (fill != clDefault) root->Style().SetFillColor(fill);
    map.UpdateLayout();
  }

  // Surface pixel of a map point when the map point `origin` is the surface's top-left.
  static int Px(double mapCoordinate, double origin, double scale = 1) {
    // Floors, so map 10.5 with origin 0 lands on column 10, and -0.5 lands on column -1 rather
    // than 0.
    return static_cast<int>(std::floor((mapCoordinate - origin) * scale));
  }
};

// With a 10-unit margin, the bounds' left edge falls on column 10. Column 9 must be empty, column
// 10 the red border, and column 11 opaque but nowhere near red (tolerance 60).
TEST_F(TopicPaintTest, AnEmptyBorderlessTopicIsAThinPlaceholderBox) {
  MakeRoot("", sbsNone, kRed, clDefault);
  const TFloatRect b = root->GetBounds();
  // The bounds' left edge on a pixel boundary: the 1-unit border covers exactly one column.
  const TFloatPoint origin{b.left - 10, b.top - 10};
  auto surface = Surface(static_cast<int>(b.width) + 20, static_cast<int>(b.height) + 20);
  PaintWhole(surface.get(), origin);
  const int midY = Px(b.top + b.height / 2, origin.y);
  EXPECT_EQ(PixelAt(surface.get(), 9, midY).a, 0);
  EXPECT_TRUE(Near(PixelAt(surface.get(), 10, midY), kRed)) << Describe(PixelAt(surface.get(), 10, midY));
  const TPixel inside = PixelAt(surface.get(), 11, midY);
  EXPECT_EQ(inside.a, 255);
  EXPECT_FALSE(Near(inside, kRed, 60)) << "the border is one unit wide: " << Describe(inside);
}

TEST_F(TopicPaintTest, ABorderlessTopicOverAFilledGroupTakesTheGroupColor) {
  MakeRoot("Topic", sbsNone, kRed, clDefault);
  // Because this equals the background, the topic counts as unfilled and the green group fill must
  // show through it 3 units inside its left edge.
  root->PaletteFillColor = clWhite;  // equal to the background: the topic has no fill of its own
  TNodeGroup& group = map.AddGroup();
  group.AddMember(root);
  group.Style().SetFillColor(kGreen);
  group.Style().SetBorderWidth(0);
  map.UpdateLayout();
  const TFloatRect b = root->GetBounds();
  const TFloatPoint origin{b.left - 20, b.top - 20};
  auto surface = Surface(static_cast<int>(b.width) + 40, static_cast<int>(b.height) + 40);
  PaintWhole(surface.get(), origin);
  // Inside the topic, left of its text.
  const TPixel p = PixelAt(surface.get(), Px(b.left + 3, origin.x), Px(b.top + b.height / 2, origin.y));
  EXPECT_TRUE(Near(p, kGreen)) << Describe(p);
}

// The fill is clNone and the hull is green. The surface is exactly the bounds, so column 2 of the
// middle row is just inside the topic.
TEST_F(TopicPaintTest, ABorderlessTopicWithoutFillInsideAHullTakesTheHullColor) {
  MakeRoot("Topic", sbsNone, kRed, clNone);
  TNodeHullStyle hull;
  hull.FillColor = kGreen;
  root->SetHull(hull);
  map.UpdateLayout();
  const TFloatRect b = root->GetBounds();
  const TFloatPoint origin{b.left, b.top};
  auto surface = Surface(static_cast<int>(b.width), static_cast<int>(b.height));
  PaintWhole(surface.get(), origin);
  const TPixel p = PixelAt(surface.get(), 2, static_cast<int>(b.height / 2));
  EXPECT_TRUE(Near(p, kGreen)) << Describe(p);
}

TEST_F(TopicPaintTest, ABorderOfWidthTenIsCentredOnTheBoundsEdge) {
  MakeRoot("Wide border", sbsRectangle);
  root->Style().SetBorderWidth(10);
  map.UpdateLayout();
  const TFloatRect b = root->GetBounds();
  const TFloatPoint origin{b.left - 20, b.top - 20};
  auto surface = Surface(static_cast<int>(b.width) + 40, static_cast<int>(b.height) + 40);
  PaintWhole(surface.get(), origin);
  // A 10-wide border spans 5 units on each side of every bounds edge. So ±4 from an edge is red, 6
  // inside the left edge is blue fill, and 6 outside either edge is empty. With origin b.left -
  // 20, b.left - 6 lands on column 14.
  const int y = Px(b.top + b.height / 2, origin.y);
  const struct {
    double x;
    bool border;
    bool transparent;
  } cases[] = {
      {b.left - 6, false, true},  {b.left - 4, true, false},  {b.left + 4, true, false},
      {b.left + 6, false, false}, {b.Right() - 4, true, false}, {b.Right() + 4, true, false},
      {b.Right() + 6, false, true},
  };
  for (const auto& c : cases) {
    const TPixel p = PixelAt(surface.get(), Px(c.x, origin.x), y);
    if (c.transparent)
      EXPECT_EQ(p.a, 0) << (c.x - b.left);
    else if (c.border)
      EXPECT_TRUE(Near(p, kRed)) << (c.x - b.left) << " " << Describe(p);
    else
      EXPECT_TRUE(Near(p, kBlue)) << (c.x - b.left) << " " << Describe(p);
  }
}

TEST_F(TopicPaintTest, ACheckedBoxIsFilledWithTheCheckboxColorAndShowsAWhiteMark) {
  MakeRoot("Done", sbsRoundRect, kRed, clWhite);
  map.Style().SetCheckboxColor(kBlue);
  root->SetCheckboxMode(cbmCheckbox);
  root->SetChecked(true);
  map.UpdateLayout();
  const TFloatRect box = CheckboxRect(*root);
  // Origin 2 units before the box puts its top-left at pixel (2, 2). The samples below are box
  // offsets (3, 13) for the box color and (6, 11) for the white mark.
  const TFloatPoint origin{box.left - 2, box.top - 2};
  auto surface = Surface(24, 24);
  PaintWhole(surface.get(), origin);
  // Away from the mark: the box color; on the mark's corner: white.
  EXPECT_TRUE(Near(PixelAt(surface.get(), 2 + 3, 2 + 13), kBlue)) << Describe(PixelAt(surface.get(), 5, 15));
  const TPixel mark = PixelAt(surface.get(), 2 + 6, 2 + 11);
  EXPECT_GT(mark.r, 200) << Describe(mark);
  EXPECT_GT(mark.g, 200) << Describe(mark);
}

TEST_F(TopicPaintTest, AProgressOfAQuarterIsAPieInTheTopRightQuarter) {
  MakeRoot("Quarter", sbsRoundRect, kRed, clWhite);
  map.Style().SetCheckboxColor(kBlue);
  root->SetCheckboxMode(cbmProgress);
  root->SetProgress(25);
  map.UpdateLayout();
  const TFloatRect box = CheckboxRect(*root);
  const TFloatPoint origin{box.left - 2, box.top - 2};
  auto surface = Surface(24, 24);
  PaintWhole(surface.get(), origin);
  // Taken as the pie's centre, 8 units into the box on each axis. The first sample is right of and
  // above it (the filled top-right quarter); the second is left of and below it (unfilled, white).
  const int cx = 2 + 8, cy = 2 + 8;
  const TPixel pie = PixelAt(surface.get(), cx + 2, cy - 3);
  const TPixel empty = PixelAt(surface.get(), cx - 3, cy + 2);
  EXPECT_TRUE(Near(pie, kBlue)) << Describe(pie);
  EXPECT_TRUE(Near(empty, clWhite)) << Describe(empty);
}

TEST_F(TopicPaintTest, ACollapsedTopicShowsItsIndicatorAndAnExpandedOneDoesNot) {
  MakeRoot("Parent", sbsRoundRect, kRed, clWhite);
  TMindMapNode& child = map.CreateTopic(root);
  child.SetText("Child", TTextFormat::Plain);
  map.UpdateLayout();
  for (const bool collapsed : {false, true}) {
    root->SetCollapsed(collapsed);
    map.UpdateLayout();
    // The surface starts at the indicator's top-left and covers 16 x 16 units.
    const TFloatRect r = CollapseIndicatorRect(*root);
    const TFloatPoint origin{r.left, r.top};
    auto surface = Surface(16, 16);
    PaintWhole(surface.get(), origin);
    // The inside of the circle, above the triangle.
    const TPixel face = PixelAt(surface.get(), 8, 4);
    bool strokeSeen = false;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const TPixel p = PixelAt(surface.get(), x, y);
        // Looks for opaque, strongly red pixels: the kRed stroke given to the topic.
        strokeSeen = strokeSeen || (p.a == 255 && p.r > 200 && p.g < 130 && p.b < 130);
      }
    // When expanded, nothing of the indicator may be drawn: the face stays transparent and no red
    // stroke appears.
    if (collapsed) {
      EXPECT_TRUE(Near(face, clWhite)) << Describe(face);
      EXPECT_TRUE(strokeSeen);
    } else {
      EXPECT_FALSE(strokeSeen);
      EXPECT_EQ(face.a, 0);
    }
  }
}

TEST_F(TopicPaintTest, ADimmedTopicIsFilledWithTheDimmedColor) {
  const TColor fill = RGBColor(200, 40, 40);
  MakeRoot("Dim", sbsRectangle, kRed, fill);
  const TFloatRect b = root->GetBounds();
  const TFloatPoint origin{b.left, b.top};
  TPaintDecorations decorations;
  for (const bool dimmed : {false, true}) {
    // Every element gets the same answer, so the whole map is dimmed or none of it; poInteractive
    // is passed along.
    decorations.IsDimmed = [dimmed](const TMindMapElement&) { return dimmed; };
    auto surface = Surface(static_cast<int>(b.width), static_cast<int>(b.height));
    PaintWhole(surface.get(), origin, 1, poInteractive, &decorations);
    const TPixel p = PixelAt(surface.get(), 8, static_cast<int>(b.height / 2));
    const TColor expected = dimmed ? DimColor(fill, false) : fill;
    EXPECT_TRUE(Near(p, expected)) << dimmed << " " << Describe(p);
  }
}

TEST_F(TopicPaintTest, TextTooSmallToReadBecomesAnEvenBar) {
  // Bars below 0.7 pixels of font size, and below 1.5 pixels in thumbnails.
  const struct {
    TPaintOptions options;
    double pixels;
  } cases[] = {{0, 0.6}, {poThumbnail, 1.4}};
  for (const auto& c : cases) {
    // Cleared so that MakeRoot leaves a single fresh topic in each case.
    map.Clear();
    MakeRoot(std::string(150, 'M'), sbsRectangle, kRed, clWhite);
    root->Style().SetFont(5, 0);  // 50 points
    root->Style().SetTextColor(clBlack);
    map.UpdateLayout();
    // The font is 50 points, so 0.6 pixels of text gives a scale of 0.012 pixels per unit, and 1.4
    // gives 0.028.
    const double scale = c.pixels / 50;
    const TFloatRect text = TextRect(*root);
    const TFloatRect b = root->GetBounds();
    const TFloatPoint origin{b.left, b.top};
    // Two extra pixels keep the truncated sizes from cutting off the last row or column.
    auto surface = Surface(static_cast<int>(b.width * scale) + 2, static_cast<int>(b.height * scale) + 2);
    PaintWhole(surface.get(), origin, scale, c.options);
    // The darkest row of the text's middle, then the same row at several places along the line.
    const int x0 = Px(text.left + text.width * 0.3, origin.x, scale);
    int row = Px(text.top, origin.y, scale);
    for (int y = Px(text.top, origin.y, scale); y <= Px(text.Bottom(), origin.y, scale); ++y)
      if (PixelAt(surface.get(), x0, y).r < PixelAt(surface.get(), x0, row).r) row = y;
    const TPixel first = PixelAt(surface.get(), x0, row);
    EXPECT_LT(first.r, 250) << c.pixels << " " << Describe(first);
    // 255 * 3 / 4 - 2 is 189: over the white fill, the bar may darken the red channel by about a
    // quarter at most, yet must darken it below 250.
    EXPECT_GE(first.r, 255 * 3 / 4 - 2) << "a quarter of the text color at most: " << Describe(first);
    // Real glyphs would vary along the row; a bar stays within 2 levels of the first sample from
    // 40% to 70% of the text width.
    for (const double at : {0.4, 0.5, 0.6, 0.7}) {
      const TPixel p = PixelAt(surface.get(), Px(text.left + text.width * at, origin.x, scale), row);
      EXPECT_NEAR(p.r, first.r, 2) << c.pixels << " at " << at;
    }
  }
}

TEST_F(TopicPaintTest, AttachedFreeTextsAndPicturesAreDrawnWithTheirTopic) {
  MakeRoot("Owner", sbsRectangle);
  TMindMapText& text = root->AddText("Free text", TTextFormat::Plain);
  text.SetOffset({0, 80});
  text.Style().SetTextColor(kRed);
  TMindMapImage& picture = root->AddImage("not in the document");
  picture.SetOffset({160, 0});
  // Run before layout so the picture gets a size; the assertions below need nonzero widths.
  UpdatePictureSizes(map);
  map.UpdateLayout();
  const TFloatRect t = FreeTextRect(text);
  const TFloatRect p = picture.GetBounds();
  ASSERT_GT(t.width, 0);
  ASSERT_GT(p.width, 0);
  const TFloatPoint origin{root->GetBounds().left - 10, root->GetBounds().top - 10};
  // Sized to reach the picture's right edge and the free text's bottom with 10 pixels to spare.
  auto surface = Surface(static_cast<int>(p.Right() - origin.x) + 10, static_cast<int>(t.Bottom() - origin.y) + 10);
  PaintWhole(surface.get(), origin);
  bool glyph = false;
  // Any opaque, strongly red pixel inside the free text's rectangle counts as one of its glyphs.
  for (int y = Px(t.top, origin.y); y < Px(t.Bottom(), origin.y); ++y)
    for (int x = Px(t.left, origin.x); x < Px(t.Right(), origin.x); ++x) {
      const TPixel px = PixelAt(surface.get(), x, y);
      glyph = glyph || (px.a > 200 && px.r > 200 && px.g < 80 && px.b < 80);
    }
  EXPECT_TRUE(glyph) << "the free text in its color";
  // A picture the document does not have: a white box with a red cross.
  const TPixel cross = PixelAt(surface.get(), Px(p.left + p.width / 2, origin.x), Px(p.top + p.height / 2, origin.y));
  // 3 units below the picture's top at its centre, clear of the cross.
  const TPixel box = PixelAt(surface.get(), Px(p.left + p.width / 2, origin.x), Px(p.top + 3, origin.y));
  EXPECT_TRUE(Near(cross, kRed, 10)) << Describe(cross);
  EXPECT_TRUE(Near(box, clWhite)) << Describe(box);
}

TEST_F(TopicPaintTest, AVeryLongLineShowsItsTextWhereverTheViewLies) {
  std::string text;
  while (text.size() < (1u << 20)) text += "word ";
  MakeRoot(text, sbsRectangle, kRed, clWhite);
  root->Style().SetTextColor(clBlack);
  root->Style().SetAlignment(saLeft);
  map.UpdateLayout();
  const TFloatRect t = TextRect(*root);
  ASSERT_GT(t.width, 100000);
  // Views at the start, middle and 99% along the line; each 300-pixel window must hold a dark
  // opaque pixel, so text is drawn wherever the view lies.
  for (const double at : {0.0, 0.5, 0.99}) {
    const TFloatPoint origin{t.left + t.width * at, t.top - 5};
    auto surface = Surface(300, static_cast<int>(t.height) + 10);
    PaintWhole(surface.get(), origin, 1, poClipTest);
    bool glyph = false;
    for (int y = 0; y < cairo_image_surface_get_height(surface.get()); ++y)
      for (int x = 0; x < 300; ++x) {
        const TPixel p = PixelAt(surface.get(), x, y);
        glyph = glyph || (p.a == 255 && p.r < 60 && p.g < 60 && p.b < 60);
      }
    EXPECT_TRUE(glyph) << "at " << at;
  }
}

TEST_F(TopicPaintTest, TheClipTestSkipsATopicOutsideThePaintRectangle) {
  MakeRoot("Inside", sbsRectangle);
  TMindMapNode& other = map.AddCentralTheme("Outside");
  other.SetPosition({root->GetPosition().x, root->GetPosition().y + 200});
  other.Style().SetFillColor(kGreen);
  map.UpdateLayout();
  const TFloatRect rb = root->GetBounds();
  const TFloatRect ob = other.GetBounds();
  // At least 50 units of gap keep the second topic out of the paint rectangle, which ends 20 units
  // below the first.
  ASSERT_GT(ob.top, rb.Bottom() + 50);
  const TFloatPoint origin{std::min(rb.left, ob.left) - 10, rb.top - 10};
  const int w = static_cast<int>(std::max(rb.Right(), ob.Right()) - origin.x) + 10;
  const int h = static_cast<int>(ob.Bottom() - origin.y) + 10;
  for (const TPaintOptions options : {TPaintOptions{0}, poClipTest}) {
    auto surface = Surface(w, h);
    cairo_matrix_t m;
    // PaintMap is called directly, not through PaintWhole, so the paint rectangle can be shorter
    // than the surface.
    cairo_matrix_init_translate(&m, -origin.x, -origin.y);
    // The paint rectangle holds only the first topic.
    const TFloatRect paintRect{origin.x, origin.y, static_cast<double>(w), rb.Bottom() + 20 - origin.y};
    const auto selection = TMindMapPaintSelection::WholeMap(map);
    PaintMap(surface.get(), m, paintRect, options, selection, map);
    const TPixel inOther = PixelAt(surface.get(), Px(ob.left + 8, origin.x), Px(ob.top + ob.height / 2, origin.y));
    const TPixel inRoot = PixelAt(surface.get(), Px(rb.left + 8, origin.x), Px(rb.top + rb.height / 2, origin.y));
    EXPECT_TRUE(Near(inRoot, kBlue)) << Describe(inRoot);
    // With poClipTest the topic outside the rectangle is skipped and stays transparent; without
    // it, the topic is still painted green.
    if (options & poClipTest)
      EXPECT_EQ(inOther.a, 0) << Describe(inOther);
    else
      EXPECT_TRUE(Near(inOther, kGreen)) << Describe(inOther);
  }
}

}  // namespace
}  // namespace mv::test
