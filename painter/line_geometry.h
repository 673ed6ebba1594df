#pragma once
// The geometry of the painter's lines (internal to painter/): point arithmetic, the cubic pieces
// of a line with their arc lengths, the walk over the pieces that meet a clip rectangle, the
// samples and outline of a tapered line, and the dashes of a stroke style.
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "base/types.h"
#include "model/relation_path.h"
#include "styles/elements/element_style.h"

namespace mv {

inline TFloatPoint Add(TFloatPoint a, TFloatPoint b) { return {a.x + b.x, a.y + b.y}; }
inline TFloatPoint Sub(TFloatPoint a, TFloatPoint b) { return {a.x - b.x, a.y - b.y}; }
inline TFloatPoint Scale(TFloatPoint a, double f) { return {a.x * f, a.y * f}; }
inline double Dot(TFloatPoint a, TFloatPoint b) { return a.x * b.x + a.y * b.y; }
inline double Length(TFloatPoint a) { return std::hypot(a.x, a.y); }

inline void MoveTo(cairo_t* cr, TFloatPoint p) { cairo_move_to(cr, p.x, p.y); }
inline void LineTo(cairo_t* cr, TFloatPoint p) { cairo_line_to(cr, p.x, p.y); }
inline void CurveTo(cairo_t* cr, TFloatPoint c1, TFloatPoint c2, TFloatPoint p) {
  cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p.x, p.y);
}

inline TFloatRect Grown(const TFloatRect& r, double d) {
  return {r.left - d, r.top - d, r.width + 2 * d, r.height + 2 * d};
}

// No dash, butt caps and mitred joins: the stroke state the painter leaves behind.
void ResetLineState(cairo_t* cr);

// The dash of a stroke style for lines of the given width: "solid" is plain with butt caps, the
// dashed styles have round caps and dashes of 1, 2 or 4 widths.
void SetStrokeDash(cairo_t* cr, TStrokeStyle style, double width);

// ---------------------------------------------------------------- cubic pieces

// One piece of a line (straight pieces keep their control points on the chord).
using TCubic = TLinePiece;

// The halves of a piece, split at its middle parameter.
void SplitCubic(const TCubic& c, TCubic& left, TCubic& right);
// The length of the control polygon.
double ControlLength(const TCubic& c);
// The box around the control points (the piece lies inside it).
TFloatRect ControlBox(const TCubic& c);
// Whether two rectangles meet; touching counts.
bool Meets(const TFloatRect& a, const TFloatRect& b);
// Arc length of a piece to within about `tolerance`: the mean of chord and control polygon,
// halving the piece where the two still differ.
double ArcLength(const TCubic& piece, double tolerance);

// A piece from the current point, and a whole line from its start, into the current path.
void AddPiece(cairo_t* cr, const TCubic& c);
void AddPieces(cairo_t* cr, const TLinePieces& pieces);

// ---------------------------------------------------------------- the visible pieces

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

// ---------------------------------------------------------------- tapered lines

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
  void Piece(const TCubic& c, double from, double to);
  void Hidden(const TCubic& c, double from, double to) {
    Add(c.p0, from);
    Add(c.p3, to);
  }
  void EndRun() {}
  TFloatPoint operator[](int i) const { return points[static_cast<std::size_t>(i)]; }
};

// The closed outline around the samples whose half width runs evenly along the line from
// startHalf to endHalf; corners are mitred (at most twice the half width).
// The first `flat` units of the line (a trunk shared with the siblings) keep the start width; the
// rest narrows evenly, so that siblings along one trunk draw it as one even band.
void AddTaperedOutline(cairo_t* cr, const TTaperSamples& line, double total, double flat, double startHalf,
                       double endHalf);

}  // namespace mv
