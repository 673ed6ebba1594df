#pragma once
// TXMLWriter: turns a TXMLDocument (or one element subtree) back into text. Every line, the last
// one included, ends with CR LF. Iterative, so any nesting depth is written.
#include <string>

namespace mv {

class TXMLDocument;
class TXMLElement;

class TXMLWriter {
 public:
  // The whole document: the declaration and DOCTYPE lines (when WriteDeclaration is set), then
  // every child except instructions and DTDs.
  static std::string WriteDocument(const TXMLDocument& document);
  // One subtree written as if nested `level` deep, with the settings of its document.
  static std::string WriteElement(const TXMLElement& element, int level);
};

}  // namespace mv
