/*
 * Checks the reader for the older diagram XML held in native files. LoadLegacy loads a text with a
 * .mvnx name as ffNative. Diagram wraps symbol elements in the prolog, doctype and root, with a
 * Format attribute and a mindmapdiagram element. The tests cover trees built from parent
 * references, positions, icons, palette indexes, links, cross links, colors read from text, entity
 * decoding, and how documents end that fail the format checks or hold non-numeric numbers.
 */
#include "formats/importers/legacy_diagram_reader.h"

#include <gtest/gtest.h>

#include <utility>

#include "base/exceptions.h"
#include "formats/native/filer_factory.h"
#include "import_test_support.h"
#include "model/map_services.h"
#include "tests/support/service_override.h"

namespace mv {
namespace {

using test::Shape;
using test::TopicNamed;

void LoadLegacy(TMindMap& map, std::string_view text) {
  InitializeEngine();
  map.LoadFromText(text, "legacy.mvnx", /*raiseErrors=*/true, ffNative);
}

// The default arguments give a document that passes every check. Swapping one argument breaks
// exactly one check.
std::string Diagram(std::string_view symbols, std::string_view rootAttributes = R"(Format="sfDiagram")",
                    std::string_view doctype = "<!DOCTYPE orbwrightdiagrams>") {
  return "<?xml version=\"1.0\"?>\n" + std::string(doctype) + "\n<orbwrightdiagrams " + std::string(rootAttributes) +
         ">\n<mindmapdiagram guid=\"G\">\n" + std::string(symbols) + "\n</mindmapdiagram>\n</orbwrightdiagrams>\n";
}

TEST(LegacyDiagramReader, FixtureTreeTextsLinksAndCrossLinks) {
  std::vector<int> wrapWidths;
  TMindMap map;
  {
    InitializeEngine();
    // The override records wrap widths instead of applying them. It is restored when the block
    // ends, before the assertions that follow.
    const test::TServiceOverride wrap(MapServices().applyWrapWidth,
                                      {[&](TMindMapNode&, int width) { wrapWidths.push_back(width); }});
    LoadLegacy(map, test::ReadData("importers/legacy_diagram.mvnx"));
  }

  // A parent later in the file still links; a topic cannot be its own parent; a missing parent
  // makes a central theme.
  EXPECT_EQ(Shape(map), "Garden(Vegetables(Tomatoes & basil), Flowers) | Self parent | Orphan");
  EXPECT_EQ(map.StyleSheetKey(), "system.bright-palette");
  EXPECT_EQ(map.ScrollState().Zoom, 125);

  const TMindMapNode& garden = TopicNamed(map, "Garden");
  EXPECT_EQ(garden.GetPosition(), (TFloatPoint{400, 300}));
  EXPECT_EQ(garden.TextFormat(), TTextFormat::Plain);
  ASSERT_NE(garden.Icon(), nullptr);
  EXPECT_EQ(garden.Icon()->Name(), "ic8_96_light_on");
  EXPECT_EQ(garden.PaletteIndex, 2);
  // Only Garden asks for word wrap: Vegetables has WordBreak off.
  EXPECT_EQ(wrapWidths, std::vector<int>{180});

  const TMindMapNode& vegetables = TopicNamed(map, "Vegetables");
  EXPECT_TRUE(vegetables.Collapsed());
  EXPECT_EQ(vegetables.Link(), nullptr) << "a link to the diagram itself is dropped";

  const TMindMapNode& tomatoes = TopicNamed(map, "Tomatoes & basil");
  EXPECT_EQ(tomatoes.PaletteIndex, 4);
  ASSERT_NE(tomatoes.Link(), nullptr);
  EXPECT_EQ(tomatoes.Link()->Kind(), dlkMap);
  EXPECT_EQ(tomatoes.Link()->Target(), "{0FDE7A11-0000-4000-8000-ABCDEF012345}");
  EXPECT_FALSE(tomatoes.Visible()) << "below a collapsed topic";

  EXPECT_EQ(TopicNamed(map, "Flowers").Link(), nullptr) << "LinkedToCurrentDiagram";
  // A Location without a comma leaves the position at 0,0 instead of ending the load, unlike the
  // non-numeric parts tested further down.
  EXPECT_EQ(TopicNamed(map, "Orphan").GetPosition(), (TFloatPoint{0, 0})) << "Location without a comma";

  // Only the relation between two different existing topics survives.
  ASSERT_EQ(map.CrossLinks().size(), 1u);
  EXPECT_EQ(map.CrossLinks().front()->Source(), &tomatoes);
  EXPECT_EQ(map.CrossLinks().front()->Target(), &TopicNamed(map, "Flowers"));
}

TEST(LegacyDiagramReader, VisualStyleColors) {
  TMindMap map;
  LoadLegacy(map, test::ReadData("importers/legacy_diagram.mvnx"));
  const TMindMapNode& garden = TopicNamed(map, "Garden");
  EXPECT_EQ(garden.EffectiveFillColor(), RGBColor(255, 255, 0));
  EXPECT_EQ(garden.EffectiveStrokeColor(), RGBColor(128, 0, 0));

  // Symbol without SymbolPen sets nothing: such a topic looks like one without visual style.
  TMindMap other;
  // Symbol alone ("half") sets nothing. Symbol and SymbolPen together give the fill from Symbol
  // and the stroke from SymbolPen.
  LoadLegacy(other, Diagram(R"(<mindmapsymbol ShapeID="1" Name="plain" PaletteInfo="3"/>
                               <mindmapsymbol ShapeID="2" Name="half" PaletteInfo="3"><visualstyle Symbol="clRed"/></mindmapsymbol>
                               <mindmapsymbol ShapeID="3" Name="both" PaletteInfo="3"><visualstyle Symbol="255" SymbolPen="clBlue"/></mindmapsymbol>)"));
  EXPECT_EQ(TopicNamed(other, "half").EffectiveFillColor(), TopicNamed(other, "plain").EffectiveFillColor());
  EXPECT_EQ(TopicNamed(other, "half").EffectiveStrokeColor(), TopicNamed(other, "plain").EffectiveStrokeColor());
  EXPECT_EQ(TopicNamed(other, "both").EffectiveFillColor(), RGBColor(255, 0, 0));
  EXPECT_EQ(TopicNamed(other, "both").EffectiveStrokeColor(), RGBColor(0, 0, 255));
}

TEST(LegacyDiagramReader, PaletteRules) {
  struct TCase {
    const char* attributes;
    int palette;
  };
  // A PaletteInfo that reads as a number wins, with negatives giving 0. Otherwise a positive
  // ColorInfo n gives n + 1, so 3 gives 4 and 1 gives 2. A ColorInfo of 0 or less gives 0, and no
  // attributes give 0.
  const TCase cases[] = {
      {R"(PaletteInfo="2")", 2},
      {R"(PaletteInfo="2" ColorInfo="7")", 2},
      {R"(ColorInfo="3")", 4},
      {R"(ColorInfo="0")", 0},
      {R"(ColorInfo="-3")", 0},
      {R"(PaletteInfo="-2")", 0},
      {R"(PaletteInfo="x" ColorInfo="1")", 2},
      {"", 0},
  };
  InitializeEngine();
  for (const auto& c : cases) {
    // Read without the loading frame: applying the style sheet there gives automatic topics
    // (index 0) an index of the sheet's own.
    TMindMap map;
    TV1MindMapReader reader(map, Diagram(std::string(R"(<mindmapsymbol ShapeID="1" Name="a" )") + c.attributes + "/>"));
    reader.Read();
    ASSERT_EQ(map.TopicCount(), 1) << c.attributes;
    EXPECT_EQ(map.Topics().front()->PaletteIndex, c.palette) << c.attributes;
  }
}

TEST(LegacyDiagramReader, EntityWrittenEscapedIsDecodedOnce) {
  TMindMap map;
  // The XML reader turns the name into "a &lt; b &amp;amp; c". The second decoding removes only
  // one level more, giving "a < b &amp; c".
  LoadLegacy(map, Diagram(R"(<mindmapsymbol ShapeID="1" Name="a &amp;lt; b &amp;amp;amp; c"/>)"));
  ASSERT_EQ(map.TopicCount(), 1);
  EXPECT_EQ(map.Topics().front()->Text(), "a < b &amp; c");
}

// Wrong Format, missing Format, a missing or different doctype, and a root without a diagram all
// leave the map empty and not loaded. With raiseErrors false, this happens without a message.
TEST(LegacyDiagramReader, DocumentsFailingTheChecksOpenEmptyWithoutMessage) {
  const std::string symbol = R"(<mindmapsymbol ShapeID="1" Name="a"/>)";
  const std::string texts[] = {
      Diagram(symbol, R"(Format="sfOther")"),
      Diagram(symbol, ""),
      Diagram(symbol, R"(Format="sfDiagram")", ""),
      Diagram(symbol, R"(Format="sfDiagram")", "<!DOCTYPE something>"),
      "<?xml version=\"1.0\"?>\n<!DOCTYPE orbwrightdiagrams>\n<orbwrightdiagrams Format=\"sfDiagram\"/>",
  };
  for (const auto& text : texts) {
    TMindMap map;
    InitializeEngine();
    test::TReportedErrors reported;
    map.LoadFromText(text, "legacy.mvnx", /*raiseErrors=*/false, ffNative);
    EXPECT_EQ(map.TopicCount(), 0) << text;
    EXPECT_FALSE(map.Loaded()) << text;
  }
  TMindMap map;
  // With raiseErrors true, the same failed check throws EAbort.
  EXPECT_THROW(LoadLegacy(map, Diagram(symbol, R"(Format="sfOther")")), EAbort);
}

// Non-numeric parts of Location or Extent, and a color text that cannot be read, each throw an
// integer conversion error and leave no topics behind.
TEST(LegacyDiagramReader, NonNumericLocationOrExtentEndsTheLoad) {
  const char* symbols[] = {
      R"(<mindmapsymbol ShapeID="1" Name="a" Location="ten,20"/>)",
      R"(<mindmapsymbol ShapeID="1" Name="a" Location="10,"/>)",
      R"(<mindmapsymbol ShapeID="1" Name="a"><symbolname Extent="wide,20"/></mindmapsymbol>)",
      R"(<mindmapsymbol ShapeID="1" Name="a"><visualstyle Symbol="clNoSuchColor" SymbolPen="clRed"/></mindmapsymbol>)",
  };
  for (const char* s : symbols) {
    TMindMap map;
    try {
      LoadLegacy(map, Diagram(s));
      ADD_FAILURE() << s;
    } catch (const EOWToolsException& e) {
      EXPECT_NE(std::string(e.what()).find("is not a valid integer value"), std::string::npos) << e.what();
    }
    EXPECT_EQ(map.TopicCount(), 0) << s;
  }
}

TEST(LegacyDiagramReader, ColorTexts) {
  struct TCase {
    const char* text;
    std::optional<TColor> color;
  };
  // Color names are matched without regard to case. Numbers hold red in the lowest byte: 255 is
  // red, 65280 (0xFF00) is green, and $FF0000 is blue. "$" and "0x" mark hex. Unknown names, empty
  // or bare "$", trailing letters, and $1FFFFFFFF (more than 32 bits) give no color.
  const TCase cases[] = {
      {"clRed", RGBColor(255, 0, 0)},
      {"CLRED", RGBColor(255, 0, 0)},
      {"clNavy", RGBColor(0, 0, 128)},
      {"clMoneyGreen", RGBColor(192, 220, 192)},
      {"clNone", clNone},
      {"255", RGBColor(255, 0, 0)},
      {" 65280 ", RGBColor(0, 255, 0)},
      {"$FF0000", RGBColor(0, 0, 255)},
      {"$00C0C0C0", RGBColor(192, 192, 192)},
      {"0x00FF00", RGBColor(0, 255, 0)},
      {"clWindow", RGBColor(255, 255, 255)},
      {"clBtnFace", RGBColor(240, 240, 240)},
      {"-16777201", RGBColor(240, 240, 240)},  // the system color "button face" by number
      {"$FF000005", RGBColor(255, 255, 255)},  // "window"
      {"red", std::nullopt},
      {"", std::nullopt},
      {"$", std::nullopt},
      {"12abc", std::nullopt},
      {"$1FFFFFFFF", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(LegacyColorFromText(c.text), c.color) << c.text;
}

}  // namespace
}  // namespace mv
