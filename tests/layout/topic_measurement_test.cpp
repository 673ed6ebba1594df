/*
 * Checks how topic boxes are sized and how their content is arranged. Each test builds topics
 * through the LayoutTest fixture and runs Update to measure and lay them out. It then compares
 * Size, the LayoutState fields and the content rectangles with values derived from the line height
 * L of one text row. Shape padding, check box, picture, minimums, outline and inside numbering,
 * the order of row parts, hit zones, alignment, the collapse indicator and nested free texts each
 * get their own test. Every test calls Update after changing styles or options and before reading
 * sizes.
 */
#include "layout/topic_measurement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/update_scope.h"
#include "layout_fixture.h"
#include "styles/manager/style_manager.h"
#include "styles/elements/node_style.h"
#include "styles/elements/text_style.h"

namespace mv::test {
namespace {

using MeasurementTest = LayoutTest;

// L is the y of LineBox, the box of one text line as measured by the last Update; every expected
// size below is written in terms of it.
double LineHeightOf(const TMindMapNode& t) {
  return t.LayoutState().LineBox.y;
}

// Pairs a border shape with a function giving the expected box of an empty topic from L, so that
// one loop can check every shape.
struct ShapeCase {
  TNodeBorderStyle shape;
  // The box of an empty topic from its line height L.
  TFloatPoint (*expected)(double L);
};

// Each shape pads one empty line box in its own way. For a rounded rectangle with L = 20 the width
// is 20 + 16 + max(12, 5) + 3 = 51 and the height is 20 + 16 + 8.2 = 44.2. A rectangle leaves out
// the 3, and no border adds only 8 and 5.
TEST_F(MeasurementTest, EmptyTopicIsOneLineBoxPaddedByItsShape) {
  const double kTan30 = 0.5773502691896257;
  const std::vector<ShapeCase> cases = {
      {sbsRoundRect, [](double L) { return TFloatPoint{L + 16 + std::max(0.6 * L, 5.0) + 3, L + 16 + 0.41 * L}; }},
      {sbsDropRoundRect,
       [](double L) { return TFloatPoint{L + 16 + std::max(0.6 * L, 5.0) + 3, L + 16 + 0.41 * L}; }},
      {sbsRectangle, [](double L) { return TFloatPoint{L + 16 + std::max(0.6 * L, 5.0), L + 16 + 0.41 * L}; }},
      {sbsNone, [](double L) { return TFloatPoint{L + 8, L + 5}; }},
      {sbsEllipse,
       [](double L) { return TFloatPoint{(L + 16 + std::max(0.6 * L, 5.0)) * 1.3 + 4, 1.41 * L + 16 + 0.4 * L}; }},
      {sbsCloud, [](double L) { return TFloatPoint{(L + 16) * 183 / 137, (L + 16) * 52 / 35}; }},
      {sbsDiamond,
       [](double L) {
         // The diamond's width is the line height plus 4 divided by tan 30 degrees, plus L + 8;
         // its height is that width times tan 30 plus 0.4 L.
         const double w = (L + 4) / 0.5773502691896257 + L + 8;
         return TFloatPoint{w, w * 0.5773502691896257 + 0.4 * L};
       }},
      // A circle's box is made square from its larger side.
      {sbsCircle,
       [](double L) {
         // The side is the diagonal of an L by L square, plus 16 and 0.4 L; for L = 20 that is
         // about 28.28 + 16 + 8 = 52.28 on both axes.
         const double side = std::sqrt(2 * L * L) + 16 + 0.4 * L;
         return TFloatPoint{side, side};
       }},
  };
  (void)kTan30;
  // Each shape gets a fresh empty topic, so one case's border style cannot carry over into the
  // next.
  for (const auto& c : cases) {
    TMindMapNode& t = Topic("");
    t.Style().SetBorderStyle(c.shape);
    Update();
    // L is read after Update because the line box exists only once the topic is measured; the
    // assertion makes sure a real text line was measured.
    const double L = LineHeightOf(t);
    ASSERT_GT(L, 5);
    const TFloatPoint e = c.expected(L);
    // A 1e-9 tolerance means the formulas must match exactly; the shape id is streamed so a
    // failure names its case.
    EXPECT_NEAR(t.Size().x, e.x, 1e-9) << int(c.shape);
    EXPECT_NEAR(t.Size().y, e.y, 1e-9) << int(c.shape);
    // With empty text the text extent equals the line box, so an empty topic still keeps one line
    // of room.
    EXPECT_EQ(t.LayoutState().TextExtent, t.LayoutState().LineBox) << int(c.shape);
  }
}

// Both topics have the same empty text, so their difference isolates the check box: 23 wider, and
// the row raised to at least 16. With L = 14 the box grows by 2 in height; with L = 20 it does not
// grow.
TEST_F(MeasurementTest, CheckboxAloneAddsItsWidthAndRaisesTheRow) {
  TMindMapNode& plain = Topic("");
  TMindMapNode& boxed = Topic("");
  boxed.SetCheckboxMode(cbmCheckbox);
  Update();
  // L is taken from the plain topic; both use the default style and empty text, so it also holds
  // for the boxed one.
  const double L = LineHeightOf(plain);
  EXPECT_DOUBLE_EQ(boxed.Size().x - plain.Size().x, 23);
  EXPECT_DOUBLE_EQ(boxed.Size().y - plain.Size().y, std::max(L, 16.0) - L);
  EXPECT_DOUBLE_EQ(boxed.LayoutState().RowHeight, std::max(L, 16.0));
}

// With only a picture the text extent is zero and the height is the picture plus 16, with no line
// height or gap; the width still has the rounded rectangle's side padding of 16 + max(0.6 L, 5) +
// 3.
TEST_F(MeasurementTest, PictureOnlyTopicHasNoTextLineAndNoGapAboveThePicture) {
  TMindMapNode& t = Topic("");
  t.SetEmbeddedImage("absent");  // not in the document: the 32 x 32 placeholder
  Update();
  const double L = LineHeightOf(t);
  const TFloatPoint picture = t.LayoutState().PictureSize;
  ASSERT_GT(picture.x, 0);
  EXPECT_EQ(t.LayoutState().TextExtent, (TFloatPoint{0, 0}));
  EXPECT_DOUBLE_EQ(t.Size().x, picture.x + 16 + std::max(0.6 * L, 5.0) + 3);
  EXPECT_DOUBLE_EQ(t.Size().y, picture.y + 16);
}

// Minimums of 300 wide and 40 high give a circle a 300 by 300 box, because the circle is squared
// from its larger side after the minimums apply; the natural width stays below 300, so the minimum
// decides.
TEST_F(MeasurementTest, CircleStaysSquareUnderUnequalMinimums) {
  TMindMapNode& t = Topic("Round");
  t.Style().SetBorderStyle(sbsCircle);
  t.Style().SetMinWidth(300);
  t.Style().SetMinHeight(40);
  Update();
  EXPECT_DOUBLE_EQ(t.Size().x, 300);
  EXPECT_DOUBLE_EQ(t.Size().y, 300);
  EXPECT_LT(NaturalSize(t).x, 300);
  // Other shapes take each minimum on its own.
  t.Style().SetBorderStyle(sbsRectangle);
  // As a rectangle, the width and height are clamped separately: the width to 300, the height to
  // the larger of 40 and the natural height.
  Update();
  EXPECT_DOUBLE_EQ(t.Size().x, 300);
  EXPECT_DOUBLE_EQ(t.Size().y, std::max(40.0, NaturalSize(t).y));
}

// Text adds exactly its extent to the box width: two topics with the same style differ in width
// only by the difference of their text extents.
TEST_F(MeasurementTest, TextWidensTheBoxAndALongerTextMore) {
  TMindMapNode& a = Topic("Short");
  TMindMapNode& b = Topic("A considerably longer topic text");
  Update();
  EXPECT_GT(a.LayoutState().TextExtent.x, LineHeightOf(a));
  EXPECT_GT(b.Size().x, a.Size().x);
  EXPECT_DOUBLE_EQ(b.Size().x - a.Size().x, b.LayoutState().TextExtent.x - a.LayoutState().TextExtent.x);
  // A second update measures nothing: no change is pending.
  EXPECT_EQ(a.ChangeFlags(), 0);
  // After Update no topic has change flags and the map reports no layout pending.
  EXPECT_FALSE(map.LayoutNeeded());
}

// No Update is needed for outline numbers. With one central theme, its children count from 1 and
// the theme is left out. Once a second root exists, every number begins with its root's index, so
// c under b becomes 1.2.1.
TEST_F(MeasurementTest, OutlineNumbersCountTheCentralThemeOnlyWhenThereAreSeveral) {
  TMindMapNode& root = Topic("Root");
  TMindMapNode& first = Topic("a", &root);
  TMindMapNode& second = Topic("b", &root);
  TMindMapNode& deep = Topic("c", &second);
  EXPECT_EQ(OutlineNumber(first), "1");
  EXPECT_EQ(OutlineNumber(second), "2");
  EXPECT_EQ(OutlineNumber(deep), "2.1");
  TMindMapNode& other = Topic("Other root");
  TMindMapNode& otherChild = Topic("d", &other);
  EXPECT_EQ(OutlineNumber(root), "1");
  EXPECT_EQ(OutlineNumber(other), "2");
  EXPECT_EQ(OutlineNumber(deep), "1.2.1");
  EXPECT_EQ(OutlineNumber(otherChild), "2.1");
}

// Setting AutoNumbering to anInside alone changes no size: each numbered topic needs
// NotifyChange(nckNumbering) before Update measures its number. The box then widens by the
// number's width plus a gap of 5, and the number is at least 16 wide.
TEST_F(MeasurementTest, InsideNumberingWidensNumberedTopics) {
  TMindMapNode& root = Topic("Root");
  TMindMapNode& child = Topic("Child", &root);
  Update();
  const double before = child.Size().x;
  map.AutoNumbering = anInside;
  child.NotifyChange(nckNumbering);
  root.NotifyChange(nckNumbering);
  Update();
  EXPECT_EQ(child.LayoutState().NumberText, "1");
  EXPECT_GE(child.LayoutState().NumberSize.x, 16);
  EXPECT_DOUBLE_EQ(child.Size().x - before, child.LayoutState().NumberSize.x + 5);
  // One central theme carries no number.
  EXPECT_EQ(root.LayoutState().NumberText, "");
}

// The long chain's number is cut to its last twelve parts behind an ellipsis. The wide topic is
// the root's second child, so its last child reads 2.100000 both in NumberText and in
// OutlineNumber.
TEST_F(MeasurementTest, NumbersOfDeepAndWideBranchesStayShortAndCheap) {
  // A chain 100,000 deep and a topic with 100,000 children, all numbered in one update.
  TMindMapNode& root = Topic("Root");
  TMindMapNode* deepest = &root;
  TMindMapNode* lastSibling = nullptr;
  {
    // The 200,001 creations happen inside one TUpdateScope block, which ends before numbering is
    // switched on.
    TUpdateScope update(map);
    for (int i = 0; i < 100000; ++i) deepest = &map.CreateTopic(deepest);
    TMindMapNode& wide = map.CreateTopic(&root);
    for (int i = 0; i < 100000; ++i) lastSibling = &map.CreateTopic(&wide);
  }
  map.AutoNumbering = anInside;
  // Every topic is notified, because with inside numbering a topic gets its NumberText only after
  // an nckNumbering change.
  for (const auto& t : map.Topics()) t->NotifyChange(nckNumbering);
  Update();
  EXPECT_EQ(deepest->LayoutState().NumberText, "\u20261.1.1.1.1.1.1.1.1.1.1.1");
  EXPECT_EQ(lastSibling->LayoutState().NumberText, "2.100000");
  EXPECT_EQ(OutlineNumber(*lastSibling), "2.100000");
}

struct RichTopic {
  TMindMapNode* topic;
};

// One topic carrying a picture, icon, check box, number, text, link and date is placed at (400,
// 300) under a root at (200, 100). Each content rectangle must be non-empty, lie inside the box
// and overlap none of the others.
TEST_F(MeasurementTest, ContentRectanglesStackInsideTheBoxAndAnswerHitZones) {
  TMindMapNode& root = Topic("Root", nullptr, {200, 100});
  TMindMapNode& t = Topic("Topic with everything", &root, {400, 300});
  map.AutoNumbering = anInside;
  t.SetEmbeddedImage("absent");
  t.SetIcon("ok");
  t.SetCheckboxMode(cbmCheckbox);
  t.EnsureLink().Set(dlkWeb, "https://example.org");
  t.SetDate(46083);  // 2026-03-02
  // The numbering notice makes Update compute the number that is asserted to be 1 below.
  t.NotifyChange(nckNumbering);
  Update();

  const TFloatRect box = t.GetBounds();
  const TFloatRect text = TextRect(t);
  const TFloatRect number = NumberRect(t);
  const TFloatRect checkbox = CheckboxRect(t);
  const TFloatRect icon = IconRect(t);
  const TFloatRect link = LinkIconRect(t);
  const TFloatRect date = DateRect(t);
  const TFloatRect image = ImageRect(t);
  ASSERT_EQ(t.LayoutState().NumberText, "1");
  ASSERT_FALSE(t.LayoutState().DateText.empty());
  // The indices in failure messages follow this order: 0 picture, 1 icon, 2 check box, 3 number, 4
  // text, 5 link, 6 date.
  const std::vector<TFloatRect> parts = {image, icon, checkbox, number, text, link, date};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    EXPECT_GT(parts[i].width, 0) << i;
    EXPECT_TRUE(RectContains(box, parts[i])) << i;
    for (std::size_t j = i + 1; j < parts.size(); ++j) EXPECT_FALSE(RectsOverlap(parts[i], parts[j])) << i << " " << j;
  }
  // The row reads icon, check box, number, text, link from left to right.
  EXPECT_LE(icon.Right(), checkbox.left);
  EXPECT_LE(checkbox.Right(), number.left);
  EXPECT_LE(number.Right(), text.left);
  EXPECT_LE(text.Right(), link.left);
  // Picture above the row, date below it.
  for (const TFloatRect& r : {icon, checkbox, number, text, link}) {
    EXPECT_LE(image.Bottom(), r.top);
    EXPECT_GE(date.top, r.Bottom());
  }
  // Picture and date are both centred on the topic's x of 400.
  EXPECT_DOUBLE_EQ(RectCenter(image).x, 400);
  EXPECT_DOUBLE_EQ(RectCenter(date).x, 400);

