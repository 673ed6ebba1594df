/*
 * Tests TPlainTextImporter on tab-indented outlines loaded through LoadAs with ffText. Leading
 * tabs give each line its depth, and every line becomes a plain-text topic. Lines that all end up
 * at one level are gathered under an "Imported Text" topic, while any nesting keeps the top-level
 * lines as separate central themes. A "[" line at the level of the topic before opens a note block
 * that ends at the next "]" line.
 */
#include "formats/importers/plain_text_importer.h"

#include <gtest/gtest.h>

#include "formats/importers/text_lines.h"
#include "formats/native/filer_factory.h"
#include "import_test_support.h"

namespace mv {
namespace {

using test::LoadAs;
using test::Shape;
using test::TopicNamed;

TEST(PlainTextImporter, HierarchyFromLeadingTabs) {
  struct TCase {
    const char* name;
    const char* text;
    const char* shape;
  };
  // A line indented deeper than one level below the line before still becomes that line's child:
  // "deep" at three tabs goes under A, and B at one tab follows it there. Spaces do not indent and
  // are trimmed. CR LF, CR and LF all end a line.
  const TCase cases[] = {
      {"A, tab B, C", "A\n\tB\nC", "A(B) | C"},
      {"three unindented lines", "one\ntwo\nthree\n", "Imported Text(one, two, three)"},
      {"single line", "alone", "alone"},
      {"two indented lines without parent", "\tx\n\ty", "Imported Text(x, y)"},
      {"jump of two tabs", "A\n\t\t\tdeep\n\tB", "A(deep, B)"},
      {"back to a middle level", "A\n\tB\n\t\tC\n\tD\nE", "A(B(C), D) | E"},
      {"only tabs count", "A\n    spaced\n\ttabbed", "A | spaced(tabbed)"},
      {"blank line is an empty topic at level 0", "A\n\tB\n\n\tC", "A(B) | (C)"},
      {"line ends of every kind", "A\r\n\tB\r\tC\nD", "A(B, C) | D"},
      {"text is trimmed", "  A  \n\t B \t", "A(B)"},
  };
  for (const auto& c : cases) {
    TMindMap map;
    LoadAs(map, c.text, ffText);
    EXPECT_EQ(Shape(map), c.shape) << c.name;
    for (const auto& t : map.Topics()) EXPECT_EQ(t->TextFormat(), TTextFormat::Plain) << c.name;
  }
}

TEST(PlainTextImporter, NoteBlocks) {
  struct TCase {
    const char* name;
    const char* text;
    const char* shape;
    const char* topic;  // whose note is checked
    const char* note;
  };
  // Block lines are trimmed, and an empty line inside is kept, so the lines join with carriage
  // returns as "first\r\rsecond". A deeper line cancels the block, and a "[" never closed is
  // ordinary text. A "[" at another level, or one with no topic before it, is a topic. A later
  // block replaces the note, and the first "]" closes the block.
  const TCase cases[] = {
      {"block after a topic", "A\n\tB\n\t[\n\t  first  \n\t\n\tsecond\n\t]\n\tC", "A(B, C)", "B", "first\r\rsecond"},
      {"block at level 0", "A\n[\nx\n]\n\tB", "A(B)", "A", "x"},
      {"empty block", "A\n[\n]", "A", "A", ""},
      {"deeper line cancels the block", "A\n[\n\tx\n]", "A | [(x) | ]", "A", ""},
      {"unclosed block is ordinary text", "A\n[\nx", "Imported Text(A, [, x)", "A", ""},
      {"[ at another level is a topic", "A\n\t[\n\tx\n\t]", "A([, x, ])", "A", ""},
      {"[ before any topic is a topic", "[\nx\n]", "Imported Text([, x, ])", "[", ""},
      {"a later block replaces the note", "A\n[\nn1\n]\n[\nn2\n]", "A", "A", "n2"},
      {"close bracket closes at its first line", "A\n[\na\n]\nb\n]", "Imported Text(A, b, ])", "A", "a"},
  };
  for (const auto& c : cases) {
    TMindMap map;
    LoadAs(map, c.text, ffText);
    EXPECT_EQ(Shape(map), c.shape) << c.name;
    EXPECT_EQ(TopicNamed(map, c.topic).Note(), c.note) << c.name;
  }
}

TEST(PlainTextImporter, ManyBracketLinesTakeLinearWork) {
  // Every "[" opens a block that is never closed; each must not rescan the rest of the text.
  std::string text = "A\n";
  for (int i = 0; i < 200000; ++i) text += "[\n";
  // ParseOutline runs directly on the split lines. 200001 items means A plus every "[" taken as an
  // ordinary item, since no block closes.
  const auto items = TPlainTextImporter::ParseOutline(SplitLines(text));
  EXPECT_EQ(items.size(), 200001u);
}

TEST(PlainTextImporter, EmptyTextGivesAnEmptyLoadedMap) {
  TMindMap map;
  // Empty input is not an error: the map loads with no topics.
  LoadAs(map, "", ffText);
  EXPECT_TRUE(map.Loaded());
  EXPECT_EQ(map.TopicCount(), 0);
}

TEST(PlainTextImporter, FixtureWithNotes) {
  TMindMap map;
  LoadAs(map, test::ReadData("importers/outline_with_notes.txt"), ffText);
  EXPECT_EQ(Shape(map), "Project(Design(Sketches, Review), Build)");
  // Notes in the fixture also keep their empty line as two carriage returns.
  EXPECT_EQ(TopicNamed(map, "Design").Note(), "Two rounds of feedback.\r\rSee the wiki.");
  EXPECT_EQ(TopicNamed(map, "Build").Note(), "");
  // Imported text gets the stylesheet key system.natural-material-colors.
  EXPECT_EQ(map.StyleSheetKey(), "system.natural-material-colors");
}

}  // namespace
}  // namespace mv
