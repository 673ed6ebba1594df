#pragma once
// What a search does to the document shown in a viewer, without a toolkit: a picked match is
// revealed (its branch expanded and shown), selected and scrolled into sight; the collapsed and
// hidden state the map had when the search began can be kept and put back when it ends, the
// picked match staying in sight. The search bar of the desktop program calls these.
#include <unordered_set>

namespace mv {

class TMindMap;
class TMindMapElement;
class TMindMapNode;
class TMindMapViewer;

// Expands and shows what hides an element: a topic and its ancestors; for a free text, the topic
// it is attached to, or both ends of the relation it is attached to. Other elements are left.
void RevealElement(TMindMap& map, TMindMapElement& element);

// Reveals and selects a match as one document update, then scrolls the viewer (animated) so that
// it is centred (center) or just in sight with the viewer's margin.
void ShowSearchMatch(TMindMapViewer& viewer, TMindMapElement& element, bool center);

// The collapsed and hidden topics of a map as far as they can be seen from the central themes:
// below a hidden or collapsed topic nothing is looked at, as nothing there is put back.
class TFoldState {
 public:
  // Takes the state of the map; Captured() from then on.
  void Capture(const TMindMap& map);
  // Forgets what was taken (its topics may be gone).
  void Clear();
  bool Captured() const { return m_captured; }
  bool IsHidden(const TMindMapNode& topic) const { return m_hidden.count(&topic) > 0; }
  bool IsCollapsed(const TMindMapNode& topic) const { return m_collapsed.count(&topic) > 0; }

  // Puts the state back as one document update, from the central themes down to the topics it
  // hid or collapsed; the map reports its elements changed.
  void Apply(TMindMap& map) const;

 private:
  bool m_captured = false;
  std::unordered_set<const TMindMapNode*> m_hidden;
  std::unordered_set<const TMindMapNode*> m_collapsed;
};

// Puts a captured state back in the viewer's document; the primary selected element, if any, is
// then revealed again and scrolled into sight as ShowSearchMatch does.
void RestoreFoldState(TMindMapViewer& viewer, const TFoldState& state, bool center);

}  // namespace mv
