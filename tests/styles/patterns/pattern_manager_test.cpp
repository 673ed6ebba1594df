// The pattern catalogue: reading the list text, lookups, representative colors and the choice
// between stretching and tiling.
#include "styles/patterns/pattern_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/exceptions.h"
#include "embedded_resources.h"

namespace mv {
namespace {

// Splits a 0xRRGGBB literal into its bytes by shifting and narrowing to uint8. For example,
// 0xF4D29D gives red 244, green 210 and blue 157, the wood line of the list. Because it is
// constexpr, it can fill the static tables.
constexpr TColor Hex(std::uint32_t rrggbb) {
  return RGBColor(static_cast<std::uint8_t>(rrggbb >> 16), static_cast<std::uint8_t>(rrggbb >> 8),
                  static_cast<std::uint8_t>(rrggbb));
}

// A line survives only if it begins exactly with ".system.", holds an "=" and gives three comma
// parts. So the first line, with its leading "/", is dropped too. The none entry in slot 0 is
// present without any list line naming it.
TEST(PatternList, ReadsEntriesAndSkipsLinesOfOtherForms) {
  const std::string list =
      "/.system.blank=(255,255,255)\r\n"
      ".system.dust_scratches=(244,244,244)\r\n"
      "\r\n"
      "   \t\n"
      ".system.spaced = ( 1, 2 ,3 )\n"   // name kept as it stands, resource name trimmed
      ".System.upper=(1,2,3)\n"          // prefix is case-sensitive
      " .system.indented=(1,2,3)\n"      // must begin with the prefix
      ".system.no_equals(1,2,3)\n"       // no "="
      ".system.two=(1,2)\n"              // not three parts
      ".system.four=(1,2,3,4)\n"         // not three parts
      ".system.empty_part=(10,,30)\n"    // an empty part counts, and reads as 0
      ".system.words=(red,7,x9)\n"       // not a number: 0
      ".system.wide=(256,300,-1)\n"      // lowest 8 bits of each
      ".system.twice=(1,2,3)=(4,5,6)\n"  // split at the first "="
      ".system.wood=(244,210,157)";      // last line without line break
  TPatternManager patterns(list);

  // Rows are in list order after the none entry. The resource name is "pattern_" plus the trimmed
  // text after the prefix, while Name keeps the space of ".system.spaced ". For the wide line each
  // number keeps its low byte: 256 gives 0, 300 gives 300 - 256 = 44, and -1 gives 255. The twice
  // line is absent, because what follows its first "=" does not pass as three parts.
  struct Expected {
    const char* name;
    TColor color;
    const char* resource;
  } expected[] = {
      {".system.", 0xFFFFFF, ""},
      {".system.dust_scratches", Hex(0xF4F4F4), "pattern_dust_scratches"},
      {".system.spaced ", RGBColor(1, 2, 3), "pattern_spaced"},
      {".system.empty_part", RGBColor(10, 0, 30), "pattern_empty_part"},
      {".system.words", RGBColor(0, 7, 0), "pattern_words"},
      {".system.wide", RGBColor(0, 44, 255), "pattern_wide"},
      {".system.wood", Hex(0xF4D29D), "pattern_wood"},
  };
  // ASSERT rather than EXPECT, since the loop indexes expected[] up to this count.
  ASSERT_EQ(patterns.Count(), static_cast<int>(std::size(expected)));
  for (int i = 0; i < patterns.Count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(patterns.Item(i).Name(), expected[i].name);
    EXPECT_EQ(patterns.Item(i).Color(), expected[i].color);
    EXPECT_EQ(patterns.Item(i).ResourceName(), expected[i].resource);
    EXPECT_EQ(patterns.Item(i).IsNone(), i == 0);
    EXPECT_FALSE(patterns.Item(i).IsCustom());
  }
}

TEST(PatternList, TrailingCommaCountsAsAnEmptyPart) {
  // A trailing comma makes an empty last part; with the parentheses gone that is three parts.
  TPatternManager patterns(".system.a=(1,2,)\n.system.b=(1,2,3,)\n");
  // The b line, "1,2,3,", has four parts and is dropped, which leaves the none entry and a.
  ASSERT_EQ(patterns.Count(), 2);
  EXPECT_EQ(patterns.Item(1).Name(), ".system.a");
  EXPECT_EQ(patterns.Item(1).Color(), RGBColor(1, 2, 0));
}

TEST(PatternList, FindPattern) {
  TPatternManager patterns(".system.wood=(244,210,157)\n.system.light_linen=(225,226,228)\n");
  // Lookup ignores letter case over the whole name but trims nothing, so the name with a trailing
  // space misses. Slots are one past the list lines because of the none entry. Empty or blank text
  // matches nothing.
  EXPECT_EQ(patterns.FindPattern(".SYSTEM.WOOD"), &patterns.Item(1));
  EXPECT_EQ(patterns.FindPattern(".system.Light_Linen"), &patterns.Item(2));
  EXPECT_EQ(patterns.FindPattern(".system."), &patterns.Item(0));
  EXPECT_TRUE(patterns.FindPattern(".system.")->IsNone());
  EXPECT_EQ(patterns.FindPattern(".system.blank"), nullptr);
  EXPECT_EQ(patterns.FindPattern(".system.wood "), nullptr);
  EXPECT_EQ(patterns.FindPattern(""), nullptr);
  EXPECT_EQ(patterns.FindPattern(" \t"), nullptr);
}

// The catalogue the program carries, as listed in its resource.
TEST(PatternCatalogue, BuiltInEntries) {
  // width and height are the pixel size of each decoded picture resource.
  struct Row {
    const char* name;
    std::uint32_t color;
    int width, height;
  } rows[] = {
      {".system.", 0xFFFFFF, 0, 0},
      {".system.dust_scratches", 0xF4F4F4, 400, 400},
      {".system.cream_paper", 0xEAEAEA, 158, 144},
      {".system.light_linen", 0xE1E2E4, 654, 654},
      {".system.wave_grid", 0xEDEDED, 100, 100},
      {".system.fabric_1", 0xEBEBEB, 400, 400},
      {".system.cardboard_flat", 0xDCDCDC, 256, 256},
      {".system.rice_paper_2", 0xF5F2F0, 485, 485},
      {".system.farmer", 0xE2E3DF, 349, 349},
      {".system.cork_1", 0xE2E2E2, 300, 300},
      {".system.felt", 0xCACACA, 500, 466},
      {".system.sandpaper", 0xDAD8D2, 348, 500},
      {".system.cork_wallet", 0xE2DED9, 300, 300},
      {".system.rice_paper_3", 0xF1EDDD, 250, 250},
      {".system.ep_natural_white", 0xE9E5E3, 400, 400},
      {".system.old_map", 0xF7E9C7, 256, 256},
      {".system.mocha_grunge", 0x878787, 400, 400},
      {".system.grey_wash_wall", 0x656565, 350, 259},
      {".system.low_contrast_linen", 0x3A3A3A, 256, 256},
      {".system.dark_mosaic", 0x181818, 400, 400},
      {".system.vintage_wallpaper", 0x2C365E, 400, 400},
      {".system.moroccan_flower_dark", 0x193B6B, 400, 400},
      {".system.geometric_leaves", 0xFAFAFB, 400, 400},
      {".system.leaves", 0xFDFEFB, 400, 400},
      {".system.foggy_birds", 0xFCFCFC, 206, 206},
      {".system.leaves_2", 0xEEEEEE, 294, 235},
      {".system.white_waves", 0xF6F6F6, 400, 400},
      {".system.wood", 0xF4D29D, 203, 317},
      {".system.cork_board", 0xC79D7B, 400, 400},
      {".system.blue_snow", 0xEAF4FB, 400, 400},
  };
  // The program-wide catalogue, built from the resource list. It is the same one the free
  // FindPattern searches at the end.
  TPatternManager& catalogue = PatternCatalogue();
  ASSERT_EQ(catalogue.Count(), 30);
  for (int i = 0; i < 30; ++i) {
    const Row& row = rows[i];
    TPatternInfo& pattern = catalogue.Item(i);
    SCOPED_TRACE(row.name);
    EXPECT_EQ(pattern.Name(), row.name);
    EXPECT_EQ(pattern.Color(), Hex(row.color));
    cairo_surface_t* bitmap = pattern.GetBitmap();
    if (i == 0) {
      EXPECT_EQ(bitmap, nullptr);
      continue;
    }
    // substr(8) drops the eight characters of ".system.", so ".system.wood" maps to
    // "pattern_wood".
    EXPECT_EQ(pattern.ResourceName(), "pattern_" + std::string(row.name).substr(8));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(bitmap), row.width);
    EXPECT_EQ(cairo_image_surface_get_height(bitmap), row.height);
    EXPECT_EQ(pattern.GetBitmap(), bitmap);  // decoded once, then kept
  }
  EXPECT_EQ(FindPattern(".SYSTEM.WOOD"), &catalogue.Item(27));
  EXPECT_EQ(FindPattern(".system.blank"), nullptr);
}

TEST(PatternCatalogue, MissingPictureResourceRaises) {
  // Construction succeeds for a resource that does not exist. The exception comes only when
  // GetBitmap tries to load the picture.
  TPatternManager patterns(".system.not_there=(1,2,3)\n");
  EXPECT_THROW(patterns.Item(1).GetBitmap(), EOWToolsException);
}

// An image surface filled pixel by pixel with the given colors, row by row.
TPatternBitmap MakeBitmap(int width, int height, std::initializer_list<TColor> colors,
                          cairo_format_t format = CAIRO_FORMAT_RGB24) {
  TPatternBitmap bitmap(cairo_image_surface_create(format, width, height));
  // Cairo needs a flush before its pixel memory is touched directly, and mark_dirty afterwards so
  // its state matches the new bytes. Rows are addressed through the stride, which may exceed 4 *
  // width.
  cairo_surface_flush(bitmap.get());
  unsigned char* data = cairo_image_surface_get_data(bitmap.get());
  const int stride = cairo_image_surface_get_stride(bitmap.get());
  auto it = colors.begin();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Pixels past the end of the list become 0, which packs as opaque black.
      const TColor c = it == colors.end() ? 0 : *it++;
      // RGB24 and ARGB32 both keep a pixel as one native 32-bit word with blue in the low byte. An
      // alpha of 0xFF makes ARGB32's premultiplied values equal the plain components, so both
      // formats average alike.
      const std::uint32_t pixel = 0xFF000000u | (RedOf(c) << 16) | (GreenOf(c) << 8) | BlueOf(c);
      std::memcpy(data + y * stride + 4 * x, &pixel, 4);
    }
  }
  cairo_surface_mark_dirty(bitmap.get());
  return bitmap;
}

