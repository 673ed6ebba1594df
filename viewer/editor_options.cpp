/*
 * Keeps the shared option values. Each bool setter goes through Set, which notifies at once
 * outside an update bracket, or once when the outermost EndUpdate closes inside one. The scale
 * factor tells observers separately through EditorScaleChanged, without any bracket.
 * LoadEditorSettings and SaveEditorSettings move the values between a settings store and the
 * single object returned by EditorOptions.
 */
#include "viewer/editor_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "base/settings_store.h"
#include "base/update_scope.h"

namespace mv {

void TEditorOptions::Set(bool& field, bool value) {
  // An equal value neither marks a change nor notifies.
  if (field == value) return;
  field = value;
  m_pending = true;
  if (m_updateDepth == 0) Notify();
}

void TEditorOptions::EndUpdate() {
  // An EndUpdate without a BeginUpdate is ignored. Nested brackets notify only when the outermost
  // one closes, and only if a setter changed something.
  if (m_updateDepth > 0 && --m_updateDepth == 0 && m_pending) Notify();
}

void TEditorOptions::Notify() {
  // The flag is cleared before the walk, so a change an observer makes while being told marks it
  // again.
  m_pending = false;
  // A viewer told may close itself or another viewer: the observer list skips a party that left
  // while it is being walked, and one that joins hears from the next change on.
  m_observers.ForEach([](IEditorOptionsObserver& o) { o.OptionsChanged(); });
}

void TEditorOptions::Reset() {
  // The scale factor is left as it is; only the five bool options go back to their defaults.
  TUpdateScope<TEditorOptions> update(*this);
  SetCtrlScrollWheelZoom(false);
  SetRevertScrollWheelZoom(false);
  SetShowEditorHint(true);
  SetShowHints(true);
  SetTopicsHaveHideTool(false);
}

TEditorOptions& EditorOptions() {
  // Made on the first call and kept for the program's life.
  static TEditorOptions options;
  return options;
}

void TEditorOptions::SetScaleFactor(double f) {
  // NaN would fail every comparison in clamp and in the equality check below, so it is dropped
  // first.
  if (std::isnan(f)) return;
  f = std::clamp(f, kMinEditorScaleFactor, kMaxEditorScaleFactor);
  // f = 5 clamps to 4.0; if the scale is already 4.0, nobody is told.
  if (f == m_scaleFactor) return;
  m_scaleFactor = f;
  m_observers.ForEach([](IEditorOptionsObserver& o) { o.EditorScaleChanged(); });
}

void LoadEditorSettings(const ISettingsStore& store, std::string_view key) {
  if (const auto text = store.ReadString(key, "EditorScaleFactor")) {
    double value = 0;
    const char* first = text->data();
    const char* last = first + text->size();
    const auto [end, ec] = std::from_chars(first, last, value);
    // Only text that parses as a number to its end is used; "1.5x" keeps the current scale. The
    // value is clamped by SetScaleFactor and notified outside the bracket below.
    if (ec == std::errc() && end == last) SetEditorScaleFactor(value);
  }
  TEditorOptions& options = EditorOptions();
  TUpdateScope<TEditorOptions> update(options);
  if (const auto v = store.ReadBool(key, "CtrlScrollWheelZoom")) options.SetCtrlScrollWheelZoom(*v);
  if (const auto v = store.ReadBool(key, "RevertScrollWheelZoom")) options.SetRevertScrollWheelZoom(*v);
  if (const auto v = store.ReadBool(key, "TopicsHaveHideTool")) options.SetTopicsHaveHideTool(*v);
  // Kept so that a missing ShowEditorHint falls back to it.
  const auto showHints = store.ReadBool(key, "ShowHints");
  if (showHints) options.SetShowHints(*showHints);
  if (const auto v = store.ReadBool(key, "ShowEditorHint"))
    options.SetShowEditorHint(*v);
  else if (showHints)
    options.SetShowEditorHint(*showHints);
}

void SaveEditorSettings(ISettingsStore& store, std::string_view key) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, EditorScaleFactor());
  // to_chars writes the shortest form that reads back to the same double; if it fails, the key is
  // not written.
  if (ec == std::errc()) store.WriteString(key, "EditorScaleFactor", std::string_view(buffer, end - buffer));
  const TEditorOptions& options = EditorOptions();
  store.WriteBool(key, "CtrlScrollWheelZoom", options.CtrlScrollWheelZoom());
  store.WriteBool(key, "RevertScrollWheelZoom", options.RevertScrollWheelZoom());
  store.WriteBool(key, "TopicsHaveHideTool", options.TopicsHaveHideTool());
  store.WriteBool(key, "ShowHints", options.ShowHints());
  store.WriteBool(key, "ShowEditorHint", options.ShowEditorHint());
}

}  // namespace mv
