/*
 * Runs layout passes over the topic tree, implements the free-form layouter and provides the
 * shared geometry helpers. A TNestedNodeLayouter makes one sub-layouter per topic that roots a
 * mode, on first request, and keeps it for the pass. Each layouter measures its part bottom-up,
 * then places it top-down. It hands children with a mode of their own to their layouter inside a
 * TNesting guard, which caps how deep hand-overs go. The free-form layouter records those
 * hand-overs while measuring so Place can reuse them, and its Finish sets anchors and rebuilds
 * paths through the connector.
 */
#include "layout/map_layouter.h"

#include <algorithm>
#include <vector>

#include "base/cancel_token.h"
#include "base/update_scope.h"
#include "layout/list_layouters.h"
#include "layout/matrix_radial_layouters.h"
#include "layout/topic_measurement.h"
#include "layout/tree_layouters.h"
#include "model/mind_map.h"
#include "styles/elements/mind_map_style.h"
#include "styles/elements/node_style.h"
#include "styles/elements/relation_style.h"

namespace mv {

namespace {

bool PlacedByFreeForm(const TMindMapNode& topic) {
  // An lmParent child follows its parent's layouter, which for every caller here is free form.
  return topic.LayoutMode() == lmParent || topic.LayoutMode() == lmFree;
}

// A child this free-form layouter places itself: free form, or too deep for a layouter of its own.
bool PlacedHere(const TNestedNodeLayouter& owner, const TMindMapNode& child) {
  // Once CanNest is false, every child is placed here, whatever its own mode.
  return PlacedByFreeForm(child) || !owner.CanNest();
}

TConnectionStyle MapConnectionStyle(const TMindMap& map) {
  return map.Style().GetConnectionStyle();
}

}  // namespace

// ---------------------------------------------------------------- TSubLayouter

TSubLayouter::TSubLayouter(TNestedNodeLayouter& owner, TMindMapNode& root)
    : m_owner(owner), m_root(root), m_baseline(owner.Baseline()) {
  // Mode, direction and flow are copied once; SetDirection and SetBranchOrder change only these
  // copies.
  const TLayoutOptions& options = root.EffectiveLayoutOptions();
  m_mode = options.mode;
  m_direction = options.direction;
  m_branchOrder = options.flow;
}

// ---------------------------------------------------------------- TNestedNodeLayouter

TNestedNodeLayouter::TNestedNodeLayouter(TMindMap& map, TFreeFormConnector connect)
    : m_map(map),
      m_connectionStyle(MapConnectionStyle(map)),
      m_baseline(m_connectionStyle == cnsBaseline),
      m_connect(std::move(connect)) {}

TNestedNodeLayouter::~TNestedNodeLayouter() = default;

TNestedNodeLayouter::TNesting::TNesting(const TSubLayouter& from) : m_owner(from.Owner()) {
  ++m_owner.m_nesting;
  // lmParent is recorded as lmFree, so HandingMode gives what InheritedMode would.
  m_owner.m_handingModes.push_back(from.Mode() == lmParent ? lmFree : from.Mode());
}

TNestedNodeLayouter::TNesting::~TNesting() {
  // Guards must be destroyed in reverse order of creation for the pop to remove their own entry.
  m_owner.m_handingModes.pop_back();
  --m_owner.m_nesting;
}

TSubLayouter& TNestedNodeLayouter::GetLayouter(TMindMapNode& topic) {
  // The first lookup inserts an empty slot; later calls return the same layouter, including any
  // state its Measure left.
  auto& slot = m_layouters[&topic];
  if (!slot) {
    switch (topic.LayoutMode()) {
      case lmParent:
      case lmFree:
        slot = std::make_unique<TNestedFreeFormLayouter>(*this, topic);
        break;
      case lmStrictHorizontal:
        slot = std::make_unique<TNestedHorizontalLayouter>(*this, topic);
        break;
      case lmStrictVertical:
        slot = std::make_unique<TNestedVerticalLayouter>(*this, topic);
        break;
      case lmList:
        slot = std::make_unique<TNestedListLayouter>(*this, topic);
        break;
      case lmTopDown:
        slot = std::make_unique<TNestedTopDownLayouter>(*this, topic);
        break;
      case lmHLinear:
        slot = std::make_unique<TNestedLinearLayouter>(*this, topic);
        break;
      case lmRadial:
        slot = std::make_unique<TNestedRadialLayouter>(*this, topic);
        break;
      case lmMatrix:
        slot = std::make_unique<TNestedMatrixLayouter>(*this, topic);
        break;
      default:
        // A mode this version does not know keeps its topics where they are.
        slot = std::make_unique<TNestedFreeFormLayouter>(*this, topic);
        break;
    }
  }
  return *slot;
}

// ---------------------------------------------------------------- free form

void TNestedFreeFormLayouter::Measure(TMindMapNode& topic, int level) {
  // Post-order over the part of the subtree placed here, with an explicit stack: documents may
  // nest very deeply. Children with a nested mode are measured by their own layouter.
  struct TFrame {
    TMindMapNode* topic;
    int level;
    bool childrenDone;
  };
  // Place compares against this to tell whether m_nestedChildren belongs to the topic it is given.
  m_measured = &topic;
  m_nestedChildren.clear();
  std::vector<TFrame> stack{{&topic, level, false}};
  while (!stack.empty()) {
    CancelPoint();
    TFrame& frame = stack.back();
    TMindMapNode& t = *frame.topic;
    if (!frame.childrenDone) {
      // The frame is visited twice: first it pushes its children, then, once they are all popped,
      // it finishes its own rect.
      frame.childrenDone = true;
      StartTopic(t);
      if (t.Visible() && !t.Collapsed()) {
        const int childLevel = frame.level + 1;
        const auto& children = t.Children();
        // Children are pushed in reverse, so they are measured first to last.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
          TMindMapNode& child = **it;
          if (PlacedHere(Owner(), child)) {
            // Placing a free-form child only clears its sides; done here, it saves Place a walk.
            child.LayoutState().SideFlags = 0;
            stack.push_back({&child, childLevel, false});  // may invalidate `frame`
          } else {
            const TNestedNodeLayouter::TNesting nesting(*this);
            // A nested child is measured at once by its own layouter, one nesting deeper.
            Owner().GetLayouter(child).Measure(child, childLevel);
            m_nestedChildren.emplace_back(&child, childLevel);
          }
        }
      }
      continue;
    }
    stack.pop_back();
    const TFloatPoint loc = t.GetPosition();
    TFloatRect rect;
    if (!t.Visible()) {
      // A hidden topic counts as a 32 by 16 box centered on its location.
      rect = {loc.x - 16, loc.y - 8, 32, 16};
    } else {
      rect = t.GetBounds();
      // A collapsed topic's branch is just its own bounds.
      if (!t.Collapsed())
        for (const TMindMapNode* child : t.Children()) rect = UnionRect(rect, BranchRect(*child));
    }
    auto& s = t.LayoutState();
    s.BranchSize = {rect.width, rect.height};
    // The offset is the location relative to the branch rect's top-left: location (100,50) with
    // the rect starting at (80,40) gives (20,10); BranchRect reverses it.
    s.BranchOffset = {loc.x - rect.left, loc.y - rect.top};
  }
}

