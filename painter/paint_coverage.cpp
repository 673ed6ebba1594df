#include "painter/paint_coverage.h"

#include <algorithm>
#include <cmath>

namespace mv {

void TLineCoverage::Start(const TFloatRect& device) {
  m_cells.clear();
  if (!(device.width > 0 && device.height > 0) || !std::isfinite(device.width * device.height)) return;
  double cell = 1;
  if (device.width * device.height > kMaxCells) cell = 2;
  const double columns = std::ceil(device.width / cell);
  const double rows = std::ceil(device.height / cell);
  if (columns * rows > kMaxCells) return;
  m_left = device.left;
  m_top = device.top;
  m_inverseCell = 1 / cell;
  m_columns = static_cast<int>(columns);
  m_rows = static_cast<int>(rows);
  m_cells.assign(static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows), 0);
}

std::uint8_t* TLineCoverage::CellAt(int x, int y) {
  if (x < 0 || y < 0 || x >= m_columns || y >= m_rows) return nullptr;
  return &m_cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_columns) + static_cast<std::size_t>(x)];
}

template <typename TVisit>
bool TLineCoverage::WalkSegment(TFloatPoint a, TFloatPoint b, const TVisit& visit) {
  // Into cell units, then clipped to the grid (Liang-Barsky), so that a segment reaching far
  // outside costs no more than its part over the grid.
  const double x0 = (a.x - m_left) * m_inverseCell, y0 = (a.y - m_top) * m_inverseCell;
  const double x1 = (b.x - m_left) * m_inverseCell, y1 = (b.y - m_top) * m_inverseCell;
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return true;
  const double dx = x1 - x0, dy = y1 - y0;
  double t0 = 0, t1 = 1;
  const auto clip = [&](double p, double q) {
    if (p == 0) return q >= 0;
    const double r = q / p;
    if (p < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
    return true;
  };
  if (!clip(-dx, x0) || !clip(dx, m_columns - x0) || !clip(-dy, y0) || !clip(dy, m_rows - y0)) return true;
  const double sx = x0 + dx * t0, sy = y0 + dy * t0;
  const double ex = x0 + dx * t1, ey = y0 + dy * t1;
  // One sample per cell along the longer axis, and the end; the visitor learns that axis.
  const bool alongX = std::abs(ex - sx) >= std::abs(ey - sy);
  const int steps = static_cast<int>(std::ceil(std::max(std::abs(ex - sx), std::abs(ey - sy))));
  const double stepX = steps > 0 ? (ex - sx) / steps : 0, stepY = steps > 0 ? (ey - sy) / steps : 0;
  // Clamped: the end of a segment on the far edge of the grid falls one cell beyond it.
  const double maxX = m_columns - 1, maxY = m_rows - 1;
  double x = sx, y = sy;
  for (int i = 0; i <= steps; ++i, x += stepX, y += stepY)
    if (!visit(static_cast<int>(std::clamp(x, 0.0, maxX)), static_cast<int>(std::clamp(y, 0.0, maxY)), alongX))
      return false;
  return true;
}

bool TLineCoverage::Cover(const TFloatPoint* points, std::size_t count, double width, int tolerance) {
  if (!Ready() || count == 0) return true;
  const double w = std::ceil(width * m_inverseCell);
  const auto cellWidth = static_cast<std::uint8_t>(std::clamp(std::isfinite(w) ? w : 255.0, 1.0, 255.0));
  // Covered: the cell, or one within `tolerance` cells across the line, had a line as wide.
  const auto covered = [&](int x, int y, bool alongX) {
    const std::uint8_t* cell = CellAt(x, y);
    if (!cell || *cell >= cellWidth) return true;  // outside the grid nothing shows
    const int limit = alongX ? m_rows : m_columns;
    const int at = alongX ? y : x;
    const std::ptrdiff_t stride = alongX ? m_columns : 1;
    for (int d = 1; d <= tolerance; ++d) {
      if (at - d >= 0 && cell[-d * stride] >= cellWidth) return true;
      if (at + d < limit && cell[d * stride] >= cellWidth) return true;
    }
    return false;
  };
  const auto mark = [&](int x, int y, bool) {
    std::uint8_t* cell = CellAt(x, y);
    if (cell) *cell = std::max(*cell, cellWidth);
    return true;
  };
  bool shows = false;
  for (std::size_t i = 0; i < count && !shows; ++i)
    shows = !WalkSegment(points[i > 0 ? i - 1 : 0], points[i], covered);
  if (!shows) return false;
  for (std::size_t i = 0; i < count; ++i) WalkSegment(points[i > 0 ? i - 1 : 0], points[i], mark);
  return true;
}

bool TTopicOcclusion::Hidden(const TRoundedBox& outline) const {
  for (const TRoundedBox& cover : m_covers) {
    // A rounded rectangle lies inside another when its core, grown by what its radius exceeds the
    // other's (a square corner holds a round one), lies inside the other's core.
    const double grow = std::max(0.0, outline.radius - cover.radius) - kTolerance;
    if (outline.core.left - grow >= cover.core.left && outline.core.top - grow >= cover.core.top &&
        outline.core.Right() + grow <= cover.core.Right() && outline.core.Bottom() + grow <= cover.core.Bottom())
      return true;
  }
  return false;
}

void TTopicOcclusion::AddCover(const TRoundedBox& cover) {
  if (m_covers.size() < kCovers) {
    m_covers.push_back(cover);
    return;
  }
  m_covers[m_next] = cover;
  m_next = (m_next + 1) % kCovers;
}

}  // namespace mv
