// The viewer's logic and the painter driven together offscreen, as the desktop program's widget
// will drive them, over generated maps (tools/mapgen) of 1,000 and 100,000 topics in a 1920 x 1080
// view at zoom 1 centred on the central theme. Each step is timed beside the bare viewport floor of
// paint_bench in the same run (the topics the view meets drawn bare: a filled and stroked rounded
// rectangle and the text through one pango layout), both in thread CPU time and taking turns, so
// that the load of a shared machine falls on both alike.
// BM_FullRepaint: the buffer invalidated and repainted in full.
// BM_Pan40: the origin moved by 40 pixels (right, then back), the buffer shifted and the uncovered
//   strip painted.
// BM_ZoomStep: one zoom step in, then out, around the centre, with the repaint.
// BM_SelectTopic: a click on a shown topic (alternating between two) with the repaint.
// BM_CollapseExpand: the largest main branch collapsed, then expanded, with the update step and
//   the repaint.
// BM_FoldToLevel: the whole map folded to level 1, then to level 3 (one document update each), with
//   the update step and the repaint; "layout_passes" counts the layout passes per step (changes of
//   the layout stamp while the step runs, which must be 1) and "repaint_requests" the viewer's
//   requests to be shown again.
// Counters: "viewer_ms" per step, "floor_ms" per floor paint, "ratio" viewer / floor; the collapse
// also gives "measure_floor_ms" (bare pango measuring every topic text) and "ratio_to_measure".
#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>
#include <time.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_setup.h"
#include "formats/native/filer_factory.h"
#include "formats/storage/mind_map_storage.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "ready_document.h"
#include "floors.h"
#include "draw/cairo_objects.h"
#include "draw/pango_objects.h"
#include "styles/manager/style_manager.h"
#include "tools/mapgen/map_generator.h"
#include "viewer/mind_map_viewer.h"

namespace {

namespace fs = std::filesystem;

constexpr int kViewWidth = 1920;
constexpr int kViewHeight = 1080;

class TBenchClock final : public mv::IViewerClock {
 public:
  std::uint64_t NowMs() const override { return 0; }
};

// Opens nothing and shows nothing: the steps measured here never ask.
class TQuietShell final : public mv::IViewerShell {
 public:
  std::string Open(const mv::TOpenRequest&) override { return {}; }
  void OpenEmbeddedImage(std::string_view) override {}
  void ShowNotification(std::string_view, std::string_view, mv::TNotificationKind) override {}
  void HideNotification() override {}
  bool ConfirmRemoveLink(std::string_view, std::string_view) override { return false; }
  void ShowError(std::string_view) override {}
  bool FileExists(std::string_view) const override { return false; }
  bool HasDocumentStorage() const override { return true; }
};

// A viewer showing one generated map, opened as the program opens files.
struct TViewedMap {
  std::unique_ptr<mv::TViewerMindMapStorage> storage;
  TQuietShell shell;
  TBenchClock clock;
  std::unique_ptr<mv::TMindMapViewer> viewer;
};

TViewedMap& Viewed(int topics) {
  static std::map<int, std::unique_ptr<TViewedMap>> maps;
  auto& slot = maps[topics];
  if (slot) return *slot;
  mv::InitializeEngine();
  const fs::path archive = mv::bench::ScratchFolder() / ("viewer" + std::to_string(topics) + ".mvnx");
  const mv::mapgen::TGeneratedMap generated = mv::mapgen::GenerateMap(topics);
  mv::mapgen::WriteNativeArchive(archive, generated, mv::mapgen::NativeXml(generated));
  slot = std::make_unique<TViewedMap>();
  slot->storage = std::make_unique<mv::TViewerMindMapStorage>(nullptr, archive);
  slot->storage->Load();
  slot->viewer = std::make_unique<mv::TMindMapViewer>(slot->shell, slot->clock);
  mv::TMindMapViewer& viewer = *slot->viewer;
  viewer.SetClientSize(kViewWidth, kViewHeight);
  viewer.Document().LoadFromText(slot->storage->GetContent(), archive.string(), true, mv::ffNative);
  viewer.SetReadOnly(true);
  viewer.DocumentLoaded();
  if (viewer.Document().TopicCount() != topics) std::abort();
  viewer.CenterElement(viewer.Document().CentralThemes().front(), false);
  viewer.RefreshBuffer();
  return *slot;
}

// The floor of paint_bench: the topics the view meets, drawn bare.
class TFloor {
 public:
  explicit TFloor(mv::TMindMapViewer& viewer)
      : m_viewer(viewer),
        m_surface(mv::ICairoSurface::Adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kViewWidth, kViewHeight))) {}
  // The topics the view meets, found outside the timed part as paint_bench does.
  void Collect() {
    m_topics = mv::bench::TopicsIn(m_viewer.Document(), m_viewer.VisibleMapRect());
    m_visible = m_topics.size();
  }
  void Paint() {
    cairo_matrix_t matrix;
    cairo_matrix_init_translate(&matrix, -m_viewer.Origin().x, -m_viewer.Origin().y);
    cairo_matrix_scale(&matrix, m_viewer.Scale(), m_viewer.Scale());
    mv::bench::PaintViewportFloor(m_surface.get(), m_topics, matrix);
  }
  std::size_t Visible() const { return m_visible; }

 private:
  mv::TMindMapViewer& m_viewer;
  mv::ICairoSurface m_surface;
  std::vector<const mv::TMindMapNode*> m_topics;
  std::size_t m_visible = 0;
};

