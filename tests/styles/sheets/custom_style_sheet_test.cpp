// Custom style sheets in documents: reading, writing, round trips and the fallbacks for damaged or
// older sheets.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "xml/xml_element.h"
#include "xml/xml_filer.h"
#include "styles/patterns/pattern_manager.h"
#include "styles/sheets/custom_style_sheet_xml.h"
#include "styles/sheets/style_elements.h"

namespace mv {
namespace {

// The same byte split as in the other style tests.
constexpr TColor Hex(std::uint32_t rrggbb) {
  return RGBColor(static_cast<std::uint8_t>(rrggbb >> 16), static_cast<std::uint8_t>(rrggbb >> 8),
                  static_cast<std::uint8_t>(rrggbb));
}

// The sheet fills every section. Its background-pattern is ".system.WOOD" in another letter case
// and resolves through the case-insensitive lookup. The mindmap's backgroundcolor attribute is not
// read as a color. In the palette, the stroke-only item and the item whose fill lacks b have no
// readable fill and are skipped. Since <other> is not an item, two entries remain.
constexpr const char* kFullSheet = R"(<stylesheet>
  <general description="Team Colors" timestamp="2021-03-04+05:06:07" levelbased="True"
           background-pattern=".system.WOOD">
    <bkgnd-color r="250" g="240" b="230"/>
    <font-color r="16" g="32" b="48"/>
  </general>
  <style has-levels="True">
    <mindmap connection-style="left-right" backgroundcolor="ignored">
      <checkbox-color r="1" g="2" b="3"/>
    </mindmap>
    <topics>
      <levels>
        <level borderstyle="sbsEllipse" borderwidth="3.5"><font bold="True" scale="1.4"/></level>
        <level borderstyle="sbsRectangle"><fillcolor none="True"/></level>
        <level/>
      </levels>
    </topics>
    <relations>
      <cross-links line-style="penDashedThin" target-arrow="filledDiamond"><color r="9" g="8" b="7"/></cross-links>
      <hierarchical-relations>
        <levels>
          <level line-style="penTapered" line-width="2.50"/>
          <level line-style="penSolidThin" path-style="rounded"/>
        </levels>
      </hierarchical-relations>
    </relations>
    <texts align="right" callout="line"><textcolor r="200" g="0" b="0"/></texts>
  </style>
  <palette>
    <item><fill-color r="255" g="255" b="255"/></item>
    <item><stroke-color r="1" g="1" b="1"/></item>
    <item><fill-color r="16" g="16"/></item>
    <item><fill-color r="0" g="255" b="0"/><stroke-color r="0" g="100" b="0"/></item>
    <other><fill-color r="1" g="1" b="1"/></other>
  </palette>
</stylesheet>)";

class CustomSheets : public ::testing::Test {
 protected:
  void SetUp() override { RegisterBuiltInStyles(catalogue); }

  // Each call reloads the one member document and keeps the sheet in sheets, so the returned
  // reference stays valid for the rest of the test. The unique_ptr elements keep their address
  // when the vector grows.
  TStyleSheet& Read(const char* xml) {
    TXMLFiler::LoadFromText(xml, document);
    sheets.push_back(ReadCustomStyleSheet(*document.RootElement()));
    return *sheets.back();
  }
  // Writes into a fresh document without the XML declaration, so the text starts at <stylesheet>.
  // A dynamic_cast to a reference throws std::bad_cast if the sheet is not a TCustomStyleSheet.
  static std::string Write(const TStyleSheet& sheet) {
    TXMLDocument out;
    out.SetWriteDeclaration(false);
    WriteCustomStyleSheet(dynamic_cast<const TCustomStyleSheet&>(sheet), *out.AddElement("stylesheet"));
    return TXMLFiler::SaveToText(out);
  }

