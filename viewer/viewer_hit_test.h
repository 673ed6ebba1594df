#pragma once
// What lies under a map point, in the order the viewer asks: topics with their free texts and
// pictures (the central themes' trees from the last to the first, what is drawn last first),
// then the collapse indicators and hidden-branch boxes, then lines (cross links from the last to
// the first, then the lines to parents), then group borders (from the last to the first).
#include <cstdint>
#include <vector>

#include "base/types.h"
#include "layout/topic_measurement.h"

namespace mv {

class TMindMap;
class TMindMapElement;
class TMindMapNode;

enum class THitKind : std::uint8_t {
  None,
  Element,
  CollapseIndicator,  // the indicator of a collapsed topic (topic)
  HiddenBranch,       // the box a hidden topic leaves at the end of its parent's line (topic)
};

struct TViewerHit {
  THitKind kind = THitKind::None;
  TMindMapElement* element = nullptr;  // for Element
  TMindMapNode* topic = nullptr;       // for the indicators
  THitZone zone = hzNone;              // for a topic element
};

// readOnly: icon, check box, embedded picture and date zones count as the body. withIndicators:
// the hover hint asks without them.
TViewerHit HitTestMap(const TMindMap& map, TFloatPoint p, bool readOnly, bool withIndicators = true);

// The same answers as HitTestMap, found fast on large maps: for the current layout it keeps, in
// the order of the walk, each topic with the rectangle that holds everything of it that can be hit
// (box, attached elements, indicators, the line to its parent), and checks only the topics whose
// rectangle holds the point. Rebuilt when the document's layout stamp changes.
class TViewerHitIndex {
 public:
  // Rebuilds unless built for the map's current layout.
  void Update(const TMindMap& map);
  TViewerHit HitTest(const TMindMap& map, TFloatPoint p, bool readOnly, bool withIndicators = true);

 private:
  struct TEntry {
    TMindMapNode* topic;
    TFloatRect extent;
  };
  const TMindMap* m_map = nullptr;
  std::uint64_t m_stamp = 0;
  bool m_built = false;
  std::vector<TEntry> m_walk;       // topics in walk order (not below collapsed ones)
  std::vector<TEntry> m_relations;  // topics in document order, with the extent of their line
};

// The bounds of the content: topics with their attached elements and group borders, hidden and
// collapsed parts included (includeHidden) or the shown content only. Empty when there is nothing.
TFloatRect ContentBounds(const TMindMap& map, bool includeHidden);

}  // namespace mv
