#pragma once
// The process-wide options every viewer follows, the process-wide scale of all viewers, and the
// list of live viewers that both notify. Everything here belongs to the user-interface thread.
#include <string_view>
#include <vector>

namespace mv {

class ISettingsStore;
class TMindMapViewer;

inline constexpr double kMinEditorScaleFactor = 0.25;
inline constexpr double kMaxEditorScaleFactor = 4.0;

// Option values; changes made inside BeginUpdate/EndUpdate reach each live viewer once.
class TEditorOptions {
 public:
  bool CtrlScrollWheelZoom() const { return m_ctrlScrollWheelZoom; }
  bool RevertScrollWheelZoom() const { return m_revertScrollWheelZoom; }
  bool ShowEditorHint() const { return m_showEditorHint; }
  bool ShowHints() const { return m_showHints; }
  bool TopicsHaveHideTool() const { return m_topicsHaveHideTool; }
  void SetCtrlScrollWheelZoom(bool value) { Set(m_ctrlScrollWheelZoom, value); }
  void SetRevertScrollWheelZoom(bool value) { Set(m_revertScrollWheelZoom, value); }
  void SetShowEditorHint(bool value) { Set(m_showEditorHint, value); }
  void SetShowHints(bool value) { Set(m_showHints, value); }
  void SetTopicsHaveHideTool(bool value) { Set(m_topicsHaveHideTool, value); }

  void BeginUpdate() { ++m_updateDepth; }
  void EndUpdate();
  // Back to the defaults of a first start (tests use it between cases).
  void Reset();

 private:
  void Set(bool& field, bool value);
  void Notify();

  bool m_ctrlScrollWheelZoom = false;
  bool m_revertScrollWheelZoom = false;
  bool m_showEditorHint = true;
  bool m_showHints = true;
  bool m_topicsHaveHideTool = false;
  int m_updateDepth = 0;
  bool m_pending = false;
};

TEditorOptions& EditorOptions();

// The scale of all viewers, 1.0 at start, always within [0.25, 4.0].
double EditorScaleFactor();
// Clamps f to [0.25, 4.0]; when the result differs from the current value, stores it and has
// every live viewer re-scale around its client centre. NaN is ignored.
void SetEditorScaleFactor(double f);

// Reads "EditorScaleFactor" (a number with "." as separator, clamped), "CtrlScrollWheelZoom",
// "RevertScrollWheelZoom", "TopicsHaveHideTool", "ShowHints" and "ShowEditorHint" (default: as
// "ShowHints") from the given key; missing or unreadable values keep the current ones. The
// options change inside one bracket, so viewers are notified once.
void LoadEditorSettings(const ISettingsStore& store, std::string_view key);
void SaveEditorSettings(ISettingsStore& store, std::string_view key);

// The live viewers, in creation order. Viewers add and remove themselves.
class TEditorInstances {
 public:
  static void Add(TMindMapViewer* viewer);
  static void Remove(TMindMapViewer* viewer);
  static const std::vector<TMindMapViewer*>& List();
};

}  // namespace mv
