#include "layout/tree_layouters.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "base/cancel_token.h"
#include "model/mind_map.h"
#include "styles/elements/node_style.h"
#include "styles/elements/relation_style.h"

namespace mv {

namespace {

// The small branch that stands for a topic that is not shown.
constexpr TFloatPoint kHiddenBranch{32, 16};
// How far the line to a hidden topic runs on past its box edge, to the marker of the hidden branch.
constexpr double kHiddenLineRun = 8;
// Extra branch room for a topic with a hull drawn around it.
constexpr double kHullExtra = 10;

bool Underlined(const TMindMapNode& topic) { return topic.Style().BorderStyle() == sbsNone; }

bool Expanded(const TMindMapNode& topic) { return !topic.Collapsed(); }

// The topic's box united with the elements it contains.
TFloatRect BoundsWithContained(const TMindMapNode& topic) { return topic.UnionWithAttached(topic.GetBounds()); }

TFloatPoint Centre(const TFloatRect& r) { return {r.left + r.width / 2, r.top + r.height / 2}; }

// Own height of a topic in a tree: an underlined topic under the baseline style carries its
// underline below the box.
double OwnHeight(const TMindMapNode& t, const TFloatRect& r, bool baseline) {
  double h = r.height;
  if (baseline && Underlined(t)) h += t.ParentRelation().Path().LineWidth;
  return h;
}

bool ExpandedWithSeveralChildren(const TMindMapNode& t) { return Expanded(t) && t.ChildCount() >= 2; }

double HullExtra(const TMindMapNode& t) { return t.Hull() ? kHullExtra : 0; }

// Starts the line to a child afresh: these connections never bend through a custom point.
TRelationPath& ResetPath(TMindMapNode& child) {
  TParentRelation& relation = child.ParentRelation();
  relation.ClearCustomPoint();
  TRelationPath& path = relation.Path();
  path.Reset(false);
  return path;
}

// The line from a parent to a child in a column whose inner edge is at x (sx: +1 right, -1 left).
void ConnectInColumn(TMindMapNode& c, double x, double sx, bool baseline) {
  TMindMapNode& p = *c.Parent();
  TRelationPath& path = ResetPath(c);
  const TRelationStyle& style = c.ParentRelation().Style();
  const TFloatPoint loc = c.GetPosition();
  const TFloatPoint size = c.Size();
  const bool hidden = c.Hidden();
  const bool underlined = baseline && Underlined(c);
  const TFloatPoint p0 = p.LayoutState().Anchor;
  TFloatPoint p3{x + sx * AnchorInset(c), loc.y};
  if (underlined && c.Visible()) p3.y = loc.y + size.y / 2 + path.LineWidth / 2;
  switch (style.PathStyle()) {
    case psBezier: {
      TFloatPoint p1 = p0;
      TFloatPoint p2 = p3;
      if (p.IsCentralTheme() && !Underlined(p)) {
        // Lines from the centre of a central theme leave it flat and bend in late.
        const double t = p0.x + sx * 35;
        const double u = 0.7 * t + 0.3 * p3.x;
        p2.x = u;
        p1 = {0.3 * t + 0.7 * u, 0.975 * p0.y + 0.025 * p3.y};
      } else {
        p1.x += sx * 30;
        p2.x -= sx * 30;
      }
      if (hidden) p3.x += sx * kHiddenLineRun;
      path.SetBezier(p0, p1, p2, p3);
      break;
    }
    case psOrtho:
    case psRounded: {
      const double u = p3.x - sx * 25;
      const TFloatPoint p1{u, p0.y};
      const TFloatPoint p2{u, p3.y};
      if (hidden) p3.x += sx * kHiddenLineRun;
      path.SetOrthogonal(p0, p1, p2, p3, style.PathStyle() == psRounded);
      break;
    }
    default:
      if (hidden) p3.x += sx * kHiddenLineRun;
      path.SetStraight(p0, p3);
      break;
  }
  auto& s = c.LayoutState();
  if (!hidden) {
    s.Anchor = loc;
    if (underlined || (c.HasChildren() && Expanded(c) && c.LayoutMode() != lmMatrix))
      s.Anchor.x = loc.x + sx * (size.x / 2 - AnchorInset(c));
    path.Extends = true;
  } else {
    s.Anchor = p3;
    path.Extends = false;
  }
  path.ExtensionPoint = s.Anchor;
  path.HasTrunk = false;
  path.SideCode = sx > 0 ? pcRight : pcLeft;
  if (!underlined) {
    // Tapered lines measure their taper to the topic's centre.
    const TRelationLineStyle line = style.LineStyle();
    if (line == penReverseTapered)
      path.ExtensionPoint = loc;
    else if (line == penTapered && !Underlined(p))
      p.ParentRelation().Path().ExtensionPoint = p.GetPosition();
  }
}

// The line from a parent to a child in a row whose inner edge is at y (sy: +1 below, -1 above).
// A child with a layout of its own is reached at its centre.
void ConnectInRow(TMindMapNode& c, double y, double sy, bool ownLayout) {
  TMindMapNode& p = *c.Parent();
  TRelationPath& path = ResetPath(c);
  const TRelationStyle& style = c.ParentRelation().Style();
  const TFloatPoint loc = c.GetPosition();
  const bool hidden = c.Hidden();
  const TFloatPoint p0 = p.LayoutState().Anchor;
  TFloatPoint p3 = ownLayout ? loc : TFloatPoint{loc.x, y + sy * AnchorInset(c)};
  switch (style.PathStyle()) {
    case psBezier: {
      const TFloatPoint p1{p0.x, p0.y + sy * 36};
      const TFloatPoint p2{p3.x, p3.y - sy * 36};
      if (hidden) p3.y += sy * kHiddenLineRun;
      path.SetBezier(p0, p1, p2, p3);
      break;
    }
    case psOrtho:
    case psRounded: {
      const double v = p3.y - sy * 30;
      const TFloatPoint p1{p0.x, v};
      const TFloatPoint p2{p3.x, v};
      if (hidden) p3.y += sy * kHiddenLineRun;
      path.SetOrthogonal(p0, p1, p2, p3, style.PathStyle() == psRounded);
      break;
    }
    default:
      if (hidden) p3.y += sy * kHiddenLineRun;
      path.SetStraight(p0, p3);
      break;
  }
  auto& s = c.LayoutState();
  if (ownLayout) {
    s.Anchor = loc;
    path.Extends = false;
  } else if (!hidden) {
    s.Anchor = loc;
    if (c.HasChildren() && Expanded(c)) s.Anchor.y = loc.y + sy * (c.Size().y / 2 - AnchorInset(c));
    path.Extends = true;
  } else {
    s.Anchor = p3;
    path.Extends = false;
  }
  path.ExtensionPoint = s.Anchor;
  path.HasTrunk = false;
  path.SideCode = sy > 0 ? pcBelow : pcAbove;
  const TRelationLineStyle line = style.LineStyle();
  if (line == penTapered)
    path.ExtensionPoint = loc;
  else if (line == penReverseTapered)
    p.ParentRelation().Path().ExtensionPoint = p.GetPosition();
}

// Measures the part of the subtree below `topic` that `layouter` places itself, bottom-up with an
// explicit stack; children with a layout of their own are measured by it on the way down.
template <typename Layouter, typename OwnChild, typename MeasureTopic>
void MeasureSubtree(Layouter& layouter, TMindMapNode& topic, int level, OwnChild ownChild, MeasureTopic measureTopic) {
  struct TFrame {
    TMindMapNode* topic;
    int level;
    bool childrenDone;
  };
  std::vector<TFrame> stack{{&topic, level, false}};
  while (!stack.empty()) {
    CancelPoint();
    TFrame& frame = stack.back();
    TMindMapNode& t = *frame.topic;
    const int l = frame.level;
    if (frame.childrenDone) {
      stack.pop_back();
      measureTopic(t, l);
      continue;
    }
    frame.childrenDone = true;
    StartTopic(t);
    if (!t.Visible() || t.Collapsed()) continue;
    const auto& children = t.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      TMindMapNode& child = **it;
      if (ownChild(child)) {
        stack.push_back({&child, l + 1, false});  // invalidates `frame`
      } else {
        const TNestedNodeLayouter::TNesting nesting(layouter);
        layouter.Owner().GetLayouter(child).Measure(child, l + 1);
      }
    }
  }
}

// Sums of (size + gap) over the first k children, k = 0 .. n, and the length of the line of the
// first k children: the sum less one gap.
void FillPrefix(std::vector<double>& prefix, const TMindMapNode& root, double gap, bool heights) {
  prefix.assign(1, 0.0);
  prefix.reserve(root.Children().size() + 1);
  for (const TMindMapNode* child : root.Children()) {
    const TFloatPoint b = child->LayoutState().BranchSize;
    prefix.push_back(prefix.back() + (heights ? b.y : b.x) + gap);
  }
}

double LineLength(const std::vector<double>& prefix, int k, double gap) {
  if (prefix.empty()) return 0;
  const auto i = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(k, 0, std::ssize(prefix) - 1));
  const double sum = prefix[i];
  return sum > 0 ? sum - gap : 0;
}

