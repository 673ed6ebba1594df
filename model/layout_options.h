#pragma once
// A topic's layout settings: mode, direction and branch order.
#include "model/model_enums.h"

namespace mv {

struct TLayoutOptions {
  TLayoutMode mode = lmParent;
  TLayoutDirection direction = ldAuto;
  TBranchOrder flow = boDefault;

  friend bool operator==(const TLayoutOptions&, const TLayoutOptions&) = default;

  // A mode above "free" arranges the whole branch by a fixed scheme.
  bool IsNested() const { return mode > lmFree; }
};

// The direction a mode starts with. Only the low seven bits of the mode count.
TLayoutDirection DefaultDirection(TLayoutMode mode);
TBranchOrder DefaultBranchOrder(TLayoutMode mode);
// The shared default options of a mode (the mode with its default direction and order).
const TLayoutOptions& DefaultLayoutOptions(TLayoutMode mode);

}  // namespace mv
