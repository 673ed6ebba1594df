// Fuzzes the reader of style sheets carried in documents (ReadCustomStyleSheet) on the first
// "stylesheet" element of arbitrary XML: the sheet is read, applied to a small map, written, and
// the written sheet must read back to the same text.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_setup.h"
#include "xml/xml_element.h"
#include "xml/xml_errors.h"
#include "xml/xml_filer.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "styles/sheets/custom_style_sheet_xml.h"
#include "styling/sheet_application.h"
#include "styles/sheets/style_catalogue.h"
#include "styles/sheets/style_sheet.h"

namespace {

const mv::TXMLElement* FindStyleSheetElement(const mv::TXMLDocument& doc) {
  std::vector<const mv::TXMLElement*> todo{&doc};
  while (!todo.empty()) {
    const mv::TXMLElement* node = todo.back();
    todo.pop_back();
    if (node->IsElement("stylesheet")) return node;
    const auto children = node->ChildNodes();
    for (auto it = children.rbegin(); it != children.rend(); ++it) todo.push_back(*it);
  }
  return nullptr;
}

std::string WriteSheet(const mv::TCustomStyleSheet& sheet) {
  mv::TXMLDocument doc;
  mv::WriteCustomStyleSheet(sheet, *doc.AddElement("stylesheet"));
  return mv::TXMLFiler::SaveToText(doc);
}

// Reads the sheet of the text; nullptr when the text holds none.
std::unique_ptr<mv::TCustomStyleSheet> ReadSheet(std::string_view text, bool mustParse) {
  mv::TXMLDocument doc;
  try {
    mv::TXMLFiler::LoadFromText(text, doc);
  } catch (const mv::EOWXMLException&) {
    if (mustParse) __builtin_trap();  // our own writer's output must parse
  }
  const mv::TXMLElement* element = FindStyleSheetElement(doc);
  if (element == nullptr) return nullptr;
  return mv::ReadCustomStyleSheet(*element);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mv::InitializeEngine();
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  std::unique_ptr<mv::TCustomStyleSheet> sheet;
  try {
    sheet = ReadSheet(text, false);
  } catch (const std::exception&) {
    return 0;
  }
  if (sheet == nullptr) return 0;

  // Applied to a small map: every level and palette entry is reached.
  mv::TMindMap map;
  mv::TMindMapNode& root = map.AddCentralTheme("root");
  mv::TMindMapNode* parent = &root;
  for (int i = 0; i < 6; ++i) {
    map.CreateTopic(&root);
    parent = &map.CreateTopic(parent);
  }
  mv::ApplyStyleSheet(*sheet, map);

  const std::string written = WriteSheet(*sheet);
  const std::unique_ptr<mv::TCustomStyleSheet> reread = ReadSheet(written, true);
  if (reread == nullptr) __builtin_trap();
  if (WriteSheet(*reread) != written) __builtin_trap();
  return 0;
}
