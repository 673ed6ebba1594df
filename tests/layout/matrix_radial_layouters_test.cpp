#include "layout/matrix_radial_layouters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "layout_fixture.h"
#include "model/layout_options.h"
#include "styles/elements/node_style.h"
#include "styles/elements/relation_style.h"

namespace mv::test {
namespace {

using MatrixRadialTest = LayoutTest;

constexpr double kEps = 1e-9;

// The size a pass starts a topic from (cells are stretched after it).
TFloatPoint Natural(const TMindMapNode& t) {
  return t.LayoutState().MinimizedSize;
}

double Distance(TFloatPoint a, TFloatPoint b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// Cells touch: rounding must not count as overlapping.
TFloatRect Shrunk(const TFloatRect& r) {
  return {r.left + 1e-6, r.top + 1e-6, r.width - 2e-6, r.height - 2e-6};
}

// The diameter the radial layout gives a topic of the default shape.
double Diagonal(const TMindMapNode& t) {
  return std::hypot(t.Size().x, t.Size().y);
}

// ---------------------------------------------------------------- matrix

TEST_F(MatrixRadialTest, WideHeaderWidensTheLastVisibleColumn) {
  TMindMapNode& root = Topic("A matrix header far wider than all of its columns together", nullptr, {0, 0});
  root.SetLayoutOptions(DefaultLayoutOptions(lmMatrix));
  TMindMapNode& a = Topic("a", &root);
  TMindMapNode& b = Topic("b", &a);
  TMindMapNode& hidden = Topic("hidden", &b);
  TMindMapNode& c = Topic("cc", &root);
  TMindMapNode& d = Topic("d", &c);
  hidden.SetHidden(true);
  Update();
  const double col1 = std::max(Natural(a).x, Natural(c).x) + 12;
  const double col2 = std::max(Natural(b).x, Natural(d).x) + 12;
  // The hidden cell keeps a column of 44 while its row shows; the column before it widens.
  const double header = Natural(root).x;
  ASSERT_LT(col1 + col2 + 44, header);
  EXPECT_DOUBLE_EQ(root.Size().x, header);
  EXPECT_DOUBLE_EQ(a.Size().x, col1);
  EXPECT_DOUBLE_EQ(c.Size().x, col1);
  EXPECT_DOUBLE_EQ(b.Size().x, header - col1 - 44);
  EXPECT_DOUBLE_EQ(d.Size().x, header - col1 - 44);
  EXPECT_NEAR(d.GetBounds().Right(), root.GetBounds().Right() - 44, kEps);
  EXPECT_NEAR(hidden.GetPosition().x, root.GetBounds().Right() - 22, kEps);
  EXPECT_EQ(hidden.Size(), Natural(hidden));
  EXPECT_DOUBLE_EQ(root.LayoutState().BranchSize.x, header + 20);
}

TEST_F(MatrixRadialTest, NarrowHeaderIsWidenedToTheColumns) {
  TMindMapNode& root = Topic("M", nullptr, {0, 0});
  root.SetLayoutOptions(DefaultLayoutOptions(lmMatrix));
  TMindMapNode& a = Topic("A first column cell with a long text", &root);
  TMindMapNode& b = Topic("Second column", &a);
  TMindMapNode& b2 = Topic("Another second column cell", &a);
  TMindMapNode& c = Topic("Short", &root);
  Update();
  const double col1 = std::max(Natural(a).x, Natural(c).x) + 12;
  const double col2 = std::max(Natural(b).x, Natural(b2).x) + 12;
  ASSERT_GT(col1 + col2, Natural(root).x);
  EXPECT_DOUBLE_EQ(root.Size().x, col1 + col2);
  EXPECT_DOUBLE_EQ(root.Size().y, Natural(root).y);
  // Row heights: a row is as high as its own cell or the cells right of it, whichever is more.
  const double rowB = Natural(b).y + 3;
  const double rowB2 = Natural(b2).y + 3;
  const double rowA = std::max(Natural(a).y + 3, rowB + rowB2);
  const double rowC = Natural(c).y + 3;
  EXPECT_DOUBLE_EQ(a.Size().y, rowA);
  EXPECT_DOUBLE_EQ(c.Size().y, rowC);
  const TFloatPoint branch = root.LayoutState().BranchSize;
  EXPECT_DOUBLE_EQ(branch.x, col1 + col2 + 20);
  EXPECT_DOUBLE_EQ(branch.y, Natural(root).y + 20 + 5 + rowA + rowC);
  // The header sits 10 inside the top and the sides of the branch.
  const TFloatRect rect = BranchRect(root);
  EXPECT_NEAR(root.GetBounds().top, rect.top + 10, kEps);
  EXPECT_NEAR(root.GetBounds().left, rect.left + 10, kEps);
}

TEST_F(MatrixRadialTest, CellsFillTheirColumnsAndRowsWithoutOverlapping) {
  for (const TBranchOrder order : {boLeftToRight, boRightToLeft}) {
    SCOPED_TRACE(int(order));
    map.Clear();
    TMindMapNode& root = Topic("Matrix", nullptr, {100, 50});
    TLayoutOptions options = DefaultLayoutOptions(lmMatrix);
    options.flow = order;
    root.SetLayoutOptions(options);
    std::vector<TMindMapNode*> cells;
    auto cell = [&](std::string text, TMindMapNode* parent) -> TMindMapNode& {
      cells.push_back(&Topic(text, parent));
      return *cells.back();
    };
    TMindMapNode& r1 = cell("Row one", &root);
    for (const char* text : {"x", "a longer cell", "y"}) cell(text, &r1);
    TMindMapNode& r2 = cell("Row two with more text", &root);
    TMindMapNode& r2a = cell("z", &r2);
    cell("deep", &r2a);
    cell("deeper still", &r2a);
    cell("Row three", &root);
    Update();
    const double sx = order == boRightToLeft ? -1 : 1;
    // Rows start 5 below the header and follow each other without gaps.
    double top = root.GetBounds().Bottom() + 5;
    for (TMindMapNode* row : root.Children()) {
      EXPECT_NEAR(row->GetBounds().top, top, kEps);
      top = row->GetBounds().Bottom();
    }
    const TFloatRect branch = BranchRect(root);
    EXPECT_NEAR(top, branch.Bottom() - 10, kEps);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const TMindMapNode& t = *cells[i];
      const TFloatRect box = t.GetBounds();
      EXPECT_TRUE(RectContains(branch, box)) << t.Text();
      for (std::size_t j = i + 1; j < cells.size(); ++j)
        EXPECT_FALSE(RectsOverlap(Shrunk(box), cells[j]->GetBounds())) << t.Text() << " / " << cells[j]->Text();
      // A cell starts where its parent's ends; its column starts at the header's edge.
      const TFloatRect parent = t.Parent()->GetBounds();
      if (t.Parent() == &root) {
        EXPECT_NEAR(sx > 0 ? box.left : box.Right(), sx > 0 ? parent.left : parent.Right(), kEps);
      } else {
        EXPECT_NEAR(sx > 0 ? box.left : box.Right(), sx > 0 ? parent.Right() : parent.left, kEps);
      }
      EXPECT_EQ(t.LayoutState().GrowthDirection, sx > 0 ? gdRight : gdLeft);
    }
  }
}

TEST_F(MatrixRadialTest, MatrixCellsHaveNoVisibleLines) {
  TMindMapNode& root = Topic("Matrix", nullptr, {0, 0});
  root.SetLayoutOptions(DefaultLayoutOptions(lmMatrix));
  TMindMapNode& a = Topic("a", &root);
  TMindMapNode& b = Topic("b", &a);
  b.ParentRelation().SetCustomPoint({30, 30});
  b.ParentRelation().Style().SetPathStyle(psOrtho);
  Update();
  for (TMindMapNode* t : {&a, &b}) {
    const TRelationPath& p = t->ParentRelation().Path();
    EXPECT_EQ(p.Kind, TPathKind::Straight);
    for (const TFloatPoint& point : p.Points) EXPECT_EQ(point, t->GetPosition());
    EXPECT_EQ(p.SideCode, pcNone);
    EXPECT_FALSE(p.HasTrunk);
    EXPECT_FALSE(p.Extends);
  }
  EXPECT_FALSE(b.ParentRelation().HasCustomPoint());
}

TEST_F(MatrixRadialTest, StretchedCellsStartFromTheirNaturalSizeInTheNextPass) {
  TMindMapNode& root = Topic("Matrix", nullptr, {0, 0});
  root.SetLayoutOptions(DefaultLayoutOptions(lmMatrix));
  TMindMapNode& a = Topic("a", &root, {-200, 100});
  Topic("A much wider cell in the same column", &root, {200, 100});
  Update();
  ASSERT_GT(a.Size().x, Natural(a).x);
  root.SetLayoutOptions(DefaultLayoutOptions(lmFree));
  Update();
  EXPECT_EQ(a.Size(), Natural(a));
}

TEST_F(MatrixRadialTest, CollapsedOrHiddenRootsPlaceNothing) {
  const struct {
    TLayoutMode mode;
    bool hideRoot;
  } cases[] = {{lmMatrix, false}, {lmMatrix, true}, {lmRadial, false}, {lmRadial, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.mode) << " hidden " << c.hideRoot);
    map.Clear();
    TMindMapNode& theme = Topic("Theme", nullptr, {0, 0});
    TMindMapNode& root = Topic("Root", &theme, {10, 20});
    root.SetLayoutOptions(DefaultLayoutOptions(c.mode));
    TMindMapNode& child = Topic("Child", &root, {300, 400});
    TMindMapNode& grandchild = Topic("Grandchild", &child, {-300, 500});
    if (c.hideRoot)
      root.SetHidden(true);
    else
      root.SetCollapsed(true);
    Update();
    EXPECT_EQ(child.GetPosition(), (TFloatPoint{300, 400}));
    EXPECT_EQ(grandchild.GetPosition(), (TFloatPoint{-300, 500}));
    EXPECT_EQ(root.GetPosition(), (TFloatPoint{10, 20}));
    if (c.mode == lmMatrix && !c.hideRoot) {
      // The header's box with the margins.
      EXPECT_EQ(root.Size(), Natural(root));
      EXPECT_EQ(root.LayoutState().BranchSize, (TFloatPoint{root.Size().x + 20, root.Size().y + 20}));
    } else if (c.mode == lmMatrix) {
      // A hidden table is a small mark around the root's location.
      EXPECT_EQ(root.LayoutState().BranchSize, (TFloatPoint{44, 19}));
      EXPECT_EQ(RectCenter(BranchRect(root)), root.GetPosition());
    } else {
      EXPECT_EQ(BranchRect(root), root.GetBounds());
    }
  }
}

// ---------------------------------------------------------------- radial

TEST_F(MatrixRadialTest, RingMembersLieOutsideTheInnerRings) {
  TMindMapNode& root = Topic("Radial root", nullptr, {40, -30});
  root.SetLayoutOptions(DefaultLayoutOptions(lmRadial));
  std::vector<TMindMapNode*> members;
  for (int i = 0; i < 5; ++i) {
    TMindMapNode& child = Topic("Branch number " + std::to_string(i), &root);
    members.push_back(&child);
    for (int j = 0; j <= i % 3; ++j) {
      TMindMapNode& grandchild = Topic(std::string(static_cast<std::size_t>(3 + 4 * j), 'w'), &child);
      members.push_back(&grandchild);
      if (i == 2) members.push_back(&Topic("A third level", &grandchild));
    }
  }
  Update();
  const TFloatPoint centre = root.GetPosition();
  EXPECT_EQ(centre, (TFloatPoint{40, -30}));
  // Each topic lies on its ring, clear of the band of its parent's ring by the ring gap (less the
  // rounding of the radii).
  std::vector<double> ring(4, -1);
  for (const TMindMapNode* t : members) {
    const int depth = t->Level();
    const double r = Distance(t->GetPosition(), centre);
    if (ring[static_cast<std::size_t>(depth)] < 0) ring[static_cast<std::size_t>(depth)] = r;
    EXPECT_NEAR(r, ring[static_cast<std::size_t>(depth)], 1e-6) << t->Text();
    const TMindMapNode& p = *t->Parent();
    const double parentOuter = Distance(p.GetPosition(), centre) + Diagonal(p) / 2;
    EXPECT_GE(r - Diagonal(*t) / 2, parentOuter + 24 - 0.5) << t->Text();
  }
  // Branches hold their ring subtrees, as every branch does.
  for (const TMindMapNode* t : members) {
    EXPECT_TRUE(RectContains(BranchRect(*t), t->GetBounds())) << t->Text();
    EXPECT_TRUE(RectContains(BranchRect(*t->Parent()), BranchRect(*t))) << t->Text();
  }
  // Lines run from the centre of each parent to the centre of each child.
  for (const TMindMapNode* t : members) {
    EXPECT_EQ(t->ParentRelation().Path().Points[0], t->Parent()->GetPosition());
    EXPECT_EQ(t->ParentRelation().Path().Points[3], t->GetPosition());
  }
}

// n equal round topics of diameter size around a root of the same size, each with one child.
struct Ring {
  TMindMapNode* root;
  std::vector<TMindMapNode*> children;
  std::vector<TMindMapNode*> grandchildren;
};

Ring MakeRing(LayoutTest& test, int n, double size, bool withGrandchildren) {
  Ring ring;
  auto round = [&](TMindMapNode& t) {
    t.Style().SetBorderStyle(sbsEllipse);
    t.Style().SetMinWidth(size);
    t.Style().SetMinHeight(size);
  };
  ring.root = &test.Topic("o", nullptr, {0, 0});
  ring.root->SetLayoutOptions(DefaultLayoutOptions(lmRadial));
  round(*ring.root);
  for (int i = 0; i < n; ++i) {
    ring.children.push_back(&test.Topic("o", ring.root));
    round(*ring.children.back());
    if (!withGrandchildren) continue;
    ring.grandchildren.push_back(&test.Topic("o", ring.children.back()));
    round(*ring.grandchildren.back());
  }
  return ring;
}

TEST_F(MatrixRadialTest, OverlappingRingPushesItAndTheOuterRingsOut) {
  constexpr int kCount = 8;
  constexpr double kSize = 100;
  const Ring ring = MakeRing(*this, kCount, kSize, true);
  Update();
  for (const TMindMapNode* t : ring.children) ASSERT_EQ(t->Size(), (TFloatPoint{kSize, kSize}));
  // Unspread, the first ring lies half of each diameter plus the gap out; the neighbours on it,
  // one eighth of the circle apart, would come closer than their diameter plus 12.
  const double unspread = std::round(kSize + 24);
  const double need = kSize + 12;
  const double q = need / (2 * unspread * std::sin(std::numbers::pi / kCount));
  ASSERT_GT(q, TNestedRadialLayouter::kSpreadTolerance);
  const double grow = std::round(unspread * (q - 1));
  const TFloatPoint centre = ring.root->GetPosition();
  for (int i = 0; i < kCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(Distance(ring.children[static_cast<std::size_t>(i)]->GetPosition(), centre), unspread + grow, 1e-6);
    // The outer ring moves by the same amount: the gap between the rings stays.
    EXPECT_NEAR(Distance(ring.grandchildren[static_cast<std::size_t>(i)]->GetPosition(), centre),
                unspread + grow + std::round(kSize + 24), 1e-6);
    // Neighbours are clear of each other now (within the rounding of the growth).
    const TFloatPoint next = ring.children[static_cast<std::size_t>((i + 1) % kCount)]->GetPosition();
    EXPECT_GE(Distance(ring.children[static_cast<std::size_t>(i)]->GetPosition(), next), need - 1);
  }
  // The first child sits at the top, in the middle of the first eighth of the full circle.
  const double angle = -std::numbers::pi / 2 + std::numbers::pi / kCount;
  const TFloatPoint first = ring.children.front()->GetPosition();
  EXPECT_NEAR(first.x, centre.x + (unspread + grow) * std::cos(angle), 1e-6);
  EXPECT_NEAR(first.y, centre.y + (unspread + grow) * std::sin(angle), 1e-6);
}

TEST_F(MatrixRadialTest, SpreadUpToTheToleranceIsIgnored) {
  constexpr int kCount = 7;
  constexpr double kSize = 89;
  const Ring ring = MakeRing(*this, kCount, kSize, false);
  Update();
  for (const TMindMapNode* t : ring.children) ASSERT_EQ(t->Size(), (TFloatPoint{kSize, kSize}));
  const double radius = std::round(kSize + 24);
  const double need = kSize + 12;
  const double distance = 2 * radius * std::sin(std::numbers::pi / kCount);
  // The neighbours come a little too close, by less than the tolerance.
  ASSERT_LT(distance, need);
  ASSERT_LE(need / distance, TNestedRadialLayouter::kSpreadTolerance);
  for (const TMindMapNode* t : ring.children)
    EXPECT_NEAR(Distance(t->GetPosition(), ring.root->GetPosition()), radius, 1e-6);
}

TEST_F(MatrixRadialTest, CompactRingsMakeRoomAroundTheCircle) {
  constexpr int kCount = 8;
  constexpr double kSize = 100;
  const Ring ring = MakeRing(*this, kCount, kSize, true);
  TLayoutOptions options = DefaultLayoutOptions(lmRadial);
  options.flow = boCompact;
  ring.root->SetLayoutOptions(options);
  Update();
  for (const TMindMapNode* t : ring.grandchildren) ASSERT_EQ(t->Size(), (TFloatPoint{kSize, kSize}));
  const TFloatPoint centre = ring.root->GetPosition();
  // The children's radius: the room the root and its largest child need, or the room all
  // children need side by side around the circle, whichever is more; spread only beyond the
  // tolerance.
  const double pi = std::numbers::pi;
  const double nearest = kSize + 24;
  const double aroundTheCircle = kCount * (kSize + 12) / (2 * pi);
  ASSERT_GT(aroundTheCircle, nearest);
  const double q = (kSize + 12) / (2 * aroundTheCircle * std::sin(pi / kCount));
  ASSERT_LE(q, TNestedRadialLayouter::kSpreadTolerance);
  // Each branch's child lies out from the (rounded) radius of its parent; the one child needs
  // less room than its parent's eighth of the circle gives.
  const double grandchild = std::round(aroundTheCircle) + kSize + 24;
  ASSERT_GT(grandchild, (kSize + 12) / (2 * pi / kCount));
  for (int i = 0; i < kCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(Distance(ring.children[static_cast<std::size_t>(i)]->GetPosition(), centre), aroundTheCircle, 1e-6);
    EXPECT_NEAR(Distance(ring.grandchildren[static_cast<std::size_t>(i)]->GetPosition(), centre), grandchild, 1e-6);
  }
}

TEST_F(MatrixRadialTest, EqualAnglesIgnoreTheWeightsOfTheBranches) {
  const struct {
    TLayoutDirection direction;
    bool equal;
  } cases[] = {{ldEqualAngles, true}, {ldAuto, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.direction));
    map.Clear();
    TMindMapNode& root = Topic("Root", nullptr, {0, 0});
    TLayoutOptions options = DefaultLayoutOptions(lmRadial);
    options.direction = c.direction;
    root.SetLayoutOptions(options);
    std::vector<TMindMapNode*> children;
    for (const char* text : {"a", "A branch with a much longer text than the others", "b"})
      children.push_back(&Topic(text, &root));
    Update();
    const double pi = std::numbers::pi;
    std::vector<double> angles;
    for (const TMindMapNode* t : children)
      angles.push_back(
          std::atan2(t->GetPosition().y - root.GetPosition().y, t->GetPosition().x - root.GetPosition().x));
    // Full circle from the top: equal wedges put the first child 60 degrees right of the top.
    if (c.equal) {
      EXPECT_NEAR(angles[0], -pi / 2 + pi / 3, 1e-9);
      EXPECT_NEAR(angles[1], pi / 2, 1e-9);
    } else {
      // The long branch weighs more and takes more of the circle, pushing the first child on.
      EXPECT_LT(angles[0], -pi / 2 + pi / 3);
    }
  }
}

