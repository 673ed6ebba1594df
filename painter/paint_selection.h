#pragma once
// What one paint draws: the whole map, or some branches with the cross links and group borders
// that lie wholly inside them.
#include <unordered_set>
#include <vector>

#include "base/types.h"

namespace mv {

class TMindMap;
class TMindMapNode;
class TCrossLink;
class TNodeGroup;

class TMindMapPaintSelection {
 public:
  // Every central theme with its branches, the cross links and the group borders.
  static TMindMapPaintSelection WholeMap(const TMindMap& map);
  // The selected topics without a selected ancestor, each with its descendants; the cross links
  // with both ends and the group borders with all members among them. Raises EOWToolsException
  // "No topics selected" when no topic is selected.
  static TMindMapPaintSelection SelectedBranches(const TMindMap& map);
  // The branches of the given topics (one topic's branch for `render --branch`); the topics must
  // not be descendants of one another.
  static TMindMapPaintSelection Branches(const TMindMap& map, std::vector<const TMindMapNode*> roots);

  bool WholeMapSelected() const { return m_wholeMap; }
  // Roots of the painted branches, in document order.
  const std::vector<const TMindMapNode*>& Roots() const { return m_roots; }
  const std::vector<const TCrossLink*>& CrossLinks() const { return m_crossLinks; }
  const std::vector<const TNodeGroup*>& Groups() const { return m_groups; }
  // Whether the topic belongs to a painted branch.
  bool Contains(const TMindMapNode& topic) const;
  // The rectangle around everything painted that is visible (map units); empty for nothing.
  TFloatRect Bounds() const;

 private:
  bool m_wholeMap = false;
  std::vector<const TMindMapNode*> m_roots;
  std::vector<const TCrossLink*> m_crossLinks;
  std::vector<const TNodeGroup*> m_groups;
  std::unordered_set<const TMindMapNode*> m_members;  // topics of the branches (not for the whole map)
};

}  // namespace mv
