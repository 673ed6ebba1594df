#pragma once
// The map layouter: one pass gives every topic its branch extent and, in automatic layouts, its
// location. Free-form topics keep the locations stored in the document; a topic with a nested
// mode arranges its whole subtree by that mode's layouter.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/types.h"
#include "model/model_enums.h"
#include "styles/elements/element_style.h"

namespace mv {

class TMindMap;
class TMindMapNode;
class TNestedNodeLayouter;

// One mode's layouter for one topic that roots that mode. It lives for one pass.
class TSubLayouter {
 public:
  TSubLayouter(TNestedNodeLayouter& owner, TMindMapNode& root);
  virtual ~TSubLayouter() = default;
  TSubLayouter(const TSubLayouter&) = delete;
  TSubLayouter& operator=(const TSubLayouter&) = delete;

  // Computes BranchSize and BranchOffset bottom-up for the topic and the part of its subtree this
  // layouter places. Calls StartTopic for each of those topics before it looks at its size.
  virtual void Measure(TMindMapNode& topic, int level) = 0;
  // Sets locations top-down. Positioned: the branch is moved so that it lands at origin (each mode
  // says which point of the branch that is); otherwise the topic stays and its subtree is arranged.
  virtual void Place(TMindMapNode& topic, bool positioned, int level, TFloatPoint origin) = 0;
  // Work after placing; only the free-form layouter has any.
  virtual void Finish(TMindMapNode& /*topic*/) {}

  TNestedNodeLayouter& Owner() const { return m_owner; }
  TMindMapNode& Root() const { return m_root; }
  TLayoutMode Mode() const { return m_mode; }
  TLayoutDirection Direction() const { return m_direction; }
  void SetDirection(TLayoutDirection direction) { m_direction = direction; }
  TBranchOrder BranchOrder() const { return m_branchOrder; }
  void SetBranchOrder(TBranchOrder order) { m_branchOrder = order; }
  bool Baseline() const { return m_baseline; }
  // The SideFlags the layouter gives to the topics it places.
  std::uint8_t ChildFlags() const { return m_childFlags; }
  void SetChildFlags(std::uint8_t flags) { m_childFlags = flags; }

 private:
  TNestedNodeLayouter& m_owner;
  TMindMapNode& m_root;
  TLayoutMode m_mode;
  TLayoutDirection m_direction;
  TBranchOrder m_branchOrder;
  bool m_baseline;
  std::uint8_t m_childFlags = 0;
};

// Builds the parent-relation paths of a free-form subtree by the pass's connection style; called
// by the free-form layouter when it finishes a root.
using TFreeFormConnector = std::function<void(TNestedNodeLayouter& layouter, TMindMapNode& root)>;
// The connector of the map's connection style (centered, baseline, left-right), in relation_paths.
void ConnectFreeForm(TNestedNodeLayouter& layouter, TMindMapNode& root);

// Drives one pass over a document: the sub-layouters it creates, one per topic that roots a
// layout, live as long as it does.
class TNestedNodeLayouter {
 public:
  // connect builds the paths of each free-form root's subtree (the map's connection style's
  // builder unless a caller asks for another).
  explicit TNestedNodeLayouter(TMindMap& map, TFreeFormConnector connect = ConnectFreeForm);
  ~TNestedNodeLayouter();
  TNestedNodeLayouter(const TNestedNodeLayouter&) = delete;
  TNestedNodeLayouter& operator=(const TNestedNodeLayouter&) = delete;

  TMindMap& Map() const { return m_map; }
  // The map's connection style is "baseline".
  bool Baseline() const { return m_baseline; }
  TConnectionStyle ConnectionStyle() const { return m_connectionStyle; }
  const TFreeFormConnector& Connector() const { return m_connect; }
  // The pass's layouter for the topic, made on first use by the topic's own mode.
  TSubLayouter& GetLayouter(TMindMapNode& topic);