  TStyleSheetCatalogue catalogue;
  TXMLDocument document;
  std::vector<std::unique_ptr<TCustomStyleSheet>> sheets;
};

TEST_F(CustomSheets, ReadsEverySection) {
  TStyleSheet& sheet = Read(kFullSheet);
  ASSERT_TRUE(sheet.IsCustom());
  auto& custom = dynamic_cast<TCustomStyleSheet&>(sheet);
  // The description serves as both key and display name.
  EXPECT_EQ(sheet.Key(), "Team Colors");
  EXPECT_EQ(sheet.GetDisplayName(), "Team Colors");
  // A timestamp is a day count plus the elapsed fraction of the day. 44259 days is 2021-03-04, and
  // 05:06:07 is 18367 of 86400 seconds.
  EXPECT_DOUBLE_EQ(custom.Timestamp(), 44259 + (5 * 3600 + 6 * 60 + 7) / 86400.0);

  const TCustomColorScheme& scheme = custom.CustomColorScheme();
  EXPECT_EQ(sheet.ColorScheme(), &scheme);
  EXPECT_TRUE(scheme.LevelBased());
  EXPECT_EQ(scheme.BackgroundPattern(), FindPattern(".system.wood"));
  EXPECT_EQ(scheme.BackgroundColor(), RGBColor(250, 240, 230));
  EXPECT_EQ(scheme.FontColor(), RGBColor(16, 32, 48));
  EXPECT_EQ(sheet.GetBackgroundColor(), RGBColor(250, 240, 230));

  // "left-right" maps to cnsLeftRight, and the checkbox color comes from its child element.
  EXPECT_EQ(sheet.GetConnectionStyle(), cnsLeftRight);
  EXPECT_EQ(sheet.GetCheckboxColor(), RGBColor(1, 2, 3));
  EXPECT_FALSE(sheet.AssignedValues() & msvBackgroundColor);  // an attribute is not a color element

  const TLeveledNodeStyle& topics = sheet.NodeStyle();
  // Three <level> elements give three levels. The empty third one has nothing assigned.
  ASSERT_EQ(topics.LevelCount(), 3);
  EXPECT_EQ(topics.GetBorderStyle(0), sbsEllipse);
  EXPECT_DOUBLE_EQ(topics.GetBorderWidth(0), 3.5);
  EXPECT_TRUE(topics.IsValueAssigned(nsvFont, 0));
  EXPECT_EQ(topics.GetFontStyle(0), fsBold);
  EXPECT_FLOAT_EQ(topics.GetFontScale(0), 1.4f);
  EXPECT_EQ(topics.GetBorderStyle(1), sbsRectangle);
  EXPECT_EQ(topics.GetFillColor(1), clNone);
  EXPECT_FALSE(topics.Item(2).HasAssignedValues());
  // A level past the last one resolves to the default border, sbsDropRoundRect.
  EXPECT_EQ(topics.GetBorderStyle(7), sbsDropRoundRect);

  EXPECT_EQ(sheet.CrossLinkStyle().LineStyle(), penDashedThin);
  EXPECT_EQ(sheet.CrossLinkStyle().TargetArrow(), asFilledDiamond);
  EXPECT_EQ(sheet.CrossLinkStyle().Color(), RGBColor(9, 8, 7));
  ASSERT_EQ(sheet.RelationStyle().LevelCount(), 2);
  EXPECT_EQ(sheet.RelationStyle().GetLineStyle(0), penTapered);
  // "2.50" reads as 2.5. Level 1 names no width and resolves 1.7, as penSolidThin lines do in the
  // built-in sheets.
  EXPECT_FLOAT_EQ(sheet.RelationStyle().GetLineWidth(0), 2.5f);
  EXPECT_EQ(sheet.RelationStyle().GetPathStyle(1), psRounded);
  EXPECT_FLOAT_EQ(sheet.RelationStyle().GetLineWidth(1), 1.7f);

  EXPECT_EQ(sheet.TextStyle().GetAlignment(), saRight);
  EXPECT_EQ(sheet.TextStyle().GetCallout(), csLine);
  EXPECT_EQ(sheet.TextStyle().GetTextColor(), RGBColor(200, 0, 0));

  // Items without a readable fill are skipped; a missing stroke is derived.
  ASSERT_EQ(scheme.Count(), 2);
  EXPECT_EQ(scheme.FillColorAt(0), Hex(0xFFFFFF));
  // White has no stroke in the file, so its stroke is derived as 0x808080.
  EXPECT_EQ(scheme.StrokeColorAt(0), Hex(0x808080));
  EXPECT_EQ(scheme.FillColorAt(1), RGBColor(0, 255, 0));
  EXPECT_EQ(scheme.StrokeColorAt(1), RGBColor(0, 100, 0));
}

TEST_F(CustomSheets, RoundTripKeepsEveryValue) {
  // The written text is read back and written again. Equal text shows that a second pass loses or
  // changes nothing.
  const std::string first = Write(Read(kFullSheet));
  TXMLDocument reread;
  TXMLFiler::LoadFromText(first, reread);
  const std::unique_ptr<TCustomStyleSheet> read = ReadCustomStyleSheet(*reread.RootElement());
  TStyleSheet& copy = *read;
  EXPECT_EQ(Write(copy), first);

  auto& custom = dynamic_cast<TCustomStyleSheet&>(copy);
  EXPECT_EQ(copy.Key(), "Team Colors");
  // The timestamp survives formatting to whole seconds and parsing back.
  EXPECT_DOUBLE_EQ(custom.Timestamp(), 44259 + (5 * 3600 + 6 * 60 + 7) / 86400.0);
  EXPECT_TRUE(custom.CustomColorScheme().LevelBased());
  EXPECT_EQ(custom.CustomColorScheme().BackgroundPattern(), FindPattern(".system.wood"));
  EXPECT_EQ(copy.NodeStyle().LevelCount(), 3);
  EXPECT_EQ(copy.NodeStyle().GetFontStyle(0), fsBold);
  EXPECT_EQ(copy.NodeStyle().GetFillColor(1), clNone);
  EXPECT_EQ(copy.RelationStyle().GetPathStyle(1), psRounded);
  EXPECT_EQ(copy.CrossLinkStyle().Color(), RGBColor(9, 8, 7));
  EXPECT_EQ(copy.TextStyle().GetTextColor(), RGBColor(200, 0, 0));
  EXPECT_EQ(copy.GetConnectionStyle(), cnsLeftRight);
  EXPECT_EQ(custom.CustomColorScheme().StrokeColorAt(0), Hex(0x808080));
}

TEST_F(CustomSheets, WritesOnlyWhatIsThere) {
  // A sheet built in code with only a key and one palette entry. The output shows the defaults
  // that are written: background white, font 24, 24, 24 (0x181818), has-levels="True" and an empty
  // hierarchical-relations element. No timestamp, topics or texts are written. Lines end in CR LF
  // and nest by tabs. 0x112233 is written as 17, 34, 51 and 0x445566 as 68, 85, 102.
  TCustomStyleSheet sheet(&catalogue);
  sheet.SetKey("Plain");
  sheet.CustomColorScheme().AddEntry(Hex(0x112233), Hex(0x445566));
  const std::string text = Write(sheet);
  EXPECT_EQ(text,
            "<stylesheet>\r\n"
            "\t<general description=\"Plain\">\r\n"
            "\t\t<bkgnd-color r=\"255\" g=\"255\" b=\"255\"/>\r\n"
            "\t\t<font-color r=\"24\" g=\"24\" b=\"24\"/>\r\n"
            "\t</general>\r\n"
            "\t<style has-levels=\"True\">\r\n"
            "\t\t<relations>\r\n"
            "\t\t\t<hierarchical-relations/>\r\n"
            "\t\t</relations>\r\n"
            "\t</style>\r\n"
            "\t<palette>\r\n"
            "\t\t<item>\r\n"
            "\t\t\t<fill-color r=\"17\" g=\"34\" b=\"51\"/>\r\n"
            "\t\t\t<stroke-color r=\"68\" g=\"85\" b=\"102\"/>\r\n"
            "\t\t</item>\r\n"
            "\t</palette>\r\n"
            "</stylesheet>\r\n");
}

TEST_F(CustomSheets, ReadingLeavesTheCatalogueAlone) {
  // Reading registers nothing. The count stays the same and "team colors" finds no sheet.
  const int count = catalogue.StyleSheetCount();
  TStyleSheet& first = Read(kFullSheet);
  TStyleSheet& second = Read(R"(<stylesheet><general description="TEAM COLORS"/></stylesheet>)");
  // Each reading is a sheet of its own, whatever its key; a key of a built-in sheet stays custom.
  EXPECT_NE(&second, &first);
  // A sheet without a style section still has one topic level.
  EXPECT_EQ(second.NodeStyle().LevelCount(), 1);
  // A description equal to a built-in key still gives a separate custom sheet.
  TStyleSheet& named = Read(R"(<stylesheet><general description="system.gray-scale"/></stylesheet>)");
  EXPECT_TRUE(named.IsCustom());
  EXPECT_NE(&named, catalogue.FindStyleSheet("system.gray-scale"));
  EXPECT_EQ(catalogue.StyleSheetCount(), count);
  EXPECT_EQ(catalogue.StyleSheetIndex("team colors"), -1);
}

TEST_F(CustomSheets, FontIsIgnoredWithoutLevels) {
  struct Case {
    const char* styleAttributes;
    const char* topics;
    bool fontKept;
  } cases[] = {
      {"", R"(<topics borderstyle="sbsCircle"><font italic="True"/></topics>)", false},
      {R"(has-levels="False")", R"(<topics><font italic="True"/></topics>)", false},
      {R"(has-levels="True")", R"(<topics><font italic="True"/></topics>)", true},
      {"", R"(<topics><levels><level><font italic="True"/></level></levels></topics>)", true},
  };
  int n = 0;
  const TStyleSheet* firstSheet = nullptr;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.topics);
    // n gives each sheet a description of its own.
    const std::string xml = "<stylesheet><general description=\"font " + std::to_string(n++) + "\"/><style " +
                            c.styleAttributes + ">" + c.topics +
                            R"(<texts><font bold="True"/></texts></style></stylesheet>)";
    TStyleSheet& sheet = Read(xml.c_str());
    if (firstSheet == nullptr) firstSheet = &sheet;
    EXPECT_EQ(sheet.NodeStyle().IsValueAssigned(nsvFont, 0), c.fontKept);
    EXPECT_EQ(sheet.TextStyle().IsValueAssigned(tsvFont), c.fontKept);
  }
  // The rest of the topic style stays.
  EXPECT_EQ(firstSheet->NodeStyle().GetBorderStyle(0), sbsCircle);
}