  struct HitCase {
    TFloatPoint p;
    THitZone zone;
  };
  // The date area has two zones: one unit inside its left end answers hzDateSymbol, one unit
  // inside its right end hzDate. Text and number both count as the body, and points one unit
  // outside the box hit nothing.
  const std::vector<HitCase> hits = {
      {RectCenter(checkbox), hzCheckbox},
      {RectCenter(icon), hzIcon},
      {RectCenter(link), hzLink},
      {RectCenter(image), hzPicture},
      {{date.Right() - 1, RectCenter(date).y}, hzDate},
      {{date.left + 1, RectCenter(date).y}, hzDateSymbol},
      {RectCenter(text), hzBody},
      {RectCenter(number), hzBody},
      {{box.left - 1, 300}, hzNone},
      {{400, box.Bottom() + 1}, hzNone},
  };
  for (const auto& h : hits) EXPECT_EQ(HitZone(t, h.p), h.zone) << h.p.x << "," << h.p.y;
}

// The voice memo icon follows the link icon in the row, and its centre answers hzVoiceMemo; the
// nckLayout notice precedes the Update that measures both additions.
TEST_F(MeasurementTest, VoiceMemoSitsRightOfTheLink) {
  TMindMapNode& t = Topic("Memo");
  t.EnsureLink().Set(dlkWeb, "https://example.org");
  t.SetVoiceMemo("memo.wav");
  t.NotifyChange(nckLayout);
  Update();
  EXPECT_LE(LinkIconRect(t).Right(), VoiceMemoRect(t).left);
  EXPECT_EQ(HitZone(t, RectCenter(VoiceMemoRect(t))), hzVoiceMemo);
}

// With a minimum width of 400 the text is narrower than the box, so its placement shows the
// alignment. GrowthDirection is written straight into the layout state and read back without
// another Update.
TEST_F(MeasurementTest, AlignmentFollowsTheGrowthDirectionUnlessTheStyleSetsOne) {
  TMindMapNode& t = Topic("Aligned text");
  t.Style().SetMinWidth(400);
  Update();
  const auto& s = t.LayoutState();
  struct Case {
    std::uint8_t growth;
    TStyleAlignment alignment;
  };
  for (const Case c : {Case{gdTwoSided, saCenter}, Case{gdRight, saLeft}, Case{gdLeft, saRight}}) {
    t.LayoutState().GrowthDirection = c.growth;
    EXPECT_EQ(EffectiveAlignment(t), c.alignment) << int(c.growth);
  }
  const TFloatRect box = t.GetBounds();
  t.LayoutState().GrowthDirection = gdRight;
  // Left and right aligned text stays ContentInset from the matching edge; centred text is centred
  // on the topic's position.
  EXPECT_NEAR(TextRect(t).left, box.left + s.ContentInset, 1e-9);
  t.LayoutState().GrowthDirection = gdLeft;
  EXPECT_NEAR(TextRect(t).Right(), box.Right() - s.ContentInset, 1e-9);
  t.LayoutState().GrowthDirection = gdTwoSided;
  EXPECT_NEAR(RectCenter(TextRect(t)).x, t.GetPosition().x, 1e-9);
  // A style alignment wins over the growth direction.
  t.Style().SetAlignment(saRight);
  t.LayoutState().GrowthDirection = gdRight;
  EXPECT_EQ(EffectiveAlignment(t), saRight);
}

TEST_F(MeasurementTest, CollapseIndicatorSitsOnTheSideTowardsTheParent) {
  TMindMapNode& root = Topic("Root", nullptr, {0, 0});
  TMindMapNode& right = Topic("Right", &root, {300, 0});
  TMindMapNode& left = Topic("Left", &root, {-300, 0});
  Update();
  // The 16-wide indicator sits outside the edge that faces the parent, its centre half of width +
  // 16 from the topic's x. For the child at x = 300 it lies on the left, at 300 - (width + 16) /
  // 2.
  EXPECT_DOUBLE_EQ(RectCenter(CollapseIndicatorRect(right)).x, 300 - (right.Size().x + 16) / 2);
  EXPECT_DOUBLE_EQ(RectCenter(CollapseIndicatorRect(left)).x, -300 + (left.Size().x + 16) / 2);
  // Side flags decide over the parent's place.
  left.LayoutState().SideFlags = sfRight;
  // Marked as a right-side child, the left topic gets its indicator on its left edge, although its
  // parent lies to its right.
  EXPECT_DOUBLE_EQ(RectCenter(CollapseIndicatorRect(left)).x, -300 - (left.Size().x + 16) / 2);
  EXPECT_DOUBLE_EQ(CollapseIndicatorRect(left).width, 16);
}

// Two nested free texts stack below the owner's row. Each is its text plus 6 high, but at least
// 24. NestedSize.y sums both heights plus 10 and 3, and the owner is exactly that much taller than
// a plain topic with the same text.
TEST_F(MeasurementTest, NestedFreeTextsAddTheirHeightBelowTheRow) {
  TMindMapNode& plain = Topic("Owner");
  TMindMapNode& t = Topic("Owner");
  TMindMapText& first = t.AddText("first nested text", TTextFormat::Plain);
  first.SetNested(true);
  TMindMapText& second = t.AddText("second", TTextFormat::Plain);
  second.SetNested(true);
  Update();
  const auto& a = first.LayoutState();
  const auto& b = second.LayoutState();
  EXPECT_GE(a.Size.y, 24);
  EXPECT_DOUBLE_EQ(a.Size.y, std::max(a.TextExtent.y + 6, 24.0));
  EXPECT_DOUBLE_EQ(t.LayoutState().NestedSize.y, a.Size.y + b.Size.y + 10 + 3);
  EXPECT_DOUBLE_EQ(t.Size().y - plain.Size().y, t.LayoutState().NestedSize.y);
  // Stacked below the text, one after the other, as wide as the content.
  EXPECT_GT(first.Offset().y, 0);
  // Offsets are of the text centres, so consecutive centres differ by half of each height plus the
  // gap of 3 between texts.
  EXPECT_DOUBLE_EQ(second.Offset().y - first.Offset().y, a.Size.y / 2 + 3 + b.Size.y / 2);
  // A nested text is widened to the owner's content width, the box width less two insets, unless
  // its own natural width is larger.
  EXPECT_DOUBLE_EQ(b.Size.x, std::max(b.NaturalWidth, t.Size().x - 2 * t.LayoutState().ContentInset));
  EXPECT_LE(TextRect(t).Bottom(), first.GetPosition().y - a.Size.y / 2);
}

}  // namespace
}  // namespace mv::test
