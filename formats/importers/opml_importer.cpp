/*
 * Reads an OPML document into topics. ReadDocument requires an opml element with a body. When the
 * body holds more than one outline and the head has a non-empty title, it adds a titled topic to
 * hold them. It then walks every outline depth first with an explicit stack, creating each topic
 * under its parent before ReadOutline fills in its text, note and check box. Nested outlines
 * become child topics in document order.
 */
#include "formats/importers/opml_importer.h"

#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "formats/importers/text_lines.h"
#include "xml/xml_element.h"
#include "xml/xml_filer.h"
#include "xml/xml_text.h"
#include "model/mind_map.h"

namespace mv {

namespace {

enum class TCheckState { None, Checked, Unchecked };

// A value that matches neither word gives None, so the topic gets no check box; for example "yes"
// against "true"/"false".
TCheckState CheckOfValue(std::string_view value, std::string_view checkedValue, std::string_view uncheckedValue) {
  if (SameText(value, checkedValue)) return TCheckState::Checked;
  if (SameText(value, uncheckedValue)) return TCheckState::Unchecked;
  return TCheckState::None;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

}  // namespace

bool TOpmlImporter::CanReadText(std::string_view text) {
  return TXMLFiler::IsOpmlText(text);
}

void TOpmlImporter::ReadDocument(const TXMLDocument& document) {
  const TXMLElement* opml = document.ChildByName("opml");
  const TXMLElement* body = opml ? opml->ChildByName("body") : nullptr;
  if (!body) throw EOWToolsException("Invalid opml document");

  int outlineCount = 0;
  for (const TXMLElement* child : body->ChildNodes())
    if (child->IsElement("outline")) ++outlineCount;
  std::string title;
  if (const TXMLElement* t = opml->ChildByPath({"head", "title"})) title = std::string(TrimAll(t->TextContent()));

  TMindMapNode* root = nullptr;
  // With a single outline, or no title, the top outlines get a null parent instead of a shared
  // root.
  if (outlineCount > 1 && !title.empty()) {
    root = &NewTopic(nullptr);
    root->SetText(title, TTextFormat::Plain);
  }

  // Depth first in document order without recursion: outlines may nest arbitrarily deep.
  std::vector<std::pair<const TXMLElement*, TMindMapNode*>> stack;
  auto pushChildren = [&stack](const TXMLElement& element, TMindMapNode* parent) {
    const auto children = element.ChildNodes();
    // Children are pushed in reverse so the first one is popped first, which keeps document order.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if ((*it)->IsElement("outline")) stack.emplace_back(*it, parent);
  };
  pushChildren(*body, root);
  while (!stack.empty()) {
    auto [outline, parent] = stack.back();
    stack.pop_back();
    TMindMapNode& topic = NewTopic(parent);
    ReadOutline(*outline, topic);
    pushChildren(*outline, &topic);
  }
}

void TOpmlImporter::ReadOutline(const TXMLElement& outline, TMindMapNode& topic) {
  const TDictionary& a = outline.Attributes();
  std::string_view text = a.GetString("text");
  TCheckState check = TCheckState::None;
  // The sources are tried in this order: checked, then _checked, then _status, and only then a
  // "[x]" or "[ ]" prefix of the text. The prefix is cut only in that last case, so "[x] Buy milk"
  // becomes a checked "Buy milk".
  if (a.HasName("checked")) {
    check = CheckOfValue(a.GetString("checked"), "true", "false");
  } else if (a.HasName("_checked")) {
    check = CheckOfValue(a.GetString("_checked"), "true", "false");
  } else if (a.HasName("_status")) {
    check = CheckOfValue(a.GetString("_status"), "checked", "unchecked");
  } else if (StartsWithNoCase(text, "[x]") || StartsWithNoCase(text, "[ ]")) {
    check = SameText(text.substr(0, 3), "[x]") ? TCheckState::Checked : TCheckState::Unchecked;
    text = TrimLeft(text.substr(3));
  }
  topic.SetText(text, TTextFormat::Plain);
  // A topic gets a note only from an explicit _note attribute.
  if (a.HasName("_note")) topic.SetNote(a.GetString("_note"), TTextFormat::Plain);
  if (check != TCheckState::None) {
    topic.SetCheckboxMode(cbmCheckbox);
    topic.SetChecked(check == TCheckState::Checked);
  }
}

}  // namespace mv
