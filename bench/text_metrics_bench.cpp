// Text measurement of a whole map: the role fonts' Measure (the cache in front of the shared
// pango layout) against a bare pango loop over the same texts with the same font. Opening a map
// measures every topic once, so the cold-cache pass is the one that matters; the wrap pass shows
// what the cache saves when a balanced wrap measures the same prefixes again.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "draw/cairo_objects.h"
#include "draw/pango_objects.h"
#include "styles/manager/mind_node_style_data.h"
#include "styles/manager/text_measure_context.h"

namespace {

// Topic texts generated for the map; each benchmark below measures all of them, or only their
// repetition-free subset, on every iteration.
constexpr int kTopicCount = 100000;

// Deterministic topic texts of 1 to 8 words; about one topic in eight is Chinese or Japanese.
class TTopicTextGenerator {
 public:
  // One Next() per text picks its script before the text's own draws, so each text depends on all
  // the earlier ones, and the list is the same on every run for a given count.
  std::vector<std::string> Generate(int count) {
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) texts.push_back(Next() % 8 == 0 ? CjkText() : LatinText());
    return texts;
  }

 private:
  // Three shift-and-xor steps on the 64-bit state, answering 32 bits taken from above its lowest
  // 11; the sequence depends only on the starting value of m_state.
  std::uint32_t Next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 7;
    m_state ^= m_state << 17;
    return static_cast<std::uint32_t>(m_state >> 11);
  }

  std::string LatinText() {
    static const char* const kSyllables[] = {"ma",   "pro",   "ject", "plan", "re",  "view", "de",   "sign",
                                             "mar",  "ket",   "ing",  "bud",  "get", "team", "goal", "time",
                                             "line", "sales", "road", "map",  "cus", "tom",  "er",   "da",
                                             "ta",   "qua",   "li",   "ty",   "ops", "hire"};
    std::string text;
    // Between 1 and 8 words, each joining 1 to 3 syllables from the table.
    const std::uint32_t words = 1 + Next() % 8;
    for (std::uint32_t w = 0; w < words; ++w) {
      // About one separator in ten is a comma, which leaves a comma before the space that
      // WrapPrefixes later splits on.
      if (w > 0) text += (Next() % 10 == 0) ? ", " : " ";
      const std::uint32_t syllables = 1 + Next() % 3;
      for (std::uint32_t s = 0; s < syllables; ++s) text += kSyllables[Next() % std::size(kSyllables)];
      // Runs once the first word is complete, in about half the texts; every syllable starts with
      // a lowercase ASCII letter, so shifting by 'A' - 'a' capitalises it.
      if (w == 0 && Next() % 2 == 0) text[0] = static_cast<char>(text[0] - 'a' + 'A');
    }
    return text;
  }

  std::string CjkText() {
    static const char* const kWords[] = {"项目",   "计划",   "市场",     "分析", "设计", "开发", "测试", "发布",
                                         "用户",   "需求",   "预算",     "团队", "目标", "会议", "報告", "資料",
                                         "マップ", "ノート", "アイデア", "課題", "品質", "顧客", "戦略", "売上"};
    std::string text;
    const std::uint32_t words = 1 + Next() % 8;
    for (std::uint32_t w = 0; w < words; ++w) {
      // Words are joined without spaces, with a separator before about one in four words after the
      // first, so these texts contain no space at all.
      if (w > 0 && Next() % 4 == 0) text += "、";
      text += kWords[Next() % std::size(kWords)];
    }
    return text;
  }

  // Fixed seed, so TopicTexts is identical on every run.
  std::uint64_t m_state = 0x9E3779B97F4A7C15ull;
};

const std::vector<std::string>& TopicTexts() {
  // Built once on first use as a function-local static and shared by every benchmark; later calls
  // cost nothing.
  static const std::vector<std::string> texts = TTopicTextGenerator().Generate(kTopicCount);
  return texts;
}

// The same texts without repetitions: what the cache cannot help with.
const std::vector<std::string>& UniqueTopicTexts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> unique;
    // The views point into TopicTexts' strings, which live for the whole program, not into unique,
    // so growing unique cannot leave them dangling; the first occurrence of each text is kept, in
    // generated order.
    std::unordered_set<std::string_view> seen;
    for (const std::string& text : TopicTexts()) {
      if (seen.insert(text).second) unique.push_back(text);
    }
    return unique;
  }();
  return texts;
}

// Argument 0: the map's texts as generated; 1: each text once.
const std::vector<std::string>& BenchTexts(const benchmark::State& state) {
  // Any argument other than 1 selects the full list with its repetitions.
  return state.range(0) == 1 ? UniqueTopicTexts() : TopicTexts();
}