TEST_F(CustomSheets, OlderGeneralSectionAndUnknownNames) {
  // An older sheet puts the border and line style on general. With no other sections, cross-links
  // get penDashedDouble with an open arrow and the text is black. A timestamp that does not parse
  // leaves 0.
  TStyleSheet& sheet = Read(R"(<stylesheet>
      <general description="old" borderstyle="sbsCloud" penstyle="penDouble" timestamp="yesterday"/>
    </stylesheet>)");
  EXPECT_EQ(sheet.NodeStyle().GetBorderStyle(0), sbsCloud);
  EXPECT_EQ(sheet.RelationStyle().GetLineStyle(0), penDouble);
  EXPECT_EQ(sheet.CrossLinkStyle().LineStyle(), penDashedDouble);
  EXPECT_EQ(sheet.CrossLinkStyle().TargetArrow(), asOpenArrow);
  EXPECT_EQ(dynamic_cast<TCustomStyleSheet&>(sheet).Timestamp(), 0);
  EXPECT_EQ(sheet.TextStyle().GetTextColor(), clBlack);

  TStyleSheet& unknown = Read(R"(<stylesheet>
      <general description="unknown names" borderstyle="sbsStar" penstyle="penZigzag"/>
    </stylesheet>)");
  // Unknown border and pen names fall back to sbsDropRoundRect and penCable.
  EXPECT_EQ(unknown.NodeStyle().GetBorderStyle(0), sbsDropRoundRect);
  EXPECT_EQ(unknown.RelationStyle().GetLineStyle(0), penCable);

  // Unknown value names in a style leave the value unassigned.
  TStyleSheet& values = Read(R"(<stylesheet><general description="values"/><style has-levels="True">
      <topics align="middle" borderstyle="sbsHexagon" strokestyle="dash-m"/>
      <relations><hierarchical-relations line-style="penCurly" line-width="0"/></relations>
    </style></stylesheet>)");
  // Only strokestyle "dash-m" is a known name, so it is the one assigned node value. The
  // relation's penCurly and its width of 0 leave nothing assigned there.
  EXPECT_EQ(values.NodeStyle().Item(0).AssignedValues(), nsvStrokeStyle);
  EXPECT_EQ(values.NodeStyle().GetStrokeStyle(0), ssDashM);
  EXPECT_EQ(values.RelationStyle().Item(0).AssignedValues(), 0);
}

