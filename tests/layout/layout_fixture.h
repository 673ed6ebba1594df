#pragma once
// Small maps for the layout tests. Sizes depend on the installed fonts, so expectations are
// worked out from the measured line box rather than written as numbers.
#include <gtest/gtest.h>

#include <string_view>

#include "layout/layout_services.h"
#include "layout/map_layouter.h"
#include "layout/topic_measurement.h"
#include "model/mind_map.h"

namespace mv::test {

struct LayoutTest : ::testing::Test {
  TMindMap map;

  static void SetUpTestSuite() { RegisterLayoutServices(); }

  TMindMapNode& Topic(std::string_view text, TMindMapNode* parent = nullptr, TFloatPoint at = {}) {
    TMindMapNode& t = map.CreateTopic(parent);
    t.SetText(text, TTextFormat::Plain);
    t.SetPosition(at);
    return t;
  }
  // The update step the viewer runs after each change.
  void Update() { UpdateDocumentLayout(map); }
};

inline bool RectContains(const TFloatRect& outer, const TFloatRect& inner, double e = 1e-9) {
  return inner.left >= outer.left - e && inner.top >= outer.top - e && inner.Right() <= outer.Right() + e &&
         inner.Bottom() <= outer.Bottom() + e;
}

inline bool RectsOverlap(const TFloatRect& a, const TFloatRect& b) {
  return a.left < b.Right() && b.left < a.Right() && a.top < b.Bottom() && b.top < a.Bottom();
}

inline TFloatPoint RectCenter(const TFloatRect& r) {
  return {r.left + r.width / 2, r.top + r.height / 2};
}

}  // namespace mv::test
