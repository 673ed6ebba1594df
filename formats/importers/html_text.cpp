#include "formats/importers/html_text.h"

#include <array>
#include <string_view>

#include "formats/importers/text_lines.h"
#include "xml/xml_element.h"
#include "xml/xml_text.h"

namespace mv {

namespace {

// Elements that start and end a line of their own.
constexpr std::array<std::string_view, 33> kBlockElements = {
    "address", "article",  "aside",  "blockquote", "br",   "caption", "center", "dd",      "dir",   "div", "dl",
    "dt",      "fieldset", "figure", "footer",     "form", "h1",      "h2",     "h3",      "h4",    "h5",  "h6",
    "header",  "hr",       "li",     "menu",       "ol",   "p",       "pre",    "section", "table", "tr",  "ul"};

// Elements whose content is no text of the page.
constexpr std::array<std::string_view, 5> kHiddenElements = {"head", "script", "style", "title", "img"};

template <std::size_t N>
bool IsOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
  for (std::string_view n : names)
    if (SameText(name, n)) return true;
  return false;
}

// Collects the lines: text is added word by word, a blank waits until the next word on the line.
class TLineBuilder {
 public:
  void AddText(std::string_view text, bool preformatted) {
    for (char c : text) {
      if (preformatted && (c == '\n' || c == '\r')) {
        if (c == '\n') EndLine();
      } else if (!preformatted && IsBlankOrControl(c)) {
        m_blankPending = !m_line.empty();
      } else {
        if (m_blankPending) m_line += ' ';
        m_blankPending = false;
        m_line += c;
      }
    }
  }
  // A blank between two pieces of text (table cells), unless the line is still empty.
  void AddSeparator() { m_blankPending = !m_line.empty(); }
  void EndLine() {
    const std::string_view line = TrimRight(m_line);
    if (!line.empty()) m_lines.emplace_back(line);
    m_line.clear();
    m_blankPending = false;
  }
  std::vector<std::string> TakeLines() {
    EndLine();
    return std::move(m_lines);
  }

 private:
  std::vector<std::string> m_lines;
  std::string m_line;
  bool m_blankPending = false;
};

}  // namespace

std::vector<std::string> HtmlBodyLines(const TXMLElement& body) {
  TLineBuilder builder;
  // Items are nodes to visit or the end of an element (null node, the element in `closing`).
  struct TItem {
    const TXMLElement* node;
    const TXMLElement* closing;
  };
  std::vector<TItem> stack;
  int preformatted = 0;  // open pre elements
  const auto pushChildren = [&stack](const TXMLElement& e) {
    const auto children = e.ChildNodes();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back({*it, nullptr});
  };
  pushChildren(body);
  while (!stack.empty()) {
    const TItem item = stack.back();
    stack.pop_back();
    if (item.closing) {
      if (IsOneOf(item.closing->Name(), kBlockElements)) builder.EndLine();
      if (item.closing->IsElement("pre")) --preformatted;
      continue;
    }
    const TXMLElement& node = *item.node;
    if (node.Kind() == TXMLNodeKind::xnText || node.Kind() == TXMLNodeKind::xnCData) {
      builder.AddText(UnescapeXML(node.Text()), preformatted > 0);
      continue;
    }
    if (node.Kind() != TXMLNodeKind::xnElement || IsOneOf(node.Name(), kHiddenElements)) continue;
    if (IsOneOf(node.Name(), kBlockElements)) builder.EndLine();
    if (node.IsElement("td") || node.IsElement("th")) builder.AddSeparator();
    if (node.IsElement("pre")) ++preformatted;
    stack.push_back({nullptr, &node});
    pushChildren(node);
  }
  return builder.TakeLines();
}

}  // namespace mv