TEST(StyleSheetTimestamp, Parsing) {
  struct Case {
    const char* text;
    double expected;  // 0 = rejected
  } cases[] = {
      {"2021-03-04+05:06:07", 44259 + 18367 / 86400.0},
      {"1899-12-31+12:00:00", 1.5},
      {"2000-02-29+00:00:00", 36585},
      {"1900-03-01+23:59:59", 61 + 86399 / 86400.0},
      {"1899-12-29+12:00:00", -1.5},
      {"2021-02-29+00:00:00", 0},
      {"2021-13-01+00:00:00", 0},
      {"2021-00-10+00:00:00", 0},
      {"2021-03-04+24:00:00", 0},
      {"2021-03-04+10:60:00", 0},
      {"2021-03-04+10:00", 0},
      {"2021-03-04", 0},
      {"2021-03-04-05+10:00:00", 0},
      {"2021-03-x+10:00:00", 0},
      {"", 0},
  };
  for (const auto& c : cases) {
    const auto value = ParseStyleSheetTimestamp(c.text);
    if (c.expected == 0) {
      EXPECT_FALSE(value.has_value()) << c.text;
    } else {
      ASSERT_TRUE(value.has_value()) << c.text;
      EXPECT_NEAR(*value, c.expected, 1e-9) << c.text;
    }
  }
}

