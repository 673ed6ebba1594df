// The program's picture resources: every stock icon, placeholder and pattern the program asks
// for by name exists, is a PNG of the expected pixel size and shows something.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "embedded_resources.h"
#include "resources/icons/stock_icon_names.h"

namespace {

// Lets unique_ptr release a decoded picture with cairo_surface_destroy, so every early return in
// Decode and in the tests frees the surface.
struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Cursor over one resource's bytes: pos counts the bytes already handed to cairo and starts at 0.
struct Reader {
  std::string_view data;
  size_t pos = 0;
};

// The PNG read callback for cairo. It copies exactly length bytes from pos onward, or fails with a
// read error when fewer remain. For example, with 100 bytes, pos 96 and a request for 8, only 4
// remain, so the read fails. A cut-off PNG therefore fails to decode instead of being read past
// its end. pos only moves forward when the copy fits, so it never exceeds the size and the
// subtraction cannot wrap.
cairo_status_t ReadChunk(void* closure, unsigned char* out, unsigned int length) {
  auto* r = static_cast<Reader*>(closure);
  if (r->data.size() - r->pos < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, r->data.data() + r->pos, length);
  r->pos += length;
  return CAIRO_STATUS_SUCCESS;
}

// The decoded picture, or a null pointer when the resource is missing or not a valid PNG.
Surface Decode(const std::string& name) {
  const auto bytes = mv::FindResource(name);
  if (!bytes) return nullptr;
  Reader reader{*bytes};
  Surface s(cairo_image_surface_create_from_png_stream(ReadChunk, &reader));
  // cairo answers a failed decode with an error surface rather than a null pointer, so this status
  // check is what turns an unreadable PNG into a null result.
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return s;
}

// Pixels as premultiplied ARGB; opaque formats report alpha 255.
std::vector<uint32_t> Pixels(cairo_surface_t* s) {
  // Flushed before its raw memory is read, because cairo requires that before direct access to an
  // image surface's data.
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  // Only ARGB32 carries alpha here; for any other format the top byte is replaced with 0xFF, so
  // the coverage and opacity checks see those pictures as fully opaque.
  const bool alpha = cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32;
  const unsigned char* data = cairo_image_surface_get_data(s);
  std::vector<uint32_t> px;
  px.reserve(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    // Rows are stepped by the stride, not by width times four, because cairo may pad each row.
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x) px.push_back(alpha ? row[x] : (row[x] | 0xFF000000u));
  }
  return px;
}

// Resource name plus the exact pixel size its decoded PNG must have.
struct PictureCheck {
  std::string name;
  int width, height;
};

// Checks one picture and answers its pixels (empty when a check failed).
std::vector<uint32_t> CheckPicture(const PictureCheck& c) {
  // Tags every failure below with the resource name, so a failure inside a loop over many icons
  // says which one.
  SCOPED_TRACE(c.name);
  Surface s = Decode(c.name);
  if (!s) {
    ADD_FAILURE() << "missing or not a PNG: " << c.name;
    // The empty result marks a failed picture, and ExpectAllDifferent never reports it as a
    // duplicate.
    return {};
  }
  EXPECT_EQ(cairo_image_surface_get_width(s.get()), c.width);
  EXPECT_EQ(cairo_image_surface_get_height(s.get()), c.height);
  std::vector<uint32_t> px = Pixels(s.get());
  const std::set<uint32_t> colors(px.begin(), px.end());
  // At least 8 distinct pixel values, so a flat one- or two-color fill fails.
  EXPECT_GE(colors.size(), 8u) << "too few colors for a picture: " << c.name;
  // A picture must cover a fair part of its square, not a few stray pixels.
  const auto covered = std::count_if(px.begin(), px.end(), [](uint32_t p) { return (p >> 24) >= 128; });
  // Requires at least 12% of pixels with alpha of at least 128. For 48 x 48 = 2304 pixels, covered
  // × 100 must reach 27648, so at least 277 pixels.
  EXPECT_GE(covered * 100, static_cast<long>(px.size()) * 12) << "nearly empty: " << c.name;
  return px;
}

// Pictures of one set must differ: two names sharing one picture means a meaning went missing.
void ExpectAllDifferent(const std::vector<std::pair<std::string, std::vector<uint32_t>>>& pictures) {
  // Compares every pair once, by whole pixel vectors.
  for (size_t i = 0; i < pictures.size(); ++i)
    for (size_t j = i + 1; j < pictures.size(); ++j)
      if (!pictures[i].second.empty() && pictures[i].second == pictures[j].second)
        ADD_FAILURE() << pictures[i].first << " and " << pictures[j].first << " are the same picture";
}

