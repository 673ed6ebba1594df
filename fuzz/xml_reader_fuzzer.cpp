// Fuzzes everything a stranger's file reaches in the XML toolkit: byte decoding, the tokenizer
// and tree reader, typed attribute access, the writer, and reading the written text again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xml/text_files.h"
#include "xml/xml_element.h"
#include "xml/xml_errors.h"
#include "xml/xml_filer.h"

namespace {

// The tree must be consistent whether the read succeeded or stopped at an error.
void CheckTree(const mv::TXMLDocument& doc) {
  std::vector<const mv::TXMLElement*> todo{&doc};
  while (!todo.empty()) {
    const mv::TXMLElement* node = todo.back();
    todo.pop_back();
    const mv::TDictionary& a = node->Attributes();
    for (int i = 0; i < a.Count(); ++i) {
      const std::string_view name = a.Names(i);
      if (a.IndexOfName(name) != i) __builtin_trap();  // names are unique after reading
      (void)a.GetInteger(name, 0);
      (void)a.GetFloat(name, 0);
      (void)a.GetBoolean(name, false);
    }
    for (const mv::TXMLElement* child : node->ChildNodes()) {
      if (child->Parent() != node || &child->Document() != &doc) __builtin_trap();
      todo.push_back(child);
    }
  }
}

void ReadText(const std::string& text) {
  mv::TXMLDocument doc;
  try {
    mv::TXMLFiler::LoadFromText(text, doc);
  } catch (const mv::EOWXMLException&) {
  }
  CheckTree(doc);
  const std::string written = mv::TXMLFiler::SaveToText(doc);
  mv::TXMLDocument again;
  try {
    mv::TXMLFiler::LoadFromText(written, again);
  } catch (const mv::EOWXMLException&) {
  }
  CheckTree(again);
  (void)mv::TXMLFiler::IsOpmlText(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string text;
  try {
    text = mv::DecodeText(bytes);
  } catch (const mv::EUnsupportedTextEncoding&) {
    text.assign(bytes);
  }
  ReadText(text);
  // The raw bytes as well: callers may hand over text that is not valid UTF-8.
  if (text != bytes) ReadText(std::string(bytes));
  try {
    (void)mv::DecodeImportText(bytes, mv::TImportTextFormat::Opml);
    (void)mv::DecodeImportText(bytes, mv::TImportTextFormat::FreeMind);
  } catch (const mv::EUnsupportedTextEncoding&) {
  }
  return 0;
}
