// The foreign-outline importers and the legacy diagram reader on hostile shapes: a huge text,
// a million nested elements or indent levels, broken encodings, parent cycles and masses of
// relations to nothing. Documents come in as bytes through the storage, the way the viewer opens
// them, so decoding is part of what is checked; opening never writes beside the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>

#include "../storage/zip_builder.h"
#include "formats/native/filer_factory.h"
#include "formats/storage/mind_map_storage.h"
#include "limits_test_support.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "model/mind_map_relation.h"

namespace mv {
namespace {

using test::Repeat;

// How each kind of file spells a document of one topic with a given text, and a document whose
// "root" topic holds a nested construct (its own elements or indentation) `depth` levels deep.
struct TFormat {
  const char* extension;
  std::function<std::string(std::string_view text)> oneTopic;
  std::function<std::string(std::size_t depth)> deep;
};

std::string LegacyDocument(std::string_view symbols) {
  return "<?xml version=\"1.0\"?>\r\n<!DOCTYPE orbwrightdiagrams>\r\n<orbwrightdiagrams Format=\"sfDiagram\">"
         "<mindmapdiagram guid=\"{G}\">" +
         std::string(symbols) + "</mindmapdiagram></orbwrightdiagrams>";
}

const TFormat kFormats[] = {
    {".opml",
     [](std::string_view text) {
       return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><opml><body><outline text=\"" + std::string(text) +
              "\"/></body></opml>";
     },
     [](std::size_t depth) {
       return "<opml><body><outline text=\"root\">" + Repeat("<group>", depth) + "<outline text=\"lost\"/>" +
              Repeat("</group>", depth) + "</outline></body></opml>";
     }},
    {".mm", [](std::string_view text) { return "<map><node TEXT=\"" + std::string(text) + "\"/></map>"; },
     [](std::size_t depth) {
       // Note text is gathered from any depth below the body.
       return "<map><node TEXT=\"root\"><richcontent TYPE=\"NOTE\"><html><body>" + Repeat("<div>", depth) + "deep" +
              Repeat("</div>", depth) + "</body></html></richcontent></node></map>";
     }},
    {".txt", [](std::string_view text) { return std::string(text); },
     [](std::size_t depth) { return "root\r\n" + std::string(depth, '\t') + "deep\r\n"; }},
    // A line that is neither task nor project starts a TaskPaper list as a topic; below it, lines
    // however deep are its note.
    {".taskpaper", [](std::string_view text) { return std::string(text); },
     [](std::size_t depth) { return "root\r\n" + std::string(depth, '\t') + "deep\r\n"; }},
    // Quotes nest without end in CommonMark; whatever they hold is the note of the topic before.
    {".md", [](std::string_view text) { return "# " + std::string(text); },
     [](std::size_t depth) { return "# root\n" + std::string(depth, '>') + " deep\n"; }},
    {".mvnx",
     [](std::string_view text) {
       return LegacyDocument("<mindmapsymbol ShapeID=\"1\" _parent=\"-1\" Name=\"" + std::string(text) + "\"/>");
     },
     [](std::size_t depth) {
       return LegacyDocument("<mindmapsymbol ShapeID=\"1\" _parent=\"-1\" Name=\"root\">" +
                             Repeat("<visualstyle>", depth) + Repeat("</visualstyle>", depth) + "</mindmapsymbol>");
     }},
};

class ImportLimits : public ::testing::Test {
 protected:
  void SetUp() override { InitializeEngine(); }

  // Opens the bytes as a file of the extension, as the viewer does; the folder must hold the same
  // files afterwards. Returns the error message, empty when the document opened.
  std::string Open(const std::string& extension, const std::string& bytes, TMindMap& map) {
    const auto path = m_folder / ("document" + extension);
    test::WriteBytes(path, bytes);
    const auto before = test::FolderListing(m_folder.Path());
    std::string error;
    try {
      TViewerMindMapStorage storage(&m_provider, path);
      storage.Load();
      map.LoadFromText(storage.GetContent(), path.string(), /*raiseErrors=*/true, ffNative);
    } catch (const std::exception& e) {
      error = e.what();
    }
    EXPECT_EQ(test::FolderListing(m_folder.Path()), before) << extension << ": opening wrote beside the document";
    std::filesystem::remove(path);
    return error;
  }

