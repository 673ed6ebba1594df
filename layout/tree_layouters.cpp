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

// The two connections with the signature of TTreeAxis::connect.
void ConnectColumnChild(TMindMapNode& c, double x, double sx, bool /*ownLayout*/, bool baseline) {
  ConnectInColumn(c, x, sx, baseline);
}
void ConnectRowChild(TMindMapNode& c, double y, double sy, bool ownLayout, bool /*baseline*/) {
  ConnectInRow(c, y, sy, ownLayout);
}

// The first edge of a line of children beyond a box of half size `half` at `loc` (along).
double Beyond(double loc, double half, double gap, double sign) {
  return sign > 0 ? loc + half + gap : loc - (half + gap);
}

}  // namespace
// ================================================================ the axes

const TTreeAxis kHorizontalTreeAxis{
    .alongY = false,
    .parentGap = 50,
    .siblingGaps = {26, 9, 6},
    .severalChildrenExtra = 6,
    .forward = ldRight,
    .backward = ldLeft,
    .clockwise = true,
    .firstSide = 1,
    .forwardFlags = sfRight | sfBelow,
    .backwardFlags = sfLeft | sfBelow,
    .firstSideFlags = sfRight | sfBelow,
    .secondSideFlags = sfLeft | sfBelow,
    .setsGrowthDirection = true,
    .centredRootLines = true,
    .rootLinesOnUnderline = true,
    .connect = ConnectColumnChild,
};

const TTreeAxis kVerticalTreeAxis{
    .alongY = true,
    .parentGap = 60,
    .siblingGaps = {32, 15, 12},
    .severalChildrenExtra = 4,
    .forward = ldBottom,
    .backward = ldTop,
    .clockwise = false,
    .firstSide = -1,
    .forwardFlags = sfRight | sfBelow,
    .backwardFlags = sfRight | sfAbove,
    .firstSideFlags = sfRight | sfAbove,
    .secondSideFlags = sfLeft | sfBelow,
    .setsGrowthDirection = false,
    .centredRootLines = false,
    .rootLinesOnUnderline = false,
    .connect = ConnectRowChild,
};

// ================================================================ the tree layouter

bool TNestedTreeLayouter::OwnChild(const TMindMapNode& child) const {
  return child.LayoutMode() == lmParent || child.LayoutMode() == Mode() || !Owner().CanNest();
}

std::uint8_t TNestedTreeLayouter::SideGrowth() const { return m_forward ? gdRight : gdLeft; }

void TNestedTreeLayouter::Measure(TMindMapNode& topic, int level) {
  const TTreeAxis& ax = m_axis;
  m_level = level;
  MeasureSubtree(
      *this, topic, level, [this](const TMindMapNode& c) { return OwnChild(c); },
      [this](TMindMapNode& t, int l) { MeasureTopic(t, l); });
  if (&topic != &Root()) return;
  SplitSides(topic, level);
  // A free-form parent reads the branch rectangle before this root is placed, where it stays:
  // give it the offset that Place will give it.
  TLayoutDirection d = Direction();
  if (ax.IsAuto(d) && topic.Parent())
    d = ax.Along(topic.GetPosition()) >= ax.Along(topic.Parent()->GetPosition()) ? ax.forward : ax.backward;
  auto& s = topic.LayoutState();
  const TFloatPoint b = s.BranchSize;
  const double own = ax.Along(topic.Size());
  if (!topic.Visible())
    s.BranchOffset = {b.x / 2, b.y / 2};
  else if (ax.IsAuto(d) || d == ldManual)
    s.BranchOffset = ax.Point(own / 2 + BackwardDepth(), ax.Across(b) / 2);
  else if (d == ax.backward)
    s.BranchOffset = ax.Point(ax.Along(b) - own / 2, ax.Across(b) / 2);
  else
    s.BranchOffset = ax.Point(own / 2, ax.Across(b) / 2);
}

