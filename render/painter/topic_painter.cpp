// Placeholder until the topic drawing lands: the pass links, nothing is drawn.
#include "render/painter/map_painter.h"

namespace mv {

void TMindMapPainter::PaintTopic(const TMindMapNode&, bool) {}
bool TMindMapPainter::PaintTopicShape(const TMindMapNode&, bool) { return false; }
void TMindMapPainter::PaintTopicDecorations(const TMindMapNode&) {}
void TMindMapPainter::PaintTextLines(const TMindMapNode&) {}
void TMindMapPainter::PaintCollapseIndicator(const TMindMapNode&) {}
void TMindMapPainter::PaintHiddenBranchBox(const TMindMapNode&) {}
void TMindMapPainter::PaintAttached(const TCompositeElement&) {}
void TMindMapPainter::PaintFreeText(const TMindMapText&) {}
void TMindMapPainter::PaintFreePicture(const TMindMapImage&) {}

}  // namespace mv