TEST_F(MatrixRadialTest, RadialRootUnderAParentUsesTheHalfCircleFacingAway) {
  TMindMapNode& theme = Topic("Theme", nullptr, {0, 0});
  TMindMapNode& root = Topic("Radial", &theme, {0, 300});
  root.SetLayoutOptions(DefaultLayoutOptions(lmRadial));
  std::vector<TMindMapNode*> children;
  for (int i = 0; i < 6; ++i) children.push_back(&Topic("Spoke " + std::to_string(i), &root));
  Update();
  // The parent lies straight above: every child lies below the root, first on the right.
  EXPECT_EQ(root.GetPosition(), (TFloatPoint{0, 300}));
  for (const TMindMapNode* c : children) EXPECT_GT(c->GetPosition().y, 300);
  EXPECT_GT(children.front()->GetPosition().x, 0);
  EXPECT_LT(children.back()->GetPosition().x, 0);
}

// ---------------------------------------------------------------- generated maps

// A random tree of `count` topics under a root in `mode`, with collapsed and hidden topics here
// and there (not too near the root, so that most of the map stays shown).
TMindMapNode& GenerateTree(LayoutTest& test, std::uint32_t seed, const TLayoutOptions& options, int count) {
  static const std::vector<std::string> words{"alpha", "bravo", "charlie", "delta", "long-winded", "x", "echo"};
  std::mt19937 rng(seed);
  auto pick = [&rng](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  std::vector<TMindMapNode*> all{&test.Topic("Root of the generated map", nullptr, {30, -20})};
  all.front()->SetLayoutOptions(options);
  for (int i = 1; i < count; ++i) {
    const std::size_t n = all.size();
    TMindMapNode* parent = all[pick(3) == 0 ? pick(n) : n - 1 - pick(std::min<std::size_t>(n, 8))];
    std::string text = words[pick(words.size())];
    for (std::size_t w = pick(4); w > 0; --w) text += (pick(5) == 0 ? "\r" : " ") + words[pick(words.size())];
    TMindMapNode& t = test.Topic(text, parent);
    if (i > 20 && pick(20) == 0) t.SetCollapsed(true);
    if (i > 20 && pick(25) == 0) t.SetHidden(true);
    all.push_back(&t);
  }
  return *all.front();
}

// Depth below the root of every topic the layout placed (shown, under shown expanded parents).
std::vector<std::pair<const TMindMapNode*, int>> PlacedTopics(const TMindMapNode& root) {
  std::vector<std::pair<const TMindMapNode*, int>> placed, stack{{&root, 0}};
  while (!stack.empty()) {
    const auto [t, depth] = stack.back();
    stack.pop_back();
    placed.emplace_back(t, depth);
    if (!t->Collapsed())
      for (const TMindMapNode* c : t->Children())
        if (c->Visible()) stack.emplace_back(c, depth + 1);
  }
  return placed;
}

TEST_F(MatrixRadialTest, GeneratedMatricesHaveNoOverlappingCellsAndOneEdgePerColumn) {
  for (const TBranchOrder order : {boLeftToRight, boRightToLeft})
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE(testing::Message() << "order " << int(order) << " seed " << seed);
      map.Clear();
      TLayoutOptions options = DefaultLayoutOptions(lmMatrix);
      options.flow = order;
      const TMindMapNode& root = GenerateTree(*this, seed, options, 300);
      Update();
      const auto placed = PlacedTopics(root);
      ASSERT_GT(placed.size(), 60U);
      for (std::size_t i = 0; i < placed.size(); ++i)
        for (std::size_t j = i + 1; j < placed.size(); ++j)
          ASSERT_FALSE(RectsOverlap(Shrunk(placed[i].first->GetBounds()), placed[j].first->GetBounds()))
              << placed[i].first->PlainText() << " / " << placed[j].first->PlainText();
      // The cells of one column share the edge that faces the header's side; each row starts
      // beside its parent's cell, below the header.
      const bool right = order != boRightToLeft;
      std::map<int, double> columnEdge;
      for (const auto& [t, depth] : placed) {
        if (depth == 0) continue;
        const TFloatRect box = t->GetBounds();
        const double edge = right ? box.left : box.Right();
        const auto [it, first] = columnEdge.emplace(depth, edge);
        if (!first) {
          EXPECT_NEAR(it->second, edge, 1e-6) << t->PlainText();
        }
        const TFloatRect parent = t->Parent()->GetBounds();
        if (depth == 1)
          EXPECT_GE(box.top, parent.Bottom() - 1e-6);
        else
          EXPECT_NEAR(edge, right ? parent.Right() : parent.left, 1e-6);
        EXPECT_EQ(t->ParentRelation().Path().Points[0], t->ParentRelation().Path().Points[3]);
      }
    }
}

