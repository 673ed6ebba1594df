// Building the tree: node kinds, the declaration and DOCTYPE, text trimming, leniency.
#include "xml/xml_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "xml/xml_element.h"
#include "xml/xml_errors.h"
#include "xml/xml_filer.h"

namespace mv {
namespace {

// The declaration and DOCTYPE stay as the first two document children beside the root element, and
// their values also fill the document's version, encoding and name. Blank runs between tags make
// no nodes. The note's text loses only its outer line breaks and tabs.
TEST(XMLReader, BuildsElementsAttributesAndTrimmedTextNodes) {
  TXMLDocument doc;
  TXMLFiler::LoadFromText(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      "<!DOCTYPE mapvane-mindmaps>\r\n"
      "<mapvane-mindmaps generator=\"MapvaneWin32\" doc-version=\"3\">\r\n"
      "\t<topic id=\"0\" text=\"a &amp; b\">\r\n"
      "\t\t<note>\r\nfirst line\r\n  second &lt;line&gt;\r\n\t\t</note>\r\n"
      "\t</topic>\r\n"
      "</mapvane-mindmaps>\r\n",
      doc);
  EXPECT_EQ(doc.Name(), "mapvane-mindmaps");
  EXPECT_EQ(doc.Version(), "1.0");
  EXPECT_EQ(doc.Encoding(), "UTF-8");
  ASSERT_EQ(doc.ChildCount(), 3);
  EXPECT_EQ(doc.Children(0)->Kind(), TXMLNodeKind::xnInstruction);
  EXPECT_EQ(doc.Children(1)->Kind(), TXMLNodeKind::xnDTD);
  EXPECT_EQ(doc.Children(1)->Name(), "DTD");
  // The DTD node keeps the doctype word as an attribute name, not as a value.
  EXPECT_TRUE(doc.Children(1)->Attributes().HasName("mapvane-mindmaps"));

  TXMLElement* root = doc.RootElement();
  ASSERT_NE(root, nullptr);
  // Element and attribute names are looked up without regard to case, so these upper-case and
  // mixed spellings still match.
  EXPECT_TRUE(root->IsElement("MAPVANE-MINDMAPS"));
  EXPECT_EQ(root->Attributes().GetInteger("Doc-Version", 0), 3);
  // Whitespace between tags makes no nodes.
  ASSERT_EQ(root->ChildCount(), 1);
  TXMLElement* topic = root->Children(0);
  // Each child links back to the element it was read inside.
  EXPECT_EQ(topic->Parent(), root);
  // Entities in attribute values are decoded on reading: &amp; gives a single ampersand.
  EXPECT_EQ(topic->Attributes().GetString("text"), "a & b");
  TXMLElement* note = topic->ChildByName("NOTE");
  ASSERT_NE(note, nullptr);
  ASSERT_EQ(note->ChildCount(), 1);
  EXPECT_EQ(note->Children(0)->Kind(), TXMLNodeKind::xnText);
  // Trimming removes the CRLF after <note> and the CRLF plus two tabs before </note>. The inner
  // CRLF and the two blanks opening the second line stay, and &lt; and &gt; are decoded.
  EXPECT_EQ(note->TextContent(), "first line\r\n  second <line>");
  EXPECT_EQ(root->ChildByPath({"topic", "note"}), note);
  // A path fails as a whole as soon as one step has no matching child, here the middle one.
  EXPECT_EQ(root->ChildByPath({"topic", "missing", "note"}), nullptr);
}

// The declaration is recognized in any case and with its attributes in any order. Instructions
// found inside an element are not kept in it: they become document children after the element.
TEST(XMLReader, DeclarationFillsDocumentFieldsAndOtherInstructionsGoToTheDocument) {
  TXMLDocument doc;
  TXMLFiler::LoadFromText(
      "<?XML version=\"1.1\" standalone=\"yes\" encoding=\"windows-1252\"?><a><?pi some data?>"
      "<?xml-stylesheet href=\"s\"?></a>",
      doc);
  EXPECT_EQ(doc.Version(), "1.1");
  EXPECT_EQ(doc.Standalone(), "yes");
  EXPECT_EQ(doc.Encoding(), "windows-1252");
  ASSERT_EQ(doc.ChildCount(), 4);
  const TXMLElement* decl = doc.Children(0);
  EXPECT_EQ(decl->Name(), "XML");
  EXPECT_EQ(decl->Attributes().GetString("version"), "1.1");
  // The declaration node keeps its name as written and its whole source text.
  EXPECT_EQ(decl->Text(), "<?XML version=\"1.1\" standalone=\"yes\" encoding=\"windows-1252\"?>");
  EXPECT_EQ(doc.Children(1)->Name(), "a");
  EXPECT_EQ(doc.Children(1)->ChildCount(), 0);
  EXPECT_EQ(doc.Children(2)->Name(), "Instruction");
  EXPECT_EQ(doc.Children(2)->Text(), "<?pi some data?>");
  // "<?xml-" is not the declaration.
  EXPECT_EQ(doc.Children(3)->Name(), "Instruction");
  // This instruction's pseudo-attribute is not parsed into attributes, although it looks like one.
  EXPECT_TRUE(doc.Children(3)->Attributes().IsEmpty());
}

// An empty value is not copied into the document, so the version stays 1.0, and with no encoding
// given the encoding stays empty.
TEST(XMLReader, EmptyDeclarationValuesKeepTheDefaults) {
  TXMLDocument doc;
  TXMLFiler::LoadFromText("<?xml version=\"\"?><a/>", doc);
  EXPECT_EQ(doc.Version(), "1.0");
  EXPECT_EQ(doc.Encoding(), "");
}

// The name runs from the keyword to the first blank or '[', with surrounding blanks skipped, and
// the keyword matches in any case. An empty DOCTYPE replaces the default document name with an
// empty one. In every case the DTD node is the only child and keeps the whole source text.
TEST(XMLReader, DocTypeNameIsTheFirstWordBeforeTheInternalSubset) {
  struct TCase {
    const char* text;
    const char* name;
  };
  const TCase cases[] = {
      {"<!DOCTYPE  Root >", "Root"},
      {"<!doctype root SYSTEM \"x.dtd\">", "root"},
      {"<!DOCTYPE root[ <!ENTITY a \"b\"> ]>", "root"},
      {"<!DOCTYPE>", ""},
  };
  for (const TCase& c : cases) {
    TXMLDocument doc;
    TXMLFiler::LoadFromText(c.text, doc);
    EXPECT_EQ(doc.Name(), c.name) << c.text;
    ASSERT_EQ(doc.ChildCount(), 1);
    EXPECT_EQ(doc.Children(0)->Text(), c.text);
  }
}

// The CDATA section is kept with its delimiters in the text node, yet the entity inside it is
// decoded all the same.
TEST(XMLReader, CDataBecomesATextNodeWithItsDelimiters) {
  TXMLDocument doc;
  TXMLFiler::LoadFromText("<a><![CDATA[x &amp; <y>]]></a>", doc);
  EXPECT_EQ(doc.RootElement()->TextContent(), "<![CDATA[x & <y>]]>");
}

TEST(XMLReader, CommentsAreDroppedUnlessAsked) {
  TXMLDocument doc;
  // Without a reader setting both comments vanish: the document holds only <a>, and <a> holds only
  // <b>.
  TXMLFiler::LoadFromText("<!-- top --><a><!-- in --><b/></a>", doc);
  EXPECT_EQ(doc.ChildCount(), 1);
  EXPECT_EQ(doc.RootElement()->ChildCount(), 1);

  // Reading again into the same document replaces its content, which gives two children after this
  // read, not three.
  TXMLReader reader(doc);
  reader.SetKeepComments(true);
  reader.Read("<!-- top --><a><!-- in --><b/></a>");
  ASSERT_EQ(doc.ChildCount(), 2);
  EXPECT_EQ(doc.Children(0)->Kind(), TXMLNodeKind::xnComment);
  EXPECT_EQ(doc.Children(0)->Text(), "<!-- top -->");
  EXPECT_EQ(doc.RootElement()->Children(0)->Text(), "<!-- in -->");
}

// Without keep-blanks each text run is trimmed and the all-blank run between </b> and <i>
// disappears. With it, every run stays exactly as written.
TEST(XMLReader, BlanksAreKeptOnlyWhenAsked) {
  struct TCase {
    bool keep;
    const char* texts;  // the texts of the root's children, "|" between them; "<>" for elements
  };
  const TCase cases[] = {{false, "one|<>|<>|&"}, {true, " one |<>| |<>| & "}};
  const char* text = "\n<p> one <b>two</b> <i>x</i> &amp; </p>\n";
  for (const auto& c : cases) {
    TXMLDocument doc;
    TXMLReader reader(doc);
    reader.SetKeepBlanks(c.keep);
    reader.Read(text);
    EXPECT_EQ(doc.ChildCount(), 1) << c.keep;  // blanks around the root are never text
    std::string texts;
    for (const TXMLElement* child : doc.RootElement()->ChildNodes()) {
      if (!texts.empty()) texts += '|';
      texts += child->Kind() == TXMLNodeKind::xnElement ? std::string("<>") : std::string(child->Text());
    }
    EXPECT_EQ(texts, c.texts) << c.keep;
    // The text inside <b> has no surrounding blanks, so it reads the same either way.
    EXPECT_EQ(doc.RootElement()->Children(1)->Children(0)->Text(), "two") << c.keep;
  }
}

// Names keep the spelling of the start tag, and the end tags' spellings are only compared against
// it.
TEST(XMLReader, EndTagsMatchWithoutRegardToCase) {
  TXMLDocument doc;
  TXMLFiler::LoadFromText("<Topic><Text>x</TEXT></topic>", doc);
  EXPECT_EQ(doc.RootElement()->Name(), "Topic");
  EXPECT_EQ(doc.RootElement()->Children(0)->Name(), "Text");
}

// X repeats x, so the attribute keeps x's name and slot 0 and takes the later value 3, while y
// stays at slot 1.
TEST(XMLReader, RepeatedAttributeKeepsItsFirstPlaceAndTheLastValue) {
  TXMLDocument doc;
  TXMLFiler::LoadFromText("<a x=\"1\" y=\"2\" X=\"3\"/>", doc);
  const TDictionary& attributes = doc.RootElement()->Attributes();
  ASSERT_EQ(attributes.Count(), 2);
  EXPECT_EQ(attributes.Names(0), "x");
  EXPECT_EQ(attributes.Values(0), "3");
  EXPECT_EQ(attributes.Values(1), "2");
}

// The 40 numbered attributes take slots 0 to 39. N5 and n39 repeat earlier names and only change
// their values, and the last two names count as one, adding a single slot: 41 in all, with the
// first spelling and the second value.
TEST(XMLReader, RepeatedAttributesAmongManyAreMergedToo) {
  // Past a handful of attributes the reader looks names up through a hash; same result.
  std::string tag = "<a";
  for (int i = 0; i < 40; ++i) tag += " n" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  tag += " N5=\"five\" n39=\"last\" \xC3\x84=\"1\" \xC3\xA4=\"2\"/>";
  TXMLDocument doc;
  TXMLFiler::LoadFromText(tag, doc);
  const TDictionary& attributes = doc.RootElement()->Attributes();
  ASSERT_EQ(attributes.Count(), 41);
  EXPECT_EQ(attributes.Names(5), "n5");
  EXPECT_EQ(attributes.Values(5), "five");
  EXPECT_EQ(attributes.Values(39), "last");
  EXPECT_EQ(attributes.Names(40), "\xC3\x84");
  EXPECT_EQ(attributes.Values(40), "2");
}

TEST(XMLReader, ApostropheDoesNotProtectAGreaterThanSign) {
  TXMLDocument doc;
  try {
    // Inside apostrophes the '>' is not protected, so reading fails with this reason instead of
    // giving the value.
    TXMLFiler::LoadFromText("<a title='x > y'/>", doc);
    FAIL() << "no error";
  } catch (const EOWXMLException& e) {
    EXPECT_EQ(e.Reason(), "Unterminated value string");
  }
  // Double quotes do protect it.
  TXMLFiler::LoadFromText("<a title=\"x > y\" other='&apos;q&apos;'/>", doc);
  EXPECT_EQ(doc.RootElement()->Attributes().GetString("title"), "x > y");
  // Values in apostrophes still read when they hold no '>', and &apos; decodes to an apostrophe.
  EXPECT_EQ(doc.RootElement()->Attributes().GetString("other"), "'q'");
}

// Predefined entity names match in any case, and a hex reference is decoded only with a lower-case
// x. An unknown name or a numeric reference is dropped when it opens a text run after leading
// blanks, but a predefined entity there is kept.
TEST(XMLReader, EntityCasesInTextNodes) {
  struct TCase {
    const char* text;
    const char* content;
  };
  const TCase cases[] = {
      {"<a>x &AMP; &Lt;y&GT;</a>", "x & <y>"},
      {"<a>x &#X41; &#x41;</a>", "x &#X41; A"},
      {"<a>x &nbsp; y</a>", "x &nbsp; y"},  // unknown name inside a text stays
      {"<a> &nbsp; y</a>", "y"},            // at the start of a text run it is dropped
      {"<a>  &#65;bc</a>", "bc"},           // so is a numeric reference there
      {"<a> &amp;bc</a>", "&bc"},           // but not a predefined entity
  };
  for (const TCase& c : cases) {
    TXMLDocument doc;
    TXMLFiler::LoadFromText(c.text, doc);
    EXPECT_EQ(doc.RootElement()->TextContent(), c.content) << c.text;
  }
}

// Text outside any element becomes a document child too. Mixed content gives one node per run of
// text or element, in source order.
TEST(XMLReader, TextBetweenElementsBecomesSeparateNodes) {
  TXMLDocument doc;
  TXMLFiler::LoadFromText("top<a>one<b/>two</a>", doc);
  ASSERT_EQ(doc.ChildCount(), 2);
  EXPECT_EQ(doc.Children(0)->Kind(), TXMLNodeKind::xnText);
  EXPECT_EQ(doc.Children(0)->Text(), "top");
  const TXMLElement* a = doc.RootElement();
  ASSERT_EQ(a->ChildCount(), 3);
  EXPECT_EQ(a->Children(0)->Text(), "one");
  EXPECT_TRUE(a->Children(1)->IsElement("b"));
  // A text node never counts as an element, not even for an empty name.
  EXPECT_FALSE(a->Children(0)->IsElement(""));
  EXPECT_EQ(a->Children(2)->Text(), "two");
}

TEST(XMLReader, SeveralTopLevelElementsAreKept) {
  TXMLDocument doc;
  TXMLFiler::LoadFromText("<a/><b/>", doc);
  ASSERT_EQ(doc.ChildCount(), 2);
  // RootElement gives the first element child, and the second one, <b/>, is still kept.
  EXPECT_EQ(doc.RootElement()->Name(), "a");
}

TEST(XMLReader, ErrorKeepsWhatWasBuiltSoFar) {
  TXMLDocument doc;
  // The unfinished tag at the end throws. <a>, <b> with its attribute, the text and <c/> stay in
  // the document with their parent links set, and the unfinished <d is not added.
  EXPECT_THROW(TXMLFiler::LoadFromText("<a><b x='1'>text<c/><d", doc), EOWXMLException);
  const TXMLElement* a = doc.RootElement();
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->ChildCount(), 1);
  const TXMLElement* b = a->Children(0);
  EXPECT_EQ(b->Attributes().GetString("x"), "1");
  ASSERT_EQ(b->ChildCount(), 2);
  EXPECT_EQ(b->Children(0)->Text(), "text");
  EXPECT_EQ(b->Children(1)->Parent(), b);
}

TEST(XMLReader, LoadingClearsTheDocumentFirst) {
  TXMLDocument doc;
  TXMLFiler::LoadFromText("<?xml version=\"1.1\" encoding=\"x\"?><!DOCTYPE old><old/>", doc);
  // A second load resets name, version and encoding to their defaults and drops the old children,
  // so nothing of the first declaration or DOCTYPE carries over.
  TXMLFiler::LoadFromText("<new/>", doc);
  EXPECT_EQ(doc.Name(), "Document");
  EXPECT_EQ(doc.Version(), "1.0");
  EXPECT_EQ(doc.Encoding(), "");
  ASSERT_EQ(doc.ChildCount(), 1);
  EXPECT_EQ(doc.RootElement()->Name(), "new");
}

TEST(XMLReader, TreeOutlivesTheTextItWasReadFrom) {
  TXMLDocument doc;
  {
    std::string text = "<a name=\"" + std::string(10000, 'n') + "\">" + std::string(5000, 't') + "</a>";
    TXMLFiler::LoadFromText(text, doc);
    // Overwriting the source after loading leaves the tree's long name and text unchanged, so the
    // tree holds its own copies.
    text.assign(text.size(), 'X');
  }
  EXPECT_EQ(doc.RootElement()->Attributes().GetString("name"), std::string(10000, 'n'));
  EXPECT_EQ(doc.RootElement()->TextContent(), std::string(5000, 't'));
  // Reading a text that lives in the document itself is safe although loading clears it first.
  TXMLFiler::LoadFromText("<a xml=\"&lt;b v=&quot;1&quot;/&gt;\"/>", doc);
  // The escaped attribute value decodes to a complete tag, which the next load reads.
  const std::string_view own = doc.RootElement()->Attributes().GetString("xml");
  ASSERT_EQ(own, "<b v=\"1\"/>");
  TXMLFiler::LoadFromText(own, doc);
  EXPECT_EQ(doc.RootElement()->Name(), "b");
  EXPECT_EQ(doc.RootElement()->Attributes().GetString("v"), "1");
}

TEST(XMLReader, BorrowedTextIsReadInPlaceWithTheSameResult) {
  // Document readers that are done with the tree before the text goes read large documents
  // without holding a second copy: names and plain values point into the text itself.
  const std::string text = "<root a=\"plain\" b=\"x &amp; y\">words<child/>&lt;tail</root>";
  TXMLDocument copied;
  TXMLFiler::LoadFromText(text, copied);
  TXMLDocument borrowed;
  TXMLFiler::LoadFromBorrowedText(text, borrowed);
  // Both ways of loading must write out to identical text.
  EXPECT_EQ(TXMLFiler::SaveToText(borrowed), TXMLFiler::SaveToText(copied));
  // True when a view lies wholly inside text's buffer, judged by pointer range.
  const auto inText = [&text](std::string_view v) {
    return v.data() >= text.data() && v.data() + v.size() <= text.data() + text.size();
  };
  const TXMLElement& root = *borrowed.RootElement();
  EXPECT_TRUE(inText(root.Name()));
  EXPECT_TRUE(inText(root.Attributes().GetString("a")));
  // A copying load never points into its source.
  EXPECT_FALSE(inText(copied.RootElement()->Name()));
  EXPECT_EQ(root.Attributes().GetString("b"), "x & y");  // decoded values are stored apart
  // Borrowing changes only storage: an end tag that does not match still throws.
  EXPECT_THROW(TXMLFiler::LoadFromBorrowedText("<a><b></a>", borrowed), EOWXMLException);
}

TEST(XMLReader, EmptyOrBlankTextGivesAnEmptyDocument) {
  // Found by fuzzing: an empty text reached memchr with a null pointer.
  for (const std::string& text : {std::string(), std::string(" \r\n\t"), std::string("\0<a>", 4)}) {
    TXMLDocument doc;
    TXMLFiler::LoadFromText(text, doc);
    EXPECT_EQ(doc.ChildCount(), 0);
    TXMLFiler::LoadFromBytes(text, doc);
    EXPECT_EQ(doc.ChildCount(), 0);
  }
  TXMLDocument doc;
  TXMLFiler::LoadFromText("<?pi?>", doc);  // an instruction without attributes
  EXPECT_EQ(doc.ChildCount(), 1);
}

TEST(XMLReader, LoadFromBytesDetectsTheByteOrderMark) {
  TXMLDocument doc;
  // The UTF-8 byte order mark is skipped, and the two-byte attribute value passes through
  // unchanged.
  TXMLFiler::LoadFromBytes("\xEF\xBB\xBF<a t=\"\xC3\xA9\"/>", doc);
  EXPECT_EQ(doc.RootElement()->Attributes().GetString("t"), "\xC3\xA9");
  // A UTF-16 little-endian text holds the mark, then each ASCII character followed by a zero byte.
  // The length of 10 keeps those zeros.
  const std::string utf16("\xFF\xFE<\0b\0/\0>\0", 10);
  TXMLFiler::LoadFromBytes(utf16, doc);
  EXPECT_EQ(doc.RootElement()->Name(), "b");
}

// An OPML text needs a well-formed declaration first. After it only blanks, comments and a DOCTYPE
// may come before a complete start tag named opml in any case. Text, another instruction, an
// unclosed comment, an unquoted value or a stylesheet instruction in place of the declaration all
// fail.
TEST(XMLFiler, IsOpmlText) {
  struct TCase {
    const char* text;
    bool opml;
  };
  const TCase cases[] = {
      {"<?xml version=\"1.0\"?>\n<opml version=\"2.0\"><body/></opml>", true},
      {"<?xml version=\"1.0\"?><!-- c --><!DOCTYPE opml><OPML/>", true},
      {"<?xml version=\"1.0\"?><opml", false},  // unterminated tag
      {"<opml version=\"2.0\"/>", false},       // no declaration
      {"<?xml version=\"1.0\"?>text<opml/>", false},
      {"<?xml version=\"1.0\"?><?pi?><opml/>", false},
      {"<?xml version=\"1.0\"?><map/>", false},
      {"<?xml version=\"1.0\"?><!-- open <opml/>", false},
      {"<?xml version=1.0?><opml/>", false},  // malformed declaration
      {"<?xml-stylesheet href=\"a\"?><opml/>", false},
      {"", false},
  };
  for (const TCase& c : cases) EXPECT_EQ(TXMLFiler::IsOpmlText(c.text), c.opml) << c.text;
}

}  // namespace
}  // namespace mv
