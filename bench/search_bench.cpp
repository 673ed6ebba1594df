// Searching the generated 100,000-topic map (tools/mapgen) as the search bar does: the criteria
// handed to the document, which runs the bound search over topics, notes and free texts.
// BM_SearchWord: a word typed, alternating between two so that every step is a new search; the
//   folded forms of non-ASCII texts are kept from the first search on (as while the user types).
// BM_SearchWordCold: the same with nothing kept: every non-ASCII text folded again.
// BM_SearchFilters: the checked filter and "Date before" with no text.
// BM_FindFloor: the floor, a plain case-sensitive std::string_view::find of the word over every
//   topic text and note, without folding.
// Counter "matches": the matches of the last step.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_setup.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "search/map_search.h"
#include "tools/mapgen/map_generator.h"

namespace {

mv::TMindMap& GeneratedMap(int topics) {
  static std::unique_ptr<mv::TMindMap> map;
  static int made = 0;
  if (map && made == topics) return *map;
  mv::InitializeEngine();
  map = std::make_unique<mv::TMindMap>();
  mv::mapgen::BuildMindMap(mv::mapgen::GenerateMap(topics), *map);
  map->SetLoaded(true);
  if (map->TopicCount() != topics) std::abort();
  made = topics;
  return *map;
}

mv::TMindMapSearchData TextCriteria(std::string_view text) {
  mv::TMindMapSearchData d;
  d.Criteria = mv::scText;
  d.Text = std::string(text);
  return d;
}

void BM_SearchWord(benchmark::State& state) {
  mv::TMindMap& map = GeneratedMap(static_cast<int>(state.range(0)));
  mv::TMapSearch search(map);
  search.SetSearchNotes(true);
  const mv::TMindMapSearchData words[] = {TextCriteria("strategy"), TextCriteria("zürich")};
  search.SetCriteria(words[1]);  // the first search folds, as the first key typed would
  std::size_t i = 0;
  for (auto _ : state) {
    search.SetCriteria(words[i++ % 2]);
    benchmark::DoNotOptimize(search.Matches().data());
  }
  state.counters["matches"] = static_cast<double>(search.Matches().size());
  state.counters["folded_texts"] = static_cast<double>(search.Matcher().CachedTexts());
  search.EndSearch();
}
BENCHMARK(BM_SearchWord)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SearchWordCold(benchmark::State& state) {
  mv::TMindMap& map = GeneratedMap(static_cast<int>(state.range(0)));
  const mv::TMindMapSearchData word = TextCriteria("strategy");
  std::vector<mv::TSearchMatch> matches;
  for (auto _ : state) {
    mv::TSearchMatcher matcher;
    matcher.FindMatches(map, word, true, matches);
    benchmark::DoNotOptimize(matches.data());
  }
  state.counters["matches"] = static_cast<double>(matches.size());
}
BENCHMARK(BM_SearchWordCold)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SearchFilters(benchmark::State& state) {
  mv::TMindMap& map = GeneratedMap(static_cast<int>(state.range(0)));
  mv::TMindMapSearchData checked;
  checked.Criteria = mv::scCheckbox;
  checked.CheckboxStates = 2;
  mv::TMindMapSearchData before;
  before.Criteria = mv::scDate;
  before.DateMode = 1;
  before.Date = 45500;
  mv::TSearchMatcher matcher;
  std::vector<mv::TSearchMatch> matches;
  std::size_t i = 0;
  for (auto _ : state) {
    matcher.FindMatches(map, (i++ % 2) ? before : checked, true, matches);
    benchmark::DoNotOptimize(matches.data());
  }
  state.counters["matches"] = static_cast<double>(matches.size());
}
BENCHMARK(BM_SearchFilters)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FindFloor(benchmark::State& state) {
  mv::TMindMap& map = GeneratedMap(static_cast<int>(state.range(0)));
  std::size_t found = 0;
  for (auto _ : state) {
    found = 0;
    map.ForEachTopicPreOrder([&](mv::TMindMapNode& t) {
      if (t.PlainText().find("strategy") != std::string::npos || t.Note().find("strategy") != std::string::npos)
        ++found;
    });
    benchmark::DoNotOptimize(found);
  }
  state.counters["matches"] = static_cast<double>(found);
}
BENCHMARK(BM_FindFloor)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
