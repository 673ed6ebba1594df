#include "model/relation_path.h"

#include <algorithm>
#include <cmath>

namespace mv {

namespace {

TFloatPoint Add(TFloatPoint a, TFloatPoint b) { return {a.x + b.x, a.y + b.y}; }
TFloatPoint Sub(TFloatPoint a, TFloatPoint b) { return {a.x - b.x, a.y - b.y}; }
TFloatPoint Scale(TFloatPoint a, double f) { return {a.x * f, a.y * f}; }
TFloatPoint Mid(TFloatPoint a, TFloatPoint b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }
TFloatPoint Centre(const TFloatRect& r) { return {r.left + r.width / 2, r.top + r.height / 2}; }

bool Inside(const TFloatRect& r, TFloatPoint p) {
  return p.x >= r.left && p.x <= r.Right() && p.y >= r.top && p.y <= r.Bottom();
}

double SquaredDistance(TFloatPoint a, TFloatPoint b) {
  const double dx = a.x - b.x;
  const double dy = a.y - b.y;
  return dx * dx + dy * dy;
}

double SquaredDistanceToSegment(TFloatPoint p, TFloatPoint a, TFloatPoint b) {
  const TFloatPoint ab = Sub(b, a);
  const double len2 = ab.x * ab.x + ab.y * ab.y;
  double t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return SquaredDistance(p, Add(a, Scale(ab, t)));
}

// Where the segment from `inside` (a point in r) towards `outside` leaves r; `outside` itself
// when it lies in r as well.
TFloatPoint LeaveBox(const TFloatRect& r, TFloatPoint inside, TFloatPoint outside) {
  const TFloatPoint d = Sub(outside, inside);
  double t = 1;
  if (d.x > 0) t = std::min(t, (r.Right() - inside.x) / d.x);
  if (d.x < 0) t = std::min(t, (r.left - inside.x) / d.x);
  if (d.y > 0) t = std::min(t, (r.Bottom() - inside.y) / d.y);
  if (d.y < 0) t = std::min(t, (r.top - inside.y) / d.y);
  t = std::clamp(t, 0.0, 1.0);
  return Add(inside, Scale(d, t));
}

}  // namespace

void TRelationPath::SetBezier(TFloatPoint p0, TFloatPoint p1, TFloatPoint p2, TFloatPoint p3) {
  Kind = TPathKind::Bezier;
  Points = {p0, p1, p2, p3};
}

void TRelationPath::SetStraight(TFloatPoint start, TFloatPoint end) {
  Kind = TPathKind::Straight;
  Points = {start, start, end, end};
}

void TRelationPath::SetOrthogonal(TFloatPoint start, TFloatPoint elbow1, TFloatPoint elbow2, TFloatPoint end,
                                  bool rounded) {
  Kind = rounded ? TPathKind::RoundedOrthogonal : TPathKind::Orthogonal;
  Points = {start, elbow1, elbow2, end};
  SegmentCount = 3;
}

void TRelationPath::SetCustomBezier(TFloatPoint start, TFloatPoint end) {
  Kind = TPathKind::CustomBezier;
  // The control point of the quadratic curve through the custom point, raised to a cubic.
  const TFloatPoint m = Add(Mid(start, end), Scale(CustomOffset, 2));
  Points = {start, Add(Scale(start, 1.0 / 3), Scale(m, 2.0 / 3)), Add(Scale(end, 1.0 / 3), Scale(m, 2.0 / 3)), end};
}

void TRelationPath::SetAutoOrthogonal(const TFloatRect& source, const TFloatRect& target, bool rounded) {
  Kind = rounded ? TPathKind::RoundedOrthogonal : TPathKind::Orthogonal;
  const TFloatPoint p0 = Centre(source);
  const TFloatPoint p3 = Centre(target);
  Points = {p0, p0, p3, p3};
  const double dx = std::abs(p3.x - p0.x);
  const double dy = std::abs(p3.y - p0.y);
  SegmentCount = 1;
  if (!(dx >= 1 && dy >= 1)) return;
  // The free space between the boxes beyond 16 units.
  const double gx = dx - (source.width + target.width) / 2 - 16;
  const double gy = dy - (source.height + target.height) / 2 - 16;
  if (gx >= 0 || gy >= 0) {
    SegmentCount = 3;
    if (gx < gy) {
      const double y = p3.y <= p0.y ? source.top - (gy / 2 + 8) : source.Bottom() + (gy / 2 + 8);
      Points[1] = {p0.x, y};
      Points[2] = {p3.x, y};
    } else {
      const double x = p3.x <= p0.x ? source.left - (gx / 2 + 8) : source.Right() + (gx / 2 + 8);
      Points[1] = {x, p0.y};
      Points[2] = {x, p3.y};
    }
    return;
  }
  if (p3.y < source.top - 8 || p3.y > source.Bottom() + 8) {
    SegmentCount = 2;
    Points[1] = Points[2] = {p0.x, p3.y};
  } else if (p3.x < source.left - 8 || p3.x > source.Right() + 8) {
    SegmentCount = 2;
    Points[1] = Points[2] = {p3.x, p0.y};
  }
}

void TRelationPath::SetCustomOrthogonal(const TFloatRect& source, const TFloatRect& target, bool rounded) {
  Kind = rounded ? TPathKind::RoundedOrthogonal : TPathKind::Orthogonal;
  const TFloatPoint p0 = Centre(source);
  const TFloatPoint p3 = Centre(target);
  const TFloatPoint c = Add(Mid(p0, p3), CustomOffset);
  SegmentCount = 3;
  // The middle segment runs through the custom point, across the wider of the two gaps.
  const double gx = std::abs(p3.x - p0.x) - (source.width + target.width) / 2;
  const double gy = std::abs(p3.y - p0.y) - (source.height + target.height) / 2;
  if (gy > gx)
    Points = {p0, TFloatPoint{p0.x, c.y}, TFloatPoint{p3.x, c.y}, p3};
  else
    Points = {p0, TFloatPoint{c.x, p0.y}, TFloatPoint{c.x, p3.y}, p3};
}

void TRelationPath::SetCustomPoint(TFloatPoint p) { CustomOffset = Sub(p, Mid(Points[0], Points[3])); }

TFloatPoint TRelationPath::CustomPoint() const { return Add(Mid(Points[0], Points[3]), CustomOffset); }

TFloatPoint TRelationPath::PointAt(double t) const {
  const auto& p = Points;
  if (Kind == TPathKind::Straight) return Add(p[0], Scale(Sub(p[3], p[0]), t));
  const double u = 1 - t;
  const double a = u * u * u, b = 3 * t * u * u, c = 3 * t * t * u, d = t * t * t;
  return {a * p[0].x + b * p[1].x + c * p[2].x + d * p[3].x, a * p[0].y + b * p[1].y + c * p[2].y + d * p[3].y};
}

TFloatPoint TRelationPath::TangentAt(double t) const {
  const auto& p = Points;
  if (Kind == TPathKind::Straight) return Sub(p[3], p[0]);
  const double u = 1 - t;
  const double a = 3 * u * u, b = 6 * t * u, c = 3 * t * t;
  return {a * (p[1].x - p[0].x) + b * (p[2].x - p[1].x) + c * (p[3].x - p[2].x),
          a * (p[1].y - p[0].y) + b * (p[2].y - p[1].y) + c * (p[3].y - p[2].y)};
}

TFloatPoint TRelationPath::MidPoint() const {
  if (!IsOrthogonal()) return PointAt(0.5);
  switch (SegmentCount) {
    case 1:
      return Mid(Points[0], Points[3]);
    case 2:
      return Points[1];
    default:
      return Mid(Points[1], Points[2]);
  }
}

int TRelationPath::Corners(std::array<TFloatPoint, 4>& out) const {
  switch (SegmentCount) {
    case 1:
      out[0] = Points[0];
      out[1] = Points[3];
      return 2;
    case 2:
      out[0] = Points[0];
      out[1] = Points[1];
      out[2] = Points[3];
      return 3;
    default:
      out = Points;
      return 4;
  }
}

TExitPoint TRelationPath::ExitPoint(const TFloatRect& box, bool atStart) const {
  const auto& p = Points;
  if (IsOrthogonal()) {
    std::array<TFloatPoint, 4> c{};
    const int n = Corners(c);
    if (atStart) {
      const TFloatPoint q = c[1];
      const TFloatPoint point = Inside(box, p[0]) ? LeaveBox(box, p[0], q) : p[0];
      return {point, Sub(p[0], q)};
    }
    const TFloatPoint q = c[n - 2];
    const TFloatPoint point = Inside(box, p[3]) ? LeaveBox(box, p[3], q) : p[3];
    return {point, Sub(p[3], q)};
  }
  auto result = [&](TFloatPoint point, double t) {
    const TFloatPoint d = TangentAt(t);
    return TExitPoint{point, atStart ? Scale(d, -1) : d};
  };
  if (atStart) {
    if (!Inside(box, p[0])) return result(p[0], 0.02);
    if (HasTrunk) return result(p[0], 0.05);
    if (Inside(box, p[3])) return result(p[3], 1);
  } else {
    if (!Inside(box, p[3])) return result(p[3], 0.98);
    if (Extends) return result(p[3], 0.95);
    if (Inside(box, p[0])) return result(p[0], 0);
  }
  // Bisection between a parameter inside the box and one outside it.
  double tIn = atStart ? 0 : 1;
  double tOut = atStart ? 1 : 0;
  for (int i = 0; i < 13 && SquaredDistance(PointAt(tIn), PointAt(tOut)) > 2; ++i) {
    const double m = (tIn + tOut) / 2;
    if (Inside(box, PointAt(m)))
      tIn = m;
    else
      tOut = m;
  }
  return result(PointAt(tOut), atStart ? 0.98 * tOut + 0.02 : 0.98 * tOut);
}

bool TRelationPath::HitTest(TFloatPoint p, double width) const {
  const double tolerance = 4 * width;
  const double limit = tolerance * tolerance;
  if (HasTrunk && SquaredDistanceToSegment(p, TrunkPoint, Points[0]) <= limit) return true;
  if (Extends && SquaredDistanceToSegment(p, Points[3], ExtensionPoint) <= limit) return true;
  if (IsOrthogonal()) {
    std::array<TFloatPoint, 4> c{};
    const int n = Corners(c);
    for (int i = 0; i + 1 < n; ++i)
      if (SquaredDistanceToSegment(p, c[i], c[i + 1]) <= limit) return true;
    return false;
  }
  if (Kind == TPathKind::Straight) return SquaredDistanceToSegment(p, Points[0], Points[3]) <= limit;
  // A Bezier as a polyline fine enough for a pointer.
  constexpr int kSteps = 32;
  TFloatPoint a = Points[0];
  for (int i = 1; i <= kSteps; ++i) {
    const TFloatPoint b = PointAt(static_cast<double>(i) / kSteps);
    if (SquaredDistanceToSegment(p, a, b) <= limit) return true;
    a = b;
  }
  return false;
}

}  // namespace mv
