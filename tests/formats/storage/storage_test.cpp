/*
 * Tests the viewer storage that reads a document file from disk, whether plain XML, a ZIP archive
 * holding document/mindmap.xml and an images directory, or a format chosen by its extension and
 * imported. Most tests write bytes into a temporary folder, build a TViewerMindMapStorage on that
 * path, call Load, then hand GetContent to a TMindMap as native text, which is what the Open
 * helper does. The archive tests check which entries become pictures, the size and ratio bounds on
 * unpacking, and the exact wording of each error. The rest cover full-size pictures, declared
 * encodings, byte copies of the file, and how a provider keeps track of the storages it creates.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <utility>

#include "../importers/import_test_support.h"
#include "base/exceptions.h"
#include "formats/native/filer_factory.h"
#include "formats/storage/mind_map_storage.h"
#include "xml/text_files.h"
#include "model/map_services.h"
#include "model/mind_map.h"
#include "images/image_store.h"
#include "images/picture_decoding.h"
#include "zip_builder.h"
#include "tests/support/service_override.h"

namespace mv {
namespace {

using test::BuildZip;
using test::TRawZipEntry;
using test::TTempFolder;
using test::WriteBytes;

// The child names the icon "#star". The test that purges pictures relies on this: "star" is named
// by an element and "unused" is not.
const char* const kNativeXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE mapvane-mindmaps>
<mapvane-mindmaps generator="MapvaneWin32" gen-version="1.0.0" doc-version="3">
<mindmap>
<meta><style key="system.bright-palette"/></meta>
<topics>
<topic id="0" parent="-1" text="Root" textfmt="plain"/>
<topic id="1" parent="0" text="Child" textfmt="plain" icon="#star"/>
</topics>
</mindmap>
</mapvane-mindmaps>
)";

// Loads the file through a storage, then its content into a map, as the main window does.
void Open(TMindMap& map, TViewerMindMapStorage& storage) {
  // Load has to run before GetContent. The storage's path is passed as the map's file name.
  storage.Load();
  map.LoadFromText(storage.GetContent(), storage.GetPath().string(), /*raiseErrors=*/true, ffNative);
}

// Gives the message of an EOWToolsException from Load, or "(no error)". Any other exception
// escapes and fails the test.
std::string ErrorOfLoad(TViewerMindMapStorage& storage) {
  try {
    storage.Load();
  } catch (const EOWToolsException& e) {
    return e.what();
  }
  return "(no error)";
}

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override { InitializeEngine(); }
  TTempFolder m_folder;
  TViewerProvider m_provider;
};

TEST_F(StorageTest, PlainXmlNativeFileOpens) {
  // Both without and with a UTF-8 byte order mark, the file must be read as plain XML and not as
  // an archive.
  for (const std::string prefix : {"", "\xEF\xBB\xBF"}) {
    const auto path = m_folder / "plain.mvnx";
    WriteBytes(path, prefix + kNativeXml);
    TViewerMindMapStorage storage(&m_provider, path);
    TMindMap map;
    Open(map, storage);
    EXPECT_FALSE(storage.IsArchive());
    EXPECT_TRUE(storage.Loaded());
    EXPECT_EQ(test::Shape(map), "Root(Child)");
  }
}

// A legacy diagram saved with the native extension still opens. Its topics, including the
// self-parented and orphan ones, come out as separate roots, and it gets the bright palette sheet.
TEST_F(StorageTest, LegacyDiagramsArriveWithTheNativeExtension) {
  const auto path = m_folder / "old.mvnx";
  WriteBytes(path, test::ReadData("importers/legacy_diagram.mvnx"));
  TViewerMindMapStorage storage(&m_provider, path);
  TMindMap map;
  Open(map, storage);
  EXPECT_EQ(test::Shape(map), "Garden(Vegetables(Tomatoes & basil), Flowers) | Self parent | Orphan");
  EXPECT_EQ(map.StyleSheetKey(), "system.bright-palette");
}

