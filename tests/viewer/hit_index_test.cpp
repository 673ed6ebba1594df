// The viewer's fast hit test against the plain walk, on documents of every kind of layout, at
// random points in and around the content.
#include <random>

#include "tests/viewer/viewer_test_support.h"
#include "viewer/viewer_hit_test.h"

namespace mv::test {
namespace {

std::string Describe(const TViewerHit& hit) {
  return std::to_string(static_cast<int>(hit.kind)) + "/" +
         std::to_string(reinterpret_cast<std::uintptr_t>(hit.element)) + "/" +
         std::to_string(reinterpret_cast<std::uintptr_t>(hit.topic)) + "/" + std::to_string(hit.zone);
}

// Compares the two at many points; answers how many points hit something.
int Compare(TMindMap& map, TViewerHitIndex& index, std::mt19937& random) {
  map.UpdateLayout();
  const TFloatRect b = ContentBounds(map, true);
  std::uniform_real_distribution<double> x(b.left - 50, b.Right() + 50);
  std::uniform_real_distribution<double> y(b.top - 50, b.Bottom() + 50);
  int hits = 0;
  for (int i = 0; i < 3000; ++i) {
    const TFloatPoint p{x(random), y(random)};
    const bool readOnly = (i % 2) == 0;
    const bool indicators = (i % 3) != 0;
    const TViewerHit plain = HitTestMap(map, p, readOnly, indicators);
    const TViewerHit fast = index.HitTest(map, p, readOnly, indicators);
    EXPECT_EQ(Describe(fast), Describe(plain)) << "at " << p.x << "," << p.y;
    if (plain.kind != THitKind::None) ++hits;
  }
  return hits;
}

TEST(ViewerHitIndex, AgreesWithThePlainWalk) {
  InitializeEngine();
  const std::pair<const char*, const char*> documents[] = {
      {"viewer", "viewer_basics.xml"},  {"gallery", "decorations.xml"},   {"gallery", "hulls_groups.xml"},
      {"gallery", "layout_mixed.xml"},  {"gallery", "layout_radial.xml"}, {"gallery", "lines.xml"},
      {"gallery", "layout_matrix.xml"},
  };
  std::mt19937 random(20261213);
  for (const auto& [folder, name] : documents) {
    SCOPED_TRACE(name);
    const std::filesystem::path path = std::filesystem::path(MV_TEST_DATA_DIR) / folder / name;
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    TMindMap map;
    map.LoadFromText(DecodeUtf8Text(ReadFileBytes(path)), path.string(), true, 0);
    TViewerHitIndex index;
    EXPECT_GT(Compare(map, index, random), 100);
    // After a change of the layout the index follows.
    map.Select(map.CentralThemes().front());
    map.FullCollapse();
    Compare(map, index, random);
    map.FullExpand();
    Compare(map, index, random);
  }
}

}  // namespace
}  // namespace mv::test
