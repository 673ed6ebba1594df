// Documents shaped to hurt the layout and the painter: one each of the limits a viewer of
// strangers' maps must keep. Each case is written as native XML, read through the same path as a
// file (reader, measuring, layout pass), then painted whole into a 1920 x 1080 view and painted at
// zoom 1 around its first topic. Every case runs once (they are large); the counters give the
// phases in milliseconds and the process's peak resident memory. Run one case per process for
// clean memory figures: hostile_bench --benchmark_filter=BM_Hostile/radial
// With MV_HOSTILE_WRITE=FOLDER the cases are written there as native XML files instead.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/ready_document.h"
#include "engine/engine_setup.h"
#include "formats/native/filer_factory.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "painter/map_painter.h"

namespace mv::bench {
namespace {

std::string Header() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE mapvane-mindmaps>\n<mapvane-mindmaps generator=\"MapvaneWin32\" gen-version=\"1.0.0\" doc-version=\"3\">\n<mindmap>\n<meta>"
         "<main-centraltheme id=\"0\"/></meta>\n";
}

std::string Topic(int id, int parent, std::string_view text, std::string_view inner = {},
                  std::string_view attributes = {}) {
  std::string s = "<topic id=\"" + std::to_string(id) + "\" parent=\"" + std::to_string(parent) + "\" text=\"";
  s += text;
  s += "\"";
  if (!attributes.empty()) {
    s += ' ';
    s += attributes;
  }
  if (inner.empty()) return s + "/>\n";
  return s + ">" + std::string(inner) + "</topic>\n";
}

std::string Mode(std::string_view mode) { return "<layout mode=\"" + std::string(mode) + "\"/>"; }

// A root in the given mode with n children.
std::string Siblings(std::string_view mode, int n, std::string_view childInner = {}) {
  std::string xml = Header() + "<topics>\n" + Topic(0, -1, "root", Mode(mode));
  for (int i = 1; i <= n; ++i) xml += Topic(i, 0, "child " + std::to_string(i), childInner);
  return xml + "</topics>\n</mindmap>\n</mapvane-mindmaps>\n";
}

std::string Matrix(int columns, int rows) {
  std::string xml = Header() + "<topics>\n" + Topic(0, -1, "table", Mode("matrix"));
  int id = 1;
  for (int c = 0; c < columns; ++c) {
    const int column = id++;
    xml += Topic(column, 0, "column " + std::to_string(c));
    for (int r = 0; r < rows; ++r) xml += Topic(id++, column, std::to_string(r));
  }
  return xml + "</topics>\n</mindmap>\n</mapvane-mindmaps>\n";
}

std::string Chain(std::string_view mode, int depth) {
  std::string xml = Header() + "<topics>\n" + Topic(0, -1, "root", Mode(mode));
  for (int i = 1; i < depth; ++i) xml += Topic(i, i - 1, "level " + std::to_string(i));
  return xml + "</topics>\n</mindmap>\n</mapvane-mindmaps>\n";
}

std::string CrossLinks(int n) {
  std::string xml = Header() + "<topics>\n" + Topic(0, -1, "source") + Topic(1, -1, "target", {}, "x=\"400\" y=\"300\"") +
                    "</topics>\n<relations>\n";
  for (int i = 0; i < n; ++i) xml += "<relation source=\"0\" target=\"1\"/>\n";
  return xml + "</relations>\n</mindmap>\n</mapvane-mindmaps>\n";
}

std::string Group(int n) {
  std::string xml = Siblings("strict-horizontal", n);
  std::string group = "<node-groups><node-group><topics>";
  for (int i = 1; i <= n; ++i) group += "<topic id=\"" + std::to_string(i) + "\"/>";
  group += "</topics></node-group></node-groups>\n";
  xml.insert(xml.find("</mindmap>"), group);
  return xml;
}

// A balanced tree of n topics (branching 8), every topic with a hull.
std::string Hulls(int n) {
  std::string xml = Header() + "<topics>\n" + Topic(0, -1, "root", "<hull visible=\"True\"/>" + Mode("strict-horizontal"));
  for (int i = 1; i < n; ++i) xml += Topic(i, (i - 1) / 8, "topic " + std::to_string(i), "<hull visible=\"True\"/>");
  return xml + "</topics>\n</mindmap>\n</mapvane-mindmaps>\n";
}

std::string LongText(std::size_t bytes) {
  std::string text;
  text.reserve(bytes + 16);
  for (std::uint32_t i = 0; text.size() < bytes; ++i) text += (i % 13 == 12) ? "word&#10;" : "word ";
  return Header() + "<topics>\n" + Topic(0, -1, text) + "</topics>\n</mindmap>\n</mapvane-mindmaps>\n";
}

double Ms(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

void Paint(TMindMap& map, const TFloatRect& area, double scale, TPaintOptions options) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1920, 1080);
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, scale, scale);
  cairo_matrix_translate(&m, -area.left, -area.top);
  const auto selection = TMindMapPaintSelection::WholeMap(map);
  TPaintDecorations decorations;
  PaintMap(surface, m, area, options, selection, map, &decorations);
  cairo_surface_destroy(surface);
}

