// TDictionary and the value encodings every XML format and the settings use.
#include "xml/dictionary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/exceptions.h"

namespace mv {
namespace {

// Pins down TDictionary, an ordered name and value list where names may repeat and lookups ignore
// case, together with FloatToText, FixedToText and TextToFloat, the number encodings its typed
// setters and getters go through. The tests cover insertion order and first-match lookup, index
// bounds errors, the capacity growth steps, the text forms of numbers and booleans, parsing that
// falls back to a caller default, loading from lines, and copy and move independence. Each test
// builds its own dictionary, so no state carries from one to the next.
TEST(Dictionary, AddKeepsOrderAndDuplicatesLookupFindsTheFirstInAnyCase) {
  TDictionary d;
  // Add returns the new entry's index; a name differing only in case is appended as a second entry
  // instead of replacing the first.
  EXPECT_EQ(d.Add("Name", "1"), 0);
  EXPECT_EQ(d.Add("name", "2"), 1);
  // AddString with an empty value stores nothing and returns -1, so the next entry still gets
  // index 2 and the count stays 3.
  EXPECT_EQ(d.AddString("empty", ""), -1);
  EXPECT_EQ(d.AddString("text", "t"), 2);
  EXPECT_EQ(d.Count(), 3);
  // Lookup ignores case and takes the first of duplicates, so "NAME" yields the value stored under
  // "Name" at index 0, not "2".
  EXPECT_EQ(d.GetString("NAME"), "1");
  EXPECT_EQ(d.IndexOfName("TEXT"), 2);
  EXPECT_EQ(d.IndexOfName("empty"), -1);
  EXPECT_FALSE(d.HasName("missing"));
  EXPECT_EQ(d.GetString("missing"), "");

  // SetValue by name changes only the first match, so index 1 keeps "2"; an unknown name is
  // appended instead, here at index 3.
  d.SetValue("NAME", "changed");
  EXPECT_EQ(d.Values(0), "changed");
  EXPECT_EQ(d.Values(1), "2");
  d.SetValue("new", "n");
  EXPECT_EQ(d.Names(3), "new");
  d.SetValue(1, "by index");
  EXPECT_EQ(d.Values(1), "by index");
}

TEST(Dictionary, BadIndexRaisesListIndexOutOfBounds) {
  TDictionary d;
  d.Add("a", "b");
  // A negative index and any index at or past Count (one entry here) are out of range; the message
  // carries the requested index in parentheses.
  for (int index : {-1, 1, 5}) {
    try {
      d.SetValue(index, "x");
      FAIL() << "no error for " << index;
    } catch (const EOWToolsException& e) {
      EXPECT_EQ(std::string(e.what()), "List index out of bounds (" + std::to_string(index) + ")");
    }
    // Reading by index enforces the same bounds as SetValue.
    EXPECT_THROW(d.Names(index), EOWToolsException);
    EXPECT_THROW(d.Values(index), EOWToolsException);
  }
}

TEST(Dictionary, CapacityGrowsBy4Then16ThenAQuarter) {
  TDictionary d;
  std::vector<int> capacities;
  for (int i = 0; i < 120; ++i) {
    d.Add("n" + std::to_string(i), "v");
    // A capacity is recorded only when it changes, so the vector holds each growth step once over
    // the 120 additions.
    if (capacities.empty() || capacities.back() != d.Capacity()) capacities.push_back(d.Capacity());
  }
  // Growth adds 4 while capacity is at most 8, 16 while at most 64, then a quarter rounded down:
  // 76 + 19 = 95, 95 + 23 = 118, 118 + 29 = 147.
  EXPECT_EQ(capacities, (std::vector<int>{4, 8, 12, 28, 44, 60, 76, 95, 118, 147}));
  EXPECT_EQ(d.Values(119), "v");
}

TEST(Dictionary, TypedWritersUseTheSharedEncodings) {
  TDictionary d;
  d.AddInteger("i", -42);
  d.AddFloat("f", 0.1);
  d.AddFixed("x", 123.456);
  d.AddBoolean("t", true);
  d.AddBoolean("f2", false);
  // AsText writes name=value plus CR LF for each entry in order; booleans are spelled True and
  // False and AddFixed rounded 123.456 to two decimals.
  EXPECT_EQ(d.AsText(), "i=-42\r\nf=0.1\r\nx=123.46\r\nt=True\r\nf2=False\r\n");
  d.SetInteger("i", 7);
  d.SetBoolean("t", false);
  d.SetFloat("f", 2.5);
  // SetFixed takes the same 12 and digit count as FixedToText, so 1 with one digit becomes "1.0";
  // every setter keeps the entry in its old position.
  d.SetFixed("x", 1, 12, 1);
  EXPECT_EQ(d.AsText(), "i=7\r\nf=2.5\r\nx=1.0\r\nt=False\r\nf2=False\r\n");
}

TEST(Dictionary, GetBoolean) {
  struct TCase {
    const char* text;
    int expected;  // 1 true, 0 false, -1 the default
  };
  // Accepted spellings match in any case; anything else, including a leading blank, "on", "Y" or a
  // number other than 1, -1 and 0, leaves the default.
  const TCase cases[] = {{"1", 1},  {"True", 1}, {"tRUE", 1},  {"Yes", 1},    {"JA", 1},  {"t", 1},
                         {"-1", 1}, {"0", 0},    {"False", 0}, {"no", 0},     {"NEE", 0}, {"f", 0},
                         {"", -1},  {"2", -1},   {"on", -1},   {" True", -1}, {"Y", -1}};
  for (const TCase& c : cases) {
    TDictionary d;
    d.Add("b", c.text);
    // Reading with both defaults tells a parsed value, which ignores the default, from a fallback,
    // which follows it.
    const bool withTrue = d.GetBoolean("B", true);
    const bool withFalse = d.GetBoolean("B", false);
    if (c.expected == -1) {
      EXPECT_TRUE(withTrue && !withFalse) << c.text;
    } else {
      EXPECT_EQ(withTrue, c.expected == 1) << c.text;
      EXPECT_EQ(withFalse, c.expected == 1) << c.text;
    }
  }
  TDictionary empty;
  EXPECT_TRUE(empty.GetBoolean("absent", true));
}

TEST(Dictionary, GetIntegerAndGetFloatFallBackToTheDefault) {
  struct TIntCase {
    const char* text;
    std::int32_t expected;
  };
  // Blanks around the number and one sign are allowed, but the text must be plain decimal and fit
  // 32 bits; 2147483648 is one past the largest int32, so it falls back to -999.
  const TIntCase ints[] = {
      {"42", 42},           {"-17", -17},   {"+5", 5},      {" 8 ", 8},    {"2147483647", 2147483647},
      {"2147483648", -999}, {"12.5", -999}, {"0x10", -999}, {"abc", -999}, {"", -999},
      {"+-3", -999},        {"1 2", -999}};
  for (const TIntCase& c : ints) {
    TDictionary d;
    d.Add("n", c.text);
    EXPECT_EQ(d.GetInteger("N", -999), c.expected) << c.text;
  }
  struct TFloatCase {
    const char* text;
    double expected;
  };
  // A decimal point is accepted but never a comma; infinities, NaN, values past the double range
  // such as 1e999, and trailing characters all fall back to the default.
  const TFloatCase floats[] = {{"1.5", 1.5},  {"-0.25", -0.25}, {"1E-5", 1e-5}, {"3", 3}, {".5", 0.5},
                               {"+2.5", 2.5}, {"1,5", -9},      {"abc", -9},    {"", -9}, {"inf", -9},
                               {"NAN", -9},   {"1e999", -9},    {"1.5x", -9}};
  for (const TFloatCase& c : floats) {
    TDictionary d;
    d.Add("n", c.text);
    EXPECT_EQ(d.GetFloat("n", -9), c.expected) << c.text;
  }
  TDictionary d;
  EXPECT_EQ(d.GetInteger("absent", 3), 3);
  EXPECT_EQ(d.GetFloat("absent", 0.5), 0.5);
}

TEST(ValueEncoding, FloatToTextUses15DigitsAndExponentsForExtremes) {
  struct TCase {
    double value;
    const char* text;
  };
  const TCase cases[] = {
      {0, "0"},
      {1.5, "1.5"},
      {100, "100"},
      {-2.75, "-2.75"},
      {0.1, "0.1"},
      {1.0 / 3, "0.333333333333333"},
      {0.0001, "0.0001"},
      {0.00001, "1E-5"},
      {-2.5e-7, "-2.5E-7"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {1.5e20, "1.5E20"},
      {2.0 / 3 * 1000, "666.666666666667"},
  };
  // At most 15 significant digits are written, so 1/3 shows fifteen threes and 2/3 * 1000 rounds
  // its last digit up to 7; from 1E15 upward and below 0.0001 an exponent without plus sign or
  // leading zeros is used.
  for (const TCase& c : cases) EXPECT_EQ(FloatToText(c.value), c.text) << c.value;
  EXPECT_EQ(FloatToText(std::numeric_limits<double>::quiet_NaN()), "NAN");
  EXPECT_EQ(FloatToText(-std::numeric_limits<double>::infinity()), "-INF");
}

TEST(ValueEncoding, FixedToTextRoundsToTheDigits) {
  struct TCase {
    double value;
    int digits;
    const char* text;
  };
  // Halves round away from zero: 2.5 with no digits gives 3 and -40.125 gives -40.13. A result
  // that rounds to zero drops its sign, and 1e13 falls back to exponent form.
  const TCase cases[] = {
      {123.456, 2, "123.46"}, {0, 2, "0.00"},          {-0.001, 2, "0.00"}, {-1.5, 2, "-1.50"},
      {2.5, 0, "3"},          {999.999, 2, "1000.00"}, {0.005, 2, "0.01"},  {0.0049, 2, "0.00"},
      {12, 2, "12.00"},       {-40.125, 2, "-40.13"},  {1e13, 2, "1E13"},   {0.5, 3, "0.500"},
  };
  for (const TCase& c : cases) EXPECT_EQ(FixedToText(c.value, 12, c.digits), c.text) << c.value;
}

TEST(ValueEncoding, WrittenNumbersReadBack) {
  for (double v : {0.1, -123.456, 1e-7, 6.02214076e23, 1.0 / 7}) {
    double back = 0;
    ASSERT_TRUE(TextToFloat(FloatToText(v), back));
    // The tolerance is relative, 1e-14 of the value, which rounding to 15 significant digits stays
    // within.
    EXPECT_NEAR(back, v, std::fabs(v) * 1e-14);
  }
}

TEST(Dictionary, AssignFromLinesTakesOnlyLinesWithEquals) {
  TDictionary d;
  d.Add("old", "x");
  // AssignLines replaces the old content; each line splits at its first "=", lines without one are
  // dropped, and an empty name or value is kept.
  d.AssignLines({"a=1", "no equals", "b==2", "=empty name", "c="});
  ASSERT_EQ(d.Count(), 4);
  EXPECT_EQ(d.Names(0), "a");
  EXPECT_EQ(d.Values(1), "=2");
  EXPECT_EQ(d.Names(2), "");
  EXPECT_EQ(d.Values(2), "empty name");
  EXPECT_EQ(d.Values(3), "");
  // AssignText splits at CR LF, lone LF and lone CR alike, and the trailing "skip" fragment is
  // dropped for lacking "=".
  d.AssignText("x=1\r\ny=2\nz=3\rskip");
  EXPECT_EQ(d.AsText(), "x=1\r\ny=2\r\nz=3\r\n");
}

TEST(Dictionary, CopiesAreIndependentAndMovesKeepTheContent) {
  TDictionary a;
  a.Add("k", "v");
  TDictionary b = a;
  b.SetValue("k", "w");
  EXPECT_EQ(a.GetString("k"), "v");
  TDictionary c = std::move(b);
  EXPECT_EQ(c.GetString("k"), "w");
  a = c;
  // Clearing c leaves a intact because the assignment copied the entries into a.
  c.Clear();
  EXPECT_EQ(a.GetString("k"), "w");
  EXPECT_TRUE(c.IsEmpty());
  c.Add("again", "1");
  EXPECT_EQ(c.GetString("again"), "1");
}

TEST(Dictionary, ManyUpdatesKeepEveryValueCorrect) {
  // A long-lived dictionary (settings) that is rewritten again and again.
  TDictionary d;
  for (int i = 0; i < 20000; ++i) {
    // Value lengths cycle through 0 to 96, so some writes store an empty string; the final count
    // of 50 shows such a write keeps its key.
    d.SetValue("key" + std::to_string(i % 50), std::string(static_cast<std::size_t>(i % 97), 'a' + i % 26));
  }
  for (int k = 0; k < 50; ++k) {
    // Keys repeat every 50 iterations, so key k is last written at i = 19950 + k; key 0, for
    // example, ends with length 19950 % 97 = 65.
    const int last = 20000 - 50 + k;
    EXPECT_EQ(d.GetString("KEY" + std::to_string(k)),
              std::string(static_cast<std::size_t>(last % 97), 'a' + last % 26));
  }
  EXPECT_EQ(d.Count(), 50);
}

}  // namespace
}  // namespace mv
