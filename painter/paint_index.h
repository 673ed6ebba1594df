#pragma once
// Where the topics of a laid-out map are drawn, for paints that show only part of the map: the
// viewer repaints its window many times per layout, and walking 100,000 topics to find the fifty
// on screen would cost more than drawing them. The index files every topic that a whole-map walk
// reaches (not below collapsed topics) under the grid cells its drawing can touch (its box with
// its indicators, and the line to its parent with its arrows); a paint asks for the cells of its
// paint rectangle and draws what it gets in document order, as the walk would. It also keeps the
// branch hulls, which follow the same geometry. The index belongs to the caller (the viewer keeps
// one per document) and is rebuilt when the document's layout stamp changes.
#include <cstdint>
#include <vector>

#include "base/types.h"
#include "layout/map_hulls.h"

namespace mv {

class TMindMap;
class TMindMapNode;

class TPaintIndex {
 public:
  // Rebuilds the index and the hulls unless they were built for the map's current layout stamp.
  // Call after the map's update step (the painter does, for a whole-map paint).
  void Update(const TMindMap& map);
  bool IsCurrent(const TMindMap& map) const;

  // The topics whose drawing may meet the rectangle (map units), in document order.
  void Query(const TFloatRect& r, std::vector<const TMindMapNode*>& out) const;
  const std::vector<TMapHull>& Hulls() const { return m_hulls; }
  std::size_t TopicCount() const { return m_topics.size(); }

 private:
  struct TSpan {
    int left, top, right, bottom;  // cells, inclusive
  };
  bool CellSpan(const TFloatRect& r, TSpan& span) const;

  const TMindMap* m_map = nullptr;
  std::uint64_t m_stamp = 0;
  // Topics in document order; the cells refer to them by position.
  std::vector<const TMindMapNode*> m_topics;
  // The grid: m_columns x m_rows cells of m_cellWidth x m_cellHeight from m_origin; cell c holds
  // m_items[m_cellStart[c] .. m_cellStart[c + 1]).
  TFloatPoint m_origin;
  double m_cellWidth = 1;
  double m_cellHeight = 1;
  int m_columns = 0;
  int m_rows = 0;
  std::vector<std::uint32_t> m_cellStart;
  std::vector<std::uint32_t> m_items;
  // Topics that span very many cells or lie at no finite place: candidates of every query.
  std::vector<std::uint32_t> m_everywhere;
  std::vector<TMapHull> m_hulls;
};

}  // namespace mv
