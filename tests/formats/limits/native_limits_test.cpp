// The native reader on the shapes strangers' documents take: deep nesting, huge values, broken
// text encodings, parent cycles and masses of references to nothing. Each document must open or
// fail with a clear message, and what opens must be a sound map.
#include <gtest/gtest.h>

#include <exception>
#include <string>

#include "formats/native/filer_factory.h"
#include "limits_test_support.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "model/mind_map_relation.h"

namespace mv {
namespace {

using test::NativeDocument;
using test::Repeat;

// Each test gets a freshly initialised engine and an empty map; Load reads as native format with
// raiseErrors set, so a failed load throws out of the test body.
class NativeLimits : public ::testing::Test {
 protected:
  void SetUp() override { InitializeEngine(); }
  void Load(const std::string& text) { map.LoadFromText(text, "", /*raiseErrors=*/true, ffNative); }
  TMindMap map;
};

TEST_F(NativeLimits, AMillionNestedElementsInsideATopicAreSkipped) {
  constexpr std::size_t kDepth = 1000000;
  // The million children elements sit inside topic 0 and hold no topics; the reader must skip them
  // and still read the later sibling topic as the child of "root".
  Load(NativeDocument("<topics><topic id=\"0\" text=\"root\">" + Repeat("<children>", kDepth) +
                      Repeat("</children>", kDepth) +
                      "</topic><topic id=\"1\" parent=\"0\" text=\"child\"/></topics>"));
  ASSERT_EQ(map.TopicCount(), 2);
  EXPECT_EQ(map.CentralThemes().front()->Children().front()->Text(), "child");
  test::ExpectSoundMap(map);
}

TEST_F(NativeLimits, AMillionUnclosedElementsFailWithTheParserMessage) {
  try {
    // The document ends after a million open topic elements, so the XML parser fails; the message
    // must be the parser's, not a crash or a stack overflow.
    Load(NativeDocument("<topics>" + Repeat("<topic>", 1000000)));
    FAIL() << "no error";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("does not match element end"), std::string::npos) << e.what();
  }
  // A failed load leaves nothing behind: the map is not marked loaded and holds no topics.
  EXPECT_FALSE(map.Loaded());
  EXPECT_EQ(map.TopicCount(), 0);
}

TEST_F(NativeLimits, AHugeTextAndNoteOpen) {
  // 16 MiB / 5 gives 3,355,443 repeats of "word ", so the value is 16,777,215 bytes plus "end";
  // the same string is used both as an attribute and as element content.
  const std::string text = Repeat("word ", test::kHugeValueBytes / 5) + "end";
  Load(NativeDocument("<topics><topic id=\"0\" text=\"" + text + "\"><note>" + text + "</note></topic></topics>"));
  ASSERT_EQ(map.TopicCount(), 1);
  const TMindMapNode& topic = *map.CentralThemes().front();
  EXPECT_EQ(topic.Text(), text);
  EXPECT_EQ(topic.Note(), text);
}

TEST_F(NativeLimits, SurrogateReferencesBecomeReplacementCharacters) {
  // What a UTF-16 writer left behind: halves of pairs on their own, as references.
  Load(
      NativeDocument("<topics><topic id=\"0\" text=\"a&#xD800;b&#xDFFF;c&#55296;&#xD83D;&#xDE00;\">"
                     "<note>&#xDC00;&#xD800;</note></topic></topics>"));
  ASSERT_EQ(map.TopicCount(), 1);
  const TMindMapNode& topic = *map.CentralThemes().front();
  // Each lone half (D800, DFFF and the decimal 55296, which equals 0xD800) becomes the three-byte
  // U+FFFD; only the D83D DE00 pair combines into one four-byte character.
  EXPECT_EQ(topic.Text(),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD"
            "c\xEF\xBF\xBD\xF0\x9F\x98\x80");
  // The note holds two halves in the wrong order, so only its validity is checked.
  EXPECT_TRUE(test::IsValidUtf8(topic.Note()));
  test::ExpectSoundMap(map);
}

TEST_F(NativeLimits, ParentCyclesOfEveryLengthBreakIntoTrees) {
  // One cycle through 200,000 topics, then 50,000 pairs that name each other, then topics that
  // name themselves.
  constexpr int kRing = 200000;
  constexpr int kPairs = 50000;
  constexpr int kSelf = 1000;
  std::string topics = "<topics>";
  // 40 bytes per topic element is an estimate that keeps the string from reallocating as it grows.
  topics.reserve(static_cast<std::size_t>(kRing + 2 * kPairs + kSelf) * 40);
  int id = 0;
  for (int i = 0; i < kRing; ++i, ++id)
    topics += "<topic id=\"" + std::to_string(id) + "\" parent=\"" + std::to_string((i + 1) % kRing) + "\"/>";
  for (int i = 0; i < kPairs; ++i, id += 2) {
    topics += "<topic id=\"" + std::to_string(id) + "\" parent=\"" + std::to_string(id + 1) + "\"/>";
    topics += "<topic id=\"" + std::to_string(id + 1) + "\" parent=\"" + std::to_string(id) + "\"/>";
  }
  for (int i = 0; i < kSelf; ++i, ++id)
    topics += "<topic id=\"" + std::to_string(id) + "\" parent=\"" + std::to_string(id) + "\"/>";
  Load(NativeDocument(topics + "</topics>"));
  // id ends at 200,000 + 100,000 + 1,000 = 301,000, which must equal the topic count.
  ASSERT_EQ(map.TopicCount(), id);
  // Each cycle is broken once, where its last link would have closed it.
  EXPECT_EQ(map.CentralThemes().size(), static_cast<std::size_t>(1 + kPairs + kSelf));
  // Broken once, the ring becomes a single chain of 200,000 topics, so the deepest topic sits at
  // depth 199,999.
  EXPECT_EQ(test::MaxDepth(map), kRing - 1);
  test::ExpectSoundMap(map);
}

TEST_F(NativeLimits, AMillionCrossLinksAndGroupMembersNamingMissingTopicsAreDropped) {
  constexpr int kLinks = 1000000;
  std::string relations = "<relations>";
  relations.reserve(static_cast<std::size_t>(kLinks) * 48);
  for (int i = 0; i < kLinks; ++i)
    relations += "<relation source=\"" + std::to_string(i % 2) + "\" target=\"" + std::to_string(1000 + i) + "\"/>";
  relations += "<relation source=\"0\" target=\"1\"/></relations>";
  std::string groups = "<node-groups><node-group><topics>";
  for (int i = 0; i < 100000; ++i) groups += "<topic id=\"" + std::to_string(5 + i) + "\"/>";
  // The 100,000 members with ids from 5 up name no topic; only the final member, id 1, exists.
  groups += "<topic id=\"1\"/></topics></node-group></node-groups>";
  Load(NativeDocument("<topics><topic id=\"0\" text=\"a\"/><topic id=\"1\" parent=\"0\" text=\"b\"/></topics>" +
                      relations + groups));
  ASSERT_EQ(map.TopicCount(), 2);
  ASSERT_EQ(map.CrossLinks().size(), 1u);
  // The one surviving link is the final 0 to 1 relation, so its target is the topic with text "b".
  EXPECT_EQ(map.CrossLinks().front()->Target()->Text(), "b");
  test::ExpectSoundMap(map);
}

}  // namespace
}  // namespace mv