// Runs step (which changes the view and repaints it) beside the floor, taking turns. Answers the
// milliseconds of one step.
template <typename Step>
double RunBesideFloor(benchmark::State& state, mv::TMindMapViewer& viewer, Step step) {
  TFloor floor(viewer);
  double stepSeconds = 0, floorSeconds = 0;
  std::int64_t round = 0;
  for (auto _ : state) {
    auto runStep = [&] {
      const double t0 = mv::bench::ThreadCpuSeconds();
      step(round);
      benchmark::DoNotOptimize(viewer.Buffer());
      stepSeconds += mv::bench::ThreadCpuSeconds() - t0;
    };
    auto runFloor = [&] {
      state.PauseTiming();
      floor.Collect();
      state.ResumeTiming();
      const double t0 = mv::bench::ThreadCpuSeconds();
      floor.Paint();
      floorSeconds += mv::bench::ThreadCpuSeconds() - t0;
    };
    if (round % 2 == 0) {
      runStep();
      runFloor();
    } else {
      runFloor();
      runStep();
    }
    ++round;
  }
  state.counters["viewer_ms"] = benchmark::Counter(stepSeconds * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["floor_ms"] = benchmark::Counter(floorSeconds * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = floorSeconds > 0 ? stepSeconds / floorSeconds : 0;
  state.counters["visible_topics"] = static_cast<double>(floor.Visible());
  return round > 0 ? stepSeconds * 1e3 / static_cast<double>(round) : 0;
}

// Puts the view back where every benchmark starts: zoom 1, centred on the central theme.
mv::TMindMapViewer& Reset(int topics) {
  mv::TMindMapViewer& viewer = *Viewed(topics).viewer;
  viewer.Document().Select(nullptr);
  viewer.SetZoom(1.0);
  viewer.CenterElement(viewer.Document().CentralThemes().front(), false);
  viewer.RefreshBuffer();
  return viewer;
}

void BM_FullRepaint(benchmark::State& state) {
  mv::TMindMapViewer& viewer = Reset(static_cast<int>(state.range(0)));
  RunBesideFloor(state, viewer, [&](std::int64_t) {
    viewer.InvalidateBuffer();
    viewer.RefreshBuffer();
  });
}

void BM_Pan40(benchmark::State& state) {
  mv::TMindMapViewer& viewer = Reset(static_cast<int>(state.range(0)));
  bool shifted = true;
  RunBesideFloor(state, viewer, [&](std::int64_t round) {
    viewer.ScrollBy({round % 2 == 0 ? 40 : -40, 0});
    viewer.RefreshBuffer();
    shifted = shifted && viewer.LastRefreshWasPartial();
  });
  state.counters["shifted"] = shifted ? 1 : 0;
}

void BM_ZoomStep(benchmark::State& state) {
  mv::TMindMapViewer& viewer = Reset(static_cast<int>(state.range(0)));
  RunBesideFloor(state, viewer, [&](std::int64_t round) {
    if (round % 2 == 0)
      viewer.ZoomIn();
    else
      viewer.ZoomOut();
    viewer.RefreshBuffer();
  });
}

void BM_SelectTopic(benchmark::State& state) {
  mv::TMindMapViewer& viewer = Reset(static_cast<int>(state.range(0)));
  const mv::TMindMapNode* theme = viewer.Document().CentralThemes().front();
  const mv::TMindMapNode* child = theme->Children().front();
  auto clientOf = [&](const mv::TMindMapNode* t) {
    const mv::TFloatPoint c = viewer.MapToClient(t->GetPosition());
    return mv::TIntPoint{static_cast<int>(c.x), static_cast<int>(c.y)};
  };
  const mv::TIntPoint points[2] = {clientOf(theme), clientOf(child)};
  RunBesideFloor(state, viewer, [&](std::int64_t round) {
    const mv::TIntPoint p = points[round % 2];
    viewer.MouseDown({p, mv::TMouseButton::Left, 0, false});
    viewer.MouseUp({p, mv::TMouseButton::Left, 0, false});
    viewer.RefreshBuffer();
  });
}

void BM_CollapseExpand(benchmark::State& state) {
  mv::TMindMapViewer& viewer = Reset(static_cast<int>(state.range(0)));
  mv::TMindMap& map = viewer.Document();
  // The main branch with the most descendants.
  mv::TMindMapNode* largest = nullptr;
  std::size_t largestSize = 0;
  for (mv::TMindMapNode* branch : map.CentralThemes().front()->Children()) {
    std::size_t size = 0;
    std::vector<const mv::TMindMapNode*> stack{branch};
    while (!stack.empty()) {
      const mv::TMindMapNode* t = stack.back();
      stack.pop_back();
      ++size;
      stack.insert(stack.end(), t->Children().begin(), t->Children().end());
    }
    if (size > largestSize) {
      largest = branch;
      largestSize = size;
    }
  }
  map.Select(largest);
  viewer.RefreshBuffer();
  const double stepMs = RunBesideFloor(state, viewer, [&](std::int64_t round) {
    if (round % 2 == 0)
      map.Collapse();
    else
      map.Expand();
    viewer.RefreshBuffer();
  });
  if (largest->Collapsed()) {
    map.Expand();
    viewer.RefreshBuffer();
  }
  state.counters["branch_topics"] = static_cast<double>(largestSize);
  // The target's yardstick: bare pango measuring every topic text of the map once.
  const std::vector<std::string> texts = mv::bench::TopicTexts(map);
  mv::bench::TBarePango pango;
  const double t0 = mv::bench::ThreadCpuSeconds();
  benchmark::DoNotOptimize(pango.MeasureAll(texts));
  const double measureMs = (mv::bench::ThreadCpuSeconds() - t0) * 1e3;
  state.counters["measure_floor_ms"] = measureMs;
  state.counters["ratio_to_measure"] = measureMs > 0 ? stepMs / measureMs : 0;
}

void BM_FoldToLevel(benchmark::State& state) {
  mv::TMindMapViewer& viewer = Reset(static_cast<int>(state.range(0)));
  mv::TMindMap& map = viewer.Document();
  std::vector<bool> collapsed;
  for (const auto& t : map.Topics()) collapsed.push_back(t->Collapsed());
  std::int64_t passes = 0, requests = 0, steps = 0;
  auto previousInvalidate = viewer.OnInvalidate;
  viewer.OnInvalidate = [&] { ++requests; };
  RunBesideFloor(state, viewer, [&](std::int64_t round) {
    std::uint64_t stamp = map.LayoutStamp();
    auto count = [&] {
      if (map.LayoutStamp() != stamp) ++passes;
      stamp = map.LayoutStamp();
    };
    viewer.FoldToLevel(round % 2 == 0 ? 1 : 3);
    count();
    viewer.RefreshBuffer();
    count();
    ++steps;
  });
  viewer.OnInvalidate = previousInvalidate;
  map.RunInUpdate([&] {
    for (std::size_t i = 0; i < collapsed.size(); ++i) map.Topics()[i]->SetCollapsed(collapsed[i]);
  });
  viewer.RefreshBuffer();
  state.counters["layout_passes"] = steps > 0 ? static_cast<double>(passes) / static_cast<double>(steps) : 0;
  state.counters["repaint_requests"] = steps > 0 ? static_cast<double>(requests) / static_cast<double>(steps) : 0;
}

BENCHMARK(BM_FullRepaint)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pan40)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomStep)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectTopic)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollapseExpand)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FoldToLevel)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