// The automatic split: the smallest k >= 2 whose line reaches half the whole, or one less when
// that is nearer to half (ties keep the larger).
int BalancedSplit(const std::vector<double>& prefix, double gap) {
  const int n = static_cast<int>(prefix.size()) - 1;
  const double total = LineLength(prefix, n, gap);
  int split = n;
  for (int k = 2; k <= n; ++k)
    if (LineLength(prefix, k, gap) >= total / 2) {
      split = k;
      break;
    }
  if (std::abs(2 * LineLength(prefix, split - 1, gap) - total) < std::abs(2 * LineLength(prefix, split, gap) - total))
    --split;
  return split;
}

// The largest branch width (or height) among children first .. last - 1.
double LargestBranch(const TMindMapNode& root, int first, int last, bool heights) {
  double largest = 0;
  for (int i = first; i < last; ++i) {
    const TFloatPoint b = root.Children()[static_cast<std::size_t>(i)]->LayoutState().BranchSize;
    largest = std::max(largest, heights ? b.y : b.x);
  }
  return largest;
}

// How a two-sided root shares its children between its sides: children 0 .. split - 1 on the
// first side, the rest on the second, with the lengths of both lines (the second one gap shorter
// when both have children). `manual` says whether the split is given by where the children lie:
// `firstOnSecondSide` is then the first child found on the second side (n when none).
struct TSideSplit {
  int split = 0;
  double first = 0;
  double second = 0;
};

