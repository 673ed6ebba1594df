/*
 * Lays out indented branches: an outline list, a chart whose root's children sit in a row with
 * lists below them, and a time line whose children hang above and below an axis. Each layouter's
 * Measure runs first and fills every topic's BranchSize bottom-up; Place then reads those sizes to
 * set positions, BranchOffset, Anchor, sides and connectors top-down, so Place is only meaningful
 * after Measure on the same branch (the time line also keeps m_positions and m_upH from Measure).
 * Measuring and placing list items both use explicit stacks instead of recursion. Sx and Sy are +1
 * or -1 and mirror every sum, so one formula serves all four growth directions.
 */
#include "layout/list_layouters.h"

#include <algorithm>
#include <cmath>

#include "base/cancel_token.h"
#include "model/mind_map.h"
#include "styles/elements/node_style.h"

namespace mv {

namespace {

TFloatPoint Centre(const TFloatRect& r) {
  return {r.left + r.width / 2, r.top + r.height / 2};
}

// The box a placed topic takes in its column: a topic that is not shown stands for its small
// branch rectangle, centred on its location.
struct TItemBox {
  TFloatRect r;
  // Offset from the topic's location to the box centre; zero for a topic that is not shown, whose
  // box is centred on its location.
  TFloatPoint off;
};

// Example: a shown topic at (100, 50) whose box with contained elements is {80, 40, 60, 20} has
// its box centre at (110, 50), so off is (10, 0).
TItemBox ItemBox(const TMindMapNode& topic, TFloatRect withContained) {
  if (!topic.Visible()) {
    const auto& s = topic.LayoutState();
    const TFloatPoint loc = topic.GetPosition();
    return {{loc.x - s.BranchSize.x / 2, loc.y - s.BranchSize.y / 2, s.BranchSize.x, s.BranchSize.y}, {0, 0}};
  }
  const TFloatPoint loc = topic.GetPosition();
  const TFloatPoint c = Centre(withContained);
  return {withContained, {c.x - loc.x, c.y - loc.y}};
}

void SetHiddenBranch(TMindMapNode& topic, double w, double h) {
  auto& s = topic.LayoutState();
  s.BranchSize = {w, h};
  // The offset is half the size, so the topic's location sits at the middle of its hidden branch.
  s.BranchOffset = {w / 2, h / 2};
}

}  // namespace

// ---------------------------------------------------------------- shared list machinery

TFloatRect TNestedBaseListLayouter::BoxWithContained(const TMindMapNode& topic) {
  return topic.UnionWithAttached(topic.GetBounds());
}

bool TNestedBaseListLayouter::HasHull(const TMindMapNode& topic) {
  return topic.Hull().has_value();
}

bool TNestedBaseListLayouter::Underlined(const TMindMapNode& topic) const {
  // Only a topic with a parent can be underlined, so a list's root never is.
  return Baseline() && topic.Parent() && topic.Style().BorderStyle() == sbsNone;
}

double TNestedBaseListLayouter::ParentLineWidth(const TMindMapNode& topic) {
  return topic.ParentRelation().Path().LineWidth;
}

void TNestedBaseListLayouter::ResolveListDirections(const TMindMapNode& root, bool settleVertical, std::uint8_t sides,
                                                    TBranchOrder& order, TLayoutDirection& direction) const {
  const TMindMapNode* parent = root.Parent();
  order = BranchOrder();
  direction = Direction();
  // An automatic order becomes left-to-right when the sides have sfRight or have neither side flag
  // and there is no parent, or when the root is not left of its parent; equal x counts as right.
  if (order == boAuto) {
    bool ltr = true;
    if (sides & (sfRight | sfLeft))
      ltr = (sides & sfRight) != 0;
    else if (parent)
      ltr = root.GetPosition().x >= parent->GetPosition().x;
    order = ltr ? boLeftToRight : boRightToLeft;
  }
  // Without settleVertical, an automatic or alternating direction is left as it is; later it
  // counts as down because only ldTop makes m_down false.
  if (settleVertical && direction == ldAuto) {
    bool below = true;
    if (sides & (sfBelow | sfAbove))
      below = (sides & sfBelow) != 0;
    else if (parent)
      below = root.GetPosition().y >= parent->GetPosition().y;
    direction = below ? ldBottom : ldTop;
  }
}

void TNestedBaseListLayouter::SettleListDirections(TMindMapNode& root, bool settleVertical) {
  TBranchOrder order;
  TLayoutDirection direction;
  ResolveListDirections(root, settleVertical, root.LayoutState().SideFlags, order, direction);
  SetBranchOrder(order);
  SetDirection(direction);
  m_right = order != boRightToLeft;
  m_down = direction != ldTop;
  const auto flags = static_cast<std::uint8_t>((m_right ? sfRight : sfLeft) | (m_down ? sfBelow : sfAbove));
  SetChildFlags(flags);
  root.LayoutState().SideFlags = flags;
}

void TNestedBaseListLayouter::PrepareUnplacedOffset(const TMindMapNode& root, bool settleVertical) {
  // A parent that leaves the root where it is (free form) reads the root's branch rectangle right
  // after measuring it, and clears the root's sides before placing it.
  TBranchOrder order;
  TLayoutDirection direction;
  // Sides of 0 make the parent's position the only deciding input. Only m_right and m_down change;
  // Place later settles them again.
  ResolveListDirections(root, settleVertical, 0, order, direction);
  m_right = order != boRightToLeft;
  m_down = direction != ldTop;
}

bool TNestedBaseListLayouter::IsOwnChild(const TMindMapNode& child) const {
  const TLayoutMode mode = child.LayoutMode();
  // A child following its parent's mode or sharing this mode is a list item here, as is every
  // child when the owner cannot nest; any other child is handed to the layouter of its own mode.
  return mode == lmParent || mode == Mode() || !Owner().CanNest();
}

void TNestedBaseListLayouter::MeasureNested(TMindMapNode& child, int level) {
  const TNestedNodeLayouter::TNesting nesting(*this);
  Owner().GetLayouter(child).Measure(child, level);
}

void TNestedBaseListLayouter::PlaceNested(TMindMapNode& child, int level, TFloatPoint origin) {
  const TNestedNodeLayouter::TNesting nesting(*this);
  Owner().GetLayouter(child).Place(child, true, level, origin);
}

void TNestedBaseListLayouter::ListMeasure(TMindMapNode& topic, int level) {
  // Post-order with an explicit stack: lists may nest a million levels deep.
  struct TFrame {
    TMindMapNode* topic;
    int level;
    bool childrenDone;
  };
  // Each frame is visited twice: the first visit queues the children, the second works out the
  // branch once every child frame above it has been popped.
  std::vector<TFrame> stack{{&topic, level, false}};
  while (!stack.empty()) {
    CancelPoint();
    TFrame& frame = stack.back();
    TMindMapNode& t = *frame.topic;
    if (!frame.childrenDone) {
      // The flag and the level are taken before any push, because push_back may reallocate and
      // leave frame dangling.
      frame.childrenDone = true;
      const int tLevel = frame.level;
      StartTopic(t);
      if (t.Visible() && !t.Collapsed()) {
        const auto& children = t.Children();
        // Pushed in reverse so the first child is popped first, which keeps StartTopic calls in
        // document order.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
          TMindMapNode& child = **it;
          if (IsOwnChild(child))
            stack.push_back({&child, tLevel + 1, false});  // may invalidate `frame`
          else
            MeasureNested(child, tLevel);
        }
      }
      continue;
    }
    stack.pop_back();
    // A topic that is not shown queues no children and gets the fixed hidden branch.
    if (!t.Visible()) {
      SetHiddenBranch(t, kHiddenWidth, kHiddenHeight);
      continue;
    }
    double colW = 0;
    double colH = 0;
    // Example: children with branches 100×20 and 80×30 give colW 100 + 30 = 130 and colH (20 + 6)
    // + (30 + 6) = 62, or 65 below the root of a plain list.
    if (!t.Collapsed() && t.HasChildren()) {
      for (const TMindMapNode* child : t.Children()) {
        const TFloatPoint b = child->LayoutState().BranchSize;
        colW = std::max(colW, b.x);
        colH += b.y + kItemGap;
      }
      colW += kIndent;
      if (&t == &Root() && Mode() == lmList) colH += kRootExtraGap;
    }
    const TFloatRect r = BoxWithContained(t);
    // A list under a free-form parent stays where it is; what its contained elements add sideways
    // is not part of its column.
    const double rw = (&t == &Root() && Mode() == lmList && Owner().HandingMode() == lmFree) ? t.Size().x : r.width;
    const double ownH = r.height + (Underlined(t) ? ParentLineWidth(t) : 0);
    // Own height (plus the parent's line width for an underline) stacked on the column, widened to
    // the column if that is wider; a hull adds height.
    t.LayoutState().BranchSize = {std::max(colW, rw), ownH + colH + (HasHull(t) ? kHullExtra : 0)};
  }
}

