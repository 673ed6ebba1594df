#pragma once
// Two nested layouts that arrange a whole subtree in a shape of their own: a table (matrix) and
// rings around the root (radial).
#include <cstddef>
#include <vector>

#include "layout/map_layouter.h"

namespace mv {

// A table: the root is a header spanning the table, each child of the root a row, and the topics
// d levels below the root form column d. Cells are stretched to their column width and row
// height; the next pass starts from the natural sizes again.
class TNestedMatrixLayouter final : public TSubLayouter {
 public:
  using TSubLayouter::TSubLayouter;
  void Measure(TMindMapNode& topic, int level) override;
  void Place(TMindMapNode& topic, bool positioned, int level, TFloatPoint origin) override;

  // Column widths: every shown cell of a column gets the widest one's width; the header and the
  // columns are widened to each other. Sets the size of the whole table.
  void ComputeColumns();
  // Places cell t (and the cells right of it) with its inner top corner at p.
  void PlaceCell(TMindMapNode& topic, TFloatPoint p);

 private:
  bool m_right = true;
  double m_totalW = 0;
  double m_totalH = 0;
  // The topics of one column while the columns are measured.
  std::vector<TMindMapNode*> m_column;
};

// Rings around the root: the topics d levels below the root lie on ring d, each branch in a wedge
// of the circle in proportion to its weight. The root stays where it is, so the rings are worked
// out while measuring: the branch rectangles then hold the ring members like any other branch.
class TNestedRadialLayouter final : public TSubLayouter {
 public:
  using TSubLayouter::TSubLayouter;
  void Measure(TMindMapNode& topic, int level) override;
  // Moves the ring members to the places Measure worked out and builds their lines.
  void Place(TMindMapNode& topic, bool positioned, int level, TFloatPoint origin) override;

  // The overlap that ring spreading tolerates: ring neighbours may come this much too close.
  static constexpr double kSpreadTolerance = 1.05;

 private:
  // One topic of the radial subtree, in breadth-first order: a topic's children are consecutive.
  struct TMember {
    TMindMapNode* topic = nullptr;
    int depth = 0;
    std::size_t firstChild = 0;
    std::size_t childCount = 0;
    double weight = 0;    // angular weight (W)
    double diameter = 0;  // H
    double start = 0;     // the wedge
    double end = 0;
    double radius = 0;  // compact only: the radius this topic lies at
    TFloatPoint at;     // where it goes
  };

  static TMember Member(TMindMapNode& topic, int depth);
  // Everything but moving the topics: weights, rings, wedges, places and branch rectangles.
  void Arrange();

  void RadialMeasure();
  void RingRadii();
  void PlaceWedge();
  void SpreadRings();
  void PlaceCompact();
  // Where a member lies for its wedge and ring.
  TFloatPoint OnRing(const TMember& m, double radius) const;
  // Where every member goes, and the branch rectangles that hold each member's ring subtree.
  void SetBranches();

  TFloatPoint m_centre;
  bool m_arranged = false;
  // Radii in whole units (doubles, so that a hostile document cannot overflow them).
  std::vector<double> m_rings;
  std::vector<TMember> m_members;
};

}  // namespace mv
