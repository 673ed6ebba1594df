/*
 * Checks TRoleTextMeasurer, which measures text in a role's font or in a custom font derived from
 * it. Also checks WrapTextToWidth, which breaks text into lines using such a measurer. The fixture
 * sets up a 10-point role on the required test font in one update bracket.
 */
#include "styles/manager/role_text_measurer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_fonts.h"

namespace mv {
namespace {

class RoleTextMeasurerTest : public ::testing::Test {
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

TEST_F(RoleTextMeasurerTest, WidthInTheRoleFontWithTheItalicAllowance) {
  TRoleTextMeasurer regular(m_role);
  // For a plain role, the measurer measures exactly as the role itself, and its line height is the
  // role's line box height.
  const double width = regular.TextWidth("Sub branch");
  EXPECT_EQ(width, m_role.Measure("Sub branch").width);
  EXPECT_EQ(regular.LineHeight(), m_role.LineBox().height);

  m_role.SetItalic(true);
  TRoleTextMeasurer italic(m_role);
  EXPECT_DOUBLE_EQ(italic.TextWidth("Sub branch"), m_role.Measure("Sub branch").width + m_role.LineBox().height / 6);
}

TEST_F(RoleTextMeasurerTest, CustomFontIsTheMeasurersOwn) {
  // The custom measurer takes bold at 1.8 times the role size, the same font SetupCustomFont
  // builds.
  TRoleTextMeasurer custom(m_role, TFontStyleFlags{true, false, false, false}, 1.8);
  TPangoPassiveStyleData expected;
  SetupCustomFont(expected, m_role, TFontStyleFlags{true, false, false, false}, 1.8);
  const double width = custom.TextWidth("Customized topic");
  EXPECT_EQ(width, expected.Measure("Customized topic").width);
  EXPECT_GT(width, m_role.Measure("Customized topic").width);
  // Setting up another scratch font elsewhere leaves this one alone.
  SetupCustomFont(expected, m_role, TFontStyleFlags{}, 0.5);
  EXPECT_EQ(custom.TextWidth("Customized topic"), width);
}

TEST_F(RoleTextMeasurerTest, WrappedLinesFitTheWidth) {
  TRoleTextMeasurer measurer(m_role);
  const std::string text =
      "A topic text long enough to need several lines when it is wrapped at a width well below its natural width";
  const double natural = measurer.TextWidth(text);
  // A third of the natural width, truncated to an integer, forces at least three lines.
  const auto width = static_cast<std::int32_t>(natural / 3);
  const auto wrapped = WrapTextToWidth(text, &measurer, measurer.LineHeight(), natural, width, false);
  ASSERT_TRUE(wrapped.has_value());
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Lines in the result are separated by '\r'; the loop also keeps the piece after the last
  // separator.
  for (std::size_t cr = wrapped->find('\r');; cr = wrapped->find('\r', start)) {
    lines.push_back(wrapped->substr(start, cr == std::string::npos ? std::string::npos : cr - start));
    if (cr == std::string::npos) break;
    start = cr + 1;
  }
  EXPECT_GE(lines.size(), 3u);
  for (const std::string& line : lines) EXPECT_LE(measurer.TextWidth(line), width) << line;
}

}  // namespace
}  // namespace mv