TSideSplit SplitLine(const std::vector<double>& prefix, double gap, bool manual, int firstOnSecondSide) {
  const int n = static_cast<int>(prefix.size()) - 1;
  const double total = LineLength(prefix, n, gap);
  TSideSplit result;
  if (manual) {
    result.split = firstOnSecondSide;
    result.first = LineLength(prefix, result.split, gap);
    result.second = total - result.first;
    if (result.second > 0 && result.first > 0) result.second -= gap;
  } else if (n < 2) {
    result.split = n;
    result.first = LineLength(prefix, n, gap);
  } else {
    result.split = BalancedSplit(prefix, gap);
    result.first = LineLength(prefix, result.split, gap);
    result.second = total - result.first;
    if (result.second > 0) result.second -= gap;
  }
  result.second = std::max(result.second, 0.0);
  return result;
}

}  // namespace

// ================================================================ horizontal

double TNestedHorizontalLayouter::SiblingGap(int level) { return level <= 0 ? 26 : level == 1 ? 9 : 6; }

bool TNestedHorizontalLayouter::OwnChild(const TMindMapNode& child) const {
  return child.LayoutMode() == lmParent || child.LayoutMode() == Mode() || !Owner().CanNest();
}

std::uint8_t TNestedHorizontalLayouter::SideGrowth() const { return m_right ? gdRight : gdLeft; }

void TNestedHorizontalLayouter::Measure(TMindMapNode& topic, int level) {
  m_level = level;
  MeasureSubtree(
      *this, topic, level, [this](const TMindMapNode& c) { return OwnChild(c); },
      [this](TMindMapNode& t, int l) { MeasureTopic(t, l); });
  if (&topic != &Root()) return;
  SplitSides(topic, level);
  // A free-form parent reads the branch rectangle before this root is placed, where it stays:
  // give it the offset that Place will give it.
  const TLayoutDirection saved = Direction();
  TLayoutDirection d = saved;
  if ((d == ldAuto || d == ldAutoCW) && topic.Parent())
    d = topic.GetPosition().x >= topic.Parent()->GetPosition().x ? ldRight : ldLeft;
  auto& s = topic.LayoutState();
  const TFloatPoint b = s.BranchSize;
  const double w = topic.Size().x;
  if (!topic.Visible())
    s.BranchOffset = {b.x / 2, b.y / 2};
  else if (d == ldAuto || d == ldAutoCW || d == ldManual)
    s.BranchOffset = {w / 2 + m_leftW, b.y / 2};
  else if (d == ldLeft)
    s.BranchOffset = {b.x - w / 2, b.y / 2};
  else
    s.BranchOffset = {w / 2, b.y / 2};
}

