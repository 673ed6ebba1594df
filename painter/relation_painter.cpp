// Lines between topics with their arrows, branch hulls and group borders.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

#include "layout/map_hulls.h"
#include "layout/topic_measurement.h"
#include "model/mind_map_node.h"
#include "model/mind_map_relation.h"
#include "model/node_group.h"
#include "images/picture_painting.h"
#include "painter/map_painter.h"
#include "painter/paint_extent.h"
#include "painter/shape_paths.h"
#include "styles/elements/node_group_style.h"
#include "styles/elements/relation_style.h"

namespace mv {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kThumbnailLineWidth = 5;
constexpr double kFastLineAlpha = 0.5;
constexpr TColor kHaloColor = RGBColor(0xC8, 0xDC, 0xEF);
constexpr TColor kHaloColorDark = RGBColor(0x40, 0x50, 0x60);
constexpr double kHaloGrowth = 6;
constexpr double kHaloMinWidth = 12;

constexpr double kGroupCornerRadius = 7;
constexpr TColor kGroupSelectionColor = RGBColor(0x0D, 0x47, 0xA1);
constexpr TColor kGroupSelectionColorDark = RGBColor(0x40, 0xC4, 0xFF);
constexpr double kGroupSelectionGap = 2.5;

// Branch hulls round their corners with at most this radius (the hull keeps 4 units around the
// boxes, so the rounding stays clear of their corners).
constexpr double kHullCornerRadius = 10;
// Cloud hulls: about this much outline per puff, and at least this many puffs.
constexpr double kCloudPuffLength = 36;
constexpr int kMinCloudPuffs = 5;
// A puff bulges out by this part of its chord at least (and further where it cuts a corner).
constexpr double kCloudPuffDepth = 0.375;
// How far a cloud puff may reach beyond the hull, for the clip test.
constexpr double kCloudPuffReach = kCloudPuffLength;

// Samples of a tapered curve: one per this many pixels, within the bounds below.
constexpr double kTaperSamplePixels = 6;
constexpr int kMinTaperSteps = 4;
constexpr int kMaxTaperSteps = 64;
// How exactly lengths along a line are worked out (map units): dashes must not creep while the
// view moves, tapers only need to look even.
constexpr double kDashLengthTolerance = 0.01;
constexpr double kTaperLengthTolerance = 0.05;
constexpr double kRelativeLengthTolerance = 1e-6;
// Widths beyond this are a damaged or hostile document: arcs of arrow heads this large take cairo
// seconds to flatten. No map drawn by hand comes near it.
constexpr double kMaxLineWidth = 1000;
// A clip rectangle that holds every line.
constexpr TFloatRect kEverywhere{-1e300, -1e300, 2e300, 2e300};

struct TLinePaintParams {
  TRelationLineStyle type = penCable;
  double width = 1;
  TColor color = clBlack;
  double alpha = 1;
};

TFloatPoint Add(TFloatPoint a, TFloatPoint b) { return {a.x + b.x, a.y + b.y}; }
TFloatPoint Sub(TFloatPoint a, TFloatPoint b) { return {a.x - b.x, a.y - b.y}; }
TFloatPoint Scale(TFloatPoint a, double f) { return {a.x * f, a.y * f}; }
double Dot(TFloatPoint a, TFloatPoint b) { return a.x * b.x + a.y * b.y; }
double Length(TFloatPoint a) { return std::hypot(a.x, a.y); }

void MoveTo(cairo_t* cr, TFloatPoint p) { cairo_move_to(cr, p.x, p.y); }
void LineTo(cairo_t* cr, TFloatPoint p) { cairo_line_to(cr, p.x, p.y); }
void CurveTo(cairo_t* cr, TFloatPoint c1, TFloatPoint c2, TFloatPoint p) {
  cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p.x, p.y);
}

void SetColor(cairo_t* cr, TColor color, double alpha = 1) {
  if (alpha >= 1)
    cairo_set_source_rgb(cr, RedOf(color) / 255.0, GreenOf(color) / 255.0, BlueOf(color) / 255.0);
  else
    cairo_set_source_rgba(cr, RedOf(color) / 255.0, GreenOf(color) / 255.0, BlueOf(color) / 255.0, alpha);
}

void ResetLineState(cairo_t* cr) {
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
}

TFloatRect Grown(const TFloatRect& r, double d) { return {r.left - d, r.top - d, r.width + 2 * d, r.height + 2 * d}; }