TEST(StyleSheetTimestamp, Formatting) {
  EXPECT_EQ(FormatStyleSheetTimestamp(44259 + 18367 / 86400.0), "2021-03-04+05:06:07");
  EXPECT_EQ(FormatStyleSheetTimestamp(1.5), "1899-12-31+12:00:00");
  EXPECT_EQ(FormatStyleSheetTimestamp(36585), "2000-02-29+00:00:00");
  // A hair before midnight is written as the next day.
  EXPECT_EQ(FormatStyleSheetTimestamp(36585 - 1e-9), "2000-02-29+00:00:00");
  // Formatting rounds to the nearest second. 0.99999 of a day is 86399.136 seconds, written as
  // 23:59:59.
  EXPECT_EQ(FormatStyleSheetTimestamp(36584.99999), "2000-02-28+23:59:59");
}

TEST(StyleElements, ColorElements) {
  TXMLDocument document;
  TXMLFiler::LoadFromText(R"(<s><a r="1" g="2" b="3"/><none none="True" r="1"/><partial r="1" g="2"/>
      <wide r="300" g="-1" b="256"/><bad r="x" g="1" b="1"/><no none="False" r="4" g="5" b="6"/></s>)",
                          document);
  const TXMLElement& s = *document.RootElement();
  struct Case {
    const char* name;
    std::optional<TColor> color;
  } cases[] = {
      {"a", RGBColor(1, 2, 3)},
      {"none", clNone},
      {"partial", std::nullopt},
      {"wide", RGBColor(255, 0, 255)},  // each component kept within 0..255
      {"bad", std::nullopt},
      {"no", RGBColor(4, 5, 6)},
      {"missing", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadColor(s, c.name), c.color) << c.name;
  TXMLDocument out;
  TXMLElement* e = out.AddElement("e");
  // WriteColor writes nothing for clDefault, none="True" for clNone, and r, g and b otherwise.
  WriteColor(*e, "default", clDefault);
  WriteColor(*e, "none", clNone);
  WriteColor(*e, "c", RGBColor(10, 20, 30));
  EXPECT_EQ(TXMLFiler::ElementToText(*e, 0),
            "<e>\r\n\t<none none=\"True\"/>\r\n\t<c r=\"10\" g=\"20\" b=\"30\"/>\r\n</e>\r\n");
}

