#pragma once
// The two tree layouts: a topic's subtree growing left and right of it in columns (horizontal),
// or above and below it in rows (vertical). Each layouter places its own topics itself and hands
// children that carry another nested mode to that mode's layouter; it then draws the line to
// every child it placed (the child's parent-relation path and anchor).
//
// Every walk uses an explicit stack: a chain of a million topics in one of these modes is laid
// out without recursion, and in time linear in the number of topics.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/types.h"
#include "layout/map_layouter.h"

namespace mv {

class TMindMapNode;

// Horizontal: children in a column beside their parent, 50 units from its box; the root of the
// layout may split its children into a right and a left column.
class TNestedHorizontalLayouter final : public TSubLayouter {
 public:
  using TSubLayouter::TSubLayouter;

  // Gap between the boxes of a parent and its child column.
  static constexpr double kColumnGap = 50;
  // Gap between sibling branches of a parent at the given level (26, 9, then 6).
  static double SiblingGap(int level);

  void Measure(TMindMapNode& topic, int level) override;
  // Positioned: origin is the centre of the branch rectangle.
  void Place(TMindMapNode& topic, bool positioned, int level, TFloatPoint origin) override;

  // What the last Measure of the root settled: children 0 .. Split() - 1 go right, the rest left
  // (for a two-sided root); the widths include the column gap, the heights are column heights.
  int Split() const { return m_split; }
  double RightWidth() const { return m_rightW; }
  double RightHeight() const { return m_rightH; }
  double LeftWidth() const { return m_leftW; }
  double LeftHeight() const { return m_leftH; }

 private:
  struct TPending {
    TMindMapNode* topic;
    TFloatPoint edge;  // inner edge x and vertical centre of the topic's box
    int level;
  };

  bool OwnChild(const TMindMapNode& child) const;
  double Sign() const { return m_right ? 1.0 : -1.0; }
  std::uint8_t SideGrowth() const;
  // Branch sizes of the topics this layouter places, bottom-up.
  void MeasureTopic(TMindMapNode& t, int level);
  void SplitSides(TMindMapNode& root, int level);
  // Height of the column of the root's first k children (prefix sums of the last SplitSides).
  double ColumnHeight(int k) const;
  void SetRootAnchor(TMindMapNode& root);
  // Places the topic with its box's inner edge and vertical centre at p, then its subtree.
  void PlaceNode(TMindMapNode& t, TFloatPoint p, int level);
  // The children of t in one column starting at o.x, centred on o.y: own children are queued for
  // PlaceNode, the others placed by their layouters and connected at once.
  void PlaceChildren(TMindMapNode& t, TFloatPoint o, int level);
  // One child in its slot (slot centre y) of a column at x.
  void PlaceChild(TMindMapNode& child, double x, double cy, int level);
  void PlaceQueued();
  void PlaceTwoSided(TMindMapNode& t, bool positioned, TFloatPoint origin);

  int m_level = 0;
  int m_split = 0;
  double m_rightW = 0;
  double m_rightH = 0;
  double m_leftW = 0;
  double m_leftH = 0;
  double m_splitGap = 0;
  std::vector<double> m_columnPrefix;  // sum of (H_i + gap) over the root's first k children
  bool m_right = true;
  bool m_rootCentred = false;
  std::vector<TPending> m_queue;
};

// Vertical: children in a row below (or above) their parent, 60 units from its box; the root of
// the layout may split its children into an upper and a lower row.
class TNestedVerticalLayouter final : public TSubLayouter {
 public:
  using TSubLayouter::TSubLayouter;

  // Gap between the boxes of a parent and its child row.
  static constexpr double kRowGap = 60;
  // Gap between sibling branches of a parent at the given level (32, 15, then 12).
  static double SiblingGap(int level);

  void Measure(TMindMapNode& topic, int level) override;
  // Positioned: origin is the centre of the branch rectangle.
  void Place(TMindMapNode& topic, bool positioned, int level, TFloatPoint origin) override;

  // Children 0 .. Split() - 1 go above, the rest below (for a two-sided root); widths are row
  // widths, the heights include the row gap.
  int Split() const { return m_split; }
  double TopWidth() const { return m_topW; }
  double TopHeight() const { return m_topH; }
  double BottomWidth() const { return m_bottomW; }
  double BottomHeight() const { return m_bottomH; }

 private:
  struct TPending {
    TMindMapNode* topic;
    TFloatPoint edge;  // horizontal centre and inner edge y of the topic's box
    int level;
  };

  bool OwnChild(const TMindMapNode& child) const;
  double Sign() const { return m_down ? 1.0 : -1.0; }
  void MeasureTopic(TMindMapNode& t, int level);
  void SplitSides(TMindMapNode& root, int level);
  // Width of the row of the root's first k children (prefix sums of the last SplitSides).
  double RowWidth(int k) const;
  void SetRootAnchor(TMindMapNode& root);
  void PlaceNode(TMindMapNode& t, TFloatPoint p, int level);
  // The children of t in one row with its inner edge at o.y, centred on o.x.
  void PlaceChildren(TMindMapNode& t, TFloatPoint o, int level);
  void PlaceRow(TMindMapNode& t, std::size_t first, std::size_t last, double left, double y, double gap,
                int level);
  void PlaceQueued();
  void PlaceTwoSided(TMindMapNode& t, bool positioned, TFloatPoint origin);

  int m_level = 0;
  int m_split = 0;
  double m_topW = 0;
  double m_topH = 0;
  double m_bottomW = 0;
  double m_bottomH = 0;
  double m_splitGap = 0;
  std::vector<double> m_rowPrefix;  // sum of (W_i + gap) over the root's first k children
  bool m_down = true;
  std::vector<TPending> m_queue;
};

}  // namespace mv
