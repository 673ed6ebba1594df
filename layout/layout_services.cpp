#include "layout/layout_services.h"

#include <algorithm>
#include <vector>

#include "base/update_scope.h"
#include "layout/group_borders.h"
#include "layout/map_hulls.h"
#include "layout/map_layouter.h"
#include "layout/relation_paths.h"
#include "layout/topic_measurement.h"
#include "model/map_services.h"
#include "model/mind_map.h"

namespace mv {

namespace {

// Documents whose update step is running on this thread (a layout may change topics, which asks
// again). A document belongs to one thread at a time.
std::vector<const TMindMap*>& RunningUpdates() {
  thread_local std::vector<const TMindMap*> running;
  return running;
}

class TRunningUpdate {
 public:
  explicit TRunningUpdate(const TMindMap& map) : m_map(map) { RunningUpdates().push_back(&map); }
  ~TRunningUpdate() {
    auto& running = RunningUpdates();
    running.erase(std::find(running.begin(), running.end(), &m_map));
  }
  TRunningUpdate(const TRunningUpdate&) = delete;
  TRunningUpdate& operator=(const TRunningUpdate&) = delete;

 private:
  const TMindMap& m_map;
};

}  // namespace

void UpdateDocumentLayout(TMindMap& map) {
  auto& running = RunningUpdates();
  if (std::find(running.begin(), running.end(), &map) != running.end()) return;
  TRunningUpdate guard(map);
  TUpdateScope<TMindMap> update(map);
  // The changed-topic list is the viewer's to take; without one nobody would, and it would grow
  // with every change now that measuring clears the topics' change flags.
  auto dropChangedTopics = [&map] {
    if (!map.Editor()) map.TakeChangedTopics();
  };
  // Topics moved, added or removed renumber their siblings: all numbers are worked out again.
  if (map.LayoutModesChanged() && map.AutoNumbering != anDisabled)
    for (const auto& topic : map.Topics()) topic->NotifyChange(nckNumbering);
  // A new stamp tells the painter's index that what it drew from has changed: the hull fills
  // that the topics carry follow every such change.
  const bool renewed = RecalculateAll(map) || map.LayoutNeeded();
  if (renewed) map.NewLayoutStamp();
  if (!map.LayoutNeeded()) {
    if (renewed) AssignHullColors(map);
    dropChangedTopics();
    return;
  }
  // Modes made inconsistent by an edit or a reader are put right before anything is placed.
  if (map.LayoutModesChanged()) {
    map.SetLayoutModesChanged(false);
    if (NormalizeLayoutModes(map)) RecalculateAll(map);
    map.SetLayoutModesChanged(false);
  }
  PrepareRelationPaths(map);
  if (map.LayoutSuspension() > 0)
    RefreshFreeFormPaths(map);
  else
    LayoutMap(map);
  BuildCrossLinkPaths(map);
  UpdateGroupBorders(map);
  AssignHullColors(map);
  map.SetLayoutNeeded(false);
  dropChangedTopics();
  map.Changed(mcfElements);
}

void RegisterLayoutServices() {
  MapServices().updateLayout = UpdateDocumentLayout;
  MapServices().stackCentralThemes = StackCentralThemes;
}

}  // namespace mv