TNestedBaseListLayouter::TPendingItems TNestedBaseListLayouter::PlaceItem(TMindMapNode& topic, TFloatPoint p, int level,
                                                                          double trunk) {
  const double sx = Sx();
  const double sy = Sy();
  TItemBox box = ItemBox(topic, BoxWithContained(topic));
  if (topic.Visible() && Underlined(topic)) box.r.height += ParentLineWidth(topic);
  // The location is chosen so the box's near corner lands on p. Example: moving right and down, p
  // (0, 0), a box 60×20 with off (10, 0) gives location (20, 10).
  const TFloatPoint loc{p.x + sx * box.r.width / 2 - box.off.x, p.y + sy * box.r.height / 2 - box.off.y};
  topic.SetPosition(loc);
  // Runs after SetPosition, because the connector is built from the new location.
  const double itemTrunk = ConnectListItem(topic, p.x, trunk);
  auto& s = topic.LayoutState();
  // The location measured from the branch rectangle's top-left corner, whichever way the list
  // grows.
  s.BranchOffset = {(m_right ? box.r.width / 2 : s.BranchSize.x - box.r.width / 2) - box.off.x,
                    (m_down ? box.r.height / 2 : s.BranchSize.y - box.r.height / 2) - box.off.y};
  // The item's children start below its own box at the same near-edge x, and their trunk starts
  // where this item's connector ended.
  return {&topic, {p.x, p.y + sy * (box.r.height + kItemGap)}, level, itemTrunk};
}

