// Laying out generated maps of 1,000, 10,000 and 100,000 topics (tools/mapgen) after opening them
// as the viewer does (opening measures every topic, so the measurement cache is warm), beside one
// bare pango layout measuring the same topic texts in the same run (set_text + get_pixel_extents),
// the floor any measurement pays.
// BM_FullLayoutAgainstPango: one full layout pass (LayoutMap) per iteration.
// BM_CollapseUpdateAgainstPango: collapsing or expanding (in turns) the largest main branch with
// the document's commands, followed by the document's update step (the changed topics measured
// again, then a full pass).
// BM_ModeLayoutAgainstPango: the same maps with the central theme in each nested mode (horizontal,
// vertical, list, top-down, linear, radial, matrix; range(0) is the mode) and a mixed map (mode 9:
// a free-form central theme whose main branches take the nested modes in turns), one full pass
// with its relation paths (the layout step of the update: paths prepared, the pass, cross links
// and group borders) per iteration.
// All take turns with the pango floor and time in thread CPU time, so that the load of a shared
// machine falls on both alike; "ratio" is layout / pango.
#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>
#include <stdlib.h>
#include <time.h>

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "layout/group_borders.h"
#include "layout/layout_services.h"
#include "layout/map_layouter.h"
#include "layout/relation_paths.h"
#include "model/mind_map.h"
#include "ready_document.h"
#include "floors.h"
#include "draw/cairo_objects.h"
#include "draw/pango_objects.h"
#include "styles/manager/style_manager.h"
#include "tools/mapgen/map_generator.h"

