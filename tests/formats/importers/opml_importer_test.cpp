/*
 * Tests the OPML importer, which turns outline elements into topics. A head title becomes the
 * central theme only when the body has several top-level outlines. Notes come from the _note
 * attribute, and check states come from attributes or from a "[x]" text prefix. A document without
 * an opml body, or with an XML syntax error, throws and leaves the map unloaded. Each test builds
 * a document (mostly with Opml), loads it through LoadAs with ffOpml and compares the Shape string
 * or single topic fields.
 */
#include "formats/importers/opml_importer.h"

#include <gtest/gtest.h>

#include "base/exceptions.h"
#include "formats/native/filer_factory.h"
#include "xml/xml_errors.h"
#include "import_test_support.h"

namespace mv {
namespace {

using test::LoadAs;
using test::Shape;
using test::TopicNamed;

// Wraps head and body in a whole OPML 2.0 document with an XML declaration, so each case spells
// only the parts it varies.
std::string Opml(std::string_view head, std::string_view body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<opml version=\"2.0\">\n<head>" + std::string(head) +
         "</head>\n<body>\n" + std::string(body) + "\n</body>\n</opml>\n";
}

TEST(OpmlImporter, HeadTitleBecomesCentralThemeOnlyAboveSeveralTopLevelOutlines) {
  struct TCase {
    const char* name;
    const char* head;
    const char* body;
    const char* shape;
  };
  // Traced cases: "Plans" above A and B gives "Plans(A, B)", but a single outline stays "A(a1)". A
  // missing or blank title leaves two central themes "A | B", and a padded title is trimmed to
  // "Feeds". An element that is no outline is not counted, so only A remains and the title is
  // dropped.
  const TCase cases[] = {
      {"title over two outlines", "<title>Plans</title>", R"(<outline text="A"/><outline text="B"/>)", "Plans(A, B)"},
      {"one outline keeps its own text", "<title>Plans</title>", R"(<outline text="A"><outline text="a1"/></outline>)",
       "A(a1)"},
      {"no title", "", R"(<outline text="A"/><outline text="B"/>)", "A | B"},
      {"blank title", "<title>\n   \n</title>", R"(<outline text="A"/><outline text="B"/>)", "A | B"},
      {"title with surrounding blanks", "<title>\n  Feeds  \n</title>", R"(<outline text="A"/><outline text="B"/>)",
       "Feeds(A, B)"},
      {"only outlines count", "<title>T</title>", R"(<outline text="A"/><other text="x"/>)", "A"},
  };
  for (const auto& c : cases) {
    TMindMap map;
    LoadAs(map, Opml(c.head, c.body), ffOpml);
    // The case name is streamed so a failure shows which row broke.
    EXPECT_EQ(Shape(map), c.shape) << c.name;
  }
}

TEST(OpmlImporter, NestedOutlinesKeepDocumentOrderAndNotes) {
  TMindMap map;
  // The XML comment between outlines must create no topic. The &#10; reference in _note is a line
  // feed inside the attribute value.
  LoadAs(map, Opml("", R"(<outline text="Root" _note="first line&#10;second line">
                       <outline text="one"><outline text="deep"/></outline>
                       <!-- a comment between outlines -->
                       <outline text="two"/>
                     </outline>)"),
         ffOpml);
  EXPECT_EQ(Shape(map), "Root(one(deep), two)");
  TMindMapNode& root = TopicNamed(map, "Root");
  // The line feed from &#10; is stored as a carriage return in the note.
  EXPECT_EQ(root.Note(), "first line\rsecond line");
  EXPECT_EQ(root.NoteFormat(), TTextFormat::Plain);
  EXPECT_EQ(root.TextFormat(), TTextFormat::Plain);
  // An outline without _note has no note at all, not an empty one.
  EXPECT_FALSE(TopicNamed(map, "one").HasNote());
}

TEST(OpmlImporter, CheckStatesFromAttributesThenTextPrefix) {
  struct TCase {
    const char* outline;
    const char* text;
    TCheckboxMode mode;
    bool checked;
  };
  // Order of the check sources: checked (value case-insensitive) first, then _checked, then
  // _status, then a "[X]", "[x]" or "[ ]" prefix, which is stripped with the blanks after it. An
  // unrecognised checked value such as "maybe" gives no check box, even with _checked="true"
  // beside it. "[-]", a prefix not at the very start, "indeterminate" and _complete leave the text
  // as it is and give no check box.
  const TCase cases[] = {
      {R"(<outline text="a" checked="true"/>)", "a", cbmCheckbox, true},
      {R"(<outline text="a" checked="FALSE"/>)", "a", cbmCheckbox, false},
      {R"(<outline text="a" checked="maybe" _checked="true"/>)", "a", cbmNone, false},
      {R"(<outline text="a" _checked="true"/>)", "a", cbmCheckbox, true},
      {R"(<outline text="a" _checked="false"/>)", "a", cbmCheckbox, false},
      {R"(<outline text="a" _status="checked"/>)", "a", cbmCheckbox, true},
      {R"(<outline text="a" _status="Unchecked"/>)", "a", cbmCheckbox, false},
      {R"(<outline text="a" _status="indeterminate"/>)", "a", cbmNone, false},
      {R"(<outline text="[X]   Buy milk"/>)", "Buy milk", cbmCheckbox, true},
      {R"(<outline text="[x] Buy milk"/>)", "Buy milk", cbmCheckbox, true},
      {R"(<outline text="[ ] Buy milk"/>)", "Buy milk", cbmCheckbox, false},
      {R"(<outline text="[X]"/>)", "", cbmCheckbox, true},
      // An attribute decides, and the text keeps its brackets.
      {R"(<outline text="[x] kept" checked="false"/>)", "[x] kept", cbmCheckbox, false},
      {R"(<outline text="[-] partial"/>)", "[-] partial", cbmNone, false},
      {R"(<outline text=" [x] not at the start"/>)", " [x] not at the start", cbmNone, false},
      {R"(<outline text="a" _complete="true"/>)", "a", cbmNone, false},
  };
  for (const auto& c : cases) {
    TMindMap map;
    LoadAs(map, Opml("", c.outline), ffOpml);
    // ASSERT stops the case before front() is read on an empty list.
    ASSERT_EQ(map.TopicCount(), 1) << c.outline;
    const TMindMapNode& t = *map.Topics().front();
    EXPECT_EQ(t.Text(), c.text) << c.outline;
    EXPECT_EQ(t.CheckboxMode(), c.mode) << c.outline;
    EXPECT_EQ(t.Checked(), c.checked) << c.outline;
    // Progress follows the checked state: 100 when checked, otherwise 0, even without a check box.
    EXPECT_EQ(t.Progress(), c.checked ? 100 : 0) << c.outline;
  }
}

TEST(OpmlImporter, ChecklistFixture) {
  TMindMap map;
  LoadAs(map, test::ReadData("importers/checklist.opml"), ffOpml);
  EXPECT_EQ(Shape(map), "Weekend(Shopping(Buy milk, Bread, Eggs), Garden(Mow the lawn))");
  EXPECT_TRUE(TopicNamed(map, "Buy milk").Checked());
  EXPECT_EQ(TopicNamed(map, "Bread").CheckboxMode(), cbmCheckbox);
  EXPECT_FALSE(TopicNamed(map, "Bread").Checked());
  EXPECT_EQ(TopicNamed(map, "Eggs").CheckboxMode(), cbmNone);
  EXPECT_EQ(TopicNamed(map, "Mow the lawn").Note(), "Only if it is dry");
  // An imported map also gets the stylesheet key system.natural-material-colors.
  EXPECT_EQ(map.StyleSheetKey(), "system.natural-material-colors");
}

TEST(OpmlImporter, DocumentsWithoutOpmlBodyFail) {
  // Cases: an opml root without a body, a bare outline as root, and a body under a root that is
  // not opml.
  const char* texts[] = {
      "<?xml version=\"1.0\"?><opml><head/></opml>",
      "<?xml version=\"1.0\"?><outline text=\"a\"/>",
      "<?xml version=\"1.0\"?><map><body/></map>",
  };
  for (const char* text : texts) {
    TMindMap map;
    try {
      LoadAs(map, text, ffOpml);
      // Reached only when LoadAs did not throw, which fails the case.
      ADD_FAILURE() << text;
    } catch (const EOWToolsException& e) {
      EXPECT_STREQ(e.what(), "Invalid opml document") << text;
    }
    // After the failure the map is neither loaded nor holds partial topics.
    EXPECT_FALSE(map.Loaded());
    EXPECT_EQ(map.TopicCount(), 0);
  }
}

TEST(OpmlImporter, SyntaxErrorsCarryTheParserMessage) {
  TMindMap map;
  try {
    // The opening qpml tag does not match the closing opml tag, so the XML parser fails before the
    // importer sees an opml element. Its message is passed on in EOWXMLException.
    LoadAs(map, "<?xml version=\"1.0\"?>\n<qpml><body></body></opml>", ffOpml);
    ADD_FAILURE();
  } catch (const EOWXMLException& e) {
    EXPECT_NE(std::string(e.what()).find("does not match element end"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(map.Loaded());
}

// 50000 nested outlines must import as one chain; the loop below walks first children to count its
// depth.
TEST(OpmlImporter, DeeplyNestedOutlinesImportWithoutRecursion) {
  constexpr int kDepth = 50000;
  std::string body;
  for (int i = 0; i < kDepth; ++i) body += "<outline text=\"x\">";
  for (int i = 0; i < kDepth; ++i) body += "</outline>";
  TMindMap map;
  LoadAs(map, Opml("", body), ffOpml);
  ASSERT_EQ(map.TopicCount(), kDepth);
  ASSERT_EQ(map.CentralThemes().size(), 1u);
  const TMindMapNode* t = map.CentralThemes().front();
  int depth = 1;
  while (!t->Children().empty()) {
    t = t->Children().front();
    ++depth;
  }
  EXPECT_EQ(depth, kDepth);
}

TEST(OpmlImporter, RecognisesOpmlClipboardText) {
  // Recognition needs the XML declaration, allows a comment before the root, and matches the opml
  // root name regardless of case.
  EXPECT_TRUE(TOpmlImporter::CanReadText("<?xml version=\"1.0\"?>\n<!-- c -->\n<OPML><body/></OPML>"));
  EXPECT_FALSE(TOpmlImporter::CanReadText("<opml><body/></opml>"));
  EXPECT_FALSE(TOpmlImporter::CanReadText("<?xml version=\"1.0\"?><map/>"));
}

}  // namespace
}  // namespace mv
