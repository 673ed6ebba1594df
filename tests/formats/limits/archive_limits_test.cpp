// Native archives from strangers: a huge map entry, text encodings that are not what they claim,
// and masses of pictures. Each opens or fails with a clear message and writes nothing.
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "../storage/zip_builder.h"
#include "formats/native/filer_factory.h"
#include "formats/storage/mind_map_storage.h"
#include "limits_test_support.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "images/image_store.h"

namespace mv {
namespace {

using test::BuildZip;
using test::Repeat;
using test::TRawZipEntry;

std::string OneTopicDocument(std::string_view text) {
  return test::NativeDocument("<topics><topic id=\"0\" text=\"" + std::string(text) + "\"/></topics>");
}

class ArchiveLimits : public ::testing::Test {
 protected:
  void SetUp() override { InitializeEngine(); }

  // Opens the archive bytes as the viewer does; returns the error message, empty on success.
  std::string Open(const std::string& bytes, TMindMap& map) {
    const auto path = m_folder / "document.mvnx";
    test::WriteBytes(path, bytes);
    const auto before = test::FolderListing(m_folder.Path());
    std::string error;
    try {
      m_storage = std::make_unique<TViewerMindMapStorage>(&m_provider, path);
      m_storage->Load();
      map.LoadFromText(m_storage->GetContent(), path.string(), /*raiseErrors=*/true, ffNative);
    } catch (const std::exception& e) {
      error = e.what();
    }
    EXPECT_EQ(test::FolderListing(m_folder.Path()), before) << "opening wrote beside the document";
    return error;
  }

  test::TTempFolder m_folder;
  TViewerProvider m_provider;
  std::unique_ptr<TViewerMindMapStorage> m_storage;
};

TEST_F(ArchiveLimits, AHugeAttributeInTheMapEntryOpens) {
  // Letters that do not repeat in short cycles, so that the entry packs like real text does.
  constexpr std::size_t kSize = test::kHugeValueBytes;
  std::string text(kSize, ' ');
  std::uint32_t state = 12345;
  for (char& c : text) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>('a' + (state >> 16) % 26);
  }
  TMindMap map;
  ASSERT_EQ(Open(BuildZip({{.name = "document/mindmap.xml", .data = OneTopicDocument(text)}}), map), "");
  ASSERT_EQ(map.TopicCount(), 1);
  EXPECT_EQ(map.CentralThemes().front()->Text().size(), kSize);
}

TEST_F(ArchiveLimits, MapEntriesInBrokenEncodingsBecomeValidText) {
  const struct {
    const char* name;
    std::string entry;
  } cases[] = {
      // No byte order mark and bytes that are no UTF-8: read in the ANSI code page.
      {"not UTF-8", OneTopicDocument("a\xFF"
                                     "b\xED\xA0\x80"
                                     "c\xC0\xAF"
                                     "d\xE2\x82")},
      // UTF-16 with unpaired surrogates, and references to them.
      {"UTF-16 with lone surrogates",
       [] {
         const std::string xml = OneTopicDocument("x&#xD800;y");
         std::string utf16 = "\xFF\xFE";
         for (const char c : xml) {
           utf16 += c;
           utf16 += '\0';
         }
         // A high surrogate followed by a letter, and a low surrogate alone, inside the text.
         const auto at = utf16.find(std::string("x\0", 2));
         utf16.insert(at, std::string("\x00\xD8"
                                      "A\x00"
                                      "\x00\xDC",
                                      6));
         return utf16;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TMindMap map;
    ASSERT_EQ(Open(BuildZip({{.name = "document/mindmap.xml", .data = c.entry}}), map), "");
    ASSERT_EQ(map.TopicCount(), 1);
    test::ExpectSoundMap(map);
  }
}

TEST_F(ArchiveLimits, PictureEntriesBeyondTheCountBudgetAreNotRead) {
  // Junk and real pictures, more entries than the budget reads; the map still opens and every
  // entry is accounted for.
  const std::size_t count = kMaxDocumentPictures + 20000;
  const std::string png = test::MakePng(1, 1);
  std::vector<TRawZipEntry> entries;
  entries.reserve(count + 1);
  entries.push_back({.name = "document/mindmap.xml", .data = OneTopicDocument("pictures")});
  for (std::size_t i = 0; i < count; ++i)
    entries.push_back(
        {.name = "images/p" + std::to_string(i) + ".png", .data = i % 1000 == 0 ? png : "x", .deflate = false});
  const std::string zip = BuildZip(entries);
  entries = {};
  TMindMap map;
  ASSERT_EQ(Open(zip, map), "");
  ASSERT_EQ(map.TopicCount(), 1);
  const auto& pictures = m_storage->Pictures();
  ASSERT_EQ(pictures.size(), count);
  std::size_t loaded = 0, junk = 0, over = 0;
  for (const TArchivePicture& p : pictures) {
    loaded += p.outcome == TPictureOutcome::Loaded;
    junk += p.outcome == TPictureOutcome::NotDecodable;
    over += p.outcome == TPictureOutcome::OverBudget;
  }
  EXPECT_EQ(loaded, kMaxDocumentPictures / 1000);
  EXPECT_EQ(loaded + junk, kMaxDocumentPictures);
  EXPECT_EQ(over, count - kMaxDocumentPictures);
  EXPECT_EQ(pictures.back().outcome, TPictureOutcome::OverBudget);
  EXPECT_EQ(m_storage->Images().Count(), static_cast<int>(loaded));
}

}  // namespace
}  // namespace mv
