// Painting generated maps (tools/mapgen) opened as the viewer opens them and laid out.
// BM_ViewRepaintAgainstFloor: one repaint of a 1920 x 1080 view at zoom 1 centred on the central
// theme, as the viewer paints it (an ARGB32 image surface, the background filled, PaintMap with
// the viewer's options poViewer and decorations with nothing set, the paint rectangle being the
// view grown by 10 map units), beside a floor in the same run: the topics whose bounds meet the
// view drawn bare on the same kind of surface, each a filled and stroked rounded rectangle with
// its text shown through one pango layout. Both take turns and time in thread CPU time, so that
// the load of a shared machine falls on both alike; "ratio" is paint / floor, "visible_topics"
// how many topics the view meets.
// BM_FitRepaint: the whole map zoomed to fit 1920 x 1080 and repainted, with the options the
// viewer passes below zoom 0.55 (poViewer + poFastLines); "zoom" is the scale used.
#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "ready_document.h"
#include "floors.h"
#include "draw/cairo_objects.h"
#include "draw/pango_objects.h"
#include "painter/map_painter.h"
#include "painter/paint_selection.h"
#include "styles/manager/style_manager.h"
#include "tools/mapgen/map_generator.h"

namespace {

namespace fs = std::filesystem;

constexpr int kViewWidth = 1920;
constexpr int kViewHeight = 1080;

// One generated map, opened, laid out and left as the viewer would show it.
mv::bench::TOpenedDocument& Document(int topics) {
  static std::map<int, std::unique_ptr<mv::bench::TOpenedDocument>> documents;
  auto& slot = documents[topics];
  if (slot) return *slot;
  const fs::path archive = mv::bench::ScratchFolder() / ("paint" + std::to_string(topics) + ".mvnx");
  const mv::mapgen::TGeneratedMap generated = mv::mapgen::GenerateMap(topics);
  mv::mapgen::WriteNativeArchive(archive, generated, mv::mapgen::NativeXml(generated));
  slot = std::make_unique<mv::bench::TOpenedDocument>(mv::bench::OpenReadyDocument(archive));
  if (slot->map->TopicCount() != topics || slot->map->LayoutNeeded()) std::abort();
  return *slot;
}

void FillWhite(cairo_t* cr) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
}

void BM_ViewRepaintAgainstFloor(benchmark::State& state) {
  mv::TMindMap& map = *Document(static_cast<int>(state.range(0))).map;
  const mv::TFloatPoint centre = map.CentralThemes().front()->GetPosition();
  const mv::TFloatRect view{centre.x - kViewWidth / 2.0, centre.y - kViewHeight / 2.0, kViewWidth, kViewHeight};
  const mv::TFloatRect paintRect{view.left - 10, view.top - 10, view.width + 20, view.height + 20};
  cairo_matrix_t matrix;
  cairo_matrix_init_translate(&matrix, -view.left, -view.top);
  const std::vector<const mv::TMindMapNode*> visible = mv::bench::TopicsIn(map, view);
  mv::ICairoSurface surface =
      mv::ICairoSurface::Adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kViewWidth, kViewHeight));
  // The viewer keeps an index of where topics are for each document; it is built by the first
  // repaint after a layout and then reused.
  mv::TPaintIndex index;
  mv::TPaintDecorations decorations;
  decorations.Index = &index;
  double paint = 0, bare = 0;
  std::int64_t round = 0;
  for (auto _ : state) {
    auto runPaint = [&] {
      const double t0 = mv::bench::ThreadCpuSeconds();
      {
        mv::ICairoContext cr = mv::ICairoContext::Adopt(cairo_create(surface.get()));
        FillWhite(cr.get());
      }
      const auto selection = mv::TMindMapPaintSelection::WholeMap(map);
      benchmark::DoNotOptimize(
          mv::PaintMap(surface.get(), matrix, paintRect, mv::poViewer, selection, map, &decorations));
      paint += mv::bench::ThreadCpuSeconds() - t0;
    };
    auto runFloor = [&] {
      const double t0 = mv::bench::ThreadCpuSeconds();
      mv::bench::PaintViewportFloor(surface.get(), visible, matrix);
      bare += mv::bench::ThreadCpuSeconds() - t0;
    };
    // Whichever runs second finds the glyph caches warm: take turns.
    if (round++ % 2 == 0) {
      runPaint();
      runFloor();
    } else {
      runFloor();
      runPaint();
    }
  }
  state.counters["paint_ms"] = benchmark::Counter(paint * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["floor_ms"] = benchmark::Counter(bare * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = bare > 0 ? paint / bare : 0;
  state.counters["visible_topics"] = static_cast<double>(visible.size());
}

void BM_FitRepaint(benchmark::State& state) {
  mv::TMindMap& map = *Document(static_cast<int>(state.range(0))).map;
  const mv::TFloatRect bounds = mv::TMindMapPaintSelection::WholeMap(map).Bounds();
  const double zoom = std::min(kViewWidth / bounds.width, kViewHeight / bounds.height);
  // Centred in the view.
  cairo_matrix_t matrix;
  cairo_matrix_init_translate(&matrix, (kViewWidth - bounds.width * zoom) / 2,
                              (kViewHeight - bounds.height * zoom) / 2);
  cairo_matrix_scale(&matrix, zoom, zoom);
  cairo_matrix_translate(&matrix, -bounds.left, -bounds.top);
  const mv::TFloatRect paintRect{bounds.left - 10, bounds.top - 10, bounds.width + 20, bounds.height + 20};
  mv::ICairoSurface surface =
      mv::ICairoSurface::Adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kViewWidth, kViewHeight));
  mv::TPaintIndex index;
  mv::TPaintDecorations decorations;
  decorations.Index = &index;
  const mv::TPaintOptions options = mv::poViewer | (zoom < 0.55 ? mv::poFastLines : 0);
  for (auto _ : state) {
    {
      mv::ICairoContext cr = mv::ICairoContext::Adopt(cairo_create(surface.get()));
      FillWhite(cr.get());
    }
    const auto selection = mv::TMindMapPaintSelection::WholeMap(map);
    benchmark::DoNotOptimize(mv::PaintMap(surface.get(), matrix, paintRect, options, selection, map, &decorations));
  }
  state.counters["zoom"] = zoom;
  state.counters["topics"] = static_cast<double>(map.TopicCount());
}

BENCHMARK(BM_ViewRepaintAgainstFloor)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitRepaint)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