// Maps a classic stock icon name to its embedded resource and expected size. A few names are
// stored under another base name, and "_png" is appended. For example, "ok" becomes "tick_png" at
// 32 x 32, while "error" keeps its name at 30 x 30 and "home" is 31 x 29. The size rules look at
// the name after renaming.
PictureCheck ClassicResource(const std::string& name) {
  static const std::pair<const char*, const char*> renamed[] = {
      {"ok", "tick"},          {"cancel", "delete"},        {"todo", "cogwheels"},
      {"time", "clock"},       {"greenflag", "green_flag"}, {"yellowflag", "yellow_flag"},
      {"redflag", "red_flag"}, {"tablet", "ipad"}};
  std::string base = name;
  for (const auto& [from, to] : renamed)
    if (name == from) base = to;
  if (base == "denied" || base == "error") return {base + "_png", 30, 30};
  if (base == "home") return {base + "_png", 31, 29};
  return {base + "_png", 32, 32};
}

TEST(PictureResources, FlatIconsExistInBothSizes) {
  // The count is asserted first, so a changed list fails here before any per-icon check runs.
  ASSERT_EQ(std::size(mv::kFlatStockIconNames), 186u);
  for (int size : {48, 96}) {
    std::vector<std::pair<std::string, std::vector<uint32_t>>> set;
    for (std::string_view name : mv::kFlatStockIconNames) {
      // Resource names follow ic8_<size>_<name>, such as "ic8_48_calendar"; duplicates are looked
      // for only within one size.
      const std::string resource = "ic8_" + std::to_string(size) + "_" + std::string(name);
      set.emplace_back(resource, CheckPicture({resource, size, size}));
    }
    ExpectAllDifferent(set);
  }
}

TEST(PictureResources, NoStrayFlatIcons) {
  // The flat store hands out any resource starting with "ic8_": only the listed ones may exist.
  size_t flat = 0;
  for (std::string_view name : mv::ResourceNames())
    if (name.substr(0, 4) == "ic8_") ++flat;
  // Each listed name exists once at 48 and once at 96, so the total is 2 × 186 = 372.
  EXPECT_EQ(flat, 2 * std::size(mv::kFlatStockIconNames));
}

TEST(PictureResources, ClassicIconsUnderTheirResourceNames) {
  ASSERT_EQ(std::size(mv::kClassicStockIconNames), 100u);
  std::vector<std::pair<std::string, std::vector<uint32_t>>> set;
  for (std::string_view name : mv::kClassicStockIconNames) {
    const PictureCheck c = ClassicResource(std::string(name));
    set.emplace_back(c.name, CheckPicture(c));
  }
  ExpectAllDifferent(set);
}

TEST(PictureResources, PlaceholdersAndProgramPictures) {
  const PictureCheck pictures[] = {{"missing_32_png", 32, 32},     {"voice_memo_icon_png", 32, 32},
                                   {"link_png", 32, 32},           {"mapvane_icon_128", 128, 128},
                                   {"ui_mode_light_png", 189, 82}, {"ui_mode_dark_png", 189, 82},
                                   {"ic8_48_calendar", 48, 48},    {"ic8_96_id_card", 96, 96}};
  // Checks pictures outside the stock lists, some not square; the returned pixels are not used.
  for (const PictureCheck& c : pictures) CheckPicture(c);
}

TEST(PictureResources, ResourceNamesIgnoreCase) {
  // The stores look names up without regard to case; the embedded table must answer that way.
  EXPECT_TRUE(mv::FindResource("TICK_PNG").has_value());
  // Stored in lower case as "pattern_wood", the name read by the pattern test.
  EXPECT_TRUE(mv::FindResource("Pattern_Wood").has_value());
}

struct PatternEntry {
  const char* name;
  uint32_t color;  // 0xRRGGBB
  int width, height;
};

