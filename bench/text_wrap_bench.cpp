// Word wrapping costs without a font: a measurer that counts characters stands in for pango, so
// these numbers are the wrapping's own work and the number of strings it asks to measure.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "text/core/markdown_parser.h"
#include "text/core/text_wrapper.h"

namespace {

class TCharCountMeasurer : public mv::ITextMeasurer {
 public:
  double TextWidth(std::string_view text) override {
    ++calls;
    double w = 0;
    for (const char c : text)
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) w += 7.0;
    return w;
  }
  std::size_t calls = 0;
};

std::vector<std::string> TopicTexts(int count) {
  static const char* words[] = {"project", "plan", "review", "budget", "team", "meeting", "draft", "release",
                                "notes",   "risk", "scope",  "owner",  "date", "goal",    "idea",  "next"};
  std::vector<std::string> texts;
  texts.reserve(count);
  for (int i = 0; i < count; ++i) {
    std::string t;
    const int n = 3 + i % 14;
    for (int w = 0; w < n; ++w) t += std::string(w ? (w % 5 == 0 ? ", " : " ") : "") + words[(i * 7 + w * 3) % 16];
    texts.push_back(std::move(t));
  }
  return texts;
}

// Loading a map whose topics carry wrap widths: one greedy reflow per topic.
void BM_LoadedWrapWidths100k(benchmark::State& state) {
  const std::vector<std::string> texts = TopicTexts(100000);
  TCharCountMeasurer m;
  for (auto _ : state) {
    for (const std::string& t : texts)
      benchmark::DoNotOptimize(mv::WrapTextToWidth(t, &m, 16, 7.0 * static_cast<double>(t.size()), 120, false));
  }
  state.counters["measures/topic"] =
      benchmark::Counter(static_cast<double>(m.calls) / (100000.0 * static_cast<double>(state.iterations())));
}
BENCHMARK(BM_LoadedWrapWidths100k)->Unit(benchmark::kMillisecond);

// An import with automatic word wrap: every long topic gets a balanced wrap.
void BM_AutoWordWrap100k(benchmark::State& state) {
  const std::vector<std::string> texts = TopicTexts(100000);
  TCharCountMeasurer m;
  for (auto _ : state) {
    for (const std::string& t : texts) {
      const mv::TAutoWrapInput in{t, 7.0 * static_cast<double>(t.size()), 16, 16, &m};
      benchmark::DoNotOptimize(mv::AutoWordWrapText(in, false));
    }
  }
}
BENCHMARK(BM_AutoWordWrap100k)->Unit(benchmark::kMillisecond);

std::string LongLine(std::size_t bytes) {
  std::string t;
  t.reserve(bytes + 16);
  for (int i = 0; t.size() < bytes; ++i) t += "w" + std::to_string(i) + (i % 9 ? " " : ". ");
  return t;
}

// One long paragraph, balanced: 16 KiB is the largest one measured line by line.
void BM_BalancedLongParagraph(benchmark::State& state) {
  const std::string t = LongLine(static_cast<std::size_t>(state.range(0)));
  TCharCountMeasurer m;
  for (auto _ : state) {
    mv::TWordWrapState s(t, &m, 16, 7.0 * static_cast<double>(t.size()));
    benchmark::DoNotOptimize(s.SetWrapWidth(s.MaxWrapWidth() / 3, true, t));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(t.size()));
}
BENCHMARK(BM_BalancedLongParagraph)->Arg(2 << 10)->Arg(16 << 10)->Arg((1 << 20) - 64)->Unit(benchmark::kMillisecond);

void BM_FilterMarkdown100k(benchmark::State& state) {
  std::vector<std::string> texts = TopicTexts(100000);
  for (std::size_t i = 0; i < texts.size(); i += 3) texts[i] = "*" + texts[i] + "* and _more_";
  for (auto _ : state)
    for (const std::string& t : texts) benchmark::DoNotOptimize(mv::FilterMarkdown(t));
}
BENCHMARK(BM_FilterMarkdown100k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
