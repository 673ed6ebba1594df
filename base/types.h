#pragma once
// Shared value types of the engine: map coordinates, colors, element kinds.
// All positions, sizes and widths are doubles in map units (pixels at 96 dpi at zoom 100 %);
// the y axis grows downwards.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace mv {

struct TFloatPoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const TFloatPoint&, const TFloatPoint&) = default;
};
using TFloatPoints = std::vector<TFloatPoint>;

// Left, top, width, height.
struct TFloatRect {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  double Right() const { return left + width; }
  double Bottom() const { return top + height; }
  friend bool operator==(const TFloatRect&, const TFloatRect&) = default;
};

// The smallest rectangle that holds both.
inline TFloatRect UnionRect(const TFloatRect& a, const TFloatRect& b) {
  const double left = std::min(a.left, b.left);
  const double top = std::min(a.top, b.top);
  return {left, top, std::max(a.Right(), b.Right()) - left, std::max(a.Bottom(), b.Bottom()) - top};
}

// Red in the lowest byte, then green, then blue: r + 256*g + 65536*b.
using TColor = std::uint32_t;
// Not a color: the value is not given here and the fallback applies. Never stored in files.
inline constexpr TColor clDefault = 0x20000000;
// Not a color: nothing is painted.
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;

constexpr TColor RGBColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}
constexpr std::uint8_t RedOf(TColor c) { return static_cast<std::uint8_t>(c & 0xFF); }
constexpr std::uint8_t GreenOf(TColor c) { return static_cast<std::uint8_t>((c >> 8) & 0xFF); }
constexpr std::uint8_t BlueOf(TColor c) { return static_cast<std::uint8_t>((c >> 16) & 0xFF); }
// True for a real color, false for clDefault and clNone.
constexpr bool IsRealColor(TColor c) { return c != clDefault && c != clNone; }

// Element kinds, one byte each.
enum class TElementKind : std::uint8_t {
  None = 0,
  Topic = 1,
  Picture = 2,
  FreeText = 3,
  CrossLink = 4,
  ParentRelation = 5,
  GroupBorder = 6,
};

// Format of texts, free texts and notes.
enum class TTextFormat : std::uint8_t {
  Markdown = 0,  // "md1"
  Plain = 1,     // "plain"
  Rich = 2,      // "rtf1"
};

}  // namespace mv
