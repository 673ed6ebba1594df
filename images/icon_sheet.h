#pragma once
// A contact sheet of every stock icon at its display size with its name, plus the placeholders
// and glyphs topics show: for checking the pictures and size rules by eye.
#include <filesystem>

#include "draw/cairo_objects.h"

namespace mv {

// The sheet as a new image surface (white background; each icon on a light box of its display
// size).
IImageSurface DrawStockIconSheet();
// Draws the sheet and writes it as a PNG file; raises ECairoException when it cannot be written.
void WriteStockIconSheet(const std::filesystem::path& path);

}  // namespace mv