void TNestedBaseListLayouter::PlaceChildrenOf(const TPendingItems& items, std::vector<TPendingItems>& pending) {
  TMindMapNode& t = *items.topic;
  // Leaves, hidden and collapsed topics have nothing to place.
  if (!t.HasChildren() || !t.Visible() || t.Collapsed()) return;
  const double sx = Sx();
  const double sy = Sy();
  const double cx = items.column.x + sx * kIndent;
  double cy = items.column.y;
  double trunk = items.trunk;
  // The connector of an underlined item meets the trunk at its underline; a list growing upwards
  // must leave the item above its box.
  if (&t != &Root() && Underlined(t) && !m_down) trunk -= t.Size().y;
  const std::uint8_t flags = ChildFlags();
  const std::uint8_t growth = m_right ? gdRight : gdLeft;
  for (TMindMapNode* child : t.Children()) {
    auto& s = child->LayoutState();
    // Every child, list item or not, takes the settled sides and growth direction.
    s.SideFlags = flags;
    s.GrowthDirection = growth;
    if (IsOwnChild(*child)) {
      pending.push_back(PlaceItem(*child, {cx, cy}, items.level + 1, trunk));
      // The next sibling's trunk continues from this child's connector, chaining one trunk down
      // the column.
      trunk = pending.back().trunk;
    } else {
      const TFloatPoint b = s.BranchSize;
      // A nested child is given the centre of its branch rectangle as its origin.
      PlaceNested(*child, items.level, {cx + sx * b.x / 2, cy + sy * b.y / 2});
      trunk = ConnectListItem(*child, cx, trunk);
    }
    // Advancing by branch height plus kItemGap matches how ListMeasure summed colH.
    cy += sy * (s.BranchSize.y + kItemGap);
  }
}

