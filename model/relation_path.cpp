/*
 * Works out and queries the geometry of a relation's line. The Set methods fill Kind, Points and
 * SegmentCount. BuildPieces turns these, together with the trunk and the extension, into cubic
 * pieces in a TLinePieces buffer, and ControlBox, CentreLineBox and Near rebuild that buffer on
 * each call. PointAt and TangentAt read the four points as one cubic (linearly for straight paths)
 * and serve MidPoint and the bisection in ExitPoint. A straight piece is stored as a cubic with
 * its control points on its chord, so every consumer handles a single piece type.
 */
#include "model/relation_path.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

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
  // t is where p projects onto the segment, clamped to [0, 1] so the nearest point lies on the
  // segment and not on its extension; a zero-length segment uses t = 0, giving the distance to a.
  double t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return SquaredDistance(p, Add(a, Scale(ab, t)));
}

// Where the segment from `inside` (a point in r) towards `outside` leaves r; `outside` itself
// when it lies in r as well.
TFloatPoint LeaveBox(const TFloatRect& r, TFloatPoint inside, TFloatPoint outside) {
  const TFloatPoint d = Sub(outside, inside);
  double t = 1;
  // Each side that the direction heads towards caps t. With r at left 0, width 10, inside (5,5)
  // and outside (25,5): d.x = 20 and t = (10 - 5) / 20 = 0.25, giving (10,5).
  if (d.x > 0) t = std::min(t, (r.Right() - inside.x) / d.x);
  if (d.x < 0) t = std::min(t, (r.left - inside.x) / d.x);
  if (d.y > 0) t = std::min(t, (r.Bottom() - inside.y) / d.y);
  if (d.y < 0) t = std::min(t, (r.top - inside.y) / d.y);
  // When outside also lies in r, every ratio is at least 1, so t stays 1 and the result is outside
  // itself.
  t = std::clamp(t, 0.0, 1.0);
  return Add(inside, Scale(d, t));
}

// Control point distance of a cubic Bezier that follows a quarter circle of radius 1.
constexpr double kKappa = 0.5522847498307936;

double Length(TFloatPoint a) { return std::hypot(a.x, a.y); }
TFloatPoint Lerp(TFloatPoint a, TFloatPoint b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }


// Corner points c[0..n-1] (the line is at c[0]) joined by straight runs that turn in quarter
// circles.
void AddRoundedCorners(TLinePieces& out, const TFloatPoint* c, int n) {
  // Only the interior corners are rounded; c[0] is where out already stands, and the last corner
  // is reached by a straight run at the end.
  for (int i = 1; i + 1 < n; ++i) {
    const TFloatPoint v = c[i];
    const TFloatPoint toA = Sub(c[i - 1], v);
    const TFloatPoint toB = Sub(c[i + 1], v);
    const double la = Length(toA);
    const double lb = Length(toB);
    // A zero-length leg, from two equal corners, has no direction to turn through, so the corner
    // stays sharp.
    if (la <= 0 || lb <= 0) {
      out.Line(v);
      continue;
    }
    // Each radius is at most half of each adjacent leg, so two roundings sharing a leg cannot
    // overlap. Legs of 12 and 40 give r = min(10, 6, 20) = 6.
    const double r = std::min({TRelationPath::kCornerRadius, la / 2, lb / 2});
    const TFloatPoint da = Scale(toA, 1 / la);
    const TFloatPoint db = Scale(toB, 1 / lb);
    // The arc runs between the points r from the corner along each leg; its control points lie
    // kKappa·r from those points towards the corner, which is r·(1 − kKappa) from the corner
    // itself.
    const double k = r * (1 - kKappa);
    out.Line(Add(v, Scale(da, r)));
    out.Curve(Add(v, Scale(da, k)), Add(v, Scale(db, k)), Add(v, Scale(db, r)));
  }
  out.Line(c[n - 1]);
}

struct TBox {
  double left, top, right, bottom;
  explicit TBox(TFloatPoint p) : left(p.x), top(p.y), right(p.x), bottom(p.y) {}
  void Take(TFloatPoint p) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  TFloatRect Rect() const { return {left, top, right - left, bottom - top}; }
};

