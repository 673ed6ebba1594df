/*
 * Provides the built-in icon stores and the shared list that asks them in turn. The flat store
 * holds no pictures of its own: it passes accepted names to the shared cache of resource pictures.
 * The classic store makes all its pictures in its constructor: ten digit icons drawn with cairo,
 * then one resource picture per classic name, indexed by lower-cased name. StockIconStores()
 * registers the flat store before the classic one on first use, so a name both stores know gives
 * the flat picture.
 */
#include "images/stock_icons.h"

#include <algorithm>

#include "base/ascii_text.h"
#include "images/picture_decoding.h"
#include "images/picture_painting.h"
#include "images/surface_cache.h"
#include "resources/icons/stock_icon_names.h"

namespace mv {
namespace {

// Both the stored keys and every looked-up name pass through this, so they compare alike whatever
// their case.
std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = AsciiToLower(c);
  return lower;
}

}  // namespace

// ---------------------------------------------------------------- the list of stores

void TStockIconStores::RegisterStore(TStockIconStore& store) {
  // The linear search makes a second registration of the same store do nothing. Only pointers are
  // kept, so a store must outlive the list; the two registered below are function statics.
  if (std::find(m_stores.begin(), m_stores.end(), &store) == m_stores.end()) m_stores.push_back(&store);
}

// An empty name gives none without asking any store. Otherwise the first store that returns a
// surface wins, so registration order decides between stores that share a name.
IImageSurface TStockIconStores::FindStockIcon(std::string_view name) const {
  if (name.empty()) return {};
  for (auto* store : m_stores)
    if (IImageSurface surface = store->GetSurface(name)) return surface;
  return {};
}

TStockIconStores& StockIconStores() {
  // The lambda runs once, on the first call, and the language guarantees that even for concurrent
  // first calls.
  static TStockIconStores stores = [] {
    TStockIconStores s;
    s.RegisterStore(FlatStockIcons());
    s.RegisterStore(ClassicStockIcons());
    return s;
  }();
  return stores;
}

// ---------------------------------------------------------------- flat icons

int TFlatStockIconStore::Count() const {
  // Each base name is offered twice, once under each prefix, which matches the names IconNames
  // lists: every 48-pixel name first, then every 96-pixel name.
  return static_cast<int>(2 * FlatIconBaseNames().size());
}

std::vector<std::string> TFlatStockIconStore::IconNames() const {
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(Count()));
  for (auto prefix : {kFlatIcon48Prefix, kFlatIcon96Prefix})
    for (auto base : FlatIconBaseNames()) names.push_back(std::string(prefix) + std::string(base));
  return names;
}

IImageSurface TFlatStockIconStore::GetSurface(std::string_view name) {
  // The name must be at least seven characters and start with "ic8_" in exactly that case, unlike
  // the classic store. The whole name goes to the shared resource cache, so each picture is
  // decoded there once.
  if (name.size() <= 6 || !name.starts_with("ic8_")) return {};
  return ResourcePictures().GetCachedSurface(std::string(name));
}

TFlatStockIconStore& FlatStockIcons() {
  static TFlatStockIconStore store;
  return store;
}

// ---------------------------------------------------------------- classic icons

TV1StockIcons::TV1StockIcons() {
  // Digits come first, so indices 0 to 9 hold "white.0" to "white.9" and the 100 classic names
  // follow, giving Count() 110.
  for (int d = 0; d <= 9; ++d) {
    m_names.push_back("white." + std::to_string(d));
    m_surfaces.push_back(DrawDigitIcon(d));
  }
  for (auto name : ClassicIconNames()) {
    m_names.emplace_back(name);
    // A name whose resource has no picture still gets its slot, holding an empty surface, so
    // names, surfaces and the index map stay aligned.
    m_surfaces.push_back(ResourcePictures().GetCachedSurface(ClassicIconResourceName(name)));
  }
  // The first of equal names wins, as a search through the list would find it.
  for (size_t i = 0; i < m_names.size(); ++i) m_indexByLowerName.emplace(AsciiLower(m_names[i]), i);
}

IImageSurface TV1StockIcons::GetSurface(std::string_view name) {
  // "White.3" and "white.3" both find index 3.
  auto it = m_indexByLowerName.find(AsciiLower(name));
  return it == m_indexByLowerName.end() ? IImageSurface() : m_surfaces[it->second];
}

TV1StockIcons& ClassicStockIcons() {
  static TV1StockIcons store;
  return store;
}

std::string ClassicIconResourceName(std::string_view name) {
  static constexpr std::pair<std::string_view, std::string_view> kRenamed[] = {
      {"ok", "tick_png"},          {"cancel", "delete_png"},        {"todo", "cogwheels_png"},
      {"time", "clock_png"},       {"greenflag", "green_flag_png"}, {"yellowflag", "yellow_flag_png"},
      {"redflag", "red_flag_png"}, {"tablet", "ipad_png"},
  };
  // The comparison is exact: "ok" becomes "tick_png", but "OK" falls through and becomes "OK_png".
  for (const auto& [icon, resource] : kRenamed)
    if (icon == name) return std::string(resource);
  return std::string(name) + "_png";
}

IImageSurface DrawDigitIcon(int digit) {
  // A new image surface starts fully transparent, so only the box and the digit are opaque.
  IImageSurface surface = IImageSurface::Adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 32));
  ICairoContext cr = ICairoContext::Adopt(cairo_create(surface.get()));
  // The 32 x 32 square shrunk by min(side / 2, 3) on each side.
  AddRoundedRectangle(cr.get(), 3, 3, 26, 26, 5);
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  // Keeping the path lets the stroke outline the same rounded box. The 2-pixel line is centred on
  // that path, so it covers from 2 to 30 on each axis.
  cairo_fill_preserve(cr.get());
  cairo_set_line_width(cr.get(), 2);
  cairo_set_source_rgb(cr.get(), 0, 0, 0);
  cairo_stroke(cr.get());
  cairo_select_font_face(cr.get(), "Tahoma", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr.get(), 23);
  cairo_set_source_rgb(cr.get(), 0.2, 0.2, 0.2);
  // cairo_show_text starts at the current point, which is the left end of the baseline.
  cairo_move_to(cr.get(), 8, 24);
  const std::string text = std::to_string(digit);
  cairo_show_text(cr.get(), text.c_str());
  // Completes any pending drawing before the surface is handed out as a picture.
  cairo_surface_flush(surface.get());
  return surface;
}

// ---------------------------------------------------------------- name lists

const std::vector<std::string_view>& FlatIconBaseNames() {
  // The vector is built once, on the first call, and the same object is returned afterwards.
  static const std::vector<std::string_view> names(kFlatStockIconNames.begin(), kFlatStockIconNames.end());
  return names;
}

const std::array<std::string_view, 100>& ClassicIconNames() {
  return kClassicStockIconNames;
}

}  // namespace mv
