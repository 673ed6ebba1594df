/*
 * Checks TTextMeasureContext, which turns Pango font descriptions into numeric font ids and
 * measures text extents in a font id, caching results per font and text. Ids depend only on the
 * description, so any context can measure any id, and Instance gives each thread a context of its
 * own. '\r', '\n' and '\r\n' each count as one line break, and bytes that are not UTF-8 are
 * measured as replacements. Huge texts are estimated from a bounded prefix, and the cache is
 * bounded both by entry count and by text bytes.
 */
#include "styles/manager/text_measure_context.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "base/update_scope.h"
#include "styles/manager/mind_node_style_data.h"
#include "test_fonts.h"

namespace mv {
namespace {

// Builds a description for a family at whole points; PANGO_SCALE converts points to Pango units,
// and bold means semibold weight, as in role fonts.
IPangoFontDescription Font(const char* family, int points, bool bold = false) {
  IPangoFontDescription d(pango_font_description_new());
  pango_font_description_set_family(d.get(), family);
  pango_font_description_set_size(d.get(), points * PANGO_SCALE);
  pango_font_description_set_weight(d.get(), bold ? PANGO_WEIGHT_SEMIBOLD : PANGO_WEIGHT_NORMAL);
  return d;
}

class TextMeasureContextTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(testing::TestFontInstalled()); }
};

TEST_F(TextMeasureContextTest, EqualDescriptionsShareAFontId) {
  TTextMeasureContext context;
  const auto regular = Font(testing::kTestFont, 10);
  const auto sameAgain = Font(testing::kTestFont, 10);
  const auto bold = Font(testing::kTestFont, 10, true);
  const auto larger = Font(testing::kTestFont, 12);
  // Ids compare by description content, so a second object with the same values gets the same id.
  const std::uint32_t id = context.FontId(regular.get());
  EXPECT_EQ(context.FontId(sameAgain.get()), id);
  EXPECT_NE(context.FontId(bold.get()), id);
  EXPECT_NE(context.FontId(larger.get()), id);
  EXPECT_NE(context.FontId(bold.get()), context.FontId(larger.get()));
}

TEST_F(TextMeasureContextTest, FontIdsAreTheSameInEveryContext) {
  TTextMeasureContext first;
  TTextMeasureContext second;
  const auto a = Font(testing::kTestFont, 11);
  const auto b = Font(testing::kTestFont, 13, true);
  // Met in the opposite order, still the same ids.
  const std::uint32_t idA = first.FontId(a.get());
  const std::uint32_t idB = first.FontId(b.get());
  EXPECT_EQ(second.FontId(b.get()), idB);
  EXPECT_EQ(second.FontId(a.get()), idA);
  // An id that a context never asked for measures in its font all the same.
  TTextMeasureContext third;
  EXPECT_EQ(third.Measure(idB, "Mapvane"), first.Measure(idB, "Mapvane"));
  // In third, idA still measures differently from idB.
  EXPECT_NE(third.Measure(idA, "Mapvane"), third.Measure(idB, "Mapvane"));
}

