// A background pattern made from one of the document's own pictures: read from an archive, kept
// through writing, and absent without failing when the picture is missing or broken.
#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/engine_setup.h"
#include "formats/native/filer_factory.h"
#include "formats/storage/mind_map_storage.h"
#include "model/mind_map.h"
#include "images/image_store.h"
#include "styles/patterns/pattern_manager.h"
#include "styles/elements/mind_map_style.h"
#include "zip_builder.h"

namespace mv {
namespace {

using test::BuildZip;
using test::TTempFolder;
using test::WriteBytes;

// The value is spliced raw into the background-pattern attribute, so a test passes "#paper"
// exactly as the writer should later emit it. It must not contain a double quote. The document has
// one root topic, so a topic count of 1 shows the document itself was read.
std::string DocumentWithPattern(const std::string& value) {
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE mapvane-mindmaps>
<mapvane-mindmaps generator="MapvaneWin32" gen-version="1.0.0" doc-version="3">
<mindmap>
<meta><style key="system.bright-palette"><mindmap background-pattern=")" +
         value + R"("/></style></meta>
<topics><topic id="0" parent="-1" text="Root" textfmt="plain"/></topics>
</mindmap>
</mapvane-mindmaps>
)";
}

// Callback for cairo's PNG stream writer. The closure is the std::string given to
// cairo_surface_write_to_png_stream, and each chunk is appended to it in order. It always reports
// success, so cairo never stops the write early.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// A PNG of two colors: the left half #336699, the right half #CC9900.
std::string TwoColorPng(int width, int height) {
  // cairo_paint fills the whole surface with the first color. The rectangle then starts at width /
  // 2 and spans width - width / 2 columns, so for odd widths the right color gets the extra
  // column. Width 5, for example, leaves columns 0-1 in the first color and 2-4 in the second.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0xCC / 255.0, 0x99 / 255.0, 0x00 / 255.0);
  cairo_rectangle(cr, width / 2, 0, width - width / 2, height);
  cairo_fill(cr);
  cairo_destroy(cr);
  std::string png;
  cairo_surface_write_to_png_stream(s, AppendBytes, &png);
  cairo_surface_destroy(s);
  return png;
}

class DocumentPatternTest : public ::testing::Test {
 protected:
  void SetUp() override { InitializeEngine(); }

  // Opens the archive as the viewer does: the map tied to the storage's pictures, then read.
  void Open(const std::string& patternValue, const std::vector<test::TRawZipEntry>& pictures) {
    // The document entry comes first and the given pictures follow it in their given order.
    std::vector<test::TRawZipEntry> entries = {{.name = "document/mindmap.xml", .data = DocumentWithPattern(patternValue)}};
    entries.insert(entries.end(), pictures.begin(), pictures.end());
    const auto path = m_folder / "patterned.mvnx";
    WriteBytes(path, BuildZip(entries));
    m_storage = std::make_unique<TViewerMindMapStorage>(&m_provider, path);
    // The binding is made before Load and LoadFromText, so the map being read already sees the
    // storage's pictures. It holds the map and the storage's store, so it has to go before the
    // storage whenever the test reopens.
    m_binding = std::make_unique<TMapImageStoreBinding>(m_map, m_storage->Images());
    m_storage->Load();
    m_map.LoadFromText(m_storage->GetContent(), path.string(), /*raiseErrors=*/true, ffNative);
  }

  // The qualified call runs the TMindMapStyleBase version even if the style's class overrides it.
  // It gives the resolved pattern, or nullptr when the named picture could not be used.
  const TBackgroundPattern* Pattern() const { return m_map.Style().TMindMapStyleBase::GetBackgroundPattern(); }

