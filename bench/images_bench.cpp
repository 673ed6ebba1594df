// Picture lookups and icon sizing for a map of 100,000 topics, as the layout and the painter ask
// for them on every pass, and filling a document store with many pictures in reverse name order.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "model/mind_map.h"
#include "draw/cairo_png.h"
#include "images/icon_pictures.h"
#include "images/image_store.h"
#include "images/stock_icons.h"

namespace {

using namespace mv;

constexpr int kTopics = 100000;

// Encodes a new, never-drawn w by h surface as PNG bytes, so each stored picture carries real PNG
// data of that size.
std::string SolidPng(int w, int h) {
  IImageSurface s = IImageSurface::Adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  std::ostringstream out;
  WriteToPngStream(s.get(), out);
  return out.str();
}

struct TBenchDocument {
  TMindMap map;
  TViewerImageStore store;
  // Declared after map and store so that both exist when the binding is built from them.
  TMapImageStoreBinding binding{map, store};
  TBenchDocument() {
    for (int i = 0; i < 500; ++i) store.AddPicture("pic" + std::to_string(i), SolidPng(40, 30));
    const auto& classic = ClassicIconNames();
    const auto& flat = FlatIconBaseNames();
    TMindMapNode* root = &map.CreateTopic();
    for (int i = 1; i < kTopics; ++i) {
      TMindMapNode& t = map.CreateTopic(root);
      // Topics cycle through four kinds by i % 4. Case 2 uses i % 600, so names pic500 to pic599
      // are absent from the 500-picture store. The root has no picture.
      switch (i % 4) {
        case 0:
          t.SetIcon(std::string(classic[i % classic.size()]));
          break;
        case 1:
          t.SetIcon("ic8_48_" + std::string(flat[i % flat.size()]));
          break;
        case 2:
          t.SetIcon("#pic" + std::to_string(i % 600));
          break;  // some missing
        case 3:
          t.SetEmbeddedImage("pic" + std::to_string(i % 500));
          break;
      }
    }
  }
};

void BM_IconSizesOfAllTopics(benchmark::State& state) {
  TBenchDocument doc;
  for (auto _ : state) {
    double total = 0;
    for (const auto& topic : doc.map.Topics()) {
      // A topic may add both an icon width and an embedded image width.
      if (topic->Icon()) total += TIconPicture(*topic->Icon()).GetSize().x;
      if (topic->EmbeddedImage()) total += TIconPicture(*topic->EmbeddedImage()).GetSize().x;
    }
    benchmark::DoNotOptimize(total);
  }
  // Counts kTopics per iteration, including the root, which carries no picture.
  state.SetItemsProcessed(state.iterations() * kTopics);
}
BENCHMARK(BM_IconSizesOfAllTopics)->Unit(benchmark::kMillisecond);

void BM_FillStoreInReverseOrder(benchmark::State& state) {
  // One 1 by 1 surface is shared by every entry added below.
  const IImageSurface picture = IImageSurface::Adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TViewerImageStore store;
    // Names run from pictureN down to picture1, so each add comes before all names already stored.
    for (int i = n; i > 0; --i) store.Add("picture" + std::to_string(i), picture);
    benchmark::DoNotOptimize(store.Count());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FillStoreInReverseOrder)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
