#include "layout/relation_paths.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "base/cancel_token.h"
#include "base/rounding.h"
#include "model/mind_map.h"
#include "styles/elements/mind_map_style.h"
#include "styles/elements/node_style.h"
#include "styles/elements/relation_style.h"

namespace mv {

namespace {

bool IsUnderlined(const TMindMapNode& topic) {
  return topic.Style().BorderStyle() == sbsNone;
}

bool IsOrthogonalStyle(TPathStyle style) {
  return style == psOrtho || style == psRounded;
}

// Whether the builder goes on below this child: free-form children (and children too deep for a
// layouter of their own) belong to the same subtree; the others arrange theirs themselves.
bool Descends(const TNestedNodeLayouter& layouter, const TMindMapNode& child, bool throughNested) {
  if (throughNested) return true;
  const TLayoutMode mode = child.LayoutMode();
  return mode == lmParent || mode == lmFree || !layouter.CanNest();
}

// Depth below the central theme of every topic, for relations whose two ends are arbitrary topics.
// Levels below the central theme, as the last preparation of the paths counted them.
int DepthOf(const TMindMapNode& topic) {
  return topic.LayoutState().Depth;
}

int CrossLinkDepth(int sourceDepth, int targetDepth) {
  return std::max(targetDepth, sourceDepth + 1);
}

// The path of a parent relation for the chosen path style through the given control points; the
// custom point wins where the style can bend through it, and is dropped where it cannot.
void SetStyledPath(TMindMapRelation& relation, const TMindMapNode& parent, const TMindMapNode& child, TFloatPoint p0,
                   TFloatPoint p1, TFloatPoint p2, TFloatPoint p3) {
  TRelationPath& path = relation.Path();
  const TPathStyle style = relation.Style().PathStyle();
  switch (style) {
    case psOrtho:
    case psRounded:
      if (relation.HasCustomPoint())
        path.SetCustomOrthogonal(parent.GetBounds(), child.GetBounds(), style == psRounded);
      else
        path.SetAutoOrthogonal(parent.GetBounds(), child.GetBounds(), style == psRounded);
      break;
    case psStraight:
      relation.ClearCustomPoint();
      path.SetStraight(p0, p3);
      break;
    default:
      if (relation.HasCustomPoint())
        path.SetCustomBezier(p0, p3);
      else
        path.SetBezier(p0, p1, p2, p3);
      break;
  }
}

// One centered connection; answers the carry handed on to the child's own children. The line
// keeps the side of the parent's own line (`parentSide`), else takes the dominant axis.
TFloatPoint ConnectCenteredChild(const TMindMapNode& parent, TMindMapNode& child, TFloatPoint carry,
                                 std::uint8_t parentSide) {
  TMindMapRelation& relation = child.ParentRelation();
  TRelationPath& path = relation.Path();
  const TFloatPoint p0 = parent.GetPosition();
  const TFloatPoint p3 = child.GetPosition();
  const TFloatPoint d{p3.x - p0.x, p3.y - p0.y};
  std::uint8_t side = parentSide;
  if (side == pcNone) {
    if (std::abs(d.x) >= std::abs(d.y))
      side = d.x >= 0 ? pcRight : pcLeft;
    else
      side = d.y >= 0 ? pcBelow : pcAbove;
  }
  path.Reset(false);
  path.SideCode = side;
  // The parent's curve arrived with this much run along the axis: the new one keeps going that way
  // for at most half its own run before it turns, so that the two join smoothly.
  auto clampCarry = [](double c, double delta) {
    const double limit = std::abs(delta / 2);
    return c < 0 ? std::max(c, -limit) : std::min(c, limit);
  };
  TFloatPoint p1;
  TFloatPoint p2;
  TFloatPoint next;
  if (side == pcRight || side == pcLeft) {
    const double mid = (p0.x + p3.x) / 2;
    p1 = {mid, p0.y + d.y / 4};
    p2 = {mid, p3.y};
    const double c = clampCarry(carry.x, d.x);
    if (c != 0 && (c > 0) == (d.x > 0)) p1.x = d.x > 0 ? std::min(p0.x + c, p3.x) : std::max(p0.x + c, p3.x);
    next = {d.x / 2, 0};
  } else {
    const double mid = (p0.y + p3.y) / 2;
    p1 = {p0.x + d.x / 4, mid};
    p2 = {p3.x, mid};
    const double c = clampCarry(carry.y, d.y);
    if (c != 0 && (c > 0) == (d.y > 0)) p1.y = d.y > 0 ? std::min(p0.y + c, p3.y) : std::max(p0.y + c, p3.y);
    next = {0, d.y / 2};
  }
  SetStyledPath(relation, parent, child, p0, p1, p2, p3);
  return next;
}

// Where the child's line ends and where its own lines start, for the baseline and left-right styles.
struct TEnds {
  TFloatPoint end;
  TFloatPoint anchor;
  bool extends = false;
};

// One baseline or left-right connection with the child's side already known; answers the carry
// for the child's own children.
double ConnectSidewaysChild(TMindMapNode& parent, TMindMapNode& child, bool left, double carry, bool leftRight,
                            bool setAnchor) {
  TMindMapRelation& relation = child.ParentRelation();
  TRelationPath& path = relation.Path();
  const double sx = left ? -1 : 1;
  const TFloatPoint loc = child.GetPosition();
  const TFloatRect box = child.GetBounds();
  TEnds ends{loc, loc, false};
  if (leftRight) {
    const double inset = AnchorInset(child);
    ends.end = {left ? box.Right() - inset : box.left + inset, loc.y};
    if (child.HasChildren() && !child.Collapsed()) ends.anchor = {left ? box.left + inset : box.Right() - inset, loc.y};
  } else if (IsUnderlined(child)) {
    // The line runs into the near end of the underline and the child's own lines leave its far end.
    const double y = loc.y + box.height / 2 + path.LineWidth / 2;
    ends = {{loc.x - sx * box.width / 2, y}, {loc.x + sx * box.width / 2, y}, true};
  }
  TFloatPoint p0 = parent.LayoutState().Anchor;
  if (parent.IsCentralTheme()) {
    const TFloatRect pb = parent.GetBounds();
    if (leftRight) {
      const double inset = AnchorInset(parent);
      if (ends.end.x > pb.Right() + (20 - inset))
        p0.x = pb.Right() - inset;
      else if (ends.end.x < pb.left - (20 - inset))
        p0.x = pb.left + inset;
    } else if (IsUnderlined(parent)) {
      p0.x = left ? pb.left : pb.Right();
    }
  }
  const TFloatPoint p3 = ends.end;
  path.Reset(false);
  path.Extends = ends.extends;
  // A child with a layout of its own has set its anchor (and its lines start there) already.
  path.ExtensionPoint = setAnchor ? ends.anchor : child.LayoutState().Anchor;
  path.SideCode = left ? pcLeft : pcRight;
  const TPathStyle style = relation.Style().PathStyle();
  const double mid = (p0.x + p3.x) / 2;
  if (IsOrthogonalStyle(style)) {
    double x = p0.x + sx * 20;
    if (relation.HasCustomPoint())
      x = mid + path.CustomOffset.x;
    else if (carry != 0)
      x = p0.x + carry;
    path.SetOrthogonal(p0, {x, p0.y}, {x, p3.y}, p3, style == psRounded);
  } else if (style == psStraight) {
    relation.ClearCustomPoint();
    path.SetStraight(p0, p3);
  } else if (relation.HasCustomPoint()) {
    path.SetCustomBezier(p0, p3);
  } else {
    double x1 = mid;
    if (carry > 0) x1 = std::max(x1, p0.x + carry);
    if (carry < 0) x1 = std::min(x1, p0.x + carry);
    // The curve arrives level, at least 20 units before the end.
    const double x2 = left ? std::max(mid, p3.x + 20) : std::min(mid, p3.x - 20);
    path.SetBezier(p0, {x1, p0.y}, {x2, p3.y}, p3);
  }
  if (setAnchor) child.LayoutState().Anchor = ends.anchor;
  return sx * 20;
}

// Baseline and left-right: a child lies left of its parent when its branch, counted topic by
// topic, lies more to the left of the parent's anchor than to the right. The sums of the x values
// of every branch come from one walk, so deciding all sides stays linear.
void ConnectSideways(TNestedNodeLayouter& layouter, TMindMapNode& root, bool leftRight) {
  struct TEntry {
    TMindMapNode* topic;
    std::ptrdiff_t parent;
    double sumX;
    double count;
    double carry;
    bool descends;
  };
  std::vector<TEntry> entries{{&root, -1, root.GetPosition().x, 1, 0, true}};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    CancelPoint();
    if (!entries[i].descends) continue;
    TMindMapNode* t = entries[i].topic;
    if (t->Collapsed()) continue;
    for (TMindMapNode* child : t->Children())
      entries.push_back(
          {child, static_cast<std::ptrdiff_t>(i), child->GetPosition().x, 1, 0, Descends(layouter, *child, false)});
  }
  // Entries are in breadth-first order: every child comes after its parent.
  for (std::size_t i = entries.size(); i-- > 1;) {
    TEntry& parent = entries[static_cast<std::size_t>(entries[i].parent)];
    parent.sumX += entries[i].sumX;
    parent.count += entries[i].count;
  }
  for (std::size_t i = 1; i < entries.size(); ++i) {
    TEntry& e = entries[i];
    const TEntry& parent = entries[static_cast<std::size_t>(e.parent)];
    const double startX = parent.topic->LayoutState().Anchor.x;
    const bool left = e.sumX - e.count * startX < 0;
    // A child with a layout of its own keeps the anchor its layouter gave it, and its line extends
    // to that anchor.
    e.carry = ConnectSidewaysChild(*parent.topic, *e.topic, left, parent.carry, leftRight, e.descends);
  }
}

// The exit point of `path` from the box of `topic` moved onto the topic's underline, when the
// path leaves the box through its bottom edge; answers whether it moved.
bool MoveOntoUnderline(const TRelationPath& path, const TMindMapNode& topic, bool atStart, TFloatPoint& point) {
  const TFloatRect b = topic.GetBounds();
  const TFloatPoint x = path.ExitPoint(b, atStart).point;
  if (!(x.y >= b.Bottom() && x.x >= b.left && x.x <= b.Right())) return false;
  const TRelationPath& own = topic.ParentRelation().Path();
  const double underline = own.ExtensionPoint.y + own.LineWidth / 2;
  const double e = std::min(b.height / 2, b.Bottom() - underline);
  const TFloatRect shrunk{b.left, b.top + e, b.width, b.height - 2 * e};
  point = path.ExitPoint(shrunk, atStart).point;
  return true;
}

void BuildCrossLinkPath(TCrossLink& link, int level, TConnectionStyle connection) {
  TMindMapNode& source = *link.Source();
  TMindMapNode& target = *link.Target();
  link.Style().SetLevel(level);
  TRelationPath& path = link.Path();
  const bool asHierarchy = link.AsHierarchy();
  TFloatPoint s = source.GetPosition();
  TFloatPoint t = target.GetPosition();
  std::uint8_t cs = pcNone;
  std::uint8_t ct = pcNone;
  if (asHierarchy) {
    if (source.Parent()) {
      const TRelationPath& own = source.ParentRelation().Path();
      s = own.Extends ? own.ExtensionPoint : own.Points[3];
      cs = own.SideCode;
    }
    if (target.Parent()) {
      const TRelationPath& own = target.ParentRelation().Path();
      t = own.Points[3];
      ct = own.SideCode;
    }
  }
  const TPathStyle style = link.Style().PathStyle();
  const bool orthogonal = IsOrthogonalStyle(style);
  path.Reset(false);
  path.SideCode = pcNone;
  auto setOrthogonal = [&] {
    if (link.HasCustomPoint())
      path.SetCustomOrthogonal(source.GetBounds(), target.GetBounds(), style == psRounded);
    else
      path.SetAutoOrthogonal(source.GetBounds(), target.GetBounds(), style == psRounded);
  };
  if (orthogonal) setOrthogonal();

  // Ends on underlined topics sit on the underline rather than at the box's bottom edge.
  bool sMoved = false;
  bool tMoved = false;
  TFloatPoint movedS = s;
  TFloatPoint movedT = t;
  const bool sUnderlined = source.Parent() && IsUnderlined(source);
  const bool tUnderlined = target.Parent() && IsUnderlined(target);
  if (connection == cnsBaseline && !asHierarchy && (sUnderlined || tUnderlined)) {
    TRelationPath first = path;
    if (!orthogonal) {
      first.Reset(false);
      if (link.HasCustomPoint())
        first.SetCustomBezier(s, t);
      else
        first.SetStraight(s, t);
    }
    if (sUnderlined) sMoved = MoveOntoUnderline(first, source, true, movedS);
    if (tUnderlined) tMoved = MoveOntoUnderline(first, target, false, movedT);
  }
  if (orthogonal) {
    if (sMoved) path.Points[0] = movedS;
    if (tMoved) path.Points[3] = movedT;
    return;
  }
  s = movedS;
  t = movedT;
  if (style == psStraight) {
    link.ClearCustomPoint();
    path.SetStraight(s, t);
    return;
  }
  if (link.HasCustomPoint()) {
    path.SetCustomBezier(s, t);
    return;
  }
  const double dx = t.x - s.x;
  const double dy = t.y - s.y;
  const double l = 20 * (1 + std::abs(dy) / 100);
  const bool leftRight = connection == cnsLeftRight;
  TFloatPoint c1 = s;
  TFloatPoint c2 = t;
  switch (cs) {
    case pcRight:
      if (leftRight) s.x = std::max(s.x, source.GetBounds().Right() - AnchorInset(source));
      c1.x = std::max(s.x + 0.4 * dx, s.x + l);
      break;
    case pcLeft:
      if (leftRight) s.x = std::min(s.x, source.GetBounds().left + AnchorInset(source));
      c1.x = std::min(s.x + 0.4 * dx, s.x - l);
      break;
    case pcBelow:
      c1.y = std::max(s.y + 0.4 * dy, s.y + l);
      break;
    case pcAbove:
      c1.y = std::min(s.y + 0.4 * dy, s.y - l);
      break;
    default:
      if (std::abs(dy) >= std::abs(dx)) {
        c1.y = s.y + 0.4 * dy;
        if (sMoved) c1.x = s.x + 0.2 * dx;
      } else {
        c1.x = s.x + 0.4 * dx;
        if (sMoved) c1.y = s.y + 0.2 * dy;
      }
      break;
  }
  switch (ct) {
    case pcRight:
      if (leftRight) t.x = std::min(t.x, target.GetBounds().left + AnchorInset(target));
      c2.x = std::min(t.x - 0.4 * dx, t.x - l);
      break;
    case pcLeft:
      if (leftRight) t.x = std::max(t.x, target.GetBounds().Right() - AnchorInset(target));
      c2.x = std::max(t.x - 0.4 * dx, t.x + l);
      break;
    case pcBelow:
      c2.y = std::min(t.y - 0.4 * dy, t.y - l);
      break;
    case pcAbove:
      c2.y = std::max(t.y - 0.4 * dy, t.y + l);
      break;
    default:
      if (std::abs(dy) >= std::abs(dx)) {
        c2.y = t.y - 0.4 * dy;
        if (tMoved) c2.x = t.x - 0.2 * dx;
      } else {
        c2.x = t.x - 0.4 * dx;
        if (tMoved) c2.y = t.y - 0.2 * dy;
      }
      break;
  }
  path.SetBezier(s, c1, c2, t);
}

}  // namespace

