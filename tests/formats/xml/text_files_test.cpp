// Reading files as text: byte order marks, the ANSI fallback, import re-reading, real files.
#include "formats/xml/text_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "formats/xml/xml_element.h"
#include "formats/xml/xml_errors.h"
#include "formats/xml/xml_filer.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

// Each test gets a folder named after the process id, so parallel test processes don't share
// files; TearDown removes it with everything written into it.
class TextFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("mv_text_files_" + std::to_string(::getpid()));
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }

  // Writes the bytes unchanged, NULs included, and returns the path for the reader under test.
  fs::path Write(const std::string& name, std::string_view bytes) {
    const fs::path path = m_dir / name;
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  fs::path m_dir;
};

// Each int is narrowed to char, so values such as 0xFF and 0 can be listed without escapes and
// without ending the string early.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

TEST_F(TextFiles, ByteOrderMarksSelectTheEncoding) {
  struct TCase {
    std::string bytes;
    std::string text;
  };
  // A UTF-8 mark is dropped, even with nothing after it. After FF FE the bytes are little-endian
  // UTF-16: 0xE9 0x00 becomes é and D83D DE00 one four-byte character. A high surrogate before 'x'
  // gives U+FFFD, a dangling last byte is dropped, a NUL unit stays, and a later FF FE is the
  // character U+FEFF rather than a mark.
  const TCase cases[] = {
      {"\xEF\xBB\xBF"
       "caf\xC3\xA9",
       "caf\xC3\xA9"},
      {"\xEF\xBB\xBF", ""},
      {Bytes({0xFF, 0xFE, 'a', 0, 0xE9, 0}), "a\xC3\xA9"},
      {Bytes({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE, 'x', 0}), "\xF0\x9F\x98\x80x"},  // surrogate pair
      {Bytes({0xFF, 0xFE, 0x3D, 0xD8, 'x', 0}), "\xEF\xBF\xBDx"},                  // lone surrogate
      {Bytes({0xFF, 0xFE, 'a', 0, 'b'}), "a"},                                     // odd last byte
      {Bytes({0xFF, 0xFE, 'a', 0, 0, 0, 'b', 0, 0xFF, 0xFE}), std::string("a\0b\xEF\xBB\xBF", 6)},
      {"", ""},
  };
  int n = 0;
  for (const TCase& c : cases) {
    // n is advanced inside the call, so the streamed number names the failing case counted from 1.
    EXPECT_EQ(ReadTextFile(Write("f" + std::to_string(n++), c.bytes)), c.text) << n;
  }
}

TEST_F(TextFiles, BigEndianAndUtf32AreUnsupported) {
  // FE FF marks big-endian UTF-16, FF FE followed by two zero bytes is taken as the little-endian
  // UTF-32 mark rather than UTF-16, and 00 00 FE FF marks big-endian UTF-32; all three must raise
  // the same error.
  const std::string cases[] = {Bytes({0xFE, 0xFF, 0, 'a'}), Bytes({0xFF, 0xFE, 0, 0, 'a', 0, 0, 0}),
                               Bytes({0, 0, 0xFE, 0xFF, 0, 0, 0, 'a'})};
  for (const std::string& bytes : cases) {
    try {
      ReadTextFile(Write("u", bytes));
      // Reached only when nothing is thrown; an exception of another type escapes and fails the
      // test.
      FAIL() << "no error";
    } catch (const EUnsupportedTextEncoding& e) {
      EXPECT_STREQ(e.what(), "Unsupported text encoding");
    }
  }
}