void TNestedBaseListLayouter::ListPlaceChildren(TMindMapNode& topic, TFloatPoint p, int level, double trunk) {
  // Each item is placed with its siblings; its own children wait on the stack, so any depth works.
  std::vector<TPendingItems> pending{{&topic, p, level, trunk}};
  while (!pending.empty()) {
    CancelPoint();
    // Copied before pop_back, since PlaceChildrenOf pushes onto the same vector.
    const TPendingItems items = pending.back();
    pending.pop_back();
    PlaceChildrenOf(items, pending);
  }
}

void TNestedBaseListLayouter::ListPlaceNode(TMindMapNode& topic, TFloatPoint p, int level, double trunk) {
  const TPendingItems items = PlaceItem(topic, p, level, trunk);
  // The item alone first, then its list starting at the column PlaceItem answered.
  ListPlaceChildren(*items.topic, items.column, items.level, items.trunk);
}

double TNestedBaseListLayouter::ConnectListItem(TMindMapNode& child, double x, double trunk) const {
  const double sx = Sx();
  TParentRelation& relation = child.ParentRelation();
  TRelationPath& path = relation.Path();
  path.Reset(true);
  // Any custom point is cleared so the connector takes the shape set below.
  relation.ClearCustomPoint();
  path.SideCode = m_right ? pcRight : pcLeft;
  // The trunk point lies kTrunkInset before the column, at the height where the previous connector
  // met the trunk.
  path.TrunkPoint = {x - sx * kTrunkInset, trunk};
  const TFloatPoint loc = child.GetPosition();
  TFloatPoint end = loc;
  if (Underlined(child)) {
    // The stub runs along the underline to the item's near end; the line goes on under the text.
    const TFloatPoint size = child.Size();
    // The end drops below the centre by half the topic height plus half the line width, onto the
    // underline; for a hidden topic only half as far.
    end.y = loc.y + (size.y + path.LineWidth) / 2;
    if (child.Hidden()) end.y = (end.y + loc.y) / 2;
    end.x -= sx * size.x / 2;
    path.Extends = true;
    path.ExtensionPoint = {end.x + sx * size.x, end.y};
  } else {
    // Without an underline the connector ends at the location.
    path.ExtensionPoint = end;
  }
  // Example: x 100 to the right, trunk 50, a child at (150, 80): trunk point (80, 50), a stub from
  // (80, 80) to (150, 80), a shared length of 30, and 80 answered.
  path.SetStraight({x - sx * kTrunkInset, end.y}, end);
  path.SharedLength = std::abs(end.y - trunk);
  child.LayoutState().Anchor = end;
  return end.y;
}

// ---------------------------------------------------------------- list

void TNestedListLayouter::Measure(TMindMapNode& topic, int level) {
  SetLevel(level);
  // Measured as a parent that keeps the root in place would read it: unsettled sides, then an
  // offset computed with positioned false.
  ListMeasure(topic, level);
  PrepareUnplacedOffset(topic, true);
  topic.LayoutState().BranchOffset = RootOffset(topic, false);
}

TFloatPoint TNestedListLayouter::RootOffset(const TMindMapNode& topic, bool positioned) const {
  const TItemBox box = ItemBox(topic, BoxWithContained(topic));
  const TFloatPoint branch = topic.LayoutState().BranchSize;
  // Left where it is, the list's column is measured from the topic's own box.
  const double rw = positioned || !topic.Visible() ? box.r.width : topic.Size().x;
  const double offX = positioned ? box.off.x : 0;
  return {(Right() ? rw / 2 : branch.x - rw / 2) - offX,
          (Down() ? box.r.height / 2 : branch.y - box.r.height / 2) - box.off.y};
}

