// Writing documents and subtrees, and what survives a write-read round trip.
#include <gtest/gtest.h>

#include <string>

#include "xml/xml_element.h"
#include "xml/xml_filer.h"

namespace mv {
namespace {

// Element names and the DOCTYPE name are lower-cased, but attribute names keep their case. Quotes
// in values become &quot;, the empty value is left out, the fixed value is rounded to two decimals
// and the boolean is written True. Text gets a line of its own without indent, and the comment is
// written as stored at the start of a line. An element whose only content is set by SetText is
// written as an open and close pair without that text.
TEST(XMLWriter, WritesDeclarationDoctypeTabsAndLowerCaseNames) {
  TXMLDocument doc;
  doc.SetEncoding("UTF-8");
  doc.SetName("Mapvane-MindMaps");
  TXMLElement* root = doc.AddElement("Mapvane-MindMaps");
  root->Attributes().Add("Generator", "Mapvane\"Win32\"");
  root->Attributes().AddString("empty", "");
  TXMLElement* topic = root->AddElement("Topic");
  topic->Attributes().AddInteger("id", 0);
  topic->Attributes().AddFixed("x", 123.456);
  topic->Attributes().AddBoolean("collapsed", true);
  topic->AddElement("Note")->AddText("a < b & c");
  root->AddNode(TXMLNodeKind::xnComment, {}, "<!-- kept as is -->");
  root->AddElement("empty-with-text")->SetText("never written");

  EXPECT_EQ(TXMLFiler::SaveToText(doc),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<!DOCTYPE mapvane-mindmaps>\r\n"
            "<mapvane-mindmaps Generator=\"Mapvane&quot;Win32&quot;\">\r\n"
            "\t<topic id=\"0\" x=\"123.46\" collapsed=\"True\">\r\n"
            "\t\t<note>\r\n"
            "a &lt; b &amp; c\r\n"
            "\t\t</note>\r\n"
            "\t</topic>\r\n"
            "<!-- kept as is -->\r\n"
            "\t<empty-with-text>\r\n"
            "\t</empty-with-text>\r\n"
            "</mapvane-mindmaps>\r\n");
}

// PreserveCase keeps names as given and turning indent off drops the tabs. An empty encoding is
// left out of the declaration, and the DOCTYPE uses the default name Document.
TEST(XMLWriter, DocumentSettingsChangeTheOutput) {
  TXMLDocument doc;
  doc.SetPreserveCase(true);
  doc.SetIndent(false);
  doc.SetStandalone("yes");
  doc.AddElement("Root")->AddElement("Child");
  EXPECT_EQ(TXMLFiler::SaveToText(doc),
            "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<!DOCTYPE Document>\r\n<Root>\r\n<Child/>\r\n</Root>\r\n");
  doc.SetWriteDeclaration(false);
  // Turning the declaration off drops the DOCTYPE line as well.
  EXPECT_EQ(TXMLFiler::SaveToText(doc), "<Root>\r\n<Child/>\r\n</Root>\r\n");
  doc.SetWriteDeclaration(true);
  doc.SetName("");
  // An empty document name drops only the DOCTYPE.
  EXPECT_EQ(TXMLFiler::SaveToText(doc).find("DOCTYPE"), std::string::npos);
}

TEST(XMLWriter, InstructionsAndDtdOfTheDocumentAreNotWrittenAgain) {
  TXMLDocument doc;
  TXMLFiler::LoadFromText("<?xml version=\"1.0\"?><!DOCTYPE r><?pi x?><r/>", doc);
  // Declaration and DOCTYPE are written from the document's fields, and the instruction read from
  // the text does not appear at all.
  EXPECT_EQ(TXMLFiler::SaveToText(doc), "<?xml version=\"1.0\"?>\r\n<!DOCTYPE r>\r\n<r/>\r\n");
}

TEST(XMLWriter, CDataNodeIsWrittenOnThreeLines) {
  TXMLDocument doc;
  doc.SetWriteDeclaration(false);
  doc.AddElement("a")->AddNode(TXMLNodeKind::xnCData, {}, "x<y");
  // The content is escaped like other text, so '<' appears as &lt; between the delimiter lines.
  EXPECT_EQ(TXMLFiler::SaveToText(doc), "<a>\r\n<![CDATA[\r\nx&lt;y\r\n]]>\r\n</a>\r\n");
}

TEST(XMLWriter, ElementToTextIndentsByLevel) {
  TXMLDocument doc;
  TXMLElement* a = doc.AddElement("A");
  a->AddElement("b")->Attributes().Add("k", "v");
  // Level 2 puts two tabs before the element and three before its child. No declaration is written
  // for a single element.
  EXPECT_EQ(TXMLFiler::ElementToText(*a, 2), "\t\t<a>\r\n\t\t\t<b k=\"v\"/>\r\n\t\t</a>\r\n");
}

TEST(XMLWriter, NonAsciiNamesAreLowerCasedToo) {
  TXMLDocument doc;
  doc.SetWriteDeclaration(false);
  doc.AddElement("\xC3\x84RGER");  // ÄRGER
  EXPECT_EQ(TXMLFiler::SaveToText(doc), "<\xC3\xA4rger/>\r\n");
}

// Each text holds a line break, and some also have leading or trailing blanks, tabs or a lone CR.
// Written inside <note> and read back, every one comes out unchanged.
TEST(XMLRoundTrip, TwoLineTextNodeSurvivesUnchanged) {
  const std::string texts[] = {"  first line\rsecond line", "  first\r\nsecond  ", "\nstarts with a break",
                               "\t tabbed\r\n\tindented\r\n"};
  for (const std::string& text : texts) {
    TXMLDocument doc;
    doc.AddElement("a")->AddElement("note")->AddText(text);
    TXMLDocument back;
    TXMLFiler::LoadFromText(TXMLFiler::SaveToText(doc), back);
    ASSERT_NE(back.RootElement()->ChildByName("note"), nullptr);
    EXPECT_EQ(back.RootElement()->ChildByName("note")->TextContent(), text);
  }
}

TEST(XMLRoundTrip, AttributeLineFeedIsWrittenAsReferenceAndReadBack) {
  TXMLDocument doc;
  doc.AddElement("a")->Attributes().Add("text", "one\ntwo\r\n\tthree \"&'<>");
  const std::string written = TXMLFiler::SaveToText(doc);
  // Line feed, carriage return and tab are written as hex references, and the five special
  // characters as entities. Reading turns all of them back.
  EXPECT_NE(written.find("text=\"one&#xa;two&#xd;&#xa;&#x9;three &quot;&amp;&apos;&lt;&gt;\""), std::string::npos);
  TXMLDocument back;
  TXMLFiler::LoadFromText(written, back);
  EXPECT_EQ(back.RootElement()->Attributes().GetString("text"), "one\ntwo\r\n\tthree \"&'<>");
}

TEST(XMLRoundTrip, ReadWriteReadGivesTheSameTree) {
  const char* text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE m>\r\n"
      "<m a=\"1\"><t id=\"0\" text=\"x&#xa;y\"><note>  line one\r\nline two</note><t id=\"1\"/></t></m>";
  TXMLDocument first;
  TXMLFiler::LoadFromText(text, first);
  const std::string once = TXMLFiler::SaveToText(first);
  TXMLDocument second;
  TXMLFiler::LoadFromText(once, second);
  // Once written, the tree writes the same text after another read, so a second round trip changes
  // nothing.
  EXPECT_EQ(TXMLFiler::SaveToText(second), once);
  // Written on one line, the text lost its leading blanks on the first reading already.
  EXPECT_EQ(second.RootElement()->ChildByPath({"t", "note"})->TextContent(), "line one\r\nline two");
}

}  // namespace
}  // namespace mv
