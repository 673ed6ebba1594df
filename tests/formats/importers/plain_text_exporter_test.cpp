/*
 * Tests TPlainTextExporter, which writes each topic on its own line with one tab per level of
 * depth and CR LF after every line. Notes and free texts become blocks between "[" and "]" lines
 * at the topic's indentation. WriteText(false) writes the whole map, and Write gives the same
 * text. WriteText(true) writes only the selected branches, with the shallowest of them unindented.
 * The last test reads the output back with the plain-text importer and checks that exporting again
 * gives identical text.
 */
#include "formats/importers/plain_text_exporter.h"

#include <gtest/gtest.h>

#include "formats/native/filer_factory.h"
#include "import_test_support.h"

namespace mv {
namespace {

using test::Shape;

// Lines joined with CR LF after each, as the outline is written.
std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (auto l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

// Creates a topic under parent (nullptr makes a central theme) with plain text, and returns it so
// calls can chain, as in Add(...).SetNote(...).
TMindMapNode& Add(TMindMap& map, TMindMapNode* parent, std::string_view text) {
  TMindMapNode& t = map.CreateTopic(parent);
  t.SetText(text, TTextFormat::Plain);
  return t;
}

TEST(PlainTextExporter, WholeMapWithNote) {
  TMindMap map;
  TMindMapNode& a = Add(map, nullptr, "A");
  Add(map, &a, "B").SetNote("x", TTextFormat::Plain);
  Add(map, &a, "C");
  TPlainTextExporter exporter(map);
  // B's note "x" is written as a bracketed block at B's indentation, between B and its sibling C.
  EXPECT_EQ(exporter.WriteText(false), Lines({"A", "\tB", "\t[", "\tx", "\t]", "\tC"}));
  EXPECT_EQ(exporter.Write(), exporter.WriteText(false));
}

TEST(PlainTextExporter, TopicNames) {
  struct TCase {
    const char* text;
    TTextFormat format;
    const char* line;
  };
  // Empty or blank text gives "unnamed topic", a line break becomes a blank, and outer blanks are
  // trimmed. Markdown markup is removed only when the text format is Markdown.
  const TCase cases[] = {
      {"", TTextFormat::Plain, "unnamed topic"},
      {"   ", TTextFormat::Plain, "unnamed topic"},
      {"two\nlines", TTextFormat::Plain, "two lines"},
      {"  padded  ", TTextFormat::Plain, "padded"},
      {"**bold** text", TTextFormat::Markdown, "bold text"},
      {"**bold** text", TTextFormat::Plain, "**bold** text"},
  };
  for (const auto& c : cases) {
    TMindMap map;
    map.CreateTopic().SetText(c.text, c.format);
    EXPECT_EQ(TPlainTextExporter(map).WriteText(false), Lines({c.line})) << c.text;
  }
}

TEST(PlainTextExporter, NoteAndFreeTextBlocks) {
  TMindMap map;
  TMindMapNode& a = Add(map, nullptr, "A");
  TMindMapNode& b = Add(map, &a, "B");
  b.SetNote("first   \n\nsecond", TTextFormat::Plain);
  b.AddText("p: a free text long enough to live outside any small-string buffer", TTextFormat::Plain);
  b.AddText("   ", TTextFormat::Plain);  // blank free texts are left out
  b.AddText("q1\nq2", TTextFormat::Plain);
  b.AddImage("picture");
  // The note comes first: trailing blanks are trimmed and its empty line becomes a line holding
  // only the tab. All free texts share a second block, separated by an empty line. The blank free
  // text and the image write nothing.
  EXPECT_EQ(TPlainTextExporter(map).WriteText(false),
            Lines({"A", "\tB", "\t[", "\tfirst", "\t", "\tsecond", "\t]", "\t[",
                   "\tp: a free text long enough to live outside any small-string buffer", "\t", "\tq1", "\tq2", "\t]"}));
}

TEST(PlainTextExporter, BlankNoteWritesNoBlock) {
  TMindMap map;
  TMindMapNode& a = Add(map, nullptr, "A");
  a.SetNote("  \n  ", TTextFormat::Plain);
  EXPECT_EQ(TPlainTextExporter(map).WriteText(false), Lines({"A"}));
}

TEST(PlainTextExporter, SelectedBranchesStartWithoutIndentation) {
  TMindMap map;
  TMindMapNode& root = Add(map, nullptr, "Root");
  TMindMapNode& one = Add(map, &root, "One");
  TMindMapNode& two = Add(map, &one, "Two");
  Add(map, &two, "Three");
  TMindMapNode& other = Add(map, &root, "Other");
  TMindMapNode& deeper = Add(map, &other, "Deeper");
  TMindMapNode& deepest = Add(map, &deeper, "Deepest");

  map.Select(&two);
  TPlainTextExporter exporter(map);
  // Root is level 0, One level 1 and Two level 2; Two's branch is written from level 0, so Three
  // gets a single tab.
  EXPECT_EQ(exporter.WriteText(true), Lines({"Two", "\tThree"}));

  // Roots at levels 2 and 3: the smaller level is the base. A selected topic inside a selected
  // branch is not a root of its own.
  map.ToggleSelect(&deepest, false);
  map.ToggleSelect(&Add(map, &two, "Sibling"), false);
  // Deepest is at level 3 against the base of 2, so it gets one tab. Sibling is written once, as a
  // child inside Two's branch, and the branches follow each other after that.
  EXPECT_EQ(exporter.WriteText(true), Lines({"Two", "\tThree", "\tSibling", "\tDeepest"}));

  map.Select(nullptr);
  // With nothing selected, the selected-branch text is empty.
  EXPECT_EQ(exporter.WriteText(true), "");
}

TEST(PlainTextExporter, CollapsedAndHiddenTopicsAreWritten) {
  TMindMap map;
  TMindMapNode& a = Add(map, nullptr, "A");
  TMindMapNode& b = Add(map, &a, "B");
  Add(map, &b, "C");
  b.SetCollapsed(true);
  Add(map, &a, "D").SetHidden(true);
  // Collapsed and hidden states do not filter the output.
  EXPECT_EQ(TPlainTextExporter(map).WriteText(false), Lines({"A", "\tB", "\t\tC", "\tD"}));
}

TEST(PlainTextExporter, EmptyMapGivesEmptyText) {
  TMindMap map;
  // An empty map yields an empty string, not a lone CR LF.
  EXPECT_EQ(TPlainTextExporter(map).WriteText(false), "");
}

TEST(PlainTextExporter, RegisteredAsTheWriterOfOutlineText) {
  // InitializeEngine must run first so that SaveToText finds the writer registered for ffText.
  InitializeEngine();
  TMindMap map;
  Add(map, nullptr, "only");
  EXPECT_EQ(SaveToText(map, ffText), Lines({"only"}));
}

TEST(PlainTextExporter, ImportingTheOutlineRestoresHierarchyAndNotes) {
  TMindMap map;
  TMindMapNode& a = Add(map, nullptr, "Trip");
  TMindMapNode& b = Add(map, &a, "Before");
  b.SetNote("Passport\n\nTickets", TTextFormat::Plain);
  Add(map, &b, "Pack");
  TMindMapNode& c = Add(map, &a, "During");
  Add(map, &Add(map, &c, "Day 1"), "Museum").SetNote("closed on Mondays", TTextFormat::Plain);
  Add(map, nullptr, "Second theme");
  Add(map, nullptr, "");

  const std::string outline = TPlainTextExporter(map).WriteText(false);
  TMindMap back;
  test::LoadAs(back, outline, ffText);
  // The topic with empty text comes back named "unnamed topic", and each note line break comes
  // back as a carriage return.
  EXPECT_EQ(Shape(back), "Trip(Before(Pack), During(Day 1(Museum))) | Second theme | unnamed topic");
  EXPECT_EQ(test::TopicNamed(back, "Before").Note(), "Passport\r\rTickets");
  EXPECT_EQ(test::TopicNamed(back, "Museum").Note(), "closed on Mondays");
  // The second export matches the first because "unnamed topic" is written the same way for an
  // empty name and for that literal text.
  EXPECT_EQ(TPlainTextExporter(back).WriteText(false), outline);
}

}  // namespace
}  // namespace mv