void TNestedListLayouter::Place(TMindMapNode& topic, bool positioned, int level, TFloatPoint origin) {
  SetLevel(level);
  SettleListDirections(topic, true);
  const double sx = Sx();
  const double sy = Sy();
  auto& s = topic.LayoutState();
  const TFloatPoint branch = s.BranchSize;
  const TItemBox box = ItemBox(topic, BoxWithContained(topic));
  if (positioned) {
    // The origin is the branch centre: the box's near corner is put on the branch's near corner; a
    // hidden topic goes to the origin itself. The position is only written when it changes.
    const TFloatPoint loc = topic.Hidden() ? origin
                                           : TFloatPoint{origin.x + sx * (box.r.width - branch.x) / 2 - box.off.x,
                                                         origin.y + sy * (box.r.height - branch.y) / 2 - box.off.y};
    if (!(loc == topic.GetPosition())) topic.SetPosition(loc);
  }
  const TFloatPoint loc = topic.GetPosition();
  const double rw = positioned || !topic.Visible() ? box.r.width : topic.Size().x;
  s.BranchOffset = RootOffset(topic, positioned);
  s.Anchor = loc;
  // A root without a parent keeps its growth direction.
  if (topic.Parent()) s.GrowthDirection = Right() ? gdRight : gdLeft;
  // The column starts at the branch's near edge when positioned, otherwise at the topic's own near
  // edge, kRootGap past the box; the trunk starts at the topic's centre height.
  const TFloatPoint column{positioned ? origin.x - sx * branch.x / 2 : loc.x - sx * rw / 2,
                           loc.y + box.off.y + sy * (box.r.height / 2 + kRootGap)};
  ListPlaceChildren(topic, column, level, loc.y);
}

// ---------------------------------------------------------------- top-down

void TNestedTopDownLayouter::Measure(TMindMapNode& topic, int level) {
  SetLevel(level);
  StartTopic(topic);
  if (!topic.Visible()) {
    // Inside this class kHiddenHeight names its own 16, not the base's 22 that ListMeasure uses.
    SetHiddenBranch(topic, kHiddenWidth, kHiddenHeight);
    return;
  }
  double rowW = 0;
  double rowH = 0;
  if (!topic.Collapsed() && topic.HasChildren()) {
    for (TMindMapNode* child : topic.Children()) {
      // List-item children are measured as whole lists one level down.
      if (IsOwnChild(*child))
        ListMeasure(*child, level + 1);
      else
        MeasureNested(*child, level + 1);
      const TFloatPoint b = child->LayoutState().BranchSize;
      rowW += b.x;
      rowH = std::max(rowH, b.y);
    }
    // Example: children 100 and 80 wide make a row of 100 + 80 + 20 = 200. The ChildCount() - 1
    // gaps assume at least one child, which the test above ensures.
    rowW += kChildGap * static_cast<double>(topic.ChildCount() - 1);
    rowH += kRowGap;
  }
  const TFloatRect r = BoxWithContained(topic);
  const double ownH = r.height + (Underlined(topic) ? ParentLineWidth(topic) : 0);
  // Here a hull widens the branch, where ListMeasure makes it taller.
  topic.LayoutState().BranchSize = {std::max(rowW, r.width) + (HasHull(topic) ? kHullExtra : 0), ownH + rowH};
  PrepareUnplacedOffset(topic, true);
  topic.LayoutState().BranchOffset = RootOffset(topic);
}

TFloatPoint TNestedTopDownLayouter::RootOffset(const TMindMapNode& topic) const {
  const TItemBox box = ItemBox(topic, BoxWithContained(topic));
  const TFloatPoint branch = topic.LayoutState().BranchSize;
  // The row is centred under the root, so horizontally the offset is half the branch.
  return {branch.x / 2 - box.off.x, (Down() ? box.r.height / 2 : branch.y - box.r.height / 2) - box.off.y};
}

