#pragma once
// The stock icon that stands for a FreeMind or Freeplane built-in icon.
#include <span>
#include <string_view>

namespace mv {

struct TForeignIcon {
  std::string_view foreign;  // the BUILTIN name of the icon element
  std::string_view stock;    // the stock icon name a topic takes
};

// The whole table, in the order docs/freemind-icons.md lists it.
std::span<const TForeignIcon> FreeMindIconTable();

// The stock icon for a BUILTIN name (compared without regard to case); empty when none is close.
std::string_view StockIconOfFreeMindIcon(std::string_view builtin);

}  // namespace mv
