// The filer factory: formats by file name, reader and writer choice, registration, legacy
// diagrams.
#include "formats/native/filer_factory.h"

#include <gtest/gtest.h>

#include "formats/native/mvnx_reader.h"
#include "formats/native/mvnx_writer.h"
#include "xml/xml_errors.h"
#include "native_test_support.h"

namespace mv {
namespace {

// Each file name maps to a format. Only the last extension counts, in any case; dots in folder
// names are ignored, and backslash paths work as well.
TEST(FileFormats, ByExtensionWithoutRegardToCase) {
  const struct {
    const char* name;
    int format;
  } cases[] = {
      {"map.mvnx", ffNative},
      {"MAP.MVNX", ffNative},
      {"dir.v2/map.pdf", ffPdf},
      {"a.png", ffPng},
      {"a.svg", ffSvg},
      {"a.html", ffHtml},
      {"notes.TXT", ffText},
      {"outline.opml", ffOpml},
      {"mind.mm", ffFreeMind},
      {"x.itmz", ffItmz},
      {"plan.otl", ffOutliner},
      {"todo.TaskPaper", ffTaskPaper},
      {"todo.taskpaper.txt", ffText},
      {"README.md", ffMarkdown},
      {"notes.Markdown", ffMarkdownAlt},
      {"noext", kNoFileFormat},
      {"dir.mm/noext", kNoFileFormat},
      {"a.xml", kNoFileFormat},
      {"a.mvnx.bak", kNoFileFormat},
      {"C:\\maps\\x.Opml", ffOpml},
  };
  // The name is streamed after each check, so a failure shows which row broke.
  for (const auto& c : cases) EXPECT_EQ(FormatOfFileName(c.name), c.format) << c.name;
  // Both native formats use ".mvnx"; ffNone and an out-of-range value like 42 give an empty
  // extension instead of failing.
  EXPECT_EQ(FormatExtension(ffNativeAlt), ".mvnx");
  EXPECT_EQ(FormatExtension(ffNone), "");
  EXPECT_EQ(FormatExtension(ffOutliner), ".otl");
  EXPECT_EQ(FormatExtension(ffTaskPaper), ".taskpaper");
  EXPECT_EQ(FormatExtension(42), "");
}

// A legacy diagram is recognised by its first element, matched without regard to case, after any
// declaration, comment or DOCTYPE; the same element nested under another root does not count.
TEST(LegacyDiagrams, RecognisedByTheirFirstElement) {
  const struct {
    const char* text;
    bool legacy;
  } cases[] = {
      {"<orbwrightdiagrams/>", true},
      {"<?xml version=\"1.0\"?><!-- c --><!DOCTYPE x><OrbwrightDiagrams version=\"1\">", true},
      {"<mapvane-mindmaps><orbwrightdiagrams/></mapvane-mindmaps>", false},
      {"just text", false},
      {"", false},
      {"<!-- unterminated", false},
  };
  // Empty text and an unterminated comment give false rather than an error.
  for (const auto& c : cases) EXPECT_EQ(IsLegacyDiagramText(c.text), c.legacy) << c.text;
}

// Counts its Read calls through a reference to the test's counter, so the counter must outlive
// every reader made here; each Read creates one plain-text topic.
class CountingReader final : public TMVMindMapReaderBase {
 public:
  CountingReader(TMindMap& map, int& reads) : TMVMindMapReaderBase(map), m_reads(reads) {}
  void Read() override {
    ++m_reads;
    CreateTopic().SetText("made by the plugged-in reader", TTextFormat::Plain);
  }