bool IsTaperedStyle(TRelationLineStyle type) {
  return type == penTapered || type == penReverseTapered || type == penAutoTapered;
}

// ---------------------------------------------------------------- line geometry

// One piece of a line (straight pieces keep their control points on the chord).
using TCubic = TLinePiece;

TFloatPoint Lerp(TFloatPoint a, TFloatPoint b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }


void SplitCubic(const TCubic& c, TCubic& left, TCubic& right) {
  const TFloatPoint a = Lerp(c.p0, c.p1, 0.5);
  const TFloatPoint b = Lerp(c.p1, c.p2, 0.5);
  const TFloatPoint d = Lerp(c.p2, c.p3, 0.5);
  const TFloatPoint ab = Lerp(a, b, 0.5);
  const TFloatPoint bd = Lerp(b, d, 0.5);
  const TFloatPoint m = Lerp(ab, bd, 0.5);
  left = {c.p0, a, ab, m, c.straight};
  right = {m, bd, d, c.p3, c.straight};
}

double ControlLength(const TCubic& c) {
  return Length(Sub(c.p1, c.p0)) + Length(Sub(c.p2, c.p1)) + Length(Sub(c.p3, c.p2));
}

TFloatRect ControlBox(const TCubic& c) {
  const double left = std::min({c.p0.x, c.p1.x, c.p2.x, c.p3.x});
  const double top = std::min({c.p0.y, c.p1.y, c.p2.y, c.p3.y});
  return {left, top, std::max({c.p0.x, c.p1.x, c.p2.x, c.p3.x}) - left,
          std::max({c.p0.y, c.p1.y, c.p2.y, c.p3.y}) - top};
}

bool Meets(const TFloatRect& a, const TFloatRect& b) {
  return a.left <= b.Right() && a.Right() >= b.left && a.top <= b.Bottom() && a.Bottom() >= b.top;
}

// Arc length of a piece to within about `tolerance`: the mean of chord and control polygon,
// halving the piece where the two still differ.
double ArcLength(const TCubic& piece, double tolerance) {
  if (piece.straight) return Length(Sub(piece.p3, piece.p0));
  constexpr int kMaxDepth = 24;
  struct TItem {
    TCubic c;
    int depth;
  };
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
  if (c.straight)
    LineTo(cr, c.p3);
  else
    CurveTo(cr, c.p1, c.p2, c.p3);
}

void AddPieces(cairo_t* cr, const TLinePieces& pieces) {
  MoveTo(cr, pieces.start);
  for (int i = 0; i < pieces.count; ++i) AddPiece(cr, pieces.items[static_cast<std::size_t>(i)]);
}

// Visits the parts of a line that meet `clip`, in order, as runs of connected pieces: long pieces
// are halved until what is left of them is about as large as the clip rectangle, so that a line
// across a huge map is not dashed or flattened beyond the screen. With `measure` the length of
// the line up to each piece is counted (dashes and tapers need it). The visitor gets
// BeginRun(point, length), Piece(piece, length at start, length at end), Hidden(piece, length at
// start, length at end) and EndRun(); answers the length of the whole line.
template <typename TVisitor>
double WalkVisible(const TLinePieces& pieces, const TFloatRect& clip, double tolerance, bool measure,
                   TVisitor& visitor) {
  constexpr int kMaxDepth = 40;
  const double size = std::max(clip.width, clip.height);
  struct TItem {
    TCubic c;
    int depth;
  };
  std::array<TItem, kMaxDepth + 2> stack{};
  double length = 0;
  bool inRun = false;
  for (int i = 0; i < pieces.count; ++i) {
    int top = 0;
    stack[top++] = {pieces.items[static_cast<std::size_t>(i)], 0};
    while (top > 0) {
      const TItem item = stack[--top];
      const TFloatRect box = ControlBox(item.c);
      const bool visible = Meets(box, clip);
      if (visible && std::max(box.width, box.height) > size && item.depth < kMaxDepth) {
        SplitCubic(item.c, stack[top + 1].c, stack[top].c);
        stack[top].depth = stack[top + 1].depth = item.depth + 1;
        top += 2;
        continue;
      }
      const double end = measure ? length + ArcLength(item.c, tolerance) : length;
      if (visible) {
        if (!inRun) visitor.BeginRun(item.c.p0, length);
        inRun = true;
        visitor.Piece(item.c, length, end);
      } else {
        if (inRun) visitor.EndRun();
        inRun = false;
        visitor.Hidden(item.c, length, end);
      }
      length = end;
    }
  }
  if (inRun) visitor.EndRun();
  return length;
}

