/*
 * Builds what one paint draws and the rectangle around it. WholeMap takes every central theme,
 * cross link and group. Branches puts the asked roots in document order, collects every topic
 * under them (folded ones included) into a member set, and keeps only the cross links with both
 * ends and the groups with all members in that set. Bounds walks the roots again and unites the
 * visible topics, the lines to their parents, the cross links and the outlined groups, skipping
 * any non-finite rectangle.
 */
#include "painter/paint_selection.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "base/exceptions.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "model/node_group.h"

namespace mv {

namespace {

// Grows r (empty: not yet started) to take in s.
void Include(TFloatRect& r, bool& started, const TFloatRect& s) {
  // A rectangle with any non-finite field is dropped, so one broken element cannot spread infinity
  // or NaN into the bounds.
  if (!std::isfinite(s.left) || !std::isfinite(s.top) || !std::isfinite(s.width) || !std::isfinite(s.height)) return;
  // The first finite rectangle replaces r instead of being united with whatever r held before.
  if (!started) {
    r = s;
    started = true;
    return;
  }
  r = UnionRect(r, s);
}

// The rectangle around a drawn line: points along the curve, its trunk and its extension.
TFloatRect PathBounds(const TRelationPath& path) {
  // 33 samples (t = 0, 1/32, …, 1); a bulge between two samples may reach slightly past the box.
  constexpr int kSteps = 32;
  TFloatRect r;
  bool started = false;
  for (int i = 0; i <= kSteps; ++i) {
    const TFloatPoint p = path.PointAt(static_cast<double>(i) / kSteps);
    Include(r, started, TFloatRect{p.x, p.y, 0, 0});
  }
  if (path.HasTrunk) Include(r, started, TFloatRect{path.TrunkPoint.x, path.TrunkPoint.y, 0, 0});
  if (path.Extends) Include(r, started, TFloatRect{path.ExtensionPoint.x, path.ExtensionPoint.y, 0, 0});
  return r;
}

// Pre-order walk of every topic under the given roots, folded branches included.
template <class Visit>
void WalkBranches(const std::vector<const TMindMapNode*>& roots, Visit visit) {
  // Roots and children are pushed in reverse so the first is popped first. For roots A, B with A's
  // children A1, A2, the visits are A, A1, A2, B.
  std::vector<const TMindMapNode*> stack(roots.rbegin(), roots.rend());
  while (!stack.empty()) {
    const TMindMapNode* topic = stack.back();
    stack.pop_back();
    visit(*topic);
    const auto& children = topic->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
}

}  // namespace

TMindMapPaintSelection TMindMapPaintSelection::WholeMap(const TMindMap& map) {
  TMindMapPaintSelection s;
  s.m_wholeMap = true;
  s.m_roots.assign(map.CentralThemes().begin(), map.CentralThemes().end());
  for (const auto& link : map.CrossLinks()) s.m_crossLinks.push_back(link.get());
  for (const auto& group : map.Groups()) s.m_groups.push_back(group.get());
  return s;
}

TMindMapPaintSelection TMindMapPaintSelection::SelectedBranches(const TMindMap& map) {
  const std::vector<TMindMapNode*> selected = map.SelectedRootTopics();
  if (selected.empty()) throw EOWToolsException("No topics selected");
  return Branches(map, std::vector<const TMindMapNode*>(selected.begin(), selected.end()));
}

TMindMapPaintSelection TMindMapPaintSelection::Branches(const TMindMap& map,
                                                        std::vector<const TMindMapNode*> roots) {
  TMindMapPaintSelection s;
  // Roots in document order: one walk over the map.
  const std::unordered_set<const TMindMapNode*> wanted(roots.begin(), roots.end());
  // Walking from the central themes puts the roots in document order. A root listed twice is kept
  // once, and one not reached from a central theme is dropped.
  std::vector<const TMindMapNode*> all(map.CentralThemes().begin(), map.CentralThemes().end());
  WalkBranches(all, [&](const TMindMapNode& t) {
    if (wanted.count(&t)) s.m_roots.push_back(&t);
  });
  std::unordered_set<const TMindMapNode*> members;
  WalkBranches(s.m_roots, [&](const TMindMapNode& t) { members.insert(&t); });
  for (const auto& link : map.CrossLinks()) {
    if (members.count(link->Source()) && members.count(link->Target())) s.m_crossLinks.push_back(link.get());
  }
  for (const auto& group : map.Groups()) {
    const auto& m = group->Members();
    // The empty check is needed because all_of over no members answers true.
    if (!m.empty() && std::all_of(m.begin(), m.end(), [&](const TMindMapNode* t) { return members.count(t) != 0; }))
      s.m_groups.push_back(group.get());
  }
  // The member set is filled only here; a whole-map selection answers Contains from m_wholeMap.
  s.m_members = std::move(members);
  return s;
}

bool TMindMapPaintSelection::Contains(const TMindMapNode& topic) const {
  return m_wholeMap || m_members.count(&topic) != 0;
}

TFloatRect TMindMapPaintSelection::Bounds() const {
  TFloatRect r;
  bool started = false;
  WalkBranches(m_roots, [&](const TMindMapNode& t) {
    // This return leaves only the lambda, so the children of an invisible topic are still walked
    // and can count.
    if (!t.Visible()) return;
    Include(r, started, t.UnionWithAttached(t.GetBounds()));
    // A root's own parent line is left out because its parent is not painted; the find is linear
    // in the number of roots.
    if (t.Parent() && t.ParentRelation().IsVisible() && std::find(m_roots.begin(), m_roots.end(), &t) == m_roots.end())
      Include(r, started, PathBounds(t.ParentRelation().Path()));
  });
  for (const TCrossLink* link : m_crossLinks) {
    if (!link->IsVisible()) continue;
    Include(r, started, link->UnionWithAttached(PathBounds(link->Path())));
  }
  for (const TNodeGroup* group : m_groups) {
    // A group counts only when its layout gave it an outline.
    if (group->IsVisible() && group->LayoutState().HasOutline) Include(r, started, group->GetBounds());
  }
  return r;
}

}  // namespace mv