 private:
  int& m_reads;
};

class SilentWriter final : public TMVMindMapWriterBase {
 public:
  using TMVMindMapWriterBase::TMVMindMapWriterBase;
  // The fixed output lets the test tell this writer apart from the native one by what it writes.
  std::string Write() override { return "outline"; }
};

TEST(FilerFactory, ChoosesReadersAndWriters) {
  InitializeEngine();
  TFilerFactory factory;
  TMindMap map;
  // Empty text gets the null reader; readable XML gets the native reader, and text that cannot be
  // parsed throws from CreateReader itself.
  EXPECT_NE(dynamic_cast<TNullReader*>(factory.CreateReader(map, "", ffNative).get()), nullptr);
  EXPECT_NE(dynamic_cast<TMvnxMindMapReader*>(factory.CreateReader(map, "<a/>", ffNative).get()), nullptr);
  EXPECT_THROW(factory.CreateReader(map, "<a>", ffNative), EOWXMLException);  // parsed at once
  // Legacy diagram text, and OPML while no OPML reader is registered, both get the null reader;
  // the writer for OPML falls back to the native one.
  EXPECT_NE(dynamic_cast<TNullReader*>(factory.CreateReader(map, "<orbwrightdiagrams/>", ffNative).get()), nullptr);
  EXPECT_NE(dynamic_cast<TNullReader*>(factory.CreateReader(map, "a\tb", ffOpml).get()), nullptr);
  EXPECT_NE(dynamic_cast<TMvnxMindMapWriter*>(factory.CreateWriter(map, ffNative).get()), nullptr);
  EXPECT_NE(dynamic_cast<TMvnxMindMapWriter*>(factory.CreateWriter(map, ffOpml).get()), nullptr);

  int reads = 0;
  auto maker = [&reads](TMindMap& m, std::string_view) { return std::make_unique<CountingReader>(m, reads); };
  EXPECT_TRUE(factory.RegisterReader(maker, ffOpml));
  // A second registration for the same format is refused with false, so the first maker stays in
  // place.
  EXPECT_FALSE(factory.RegisterReader(maker, ffOpml));  // one reader per extension
  EXPECT_NE(dynamic_cast<CountingReader*>(factory.CreateReader(map, "x", ffOpml).get()), nullptr);
  factory.SetLegacyReader(maker);
  // Once a legacy reader is set, legacy diagram text goes to it instead of the null reader.
  EXPECT_NE(dynamic_cast<CountingReader*>(factory.CreateReader(map, "<orbwrightdiagrams/>", ffNative).get()), nullptr);
  EXPECT_TRUE(factory.RegisterWriter([](TMindMap& m) { return std::make_unique<SilentWriter>(m); }, ffText));
  EXPECT_EQ(factory.CreateWriter(map, ffText)->Write(), "outline");
  // Registering a text writer leaves the native format's writer unchanged.
  EXPECT_NE(dynamic_cast<TMvnxMindMapWriter*>(factory.CreateWriter(map, ffNative).get()), nullptr);
}

TEST(FilerFactory, RegisteredReadersRunInTheLoadingFrame) {
  InitializeEngine();
  int reads = 0;
  // This registers on the shared factory that LoadFromText uses, unlike the local factory in the
  // test above.
  FilerFactory().RegisterReader(
      [&reads](TMindMap& m, std::string_view) { return std::make_unique<CountingReader>(m, reads); }, ffItmz);
  TMindMap map;
  // The source text is never parsed: the registered maker receives it and the reader creates one
  // topic.
  map.LoadFromText("anything", "x.itmz", true, ffItmz);
  EXPECT_EQ(reads, 1);
  ASSERT_EQ(map.TopicCount(), 1);
  // The end step made the topic a central theme, selected it and ended its loading state.
  EXPECT_EQ(map.CentralThemes().size(), 1u);
  EXPECT_EQ(map.FocusedElement(), map.Topics().front().get());
  EXPECT_FALSE(map.Topics().front()->Loading());
  EXPECT_TRUE(map.Loaded());
  // The title is taken from the single topic's text, because no custom title was read.
  EXPECT_EQ(map.Title(), "made by the plugged-in reader");
  // An empty text reads nothing and still makes a loaded, empty map.
  map.LoadFromText("", "empty.mvnx", true, ffNative);
  EXPECT_TRUE(map.Loaded());
  EXPECT_EQ(map.TopicCount(), 0);
  EXPECT_EQ(map.Title(), "Empty Mind Map");
}

}  // namespace
}  // namespace mv
