// Opening and writing native documents of 100,000 topics: the whole reading frame (XML parse,
// topics, parent links, cross links, groups, style sheet, visibility) and the writer. Also the
// hostile shapes: every parent after its child, and one chain 100,000 levels deep.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine_setup.h"
#include "formats/native/filer_factory.h"
#include "model/mind_map.h"

namespace {

constexpr int kTopicCount = 100000;

enum class Shape { Tree, ParentsLast, Chain };

// A deterministic document: a random tree written in pre-order (or reversed), with the
// attributes, notes, check boxes, dates and links real maps carry, plus cross links and groups.
std::string Document(Shape shape) {
  std::uint32_t state = 2463534242u;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  std::vector<int> parents(kTopicCount, -1);
  if (shape == Shape::Chain) {
    for (int i = 1; i < kTopicCount; ++i) parents[i] = i - 1;
  } else {
    // Each topic hangs on a recent one, which gives a bushy tree of moderate depth.
    for (int i = 1; i < kTopicCount; ++i) parents[i] = i < 20 ? 0 : i - 1 - static_cast<int>(next() % 20);
  }
  std::vector<std::string> topics(kTopicCount);
  for (int i = 0; i < kTopicCount; ++i) {
    std::string& t = topics[i];
    t = "<topic id=\"" + std::to_string(i) + "\" parent=\"" + std::to_string(parents[i]) + "\" x=\"" +
        std::to_string(i % 1000) + ".50\" y=\"" + std::to_string(i / 1000) + ".25\"";
    if (i % 7 == 0) t += " checkbox-mode=\"progress\" progress=\"" + std::to_string(i % 101) + "\" checkbox=\"True\"";
    if (i % 11 == 0) t += " date=\"15-06-2026\"";
    t += " text=\"Topic " + std::to_string(i) + " with some words\\Nand a second line\">";
    if (i % 5 == 0) t += "<note>\r\nA note for topic " + std::to_string(i) + " &amp; more\r\n</note>";
    if (i % 13 == 0) t += "<link urllink=\"https://example.org/" + std::to_string(i) + "\"/>";
    t += "</topic>\r\n";
  }
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE mapvane-mindmaps>\r\n"
      "<mapvane-mindmaps generator=\"MapvaneWin32\" gen-version=\"1.0.0\" doc-version=\"3\">\r\n<mindmap>\r\n"
      "<meta>\r\n<style key=\"system.bright-palette\"/>\r\n<selection type=\"node\" id=\"500\"/>\r\n</meta>\r\n"
      "<topics>\r\n";
  if (shape == Shape::ParentsLast)
    for (int i = kTopicCount - 1; i >= 0; --i) out += topics[i];
  else
    for (const auto& t : topics) out += t;
  out += "</topics>\r\n<relations>\r\n";
  for (int i = 0; i < 1000; ++i)
    out += "<relation source=\"" + std::to_string(next() % kTopicCount) + "\" target=\"" +
           std::to_string(next() % kTopicCount) + "\"/>\r\n";
  out += "</relations>\r\n<node-groups>\r\n";
  for (int g = 0; g < 100; ++g) {
    out += "<node-group><topics>";
    for (int m = 0; m < 10; ++m) out += "<topic id=\"" + std::to_string(next() % kTopicCount) + "\"/>";
    out += "</topics></node-group>\r\n";
  }
  out += "</node-groups>\r\n</mindmap>\r\n</mapvane-mindmaps>\r\n";
  return out;
}

void Read(benchmark::State& state, Shape shape) {
  mv::InitializeEngine();
  const std::string text = Document(shape);
  for (auto _ : state) {
    mv::TMindMap map;
    map.LoadFromText(text, "bench.mvnx", true, mv::ffNative);
    benchmark::DoNotOptimize(map.TopicCount());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["topics"] = kTopicCount;
}

void BM_ReadDocument(benchmark::State& state) {
  Read(state, Shape::Tree);
}
void BM_ReadDocumentParentsLast(benchmark::State& state) {
  Read(state, Shape::ParentsLast);
}
void BM_ReadDeepChain(benchmark::State& state) {
  Read(state, Shape::Chain);
}

void BM_WriteDocument(benchmark::State& state) {
  mv::InitializeEngine();
  mv::TMindMap map;
  map.LoadFromText(Document(Shape::Tree), "bench.mvnx", true, mv::ffNative);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = mv::SaveToText(map);
    bytes += text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

BENCHMARK(BM_ReadDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDocumentParentsLast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDeepChain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteDocument)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
