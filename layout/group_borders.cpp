/*
 * Computes each group's outline from the members that show. UpdateGroupBorder first clears the
 * group's layout state, then unions the boxes of its showing members. Hull styles then build a
 * convex hull of member boxes grown by the group's padding. Other styles pad the union rectangle
 * and reshape it. HasOutline is set only at the end, so every early return leaves a group that
 * draws nothing. The point tests check hits on ellipse and diamond outlines.
 */
#include "layout/group_borders.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "layout/graham_scan.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "model/node_group.h"
#include "styles/elements/node_group_style.h"

namespace mv {

namespace {

// The same centre, another size.
TFloatRect Resized(const TFloatRect& r, double width, double height) {
  return {r.left + (r.width - width) / 2, r.top + (r.height - height) / 2, width, height};
}

// Grown by padding on every side; a negative padding shrinks by at most half the size.
TFloatRect Padded(const TFloatRect& r, double padding) {
  // For a 10-wide box and padding -8, dx is max(-8, -5) = -5, so the width becomes 0.
  const double dx = std::max(padding, -r.width / 2);
  const double dy = std::max(padding, -r.height / 2);
  return {r.left - dx, r.top - dy, r.width + 2 * dx, r.height + 2 * dy};
}

TFloatRect ShapeRect(const TFloatRect& r, TGroupBorderStyle style) {
  switch (style) {
    case gbsRoundRect:
      // These 7 units come on top of the group padding, which the caller has already added.
      return Padded(r, 7);
    case gbsRectangle:
      return r;
    case gbsEllipse:
      return Resized(r, r.width * 1.3, r.height * 1.41);
    case gbsCircle: {
      // A diameter equal to the diagonal makes the centred circle pass through the corners: 30 x
      // 40 gives 50.
      const double diameter = std::hypot(r.width, r.height);
      return Resized(r, diameter, diameter);
    }
    case gbsDiamond: {
      // The rhombus with 30 degree corners at its left and right that passes through the corners.
      const double width = r.width + r.height * std::sqrt(3.0);
      // For a 10 x 10 box this gives a width of about 27.32 and a height of about 15.77.
      return Resized(r, width, width / std::sqrt(3.0));
    }
    case gbsCloud:
      return Resized(r, r.width * 183 / 137, r.height * 52 / 35);
    case gbsHull:
    case gbsCloudHull:
      // Hull styles take their shape from MembersHull, so the rectangle passes through unchanged.
      break;
  }
  return r;
}

void AddContainedBoxes(TGrahamScan& scan, const TCompositeElement& owner) {
  for (int i = 0; i < owner.AttachedCount(); ++i) {
    const TFloatRect b = owner.AttachedElements(i).GetBounds();
    // Only boxes with neither width nor height are skipped; a flat line still adds its four
    // corners.
    if (b.width > 0 || b.height > 0) scan.AddBox(b);
  }
}

TGrahamPoints MembersHull(const TNodeGroup& group) {
  TGrahamScan scan(group.Style().Padding());
  // The set makes the parent-is-member test below a hash lookup.
  const std::unordered_set<const TMindMapNode*> members(group.Members().begin(), group.Members().end());
  for (const TMindMapNode* member : group.Members()) {
    if (!GroupShowsMember(*member)) continue;
    if (member->Visible()) {
      scan.AddBox(member->GetBounds());
      AddContainedBoxes(scan, *member);
    } else {
      // A hidden member adds a square of the padding around the end point of its parent relation's
      // path, the same point UpdateGroupBorder uses.
      scan.AddPoint(member->ParentRelation().Path().Points[3]);
    }
    // The relation's attached elements count only when the parent is also a member, so both ends
    // of the relation are in the group.
    if (members.count(member->Parent())) AddContainedBoxes(scan, member->ParentRelation());
  }
  return scan.Hull();
}

}  // namespace

bool GroupShowsMember(const TMindMapNode& member) {
  if (member.Visible()) return true;
  const TMindMapNode* parent = member.Parent();
  // A hidden child shows only under a visible parent that is not collapsed.
  return member.Hidden() && parent && parent->Visible() && !parent->Collapsed();
}

void UpdateGroupBorder(TNodeGroup& group) {
  TGroupLayoutState& state = group.LayoutState();
  // Resetting first makes every early return leave no outline and no hull points.
  state = {};
  TFloatRect rect;
  bool any = false;
  for (const TMindMapNode* member : group.Members()) {
    if (!GroupShowsMember(*member)) continue;
    TFloatRect box;
    if (member->Visible()) {
      // The box includes the member's attached elements.
      box = member->UnionWithAttached(member->GetBounds());
    } else {
      const TFloatPoint end = member->ParentRelation().Path().Points[3];
      box = {end.x, end.y, 1, 1};
    }
    // The first showing member starts the union.
    rect = any ? UnionRect(rect, box) : box;
    any = true;
  }
  // A group none of whose members shows has no outline and draws nothing.
  if (!any) return;
  const TGroupBorderStyle style = group.Style().BorderStyle();
  if (style == gbsHull || style == gbsCloudHull) {
    const TGrahamPoints hull = MembersHull(group);
    // Members that enclose no area give an empty hull, and the group keeps no outline.
    if (hull.empty()) return;
    state.HullPoints = ToFloatPoints(hull);
    const TGrahamPoints box = BoundingBoxCorners(hull);
    // BoundingBoxCorners returns the top-left corner first and the bottom-right third.
    state.Bounds = {static_cast<double>(box[0].x), static_cast<double>(box[0].y),
                    static_cast<double>(box[2].x - box[0].x), static_cast<double>(box[2].y - box[0].y)};
  } else {
    // The padding is added before the shape is chosen, so the shape factors also scale the
    // padding.
    state.Bounds = ShapeRect(Padded(rect, group.Style().Padding()), style);
  }
  state.HasOutline = true;
}

void UpdateGroupBorders(TMindMap& map) {
  for (const auto& group : map.Groups()) UpdateGroupBorder(*group);
}

bool PointInEllipse(const TFloatRect& r, TFloatPoint p) {
  // A rectangle without width or height contains no point, and this also avoids dividing by zero.
  if (r.width == 0 || r.height == 0) return false;
  const double dx = (p.x - (r.left + r.width / 2)) / (r.width / 2);
  const double dy = (p.y - (r.top + r.height / 2)) / (r.height / 2);
  // Each axis is scaled so the edge lies at 1: in (0, 0, 4, 2), the point (4, 1) gives exactly 1
  // and counts as inside.
  return dx * dx + dy * dy <= 1;
}

bool PointInDiamond(const TFloatRect& r, TFloatPoint p) {
  // Points outside the bounding rectangle fail at once.
  if (p.x < r.left || p.x > r.Right() || p.y < r.top || p.y > r.Bottom()) return false;
  const double cx = r.left + r.width / 2, cy = r.top + r.height / 2;
  const TFloatPoint corners[4] = {{cx, r.top}, {r.Right(), cy}, {cx, r.Bottom()}, {r.left, cy}};
  // Even-odd rule: count the edges a ray to the right of p crosses.
  bool inside = false;
  for (int i = 0, j = 3; i < 4; j = i++) {
    const TFloatPoint a = corners[i], b = corners[j];
    // The first test requires a and b to lie on opposite sides of p.y, so b.y - a.y is never zero
    // in the division.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

}  // namespace mv
