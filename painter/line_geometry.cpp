/*
 * Geometry and cairo helpers for drawing lines: dash and cap setup, splitting and measuring cubic
 * pieces, adding pieces to a path, and turning sampled points into a tapered outline. ArcLength
 * halves a curve with SplitCubic until its control polygon and chord agree. TTaperSamples::Piece
 * samples one piece with values interpolated from `from` to `to`. AddTaperedOutline then reads the
 * samples' points and lengths and builds a closed polygon whose half-width changes along the line.
 */
#include "painter/line_geometry.h"

#include <utility>

namespace mv {

namespace {

// Samples of a tapered curve: one per this many pixels, within the bounds below.
constexpr double kTaperSamplePixels = 6;
constexpr int kMinTaperSteps = 4;
constexpr int kMaxTaperSteps = 64;
// Lengths along a line are also worked out to this part of the length (see ArcLength).
constexpr double kRelativeLengthTolerance = 1e-6;

TFloatPoint Lerp(TFloatPoint a, TFloatPoint b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// Unit normal of the segment a to b, or zero for coincident points, so callers never get NaN.
TFloatPoint UnitNormal(TFloatPoint a, TFloatPoint b) {
  const TFloatPoint d = Sub(b, a);
  const double l = Length(d);
  return l > 0 ? TFloatPoint{-d.y / l, d.x / l} : TFloatPoint{};
}

}  // namespace

// Puts dash, cap and join back to cairo's defaults after a stroke that changed them.
void ResetLineState(cairo_t* cr) {
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
}

void SetStrokeDash(cairo_t* cr, TStrokeStyle style, double width) {
  double dash = 0;
  switch (style) {
    case ssDashS:
      dash = width;
      break;
    case ssDashM:
      dash = 2 * width;
      break;
    case ssDashL:
      dash = 4 * width;
      break;
    case ssSolid:
      break;
  }
  // Solid strokes, and widths that are zero, negative or NaN, get no dash.
  if (!(dash > 0)) {
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    return;
  }
  // Dashes are `dash` long with gaps of width + dash / 2. For width 2 and ssDashM the pattern is 4
  // on and 4 off. Round caps grow each dash by width / 2 at both ends, so the visible gap is dash
  // / 2 = 2.
  const double pattern[2] = {dash, width + dash / 2};
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_dash(cr, pattern, 2, 0);
}

// ---------------------------------------------------------------- cubic pieces

void SplitCubic(const TCubic& c, TCubic& left, TCubic& right) {
  // Split at t = 0.5 by repeated halving: m is the curve's midpoint, and both halves keep the
  // straight flag.
  const TFloatPoint a = Lerp(c.p0, c.p1, 0.5);
  const TFloatPoint b = Lerp(c.p1, c.p2, 0.5);
  const TFloatPoint d = Lerp(c.p2, c.p3, 0.5);
  const TFloatPoint ab = Lerp(a, b, 0.5);
  const TFloatPoint bd = Lerp(b, d, 0.5);
  const TFloatPoint m = Lerp(ab, bd, 0.5);
  left = {c.p0, a, ab, m, c.straight};
  right = {m, bd, d, c.p3, c.straight};
}

// The control polygon is never shorter than the arc; it equals the chord for a straight piece.
double ControlLength(const TCubic& c) {
  return Length(Sub(c.p1, c.p0)) + Length(Sub(c.p2, c.p1)) + Length(Sub(c.p3, c.p2));
}

// The curve lies inside its control points' hull, so this box contains it.
TFloatRect ControlBox(const TCubic& c) {
  const double left = std::min({c.p0.x, c.p1.x, c.p2.x, c.p3.x});
  const double top = std::min({c.p0.y, c.p1.y, c.p2.y, c.p3.y});
  return {left, top, std::max({c.p0.x, c.p1.x, c.p2.x, c.p3.x}) - left,
          std::max({c.p0.y, c.p1.y, c.p2.y, c.p3.y}) - top};
}

// Rectangles whose edges only touch count as meeting.
bool Meets(const TFloatRect& a, const TFloatRect& b) {
  return a.left <= b.Right() && a.Right() >= b.left && a.top <= b.Bottom() && a.Bottom() >= b.top;
}

double ArcLength(const TCubic& piece, double tolerance) {
  if (piece.straight) return Length(Sub(piece.p3, piece.p0));
  constexpr int kMaxDepth = 24;
  struct TItem {
    TCubic c;
    int depth;
  };
  // Depth-first: one pending half per level plus the two newest halves keeps the stack within
  // kMaxDepth + 2.
  std::array<TItem, kMaxDepth + 2> stack{};
  int top = 0;
  stack[top++] = {piece, 0};
  double total = 0;
  while (top > 0) {
    const TItem item = stack[--top];
    const double chord = Length(Sub(item.c.p3, item.c.p0));
    const double polygon = ControlLength(item.c);
    // Relative to the length as well: on a line millions of units long, or at coordinates where
    // doubles are coarse, an absolute tolerance is never met and the halving would run 2^24 times.
    if (polygon - chord <= std::max(tolerance, polygon * kRelativeLengthTolerance) || !std::isfinite(polygon) ||
        item.depth >= kMaxDepth) {
      // The average of the chord and the control polygon, which bracket the arc, is the estimate.
      // A non-finite length or depth 24 also stops the halving here.
      total += (chord + polygon) / 2;
      continue;
    }
    SplitCubic(item.c, stack[top].c, stack[top + 1].c);
    std::swap(stack[top].c, stack[top + 1].c);  // the first half is taken first
    stack[top].depth = stack[top + 1].depth = item.depth + 1;
    top += 2;
  }
  return total;
}

void AddPiece(cairo_t* cr, const TCubic& c) {
  // Straight pieces ignore p1 and p2.
  if (c.straight)
    LineTo(cr, c.p3);
  else
    CurveTo(cr, c.p1, c.p2, c.p3);
}

void AddPieces(cairo_t* cr, const TLinePieces& pieces) {
  MoveTo(cr, pieces.start);
  for (int i = 0; i < pieces.count; ++i) AddPiece(cr, pieces.items[static_cast<std::size_t>(i)]);
}

// ---------------------------------------------------------------- tapered lines

void TTaperSamples::Piece(const TCubic& c, double from, double to) {
  Add(c.p0, from);
  // Once count reaches kDenseLimit, curved pieces add only their end points.
  if (!c.straight && count < kDenseLimit) {
    // ControlLength 120 at scale 1 gives ceil(120 / 6) = 20 steps, that is 19 inner samples. A
    // length of 6 gives 1 step, which is raised to 4.
    const int steps = std::clamp(static_cast<int>(std::ceil(ControlLength(c) * scale / kTaperSamplePixels)),
                                 kMinTaperSteps, kMaxTaperSteps);
    for (int i = 1; i < steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      Add(PieceAt(c, t), from + (to - from) * t);
    }
  }
  Add(c.p3, to);
}

void AddTaperedOutline(cairo_t* cr, const TTaperSamples& line, double total, double flat, double startHalf,
                       double endHalf) {
  const int n = line.count;
  // A single point has no direction to take a normal from.
  if (n < 2) return;
  flat = std::clamp(flat, 0.0, total);
  std::array<TFloatPoint, TTaperSamples::kCapacity> offsets{};
  for (int i = 0; i < n; ++i) {
    // The first `flat` units keep startHalf, and the width then changes linearly up to `total`.
    // For total 100 and flat 20, a sample at length 60 gets along = 0.5.
    const double along = total > flat ? (line.lengths[static_cast<std::size_t>(i)] - flat) / (total - flat) : 0;
    const double half = startHalf + (endHalf - startHalf) * std::clamp(along, 0.0, 1.0);
    TFloatPoint normal;
    if (i == 0) {
      normal = UnitNormal(line[0], line[1]);
    } else if (i == n - 1) {
      normal = UnitNormal(line[n - 2], line[n - 1]);
    } else {
      const TFloatPoint a = UnitNormal(line[i - 1], line[i]);
      const TFloatPoint m = Add(a, UnitNormal(line[i], line[i + 1]));
      const double ml = Length(m);
      if (ml > 1e-9) {
        const TFloatPoint u = Scale(m, 1 / ml);
        // Miter: the mean of the two segment normals, lengthened by 1 / cos so both offset edges
        // keep the half-width. The cos is floored at 0.5, which caps sharp turns at twice the
        // half-width.
        normal = Scale(u, 1 / std::max(Dot(u, a), 0.5));
      } else {
        // Normals that nearly cancel, on a turn straight back, fall back to the incoming normal.
        normal = a;
      }
    }
    offsets[static_cast<std::size_t>(i)] = Scale(normal, half);
  }
  // One side is walked forwards and the other backwards, so the outline is one closed polygon
  // around the line.
  MoveTo(cr, Add(line[0], offsets[0]));
  for (int i = 1; i < n; ++i) LineTo(cr, Add(line[i], offsets[static_cast<std::size_t>(i)]));
  for (int i = n - 1; i >= 0; --i) LineTo(cr, Sub(line[i], offsets[static_cast<std::size_t>(i)]));
  cairo_close_path(cr);
}

}  // namespace mv
