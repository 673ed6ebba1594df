#pragma once
// The bare floors that benchmarks stand beside: measuring texts through one pango layout, and
// painting the topics a view meets, each as a filled and stroked rounded rectangle with its text
// shown through one pango layout, on the same kind of surface as the painter's.
#include <cairo.h>

#include <string>
#include <vector>

#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "draw/cairo_objects.h"
#include "draw/pango_objects.h"

namespace mv::bench {

// CPU seconds of the calling thread, so that the load of a shared machine falls on both sides.
double ThreadCpuSeconds();

// The shown topics whose bounds meet the rectangle (map units), in document order.
std::vector<const TMindMapNode*> TopicsIn(const TMindMap& map, const TFloatRect& r);

// Fills the surface white and draws the topics bare through the matrix (map units to pixels).
void PaintViewportFloor(cairo_surface_t* surface, const std::vector<const TMindMapNode*>& topics,
                        const cairo_matrix_t& matrix);

// One pango layout in the sub-branch role font: set_text and get_pixel_extents per text.
class TBarePango {
 public:
  TBarePango();
  // Answers the sum of the widths, so that nothing is optimised away.
  double MeasureAll(const std::vector<std::string>& texts);

 private:
  ICairoSurface m_surface;
  ICairoContext m_cr;
  IPangoLayout m_layout;
};

}  // namespace mv::bench
