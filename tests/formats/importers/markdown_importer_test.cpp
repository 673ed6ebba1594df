/*
 * Checks the Markdown importer through LoadAs with ffMarkdown. Headings and list items form the
 * tree, paragraphs and blocks become notes, items made of a single link become web links, task
 * boxes become check boxes, and inline markup is rewritten into the map's own markdown text
 * format. When the document has no single top topic, a central theme named Imported Text holds the
 * top ones. The last test feeds deep or unclosed input and shows that loading still completes.
 */
#include "formats/importers/markdown_importer.h"

#include <gtest/gtest.h>

#include <string>

#include "formats/native/filer_factory.h"
#include "import_test_support.h"

namespace mv {
namespace {

using test::LoadAs;
using test::Shape;
using test::TopicNamed;

TEST(MarkdownImporter, HeadingsAndListsGiveTheTree) {
  struct TCase {
    const char* name;
    const char* text;
    const char* shape;
  };
  // A lone top topic becomes the central theme itself, and otherwise Imported Text does. A skipped
  // level attaches to the nearest shallower heading, so ### deep goes under # A. List items before
  // the first heading join it.
  const TCase cases[] = {
      {"one top heading is the central theme", "# Trip\n## Before\n- pack\n- book\n## After\n", "Trip(Before(pack, book), After)"},
      {"two top headings", "# A\n# B\n", "Imported Text(A, B)"},
      {"the first heading is not the highest", "## A\n# B\n", "Imported Text(A, B)"},
      {"a later heading of the same level", "# A\n## a\n# B", "Imported Text(A(a), B)"},
      {"levels skipped", "# A\n### deep\n## mid\n", "A(deep, mid)"},
      {"list items before the first heading join it", "- x\n# A\n- y\n", "A(x, y)"},
      {"lists nest by indentation", "- a\n  - a1\n    - a11\n  - a2\n- b\n", "Imported Text(a(a1(a11), a2), b)"},
      {"one list item alone", "- a\n  - b\n", "a(b)"},
      {"ordered lists too", "# L\n1. one\n2. two\n   1. two.one\n", "L(one, two(two.one))"},
      {"items under the heading before them", "# A\n## B\n- b1\n## C\n- c1\n", "A(B(b1), C(c1))"},
      {"empty document", "", ""},
  };
  for (const auto& c : cases) {
    TMindMap map;
    LoadAs(map, c.text, ffMarkdown);
    EXPECT_EQ(Shape(map), c.shape) << c.name;
  }
}

TEST(MarkdownImporter, ParagraphsAreNotes) {
  struct TCase {
    const char* name;
    const char* text;
    const char* topic;
    const char* note;
  };
  // Lines of one paragraph join with a blank, and separate blocks join with \r\r. Text before any
  // topic goes to the start of the central theme's note.
  const TCase cases[] = {
      {"after a heading", "# A\nfirst\nline\n\nsecond\n", "A", "first line\r\rsecond"},
      {"plain notes without markers", "# A\nsome **strong** and *em* `code`\n", "A", "some strong and em code"},
      {"after a list item", "# A\n- b\n\nabout b\n", "b", "about b"},
      {"inside a list item", "- a\n\n  more on a\n- b\n", "a", "more on a"},
      {"after a nested list, inside the outer item", "- a\n  - a1\n\n  on a\n", "a", "on a"},
      {"code blocks and quotes too", "# A\n```\nx = 1\n```\n> quoted\n", "A", "x = 1\r\rquoted"},
      {"before the first topic: the central theme's", "intro\n# A\nbody\n", "A", "intro\r\rbody"},
      {"text only", "just text\n", "Imported Text", "just text"},
  };
  for (const auto& c : cases) {
    TMindMap map;
    LoadAs(map, c.text, ffMarkdown);
    EXPECT_EQ(TopicNamed(map, c.topic).Note(), c.note) << c.name;
  }
}

TEST(MarkdownImporter, ItemsOfOneLinkAndCheckBoxes) {
  struct TCase {
    const char* item;
    const char* text;
    const char* url;     // "" for no link
    const char* check;   // "-" none, "[ ]", "[x]"
  };
  // Only an item whose whole text is one link gets a link. A check box is "[ ]", "[x]" or "[X]",
  // and any other bracket text stays in the topic text.
  const TCase cases[] = {
      {"- [Docs](https://example.org/docs)", "Docs", "https://example.org/docs", "-"},
      {"- [*Bold* docs](https://example.org)", "_Bold_ docs", "https://example.org", "-"},
      {"- see [docs](https://example.org)", "see docs", "", "-"},
      {"- [ ] write", "write", "", "[ ]"},
      {"- [x] written", "written", "", "[x]"},
      {"- [X] written", "written", "", "[x]"},
      {"- [y] not a box", "[y] not a box", "", "-"},
      {"- [ ]", "", "", "[ ]"},
  };
  for (const auto& c : cases) {
    TMindMap map;
    LoadAs(map, std::string("# R\n") + c.item + "\n", ffMarkdown);
    const auto& children = map.CentralThemes().front()->Children();
    ASSERT_EQ(children.size(), 1u) << c.item;
    const TMindMapNode& t = *children.front();
    EXPECT_EQ(t.Text(), c.text) << c.item;
    EXPECT_EQ(t.Link() ? t.Link()->Target() : "", c.url) << c.item;
    if (t.Link()) {
      EXPECT_EQ(t.Link()->Kind(), dlkWeb) << c.item;
    }
    // The check box state is turned into the same three markers the cases use.
    EXPECT_EQ(t.CheckboxMode() == cbmNone ? "-" : t.Checked() ? "[x]" : "[ ]", std::string(c.check)) << c.item;
  }
}

TEST(MarkdownImporter, InlineMarkupBecomesTheMapsMarkdown) {
  struct TCase {
    const char* line;
    const char* text;
  };
  // Strong becomes *…* and emphasis becomes _…_ in the map's markdown. Code marks, images and raw
  // HTML tags are dropped, entities are decoded, and two trailing blanks give a hard break as \r.
  const TCase cases[] = {
      {"**strong** and *emphasis*", "*strong* and _emphasis_"},
      {"__strong__ and _emphasis_", "*strong* and _emphasis_"},
      {"`code` stays text", "code stays text"},
      {"![picture](p.png) gone", "gone"},
      {"raw <b>html</b> gone", "raw html gone"},
      {"&amp; &lt;decoded&gt;", "& <decoded>"},
      {"hard  \nbreak", "hard\rbreak"},
  };
  for (const auto& c : cases) {
    TMindMap map;
    // A single top list item becomes the central theme, so its text is read there.
    LoadAs(map, std::string("- ") + c.line + "\n", ffMarkdown);
    const TMindMapNode& t = *map.CentralThemes().front();
    EXPECT_EQ(t.Text(), c.text) << c.line;
    EXPECT_EQ(t.TextFormat(), TTextFormat::Markdown) << c.line;
  }
}

TEST(MarkdownImporter, HostileInputStaysBounded) {
  // Deeply nested lists and quotes, and brackets without end, parse in bounded time and depth.
  std::string lists;
  // There are 2000 items, each indented two blanks more than the one before.
  for (int i = 0; i < 2000; ++i) lists += std::string(static_cast<std::size_t>(i) * 2, ' ') + "- x\n";
  std::string quotes(100000, '>');
  quotes += " deep\n";
  std::string brackets(100000, '[');
  for (const std::string* text : {&lists, &quotes, &brackets}) {
    TMindMap map;
    LoadAs(map, *text, ffMarkdown);
    EXPECT_TRUE(map.Loaded());
  }
  // One line of list markers nests as deep as it is long: a chain of topics, built without
  // recursion.
  constexpr int kDepth = 20000;
  std::string markers;
  for (int i = 0; i < kDepth; ++i) markers += "- ";
  TMindMap map;
  LoadAs(map, markers + "leaf\n", ffMarkdown);
  int depth = 0;
  const TMindMapNode* topic = map.CentralThemes().front();
  while (topic->HasChildren()) {
    topic = topic->Children().front();
    ++depth;
  }
  // Each "- " opens one item nested in the previous one, and the innermost holds leaf. The
  // outermost item is the central theme, so the depth below it is kDepth - 1.
  EXPECT_EQ(depth, kDepth - 1);
  EXPECT_EQ(topic->Text(), "leaf");
}

}  // namespace
}  // namespace mv
