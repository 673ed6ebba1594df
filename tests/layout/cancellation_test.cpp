// An abandoned opening leaves the measuring and layout passes within a few hundred topics: with
// the thread's cancel flag set, every layouter's pass, the measuring of every topic, the relation
// paths and the branch hulls raise ELoadCancelled; with the flag clear they run as before.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "base/cancel_token.h"
#include "layout/map_hulls.h"
#include "layout/relation_paths.h"
#include "layout_fixture.h"

namespace mv::test {
namespace {

using CancellationTest = LayoutTest;

// A central theme in `mode` with 40 main branches of 25 topics each (1,041 topics).
TMindMapNode& MakeWideMap(LayoutTest& t, TLayoutMode mode) {
  TMindMapNode& root = t.Topic("Central theme");
  root.SetLayoutOptions(DefaultLayoutOptions(mode));
  for (int i = 0; i < 40; ++i) {
    TMindMapNode& branch = t.Topic("Branch " + std::to_string(i), &root, {i * 10.0, 0});
    for (int j = 0; j < 25; ++j) t.Topic("Topic " + std::to_string(j), &branch, {i * 10.0, j * 10.0});
  }
  return root;
}

TEST_F(CancellationTest, EveryLayoutModesPassStopsOnceTheFlagIsSet) {
  const TLayoutMode modes[] = {lmFree, lmStrictHorizontal, lmStrictVertical, lmList,
                               lmTopDown, lmHLinear,       lmRadial,         lmMatrix};
  for (const TLayoutMode mode : modes) {
    SCOPED_TRACE(static_cast<int>(mode));
    map.Clear();
    TMindMapNode& root = MakeWideMap(*this, mode);
    ASSERT_EQ(root.LayoutMode(), mode);
    Update();  // measured and laid out, outside any cancel scope
    const TFloatPoint laidOut = root.Children().back()->Children().back()->GetPosition();

    std::atomic<bool> cancel{false};
    const TCancelScope scope{TCancelToken(&cancel)};
    // Clear: the pass runs through and places every topic where it did before.
    EXPECT_NO_THROW(LayoutMap(map));
    EXPECT_EQ(root.Children().back()->Children().back()->GetPosition(), laidOut);
    cancel = true;
    EXPECT_THROW(LayoutMap(map), ELoadCancelled);
  }
}

TEST_F(CancellationTest, MeasuringStopsAndKeepsWhatItDidNotReach) {
  MakeWideMap(*this, lmFree);
  std::atomic<bool> cancel{true};
  {
    const TCancelScope scope{TCancelToken(&cancel)};
    EXPECT_THROW(RecalculateAll(map), ELoadCancelled);
    EXPECT_THROW(PrepareRelationPaths(map), ELoadCancelled);
    EXPECT_THROW(BuildHulls(map), ELoadCancelled);
  }
  // Stopped within one interval of checks; the rest waits in the queue for the next update.
  int measured = 0;
  for (const auto& topic : map.Topics()) measured += topic->ChangeFlags() == 0 ? 1 : 0;
  EXPECT_LT(measured, static_cast<int>(kCancelInterval));
  EXPECT_GE(map.MeasureQueue().size(), map.Topics().size() - kCancelInterval);
  // Outside the scope the flag means nothing: the update finishes the job.
  Update();
  for (const auto& topic : map.Topics()) EXPECT_EQ(topic->ChangeFlags(), 0);
  EXPECT_GT(map.Topics().back()->Size().x, 0);
}

TEST(CancelToken, ScopesNestAndNothingRaisesWithoutOne) {
  std::atomic<bool> set{true};
  std::atomic<bool> clear{false};
  EXPECT_NO_THROW(CheckCancelled());
  {
    const TCancelScope outer{TCancelToken(&set)};
    EXPECT_THROW(CheckCancelled(), ELoadCancelled);
    {
      const TCancelScope inner{TCancelToken(&clear)};
      EXPECT_NO_THROW(CheckCancelled());
    }
    EXPECT_THROW(CheckCancelled(), ELoadCancelled);
  }
  EXPECT_NO_THROW(CheckCancelled());
  EXPECT_FALSE(TCancelToken().Cancelled());
}

}  // namespace
}  // namespace mv::test
