#pragma once
// The remembered window states of the program's forms: position, size and a free list of named
// values per form, kept in memory while the program runs and read from and written to the
// settings key "FormStore" at start and at close. The store knows no toolkit: forms hand it
// plain rectangles and dictionaries, and the placement check works on the screens' work areas.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/settings_store.h"
#include "xml/dictionary.h"

namespace mv {

inline constexpr std::string_view kFormStoreKey = "FormStore";

struct TFormRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

struct TFormState {
  std::string name;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  // The form had a sizeable border when its bounds were captured; only then are Width and Height
  // stored and restored.
  bool sizeable = false;
  TDictionary custom;
  // Captured since it was read: only such states are written back, so that values a panel stored
  // itself meanwhile are not overwritten with what was read at start.
  bool captured = false;
};

// What RestoreBounds decided for a form.
struct TRestoredBounds {
  TFormRect rect;       // where the form goes (already moved fully onto its screen)
  bool position = true;  // false: only the size is taken (the system places the form)
};

class TFormStateStore {
 public:
  // The one store of the process.
  static TFormStateStore& Instance();

  // Replaces the list by the subkeys of key: "Left", "Top", "Width" and "Height" (0 when missing
  // or unreadable) and every other value as a custom line. A form is sizeable when its Width and
  // Height were stored.
  void Load(const ISettingsStore& store, std::string_view key = kFormStoreKey);
  // Writes every captured state below key (keys are created as needed).
  void Save(ISettingsStore& store, std::string_view key = kFormStoreKey) const;
  void Clear() { m_states.clear(); }

  // Case-insensitive lookup by form name; null when there is none.
  const TFormState* Find(std::string_view name) const;
  // The state of that name, made when missing (the list stays sorted by name, ignoring case).
  TFormState& Ensure(std::string_view name);
  const std::vector<TFormState>& States() const { return m_states; }

  // Records the bounds of a form in its normal window state (callers skip maximized, minimized
  // and full-screen forms).
  void CaptureBounds(std::string_view name, const TFormRect& rect, bool sizeable);
  void CaptureCustomState(std::string_view name, const TDictionary& values);
  // Copies the stored custom lines into values; false when the form has no state.
  bool RestoreCustomState(std::string_view name, TDictionary& values) const;

  // Where a form of the given current size goes: nothing without a state or when the stored
  // rectangle overlaps none of the screens' work areas by more than 32 pixels in both
  // directions (a monitor that is gone). A form placed by the system (systemPosition) takes only
  // the size. Width and height are the stored ones when the state is sizeable and both are
  // positive, else the current ones.
  std::optional<TRestoredBounds> RestoreBounds(std::string_view name, int currentWidth, int currentHeight,
                                               const std::vector<TFormRect>& workAreas,
                                               bool systemPosition) const;

 private:
  std::vector<TFormState> m_states;
};

}  // namespace mv