// The order must match the ".system." lines of PATTERNS_LIST, because the last test compares the
// two by index.
const PatternEntry kPatterns[] = {
    {"dust_scratches", 0xF4F4F4, 400, 400},
    {"cream_paper", 0xEAEAEA, 158, 144},
    {"light_linen", 0xE1E2E4, 654, 654},
    {"wave_grid", 0xEDEDED, 100, 100},
    {"fabric_1", 0xEBEBEB, 400, 400},
    {"cardboard_flat", 0xDCDCDC, 256, 256},
    {"rice_paper_2", 0xF5F2F0, 485, 485},
    {"farmer", 0xE2E3DF, 349, 349},
    {"cork_1", 0xE2E2E2, 300, 300},
    {"felt", 0xCACACA, 500, 466},
    {"sandpaper", 0xDAD8D2, 348, 500},
    {"cork_wallet", 0xE2DED9, 300, 300},
    {"rice_paper_3", 0xF1EDDD, 250, 250},
    {"ep_natural_white", 0xE9E5E3, 400, 400},
    {"old_map", 0xF7E9C7, 256, 256},
    {"mocha_grunge", 0x878787, 400, 400},
    {"grey_wash_wall", 0x656565, 350, 259},
    {"low_contrast_linen", 0x3A3A3A, 256, 256},
    {"dark_mosaic", 0x181818, 400, 400},
    {"vintage_wallpaper", 0x2C365E, 400, 400},
    {"moroccan_flower_dark", 0x193B6B, 400, 400},
    {"geometric_leaves", 0xFAFAFB, 400, 400},
    {"leaves", 0xFDFEFB, 400, 400},
    {"foggy_birds", 0xFCFCFC, 206, 206},
    {"leaves_2", 0xEEEEEE, 294, 235},
    {"white_waves", 0xF6F6F6, 400, 400},
    {"wood", 0xF4D29D, 203, 317},
    {"cork_board", 0xC79D7B, 400, 400},
    {"blue_snow", 0xEAF4FB, 400, 400},
};

TEST(PictureResources, PatternsHaveTheirSizeAndAverageColor) {
  for (const PatternEntry& p : kPatterns) {
    const std::string name = std::string("pattern_") + p.name;
    SCOPED_TRACE(name);
    Surface s = Decode(name);
    if (!s) {
      ADD_FAILURE() << "missing or not a PNG: " << name;
      continue;
    }
    EXPECT_EQ(cairo_image_surface_get_width(s.get()), p.width);
    EXPECT_EQ(cairo_image_surface_get_height(s.get()), p.height);
    const std::vector<uint32_t> px = Pixels(s.get());
    // Patterns must be fully opaque. With alpha 255 the premultiplied channels equal the plain
    // ones, so averaging raw bytes gives the true color.
    EXPECT_TRUE(std::all_of(px.begin(), px.end(), [](uint32_t v) { return (v >> 24) == 255; })) << "not opaque";
    const std::set<uint32_t> colors(px.begin(), px.end());
    // At least 3 distinct values, so a single-color fill fails.
    EXPECT_GE(colors.size(), 3u) << "a flat fill, not a texture";
    // The pattern stands for its listed color wherever one color is needed (the average).
    for (int shift : {16, 8, 0}) {
      double sum = 0;
      for (uint32_t v : px) sum += (v >> shift) & 0xFF;
      const double mean = sum / px.size();
      const double expected = (p.color >> shift) & 0xFF;
      EXPECT_NEAR(mean, expected, 1.5) << "channel at bit " << shift;
    }
  }
}

TEST(PictureResources, PatternListNamesEveryPatternWithItsColor) {
  const auto text = mv::FindResource("PATTERNS_LIST");
  ASSERT_TRUE(text.has_value());
  std::istringstream in{std::string(*text)};
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_FALSE(lines.empty());
  // rfind with a start of 0 is a prefix test.
  EXPECT_EQ(lines.front().rfind("/.system.blank=", 0), 0u) << "the first line stands for no pattern";
  std::vector<std::string> entries;
  for (const std::string& line : lines)
    if (line.rfind(".system.", 0) == 0) entries.push_back(line);
  ASSERT_EQ(entries.size(), std::size(kPatterns));
  for (size_t i = 0; i < entries.size(); ++i) {
    const PatternEntry& p = kPatterns[i];
    // Builds ".system.<name>=(R,G,B)" in decimal; wood gives ".system.wood=(244,210,157)".
    const std::string expected = std::string(".system.") + p.name + "=(" + std::to_string(p.color >> 16) + "," +
                                 std::to_string((p.color >> 8) & 0xFF) + "," + std::to_string(p.color & 0xFF) + ")";
    EXPECT_EQ(entries[i], expected);
  }
}

}  // namespace
