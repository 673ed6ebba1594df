// Painting generated maps of 10,000 and 100,000 topics (tools/mapgen) onto a 1920 x 1080 window
// surface, opened and laid out as the viewer does.
// BM_PaintViewportAtZoom1: the viewer's repaint of a window at the middle of the map at zoom 1
// (clip test on): only the topics in the window are drawn, with their text.
// BM_PaintWholeMapZoomedOut: the whole map fitted into the window: every topic is drawn, and
// text too small to read becomes bars.
// BM_PaintWholeMapThumbnail: the same as a thumbnail (thick borders, no icons, bars earlier).
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "model/mind_map.h"
#include "ready_document.h"
#include "render/painter/map_painter.h"
#include "tools/mapgen/map_generator.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

mv::TMindMap& Fixture(int topics) {
  static std::map<int, mv::bench::TOpenedDocument> fixtures;
  auto it = fixtures.find(topics);
  if (it != fixtures.end()) return *it->second.map;
  const fs::path archive = mv::bench::ScratchFolder() / ("paint" + std::to_string(topics) + ".mvnx");
  const mv::mapgen::TGeneratedMap generated = mv::mapgen::GenerateMap(topics);
  mv::mapgen::WriteNativeArchive(archive, generated, mv::mapgen::NativeXml(generated));
  mv::bench::TOpenedDocument opened = mv::bench::OpenReadyDocument(archive);
  if (opened.map->TopicCount() != topics) std::abort();
  return *fixtures.emplace(topics, std::move(opened)).first->second.map;
}

struct TSurface {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  ~TSurface() { cairo_surface_destroy(surface); }
};

// Paints the map rectangle `area` scaled into the window.
void Paint(benchmark::State& state, mv::TMindMap& map, const mv::TFloatRect& area, mv::TPaintOptions options) {
  const auto selection = mv::TMindMapPaintSelection::WholeMap(map);
  const double scale = std::min(kWidth / area.width, kHeight / area.height);
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, scale, scale);
  cairo_matrix_translate(&m, -area.left, -area.top);
  TSurface target;
  for (auto _ : state) {
    const bool unknown = mv::PaintMap(target.surface, m, area, options, selection, map);
    benchmark::DoNotOptimize(unknown);
  }
  state.counters["topics"] = static_cast<double>(map.TopicCount());
  state.counters["scale"] = scale;
}

void BM_PaintViewportAtZoom1(benchmark::State& state) {
  mv::TMindMap& map = Fixture(static_cast<int>(state.range(0)));
  const mv::TFloatRect whole = mv::TMindMapPaintSelection::WholeMap(map).Bounds();
  const double cx = whole.left + whole.width / 2, cy = whole.top + whole.height / 2;
  Paint(state, map, {cx - kWidth / 2.0, cy - kHeight / 2.0, kWidth, kHeight}, mv::poViewer);
}

void BM_PaintWholeMapZoomedOut(benchmark::State& state) {
  mv::TMindMap& map = Fixture(static_cast<int>(state.range(0)));
  Paint(state, map, mv::TMindMapPaintSelection::WholeMap(map).Bounds(), mv::poViewer);
}

void BM_PaintWholeMapThumbnail(benchmark::State& state) {
  mv::TMindMap& map = Fixture(static_cast<int>(state.range(0)));
  Paint(state, map, mv::TMindMapPaintSelection::WholeMap(map).Bounds(), mv::poThumbnail | mv::poClipTest);
}

}  // namespace

BENCHMARK(BM_PaintViewportAtZoom1)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintWholeMapZoomedOut)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintWholeMapThumbnail)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