void RunCase(benchmark::State& state, const std::string& name, const std::function<std::string()>& make) {
  InitializeEngine();
  for (auto _ : state) {
    state.PauseTiming();
    const std::string xml = make();
    if (const char* folder = std::getenv("MV_HOSTILE_WRITE")) {
      // The document as a file, for timing the command line's render on it (bench/hostile_render.sh).
      std::ofstream(std::string(folder) + "/" + name + ".xml", std::ios::binary) << xml;
      state.ResumeTiming();
      state.SkipWithError("written, not run");
      continue;
    }
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    TMindMap map;
    map.LoadFromText(xml, "hostile.xml", true, ffNative);
    const double openMs = Ms(start);

    start = std::chrono::steady_clock::now();
    const TFloatRect bounds = TMindMapPaintSelection::WholeMap(map).Bounds();
    double fit = 1;
    if (bounds.width > 0 && bounds.height > 0) fit = std::min(1920 / bounds.width, 1080 / bounds.height);
    Paint(map, bounds, fit, 0);
    const double fitMs = Ms(start);

    start = std::chrono::steady_clock::now();
    const TFloatPoint at = map.Topics().front()->GetPosition();
    Paint(map, TFloatRect{at.x - 960, at.y - 540, 1920, 1080}, 1, poViewer);
    const double viewMs = Ms(start);

    state.counters["topics"] = static_cast<double>(map.Topics().size());
    state.counters["open_ms"] = openMs;
    state.counters["paint_fit_ms"] = fitMs;
    state.counters["paint_view_ms"] = viewMs;
  }
  state.counters["peak_rss_mb"] = static_cast<double>(PeakResidentBytes()) / (1024.0 * 1024.0);
}

void Register() {
  const std::vector<std::pair<std::string, std::function<std::string()>>> cases = {
      {"radial_100k_children", [] { return Siblings("radial", 100000); }},
      {"matrix_1000x1000", [] { return Matrix(1000, 1000); }},
      {"list_100k_siblings", [] { return Siblings("list", 100000); }},
      {"timeline_100k_siblings", [] { return Siblings("h-linear", 100000); }},
      {"crosslinks_100k", [] { return CrossLinks(100000); }},
      {"group_100k_members", [] { return Group(100000); }},
      {"hull_on_100k_topics", [] { return Hulls(100000); }},
      {"text_10MB", [] { return LongText(10u << 20); }},
  };
  for (const auto& [name, make] : cases)
    benchmark::RegisterBenchmark(("BM_Hostile/" + name).c_str(), [name, make](benchmark::State& s) { RunCase(s, name, make); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  // MV_CHAIN_DEPTH sets a shorter chain for a first look at how the time grows.
  const char* depthText = std::getenv("MV_CHAIN_DEPTH");
  const int depth = depthText ? std::max(2, std::atoi(depthText)) : 1000000;
  for (const char* mode :
       {"free", "strict-horizontal", "strict-vertical", "list", "top-down", "h-linear", "radial", "matrix"}) {
    benchmark::RegisterBenchmark((std::string("BM_Hostile/chain_1M_") + mode).c_str(),
                                 [mode, depth](benchmark::State& s) {
                                   RunCase(s, std::string("chain_1M_") + mode, [mode, depth] { return Chain(mode, depth); });
                                 })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace
}  // namespace mv::bench

int main(int argc, char** argv) {
  mv::bench::Register();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
