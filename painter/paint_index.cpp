#include "painter/paint_index.h"

#include <algorithm>
#include <cmath>

#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "model/topic_walk.h"
#include "painter/paint_extent.h"

namespace mv {

namespace {

// Cells along the longer side of the map, and the most cells a topic is filed under before it
// becomes a candidate of every query.
constexpr int kGridSide = 512;
constexpr int kMaxCellsPerTopic = 256;

bool Finite(const TFloatRect& r) {
  return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.width) && std::isfinite(r.height) &&
         std::isfinite(r.Right()) && std::isfinite(r.Bottom());
}

// Everything drawn for a topic: what the topic covers and, when shown, the line to its parent.
TFloatRect TopicExtent(const TMindMapNode& t) {
  TFloatRect r = TopicCover(t);
  if (const TMindMapNode* parent = t.Parent(); parent && parent->Visible() && !parent->Collapsed())
    r = UnionRect(r, LineCover(t.ParentRelation().Path()));
  return r;
}

}  // namespace

bool TPaintIndex::CellSpan(const TFloatRect& r, TSpan& span) const {
  if (!Finite(r) || m_columns == 0) return false;
  auto cell = [](double v, double origin, double size, int count) {
    const double c = std::floor((v - origin) / size);
    return static_cast<int>(std::clamp(c, 0.0, static_cast<double>(count - 1)));
  };
  span.left = cell(r.left, m_origin.x, m_cellWidth, m_columns);
  span.right = cell(r.Right(), m_origin.x, m_cellWidth, m_columns);
  span.top = cell(r.top, m_origin.y, m_cellHeight, m_rows);
  span.bottom = cell(r.Bottom(), m_origin.y, m_cellHeight, m_rows);
  return true;
}

bool TPaintIndex::IsCurrent(const TMindMap& map) const { return m_map == &map && m_stamp == map.LayoutStamp(); }

void TPaintIndex::Update(const TMindMap& map) {
  if (IsCurrent(map)) return;
  m_map = &map;
  m_stamp = map.LayoutStamp();
  m_topics.clear();
  m_items.clear();
  m_everywhere.clear();

  // Document order, not below collapsed topics.
  ForEachUnfoldedTopic(map.CentralThemes(), [&](const TMindMapNode* t) { m_topics.push_back(t); });

  std::vector<TFloatRect> extents(m_topics.size());
  TFloatRect all{};
  bool any = false;
  for (std::size_t i = 0; i < m_topics.size(); ++i) {
    extents[i] = TopicExtent(*m_topics[i]);
    if (!Finite(extents[i])) continue;
    all = any ? UnionRect(all, extents[i]) : extents[i];
    any = true;
  }
  m_columns = m_rows = 0;
  if (any && Finite(all)) {
    const double side = std::max({all.width, all.height, 1.0});
    m_cellWidth = m_cellHeight = std::max(side / kGridSide, 64.0);
    m_columns = std::max(1, static_cast<int>(std::ceil(all.width / m_cellWidth)));
    m_rows = std::max(1, static_cast<int>(std::ceil(all.height / m_cellHeight)));
    m_origin = {all.left, all.top};
  }

  // Two passes over the topics: count per cell, then fill (one array for all cells).
  std::vector<TSpan> spans(m_topics.size());
  std::vector<bool> filed(m_topics.size(), false);
  m_cellStart.assign(static_cast<std::size_t>(m_columns) * m_rows + 1, 0);
  for (std::size_t i = 0; i < m_topics.size(); ++i) {
    TSpan& s = spans[i];
    const bool placed = CellSpan(extents[i], s);
    const long cells = placed ? static_cast<long>(s.right - s.left + 1) * (s.bottom - s.top + 1) : 0;
    if (!placed || cells > kMaxCellsPerTopic) {
      m_everywhere.push_back(static_cast<std::uint32_t>(i));
      continue;
    }
    filed[i] = true;
    for (int y = s.top; y <= s.bottom; ++y)
      for (int x = s.left; x <= s.right; ++x) ++m_cellStart[static_cast<std::size_t>(y) * m_columns + x + 1];
  }
  for (std::size_t c = 1; c < m_cellStart.size(); ++c) m_cellStart[c] += m_cellStart[c - 1];
  m_items.resize(m_cellStart.back());
  std::vector<std::uint32_t> fill(m_cellStart.begin(), m_cellStart.end() - 1);
  for (std::size_t i = 0; i < m_topics.size(); ++i) {
    if (!filed[i]) continue;
    const TSpan& s = spans[i];
    for (int y = s.top; y <= s.bottom; ++y)
      for (int x = s.left; x <= s.right; ++x)
        m_items[fill[static_cast<std::size_t>(y) * m_columns + x]++] = static_cast<std::uint32_t>(i);
  }

  m_hulls = BuildHulls(map);
}

void TPaintIndex::Query(const TFloatRect& r, std::vector<const TMindMapNode*>& out) const {
  out.clear();
  TSpan s{};
  const bool placed = CellSpan(r, s);
  std::size_t entries = m_everywhere.size();
  if (placed)
    for (int y = s.top; y <= s.bottom; ++y)
      entries += m_cellStart[static_cast<std::size_t>(y) * m_columns + s.right + 1] -
                 m_cellStart[static_cast<std::size_t>(y) * m_columns + s.left];
  const auto forEachEntry = [&](const auto& take) {
    for (std::uint32_t i : m_everywhere) take(i);
    if (!placed) return;
    for (int y = s.top; y <= s.bottom; ++y) {
      // The cells of a row lie next to each other in the one array.
      const std::size_t first = static_cast<std::size_t>(y) * m_columns + s.left;
      const std::size_t last = static_cast<std::size_t>(y) * m_columns + s.right;
      for (std::size_t k = m_cellStart[first]; k < m_cellStart[last + 1]; ++k) take(m_items[k]);
    }
  };
  if (entries * 8 < m_topics.size()) {
    // A view of a part of the map: sort the few entries found.
    std::vector<std::uint32_t> hits;
    hits.reserve(entries);
    forEachEntry([&](std::uint32_t i) { hits.push_back(i); });
    std::sort(hits.begin(), hits.end());
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
    out.reserve(hits.size());
    for (std::uint32_t i : hits) out.push_back(m_topics[i]);
    return;
  }
  // Most of the map: mark the topics found and take them in order.
  std::vector<bool> found(m_topics.size(), false);
  forEachEntry([&](std::uint32_t i) { found[i] = true; });
  for (std::size_t i = 0; i < m_topics.size(); ++i)
    if (found[i]) out.push_back(m_topics[i]);
}

}  // namespace mv