namespace {

namespace fs = std::filesystem;

// One generated map, opened and laid out, with its topic texts.
struct TFixture {
  mv::bench::TOpenedDocument opened;
  std::vector<std::string> texts;
  mv::TMindMapNode* largestMainBranch = nullptr;
  int largestBranchTopics = 0;
};

int BranchTopics(mv::TMindMapNode& topic) {
  int count = 0;
  std::vector<mv::TMindMapNode*> stack{&topic};
  while (!stack.empty()) {
    mv::TMindMapNode* t = stack.back();
    stack.pop_back();
    ++count;
    stack.insert(stack.end(), t->Children().begin(), t->Children().end());
  }
  return count;
}

TFixture& Fixture(int topics) {
  static std::map<int, std::unique_ptr<TFixture>> fixtures;
  auto& slot = fixtures[topics];
  if (slot) return *slot;
  const fs::path archive = mv::bench::ScratchFolder() / ("map" + std::to_string(topics) + ".mvnx");
  const mv::mapgen::TGeneratedMap generated = mv::mapgen::GenerateMap(topics);
  mv::mapgen::WriteNativeArchive(archive, generated, mv::mapgen::NativeXml(generated));
  auto f = std::make_unique<TFixture>();
  f->opened = mv::bench::OpenReadyDocument(archive);
  if (f->opened.map->TopicCount() != topics || f->opened.map->LayoutNeeded()) std::abort();
  f->texts = mv::bench::TopicTexts(*f->opened.map);
  for (mv::TMindMapNode* theme : f->opened.map->CentralThemes())
    for (mv::TMindMapNode* main : theme->Children()) {
      const int n = BranchTopics(*main);
      if (n > f->largestBranchTopics) {
        f->largestBranchTopics = n;
        f->largestMainBranch = main;
      }
    }
  if (!f->largestMainBranch) std::abort();
  slot = std::move(f);
  return *slot;
}

using mv::bench::ThreadCpuSeconds;

using mv::bench::TBarePango;

// Runs `work` and the pango floor in turns and reports both and their ratio.
template <typename Work>
void AgainstPango(benchmark::State& state, TFixture& f, Work&& work) {
  TBarePango pango;
  double layout = 0, bare = 0, sum = 0;
  std::int64_t round = 0;
  for (auto _ : state) {
    auto runLayout = [&] {
      const double t0 = ThreadCpuSeconds();
      work();
      layout += ThreadCpuSeconds() - t0;
    };
    auto runPango = [&] {
      const double t0 = ThreadCpuSeconds();
      sum += pango.MeasureAll(f.texts);
      bare += ThreadCpuSeconds() - t0;
    };
    if (round++ % 2 == 0) {
      runLayout();
      runPango();
    } else {
      runPango();
      runLayout();
    }
  }
  benchmark::DoNotOptimize(sum);
  state.counters["layout_ms"] = benchmark::Counter(layout * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["pango_ms"] = benchmark::Counter(bare * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = layout / bare;
  state.counters["topics"] = static_cast<double>(f.texts.size());
}

void BM_FullLayoutAgainstPango(benchmark::State& state) {
  TFixture& f = Fixture(static_cast<int>(state.range(0)));
  AgainstPango(state, f, [&] { mv::LayoutMap(*f.opened.map); });
}

void BM_CollapseUpdateAgainstPango(benchmark::State& state) {
  TFixture& f = Fixture(static_cast<int>(state.range(0)));
  mv::TMindMapNode& branch = *f.largestMainBranch;
  mv::TMindMap& map = *f.opened.map;
  // As the viewer's commands do it: the selected topic collapsed or expanded in one bracket.
  map.Select(&branch);
  AgainstPango(state, f, [&] {
    if (branch.Collapsed())
      map.Expand();
    else
      map.Collapse();
    mv::UpdateDocumentLayout(map);
  });
  if (branch.Collapsed()) {
    map.Expand();
    mv::UpdateDocumentLayout(map);
  }
  state.counters["branch_topics"] = f.largestBranchTopics;
}

// The central theme (and for the mixed map its main branches) switched to the benchmark's modes,
// laid out once so that the modes are settled.
void UseModes(mv::TMindMap& map, int mode) {
  constexpr int kMixed = 9;
  mv::TMindMapNode& theme = *map.CentralThemes().front();
  theme.SetLayoutOptions(mv::DefaultLayoutOptions(mode == kMixed ? mv::lmFree : static_cast<mv::TLayoutMode>(mode)));
  int next = 0;
  for (mv::TMindMapNode* main : theme.Children()) {
    const auto own = static_cast<mv::TLayoutMode>(mv::lmStrictHorizontal + next++ % 7);
    main->SetLayoutOptions(mv::DefaultLayoutOptions(mode == kMixed ? own : mv::lmParent));
  }
  mv::UpdateDocumentLayout(map);
}

// The layout step of the update on a map whose topics are measured: what a full pass with its
// relation paths, cross links and group borders costs. Each part's thread CPU time is added up
// in `parts` (preparing the paths, the pass, cross links and group borders).
void LayoutStep(mv::TMindMap& map, std::array<double, 3>& parts) {
  double t = ThreadCpuSeconds();
  auto lap = [&](double& part) {
    const double now = ThreadCpuSeconds();
    part += now - t;
    t = now;
  };
  mv::PrepareRelationPaths(map);
  lap(parts[0]);
  mv::LayoutMap(map);
  lap(parts[1]);
  mv::BuildCrossLinkPaths(map);
  mv::UpdateGroupBorders(map);
  lap(parts[2]);
}

void BM_ModeLayoutAgainstPango(benchmark::State& state) {
  TFixture& f = Fixture(static_cast<int>(state.range(1)));
  mv::TMindMap& map = *f.opened.map;
  // The generated modes come back afterwards for the benchmarks that share the map.
  mv::TMindMapNode& theme = *map.CentralThemes().front();
  const mv::TLayoutOptions original = theme.EffectiveLayoutOptions();
  UseModes(map, static_cast<int>(state.range(0)));
  std::array<double, 3> parts{};
  AgainstPango(state, f, [&] { LayoutStep(map, parts); });
  const char* names[] = {"prepare_ms", "pass_ms", "links_groups_ms"};
  for (std::size_t i = 0; i < parts.size(); ++i)
    state.counters[names[i]] = benchmark::Counter(parts[i] * 1e3, benchmark::Counter::kAvgIterations);
  UseModes(map, original.mode);
  theme.SetLayoutOptions(original);
  mv::UpdateDocumentLayout(map);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_FullLayoutAgainstPango)->Apply(Sizes);
BENCHMARK(BM_CollapseUpdateAgainstPango)->Apply(Sizes);
BENCHMARK(BM_ModeLayoutAgainstPango)
    ->ArgsProduct({{2, 3, 4, 5, 6, 7, 8, 9}, {10000, 100000}})
    ->ArgNames({"mode", "topics"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
