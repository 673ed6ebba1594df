/*
 * Maps each style enumeration to and from its persisted name and its stored ordinal through one
 * name table per enumeration, and implements the batched change notification of TElementStyle. The
 * MV_ENUM_NAMES macro stamps out the three conversion functions of each enumeration over shared
 * templates that index the table by the enumerator's value. BeginUpdate and EndUpdate keep a
 * nesting counter. While the counter is above zero, Changed only marks a change pending, and
 * UpdateStateChanged fires one merged OnChange when the counter returns to zero.
 */
#include "styles/elements/element_style.h"

#include <array>
#include <cstddef>

namespace mv {

namespace {

// Only ASCII letters are folded, and other bytes compare as they are, which is enough because
// every table name is ASCII.
constexpr char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The lengths are compared first, so a name never matches by prefix: "center" does not match
// "centered".
bool SameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// The enumerator's value is the index, so each table's order must follow its enum's declaration
// order; a value past the table yields an empty name.
template <typename E, std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, E v) {
  const auto i = static_cast<std::size_t>(v);
  return i < N ? names[i] : std::string_view();
}

// A linear search in which the first matching entry wins; "LEFT" finds index 2 and gives saLeft,
// while "middle" returns false with v untouched.
template <typename E, std::size_t N>
bool ValueOf(const std::array<std::string_view, N>& names, std::string_view name, E& v) {
  for (std::size_t i = 0; i < N; ++i) {
    if (SameTextAscii(names[i], name)) {
      v = static_cast<E>(i);
      return true;
    }
  }
  return false;
}

// The table only supplies its size N: for the four alignment names, ordinal 3 gives saRight, and 4
// or -1 return false.
template <typename E, std::size_t N>
bool OrdinalOf(const std::array<std::string_view, N>&, int ordinal, E& v) {
  if (ordinal < 0 || static_cast<std::size_t>(ordinal) >= N) return false;
  v = static_cast<E>(ordinal);
  return true;
}

// The positions mirror TNodeBorderStyle's declaration, so a new member needs its name inserted at
// the same index here.
constexpr std::array<std::string_view, 12> kNodeBorderStyleNames = {
    "sbsRoundRect", "sbsHalfRound", "sbsDropRoundRect", "sbsEllipse",   "sbsCircle",        "sbsRectangle",
    "sbsDiamond",   "sbsCloud",     "sbsRightArrow",    "sbsLeftArrow", "sbsParallelogram", "sbsNone"};
constexpr std::array<std::string_view, 10> kRelationLineStyleNames = {
    "penCable",        "penSolidThick", "penDouble",  "penSolidThin",      "penWideCable",
    "penDashedDouble", "penDashedThin", "penTapered", "penReverseTapered", "penAutoTapered"};
constexpr std::array<std::string_view, 4> kAlignmentNames = {"auto", "center", "left", "right"};
constexpr std::array<std::string_view, 4> kPathStyleNames = {"bezier", "ortho", "rounded", "straight"};
constexpr std::array<std::string_view, 9> kArrowStyleNames = {"none",         "singleArrow", "filledArrow",
                                                              "openArrow",    "inhibit",     "openCircle",
                                                              "filledCircle", "openDiamond", "filledDiamond"};
constexpr std::array<std::string_view, 4> kStrokeStyleNames = {"solid", "dash-s", "dash-m", "dash-l"};
constexpr std::array<std::string_view, 3> kCalloutStyleNames = {"none", "tapered", "line"};
constexpr std::array<std::string_view, 8> kGroupBorderStyleNames = {"roundrect", "rectangle", "ellipse", "circle",
                                                                    "diamond",   "cloud",     "hull",    "cloud-hull"};
constexpr std::array<std::string_view, 3> kConnectionStyleNames = {"centered", "baseline", "left-right"};

}  // namespace

// Each expansion defines the three overloads that the header declares for one enumeration.
#define MV_ENUM_NAMES(Type, table)                         \
  std::string_view ToPersistedName(Type v) {               \
    return NameOf(table, v);                               \
  }                                                        \
  bool FromPersistedName(std::string_view name, Type& v) { \
    return ValueOf(table, name, v);                        \
  }                                                        \
  bool FromOrdinal(int ordinal, Type& v) {                 \
    return OrdinalOf(table, ordinal, v);                   \
  }

MV_ENUM_NAMES(TNodeBorderStyle, kNodeBorderStyleNames)
MV_ENUM_NAMES(TRelationLineStyle, kRelationLineStyleNames)
MV_ENUM_NAMES(TStyleAlignment, kAlignmentNames)
MV_ENUM_NAMES(TPathStyle, kPathStyleNames)
MV_ENUM_NAMES(TArrowStyle, kArrowStyleNames)
MV_ENUM_NAMES(TStrokeStyle, kStrokeStyleNames)
MV_ENUM_NAMES(TCalloutStyle, kCalloutStyleNames)
MV_ENUM_NAMES(TGroupBorderStyle, kGroupBorderStyleNames)
MV_ENUM_NAMES(TConnectionStyle, kConnectionStyleNames)

#undef MV_ENUM_NAMES

void TElementStyle::BeginUpdate() {
  // Post-increment: only the call that moves the counter from 0 to 1 opens the bracket, and nested
  // calls just count.
  if (m_updateCount++ == 0) UpdateStateChanged(true);
}

void TElementStyle::EndUpdate() {
  // An extra EndUpdate returns here, so the counter never goes negative and a later BeginUpdate
  // still opens a bracket.
  if (m_updateCount <= 0) return;  // unbalanced call: nothing to close
  if (--m_updateCount == 0) UpdateStateChanged(false);
}

// Inside a bracket every change collapses into one flag; three Changed calls yield a single
// OnChange when the outermost EndUpdate runs.
void TElementStyle::Changed() {
  if (m_updateCount > 0) {
    m_changePending = true;
  } else if (OnChange) {
    OnChange(*this);
  }
}

void TElementStyle::UpdateStateChanged(bool updating) {
  if (updating) {
    m_changePending = false;
  } else if (m_changePending) {
    // The flag is cleared before Changed. With the counter at zero, Changed fires OnChange
    // directly instead of marking the change pending again.
    m_changePending = false;
    Changed();
  }
}

}  // namespace mv
