#pragma once
// Auto focus: before every repaint the focuser marks which elements stay in focus (the selection,
// optionally with its children or its whole branch); the painter dims everything else. The marks
// are kept here, beside the document, as the set of elements in focus; an element not in the set
// is dimmed.
#include <cstdint>
#include <functional>
#include <unordered_set>

namespace mv {

class TMindMap;
class TMindMapElement;
class TCompositeElement;

// The auto-focus modes.
inline constexpr std::uint8_t afDisabled = 0;
inline constexpr std::uint8_t afSelection = 1;
inline constexpr std::uint8_t afSelectionAndChildren = 2;
inline constexpr std::uint8_t afSelectedBranch = 3;

class TAutoFocuser {
 public:
  std::uint8_t Mode() const { return m_mode; }
  // Levels of descendants marked below each selected topic: 0, 1 or all (0x7FFFFFFF).
  int Depth() const { return m_depth; }
  bool Active() const { return m_mode != afDisabled; }
  // Nothing for the current mode or a value beyond the last mode; else the new mode and
  // OnModeChange.
  void SetMode(std::uint8_t mode);
  std::function<void()> OnModeChange;

  // Marks the elements in focus for the document's selection (with Active set).
  void MarkFocus(const TMindMap& map);
  // Whether the element was marked in focus by the last MarkFocus.
  bool InFocus(const TMindMapElement& element) const { return m_inFocus.contains(&element); }
  std::size_t FocusCount() const { return m_inFocus.size(); }

 private:
  // The element in focus, and each element attached to it.
  void MarkWithAttachments(const TCompositeElement& element);

  std::uint8_t m_mode = afDisabled;
  int m_depth = 0;
  std::unordered_set<const TMindMapElement*> m_inFocus;
};

}  // namespace mv
