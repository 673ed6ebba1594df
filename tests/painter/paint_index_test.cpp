// The index of where topics are: it finds every topic a view shows, in document order, follows
// the layout, and a view painted through it is the view painted by walking the whole map.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/mind_map_node.h"
#include "painter/paint_index.h"
#include "tests/painter/paint_test_support.h"

namespace mv::test {
namespace {

// Treats both rectangles as closed, so edges that only touch count as meeting. For example, a
// rectangle with left 0 and width 10 (Right 10) meets one whose left is 10. This is at least as
// wide as any overlap rule the index might use, so every topic it lists is one the index must
// find.
bool Meets(const TFloatRect& a, const TFloatRect& b) {
  return a.left <= b.Right() && b.left <= a.Right() && a.top <= b.Bottom() && b.top <= a.Bottom();
}

// Builds one root with 12 branches of 10 leaves each (133 topics) and records them in the order a
// depth-first, parent-before-children walk visits them.
struct PaintIndexTest : PaintTest {
  std::vector<TMindMapNode*> order;  // document order

  void SetUp() override {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE mapvane-mindmaps>\n<mapvane-mindmaps "
        "generator=\"MapvaneWin32\" gen-version=\"1.0.0\" doc-version=\"3\"><mindmap><meta><main-centraltheme "
        "id=\"0\"/></meta><topics>\n<topic id=\"0\" parent=\"-1\" text=\"root\"><layout mode=\"strict-horizontal\"/>"
        "</topic>\n";
    // Ids are handed out in the order topics are written, so branch i gets id 1 + 11 * i and its
    // leaves take the next ten ids.
    int id = 1;
    for (int i = 0; i < 12; ++i) {
      const int branch = id++;
      xml += "<topic id=\"" + std::to_string(branch) + "\" parent=\"0\" text=\"branch " + std::to_string(i) + "\"/>\n";
      for (int j = 0; j < 10; ++j)
        xml += "<topic id=\"" + std::to_string(id++) + "\" parent=\"" + std::to_string(branch) + "\" text=\"leaf " +
               std::to_string(j) + " of " + std::to_string(i) + "\"/>\n";
    }
    xml += "</topics></mindmap></mapvane-mindmaps>\n";
    Load(xml);
    // The stack is seeded and refilled in reverse so that the first central theme and the first
    // child pop first. This gives a preorder: root, branch 0, leaf 0 of 0 … leaf 9 of 0, branch 1,
    // and so on.
    std::vector<TMindMapNode*> stack(map.CentralThemes().rbegin(), map.CentralThemes().rend());
    while (!stack.empty()) {
      TMindMapNode* t = stack.back();
      stack.pop_back();
      order.push_back(t);
      for (auto it = t->Children().rbegin(); it != t->Children().rend(); ++it) stack.push_back(*it);
    }
  }

  // Gives order.size() for a topic not in the list, so a stray result sorts after every real
  // topic.
  std::size_t Position(const TMindMapNode* t) const {
    return static_cast<std::size_t>(std::find(order.begin(), order.end(), t) - order.begin());
  }
};

TEST_F(PaintIndexTest, FindsEveryTopicAViewMeetsInDocumentOrder) {
  TPaintIndex index;
  index.Update(map);
  const TFloatRect all = TMindMapPaintSelection::WholeMap(map).Bounds();
  ASSERT_GT(all.width, 0);
  std::vector<const TMindMapNode*> found;
  for (const TFloatRect& view : {TFloatRect{all.left, all.top, all.width / 3, all.height / 4},
                                 TFloatRect{all.left + all.width / 2, all.top + all.height / 2, 50, 50},
                                 TFloatRect{all.Right() + 5000, all.Bottom() + 5000, 100, 100}, all}) {
    // The views are the top-left corner, a 50 x 50 square inside the map, a square far outside it,
    // and the whole map. Extra hits are allowed; only missing ones and bad order fail.
    index.Query(view, found);
    for (const TMindMapNode* t : order) {
      if (Meets(t->GetBounds(), view)) {
        EXPECT_NE(std::find(found.begin(), found.end(), t), found.end()) << t->Text();
      }
    }
    // Strictly increasing positions also rule out any topic being returned twice.
    for (std::size_t i = 1; i < found.size(); ++i) EXPECT_LT(Position(found[i - 1]), Position(found[i]));
  }
  index.Query(all, found);
  // Querying the whole bounds must return every topic exactly once: 133 of them.
  EXPECT_EQ(found.size(), order.size());
}

// Collapsing branch 0 and laying out again must make the index stale. After rebuilding, its 10
// leaves are gone and 123 topics remain.
TEST_F(PaintIndexTest, FollowsTheLayout) {
  TPaintIndex index;
  index.Update(map);
  EXPECT_TRUE(index.IsCurrent(map));
  TMindMapNode* branch = map.CentralThemes()[0]->Children()[0];
  branch->SetCollapsed(true);
  map.UpdateLayout();
  EXPECT_FALSE(index.IsCurrent(map));
  index.Update(map);
  std::vector<const TMindMapNode*> found;
  index.Query(TMindMapPaintSelection::WholeMap(map).Bounds(), found);
  for (const TMindMapNode* leaf : branch->Children()) EXPECT_EQ(std::find(found.begin(), found.end(), leaf), found.end());
  EXPECT_EQ(found.size(), order.size() - branch->Children().size());
  // A new document never takes over an old one's stamp.
  TMindMap other;
  EXPECT_NE(other.LayoutStamp(), map.LayoutStamp());
}

// walked has no index, so it paints by visiting every topic; indexed paints the same view through
// the index. The two 300 x 200 surfaces must match pixel for pixel, at the map's corner and around
// its middle.
TEST_F(PaintIndexTest, AViewPaintedThroughTheIndexIsTheWalkedOne) {
  const TFloatRect all = TMindMapPaintSelection::WholeMap(map).Bounds();
  TPaintIndex index;
  TPaintDecorations walked;
  TPaintDecorations indexed;
  indexed.Index = &index;
  for (const TFloatPoint origin : {TFloatPoint{all.left, all.top}, TFloatPoint{all.left + all.width / 2 - 100, all.top + 40}}) {
    auto a = Surface(300, 200);
    auto b = Surface(300, 200);
    PaintWhole(a.get(), origin, 1, poViewer, &walked);
    PaintWhole(b.get(), origin, 1, poViewer, &indexed);
    int differing = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x) {
        const TPixel p = PixelAt(a.get(), x, y), q = PixelAt(b.get(), x, y);
        // Color() is unpremultiplied and reads 0 for fully transparent pixels, so alpha is
        // compared separately.
        differing += (p.Color() != q.Color() || p.a != q.a) ? 1 : 0;
      }
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace
}  // namespace mv::test