void TNestedTopDownLayouter::Place(TMindMapNode& topic, bool positioned, int level, TFloatPoint origin) {
  SetLevel(level);
  SettleListDirections(topic, true);
  const double sx = Sx();
  const double sy = Sy();
  auto& s = topic.LayoutState();
  const TFloatPoint branch = s.BranchSize;
  const TItemBox box = ItemBox(topic, BoxWithContained(topic));
  if (positioned) {
    // Horizontally the origin is the root's box centre; vertically the box's near edge is put on
    // the branch's near edge.
    const TFloatPoint loc{origin.x - box.off.x, origin.y + sy * (box.r.height - branch.y) / 2 - box.off.y};
    if (!(loc == topic.GetPosition())) topic.SetPosition(loc);
  }
  const TFloatPoint loc = topic.GetPosition();
  s.BranchOffset = RootOffset(topic);
  s.Anchor = loc;
  if (!topic.Visible() || topic.Collapsed() || !topic.HasChildren()) return;
  double rowW = 0;
  for (const TMindMapNode* child : topic.Children()) rowW += child->LayoutState().BranchSize.x;
  rowW += kChildGap * static_cast<double>(topic.ChildCount() - 1);
  // The row starts half its width before the box centre, using the same sum as Measure.
  double x = loc.x + box.off.x - sx * rowW / 2;
  const double y = loc.y + box.off.y + sy * (box.r.height / 2 + kRowGap);
  // The middle of the root box's edge that faces the row: where every chart connector starts.
  const TFloatPoint anchor{loc.x, y - sy * kRowGap};
  s.Anchor = anchor;
  for (TMindMapNode* child : topic.Children()) {
    auto& cs = child->LayoutState();
    cs.SideFlags = ChildFlags();
    const TFloatPoint b = cs.BranchSize;
    if (IsOwnChild(*child)) {
      // PlaceItem connects the child as a list item; ConnectChartBranch then replaces that
      // connector before the child's list is placed.
      const TPendingItems items = PlaceItem(*child, {x, y}, level + 1, loc.y);
      ConnectChartBranch(*child, anchor);
      ListPlaceChildren(*items.topic, items.column, items.level, items.trunk);
    } else {
      // A nested child is given its branch centre as its origin.
      PlaceNested(*child, level + 1, {x + sx * b.x / 2, y + sy * b.y / 2});
      ConnectChartBranch(*child, anchor);
    }
    x += sx * (b.x + kChildGap);
  }
}

void TNestedTopDownLayouter::ConnectChartBranch(TMindMapNode& child, TFloatPoint anchor) const {
  const double sy = Sy();
  TParentRelation& relation = child.ParentRelation();
  TRelationPath& path = relation.Path();
  path.Reset(false);
  relation.ClearCustomPoint();
  path.SideCode = Down() ? pcBelow : pcAbove;
  // Down from the parent's anchor, across above (or below) the row, down to the child's near edge;
  // the drop and the run across are shared with the siblings.
  path.TrunkPoint = {anchor.x, anchor.y + sy * kConnectorDrop};
  const TFloatPoint loc = child.GetPosition();
  // A shown child is reached at the middle of its near edge (top when growing down, bottom when
  // growing up); a hidden one at its location.
  const TFloatPoint end = child.Visible() ? TFloatPoint{loc.x, loc.y - sy * child.Size().y / 2} : loc;
  path.SetOrthogonal(anchor, path.TrunkPoint, {end.x, path.TrunkPoint.y}, end, false);
  // Example: anchor (0, 40), growing down, a child at (120, 110) 20 high: trunk point (0, 55), end
  // (120, 100), shared length 15 + 120 = 135.
  path.SharedLength = kConnectorDrop + std::abs(end.x - anchor.x);
  path.Extends = true;
  path.ExtensionPoint = loc;
  child.LayoutState().Anchor = end;
}

// ---------------------------------------------------------------- linear

