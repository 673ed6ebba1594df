#include "layout/graham_scan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "base/rounding.h"

namespace mv {

namespace {

constexpr double kCoordinateLimit = 536870912.0;  // 2^29
constexpr std::size_t kKeptKeys = 4096;

std::int32_t ToCoordinate(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<std::int32_t>(RoundHalfEven(std::clamp(v, -kCoordinateLimit, kCoordinateLimit)));
}

std::int64_t Cross(TGrahamPoint o, TGrahamPoint a, TGrahamPoint b) {
  const std::int64_t ux = std::int64_t{a.x} - o.x, uy = std::int64_t{a.y} - o.y;
  const std::int64_t vx = std::int64_t{b.x} - o.x, vy = std::int64_t{b.y} - o.y;
  return ux * vy - uy * vx;
}

// A quantity that grows with the angle of (dx, dy) as atan2 does, without trigonometry.
double PseudoAngle(std::int64_t dx, std::int64_t dy) {
  const double sum = static_cast<double>(std::llabs(dx) + std::llabs(dy));
  double q = sum == 0 ? 0 : static_cast<double>(dy) / sum;
  if (dx < 0)
    q = 2 - q;
  else if (dy < 0)
    q = q + 4;
  return 90 * q;
}

// Moves the points that can be corners of the hull to the front and returns how many there are.
// A point strictly inside the polygon of the extreme points in eight directions is strictly inside
// the hull, so it cannot be a corner; for the many box corners of a large branch this leaves few.
std::size_t KeepPossibleCorners(std::span<TGrahamPoint> points) {
  constexpr std::size_t kWorthFiltering = 32;
  if (points.size() <= kWorthFiltering) return points.size();
  // The extreme points in eight directions, clockwise on screen (y down) from the top: each
  // maximises one of these measures.
  auto measures = [](TGrahamPoint p) {
    const std::int64_t x = p.x, y = p.y;
    return std::array<std::int64_t, 8>{-y, x - y, x, x + y, y, y - x, -x, -x - y};
  };
  std::array<TGrahamPoint, 8> extremes;
  extremes.fill(points.front());
  std::array<std::int64_t, 8> best = measures(points.front());
  for (const TGrahamPoint& p : points) {
    const std::array<std::int64_t, 8> m = measures(p);
    for (std::size_t d = 0; d < m.size(); ++d)
      if (m[d] > best[d]) {
        best[d] = m[d];
        extremes[d] = p;
      }
  }
  std::array<TGrahamPoint, 9> polygon;
  std::size_t corners = 0;
  for (const TGrahamPoint& e : extremes)
    if (corners == 0 || (e != polygon[corners - 1] && e != polygon[0])) polygon[corners++] = e;
  if (corners < 3) return points.size();
  polygon[corners] = polygon[0];
  std::size_t kept = 0;
  for (const TGrahamPoint& p : points) {
    bool inside = true;
    for (std::size_t i = 0; i < corners && inside; ++i) inside = Cross(polygon[i], polygon[i + 1], p) > 0;
    if (!inside) points[kept++] = p;
  }
  return kept;
}

}  // namespace

TGrahamPoint ToGrahamPoint(TFloatPoint p) {
  return {ToCoordinate(p.x), ToCoordinate(p.y)};
}

TGrahamPoints ConvexHull(std::span<TGrahamPoint> points) {
  TGrahamPoints hull;
  if (points.size() < 3) return hull;
  points = points.first(KeepPossibleCorners(points));
  auto pivotIt = std::min_element(points.begin(), points.end(), [](TGrahamPoint a, TGrahamPoint b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
  std::iter_swap(points.begin(), pivotIt);
  const TGrahamPoint pivot = points.front();

  struct TKey {
    double angle;
    std::int64_t distance;
    TGrahamPoint p;
  };
  // Kept between calls: the painter builds many small hulls one after the other.
  thread_local std::vector<TKey> keys;
  keys.clear();
  for (std::size_t i = 1; i < points.size(); ++i) {
    const std::int64_t dx = std::int64_t{points[i].x} - pivot.x, dy = std::int64_t{points[i].y} - pivot.y;
    keys.push_back({PseudoAngle(dx, dy), dx * dx + dy * dy, points[i]});
  }
  std::sort(keys.begin(), keys.end(), [](const TKey& a, const TKey& b) {
    return a.angle != b.angle ? a.angle < b.angle : a.distance < b.distance;
  });
  for (std::size_t i = 0; i < keys.size(); ++i) points[i + 1] = keys[i].p;
  // A large scan does not keep its memory.
  if (keys.capacity() > kKeptKeys) std::vector<TKey>().swap(keys);

  hull.push_back(pivot);
  std::size_t i = 1;
  while (i < points.size() && points[i] == pivot) ++i;
  if (i == points.size()) return {};
  // Of the points on the line from the pivot through the first one, the farthest comes last.
  const TGrahamPoint first = points[i];
  std::size_t last = i++;
  while (i < points.size() && Cross(pivot, first, points[i]) == 0) last = i++;
  hull.push_back(points[last]);
  for (; i < points.size(); ++i) {
    const TGrahamPoint p = points[i];
    TGrahamPoint q = hull.back();
    hull.pop_back();
    // The point next to the pivot stays: every later point lies at a larger angle from the pivot,
    // so the test against the pivot could only fail where two nearly equal angles round alike.
    while (hull.size() > 1 && Cross(hull.back(), q, p) <= 0) {
      q = hull.back();
      hull.pop_back();
    }
    hull.push_back(q);
    hull.push_back(p);
  }
  if (hull.size() < 3) return {};
  return hull;
}

TGrahamPoints BoundingBoxCorners(std::span<const TGrahamPoint> points) {
  if (points.empty()) return {};
  std::int32_t left = points.front().x, right = left, top = points.front().y, bottom = top;
  for (const TGrahamPoint& p : points) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

void AddBoxCorners(TGrahamPoints& points, const TFloatRect& r, double margin) {
  const double left = r.left - margin, top = r.top - margin;
  const double right = r.Right() + margin, bottom = r.Bottom() + margin;
  points.push_back(ToGrahamPoint({left, top}));
  points.push_back(ToGrahamPoint({right, top}));
  points.push_back(ToGrahamPoint({right, bottom}));
  points.push_back(ToGrahamPoint({left, bottom}));
}

void TGrahamScan::AddPoint(TFloatPoint p) {
  AddBoxCorners(m_points, {p.x, p.y, 0, 0}, m_margin);
}

void TGrahamScan::AddBox(const TFloatRect& r) {
  AddBoxCorners(m_points, r, m_margin);
}

TGrahamPoints TGrahamScan::Hull() {
  return ConvexHull(m_points);
}

void TGrahamScan::ToBoundingBox() {
  m_points = BoundingBoxCorners(m_points);
}

TFloatPoints ToFloatPoints(std::span<const TGrahamPoint> points) {
  TFloatPoints out;
  out.reserve(points.size());
  for (const TGrahamPoint& p : points) out.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
  return out;
}

}  // namespace mv