TEST_F(TextFiles, WithoutMarkValidUtf8StaysAndOtherBytesAreWindows1252) {
  struct TCase {
    std::string bytes;
    std::string text;
  };
  // Without a mark, text that is valid UTF-8 is kept byte for byte, NUL included; otherwise every
  // byte is read as Windows-1252, so 0xE9 becomes é and 0x80 the euro sign, as two and three UTF-8
  // bytes.
  const TCase cases[] = {
      {"plain ascii", "plain ascii"},
      {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
      {"caf\xE9", "caf\xC3\xA9"},
      {"\x80 \x9F \xA0", "\xE2\x82\xAC \xC5\xB8 \xC2\xA0"},
      // Codes Windows-1252 leaves undefined are kept as the control characters of that value.
      {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
      {std::string("a\0\xC3\xA9", 4), std::string("a\0\xC3\xA9", 4)},
  };
  for (const TCase& c : cases) EXPECT_EQ(ReadTextFile(Write("a", c.bytes)), c.text) << c.bytes;
}

TEST_F(TextFiles, DecodingBytesTakenOverGivesTheSameTextAndKeepsValidUtf8InPlace) {
  // Plain UTF-8, ANSI bytes, the UTF-8 mark, the UTF-16 mark, an embedded NUL and empty input,
  // each decoded once from a moved string and once from a view.
  const std::string cases[] = {
      std::string(100, 'x') + "caf\xC3\xA9", "caf\xE9", "\xEF\xBB\xBF" "bom", "\xFF\xFE" "a\0",
      std::string("a\0\xC3\xA9", 4), "",
  };
  for (const std::string& bytes : cases) {
    std::string taken = bytes;
    EXPECT_EQ(DecodeText(std::move(taken)), DecodeText(std::string_view(bytes))) << bytes;
  }
  // A document of valid UTF-8 is handed on, not copied.
  std::string large(1 << 20, 'a');
  // 1 MiB is far beyond any short-string buffer, so an equal data pointer proves the buffer was
  // moved through rather than copied.
  const char* data = large.data();
  const std::string text = DecodeText(std::move(large));
  EXPECT_EQ(text.data(), data);
  // Starts true so the check shows that DecodeText writes false when there is no mark.
  bool hadBom = true;
  (void)DecodeText(std::string("plain"), &hadBom);
  EXPECT_FALSE(hadBom);
  EXPECT_THROW(DecodeText(std::string("\xFE\xFF\0a")), EUnsupportedTextEncoding);
}

TEST_F(TextFiles, DeclaredUtf8WithoutMarkIsStillReadInTheAnsiCodePage) {
  // The declaration names UTF-8, but 0xE9 is not valid UTF-8, so the whole file falls back to
  // Windows-1252 and the attribute reads été.
  const fs::path path = Write("d.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a t=\"\xE9t\xE9\"/>");
  TXMLDocument doc;
  TXMLFiler::LoadFromFile(path, doc);
  EXPECT_EQ(doc.RootElement()->Attributes().GetString("t"), "\xC3\xA9t\xC3\xA9");
}

TEST_F(TextFiles, Utf8ReadingReplacesEachInvalidByte) {
  // The UTF-8 reader drops the mark and puts U+FFFD in place of the lone 0xE9.
  EXPECT_EQ(ReadUtf8TextFile(Write("u",
                                   "\xEF\xBB\xBF"
                                   "a\xE9"
                                   "b")),
            "a\xEF\xBF\xBD"
            "b");
  // E2 82 opens a three-byte sequence that 'x' cuts short; each of the two bytes becomes its own
  // U+FFFD.
  EXPECT_EQ(DecodeUtf8Text("\xE2\x82x"), "\xEF\xBF\xBD\xEF\xBF\xBDx");
  EXPECT_EQ(DecodeUtf8Text(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST_F(TextFiles, ImportTextIsReadAgainAsUtf8AsTheFormatAsks) {
  // The same content declared once as utf-8 and once as ISO-8859-1, next to an outline with no
  // declaration.
  const std::string opmlUtf8 = "<?xml version=\"1.0\" encoding=\"utf-8\"?><opml t=\"\xE9\"/>";
  const std::string opmlLatin = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><opml t=\"\xE9\"/>";
  const std::string outline = "line \xE9";
  // Declared UTF-8: the invalid byte becomes U+FFFD instead of the Windows-1252 letter.
  EXPECT_EQ(ReadImportText(Write("a.opml", opmlUtf8), TImportTextFormat::Opml),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><opml t=\"\xEF\xBF\xBD\"/>");
  EXPECT_EQ(ReadImportText(Write("b.opml", opmlLatin), TImportTextFormat::Opml),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><opml t=\"\xC3\xA9\"/>");
  // FreeMind text is always read again as UTF-8, while plain text keeps the Windows-1252 reading.
  EXPECT_EQ(ReadImportText(Write("c.mm", outline), TImportTextFormat::FreeMind), "line \xEF\xBF\xBD");
  EXPECT_EQ(ReadImportText(Write("d.txt", outline), TImportTextFormat::PlainText), "line \xC3\xA9");
  // A byte order mark always wins.
  EXPECT_EQ(ReadImportText(Write("e.mm", Bytes({0xFF, 0xFE, 0xE9, 0})), TImportTextFormat::FreeMind), "\xC3\xA9");
  // A broken declaration leaves the first reading.
  EXPECT_EQ(ReadImportText(Write("f.opml", "<?xml encoding=utf-8?>\xE9"), TImportTextFormat::Opml),
            "<?xml encoding=utf-8?>\xC3\xA9");
}

TEST_F(TextFiles, MissingFileRaises) {
  // Both a path that does not exist and a path that is a folder raise the tools exception.
  EXPECT_THROW(ReadTextFile(m_dir / "missing.txt"), EOWToolsException);
  EXPECT_THROW(ReadTextFile(m_dir), EOWToolsException);
}

// Every real outline file of the corpus reads; the tree holds exactly as many elements of the
// main kind as the text has start tags of it outside comments.
TEST(TextFilesCorpus, RealFilesParse) {
  // The assertion stops the test when MV_CORPUS_DIR does not name a folder.
  const fs::path corpus = MV_CORPUS_DIR;
  ASSERT_TRUE(fs::is_directory(corpus)) << "corpus folder missing: " << corpus;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".mm" && ext != ".opml") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const bool mm = ext == ".mm";
    // Each file is read as its import format reads it, so the UTF-8 re-reading is covered too.
    const std::string text = ReadImportText(entry.path(), mm ? TImportTextFormat::FreeMind : TImportTextFormat::Opml);
    TXMLDocument doc;
    // This file must fail with the tag mismatch reason and is left out of the count.
    if (entry.path().filename() == "malformed-root-tag-mismatch.opml") {
      try {
        TXMLFiler::LoadFromText(text, doc);
        ADD_FAILURE() << "no error";
      } catch (const EOWXMLException& e) {
        EXPECT_EQ(e.Reason(), "Element start qpml does not match element end opml");
      }
      continue;
    }
    // ASSERT ends the whole test at the first file that fails to parse.
    ASSERT_NO_THROW(TXMLFiler::LoadFromText(text, doc));
    ++files;
    const std::string tag = mm ? "node" : "outline";
    // Count the start tags in the text outside comments.
    std::string uncommented;
    // Copies the text with every <!-- ... --> comment removed, p jumping past each closing marker,
    // so commented-out tags are not counted.
    for (std::size_t p = 0; p < text.size();) {
      const std::size_t c = text.find("<!--", p);
      uncommented.append(text, p, c == std::string::npos ? std::string::npos : c - p);
      if (c == std::string::npos) break;
      p = text.find("-->", c + 4) + 3;
    }
    std::size_t inText = 0;
    // Counts '<' + tag only when followed by whitespace, '>' or '/': for the tag node, '<node
    // TEXT=' and '<node/>' count while '<nodes' does not.
    for (std::size_t p = uncommented.find("<" + tag); p != std::string::npos; p = uncommented.find("<" + tag, p + 1)) {
      const char next = uncommented[p + tag.size() + 1];
      if (next == ' ' || next == '>' || next == '/' || next == '\n' || next == '\r' || next == '\t') ++inText;
    }
    std::size_t inTree = 0;
    // Depth-first walk over the whole tree, using a stack instead of recursion and starting at the
    // document, counting elements with the tag.
    std::vector<const TXMLElement*> todo{&doc};
    while (!todo.empty()) {
      const TXMLElement* e = todo.back();
      todo.pop_back();
      if (e->IsElement(tag)) ++inTree;
      for (const TXMLElement* c : e->ChildNodes()) todo.push_back(c);
    }
    EXPECT_GT(inTree, 0u);
    EXPECT_EQ(inTree, inText);
    // OPML detection must be true exactly for the OPML files whose text begins with an XML
    // declaration.
    EXPECT_EQ(TXMLFiler::IsOpmlText(text), !mm && text.rfind("<?xml", 0) == 0);
  }
  // The corpus holds 19 readable outline files besides the broken one.
  EXPECT_EQ(files, 19);
}

}  // namespace
}  // namespace mv
