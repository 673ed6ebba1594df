/*
 * Backs the benchmarks with a per-process temporary folder, created on first use and removed at
 * exit, and with opening a file through the viewer storage and native reader, then measuring every
 * topic in its role font. OpenReadyDocument sets up the engine before loading anything. Peak
 * memory comes from /proc.
 */
#include "ready_document.h"

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/engine_setup.h"
#include "formats/native/filer_factory.h"
#include "model/mind_map_node.h"
#include "styles/manager/style_manager.h"
#include "layout/wrap/element_text_metrics.h"

namespace mv::bench {

namespace {

class TScratchFolder {
 public:
  TScratchFolder() {
    std::string dir = (std::filesystem::temp_directory_path() / "mv_bench_XXXXXX").string();
    // mkdtemp rewrites the XXXXXX suffix in place, so dir must be a writable buffer; failure
    // aborts.
    if (mkdtemp(dir.data()) == nullptr) std::abort();
    m_path = dir;
  }
  ~TScratchFolder() {
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

}  // namespace

const std::filesystem::path& ScratchFolder() {
  // One static folder per process, shared by every benchmark.
  static TScratchFolder folder;
  return folder.Path();
}

double MeasureAllTopics(const TMindMap& map) {
  TStyleManager& manager = StyleManager();
  double sum = 0;
  for (const auto& topic : map.Topics()) {
    const auto measurer = TopicMeasurer(manager, *topic);
    sum += MeasureTextExtent(*measurer, topic->PlainText()).width;
  }
  return sum;
}

TOpenedDocument OpenReadyDocument(const std::filesystem::path& path) {
  InitializeEngine();
  TOpenedDocument opened;
  opened.storage = std::make_unique<TViewerMindMapStorage>(nullptr, path);
  opened.storage->Load();
  opened.map->LoadFromText(opened.storage->GetContent(), path.string(), /*raiseErrors=*/true, ffNative);
  opened.measuredWidth = MeasureAllTopics(*opened.map);
  return opened;
}

std::vector<std::string> TopicTexts(const TMindMap& map) {
  std::vector<std::string> texts;
  texts.reserve(map.Topics().size());
  for (const auto& topic : map.Topics()) texts.push_back(topic->PlainText());
  return texts;
}

std::size_t PeakResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The prefix test matches only "VmHWM:". The value is in kB: "VmHWM:  1234 kB" gives 1263616.
    if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
  }
  // Zero tells open_bench that the driver failed.
  return 0;
}

}  // namespace mv::bench
