#include "painter/paint_extent.h"

#include <algorithm>

#include "layout/topic_measurement.h"
#include "model/mind_map_node.h"
#include "model/relation_path.h"

namespace mv {

namespace {

// An arrow head of a line 3 units wide or less reaches this far from its tip (a diamond 14 units
// long with its 2-unit stroke); wider lines scale it by 1 + (width / 3 - 1) / 4.
constexpr double kArrowReach = 15;
// A selected line's halo is 6 units wider than the line.
constexpr double kHaloReach = 6;
// Beyond a topic's box: the hot highlight (5 units), the border of the widest usual width drawn
// on the box's edge, the note indicator at the anchor (radius 7) and the selection frame.
constexpr double kTopicReach = 12;

TFloatRect Grown(const TFloatRect& r, double d) { return {r.left - d, r.top - d, r.width + 2 * d, r.height + 2 * d}; }

// Empty boxes (nothing drawn) leave the rectangle as it is.
void Unite(TFloatRect& r, const TFloatRect& b) {
  if (b.width > 0 || b.height > 0) r = UnionRect(r, b);
}

}  // namespace

double LineReach(double width) {
  return width / 2 + kArrowReach * std::max(1.0, 1 + (width / 3 - 1) / 4) + kHaloReach;
}

TFloatRect LineCover(const TRelationPath& path) {
  return Grown(path.ControlBox(), std::max(LineReach(std::max(0.0, path.DrawnWidth())), path.HitTolerance()));
}

TFloatRect TopicCover(const TMindMapNode& topic) {
  TFloatRect r = topic.GetBounds();
  for (int i = 0; i < topic.AttachedCount(); ++i) {
    const TContainedElement& e = topic.AttachedElements(i);
    if (e.ElementKind() == TElementKind::FreeText) {
      Unite(r, FreeTextRect(static_cast<const TMindMapText&>(e)));
      continue;
    }
    const TFloatRect b = e.GetBounds();
    const TFloatPoint p = e.GetPosition();
    Unite(r, b.width > 0 || b.height > 0 ? b : TFloatRect{p.x, p.y, 0, 0});
  }
  if (topic.Collapsed() && topic.HasChildren()) Unite(r, CollapseIndicatorRect(topic));
  if (topic.Hidden() && topic.Parent()) Unite(r, HiddenBranchRect(topic));
  Unite(r, NumberRect(topic));
  return Grown(r, kTopicReach);
}

}  // namespace mv
