/*
 * Finds what lies under a map point for the viewer and measures the content's bounds. HitTestMap
 * tries the layers in a fixed order and takes the first hit: topics and what is attached to them,
 * then the collapse indicators and hidden-branch boxes, then cross links, then the lines to
 * parents, then groups. TViewerHitIndex gives the same order of answers, but it caches one
 * rectangle per topic and per parent line, keyed by the map and its layout stamp, and runs the
 * exact test only where that rectangle holds the point. Cross links and groups are not cached and
 * are always tested in full.
 */
#include "viewer/viewer_hit_test.h"

#include <algorithm>
#include <vector>

#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "model/topic_walk.h"
#include "painter/paint_extent.h"

namespace mv {

namespace {

// A rectangle with no width or no height holds no point. The edges count as inside.
bool Contains(const TFloatRect& r, TFloatPoint p) {
  return r.width > 0 && r.height > 0 && p.x >= r.left && p.x <= r.Right() && p.y >= r.top && p.y <= r.Bottom();
}

// In read-only mode the icon, check box, picture and date zones all answer hzBody, so those parts
// act like the body. Every other zone, hzLink included, stays as it is.
THitZone ViewerZone(THitZone zone, bool readOnly) {
  if (!readOnly) return zone;
  switch (zone) {
    case hzIcon:
    case hzCheckbox:
    case hzPicture:
    case hzDate:
    case hzDateSymbol:
      return hzBody;
    default:
      return zone;
  }
}

// Free texts are measured with FreeTextRect, not with their stored bounds.
TFloatRect AttachedRect(const TContainedElement& e) {
  if (e.ElementKind() == TElementKind::FreeText) return FreeTextRect(static_cast<const TMindMapText&>(e));
  return e.GetBounds();
}

// The last shown attached element under the point.
TContainedElement* HitAttachedElement(const TCompositeElement& owner, TFloatPoint p) {
  // Goes from the last element to the first, so the element drawn last (on top) wins. With a count
  // of 3 it tests indexes 2, 1 and 0.
  for (int i = owner.AttachedCount(); i-- > 0;) {
    TContainedElement& e = owner.AttachedElements(i);
    if (e.IsVisible() && Contains(AttachedRect(e), p)) return &e;
  }
  return nullptr;
}

// A rectangle counts when its width or its height is positive, so a flat line still counts. If r
// does not count, the first attached rectangle that counts takes its place. For example, an empty
// r with A {0,0,10,5} and B {20,0,5,5} gives A, then the union {0,0,25,5}.
TFloatRect WithAttached(const TCompositeElement& owner, TFloatRect r) {
  bool any = r.width > 0 || r.height > 0;
  for (int i = 0; i < owner.AttachedCount(); ++i) {
    const TFloatRect b = AttachedRect(owner.AttachedElements(i));
    if (!(b.width > 0 || b.height > 0)) continue;
    if (!any) {
      r = b;
      any = true;
      continue;
    }
    r = UnionRect(r, b);
  }
  return r;
}

bool RelationHit(const TMindMapRelation& relation, TFloatPoint p) { return relation.Path().HitTest(p); }

// Adds r to the accumulator acc under the same rule as WithAttached. The first rectangle that
// counts replaces acc, and any later one is joined to it.
void Unite(TFloatRect& acc, bool& any, const TFloatRect& r) {
  if (!(r.width > 0 || r.height > 0)) return;
  if (!any) {
    acc = r;
    any = true;
    return;
  }
  acc = UnionRect(acc, r);
}

}  // namespace

namespace {

// Topics in walk order: central themes first to last, each tree in pre-order, not below collapsed
// topics (hidden ones included: they leave their box on the parent's line).
void WalkTopics(const TMindMap& map, std::vector<TMindMapNode*>& out) {
  // Walk order decides which topic wins: HitTestMap tries the walk in reverse, so the topic drawn
  // last is tried first.
  ForEachUnfoldedTopic(map.CentralThemes(), [&](TMindMapNode* t) { out.push_back(t); });
}

// Attached elements are tested before the topic's own zones. A hit on one gives that element with
// hzNone.
TViewerHit TopicHit(TMindMapNode& t, TFloatPoint p, bool readOnly) {
  if (!t.Visible()) return {};
  // Attached free texts and pictures are drawn over their topic.
  if (t.AttachedCount() > 0)
    if (TContainedElement* attached = HitAttachedElement(t, p)) return {THitKind::Element, attached, nullptr, hzNone};
  const THitZone zone = HitZone(t, p);
  if (zone != hzNone) return {THitKind::Element, &t, nullptr, ViewerZone(zone, readOnly)};
  return {};
}

// The collapse indicator is offered only for a collapsed topic that is shown, has children and is
// not selected. The hidden-branch box is offered only when the parent is shown and expanded and
// the line to the parent is not selected.
TViewerHit IndicatorHit(TMindMapNode& t, TFloatPoint p) {
  if (t.Visible() && t.Collapsed() && t.HasChildren() && !t.Selected() && Contains(CollapseIndicatorRect(t), p))
    return {THitKind::CollapseIndicator, nullptr, &t, hzNone};
  const TMindMapNode* parent = t.Parent();
  if (t.Hidden() && parent && parent->Visible() && !parent->Collapsed() && !t.ParentRelation().Selected() &&
      Contains(HiddenBranchRect(t), p))
    return {THitKind::HiddenBranch, nullptr, &t, hzNone};
  return {};
}

TViewerHit ParentLineHit(TMindMapNode& t, TFloatPoint p) {
  TParentRelation& relation = t.ParentRelation();
  // Topics that are not shown and lines that are not shown give no hit, even for their attached
  // elements.
  if (!t.Visible() || !relation.IsVisible()) return {};
  if (relation.AttachedCount() > 0)
    if (TContainedElement* attached = HitAttachedElement(relation, p))
      return {THitKind::Element, attached, nullptr, hzNone};
  if (RelationHit(relation, p)) return {THitKind::Element, &relation, nullptr, hzNone};
  return {};
}

// Cross links from the last to the first, then group borders from the last to the first.
TViewerHit CrossLinkHit(const TMindMap& map, TFloatPoint p) {
  const auto& links = map.CrossLinks();
  for (auto it = links.rbegin(); it != links.rend(); ++it) {
    TCrossLink* link = it->get();
    if (!link->IsVisible()) continue;
    if (link->AttachedCount() > 0)
      if (TContainedElement* attached = HitAttachedElement(*link, p))
        return {THitKind::Element, attached, nullptr, hzNone};
    if (RelationHit(*link, p)) return {THitKind::Element, link, nullptr, hzNone};
  }
  return {};
}

// Goes from the last group to the first, so the group drawn on top wins.
TViewerHit GroupHit(const TMindMap& map, TFloatPoint p) {
  const auto& groups = map.Groups();
  for (auto it = groups.rbegin(); it != groups.rend(); ++it)
    if ((*it)->IsVisible() && (*it)->HitTest(p)) return {THitKind::Element, it->get(), nullptr, hzNone};
  return {};
}

// Everything of a relation that can be hit: what its line covers, and its attached elements.
TFloatRect RelationExtent(const TMindMapRelation& relation) { return WithAttached(relation, LineCover(relation.Path())); }

// Unlike Contains, this does not check the size, so a flat extent still holds the points along its
// edge.
bool Holds(const TFloatRect& r, TFloatPoint p) {
  return p.x >= r.left && p.x <= r.Right() && p.y >= r.top && p.y <= r.Bottom();
}

}  // namespace

// The first layer that hits wins. Topics are tried in reverse walk order, indicators in walk
// order, and parent lines in document order.
TViewerHit HitTestMap(const TMindMap& map, TFloatPoint p, bool readOnly, bool withIndicators) {
  std::vector<TMindMapNode*> walk;
  WalkTopics(map, walk);
  for (auto it = walk.rbegin(); it != walk.rend(); ++it)
    if (const TViewerHit hit = TopicHit(**it, p, readOnly); hit.kind != THitKind::None) return hit;
  if (withIndicators)
    for (TMindMapNode* t : walk)
      if (const TViewerHit hit = IndicatorHit(*t, p); hit.kind != THitKind::None) return hit;
  if (const TViewerHit hit = CrossLinkHit(map, p); hit.kind != THitKind::None) return hit;
  for (const auto& t : map.Topics())
    if (const TViewerHit hit = ParentLineHit(*t, p); hit.kind != THitKind::None) return hit;
  return GroupHit(map, p);
}

// m_built is needed because m_stamp starts at 0: without it, a map whose stamp is 0 would count as
// built and the index would never be filled.
void TViewerHitIndex::Update(const TMindMap& map) {
  if (m_built && m_map == &map && m_stamp == map.LayoutStamp()) return;
  m_map = &map;
  m_stamp = map.LayoutStamp();
  m_built = true;
  std::vector<TMindMapNode*> walk;
  WalkTopics(map, walk);
  m_walk.clear();
  m_walk.reserve(walk.size());
  for (TMindMapNode* t : walk) {
    m_walk.push_back({t, TopicCover(*t)});
  }
  m_relations.clear();
  // Only topics that have a parent get an entry, since a central theme has no line to a parent.
  for (const auto& t : map.Topics())
    if (t->Parent()) m_relations.push_back({t.get(), RelationExtent(t->ParentRelation())});
}

// Uses the same layer order as HitTestMap. Cached extents only skip candidates, and ParentLineHit
// and TopicHit still run their own visibility checks.
TViewerHit TViewerHitIndex::HitTest(const TMindMap& map, TFloatPoint p, bool readOnly, bool withIndicators) {
  Update(map);
  for (auto it = m_walk.rbegin(); it != m_walk.rend(); ++it)
    if (Holds(it->extent, p))
      if (const TViewerHit hit = TopicHit(*it->topic, p, readOnly); hit.kind != THitKind::None) return hit;
  if (withIndicators)
    for (const TEntry& e : m_walk)
      if (Holds(e.extent, p))
        if (const TViewerHit hit = IndicatorHit(*e.topic, p); hit.kind != THitKind::None) return hit;
  if (const TViewerHit hit = CrossLinkHit(map, p); hit.kind != THitKind::None) return hit;
  for (const TEntry& e : m_relations)
    if (Holds(e.extent, p))
      if (const TViewerHit hit = ParentLineHit(*e.topic, p); hit.kind != THitKind::None) return hit;
  return GroupHit(map, p);
}

// Hidden topics and groups are left out unless includeHidden is set. Topics count their attached
// elements; groups count only their own bounds.
TFloatRect ContentBounds(const TMindMap& map, bool includeHidden) {
  TFloatRect bounds;
  bool any = false;
  for (const auto& t : map.Topics()) {
    if (!includeHidden && !t->Visible()) continue;
    Unite(bounds, any, WithAttached(*t, t->GetBounds()));
  }
  for (const auto& g : map.Groups())
    if (includeHidden || g->IsVisible()) Unite(bounds, any, g->GetBounds());
  return bounds;
}

}  // namespace mv
