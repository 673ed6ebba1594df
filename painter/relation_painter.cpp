// Lines between topics and cross links: their width, color, dashes and tapers, the selection
// halo, the crowded pass that leaves out lines adding no pixel, and the arrow heads at their ends.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "draw/cairo_objects.h"
#include "layout/topic_measurement.h"
#include "model/mind_map_node.h"
#include "model/mind_map_relation.h"
#include "painter/arrow_heads.h"
#include "painter/line_geometry.h"
#include "painter/map_painter.h"
#include "painter/paint_extent.h"
#include "styles/elements/relation_style.h"

namespace mv {

namespace {

constexpr double kThumbnailLineWidth = 5;
constexpr double kFastLineAlpha = 0.5;
constexpr TColor kHaloColor = RGBColor(0xC8, 0xDC, 0xEF);
constexpr TColor kHaloColorDark = RGBColor(0x40, 0x50, 0x60);
constexpr double kHaloGrowth = 6;
constexpr double kHaloMinWidth = 12;

// How exactly lengths along a line are worked out (map units): dashes must not creep while the
// view moves, tapers only need to look even.
constexpr double kDashLengthTolerance = 0.01;
constexpr double kTaperLengthTolerance = 0.05;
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

bool IsTaperedStyle(TRelationLineStyle type) {
  return type == penTapered || type == penReverseTapered || type == penAutoTapered;
}

double BoundedWidth(double w) { return std::isfinite(w) ? std::clamp(w, 0.0, kMaxLineWidth) : 0.0; }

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

// The box the arrow at a hidden target points at: its hidden-branch box, a little smaller.
TFloatRect HiddenTargetBox(const TMindMapNode& topic) {
  const TFloatRect r = HiddenBranchRect(topic);
  const double dx = std::min(3.0, r.width / 2);
  const double dy = std::min(3.0, r.height / 2);
  return {r.left + dx, r.top + dy, r.width - 2 * dx, r.height - 2 * dy};
}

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
    SetSourceColor(cr, m_darkBackground ? kHaloColorDark : kHaloColor);
    cairo_set_line_width(cr, std::max((tapered ? std::max(startWidth, endWidth) : line.width) + kHaloGrowth,
                                      kHaloMinWidth));
    cairo_stroke(cr);
  }
  SetSourceColor(cr, line.color, line.alpha);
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
      SetSourceColor(cr, clWhite);
      cairo_set_line_width(cr, (dashedCore ? 1.5 : 1.0) * line.width / 4.5);
      if (dashedCore) {
        const double pattern[2] = {3, 3};
        cairo_set_dash(cr, pattern, 2, offset);
      }
      cairo_stroke(cr);
      SetSourceColor(cr, line.color, line.alpha);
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

}  // namespace mv
