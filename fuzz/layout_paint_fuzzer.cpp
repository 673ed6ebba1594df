// Fuzzes what happens to a document after it opens: the update step (measuring, the layout pass
// of every mode, relation paths, hulls, group borders) and painting. Every document a user opens
// goes through both, so a document that reads fine must not hang or crash them. Bytes that look
// like a ZIP archive are opened as a ".mvnx" file through the storage (with its pictures), any
// other bytes are read as the native XML text. The map is then painted three ways: whole and
// scaled to fit into a small surface, as the viewer paints a view with its decorations (a hot
// topic, dimming, thumbnail lines), and the first topic's branch; last, its picture is made as
// "Copy as Image" makes it, within a small maximum size.
#include <unistd.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "formats/storage/mind_map_storage.h"
#include "fuzz/map_checks.h"
#include "painter/map_painter.h"
#include "painter/map_picture.h"
#include "text/core/text_files.h"

namespace {

const std::filesystem::path& ArchiveFile() {
  static const std::filesystem::path file = [] {
    std::string dir = (std::filesystem::temp_directory_path() / "mv_layout_paint_fuzzer_XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) std::abort();
    return std::filesystem::path(dir) / "input.mvnx";
  }();
  return file;
}

bool IsFinite(const mv::TFloatRect& r) {
  return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.width) && std::isfinite(r.height);
}

// Paints the selection so that `area` (map units) fills a size x size surface.
void PaintInto(mv::TMindMap& map, const mv::TMindMapPaintSelection& selection, const mv::TFloatRect& area, int size,
               mv::TPaintOptions options, const mv::TPaintDecorations* decorations) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  double scale = 1;
  if (IsFinite(area) && area.width > 0 && area.height > 0) scale = size / std::max(area.width, area.height);
  if (!std::isfinite(scale) || scale <= 0) scale = 1;
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, scale, scale);
  if (IsFinite(area)) cairo_matrix_translate(&m, -area.left, -area.top);
  mv::PaintMap(surface, m, area, options, selection, map, decorations);
  cairo_surface_destroy(surface);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mv::InitializeEngine();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  mv::TMindMap map;
  if (bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4)) {
    const std::filesystem::path& file = ArchiveFile();
    {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      if (!out) std::abort();
    }
    mv::TViewerMindMapStorage storage(nullptr, file);
    try {
      storage.Load();
      map.LoadFromText(storage.GetContent(), file.string(), /*raiseErrors=*/true, mv::ffNative);
    } catch (const std::exception&) {
      return 0;
    }
  } else {
    try {
      map.LoadFromText(mv::DecodeUtf8Text(bytes), "", /*raiseErrors=*/true, mv::ffNative);
    } catch (const std::exception&) {
    }
  }
  mv::fuzz::CheckMap(map);
  map.UpdateLayout();

  const auto whole = mv::TMindMapPaintSelection::WholeMap(map);
  const mv::TFloatRect bounds = whole.Bounds();
  PaintInto(map, whole, bounds, 96, 0, nullptr);

  if (map.Topics().empty()) return 0;
  const mv::TMindMapNode* first = map.Topics().front().get();
  mv::TPaintDecorations decorations;
  decorations.HotTopic = first;
  decorations.ShowHiddenTopics = (size & 1) != 0;
  decorations.IsDimmed = [first](const mv::TMindMapElement& e) { return &e != first; };
  decorations.IsSearchMatch = [first](const mv::TMindMapNode& t) { return &t == first; };
  const mv::TFloatRect view{first->GetPosition().x - 32, first->GetPosition().y - 32, 64, 64};
  PaintInto(map, whole, view, 64, mv::poViewer | mv::poFastLines | ((size & 2) ? mv::poThumbnail : 0),
            &decorations);

  const auto branch = mv::TMindMapPaintSelection::Branches(map, {first});
  PaintInto(map, branch, branch.Bounds(), 48, 0, nullptr);

  // The picture of the whole map as "Copy as Image" and the render command make it, within a
  // small maximum: whatever the map's size, the bitmap stays inside it.
  mv::TPictureLimits limits;
  limits.MaxSide = 200;
  limits.MaxPixels = 20000;
  try {
    const mv::IImageSurface picture = mv::RenderToBitmap(map, false, limits);
    const int w = cairo_image_surface_get_width(picture.get());
    const int h = cairo_image_surface_get_height(picture.get());
    if (w > limits.MaxSide || h > limits.MaxSide || static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) > limits.MaxPixels) __builtin_trap();
  } catch (const mv::EOWToolsException& e) {
    if (std::string_view(e.what()).empty()) __builtin_trap();
  }
  return 0;
}