// Builds the visible runs into the current path (for strokes without dashes).
struct TPathRuns {
  cairo_t* cr;
  void BeginRun(TFloatPoint p, double) { MoveTo(cr, p); }
  void Piece(const TCubic& c, double, double) { AddPiece(cr, c); }
  void Hidden(const TCubic&, double, double) {}
  void EndRun() {}
};

// Strokes each visible run on its own; `stroke`(length at the run's start) strokes the path.
template <typename TStroke>
struct TStrokeRuns {
  cairo_t* cr;
  const TStroke& stroke;
  double start = 0;
  void BeginRun(TFloatPoint p, double length) {
    cairo_new_path(cr);
    MoveTo(cr, p);
    start = length;
  }
  void Piece(const TCubic& c, double, double) { AddPiece(cr, c); }
  void Hidden(const TCubic&, double, double) {}
  void EndRun() { stroke(start); }
};

// The visible runs of a line as device polylines, marked in the coverage of a crowded pass;
// `shows` tells whether any of them ran where no line as wide had run.
struct TCoveredRuns {
  TLineCoverage& coverage;
  const cairo_matrix_t& device;
  double scale;
  double width;
  bool shows = false;
  static constexpr int kCapacity = 66;
  std::array<TFloatPoint, kCapacity> points{};
  int count = 0;

  void Add(TFloatPoint p) {
    cairo_matrix_transform_point(&device, &p.x, &p.y);
    if (count == kCapacity) Flush(true);
    points[static_cast<std::size_t>(count++)] = p;
  }
  // Covers the points gathered; a run that goes on starts again at its last point.
  void Flush(bool goesOn) {
    if (count > 0) shows |= coverage.Cover(points.data(), static_cast<std::size_t>(count), width, 1);
    if (goesOn && count > 0) {
      points[0] = points[static_cast<std::size_t>(count - 1)];
      count = 1;
    } else {
      count = 0;
    }
  }
  void BeginRun(TFloatPoint p, double) { Add(p); }
  void Piece(const TCubic& c, double, double) {
    if (!c.straight) {
      // A few device pixels a step: the grid has pixel cells, and the line's width covers more.
      const int steps = std::clamp(static_cast<int>(std::ceil(ControlLength(c) * scale / 4)), 1, 64);
      for (int i = 1; i < steps; ++i) Add(PieceAt(c, static_cast<double>(i) / steps));
    }
    Add(c.p3);
  }
  void Hidden(const TCubic&, double, double) {}
  void EndRun() { Flush(false); }
};

// Samples of a tapered line with their length along it: dense where the line shows, only the
// ends of hidden pieces elsewhere.
struct TTaperSamples {
  static constexpr int kCapacity = 512;
  // Room kept for the ends of the pieces still to come once the buffer fills up.
  static constexpr int kDenseLimit = kCapacity - 96;
  std::array<TFloatPoint, kCapacity> points{};
  std::array<double, kCapacity> lengths{};
  int count = 0;
  double scale = 1;

  void Add(TFloatPoint p, double length) {
    if (count > 0 && p == points[static_cast<std::size_t>(count - 1)]) return;
    const std::size_t i = static_cast<std::size_t>(count < kCapacity ? count++ : kCapacity - 1);
    points[i] = p;
    lengths[i] = length;
  }
  void BeginRun(TFloatPoint p, double length) { Add(p, length); }
  void Piece(const TCubic& c, double from, double to) {
    Add(c.p0, from);
    if (!c.straight && count < kDenseLimit) {
      const int steps = std::clamp(static_cast<int>(std::ceil(ControlLength(c) * scale / kTaperSamplePixels)),
                                   kMinTaperSteps, kMaxTaperSteps);
      for (int i = 1; i < steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        Add(PieceAt(c, t), from + (to - from) * t);
      }
    }
    Add(c.p3, to);
  }
  void Hidden(const TCubic& c, double from, double to) {
    Add(c.p0, from);
    Add(c.p3, to);
  }
  void EndRun() {}
  TFloatPoint operator[](int i) const { return points[static_cast<std::size_t>(i)]; }
};

TFloatPoint UnitNormal(TFloatPoint a, TFloatPoint b) {
  const TFloatPoint d = Sub(b, a);
  const double l = Length(d);
  return l > 0 ? TFloatPoint{-d.y / l, d.x / l} : TFloatPoint{};
}

