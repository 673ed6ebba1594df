#pragma once
// The options every viewer follows and the scale of all viewers: one object of the user-interface
// thread, which viewers join for as long as they live (TEditorOptions::TSubscription). They change
// only when the user's settings change.
#include <string_view>

#include "base/observer_list.h"

namespace mv {

class ISettingsStore;

inline constexpr double kMinEditorScaleFactor = 0.25;
inline constexpr double kMaxEditorScaleFactor = 4.0;

// What a viewer hears of the options.
class IEditorOptionsObserver {
 public:
  virtual ~IEditorOptionsObserver() = default;
  virtual void OptionsChanged() = 0;
  // The scale of all viewers changed: re-scale around the client centre.
  virtual void EditorScaleChanged() = 0;
};

// Option values; changes made inside BeginUpdate/EndUpdate reach each observer once.
class TEditorOptions {
 public:
  // Joins the options for as long as it lives.
  class TSubscription {
   public:
    TSubscription(TEditorOptions& options, IEditorOptionsObserver& observer)
        : m_options(options), m_observer(observer) {
      m_options.m_observers.Add(&m_observer);
    }
    ~TSubscription() { m_options.m_observers.Remove(&m_observer); }
    TSubscription(const TSubscription&) = delete;
    TSubscription& operator=(const TSubscription&) = delete;

   private:
    TEditorOptions& m_options;
    IEditorOptionsObserver& m_observer;
  };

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

  // The scale of all viewers, 1.0 at start, always within [0.25, 4.0].
  double ScaleFactor() const { return m_scaleFactor; }
  // Clamps f to [0.25, 4.0]; when the result differs from the current value, stores it and tells
  // every observer at once. NaN is ignored.
  void SetScaleFactor(double f);
  // The viewers that follow the options.
  std::size_t ObserverCount() const { return m_observers.Count(); }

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
  double m_scaleFactor = 1.0;
  int m_updateDepth = 0;
  bool m_pending = false;
  TObserverList<IEditorOptionsObserver> m_observers;
};

// The options of the program's viewers (made on first use; user-interface thread only).
TEditorOptions& EditorOptions();
inline double EditorScaleFactor() {
  return EditorOptions().ScaleFactor();
}
inline void SetEditorScaleFactor(double f) {
  EditorOptions().SetScaleFactor(f);
}

// Reads "EditorScaleFactor" (a number with "." as separator, clamped), "CtrlScrollWheelZoom",
// "RevertScrollWheelZoom", "TopicsHaveHideTool", "ShowHints" and "ShowEditorHint" (default: as
// "ShowHints") from the given key; missing or unreadable values keep the current ones. The
// options change inside one bracket, so viewers are notified once.
void LoadEditorSettings(const ISettingsStore& store, std::string_view key);
void SaveEditorSettings(ISettingsStore& store, std::string_view key);

}  // namespace mv