  test::TTempFolder m_folder;
  TViewerProvider m_provider;
};

TEST_F(ImportLimits, AHugeTextOpensInEveryFormat) {
  constexpr std::size_t kSize = test::kHugeValueBytes;
  const std::string text = Repeat("word ", kSize / 5 - 1) + "end";
  for (const TFormat& f : kFormats) {
    SCOPED_TRACE(f.extension);
    TMindMap map;
    ASSERT_EQ(Open(f.extension, f.oneTopic(text), map), "");
    ASSERT_EQ(map.TopicCount(), 1);
    // Automatic word wrap may turn blanks into line breaks; nothing is lost.
    EXPECT_GE(map.CentralThemes().front()->Text().size(), text.size());
    test::ExpectSoundMap(map);
  }
}

TEST_F(ImportLimits, AMillionNestedElementsOrIndentLevels) {
  constexpr std::size_t kDepth = 1000000;
  for (const TFormat& f : kFormats) {
    SCOPED_TRACE(f.extension);
    TMindMap map;
    ASSERT_EQ(Open(f.extension, f.deep(kDepth), map), "");
    ASSERT_FALSE(map.CentralThemes().empty());
    const TMindMapNode& root = *map.CentralThemes().front();
    EXPECT_EQ(root.Text(), "root");
    if (std::string_view(f.extension) == ".mm") {
      EXPECT_EQ(root.Note(), "deep");
    }
    if (std::string_view(f.extension) == ".taskpaper" || std::string_view(f.extension) == ".md") {
      EXPECT_EQ(root.Note(), "deep");
    }
    if (std::string_view(f.extension) == ".txt") {
      // However far it is indented, a line becomes a child of the line before.
      ASSERT_EQ(root.ChildCount(), 1);
      EXPECT_EQ(root.Children().front()->Text(), "deep");
    }
    test::ExpectSoundMap(map);
  }
}

TEST_F(ImportLimits, InvalidUtf8AndLoneSurrogatesBecomeValidText) {
  // Bytes that are no UTF-8 at all, an encoded surrogate, an overlong form, a cut-off sequence,
  // and (in XML) references to halves of surrogate pairs.
  const std::string bad =
      "a\xFF"
      "b\xED\xA0\x80"
      "c\xC0\xAF"
      "d\xE2\x82";
  const std::string references = "&#xD800;x&#xDFFF;&#56320;";
  for (const TFormat& f : kFormats) {
    SCOPED_TRACE(f.extension);
    const bool xml = std::string_view(f.extension) != ".txt";
    TMindMap map;
    ASSERT_EQ(Open(f.extension, f.oneTopic(bad + (xml ? references : "")), map), "");
    ASSERT_EQ(map.TopicCount(), 1);
    EXPECT_TRUE(test::IsValidUtf8(map.CentralThemes().front()->Text())) << map.CentralThemes().front()->Text();
    test::ExpectSoundMap(map);
  }
}

TEST_F(ImportLimits, LegacyParentCyclesBreakIntoTrees) {
  constexpr int kRing = 200000;
  std::string symbols;
  symbols.reserve(static_cast<std::size_t>(kRing) * 60);
  for (int i = 1; i <= kRing; ++i)
    symbols += "<mindmapsymbol ShapeID=\"" + std::to_string(i) + "\" _parent=\"" + std::to_string(i % kRing + 1) +
               "\" Name=\"s\"/>";
  symbols += "<mindmapsymbol ShapeID=\"0\" _parent=\"0\" Name=\"self\"/>";
  TMindMap map;
  ASSERT_EQ(Open(".mvnx", LegacyDocument(symbols), map), "");
  ASSERT_EQ(map.TopicCount(), kRing + 1);
  EXPECT_EQ(map.CentralThemes().size(), 2u);
  EXPECT_EQ(test::MaxDepth(map), kRing - 1);
  test::ExpectSoundMap(map);
}

TEST_F(ImportLimits, AMillionLegacyRelationsToMissingSymbolsAreDropped) {
  constexpr int kRelations = 1000000;
  std::string symbols =
      "<mindmapsymbol ShapeID=\"1\" _parent=\"-1\" Name=\"a\"/><mindmapsymbol ShapeID=\"2\" _parent=\"1\" Name=\"b\"/>";
  symbols.reserve(static_cast<std::size_t>(kRelations) * 60);
  for (int i = 0; i < kRelations; ++i)
    symbols += "<mindmaprelation SourceSymbol=\"" + std::to_string(1 + i % 2) + "\" TargetSymbol=\"" +
               std::to_string(100 + i) + "\"/>";
  symbols += "<mindmaprelation SourceSymbol=\"1\" TargetSymbol=\"2\"/>";
  TMindMap map;
  ASSERT_EQ(Open(".mvnx", LegacyDocument(symbols), map), "");
  ASSERT_EQ(map.TopicCount(), 2);
  ASSERT_EQ(map.CrossLinks().size(), 1u);
  EXPECT_EQ(map.CrossLinks().front()->Target()->Text(), "b");
  test::ExpectSoundMap(map);
}

}  // namespace
}  // namespace mv
