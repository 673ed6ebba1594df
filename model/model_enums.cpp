/*
 * Converts each model enumeration to the name documents store for it, and back. Each table lists
 * the names in enumerator order, so a value's underlying number is its index in the table. NameAt
 * indexes the table and gives an empty view for a number past its end. FindName scans the table
 * comparing names without regard to case, and gives nothing for an empty or unknown name.
 */
#include "model/model_enums.h"

#include <array>
#include <cctype>

namespace mv {
namespace {

// Stored names are ASCII; they are compared without regard to case.
bool SameName(std::string_view a, std::string_view b) {
  // Names of different lengths never match, and checking length first lets one index serve both
  // views.
  if (a.size() != b.size()) return false;
  // Each char goes through unsigned char because std::tolower is undefined for negative values
  // other than EOF.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

template <typename T, size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, T v) {
  // The enumerator's number is the index: lmMatrix is 8 and kLayoutModes has 9 entries, giving
  // "matrix"; a value cast from 9 gives an empty view instead of reading past the array.
  const auto i = static_cast<size_t>(v);
  return i < N ? names[i] : std::string_view();
}

template <typename T, size_t N>
std::optional<T> FindName(const std::array<std::string_view, N>& names, std::string_view name) {
  // An empty name is refused before the scan, so entries stored as "" (cbmNone, the first element
  // kind) are never found: CheckboxModeFromName("") gives nothing, not cbmNone.
  if (name.empty()) return std::nullopt;
  // The first matching index wins; names within each table are distinct, so the order only has to
  // follow the enumerators.
  for (size_t i = 0; i < N; ++i)
    if (SameName(names[i], name)) return static_cast<T>(i);
  return std::nullopt;
}

// Every table's order must match its enumerators' numbers: inserting a name anywhere but the end
// shifts the meaning of every later value, both written and read.
constexpr std::array<std::string_view, 9> kLayoutModes = {
    "parent", "free", "strict-horizontal", "strict-vertical", "list", "top-down", "h-linear", "radial", "matrix"};
constexpr std::array<std::string_view, 10> kDirections = {
    "auto",        "auto-cw", "right", "left", "bottom", "top", "manual", "alternating", "alternating-compact",
    "equal-angles"};
// Stored under these names as "flow"; "ltr" is boLeftToRight and "rtl" is boRightToLeft.
constexpr std::array<std::string_view, 5> kFlows = {"default", "ltr", "rtl", "auto", "compact"};
constexpr std::array<std::string_view, 9> kLegacyDirections = {"auto",    "right",  "left",       "top",   "top-ltr",
                                                               "top-rtl", "bottom", "bottom-rtl", "manual"};
// Position 0 is empty, so cbmNone is written as an empty name.
constexpr std::array<std::string_view, 4> kCheckboxModes = {"", "checkbox", "progress", "roll-up-progress"};
constexpr std::array<std::string_view, 6> kClipShapes = {"none",   "circle",    "ellipse",
                                                         "square", "rectangle", "halfround"};
constexpr std::array<std::string_view, 3> kAutoNumbering = {"disabled", "inside", "below"};
// Position 0 is empty, so the first element kind is written as an empty name.
constexpr std::array<std::string_view, 7> kElementKinds = {
    "", "node", "image", "text", "crosslink", "parent-relation", "node-group"};
constexpr std::array<std::string_view, 2> kSourceTypes = {"cache", "drawing"};

}  // namespace

std::string_view LayoutModeName(TLayoutMode v) {
  return NameAt(kLayoutModes, v);
}
std::string_view LayoutDirectionName(TLayoutDirection v) {
  return NameAt(kDirections, v);
}
std::string_view BranchOrderName(TBranchOrder v) {
  return NameAt(kFlows, v);
}
std::string_view LegacyDirectionName(TLegacyDirection v) {
  return NameAt(kLegacyDirections, v);
}
std::string_view CheckboxModeName(TCheckboxMode v) {
  return NameAt(kCheckboxModes, v);
}
std::string_view ClipShapeName(TClipShape v) {
  return NameAt(kClipShapes, v);
}
std::string_view AutoNumberingName(TAutoNumbering v) {
  return NameAt(kAutoNumbering, v);
}
std::string_view ElementKindName(TElementKind v) {
  return NameAt(kElementKinds, v);
}
std::string_view ImageSourceTypeName(TImageSourceType v) {
  return NameAt(kSourceTypes, v);
}

// The enum type is given explicitly because FindName cannot deduce it from the table or the name.
std::optional<TLayoutMode> LayoutModeFromName(std::string_view n) {
  return FindName<TLayoutMode>(kLayoutModes, n);
}
std::optional<TLayoutDirection> LayoutDirectionFromName(std::string_view n) {
  return FindName<TLayoutDirection>(kDirections, n);
}
std::optional<TBranchOrder> BranchOrderFromName(std::string_view n) {
  return FindName<TBranchOrder>(kFlows, n);
}
std::optional<TLegacyDirection> LegacyDirectionFromName(std::string_view n) {
  return FindName<TLegacyDirection>(kLegacyDirections, n);
}
std::optional<TCheckboxMode> CheckboxModeFromName(std::string_view n) {
  return FindName<TCheckboxMode>(kCheckboxModes, n);
}
std::optional<TClipShape> ClipShapeFromName(std::string_view n) {
  return FindName<TClipShape>(kClipShapes, n);
}
std::optional<TAutoNumbering> AutoNumberingFromName(std::string_view n) {
  return FindName<TAutoNumbering>(kAutoNumbering, n);
}
std::optional<TElementKind> ElementKindFromName(std::string_view n) {
  return FindName<TElementKind>(kElementKinds, n);
}
std::optional<TImageSourceType> ImageSourceTypeFromName(std::string_view n) {
  return FindName<TImageSourceType>(kSourceTypes, n);
}

}  // namespace mv
