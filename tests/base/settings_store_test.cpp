#include "base/settings_store.h"

#include <gtest/gtest.h>

namespace mv {

TEST(MemorySettingsStore, TypedValuesRoundTripAndDeleteKeyRemovesSubkeys) {
  TMemorySettingsStore store;
  store.WriteInteger("NodeStyles/Topic", "Size", 12);
  store.WriteBool("NodeStyles/Topic", "Bold", true);
  store.WriteString("NodeStylesOther", "Name", "x");
  EXPECT_EQ(store.ReadInteger("NodeStyles/Topic", "Size"), 12);
  EXPECT_EQ(store.ReadBool("NodeStyles/Topic", "Bold"), true);
  EXPECT_EQ(store.ReadString("NodeStyles/Topic", "Bold"), "True");
  EXPECT_FALSE(store.ReadInteger("NodeStyles/Topic", "Bold").has_value());
  EXPECT_TRUE(store.KeyExists("NodeStyles"));

  store.DeleteKey("NodeStyles");
  EXPECT_FALSE(store.KeyExists("NodeStyles"));
  EXPECT_FALSE(store.ReadString("NodeStyles/Topic", "Size").has_value());
  // A key that merely shares the prefix survives.
  EXPECT_EQ(store.ReadString("NodeStylesOther", "Name"), "x");
}

}  // namespace mv
