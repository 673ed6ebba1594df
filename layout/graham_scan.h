#pragma once
// Convex hulls on whole-number points, as branch hulls and group borders draw them.
#include <cstdint>
#include <span>
#include <vector>

#include "base/types.h"

namespace mv {

struct TGrahamPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const TGrahamPoint&, const TGrahamPoint&) = default;
};
using TGrahamPoints = std::vector<TGrahamPoint>;

// The whole-number point nearest to p, halves to even. Coordinates are kept within +-2^29 (a
// stranger's document may hold any double) so that the products of the hull stay exact.
TGrahamPoint ToGrahamPoint(TFloatPoint p);

// The corners of the points' hull, in order around it (clockwise on screen), starting at the
// topmost, then leftmost point; points on its sides are left out. Reorders the points. Points that
// enclose no area (fewer than three distinct ones, or all on one line) would draw nothing: their
// hull is empty.
TGrahamPoints ConvexHull(std::span<TGrahamPoint> points);

// Appends the four corners of r grown by margin on every side.
void AddBoxCorners(TGrahamPoints& points, const TFloatRect& r, double margin);

// The four corners of the points' bounding box (nothing for no points).
TGrahamPoints BoundingBoxCorners(std::span<const TGrahamPoint> points);

// Collects squares and boxes grown by a margin and gives the hull around them.
class TGrahamScan {
 public:
  static constexpr double kDefaultMargin = 4;

  explicit TGrahamScan(double margin = kDefaultMargin) : m_margin(margin) {}

  double Margin() const { return m_margin; }
  void SetMargin(double margin) { m_margin = margin; }
  const TGrahamPoints& Points() const { return m_points; }
  void Clear() { m_points.clear(); }

  // The four corners of the square p +- margin.
  void AddPoint(TFloatPoint p);
  // The four corners of r grown by the margin on every side.
  void AddBox(const TFloatRect& r);
  TGrahamPoints Hull();
  // Replaces the points by the corners of their bounding box.
  void ToBoundingBox();

 private:
  double m_margin;
  TGrahamPoints m_points;
};

TFloatPoints ToFloatPoints(std::span<const TGrahamPoint> points);

}  // namespace mv