// The closed outline around the samples whose half width runs evenly along the line from
// startHalf to endHalf; corners are mitred (at most twice the half width).
// The first `flat` units of the line (a trunk shared with the siblings) keep the start width; the
// rest narrows evenly, so that siblings along one trunk draw it as one even band.
void AddTaperedOutline(cairo_t* cr, const TTaperSamples& line, double total, double flat, double startHalf,
                       double endHalf) {
  const int n = line.count;
  if (n < 2) return;
  flat = std::clamp(flat, 0.0, total);
  std::array<TFloatPoint, TTaperSamples::kCapacity> offsets{};
  for (int i = 0; i < n; ++i) {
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
        normal = Scale(u, 1 / std::max(Dot(u, a), 0.5));
      } else {
        normal = a;
      }
    }
    offsets[static_cast<std::size_t>(i)] = Scale(normal, half);
  }
  MoveTo(cr, Add(line[0], offsets[0]));
  for (int i = 1; i < n; ++i) LineTo(cr, Add(line[i], offsets[static_cast<std::size_t>(i)]));
  for (int i = n - 1; i >= 0; --i) LineTo(cr, Sub(line[i], offsets[static_cast<std::size_t>(i)]));
  cairo_close_path(cr);
}

// ---------------------------------------------------------------- arrows

// An arrow head with its tip at the exit point, pointing along its direction; s0 is the line
// width / 3.
void PaintArrowHead(cairo_t* cr, TArrowStyle kind, const TExitPoint& at, double s0, TColor color, double alpha,
                    TColor background) {
  const double length = Length(at.direction);
  if (kind == asNone || !(length > 0) || !std::isfinite(length)) return;
  const TFloatPoint u = Scale(at.direction, 1 / length);
  double s = 1;
  double lineWidth = 2;
  if (s0 > 1) {
    s = 1 + (s0 - 1) / 4;
    lineWidth = 2 * (1 + (s - 1) / 8);
  }
  const TFloatPoint tip = at.point;
  const TFloatPoint base = Sub(tip, Scale(u, 7 * s));
  const TFloatPoint side = Scale(TFloatPoint{-u.y, u.x}, 5 * s);
  enum class TArrowFill { None, Line, Background } fill = TArrowFill::None;
  cairo_new_path(cr);
  switch (kind) {
    case asSingleArrow:
      MoveTo(cr, Add(base, side));
      LineTo(cr, tip);
      LineTo(cr, Sub(base, side));
      break;
    case asFilledArrow:
    case asOpenArrow:
      MoveTo(cr, Add(base, side));
      LineTo(cr, tip);
      LineTo(cr, Sub(base, side));
      cairo_close_path(cr);
      fill = kind == asFilledArrow ? TArrowFill::Line : TArrowFill::Background;
      break;
    case asInhibit:
      MoveTo(cr, Add(base, Scale(side, 1.5)));
      LineTo(cr, Sub(base, Scale(side, 1.5)));
      break;
    case asOpenCircle:
    case asFilledCircle:
      cairo_arc(cr, base.x, base.y, 5 * s, 0, 2 * kPi);
      cairo_close_path(cr);
      fill = kind == asFilledCircle ? TArrowFill::Line : TArrowFill::Background;
      break;
    case asOpenDiamond:
    case asFilledDiamond:
      MoveTo(cr, Add(base, side));
      LineTo(cr, tip);
      LineTo(cr, Sub(base, side));
      LineTo(cr, Sub(tip, Scale(u, 14 * s)));
      cairo_close_path(cr);
      fill = kind == asFilledDiamond ? TArrowFill::Line : TArrowFill::Background;
      break;
    case asNone:
      return;
  }
  cairo_set_line_width(cr, lineWidth);
  if (fill == TArrowFill::Background) {
    SetColor(cr, background);
    cairo_fill_preserve(cr);
  }
  SetColor(cr, color, alpha);
  if (fill == TArrowFill::Line) cairo_fill_preserve(cr);
  cairo_stroke(cr);
}

// The box the arrow at a hidden target points at: its hidden-branch box, a little smaller.
TFloatRect HiddenTargetBox(const TMindMapNode& topic) {
  const TFloatRect r = HiddenBranchRect(topic);
  const double dx = std::min(3.0, r.width / 2);
  const double dy = std::min(3.0, r.height / 2);
  return {r.left + dx, r.top + dy, r.width - 2 * dx, r.height - 2 * dy};
}

// ---------------------------------------------------------------- hulls and group shapes

