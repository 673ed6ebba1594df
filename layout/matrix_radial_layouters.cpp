#include "layout/matrix_radial_layouters.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/cancel_token.h"
#include "base/rounding.h"
#include "layout/relation_paths.h"
#include "layout/topic_measurement.h"
#include "model/mind_map.h"
#include "styles/elements/node_style.h"

namespace mv {

namespace {

// The size a pass starts from: the natural size with the style minimums. A topic that was never
// measured has only the size it was made with.
TFloatPoint StartSize(const TMindMapNode& topic) {
  const auto& s = topic.LayoutState();
  return s.Shape == 255 ? topic.Size() : s.MinimizedSize;
}

void SetCellSize(TMindMapNode& topic, TFloatPoint size) {
  if (topic.Size() == size) return;
  topic.SetSize(size);
  // Nested free texts take the width of the box.
  if (topic.LayoutState().NestedSize.y > 0) PlaceNestedTexts(topic);
}

// Auto branch order settled as lists do: by the side flags, else by the side of the parent.
TBranchOrder SettleBranchOrder(const TMindMapNode& root, TBranchOrder order) {
  if (order != boAuto) return order;
  const std::uint8_t f = root.LayoutState().SideFlags;
  if (f & (sfRight | sfLeft)) return IsRightSide(root) ? boLeftToRight : boRightToLeft;
  if (const TMindMapNode* parent = root.Parent())
    return root.GetPosition().x >= parent->GetPosition().x ? boLeftToRight : boRightToLeft;
  return boLeftToRight;
}

double Distance(TFloatPoint a, TFloatPoint b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// How much two ring neighbours must be moved apart (as a factor of their distance) so that their
// circles keep 12 units clear; 0 when they are clear already or cannot be told apart.
double SpreadFactor(TFloatPoint a, TFloatPoint b, double diameterA, double diameterB) {
  const double need = (diameterA + diameterB) / 2 + 12;
  const double distance = Distance(a, b);
  if (distance >= need || distance <= 0) return 0;
  return need / distance;
}

constexpr double kMaxWedgePad = 0.06981317007977318;  // 4 degrees

}  // namespace

// ---------------------------------------------------------------- matrix

void TNestedMatrixLayouter::Measure(TMindMapNode& topic, int /*level*/) {
  // Post-order with an explicit stack: every descendant is a cell, whatever its own mode.
  struct TFrame {
    TMindMapNode* topic;
    bool childrenDone;
  };
  std::vector<TFrame> stack{{&topic, false}};
  while (!stack.empty()) {
    CancelPoint();
    TFrame& frame = stack.back();
    TMindMapNode& t = *frame.topic;
    if (!frame.childrenDone) {
      frame.childrenDone = true;
      StartTopic(t);
      if (t.Visible() && !t.Collapsed())
        for (auto it = t.Children().rbegin(); it != t.Children().rend(); ++it)
          stack.push_back({*it, false});  // may invalidate `frame`
      continue;
    }
    stack.pop_back();
    auto& s = t.LayoutState();
    if (!t.Visible()) {
      s.BranchSize = {44, 19};
      continue;
    }
    const TFloatPoint size = StartSize(t);
    TFloatPoint cell{size.x + 12, size.y + 3};
    if (!t.Collapsed()) {
      double rows = 0;
      for (const TMindMapNode* child : t.Children()) rows += child->LayoutState().BranchSize.y;
      cell.y = std::max(cell.y, rows);
    }
    s.BranchSize = cell;
  }
  if (&topic != &Root()) return;
  if (topic.Visible()) ComputeColumns();
  // The root stays where it is unless its parent positions it: its branch is known already.
  auto& s = topic.LayoutState();
  s.BranchOffset = topic.Visible() ? TFloatPoint{s.BranchSize.x / 2, topic.Size().y / 2 + 10}
                                   : TFloatPoint{s.BranchSize.x / 2, s.BranchSize.y / 2};
}

void TNestedMatrixLayouter::ComputeColumns() {
  TMindMapNode& root = Root();
  const TFloatPoint natural = StartSize(root);
  m_totalH = natural.y + 20;
  m_totalW = 0;
  // The shown cells of the deepest column that has any.
  std::vector<TMindMapNode*> deepest;
  if (!root.Collapsed()) {
    if (root.HasChildren()) m_totalH += 5;
    m_column.assign(root.Children().begin(), root.Children().end());
    std::vector<TMindMapNode*> next;
    while (!m_column.empty()) {
      // A hidden cell keeps its place (and its small width) while its row is shown.
      auto counts = [](const TMindMapNode& t) {
        const TMindMapNode* parent = t.Parent();
        return t.Visible() || (t.Hidden() && parent && parent->Visible() && !parent->Collapsed());
      };
      double width = 0;
      bool any = false;
      for (const TMindMapNode* t : m_column)
        if (counts(*t)) {
          width = std::max(width, t->LayoutState().BranchSize.x);
          any = true;
        }
      if (!any) break;
      std::vector<TMindMapNode*> shown;
      for (TMindMapNode* t : m_column)
        if (t->Visible()) {
          t->LayoutState().BranchSize.x = width;
          shown.push_back(t);
        }
      m_totalW += width;
      if (!shown.empty()) deepest = std::move(shown);
      next.clear();
      for (const TMindMapNode* t : m_column)
        if (!t->Collapsed() && !t->Hidden()) next.insert(next.end(), t->Children().begin(), t->Children().end());
      m_column.swap(next);
    }
    m_column.clear();
    for (const TMindMapNode* child : root.Children()) m_totalH += child->LayoutState().BranchSize.y;
  }
  if (m_totalW >= natural.x) {
    // The header spans the columns.
    SetCellSize(root, {std::max(natural.x, m_totalW), natural.y});
  } else {
    // The columns span the header: the last one that shows anything takes the difference.
    const double extra = natural.x - m_totalW;
    for (TMindMapNode* t : deepest) t->LayoutState().BranchSize.x += extra;
    m_totalW = root.Size().x;
  }
  m_totalW += 20;
  root.LayoutState().BranchSize = {m_totalW, m_totalH};
}

void TNestedMatrixLayouter::Place(TMindMapNode& topic, bool positioned, int /*level*/, TFloatPoint origin) {
  auto& s = topic.LayoutState();
  const double h = topic.Size().y;
  const double w = topic.Size().x;
  if (positioned) topic.SetPosition({origin.x, origin.y + (h - s.BranchSize.y) / 2 + 10});
  SetBranchOrder(SettleBranchOrder(topic, BranchOrder()));
  m_right = BranchOrder() != boRightToLeft;
  SetChildFlags(m_right ? sfRight | sfBelow : sfLeft | sfBelow);
  const double sx = m_right ? 1 : -1;
  const TFloatPoint loc = topic.GetPosition();
  s.GrowthDirection = gdTwoSided;
  s.BranchOffset = topic.Visible() ? TFloatPoint{s.BranchSize.x / 2, h / 2 + 10}
                                   : TFloatPoint{s.BranchSize.x / 2, s.BranchSize.y / 2};
  s.Anchor = loc;
  if (!topic.HasChildren() || !topic.Visible() || topic.Collapsed()) return;
  const double x0 = loc.x - sx * w / 2;
  double y = loc.y + h / 2 + 5;
  for (TMindMapNode* child : topic.Children()) {
    child->LayoutState().SideFlags = ChildFlags();
    PlaceCell(*child, {x0, y});
    y += child->LayoutState().BranchSize.y;
  }
}

void TNestedMatrixLayouter::PlaceCell(TMindMapNode& topic, TFloatPoint p) {
  struct TFrame {
    TMindMapNode* topic;
    TFloatPoint p;
  };
  const double sx = m_right ? 1 : -1;
  std::vector<TFrame> stack{{&topic, p}};
  std::vector<TFrame> row;
  while (!stack.empty()) {
    CancelPoint();
    const TFrame frame = stack.back();
    stack.pop_back();
    TMindMapNode& t = *frame.topic;
    auto& s = t.LayoutState();
    s.GrowthDirection = m_right ? gdRight : gdLeft;
    const TFloatPoint natural = StartSize(t);
    double cx = 0;
    double rowHeight = 0;
    if (t.Hidden()) {
      SetCellSize(t, natural);
      cx = frame.p.x + sx * s.BranchSize.x / 2;
      rowHeight = s.BranchSize.y;
    } else {
      SetCellSize(t, {std::max(natural.x, s.BranchSize.x), std::max(natural.y, s.BranchSize.y)});
      cx = frame.p.x + sx * t.Size().x / 2;
      rowHeight = t.Size().y;
    }
    const TFloatPoint loc{cx, frame.p.y + rowHeight / 2};
    t.SetPosition(loc);
    s.BranchOffset = {t.Size().x / 2, t.Size().y / 2};
    s.Anchor = loc;
    // The table's grid shows the structure: the line to the parent is an invisible point.
    TMindMapRelation& relation = t.ParentRelation();
    relation.ClearCustomPoint();
    TRelationPath& path = relation.Path();
    path.Reset(false);
    path.SideCode = pcNone;
    path.SetStraight(loc, loc);
    if (!t.Visible() || t.Collapsed()) continue;
    const double x = frame.p.x + sx * t.Size().x;
    double y = frame.p.y;
    row.clear();
    for (TMindMapNode* child : t.Children()) {
      child->LayoutState().SideFlags = ChildFlags();
      row.push_back({child, {x, y}});
      y += child->LayoutState().BranchSize.y;
    }
    stack.insert(stack.end(), row.rbegin(), row.rend());
  }
}

// ---------------------------------------------------------------- radial

void TNestedRadialLayouter::Measure(TMindMapNode& topic, int /*level*/) {
  StartTopic(topic);
  Arrange();
}

void TNestedRadialLayouter::Place(TMindMapNode& topic, bool /*positioned*/, int /*level*/, TFloatPoint /*origin*/) {
  // A radial root is always placed where it is.
  auto& s = topic.LayoutState();
  s.SideFlags = 0;
  s.Anchor = topic.GetPosition();
  if (!m_arranged) Arrange();
  m_arranged = false;
  if (m_members.empty()) return;
  // Should the root have moved since it was measured, its rings move with it.
  const TFloatPoint loc = topic.GetPosition();
  const TFloatPoint delta{loc.x - m_centre.x, loc.y - m_centre.y};
  for (std::size_t i = 1; i < m_members.size(); ++i) {
    TMindMapNode& t = *m_members[i].topic;
    t.SetPosition({m_members[i].at.x + delta.x, m_members[i].at.y + delta.y});
    t.LayoutState().SideFlags = 0;
  }
  ConnectCentered(Owner(), topic, true);
}

void TNestedRadialLayouter::Arrange() {
  TMindMapNode& root = Root();
  auto& s = root.LayoutState();
  m_arranged = true;
  m_members.clear();
  m_rings.assign(1, 0);
  m_centre = root.GetPosition();
  s.BranchSize = root.Size();
  s.BranchOffset = {root.Size().x / 2, root.Size().y / 2};
  if (root.Collapsed() || root.Hidden()) return;
  RadialMeasure();
  // The half circle facing away from the parent, or the full circle from the top.
  const double pi = std::numbers::pi;
  double start = -pi / 2;
  double end = 3 * pi / 2;
  if (root.Parent() || root.Children().size() < 2) {
    double beta = 0;
    if (const TMindMapNode* parent = root.Parent()) {
      const TFloatPoint a = parent->GetPosition();
      beta = std::atan2(m_centre.y - a.y, m_centre.x - a.x);
    }
    start = beta - pi / 2;
    end = beta + pi / 2;
  }
  m_members.front().start = start;
  m_members.front().end = end;
  if (BranchOrder() == boCompact) {
    PlaceCompact();
  } else {
    RingRadii();
    PlaceWedge();
    SpreadRings();
  }
  SetBranches();
}

TNestedRadialLayouter::TMember TNestedRadialLayouter::Member(TMindMapNode& topic, int depth) {
  TMember m;
  m.topic = &topic;
  m.depth = depth;
  return m;
}

void TNestedRadialLayouter::RadialMeasure() {
  // Breadth first, so that each topic's children are consecutive and each ring is one run.
  TMindMapNode& root = Root();
  m_members.push_back(Member(root, 0));
  for (std::size_t i = 0; i < m_members.size(); ++i) {
    TMindMapNode* t = m_members[i].topic;
    if (i > 0) StartTopic(*t);
    const std::size_t first = m_members.size();
    const int depth = m_members[i].depth + 1;
    if (!t->Hidden() && !t->Collapsed())
      for (TMindMapNode* child : t->Children()) m_members.push_back(Member(*child, depth));
    m_members[i].firstChild = first;
    m_members[i].childCount = m_members.size() - first;
  }
  for (std::size_t i = m_members.size(); i-- > 0;) {
    TMember& m = m_members[i];
    if (m.topic->Hidden()) {
      m.weight = m.diameter = 24;
      continue;
    }
    const TFloatPoint size = m.topic->Size();
    const TNodeBorderStyle shape = m.topic->Style().BorderStyle();
    m.diameter = shape == sbsEllipse || shape == sbsCircle || shape == sbsDiamond ? std::max(size.x, size.y)
                                                                                  : std::hypot(size.x, size.y);
    double sum = 0;
    for (std::size_t c = m.firstChild; c < m.firstChild + m.childCount; ++c) sum += m_members[c].weight;
    m.weight = std::max(sum, m.diameter);
  }
  if (Direction() == ldEqualAngles) {
    const TMember& root0 = m_members.front();
    for (std::size_t c = root0.firstChild; c < root0.firstChild + root0.childCount; ++c) m_members[c].weight = 1;
  }
}

void TNestedRadialLayouter::RingRadii() {
  // Each topic asks for room between its own ring and its children's: half its diameter, half
  // the largest child's, and the ring gap.
  for (const TMember& m : m_members) {
    double largest = 0;
    for (std::size_t c = m.firstChild; c < m.firstChild + m.childCount; ++c)
      largest = std::max(largest, m_members[c].diameter);
    const double a = m.topic->Hidden() ? 12 : (largest + m.diameter) / 2 + 24;
    const auto k = static_cast<std::size_t>(m.depth) + 1;
    if (m_rings.size() <= k) m_rings.resize(k + 1, 0);
    m_rings[k] = std::max(m_rings[k], RoundHalfEven(a));
  }
  for (std::size_t k = 1; k < m_rings.size(); ++k) m_rings[k] += m_rings[k - 1];
}

void TNestedRadialLayouter::PlaceWedge() {
  // Parents come before their children, so one pass hands every wedge down.
  for (const TMember& m : m_members) {
    if (m.childCount == 0) continue;
    double total = 0;
    for (std::size_t c = m.firstChild; c < m.firstChild + m.childCount; ++c) total += m_members[c].weight;
    total = std::max(total, 1.0);
    double pad = 0;
    const TMindMapNode* parent = m.topic->Parent();
    if (m.depth > 0 && parent && parent->Children().size() >= 2) pad = std::min(0.05 * (m.end - m.start), kMaxWedgePad);
    const double span = m.end - m.start - 2 * pad;
    double at = m.start + pad;
    for (std::size_t c = m.firstChild; c < m.firstChild + m.childCount; ++c) {
      TMember& child = m_members[c];
      child.start = at;
      at += span * child.weight / total;
      child.end = at;
    }
  }
}

void TNestedRadialLayouter::SpreadRings() {
  // Growing a ring and every ring outside it by the same amount moves no topic to another angle:
  // the wedges depend on the weights alone. So each ring is checked once, at its radius after the
  // inner rings have grown, and all topics are placed once at the end; this gives the same rings
  // as placing every wedge again after each growth, in one round per ring.
  // A ring grows with every ring inside it: the growth so far is carried outwards as one sum,
  // which keeps the rounds linear in the number of rings.
  double grown = 0;
  std::size_t begin = 1;
  for (std::size_t p = 1; p < m_rings.size(); ++p) {
    m_rings[p] += grown;
    if (begin >= m_members.size()) continue;
    std::size_t end = begin;
    while (end < m_members.size() && m_members[end].depth == static_cast<int>(p)) ++end;
    const double radius = m_rings[p];
    double q = 0;
    for (std::size_t i = begin; i + 1 < end; ++i)
      q = std::max(q, SpreadFactor(OnRing(m_members[i], radius), OnRing(m_members[i + 1], radius),
                                   m_members[i].diameter, m_members[i + 1].diameter));
    if (p == 1 && end - begin >= 2)
      q = std::max(q, SpreadFactor(OnRing(m_members[end - 1], radius), OnRing(m_members[begin], radius),
                                   m_members[end - 1].diameter, m_members[begin].diameter));
    if (q > kSpreadTolerance) {
      const double grow = RoundHalfEven(m_rings[p] * (q - 1));
      m_rings[p] += grow;
      grown += grow;
    }
    begin = end;
  }
}

void TNestedRadialLayouter::PlaceCompact() {
  // Each branch gets its own ring: a topic's children lie at a radius worked out from the room
  // they need, measured from the (rounded) radius the topic itself lies on.
  for (std::size_t i = 0; i < m_members.size(); ++i) {
    TMember& m = m_members[i];
    if (m.childCount == 0) continue;
    const int d = m.depth + 1;
    const double own = i == 0 ? 0 : RoundHalfEven(m_members[i].radius);
    double needed = 0;
    double total = 0;
    double largest = 0;
    for (std::size_t c = m.firstChild; c < m.firstChild + m.childCount; ++c) {
      needed += m_members[c].diameter + 12;
      total += m_members[c].weight;
      largest = std::max(largest, m_members[c].diameter);
    }
    total = std::max(total, 1.0);
    double rho = own + (m.diameter + largest) / 2 + 24;
    const double arc = std::abs(m.end - m.start);
    if (arc > 0) rho = std::max(rho, needed / arc);
    const double pad = d >= 2 && m.childCount >= 2 ? std::min(0.05 * (m.end - m.start), kMaxWedgePad) : 0;
    const double span = m.end - m.start - 2 * pad;
    double at = m.start + pad;
    for (std::size_t c = m.firstChild; c < m.firstChild + m.childCount; ++c) {
      TMember& child = m_members[c];
      child.start = at;
      at += span * child.weight / total;
      child.end = at;
    }
    const std::size_t last = m.firstChild + m.childCount - 1;
    double q = 0;
    for (std::size_t c = m.firstChild; c < last; ++c)
      q = std::max(q, SpreadFactor(OnRing(m_members[c], rho), OnRing(m_members[c + 1], rho), m_members[c].diameter,
                                   m_members[c + 1].diameter));
    if (d == 1 && m.childCount > 2)
      q = std::max(q, SpreadFactor(OnRing(m_members[last], rho), OnRing(m_members[m.firstChild], rho),
                                   m_members[last].diameter, m_members[m.firstChild].diameter));
    if (q > kSpreadTolerance) rho *= q;
    const auto k = static_cast<std::size_t>(d);
    if (m_rings.size() <= k) m_rings.resize(k + 1, 0);
    m_rings[k] = RoundHalfEven(rho);
    for (std::size_t c = m.firstChild; c <= last; ++c) m_members[c].radius = rho;
  }
}

TFloatPoint TNestedRadialLayouter::OnRing(const TMember& m, double radius) const {
  const double angle = (m.start + m.end) / 2;
  return {m_centre.x + radius * std::cos(angle), m_centre.y + radius * std::sin(angle)};
}

void TNestedRadialLayouter::SetBranches() {
  const bool compact = BranchOrder() == boCompact;
  m_members.front().at = m_centre;
  for (std::size_t i = 1; i < m_members.size(); ++i) {
    TMember& m = m_members[i];
    m.at = OnRing(m, compact ? m.radius : m_rings[static_cast<std::size_t>(m.depth)]);
  }
  // Children come after their parents: one backward pass unites every subtree. A hidden member
  // takes the square it was given on its ring.
  std::vector<TFloatRect> rects(m_members.size());
  for (std::size_t i = m_members.size(); i-- > 0;) {
    const TMember& m = m_members[i];
    const TFloatPoint size = m.topic->Hidden() ? TFloatPoint{24, 24} : m.topic->Size();
    TFloatRect r{m.at.x - size.x / 2, m.at.y - size.y / 2, size.x, size.y};
    for (std::size_t c = m.firstChild; c < m.firstChild + m.childCount; ++c) r = UnionRect(r, rects[c]);
    rects[i] = r;
    auto& s = m.topic->LayoutState();
    s.BranchSize = {r.width, r.height};
    s.BranchOffset = {m.at.x - r.left, m.at.y - r.top};
  }
}

}  // namespace mv