// Only entries directly inside a top-level images directory that end in .png count. The directory
// name and the extension match in any case, the backslash separator is accepted, and the picture
// keeps its name's case ("Moon"). Nested, other-directory, root-level, text and bare directory
// entries are all skipped.
TEST_F(StorageTest, ArchivePicturesComeOnlyFromTheImagesDirectory) {
  const std::string png = test::MakePng(4, 3);
  const auto path = m_folder / "pictures.mvnx";
  WriteBytes(path, BuildZip({
                       {.name = "Images/star.png", .data = png, .deflate = false},
                       {.name = "document/mindmap.xml", .data = kNativeXml},
                       {.name = "images/Moon.PNG", .data = png},
                       {.name = "images\\backslash.png", .data = png},
                       {.name = "other/elsewhere.png", .data = png},
                       {.name = "images/sub/nested.png", .data = png},
                       {.name = "document/images/deep.png", .data = png},
                       {.name = "thumbnail.png", .data = png},
                       {.name = "images/notes.txt", .data = "not a picture"},
                       {.name = "images/broken.png", .data = "\x89PNG but not really"},
                       {.name = "images/", .data = ""},
                   }));
  TViewerMindMapStorage storage(&m_provider, path);
  TMindMap map;
  Open(map, storage);
  EXPECT_TRUE(storage.IsArchive());
  EXPECT_EQ(test::Shape(map), "Root(Child)");

  TViewerImageStore& images = storage.Images();
  EXPECT_EQ(images.Count(), 3);
  // A width of 4 shows that each picture was decoded and not just listed.
  for (const char* name : {"star", "Moon", "backslash"}) EXPECT_EQ(PixelWidth(images.Find(name)), 4) << name;
  EXPECT_EQ(&storage.GetImageStore(), &images);

  std::vector<std::string> seen;
  // Pictures lists the .png candidates in archive order with their outcome. The three decoded
  // pictures have 0, and the undecodable one has 1 and stays out of the store.
  for (const auto& p : storage.Pictures()) {
    seen.push_back(p.name + ":" + std::to_string(static_cast<int>(p.outcome)));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"star:0", "Moon:0", "backslash:0", "broken:1"}));
}

TEST_F(StorageTest, MindMapEntryWithByteOrderMarks) {
  struct TCase {
    std::string bytes;
    const char* name;
  };
  // A little-endian UTF-16 form: the FF FE mark, then each ASCII byte followed by a zero byte.
  // This only works because kNativeXml is pure ASCII. The declaration still says UTF-8, yet the
  // file loads, so the mark decides the decoding.
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string(kNativeXml)) {
    utf16 += c;
    utf16 += '\0';
  }
  const TCase cases[] = {{std::string("\xEF\xBB\xBF") + kNativeXml, "utf-8"}, {utf16, "utf-16"}, {kNativeXml, "none"}};
  for (const auto& c : cases) {
    const auto path = m_folder / "bom.mvnx";
    WriteBytes(path, BuildZip({{.name = "document/mindmap.xml", .data = c.bytes}}));
    TViewerMindMapStorage storage(&m_provider, path);
    TMindMap map;
    Open(map, storage);
    EXPECT_EQ(test::Shape(map), "Root(Child)") << c.name;
  }
}

TEST_F(StorageTest, ArchiveWithoutMindMapEntryNamesIt) {
  const auto path = m_folder / "empty.mvnx";
  // A document under any other name does not count.
  WriteBytes(path,
             BuildZip({{.name = "document/other.xml", .data = kNativeXml}, {.name = "images/a.png", .data = "x"}}));
  TViewerMindMapStorage storage(&m_provider, path);
  EXPECT_EQ(ErrorOfLoad(storage), "Cannot open \"empty.mvnx\": the archive has no entry \"document/mindmap.xml\"");
  EXPECT_FALSE(storage.Loaded());
  // A failed Load leaves the store empty even though a picture entry exists.
  EXPECT_EQ(storage.Images().Count(), 0);
}

