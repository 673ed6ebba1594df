// Style sheets carried in documents belong to their document: another document with a sheet of
// the same key shows its own, and clearing a document lets its sheet go.
#include <gtest/gtest.h>

#include <string>

#include "formats/native/filer_factory.h"
#include "model/mind_map_node.h"
#include "native_test_support.h"
#include "styling/sheet_application.h"
#include "styles/sheets/style_catalogue.h"

namespace mv {
namespace {

using test::Load;
using test::NativeDocument;

// A document with one central theme whose custom sheet "Shared" has the given background and
// palette fill, written as "r" "g" "b" attributes.
std::string DocumentWithSheet(const char* background, const char* fill) {
  return NativeDocument(std::string(R"(<meta><style key="Shared"/></meta><topics><topic id="0"/></topics>
<stylesheet><general description="Shared"><bkgnd-color )") +
                        background + R"(/></general><palette><item><fill-color )" + fill +
                        R"(/></item></palette></stylesheet>)");
}

class DocumentSheets : public ::testing::Test {
 protected:
  void SetUp() override { InitializeEngine(); }
  TMindMap a;
  TMindMap b;
};

TEST_F(DocumentSheets, TwoDocumentsWithTheSameKeyEachShowTheirOwnSheet) {
  Load(a, DocumentWithSheet(R"(r="10" g="20" b="30")", R"(r="200" g="0" b="0")"));
  Load(b, DocumentWithSheet(R"(r="40" g="50" b="60")", R"(r="0" g="0" b="200")"));
  const struct {
    TMindMap* map;
    TColor background;
    TColor fill;
    const char* written;
  } cases[] = {
      {&a, RGBColor(10, 20, 30), RGBColor(200, 0, 0), R"(<bkgnd-color r="10" g="20" b="30"/>)"},
      {&b, RGBColor(40, 50, 60), RGBColor(0, 0, 200), R"(<bkgnd-color r="40" g="50" b="60"/>)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.map->StyleSheetKey(), "Shared");
    EXPECT_EQ(c.map->SheetStyle().GetBackgroundColor(), c.background);
    EXPECT_EQ(c.map->CentralThemes().at(0)->PaletteFillColor, c.fill);
    EXPECT_NE(SaveToText(*c.map).find(c.written), std::string::npos);
  }
  // The program's catalogue never saw either sheet.
  EXPECT_EQ(StyleSheetCatalogue().StyleSheetIndex("Shared"), -1);

  // Clearing A takes its sheet; B still finds and shows its own, also when applied again by key.
  a.Clear();
  b.SetStyleSheetByKey("SHARED");
  EXPECT_EQ(b.SheetStyle().GetBackgroundColor(), RGBColor(40, 50, 60));
  EXPECT_EQ(b.CentralThemes().at(0)->PaletteFillColor, RGBColor(0, 0, 200));
  EXPECT_NE(SaveToText(b).find(R"(<bkgnd-color r="40" g="50" b="60"/>)"), std::string::npos);
}

TEST_F(DocumentSheets, ClearedDocumentKeepsNoCustomSheet) {
  Load(a, DocumentWithSheet(R"(r="10" g="20" b="30")", R"(r="200" g="0" b="0")"));
  ASSERT_NE(a.CustomStyleSheet(), nullptr);
  EXPECT_EQ(FindDocumentStyleSheet(a, "shared"), a.CustomStyleSheet());
  a.Clear();
  EXPECT_EQ(a.CustomStyleSheet(), nullptr);
  EXPECT_EQ(a.CustomStyleSheetKey(), "");
  EXPECT_EQ(FindDocumentStyleSheet(a, "Shared"), nullptr);
  EXPECT_EQ(SaveToText(a).find("<stylesheet"), std::string::npos);

  // Loading another document clears too: a document without a sheet of its own has none.
  Load(a, DocumentWithSheet(R"(r="10" g="20" b="30")", R"(r="200" g="0" b="0")"));
  Load(a, NativeDocument(R"(<meta><style key="Shared"/></meta><topics><topic id="0"/></topics>)"));
  EXPECT_EQ(a.CustomStyleSheet(), nullptr);
  EXPECT_EQ(a.StyleSheetKey(), "system.bright-palette");
}

}  // namespace
}  // namespace mv
