#pragma once
// How the command line opens documents: the engine's process-wide parts are set up once, then a
// file is read into a map the way the viewer reads it.
#include <filesystem>

namespace mv {
class TMindMap;
}

namespace mv::cli {

// Registers the built-in style sheets and the document readers (once per process).
void InitializeEngine();

// Reads the file into the map. Raises on failure, EAbort when the file is not a mind map.
void OpenDocument(const std::filesystem::path& path, TMindMap& map);

}  // namespace mv::cli