// The parameters in (0, 1) where one coordinate of a cubic (a, b, c, d its values at the control
// points) turns.
int TurningPoints(double a, double b, double c, double d, double out[2]) {
  // The derivative / 3 is qa t^2 + qb t + qc.
  const double qa = -a + 3 * b - 3 * c + d;
  // The derivative of the Bernstein cubic divided by 3 is (b−a)(1−t)² + 2(c−b)t(1−t) + (d−c)t²,
  // expanded here into powers of t.
  const double qb = 2 * (a - 2 * b + c);
  const double qc = b - a;
  int n = 0;
  const auto take = [&](double t) {
    // The ends are left out: callers take both end points of a piece anyway.
    if (t > 0 && t < 1) out[n++] = t;
  };
  // With no quadratic term the derivative is linear; when qb vanishes too it is constant and the
  // coordinate never turns.
  if (std::abs(qa) < 1e-12) {
    if (std::abs(qb) > 1e-12) take(-qc / qb);
    return n;
  }
  const double disc = qb * qb - 4 * qa * qc;
  // A negative discriminant means the derivative keeps one sign, so the coordinate is monotone
  // over the piece.
  if (disc < 0) return 0;
  const double root = std::sqrt(disc);
  take((-qb + root) / (2 * qa));
  take((-qb - root) / (2 * qa));
  return n;
}

// Steps of a curved piece for hit testing: about one per two units along its control polygon.
int FlattenSteps(const TLinePiece& c) {
  // The control polygon is at least as long as the curve. A length of 100 gives 50 steps; 4 gives
  // the minimum of 8; 2000 gives the maximum of 512.
  const double length = Length(Sub(c.p1, c.p0)) + Length(Sub(c.p2, c.p1)) + Length(Sub(c.p3, c.p2));
  // Infinite or NaN coordinates make the length non-finite; one step avoids casting that to int.
  if (!std::isfinite(length)) return 1;
  return static_cast<int>(std::clamp(std::ceil(length / 2), 8.0, 512.0));
}

}  // namespace

void TLinePieces::Line(TFloatPoint p) {
  // A repeated point would give a zero-length piece, so it is dropped; once all kCapacity slots
  // are used, further pieces are dropped.
  if (p == last || count == kCapacity) return;
  // Control points at the thirds of the chord make the cubic trace the segment exactly.
  items[static_cast<std::size_t>(count++)] = {last, Lerp(last, p, 1.0 / 3), Lerp(last, p, 2.0 / 3), p, true};
  last = p;
}

void TLinePieces::Curve(TFloatPoint c1, TFloatPoint c2, TFloatPoint p) {
  if (count == kCapacity) return;
  items[static_cast<std::size_t>(count++)] = {last, c1, c2, p, false};
  last = p;
}

void TRelationPath::SetBezier(TFloatPoint p0, TFloatPoint p1, TFloatPoint p2, TFloatPoint p3) {
  Kind = TPathKind::Bezier;
  Points = {p0, p1, p2, p3};
}

void TRelationPath::SetStraight(TFloatPoint start, TFloatPoint end) {
  Kind = TPathKind::Straight;
  // Start and end are doubled so the four points also describe the segment as a cubic.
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
  // m is the quadratic's control point making its t = 0.5 point equal the custom point: the
  // quadratic midpoint is Mid/2 + m/2, so m = Mid + 2·CustomOffset. Start (0,0), end (10,0) and
  // offset (0,5) give m = (5,10) and a curve through (5,5). The two control points raise that
  // quadratic to a cubic.
  Points = {start, Add(Scale(start, 1.0 / 3), Scale(m, 2.0 / 3)), Add(Scale(end, 1.0 / 3), Scale(m, 2.0 / 3)), end};
}

