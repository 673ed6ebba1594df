#pragma once
// The bare floor that painting benchmarks stand beside: the topics a view meets, each drawn as a
// filled and stroked rounded rectangle with its text shown through one pango layout, on the same
// kind of surface as the painter's.
#include <cairo.h>

#include <vector>

#include "model/mind_map.h"
#include "model/mind_map_node.h"

namespace mv::bench {

// CPU seconds of the calling thread, so that the load of a shared machine falls on both sides.
double ThreadCpuSeconds();

// The shown topics whose bounds meet the rectangle (map units), in document order.
std::vector<const TMindMapNode*> TopicsIn(const TMindMap& map, const TFloatRect& r);

// Fills the surface white and draws the topics bare through the matrix (map units to pixels).
void PaintViewportFloor(cairo_surface_t* surface, const std::vector<const TMindMapNode*>& topics,
                        const cairo_matrix_t& matrix);

}  // namespace mv::bench
