// Writing native documents and selection parcels, and reading them back.
#include "formats/native/mvnx_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/exceptions.h"
#include "formats/native/filer_factory.h"
#include "formats/native/mvnx_reader.h"
#include "native_test_support.h"
#include "styles/elements/mind_map_style.h"
#include "styles/elements/node_group_style.h"
#include "styles/elements/node_style.h"
#include "styles/elements/relation_style.h"
#include "styles/elements/text_style.h"

namespace mv {
namespace {

using test::Differences;
using test::Load;
using test::NativeDocument;
using test::PreOrder;
using test::TopicAt;

// Splits text into lines at each CR LF pair and drops the terminators. A tail with no CR LF after
// it is kept with "<no CR LF>" appended, so any comparison against an exact line fails when a line
// lacks its terminator. For example, "a\r\nb" gives {"a", "b<no CR LF>"}, "a\r\n" gives {"a"}, and
// empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start) + "<no CR LF>");
      break;
    }
    // The piece between start and the pair found, without the two terminator bytes; start then
    // moves past both bytes.
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Fixture for the whole-document writer tests; the engine is initialised before each test, ahead
// of any map being loaded or written.
class NativeWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { InitializeEngine(); }

  // Written, read back into `copy`; the text written is returned.
  std::string RoundTrip(TMindMap& source, TMindMap& copy) {
    // The text is returned so that tests can search it for exact attributes and compare it with a
    // second write of the copy.
    const std::string text = SaveToText(source);
    Load(copy, text);
    return text;
  }
};

// Pins the header lines byte for byte, then checks that every line is non-empty and unindented and
// that the children of mindmap and meta come in a fixed order.
TEST_F(NativeWriterTest, WritesTheSkeleton) {
  TMindMap map;
  Load(map, NativeDocument(R"(<topics><topic id="0" text="Root"/><topic id="1" parent="0" text="Child"/></topics>)"));
  const auto lines = Lines(SaveToText(map));
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], R"(<?xml version="1.0" encoding="UTF-8"?>)");
  EXPECT_EQ(lines[1], "<!DOCTYPE mapvane-mindmaps>");
  EXPECT_EQ(lines[2], R"(<mapvane-mindmaps generator="MapvaneWin32" gen-version="0.1.0" doc-version="3">)");
  EXPECT_EQ(lines[3], "<mindmap>");
  EXPECT_EQ(lines[4], "<meta>");
  // Lines marks an unterminated tail, so this also requires the document to end with CR LF.
  EXPECT_EQ(lines.back(), "</mapvane-mindmaps>");
  for (const auto& line : lines) {
    EXPECT_FALSE(line.empty());
    EXPECT_NE(line.front(), '\t') << "no indentation";
  }
  // The children of mindmap and meta in their written order.
  std::vector<std::string> heads;
  // Reduces each line to its tag head: the text up to the first space or '>', with a trailing '/'
  // removed. For example, `<topic id="1" ...` gives "<topic", "</meta>" gives "</meta" and
  // "<topics/>" gives "<topics".
  for (const auto& line : lines) {
    std::string head = line.substr(0, line.find_first_of(" >"));
    if (!head.empty() && head.back() == '/') head.pop_back();
    heads.push_back(head);
  }
  // Position of the first line with that head. A head that never appears maps to heads.size(),
  // which lies past every real line.
  auto indexOf = [&](const std::string& head) { return std::find(heads.begin(), heads.end(), head) - heads.begin(); };
  const std::vector<std::string> order = {"<meta",        "<guid",      "<title",
                                          "<images",      "<style",     "<auto-numbering",
                                          "<scrollstate", "<selection", "<main-centraltheme",
                                          "</meta",       "<topics",    "<topic",
                                          "</topics",     "<relations"};
  // Only neighbours are compared; because the order is transitive, this is enough for the whole
  // list.
  for (std::size_t i = 1; i < order.size(); ++i)
    EXPECT_LT(indexOf(order[i - 1]), indexOf(order[i])) << order[i - 1] << " before " << order[i];
  // The child's attributes in their order (the palette index comes from the style sheet).
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      R"(<topic id="1" parent="0" x="0.00" y="0.00" palette="2" colorinfo="2" text="Child"/>)"),
            lines.end());
}

