// The memory driver of open_bench: one fresh process per figure, printing its peak resident
// memory (VmHWM) as "peak_bytes=N".
//   open_rss baseline FILE   the engine set up and one text measured, no document
//   open_rss native FILE     FILE opened to a ready document (see ready_document.h)
//   open_rss pugixml FILE    pugixml holding the XML document FILE
#include <cstdio>
#include <cstring>
#include <exception>
#include <pugixml.hpp>

#include "engine/engine_setup.h"
#include "model/mind_map_node.h"
#include "ready_document.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: open_rss baseline|native|pugixml FILE\n");
    return 2;
  }
  try {
    if (std::strcmp(argv[1], "baseline") == 0) {
      mv::InitializeEngine();
      mv::TMindMap map;
      map.NewMap("Central Theme", "", /*withCentralTheme=*/true);
      std::printf("peak_bytes=%zu measured=%.0f\n", mv::bench::PeakResidentBytes(), mv::bench::MeasureAllTopics(map));
    } else if (std::strcmp(argv[1], "native") == 0) {
      const mv::bench::TOpenedDocument opened = mv::bench::OpenReadyDocument(argv[2]);
      std::printf("peak_bytes=%zu topics=%d\n", mv::bench::PeakResidentBytes(), opened.map->TopicCount());
    } else if (std::strcmp(argv[1], "pugixml") == 0) {
      pugi::xml_document doc;
      if (!doc.load_file(argv[2])) return 1;
      std::printf("peak_bytes=%zu\n", mv::bench::PeakResidentBytes());
    } else {
      return 2;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "open_rss: %s\n", e.what());
    return 1;
  }
  return 0;
}
