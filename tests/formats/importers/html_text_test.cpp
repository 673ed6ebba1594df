/*
 * Checks HtmlBodyLines, which turns a body element read from XML into lines of plain text. Blocks,
 * br, table rows and list items start new lines, inline elements run on, and white space collapses
 * except inside pre. BodyLines wraps each case in body, reads it with blanks kept, and joins the
 * lines with "|", so a single string comparison checks both the texts and the breaks.
 */
#include "formats/importers/html_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/importers/text_lines.h"
#include "xml/xml_element.h"
#include "xml/xml_reader.h"

namespace mv {
namespace {

// The lines of `<body>html</body>`, joined by "|" to compare in one piece.
std::string BodyLines(const std::string& html) {
  TXMLDocument doc;
  TXMLReader reader(doc);
  reader.SetKeepBlanks(true);  // as the FreeMind importer reads its files
  reader.Read("<body>" + html + "</body>");
  return JoinLines(HtmlBodyLines(*doc.RootElement()), "|");
}

TEST(HtmlBodyLines, BlocksBreakInlinesRunOn) {
  struct TCase {
    const char* name;
    const char* html;
    const char* lines;
  };
  // Cells in one table row are joined by a single blank. Empty blocks, images, style, script and
  // comments add no lines.
  const TCase cases[] = {
      {"inline inside a paragraph", "<p>/dev/<b>swap </b></p><p><i>system paging device</i></p>",
       "/dev/swap|system paging device"},
      {"every inline element runs on",
       "<p><u>u</u><font color='red'>f</font><span>s</span><a href='x'>a</a><code>c</code><em>e</em>"
       "<strong>g</strong><s>t</s>x<sub>2</sub>y<sup>3</sup></p>",
       "ufsacegtx2y3"},
      {"inline at a word boundary keeps one blank", "<p>one <b>two</b> three</p>", "one two three"},
      {"text around blocks", "before<div>inside</div>after", "before|inside|after"},
      {"br breaks", "<p>a<br/>b<br/><br/>c</p>", "a|b|c"},
      {"headings", "<h1>Title</h1>text<h6>small</h6>", "Title|text|small"},
      {"nested lists", "<ul><li>a<ul><li>a1</li><li>a2<ol><li>x</li></ol></li></ul></li><li>b</li></ul>",
       "a|a1|a2|x|b"},
      {"table rows break, cells are separated", "<table><tr><td>1</td><td>2</td></tr><tr><th>3</th><td>4</td></tr></table>",
       "1 2|3 4"},
      {"empty blocks add no lines", "<p>   </p><p></p><div><p>\n</p></div>x", "x"},
      {"img adds nothing", "<p>a<img src='p.png'/>b</p><p><img src='q.png'/></p>", "ab"},
      {"style, script and comments add nothing", "<style>p {}</style><script>var x;</script><!-- c --><p>t</p>", "t"},
  };
  for (const auto& c : cases) EXPECT_EQ(BodyLines(c.html), c.lines) << c.name;
}

// Text is first decoded by the XML reader and then decoded once more as HTML, so "&amp;lt;"
// becomes "&lt;" and then "<". The second step does not touch the no-break space.
TEST(HtmlBodyLines, WhiteSpaceAndEntities) {
  struct TCase {
    const char* name;
    const char* html;
    const char* lines;
  };
  const TCase cases[] = {
      {"runs collapse to one blank", "<p>a  \t b\n\n   c</p>", "a b c"},
      {"trimmed at line starts and ends", "<p>\n   a   \n</p><p>  <b>  b  </b>  </p>", "a|b"},
      {"blank carried across inline ends", "<p><b>a </b> <i> b</i></p>", "a b"},
      {"entities decoded once more", "<p>&amp;lt;tag&amp;gt; &amp;amp; R&amp;#38;D</p>", "<tag> & R&D"},
      {"decoded blanks collapse too", "<p>a&amp;#10;&amp;#10;b</p>", "a b"},
      {"pre keeps blanks and line breaks", "<pre>  x = 1\n  y  = 2</pre>after", "  x = 1|  y  = 2|after"},
      {"no-break space stays", "<p>a\xC2\xA0\xC2\xA0" "b</p>", "a\xC2\xA0\xC2\xA0" "b"},
  };
  for (const auto& c : cases) EXPECT_EQ(BodyLines(c.html), c.lines) << c.name;
}

// The input has 100000 alternating div and b levels, enough to exhaust the stack if the walk were
// recursive.
TEST(HtmlBodyLines, DeepNestingNeedsNoRecursion) {
  std::string html;
  constexpr int kDepth = 100000;
  for (int i = 0; i < kDepth; ++i) html += i % 2 ? "<b>" : "<div>";
  html += "deep";
  for (int i = kDepth; i-- > 0;) html += i % 2 ? "</b>" : "</div>";
  EXPECT_EQ(BodyLines(html), "deep");
}

}  // namespace
}  // namespace mv
