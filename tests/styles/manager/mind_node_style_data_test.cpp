/*
 * Checks TPangoPassiveStyleData, which holds a role's font name, size and bold and italic flags,
 * builds a Pango font description from them, and measures text and a line box in that font.
 * Setters called inside a BeginUpdate/EndUpdate bracket take effect only at EndUpdate, so SetUp
 * configures the fixture's role in one bracket on the required test font. SetupCustomFont derives
 * a second style data from a role, using extra style flags and a scale, and leaves the role
 * unchanged. The last case keeps the description size in range for absurd inputs.
 */
#include "styles/manager/mind_node_style_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "test_fonts.h"

namespace mv {
namespace {

class StyleDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing::TestFontInstalled());
    m_role.BeginUpdate();
    m_role.SetFontName(testing::kTestFont);
    m_role.SetFontSize(10);
    m_role.EndUpdate();
  }
  TPangoPassiveStyleData m_role;
};

TEST_F(StyleDataTest, FontDescriptionFollowsTheFont) {
  struct TCase {
    double size;
    bool bold;
    bool italic;
  };
  // The Pango size is points × 1024 × this factor, rounded to nearest. Font().size is the point
  // size rounded the same way, so 10.5 becomes 10 and 12.3 becomes 12.
  const double factor = TTextMeasureContext::Instance().PangoSizeFactor();
  for (const TCase& c : {TCase{10, false, false}, TCase{15, true, false}, TCase{9, true, true},
                         TCase{10.5, false, true}, TCase{12.3, false, false}}) {
    m_role.BeginUpdate();
    m_role.SetFontSize(c.size);
    m_role.SetBold(c.bold);
    m_role.SetItalic(c.italic);
    m_role.EndUpdate();
    const PangoFontDescription* d = m_role.FontDescription();
    EXPECT_STREQ(pango_font_description_get_family(d), testing::kTestFont);
    EXPECT_EQ(pango_font_description_get_size(d), static_cast<int>(std::nearbyint(c.size * 1024 * factor)));
    // Bold maps to weight 600, the PANGO_WEIGHT_SEMIBOLD that the bracket case below expects, not
    // Pango's full bold.
    EXPECT_EQ(pango_font_description_get_weight(d), c.bold ? 600 : 400);
    EXPECT_EQ(pango_font_description_get_style(d), c.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    EXPECT_EQ(m_role.FontSize(), c.size);
    EXPECT_EQ(m_role.Font().size, static_cast<int>(std::nearbyint(c.size)));
  }
}

TEST_F(StyleDataTest, LineBoxIsTheHeightOfOneLineInTheFont) {
  const TTextExtent small = m_role.LineBox();
  // The line box is square, and its height equals the height of a measured line of text.
  EXPECT_EQ(small.width, small.height);
  EXPECT_EQ(small.height, m_role.Measure("Wyg").height);
  m_role.SetFontSize(20);
  EXPECT_GT(m_role.LineBox().height, small.height * 1.8);
  EXPECT_EQ(m_role.LineBox().width, m_role.LineBox().height);
}

TEST_F(StyleDataTest, ChangesInsideABracketTakeEffectWhenItCloses) {
  const PangoFontDescription* before = m_role.FontDescription();
  const int sizeBefore = pango_font_description_get_size(before);
  m_role.BeginUpdate();
  m_role.SetFontSize(30);
  m_role.SetBold(true);
  // Inside the bracket, the description still shows the size and weight from SetUp.
  EXPECT_EQ(pango_font_description_get_size(m_role.FontDescription()), sizeBefore);
  EXPECT_EQ(pango_font_description_get_weight(m_role.FontDescription()), PANGO_WEIGHT_NORMAL);
  m_role.EndUpdate();
  EXPECT_GT(pango_font_description_get_size(m_role.FontDescription()), sizeBefore);
  EXPECT_EQ(pango_font_description_get_weight(m_role.FontDescription()), PANGO_WEIGHT_SEMIBOLD);
}

TEST_F(StyleDataTest, MeasureComparesTextsInTheRoleFont) {
  const TTextExtent regular = m_role.Measure("Central theme");
  m_role.SetBold(true);
  EXPECT_GT(m_role.Measure("Central theme").width, regular.width);
  m_role.SetBold(false);
  EXPECT_EQ(m_role.Measure("Central theme"), regular);
  EXPECT_LT(m_role.Measure("Central").width, regular.width);
}

TEST_F(StyleDataTest, CustomFontTakesTheRoleNameTheStyleFlagsAndTheScale) {
  struct TCase {
    double scale;
    std::uint8_t bits;
    int points;
  };
  // round(scale x 10) with halves to even.
  const TCase cases[] = {{1.2, 1, 12}, {1.0, 0, 10}, {1.25, 2, 12}, {1.35, 3, 14}, {0.2, 0, 2}, {5.0, 15, 50}};
  // scratch and expected are reused across cases, so each case also shows that nothing carries
  // over from the previous one; for example, bold from bits 1 is gone for bits 0.
  TPangoPassiveStyleData scratch;
  TPangoPassiveStyleData expected;
  for (const TCase& c : cases) {
    // Bits: 1 bold, 2 italic, 4 underline, 8 strike-out. The size is the scale times the role's 10
    // points, so {1.35, 3} gives 14 points, bold and italic.
    SetupCustomFont(scratch, m_role, TFontStyleFlags::FromBits(c.bits), static_cast<float>(c.scale));
    EXPECT_EQ(scratch.FontName(), testing::kTestFont);
    EXPECT_EQ(scratch.FontSize(), c.points) << "scale " << c.scale;
    EXPECT_EQ(scratch.Bold(), (c.bits & 1) != 0);
    EXPECT_EQ(scratch.Italic(), (c.bits & 2) != 0);
    EXPECT_EQ(scratch.Font().style.underline, (c.bits & 4) != 0);
    EXPECT_EQ(scratch.Font().style.strikeOut, (c.bits & 8) != 0);

    // The hand-built style sets no underline or strike-out. Equal descriptions and extents
    // therefore show that those two flags change neither.
    expected.BeginUpdate();
    expected.SetFontName(testing::kTestFont);
    expected.SetFontSize(c.points);
    expected.SetBold((c.bits & 1) != 0);
    expected.SetItalic((c.bits & 2) != 0);
    expected.EndUpdate();
    EXPECT_TRUE(pango_font_description_equal(scratch.FontDescription(), expected.FontDescription()));
    EXPECT_EQ(scratch.Measure("Topic text"), expected.Measure("Topic text"));
    EXPECT_EQ(scratch.LineBox(), expected.LineBox());
  }
}

TEST_F(StyleDataTest, CustomFontKeepsTheRoleFontUntouched) {
  const TRoleFont before = m_role.Font();
  TPangoPassiveStyleData scratch;
  SetupCustomFont(scratch, m_role, TFontStyleFlags{true, true, false, false}, 3.0);
  EXPECT_EQ(m_role.Font(), before);
  EXPECT_GT(scratch.Measure("Topic").width, m_role.Measure("Topic").width);
}

TEST_F(StyleDataTest, AbsurdSizesStayWithinWhatPangoCanHold) {
  // The size is checked after each setter, so each value, NaN and infinity included, must be
  // brought into range on its own.
  for (double size : {1e12, -5.0, std::nan(""), HUGE_VAL}) {
    m_role.SetFontSize(size);
    EXPECT_GE(pango_font_description_get_size(m_role.FontDescription()), 0);
    EXPECT_LE(pango_font_description_get_size(m_role.FontDescription()), 10000 * PANGO_SCALE * 2);
  }
}

}  // namespace
}  // namespace mv