TEST_F(TextMeasureContextTest, EachThreadMeasuresARoleFontInItsOwnContext) {
  TPangoPassiveStyleData role;
  {
    TUpdateScope scope(role);
    role.SetFontName(testing::kTestFont);
    role.SetFontSize(12);
  }
  // The texts include a line break and escaped non-ASCII bytes.
  const std::vector<std::string> texts = {"Mapvane", "Two words", "Line\rbreak", "\xE6\x97\xA5\xE6\x9C\xAC"};
  std::vector<TTextExtent> here;
  for (const std::string& text : texts) here.push_back(role.Measure(text));
  // The role font was built on this thread; the others measure with it at once, each from an
  // empty cache of its own.
  constexpr int kThreads = 3;
  std::vector<std::vector<TTextExtent>> there(kThreads);
  std::vector<const TTextMeasureContext*> contexts(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Each thread records its context, so the check below can show that none of them is the main
      // thread's.
      contexts[static_cast<std::size_t>(t)] = &TTextMeasureContext::Instance();
      for (int round = 0; round < 50; ++round) {
        // Clearing the thread's own cache each round forces a fresh layout each round, while all
        // threads measure the same role at once.
        TTextMeasureContext::Instance().ClearCache();
        there[static_cast<std::size_t>(t)].clear();
        for (const std::string& text : texts) there[static_cast<std::size_t>(t)].push_back(role.Measure(text));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(there[static_cast<std::size_t>(t)], here);
    EXPECT_NE(contexts[static_cast<std::size_t>(t)], &TTextMeasureContext::Instance());
  }
}

TEST_F(TextMeasureContextTest, WidthsAndHeightsFollowTextAndFont) {
  TTextMeasureContext context;
  const auto f10 = context.FontId(Font(testing::kTestFont, 10).get());
  const auto f20 = context.FontId(Font(testing::kTestFont, 20).get());
  const auto bold = context.FontId(Font(testing::kTestFont, 10, true).get());

  const TTextExtent word = context.Measure(f10, "Mapvane");
  EXPECT_GT(word.width, 0);
  EXPECT_GT(word.height, 0);
  // Two words measure nearly twice one word; doubling the size nearly doubles the width and adds
  // at least half to the height.
  EXPECT_GT(context.Measure(f10, "Mapvane Mapvane").width, word.width * 1.9);
  EXPECT_GT(context.Measure(f20, "Mapvane").width, word.width * 1.8);
  EXPECT_GT(context.Measure(f20, "Mapvane").height, word.height * 1.5);
  EXPECT_GT(context.Measure(bold, "Mapvane").width, word.width);

  // Line breaks start new lines: no wider than the longest line, about twice as tall.
  const TTextExtent twoLines = context.Measure(f10, "Mapvane\rMap");
  // The width of two lines is exactly the width of the longer line.
  EXPECT_EQ(twoLines.width, word.width);
  EXPECT_GT(twoLines.height, word.height * 1.8);
  const TTextExtent lf = context.Measure(f10, "Mapvane\nMap");
  // '\n' breaks a line exactly as '\r' does.
  EXPECT_EQ(lf, twoLines);
}

TEST_F(TextMeasureContextTest, TextThatIsNotUtf8IsMeasuredWithReplacements) {
  TTextMeasureContext context;
  const auto font = context.FontId(Font(testing::kTestFont, 10).get());
  const std::string broken = std::string("ab") + '\xC3' + "cd";  // a lead byte without its follower
  const TTextExtent extent = context.Measure(font, broken);
  // The bad byte is measured as a replacement with width, so the text is wider than "abcd".
  EXPECT_GT(extent.width, context.Measure(font, "abcd").width);
  const std::string withNul("ab\0cd", 5);
  // The NUL does not end the text: "cd" after it still adds width.
  EXPECT_GT(context.Measure(font, withNul).width, context.Measure(font, "ab").width);
}

TEST_F(TextMeasureContextTest, HugeTextsAreMeasuredFromABoundedPrefix) {
  // Laid out whole, a 64 MB line or 100,000 short lines would keep pango busy for minutes.
  TTextMeasureContext context;
  const auto font = context.FontId(Font(testing::kTestFont, 10).get());
  auto repeat = [](std::string_view piece, std::size_t count) {
    std::string s;
    s.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i) s += piece;
    return s;
  };
  // One line: the width grows with the length.
  const std::size_t units = TTextMeasureContext::kMaxLaidOutBytes / 8;
  const TTextExtent bounded = context.Measure(font, repeat("Mapvane ", units));
  const TTextExtent huge = context.Measure(font, repeat("Mapvane ", units * 4096));
  EXPECT_NEAR(huge.width / bounded.width, 4096, 4096 * 0.01);
  EXPECT_EQ(huge.height, bounded.height);
  // Many lines: the height grows with their number, the width is the lines' width.
  const TTextExtent line = context.Measure(font, "Map");
  // "\r\n" counts as one break: 100,000 pieces plus the final "Map" give 100,001 lines, expected
  // within 2%.
  const TTextExtent lines = context.Measure(font, repeat("Map\r\n", 100000) + "Map");
  EXPECT_EQ(lines.width, line.width);
  EXPECT_NEAR(lines.height / line.height, 100001, 100001 * 0.02);
  // Two-byte characters, cut between characters: the estimate follows the exact width.
  const TTextExtent fewAccents = context.Measure(font, repeat("\xC3\xA9", 4000));
  // 4000 two-byte characters make 8000 bytes; the longer text is 250 times that.
  const TTextExtent manyAccents = context.Measure(font, repeat("\xC3\xA9", 4000 * 250));
  EXPECT_NEAR(manyAccents.width / fewAccents.width, 250, 250 * 0.01);
}

