// Opening native archives whose directory holds many entries (10,000 to 1,000,000: the time must
// grow linearly, as the complexity line shows), and parsing indented-text outlines, among them the
// worst case of note blocks: a text of nothing but "[" lines, each opening a block that is never
// closed.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "formats/importers/plain_text_importer.h"
#include "formats/importers/text_lines.h"
#include "formats/storage/mind_map_storage.h"
#include "tests/formats/storage/zip_builder.h"

namespace {

constexpr const char* kMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE mapvane-mindmaps>
<mapvane-mindmaps generator="MapvaneWin32" gen-version="1.0.0" doc-version="3">
<mindmap><topics><topic id="0" parent="-1" text="Root"/></topics></mindmap>
</mapvane-mindmaps>
)";

mv::test::TTempFolder& Folder() {
  static mv::test::TTempFolder folder;
  return folder;
}

// An archive of `count` empty junk entries, the map entry last, built once per size.
std::filesystem::path ArchiveWithEntries(std::int64_t count) {
  const auto path = Folder() / ("entries-" + std::to_string(count) + ".mvnx");
  if (std::filesystem::exists(path)) return path;
  std::vector<mv::test::TRawZipEntry> entries;
  entries.reserve(static_cast<std::size_t>(count) + 2);
  for (std::int64_t i = 0; i < count; ++i)
    entries.push_back({.name = "junk/" + std::to_string(i), .data = "", .deflate = false});
  entries.push_back({.name = "images/picture.png", .data = mv::test::MakePng(8, 8)});
  entries.push_back({.name = "document/mindmap.xml", .data = kMap});
  mv::test::WriteBytes(path, mv::test::BuildZip(entries));
  return path;
}

void BM_OpenArchiveWithManyEntries(benchmark::State& state) {
  const auto path = ArchiveWithEntries(state.range(0));
  mv::TViewerProvider provider;
  for (auto _ : state) {
    mv::TViewerMindMapStorage storage(&provider, path);
    storage.Load();
    benchmark::DoNotOptimize(storage.GetContent().data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OpenArchiveWithManyEntries)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

std::string Outline(std::int64_t lines) {
  // Branches of five levels with a note every seventh topic.
  std::string text;
  for (std::int64_t i = 0; i < lines; ++i) {
    const int level = static_cast<int>(i % 5);
    text.append(static_cast<std::size_t>(level), '\t');
    text += "Topic number " + std::to_string(i) + "\n";
    if (i % 7 == 0) {
      const std::string indent(static_cast<std::size_t>(level), '\t');
      text += indent + "[\n" + indent + "a note line\n" + indent + "]\n";
    }
  }
  return text;
}

void BM_ParseOutline(benchmark::State& state) {
  const std::string text = Outline(state.range(0));
  for (auto _ : state) {
    const auto items = mv::TPlainTextImporter::ParseOutline(mv::SplitLines(text));
    benchmark::DoNotOptimize(items.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseOutline)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_ParseUnclosedNoteBlocks(benchmark::State& state) {
  std::string text = "Topic\n";
  for (std::int64_t i = 0; i < state.range(0); ++i) text += "[\n";
  for (auto _ : state) {
    const auto items = mv::TPlainTextImporter::ParseOutline(mv::SplitLines(text));
    benchmark::DoNotOptimize(items.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseUnclosedNoteBlocks)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
