#pragma once
// What opening a document costs until it is ready to show, shared by the opening benchmark and
// its memory driver: the storage reads the file (archive, pictures, or an import converted to
// native XML), the native reader fills the map (parse, topics, style sheet, wrap widths), and the
// document's update step measures every topic and lays the map out.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "formats/storage/mind_map_storage.h"
#include "model/mind_map.h"

namespace mv::bench {

struct TOpenedDocument {
  // The storage stays: it holds the document's pictures while the map is shown.
  std::unique_ptr<TViewerMindMapStorage> storage;
  std::unique_ptr<TMindMap> map = std::make_unique<TMindMap>();
  double measuredWidth = 0;  // sum of all measured widths, so that nothing is optimised away
};

// Opens the file as the viewer does and measures every topic.
TOpenedDocument OpenReadyDocument(const std::filesystem::path& path);

// The measuring step alone: each topic's plain text in its role font.
double MeasureAllTopics(const TMindMap& map);

// The plain texts of all topics, for the bare pango floor.
std::vector<std::string> TopicTexts(const TMindMap& map);

// A folder of this process's own for the files a benchmark generates, removed at exit.
const std::filesystem::path& ScratchFolder();

// The peak resident set of this process (VmHWM) in bytes.
std::size_t PeakResidentBytes();

}  // namespace mv::bench
