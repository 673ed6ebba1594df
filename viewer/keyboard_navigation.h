#pragma once
// The arrow keys move the selection from the focused element to a neighbouring one, following the
// layout that places the focused topic; where no structural rule gives a move, the nearest shown
// topic in the key's direction is chosen geometrically. The navigator keeps no state between keys.
#include <cstdint>
#include <functional>

namespace mv {

class TMindMap;
class TMindMapElement;
class TMindMapNode;

// Virtual-key codes of the arrow keys.
enum class TNavKey : std::uint8_t { Left = 37, Up = 38, Right = 39, Down = 40 };

class TKeyboardNavigator {
 public:
  // ensureVisible: asked to bring an element the navigator selected into view (animated).
  TKeyboardNavigator(TMindMap& map, std::function<void(TMindMapElement*)> ensureVisible)
      : m_map(&map), m_ensureVisible(std::move(ensureVisible)) {}
  // The document to navigate from now on (the viewer shows another one); null lets go of the
  // current one before it is destroyed, and no key moves anything until the next document.
  void SetMap(TMindMap* map) { m_map = map; }
  TMindMap* Map() const { return m_map; }

  // Answers whether the selection moved (or a collapsed central theme was expanded); never
  // without a document.
  bool Navigate(TNavKey key);

  // The basic moves; each answers whether it moved.
  bool GoTo(TMindMapElement* element);
  bool GoToParent();
  bool GoToFirstChild();
  bool GoToPrevious();
  bool GoToNext();
  enum class TSide : std::uint8_t { Left, Right, Above, Below };
  bool FirstChildToward(const TMindMapNode& topic, TSide side);

 private:
  bool BasicMove(TNavKey key);
  bool OwnLayoutRule(TMindMapNode& topic, TNavKey key);
  bool HorizontalRule(TMindMapNode& topic, TNavKey key);
  bool VerticalRule(TMindMapNode& topic, TNavKey key);
  bool NestedListRule(TMindMapNode& topic, TNavKey key, int mode);
  bool GeometricRule(const TMindMapNode& topic, TNavKey key);
  bool Sibling(bool next);

  TMindMap* m_map;
  std::function<void(TMindMapElement*)> m_ensureVisible;
};

}  // namespace mv
