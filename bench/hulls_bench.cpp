// Branch hulls of generated maps of 1,000 to 100,000 topics (tools/mapgen), opened and laid out as
// the viewer does, with a hull on every topic: the worst case of nesting in a broad map, every
// topic's box going into its own scan and every hull into the one around it.
// BM_BuildHullsOnEveryTopic: one BuildHulls per iteration, as the painter calls it.
// BM_BuildHullsOnEveryTopicOfAChain: the same on a chain 100,000 topics deep (a scan per level
// open at once).
// BM_BuildHullsOnCentralThemes: the common case, one hull around each whole tree: every box of the
// map goes into one scan.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <optional>
#include <memory>
#include <string>

#include "layout/layout_services.h"
#include "layout/map_hulls.h"
#include "model/mind_map.h"
#include "ready_document.h"
#include "tools/mapgen/map_generator.h"

namespace {

namespace fs = std::filesystem;

// Hulls on every topic, or only on the central themes.
mv::bench::TOpenedDocument& Fixture(int topics, bool everyTopic) {
  static std::map<int, mv::bench::TOpenedDocument> fixtures;
  auto it = fixtures.find(topics);
  if (it != fixtures.end()) {
    for (const auto& topic : it->second.map->Topics())
      topic->SetHull(everyTopic || topic->IsCentralTheme() ? std::optional(mv::TNodeHullStyle{}) : std::nullopt);
    return it->second;
  }
  const fs::path archive = mv::bench::ScratchFolder() / ("map" + std::to_string(topics) + ".mvnx");
  const mv::mapgen::TGeneratedMap generated = mv::mapgen::GenerateMap(topics);
  mv::mapgen::WriteNativeArchive(archive, generated, mv::mapgen::NativeXml(generated));
  mv::bench::TOpenedDocument opened = mv::bench::OpenReadyDocument(archive);
  if (opened.map->TopicCount() != topics) std::abort();
  fixtures.emplace(topics, std::move(opened));
  return Fixture(topics, everyTopic);
}

void Report(benchmark::State& state, const std::vector<mv::TMapHull>& hulls, std::size_t topics) {
  std::size_t points = 0;
  for (const mv::TMapHull& h : hulls) points += h.Points.size();
  state.counters["topics"] = static_cast<double>(topics);
  state.counters["hulls"] = static_cast<double>(hulls.size());
  state.counters["points_per_hull"] = hulls.empty() ? 0 : static_cast<double>(points) / hulls.size();
}

void BM_BuildHullsOnEveryTopic(benchmark::State& state) {
  mv::TMindMap& map = *Fixture(static_cast<int>(state.range(0)), true).map;
  std::vector<mv::TMapHull> hulls;
  for (auto _ : state) {
    hulls = mv::BuildHulls(map);
    benchmark::DoNotOptimize(hulls.data());
  }
  Report(state, hulls, map.Topics().size());
}

void BM_BuildHullsOnEveryTopicOfAChain(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  mv::TMindMap map;
  mv::TMindMapNode* parent = nullptr;
  for (int i = 0; i < depth; ++i) {
    mv::TMindMapNode& t = map.CreateTopic(parent);
    // A zigzag down the page, so that the hulls are not all one rectangle.
    t.SetPosition({static_cast<double>(i % 7) * 10, static_cast<double>(i) * 3});
    t.SetHull(mv::TNodeHullStyle{});
    parent = &t;
  }
  std::vector<mv::TMapHull> hulls;
  for (auto _ : state) {
    hulls = mv::BuildHulls(map);
    benchmark::DoNotOptimize(hulls.data());
  }
  Report(state, hulls, map.Topics().size());
}

void BM_BuildHullsOnCentralThemes(benchmark::State& state) {
  mv::TMindMap& map = *Fixture(static_cast<int>(state.range(0)), false).map;
  std::vector<mv::TMapHull> hulls;
  for (auto _ : state) {
    hulls = mv::BuildHulls(map);
    benchmark::DoNotOptimize(hulls.data());
  }
  Report(state, hulls, map.Topics().size());
}

BENCHMARK(BM_BuildHullsOnEveryTopic)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildHullsOnCentralThemes)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildHullsOnEveryTopicOfAChain)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
