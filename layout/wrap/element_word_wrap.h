#pragma once
// Word wrapping bound to the document: the automatic default word wrap of topics and free texts,
// wrap widths read from documents, and the "Default Word Wrap" command.
#include "styles/manager/style_manager.h"

namespace mv {

class TMindMap;
class TMindMapNode;
class TMindMapText;

// Reflows the element's text at a width picked from its width/height ratio (balanced). Without
// force, only texts more than 14 times as wide as high and without line breaks are wrapped.
// Returns whether the text changed.
bool AutoWordWrap(TStyleManager& manager, TMindMapNode& topic, bool force);
bool AutoWordWrap(TStyleManager& manager, TMindMapText& text, bool force);

// Reflows a topic's text at a wrap width read from its document (greedy lines).
void ApplyWrapWidth(TStyleManager& manager, TMindMapNode& topic, int width);

// The document command: when every selected element is a topic or a free text, each gets the
// forced automatic wrap, inside one update bracket.
void DefaultWordWrap(TStyleManager& manager, TMindMap& map);

// Lets documents apply wrap widths when loading ends. The manager must outlive the registration.
void RegisterWordWrapServices(TStyleManager& manager);
// The same with the style manager of the thread that applies them (StyleManager()), so that a
// document opened on a worker thread measures with that thread's fonts.
void RegisterWordWrapServices();

}  // namespace mv