// The writer numbers topics by their pre-order position. Each parent attribute is the index of the
// parent in that same order, or -1 for a topic with no parent.
TEST_F(NativeWriterTest, TopicIdsArePreOrderPositions) {
  TMindMap map;
  Load(map, test::ReadFixture("id_resolution.xml"));
  TMvnxMindMapWriter writer(map);
  const std::string text = writer.Write();
  const auto written = writer.WrittenTopics();
  EXPECT_EQ(written, PreOrder(map));
  for (std::size_t i = 0; i < written.size(); ++i) {
    // Finds the parent's index within the written list, so the expected parent id comes from the
    // writer's own numbering and not from the ids in the fixture.
    const std::string parent =
        written[i]->Parent()
            ? std::to_string(std::find(written.begin(), written.end(), written[i]->Parent()) - written.begin())
            : "-1";
    EXPECT_NE(text.find("<topic id=\"" + std::to_string(i) + "\" parent=\"" + parent + "\""), std::string::npos) << i;
  }
}

// Reads the bundled showcase map, writes it and reads it back. Differences reports each property
// that changed, one failure per difference.
TEST_F(NativeWriterTest, ShowcaseSurvivesWriteAndRead) {
  TMindMap original;
  InitializeEngine();
  original.LoadFromText(test::ReadFixture("../../../resources/examples/showcase.xml"), "", true, ffNative);
  ASSERT_GT(original.TopicCount(), 15);
  TMindMap copy;
  const std::string first = RoundTrip(original, copy);
  for (const auto& d : Differences(original, copy)) ADD_FAILURE() << d;
  // Writing the copy gives the same text again.
  EXPECT_EQ(SaveToText(copy), first);
}

