#pragma once
// Enumerations of the document model with the names under which documents store them.
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/types.h"

namespace mv {

enum TLayoutMode : std::uint8_t {
  lmParent = 0,
  lmFree = 1,
  lmStrictHorizontal = 2,
  lmStrictVertical = 3,
  lmList = 4,
  lmTopDown = 5,
  lmHLinear = 6,
  lmRadial = 7,
  lmMatrix = 8,
};

enum TLayoutDirection : std::uint8_t {
  ldAuto = 0,
  ldAutoCW = 1,
  ldRight = 2,
  ldLeft = 3,
  ldBottom = 4,
  ldTop = 5,
  ldManual = 6,
  ldAlternating = 7,
  ldAlternatingCompact = 8,
  ldEqualAngles = 9,
};

// Branch order, stored as "flow".
enum TBranchOrder : std::uint8_t {
  boDefault = 0,
  boLeftToRight = 1,
  boRightToLeft = 2,
  boAuto = 3,
  boCompact = 4,
};

enum TLegacyDirection : std::uint8_t {
  lgdAuto = 0,
  lgdRight = 1,
  lgdLeft = 2,
  lgdTop = 3,
  lgdTopLtr = 4,
  lgdTopRtl = 5,
  lgdBottom = 6,
  lgdBottomRtl = 7,
  lgdManual = 8,
};

enum TCheckboxMode : std::uint8_t {
  cbmNone = 0,
  cbmCheckbox = 1,
  cbmProgress = 2,
  cbmRollUpProgress = 3,
};

enum TClipShape : std::uint8_t {
  clsNone = 0,
  clsCircle = 1,
  clsEllipse = 2,
  clsSquare = 3,
  clsRectangle = 4,
  clsHalfRound = 5,
};

enum TAutoNumbering : std::uint8_t {
  anDisabled = 0,
  anInside = 1,
  anBelow = 2,
};

enum TImageSourceType : std::uint8_t {
  istCache = 0,
  istDrawing = 1,
};

// Stored names; the name at position N stands for the value N. (Text formats: text/core/text_formats.h.)
std::string_view LayoutModeName(TLayoutMode v);
std::string_view LayoutDirectionName(TLayoutDirection v);
std::string_view BranchOrderName(TBranchOrder v);
std::string_view LegacyDirectionName(TLegacyDirection v);
std::string_view CheckboxModeName(TCheckboxMode v);  // "" for cbmNone
std::string_view ClipShapeName(TClipShape v);
std::string_view AutoNumberingName(TAutoNumbering v);
std::string_view ElementKindName(TElementKind v);  // "" for None
std::string_view ImageSourceTypeName(TImageSourceType v);

// Look-ups by stored name, without regard to case; nothing for an unknown name.
std::optional<TLayoutMode> LayoutModeFromName(std::string_view name);
std::optional<TLayoutDirection> LayoutDirectionFromName(std::string_view name);
std::optional<TBranchOrder> BranchOrderFromName(std::string_view name);
std::optional<TLegacyDirection> LegacyDirectionFromName(std::string_view name);
std::optional<TCheckboxMode> CheckboxModeFromName(std::string_view name);
std::optional<TClipShape> ClipShapeFromName(std::string_view name);
std::optional<TAutoNumbering> AutoNumberingFromName(std::string_view name);
std::optional<TElementKind> ElementKindFromName(std::string_view name);
std::optional<TImageSourceType> ImageSourceTypeFromName(std::string_view name);

}  // namespace mv
