// Reading files as text: byte order marks, the ANSI fallback, UTF-8 reading.
#include "text/core/text_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace mv {
namespace {

namespace fs = std::filesystem;

// Each test gets a scratch folder named after the process id, which TearDown removes with
// everything Write put in it.
class TextFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("mv_text_files_" + std::to_string(::getpid()));
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }

  fs::path Write(const std::string& name, std::string_view bytes) {
    const fs::path path = m_dir / name;
    // The file is written in binary mode so the test bytes reach it unchanged. The temporary
    // stream is closed, and so flushed, before the path is returned.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  fs::path m_dir;
};

// Builds a byte string from int values, so a case can hold zero bytes and values above 0x7F
// without escape sequences.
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
  // A UTF-8 mark is dropped. A little-endian UTF-16 mark has the rest decoded to UTF-8. A lone
  // surrogate is replaced, an odd final byte is ignored, and a mark later in the text is kept as
  // an ordinary character.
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
    // n is incremented inside the file name, so the failure message shows the case index plus one.
    EXPECT_EQ(ReadTextFile(Write("f" + std::to_string(n++), c.bytes)), c.text) << n;
  }
}

TEST_F(TextFiles, BigEndianAndUtf32AreUnsupported) {
  // Big-endian UTF-16, little-endian UTF-32 (the UTF-16 mark followed by two zero bytes) and
  // big-endian UTF-32 must each throw EUnsupportedTextEncoding.
  const std::string cases[] = {Bytes({0xFE, 0xFF, 0, 'a'}), Bytes({0xFF, 0xFE, 0, 0, 'a', 0, 0, 0}),
                               Bytes({0, 0, 0xFE, 0xFF, 0, 0, 0, 'a'})};
  for (const std::string& bytes : cases) {
    try {
      ReadTextFile(Write("u", bytes));
      // Reached only when ReadTextFile returned without throwing.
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
  // Text that is already valid UTF-8 comes back as it is. Any other text has every byte read as
  // Windows-1252 and converted to UTF-8. Embedded zero bytes are kept.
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
  const std::string cases[] = {
      std::string(100, 'x') + "caf\xC3\xA9", "caf\xE9", "\xEF\xBB\xBF" "bom", "\xFF\xFE" "a\0",
      std::string("a\0\xC3\xA9", 4), "",
  };
  for (const std::string& bytes : cases) {
    std::string taken = bytes;
    // The overload that takes ownership and the one that reads a view must agree for each input,
    // with or without a mark.
    EXPECT_EQ(DecodeText(std::move(taken)), DecodeText(std::string_view(bytes))) << bytes;
  }
  // A document of valid UTF-8 is handed on, not copied.
  std::string large(1 << 20, 'a');
  const char* data = large.data();
  const std::string text = DecodeText(std::move(large));
  // Equal data pointers show that the moved-in string's buffer became the result.
  EXPECT_EQ(text.data(), data);
  // Starts true, so the test proves that DecodeText writes false when there is no mark.
  bool hadBom = true;
  (void)DecodeText(std::string("plain"), &hadBom);
  EXPECT_FALSE(hadBom);
  // The literal holds a zero byte, so the const char* constructor stops there and keeps only the
  // two mark bytes. That big-endian mark alone must throw.
  EXPECT_THROW(DecodeText(std::string("\xFE\xFF\0a")), EUnsupportedTextEncoding);
}

TEST_F(TextFiles, Utf8ReadingReplacesEachInvalidByte) {
  EXPECT_EQ(ReadUtf8TextFile(Write("u",
                                   "\xEF\xBB\xBF"
                                   "a\xE9"
                                   "b")),
            "a\xEF\xBF\xBD"
            "b");
  // A truncated three-byte sequence before an ASCII letter gives one replacement for each invalid
  // byte, two here.
  EXPECT_EQ(DecodeUtf8Text("\xE2\x82x"), "\xEF\xBF\xBD\xEF\xBF\xBDx");
  EXPECT_EQ(DecodeUtf8Text(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST_F(TextFiles, MissingFileRaises) {
  // Both a missing path and a directory must raise EOWToolsException.
  EXPECT_THROW(ReadTextFile(m_dir / "missing.txt"), EOWToolsException);
  EXPECT_THROW(ReadTextFile(m_dir), EOWToolsException);
}

}  // namespace
}  // namespace mv
