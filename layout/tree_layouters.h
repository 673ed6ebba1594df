#pragma once
// The two tree layouts: a topic's subtree growing left and right of it in columns (horizontal),
// or above and below it in rows (vertical). Both are one layouter, TNestedTreeLayouter, over a
// TTreeAxis: the axis the tree grows along ("along": x for horizontal, y for vertical) and the
// axis its sibling lines run on ("across"). Each layouter places its own topics itself and hands
// children that carry another nested mode to that mode's layouter; it then draws the line to
// every child it placed (the child's parent-relation path and anchor).
//
// Every walk uses an explicit stack: a chain of a million topics in one of these modes is laid
// out without recursion, and in time linear in the number of topics.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/types.h"
#include "layout/map_layouter.h"

namespace mv {

class TMindMapNode;

// Connects a child placed at the inner edge `edge` of its parent's column or row (an along
// coordinate), growing towards `sign`; `ownLayout` says the child has a nested layout of its own.
using TTreeConnect = void (*)(TMindMapNode& child, double edge, double sign, bool ownLayout, bool baseline);

// What sets the two tree layouts apart. Every field that is not a plain rotation is a difference
// that the layout rules ask for on purpose; tests/layout/tree_axis_test.cpp
// holds one test for each.
struct TTreeAxis {
  // The tree grows along y (vertical) instead of x.
  bool alongY;
  // Gap between the boxes of a parent and its child line (50 columns, 60 rows).
  double parentGap;
  // Gap between sibling branches at level 0, 1 and deeper (26/9/6 columns, 32/15/12 rows).
  std::array<double, 3> siblingGaps;
  // Extra across room for an expanded topic with two or more children (6 columns, 4 rows).
  double severalChildrenExtra;
  // The one-sided directions: growing towards +along (right, bottom) and towards -along.
  TLayoutDirection forward;
  TLayoutDirection backward;
  // Meant: only the horizontal tree knows auto-cw. There it is automatic and two-sided, with the
  // second side running backwards so that the branches follow each other clockwise round the
  // root; the vertical tree settles only auto, and lays auto-cw out like bottom: only the
  // direction auto, not auto-cw, is settled there.
  bool clockwise;
  // Meant: which side a two-sided root fills first with children 0 .. split - 1: +1 the right
  // column (horizontal), -1 the upper row (vertical, "children 0 .. split - 1 above").
  double firstSide;
  // Child flags (SideFlags) for one-sided forward and backward growth and for the first and
  // second side of a two-sided root. Meant: the lower row of a two-sided vertical root takes
  // left-below (6), where a one-sided downward row takes right-below (5).
  std::uint8_t forwardFlags;
  std::uint8_t backwardFlags;
  std::uint8_t firstSideFlags;
  std::uint8_t secondSideFlags;
  // Meant: the horizontal tree sets GrowthDirection (right, left, two-sided), which aligns the
  // text of an auto-aligned topic towards its children; topics of a vertical tree keep the
  // two-sided value that every pass starts from, and so their centred text (the horizontal,
  // list, linear and matrix layouters set it; the vertical one does not).
  bool setsGrowthDirection;
  // Meant: the lines of a horizontal root without parent and with a border start at its centre;
  // a vertical root's lines always start at its near box edge (SetRootAnchor).
  bool centredRootLines;
  // Meant: a horizontal root that is underlined under the baseline style starts its lines on
  // its underline, which runs along the growth; a vertical root's lines leave its top or bottom
  // edge, across the underline (SetRootAnchor).
  bool rootLinesOnUnderline;
  // The line to a child (one builder for columns, one for rows); the two differ in
  // more than the rotation (handles, elbows, centred themes, underlines, tapers, nested
  // children), each as the line rules give it.
  TTreeConnect connect;