void TNestedFreeFormLayouter::Place(TMindMapNode& topic, bool positioned, int level, TFloatPoint origin) {
  topic.LayoutState().SideFlags = 0;
  if (positioned && &topic == &Root()) {
    const auto& s = topic.LayoutState();
    // This centers the branch rect on origin: with size (200,100), offset (20,10) and origin
    // (0,0), target is (-80,-40), so the rect spans -100..100 and -50..50.
    const TFloatPoint target{origin.x - s.BranchSize.x / 2 + s.BranchOffset.x,
                             origin.y - s.BranchSize.y / 2 + s.BranchOffset.y};
    const TFloatPoint loc = topic.GetPosition();
    // MoveBranch shifts the whole subtree along with the topic.
    if (!(target == loc)) MoveBranch(topic, {target.x - loc.x, target.y - loc.y});
  }
  // Free-form children keep their stored locations; nested ones arrange their own subtrees.
  if (m_measured == &topic) {
    for (auto [child, childLevel] : m_nestedChildren) {
      child->LayoutState().SideFlags = 0;
      const TNestedNodeLayouter::TNesting nesting(*this);
      Owner().GetLayouter(*child).Place(*child, false, childLevel, {0, 0});
    }
  } else {
    std::vector<std::pair<TMindMapNode*, int>> stack{{&topic, level}};
    while (!stack.empty()) {
      CancelPoint();
      auto [t, l] = stack.back();
      stack.pop_back();
      // The subtrees of hidden or collapsed topics are not handed on.
      if (!t->Visible() || t->Collapsed()) continue;
      for (TMindMapNode* child : t->Children()) {
        child->LayoutState().SideFlags = 0;
        if (PlacedHere(Owner(), *child)) {
          stack.emplace_back(child, l + 1);
        } else {
          const TNestedNodeLayouter::TNesting nesting(*this);
          Owner().GetLayouter(*child).Place(*child, false, l + 1, {0, 0});
        }
      }
    }
  }
  // Only the layouter's root is finished, which builds the paths for the subtree as a whole.
  if (&topic == &Root()) Finish(topic);
}

