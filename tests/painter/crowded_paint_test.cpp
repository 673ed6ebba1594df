// Crowded views: once a pass has drawn many lines or holds many topics, what would add no pixel is
// left out (a fan of thousands of lines, identical cross links, topics stacked on one place). The
// picture must stay the one the whole drawing gives.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "painter/paint_coverage.h"
#include "tests/painter/golden_image.h"
#include "tests/painter/paint_test_support.h"

namespace mv::test {
namespace {

// Two polylines drawn one after the other on a 100 by 64 grid. secondShows is what Cover must
// return for the second line once the first has been recorded.
struct TCoverageCase {
  const char* name;
  std::vector<TFloatPoint> first;
  double firstWidth;
  std::vector<TFloatPoint> second;
  double secondWidth;
  bool secondShows;
};

// Cover returns true when a line could add pixels. A line of no greater width lying within a pixel
// of an earlier one returns false. A wider, offset, longer or crossing line returns true. A single
// point counts as a line. A line outside the grid returns false because it adds no pixel there.
TEST(LineCoverage, ALineShowsWhereNoLineAsWideRanWithinAPixel) {
  const std::vector<TCoverageCase> cases = {
      {"the same line again", {{10, 10}, {90, 50}}, 2, {{10, 10}, {90, 50}}, 2, false},
      {"the same line backwards", {{10, 10}, {90, 50}}, 2, {{90, 50}, {10, 10}}, 2, false},
      {"a wider line on a narrower one", {{10, 10}, {90, 50}}, 1, {{10, 10}, {90, 50}}, 3, true},
      {"a narrower line on a wider one", {{10, 10}, {90, 50}}, 3, {{10, 10}, {90, 50}}, 1, false},
      {"half a pixel beside it", {{10, 20}, {90, 20}}, 2, {{10, 20.5}, {90, 20.5}}, 2, false},
      {"three pixels beside it", {{10, 20}, {90, 20}}, 2, {{10, 23}, {90, 23}}, 2, true},
      {"running on beyond its end", {{10, 20}, {50, 20}}, 2, {{10, 20}, {60, 20}}, 2, true},
      {"crossing it", {{10, 20}, {90, 20}}, 2, {{50, 5}, {50, 60}}, 2, true},
      {"a part of a polyline", {{10, 10}, {50, 10}, {50, 50}}, 2, {{50, 20}, {50, 40}}, 2, false},
      {"wholly outside the grid", {{10, 10}, {20, 10}}, 2, {{200, 10}, {300, 10}}, 2, false},
      {"a point on the line", {{10, 10}, {90, 10}}, 2, {{40, 10}}, 2, false},
      {"a point beside it", {{10, 10}, {90, 10}}, 2, {{40, 30}}, 2, true},
  };
  for (const TCoverageCase& c : cases) {
    SCOPED_TRACE(c.name);
    TLineCoverage coverage;
    // Start fixes the device rectangle the grid covers, and Ready reports that the grid was set
    // up.
    coverage.Start(TFloatRect{0, 0, 100, 64});
    ASSERT_TRUE(coverage.Ready());
    // Nothing has been recorded yet, so the first line always shows.
    EXPECT_TRUE(coverage.Cover(c.first.data(), c.first.size(), c.firstWidth, 1));
    EXPECT_EQ(coverage.Cover(c.second.data(), c.second.size(), c.secondWidth, 1), c.secondShows);
  }
}

// A rectangle of 1e6 by 1e6, one with a NaN width or one of zero width sets up no grid. Cover then
// answers true every time, even for a repeated line, so nothing is left out.
TEST(LineCoverage, ARectangleTooLargeOrNotFiniteLeavesOutNothing) {
  for (const TFloatRect& device : {TFloatRect{0, 0, 1e6, 1e6}, TFloatRect{0, 0, std::nan(""), 10}, TFloatRect{0, 0, 0, 10}}) {
    TLineCoverage coverage;
    coverage.Start(device);
    EXPECT_FALSE(coverage.Ready());
    const TFloatPoint line[] = {{1, 1}, {9, 9}};
    EXPECT_TRUE(coverage.Cover(line, 2, 1, 1));
    EXPECT_TRUE(coverage.Cover(line, 2, 1, 1));
  }
}

// An empty set of covers hides nothing. An outline is hidden only when it lies within a cover,
// corner radii included. An offset of a third of a pixel still counts as inside; an offset of two
// pixels does not.
TEST(TopicOcclusion, AnOutlineIsHiddenOnlyWhollyInsideACover) {
  struct TCase {
    const char* name;
    TRoundedBox cover, outline;
    bool hidden;
  };
  const std::vector<TCase> cases = {
      {"the same rounded box", {{10, 10, 80, 30}, 7}, {{10, 10, 80, 30}, 7}, true},
      {"a smaller box inside", {{10, 10, 80, 30}, 7}, {{20, 15, 40, 10}, 7}, true},
      {"rounder corners inside", {{10, 10, 80, 30}, 3}, {{12, 12, 76, 26}, 5}, true},
      {"rounder corners sticking out", {{10, 10, 80, 30}, 3}, {{10, 10, 80, 30}, 7}, false},
      {"a wider box", {{10, 10, 80, 30}, 7}, {{5, 10, 90, 30}, 7}, false},
      {"a box moved by a third of a pixel", {{10, 10, 80, 30}, 7}, {{10.3, 10, 80, 30}, 7}, true},
      {"a box moved by two pixels", {{10, 10, 80, 30}, 7}, {{12, 10, 80, 30}, 7}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTopicOcclusion covers;
    EXPECT_FALSE(covers.Hidden(c.outline));
    covers.AddCover(c.cover);
    EXPECT_EQ(covers.Hidden(c.outline), c.hidden);
  }
}

TEST(TopicOcclusion, KeepsTheLatestCovers) {
  TTopicOcclusion covers;
  const TRoundedBox first{{0, 0, 10, 10}, 0};
  covers.AddCover(first);
  // Together with first, this loop adds kCovers covers in all, so first is still held.
  for (std::size_t i = 0; i < TTopicOcclusion::kCovers - 1; ++i)
    covers.AddCover({{100.0 * static_cast<double>(i + 1), 0, 10, 10}, 0});
  EXPECT_TRUE(covers.Hidden(first));
  // One more cover pushes out the oldest, first, which is then no longer hidden.
  covers.AddCover({{-500, -500, 10, 10}, 0});
  EXPECT_FALSE(covers.Hidden(first));
}

// Wraps the topic XML and an optional tail, such as a relations block, in a fixed document whose
// main central theme has id 0.
std::string Document(const std::string& topics, const std::string& rest = {}) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE mapvane-mindmaps>\n<mapvane-mindmaps "
         "generator=\"MapvaneWin32\" gen-version=\"1.0.0\" doc-version=\"3\"><mindmap><meta><main-centraltheme "
         "id=\"0\"/></meta><topics>" +
         topics + "</topics>" + rest + "</mindmap></mapvane-mindmaps>\n";
}

// A free-form chain whose topics have no places of their own: all of them lie on the root.
std::string StackedChain(int depth) {
  // The root uses free layout, and the other topics carry no x or y.
  std::string topics = "<topic id=\"0\" parent=\"-1\" text=\"root\"><layout mode=\"free\"/></topic>";
  for (int i = 1; i < depth; ++i)
    topics += "<topic id=\"" + std::to_string(i) + "\" parent=\"" + std::to_string(i - 1) + "\" text=\"same\"/>";
  return Document(topics);
}

// Two topics with `links` cross links between them.
std::string CrossLinks(int links) {
  // Each relation has the same ends and style, so the links are identical.
  std::string relations = "<relations>";
  for (int i = 0; i < links; ++i)
    relations += "<relation source=\"0\" target=\"1\"><style target-arrow=\"filledCircle\"/></relation>";
  return Document("<topic id=\"0\" parent=\"-1\" text=\"source\"/><topic id=\"1\" parent=\"-1\" x=\"240\" y=\"120\" "
                  "text=\"target\"/>",
                  relations + "</relations>");
}

struct CrowdedPaintTest : PaintTest {
  // Loads, lays out and paints the whole map onto a 400 by 240 surface. The translation by (80,
  // 60) puts map point (-80, -60) at the surface's corner, matching the rectangle passed to
  // PaintMap.
  TSurfacePtr Picture(const std::string& xml) {
    TMindMap doc;
    doc.LoadFromText(xml, "crowded.xml", true, 0);
    doc.UpdateLayout();
    auto surface = Surface(400, 240);
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, 80, 60);
    const auto whole = TMindMapPaintSelection::WholeMap(doc);
    PaintMap(surface.get(), m, TFloatRect{-80, -60, 400, 240}, poViewer, whole, doc);
    return surface;
  }
};

TEST_F(CrowdedPaintTest, TopicsStackedOnOnePlaceLookLikeOne) {
  // 3,000 stacked topics must give the same picture, within the default tolerance, as three.
  const auto crowded = Picture(StackedChain(3000));
  const auto few = Picture(StackedChain(3));
  const TGoldenComparison comparison = CompareGolden(crowded.get(), few.get(), TGoldenTolerance{});
  EXPECT_TRUE(comparison.Passes(TGoldenTolerance{})) << comparison.Describe();
  // The picture holds the topics at all: not everything was left out.
  EXPECT_NE(OpaquePixelAt(crowded.get(), 80, 60).Color(), clWhite);
}

TEST_F(CrowdedPaintTest, IdenticalCrossLinksLookLikeOne) {
  const auto crowded = Picture(CrossLinks(3000));
  const auto one = Picture(CrossLinks(1));
  const TGoldenComparison comparison = CompareGolden(crowded.get(), one.get(), TGoldenTolerance{});
  EXPECT_TRUE(comparison.Passes(TGoldenTolerance{})) << comparison.Describe();
  const auto none = Picture(CrossLinks(0));
  // Comparing against a map with no links shows the links really are drawn, so the match with one
  // link is not empty.
  EXPECT_FALSE(CompareGolden(crowded.get(), none.get(), TGoldenTolerance{}).Passes(TGoldenTolerance{}));
}

}  // namespace
}  // namespace mv::test
