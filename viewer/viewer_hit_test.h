#pragma once
// What lies under a map point, in the order the viewer asks: topics with their free texts and
// pictures (the central themes' trees from the last to the first, what is drawn last first),
// then the collapse indicators and hidden-branch boxes, then lines (cross links from the last to
// the first, then the lines to parents), then group borders (from the last to the first).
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

// The bounds of the whole content, hidden and collapsed parts included (allHidden), or of the
// shown content only: topics with their attached elements and group borders. Empty when there
// is nothing.
TFloatRect ContentBounds(const TMindMap& map, bool includeHidden);

}  // namespace mv
