/*
 * Tests how stock icons are found by name. A registry asks its stores in the order they were
 * registered and returns the first surface any store gives. The global registry holds the flat
 * store followed by the classic store. The flat store answers only prefixed names in two sizes,
 * while the classic store holds drawn digit icons and resource pictures, some of them under other
 * names.
 */
#include "images/stock_icons.h"

#include <gtest/gtest.h>

#include <set>

#include "picture_test_support.h"
#include "images/picture_decoding.h"
#include "images/surface_cache.h"

namespace mv {
namespace {

// A store answering one name, to see the order in which stores are asked.
class TOneIconStore final : public TStockIconStore {
 public:
  // Each instance holds one solid square of the given size, so the width of a found icon shows
  // which store answered.
  TOneIconStore(std::string name, int size) : m_name(std::move(name)), m_surface(testing::SolidSurface(size, size)) {}
  int Count() const override { return 1; }
  std::vector<std::string> IconNames() const override { return {m_name}; }
  // Names other than its own return an empty surface.
  IImageSurface GetSurface(std::string_view name) override { return name == m_name ? m_surface : IImageSurface(); }

 private:
  std::string m_name;
  IImageSurface m_surface;
};

TEST(StockIconStores, AskStoresInRegistrationOrderOnce) {
  TStockIconStores stores;
  TOneIconStore first("x", 5);
  TOneIconStore second("x", 7);
  TOneIconStore third("y", 9);
  stores.RegisterStore(first);
  stores.RegisterStore(second);
  // Registering the same store twice adds nothing, so three stores remain.
  stores.RegisterStore(first);  // already there
  stores.RegisterStore(third);
  EXPECT_EQ(stores.Stores().size(), 3u);
  // Both first and second answer "x"; the width 5 shows that the store registered earlier wins.
  EXPECT_EQ(PixelWidth(stores.FindStockIcon("x")), 5);
  EXPECT_EQ(PixelWidth(stores.FindStockIcon("y")), 9);
  EXPECT_FALSE(stores.FindStockIcon(""));
  EXPECT_FALSE(stores.FindStockIcon("z"));
}

TEST(StockIconStores, FlatStoreComesFirstThenClassic) {
  const auto& stores = StockIconStores().Stores();
  ASSERT_EQ(stores.size(), 2u);
  EXPECT_EQ(stores[0], &FlatStockIcons());
  EXPECT_EQ(stores[1], &ClassicStockIcons());
}

// Classic names ignore case, as "OK" and "WHITE.3" show. The flat prefix "ic8_" must be lower
// case, but the base name after it need not be. Resource names such as "tick" are not icon names.
// The digit icons stop at 9. Some classic pictures are not 32 wide, and "home" is 31 x 29.
TEST(StockIcons, FindingByNameFollowsTheCaseRules) {
  struct Case {
    const char* name;
    int width;  // 0: none
  } cases[] = {
      {"ok", 32},        {"OK", 32},       {"RedFlag", 32},  {"white.3", 32},       {"WHITE.3", 32},
      {"denied", 30},    {"error", 30},    {"home", 31},     {"ic8_96_ok", 96},     {"ic8_48_ok", 48},
      {"ic8_96_OK", 96}, {"IC8_96_ok", 0}, {"Ic8_48_ok", 0}, {"ic8_48_nothing", 0}, {"ic8_48", 0},
      {"ic8_", 0},       {"tick", 0},      {"tick_png", 0},  {"white.10", 0},       {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(PixelWidth(StockIconStores().FindStockIcon(c.name)), c.width) << c.name;
  EXPECT_EQ(PixelHeight(StockIconStores().FindStockIcon("home")), 29);
}

TEST(StockIcons, EveryFlatNameHasBothSizes) {
  const auto& names = FlatIconBaseNames();
  // There are 186 distinct base names, each in a 48 and a 96 version, which gives the count of
  // 372.
  EXPECT_EQ(names.size(), 186u);
  EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), names.size());
  EXPECT_EQ(FlatStockIcons().Count(), 372);
  for (auto base : names) {
    const std::string name(base);
    EXPECT_EQ(PixelWidth(FlatStockIcons().GetSurface("ic8_48_" + name)), 48) << name;
    EXPECT_EQ(PixelWidth(FlatStockIcons().GetSurface("ic8_96_" + name)), 96) << name;
  }
  // The flat store does not answer classic names.
  EXPECT_FALSE(FlatStockIcons().GetSurface("ok"));
}

TEST(StockIcons, ClassicStoreHoldsDigitsThenTheHundredIcons) {
  TV1StockIcons& classic = ClassicStockIcons();
  // The first 10 names are the digit icons white.0 to white.9; the 100 named icons follow, ending
  // with "cloud".
  ASSERT_EQ(classic.Count(), 110);
  const std::vector<std::string> names = classic.IconNames();
  EXPECT_EQ(names[0], "white.0");
  EXPECT_EQ(names[9], "white.9");
  EXPECT_EQ(names[10], "ok");
  EXPECT_EQ(names[109], "cloud");
  for (const auto& name : names) EXPECT_TRUE(IsValidSurface(classic.GetSurface(name))) << name;
  // Renamed pictures.
  struct Case {
    const char* icon;
    const char* resource;
  } renamed[] = {{"ok", "tick_png"},          {"cancel", "delete_png"},        {"todo", "cogwheels_png"},
                 {"time", "clock_png"},       {"greenflag", "green_flag_png"}, {"yellowflag", "yellow_flag_png"},
                 {"redflag", "red_flag_png"}, {"tablet", "ipad_png"},          {"cake", "cake_png"}};
  for (const auto& c : renamed) {
    EXPECT_EQ(ClassicIconResourceName(c.icon), c.resource);
    // A renamed icon gives the same surface that the resource cache holds under the resource's
    // name.
    EXPECT_EQ(classic.GetSurface(c.icon), ResourcePictures().GetCachedSurface(c.resource)) << c.icon;
  }
}

TEST(StockIcons, DigitIconsAreDrawnWhiteBoxesWithADarkDigit) {
  const IImageSurface seven = DrawDigitIcon(7);
  ASSERT_EQ(PixelWidth(seven), 32);
  // The 32-pixel icon keeps a transparent margin, so (1, 1) lies outside the box, while row 3 lies
  // on its dark border.
  EXPECT_EQ(testing::AlphaAt(seven, 1, 1), 0);     // outside the box
  EXPECT_EQ(testing::AlphaAt(seven, 16, 3), 255);  // on the black border
  EXPECT_LT(testing::RedAt(seven, 16, 3), 60);
  EXPECT_EQ(testing::RedAt(seven, 5, 20), 255);  // white inside, away from the digit
  // The digit's ink is dark and differs between digits.
  int dark = 0;
  // Counts dark pixels in the 20 x 20 middle of the box, where the digit is drawn.
  for (int y = 6; y < 26; ++y)
    for (int x = 6; x < 26; ++x) dark += testing::RedAt(seven, x, y) < 128;
  EXPECT_GT(dark, 15);
  const IImageSurface one = DrawDigitIcon(1);
  bool differs = false;
  // Both loops stop at the first pixel where the two digits differ.
  for (int y = 0; y < 32 && !differs; ++y)
    for (int x = 0; x < 32 && !differs; ++x) differs = testing::PixelAt(one, x, y) != testing::PixelAt(seven, x, y);
  EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace mv
