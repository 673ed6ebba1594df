/*
 * Builds the catalogue of fill patterns from an embedded list and loads their pictures. Each line
 * ".system.<name>=(r,g,b)" becomes a TPatternInfo with that colour and the PNG resource
 * "pattern_<name>". GetBitmap decodes that resource on first use into an RGB24 surface kept by the
 * pattern. The catalogue starts with a none entry named ".system.", is built on first use of
 * PatternCatalogue, and is searched by name ignoring ASCII case. Custom patterns bring their own
 * bitmap and take its mean colour from AverageColor; PatternStretchRect scales large pictures to
 * cover an area.
 */
#include "styles/patterns/pattern_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/exceptions.h"
#include "base/rounding.h"
#include "embedded_resources.h"
#include "text/core/word_scanner.h"

namespace mv {

namespace {

constexpr std::string_view kSystemPrefix = ".system.";

// Space and every control byte, including tab, CR, LF and NUL, count as blank.
bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= 0x20;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Only A to Z are folded; other bytes, UTF-8 included, must match exactly.
bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A decimal integer; anything else counts as 0.
std::int64_t ReadComponent(std::string_view text) {
  // Examples: " 12 " reads 12, "1e2" and "" read 0, "-1" reads -1.
  text = Trim(text);
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

std::unique_ptr<TPatternInfo> ParseLine(std::string_view line) {
  // The prefix must start the raw line, so a line indented by blanks is skipped, as are blank
  // lines and lines without '='.
  if (Trim(line).empty() || !line.starts_with(kSystemPrefix)) return nullptr;
  const auto eq = line.find('=');
  if (eq == std::string_view::npos) return nullptr;
  // The name keeps the prefix: ".system.Brick=(200,80,40)" gives the name ".system.Brick" and the
  // resource "pattern_Brick".
  std::string name(line.substr(0, eq));
  std::string resourceName = "pattern_" + std::string(Trim(std::string_view(name).substr(kSystemPrefix.size())));

  std::string value(line.substr(eq + 1));
  // Parentheses become blanks, so "(200,80,40)" leaves three comma-separated fields; any other
  // field count drops the line.
  std::replace(value.begin(), value.end(), '(', ' ');
  std::replace(value.begin(), value.end(), ')', ' ');
  TWordScanner scanner(MakeCharSet(U","), U'"', true);
  if (scanner.Scan(Trim(value)) != 3) return nullptr;
  // Only the low byte of each component is kept, so 300 becomes 44 and -1 becomes 255.
  const auto component = [&](int i) { return static_cast<TColor>(ReadComponent(scanner.Field(i)) & 0xFF); };
  // Red goes in the low byte: 200, 80, 40 pack to 0x2850C8.
  const TColor color = component(0) | (component(1) << 8) | (component(2) << 16);
  return std::make_unique<TPatternInfo>(std::move(name), color, std::move(resourceName));
}

struct TPngReader {
  std::string_view data;
  std::size_t position = 0;
};

// Feeds cairo's PNG stream reader from memory; a request for more than the remaining bytes fails
// the decode instead of reading past the resource. position never passes data.size(), so the
// subtraction cannot wrap.
cairo_status_t ReadPngChunk(void* closure, unsigned char* out, unsigned int length) {
  auto* reader = static_cast<TPngReader*>(closure);
  if (reader->data.size() - reader->position < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, reader->data.data() + reader->position, length);
  reader->position += length;
  return CAIRO_STATUS_SUCCESS;
}

// Mean of sum over count, halves to even.
std::uint32_t RoundedMean(std::uint64_t sum, std::uint64_t count) {
  // Examples: 5 over 2 is 2.5 and gives 2, while 7 over 2 is 3.5 and gives 4. `count` must not be
  // 0; AverageColor passes the width times the height of a non-empty surface.
  const std::uint64_t q = sum / count;
  const std::uint64_t twiceRest = 2 * (sum % count);
  if (twiceRest > count || (twiceRest == count && (q & 1) != 0)) return static_cast<std::uint32_t>(q + 1);
  return static_cast<std::uint32_t>(q);
}

// Nearest integer, halves to the even neighbour.
int RoundToInt(double x) {
  return static_cast<int>(RoundHalfEven(x));
}

}  // namespace

TPatternInfo::TPatternInfo(std::string name, TColor color, std::string resourceName, bool isNone)
    : m_color(color), m_isNone(isNone), m_name(std::move(name)), m_resourceName(std::move(resourceName)) {}

cairo_surface_t* TPatternInfo::GetBitmap() {
  // After one success the bitmap is kept, and an empty resource name (the none entry, custom
  // patterns) answers what is stored. A failed load throws EOWToolsException and stores nothing,
  // so the next call tries again.
  if (m_bitmap || m_resourceName.empty()) return m_bitmap.get();
  const auto data = FindResource(m_resourceName);
  if (!data) throw EOWToolsException("Resource " + m_resourceName + " not found");
  TPngReader reader{*data};
  TPatternBitmap picture(cairo_image_surface_create_from_png_stream(&ReadPngChunk, &reader));
  if (cairo_surface_status(picture.get()) != CAIRO_STATUS_SUCCESS)
    throw EOWToolsException("Unsupported png image format");
  const int width = cairo_image_surface_get_width(picture.get());
  const int height = cairo_image_surface_get_height(picture.get());
  // Patterns are opaque: keep them as 24-bit pictures, which is what the painter tiles.
  TPatternBitmap bitmap(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  cairo_t* cr = cairo_create(bitmap.get());
  cairo_set_source_surface(cr, picture.get(), 0, 0);
  cairo_paint(cr);
  // The status is read before cairo_destroy, while the context still exists.
  const cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (status != CAIRO_STATUS_SUCCESS || cairo_surface_status(bitmap.get()) != CAIRO_STATUS_SUCCESS)
    throw EOWToolsException(cairo_status_to_string(status));
  m_bitmap = std::move(bitmap);
  return m_bitmap.get();
}

TCustomPattern::TCustomPattern(std::string name, TPatternBitmap bitmap)
    : TPatternInfo(std::move(name), AverageColor(bitmap.get()), std::string()) {
  m_bitmap = std::move(bitmap);
}

TPatternManager::TPatternManager(std::string_view patternsList) {
  // The first entry is the none entry: named exactly ".system.", white, with no resource.
  m_items.push_back(std::make_unique<TPatternInfo>(std::string(kSystemPrefix), 0xFFFFFF, std::string(), true));
  std::size_t start = 0;
  while (start < patternsList.size()) {
    std::size_t end = patternsList.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = patternsList.size();
    if (auto item = ParseLine(patternsList.substr(start, end - start))) m_items.push_back(std::move(item));
    // Lines end at CR or LF; a CR LF pair leaves an empty line between them, which ParseLine
    // drops.
    start = end + 1;
  }
}

TPatternInfo* TPatternManager::FindPattern(std::string_view name) const {
  // A blank name matches nothing, not even the none entry; otherwise the first entry equal without
  // ASCII case wins.
  if (Trim(name).empty()) return nullptr;
  for (const auto& item : m_items) {
    if (EqualsAsciiNoCase(item->Name(), name)) return item.get();
  }
  return nullptr;
}

TPatternManager& PatternCatalogue() {
  // Without the PATTERNS_LIST resource, the catalogue holds only the none entry.
  static TPatternManager catalogue(FindResource("PATTERNS_LIST").value_or(std::string_view()));
  return catalogue;
}

TPatternInfo* FindPattern(std::string_view name) {
  return PatternCatalogue().FindPattern(name);
}

TColor AverageColor(cairo_surface_t* bitmap) {
  // Null, failed, non-image and empty surfaces all average to white.
  if (bitmap == nullptr || cairo_surface_status(bitmap) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_get_type(bitmap) != CAIRO_SURFACE_TYPE_IMAGE)
    return 0xFFFFFF;
  const int width = cairo_image_surface_get_width(bitmap);
  const int height = cairo_image_surface_get_height(bitmap);
  if (width <= 0 || height <= 0) return 0xFFFFFF;

  const cairo_format_t format = cairo_image_surface_get_format(bitmap);
  TPatternBitmap converted;
  cairo_surface_t* source = bitmap;
  // Other formats are first painted into an RGB24 copy, so that every pixel is one 32-bit word.
  if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) {
    converted.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    cairo_t* cr = cairo_create(converted.get());
    cairo_set_source_surface(cr, bitmap, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    source = converted.get();
  }
  // Flushing puts pending drawing into the pixel data before it is read.
  cairo_surface_flush(source);
  const unsigned char* data = cairo_image_surface_get_data(source);
  const int stride = cairo_image_surface_get_stride(source);
  if (data == nullptr) return 0xFFFFFF;
  std::uint64_t red = 0, green = 0, blue = 0;
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      std::uint32_t pixel;
      std::memcpy(&pixel, row + 4 * static_cast<std::ptrdiff_t>(x), sizeof pixel);
      // Each pixel is read as a native 32-bit word with red in bits 16 to 23. For ARGB32 the
      // channels are read as stored, premultiplied by alpha, and alpha itself is ignored.
      red += (pixel >> 16) & 0xFF;
      green += (pixel >> 8) & 0xFF;
      blue += pixel & 0xFF;
    }
  }
  const std::uint64_t count = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  // Packed with red in the low byte, as ParseLine packs list colours.
  return RoundedMean(red, count) | (RoundedMean(green, count) << 8) | (RoundedMean(blue, count) << 16);
}

std::optional<TPatternStretch> PatternStretchRect(int pictureWidth, int pictureHeight, double areaWidth,
                                                  double areaHeight) {
  // Pictures smaller than 1024 in either direction get no stretch rectangle.
  if (pictureWidth < 1024 || pictureHeight < 1024) return std::nullopt;
  const double w = pictureWidth, h = pictureHeight;
  TPatternStretch result;
  // The larger ratio makes the picture cover the whole area, centred. Example: 2000 by 1000 into
  // 800 by 600 gives scale 0.6 and a 1200 by 600 picture, with left -200, top 0, right 1000 and
  // bottom 600.
  result.scale = std::max(areaWidth / w, areaHeight / h);
  const double scaledWidth = w * result.scale;
  const double scaledHeight = h * result.scale;
  result.left = -RoundToInt((scaledWidth - areaWidth) / 2);
  result.top = -RoundToInt((scaledHeight - areaHeight) / 2);
  result.right = RoundToInt(scaledWidth + result.left);
  result.bottom = RoundToInt(scaledHeight + result.top);
  return result;
}

}  // namespace mv