void TNestedTreeLayouter::MeasureTopic(TMindMapNode& t, int level) {
  const TTreeAxis& ax = m_axis;
  auto& s = t.LayoutState();
  if (!t.Visible()) {
    s.BranchSize = kHiddenBranch;
    return;
  }
  const TFloatRect r = BoundsWithContained(t);
  double lineAlong = 0;
  double lineAcross = 0;
  if (Expanded(t) && t.HasChildren()) {
    double deepest = 0;
    double sum = 0;
    for (const TMindMapNode* child : t.Children()) {
      const TFloatPoint b = child->LayoutState().BranchSize;
      deepest = std::max(deepest, ax.Along(b));
      sum += ax.Across(b);
    }
    lineAlong = deepest + ax.parentGap;
    lineAcross = sum + ax.SiblingGap(level) * (t.ChildCount() - 1);
  }
  const double extra = (ExpandedWithSeveralChildren(t) ? ax.severalChildrenExtra : 0) + HullExtra(t);
  // The underline of a topic lies below its box whichever way the tree grows.
  const TFloatPoint own{r.width, OwnHeight(t, r, Baseline())};
  s.BranchSize = ax.Point(ax.Along(own) + lineAlong, std::max(lineAcross, ax.Across(own)) + extra);
}

void TNestedTreeLayouter::SplitSides(TMindMapNode& root, int level) {
  const TTreeAxis& ax = m_axis;
  m_split = 0;
  m_firstLine = m_firstDepth = m_secondLine = m_secondDepth = 0;
  m_linePrefix.clear();
  m_splitGap = ax.SiblingGap(level);
  const TLayoutDirection d = Direction();
  // Only a two-sided root splits; every other direction keeps all children on one side, so that
  // the branch measured is the branch placed.
  const bool twoSided = d == ldManual || (ax.IsAuto(d) && !root.Parent());
  if (!twoSided || !root.Visible() || root.Collapsed() || !root.HasChildren()) return;
  const double gap = m_splitGap;
  FillPrefix(m_linePrefix, root, gap, !ax.alongY);
  const int n = root.ChildCount();
  int firstOnSecond = n;
  if (d == ldManual) {
    // The first child on the far side of the root from the first side starts the second side.
    const double at = ax.Along(root.GetPosition());
    for (int i = 0; i < n && firstOnSecond == n; ++i) {
      const double c = ax.Along(root.Children()[static_cast<std::size_t>(i)]->GetPosition());
      if (ax.firstSide > 0 ? c < at : c > at) firstOnSecond = i;
    }
  }
  const TSideSplit split = SplitLine(m_linePrefix, gap, d == ldManual, firstOnSecond);
  m_split = split.split;
  m_firstLine = split.first;
  m_secondLine = split.second;
  m_firstDepth = LargestBranch(root, 0, m_split, ax.alongY);
  if (m_firstDepth > 0) m_firstDepth += ax.parentGap;
  m_secondDepth = LargestBranch(root, m_split, n, ax.alongY);
  if (m_secondDepth > 0) m_secondDepth += ax.parentGap;
  const TFloatPoint size = root.Size();
  const double extra = (ExpandedWithSeveralChildren(root) ? ax.severalChildrenExtra : 0) + HullExtra(root);
  root.LayoutState().BranchSize = ax.Point(ax.Along(size) + m_firstDepth + m_secondDepth,
                                           std::max({ax.Across(size), m_secondLine, m_firstLine}) + extra);
}

void TNestedTreeLayouter::SetRootAnchor(TMindMapNode& root) {
  const TTreeAxis& ax = m_axis;
  const TFloatPoint loc = root.GetPosition();
  const TFloatPoint size = root.Size();
  TFloatPoint a = loc;
  if (!m_rootCentred) {
    const double along = ax.Along(loc) + Sign() * (ax.Along(size) / 2 - AnchorInset(root));
    a = ax.Point(along, ax.Across(loc));
  }
  if (ax.rootLinesOnUnderline && Baseline() && root.Parent() && Underlined(root))
    a.y = loc.y + size.y / 2 + root.ParentRelation().Path().LineWidth / 2;
  root.LayoutState().Anchor = a;
  if (root.Parent()) root.ParentRelation().Path().ExtensionPoint = a;
}

