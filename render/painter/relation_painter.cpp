// Placeholder until the line drawing lands: the pass links, nothing is drawn.
#include "render/painter/map_painter.h"

namespace mv {

void TMindMapPainter::PaintRelation(const TMindMapRelation&) {}
void TMindMapPainter::PaintHull(const TMapHull&) {}
void TMindMapPainter::PaintGroupBorder(const TNodeGroup&) {}

}  // namespace mv