TEST_F(StorageTest, HostileArchivesGiveClearErrors) {
  const std::string valid = BuildZip({{.name = "document/mindmap.xml", .data = kNativeXml}});
  std::string corrupt = valid;
  // 30 is the fixed size of a ZIP local header and 20 is the length of "document/mindmap.xml", so
  // offset 55 is the fifth byte of packed data when the header has no extra field.
  corrupt[30 + 20 + 5] ^= 0x55;  // inside the packed data of the only entry
  struct TCase {
    const char* name;
    std::string bytes;
    const char* message;
  };
  // Messages are compared as prefixes (below), so the "damaged (" case leaves the library's own
  // detail open. The declared 300 MiB exceeds the 256 MiB bound for a document. The two 32 MiB
  // runs of deflated zeros exceed the 256 to 1 ratio whether the header declares 32 MiB or only
  // 1000 bytes.
  const TCase cases[] = {
      {"truncated", valid.substr(0, valid.size() / 2),
       "Cannot open \"hostile.mvnx\": the archive is damaged or incomplete (Not a zip archive)"},
      {"damaged data", corrupt, "Cannot open \"hostile.mvnx\": the entry \"document/mindmap.xml\" is damaged ("},
      {"encrypted", BuildZip({{.name = "document/mindmap.xml", .data = kNativeXml, .encrypted = true}}),
       "Cannot open \"hostile.mvnx\": the entry \"document/mindmap.xml\" is encrypted"},
      {"declared larger than the bound",
       BuildZip({{.name = "document/mindmap.xml", .data = "<x/>", .declaredSize = 300u << 20}}),
       "Cannot open \"hostile.mvnx\": the entry \"document/mindmap.xml\" unpacks to more than 256 MiB"},
      {"honest bomb",
       BuildZip({{.name = "document/mindmap.xml",
                  .data = "",
                  .declaredSize = 32u << 20,
                  .packed = test::DeflateZeros(32u << 20)}}),
       "Cannot open \"hostile.mvnx\": the entry \"document/mindmap.xml\" unpacks to more than 256 times its packed "
       "size, which no real document does"},
      {"bomb that lies about its size",
       BuildZip({{.name = "document/mindmap.xml",
                  .data = "",
                  .declaredSize = 1000,
                  .packed = test::DeflateZeros(32u << 20)}}),
       "Cannot open \"hostile.mvnx\": the entry \"document/mindmap.xml\" unpacks to more than 256 times its packed "
       "size, which no real document does"},
  };
  for (const auto& c : cases) {
    const auto path = m_folder / "hostile.mvnx";
    WriteBytes(path, c.bytes);
    TViewerMindMapStorage storage(&m_provider, path);
    const std::string error = ErrorOfLoad(storage);
    EXPECT_EQ(error.substr(0, std::string(c.message).size()), c.message) << c.name << ": " << error;
    EXPECT_FALSE(storage.Loaded()) << c.name;
  }
}

// Pictures have a tighter 64 MiB bound, and a refused picture is only recorded. The document still
// opens and the other pictures still load.
TEST_F(StorageTest, HostilePicturesAreLeftOutAndTheMapStillOpens) {
  const std::string png = test::MakePng(2, 2);
  const auto path = m_folder / "pictures.mvnx";
  WriteBytes(path,
             BuildZip({
                 {.name = "document/mindmap.xml", .data = kNativeXml},
                 {.name = "images/absurd.png", .data = png, .declaredSize = 0xFFFFFFF0u},
                 {.name = "images/bomb.png", .data = "", .declaredSize = 2000, .packed = test::DeflateZeros(32u << 20)},
                 {.name = "images/locked.png", .data = png, .encrypted = true},
                 {.name = "images/fine.png", .data = png},
             }));
  TViewerMindMapStorage storage(&m_provider, path);
  TMindMap map;
  Open(map, storage);
  EXPECT_EQ(test::Shape(map), "Root(Child)");
  EXPECT_EQ(storage.Images().Count(), 1);
  EXPECT_TRUE(storage.Images().Contains("fine"));
  std::vector<std::string> problems;
  for (const auto& p : storage.Pictures())
    if (p.outcome == TPictureOutcome::Refused) problems.push_back(p.problem);
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "the entry \"images/absurd.png\" unpacks to more than 64 MiB",
                          "the entry \"images/bomb.png\" unpacks to more than 256 times its packed size, which no "
                          "real document does",
                          "the entry \"images/locked.png\" is encrypted",
                      }));
}

