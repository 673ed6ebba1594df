#include "viewer/viewer_hit_test.h"

#include <algorithm>
#include <vector>

#include "model/mind_map.h"
#include "model/mind_map_node.h"

namespace mv {

namespace {

bool Contains(const TFloatRect& r, TFloatPoint p) {
  return r.width > 0 && r.height > 0 && p.x >= r.left && p.x <= r.Right() && p.y >= r.top && p.y <= r.Bottom();
}

THitZone ViewerZone(THitZone zone, bool readOnly) {
  if (!readOnly) return zone;
  switch (zone) {
    case hzIcon:
    case hzCheckbox:
    case hzPicture:
    case hzDate:
    case hzDateSymbol: return hzBody;
    default: return zone;
  }
}

// The shown topics of one central theme's tree in drawing order (not below collapsed topics).
void ShownTopics(TMindMapNode* root, std::vector<TMindMapNode*>& out) {
  std::vector<TMindMapNode*> stack{root};
  while (!stack.empty()) {
    TMindMapNode* t = stack.back();
    stack.pop_back();
    if (!t->Visible()) continue;
    out.push_back(t);
    if (t->Collapsed()) continue;
    const auto& children = t->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
}

TFloatRect AttachedRect(const TContainedElement& e) {
  if (e.ElementKind() == TElementKind::FreeText) return FreeTextRect(static_cast<const TMindMapText&>(e));
  return e.GetBounds();
}

// The last shown attached element under the point.
TContainedElement* HitAttachedElement(const TCompositeElement& owner, TFloatPoint p) {
  for (int i = owner.AttachedCount(); i-- > 0;) {
    TContainedElement& e = owner.AttachedElements(i);
    if (e.IsVisible() && Contains(AttachedRect(e), p)) return &e;
  }
  return nullptr;
}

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
    const double left = std::min(r.left, b.left);
    const double top = std::min(r.top, b.top);
    r = {left, top, std::max(r.Right(), b.Right()) - left, std::max(r.Bottom(), b.Bottom()) - top};
  }
  return r;
}

bool RelationHit(const TMindMapRelation& relation, TFloatPoint p) {
  return relation.Path().HitTest(p, std::max(1.0, relation.Path().LineWidth));
}

void Unite(TFloatRect& acc, bool& any, const TFloatRect& r) {
  if (!(r.width > 0 || r.height > 0)) return;
  if (!any) {
    acc = r;
    any = true;
    return;
  }
  const double left = std::min(acc.left, r.left);
  const double top = std::min(acc.top, r.top);
  const double right = std::max(acc.Right(), r.Right());
  const double bottom = std::max(acc.Bottom(), r.Bottom());
  acc = {left, top, right - left, bottom - top};
}

}  // namespace

TViewerHit HitTestMap(const TMindMap& map, TFloatPoint p, bool readOnly, bool withIndicators) {
  std::vector<TMindMapNode*> shown;
  const auto& themes = map.CentralThemes();
  for (auto theme = themes.rbegin(); theme != themes.rend(); ++theme) {
    shown.clear();
    ShownTopics(*theme, shown);
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
      TMindMapNode* t = *it;
      // Attached free texts and pictures are drawn over their topic.
      if (t->AttachedCount() > 0)
        if (TContainedElement* attached = HitAttachedElement(*t, p)) return {THitKind::Element, attached, nullptr, hzNone};
      const THitZone zone = HitZone(*t, p);
      if (zone != hzNone) return {THitKind::Element, t, nullptr, ViewerZone(zone, readOnly)};
    }
  }
  if (withIndicators) {
    for (const auto& owned : map.Topics()) {
      TMindMapNode* t = owned.get();
      if (t->Visible() && t->Collapsed() && t->HasChildren() && !t->Selected() &&
          Contains(CollapseIndicatorRect(*t), p))
        return {THitKind::CollapseIndicator, nullptr, t, hzNone};
      const TMindMapNode* parent = t->Parent();
      if (t->Hidden() && parent && parent->Visible() && !parent->Collapsed() && !t->ParentRelation().Selected() &&
          Contains(HiddenBranchRect(*t), p))
        return {THitKind::HiddenBranch, nullptr, t, hzNone};
    }
  }
  const auto& links = map.CrossLinks();
  for (auto it = links.rbegin(); it != links.rend(); ++it) {
    TCrossLink* link = it->get();
    if (!link->IsVisible()) continue;
    if (link->AttachedCount() > 0)
      if (TContainedElement* attached = HitAttachedElement(*link, p)) return {THitKind::Element, attached, nullptr, hzNone};
    if (RelationHit(*link, p)) return {THitKind::Element, link, nullptr, hzNone};
  }
  for (const auto& owned : map.Topics()) {
    TParentRelation& relation = owned->ParentRelation();
    if (!owned->Visible() || !relation.IsVisible()) continue;
    if (relation.AttachedCount() > 0)
      if (TContainedElement* attached = HitAttachedElement(relation, p))
        return {THitKind::Element, attached, nullptr, hzNone};
    if (RelationHit(relation, p)) return {THitKind::Element, &relation, nullptr, hzNone};
  }
  const auto& groups = map.Groups();
  for (auto it = groups.rbegin(); it != groups.rend(); ++it)
    if ((*it)->IsVisible() && (*it)->HitTest(p)) return {THitKind::Element, it->get(), nullptr, hzNone};
  return {};
}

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