// The sub-branch role at its default size in the platform's default family.
mv::TPangoPassiveStyleData& Role() {
  static mv::TPangoPassiveStyleData role;
  // The lambda runs once, on the first call, setting the font inside one BeginUpdate/EndUpdate
  // bracket; later calls return the role as already set.
  static const bool ready = [] {
    role.BeginUpdate();
    role.SetFontName("Arial");
    role.SetFontSize(10);
    role.EndUpdate();
    return true;
  }();
  (void)ready;
  return role;
}

void BM_BarePangoLoop(benchmark::State& state) {
  const auto& texts = BenchTexts(state);
  // A small image surface that only gives the layout a cairo context; nothing is drawn on it.
  mv::ICairoSurface surface = mv::ICairoSurface::Adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8));
  mv::ICairoContext cr = mv::ICairoContext::Adopt(cairo_create(surface.get()));
  mv::IPangoLayout layout = mv::CreateLayout(cr.get());
  // The role's own font description, so both sides lay out the texts in the same font.
  pango_layout_set_font_description(layout.get(), Role().FontDescription());
  double sum = 0;
  for (auto _ : state) {
    for (const std::string& text : texts) {
      // One layout is reused for every text; the length is passed in bytes.
      pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
      PangoRectangle ink;
      PangoRectangle logical;
      pango_layout_get_pixel_extents(layout.get(), &ink, &logical);
      // The sum of widths goes to DoNotOptimize after the loop, so the compiler cannot drop the
      // measuring.
      sum += logical.width;
    }
  }
  benchmark::DoNotOptimize(sum);
  // Items are texts measured: for example, 5 iterations over 100,000 texts report 500,000 items.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(BM_BarePangoLoop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Every iteration starts with an empty cache, as opening a map does.
