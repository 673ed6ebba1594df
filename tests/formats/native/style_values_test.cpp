// Style values read the same wherever a document stores them: a topic's own style and the map's
// overrides, and the same values inside the custom sheet the document carries.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "native_test_support.h"
#include "styles/patterns/pattern_manager.h"
#include "styling/sheet_application.h"
#include "styles/elements/mind_map_style.h"
#include "styles/elements/node_style.h"

namespace mv {
namespace {

// The sheet a loaded document uses, found by its key.
const TStyleSheet& SheetOf(const TMindMap& map) {
  // The map's key must name a custom sheet that the document itself carries.
  const TStyleSheet* sheet = FindDocumentStyleSheet(map, map.StyleSheetKey());
  EXPECT_NE(sheet, nullptr);
  EXPECT_TRUE(sheet->IsCustom());
  return *sheet;
}

// One case: attribute and child strings pasted into both the topic and the sheet, the flags
// expected afterwards, and an optional check of the values.
struct ValuesCase {
  const char* name;
  const char* mindmapAttributes;  // of "mindmap"
  const char* topicAttributes;    // of the topic style element
  // Child elements of the topic style, written after its opening tag.
  const char* topicChildren;
  TNodeStyleValues topicValues;   // what the topic style assigns afterwards
  TMindMapStyleValues mapValues;  // what the whole-map values assign afterwards
  // Null when the flags alone are the test. Otherwise it runs twice: with the document's styles
  // and with the sheet's.
  std::function<void(const TNodeStyle&, const TMindMapStyleBase&)> check;
};

TEST(StyleValues, ReadTheSameInDocumentsAndTheirSheets) {
  InitializeEngine();
  const ValuesCase cases[] = {
      {"color components are kept within 0..255", "", "", R"(<fillcolor r="300" g="-1" b="256"/>)", nsvFillColor, 0,
       [](const TNodeStyle& t, const TMindMapStyleBase&) { EXPECT_EQ(t.FillColor(), RGBColor(255, 0, 255)); }},
      {"a color without all components is absent", "", "", R"(<strokecolor r="1" g="2"/>)", 0, 0, nullptr},
      {"an unreadable number stays unassigned", "", R"(min-width="wide" min-height="12.5")", "", nsvMinHeight, 0,
       [](const TNodeStyle& t, const TMindMapStyleBase&) { EXPECT_DOUBLE_EQ(t.MinHeight(), 12.5); }},
      {"unknown names stay unassigned", "", R"(align="middle" borderstyle="sbsCircle")", "", nsvBorderStyle, 0,
       [](const TNodeStyle& t, const TMindMapStyleBase&) { EXPECT_EQ(t.BorderStyle(), sbsCircle); }},
      {"fonts", "", "", R"(<font italic="True" scale="1.5"/>)", nsvFont, 0,
       [](const TNodeStyle& t, const TMindMapStyleBase&) {
         EXPECT_EQ(t.FontStyle(), fsItalic);
         EXPECT_FLOAT_EQ(t.FontScale(), 1.5f);
       }},
      {"nil in any case is no pattern", R"(background-pattern="NIL")", "", "", 0, msvBackgroundPattern,
       [](const TNodeStyle&, const TMindMapStyleBase& m) {
         // The qualified call reads the base-class version without virtual dispatch, the same for
         // the map style and for the sheet.
         EXPECT_EQ(m.TMindMapStyleBase::GetBackgroundPattern(), nullptr);
       }},
      {"a stock pattern", R"(background-pattern=".system.felt")", "", "", 0, msvBackgroundPattern,
       [](const TNodeStyle&, const TMindMapStyleBase& m) {
         // A failed ASSERT returns only from this lambda, so the loop goes on with the next case.
         ASSERT_NE(FindPattern(".system.felt"), nullptr);
         EXPECT_EQ(m.TMindMapStyleBase::GetBackgroundPattern(), FindPattern(".system.felt"));
       }},
      {"unknown patterns stay unassigned", R"(background-pattern=".system.nothing")", "", "", 0, 0, nullptr},
      {"a picture of the document is no pattern until the pictures are in", R"(background-pattern="#picture")", "", "",
       0, msvBackgroundPattern,
       [](const TNodeStyle&, const TMindMapStyleBase& m) {
         EXPECT_EQ(m.TMindMapStyleBase::GetBackgroundPattern(), nullptr);
         // No pattern is assigned yet, but the flag is set and the wanted name is kept.
         EXPECT_EQ(m.WantedCustomPattern(), "#picture");
       }},
      {"an unknown connection name lets the older attribute decide",
       R"(connection-style="sideways" natural-paths="True")", "", "", 0, msvConnectionStyle,
       [](const TNodeStyle&, const TMindMapStyleBase& m) { EXPECT_EQ(m.GetConnectionStyle(), cnsBaseline); }},
  };
  // The counter gives each case its own key: "values 0", "values 1" and so on.
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string key = "values " + std::to_string(n++);
    // A self-closing element that is reused in both the meta style and the sheet.
    const std::string mindmap = std::string("<mindmap ") + c.mindmapAttributes + "/>";
    // Starts with a blank and has no closing tag. The same string completes a "style" element in
    // the topic and a "topics" element in the sheet, and each caller closes its own.
    const std::string topicStyle = std::string(" ") + c.topicAttributes + ">" + c.topicChildren;
    // The sheet's description repeats the key that the meta style names, and the topic gets id 0.
    const std::string text =
        test::NativeDocument("<meta><style key=\"" + key + "\">" + mindmap + "</style></meta>\n" +  //
                             "<topics><topic id=\"0\"><style" + topicStyle + "</style></topic></topics>\n" +
                             "<stylesheet><general description=\"" + key + "\"/><style has-levels=\"True\">" + mindmap +
                             "<topics" + topicStyle + "</topics></style></stylesheet>");
    TMindMap map;
    test::Load(map, text);
    ASSERT_EQ(map.StyleSheetKey(), key);
    const TStyleSheet& sheet = SheetOf(map);
    const TNodeStyle& inDocument = test::TopicAt(map, 0).Style();
    // Item(0) of the sheet's node styles is compared with the topic's own style.
    const TNodeStyle& inSheet = sheet.NodeStyle().Item(0);
    // The topic's flags must match in the document and in the sheet, and so must the map-wide
    // flags.
    EXPECT_EQ(inDocument.AssignedValues(), c.topicValues);
    EXPECT_EQ(inSheet.AssignedValues(), c.topicValues);
    EXPECT_EQ(map.Style().AssignedValues(), c.mapValues);
    EXPECT_EQ(sheet.AssignedValues(), c.mapValues);
    // The same check runs on both sources, so a value read differently in either one fails.
    if (c.check) {
      c.check(inDocument, map.Style());
      c.check(inSheet, sheet);
    }
  }
}

}  // namespace
}  // namespace mv