  double Along(TFloatPoint p) const { return alongY ? p.y : p.x; }
  double Across(TFloatPoint p) const { return alongY ? p.x : p.y; }
  TFloatPoint Point(double along, double across) const {
    return alongY ? TFloatPoint{across, along} : TFloatPoint{along, across};
  }
  double SiblingGap(int level) const { return siblingGaps[static_cast<std::size_t>(level <= 0 ? 0 : level == 1 ? 1 : 2)]; }
  // The direction settles automatically to one side (or to two sides for a root without parent).
  bool IsAuto(TLayoutDirection d) const { return d == ldAuto || (clockwise && d == ldAutoCW); }
};

extern const TTreeAxis kHorizontalTreeAxis;
extern const TTreeAxis kVerticalTreeAxis;

// One tree layouter over an axis. A root whose direction is automatic (without parent) or manual
// splits its children between two sides; every other root grows to one side.
class TNestedTreeLayouter : public TSubLayouter {
 public:
  TNestedTreeLayouter(TNestedNodeLayouter& owner, TMindMapNode& root, const TTreeAxis& axis)
      : TSubLayouter(owner, root), m_axis(axis) {}

  const TTreeAxis& Axis() const { return m_axis; }

  void Measure(TMindMapNode& topic, int level) override;
  // Positioned: origin is the centre of the branch rectangle.
  void Place(TMindMapNode& topic, bool positioned, int level, TFloatPoint origin) override;

  // What the last Measure of the root settled (for a two-sided root): children 0 .. Split() - 1
  // go to the first side, the rest to the second. The line lengths run across (column heights,
  // row widths); the depths along include the parent gap.
  int Split() const { return m_split; }
  double FirstLine() const { return m_firstLine; }
  double FirstDepth() const { return m_firstDepth; }
  double SecondLine() const { return m_secondLine; }
  double SecondDepth() const { return m_secondDepth; }

 private:
  struct TPending {
    TMindMapNode* topic;
    TFloatPoint edge;  // inner edge (along) and centre (across) of the topic's box
    int level;
  };

  bool OwnChild(const TMindMapNode& child) const;
  double Sign() const { return m_forward ? 1.0 : -1.0; }
  std::uint8_t SideGrowth() const;
  // The depth of the two-sided branch on the -along side of the root.
  double BackwardDepth() const { return m_axis.firstSide > 0 ? m_secondDepth : m_firstDepth; }
  // Branch sizes of the topics this layouter places, bottom-up.
  void MeasureTopic(TMindMapNode& t, int level);
  void SplitSides(TMindMapNode& root, int level);
  void SetRootAnchor(TMindMapNode& root);
  // Places the topic with its box's inner edge and across centre at p, then its subtree.
  void PlaceNode(TMindMapNode& t, TFloatPoint p, int level);
  // The children of t in one line starting at the inner edge o (along), centred on o (across).
  void PlaceChildren(TMindMapNode& t, TFloatPoint o, int level);
  // Children first .. last - 1 of t in a line at the inner edge `edge`, from `start` across in
  // direction v (+1 or -1): own children are queued for PlaceNode, the others placed by their
  // layouters and connected at once.
  void PlaceLine(TMindMapNode& t, std::size_t first, std::size_t last, double start, double v, double edge,
                 double gap, int level);
  // One child in its slot (slot centre across) of a line at the inner edge `edge`.
  void PlaceChild(TMindMapNode& child, double edge, double centre, int level);
  void PlaceQueued();
  void PlaceTwoSided(TMindMapNode& t, bool positioned, TFloatPoint origin);

  const TTreeAxis& m_axis;
  int m_level = 0;
  int m_split = 0;
  double m_firstLine = 0;
  double m_firstDepth = 0;
  double m_secondLine = 0;
  double m_secondDepth = 0;
  double m_splitGap = 0;
  std::vector<double> m_linePrefix;  // sum of (across size + gap) over the root's first k children
  bool m_forward = true;
  bool m_rootCentred = false;
  std::vector<TPending> m_queue;
};

// Horizontal: children in a column beside their parent, 50 units from its box; the root of the
// layout may split its children into a right and a left column.
class TNestedHorizontalLayouter final : public TNestedTreeLayouter {
 public:
  TNestedHorizontalLayouter(TNestedNodeLayouter& owner, TMindMapNode& root)
      : TNestedTreeLayouter(owner, root, kHorizontalTreeAxis) {}
};

// Vertical: children in a row below (or above) their parent, 60 units from its box; the root of
// the layout may split its children into an upper and a lower row.
class TNestedVerticalLayouter final : public TNestedTreeLayouter {
 public:
  TNestedVerticalLayouter(TNestedNodeLayouter& owner, TMindMapNode& root)
      : TNestedTreeLayouter(owner, root, kVerticalTreeAxis) {}
};

}  // namespace mv