TEST_F(MatrixRadialTest, GeneratedRadialMapsKeepEveryRingOutsideTheRingsWithin) {
  for (const TBranchOrder order : {boDefault, boCompact})
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE(testing::Message() << "order " << int(order) << " seed " << seed);
      map.Clear();
      TLayoutOptions options = DefaultLayoutOptions(lmRadial);
      options.flow = order;
      options.direction = seed % 2 ? ldEqualAngles : ldAuto;
      const TMindMapNode& root = GenerateTree(*this, seed, options, 300);
      Update();
      const TFloatPoint centre = root.GetPosition();
      const auto placed = PlacedTopics(root);
      ASSERT_GT(placed.size(), 60U);
      if (order == boCompact) {
        // Each branch has rings of its own: a child lies further out than its parent.
        for (const auto& [t, depth] : placed) {
          if (depth < 2) continue;
          EXPECT_GT(Distance(t->GetPosition(), centre), Distance(t->Parent()->GetPosition(), centre))
              << t->PlainText();
        }
        continue;
      }
      // One radius per depth; every member's box clear of the ring inside it by the ring gap
      // (less the rounding of the radii).
      std::map<int, double> radius;
      for (const auto& [t, depth] : placed)
        if (depth > 0) {
          const auto [it, first] = radius.emplace(depth, Distance(t->GetPosition(), centre));
          if (!first) {
            EXPECT_NEAR(it->second, Distance(t->GetPosition(), centre), 1e-6) << t->PlainText();
          }
        }
      for (const auto& [t, depth] : placed) {
        if (depth < 2) continue;
        const TFloatRect box = t->GetBounds();
        const double nearestX = std::clamp(centre.x, box.left, box.Right());
        const double nearestY = std::clamp(centre.y, box.top, box.Bottom());
        EXPECT_GE(Distance({nearestX, nearestY}, centre), radius[depth - 1] + 24 - 1) << t->PlainText();
      }
    }
}