namespace {

// The resolved line values that the width and taper depend on.
struct TLineValues {
  double width = 1;
  TRelationLineStyle lineStyle = penCable;
  TPathStyle pathStyle = psBezier;
};

TLineValues ResolveLineValues(const TRelationStyle& style) {
  return {style.LineWidth(), style.LineStyle(), style.PathStyle()};
}

// A relation without values of its own takes them from the style it inherits from at its level:
// one resolution per level and inherited style in a pass instead of one per relation.
class TLineValueCache {
 public:
  TLineValues Get(const TRelationStyle& style) {
    const int level = style.Level();
    if (style.HasAssignedValues() || level < 0 || level >= kLevels) return ResolveLineValues(style);
    TEntry& e = m_entries[static_cast<std::size_t>(level)];
    if (!e.valid || e.parent != style.ParentStyle()) e = {true, style.ParentStyle(), ResolveLineValues(style)};
    return e.values;
  }

 private:
  static constexpr int kLevels = 64;
  struct TEntry {
    bool valid = false;
    const TRelationStyleBase* parent = nullptr;
    TLineValues values;
  };
  std::array<TEntry, kLevels> m_entries{};
};

void ApplyLineValues(TMindMapRelation& relation, int depth, const TLineValues& line) {
  TRelationPath& path = relation.Path();
  const double width = line.width;
  path.LineWidth = width;
  path.Taper = 0;
  if (IsOrthogonalStyle(line.pathStyle) || !relation.SourceNode() || !relation.TargetNode()) return;
  const int taper = std::max(static_cast<int>(RoundHalfEven(width + 2.5)), 4);
  switch (line.lineStyle) {
    case penTapered:
      path.Taper = taper;
      break;
    case penReverseTapered:
      path.LineWidth = width + 2 * taper;
      path.Taper = -taper;
      break;
    case penAutoTapered:
      // Lines near the central theme start wide and thin out level by level.
      if (depth < 5) {
        path.LineWidth = width + 8 - 2 * depth;
        path.Taper = depth == 1 ? 3 : 1;
      }
      break;
    default:
      break;
  }
}

}  // namespace