bool TNestedLinearLayouter::ChildBelow(int index) const {
  if (Direction() == ldBottom) return true;
  if (Direction() == ldTop) return false;
  // For any other direction, odd indices hang below and even ones above, so child 0 is above.
  return index % 2 == 1;
}

void TNestedLinearLayouter::ComputePositions(const TMindMapNode& root) {
  // Each child starts kCompactGap after the branch of the previous child on its side and at least
  // kCompactGap past the middle of the previous child on the other side: the sides interleave.
  const auto& children = root.Children();
  // Child 0 starts at the axis start; no children leave the vector empty.
  m_positions.assign(children.size(), 0);
  for (std::size_t i = 1; i < children.size(); ++i) {
    const double prevW = children[i - 1]->Size().x;
    if (i == 1) {
      // Child 1's centre falls kCompactGap past child 0's centre (both by topic width), but it
      // never starts before child 0.
      m_positions[1] = std::max((prevW - children[1]->Size().x) / 2 + kCompactGap, 0.0);
    } else {
      // Example: topic widths 100, 60, 80 and a first branch 100 wide give positions 0, max(20 +
      // 40, 0) = 60 and max(100 + 40 + 0, 30 + 40 + 60) = 140.
      m_positions[i] = std::max(children[i - 2]->LayoutState().BranchSize.x + kCompactGap + m_positions[i - 2],
                                prevW / 2 + kCompactGap + m_positions[i - 1]);
    }
  }
}

void TNestedLinearLayouter::Measure(TMindMapNode& topic, int level) {
  SetLevel(level);
  // Cleared first, so a hidden, collapsed or childless topic leaves no positions from an earlier
  // pass behind.
  m_positions.clear();
  m_upH = 0;
  StartTopic(topic);
  if (!topic.Visible()) {
    SetHiddenBranch(topic, kHiddenWidth, kHiddenHeight);
    return;
  }
  double upH = 0;
  double downH = 0;
  double len = 0;
  if (!topic.Collapsed() && topic.HasChildren()) {
    const auto& children = topic.Children();
    double sumW = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
      TMindMapNode& child = *children[i];
      if (IsOwnChild(child))
        ListMeasure(child, level + 1);
      else
        MeasureNested(child, level + 1);
      const TFloatPoint b = child.LayoutState().BranchSize;
      sumW += b.x;
      double& side = ChildBelow(static_cast<int>(i)) ? downH : upH;
      side = std::max(side, b.y);
    }
    // The axis gap only counts on a side that has children.
    if (upH > 0) upH += kAxisGap;
    if (downH > 0) downH += kAxisGap;
    if (Direction() == ldAlternatingCompact) {
      ComputePositions(topic);
      // The axis reaches past the branch that ends furthest out, which need not be the last one
      // when a wide branch on one side is followed by a narrow one on the other.
      double reach = 0;
      for (std::size_t i = 0; i < children.size(); ++i)
        reach = std::max(reach, m_positions[i] + children[i]->LayoutState().BranchSize.x);
      len = reach + kChildGap;
    } else {
      // One kChildGap before each child, matching Place, which starts the first child kChildGap
      // past the root's box.
      len = sumW + kChildGap * static_cast<double>(children.size());
    }
  }
  m_upH = upH;
  const TFloatRect r = BoxWithContained(topic);
  const double h = topic.Size().y;
  topic.LayoutState().BranchSize = {r.width + len + (HasHull(topic) ? kHullExtra : 0),
                                    std::max(upH, h / 2) + std::max(downH, h / 2)};
  // false leaves the direction as it is; an alternating direction must not become up or down.
  PrepareUnplacedOffset(topic, false);
  topic.LayoutState().BranchOffset = RootOffset(topic);
}

TFloatPoint TNestedLinearLayouter::RootOffset(const TMindMapNode& topic) const {
  const TItemBox box = ItemBox(topic, BoxWithContained(topic));
  const TFloatPoint branch = topic.LayoutState().BranchSize;
  const double h = topic.Visible() ? topic.Size().y : branch.y;
  // Vertically the location sits on the axis, the height above it measured from the branch's top.
  return {(Right() ? box.r.width / 2 : branch.x - box.r.width / 2) - box.off.x, std::max(m_upH, h / 2)};
}

