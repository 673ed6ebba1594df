#pragma once
// What the layout works out for each topic and free text and keeps between passes. The model only
// holds these values; the layout layer computes them.
#include <cstdint>
#include <string>

#include "base/types.h"

namespace mv {

// Side of its parent on which a topic's branch grows (bits of SideFlags).
enum TSideFlag : std::uint8_t {
  sfRight = 1,
  sfLeft = 2,
  sfBelow = 4,
  sfAbove = 8,
};

// How a topic's branch grows from its box.
enum TGrowthDirection : std::uint8_t {
  gdTwoSided = 1,
  gdRight = 2,
  gdLeft = 3,
};

struct TTopicLayoutState {
  // --- placement (map units, y downwards); what a layout pass reads for every topic comes first
  // The natural size with the style minimums: what a full layout pass starts from.
  TFloatPoint MinimizedSize;
  TFloatPoint BranchSize;
  // The topic's location minus the top-left corner of its branch rectangle.
  TFloatPoint BranchOffset;
  // Where the lines to the children start.
  TFloatPoint Anchor;
  // Levels below the central theme, counted when the relation paths are prepared for a layout.
  std::int32_t Depth = 0;
  std::uint8_t SideFlags = 0;
  std::uint8_t GrowthDirection = gdTwoSided;
  // The effective border shape as last measured; 255 before the first measurement.
  std::uint8_t Shape = 255;
  // How far lines end inside the border, as last measured (0 without a border).
  double AnchorInset = 0;
  // Width and height taken by the nested free texts.
  TFloatPoint NestedSize;

  // --- measurement
  bool Recalculating = false;
  // Width and height are both the height of one text line in the topic's font.
  TFloatPoint LineBox;
  double HalfRoundRadius = 0;
  double ItalicAllowance = 0;
  TFloatPoint TextExtent;
  std::string NumberText;
  TFloatPoint NumberSize;
  std::string DateText;
  TFloatPoint DateSize;
  // Display sizes of the icon, the link icon and the embedded picture as last measured.
  TFloatPoint IconSize;
  TFloatPoint LinkIconSize;
  TFloatPoint PictureSize;
  // Height of the content row (icon, check box, number, text, link, voice memo).
  double RowHeight = 0;
  // The role and font the text was last measured in (a style change may move it to another).
  std::uint32_t FontSignature = 0;
  double ArrowLength = 0;
  double ContentInset = 0;
  // Box size before the style minimums.
  TFloatPoint NaturalSize;

  // --- painting
  // Fill of the innermost branch hull around the topic, clNone when no hull surrounds it; set
  // whenever the hulls are built.
  TColor HullColor = clNone;
};

// The outline of a group border, worked out after every layout.
struct TGroupLayoutState {
  // The rectangle the border's shape is drawn in, or for the hull shapes the rectangle around the
  // hull (map units). Empty while the group shows none of its members.
  TFloatRect Bounds;
  bool HasOutline = false;
  // The "hull" and "cloud-hull" shapes: the hull in order around it; fewer than three points
  // draw nothing.
  TFloatPoints HullPoints;
};

struct TFreeTextLayoutState {
  bool ChangePending = true;
  bool Recalculating = false;
  TFloatPoint LineBox;
  TFloatPoint TextExtent;
  TFloatPoint Size;
  double NaturalWidth = 0;
};

}  // namespace mv
