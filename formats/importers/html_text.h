#pragma once
// The text a reader sees in the HTML that outliners store in their files (FreeMind's rich texts
// and notes): block elements start new lines, inline elements run on, white space collapses.
#include <string>
#include <vector>

namespace mv {

class TXMLElement;

// The lines of the HTML below `body`, in document order, as a browser shows them without styles:
// - block elements (p, div, li, tr, h1-h6, ul, ol, table, blockquote, pre, ...) and br end the
//   current line; inline elements (b, i, u, font, span, a, code, ...) do not; table cells in a
//   row are separated by a blank;
// - every run of blanks, tabs and line breaks is one blank, and none is kept at the start or end
//   of a line; inside pre, blanks stay and line breaks end lines;
// - text nodes are entity-decoded once more (outliners escape their HTML twice);
// - img, and the content of script, style and head, add nothing; comments are skipped;
// - empty lines are left out.
// The walk is iterative: nesting depth does not matter.
std::vector<std::string> HtmlBodyLines(const TXMLElement& body);

}  // namespace mv
