/*
 * Keeps form states in a vector sorted by case-insensitive name, so lookup and insertion use
 * binary search. Load replaces the whole list from the settings subkeys and leaves every state
 * uncaptured. Capture calls mark a state as captured, and Save writes only captured states back.
 * RestoreBounds finds the work area the stored rectangle overlaps most, moves the rectangle fully
 * onto it, and reports whether the position applies.
 */
#include "app/form_state_store.h"

#include <algorithm>
#include <glib.h>

namespace mv {

namespace {

// ASCII case-insensitive three-way compare; when one name is a prefix of the other, the shorter
// sorts first. "Main" vs "MAIN" gives 0, "ab" vs "abc" gives -1.
int CompareNames(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int ca = g_ascii_tolower(a[i]);
    const int cb = g_ascii_tolower(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// These names are reserved for bounds and are never read or written as custom values.
bool IsBoundsValue(std::string_view name) {
  return name == "Left" || name == "Top" || name == "Width" || name == "Height";
}

// Example: key "FormStore" and name "Main" give "FormStore/Main"; an empty key gives just "Main".
std::string Join(std::string_view key, std::string_view name) {
  std::string path(key);
  if (!path.empty()) path += '/';
  path += name;
  return path;
}

// Computed in long long so that start plus length cannot overflow int. Example: 0 to 100 against
// 50 to 150 overlap by 50; disjoint ranges give 0; the result is capped at 2^30.
int Overlap(int aStart, int aLength, int bStart, int bLength) {
  const long long start = std::max<long long>(aStart, bStart);
  const long long end = std::min<long long>(static_cast<long long>(aStart) + aLength,
                                            static_cast<long long>(bStart) + bLength);
  return end > start ? static_cast<int>(std::min<long long>(end - start, 1LL << 30)) : 0;
}

// Moves a rectangle fully into an area (the left and top edges win when it is larger).
TFormRect MoveInto(TFormRect r, const TFormRect& area) {
  // Example: in an area 0 to 1000, a start of 900 with length 300 would end at 1200, so it moves
  // to 700; with length 1200 it would go to -200, and the area start 0 wins.
  const auto fit = [](int start, int length, int areaStart, int areaLength) {
    const long long end = static_cast<long long>(areaStart) + areaLength;
    long long s = start;
    if (s + length > end) s = end - length;
    if (s < areaStart) s = areaStart;
    return static_cast<int>(s);
  };
  r.left = fit(r.left, r.width, area.left, area.width);
  r.top = fit(r.top, r.height, area.top, area.height);
  return r;
}

}  // namespace

TFormStateStore& TFormStateStore::Instance() {
  static TFormStateStore store;
  return store;
}

// Subkeys with empty names are skipped; custom values that ReadString cannot return are dropped.
void TFormStateStore::Load(const ISettingsStore& store, std::string_view key) {
  m_states.clear();
  for (const std::string& name : store.SubKeys(key)) {
    if (name.empty()) continue;
    const std::string path = Join(key, name);
    TFormState& state = Ensure(name);
    state.left = store.ReadInteger(path, "Left").value_or(0);
    state.top = store.ReadInteger(path, "Top").value_or(0);
    const auto width = store.ReadInteger(path, "Width");
    const auto height = store.ReadInteger(path, "Height");
    state.width = width.value_or(0);
    state.height = height.value_or(0);
    // A form counts as sizeable only when both Width and Height existed, even if one of them was
    // 0.
    state.sizeable = width.has_value() && height.has_value();
    for (const std::string& value : store.ValueNames(path)) {
      if (IsBoundsValue(value)) continue;
      if (auto text = store.ReadString(path, value)) state.custom.Add(value, *text);
    }
  }
}

// States only read at Load are not written, so values written meanwhile by others stay as they
// are.
void TFormStateStore::Save(ISettingsStore& store, std::string_view key) const {
  for (const TFormState& state : m_states) {
    if (!state.captured) continue;
    const std::string path = Join(key, state.name);
    store.WriteInteger(path, "Left", state.left);
    store.WriteInteger(path, "Top", state.top);
    if (state.sizeable) {
      store.WriteInteger(path, "Width", state.width);
      store.WriteInteger(path, "Height", state.height);
    } else {
      // A form that is not sizeable gets any Width and Height left in the store removed.
      store.DeleteValue(path, "Width");
      store.DeleteValue(path, "Height");
    }
    for (const auto& [name, value] : state.custom)
      if (!name.empty() && !IsBoundsValue(name)) store.WriteString(path, name, value);
  }
}

// Binary search that depends on m_states staying sorted by CompareNames, which Ensure maintains.
const TFormState* TFormStateStore::Find(std::string_view name) const {
  auto it = std::lower_bound(m_states.begin(), m_states.end(), name,
                             [](const TFormState& s, std::string_view n) { return CompareNames(s.name, n) < 0; });
  return it != m_states.end() && CompareNames(it->name, name) == 0 ? &*it : nullptr;
}

TFormState& TFormStateStore::Ensure(std::string_view name) {
  auto it = std::lower_bound(m_states.begin(), m_states.end(), name,
                             [](const TFormState& s, std::string_view n) { return CompareNames(s.name, n) < 0; });
  if (it != m_states.end() && CompareNames(it->name, name) == 0) return *it;
  TFormState state;
  state.name = std::string(name);
  // Inserting at the lower_bound position keeps the order, but it can move elements, so references
  // from earlier Find or Ensure calls may no longer be valid.
  return *m_states.insert(it, std::move(state));
}

void TFormStateStore::CaptureBounds(std::string_view name, const TFormRect& rect, bool sizeable) {
  TFormState& state = Ensure(name);
  state.left = rect.left;
  state.top = rect.top;
  state.width = rect.width;
  state.height = rect.height;
  state.sizeable = sizeable;
  state.captured = true;
}

void TFormStateStore::CaptureCustomState(std::string_view name, const TDictionary& values) {
  TFormState& state = Ensure(name);
  // The whole dictionary is replaced, not merged.
  state.custom = values;
  state.captured = true;
}

bool TFormStateStore::RestoreCustomState(std::string_view name, TDictionary& values) const {
  const TFormState* state = Find(name);
  if (!state) return false;
  values = state->custom;
  return true;
}

std::optional<TRestoredBounds> TFormStateStore::RestoreBounds(std::string_view name, int currentWidth,
                                                              int currentHeight,
                                                              const std::vector<TFormRect>& workAreas,
                                                              bool systemPosition) const {
  const TFormState* state = Find(name);
  if (!state) return std::nullopt;
  // The stored position is combined with the current size first; the stored size replaces it below
  // only when usable.
  TFormRect rect{state->left, state->top, currentWidth, currentHeight};
  if (state->sizeable && state->width > 0 && state->height > 0) {
    rect.width = state->width;
    rect.height = state->height;
  }
  // The screen the stored rectangle overlaps most; a rectangle on a monitor that is gone overlaps
  // none and is not applied.
  const TFormRect* best = nullptr;
  long long bestArea = 0;
  for (const TFormRect& area : workAreas) {
    const int w = Overlap(rect.left, rect.width, area.left, area.width);
    const int h = Overlap(rect.top, rect.height, area.top, area.height);
    // An area counts only with more than 32 pixels of overlap in each direction; at exactly 32 it
    // is skipped.
    if (w <= 32 || h <= 32) continue;
    // A strict comparison, so on equal overlap the earlier work area in the list wins.
    if (static_cast<long long>(w) * h > bestArea) {
      bestArea = static_cast<long long>(w) * h;
      best = &area;
    }
  }
  if (!best) return std::nullopt;
  TRestoredBounds result;
  result.rect = MoveInto(rect, *best);
  // With systemPosition the result still carries the moved rectangle, but position tells the
  // caller to apply only its size.
  result.position = !systemPosition;
  return result;
}

}  // namespace mv