void TNestedHorizontalLayouter::MeasureTopic(TMindMapNode& t, int level) {
  auto& s = t.LayoutState();
  if (!t.Visible()) {
    s.BranchSize = kHiddenBranch;
    return;
  }
  const TFloatRect r = BoundsWithContained(t);
  double colW = 0;
  double colH = 0;
  if (Expanded(t) && t.HasChildren()) {
    double widest = 0;
    double sum = 0;
    for (const TMindMapNode* child : t.Children()) {
      widest = std::max(widest, child->LayoutState().BranchSize.x);
      sum += child->LayoutState().BranchSize.y;
    }
    colW = widest + kColumnGap;
    colH = sum + SiblingGap(level) * (t.ChildCount() - 1);
  }
  const double extra = (ExpandedWithSeveralChildren(t) ? 6 : 0) + HullExtra(t);
  s.BranchSize = {r.width + colW, std::max(colH, OwnHeight(t, r, Baseline())) + extra};
}

void TNestedHorizontalLayouter::SplitSides(TMindMapNode& root, int level) {
  m_split = 0;
  m_rightW = m_rightH = m_leftW = m_leftH = 0;
  m_columnPrefix.clear();
  m_splitGap = SiblingGap(level);
  const TLayoutDirection d = Direction();
  // Only a two-sided root splits; every other direction keeps all children on one side, so that
  // the branch measured is the branch placed.
  const bool twoSided = d == ldManual || ((d == ldAuto || d == ldAutoCW) && !root.Parent());
  if (!twoSided || !root.Visible() || root.Collapsed() || !root.HasChildren()) return;
  const double gap = m_splitGap;
  FillPrefix(m_columnPrefix, root, gap, true);
  const int n = root.ChildCount();
  int firstLeft = n;
  if (d == ldManual) {
    const double x = root.GetPosition().x;
    for (int i = 0; i < n && firstLeft == n; ++i)
      if (root.Children()[static_cast<std::size_t>(i)]->GetPosition().x < x) firstLeft = i;
  }
  const TSideSplit split = SplitLine(m_columnPrefix, gap, d == ldManual, firstLeft);
  m_split = split.split;
  m_rightH = split.first;
  m_leftH = split.second;
  m_rightW = LargestBranch(root, 0, m_split, false);
  if (m_rightW > 0) m_rightW += kColumnGap;
  m_leftW = LargestBranch(root, m_split, n, false);
  if (m_leftW > 0) m_leftW += kColumnGap;
  const TFloatPoint size = root.Size();
  const double extra = (ExpandedWithSeveralChildren(root) ? 6 : 0) + HullExtra(root);
  root.LayoutState().BranchSize = {size.x + m_rightW + m_leftW,
                                   std::max({size.y, m_leftH, m_rightH}) + extra};
}

double TNestedHorizontalLayouter::ColumnHeight(int k) const { return LineLength(m_columnPrefix, k, m_splitGap); }

void TNestedHorizontalLayouter::SetRootAnchor(TMindMapNode& root) {
  const TFloatPoint loc = root.GetPosition();
  const TFloatPoint size = root.Size();
  TFloatPoint a = loc;
  if (!m_rootCentred) a.x += Sign() * (size.x / 2 - AnchorInset(root));
  if (Baseline() && root.Parent() && Underlined(root))
    a.y = loc.y + size.y / 2 + root.ParentRelation().Path().LineWidth / 2;
  root.LayoutState().Anchor = a;
  if (root.Parent()) root.ParentRelation().Path().ExtensionPoint = a;
}

