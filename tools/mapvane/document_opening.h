#pragma once
// How the command line opens documents: as the desktop program does, through the engine's
// LoadMindMapFile, so that a file reads, measures and lays out the same in both.
#include <filesystem>

#include "engine/document_loading.h"

namespace mv::cli {

// Opens the file (storage by extension: native archive or XML, OPML, FreeMind, outline text;
// known kinds without content give an empty map; other extensions raise "Cannot open unsupported
// file type"). A ".xml" file, which the viewer does not open, is read as native XML, so that
// documents kept as plain XML open too. The document arrives measured and laid out, with its map
// tied to the storage's pictures. Raises the opening's error, EAbort when the file is not a mind
// map.
TLoadedDocument OpenDocument(const std::filesystem::path& path);

}  // namespace mv::cli
