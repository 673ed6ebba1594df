/*
 * Checks TMemorySettingsStore. A value written with one type reads back with that type and as
 * text, but not as a mismatched type. DeleteKey drops a key together with every key below it.
 * ReadBool accepts several spellings of true and false.
 */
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
  // The bool is kept as the text True, which is why an integer read of it answers nothing.
  EXPECT_EQ(store.ReadString("NodeStyles/Topic", "Bold"), "True");
  EXPECT_FALSE(store.ReadInteger("NodeStyles/Topic", "Bold").has_value());
  EXPECT_TRUE(store.KeyExists("NodeStyles"));

  store.DeleteKey("NodeStyles");
  EXPECT_FALSE(store.KeyExists("NodeStyles"));
  EXPECT_FALSE(store.ReadString("NodeStyles/Topic", "Size").has_value());
  // A key that merely shares the prefix survives.
  EXPECT_EQ(store.ReadString("NodeStylesOther", "Name"), "x");
}

TEST(MemorySettingsStore, BooleansReadInEveryStoredForm) {
  TMemorySettingsStore store;
  const std::pair<const char*, std::optional<bool>> cases[] = {
      {"True", true}, {"yes", true}, {"JA", true}, {"t", true},    {"-1", true},  {"1", true},  {"False", false},
      {"no", false},  {"Nee", false}, {"f", false}, {"0", false}, {"maybe", std::nullopt}, {"", std::nullopt}};
  for (const auto& [text, expected] : cases) {
    // Every case overwrites the same value, so each read sees only the latest text.
    store.WriteString("k", "v", text);
    EXPECT_EQ(store.ReadBool("k", "v"), expected) << text;
  }
}

}  // namespace mv