void PreparePathWidth(TMindMapRelation& relation, int depth) {
  ApplyLineValues(relation, depth, ResolveLineValues(relation.Style()));
}

void PreparePathWidth(TMindMapRelation& relation) {
  const TMindMapNode* source = relation.SourceNode();
  const TMindMapNode* target = relation.TargetNode();
  int depth = target ? target->Level() : 0;
  if (relation.ElementKind() == TElementKind::CrossLink && source && target)
    depth = CrossLinkDepth(source->Level(), depth);
  PreparePathWidth(relation, depth);
}

void PrepareRelationPaths(TMindMap& map) {
  TLineValueCache cache;
  std::vector<std::pair<TMindMapNode*, int>> stack;
  for (TMindMapNode* theme : map.CentralThemes()) {
    theme->ParentRelation().Path().SideCode = pcNone;
    stack.emplace_back(theme, 0);
  }
  while (!stack.empty()) {
    CancelPoint();
    auto [t, d] = stack.back();
    stack.pop_back();
    t->LayoutState().Depth = d;
    TParentRelation& relation = t->ParentRelation();
    ApplyLineValues(relation, d, cache.Get(relation.Style()));
    // Children in order: documents keep topics in that order, and so does memory.
    const auto& children = t->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.emplace_back(*it, d + 1);
  }
  for (const auto& link : map.CrossLinks()) {
    const TMindMapNode* source = link->Source();
    const TMindMapNode* target = link->Target();
    const int depth = source && target ? CrossLinkDepth(DepthOf(*source), DepthOf(*target)) : 0;
    ApplyLineValues(*link, depth, cache.Get(link->Style()));
  }
}