void TNestedFreeFormLayouter::Finish(TMindMapNode& topic) {
  auto& s = topic.LayoutState();
  const TFloatPoint loc = topic.GetPosition();
  s.Anchor = loc;
  if (Baseline() && topic.Parent() && topic.Style().BorderStyle() == sbsNone) {
    // An underlined topic: its lines start at the far end of the underline.
    const double lineWidth = topic.ParentRelation().Path().LineWidth;
    const bool left = loc.x < topic.Parent()->GetPosition().x;
    // Topic size (80,20) at (200,100), right of its parent, with line width 2, gives the anchor
    // (240,111).
    s.Anchor = {loc.x + (left ? -1 : 1) * topic.Size().x / 2, loc.y + topic.Size().y / 2 + lineWidth / 2};
  }
  // The connector is called only when it holds a function.
  if (Owner().Connector()) Owner().Connector()(Owner(), topic);
}

// ---------------------------------------------------------------- passes

void LayoutMap(TMindMap& map, const TFreeFormConnector& connect) {
  if (map.CentralThemes().empty()) return;
  // Sizes and growth directions start afresh in every layouter's Measure (StartTopic), for the
  // topics that the pass reaches: a topic below a collapsed or hidden one is neither measured nor
  // shown, and is reset by the pass that shows it again. One walk over 100,000 topics instead of
  // two costs a third less.
  TUpdateScope<TMindMap> update(map);
  TNestedNodeLayouter layouter(map, connect);
  // Central themes never move: their stored locations are the frame of the whole layout.
  const std::vector<TMindMapNode*> themes = map.CentralThemes();
  for (TMindMapNode* theme : themes) {
    theme->LayoutState().SideFlags = 0;
    TSubLayouter& l = layouter.GetLayouter(*theme);
    l.Measure(*theme, 0);
    // positioned is false, so each theme stays at its stored location and only its subtree is
    // arranged.
    l.Place(*theme, false, 0, {0, 0});
  }
}

void RefreshFreeFormPaths(TMindMap& map, const TFreeFormConnector& connect) {
  TNestedNodeLayouter layouter(map, connect);
  for (const auto& topic : map.Topics()) {
    CancelPoint();
    const TLayoutMode mode = topic->LayoutMode();
    // Central themes with lmParent count as free form here; only anchors and paths are rebuilt,
    // from the current sizes and locations.
    if (mode == lmFree || (mode == lmParent && topic->IsCentralTheme())) layouter.GetLayouter(*topic).Finish(*topic);
  }
}

bool NormalizeLayoutModes(TMindMap& map) {
  TUpdateScope<TMindMap> update(map);
  bool changed = false;
  std::vector<std::pair<TMindMapNode*, TLayoutMode>> stack;
  for (TMindMapNode* theme : map.CentralThemes()) {
    // The theme's own mode is never changed; an lmParent theme counts as free form for its
    // children.
    const TLayoutMode mode = theme->LayoutMode() == lmParent ? lmFree : theme->LayoutMode();
    stack.emplace_back(theme, mode);
    while (!stack.empty()) {
      CancelPoint();
      auto [parent, t] = stack.back();
      stack.pop_back();
      for (TMindMapNode* child : parent->Children()) {
        const TLayoutMode a = child->LayoutMode();
        // For example, a list child under a list parent becomes lmParent, a radial child under a
        // top-down parent becomes lmParent, and any child with an own mode under a matrix becomes
        // lmParent.
        TLayoutMode b = a == t ? lmParent : a;
        if (a != lmParent && (t == lmRadial || t == lmMatrix)) b = lmParent;
        if (a == lmRadial && t != lmFree) b = lmParent;
        if (b != a) {
          child->SetLayoutOptions(DefaultLayoutOptions(b));
          changed = true;
        }
        // A child that now inherits passes the parent's effective mode t down to its own children.
        stack.emplace_back(child, b == lmParent ? t : b);
      }
    }
  }
  return changed;
}