TEST(AverageColor, MeansOfTheComponentsRoundedHalfToEven) {
  // Each component is averaged on its own. In the second case red is 1.5 and goes to 2, while
  // green 2.5 goes to the even 2.
  struct Case {
    int width, height;
    std::initializer_list<TColor> pixels;
    TColor expected;
  } cases[] = {
      {1, 1, {RGBColor(10, 20, 30)}, RGBColor(10, 20, 30)},
      {2, 1, {RGBColor(1, 2, 200), RGBColor(2, 3, 201)}, RGBColor(2, 2, 200)},  // 1.5 -> 2, 2.5 -> 2, 200.5 -> 200
      {1, 2, {RGBColor(0, 0, 0), RGBColor(255, 255, 255)}, RGBColor(128, 128, 128)},         // 127.5 -> 128
      {3, 1, {RGBColor(0, 0, 0), RGBColor(0, 0, 0), RGBColor(2, 1, 4)}, RGBColor(1, 0, 1)},  // 0.67, 0.33, 1.33
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AverageColor(MakeBitmap(c.width, c.height, c.pixels).get()), c.expected);
  }
  EXPECT_EQ(AverageColor(MakeBitmap(2, 1, {RGBColor(9, 9, 9), RGBColor(11, 11, 11)}, CAIRO_FORMAT_ARGB32).get()),
            RGBColor(10, 10, 10));
  EXPECT_EQ(AverageColor(nullptr), clWhite);
}

