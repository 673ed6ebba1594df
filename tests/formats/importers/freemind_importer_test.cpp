#include "formats/importers/freemind_importer.h"

#include <gtest/gtest.h>

#include "base/exceptions.h"
#include "formats/native/filer_factory.h"
#include "xml/xml_element.h"
#include "xml/xml_filer.h"
#include "import_test_support.h"

namespace mv {
namespace {

using test::LoadAs;
using test::Shape;
using test::TopicNamed;

TEST(FreeMindImporter, NodesRichContentAndLinks) {
  TMindMap map;
  LoadAs(map, test::ReadData("importers/richcontent.mm"), ffFreeMind);
  // Each text node of the rich content gives one line; "Ignored text" is the first of them.
  EXPECT_EQ(Shape(map), "Travel(Ignored text/Packing/list & more(Booking site), Budget) | Second root");
  const TMindMapNode& packing = *map.CentralThemes().front()->Children().front();
  EXPECT_EQ(packing.TextFormat(), TTextFormat::Plain);
  EXPECT_EQ(packing.Note(), "Passport, tickets\rcharger");
  EXPECT_EQ(packing.NoteFormat(), TTextFormat::Plain);

  const TMindMapNode& site = TopicNamed(map, "Booking site");
  ASSERT_NE(site.Link(), nullptr);
  EXPECT_EQ(site.Link()->Kind(), dlkWeb);
  EXPECT_EQ(site.Link()->Target(), "https://example.org/book");
  // DETAILS is not a note, and rich content without html/body changes nothing.
  EXPECT_FALSE(TopicNamed(map, "Budget").HasNote());
  EXPECT_EQ(map.StyleSheetKey(), "system.natural-material-colors");
}

TEST(FreeMindImporter, RichContentValueRules) {
  struct TCase {
    const char* xml;
    const char* current;
    const char* value;
  };
  const TCase cases[] = {
      {"<richcontent><html><body><p>a</p><p>b</p></body></html></richcontent>", "", "a\r\nb"},
      {"<richcontent><html><body><p>a</p></body></html></richcontent>", "x\ry", "x\r\ny\r\na"},
      {"<richcontent><html><body><p>  one\n   two  </p></body></html></richcontent>", "", "one two"},
      {"<richcontent><html><body><p>&amp;lt;b&amp;gt;</p></body></html></richcontent>", "", "<b>"},
      {"<richcontent><html><body><p>   </p></body></html></richcontent>", "kept", "kept"},
      {"<richcontent><html><body/></html></richcontent>", "  kept  ", "kept"},
      {"<richcontent><body><p>a</p></body></richcontent>", "unchanged", "unchanged"},
      {"<richcontent><HTML><Body><div><span>deep</span></div></Body></HTML></richcontent>", "", "deep"},
  };
  for (const auto& c : cases) {
    TXMLDocument doc;
    TXMLFiler::LoadFromText(c.xml, doc);
    EXPECT_EQ(TFreeMindImporter::RichContentValue(*doc.RootElement(), c.current), c.value) << c.xml;
  }
}

TEST(FreeMindImporter, AttributeAndValueNamesIgnoreCase) {
  TMindMap map;
  LoadAs(
      map,
      R"(<MAP><Node text="a" Link="http://x"><NODE Text="b"/><RichContent type="Note"><html><body>n</body></html></RichContent></Node></MAP>)",
      ffFreeMind);
  EXPECT_EQ(Shape(map), "a(b)");
  EXPECT_EQ(TopicNamed(map, "a").Note(), "n");
  ASSERT_NE(TopicNamed(map, "a").Link(), nullptr);
}

TEST(FreeMindImporter, RootMustBeMap) {
  TMindMap map;
  try {
    LoadAs(map, "<?xml version=\"1.0\"?><mindmap><node TEXT=\"a\"/></mindmap>", ffFreeMind);
    ADD_FAILURE();
  } catch (const EOWToolsException& e) {
    EXPECT_STREQ(e.what(), "Invalid FreeMind document");
  }
  EXPECT_FALSE(map.Loaded());
}

TEST(FreeMindImporter, NodesOutsideNodeElementsAreIgnored) {
  TMindMap map;
  LoadAs(map, R"(<map><node TEXT="a"><hook><node TEXT="hidden"/></hook><node TEXT="b"/></node></map>)", ffFreeMind);
  EXPECT_EQ(Shape(map), "a(b)");
}

}  // namespace
}  // namespace mv
