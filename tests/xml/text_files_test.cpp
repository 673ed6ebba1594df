// Reading foreign outline files and XML files as text: the XML declaration and the format decide
// how bytes without a byte order mark are read; real files of the corpus.
#include "xml/text_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "xml/xml_element.h"
#include "xml/xml_errors.h"
#include "xml/xml_filer.h"
#include "tests/support/scratch_folder.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

class ImportTextFiles : public ::testing::Test {
 protected:
  fs::path Write(const std::string& name, std::string_view bytes) { return m_folder.Write(name, bytes); }

  test::TScratchFolder m_folder{"mv_import_text_"};
};

TEST_F(ImportTextFiles, DeclaredUtf8WithoutMarkIsStillReadInTheAnsiCodePage) {
  const fs::path path = Write("d.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a t=\"\xE9t\xE9\"/>");
  TXMLDocument doc;
  TXMLFiler::LoadFromFile(path, doc);
  EXPECT_EQ(doc.RootElement()->Attributes().GetString("t"), "\xC3\xA9t\xC3\xA9");
}

TEST_F(ImportTextFiles, ImportTextIsReadAgainAsUtf8AsTheFormatAsks) {
  const std::string opmlUtf8 = "<?xml version=\"1.0\" encoding=\"utf-8\"?><opml t=\"\xE9\"/>";
  const std::string opmlLatin = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><opml t=\"\xE9\"/>";
  const std::string outline = "line \xE9";
  // Declared UTF-8: the invalid byte becomes U+FFFD instead of the Windows-1252 letter.
  EXPECT_EQ(ReadImportText(Write("a.opml", opmlUtf8), TImportTextFormat::Opml),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><opml t=\"\xEF\xBF\xBD\"/>");
  EXPECT_EQ(ReadImportText(Write("b.opml", opmlLatin), TImportTextFormat::Opml),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><opml t=\"\xC3\xA9\"/>");
  EXPECT_EQ(ReadImportText(Write("c.mm", outline), TImportTextFormat::FreeMind), "line \xEF\xBF\xBD");
  EXPECT_EQ(ReadImportText(Write("d.txt", outline), TImportTextFormat::PlainText), "line \xC3\xA9");
  // A byte order mark always wins.
  EXPECT_EQ(ReadImportText(Write("e.mm", std::string("\xFF\xFE\xE9\0", 4)), TImportTextFormat::FreeMind), "\xC3\xA9");
  // A broken declaration leaves the first reading.
  EXPECT_EQ(ReadImportText(Write("f.opml", "<?xml encoding=utf-8?>\xE9"), TImportTextFormat::Opml),
            "<?xml encoding=utf-8?>\xC3\xA9");
}

// Every real outline file of the corpus reads; the tree holds exactly as many elements of the
// main kind as the text has start tags of it outside comments.
TEST(TextFilesCorpus, RealFilesParse) {
  const fs::path corpus = MV_CORPUS_DIR;
  ASSERT_TRUE(fs::is_directory(corpus)) << "corpus folder missing: " << corpus;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".mm" && ext != ".opml") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const bool mm = ext == ".mm";
    const std::string text = ReadImportText(entry.path(), mm ? TImportTextFormat::FreeMind : TImportTextFormat::Opml);
    TXMLDocument doc;
    if (entry.path().filename() == "malformed-root-tag-mismatch.opml") {
      try {
        TXMLFiler::LoadFromText(text, doc);
        ADD_FAILURE() << "no error";
      } catch (const EOWXMLException& e) {
        EXPECT_EQ(e.Reason(), "Element start qpml does not match element end opml");
      }
      continue;
    }
    ASSERT_NO_THROW(TXMLFiler::LoadFromText(text, doc));
    ++files;
    const std::string tag = mm ? "node" : "outline";
    // Count the start tags in the text outside comments.
    std::string uncommented;
    for (std::size_t p = 0; p < text.size();) {
      const std::size_t c = text.find("<!--", p);
      uncommented.append(text, p, c == std::string::npos ? std::string::npos : c - p);
      if (c == std::string::npos) break;
      p = text.find("-->", c + 4) + 3;
    }
    std::size_t inText = 0;
    for (std::size_t p = uncommented.find("<" + tag); p != std::string::npos; p = uncommented.find("<" + tag, p + 1)) {
      const char next = uncommented[p + tag.size() + 1];
      if (next == ' ' || next == '>' || next == '/' || next == '\n' || next == '\r' || next == '\t') ++inText;
    }
    std::size_t inTree = 0;
    std::vector<const TXMLElement*> todo{&doc};
    while (!todo.empty()) {
      const TXMLElement* e = todo.back();
      todo.pop_back();
      if (e->IsElement(tag)) ++inTree;
      for (const TXMLElement* c : e->ChildNodes()) todo.push_back(c);
    }
    EXPECT_GT(inTree, 0u);
    EXPECT_EQ(inTree, inText);
    EXPECT_EQ(TXMLFiler::IsOpmlText(text), !mm && text.rfind("<?xml", 0) == 0);
  }
  EXPECT_EQ(files, 19);
}

}  // namespace
}  // namespace mv
