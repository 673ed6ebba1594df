/*
 * Navigate turns an arrow key on the focused topic into a move. A collapsed central theme is
 * expanded. A topic with a strict, list, top-down, horizontal-linear or matrix layout of its own
 * first tries OwnLayoutRule. Then the mode inherited from the layout placing it picks
 * HorizontalRule, VerticalRule or NestedListRule; these mirror the keys for the side the topic
 * lies on and call the basic moves. GeometricRule, which searches shown topics within cones,
 * handles whatever they leave. A focus that is not a topic uses BasicMove, and every move ends in
 * GoTo.
 */
#include "viewer/keyboard_navigation.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "layout/map_layouter.h"
#include "model/mind_map.h"
#include "model/mind_map_relation.h"

namespace mv {

namespace {

using TKey = TNavKey;

void SwapLeftRight(TKey& key) {
  if (key == TKey::Left)
    key = TKey::Right;
  else if (key == TKey::Right)
    key = TKey::Left;
}

void SwapUpDown(TKey& key) {
  if (key == TKey::Up)
    key = TKey::Down;
  else if (key == TKey::Down)
    key = TKey::Up;
}

TLayoutDirection Direction(const TMindMapNode& topic) {
  return topic.EffectiveLayoutOptions().direction;
}

// Children grow to both sides of the topic.
bool TwoSided(const TMindMapNode& topic) {
  const TLayoutDirection d = Direction(topic);
  // A manual direction, or auto on a topic without a parent, places children on both sides.
  return d == ldManual || (!topic.Parent() && d == ldAuto);
}

// The topic that roots the layout placing the topic: the first ancestor with a mode of its own,
// unless that mode is free form.
TMindMapNode* LayoutRoot(const TMindMapNode& topic) {
  for (TMindMapNode* a = topic.Parent(); a; a = a->Parent())
    if (a->LayoutMode() != lmParent) return a->LayoutMode() == lmFree ? nullptr : a;
  return nullptr;
}

const std::vector<TMindMapNode*>& Siblings(const TMindMap& map, const TMindMapNode& topic) {
  // Central themes have no parent; their siblings are the map's list of central themes.
  return topic.Parent() ? topic.Parent()->Children() : map.CentralThemes();
}

int SiblingIndex(const TMindMap& map, const TMindMapNode& topic) {
  if (topic.Parent()) return topic.IndexInParent();
  const auto& themes = map.CentralThemes();
  const auto at = std::find(themes.begin(), themes.end(), &topic);
  // Gives -1 for a topic that is neither a child nor a central theme.
  return at == themes.end() ? -1 : static_cast<int>(at - themes.begin());
}

bool IsFirstSibling(const TMindMap& map, const TMindMapNode& topic) {
  // A topic that is not found (-1) counts as first.
  return SiblingIndex(map, topic) <= 0;
}

bool IsLastSibling(const TMindMap& map, const TMindMapNode& topic) {
  // Index 2 among 3 siblings gives 3 >= 3, so it is the last.
  return SiblingIndex(map, topic) + 1 >= static_cast<int>(Siblings(map, topic).size());
}

TMindMapNode* SiblingAt(const TMindMap& map, const TMindMapNode& topic, int step) {
  const auto& siblings = Siblings(map, topic);
  const int index = SiblingIndex(map, topic);
  if (index < 0) return nullptr;
  const int at = index + step;
  // A step past either end gives null, which GoTo turns into false.
  return at >= 0 && at < static_cast<int>(siblings.size()) ? siblings[static_cast<std::size_t>(at)] : nullptr;
}

bool IsAttached(const TMindMapElement* e) {
  return e && (e->ElementKind() == TElementKind::Picture || e->ElementKind() == TElementKind::FreeText);
}

bool IsRelation(const TMindMapElement* e) {
  return e && (e->ElementKind() == TElementKind::ParentRelation || e->ElementKind() == TElementKind::CrossLink);
}

}  // namespace

bool TKeyboardNavigator::GoTo(TMindMapElement* element) {
  // A null target, such as a missing parent or sibling, leaves the selection unchanged and reports
  // no move.
  if (!element || !m_map) return false;
  m_map->RunInUpdate([&] {
    m_map->Select(element);
    // Only a topic is revealed; any other element is just selected.
    if (element->ElementKind() == TElementKind::Topic) m_map->RevealTopic(static_cast<TMindMapNode*>(element));
  });
  // Called after the update, and only when it is set.
  if (m_ensureVisible) m_ensureVisible(element);
  return true;
}

bool TKeyboardNavigator::GoToParent() {
  if (!m_map) return false;
  TMindMapElement* focused = m_map->FocusedElement();
  // For a topic, Left goes to its parent; a central theme has none, so nothing moves.
  if (TMindMapNode* topic = m_map->FocusedTopic()) return GoTo(topic->Parent());
  // A picture or free text leads to its owner, and a relation to its source.
  if (IsAttached(focused)) return GoTo(static_cast<TContainedElement*>(focused)->Owner());
  if (IsRelation(focused)) return GoTo(static_cast<TMindMapRelation*>(focused)->SourceNode());
  return false;
}

bool TKeyboardNavigator::GoToFirstChild() {
  if (!m_map) return false;
  TMindMapElement* focused = m_map->FocusedElement();
  if (TMindMapNode* topic = m_map->FocusedTopic()) return topic->HasChildren() && GoTo(topic->Children().front());
  if (IsRelation(focused)) return GoTo(static_cast<TMindMapRelation*>(focused)->TargetNode());
  return false;
}

bool TKeyboardNavigator::Sibling(bool next) {
  if (!m_map) return false;
  TMindMapElement* focused = m_map->FocusedElement();
  // A topic moves only among its siblings; at the end of the list nothing moves.
  if (TMindMapNode* topic = m_map->FocusedTopic()) return GoTo(SiblingAt(*m_map, *topic, next ? 1 : -1));
  if (IsAttached(focused)) {
    auto* attached = static_cast<TContainedElement*>(focused);
    TContainedElement* other = next ? attached->NextSibling() : attached->PreviousSibling();
    // An attached element at either end of its siblings falls back to its owner.
    return other ? GoTo(other) : GoTo(attached->Owner());
  }
  return false;
}

bool TKeyboardNavigator::GoToPrevious() {
  return Sibling(false);
}

bool TKeyboardNavigator::GoToNext() {
  return Sibling(true);
}

bool TKeyboardNavigator::FirstChildToward(const TMindMapNode& topic, TSide side) {
  const TFloatPoint p = topic.GetPosition();
  // Picks the first child in child order that lies strictly on that side. With the topic at x 0
  // and children at x -50 and 80, Right picks the one at 80.
  for (TMindMapNode* child : topic.Children()) {
    const TFloatPoint c = child->GetPosition();
    const bool toward = side == TSide::Left    ? c.x < p.x
                        : side == TSide::Right ? c.x > p.x
                        : side == TSide::Above ? c.y < p.y
                                               : c.y > p.y;
    if (toward) return GoTo(child);
  }
  return false;
}

bool TKeyboardNavigator::BasicMove(TNavKey key) {
  // Plain tree moves: Left to the parent, Up to the previous sibling, Right to the first child,
  // Down to the next sibling.
  switch (key) {
    case TKey::Left:
      return GoToParent();
    case TKey::Up:
      return GoToPrevious();
    case TKey::Right:
      return GoToFirstChild();
    case TKey::Down:
      return GoToNext();
  }
  return false;
}

bool TKeyboardNavigator::Navigate(TNavKey key) {
  if (!m_map) return false;
  TMindMapNode* topic = m_map->FocusedTopic();
  if (!topic) return BasicMove(key);
  // Any key on a collapsed central theme selects and expands it, without moving.
  if (topic->Collapsed() && !topic->Parent()) {
    m_map->RunInUpdate([&] {
      m_map->Select(topic);
      m_map->Expand();
    });
    return true;
  }
  const TLayoutMode own = topic->LayoutMode();
  // When the own-layout rule moves nothing, the inherited rule still runs.
  if (own == lmStrictHorizontal || own == lmStrictVertical || own == lmList || own == lmTopDown || own == lmHLinear ||
      own == lmMatrix)
    if (OwnLayoutRule(*topic, key)) return true;
  bool moved = false;
  switch (const TLayoutMode inherited = InheritedMode(*topic)) {
    case lmStrictHorizontal:
      moved = HorizontalRule(*topic, key);
      break;
    case lmStrictVertical:
      moved = VerticalRule(*topic, key);
      break;
    case lmList:
    case lmTopDown:
    case lmHLinear:
    case lmMatrix:
      moved = NestedListRule(*topic, key, inherited);
      break;
    default:
      break;
  }
  // Also covers the inherited modes that have no rule of their own.
  return moved || GeometricRule(*topic, key);
}

bool TKeyboardNavigator::OwnLayoutRule(TMindMapNode& topic, TNavKey key) {
  const bool open = !topic.Collapsed();
  const bool twoSided = TwoSided(topic);
  switch (topic.LayoutMode()) {
    case lmStrictHorizontal:
      // Left enters the left-hand children when children lie on both sides or the topic is not on
      // the right side.
      if (key == TKey::Left && open && (twoSided || !IsRightSide(topic))) return FirstChildToward(topic, TSide::Left);
      if (key == TKey::Right && open && (twoSided || IsRightSide(topic))) return FirstChildToward(topic, TSide::Right);
      return false;
    case lmStrictVertical:
      if (key == TKey::Up && open && (twoSided || !IsBelow(topic))) return FirstChildToward(topic, TSide::Above);
      if (key == TKey::Down && open && (twoSided || IsBelow(topic))) return FirstChildToward(topic, TSide::Below);
      return false;
    case lmList:
    case lmTopDown:
      // The key that matches IsBelow enters the first child; any other key gives no move here.
      if ((key == TKey::Up && !IsBelow(topic)) || (key == TKey::Down && IsBelow(topic))) return GoToFirstChild();
      return false;
    case lmHLinear:
      if ((key == TKey::Left && !IsRightSide(topic)) || (key == TKey::Right && IsRightSide(topic)))
        return GoToFirstChild();
      return false;
    case lmMatrix:
      // In a matrix of its own, only Down enters the children.
      return key == TKey::Down && GoToFirstChild();
    default:
      return false;
  }
}

bool TKeyboardNavigator::HorizontalRule(TMindMapNode& topic, TNavKey key) {
  // With a manual direction, a child in the pressed direction is tried first.
  if (Direction(topic) == ldManual) {
    if (key == TKey::Left && FirstChildToward(topic, TSide::Left)) return true;
    if (key == TKey::Right && FirstChildToward(topic, TSide::Right)) return true;
  }
  if (const TMindMapNode* parent = topic.Parent(); parent && topic.GetPosition().x < parent->GetPosition().x) {
    // On the left of its parent, the keys are mirrored: Left goes out to the children and Right
    // goes back to the parent.
    SwapLeftRight(key);
    // The left side of such a theme is stacked from the bottom upwards.
    if (!parent->Parent() && Direction(*parent) == ldAutoCW) SwapUpDown(key);
  }
  return BasicMove(key);
}

bool TKeyboardNavigator::VerticalRule(TMindMapNode& topic, TNavKey key) {
  // Normally Up enters the children and Down goes to the parent; below the parent, these swap.
  if (IsBelow(topic)) SwapUpDown(key);
  switch (key) {
    case TKey::Left:
      return GoToPrevious();
    case TKey::Up:
      return GoToFirstChild();
    case TKey::Right:
      return GoToNext();
    case TKey::Down:
      return GoToParent();
  }
  return false;
}

bool TKeyboardNavigator::NestedListRule(TMindMapNode& topic, TNavKey key, int mode) {
  TMindMapNode* root = LayoutRoot(topic);
  // A topic without a layout root acts as its own root.
  if (!root) root = &topic;
  if (!IsRightSide(*root)) SwapLeftRight(key);
  // In horizontal-linear mode, a topic that follows its parent's layout decides the up/down mirror
  // by its own side; every other case uses the root's side.
  const TMindMapNode& sideTopic = mode == lmHLinear && topic.LayoutMode() == lmParent ? topic : *root;
  if (!IsBelow(sideTopic)) SwapUpDown(key);
  TMindMapNode* parent = topic.Parent();

  // The root's direct children form a row: Left and Right walk it, and Up goes to the root.
  if ((mode == lmTopDown || mode == lmHLinear) && root == parent) {
    switch (key) {
      case TKey::Left:
        // In horizontal-linear mode, Left from the first topic in the row goes back to the parent.
        return GoToPrevious() || (mode == lmHLinear && GoToParent());
      case TKey::Up:
        return GoToParent();
      case TKey::Right:
        return GoToNext();
      case TKey::Down:
        if (topic.LayoutMode() == lmParent) return GoToFirstChild();
        // On a topic with a layout of its own, Down goes to the parent in horizontal-linear mode
        // and does nothing in top-down mode.
        return mode == lmHLinear && GoToParent();
    }
    return false;
  }

  if (mode == lmMatrix && (key == TKey::Up || key == TKey::Down)) {
    const bool up = key == TKey::Up;
    // Up and Down walk the siblings first.
    if (up ? !IsFirstSibling(*m_map, topic) : !IsLastSibling(*m_map, topic)) return up ? GoToPrevious() : GoToNext();
    TMindMapNode* a = parent;
    // Going Up from the first cell of a matrix returns to the matrix topic.
    if (up && a && a->LayoutMode() == lmMatrix) return GoToParent();
    for (; a && a->Parent(); a = a->Parent())
      if (up ? !IsFirstSibling(*m_map, *a) : !IsLastSibling(*m_map, *a)) return GoTo(SiblingAt(*m_map, *a, up ? -1 : 1));
    return GoToParent();
  }

  switch (key) {
    case TKey::Left:
      return GoTo(parent);
    case TKey::Right:
      return GoToFirstChild();
    case TKey::Up: {
      if (IsFirstSibling(*m_map, topic)) return GoToParent();
      // Not the first sibling, so the previous sibling exists.
      TMindMapNode* p = SiblingAt(*m_map, topic, -1);
      while (!p->Collapsed() && p->HasChildren() && p->LayoutMode() == lmParent) p = p->Children().back();
      return GoTo(p);
    }
    case TKey::Down: {
      // Down goes to the first open child; otherwise to the next topic in reading order, found by
      // climbing to an ancestor with a next sibling.
      if (topic.HasChildren() && !topic.Collapsed()) return GoToFirstChild();
      for (TMindMapNode* a = &topic; a->Parent(); a = a->Parent()) {
        // The climb stops on the list root (in top-down mode, the root's child) or on a topic with
        // a layout of its own, and lands there.
        if ((mode == lmTopDown && a->Parent() == root) || (mode != lmTopDown && a == root) ||
            a->LayoutMode() != lmParent)
          return GoTo(a);
        if (!IsLastSibling(*m_map, *a)) return GoTo(SiblingAt(*m_map, *a, 1));
      }
      // Reaching a topic without a parent ends with no move.
      return false;
    }
  }
  return false;
}

bool TKeyboardNavigator::GeometricRule(const TMindMapNode& topic, TNavKey key) {
  double theta = 0;
  // The key's angle in screen coordinates, with y pointing down, so Down is pi/2.
  switch (key) {
    case TKey::Right:
      theta = 0;
      break;
    case TKey::Down:
      theta = std::numbers::pi / 2;
      break;
    case TKey::Left:
      theta = std::numbers::pi;
      break;
    case TKey::Up:
      theta = 3 * std::numbers::pi / 2;
      break;
  }
  const double cx = std::cos(theta);
  const double sy = std::sin(theta);
  const TFloatPoint from = topic.GetPosition();
  // Distance and direction cosine of every shown topic farther than one unit, in document order.
  struct TCandidate {
    TMindMapNode* topic;
    double distance;
    double cosine;
  };
  std::vector<TCandidate> candidates;
  for (const auto& t : m_map->Topics()) {
    if (t.get() == &topic || !t->Visible()) continue;
    const TFloatPoint p = t->GetPosition();
    const double dx = p.x - from.x;
    const double dy = p.y - from.y;
    const double d = std::hypot(dx, dy);
    // Topics within one unit are skipped, and so are NaN distances, since the comparison fails.
    if (!(d > 1)) continue;
    // This is the cosine of the angle between the key direction and the candidate. For Right, dx
    // 30 and dy 40 give d 50 and cosine 0.6, which is outside pi/7 (about 0.90) but within pi/3
    // (0.5).
    candidates.push_back({t.get(), d, (cx * dx + sy * dy) / d});
  }
  auto search = [&](double radius, double halfAngle) -> TMindMapNode* {
    const double minCosine = std::cos(halfAngle);
    const TCandidate* best = nullptr;
    for (const TCandidate& c : candidates)
      if (c.distance <= radius && c.cosine >= minCosine && (!best || c.distance < best->distance)) best = &c;
    return best ? best->topic : nullptr;
  };
  using std::numbers::pi;
  // A narrow cone within 300 units comes first.
  if (TMindMapNode* found = search(300, pi / 7)) return GoTo(found);
  double near = 100;
  if (const TMindMapNode* parent = topic.Parent()) {
    const TFloatPoint pp = parent->GetPosition();
    // Next come widening cones within the parent's distance plus 2, and at least 100; a parent 150
    // units away gives 152.
    near = std::max(100.0, std::hypot(pp.x - from.x, pp.y - from.y) + 2);
  }
  for (const double angle : {pi / 7, pi / 6, pi / 5, pi / 4, pi / 3})
    if (TMindMapNode* found = search(near, angle)) return GoTo(found);
  // Last, the whole map is searched, up to half a turn in all.
  for (const double angle : {pi / 7, pi / 6, pi / 5, pi / 4, pi / 3, pi / 2})
    if (TMindMapNode* found = search(1000000, angle)) return GoTo(found);
  return false;
}

}  // namespace mv