void TNestedHorizontalLayouter::Place(TMindMapNode& topic, bool positioned, int level, TFloatPoint origin) {
  m_level = level;
  auto& s = topic.LayoutState();
  TLayoutDirection d = Direction();
  if (d == ldAuto || d == ldAutoCW) {
    if (s.SideFlags & (sfRight | sfLeft))
      d = IsRightSide(topic) ? ldRight : ldLeft;
    else if (topic.Parent())
      d = topic.GetPosition().x >= topic.Parent()->GetPosition().x ? ldRight : ldLeft;
    SetDirection(d);
  }
  m_right = d != ldLeft;
  SetChildFlags(m_right ? sfRight | sfBelow : sfLeft | sfBelow);
  s.SideFlags = ChildFlags();
  m_rootCentred = !topic.Parent() && !Underlined(topic);
  if (topic.Parent()) s.GrowthDirection = SideGrowth();
  if (topic.Visible() && (d == ldAuto || d == ldAutoCW || d == ldManual)) {
    PlaceTwoSided(topic, positioned, origin);
    return;
  }
  SetRootAnchor(topic);
  const TFloatPoint b = s.BranchSize;
  if (positioned) {
    PlaceNode(topic, {origin.x - Sign() * b.x / 2, origin.y}, level);
  } else {
    const double w = topic.Size().x;
    if (!topic.Visible())
      s.BranchOffset = {b.x / 2, b.y / 2};
    else
      s.BranchOffset = {m_right ? w / 2 : b.x - w / 2, b.y / 2};
    if (topic.Visible() && Expanded(topic)) {
      const TFloatPoint loc = topic.GetPosition();
      PlaceChildren(topic, {loc.x + Sign() * (w / 2 + kColumnGap), loc.y}, level);
    }
  }
  PlaceQueued();
}

void TNestedHorizontalLayouter::PlaceNode(TMindMapNode& t, TFloatPoint p, int level) {
  auto& s = t.LayoutState();
  const bool shown = t.Visible();
  const TFloatPoint b = s.BranchSize;
  double bw = b.x;
  TFloatPoint off{};
  if (shown) {
    const TFloatRect r = BoundsWithContained(t);
    const TFloatPoint c = Centre(r);
    const TFloatPoint loc = t.GetPosition();
    bw = r.width;
    off = {c.x - loc.x, c.y - loc.y};
  }
  const double sx = Sign();
  t.SetPosition({p.x + sx * bw / 2 - off.x, p.y - off.y});
  s.GrowthDirection = SideGrowth();
  if (&t == &Root())
    SetRootAnchor(t);
  else
    ConnectInColumn(t, p.x, sx, Baseline());
  if (shown && Expanded(t)) PlaceChildren(t, {p.x + sx * (bw + kColumnGap), p.y}, level);
  if (!shown)
    s.BranchOffset = {b.x / 2, b.y / 2};
  else if (m_right)
    s.BranchOffset = {bw / 2 - off.x, b.y / 2 - off.y};
  else
    s.BranchOffset = {b.x - bw / 2 - off.x, b.y / 2 - off.y};
}

void TNestedHorizontalLayouter::PlaceChildren(TMindMapNode& t, TFloatPoint o, int level) {
  const double gap = SiblingGap(level);
  double total = 0;
  for (const TMindMapNode* child : t.Children()) total += child->LayoutState().BranchSize.y + gap;
  double y = o.y - total / 2;
  for (TMindMapNode* child : t.Children()) {
    const double slot = child->LayoutState().BranchSize.y + gap;
    PlaceChild(*child, o.x, y + slot / 2, level + 1);
    y += slot;
  }
}

void TNestedHorizontalLayouter::PlaceChild(TMindMapNode& child, double x, double cy, int level) {
  auto& s = child.LayoutState();
  s.SideFlags = ChildFlags();
  s.GrowthDirection = SideGrowth();
  if (OwnChild(child)) {
    m_queue.push_back({&child, {x, cy}, level});
    return;
  }
  {
    const TNestedNodeLayouter::TNesting nesting(*this);
    Owner().GetLayouter(child).Place(child, true, level, {x + Sign() * s.BranchSize.x / 2, cy});
  }
  ConnectInColumn(child, x, Sign(), Baseline());
}

void TNestedHorizontalLayouter::PlaceQueued() {
  while (!m_queue.empty()) {
    CancelPoint();
    const TPending next = m_queue.back();
    m_queue.pop_back();
    PlaceNode(*next.topic, next.edge, next.level);
  }
}