TEST_F(TextMeasureContextTest, RepeatedTextsAreAnsweredFromTheCachePerFont) {
  TTextMeasureContext context;
  const auto a = context.FontId(Font(testing::kTestFont, 10).get());
  const auto b = context.FontId(Font(testing::kTestFont, 14).get());
  const TTextExtent first = context.Measure(a, "balanced wrap");
  // LayoutCount counts real layouts, so an unchanged count means the answer came from the cache.
  EXPECT_EQ(context.LayoutCount(), 1u);
  EXPECT_EQ(context.Measure(a, "balanced wrap"), first);
  EXPECT_EQ(context.LayoutCount(), 1u);
  // The same text in another font is another measurement, and switching back finds the first.
  const TTextExtent other = context.Measure(b, "balanced wrap");
  EXPECT_EQ(context.LayoutCount(), 2u);
  EXPECT_GT(other.width, first.width);
  EXPECT_EQ(context.Measure(a, "balanced wrap"), first);
  EXPECT_EQ(context.LayoutCount(), 2u);
  // There is one entry per pair of font and text.
  EXPECT_EQ(context.CachedCount(), 2u);

  context.ClearCache();
  EXPECT_EQ(context.CachedCount(), 0u);
  // After ClearCache, the same text is laid out again and gives the same extent.
  EXPECT_EQ(context.Measure(a, "balanced wrap"), first);
  EXPECT_EQ(context.LayoutCount(), 3u);
}

TEST_F(TextMeasureContextTest, PrefixesOfAWrapAreMeasuredOnce) {
  TTextMeasureContext context;
  const auto font = context.FontId(Font(testing::kTestFont, 10).get());
  const std::string text = "the greedy pass measures the growing prefix of every line again and again";
  // Twenty rounds of a balanced wrap measure the same prefixes.
  for (int round = 0; round < 20; ++round) {
    // Each of the text.size() prefixes is new only in the first round; later rounds hit the cache,
    // so there is one layout per prefix, not twenty.
    for (std::size_t end = 1; end <= text.size(); ++end) context.Measure(font, std::string_view(text).substr(0, end));
  }
  EXPECT_EQ(context.LayoutCount(), text.size());
}

TEST_F(TextMeasureContextTest, CacheIsBoundedAndKeepsWhatIsStillUsed) {
  constexpr std::size_t kGeneration = 64;
  // The first argument limits entries per generation, the second limits bytes; 1 << 20 bytes is
  // far above what these short texts need, so the count is the bound here.
  TTextMeasureContext context(kGeneration, std::size_t{1} << 20);
  const auto font = context.FontId(Font(testing::kTestFont, 10).get());
  context.Measure(font, "kept");
  context.Measure(font, "forgotten");
  for (int i = 0; i < 1000; ++i) {
    context.Measure(font, "text " + std::to_string(i));
    // Measuring "kept" every 20 texts keeps it in a recent generation, while "forgotten" is never
    // used again and is dropped among 1000 new texts.
    if (i % 20 == 0) context.Measure(font, "kept");
    // Two generations of 64 allow at most 128 entries.
    EXPECT_LE(context.CachedCount(), 2 * kGeneration);
  }
  const std::uint64_t layouts = context.LayoutCount();
  context.Measure(font, "kept");
  EXPECT_EQ(context.LayoutCount(), layouts);
  context.Measure(font, "forgotten");
  EXPECT_EQ(context.LayoutCount(), layouts + 1);
}

TEST_F(TextMeasureContextTest, CacheIsBoundedByTheBytesOfItsTexts) {
  TTextMeasureContext context(1000, 4096);
  const auto font = context.FontId(Font(testing::kTestFont, 10).get());
  // Each text is 1000 letters plus its index, 1001 or 1002 bytes, so a 4096-byte generation holds
  // four.
  for (int i = 0; i < 40; ++i)
    context.Measure(font, std::string(1000, static_cast<char>('a' + i % 26)) + std::to_string(i));
  // Four texts fill a generation; two generations are kept.
  EXPECT_LE(context.CachedCount(), 10u);
  EXPECT_GE(context.CachedCount(), 4u);
  // A text longer than a whole generation is measured every time, and does not flush the cache.
  const std::size_t cached = context.CachedCount();
  const std::string huge(5000, 'x');
  const std::uint64_t layouts = context.LayoutCount();
  const TTextExtent first = context.Measure(font, huge);
  EXPECT_EQ(context.Measure(font, huge), first);
  EXPECT_EQ(context.LayoutCount(), layouts + 2);
  // This 1000-'x' text is the one new entry that the bound below allows beyond cached.
  EXPECT_GT(first.width, context.Measure(font, std::string(1000, 'x')).width);
  EXPECT_GE(context.CachedCount(), 4u);
  EXPECT_LE(context.CachedCount(), cached + 1);
}

}  // namespace
}  // namespace mv