void TRelationPath::SetAutoOrthogonal(const TFloatRect& source, const TFloatRect& target, bool rounded) {
  Kind = rounded ? TPathKind::RoundedOrthogonal : TPathKind::Orthogonal;
  const TFloatPoint p0 = Centre(source);
  const TFloatPoint p3 = Centre(target);
  // The path begins as one straight segment between the centres.
  Points = {p0, p0, p3, p3};
  const double dx = std::abs(p3.x - p0.x);
  const double dy = std::abs(p3.y - p0.y);
  SegmentCount = 1;
  // Centres less than a unit apart on either axis keep the single segment.
  if (!(dx >= 1 && dy >= 1)) return;
  // The free space between the boxes beyond 16 units.
  const double gx = dx - (source.width + target.width) / 2 - 16;
  // The gap between the boxes along an axis is gx + 16 (or gy + 16), so a non-negative value means
  // the boxes are at least 16 units apart along it.
  const double gy = dy - (source.height + target.height) / 2 - 16;
  if (gx >= 0 || gy >= 0) {
    SegmentCount = 3;
    // The middle segment crosses the wider gap at its middle, gy / 2 + 8 beyond the source's edge.
    // Source top 0, height 20 and target centre y 110, height 20: dy = 100, gy = 64, and the
    // middle segment runs at y = 20 + 40 = 60, halfway between 20 and 100.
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
  // Otherwise the boxes are close on both axes: the path takes one elbow when the target centre
  // lies more than 8 units beyond the source on an axis, and stays a single segment when it lies
  // within that margin on both.
  if (p3.y < source.top - 8 || p3.y > source.Bottom() + 8) {
    SegmentCount = 2;
    // P1 and P2 are both set to the elbow because Corners and MidPoint read P1 for two segments.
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
  // A wider vertical gap gives a horizontal middle segment at the custom point's y; otherwise a
  // vertical one at its x.
  if (gy > gx)
    Points = {p0, TFloatPoint{p0.x, c.y}, TFloatPoint{p3.x, c.y}, p3};
  else
    Points = {p0, TFloatPoint{c.x, p0.y}, TFloatPoint{c.x, p3.y}, p3};
}

// The offset is taken from the current ends, so the ends must be set before the custom point.
void TRelationPath::SetCustomPoint(TFloatPoint p) { CustomOffset = Sub(p, Mid(Points[0], Points[3])); }

TFloatPoint TRelationPath::CustomPoint() const { return Add(Mid(Points[0], Points[3]), CustomOffset); }

TFloatPoint TRelationPath::PointAt(double t) const {
  const auto& p = Points;
  // The straight case is linear in t; every other kind, orthogonal ones included, is read as a
  // cubic in Bernstein form.
  if (Kind == TPathKind::Straight) return Add(p[0], Scale(Sub(p[3], p[0]), t));
  const double u = 1 - t;
  const double a = u * u * u, b = 3 * t * u * u, c = 3 * t * t * u, d = t * t * t;
  return {a * p[0].x + b * p[1].x + c * p[2].x + d * p[3].x, a * p[0].y + b * p[1].y + c * p[2].y + d * p[3].y};
}

TFloatPoint TRelationPath::TangentAt(double t) const {
  const auto& p = Points;
  if (Kind == TPathKind::Straight) return Sub(p[3], p[0]);
  const double u = 1 - t;
  // The derivative is not normalised; its length grows with the control polygon.
  const double a = 3 * u * u, b = 6 * t * u, c = 3 * t * t;
  return {a * (p[1].x - p[0].x) + b * (p[2].x - p[1].x) + c * (p[3].x - p[2].x),
          a * (p[1].y - p[0].y) + b * (p[2].y - p[1].y) + c * (p[3].y - p[2].y)};
}

TFloatPoint TRelationPath::MidPoint() const {
  // An orthogonal path's cubic is not the line that is drawn, so its midpoint comes from the
  // corners: the middle of the middle segment, or the single elbow for two segments.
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

// On an orthogonal path the first or last segment runs straight between an end and its
// neighbouring corner, so the exit lies on that segment, and the direction points from the corner
// towards the end, that is, towards the box.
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
    // Sampling the tangent at 0.02 and 0.98 rather than at the ends avoids a zero derivative where
    // a control point coincides with its end; at the start the tangent is negated so it points
    // back towards the box.
    if (!Inside(box, p[0])) return result(p[0], 0.02);
    // A trunk carries the line into P0, so P0 itself is returned.
    if (HasTrunk) return result(p[0], 0.05);
    // When both ends lie inside the box the line never leaves it, and the far end is returned.
    if (Inside(box, p[3])) return result(p[3], 1);
  } else {
    if (!Inside(box, p[3])) return result(p[3], 0.98);
    if (Extends) return result(p[3], 0.95);
    if (Inside(box, p[0])) return result(p[0], 0);
  }
  // Bisection between a parameter inside the box and one outside it.
  double tIn = atStart ? 0 : 1;
  double tOut = atStart ? 1 : 0;
  // tIn stays inside the box and tOut outside; the interval is halved at most 13 times, stopping
  // early once the two points are within √2 units of each other.
  for (int i = 0; i < 13 && SquaredDistance(PointAt(tIn), PointAt(tOut)) > 2; ++i) {
    const double m = (tIn + tOut) / 2;
    if (Inside(box, PointAt(m)))
      tIn = m;
    else
      tOut = m;
  }
  // The tangent is sampled slightly towards the far end from tOut, which keeps it off a zero
  // derivative at an end.
  return result(PointAt(tOut), atStart ? 0.98 * tOut + 0.02 : 0.98 * tOut);
}

// At most seven pieces are produced: the trunk, two for each of the two rounded corners, the final
// run and the extension; that fits in the 12 slots.
void TRelationPath::BuildPieces(TLinePieces& out) const {
  const auto& p = Points;
  if (HasTrunk) {
    out.Start(TrunkPoint);
    out.Line(p[0]);
  } else {
    out.Start(p[0]);
  }
  switch (Kind) {
    case TPathKind::Straight:
      out.Line(p[3]);
      break;
    case TPathKind::Orthogonal:
    case TPathKind::RoundedOrthogonal: {
      std::array<TFloatPoint, 4> c{};
      const int n = Corners(c);
      if (Kind == TPathKind::RoundedOrthogonal) {
        AddRoundedCorners(out, c.data(), n);
      } else {
        for (int i = 1; i < n; ++i) out.Line(c[static_cast<std::size_t>(i)]);
      }
      break;
    }
    case TPathKind::Bezier:
    case TPathKind::CustomBezier:
      // Both Bezier kinds are drawn as the single cubic of their four points.
      out.Curve(p[1], p[2], p[3]);
      break;
  }
  if (Extends) out.Line(ExtensionPoint);
}

// A curve lies within its control points, so this box holds the whole line, though it may be
// larger than the curve.
TFloatRect TRelationPath::ControlBox() const {
  TLinePieces pieces;
  BuildPieces(pieces);
  TBox box(pieces.start);
  for (int i = 0; i < pieces.count; ++i) {
    const TLinePiece& c = pieces.items[static_cast<std::size_t>(i)];
    if (!c.straight) {
      box.Take(c.p1);
      box.Take(c.p2);
    }
    box.Take(c.p3);
  }
  return box.Rect();
}

TFloatRect TRelationPath::CentreLineBox() const {
  TLinePieces pieces;
  BuildPieces(pieces);
  TBox box(pieces.start);
  for (int i = 0; i < pieces.count; ++i) {
    const TLinePiece& c = pieces.items[static_cast<std::size_t>(i)];
    box.Take(c.p3);
    if (c.straight) continue;
    double ts[2];
    // A coordinate's extremes on a piece are at its ends or at its turning points, so taking those
    // gives the tight box.
    for (int k = TurningPoints(c.p0.x, c.p1.x, c.p2.x, c.p3.x, ts); k-- > 0;) box.Take(PieceAt(c, ts[k]));
    for (int k = TurningPoints(c.p0.y, c.p1.y, c.p2.y, c.p3.y, ts); k-- > 0;) box.Take(PieceAt(c, ts[k]));
  }
  return box.Rect();
}

// Line width 2 with taper 3 gives 8; a negative taper leaves the width as it is.
double TRelationPath::DrawnWidth() const { return std::max(LineWidth, LineWidth + 2 * Taper); }

// Width 2 with no taper gives 8; width 0.5 gives 4, the width being raised to 1; width 2 with
// taper 3 gives max(8, 9) = 9.
double TRelationPath::HitTolerance() const {
  // A tapered outline mitres its corners out to its whole width.
  return std::max(kHitWidths * std::max(1.0, LineWidth), Taper != 0 ? DrawnWidth() + 1 : 0.0);
}

TFloatRect TRelationPath::HitBox() const {
  const TFloatRect r = ControlBox();
  const double d = HitTolerance();
  // Grown by the tolerance on every side, so the width and the height grow by twice it.
  return {r.left - d, r.top - d, r.width + 2 * d, r.height + 2 * d};
}

bool TRelationPath::Near(TFloatPoint p, double tolerance) const {
  const double limit = tolerance * tolerance;
  TLinePieces pieces;
  BuildPieces(pieces);
  // With no pieces, every point equals the start, so the line is tested as that point.
  if (pieces.count == 0) return SquaredDistance(p, pieces.start) <= limit;
  for (int i = 0; i < pieces.count; ++i) {
    const TLinePiece& c = pieces.items[static_cast<std::size_t>(i)];
    if (c.straight) {
      if (SquaredDistanceToSegment(p, c.p0, c.p3) <= limit) return true;
      continue;
    }
    // A curve lies within its control points: far from them it cannot be hit.
    TBox box(c.p0);
    box.Take(c.p1);
    box.Take(c.p2);
    box.Take(c.p3);
    // Outside the control box grown by the tolerance, no point of the curve can be close enough.
    if (p.x < box.left - tolerance || p.x > box.right + tolerance || p.y < box.top - tolerance ||
        p.y > box.bottom + tolerance)
      continue;
    // As a polyline fine enough for a pointer.
    const int steps = FlattenSteps(c);
    TFloatPoint a = c.p0;
    for (int k = 1; k <= steps; ++k) {
      // The parameter is sampled in equal steps, and each chord between successive samples is
      // tested as a segment.
      const TFloatPoint b = PieceAt(c, static_cast<double>(k) / steps);
      if (SquaredDistanceToSegment(p, a, b) <= limit) return true;
      a = b;
    }
  }
  return false;
}

TFloatPoint PieceAt(const TLinePiece& c, double t) {
  // Three rounds of interpolation between neighbouring points; t = 0.5 on a straight piece gives
  // the middle of its chord.
  const TFloatPoint a = Lerp(c.p0, c.p1, t);
  const TFloatPoint b = Lerp(c.p1, c.p2, t);
  const TFloatPoint d = Lerp(c.p2, c.p3, t);
  const TFloatPoint ab = Lerp(a, b, t);
  return Lerp(ab, Lerp(b, d, t), t);
}

}  // namespace mv