void TNestedTreeLayouter::Place(TMindMapNode& topic, bool positioned, int level, TFloatPoint origin) {
  const TTreeAxis& ax = m_axis;
  m_level = level;
  auto& s = topic.LayoutState();
  TLayoutDirection d = Direction();
  if (ax.IsAuto(d)) {
    const std::uint8_t sideBits = ax.alongY ? sfBelow | sfAbove : sfRight | sfLeft;
    if (s.SideFlags & sideBits)
      d = (ax.alongY ? IsBelow(topic) : IsRightSide(topic)) ? ax.forward : ax.backward;
    else if (topic.Parent())
      d = ax.Along(topic.GetPosition()) >= ax.Along(topic.Parent()->GetPosition()) ? ax.forward : ax.backward;
    SetDirection(d);
  }
  m_forward = d != ax.backward;
  SetChildFlags(m_forward ? ax.forwardFlags : ax.backwardFlags);
  s.SideFlags = ChildFlags();
  m_rootCentred = ax.centredRootLines && !topic.Parent() && !Underlined(topic);
  if (ax.setsGrowthDirection && topic.Parent()) s.GrowthDirection = SideGrowth();
  if (topic.Visible() && (ax.IsAuto(d) || d == ldManual)) {
    PlaceTwoSided(topic, positioned, origin);
    return;
  }
  SetRootAnchor(topic);
  const TFloatPoint b = s.BranchSize;
  if (positioned) {
    PlaceNode(topic, ax.Point(ax.Along(origin) - Sign() * ax.Along(b) / 2, ax.Across(origin)), level);
  } else {
    const double own = ax.Along(topic.Size());
    if (!topic.Visible())
      s.BranchOffset = {b.x / 2, b.y / 2};
    else
      s.BranchOffset = ax.Point(m_forward ? own / 2 : ax.Along(b) - own / 2, ax.Across(b) / 2);
    if (topic.Visible() && Expanded(topic)) {
      const TFloatPoint loc = topic.GetPosition();
      PlaceChildren(topic, ax.Point(ax.Along(loc) + Sign() * (own / 2 + ax.parentGap), ax.Across(loc)), level);
    }
  }
  PlaceQueued();
}

void TNestedTreeLayouter::PlaceNode(TMindMapNode& t, TFloatPoint p, int level) {
  const TTreeAxis& ax = m_axis;
  auto& s = t.LayoutState();
  const bool shown = t.Visible();
  const TFloatPoint b = s.BranchSize;
  double box = ax.Along(b);
  TFloatPoint off{};
  if (shown) {
    const TFloatRect r = BoundsWithContained(t);
    const TFloatPoint c = Centre(r);
    const TFloatPoint loc = t.GetPosition();
    box = ax.Along({r.width, r.height});
    off = {c.x - loc.x, c.y - loc.y};
  }
  const double sign = Sign();
  t.SetPosition(ax.Point(ax.Along(p) + sign * box / 2 - ax.Along(off), ax.Across(p) - ax.Across(off)));
  if (ax.setsGrowthDirection) s.GrowthDirection = SideGrowth();
  if (&t == &Root())
    SetRootAnchor(t);
  else
    ax.connect(t, ax.Along(p), sign, false, Baseline());
  if (shown && Expanded(t)) PlaceChildren(t, ax.Point(ax.Along(p) + sign * (box + ax.parentGap), ax.Across(p)), level);
  if (!shown)
    s.BranchOffset = {b.x / 2, b.y / 2};
  else
    s.BranchOffset = ax.Point((m_forward ? box / 2 : ax.Along(b) - box / 2) - ax.Along(off),
                              ax.Across(b) / 2 - ax.Across(off));
}

