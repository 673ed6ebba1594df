#pragma once
// The catalogue of background patterns: the built-in entries listed in the "PATTERNS_LIST"
// resource (pictures in "pattern_<name>" PNG resources) and custom patterns made from a
// document's own picture.
#include <cairo.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/types.h"
#include "styles/elements/background_pattern.h"

namespace mv {

struct TCairoSurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
// An owned cairo image surface: the bitmap of a pattern.
using TPatternBitmap = std::unique_ptr<cairo_surface_t, TCairoSurfaceDeleter>;

// One catalogue entry.
class TPatternInfo : public TBackgroundPattern {
 public:
  TPatternInfo(std::string name, TColor color, std::string resourceName, bool isNone = false);

  std::string_view Name() const override { return m_name; }
  TColor Color() const override { return m_color; }
  // True only for the entry that stands for no pattern (".system.").
  bool IsNone() const { return m_isNone; }
  // Name of the PNG resource with the picture; empty when there is none.
  const std::string& ResourceName() const { return m_resourceName; }

  // The picture, decoded from its resource on first use and kept; nullptr without a resource.
  // Raises EOWToolsException when the resource is missing or is not a readable PNG.
  virtual cairo_surface_t* GetBitmap();

 protected:
  void SetColor(TColor color) { m_color = color; }

  TColor m_color;
  TPatternBitmap m_bitmap;
  bool m_isNone;
  std::string m_name;
  std::string m_resourceName;
};

// A pattern made from a given picture (a document's own); its color is the picture's average.
class TCustomPattern final : public TPatternInfo {
 public:
  // Takes ownership of the bitmap.
  TCustomPattern(std::string name, TPatternBitmap bitmap);
  bool IsCustom() const override { return true; }
  cairo_surface_t* GetBitmap() override { return m_bitmap.get(); }
};

// The built-in catalogue, in list order; entry 0 is the one for no pattern.
class TPatternManager {
 public:
  // Builds the catalogue from the text of the "PATTERNS_LIST" resource.
  explicit TPatternManager(std::string_view patternsList);
  TPatternManager(const TPatternManager&) = delete;
  TPatternManager& operator=(const TPatternManager&) = delete;

  int Count() const { return static_cast<int>(m_items.size()); }
  TPatternInfo& Item(int index) const { return *m_items.at(static_cast<std::size_t>(index)); }
  // The first entry whose name equals name without regard to ASCII case; nullptr for an empty or
  // blank name and for unknown names.
  TPatternInfo* FindPattern(std::string_view name) const;

 private:
  std::vector<std::unique_ptr<TPatternInfo>> m_items;
};

// The process-wide catalogue, built from the embedded resource on first use.
TPatternManager& PatternCatalogue();
// FindPattern on the process-wide catalogue.
TPatternInfo* FindPattern(std::string_view name);

// Mean of the red, green and blue bytes over all pixels, each rounded to the nearest integer
// (halves to even); #FFFFFF for a missing or empty bitmap.
TColor AverageColor(cairo_surface_t* bitmap);

// Where a picture of pictureWidth x pictureHeight pixels is drawn to cover an area of
// areaWidth x areaHeight, centred and scaled; nothing when the picture is too small to be
// stretched (below 1024 pixels either way) and must be tiled instead.
struct TPatternStretch {
  double scale = 1;
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const TPatternStretch&, const TPatternStretch&) = default;
};
std::optional<TPatternStretch> PatternStretchRect(int pictureWidth, int pictureHeight, double areaWidth,
                                                  double areaHeight);

}  // namespace mv
