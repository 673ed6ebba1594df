#pragma once
// The parties a document reports to: the viewer control, the note panel (a modeless editor) and
// the outline panel (a hierarchy listener), and the companions the layers above the model keep
// beside a document.
#include <cstdint>

namespace mv {

class TMindMap;
class TMindMapElement;
class TMindMapNode;

// The viewer control attached to a document. Every call has a default that does nothing, so a
// front end implements only what it shows.
class IMindMapEditor {
 public:
  virtual ~IMindMapEditor() = default;
  // Ends any in-place operation (dragging, editing) before a command changes the map.
  virtual void EndInPlaceOperation() {}
  virtual void ShowMap() {}
  virtual void ScrollStateChanged() {}
  virtual void StyleSheetChanged() {}
  virtual void TitleChanged() {}
  virtual void SelectionChanged() {}
  // Repaint and update the topic tools.
  virtual void ToolsChanged() {}
  // Elements changed: relayout and repaint. TMindMap::TakeChangedTopics hands over the changed topics.
  virtual void ElementsChanged() {}
  virtual void EnsureSelectionVisible() {}
};

class TCustomModelessEditor {
 public:
  virtual ~TCustomModelessEditor() = default;
  virtual void SelectionChanged(TMindMapElement* focused) = 0;
  virtual void NoteChanged(TMindMapNode* topic, bool hasNote) = 0;
  virtual void EndEdit(TMindMapElement* element) = 0;
  virtual void DocumentCleared() = 0;
};

class TCustomHierarchyListener : public TCustomModelessEditor {
 public:
  virtual void HierarchyChanged() = 0;
};

// An object a layer above the model keeps beside one document and reaches from it: the picture
// binding, the search. It puts itself into its slot of the document (TMindMap::SetCompanion) and
// clears the slot when it goes. A document destroyed first tells it (DocumentGone), after which it
// never touches the document again. The model never looks inside.
class TMapCompanion {
 public:
  virtual ~TMapCompanion() = default;
  virtual void DocumentGone() noexcept = 0;
};

// One slot per kind of companion; a document holds at most one companion of each kind.
enum class TCompanionSlot : std::uint8_t { Pictures = 0, Search = 1 };
inline constexpr int kCompanionSlots = 2;

}  // namespace mv