// The document and the one picture come after 100000 stored empty entries, so both have to be
// found at the end of a long directory.
TEST_F(StorageTest, ManyEntriesOpen) {
  std::vector<TRawZipEntry> entries;
  constexpr int kCount = 100000;
  entries.reserve(kCount + 2);
  for (int i = 0; i < kCount; ++i)
    entries.push_back({.name = "junk/" + std::to_string(i), .data = "", .deflate = false});
  entries.push_back({.name = "images/last.png", .data = test::MakePng(1, 1)});
  entries.push_back({.name = "document/mindmap.xml", .data = kNativeXml});
  const auto path = m_folder / "many.mvnx";
  WriteBytes(path, BuildZip(entries));
  TViewerMindMapStorage storage(&m_provider, path);
  TMindMap map;
  Open(map, storage);
  EXPECT_EQ(test::Shape(map), "Root(Child)");
  EXPECT_TRUE(storage.Images().Contains("last"));
}

// Reading a document into a map bound to the storage's pictures keeps the pictures its elements
// name and drops the others, once the picture layer has registered its service; without it the
// reader leaves the store alone.
TEST_F(StorageTest, ReadingADocumentDropsPicturesNoElementNames) {
  const auto path = m_folder / "pictures.mvnx";
  WriteBytes(path, BuildZip({{.name = "document/mindmap.xml", .data = kNativeXml},
                             {.name = "images/star.png", .data = test::MakePng(4, 4)},
                             {.name = "images/unused.png", .data = test::MakePng(4, 4)}}));
  // The engine set-up registers the purge; without the service the store is left alone.
  const test::TServiceOverride restore(MapServices().purgeUnusedPictures);
  const auto engineService = restore.Saved();
  ASSERT_TRUE(engineService);
  for (const bool registered : {false, true}) {
    MapServices().purgeUnusedPictures = registered ? engineService : nullptr;
    TViewerMindMapStorage storage(&m_provider, path);
    TMindMap map;
    TMapImageStoreBinding binding(map, storage.Images());
    Open(map, storage);
    // "star" is named by the child's icon, so it survives either way. "unused" is dropped only
    // when the purge service is registered.
    EXPECT_TRUE(storage.Images().Contains("star")) << registered;
    EXPECT_EQ(storage.Images().Contains("unused"), !registered);
  }
}

// Gives "(picture)", "(invalid picture)" or the message of the exception thrown.
std::string ErrorOfFullImage(const TViewerMindMapStorage& storage, std::string_view name) {
  try {
    const IImageSurface picture = storage.LoadFullImage(name);
    return IsValidSurface(picture) ? "(picture)" : "(invalid picture)";
  } catch (const EOWToolsException& e) {
    return e.what();
  }
}