void AddPolygon(cairo_t* cr, const TFloatPoints& points) {
  MoveTo(cr, points[0]);
  for (std::size_t i = 1; i < points.size(); ++i) LineTo(cr, points[i]);
  cairo_close_path(cr);
}

// The polygon with every corner turned in a curve of at most kHullCornerRadius.
void AddRoundedPolygon(cairo_t* cr, const TFloatPoints& points) {
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i) {
    const TFloatPoint v = points[i];
    const TFloatPoint toA = Sub(points[(i + n - 1) % n], v);
    const TFloatPoint toB = Sub(points[(i + 1) % n], v);
    const double la = Length(toA);
    const double lb = Length(toB);
    if (la <= 0 || lb <= 0) {
      if (i == 0)
        MoveTo(cr, v);
      else
        LineTo(cr, v);
      continue;
    }
    const double r = std::min({kHullCornerRadius, la / 2, lb / 2});
    const TFloatPoint start = Add(v, Scale(toA, r / la));
    const TFloatPoint end = Add(v, Scale(toB, r / lb));
    if (i == 0)
      MoveTo(cr, start);
    else
      LineTo(cr, start);
    // The quadratic curve through the corner as a cubic.
    CurveTo(cr, Add(start, Scale(Sub(v, start), 2.0 / 3)), Add(end, Scale(Sub(v, end), 2.0 / 3)), end);
  }
  cairo_close_path(cr);
}

// A cloud around the (convex) polygon: puffs of about equal length along its outline, each a curve
// that bulges outwards from its chord at least as far as the corners it cuts off.
void AddCloudPolygon(cairo_t* cr, const TFloatPoints& points) {
  const std::size_t n = points.size();
  double perimeter = 0;
  double area2 = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const TFloatPoint a = points[i];
    const TFloatPoint b = points[(i + 1) % n];
    perimeter += Length(Sub(b, a));
    area2 += a.x * b.y - b.x * a.y;
  }
  if (!(perimeter > 0)) return;
  // Outwards is to the right of the walking direction for a positive area, else to the left.
  const double outSign = area2 >= 0 ? 1 : -1;
  const int puffs = std::max(kMinCloudPuffs, static_cast<int>(std::lround(perimeter / kCloudPuffLength)));
  const double step = perimeter / puffs;
  std::size_t edge = 0;  // the edge from points[edge] to the next point
  double along = 0;      // how far along that edge the last puff ended
  TFloatPoint from = points[0];
  MoveTo(cr, from);
  for (int k = 1; k <= puffs; ++k) {
    const std::size_t firstCorner = edge + 1;
    TFloatPoint to = points[0];
    std::size_t lastCorner = n - 1;
    if (k < puffs) {
      double need = step;
      while (edge < n) {
        const TFloatPoint a = points[edge];
        const TFloatPoint d = Sub(points[(edge + 1) % n], a);
        const double len = Length(d);
        if (len - along >= need) {
          along += need;
          to = Add(a, Scale(d, along / len));
          break;
        }
        need -= len - along;
        along = 0;
        ++edge;
      }
      lastCorner = std::min(edge, n - 1);
    }
    const TFloatPoint chord = Sub(to, from);
    const double chordLength = Length(chord);
    if (chordLength <= 0) continue;
    const TFloatPoint out = Scale(TFloatPoint{chord.y, -chord.x}, outSign / chordLength);
    double cut = 0;
    for (std::size_t v = firstCorner; v <= lastCorner; ++v) cut = std::max(cut, Dot(Sub(points[v], from), out));
    // Both control points this far out give a bulge of 3/4 of it.
    const double reach = std::max(kCloudPuffDepth * chordLength, cut + 1) / 0.75;
    CurveTo(cr, Add(from, Scale(out, reach)), Add(to, Scale(out, reach)), to);
    from = to;
  }
  cairo_close_path(cr);
}

// The hull painter: fill, then the border in its width and dash; thumbnails and scrolling get
// the plain polygon.
void PaintHullOutline(cairo_t* cr, const TFloatPoints& points, bool cloud, bool simplified, TColor fill, TColor stroke,
                      double width, TStrokeStyle strokeStyle) {
  const bool hasFill = IsRealColor(fill);
  const bool hasStroke = IsRealColor(stroke) && width > 0;
  if ((!hasFill && !hasStroke) || points.size() < 3) return;
  cairo_new_path(cr);
  if (cloud)
    AddCloudPolygon(cr, points);
  else if (simplified)
    AddPolygon(cr, points);
  else
    AddRoundedPolygon(cr, points);
  if (hasFill) {
    SetColor(cr, fill);
    if (hasStroke)
      cairo_fill_preserve(cr);
    else
      cairo_fill(cr);
  }
  if (hasStroke) {
    SetColor(cr, stroke);
    cairo_set_line_width(cr, width);
    SetStrokeDash(cr, strokeStyle, width);
    if (!simplified) cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    ResetLineState(cr);
  }
}