void TNestedHorizontalLayouter::PlaceTwoSided(TMindMapNode& t, bool positioned, TFloatPoint origin) {
  auto& s = t.LayoutState();
  const TFloatPoint b = s.BranchSize;
  const TFloatPoint size = t.Size();
  if (positioned) {
    double dx = 0;
    if (m_leftW > 0)
      dx = (m_leftW - m_rightW) / 2;
    else if (m_rightW > 0)
      dx = -(b.x - size.x) / 2;
    t.SetPosition({origin.x + dx, origin.y});
  }
  s.GrowthDirection = gdTwoSided;
  SetRootAnchor(t);
  if (!t.Collapsed()) {
    const TFloatPoint loc = t.GetPosition();
    const double gap = SiblingGap(m_level);
    const auto& children = t.Children();
    const int n = t.ChildCount();
    const int split = std::clamp(m_split, 0, n);

    m_right = true;
    SetRootAnchor(t);
    SetChildFlags(sfRight | sfBelow);
    double x = loc.x + size.x / 2 + kColumnGap;
    double y = loc.y - (m_rightH + gap) / 2;
    for (int i = 0; i < split; ++i) {
      TMindMapNode& child = *children[static_cast<std::size_t>(i)];
      const double slot = child.LayoutState().BranchSize.y + gap;
      PlaceChild(child, x, y + slot / 2, m_level + 1);
      y += slot;
    }
    PlaceQueued();

    m_right = false;
    SetRootAnchor(t);
    SetChildFlags(sfLeft | sfBelow);
    // Clockwise, the left column runs upwards: the branches follow each other round the root.
    const double v = Direction() == ldAutoCW ? -1 : 1;
    x = loc.x - (size.x / 2 + kColumnGap);
    y = loc.y - v * (m_leftH + gap) / 2;
    for (int i = split; i < n; ++i) {
      TMindMapNode& child = *children[static_cast<std::size_t>(i)];
      const double slot = child.LayoutState().BranchSize.y + gap;
      PlaceChild(child, x, y + v * slot / 2, m_level + 1);
      y += v * slot;
    }
    PlaceQueued();
  }
  s.BranchOffset = {size.x / 2 + m_leftW, b.y / 2};
}

// ================================================================ vertical

double TNestedVerticalLayouter::SiblingGap(int level) { return level <= 0 ? 32 : level == 1 ? 15 : 12; }

bool TNestedVerticalLayouter::OwnChild(const TMindMapNode& child) const {
  return child.LayoutMode() == lmParent || child.LayoutMode() == Mode() || !Owner().CanNest();
}

void TNestedVerticalLayouter::Measure(TMindMapNode& topic, int level) {
  m_level = level;
  MeasureSubtree(
      *this, topic, level, [this](const TMindMapNode& c) { return OwnChild(c); },
      [this](TMindMapNode& t, int l) { MeasureTopic(t, l); });
  if (&topic != &Root()) return;
  SplitSides(topic, level);
  // As Place will leave it when the root stays where it is (a free-form parent reads it first).
  TLayoutDirection d = Direction();
  if (d == ldAuto && topic.Parent())
    d = topic.GetPosition().y >= topic.Parent()->GetPosition().y ? ldBottom : ldTop;
  auto& s = topic.LayoutState();
  const TFloatPoint b = s.BranchSize;
  const double h = topic.Size().y;
  if (!topic.Visible())
    s.BranchOffset = {b.x / 2, b.y / 2};
  else if (d == ldAuto || d == ldManual)
    s.BranchOffset = {b.x / 2, h / 2 + m_topH};
  else if (d == ldTop)
    s.BranchOffset = {b.x / 2, b.y - h / 2};
  else
    s.BranchOffset = {b.x / 2, h / 2};
}

void TNestedVerticalLayouter::MeasureTopic(TMindMapNode& t, int level) {
  auto& s = t.LayoutState();
  if (!t.Visible()) {
    s.BranchSize = kHiddenBranch;
    return;
  }
  const TFloatRect r = BoundsWithContained(t);
  double rowW = 0;
  double rowH = 0;
  if (Expanded(t) && t.HasChildren()) {
    double sum = 0;
    double tallest = 0;
    for (const TMindMapNode* child : t.Children()) {
      sum += child->LayoutState().BranchSize.x;
      tallest = std::max(tallest, child->LayoutState().BranchSize.y);
    }
    rowW = sum + SiblingGap(level) * (t.ChildCount() - 1);
    rowH = tallest + kRowGap;
  }
  const double extra = (ExpandedWithSeveralChildren(t) ? 4 : 0) + HullExtra(t);
  s.BranchSize = {std::max(r.width, rowW) + extra, OwnHeight(t, r, Baseline()) + rowH};
}