void TNestedLinearLayouter::Place(TMindMapNode& topic, bool positioned, int level, TFloatPoint origin) {
  SetLevel(level);
  // Only the branch order is settled: the sides of the children follow from the direction, as
  // they were measured.
  SettleListDirections(topic, false);
  const double sx = Sx();
  auto& s = topic.LayoutState();
  const TFloatPoint branch = s.BranchSize;
  const TItemBox box = ItemBox(topic, BoxWithContained(topic));
  const double h = topic.Visible() ? topic.Size().y : branch.y;
  const double above = std::max(m_upH, h / 2);
  if (positioned) {
    // The origin is the branch centre: the box's near edge goes to the branch's near edge, and the
    // axis lies `above` below the branch's top.
    const TFloatPoint loc{origin.x - sx * (branch.x - box.r.width) / 2 - box.off.x, origin.y + above - branch.y / 2};
    if (!(loc == topic.GetPosition())) topic.SetPosition(loc);
  }
  const TFloatPoint loc = topic.GetPosition();
  s.BranchOffset = RootOffset(topic);
  s.Anchor = loc;
  const auto growth = static_cast<std::uint8_t>(Right() ? gdRight : gdLeft);
  if (topic.Parent()) s.GrowthDirection = growth;
  if (!topic.Visible() || topic.Collapsed() || !topic.HasChildren()) return;
  const double start = loc.x + sx * (box.r.width / 2 + kChildGap) + box.off.x;
  const double axis = loc.y;
  // Compact positions are used only when Measure left one per child; otherwise the children follow
  // one after the other.
  const bool compact = Direction() == ldAlternatingCompact && m_positions.size() == topic.Children().size();
  double x = start;
  // The first axis piece runs back to the root's location.
  double prev = loc.x;
  const auto& children = topic.Children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    TMindMapNode& child = *children[i];
    if (compact) x = start + sx * m_positions[i];
    const bool below = ChildBelow(static_cast<int>(i));
    // m_down follows this child's side so its list grows away from the axis; after the loop it
    // keeps the last child's side.
    SetDown(below);
    const auto flags = static_cast<std::uint8_t>((below ? sfBelow : sfAbove) | (Right() ? sfRight : sfLeft));
    SetChildFlags(flags);
    auto& cs = child.LayoutState();
    cs.SideFlags = flags;
    cs.GrowthDirection = growth;
    const double sy = below ? 1 : -1;
    // Items start kAxisGap off the axis, on the child's side.
    const double cy = axis + sy * kAxisGap;
    const TFloatPoint b = cs.BranchSize;
    // topic stays null for a nested child, so its list is not placed at the end of the loop.
    TPendingItems items{nullptr, {}, 0, 0};
    if (IsOwnChild(child)) {
      items = PlaceItem(child, {x, cy}, level + 1, axis);
    } else {
      PlaceNested(child, level + 1, {x + sx * b.x / 2, cy + sy * b.y / 2});
      ConnectListItem(child, x, axis);
    }
    // A stub from the axis to the child; the axis runs back to the previous child in trunk pieces.
    const TFloatPoint at = child.GetPosition();
    TRelationPath& path = child.ParentRelation().Path();
    // The shape and trunk set by PlaceItem or ConnectListItem are replaced by a stub straight from
    // the axis; the anchor they set stays.
    path.SetStraight({at.x, axis}, at);
    path.HasTrunk = true;
    path.Extends = false;
    path.TrunkPoint = {prev, axis};
    path.SharedLength = std::abs(at.x - prev);
    // The child's list is placed after its connector, its trunk continuing from where PlaceItem
    // left it.
    if (items.topic) ListPlaceChildren(*items.topic, items.column, items.level, items.trunk);
    prev = at.x;
    x += sx * (b.x + kChildGap);
  }
}

}  // namespace mv
