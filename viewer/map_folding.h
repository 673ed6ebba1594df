#pragma once
// Whole-map view commands of the viewer: folding the map to a level, and the area the selected
// branches take.
#include <optional>

#include "base/types.h"

namespace mv {

class TMindMap;

// Shows the map down to a level: every topic above the level (central themes are level 0) is
// expanded, every topic at the level or below it is collapsed, in one update of the document (one
// notification, one layout pass). Hidden topics stay hidden. A selected topic that is no longer
// shown gives its selection to its nearest shown ancestor. Levels below 0 count as 0.
void FoldToLevel(TMindMap& map, int level);

// The map area taken by the selected elements, a selected topic with its whole shown branch and
// the elements attached to them (map units, as last laid out); none when nothing selected has an
// extent.
std::optional<TFloatRect> SelectedBranchesBounds(const TMindMap& map);

}  // namespace mv