void TNestedTreeLayouter::PlaceChildren(TMindMapNode& t, TFloatPoint o, int level) {
  const double gap = m_axis.SiblingGap(level);
  double total = 0;
  for (const TMindMapNode* child : t.Children()) total += m_axis.Across(child->LayoutState().BranchSize) + gap;
  PlaceLine(t, 0, t.Children().size(), m_axis.Across(o) - total / 2, 1, m_axis.Along(o), gap, level + 1);
}

void TNestedTreeLayouter::PlaceLine(TMindMapNode& t, std::size_t first, std::size_t last, double start, double v,
                                    double edge, double gap, int level) {
  double at = start;
  for (std::size_t i = first; i < last; ++i) {
    TMindMapNode& child = *t.Children()[i];
    const double slot = m_axis.Across(child.LayoutState().BranchSize) + gap;
    PlaceChild(child, edge, at + v * slot / 2, level);
    at += v * slot;
  }
}

void TNestedTreeLayouter::PlaceChild(TMindMapNode& child, double edge, double centre, int level) {
  const TTreeAxis& ax = m_axis;
  auto& s = child.LayoutState();
  s.SideFlags = ChildFlags();
  if (ax.setsGrowthDirection) s.GrowthDirection = SideGrowth();
  if (OwnChild(child)) {
    m_queue.push_back({&child, ax.Point(edge, centre), level});
    return;
  }
  {
    const TNestedNodeLayouter::TNesting nesting(*this);
    Owner().GetLayouter(child).Place(child, true, level, ax.Point(edge + Sign() * ax.Along(s.BranchSize) / 2, centre));
  }
  ax.connect(child, edge, Sign(), true, Baseline());
}

void TNestedTreeLayouter::PlaceQueued() {
  while (!m_queue.empty()) {
    CancelPoint();
    const TPending next = m_queue.back();
    m_queue.pop_back();
    PlaceNode(*next.topic, next.edge, next.level);
  }
}

void TNestedTreeLayouter::PlaceTwoSided(TMindMapNode& t, bool positioned, TFloatPoint origin) {
  const TTreeAxis& ax = m_axis;
  auto& s = t.LayoutState();
  const TFloatPoint b = s.BranchSize;
  const TFloatPoint size = t.Size();
  if (positioned) {
    // The branch runs firstDepth beyond the box on the first side and secondDepth on the other;
    // its centre lands on origin.
    const double along = ax.Along(origin) + ax.firstSide * (m_secondDepth - m_firstDepth) / 2;
    t.SetPosition(ax.Point(along, ax.Across(origin)));
  }
  if (ax.setsGrowthDirection) s.GrowthDirection = gdTwoSided;
  SetRootAnchor(t);
  if (!t.Collapsed()) {
    const TFloatPoint loc = t.GetPosition();
    const double half = ax.Along(size) / 2;
    const double gap = ax.SiblingGap(m_level);
    const std::size_t n = t.Children().size();
    const std::size_t split = std::min(static_cast<std::size_t>(std::max(m_split, 0)), n);

    m_forward = ax.firstSide > 0;
    SetRootAnchor(t);
    SetChildFlags(ax.firstSideFlags);
    PlaceLine(t, 0, split, ax.Across(loc) - (m_firstLine + gap) / 2, 1, Beyond(ax.Along(loc), half, ax.parentGap, Sign()),
              gap, m_level + 1);
    PlaceQueued();

    m_forward = !m_forward;
    SetRootAnchor(t);
    SetChildFlags(ax.secondSideFlags);
    // Clockwise, the second line runs backwards: the branches follow each other round the root.
    const double v = ax.clockwise && Direction() == ldAutoCW ? -1 : 1;
    PlaceLine(t, split, n, ax.Across(loc) - v * (m_secondLine + gap) / 2, v,
              Beyond(ax.Along(loc), half, ax.parentGap, Sign()), gap, m_level + 1);
    PlaceQueued();
  }
  s.BranchOffset = ax.Point(ax.Along(size) / 2 + BackwardDepth(), ax.Across(b) / 2);
}

}  // namespace mv
