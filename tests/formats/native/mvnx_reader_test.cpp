// Reading native documents: versions and generators, id resolution, legacy forms, fallbacks and
// hostile input.
#include "formats/native/mvnx_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/exceptions.h"
#include "formats/native/filer_factory.h"
#include "xml/xml_errors.h"
#include "model/map_services.h"
#include "native_test_support.h"
#include "styles/elements/mind_map_style.h"
#include "styles/elements/node_group_style.h"
#include "styles/elements/node_style.h"
#include "styles/elements/relation_style.h"
#include "styles/elements/text_style.h"
#include "tests/support/service_override.h"

namespace mv {
namespace {

using test::Load;
using test::LoadFixture;
using test::NativeDocument;
using test::PreOrder;
using test::TopicAt;

// Newlines around the topics let fixtures and cases be pasted in without adjusting whitespace.
std::string Topics(std::string_view topics) {
  return "<topics>\n" + std::string(topics) + "\n</topics>";
}

// Each test starts from an initialised engine and an empty map.
class NativeReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { InitializeEngine(); }
  TMindMap map;
};

// ---------------------------------------------------------------- single topics

// One topic element and what the reader must make of it.
struct TopicCase {
  // Used as the SCOPED_TRACE label, so a failure names its case.
  const char* name;
  // Must begin exactly with <topic id="0", because the loop below inserts a parent attribute at
  // that fixed offset.
  const char* topic;
  // Runs on the loaded topic, which sits two levels down.
  std::function<void(const TMindMapNode&)> check;
};

TEST_F(NativeReaderTest, TopicAttributesAndTheirFallbacks) {
  const TopicCase cases[] = {
      {"progress above 100 is clamped", R"(<topic id="0" checkbox-mode="progress" progress="250"/>)",
       [](const TMindMapNode& t) {
         EXPECT_EQ(t.CheckboxMode(), cbmProgress);
         // A progress of 250 is clamped to the upper bound of 100.
         EXPECT_EQ(t.Progress(), 100);
       }},
      {"negative progress reads as 0", R"(<topic id="0" checkbox-mode="progress" progress="-5"/>)",
       [](const TMindMapNode& t) {
         EXPECT_EQ(t.CheckboxMode(), cbmProgress);
         // Negative progress is raised to the lower bound of 0.
         EXPECT_EQ(t.Progress(), 0);
       }},
      {"legacy check box, checked", R"(<topic id="0" checkbox="True" checked="True"/>)",
       [](const TMindMapNode& t) {
         EXPECT_EQ(t.CheckboxMode(), cbmCheckbox);
         // The legacy checkbox and checked pair converts to checkbox mode with progress 100.
         EXPECT_EQ(t.Progress(), 100);
       }},
      {"legacy check box ignored when a mode is given",
       R"(<topic id="0" checkbox-mode="bogus" checkbox="True" checked="True"/>)",
       [](const TMindMapNode& t) {
         // Once checkbox-mode is present, the legacy pair is not consulted, and the unknown mode
         // "bogus" falls back to none.
         EXPECT_EQ(t.CheckboxMode(), cbmNone);
         EXPECT_EQ(t.Progress(), 0);
       }},
      {"checked alone does nothing", R"(<topic id="0" checked="True"/>)",
       [](const TMindMapNode& t) { EXPECT_EQ(t.CheckboxMode(), cbmNone); }},
      {"progress without a mode is not taken", R"(<topic id="0" progress="70"/>)",
       [](const TMindMapNode& t) { EXPECT_EQ(t.Progress(), 0); }},
      {"embedded picture scale clamped to 15",
       R"(<topic id="0"><embedded-image name="pic" scale="40" clip="CIRCLE" link="http://x"/></topic>)",
       [](const TMindMapNode& t) {
         ASSERT_NE(t.EmbeddedImage(), nullptr);
         // 40 is clamped to 15; the clip shape is matched without regard to case.
         EXPECT_EQ(t.EmbeddedImage()->Scale(), 15);
         EXPECT_EQ(t.EmbeddedImage()->ClipShape(), clsCircle);
         EXPECT_EQ(t.EmbeddedImage()->Link(), "http://x");
       }},
      {"embedded picture keeps its default scale", R"(<topic id="0"><embedded-image name="pic" scale="x"/></topic>)",
       [](const TMindMapNode& t) {
         ASSERT_NE(t.EmbeddedImage(), nullptr);
         // A scale that is not a number leaves the image's default scale.
         EXPECT_EQ(t.EmbeddedImage()->Scale(), TEmbeddedImage::kDefaultScale);
       }},
      {"legacy fill and stroke copies become own colors", R"(<topic id="0" colorinfo="-1">
           <fillcolor r="255" g="0" b="0"/><strokecolor r="0" g="0" b="255"/></topic>)",
       [](const TMindMapNode& t) {
         // With colorinfo -1 and no palette attribute, the fillcolor and strokecolor children
         // become the topic's own colors, and the palette index stays 0.
         EXPECT_EQ(t.Style().AssignedValues(), nsvFillColor | nsvStrokeColor);
         EXPECT_EQ(t.Style().FillColor(), RGBColor(255, 0, 0));
         EXPECT_EQ(t.Style().StrokeColor(), RGBColor(0, 0, 255));
         EXPECT_EQ(t.PaletteIndex, 0);
       }},
      {"legacy colors ignored next to a style child", R"(<topic id="0" colorinfo="-1">
           <style><textcolor r="1" g="2" b="3"/></style><fillcolor r="255" g="0" b="0"/></topic>)",
       [](const TMindMapNode& t) {
         // A style child takes precedence, so the fillcolor child is ignored and only the text
         // color is assigned.
         EXPECT_EQ(t.Style().AssignedValues(), nsvTextColor);
         EXPECT_EQ(t.Style().TextColor(), RGBColor(1, 2, 3));
       }},
      {"legacy colors ignored without colorinfo -1", R"(<topic id="0" palette="3" colorinfo="-1">
           <fillcolor r="255" g="0" b="0"/></topic>)",
       [](const TMindMapNode& t) {
         // A palette attribute wins over the legacy colors even with colorinfo -1: nothing is
         // assigned and index 3 is kept.
         EXPECT_EQ(t.Style().AssignedValues(), 0u);
         EXPECT_EQ(t.PaletteIndex, 3);
       }},
      {"colorinfo stands in for a missing palette", R"(<topic id="0" colorinfo="4"/>)",
       [](const TMindMapNode& t) { EXPECT_EQ(t.PaletteIndex, 4); }},
      {"negative palette becomes 0", R"(<topic id="0" palette="-7"/>)",
       [](const TMindMapNode& t) { EXPECT_EQ(t.PaletteIndex, 0); }},
      {"unreadable numbers take defaults", R"(<topic id="0" x="abc" y="1e400" palette="z"/>)",
       [](const TMindMapNode& t) {
         // "abc" is not a number and 1e400 overflows a double, so both coordinates read as 0.
         EXPECT_EQ(t.GetPosition(), (TFloatPoint{0, 0}));
         EXPECT_EQ(t.PaletteIndex, 0);
       }},
      {"invalid date is absent", R"(<topic id="0" date="31-02-2026"/>)",
       [](const TMindMapNode& t) { EXPECT_FALSE(t.HasDate()); }},
      {"layout child with fallbacks", R"(<topic id="0"><layout mode="MATRIX" direction="sideways"/></topic>)",
       [](const TMindMapNode& t) {
         ASSERT_TRUE(t.LayoutOptions().has_value());
         // The mode is matched without regard to case; the unknown direction makes the whole
         // option set fall back to the matrix defaults.
         EXPECT_EQ(*t.LayoutOptions(), DefaultLayoutOptions(lmMatrix));
       }},
      {"link forms: the first non-empty key wins",
       R"(<topic id="0"><link diagramref="" urllink="https://a" cloudmapref="x"/></topic>)",
       [](const TMindMapNode& t) {
         ASSERT_NE(t.Link(), nullptr);
         // The empty diagramref is skipped, so urllink is the first non-empty key and cloudmapref
         // is ignored.
         EXPECT_EQ(t.Link()->Kind(), dlkWeb);
         EXPECT_EQ(t.Link()->Target(), "https://a");
       }},
      {"cloud paths are normalised",
       R"(<topic id="0"><link cloudmapref="dir\map.mvnx" native="n" element="e"/></topic>)",
       [](const TMindMapNode& t) {
         ASSERT_NE(t.Link(), nullptr);
         EXPECT_EQ(t.Link()->Kind(), dlkCloudMap);
         // Backslashes become slashes and a leading slash is added.
         EXPECT_EQ(t.Link()->Target(), "/dir/map.mvnx");
         EXPECT_EQ(t.Link()->Native(), "n");
         EXPECT_EQ(t.Link()->Element(), "e");
       }},
      {"legacy diagramref only without a link child",
       R"(<topic id="0" diagramref="old.mvnx"><link phone-contact="+1" thumbnail="face"/></topic>)",
       [](const TMindMapNode& t) {
         // With a link child present, the diagramref attribute is ignored and the phone-contact
         // key decides the kind.
         ASSERT_NE(t.Link(), nullptr);
         EXPECT_EQ(t.Link()->Kind(), dlkPhoneContact);
         EXPECT_EQ(t.Link()->Thumbnail(), "face");
       }},
      {"hull only when visible", R"(<topic id="0"><hull visible="False"><fillcolor r="1" g="1" b="1"/></hull></topic>)",
       [](const TMindMapNode& t) { EXPECT_FALSE(t.Hull().has_value()); }},
      {"custom icon with scale", R"(<topic id="0" icon="#face" icon-scale="0.5"/>)",
       [](const TMindMapNode& t) {
         // The leading "#" marks a custom icon; the stored image name drops it.
         ASSERT_NE(t.Icon(), nullptr);
         EXPECT_FALSE(t.Icon()->IsStock());
         EXPECT_EQ(t.Icon()->ImageName(), "face");
         EXPECT_EQ(t.Icon()->Scale(), 0.5);
       }},
      {"attached elements and their defaults", R"(<topic id="0"><children>
           <text><note textfmt="plain">
free
</note></text><image name="p" position-locked="True" clip="square"/></children>
           <images><image name="legacy copy ignored"/></images></topic>)",
       [](const TMindMapNode& t) {
         // Only the children element is read; the legacy images element is ignored when children
         // are present, so there are two attached elements.
         ASSERT_EQ(t.AttachedCount(), 2);
         const auto& text = dynamic_cast<const TMindMapText&>(t.AttachedElements(0));
         EXPECT_EQ(text.Text(), "free");
         EXPECT_EQ(text.TextFormat(), TTextFormat::Plain);
         // A text without its own offset gets the default of (0, -50); the image gets scale 1.0.
         EXPECT_EQ(text.Offset(), (TFloatPoint{0, -50}));
         const auto& image = dynamic_cast<const TMindMapImage&>(t.AttachedElements(1));
         EXPECT_EQ(image.Name(), "p");
         EXPECT_TRUE(image.PositionLocked());
         EXPECT_EQ(image.ClipShape(), clsSquare);
         EXPECT_EQ(image.Scale(), 1.0);
       }},
      {"note format defaults to plain", "<topic id=\"0\"><note>\n  line one\n</note></topic>",
       [](const TMindMapNode& t) {
         // A note without textfmt reads as plain, and the surrounding newlines and spaces are
         // trimmed.
         EXPECT_EQ(t.Note(), "line one");
         EXPECT_EQ(t.NoteFormat(), TTextFormat::Plain);
       }},
      {"text is entity-decoded a second time", R"(<topic id="0" text="a &amp;lt; b"/>)",
       [](const TMindMapNode& t) { EXPECT_EQ(t.Text(), "a < b"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Two levels down, where applying the style sheet leaves the palette index alone.
    std::string topic = c.topic;
    // The prefix is 13 characters long, so the result is <topic id="0" parent="91" followed by the
    // case's own attributes.
    topic.insert(std::string_view("<topic id=\"0\"").size(), " parent=\"91\"");
    TMindMap m;
    Load(m, NativeDocument(Topics(R"(<topic id="90"/><topic id="91" parent="90"/>)" + topic)));
    ASSERT_EQ(m.TopicCount(), 3);
    // Topic 90 is the central theme at level 0 and 91 sits at level 1, so the tested topic is the
    // third created, at level 2.
    ASSERT_EQ(m.Topics()[2]->Level(), 2);
    c.check(*m.Topics()[2]);
  }
}

// ---------------------------------------------------------------- versions and generators

TEST_F(NativeReaderTest, VersionOneDocumentsKeepTextsAndReadLegacyForms) {
  LoadFixture(map, "version1_legacy.xml");
  // The fixture declares version 1, which switches off the text unescape and turns on the legacy
  // forms checked below.
  EXPECT_EQ(map.DocumentInfo().VersionRead, 1);
  const auto topics = PreOrder(map);
  // PreOrder yields the topics in tree order, so each index below refers to one fixture topic.
  ASSERT_EQ(topics.size(), 9u);
  const TMindMapNode& root = *topics[0];
  EXPECT_EQ(root.Text(), "Kept \\N as typed");           // no text unescape before version 2
  EXPECT_EQ(root.GetPosition(), (TFloatPoint{30, 10}));  // the named generator does not count
  EXPECT_EQ(topics[1]->CheckboxMode(), cbmCheckbox);
  EXPECT_EQ(topics[1]->Progress(), 100);
  EXPECT_EQ(topics[2]->CheckboxMode(), cbmCheckbox);
  EXPECT_EQ(topics[2]->Progress(), 0);
  // The legacy layout attributes give list mode, top direction and right-to-left order.
  EXPECT_EQ(*topics[3]->LayoutOptions(), (TLayoutOptions{lmList, ldTop, boRightToLeft}));
  EXPECT_FALSE(topics[4]->LayoutOptions().has_value());
  ASSERT_NE(topics[5]->Link(), nullptr);
  EXPECT_EQ(topics[5]->Link()->Kind(), dlkMap);
  EXPECT_EQ(topics[5]->Link()->Target(), "other.mvnx");
  EXPECT_EQ(topics[6]->Style().FillColor(), RGBColor(255, 0, 0));
  EXPECT_EQ(topics[6]->Style().StrokeColor(), RGBColor(0, 0, 255));
  ASSERT_EQ(topics[7]->AttachedCount(), 2);
  // A version 1 image with both a full name and a thumbnail keeps both and gets an empty link.
  const auto& legacy = dynamic_cast<const TMindMapImage&>(topics[7]->AttachedElements(0));
  EXPECT_EQ(legacy.Name(), "full-1");
  EXPECT_EQ(legacy.Thumbnail(), "thumb-1");
  EXPECT_EQ(legacy.Link(), "");
  EXPECT_EQ(legacy.Offset(), (TFloatPoint{4, 5}));
  const auto& plain = dynamic_cast<const TMindMapImage&>(topics[7]->AttachedElements(1));
  EXPECT_EQ(plain.Name(), "plain");
  EXPECT_EQ(plain.Thumbnail(), "small");
  // This image keeps its link next to the thumbnail.
  EXPECT_EQ(plain.Link(), "images://ignored-because-thumbnail");
  EXPECT_EQ(*topics[8]->LayoutOptions(), DefaultLayoutOptions(lmTopDown));
  // Version 1 counts as written by this program: its scroll state is taken.
  EXPECT_TRUE(map.ScrollState().Valid);
  EXPECT_EQ(map.ScrollState().Zoom, 150);
  EXPECT_EQ(map.ScrollState().X, 13);
  EXPECT_EQ(map.ScrollState().Y, -3);
}

TEST_F(NativeReaderTest, OlderGeneratorCoordinatesAreScaled) {
  LoadFixture(map, "osx_scaled.xml");
  const TMindMapNode& root = TopicAt(map, 0);
  // The older generator's coordinates are multiplied by 4/3; the fixture values are chosen so the
  // results are whole numbers.
  EXPECT_EQ(root.GetPosition(), (TFloatPoint{40, -20}));
  EXPECT_EQ(TopicAt(map, 1).GetPosition(), (TFloatPoint{80, 0}));
  ASSERT_EQ(root.AttachedCount(), 2);
  EXPECT_EQ(root.AttachedElements(0).Offset(), (TFloatPoint{4, 8}));
  EXPECT_DOUBLE_EQ(root.AttachedElements(1).Offset().x, -12);
  // The default text offset of (0, -50) is scaled too, so its y becomes -50 × 4/3, about -66.67.
  EXPECT_DOUBLE_EQ(root.AttachedElements(1).Offset().y, -50 * 4.0 / 3.0);
  ASSERT_EQ(map.CrossLinks().size(), 1u);
  EXPECT_EQ(map.CrossLinks()[0]->CustomPoint(), (TFloatPoint{30, 30}));  // control points are not scaled
  EXPECT_FALSE(map.ScrollState().Valid);  // only this program's own scroll state is taken
  EXPECT_EQ(map.ScrollState().Zoom, 100);

  // A coordinate that scaling would carry past the largest number counts as 0.
  Load(map, NativeDocument(R"(<topics><topic id="0" x="1.5e308" y="-30"/></topics>)",
                           R"(generator="MapvaneOSX" doc-version="3")"));
  // 1.5e308 × 4/3 = 2e308, which exceeds the largest double, so x becomes 0, while y = -30 × 4/3 =
  // -40.
  EXPECT_EQ(TopicAt(map, 0).GetPosition(), (TFloatPoint{0, -40}));
}

TEST_F(NativeReaderTest, TabletDocumentsNeedNoDoctypeAndTheirScrollStateIsIgnored) {
  // The fixture has no DOCTYPE and still loads, because of its generator.
  LoadFixture(map, "touch_without_doctype.xml");
  EXPECT_TRUE(map.Loaded());
  EXPECT_EQ(map.TopicCount(), 1);
  EXPECT_FALSE(map.ScrollState().Valid);
  EXPECT_EQ(map.ScrollState().Zoom, 100);
}

TEST_F(NativeReaderTest, ScrollStateOfThisProgramNeedsBothCoordinates) {
  // zoom 80 is kept, but without y the position is not marked valid.
  Load(map, NativeDocument(R"(<meta><scrollstate zoom="80" x="5"/></meta>)" + Topics("")));
  EXPECT_EQ(map.ScrollState().Zoom, 80);
  EXPECT_FALSE(map.ScrollState().Valid);
  Load(map, NativeDocument(R"(<meta><scrollstate x="5.5" y="-7"/></meta>)" + Topics("")));
  // Without a zoom attribute, zoom falls back to 100; 5.5 rounds to the even neighbour 6.
  EXPECT_EQ(map.ScrollState().Zoom, 100);
  EXPECT_TRUE(map.ScrollState().Valid);
  EXPECT_EQ(map.ScrollState().X, 6);  // halves round to even
  EXPECT_EQ(map.ScrollState().Y, -7);
}

// ---------------------------------------------------------------- acceptance

TEST_F(NativeReaderTest, DocumentsThatAreNotNativeAbortSilently) {
  // Each text lacks something a native document must have, so the load aborts with EAbort rather
  // than a parse error.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"text without elements", "just some words"},
      {"comment only", "<?xml version=\"1.0\"?><!-- nothing -->"},
      {"other root", "<!DOCTYPE mapvane-mindmaps><other><mindmap/></other>"},
      {"no mindmap child", "<!DOCTYPE mapvane-mindmaps><mapvane-mindmaps doc-version=\"3\"><meta/></mapvane-mindmaps>"},
      {"this program's documents need the DOCTYPE",
       NativeDocument(Topics("<topic id=\"0\"/>"), R"(generator="MapvaneWin32" doc-version="3")", false)},
      {"unknown generators need it too", NativeDocument(Topics("<topic id=\"0\"/>"), R"(doc-version="3")", false)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TMindMap m;
    EXPECT_THROW(Load(m, c.text), EAbort);
    // After an abort, nothing is half-loaded: the map has no topics, no selection and no loaded
    // flag.
    EXPECT_FALSE(m.Loaded());
    EXPECT_EQ(m.TopicCount(), 0);
    EXPECT_TRUE(m.Selection().empty());
  }
  // The same texts from the Android edition load.
  TMindMap android;
  // With the Android generator, the same document that aborts above loads.
  Load(android, NativeDocument(Topics("<topic id=\"0\"/>"), R"(generator="MapvaneAndroid" doc-version="3")", false));
  EXPECT_EQ(android.TopicCount(), 1);
}

TEST_F(NativeReaderTest, FailedLoadsLeaveAnEmptyMapAndReportOnlyRealErrors) {
  Load(map, NativeDocument(Topics("<topic id=\"0\" text=\"before\"/>")));
  ASSERT_TRUE(map.Loaded());

  std::vector<std::string> reported;
  {
    // For this block, reportError collects messages instead of showing them; raiseErrors false
    // sends errors there instead of throwing.
    const test::TServiceOverride report(MapServices().reportError,
                                        {[&](const std::exception& e) { reported.push_back(e.what()); }});
    // The earlier loaded document is cleared before the failed read, so the map ends empty.
    map.LoadFromText("<a>", "broken.xml", /*raiseErrors=*/false, ffNative);
    EXPECT_FALSE(map.Loaded());
    EXPECT_EQ(map.TopicCount(), 0);
    // Text with no elements aborts silently, which adds no report.
    map.LoadFromText("no elements", "words.xml", false, ffNative);
  }

  ASSERT_EQ(reported.size(), 1u);  // the silent abort shows nothing
  EXPECT_EQ(reported[0], "Error Unexpected end of document in line 1 col 4");
  // With raiseErrors true, the same parse error is thrown as EOWXMLException instead of being
  // reported.
  EXPECT_THROW(map.LoadFromText("<a>", "", true, ffNative), EOWXMLException);
  EXPECT_FALSE(map.Loaded());
  // After the failure, no loading state and no update bracket are left open.
  EXPECT_EQ(map.LoadingState(), lsNone);
  EXPECT_EQ(map.UpdateDepth(), 0);
}

TEST_F(NativeReaderTest, DocumentIdentityIsTheSourceNameOrTheGuidRead) {
  const std::string text = NativeDocument("<meta><guid guid=\"ABC123\"/></meta>" + Topics(""));
  map.LoadFromText(text, "maps/a.mvnx", true, ffNative);
  // A source name wins as the identity; the GUID read is still stored.
  EXPECT_EQ(map.DocumentInfo().Identity, "maps/a.mvnx");
  EXPECT_EQ(map.DocumentInfo().GuidRead, "ABC123");
  map.LoadFromText(text, "", true, ffNative);
  // Without a source name, the GUID read becomes the identity.
  EXPECT_EQ(map.DocumentInfo().Identity, "ABC123");
  // A GUID that could not be part of a file name is replaced by a new one.
  map.LoadFromText(NativeDocument("<meta><guid guid=\"a/b\"/></meta>" + Topics("")), "", true, ffNative);
  // "a/b" holds a slash, so a fresh 32-character GUID replaces it.
  EXPECT_EQ(map.DocumentInfo().GuidRead.size(), 32u);
  EXPECT_NE(map.DocumentInfo().GuidRead, "a/b");
}

// ---------------------------------------------------------------- ids

TEST_F(NativeReaderTest, IdsResolveByTheFirstTopicCreatedAndParentsMayComeLater) {
  LoadFixture(map, "id_resolution.xml");
  const auto topics = PreOrder(map);
  ASSERT_EQ(topics.size(), 6u);
  std::vector<std::string> texts;
  for (const auto* t : topics) texts.push_back(t->Text());
  EXPECT_EQ(texts,
            (std::vector<std::string>{"root", "child declared before its parent", "first with id three",
                                      "under the first three", "second with id three", "parent seven does not exist"}));
  const TMindMapNode& root = *topics[0];
  // The child declared before its parent is still attached to root, in file order ahead of the
  // first id-3 topic.
  EXPECT_EQ(root.Children(), (std::vector<TMindMapNode*>{topics[1], topics[2]}));
  EXPECT_EQ(topics[3]->Parent(), topics[2]);  // "3" is the first topic with that id
  // The second topic with id 3 and the topic whose parent 7 does not exist both become central
  // themes.
  EXPECT_EQ(map.CentralThemes(), (std::vector<TMindMapNode*>{topics[0], topics[4], topics[5]}));

  // The relation to a missing topic is dropped, the one from a topic to itself deleted.
  ASSERT_EQ(map.CrossLinks().size(), 1u);
  EXPECT_EQ(map.CrossLinks()[0]->Source(), topics[1]);
  EXPECT_EQ(map.CrossLinks()[0]->Target(), topics[2]);

  // No group for members that all fail to resolve; duplicates and missing ids are dropped.
  ASSERT_EQ(map.Groups().size(), 1u);
  // Members keep their order after the drops: topic 3's child first, then the early child.
  EXPECT_EQ(map.Groups()[0]->Members(), (std::vector<TMindMapNode*>{topics[3], topics[1]}));

  // "main-centraltheme" names a child: the first central theme stays the main one.
  EXPECT_EQ(map.MainCentralTheme(), topics[0]);
  EXPECT_EQ(map.Title(), "root");
  // The stored selection's GUID is gone: the topic id finds the element.
  ASSERT_EQ(map.Selection().size(), 1u);
  EXPECT_EQ(map.FocusedElement(), topics[2]);
}

TEST_F(NativeReaderTest, LoopingParentChainsAreBrokenIntoCentralThemes) {
  // The fixture holds a two-topic loop, a self-parent, a three-topic loop with a topic hanging on
  // it, and an ordinary tree.
  LoadFixture(map, "parent_loops.xml");
  const auto topics = PreOrder(map);
  ASSERT_EQ(topics.size(), 9u);
  std::vector<std::string> roots;
  for (const auto* c : map.CentralThemes()) roots.push_back(c->Text());
  // Each loop breaks where its last link would have closed it.
  EXPECT_EQ(roots,
            (std::vector<std::string>{"two (parent one)", "its own parent", "six (parent five)", "an ordinary root"}));
  auto byText = [&](const std::string& text) -> const TMindMapNode* {
    for (const auto* t : topics)
      if (t->Text() == text) return t;
    return nullptr;
  };
  EXPECT_EQ(byText("one (parent two)")->Parent(), byText("two (parent one)"));
  EXPECT_EQ(byText("four (parent six)")->Parent(), byText("six (parent five)"));
  EXPECT_EQ(byText("five (parent four)")->Parent(), byText("four (parent six)"));
  EXPECT_EQ(byText("seven hangs on the loop")->Parent(), byText("four (parent six)"));
  EXPECT_EQ(byText("an ordinary child")->Parent(), byText("an ordinary root"));
  // Breaking the loops leaves every topic reachable and visible.
  for (const auto* t : topics) EXPECT_TRUE(t->Visible()) << t->Text();
}

TEST_F(NativeReaderTest, VeryDeepAndLongDocumentsReadWithoutRecursion) {
  // 100,000 nested topics, each the child of the one before; then the same ids in reverse file
  // order (every parent after its child). Neither may recurse or rescan.
  constexpr int kCount = 100000;
  // Both file orders build the same chain; the reversed order puts each parent after its child, so
  // resolution must wait until all topics are read.
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "parents after children" : "parents first");
    std::string topics;
    // 48 bytes per line is an estimate that avoids repeated reallocation.
    topics.reserve(kCount * 48);
    for (int k = 0; k < kCount; ++k) {
      const int i = reversed ? kCount - 1 - k : k;
      // Topic 0 names parent -1, which does not exist, so it alone becomes the central theme.
      topics += "<topic id=\"" + std::to_string(i) + "\" parent=\"" + std::to_string(i - 1) + "\" text=\"t" +
                std::to_string(i) + "\"/>\n";
    }
    TMindMap m;
    Load(m, NativeDocument(Topics(topics)));
    ASSERT_EQ(m.TopicCount(), kCount);
    ASSERT_EQ(m.CentralThemes().size(), 1u);
    const TMindMapNode* t = m.CentralThemes().front();
    int depth = 0;
    // The walk is a loop, not recursion, and checks that the chain never branches.
    while (t->HasChildren()) {
      ASSERT_EQ(t->ChildCount(), 1);
      t = t->Children().front();
      ++depth;
    }
    // 100,000 topics in one chain give depth 99,999, and the last topic is "t99999".
    EXPECT_EQ(depth, kCount - 1);
    EXPECT_EQ(t->Text(), "t" + std::to_string(kCount - 1));
    EXPECT_TRUE(t->Visible());
  }
}