  // A layouter hands a child with a mode of its own to that mode's layouter, which calls the
  // next one in turn: one call deeper per change of mode along a path. A document from a stranger
  // may change modes at every one of a million levels, so beyond this many layouters in one
  // another a child is placed by the layouter above it, as if it had no mode of its own.
  static constexpr int kMaxNestedLayouters = 200;
  // Whether a child with a mode of its own gets its own layouter here.
  bool CanNest() const { return m_nesting < kMaxNestedLayouters; }
  // Counts one layouter deeper for as long as it lives, and remembers the mode of the layouter
  // that hands over; wrap every hand-over in one.
  class TNesting {
   public:
    explicit TNesting(const TSubLayouter& from);
    ~TNesting();
    TNesting(const TNesting&) = delete;
    TNesting& operator=(const TNesting&) = delete;

   private:
    TNestedNodeLayouter& m_owner;
  };
  // The mode of the layouter that handed the topic being laid out to its own layouter (free form
  // for central themes): the topic's InheritedMode, without a walk up its ancestors.
  TLayoutMode HandingMode() const { return m_handingModes.empty() ? lmFree : m_handingModes.back(); }

 private:
  TMindMap& m_map;
  TConnectionStyle m_connectionStyle;
  bool m_baseline;
  TFreeFormConnector m_connect;
  int m_nesting = 0;
  std::vector<TLayoutMode> m_handingModes;
  std::unordered_map<const TMindMapNode*, std::unique_ptr<TSubLayouter>> m_layouters;
};

// Free form: topics keep their stored locations; branches are measured, anchors set and the
// relation paths of the subtree rebuilt.
class TNestedFreeFormLayouter final : public TSubLayouter {
 public:
  using TSubLayouter::TSubLayouter;
  void Measure(TMindMapNode& topic, int level) override;
  void Place(TMindMapNode& topic, bool positioned, int level, TFloatPoint origin) override;
  void Finish(TMindMapNode& topic) override;

 private:
  // What Measure met below the topic it measured: the children with a nested mode (and their
  // levels), which Place hands to their own layouters without walking the subtree again.
  const TMindMapNode* m_measured = nullptr;
  std::vector<std::pair<TMindMapNode*, int>> m_nestedChildren;
};

// A full pass: each central theme measured and placed where it is, sizes starting afresh.
void LayoutMap(TMindMap& map, const TFreeFormConnector& connect = ConnectFreeForm);
// The pass while layout is suspended: anchors and paths of the free-form roots; nothing moves.
void RefreshFreeFormPaths(TMindMap& map, const TFreeFormConnector& connect = ConnectFreeForm);
// Keeps the modes of the tree consistent: a child never repeats its parent's mode, nothing nests
// inside radial or matrix layouts, and radial only directly under a free-form parent.
// Answers whether any mode was changed.
bool NormalizeLayoutModes(TMindMap& map);
// After an import: the central themes laid out horizontally and stacked top to bottom, 60 apart.
void StackCentralThemes(TMindMap& map);

// A topic's start in a full pass: its size back to the natural size with the style minimums
// (ResetSize; undoes stretching by the previous pass) and its growth direction two-sided.
void StartTopic(TMindMapNode& topic);
// Moves the topic and everything below it by (dx, dy).
void MoveBranch(TMindMapNode& topic, TFloatPoint delta);
// Where the topic's branch rectangle lies (from its location, BranchOffset and BranchSize).
TFloatRect BranchRect(const TMindMapNode& topic);
// AnchorInset: 0 for topics without a border shape, else 5 - border width / 2; as last measured
// (ComputeAnchorInset works it out from the style).
double AnchorInset(const TMindMapNode& topic);
double ComputeAnchorInset(const TMindMapNode& topic);
// Right/below unless the side flags say otherwise.
bool IsRightSide(const TMindMapNode& topic);
bool IsBelow(const TMindMapNode& topic);
// The first own mode among the ancestors, free form when there is none.
TLayoutMode InheritedMode(const TMindMapNode& topic);

// Placing new free-form topics belongs to editing, which this read-only viewer never does, so it
// has none of those helpers:
// TMVNodeLayouter, TAngleList: the ring search for a free spot; not used by the viewer.
// PlaceNewTopic: a spot for an added topic; not used by the viewer.
// PlaceNewSibling: a spot next to the previous sibling; not used by the viewer.
// ResolveOverlap: pushing a topic out of an overlap; not used by the viewer.
// PlaceSubtree: spots for a pasted subtree; not used by the viewer.
// RelocateSubtree: a re-parented subtree moved to a new spot; not used by the viewer.
// LocationForNewCentralTheme: where a new central theme goes; not used by the viewer.

}  // namespace mv
