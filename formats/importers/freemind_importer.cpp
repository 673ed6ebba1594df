/*
 * Reads a FreeMind or Freeplane XML tree into topics. ReadDocument walks node elements depth first
 * with an explicit stack, creates each topic through NewTopic before its children, and fills it
 * from its attributes and its direct richcontent, icon, arrowlink and cloud children. Ids and
 * arrow-link destinations are gathered in TNodeReferences during the walk and become cross links
 * only after every topic exists, so a link may point forward in the file. Icons that are not taken
 * are counted and reported once, as an import note.
 */
#include "formats/importers/freemind_importer.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "formats/importers/freemind_icons.h"
#include "formats/importers/html_text.h"
#include "formats/importers/text_lines.h"
#include "model/mind_map.h"
#include "text/localization/translation_manager.h"
#include "xml/xml_element.h"
#include "xml/xml_text.h"

namespace mv {

namespace {

// Gives the value of one hexadecimal digit in either case, or -1 for any other character, so the
// caller rejects the whole color.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#rrggbb" as FreeMind writes colors; anything else is clDefault.
TColor ColorOfAttribute(std::string_view text) {
  text = TrimAll(text);
  // Example: " #FF8000 " trims to seven characters and its pairs FF, 80, 00 give 255, 128, 0. A
  // short form such as "#F80" fails this test.
  if (text.size() != 7 || text[0] != '#') return clDefault;
  std::uint8_t parts[3];
  for (int i = 0; i < 3; ++i) {
    const int high = HexDigit(text[1 + 2 * i]);
    const int low = HexDigit(text[2 + 2 * i]);
    if (high < 0 || low < 0) return clDefault;
    // high * 16 + low is at most 15 * 16 + 15 = 255, so the cast never truncates.
    parts[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return RGBColor(parts[0], parts[1], parts[2]);
}

// Only direct children count; a node whose children are only icons or rich content is still a
// leaf.
bool HasNodeChild(const TXMLElement& element) {
  for (const TXMLElement* child : element.ChildNodes())
    if (child->IsElement("node")) return true;
  return false;
}

// The user's note for icons the map could not take.
std::string IconsLeftOutNote(int count) {
  std::string text =
      Translate("import_icons_left_out", "%d icons of the file have no counterpart here and were left out.");
  // Only the first %d is replaced; a translation without one is used as it stands, without the
  // count.
  if (const std::size_t at = text.find("%d"); at != std::string::npos) text.replace(at, 2, std::to_string(count));
  return text;
}

// What the nodes of one file refer to each other by, resolved once the whole file is read.
struct TNodeReferences {
  // Filled during the walk and read only after it. A repeated id keeps its first topic, because
  // emplace does not overwrite.
  std::unordered_map<std::string_view, TMindMapNode*> byId;
  std::vector<std::pair<TMindMapNode*, std::string_view>> arrowLinks;  // source, destination id
};

}  // namespace

std::string TFreeMindImporter::RichContentValue(const TXMLElement& richContent, std::string_view current) {
  const TXMLElement* body = richContent.ChildByPath({"html", "body"});
  if (!body) return std::string(current);
  std::vector<std::string> lines;
  // The existing value comes first, so a second richcontent of the same type adds its lines below
  // the first instead of replacing it.
  for (std::string_view l : SplitLines(current)) lines.emplace_back(l);
  for (std::string& line : HtmlBodyLines(*body)) lines.push_back(std::move(line));
  // Trimming removes any blank start left when `current` was empty.
  return std::string(TrimAll(JoinLines(lines, "\r\n")));
}

void TFreeMindImporter::ReadDocument(const TXMLDocument& document) {
  const TXMLElement* root = document.RootElement();
  if (!root || !root->IsElement("map")) throw EOWToolsException("Invalid FreeMind document");

  TNodeReferences references;
  int iconsLeftOut = 0;
  // Each entry pairs a node element with the topic that will be its parent; a null parent makes a
  // central theme.
  std::vector<std::pair<const TXMLElement*, TMindMapNode*>> stack;
  auto pushNodes = [&stack](const TXMLElement& element, TMindMapNode* parent) {
    const auto children = element.ChildNodes();
    // Children are pushed in reverse, so they pop in document order and siblings are appended to
    // their parent in file order.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if ((*it)->IsElement("node")) stack.emplace_back(*it, parent);
  };
  pushNodes(*root, nullptr);
  while (!stack.empty()) {
    auto [node, parent] = stack.back();
    stack.pop_back();
    // A topic is created when it is popped, after the whole subtrees of its earlier siblings, so
    // the walk is pre-order.
    TMindMapNode& topic = NewTopic(parent);
    const TDictionary& a = node->Attributes();
    // Plain text is set first; a NODE richcontent below then extends it through RichContentValue.
    topic.SetText(a.GetString("text"), TTextFormat::Plain);
    if (a.HasName("link")) topic.EnsureLink().Set(dlkWeb, std::string(a.GetString("link")));
    if (const std::string_view id = a.GetString("id"); !id.empty()) references.byId.emplace(id, &topic);
    // The background comes from background_color and the text color from color; the second color
    // stays clDefault.
    topic.SetOwnColors(ColorOfAttribute(a.GetString("background_color")), clDefault,
                       ColorOfAttribute(a.GetString("color")));
    // A folded leaf has nothing to hide.
    if (SameText(a.GetString("folded"), "true") && HasNodeChild(*node)) topic.SetCollapsed(true);

    std::string details;
    for (const TXMLElement* child : node->ChildNodes()) {
      if (child->IsElement("richcontent")) {
        const std::string_view type = child->Attributes().GetString("type");
        if (SameText(type, "NODE"))
          topic.SetText(RichContentValue(*child, topic.Text()), TTextFormat::Plain);
        else if (SameText(type, "NOTE"))
          topic.SetNote(RichContentValue(*child, topic.Note()), TTextFormat::Plain);
        else if (SameText(type, "DETAILS"))
          details = RichContentValue(*child, details);
      } else if (child->IsElement("icon")) {
        // A topic shows one icon: the first that has a stock counterpart.
        const std::string_view stock = StockIconOfFreeMindIcon(child->Attributes().GetString("builtin"));
        // Counts both unmapped icons and every mapped icon after the first. For example, icons
        // idea, penguin, help give the topic the light-on icon and a count of 2.
        if (stock.empty() || topic.Icon())
          ++iconsLeftOut;
        else
          topic.SetIcon(std::string(stock));
      } else if (child->IsElement("arrowlink")) {
        const std::string_view destination = child->Attributes().GetString("destination");
        // Only the destination id is kept here; it cannot be resolved until every node has been
        // read.
        if (!destination.empty()) references.arrowLinks.emplace_back(&topic, destination);
      } else if (child->IsElement("cloud")) {
        // A cloud whose color attribute is missing or malformed gets a hull with clDefault.
        topic.SetHull(TNodeHullStyle{ColorOfAttribute(child->Attributes().GetString("color"))});
      }
    }
    // Freeplane's details are shown above the note.
    if (!details.empty())
      topic.SetNote(topic.HasNote() ? details + "\r\n\r\n" + topic.Note() : details, TTextFormat::Plain);
    // Pushed after the topic's own element is read, so its children pop next, before its later
    // siblings.
    pushNodes(*node, &topic);
  }

  // Links to unknown ids are dropped without a message, and so are links from a topic to itself.
  for (const auto& [source, destination] : references.arrowLinks) {
    const auto target = references.byId.find(destination);
    if (target != references.byId.end() && target->second != source) CreateCrossLink(*source, *target->second);
  }
  // One note for the whole file, added only when at least one icon was left out.
  if (iconsLeftOut > 0) Map().DocumentInfo().ImportNotes.push_back(IconsLeftOutNote(iconsLeftOut));
}

}  // namespace mv
