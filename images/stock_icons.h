#pragma once
// The built-in icons topics can show: the flat set (resource pictures "ic8_48_..." and
// "ic8_96_..."), the classic set (32-pixel pictures under short names, plus ten drawn digit
// icons), and the list of stores asked in turn.
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "draw/cairo_objects.h"

namespace mv {

class TStockIconStore {
 public:
  TStockIconStore() = default;
  virtual ~TStockIconStore() = default;
  TStockIconStore(const TStockIconStore&) = delete;
  TStockIconStore& operator=(const TStockIconStore&) = delete;

  virtual int Count() const = 0;
  // The icon names the store offers, for icon pickers and the icon sheet.
  virtual std::vector<std::string> IconNames() const = 0;
  // The picture of the icon; none when the store has no icon of that name.
  virtual IImageSurface GetSurface(std::string_view name) = 0;
};

class TStockIconStores {
 public:
  // Appends the store unless it is already registered; stores are not owned.
  void RegisterStore(TStockIconStore& store);
  // The first picture the stores give, asked in registration order; none for an empty name.
  IImageSurface FindStockIcon(std::string_view name) const;
  const std::vector<TStockIconStore*>& Stores() const { return m_stores; }

 private:
  std::vector<TStockIconStore*> m_stores;
};

// The one list of stock icon stores: the flat store first, the classic store second.
TStockIconStores& StockIconStores();

// Flat icons: a name longer than six characters that starts with "ic8_" (exactly so) is looked up
// among the resource pictures as it stands; any other name, or one without a picture, gives none.
class TFlatStockIconStore final : public TStockIconStore {
 public:
  int Count() const override;
  std::vector<std::string> IconNames() const override;
  IImageSurface GetSurface(std::string_view name) override;
};

// Classic icons: the ten digit icons "white.0".."white.9" and 100 resource pictures, found by
// name without regard to case. All pictures are made when the store is.
class TV1StockIcons final : public TStockIconStore {
 public:
  TV1StockIcons();
  int Count() const override { return static_cast<int>(m_names.size()); }
  std::vector<std::string> IconNames() const override { return m_names; }
  IImageSurface GetSurface(std::string_view name) override;

 private:
  std::vector<std::string> m_names;
  std::vector<IImageSurface> m_surfaces;
  std::unordered_map<std::string, size_t> m_indexByLowerName;
};

TFlatStockIconStore& FlatStockIcons();
TV1StockIcons& ClassicStockIcons();

inline constexpr std::string_view kFlatIcon48Prefix = "ic8_48_";
inline constexpr std::string_view kFlatIcon96Prefix = "ic8_96_";
// The 186 base names of the flat set, each available as kFlatIcon48Prefix + name (48 x 48 px)
// and kFlatIcon96Prefix + name (96 x 96 px).
const std::vector<std::string_view>& FlatIconBaseNames();
// The 100 classic icon names, in list order.
const std::array<std::string_view, 100>& ClassicIconNames();
// The resource picture of a classic icon name ("ok" -> "tick_png", "cake" -> "cake_png").
std::string ClassicIconResourceName(std::string_view name);

// Draws the digit icon "white.<digit>" on a new 32 x 32 image surface.
IImageSurface DrawDigitIcon(int digit);

}  // namespace mv
