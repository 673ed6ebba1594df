/*
 * Checks the mind-map XML importer from end to end. Texts load through LoadAs into a map, and the
 * tests compare the tree's Shape, notes, links, icons, colors, clouds, folding and cross links
 * with what the files ask for. RichContentValue is also run alone on small element trees, read
 * with blanks kept as the importer reads its files. Other cases load fixture and corpus files, run
 * an import through the viewer storage into native XML and back, and check the icon table against
 * the documentation's table row by row. Each case builds its own map, so no state passes between
 * tests.
 */
#include "formats/importers/freemind_importer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "base/exceptions.h"
#include "formats/importers/freemind_icons.h"
#include "formats/native/filer_factory.h"
#include "formats/storage/mind_map_storage.h"
#include "resources/icons/stock_icon_names.h"
#include "styles/elements/node_style.h"
#include "xml/text_files.h"
#include "xml/xml_element.h"
#include "xml/xml_filer.h"
#include "xml/xml_reader.h"
#include "import_test_support.h"

namespace mv {
namespace {

using test::LoadAs;
using test::Shape;
using test::TopicNamed;

TEST(FreeMindImporter, NodesRichContentAndLinks) {
  TMindMap map;
  LoadAs(map, test::ReadData("importers/richcontent.mm"), ffFreeMind);
  // Each paragraph of the rich content gives one line; the TEXT attribute "Ignored text" comes first.
  EXPECT_EQ(Shape(map), "Travel(Ignored text/Packing/list & more(Booking site), Budget) | Second root");
  // Packing is the first child of the first central theme. Its text and note arrive as plain text,
  // not HTML, and lines within the note are separated by a single \r.
  const TMindMapNode& packing = *map.CentralThemes().front()->Children().front();
  EXPECT_EQ(packing.TextFormat(), TTextFormat::Plain);
  EXPECT_EQ(packing.Note(), "Passport, tickets\rcharger");
  EXPECT_EQ(packing.NoteFormat(), TTextFormat::Plain);

  const TMindMapNode& site = TopicNamed(map, "Booking site");
  ASSERT_NE(site.Link(), nullptr);
  EXPECT_EQ(site.Link()->Kind(), dlkWeb);
  EXPECT_EQ(site.Link()->Target(), "https://example.org/book");
  // Freeplane's DETAILS are shown as the note; rich content without html/body changes nothing.
  EXPECT_EQ(TopicNamed(map, "Budget").Note(), "shown details");
  // LoadAs gives every map this sheet before loading, and the import must leave it in place.
  EXPECT_EQ(map.StyleSheetKey(), "system.natural-material-colors");
}

// Each case passes the topic's current value together with a richcontent element. Body lines are
// appended to current, joined by \r\n. A bare \r already in current also becomes \r\n, so "x\ry"
// plus paragraph "a" gives "x\r\ny\r\na". A body with no text gives back current trimmed.
// Richcontent without an html element directly inside leaves current untouched, and tag names
// match in any case.
TEST(FreeMindImporter, RichContentValueRules) {
  struct TCase {
    const char* xml;
    const char* current;
    const char* value;
  };
  const TCase cases[] = {
      {"<richcontent><html><body><p>a</p><p>b</p></body></html></richcontent>", "", "a\r\nb"},
      {"<richcontent><html><body><p>a</p></body></html></richcontent>", "x\ry", "x\r\ny\r\na"},
      {"<richcontent><html><body><p>  one\n   two  </p></body></html></richcontent>", "", "one two"},
      {"<richcontent><html><body><p>&amp;lt;b&amp;gt;</p></body></html></richcontent>", "", "<b>"},
      {"<richcontent><html><body><p>   </p></body></html></richcontent>", "kept", "kept"},
      {"<richcontent><html><body/></html></richcontent>", "  kept  ", "kept"},
      {"<richcontent><body><p>a</p></body></richcontent>", "unchanged", "unchanged"},
      {"<richcontent><HTML><Body><div><span>deep</span></div></Body></HTML></richcontent>", "", "deep"},
  };
  for (const auto& c : cases) {
    TXMLDocument doc;
    TXMLReader reader(doc);
    reader.SetKeepBlanks(true);  // as the importer reads its files
    reader.Read(c.xml);
    // The element passed is the richcontent root itself, not a node, so the html and body tags
    // must sit directly below it.
    EXPECT_EQ(TFreeMindImporter::RichContentValue(*doc.RootElement(), c.current), c.value) << c.xml;
  }
}

// Element names (MAP, Node, RichContent), attribute names (Text, Link) and the TYPE value Note are
// all matched without regard to case.
TEST(FreeMindImporter, AttributeAndValueNamesIgnoreCase) {
  TMindMap map;
  LoadAs(
      map,
      R"(<MAP><Node text="a" Link="http://x"><NODE Text="b"/><RichContent type="Note"><html><body>n</body></html></RichContent></Node></MAP>)",
      ffFreeMind);
  EXPECT_EQ(Shape(map), "a(b)");
  EXPECT_EQ(TopicNamed(map, "a").Note(), "n");
  ASSERT_NE(TopicNamed(map, "a").Link(), nullptr);
}

// A root other than map throws this message. The map must not be marked loaded afterwards.
TEST(FreeMindImporter, RootMustBeMap) {
  TMindMap map;
  try {
    LoadAs(map, "<?xml version=\"1.0\"?><mindmap><node TEXT=\"a\"/></mindmap>", ffFreeMind);
    ADD_FAILURE();
  } catch (const EOWToolsException& e) {
    EXPECT_STREQ(e.what(), "Invalid FreeMind document");
  }
  EXPECT_FALSE(map.Loaded());
}

// Only node elements directly under map or under another node become topics, so a node inside hook
// is skipped with all of its subtree.
TEST(FreeMindImporter, NodesOutsideNodeElementsAreIgnored) {
  TMindMap map;
  LoadAs(map, R"(<map><node TEXT="a"><hook><node TEXT="hidden"/></hook><node TEXT="b"/></node></map>)", ffFreeMind);
  EXPECT_EQ(Shape(map), "a(b)");
}

// The topic's own color of the kind (mask), clDefault when the sheet's applies.
TColor OwnColor(const TMindMapNode& t, TNodeStyleValues mask) {
  // AssignedValues is the mask of style values the topic sets itself. A clear bit means the topic
  // sets nothing of that kind.
  if (!(t.Style().AssignedValues() & mask)) return clDefault;
  // Callers pass only the text or the fill mask, and any mask other than text color reads the fill
  // color.
  return mask == nsvTextColor ? t.Style().TextColor() : t.Style().FillColor();
}

TEST(FreeMindImporter, RichTextNodesAndNotesAsShown) {
  TMindMap map;
  LoadAs(map, test::ReadData("importers/rich_html.mm"), ffFreeMind);
  // Paragraph breaks in the rich HTML text show as "/" in Shape, while inline markup runs on
  // within one line.
  EXPECT_EQ(Shape(map), "/dev/swap/system paging device(Backup)");
  const TMindMapNode& backup = TopicNamed(map, "Backup");
  EXPECT_EQ(backup.Note(), "Run weekly: rsync -a /home /mnt\rKeep:\r3 copies\roff site");
}

// FOLDED collapses only a topic that has children. Icons go through the stock icon table, and the
// first one with a counterpart wins: penguin is skipped and Idea gives ic8_48_light_on. Colors
// must be complete #rrggbb texts, or the sheet's color stays. A cloud gives a hull filled with its
// COLOR, or clDefault when it has none. DETAILS come before NOTE, with an empty line (\r\r)
// between them.
TEST(FreeMindImporter, TopicAttributes) {
  struct TCase {
    const char* name;
    const char* node;  // the inside of <map>, whose first topic is checked
    bool collapsed;
    const char* icon;  // "" for none
    TColor text;
    TColor fill;
    std::optional<TColor> hull;
    const char* note;
  };
  // clDefault marks a color the topic does not set itself.
  const TColor none = clDefault;
  const TCase cases[] = {
      {"plain", R"(<node TEXT="t"/>)", false, "", none, none, {}, ""},
      {"folded with children", R"(<node TEXT="t" FOLDED="true"><node TEXT="c"/></node>)", true, "", none, none, {}, ""},
      {"folded leaf", R"(<node TEXT="t" FOLDED="true"/>)", false, "", none, none, {}, ""},
      {"folded false", R"(<node TEXT="t" FOLDED="false"><node TEXT="c"/></node>)", false, "", none, none, {}, ""},
      {"icon", R"(<node TEXT="t"><icon BUILTIN="button_ok"/></node>)", false, "ic8_48_ok", none, none, {}, ""},
      {"first matching icon", R"(<node TEXT="t"><icon BUILTIN="penguin"/><icon BUILTIN="Idea"/><icon BUILTIN="help"/></node>)",
       false, "ic8_48_light_on", none, none, {}, ""},
      {"icon without counterpart", R"(<node TEXT="t"><icon BUILTIN="penguin"/></node>)", false, "", none, none, {}, ""},
      {"colors", R"(<node TEXT="t" COLOR="#990000" BACKGROUND_COLOR="#00ff80"/>)", false, "", RGBColor(0x99, 0, 0),
       RGBColor(0, 0xFF, 0x80), {}, ""},
      {"unreadable colors", R"(<node TEXT="t" COLOR="red" BACKGROUND_COLOR="#12345"/>)", false, "", none, none, {}, ""},
      {"cloud with color", R"(<node TEXT="t"><cloud COLOR="#f0f0ff"/></node>)", false, "", none, none,
       RGBColor(0xF0, 0xF0, 0xFF), ""},
      {"cloud of the sheet", R"(<node TEXT="t"><cloud/></node>)", false, "", none, none, clDefault, ""},
      {"details before the note",
       R"(<node TEXT="t"><richcontent TYPE="NOTE"><html><body><p>note</p></body></html></richcontent>)"
       R"(<richcontent TYPE="DETAILS" HIDDEN="true"><html><body><p>details</p></body></html></richcontent></node>)",
       false, "", none, none, {}, "details\r\rnote"},
      {"details alone", R"(<node TEXT="t"><richcontent TYPE="DETAILS"><html><body>d</body></html></richcontent></node>)",
       false, "", none, none, {}, "d"},
  };
  for (const auto& c : cases) {
    TMindMap map;
    LoadAs(map, std::string("<map>") + c.node + "</map>", ffFreeMind);
    const TMindMapNode& t = TopicNamed(map, "t");
    EXPECT_EQ(t.Collapsed(), c.collapsed) << c.name;
    EXPECT_EQ(t.Icon() ? t.Icon()->Name() : "", c.icon) << c.name;
    EXPECT_EQ(OwnColor(t, nsvTextColor), c.text) << c.name;
    EXPECT_EQ(OwnColor(t, nsvFillColor), c.fill) << c.name;
    // Hull presence is compared first, and the fill is compared only when both sides have a hull.
    // An empty optional in a case therefore means no cloud at all.
    EXPECT_EQ(t.Hull().has_value(), c.hull.has_value()) << c.name;
    if (t.Hull() && c.hull) {
      EXPECT_EQ(t.Hull()->FillColor, *c.hull) << c.name;
    }
    EXPECT_EQ(t.Note(), c.note) << c.name;
  }
}

// Only COLOR becomes part of the topic's own style, so AssignedValues holds nsvTextColor and
// nothing else. Font size and bold, and edge color and width, are dropped, so a matches its
// sibling b, which sets nothing.
TEST(FreeMindImporter, OwnColorsOutlastTheSheetAndFontsAndEdgesDoNot) {
  TMindMap map;
  LoadAs(map,
         R"(<map><node TEXT="root"><node TEXT="a" COLOR="#102030"><font BOLD="true" SIZE="30"/>)"
         R"(<edge COLOR="#ff0000" WIDTH="8"/></node><node TEXT="b"/></node></map>)",
         ffFreeMind);
  const TMindMapNode& a = TopicNamed(map, "a");
  const TMindMapNode& b = TopicNamed(map, "b");
  EXPECT_EQ(a.EffectiveTextColor(), RGBColor(0x10, 0x20, 0x30));
  EXPECT_NE(b.EffectiveTextColor(), RGBColor(0x10, 0x20, 0x30));
  // Font and edge are the sheet's: a has exactly the line and size of its sibling.
  EXPECT_EQ(a.ParentRelation().Style().Color(), b.ParentRelation().Style().Color());
  EXPECT_EQ(a.ParentRelation().Style().LineWidth(), b.ParentRelation().Style().LineWidth());
  EXPECT_EQ(a.Style().FontKey(), b.Style().FontKey());
  EXPECT_EQ(a.Style().AssignedValues(), nsvTextColor);
}

// Arrow links are resolved by ID only after the whole tree exists, which is why ID_c, defined
// after a, still resolves. CrossLinks keeps the document order of the arrowlinks that survive.
TEST(FreeMindImporter, ArrowLinksResolveAfterTheWholeFile) {
  TMindMap map;
  LoadAs(map,
         R"(<map><node TEXT="root" ID="ID_root"><node TEXT="a" ID="ID_a"><arrowlink DESTINATION="ID_c"/>)"
         R"(<arrowlink DESTINATION="ID_missing"/><arrowlink DESTINATION="ID_a"/><arrowlink/></node>)"
         R"(<node TEXT="b" ID="ID_b"><arrowlink DESTINATION="ID_root"/></node>)"
         R"(<node TEXT="c" ID="ID_c"/></node></map>)",
         ffFreeMind);
  // Forward and backward references; unknown ids, links to the topic itself and links without a
  // destination are left out.
  ASSERT_EQ(map.CrossLinks().size(), 2u);
  EXPECT_EQ(map.CrossLinks()[0]->Source(), &TopicNamed(map, "a"));
  EXPECT_EQ(map.CrossLinks()[0]->Target(), &TopicNamed(map, "c"));
  EXPECT_EQ(map.CrossLinks()[1]->Source(), &TopicNamed(map, "b"));
  EXPECT_EQ(map.CrossLinks()[1]->Target(), &TopicNamed(map, "root"));
}

TEST(FreeMindImporter, IconTableNamesStockIcons) {
  // Names with the ic8_48_ prefix are looked up, without the prefix, in the flat stock list, and
  // all other names are looked up in the classic list.
  const auto isStock = [](std::string_view name) {
    constexpr std::string_view kFlat = "ic8_48_";
    if (name.starts_with(kFlat))
      return std::find(kFlatStockIconNames.begin(), kFlatStockIconNames.end(), name.substr(kFlat.size())) !=
             kFlatStockIconNames.end();
    return std::find(kClassicStockIconNames.begin(), kClassicStockIconNames.end(), name) !=
           kClassicStockIconNames.end();
  };
  // The table in the documentation lists exactly these rows.
  const std::string doc = ReadFileBytes(std::filesystem::path(MV_TEST_DATA_DIR) / "../../docs/freemind-icons.md");
  std::size_t documented = 0;
  // A row counts as a line that starts with "| `". The count must equal the table size, and each
  // entry's exact row text must appear in the document.
  for (std::size_t at = doc.find("\n| `"); at != std::string::npos; at = doc.find("\n| `", at + 1)) ++documented;
  EXPECT_EQ(documented, FreeMindIconTable().size());
  for (const TForeignIcon& icon : FreeMindIconTable()) {
    EXPECT_TRUE(isStock(icon.stock)) << icon.foreign << " -> " << icon.stock;
    // Each name once: a second row for it would never be found.
    EXPECT_EQ(StockIconOfFreeMindIcon(icon.foreign), icon.stock) << icon.foreign;
    const std::string row = "| `" + std::string(icon.foreign) + "` | `" + std::string(icon.stock) + "` |";
    EXPECT_NE(doc.find(row), std::string::npos) << row;
  }
  // An upper-case name still finds its row. A path-like name or an empty name gives "", meaning no
  // icon.
  EXPECT_EQ(StockIconOfFreeMindIcon("MAIL"), "ic8_48_email");
  EXPECT_EQ(StockIconOfFreeMindIcon("../Bold16"), "");
  EXPECT_EQ(StockIconOfFreeMindIcon(""), "");
}

// Icons without a counterpart are gathered over the whole map into a single import note that
// starts with their count. A map whose icons all map gets no note. In the second case, icons on
// two topics give one note that starts "3 ".
TEST(FreeMindImporter, IconsLeftOutAreCountedOnce) {
  struct TCase {
    const char* map;
    std::size_t notes;
    const char* count;  // the number the note names
  };
  const TCase cases[] = {
      {R"(<map><node TEXT="a"><icon BUILTIN="button_ok"/></node></map>)", 0, ""},
      {R"(<map><node TEXT="a"><icon BUILTIN="penguin"/><icon BUILTIN="help"/><icon BUILTIN="info"/>)"
       R"(<node TEXT="b"><icon BUILTIN="emoji-1F600"/></node></node></map>)",
       1, "3 "},
  };
  for (const auto& c : cases) {
    TMindMap map;
    LoadAs(map, c.map, ffFreeMind);
    const auto& notes = map.DocumentInfo().ImportNotes;
    ASSERT_EQ(notes.size(), c.notes) << c.map;
    if (c.notes) {
      EXPECT_TRUE(notes[0].starts_with(c.count)) << notes[0];
    }
  }
}

TEST(FreeMindImporter, StorageKeepsWhatTheAuthorSaw) {
  // Through the storage the import becomes native XML: everything read must survive it.
  InitializeEngine();
  TViewerMindMapStorage storage(nullptr, std::filesystem::path(MV_TEST_DATA_DIR) / "importers/rich_html.mm");
  storage.Load();
  // The storage holds the import note itself, separate from the native text it hands out.
  ASSERT_EQ(storage.ImportNotes().size(), 1u);
  EXPECT_TRUE(storage.ImportNotes()[0].starts_with("1 ")) << storage.ImportNotes()[0];
  TMindMap map;
  // Reading the storage's content as native text checks that folding, the icon, the colors, the
  // cloud and the cross link all survive the conversion.
  map.LoadFromText(storage.GetContent(), {}, /*raiseErrors=*/true, ffNative);
  const TMindMapNode& root = *map.CentralThemes().front();
  const TMindMapNode& backup = TopicNamed(map, "Backup");
  EXPECT_TRUE(root.Collapsed());
  ASSERT_NE(backup.Icon(), nullptr);
  EXPECT_EQ(backup.Icon()->Name(), "ic8_48_time");
  EXPECT_EQ(backup.EffectiveTextColor(), RGBColor(0x00, 0x66, 0x33));
  EXPECT_EQ(backup.EffectiveFillColor(), RGBColor(0xFF, 0xEE, 0xDD));
  ASSERT_TRUE(backup.Hull().has_value());
  EXPECT_EQ(backup.Hull()->FillColor, RGBColor(0xCC, 0xDD, 0xEE));
  ASSERT_EQ(map.CrossLinks().size(), 1u);
  EXPECT_EQ(map.CrossLinks()[0]->Source(), &backup);
  EXPECT_EQ(map.CrossLinks()[0]->Target(), &root);
}

TEST(FreeMindImporter, RealMapsKeepFoldingIconsCloudsAndLinks) {
  struct TCase {
    const char* file;
    const char* folded;  // text of a collapsed topic
    std::size_t minCrossLinks;
    std::size_t minIcons;  // topics with an icon
    std::size_t minHulls;
    std::size_t minCollapsed;
  };
  // The demo map's other arrow links point at their own topics, and its clouds and icons partly
  // sit in style definitions, which are no topics.
  const TCase cases[] = {
      {"mm/freemind-1.0-test-suite-testmap.mm", "and some folded subnodes", 0, 0, 0, 1},
      {"mm/freemind-1.0.1-doc-2013.mm", nullptr, 5, 4, 4, 50},
      {"mm/freeplane-1.9-functions-demo.mm", nullptr, 1, 3, 4, 0},
  };
  for (const auto& c : cases) {
    TMindMap map;
    // Real corpus files can change, so only lower bounds on the counts are checked.
    LoadAs(map, ReadFileBytes(std::filesystem::path(MV_CORPUS_DIR) / c.file), ffFreeMind);
    std::size_t icons = 0, hulls = 0, collapsed = 0;
    for (const auto& t : map.Topics()) {
      icons += t->Icon() != nullptr;
      hulls += t->Hull().has_value();
      collapsed += t->Collapsed();
    }
    EXPECT_GE(map.CrossLinks().size(), c.minCrossLinks) << c.file;
    EXPECT_GE(icons, c.minIcons) << c.file;
    EXPECT_GE(hulls, c.minHulls) << c.file;
    EXPECT_GE(collapsed, c.minCollapsed) << c.file;
    if (c.folded) {
      EXPECT_TRUE(TopicNamed(map, c.folded).Collapsed()) << c.file;
    }
  }
  TMindMap testMap;
  LoadAs(testMap, ReadFileBytes(std::filesystem::path(MV_CORPUS_DIR) / "mm/freemind-1.0-test-suite-testmap.mm"),
         ffFreeMind);
  // The root of the test map spans two lines. Its note shows that inline markup runs on, while
  // line breaks and list items start new lines.
  EXPECT_EQ(testMap.CentralThemes().front()->Text(), "Testmap\rfor automated Tests");
  EXPECT_EQ(TopicNamed(testMap, "Notetest").Note(),
            "This linebreak:\ris a bold: note. italic part underlined part and bold italic: bolditalic\ra\rb\rc\r1\r2\r3");
}

}  // namespace
}  // namespace mv