// ---------------------------------------------------------------- meta

TEST_F(NativeReaderTest, TitleCountsOnlyWhenCustomized) {
  // Without customized set, the stored title is ignored and the title comes from the root topic.
  Load(map, NativeDocument(R"(<meta><title text="Stored title"/></meta>)" + Topics(R"(<topic id="0" text="Root"/>)")));
  EXPECT_EQ(map.CustomTitle(), "");
  EXPECT_EQ(map.Title(), "Root");
  Load(map, NativeDocument(R"(<meta><title text="  My\Nmap " customized="True"/></meta>)" +
                           Topics(R"(<topic id="0" text="Root"/>)")));
  EXPECT_EQ(map.CustomTitle(), "My\\Nmap");  // taken without the text escape, trimmed
  // A custom title equal to the automatic one is still custom while loading.
  Load(map, NativeDocument(R"(<meta><title text="Root" customized="1"/></meta>)" +
                           Topics(R"(<topic id="0" text="Root"/>)")));
  // A custom title equal to the root's text is still kept as custom.
  EXPECT_EQ(map.CustomTitle(), "Root");
}

TEST_F(NativeReaderTest, MapSettingsAndOverrides) {
  Load(map, NativeDocument(R"(<meta>
<style key="SYSTEM.GRAY-SCALE">
  <mindmap natural-paths="True" background-pattern="nil"><backgroundcolor r="1" g="2" b="3"/></mindmap>
  <topics borderwidth="3"><font bold="True"/></topics>
  <relations><hierarchical-relations line-style="penDouble"/></relations>
  <texts callout="line"><font italic="True"/></texts>
</style>
<auto-numbering style="BELOW"/>
<auto-roll-up enabled="True"/>
</meta>)" + Topics(R"(<topic id="0"/>)")));
  // The key is stored in lower case.
  EXPECT_EQ(map.StyleSheetKey(), "system.gray-scale");
  EXPECT_EQ(map.AutoNumbering, anBelow);
  EXPECT_TRUE(map.AutoRollUp);
  const TMindMapStyle& s = map.Style();
  // natural-paths gives the baseline connection style; background-pattern "nil" is assigned with
  // no pattern.
  EXPECT_EQ(s.AssignedValues(), msvConnectionStyle | msvBackgroundColor | msvBackgroundPattern);
  EXPECT_EQ(s.GetConnectionStyle(), cnsBaseline);
  EXPECT_EQ(s.GetBackgroundColor(), RGBColor(1, 2, 3));
  EXPECT_EQ(s.GetBackgroundPattern(), nullptr);
  // The font children under topics and texts are not kept at map level, so only the border width
  // and callout remain.
  EXPECT_EQ(s.NodeStyle().AssignedValues(), nsvBorderWidth);  // fonts are dropped at map level
  EXPECT_EQ(s.NodeStyle().BorderWidth(), 3);
  EXPECT_EQ(s.RelationStyle().AssignedValues(), rsvLineStyle);
  EXPECT_EQ(s.TextStyle().AssignedValues(), tsvCallout);

  // Unknown keys fall back to the default sheet; absent settings to their defaults.
  Load(map, NativeDocument(R"(<meta><style key="no.such.sheet"/><auto-numbering style="sideways"/></meta>)" +
                           Topics(R"(<topic id="0"/>)")));
  // The unknown key falls back to the default sheet; "sideways" is not a numbering style, so
  // numbering is disabled.
  EXPECT_EQ(map.StyleSheetKey(), "system.bright-palette");
  EXPECT_EQ(map.AutoNumbering, anDisabled);
  EXPECT_FALSE(map.AutoRollUp);
  EXPECT_EQ(map.Style().AssignedValues(), 0);
}

TEST_F(NativeReaderTest, DocumentStyleSheetTakesPrecedenceOverTheKey) {
  Load(map, NativeDocument(R"(<meta><style key="system.gray-scale"/></meta>)" + Topics(R"(<topic id="0"/>)") + R"(
<stylesheet><general description="Test sheet from a document"><bkgnd-color r="10" g="20" b="30"/></general>
<palette><item><fill-color r="255" g="255" b="255"/></item></palette></stylesheet>)"));
  // The document's own sheet replaces the system key, and its description becomes the key.
  EXPECT_EQ(map.StyleSheetKey(), "Test sheet from a document");
  EXPECT_EQ(map.SheetStyle().GetBackgroundColor(), RGBColor(10, 20, 30));
  // A sheet without a key cannot be named by documents: the key decides.
  TMindMap other;
  Load(other, NativeDocument(R"(<meta><style key="system.gray-scale"/></meta>)" + Topics(R"(<topic id="0"/>)") +
                             "<stylesheet><general/></stylesheet>"));
  // The sheet without a description is ignored, so the meta key applies.
  EXPECT_EQ(other.StyleSheetKey(), "system.gray-scale");
  // And a document without any key gets the default sheet, not that one.
  Load(other, NativeDocument(Topics(R"(<topic id="0"/>)")));
  // Reloading without any key clears the earlier choice; the default sheet applies.
  EXPECT_EQ(other.StyleSheetKey(), "system.bright-palette");
}

TEST_F(NativeReaderTest, SelectionIsRestoredByGuidOrByIds) {
  // GUIDs: T0 is root's attached text, G1 topic 1, R1 topic 1's parent relation and X1 the cross
  // link from 1 to 2; root's image is its child at index 1.
  const std::string topics =
      Topics(R"(
<topic id="0" text="root"><children><text guid="T0"/><image name="i"/></children></topic>
<topic id="1" parent="0" guid="G1"><parent-relation guid="R1"><children><text/></children></parent-relation></topic>
<topic id="2" parent="0"/>)") +
      R"(<relations><relation source="1" target="2" guid="X1"><children><text/></children></relation></relations>)";
  const struct {
    const char* selection;
    std::function<const TMindMapElement*(const TMindMap&)> expected;
  } cases[] = {
      {R"(type="node" guid="G1" id="0")", [](const TMindMap& m) { return &TopicAt(m, 1); }},
      {R"(type="text" guid="T0")", [](const TMindMap& m) { return &TopicAt(m, 0).AttachedElements(0); }},
      {R"(type="crosslink" guid="X1")", [](const TMindMap& m) { return m.CrossLinks()[0].get(); }},
      {R"(type="image" container-type="node" child-index="1" id="0")",
       [](const TMindMap& m) { return &TopicAt(m, 0).AttachedElements(1); }},
      {R"(type="image" container-type="node" image="1" id="0")",
       [](const TMindMap& m) { return &TopicAt(m, 0).AttachedElements(1); }},
      {R"(type="image" container-type="node" child-index="9" id="0")",
       [](const TMindMap& m) { return &TopicAt(m, 0); }},
      {R"(type="text" container-type="crosslink" child-index="0" source="1" id="2")",
       [](const TMindMap& m) { return &m.CrossLinks()[0]->AttachedElements(0); }},
      {R"(type="text" container-type="parent-relation" child-index="0" id="1")",
       [](const TMindMap& m) { return &TopicAt(m, 1).ParentRelation().AttachedElements(0); }},
      {R"(type="crosslink" source="1" id="2")", [](const TMindMap& m) { return m.CrossLinks()[0].get(); }},
      {R"(type="crosslink" source="2" id="1")", [](const TMindMap& m) { return &TopicAt(m, 1); }},
      {R"(type="parent-relation" id="2")", [](const TMindMap& m) { return &TopicAt(m, 2).ParentRelation(); }},
      {R"(type="node" id="77")", [](const TMindMap& m) { return &TopicAt(m, 0); }},  // nothing found: the main topic
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selection);
    TMindMap m;
    Load(m, NativeDocument("<meta><selection " + std::string(c.selection) + "/></meta>" + topics));
    ASSERT_EQ(m.Selection().size(), 1u);
    // Every case restores exactly one element, which becomes the focused element.
    EXPECT_EQ(m.FocusedElement(), c.expected(m));
    // Restoring the selection also sets the element's own selected flag.
    EXPECT_TRUE(m.FocusedElement()->Selected());
  }
}

TEST_F(NativeReaderTest, HiddenCentralThemesAreShownAndCollapsedBranchesHidden) {
  // Topic 0 is a central theme marked both hidden and collapsed; topic 2 is marked hidden under
  // it.
  Load(map, NativeDocument(Topics(R"(
<topic id="0" hidden="True" collapsed="True"/>
<topic id="1" parent="0"/>
<topic id="2" parent="1" hidden="True"/>)")));
  const auto topics = PreOrder(map);
  // A central theme cannot stay hidden: the flag is cleared, and the topic is visible.
  EXPECT_FALSE(topics[0]->Hidden());
  EXPECT_TRUE(topics[0]->Visible());
  EXPECT_TRUE(topics[0]->Collapsed());
  // The collapsed root hides its branch, so topic 1 is invisible while its own flag stays unset.
  EXPECT_FALSE(topics[1]->Visible());
  EXPECT_TRUE(topics[2]->Hidden());
  EXPECT_FALSE(topics[2]->Visible());
  // The end of reading clears the loading state.
  EXPECT_FALSE(topics[0]->Loading());
}

TEST_F(NativeReaderTest, OneNotificationAfterReading) {
  // Counts the notifications it receives; all other callbacks do nothing.
  struct Editor final : IMindMapEditor {
    int elements = 0;
    int selection = 0;
    int title = 0;
    void ShowMap() override {}
    void ElementsChanged() override { ++elements; }
    void SelectionChanged() override { ++selection; }
    void TitleChanged() override { ++title; }
    void StyleSheetChanged() override {}
    void ScrollStateChanged() override {}
    void ToolsChanged() override {}
    void EnsureSelectionVisible() override {}
    void EndInPlaceOperation() override {}
  } editor;
  map.AttachEditor(&editor);
  Load(map, NativeDocument(Topics(R"(<topic id="0"/><topic id="1" parent="0"/>)")));
  // Detaching before the editor goes out of scope keeps the map, which lives longer, from holding
  // a dangling pointer.
  map.AttachEditor(nullptr);
  // Reading two topics still gives one notification of each kind, so the whole load reaches the
  // editor as one change.
  EXPECT_EQ(editor.elements, 1);
  EXPECT_EQ(editor.selection, 1);
  EXPECT_EQ(editor.title, 1);
}

}  // namespace
}  // namespace mv
