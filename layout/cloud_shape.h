#pragma once
// The outline of cloud shapes: a start point and nine cubic Bezier curves (two control points and
// an end point each, the last ending at the start) in the unit square centred at the origin.
#include <array>
#include <string_view>

#include "base/types.h"

namespace mv {

using TCloudPoints = std::array<TFloatPoint, 28>;

// Reads the points from lines "x,y" of whole numbers drawn in a 366 x 208 frame centred on
// (222, 163) with y upwards. Other lines are skipped; points that are missing take the value of
// (79, 224).
TCloudPoints ReadCloudShapePoints(std::string_view text);

// The points of the resource CLOUD_SHAPE_POINTS, read on first use.
const TCloudPoints& CloudShapePoints();

// The cloud outline stretched over r: point i of the result is point i of the outline.
TFloatPoints CloudInRect(const TFloatRect& r);

}  // namespace mv
