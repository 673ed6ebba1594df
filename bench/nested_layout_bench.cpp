// One full layout pass (LayoutMap) over a radial root with N children and over a matrix of
// N rows of N cells, for growing N: the time per topic should stay flat (complexity O(N) over the
// number of topics). Topics are measured once before timing, so the pass alone is timed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "layout/layout_services.h"
#include "layout/map_layouter.h"
#include "model/layout_options.h"
#include "model/mind_map.h"

namespace {

std::unique_ptr<mv::TMindMap> RadialMap(int children) {
  auto map = std::make_unique<mv::TMindMap>();
  mv::TMindMapNode& root = map->CreateTopic(nullptr);
  root.SetText("Radial", mv::TTextFormat::Plain);
  root.SetLayoutOptions(mv::DefaultLayoutOptions(mv::lmRadial));
  for (int i = 0; i < children; ++i) map->CreateTopic(&root).SetText("Spoke", mv::TTextFormat::Plain);
  mv::UpdateDocumentLayout(*map);
  return map;
}

std::unique_ptr<mv::TMindMap> MatrixMap(int side) {
  auto map = std::make_unique<mv::TMindMap>();
  mv::TMindMapNode& root = map->CreateTopic(nullptr);
  root.SetText("Matrix", mv::TTextFormat::Plain);
  root.SetLayoutOptions(mv::DefaultLayoutOptions(mv::lmMatrix));
  for (int row = 0; row < side; ++row) {
    mv::TMindMapNode* parent = &root;
    for (int col = 0; col < side; ++col) {
      parent = &map->CreateTopic(parent);
      parent->SetText("Cell", mv::TTextFormat::Plain);
    }
  }
  mv::UpdateDocumentLayout(*map);
  return map;
}

void Run(benchmark::State& state, mv::TMindMap& map) {
  for (auto _ : state) mv::LayoutMap(map);
  state.SetComplexityN(static_cast<std::int64_t>(map.TopicCount()));
  state.counters["topics"] = static_cast<double>(map.TopicCount());
}

void BM_RadialLayout(benchmark::State& state) {
  mv::RegisterLayoutServices();
  const auto map = RadialMap(static_cast<int>(state.range(0)));
  Run(state, *map);
}

void BM_MatrixLayout(benchmark::State& state) {
  mv::RegisterLayoutServices();
  const auto map = MatrixMap(static_cast<int>(state.range(0)));
  Run(state, *map);
}

BENCHMARK(BM_RadialLayout)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_MatrixLayout)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
