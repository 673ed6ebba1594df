/*
 * Derives each layout mode's default direction and branch order. It builds one table of default
 * options once, on first use, which every caller shares by reference.
 */
#include "model/layout_options.h"

#include <array>

namespace mv {

TLayoutDirection DefaultDirection(TLayoutMode mode) {
  // The mask keeps only the low seven bits, so lmFree with bit 7 set still maps to ldManual.
  switch (static_cast<TLayoutMode>(mode & 0x7F)) {
    case lmFree:
      return ldManual;
    case lmHLinear:
      return ldAlternatingCompact;
    case lmMatrix:
      return ldBottom;
    default:
      return ldAuto;
  }
}

TBranchOrder DefaultBranchOrder(TLayoutMode mode) {
  switch (mode) {
    case lmList:
    case lmTopDown:
    case lmHLinear:
    case lmMatrix:
      return boAuto;
    default:
      return boDefault;
  }
}

const TLayoutOptions& DefaultLayoutOptions(TLayoutMode mode) {
  static const auto defaults = [] {
    std::array<TLayoutOptions, 9> all{};
    for (size_t i = 0; i < all.size(); ++i) {
      const auto m = static_cast<TLayoutMode>(i);
      all[i] = TLayoutOptions{m, DefaultDirection(m), DefaultBranchOrder(m)};
    }
    return all;
  }();
  // A mode outside the nine table entries falls back to entry 0.
  return defaults[mode < defaults.size() ? mode : 0];
}

}  // namespace mv
