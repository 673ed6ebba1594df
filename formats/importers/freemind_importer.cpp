#include "formats/importers/freemind_importer.h"

#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "formats/importers/text_lines.h"
#include "xml/xml_element.h"
#include "xml/xml_text.h"
#include "model/mind_map.h"

namespace mv {

namespace {

// One line for a text node: its lines trimmed and the non-empty ones joined by blanks.
std::string TextNodeLine(std::string_view text) {
  const std::string decoded = UnescapeXML(text);
  std::string line;
  for (std::string_view part : SplitLines(decoded)) {
    part = TrimAll(part);
    if (part.empty()) continue;
    if (!line.empty()) line += ' ';
    line += part;
  }
  return std::string(TrimAll(line));
}

}  // namespace

std::string TFreeMindImporter::RichContentValue(const TXMLElement& richContent, std::string_view current) {
  const TXMLElement* body = richContent.ChildByPath({"html", "body"});
  if (!body) return std::string(current);
  std::vector<std::string> lines;
  for (std::string_view l : SplitLines(current)) lines.emplace_back(l);
  // Every text node below body, at any depth, in document order (without recursion).
  std::vector<const TXMLElement*> stack;
  auto pushChildren = [&stack](const TXMLElement& e) {
    const auto children = e.ChildNodes();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  };
  pushChildren(*body);
  while (!stack.empty()) {
    const TXMLElement* node = stack.back();
    stack.pop_back();
    if (node->Kind() == TXMLNodeKind::xnText) {
      std::string line = TextNodeLine(node->Text());
      if (!line.empty()) lines.push_back(std::move(line));
    } else if (node->Kind() == TXMLNodeKind::xnElement) {
      pushChildren(*node);
    }
  }
  return std::string(TrimAll(JoinLines(lines, "\r\n")));
}

void TFreeMindImporter::ReadDocument(const TXMLDocument& document) {
  const TXMLElement* root = document.RootElement();
  if (!root || !root->IsElement("map")) throw EOWToolsException("Invalid FreeMind document");

  std::vector<std::pair<const TXMLElement*, TMindMapNode*>> stack;
  auto pushNodes = [&stack](const TXMLElement& element, TMindMapNode* parent) {
    const auto children = element.ChildNodes();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if ((*it)->IsElement("node")) stack.emplace_back(*it, parent);
  };
  pushNodes(*root, nullptr);
  while (!stack.empty()) {
    auto [node, parent] = stack.back();
    stack.pop_back();
    TMindMapNode& topic = NewTopic(parent);
    const TDictionary& a = node->Attributes();
    topic.SetText(a.GetString("text"), TTextFormat::Plain);
    if (a.HasName("link")) topic.EnsureLink().Set(dlkWeb, std::string(a.GetString("link")));
    for (const TXMLElement* child : node->ChildNodes()) {
      if (!child->IsElement("richcontent")) continue;
      const std::string_view type = child->Attributes().GetString("type");
      if (SameText(type, "NODE"))
        topic.SetText(RichContentValue(*child, topic.Text()), TTextFormat::Plain);
      else if (SameText(type, "NOTE"))
        topic.SetNote(RichContentValue(*child, topic.Note()), TTextFormat::Plain);
    }
    pushNodes(*node, &topic);
  }
}

}  // namespace mv