TEST(AverageColor, LargeSingleColorPicture) {
  // The surface holds 300 × 200 = 60000 equal pixels, so the mean must come back exactly, however
  // large the sums grow.
  TPatternBitmap bitmap(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 300, 200));
  cairo_t* cr = cairo_create(bitmap.get());
  // cairo_set_source_rgb takes components in 0..1, so byte / 255.0 paints exactly that byte.
  cairo_set_source_rgb(cr, 0x12 / 255.0, 0x34 / 255.0, 0x56 / 255.0);
  cairo_paint(cr);
  cairo_destroy(cr);
  EXPECT_EQ(AverageColor(bitmap.get()), Hex(0x123456));
}

TEST(CustomPattern, TakesTheBitmapAndItsAverageColor) {
  TPatternBitmap bitmap = MakeBitmap(2, 2, {Hex(0x336699), Hex(0x336699), Hex(0x336699), Hex(0x336699)});
  // The pointer is taken before the move, after which bitmap no longer holds it. GetBitmap must
  // hand back that same surface.
  cairo_surface_t* raw = bitmap.get();
  TCustomPattern pattern("#background", std::move(bitmap));
  EXPECT_TRUE(pattern.IsCustom());
  EXPECT_FALSE(pattern.IsNone());
  EXPECT_EQ(pattern.Name(), "#background");
  EXPECT_EQ(pattern.Color(), Hex(0x336699));
  EXPECT_EQ(pattern.GetBitmap(), raw);
}

