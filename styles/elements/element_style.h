#pragma once
// Base of every element style, the enumerations behind style values and their persisted names.
#include <cstdint>
#include <functional>
#include <string_view>

#include "base/types.h"

namespace mv {

// Topic shape; persisted by the member names.
enum TNodeBorderStyle : std::uint8_t {
  sbsRoundRect,
  sbsHalfRound,
  sbsDropRoundRect,
  sbsEllipse,
  sbsCircle,
  sbsRectangle,
  sbsDiamond,
  sbsCloud,
  sbsRightArrow,
  sbsLeftArrow,
  sbsParallelogram,
  sbsNone,
};

// Line of a relation; persisted by the member names.
enum TRelationLineStyle : std::uint8_t {
  penCable,
  penSolidThick,
  penDouble,
  penSolidThin,
  penWideCable,
  penDashedDouble,
  penDashedThin,
  penTapered,
  penReverseTapered,
  penAutoTapered,
};

// "auto", "center", "left", "right"
enum TStyleAlignment : std::uint8_t { saAuto, saCenter, saLeft, saRight };

// "bezier", "ortho", "rounded", "straight"
enum TPathStyle : std::uint8_t { psBezier, psOrtho, psRounded, psStraight };

// "none", "singleArrow", "filledArrow", "openArrow", "inhibit", "openCircle", "filledCircle",
// "openDiamond", "filledDiamond"
enum TArrowStyle : std::uint8_t {
  asNone,
  asSingleArrow,
  asFilledArrow,
  asOpenArrow,
  asInhibit,
  asOpenCircle,
  asFilledCircle,
  asOpenDiamond,
  asFilledDiamond,
};

// "solid", "dash-s", "dash-m", "dash-l"
enum TStrokeStyle : std::uint8_t { ssSolid, ssDashS, ssDashM, ssDashL };

// "none", "tapered", "line"
enum TCalloutStyle : std::uint8_t { csNone, csTapered, csLine };

// "roundrect", "rectangle", "ellipse", "circle", "diamond", "cloud", "hull", "cloud-hull"
enum TGroupBorderStyle : std::uint8_t {
  gbsRoundRect,
  gbsRectangle,
  gbsEllipse,
  gbsCircle,
  gbsDiamond,
  gbsCloud,
  gbsHull,
  gbsCloudHull,
};

// "centered", "baseline", "left-right"
enum TConnectionStyle : std::uint8_t { cnsCentered, cnsBaseline, cnsLeftRight };

// Font style set, one byte.
using TFontStyles = std::uint8_t;
inline constexpr TFontStyles fsBold = 1;
inline constexpr TFontStyles fsItalic = 2;
inline constexpr TFontStyles fsUnderline = 4;
inline constexpr TFontStyles fsStrikeOut = 8;

// Names used in documents. FromPersistedName compares without regard to case and leaves the
// value untouched when the name is unknown.
std::string_view ToPersistedName(TNodeBorderStyle v);
std::string_view ToPersistedName(TRelationLineStyle v);
std::string_view ToPersistedName(TStyleAlignment v);
std::string_view ToPersistedName(TPathStyle v);
std::string_view ToPersistedName(TArrowStyle v);
std::string_view ToPersistedName(TStrokeStyle v);
std::string_view ToPersistedName(TCalloutStyle v);
std::string_view ToPersistedName(TGroupBorderStyle v);
std::string_view ToPersistedName(TConnectionStyle v);

bool FromPersistedName(std::string_view name, TNodeBorderStyle& v);
bool FromPersistedName(std::string_view name, TRelationLineStyle& v);
bool FromPersistedName(std::string_view name, TStyleAlignment& v);
bool FromPersistedName(std::string_view name, TPathStyle& v);
bool FromPersistedName(std::string_view name, TArrowStyle& v);
bool FromPersistedName(std::string_view name, TStrokeStyle& v);
bool FromPersistedName(std::string_view name, TCalloutStyle& v);
bool FromPersistedName(std::string_view name, TGroupBorderStyle& v);
bool FromPersistedName(std::string_view name, TConnectionStyle& v);

// Ordinals as stored; false (value untouched) when out of range.
bool FromOrdinal(int ordinal, TNodeBorderStyle& v);
bool FromOrdinal(int ordinal, TRelationLineStyle& v);
bool FromOrdinal(int ordinal, TStyleAlignment& v);
bool FromOrdinal(int ordinal, TPathStyle& v);
bool FromOrdinal(int ordinal, TArrowStyle& v);
bool FromOrdinal(int ordinal, TStrokeStyle& v);
bool FromOrdinal(int ordinal, TCalloutStyle& v);
bool FromOrdinal(int ordinal, TGroupBorderStyle& v);
bool FromOrdinal(int ordinal, TConnectionStyle& v);

// Base of all styles: batched change notification.
// Changes raised between BeginUpdate and the matching EndUpdate are merged into one OnChange
// when the outermost bracket closes.
class TElementStyle {
 public:
  TElementStyle(const TElementStyle&) = delete;
  TElementStyle& operator=(const TElementStyle&) = delete;
  virtual ~TElementStyle() = default;

  // Fired with the style itself when a change is reported outside any update bracket.
  std::function<void(TElementStyle&)> OnChange;

  void BeginUpdate();
  void EndUpdate();
  // Marks a change pending inside a bracket, else fires OnChange.
  void Changed();
  bool IsUpdating() const { return m_updateCount > 0; }

  // True when the style assigns at least one value itself.
  virtual bool HasAssignedValues() const = 0;

 protected:
  TElementStyle() = default;
  // Called with true when the update counter leaves 0 and with false when it returns to 0.
  virtual void UpdateStateChanged(bool updating);

  bool m_changePending = false;
  std::int32_t m_updateCount = 0;
};

}  // namespace mv