void TNestedVerticalLayouter::SplitSides(TMindMapNode& root, int level) {
  m_split = 0;
  m_topW = m_topH = m_bottomW = m_bottomH = 0;
  m_rowPrefix.clear();
  m_splitGap = SiblingGap(level);
  const TLayoutDirection d = Direction();
  // Only a two-sided root splits; every other direction keeps all children below, so that the
  // branch measured is the branch placed.
  const bool twoSided = d == ldManual || (d == ldAuto && !root.Parent());
  if (!twoSided || !root.Visible() || root.Collapsed() || !root.HasChildren()) return;
  const double gap = m_splitGap;
  FillPrefix(m_rowPrefix, root, gap, false);
  const int n = root.ChildCount();
  int firstBelow = n;
  if (d == ldManual) {
    const double y = root.GetPosition().y;
    for (int i = 0; i < n && firstBelow == n; ++i)
      if (root.Children()[static_cast<std::size_t>(i)]->GetPosition().y > y) firstBelow = i;
  }
  const TSideSplit split = SplitLine(m_rowPrefix, gap, d == ldManual, firstBelow);
  m_split = split.split;
  m_topW = split.first;
  m_bottomW = split.second;
  m_topH = LargestBranch(root, 0, m_split, true);
  if (m_topH > 0) m_topH += kRowGap;
  m_bottomH = LargestBranch(root, m_split, n, true);
  if (m_bottomH > 0) m_bottomH += kRowGap;
  const TFloatPoint size = root.Size();
  const double extra = (ExpandedWithSeveralChildren(root) ? 4 : 0) + HullExtra(root);
  root.LayoutState().BranchSize = {std::max({size.x, m_bottomW, m_topW}) + extra, size.y + m_topH + m_bottomH};
}

double TNestedVerticalLayouter::RowWidth(int k) const { return LineLength(m_rowPrefix, k, m_splitGap); }

void TNestedVerticalLayouter::SetRootAnchor(TMindMapNode& root) {
  const TFloatPoint loc = root.GetPosition();
  TFloatPoint a = loc;
  a.y += Sign() * (root.Size().y / 2 - AnchorInset(root));
  root.LayoutState().Anchor = a;
  if (root.Parent()) root.ParentRelation().Path().ExtensionPoint = a;
}

void TNestedVerticalLayouter::Place(TMindMapNode& topic, bool positioned, int level, TFloatPoint origin) {
  m_level = level;
  auto& s = topic.LayoutState();
  TLayoutDirection d = Direction();
  if (d == ldAuto) {
    if (s.SideFlags & (sfBelow | sfAbove))
      d = IsBelow(topic) ? ldBottom : ldTop;
    else if (topic.Parent())
      d = topic.GetPosition().y >= topic.Parent()->GetPosition().y ? ldBottom : ldTop;
    SetDirection(d);
  }
  m_down = d != ldTop;
  SetChildFlags(m_down ? sfRight | sfBelow : sfRight | sfAbove);
  s.SideFlags = ChildFlags();
  if (topic.Visible() && (d == ldAuto || d == ldManual)) {
    PlaceTwoSided(topic, positioned, origin);
    return;
  }
  SetRootAnchor(topic);
  const TFloatPoint b = s.BranchSize;
  if (positioned) {
    PlaceNode(topic, {origin.x, origin.y - Sign() * b.y / 2}, level);
  } else {
    const double h = topic.Size().y;
    if (!topic.Visible())
      s.BranchOffset = {b.x / 2, b.y / 2};
    else
      s.BranchOffset = {b.x / 2, m_down ? h / 2 : b.y - h / 2};
    if (topic.Visible() && Expanded(topic)) {
      const TFloatPoint loc = topic.GetPosition();
      PlaceChildren(topic, {loc.x, loc.y + Sign() * (h / 2 + kRowGap)}, level);
    }
  }
  PlaceQueued();
}