TEST_F(MatrixRadialTest, LargeRadialAndMatrixLayouts) {
  // A radial root with 10,000 children: the ring grows until neighbours are clear.
  TMindMapNode& radial = Topic("Radial", nullptr, {0, 0});
  radial.SetLayoutOptions(DefaultLayoutOptions(lmRadial));
  for (int i = 0; i < 10000; ++i) Topic("", &radial);
  // A matrix of 300 rows of 300 cells each.
  TMindMapNode& matrix = Topic("Matrix", nullptr, {0, 100000});
  matrix.SetLayoutOptions(DefaultLayoutOptions(lmMatrix));
  for (int row = 0; row < 300; ++row) {
    TMindMapNode* parent = &matrix;
    for (int col = 0; col < 300; ++col) parent = &Topic("", parent);
  }
  Update();
  const auto& spokes = radial.Children();
  for (std::size_t i = 0; i < spokes.size(); ++i) {
    const TMindMapNode& a = *spokes[i];
    const TMindMapNode& b = *spokes[(i + 1) % spokes.size()];
    const double need = (Diagonal(a) + Diagonal(b)) / 2 + 12;
    ASSERT_GE(Distance(a.GetPosition(), b.GetPosition()), need - 1) << i;
  }
  double top = matrix.GetBounds().Bottom() + 5;
  for (const TMindMapNode* row : matrix.Children()) {
    ASSERT_NEAR(row->GetBounds().top, top, 1e-6);
    top = row->GetBounds().Bottom();
    for (const TMindMapNode* t = row; t->HasChildren(); t = t->Children().front())
      ASSERT_NEAR(t->Children().front()->GetBounds().left, t->GetBounds().Right(), 1e-6);
  }
}

TEST_F(MatrixRadialTest, DeepChainsLayOutWithoutRecursion) {
  constexpr int kDepth = 200000;
  for (const TLayoutMode mode : {lmMatrix, lmRadial}) {
    SCOPED_TRACE(int(mode));
    map.Clear();
    TMindMapNode& root = Topic("Root", nullptr, {0, 0});
    root.SetLayoutOptions(DefaultLayoutOptions(mode));
    TMindMapNode* parent = &root;
    for (int i = 1; i < kDepth; ++i) parent = &map.CreateTopic(parent);
    Update();
    // One cell per column, one topic per ring: the deepest lies furthest right or out.
    const TMindMapNode& deepest = *parent;
    const TMindMapNode& above = *deepest.Parent();
    if (mode == lmMatrix) {
      EXPECT_NEAR(deepest.GetBounds().left, above.GetBounds().Right(), 1e-6);
    } else {
      EXPECT_GT(Distance(deepest.GetPosition(), root.GetPosition()), Distance(above.GetPosition(), root.GetPosition()));
    }
    EXPECT_TRUE(RectContains(BranchRect(root), deepest.GetBounds()));
  }
}

}  // namespace
}  // namespace mv::test
