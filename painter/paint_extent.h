#pragma once
// What the drawing of a line and of a topic covers on the map: the one answer that the painter's
// culling, the paint index, the viewer's hit index and its partial repaints all use.
#include "base/types.h"

namespace mv {

class TMindMapNode;
class TRelationPath;

// How far the drawing of a line `width` wide reaches beyond its centre line: half its width, an
// arrow head at either end (they grow with the width) and a selection halo.
double LineReach(double width);

// What a line covers: the box around its drawn centre line and the points it bends towards,
// grown by its reach at its widest (tapers included), and never by less than its hit tolerance.
TFloatRect LineCover(const TRelationPath& path);

// What a topic's drawing covers: its box with its attached free texts and pictures, its collapse
// indicator, its numbering label and, for a hidden topic, its hidden-branch box, grown by what its
// border, hot highlight, note indicator and selection frame draw beyond them.
TFloatRect TopicCover(const TMindMapNode& topic);

}  // namespace mv