void TNestedVerticalLayouter::PlaceNode(TMindMapNode& t, TFloatPoint p, int level) {
  auto& s = t.LayoutState();
  const bool shown = t.Visible();
  const TFloatPoint b = s.BranchSize;
  double bh = b.y;
  TFloatPoint off{};
  if (shown) {
    const TFloatRect r = BoundsWithContained(t);
    const TFloatPoint c = Centre(r);
    const TFloatPoint loc = t.GetPosition();
    bh = r.height;
    off = {c.x - loc.x, c.y - loc.y};
  }
  const double sy = Sign();
  t.SetPosition({p.x - off.x, p.y + sy * bh / 2 - off.y});
  if (&t == &Root())
    SetRootAnchor(t);
  else
    ConnectInRow(t, p.y, sy, false);
  if (shown && Expanded(t)) PlaceChildren(t, {p.x, p.y + sy * (bh + kRowGap)}, level);
  if (!shown)
    s.BranchOffset = {b.x / 2, b.y / 2};
  else if (m_down)
    s.BranchOffset = {b.x / 2 - off.x, bh / 2 - off.y};
  else
    s.BranchOffset = {b.x / 2 - off.x, b.y - bh / 2 - off.y};
}

void TNestedVerticalLayouter::PlaceChildren(TMindMapNode& t, TFloatPoint o, int level) {
  const double gap = SiblingGap(level);
  double total = 0;
  for (const TMindMapNode* child : t.Children()) total += child->LayoutState().BranchSize.x + gap;
  PlaceRow(t, 0, t.Children().size(), o.x - total / 2, o.y, gap, level + 1);
}

void TNestedVerticalLayouter::PlaceRow(TMindMapNode& t, std::size_t first, std::size_t last, double left, double y,
                                       double gap, int level) {
  const double sy = Sign();
  double x = left;
  for (std::size_t i = first; i < last; ++i) {
    TMindMapNode& child = *t.Children()[i];
    auto& s = child.LayoutState();
    const double slot = s.BranchSize.x + gap;
    const double cx = x + slot / 2;
    s.SideFlags = ChildFlags();
    if (OwnChild(child)) {
      m_queue.push_back({&child, {cx, y}, level});
    } else {
      {
        const TNestedNodeLayouter::TNesting nesting(*this);
        Owner().GetLayouter(child).Place(child, true, level, {cx, y + sy * s.BranchSize.y / 2});
      }
      ConnectInRow(child, y, sy, true);
    }
    x += slot;
  }
}

void TNestedVerticalLayouter::PlaceQueued() {
  while (!m_queue.empty()) {
    CancelPoint();
    const TPending next = m_queue.back();
    m_queue.pop_back();
    PlaceNode(*next.topic, next.edge, next.level);
  }
}

void TNestedVerticalLayouter::PlaceTwoSided(TMindMapNode& t, bool positioned, TFloatPoint origin) {
  auto& s = t.LayoutState();
  const TFloatPoint b = s.BranchSize;
  const TFloatPoint size = t.Size();
  if (positioned) {
    // The branch runs m_topH above the box and m_bottomH below it; its centre lands on origin.
    t.SetPosition({origin.x, origin.y + (m_topH - m_bottomH) / 2});
  }
  SetRootAnchor(t);
  if (!t.Collapsed()) {
    const TFloatPoint loc = t.GetPosition();
    const double gap = SiblingGap(m_level);
    const std::size_t n = t.Children().size();
    const std::size_t split = std::min(static_cast<std::size_t>(std::max(m_split, 0)), n);

    m_down = false;
    SetRootAnchor(t);
    SetChildFlags(sfRight | sfAbove);
    PlaceRow(t, 0, split, loc.x - (m_topW + gap) / 2, loc.y - (size.y / 2 + kRowGap), gap, m_level + 1);
    PlaceQueued();

    m_down = true;
    SetRootAnchor(t);
    SetChildFlags(sfLeft | sfBelow);
    PlaceRow(t, split, n, loc.x - (m_bottomW + gap) / 2, loc.y + size.y / 2 + kRowGap, gap, m_level + 1);
    PlaceQueued();
  }
  s.BranchOffset = {b.x / 2, size.y / 2 + m_topH};
}

}  // namespace mv