  // Members are destroyed in reverse order: the binding first, then the storage, the map and the
  // provider, and the folder last, after nothing refers to its files any more.
  TTempFolder m_folder;
  TViewerProvider m_provider;
  TMindMap m_map;
  std::unique_ptr<TViewerMindMapStorage> m_storage;
  std::unique_ptr<TMapImageStoreBinding> m_binding;
};

TEST_F(DocumentPatternTest, TheNamedPictureBecomesTheDocumentsPattern) {
  Open("#paper", {{.name = "images/paper.png", .data = TwoColorPng(40, 20)},
                  {.name = "images/unused.png", .data = TwoColorPng(4, 4)}});
  const TBackgroundPattern* pattern = Pattern();
  ASSERT_NE(pattern, nullptr);
  EXPECT_TRUE(pattern->IsCustom());
  EXPECT_EQ(pattern->Name(), "#paper");
  // Half #336699, half #CC9900: the mean of each component, halves to even.
  EXPECT_EQ(pattern->Color(), RGBColor(0x80, 0x80, 0x4C));
  EXPECT_TRUE(m_map.Style().ShowsBackgroundPattern());
  EXPECT_EQ(m_map.Style().EffectiveBackgroundColor(), pattern->Color());
  // The unqualified call returns the pattern object, which is cast to reach its bitmap. A 40 by 20
  // bitmap is the picture at its own size.
  auto* info = dynamic_cast<TPatternInfo*>(m_map.Style().GetBackgroundPattern());
  ASSERT_NE(info, nullptr);
  ASSERT_NE(info->GetBitmap(), nullptr);
  EXPECT_EQ(cairo_image_surface_get_width(info->GetBitmap()), 40);
  EXPECT_EQ(cairo_image_surface_get_height(info->GetBitmap()), 20);
  // The pattern's picture stays in the document's store (a save writes it again); others go.
  EXPECT_TRUE(m_storage->Images().Contains("paper"));
  EXPECT_FALSE(m_storage->Images().Contains("unused"));
}

TEST_F(DocumentPatternTest, WritingKeepsTheValueWithOneHash) {
  Open("#paper", {{.name = "images/paper.png", .data = TwoColorPng(8, 8)}});
  ASSERT_NE(Pattern(), nullptr);
  // The name already carries its "#", so the writer must emit it unchanged and never prefix a
  // second one.
  const std::string written = SaveToText(m_map);
  EXPECT_NE(written.find(R"(background-pattern="#paper")"), std::string::npos) << written;
  EXPECT_EQ(written.find("##"), std::string::npos);

  // Read again with the same pictures: the same pattern.
  TMindMap again;
  // The second map is bound to the first storage's store, so it resolves "#paper" from the
  // pictures already read without opening the archive again.
  TMapImageStoreBinding binding(again, m_storage->Images());
  again.LoadFromText(written, "again.mvnx", /*raiseErrors=*/true, ffNative);
  const TBackgroundPattern* pattern = again.Style().TMindMapStyleBase::GetBackgroundPattern();
  ASSERT_NE(pattern, nullptr);
  EXPECT_EQ(pattern->Name(), "#paper");
  EXPECT_EQ(pattern->Color(), Pattern()->Color());
}

TEST_F(DocumentPatternTest, AMissingOrBrokenPictureLeavesTheBackgroundColor) {
  const struct {
    const char* name;
    std::vector<test::TRawZipEntry> pictures;
  } cases[] = {
      {"missing", {{.name = "images/other.png", .data = TwoColorPng(8, 8)}}},
      {"not a PNG", {{.name = "images/paper.png", .data = "no picture at all"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Binding first, then storage, then the map's content, so that no binding outlives the store
    // or the map it refers to.
    m_binding.reset();
    m_storage.reset();
    m_map.Clear();
    Open("#paper", c.pictures);
    EXPECT_EQ(m_map.TopicCount(), 1);
    EXPECT_EQ(Pattern(), nullptr);
    EXPECT_FALSE(m_map.Style().ShowsBackgroundPattern());
    // Without a pattern, the effective background falls back to the style's own background color.
    EXPECT_EQ(m_map.Style().EffectiveBackgroundColor(), m_map.Style().GetBackgroundColor());
    // The value is kept for a later open with the picture.
    EXPECT_NE(SaveToText(m_map).find(R"(background-pattern="#paper")"), std::string::npos);
  }
}

TEST_F(DocumentPatternTest, AnotherPatternChosenLaterReplacesTheWantedPicture) {
  // With no pictures at all, the style still records the wanted name "#paper".
  Open("#paper", {});
  ASSERT_EQ(m_map.Style().WantedCustomPattern(), "#paper");
  // Choosing any other pattern clears the wanted custom name, so the save writes ".system.felt"
  // and not "#paper".
  m_map.Style().SetBackgroundPattern(FindPattern(".system.felt"));
  EXPECT_EQ(m_map.Style().WantedCustomPattern(), "");
  EXPECT_NE(SaveToText(m_map).find(R"(background-pattern=".system.felt")"), std::string::npos);
}

}  // namespace
}  // namespace mv
