/*
 * Checks that TObserverList copes with changes made while ForEach walks it. A party removed during
 * a walk is skipped, and one added during a walk waits for the next walk. An exception thrown from
 * a party still leaves the list with its removals done. Each Party appends its name to a shared
 * vector and may run a callback, which is how every test edits the list from inside the walk.
 */
#include "base/observer_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace mv::test {
namespace {

struct Party {
  std::string name;
  std::vector<std::string>* heard;
  std::function<void()> onTold;
  void Tell() {
    heard->push_back(name);
    if (onTold) onTold();
  }
};

TEST(ObserverList, APartyThatLeavesDuringAWalkIsNotToldAndTheHoleCloses) {
  std::vector<std::string> heard;
  TObserverList<Party> list;
  Party a{"a", &heard, {}};
  // b lives on the heap so the callback can free it in the middle of the walk.
  auto b = std::make_unique<Party>(Party{"b", &heard, {}});
  Party c{"c", &heard, {}};
  list.Add(&a);
  list.Add(b.get());
  list.Add(&c);
  // a closes b (a viewer closing another one) and leaves itself.
  a.onTold = [&] {
    list.Remove(b.get());
    b.reset();
    list.Remove(&a);
  };
  list.ForEach([](Party& p) { p.Tell(); });
  // c is still told after a removes both b and itself, so the walk carries on past two removed
  // entries.
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "c"}));
  // Only c remains once the walk has ended, so both removals made during it took effect.
  EXPECT_EQ(list.Count(), 1u);
  heard.clear();
  list.ForEach([](Party& p) { p.Tell(); });
  EXPECT_EQ(heard, std::vector<std::string>{"c"});
}

TEST(ObserverList, APartyThatJoinsDuringAWalkIsToldFromTheNextWalkOn) {
  std::vector<std::string> heard;
  TObserverList<Party> list;
  Party late{"late", &heard, {}};
  Party a{"a", &heard, {}};
  a.onTold = [&] {
    // The Count check adds late only on the first walk; on the second walk Count is already 2.
    if (list.Count() == 1) list.Add(&late);
  };
  list.Add(&a);
  list.ForEach([](Party& p) { p.Tell(); });
  // late joined during this walk, so it is not told until the next one.
  EXPECT_EQ(heard, std::vector<std::string>{"a"});
  list.ForEach([](Party& p) { p.Tell(); });
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "a", "late"}));
}

TEST(ObserverList, AnExceptionFromAPartyEndsTheWalkAndClosesItsHoles) {
  std::vector<std::string> heard;
  TObserverList<Party> list;
  Party a{"a", &heard, {}};
  Party b{"b", &heard, {}};
  list.Add(&a);
  list.Add(&b);
  a.onTold = [&] {
    list.Remove(&a);
    throw std::runtime_error("failed");
  };
  EXPECT_THROW(list.ForEach([](Party& p) { p.Tell(); }), std::runtime_error);
  heard.clear();
  list.Remove(&b);  // outside a walk: at once
  // Count reaching 0 shows that a's removal inside the aborted walk was still carried out.
  EXPECT_EQ(list.Count(), 0u);
  list.ForEach([](Party& p) { p.Tell(); });
  EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace mv::test
