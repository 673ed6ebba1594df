/*
 * Checks the mapping between the style enumerations and the names written to documents. For every
 * ordinal of each enumeration, the converted value must have a non-empty name that parses back to
 * the same value in any case. Out-of-range ordinals and unknown, empty or prefix names must fail
 * and leave the output untouched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "styles/elements/element_style.h"

namespace mv {
namespace {

// Every ordinal has a name, the name reads back to the ordinal whatever its case, and the
// ordinal range ends where the name table ends.
template <typename E>
void ExpectRoundTrip(int count) {
  for (int i = 0; i < count; ++i) {
    E value{};
    ASSERT_TRUE(FromOrdinal(i, value)) << i;
    const std::string name(ToPersistedName(value));
    ASSERT_FALSE(name.empty()) << i;
    // Seeded from the opposite end of the range, so a parse that fails to write the value is
    // caught.
    E back = static_cast<E>(count - 1 - i);
    EXPECT_TRUE(FromPersistedName(name, back)) << name;
    EXPECT_EQ(back, value) << name;
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    back = static_cast<E>(count - 1 - i);
    EXPECT_TRUE(FromPersistedName(upper, back)) << upper;
    EXPECT_EQ(back, value) << upper;
  }
  // Each failing call below must leave this value as it was.
  E untouched = static_cast<E>(count - 1);
  EXPECT_FALSE(FromOrdinal(count, untouched));
  EXPECT_FALSE(FromOrdinal(-1, untouched));
  EXPECT_FALSE(FromPersistedName("no-such-name", untouched));
  EXPECT_FALSE(FromPersistedName("", untouched));
  EXPECT_EQ(untouched, static_cast<E>(count - 1));
}

TEST(PersistedNames, EveryEnumerationRoundTrips) {
  // Each count is the enumeration's number of values; ordinal count must already fail.
  ExpectRoundTrip<TNodeBorderStyle>(12);
  ExpectRoundTrip<TRelationLineStyle>(10);
  ExpectRoundTrip<TStyleAlignment>(4);
  ExpectRoundTrip<TPathStyle>(4);
  ExpectRoundTrip<TArrowStyle>(9);
  ExpectRoundTrip<TStrokeStyle>(4);
  ExpectRoundTrip<TCalloutStyle>(3);
  ExpectRoundTrip<TGroupBorderStyle>(8);
  ExpectRoundTrip<TConnectionStyle>(3);
}

TEST(PersistedNames, NamesAreTheDocumentNames) {
  // Some names keep the enumerator's spelling; others are lowercase words joined by hyphens.
  EXPECT_EQ(ToPersistedName(sbsDropRoundRect), "sbsDropRoundRect");
  EXPECT_EQ(ToPersistedName(sbsNone), "sbsNone");
  EXPECT_EQ(ToPersistedName(penCable), "penCable");
  EXPECT_EQ(ToPersistedName(penAutoTapered), "penAutoTapered");
  EXPECT_EQ(ToPersistedName(saRight), "right");
  EXPECT_EQ(ToPersistedName(psStraight), "straight");
  EXPECT_EQ(ToPersistedName(asSingleArrow), "singleArrow");
  EXPECT_EQ(ToPersistedName(asFilledDiamond), "filledDiamond");
  EXPECT_EQ(ToPersistedName(ssDashS), "dash-s");
  EXPECT_EQ(ToPersistedName(ssDashL), "dash-l");
  EXPECT_EQ(ToPersistedName(csLine), "line");
  EXPECT_EQ(ToPersistedName(gbsRoundRect), "roundrect");
  EXPECT_EQ(ToPersistedName(gbsCloudHull), "cloud-hull");
  EXPECT_EQ(ToPersistedName(cnsLeftRight), "left-right");

  TArrowStyle arrow = asNone;
  // Parsing ignores case, so mixed-case text still matches.
  EXPECT_TRUE(FromPersistedName("OPENarrow", arrow));
  EXPECT_EQ(arrow, asOpenArrow);
  TStrokeStyle stroke = ssSolid;
  EXPECT_TRUE(FromPersistedName("Dash-M", stroke));
  EXPECT_EQ(stroke, ssDashM);
  // A prefix of a name is not the name.
  TGroupBorderStyle group = gbsHull;
  EXPECT_FALSE(FromPersistedName("cloud-", group));
  EXPECT_EQ(group, gbsHull);
}

}  // namespace
}  // namespace mv