TEST(PatternStretch, LargePicturesAreStretchedToCoverSmallOnesTiled) {
  // Scale is the larger of the two area-to-picture ratios, so the picture covers the area:
  // max(800/2048, 600/1024) = 0.5859375. The scaled width, 2048 × 0.5859375 = 1200, overflows 800
  // by 400. That overflow is split evenly, giving left -200 and right 1000, and the height spans 0
  // to 600.
  const auto wide = PatternStretchRect(2048, 1024, 800, 600);
  ASSERT_TRUE(wide.has_value());
  EXPECT_DOUBLE_EQ(wide->scale, 0.5859375);
  EXPECT_EQ(*wide, (TPatternStretch{0.5859375, -200, 0, 1000, 600}));
  // A nullopt result means the picture is tiled, as happens for these two sizes.
  EXPECT_FALSE(PatternStretchRect(2000, 1000, 800, 600).has_value());
  EXPECT_FALSE(PatternStretchRect(654, 654, 800, 600).has_value());
  // Taller area than the picture's shape: height decides, the picture overflows sideways.
  const auto tall = PatternStretchRect(1024, 1024, 100, 300);
  // max(100/1024, 300/1024) = 300/1024 gives a picture 300 wide, 200 wider than the area, hence
  // left -100 and right 200.
  ASSERT_TRUE(tall.has_value());
  EXPECT_EQ(*tall, (TPatternStretch{300.0 / 1024, -100, 0, 200, 300}));
  // (1100 * 1.25 - 1000) / 2 = 187.5 rounds to the even 188.
  const auto half = PatternStretchRect(1100, 1024, 1000, 1280);
  // Here the scale is max(1000/1100, 1280/1024) = 1.25 and the scaled width is 1375. Right is left
  // plus that width.
  ASSERT_TRUE(half.has_value());
  EXPECT_EQ(half->left, -188);
  EXPECT_EQ(half->right, 1375 - 188);
}

}  // namespace
}  // namespace mv