void ConnectCentered(TNestedNodeLayouter& layouter, TMindMapNode& root, bool throughNested) {
  struct TFrame {
    TMindMapNode* topic;
    TFloatPoint carry;
  };
  std::vector<TFrame> stack{{&root, {0, 0}}};
  while (!stack.empty()) {
    CancelPoint();
    const TFrame frame = stack.back();
    stack.pop_back();
    if (frame.topic->Collapsed()) continue;
    // The root's own line is built by the layout around it, after this one: what it holds now is
    // from the last pass, so lines from the root take their sides from where the children lie.
    const std::uint8_t parentSide =
        frame.topic == &root ? std::uint8_t{pcNone} : frame.topic->ParentRelation().Path().SideCode;
    for (TMindMapNode* child : frame.topic->Children()) {
      const TFloatPoint carry = ConnectCenteredChild(*frame.topic, *child, frame.carry, parentSide);
      if (!Descends(layouter, *child, throughNested)) continue;
      // Free-form lines start at the topic's location.
      child->LayoutState().Anchor = child->GetPosition();
      stack.push_back({child, carry});
    }
  }
}

void ConnectBaseline(TNestedNodeLayouter& layouter, TMindMapNode& root) {
  ConnectSideways(layouter, root, false);
}

void ConnectLeftRight(TNestedNodeLayouter& layouter, TMindMapNode& root) {
  ConnectSideways(layouter, root, true);
}

void BuildCrossLinkPaths(TMindMap& map) {
  if (map.CrossLinks().empty()) return;
  const TConnectionStyle connection = map.Style().GetConnectionStyle();
  for (const auto& link : map.CrossLinks()) {
    if (!link->Source() || !link->Target()) continue;
    const int level = std::max(DepthOf(*link->Source()), DepthOf(*link->Target())) + 1;
    BuildCrossLinkPath(*link, level, connection);
  }
}

void ConnectFreeForm(TNestedNodeLayouter& layouter, TMindMapNode& root) {
  switch (layouter.ConnectionStyle()) {
    case cnsCentered:
      ConnectCentered(layouter, root, false);
      break;
    case cnsBaseline:
      ConnectBaseline(layouter, root);
      break;
    case cnsLeftRight:
      ConnectLeftRight(layouter, root);
      break;
  }
}

}  // namespace mv