void AddGroupShape(cairo_t* cr, TGroupBorderStyle shape, const TFloatRect& r) {
  const double cx = r.left + r.width / 2;
  const double cy = r.top + r.height / 2;
  switch (shape) {
    case gbsRoundRect:
      AddRoundedRectangle(cr, r.left, r.top, r.width, r.height, kGroupCornerRadius);
      break;
    case gbsDiamond:
      cairo_move_to(cr, r.left, cy);
      cairo_line_to(cr, cx, r.top);
      cairo_line_to(cr, r.Right(), cy);
      cairo_line_to(cr, cx, r.Bottom());
      cairo_close_path(cr);
      break;
    case gbsCloud:
      AddCloudPath(cr, r);
      break;
    case gbsEllipse:
    case gbsCircle:
      AddEllipsePath(cr, r);
      break;
    case gbsRectangle:
    case gbsHull:
    case gbsCloudHull:
      cairo_rectangle(cr, r.left, r.top, r.width, r.height);
      break;
  }
}

bool HasArea(const TFloatRect& r) { return r.width > 0 && r.height > 0; }

TFloatRect PointsBox(const TFloatPoints& points) {
  double left = points[0].x;
  double right = left;
  double top = points[0].y;
  double bottom = top;
  for (const TFloatPoint& p : points) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  return {left, top, right - left, bottom - top};
}

}  // namespace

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
  if (!(dash > 0)) {
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    return;
  }
  const double pattern[2] = {dash, width + dash / 2};
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_dash(cr, pattern, 2, 0);
}

namespace {
double BoundedWidth(double w) { return std::isfinite(w) ? std::clamp(w, 0.0, kMaxLineWidth) : 0.0; }
}  // namespace

