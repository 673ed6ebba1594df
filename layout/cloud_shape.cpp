/*
 * Turns a text resource into the 28 points of the cloud outline and places that outline over a
 * rectangle. Each line is split on commas. A line counts when it has exactly two fields that are
 * whole numbers; those map from the drawing frame into the unit square. The points are read once
 * and reused, and CloudInRect scales them about the rectangle's centre.
 */
#include "layout/cloud_shape.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include "embedded_resources.h"
#include "text/core/word_scanner.h"

namespace mv {

namespace {

// Every byte up to 0x20 counts as blank, so spaces, tabs, CR and other control characters are all
// trimmed.
std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= 0x20) s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= 0x20) s.remove_suffix(1);
  return s;
}

std::optional<std::int32_t> ReadWhole(std::string_view field) {
  field = TrimBlanks(field);
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  // The whole trimmed field must be one number: " 12 " reads as 12, while "12a" and an empty field
  // give nothing.
  if (field.empty() || ec != std::errc() || end != field.data() + field.size()) return std::nullopt;
  return value;
}

TFloatPoint FromFrame(double x, double y) {
  // For example, (405, 267) maps to (0.5, -0.5), the top-right corner on screen; the minus flips
  // the frame's upward y to screen y.
  return {(x - 222) / 366, -(y - 163) / 208};
}

}  // namespace

TCloudPoints ReadCloudShapePoints(std::string_view text) {
  TCloudPoints points;
  // Points that no line fills keep this default, about (-0.39, -0.29).
  points.fill(FromFrame(79, 224));
  TWordScanner scanner(MakeCharSet(U","), U'"', true);
  std::size_t count = 0;
  std::size_t start = 0;
  // Reading stops after 28 points, so any later lines are ignored.
  while (start < text.size() && count < points.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    // With CRLF text the LF after a CR starts an empty line, which the blank test below skips.
    start = end + 1;
    if (TrimBlanks(line).empty() || scanner.Scan(line) != 2) continue;
    const auto x = ReadWhole(scanner.Field(0));
    const auto y = ReadWhole(scanner.Field(1));
    if (x && y) points[count++] = FromFrame(*x, *y);
  }
  return points;
}

const TCloudPoints& CloudShapePoints() {
  // A missing resource reads as empty text, so all 28 points take the default.
  static const TCloudPoints points = ReadCloudShapePoints(FindResource("CLOUD_SHAPE_POINTS").value_or(""));
  return points;
}

TFloatPoints CloudInRect(const TFloatRect& r) {
  TFloatPoints out;
  out.reserve(CloudShapePoints().size());
  for (const TFloatPoint& p : CloudShapePoints())
    out.push_back({r.left + r.width / 2 + r.width * p.x, r.top + r.height / 2 + r.height * p.y});
  return out;
}

}  // namespace mv