void StackCentralThemes(TMindMap& map) {
  if (map.CentralThemes().empty()) return;
  TUpdateScope<TMindMap> update(map);
  const std::vector<TMindMapNode*> themes = map.CentralThemes();
  for (TMindMapNode* theme : themes) theme->SetLayoutOptions(DefaultLayoutOptions(lmStrictHorizontal));
  // Sizes are recalculated for the new options before the pass lays them out.
  RecalculateAll(map);
  LayoutMap(map);
  double y = 0;
  for (TMindMapNode* theme : themes) {
    const TFloatRect rect = BranchRect(*theme);
    if (rect.top != y) MoveBranch(*theme, {0, y - rect.top});
    // Branch heights 100 and 80 put the first branch's top at 0 and the second's at 160.
    y += rect.height + 60;
  }
}

// ---------------------------------------------------------------- helpers

void StartTopic(TMindMapNode& topic) {
  // Most topics are unchanged since the last pass: reading is cheaper than writing them all.
  auto& s = topic.LayoutState();
  // ResetSize runs only when the size differs from MinimizedSize or a nested size was set;
  // otherwise nothing is written.
  if (topic.Size() != s.MinimizedSize || s.NestedSize.y > 0) ResetSize(topic);
  if (s.GrowthDirection != gdTwoSided) s.GrowthDirection = gdTwoSided;
}

void MoveBranch(TMindMapNode& topic, TFloatPoint delta) {
  std::vector<TMindMapNode*> stack{&topic};
  while (!stack.empty()) {
    CancelPoint();
    TMindMapNode* t = stack.back();
    stack.pop_back();
    const TFloatPoint p = t->GetPosition();
    t->SetPosition({p.x + delta.x, p.y + delta.y});
    auto& s = t->LayoutState();
    s.Anchor = {s.Anchor.x + delta.x, s.Anchor.y + delta.y};
    // Every child is moved, including hidden ones and those below collapsed topics.
    stack.insert(stack.end(), t->Children().begin(), t->Children().end());
  }
}

TFloatRect BranchRect(const TMindMapNode& topic) {
  const auto& s = topic.LayoutState();
  const TFloatPoint loc = topic.GetPosition();
  return {loc.x - s.BranchOffset.x, loc.y - s.BranchOffset.y, s.BranchSize.x, s.BranchSize.y};
}

double ComputeAnchorInset(const TMindMapNode& topic) {
  const TNodeStyle& style = topic.Style();
  if (style.BorderStyle() == sbsNone) return 0;
  // A border width of 2 gives an inset of 4.
  return 5 - style.BorderWidth() / 2;
}

double AnchorInset(const TMindMapNode& topic) {
  // Measuring keeps it with the shape: resolving the style for every line of a pass costs more.
  const TTopicLayoutState& s = topic.LayoutState();
  // When Shape holds 255 the stored inset is not used and the value is computed from the style.
  return s.Shape == 255 ? ComputeAnchorInset(topic) : s.AnchorInset;
}

bool IsRightSide(const TMindMapNode& topic) {
  const std::uint8_t f = topic.LayoutState().SideFlags;
  // With neither side flag set the answer is right; with both set, right wins.
  return (f & (sfRight | sfLeft)) ? (f & sfRight) != 0 : true;
}

bool IsBelow(const TMindMapNode& topic) {
  const std::uint8_t f = topic.LayoutState().SideFlags;
  return (f & (sfBelow | sfAbove)) ? (f & sfBelow) != 0 : true;
}

TLayoutMode InheritedMode(const TMindMapNode& topic) {
  for (const TMindMapNode* t = topic.Parent(); t; t = t->Parent())
    if (t->LayoutMode() != lmParent) return t->LayoutMode();
  return lmFree;
}

}  // namespace mv
