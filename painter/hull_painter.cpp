// Branch hulls and group borders: rounded and cloud polygons around the hull points, the shapes
// of group borders, their fill, border and selection frame.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "images/picture_painting.h"
#include "layout/map_hulls.h"
#include "model/mind_map_node.h"
#include "model/node_group.h"
#include "painter/line_geometry.h"
#include "painter/map_painter.h"
#include "painter/shape_paths.h"
#include "styles/elements/node_group_style.h"

namespace mv {

namespace {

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
    SetSourceColor(cr, fill);
    if (hasStroke)
      cairo_fill_preserve(cr);
    else
      cairo_fill(cr);
  }
  if (hasStroke) {
    SetSourceColor(cr, stroke);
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
  if (!group.IsVisible()) return;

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
      SetSourceColor(cr, fill);
      if (hasBorder)
        cairo_fill_preserve(cr);
      else
        cairo_fill(cr);
    }
    if (hasBorder) {
      SetSourceColor(cr, stroke);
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
    SetSourceColor(cr, m_darkBackground ? kGroupSelectionColorDark : kGroupSelectionColor);
    cairo_set_line_width(cr, 1);
    const double pattern[2] = {6, 3};
    cairo_set_dash(cr, pattern, 2, 0);
    cairo_stroke(cr);
    ResetLineState(cr);
  }
}

}  // namespace mv