TEST_F(StorageTest, LoadFullImage) {
  const auto path = m_folder / "full.mvnx";
  const std::string png = test::MakePng(7, 5);
  // Signature and header of a real PNG, then broken data.
  const std::string damaged = png.substr(0, 33) + std::string(64, '\x5A');
  WriteBytes(path, BuildZip({{.name = "document/mindmap.xml", .data = kNativeXml},
                             {.name = "IMAGES/photo.png", .data = png},
                             {.name = "other/photo2.png", .data = png},
                             {.name = "images/text.png", .data = "no picture"},
                             {.name = "images/broken.png", .data = damaged}}));
  TViewerMindMapStorage storage(&m_provider, path);
  storage.Load();
  const IImageSurface full = storage.LoadFullImage("photo");
  ASSERT_TRUE(IsValidSurface(full));
  EXPECT_EQ(PixelWidth(full), 7);
  EXPECT_EQ(PixelHeight(full), 5);
  // The name matches in any case, and only inside the images directory, so "photo2" under other/
  // is not found below.
  EXPECT_TRUE(IsValidSurface(storage.LoadFullImage("PHOTO")));

  const std::string prefix = "Cannot open the picture ";
  const struct {
    const char* name;
    std::string error;
  } cases[] = {
      {"photo2", prefix + "\"photo2\" of \"full.mvnx\": the document has no such picture"},
      {"missing", prefix + "\"missing\" of \"full.mvnx\": the document has no such picture"},
      {"text", prefix + "\"text\" of \"full.mvnx\": the entry \"images/text.png\" is no PNG picture"},
      {"broken", prefix + "\"broken\" of \"full.mvnx\": the picture \"images/broken.png\" is damaged"},
      {"", "Cannot open ImageHash"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOfFullImage(storage, c.name), c.error) << c.name;

  // The archive went away after opening: the reason names the file.
  std::filesystem::remove(path);
  // The picture is read from the file at call time, so removing the archive makes it fail. Only
  // the prefix is checked because the reason after it is not fixed by the test.
  const std::string gone = ErrorOfFullImage(storage, "photo");
  EXPECT_EQ(gone.rfind(prefix + "\"photo\" of \"full.mvnx\": ", 0), 0u) << gone;

  const auto plain = m_folder / "plain.mvnx";
  WriteBytes(plain, kNativeXml);
  TViewerMindMapStorage plainStorage(&m_provider, plain);
  plainStorage.Load();
  // A plain XML document has no store to read from.
  EXPECT_EQ(ErrorOfFullImage(plainStorage, "photo"),
            prefix + "\"photo\" of \"plain.mvnx\": the document is no archive and keeps no pictures");
}

TEST_F(StorageTest, ExtensionsDecideHowFilesAreRead) {
  struct TCase {
    const char* file;
    std::string bytes;
    const char* shape;  // nullptr: the load fails
    const char* error;
  };
  // Extensions match in any case. pdf, png, html and itmz files load as empty maps with no
  // reported error. .doc and a missing extension are refused before any reading. A .mm file whose
  // root is not <map> fails in the importer.
  const TCase cases[] = {
      {"UPPER.MVNX", kNativeXml, "Root(Child)", nullptr},
      {"Mixed.MvNx", BuildZip({{.name = "document/mindmap.xml", .data = kNativeXml}}), "Root(Child)", nullptr},
      {"list.TXT", "A\n\tB", "A(B)", nullptr},
      {"feeds.OpMl", "<?xml version=\"1.0\"?><opml><body><outline text=\"A\"/></body></opml>", "A", nullptr},
      {"ideas.MM", "<map><node TEXT=\"A\"/></map>", "A", nullptr},
      {"document.pdf", "%PDF-1.4 whatever", "", nullptr},
      {"picture.PNG", "\x89PNG", "", nullptr},
      {"page.html", "<html/>", "", nullptr},
      {"old.itmz", "PK\3\4", "", nullptr},
      {"letter.doc", "text", nullptr, "Cannot open unsupported file type"},
      {"noextension", "text", nullptr, "Cannot open unsupported file type"},
      {"bad.mm", "<mindmap/>", nullptr, "Unable to import file bad.mm"},
  };
  for (const auto& c : cases) {
    const auto path = m_folder / c.file;
    WriteBytes(path, c.bytes);
    TViewerMindMapStorage storage(&m_provider, path);
    // Collects messages reported while this case runs. A successful load must report none.
    test::TReportedErrors reported;
    if (!c.shape) {
      EXPECT_EQ(ErrorOfLoad(storage), c.error) << c.file;
      continue;
    }
    TMindMap map;
    Open(map, storage);
    EXPECT_EQ(test::Shape(map), c.shape) << c.file;
    EXPECT_TRUE(map.Loaded()) << c.file;
    EXPECT_TRUE(reported.Messages().empty()) << c.file;
  }
}

TEST_F(StorageTest, FailedImportReportsItsOwnErrorFirst) {
  const auto path = m_folder / "broken.opml";
  WriteBytes(path, "<?xml version=\"1.0\"?>\n<opml><head/></opml>");
  TViewerMindMapStorage storage(&m_provider, path);
  test::TReportedErrors reported;
  // Load throws the generic import message, while the importer's own reason is reported separately
  // and first.
  EXPECT_EQ(ErrorOfLoad(storage), "Unable to import file broken.opml");
  EXPECT_EQ(reported.Messages(), std::vector<std::string>{"Invalid opml document"});
}

TEST_F(StorageTest, ImportsUseTheNaturalMaterialSheet) {
  const std::pair<const char*, const char*> files[] = {
      {"a.txt", "A\n\tB"},
      {"b.opml", "<?xml version=\"1.0\"?><opml><body><outline text=\"A\"/></body></opml>"},
      {"c.mm", "<map><node TEXT=\"A\"/></map>"},
  };
  for (const auto& [file, text] : files) {
    const auto path = m_folder / file;
    WriteBytes(path, text);
    TViewerMindMapStorage storage(&m_provider, path);
    TMindMap map;
    Open(map, storage);
    // Imported maps get the natural-material sheet, and every topic gets plain text format,
    // whatever the importer.
    EXPECT_EQ(map.StyleSheetKey(), "system.natural-material-colors") << file;
    EXPECT_EQ(map.TopicCount() > 0, true) << file;
    for (const auto& t : map.Topics()) EXPECT_EQ(t->TextFormat(), TTextFormat::Plain) << file;
  }
}

TEST_F(StorageTest, OpmlInItsDeclaredSingleByteEncoding) {
  // "Správy €": 0xE1 is "á" in both Latin encodings, 0xA4 is "€" only in ISO-8859-15.
  const std::string outline = "<outline text=\"Spr\xE1vy \xA4\"/>";
  struct TCase {
    const char* encoding;
    const char* text;
    const char* decodedAs;
  };
  // DecodedAs echoes the declared name as written. 0xE1 becomes C3 A1 in UTF-8 for all three. 0xA4
  // becomes € (E2 82 AC) in ISO-8859-15 but ¤ (C2 A4) in the other two.
  const TCase cases[] = {
      {"iso-8859-15", "Spr\xC3\xA1vy \xE2\x82\xAC", "iso-8859-15"},
      {"ISO-8859-1", "Spr\xC3\xA1vy \xC2\xA4", "ISO-8859-1"},
      {"windows-1252", "Spr\xC3\xA1vy \xC2\xA4", "windows-1252"},
  };
  for (const auto& c : cases) {
    const auto path = m_folder / "latin.opml";
    WriteBytes(path, std::string("<?xml version=\"1.0\" encoding=\"") + c.encoding + "\"?>\n<opml><body>" + outline +
                         "</body></opml>");
    TViewerMindMapStorage storage(&m_provider, path);
    TMindMap map;
    Open(map, storage);
    ASSERT_EQ(map.TopicCount(), 1) << c.encoding;
    EXPECT_EQ(map.Topics().front()->Text(), c.text) << c.encoding;
    EXPECT_EQ(storage.DecodedAs(), c.decodedAs) << c.encoding;
  }
  // ASCII files and UTF-8 files are read as before.
  const auto ascii = m_folder / "ascii.opml";
  WriteBytes(ascii,
             "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><opml><body><outline text=\"plain\"/></body></opml>");
  TViewerMindMapStorage storage(&m_provider, ascii);
  storage.Load();
  // The file is pure ASCII, so no conversion takes place and DecodedAs stays empty even though
  // ISO-8859-1 is declared.
  EXPECT_EQ(storage.DecodedAs(), "");
}

TEST_F(StorageTest, SaveCopyAsCopiesBytes) {
  const auto path = m_folder / "source.mvnx";
  const std::string bytes = BuildZip({{.name = "document/mindmap.xml", .data = kNativeXml}});
  WriteBytes(path, bytes);
  // No Load is needed. The copy takes the file's raw bytes and overwrites an existing target.
  TViewerMindMapStorage storage(&m_provider, path);
  WriteBytes(m_folder / "copy.mvnx", "older content");
  storage.SaveCopyAs(m_folder / "copy.mvnx");
  EXPECT_EQ(ReadFileBytes(m_folder / "copy.mvnx"), bytes);
}

// Targets that cannot be written even by an administrator: a folder that does not exist, a
// "folder" that is a file, the source's own folder as target.
TEST_F(StorageTest, SaveCopyAsReportsTheTargetItCannotWrite) {
  const auto path = m_folder / "source.mvnx";
  WriteBytes(path, kNativeXml);
  WriteBytes(m_folder / "a-file", "x");
  TViewerMindMapStorage storage(&m_provider, path);
  for (const std::filesystem::path& target :
       {m_folder / "missing-folder" / "copy.mvnx", m_folder / "a-file" / "copy.mvnx", m_folder.Path()}) {
    try {
      storage.SaveCopyAs(target);
      ADD_FAILURE() << "copied to " << target;
    } catch (const EOWToolsException& e) {
      const std::string expected = "Cannot save a copy of \"source.mvnx\" as \"" + target.string() + "\": ";
      // The message names both the source's file name and the full target, then a reason. The
      // second check makes sure that reason is not empty.
      EXPECT_EQ(std::string(e.what()).rfind(expected, 0), 0u) << e.what();
      EXPECT_GT(std::string(e.what()).size(), expected.size()) << "no reason given";
    }
  }
  // Nothing was created on the way.
  EXPECT_FALSE(std::filesystem::exists(m_folder / "missing-folder"));
  // The file standing in the way of a folder keeps its content.
  EXPECT_EQ(ReadFileBytes(m_folder / "a-file"), "x");
}

// A source that vanished after opening is reported as well.
TEST_F(StorageTest, SaveCopyAsReportsAMissingSource) {
  // The source never existed and was never loaded, so the copy fails and leaves no target behind.
  TViewerMindMapStorage storage(&m_provider, m_folder / "gone.mvnx");
  EXPECT_THROW(storage.SaveCopyAs(m_folder / "copy.mvnx"), EOWToolsException);
  EXPECT_FALSE(std::filesystem::exists(m_folder / "copy.mvnx"));
}

TEST_F(StorageTest, NamesReloadAndProviders) {
  const auto path = m_folder / "My Map.mvnx";
  WriteBytes(path, kNativeXml);
  auto provider = std::make_unique<TViewerProvider>();
  EXPECT_EQ(provider->Kind(), 6);
  // The provider registers each storage it creates, and a storage removes itself when it is
  // destroyed (below).
  std::unique_ptr<TMindMapStorage> storage = provider->CreateStorage(path);
  EXPECT_EQ(provider->Storages(), std::vector<TMindMapStorage*>{storage.get()});
  // The name is the file name without its extension, spaces kept.
  EXPECT_EQ(storage->GetName(), "My Map");
  EXPECT_EQ(storage->DisplayName(), "My Map");
  EXPECT_FALSE(storage->IsRemote());
  EXPECT_TRUE(provider->Exists(path));
  EXPECT_FALSE(provider->Exists(m_folder / "nothing.mvnx"));

  // Reload does nothing before the first Load. After a Load it reads the file again and picks up
  // changes on disk.
  storage->Reload();  // not loaded: nothing happens
  EXPECT_FALSE(storage->Loaded());
  storage->Load();
  const std::string first = storage->GetContent();
  WriteBytes(path, std::string(kNativeXml) + "<!-- changed -->");
  storage->Reload();
  EXPECT_TRUE(storage->Loaded());
  EXPECT_NE(storage->GetContent(), first);

  {
    auto second = provider->CreateStorage(path);
    EXPECT_EQ(provider->Storages().size(), 2u);
  }
  EXPECT_EQ(provider->Storages().size(), 1u);
  provider.reset();
  // Destroying the provider leaves the surviving storage with a null Provider instead of a
  // dangling one.
  EXPECT_EQ(storage->Provider(), nullptr);

  TMindMapProviders providers;
  TMindMapProvider& viewer = providers.Add(std::make_unique<TViewerProvider>());
  // The viewer provider answers to the empty key. An unknown key gives nullptr.
  EXPECT_EQ(providers.Find(""), &viewer);
  EXPECT_EQ(providers.Find("cloud"), nullptr);
}

}  // namespace
}  // namespace mv
