#pragma once
// The paths of relation lines that the layout builds outside the nested layouts: line width and
// taper before each layout, the free-form connection builders (one per connection style, chosen by
// ConnectFreeForm) and the cross links after each layout.
#include "layout/map_layouter.h"
#include "model/relation_path.h"

namespace mv {

class TMindMap;
class TMindMapNode;
class TMindMapRelation;

// LineWidth and Taper of the relation's path from its resolved line width and line style. depth:
// how many levels below its central theme the line's child end lies (for a cross link the larger
// of the target's depth and the source's depth + 1); only auto-tapered lines look at it.
void PreparePathWidth(TMindMapRelation& relation, int depth);
// Depth worked out from the relation's ends (walks up from each end; fine for single relations).
void PreparePathWidth(TMindMapRelation& relation);

// Before each layout: every parent relation and cross link gets its width and taper, and the
// central themes' own paths lose their side (their children choose one afresh).
void PrepareRelationPaths(TMindMap& map);

// Parent-relation paths of a free-form subtree, centered style: curves run from location to
// location, leave and enter along the dominant axis and continue the parent's own curve. Stops at
// collapsed topics and, unless throughNested holds (a radial subtree), at topics placed by a
// layouter of their own; the line to such a topic is still built.
void ConnectCentered(TNestedNodeLayouter& layouter, TMindMapNode& root, bool throughNested);
// Baseline style: lines run from the parent's anchor to the near end of the child's underline.
void ConnectBaseline(TNestedNodeLayouter& layouter, TMindMapNode& root);
// Left-right style: lines run from box edge to box edge.
void ConnectLeftRight(TNestedNodeLayouter& layouter, TMindMapNode& root);

// After each layout: the paths of cross links and of relations drawn as hierarchy, whose ends are
// both present.
void BuildCrossLinkPaths(TMindMap& map);


}  // namespace mv
