#pragma once
// The indented layouts: an outline list, an organisation chart whose children hang below the root
// as lists, and a time line whose children hang above and below an axis as lists. They share the
// list's directions, its measuring and placing of list items, and the list item connector that
// chains the lines of one parent along one trunk.
#include <vector>

#include "layout/map_layouter.h"

namespace mv {

class TNestedBaseListLayouter : public TSubLayouter {
 public:
  using TSubLayouter::TSubLayouter;

  // Branch of a topic that is not shown (not laid out, only marked).
  static constexpr double kHiddenWidth = 32;
  static constexpr double kHiddenHeight = 22;
  // Children start this far in from their parent's near edge.
  static constexpr double kIndent = 30;
  // Space below each item and, in addition, below the list's root.
  static constexpr double kItemGap = 6;
  static constexpr double kRootExtraGap = 3;
  // Extra height of an item with a hull.
  static constexpr double kHullExtra = 10;
  // The trunk runs this far before the column of the items it connects.
  static constexpr double kTrunkInset = 20;

  bool Right() const { return m_right; }
  bool Down() const { return m_down; }
  int Level() const { return m_level; }

 protected:
  // A call of ListPlaceChildren that is still to run (the placing walk keeps them on a stack).
  struct TPendingItems {
    TMindMapNode* topic;
    TFloatPoint column;
    int level;
    double trunk;
  };

  double Sx() const { return m_right ? 1 : -1; }
  double Sy() const { return m_down ? 1 : -1; }
  void SetDown(bool down) { m_down = down; }
  void SetLevel(int level) { m_level = level; }

  // Settles an automatic branch order (and, when asked, an automatic direction) from the root's
  // sides or its place against its parent; the root gets the child flags as its sides.
  void SettleListDirections(TMindMapNode& root, bool settleVertical);
  // The settled branch order and direction for the given sides of the root, changing nothing.
  void ResolveListDirections(const TMindMapNode& root, bool settleVertical, std::uint8_t sides, TBranchOrder& order,
                             TLayoutDirection& direction) const;
  // Right and down as a parent that keeps the root where it is will have them settled, so that
  // Measure can give the root the BranchOffset it will have there.
  void PrepareUnplacedOffset(const TMindMapNode& root, bool settleVertical);
  // Whether this layouter places the child itself (rather than the child's own mode's layouter).
  bool IsOwnChild(const TMindMapNode& child) const;
  void MeasureNested(TMindMapNode& child, int level);
  void PlaceNested(TMindMapNode& child, int level, TFloatPoint origin);

  // BranchSize of the topic and the list below it, bottom-up.
  void ListMeasure(TMindMapNode& topic, int level);
  // Places the children of topic as a column starting at p (near edge x, top or bottom y),
  // their connectors chained along one trunk from the vertical position trunk.
  void ListPlaceChildren(TMindMapNode& topic, TFloatPoint p, int level, double trunk);
  // Places a list item with its near edge at p and its list below it.
  void ListPlaceNode(TMindMapNode& topic, TFloatPoint p, int level, double trunk);
  // The item alone: its box, its connector and its branch offset. Answers the call that places
  // its children, so that a layouter may connect the item in its own way first.
  TPendingItems PlaceItem(TMindMapNode& topic, TFloatPoint p, int level, double trunk);
  // Connects a child whose column starts at x to a trunk reaching down to trunk; answers where the
  // child's connector meets the trunk (the next item's trunk starts there).
  double ConnectListItem(TMindMapNode& child, double x, double trunk) const;

  // The topic's box united with its contained elements.
  static TFloatRect BoxWithContained(const TMindMapNode& topic);
  static bool HasHull(const TMindMapNode& topic);
  // An underlined topic (no border) under the baseline connection style.
  bool Underlined(const TMindMapNode& topic) const;
  static double ParentLineWidth(const TMindMapNode& topic);

 private:
  void PlaceChildrenOf(const TPendingItems& items, std::vector<TPendingItems>& pending);

  int m_level = 0;
  bool m_right = true;
  bool m_down = true;
};

// An indented outline.
class TNestedListLayouter final : public TNestedBaseListLayouter {
 public:
  using TNestedBaseListLayouter::TNestedBaseListLayouter;
  // Below the root the children start 3 units further down than below other items.
  static constexpr double kRootGap = kItemGap + kRootExtraGap;

  void Measure(TMindMapNode& topic, int level) override;
  void Place(TMindMapNode& topic, bool positioned, int level, TFloatPoint origin) override;

 private:
  TFloatPoint RootOffset(const TMindMapNode& topic, bool positioned) const;
};

// An organisation chart: the root's children in a row, each with its subtree as a list below it.
class TNestedTopDownLayouter final : public TNestedBaseListLayouter {
 public:
  using TNestedBaseListLayouter::TNestedBaseListLayouter;
  static constexpr double kHiddenHeight = 16;
  static constexpr double kRowGap = 60;
  static constexpr double kChildGap = 20;
  // The chart connector turns across this far from the root's edge.
  static constexpr double kConnectorDrop = 15;

  void Measure(TMindMapNode& topic, int level) override;
  void Place(TMindMapNode& topic, bool positioned, int level, TFloatPoint origin) override;

 private:
  TFloatPoint RootOffset(const TMindMapNode& topic) const;
  void ConnectChartBranch(TMindMapNode& child, TFloatPoint anchor) const;
};

// A time line: the root at the start of a horizontal axis through its centre, the children along
// the axis above or below it, each with its subtree as a list.
class TNestedLinearLayouter final : public TNestedBaseListLayouter {
 public:
  using TNestedBaseListLayouter::TNestedBaseListLayouter;
  static constexpr double kHiddenHeight = 16;
  static constexpr double kAxisGap = 24;
  static constexpr double kChildGap = 20;
  static constexpr double kCompactGap = 40;

  void Measure(TMindMapNode& topic, int level) override;
  void Place(TMindMapNode& topic, bool positioned, int level, TFloatPoint origin) override;

  // Whether child `index` hangs below the axis.
  bool ChildBelow(int index) const;
  // Compact alternating layouts: where each child's branch starts along the axis, from the axis
  // start; empty for the other directions.
  const std::vector<double>& Positions() const { return m_positions; }
  // Height taken above the axis.
  double UpH() const { return m_upH; }

 private:
  TFloatPoint RootOffset(const TMindMapNode& topic) const;
  void ComputePositions(const TMindMapNode& root);

  std::vector<double> m_positions;
  double m_upH = 0;
};

}  // namespace mv