// Sets at least one value for each stored property on topics, pictures, free texts, relations, a
// cross link, a group and the map itself. The test then requires a lossless round trip and checks
// the legacy attributes in the text.
TEST_F(NativeWriterTest, EveryStoredPropertySurvivesWriteAndRead) {
  // Built in code rather than read, so that nothing depends on the reader agreeing with itself.
  TMindMap map;
  InitializeEngine();
  map.NewMap("Root", "", true);
  TMindMapNode& root = *map.CentralThemes().front();
  root.SetText("Line one\rC:\\path and &lt;tag&gt; & more", TTextFormat::Plain);
  root.SetGuid("root-guid");
  root.SetNote("A note\rwith two lines", TTextFormat::Rich);
  root.EnsureLink().Set(dlkCloudMap, "maps/next.mvnx", "native-id", "elem", "mark");
  root.SetHull(TNodeHullStyle{RGBColor(200, 210, 220)});
  root.SetLayoutOptions({lmRadial, ldEqualAngles, boCompact});
  root.SetPosition({12.25, -7.5});
  TMindMapNode& a = map.CreateTopic(&root);
  a.SetText("a", TTextFormat::Markdown);
  a.SetCheckboxMode(cbmProgress);
  a.SetProgress(35);
  a.SetDate(*DateFromText("29-02-2024"));
  a.SetIcon("#custom");
  a.Icon()->SetScale(0.75);
  a.SetEmbeddedImage("embedded");
  a.EmbeddedImage()->SetScale(3.5);
  a.EmbeddedImage()->SetClipShape(clsHalfRound);
  a.EmbeddedImage()->SetLink("https://pic");
  a.EmbeddedImage()->SetSource(TPictureSource{istDrawing, "src", "scribble data"});
  a.SetVoiceMemo("memo.m4a");
  a.SetOutlineCollapsed(true);
  // An explicit palette index; in the written text this appears as palette="5" next to
  // colorinfo="-1".
  a.PaletteIndex = 5;
  a.Style().SetFillColor(clNone);
  a.Style().SetFont(1.5f, fsBold | fsUnderline);
  a.Style().SetMinWidth(80);
  a.Style().SetStrokeStyle(ssDashM);
  a.ParentRelation().Style().SetLineStyle(penDashedDouble);
  a.ParentRelation().SetCustomPoint({1, 2});
  a.ParentRelation().AddText("on the line", TTextFormat::Markdown);
  TMindMapNode& b = map.CreateTopic(&root);
  b.SetText("b", TTextFormat::Markdown);
  b.EnsureLink().Set(dlkPhoneContact, "+49 1", {}, {}, {}, "face");
  b.SetHidden(true);
  TMindMapImage& image = b.AddImage("full", "thumb");
  image.SetOffset({3, 4});
  image.SetScale(0.5);
  image.SetPositionLocked(true);
  image.SetClipShape(clsEllipse);
  image.SetLink("https://image");
  image.SetGuid("img-guid");
  TMindMapText& free = b.AddText("free\rtext", TTextFormat::Plain);
  free.SetNested(true);
  free.Style().SetCallout(csTapered);
  free.Style().SetTextColor(RGBColor(9, 8, 7));
  TMindMapNode& c = map.CreateTopic(&b);
  c.SetText("c", TTextFormat::Markdown);
  c.SetCheckboxMode(cbmRollUpProgress);
  // Collapse states are set after the children exist: b has child c, and root has children a and
  // b.
  root.SetCollapsed(false);
  b.SetCollapsed(true);
  TMindMapNode& second = map.AddCentralTheme("Second");
  TCrossLink& link = map.AddCrossLink(&c, &second);
  link.SetAsHierarchy(true);
  link.Style().SetTargetArrow(asFilledDiamond);
  link.Style().SetLineWidth(2.5f);
  link.SetCustomPoint({-5, 6});
  link.AddImage("on-link");
  link.SetGuid("link-guid");
  TNodeGroup& group = map.AddGroup();
  group.AddMember(&c);
  group.AddMember(&a);
  group.Style().SetBorderStyle(gbsCloud);
  group.Style().SetPadding(12);
  group.Style().SetStrokeStyle(ssDashL);
  group.SetGuid("group-guid");
  map.SetCustomTitle("Custom \\ title");
  map.SetMainCentralTheme(&second);
  map.AutoNumbering = anInside;
  map.AutoRollUp = true;
  map.ScrollState() = TScrollState{125, 40, -60, true};
  map.Style().SetNoteIndicatorColor(RGBColor(1, 2, 3));
  map.Style().SetConnectionStyle(cnsLeftRight);
  map.Style().CrossLinkStyle().SetPathStyle(psOrtho);
  map.Style().TextStyle().SetAlignment(saRight);
  // The selected free text is stored in the meta selection element, so the selection is part of
  // the round trip.
  map.Select(&free);
  // Palette indexes as the sheet hands them out, so that reading gives the same ones.
  map.SetStyleSheetByKey("system.bright-palette");
  // A value made only of hex digits, which passes IsUsableDocumentGuid.
  map.DocumentInfo().Identity = "0123456789ABCDEF0123456789ABCDEF";
  // A document that is read is laid out (nested free texts get their places below the text), so
  // the one it is compared with is laid out as well.
  map.UpdateLayout();

  TMindMap copy;
  // The written text is kept for the attribute searches below and for the second-write comparison
  // at the end.
  const std::string text = RoundTrip(map, copy);
  for (const auto& d : Differences(map, copy)) ADD_FAILURE() << d;
  // The scroll state is checked field by field as well, because Valid and the offsets round-trip
  // only when the writer emits them.
  EXPECT_EQ(copy.ScrollState().Zoom, 125);
  EXPECT_TRUE(copy.ScrollState().Valid);
  EXPECT_EQ(copy.ScrollState().X, 40);
  EXPECT_EQ(copy.ScrollState().Y, -60);
  EXPECT_EQ(TopicAt(copy, 0).Text(), "Line one\rC:\\path and &lt;tag&gt; & more");
  // The legacy copies older readers rely on.
  EXPECT_NE(text.find(R"(checkbox-mode="progress" progress="35" checkbox="True")"), std::string::npos);
  EXPECT_NE(text.find(R"(<images>)"), std::string::npos);
  EXPECT_NE(text.find(R"(palette="5" colorinfo="-1")"), std::string::npos);
  EXPECT_NE(text.find(R"(text="Line one\NC:\\path and &amp;amp;lt;tag&amp;amp;gt; &amp; more")"), std::string::npos);
  EXPECT_NE(text.find(R"(date="29-02-2024")"), std::string::npos);
  // Writing the copy again must give the same text, so nothing changes on a second pass.
  EXPECT_EQ(SaveToText(copy), text);
}