void TMindMapPainter::PaintRelation(const TMindMapRelation& relation) {
  if (!relation.IsVisible()) return;
  const TRelationPath& path = relation.Path();
  const double pathWidth = BoundedWidth(path.LineWidth);
  const double taper = std::clamp<double>(path.Taper, -kMaxLineWidth, kMaxLineWidth);
  const bool thumbnail = Has(poThumbnail);
  // Room for the widest part of the line, its arrows and a selection halo.
  const double wide = thumbnail ? kThumbnailLineWidth : std::max(pathWidth, pathWidth + 2 * taper);
  const double margin = LineReach(wide);
  TFloatRect box;
  if (Has(poClipTest)) {
    box = path.ControlBox();
    if (!InPaintRect(Grown(box, margin))) return;
  }
  if (IsLeftOut(relation)) return;

  const TRelationStyle& style = relation.Style();
  const bool crossLink = relation.ElementKind() == TElementKind::CrossLink;
  const bool asHierarchy = crossLink && static_cast<const TCrossLink&>(relation).AsHierarchy();
  TLinePaintParams line;
  line.type = style.LineStyle();
  line.width = BoundedWidth(line.type == penAutoTapered ? path.LineWidth : style.LineWidth());
  line.color = style.Color();
  if (line.color == clDefault) {
    // The line takes the border color of its child, or of a cross link's source when the link is
    // drawn as a hierarchy, else of its target.
    const TMindMapNode* owner = asHierarchy ? relation.SourceNode() : relation.TargetNode();
    line.color = owner ? owner->PaletteStrokeColor : clDefault;
    if (!IsRealColor(line.color)) line.color = clBlack;
  }
  if (line.color == clNone) return;
  line.color = Dimmed(line.color, IsDimmed(relation));
  bool tapered = IsTaperedStyle(line.type) && path.Taper != 0;
  if (thumbnail) {
    line.type = penSolidThick;
    line.width = kThumbnailLineWidth;
    tapered = false;
  } else if (Has(poInteractive) && Has(poFastLines)) {
    if (line.type == penCable || line.type == penWideCable || line.type == penDashedThin) {
      line.type = line.type == penDashedThin ? penSolidThin : penSolidThick;
      line.alpha = kFastLineAlpha;
    }
  }

  cairo_t* cr = m_cr;
  cairo_new_path(cr);
  TLinePieces pieces;
  path.BuildPieces(pieces);
  // A line far larger than the paint rectangle (across a huge map) is drawn only where it shows.
  const bool clipped =
      Has(poClipTest) && std::max(box.width, box.height) > std::max(m_paintRect.width, m_paintRect.height);
  const TFloatRect clip = clipped ? Grown(m_paintRect, margin) : kEverywhere;
  // Tapered lines run from the parent end, LineWidth + 2 x Taper wide, to LineWidth at the child.
  const double startWidth = std::max(pathWidth + 2 * taper, 0.0);
  const double endWidth = pathWidth;
  // A taper of less than a pixel is not seen: the line is stroked at its mean width instead (at a
  // far zoom an outline thinner than a pixel also breaks up into solid specks in cairo's
  // rasteriser, and it costs more).
  if (tapered && std::abs(startWidth - endWidth) * m_scale < 1) {
    tapered = false;
    line.width = (startWidth + endWidth) / 2;
  }
  const bool selected = Interactive() && relation.Selected();
  if (++m_linesDrawn == kCrowdedLines) m_lineCoverage.Start(ToDevice(m_paintRect));
  if (m_lineCoverage.Ready() && !selected) {
    // A crowded pass: a line whose every pixel lines at least as wide have drawn is left out.
    TCoveredRuns runs{m_lineCoverage, m_device, m_scale, (tapered ? std::min(startWidth, endWidth) : line.width) * m_scale};
    WalkVisible(pieces, clip, 0, false, runs);
    if (!runs.shows) return;
  }
  if (selected) {
    TPathRuns runs{cr};
    WalkVisible(pieces, clip, 0, false, runs);
    SetSource(m_darkBackground ? kHaloColorDark : kHaloColor);
    cairo_set_line_width(cr, std::max((tapered ? std::max(startWidth, endWidth) : line.width) + kHaloGrowth,
                                      kHaloMinWidth));
    cairo_stroke(cr);
  }
  SetColor(cr, line.color, line.alpha);
  if (tapered) {
    // The outline is filled and then stroked thinly with round joins, which rounds its ends; the
    // outline is inset by half that stroke so that the widths come out as asked.
    TTaperSamples samples;
    samples.scale = m_scale;
    const double total = WalkVisible(pieces, clip, kTaperLengthTolerance, true, samples);
    const double stroke = std::min({1.0, startWidth, endWidth});
    AddTaperedOutline(cr, samples, total, path.SharedLength, (startWidth - stroke) / 2, (endWidth - stroke) / 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (stroke > 0) {
      cairo_fill_preserve(cr);
      cairo_set_line_width(cr, stroke);
      cairo_stroke(cr);
    } else {
      cairo_fill(cr);
    }
  } else {
    if (crossLink && !asHierarchy && (line.type == penSolidThick || line.type == penSolidThin))
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    double dash = 0;
    if (line.type == penCable)
      dash = 1.7;
    else if (line.type == penWideCable)
      dash = 3;
    else if (line.type == penDashedThin)
      dash = 2.2;
    const bool doubled = line.type == penDouble || line.type == penDashedDouble;
    // Strokes the path built; dashes start `offset` into their pattern.
    const auto strokeLine = [&](double offset) {
      cairo_set_line_width(cr, line.width);
      if (dash > 0) {
        const double pattern[2] = {dash, dash};
        cairo_set_dash(cr, pattern, 2, offset);
      }
      if (!doubled) {
        cairo_stroke(cr);
        return;
      }
      // A white core on the line leaves a hollow double line.
      cairo_stroke_preserve(cr);
      const bool dashedCore = line.type == penDashedDouble;
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_set_line_width(cr, (dashedCore ? 1.5 : 1.0) * line.width / 4.5);
      if (dashedCore) {
        const double pattern[2] = {3, 3};
        cairo_set_dash(cr, pattern, 2, offset);
      }
      cairo_stroke(cr);
      SetColor(cr, line.color, line.alpha);
    };
    if (!clipped) {
      AddPieces(cr, pieces);
      strokeLine(0);
    } else if (dash == 0 && line.type != penDashedDouble) {
      TPathRuns runs{cr};
      WalkVisible(pieces, clip, 0, false, runs);
      strokeLine(0);
    } else {
      // Each run is stroked on its own, its dashes where they would be on the whole line.
      TStrokeRuns<decltype(strokeLine)> runs{cr, strokeLine};
      WalkVisible(pieces, clip, kDashLengthTolerance, true, runs);
    }
  }
  ResetLineState(cr);
  if (thumbnail) return;

  const TArrowStyle sourceArrow = style.SourceArrow();
  const TArrowStyle targetArrow = style.TargetArrow();
  if (sourceArrow != asNone) {
    if (const TMindMapNode* source = relation.SourceNode())
      PaintArrowHead(cr, sourceArrow, path.ExitPoint(source->GetBounds(), true), line.width / 3.0,
                     line.color, line.alpha, m_background);
  }
  if (targetArrow != asNone) {
    if (const TMindMapNode* target = relation.TargetNode()) {
      const TFloatRect box = target->Hidden() ? HiddenTargetBox(*target) : target->GetBounds();
      PaintArrowHead(cr, targetArrow, path.ExitPoint(box, false), line.width / 3.0, line.color,
                     line.alpha, m_background);
    }
  }
}

void TMindMapPainter::PaintHull(const TMapHull& hull) {
  if (!hull.CanDraw()) return;
  if (Has(poClipTest) && !InPaintRect(Grown(PointsBox(hull.Points), hull.StrokeWidth / 2 + 1))) return;
  const bool dimmed = hull.Topic && IsDimmed(*hull.Topic);
  PaintHullOutline(m_cr, hull.Points, false, Has(poThumbnail) || Has(poScrolling), Dimmed(hull.FillColor, dimmed),
                   Dimmed(hull.StrokeColor, dimmed), hull.StrokeWidth, hull.StrokeStyle);
}

void TMindMapPainter::PaintGroupBorder(const TNodeGroup& group) {
  const TNodeGroupStyle& style = group.Style();
  const TGroupLayoutState& state = group.LayoutState();
  if (!state.HasOutline || style.IsInvisible()) return;
  const TGroupBorderStyle shape = style.BorderStyle();
  const bool hullShape = shape == gbsHull || shape == gbsCloudHull;
  if (hullShape ? state.HullPoints.size() < 3 : !HasArea(state.Bounds)) return;
  const bool hasFill = style.HasFill();
  const bool hasBorder = style.HasBorder();
  if (Has(poClipTest)) {
    const double reach = (hasBorder ? style.BorderWidth() / 2 : 0) + (shape == gbsCloudHull ? kCloudPuffReach : 0) +
                         kGroupSelectionGap + 1;
    if (!InPaintRect(Grown(state.Bounds, reach))) return;
  }
  if (!group.IsVisible() || IsLeftOut(group)) return;

  const bool dimmed = IsDimmed(group);
  const TColor fill = hasFill ? Dimmed(style.FillColor(), dimmed) : clNone;
  const TColor stroke = hasBorder ? Dimmed(style.StrokeColor(), dimmed) : clNone;
  cairo_t* cr = m_cr;
  if (hullShape) {
    PaintHullOutline(cr, state.HullPoints, shape == gbsCloudHull, Has(poThumbnail) || Has(poScrolling), fill, stroke,
                     style.BorderWidth(), style.StrokeStyle());
  } else {
    cairo_new_path(cr);
    AddGroupShape(cr, shape, state.Bounds);
    if (hasFill) {
      SetSource(fill);
      if (hasBorder)
        cairo_fill_preserve(cr);
      else
        cairo_fill(cr);
    }
    if (hasBorder) {
      SetSource(stroke);
      cairo_set_line_width(cr, style.BorderWidth());
      SetStrokeDash(cr, style.StrokeStyle(), style.BorderWidth());
      if (shape == gbsCloud) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      }
      cairo_stroke(cr);
      ResetLineState(cr);
    }
  }
  // Borderless topics inside are filled with what the group leaves under them.
  if (hasFill)
    for (const TMindMapNode* member : group.Members()) m_groupFills.emplace_back(member, fill);

  if (Interactive() && group.Selected()) {
    const TFloatRect r = Grown(state.Bounds, kGroupSelectionGap);
    cairo_new_path(cr);
    cairo_rectangle(cr, r.left, r.top, r.width, r.height);
    SetSource(m_darkBackground ? kGroupSelectionColorDark : kGroupSelectionColor);
    cairo_set_line_width(cr, 1);
    const double pattern[2] = {6, 3};
    cairo_set_dash(cr, pattern, 2, 0);
    cairo_stroke(cr);
    ResetLineState(cr);
  }
}

}  // namespace mv