void BM_RoleMeasureColdCache(benchmark::State& state) {
  const auto& texts = BenchTexts(state);
  mv::TPangoPassiveStyleData& role = Role();
  // Read before the loop so that the counter below holds only the layouts this benchmark creates,
  // averaged per iteration through kAvgIterations.
  const std::uint64_t layoutsBefore = mv::TTextMeasureContext::Instance().LayoutCount();
  double sum = 0;
  for (auto _ : state) {
    // Clearing the cache is kept out of the timed part, so each pass is timed from an empty cache.
    state.PauseTiming();
    mv::TTextMeasureContext::Instance().ClearCache();
    state.ResumeTiming();
    for (const std::string& text : texts) sum += role.Measure(text).width;
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
  state.counters["layouts"] =
      benchmark::Counter(static_cast<double>(mv::TTextMeasureContext::Instance().LayoutCount() - layoutsBefore),
                         benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RoleMeasureColdCache)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

double ThreadCpuSeconds() {
  // Thread CPU time leaves out time the thread spends waiting or descheduled; for example, 3 s and
  // 250,000,000 ns give 3.25.
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Both loops in alternating chunks of 1,000 texts, timed in thread CPU time, so that the load of a
// shared machine falls on both alike. Counters: the CPU seconds of each and their ratio.
void BM_MeasureAgainstBareInterleaved(benchmark::State& state) {
  const auto& texts = BenchTexts(state);
  mv::TPangoPassiveStyleData& role = Role();
  mv::ICairoSurface surface = mv::ICairoSurface::Adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8));
  mv::ICairoContext cr = mv::ICairoContext::Adopt(cairo_create(surface.get()));
  mv::IPangoLayout layout = mv::CreateLayout(cr.get());
  pango_layout_set_font_description(layout.get(), role.FontDescription());
  // 100,000 texts make 100 chunks; std::min shortens the last chunk when the count is not a
  // multiple of 1,000, as the unique list's may not be.
  constexpr std::size_t kChunk = 1000;
  double bare = 0;
  double ours = 0;
  double sum = 0;
  for (auto _ : state) {
    // Inside the benchmark's own timed loop, but outside both CPU-time counters, so it enters
    // neither bare_s, ours_s nor ratio.
    mv::TTextMeasureContext::Instance().ClearCache();
    for (std::size_t start = 0; start < texts.size(); start += kChunk) {
      const std::size_t end = std::min(texts.size(), start + kChunk);
      auto runBare = [&] {
        const double t0 = ThreadCpuSeconds();
        for (std::size_t i = start; i < end; ++i) {
          pango_layout_set_text(layout.get(), texts[i].data(), static_cast<int>(texts[i].size()));
          PangoRectangle ink;
          PangoRectangle logical;
          pango_layout_get_pixel_extents(layout.get(), &ink, &logical);
          sum += logical.width;
        }
        bare += ThreadCpuSeconds() - t0;
      };
      auto runOurs = [&] {
        const double t0 = ThreadCpuSeconds();
        for (std::size_t i = start; i < end; ++i) sum += role.Measure(texts[i]).width;
        ours += ThreadCpuSeconds() - t0;
      };
      // Whichever runs second finds pango's glyph caches warm: take turns.
      if ((start / kChunk) % 2 == 0) {
        // Even chunks run bare first and odd chunks ours first, so each side runs second in half
        // of the chunks.
        runBare();
        runOurs();
      } else {
        runOurs();
        runBare();
      }
    }
  }
  benchmark::DoNotOptimize(sum);
  state.counters["bare_s"] = benchmark::Counter(bare, benchmark::Counter::kAvgIterations);
  state.counters["ours_s"] = benchmark::Counter(ours, benchmark::Counter::kAvgIterations);
  // Ratio of totals over all iterations; a value above 1 means Measure used more CPU than the bare
  // loop.
  state.counters["ratio"] = ours / bare;
}
BENCHMARK(BM_MeasureAgainstBareInterleaved)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What a balanced wrap of one topic measures: the word-boundary prefixes of its text, in twenty
// rounds. Every 50th topic of the map.
using TTopicPrefixes = std::vector<std::string_view>;

std::vector<TTopicPrefixes> WrapPrefixes() {
  std::vector<TTopicPrefixes> topics;
  const auto& texts = TopicTexts();
  // Every 50th text, so 100,000 texts give 2,000 topics; the views point into TopicTexts' static
  // strings and stay valid.
  for (std::size_t i = 0; i < texts.size(); i += 50) {
    const std::string_view text = texts[i];
    TTopicPrefixes& prefixes = topics.emplace_back();
    // One prefix ends before each space: "Plan re, ma" gives "Plan" and "Plan re,", and the whole
    // text is added after the loop. Chinese or Japanese texts have no spaces and give only the
    // whole text.
    for (std::size_t end = text.find(' '); end != std::string_view::npos; end = text.find(' ', end + 1)) {
      prefixes.push_back(text.substr(0, end));
    }
    prefixes.push_back(text);
  }
  return topics;
}

std::int64_t PrefixCount(const std::vector<TTopicPrefixes>& topics) {
  std::int64_t count = 0;
  // Total number of prefixes over all topics, used for the item counts.
  for (const TTopicPrefixes& prefixes : topics) count += static_cast<std::int64_t>(prefixes.size());
  return count;
}

void BM_BarePangoWrapRounds(benchmark::State& state) {
  const auto topics = WrapPrefixes();
  mv::ICairoSurface surface = mv::ICairoSurface::Adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8));
  mv::ICairoContext cr = mv::ICairoContext::Adopt(cairo_create(surface.get()));
  mv::IPangoLayout layout = mv::CreateLayout(cr.get());
  pango_layout_set_font_description(layout.get(), Role().FontDescription());
  double sum = 0;
  for (auto _ : state) {
    for (const TTopicPrefixes& prefixes : topics) {
      // Twenty rounds over the same prefixes; the bare loop lays each prefix out again in every
      // round.
      for (int round = 0; round < 20; ++round) {
        for (std::string_view text : prefixes) {
          pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
          PangoRectangle ink;
          PangoRectangle logical;
          pango_layout_get_pixel_extents(layout.get(), &ink, &logical);
          sum += logical.width;
        }
      }
    }
  }
  benchmark::DoNotOptimize(sum);
  // Items are single measurements: iterations × 20 rounds × all prefixes.
  state.SetItemsProcessed(state.iterations() * 20 * PrefixCount(topics));
}
BENCHMARK(BM_BarePangoWrapRounds)->Unit(benchmark::kMillisecond);

void BM_RoleMeasureWrapRounds(benchmark::State& state) {
  const auto topics = WrapPrefixes();
  mv::TPangoPassiveStyleData& role = Role();
  double sum = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Cleared once per iteration, outside timing, so only the first of the twenty rounds can start
    // from an empty cache; the other nineteen repeat what that round measured.
    mv::TTextMeasureContext::Instance().ClearCache();
    state.ResumeTiming();
    for (const TTopicPrefixes& prefixes : topics) {
      for (int round = 0; round < 20; ++round) {
        for (std::string_view text : prefixes) sum += role.Measure(text).width;
      }
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * 20 * PrefixCount(topics));
}
BENCHMARK(BM_RoleMeasureWrapRounds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
