// mv_mapgen: writes a deterministic large map in every format the viewer opens.
//   mv_mapgen [--seed N] [--xml] [--dot] TOPICS OUTPUT_BASE
// writes OUTPUT_BASE.mvnx, .mm, .opml and .txt (and .xml, the bare native XML, with --xml; .dot,
// the topic tree for Graphviz, with --dot).
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "tools/mapgen/map_generator.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: mv_mapgen [--seed N] [--xml] [--dot] TOPICS OUTPUT_BASE\n");
  return 2;
}

template <typename T>
bool ParseNumber(std::string_view text, T& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t seed = 1;
  bool withXml = false;
  bool withDot = false;
  int topics = 0;
  std::string base;
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--seed") {
      if (++i == argc || !ParseNumber(argv[i], seed)) return Usage();
    } else if (arg == "--xml") {
      withXml = true;
    } else if (arg == "--dot") {
      withDot = true;
    } else if (positional == 0) {
      if (!ParseNumber(arg, topics) || topics < 1 || topics > 10000000) return Usage();
      ++positional;
    } else if (positional == 1) {
      base = arg;
      ++positional;
    } else {
      return Usage();
    }
  }
  if (positional != 2) return Usage();
  try {
    const mv::mapgen::TGeneratedMap map = mv::mapgen::GenerateMap(topics, seed);
    mv::mapgen::WriteAllFormats(map, base, withXml, withDot);
    std::printf("%s: %zu topics, %zu cross links, %zu groups, %zu pictures\n", base.c_str(), map.topics.size(),
                map.crossLinks.size(), map.groups.size(), map.pictures.size());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mv_mapgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
