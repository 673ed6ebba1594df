#pragma once
// What a map style needs to know of a background pattern. The pattern catalogue derives its
// entries (stock and custom patterns) from this class.
#include <string_view>

#include "base/types.h"

namespace mv {

class TBackgroundPattern {
 public:
  TBackgroundPattern(const TBackgroundPattern&) = delete;
  TBackgroundPattern& operator=(const TBackgroundPattern&) = delete;
  virtual ~TBackgroundPattern() = default;

  // The key by which documents and color schemes refer to the pattern.
  virtual std::string_view Name() const = 0;
  // The one color that stands for the pattern wherever a single background color is needed.
  virtual TColor Color() const = 0;
  // True for a pattern made from a document's own picture.
  virtual bool IsCustom() const { return false; }

 protected:
  TBackgroundPattern() = default;
};

}  // namespace mv
