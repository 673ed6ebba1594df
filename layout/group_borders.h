#pragma once
// The outlines of group borders, worked out from the laid-out members after every layout.
#include "base/types.h"

namespace mv {

class TMindMap;
class TMindMapNode;
class TNodeGroup;

// Whether the group's border takes the member into account: a member that is shown, or one that
// only its own hidden flag keeps from being shown (the border then reaches the end of its line).
bool GroupShowsMember(const TMindMapNode& member);

// Sets the group's outline (its LayoutState) from its members by its border style: the
// rectangle the shape is drawn in, or the hull of the members for "hull" and "cloud-hull".
void UpdateGroupBorder(TNodeGroup& group);
void UpdateGroupBorders(TMindMap& map);

// p lies in the ellipse inscribed in r; never for a rectangle without width or height.
bool PointInEllipse(const TFloatRect& r, TFloatPoint p);
// p lies in the rhombus through the midpoints of r's sides.
bool PointInDiamond(const TFloatRect& r, TFloatPoint p);

}  // namespace mv