TEST(StyleElements, MindMapValuesWithOlderConnectionAndPatternNames) {
  TXMLDocument document;
  TXMLFiler::LoadFromText(R"(<r><a natural-paths="True" background-pattern="NIL"/>
      <b natural-paths="False" background-pattern=".system.felt"/>
      <c connection-style="sideways" natural-paths="True" background-pattern="#picture"/></r>)",
                          document);
  TMindMapStyle a, b, c;
  ReadMindMapValues(*document.RootElement()->ChildByName("a"), a);
  ReadMindMapValues(*document.RootElement()->ChildByName("b"), b);
  ReadMindMapValues(*document.RootElement()->ChildByName("c"), c);
  // natural-paths="True" gives cnsBaseline and "False" gives cnsCentered. "NIL", in any letter
  // case, assigns an explicitly empty pattern.
  EXPECT_EQ(a.GetConnectionStyle(), cnsBaseline);
  EXPECT_TRUE(a.AssignedValues() & msvBackgroundPattern);
  EXPECT_EQ(a.GetBackgroundPattern(), nullptr);
  EXPECT_EQ(b.GetConnectionStyle(), cnsCentered);
  EXPECT_TRUE(b.AssignedValues() & msvConnectionStyle);
  EXPECT_EQ(b.GetBackgroundPattern(), FindPattern(".system.felt"));
  // An unknown connection name lets the older attribute decide; a picture of the document is no
  // pattern of the catalogue: none until the picture layer makes it.
  EXPECT_EQ(c.AssignedValues(), msvConnectionStyle | msvBackgroundPattern);
  EXPECT_EQ(c.GetBackgroundPattern(), nullptr);
  EXPECT_EQ(c.WantedCustomPattern(), "#picture");
  EXPECT_EQ(c.GetConnectionStyle(), cnsBaseline);

  TXMLDocument out;
  TXMLElement* e = out.AddElement("mindmap");
  WriteMindMapValues(a, *e);
  // Writing gives the connection style its current name while still writing natural-paths, and
  // writes the empty pattern as lowercase "nil".
  EXPECT_EQ(TXMLFiler::ElementToText(*e, 0),
            "<mindmap connection-style=\"baseline\" natural-paths=\"True\" background-pattern=\"nil\"/>\r\n");
  // The wanted picture is written back as it was read.
  TXMLElement* f = out.AddElement("mindmap");
  WriteMindMapValues(c, *f);
  EXPECT_NE(TXMLFiler::ElementToText(*f, 0).find("background-pattern=\"#picture\""), std::string::npos);
}

}  // namespace
}  // namespace mv