// A sheet that is not built in is carried inside the document: its description becomes the map's
// style sheet key, and it must be written back as a stylesheet element.
TEST_F(NativeWriterTest, CustomStyleSheetIsWrittenWithTheDocument) {
  TMindMap map;
  Load(map, NativeDocument(R"(<meta><style key="x"/></meta><topics><topic id="0"/></topics>
<stylesheet><general description="Sheet carried along"><bkgnd-color r="1" g="2" b="3"/></general>
<palette><item><fill-color r="200" g="100" b="50"/></item></palette></stylesheet>)"));
  ASSERT_EQ(map.StyleSheetKey(), "Sheet carried along");
  const std::string text = SaveToText(map);
  EXPECT_NE(text.find("<stylesheet>"), std::string::npos);
  EXPECT_NE(text.find(R"(description="Sheet carried along")"), std::string::npos);
  TMindMap copy;
  Load(copy, text);
  EXPECT_EQ(copy.StyleSheetKey(), "Sheet carried along");
  // Built-in sheets are named by key only.
  Load(map, NativeDocument(R"(<meta><style key="system.chart"/></meta><topics><topic id="0"/></topics>)"));
  EXPECT_EQ(SaveToText(map).find("<stylesheet"), std::string::npos);
}

// The guid given in meta must be written back unchanged.
TEST_F(NativeWriterTest, MetaGuidIsTheDocumentIdentity) {
  TMindMap map;
  map.LoadFromText(NativeDocument(R"(<meta><guid guid="1234ABCD"/></meta><topics/>)"), "", true, ffNative);
  EXPECT_NE(SaveToText(map).find(R"(<guid guid="1234ABCD"/>)"), std::string::npos);
}

// ---------------------------------------------------------------- selection parcels

class SelectionParcelTest : public NativeWriterTest {
 protected:
  // Source map: Root(0) has Branch(1) and Other(3); Branch holds a free text with a note, a
  // picture and Leaf(2) with a custom icon; Other holds Other leaf(4). Leaf has cross links to
  // Other leaf and to Root, and a group contains Leaf and Root.
  void SetUp() override {
    NativeWriterTest::SetUp();
    Load(source, NativeDocument(R"(<topics>
<topic id="0" text="Root"/>
<topic id="1" parent="0" text="Branch" guid="B"><children><text><note>
note on branch
</note></text><image name="pic"/></children></topic>
<topic id="2" parent="1" text="Leaf" icon="#custom-icon"/>
<topic id="3" parent="0" text="Other"/>
<topic id="4" parent="3" text="Other leaf"/>
</topics>
<relations><relation source="2" target="4"/><relation source="2" target="0"/></relations>
<node-groups><node-group><topics><topic id="2"/><topic id="0"/></topics></node-group></node-groups>)"));
  }
  TMindMap source;
};

// Selects Other, then Branch, then Leaf. Leaf is dropped as a root because Branch is selected.
TEST_F(SelectionParcelTest, TopicsTravelWithBranchesRelationsAndGroups) {
  source.Select(&TopicAt(source, 3));
  source.ToggleSelect(&TopicAt(source, 1), false);
  source.ToggleSelect(&TopicAt(source, 2), false);  // inside a selected branch: not a root of its own
  TMvnxMindMapWriter writer(source);
  const TSelectionClip clip = writer.WriteSelection();
  EXPECT_EQ(clip.styleSheetKey, source.StyleSheetKey());
  EXPECT_EQ(clip.plainText, "Other");
  // The parcel lists the image names it refers to: Leaf's icon without its '#', then Branch's
  // picture.
  EXPECT_EQ(clip.imageNames, (std::vector<std::string>{"custom-icon", "pic"}));
  // Roots in child order under their common parent, each followed by its branch.
  std::vector<std::string> written;
  for (const auto* t : writer.WrittenTopics()) written.push_back(t->Text());
  // Branch comes before Other even though Other was selected first, because roots follow child
  // order under their common parent.
  EXPECT_EQ(written, (std::vector<std::string>{"Branch", "Leaf", "Other", "Other leaf"}));
  // With the written order Branch 0, Leaf 1, Other 2, Other leaf 3, the anchor id 2 names Other,
  // the topic that was selected first.
  EXPECT_NE(clip.xml.find(R"(<selection type="node" id="2">)"), std::string::npos);
  EXPECT_NE(clip.xml.find(R"(original-level="1")"), std::string::npos);
  EXPECT_NE(clip.xml.find(R"(original-level="2")"), std::string::npos);

  // Pasted under a topic of another map.
  TMindMap target;
  Load(target,
       NativeDocument(R"(<topics><topic id="0" text="Target root"/><topic id="1" parent="0" text="Here"/></topics>)"));
  target.Select(&TopicAt(target, 1));
  // The third constructor argument is true here and in every other reader made for pasting in
  // these tests. ReadSelection(false) pastes the roots as children of the selected topic.
  TMvnxMindMapReader reader(target, clip.xml, true);
  reader.ReadSelection(false);
  const TMindMapNode& here = TopicAt(target, 1);
  ASSERT_EQ(here.ChildCount(), 2);
  EXPECT_EQ(here.Children()[0]->Text(), "Branch");
  EXPECT_EQ(here.Children()[1]->Text(), "Other");
  EXPECT_EQ(here.Children()[0]->Guid(), "");  // GUIDs are not taken from parcels
  EXPECT_EQ(here.Children()[0]->AttachedCount(), 2);
  // The link from Leaf to Root is dropped because Root is not in the parcel. For the same reason,
  // the group keeps only Leaf as a member.
  ASSERT_EQ(target.CrossLinks().size(), 1u);  // the link to the root that stayed behind is not copied
  EXPECT_EQ(target.CrossLinks()[0]->Source()->Text(), "Leaf");
  EXPECT_EQ(target.CrossLinks()[0]->Target()->Text(), "Other leaf");
  ASSERT_EQ(target.Groups().size(), 1u);
  EXPECT_EQ(target.Groups()[0]->Members().size(), 1u);
  EXPECT_EQ(reader.ImageNames(), (std::vector<std::string>{"custom-icon", "pic"}));
  // Both pasted roots end up selected, and the first one is focused.
  ASSERT_EQ(target.Selection().size(), 2u);
  EXPECT_EQ(target.FocusedElement(), here.Children()[0]);
  // Pasting must leave no topic marked as loading and must return the map's loading state to
  // lsNone.
  for (const auto* t : PreOrder(target)) EXPECT_FALSE(t->Loading());
  EXPECT_EQ(target.LoadingState(), lsNone);
}

// ReadSelection(true) pastes the parcel as a new central theme. The expected place is computed
// from the bounds as laid out before the paste: 50 to the right of the rightmost right edge, and
// centred between the highest top and the lowest bottom.
TEST_F(SelectionParcelTest, NewCentralThemesGoRightOfTheMap) {
  source.Select(&TopicAt(source, 3));
  const TSelectionClip clip = TMvnxMindMapWriter(source).WriteSelection();
  TMindMap target;
  Load(target,
       NativeDocument(R"(<topics><topic id="0" x="0" y="0"/><topic id="1" parent="0" x="300" y="100"/></topics>)"));
  // The map as it was laid out when it was read (topics measured in their fonts).
  const TFloatRect first = TopicAt(target, 0).GetBounds();
  const TFloatRect second = TopicAt(target, 1).GetBounds();
  const double right = std::max(first.Right(), second.Right());
  // The vertical middle of the union of both topic boxes.
  const double middle = (std::min(first.top, second.top) + std::max(first.Bottom(), second.Bottom())) / 2;
  TMvnxMindMapReader(target, clip.xml, true).ReadSelection(true);
  ASSERT_EQ(target.CentralThemes().size(), 2u);
  const TMindMapNode& pasted = *target.CentralThemes()[1];
  EXPECT_EQ(pasted.Text(), "Other");
  // The pasted branch starts 50 to the right of the map and is centred on the same height.
  const TFloatRect box = pasted.GetBounds();
  EXPECT_DOUBLE_EQ(box.left, right + 50);
  EXPECT_DOUBLE_EQ(box.top + box.height / 2, middle);
}

// Copies attached elements of Branch: element 0 is the free text and element 1 is the picture. The
// plain text of each parcel is the note text or the picture name.
TEST_F(SelectionParcelTest, PicturesAndFreeTextsArePastedOntoTheSelectedTopic) {
  TMindMapNode& branch = TopicAt(source, 1);
  source.Select(&branch.AttachedElements(0));
  const TSelectionClip texts = TMvnxMindMapWriter(source).WriteSelection();
  EXPECT_EQ(texts.plainText, "note on branch");
  // A parcel of free texts holds no topics, so no topic id anchors it.
  EXPECT_NE(texts.xml.find(R"(<selection type="text" container-type="node" child-index="0" image="0">)"),
            std::string::npos);
  source.Select(&branch.AttachedElements(1));
  const TSelectionClip images = TMvnxMindMapWriter(source).WriteSelection();
  EXPECT_EQ(images.plainText, "pic");

  TMindMap target;
  Load(target, NativeDocument(R"(<topics><topic id="0"/></topics>)"));
  target.Select(nullptr);
  // A parcel of pictures needs a selected topic to attach to, so pasting with nothing selected
  // throws.
  EXPECT_THROW(TMvnxMindMapReader(target, images.xml, true).ReadSelection(false), EOWToolsException);
  target.Select(&TopicAt(target, 0));
  // Pictures are pasted first and texts second, so they are attached in that order, and the last
  // pasted element is focused.
  TMvnxMindMapReader(target, images.xml, true).ReadSelection(false);
  TMvnxMindMapReader(target, texts.xml, true).ReadSelection(false);
  const TMindMapNode& root = TopicAt(target, 0);
  ASSERT_EQ(root.AttachedCount(), 2);
  EXPECT_EQ(dynamic_cast<const TMindMapImage&>(root.AttachedElements(0)).Name(), "pic");
  EXPECT_EQ(dynamic_cast<const TMindMapText&>(root.AttachedElements(1)).Text(), "note on branch");
  EXPECT_EQ(target.FocusedElement(), &root.AttachedElements(1));
}

// A selected cross link cannot be copied. The inner try checks the exception message and rethrows,
// so EXPECT_THROW still sees the exception type.
TEST_F(SelectionParcelTest, OnlyTopicsPicturesAndTextsCanBeCopied) {
  source.Select(source.CrossLinks()[0].get());
  EXPECT_THROW(
      {
        try {
          TMvnxMindMapWriter(source).WriteSelection();
        } catch (const EOWToolsException& e) {
          EXPECT_STREQ(e.what(), "Selected element cannot be copied");
          throw;
        }
      },
      EOWToolsException);
  source.Select(nullptr);
  // An empty selection cannot be copied either and throws the same exception type.
  EXPECT_THROW(TMvnxMindMapWriter(source).WriteSelection(), EOWToolsException);
}

TEST_F(SelectionParcelTest, PastingNeedsATargetAndAParcel) {
  source.Select(&TopicAt(source, 1));
  const std::string xml = TMvnxMindMapWriter(source).WriteSelection().xml;
  TMindMap target;
  Load(target, NativeDocument(R"(<topics><topic id="0"/></topics>)"));
  target.Select(nullptr);
  // A topic parcel pasted without a selected topic must fail with this exact message.
  try {
    TMvnxMindMapReader(target, xml, true).ReadSelection(false);
    ADD_FAILURE() << "pasting without a target must fail";
  } catch (const EOWToolsException& e) {
    EXPECT_STREQ(e.what(), "No topic selected to paste to.");
  }
  // The failed paste must leave the target's single topic as the only one.
  EXPECT_EQ(target.TopicCount(), 1);
  // A document without a selection element is refused with EAbort, even when it is pasted as a new
  // central theme.
  EXPECT_THROW(TMvnxMindMapReader(target, NativeDocument("<topics/>"), true).ReadSelection(true), EAbort);
}

}  // namespace
}  // namespace mv
