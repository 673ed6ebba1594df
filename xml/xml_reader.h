#pragma once
// TXMLReader: builds a TXMLDocument from XML text with TXMLParser. Iterative, so any nesting
// depth parses; on a syntax error the document keeps what was built so far.
#include <string>
#include <string_view>

namespace mv {

class TXMLDocument;

class TXMLReader {
 public:
  explicit TXMLReader(TXMLDocument& document) : m_document(document) {}

  // When on, comments become xnComment nodes; off by default (comments are dropped).
  bool KeepComments() const { return m_keepComments; }
  void SetKeepComments(bool keep) { m_keepComments = keep; }
  // When on, texts inside elements keep their blanks as they stand: text nodes are not trimmed and
  // blanks between two tags become text nodes (what HTML that is shown needs); off by default.
  bool KeepBlanks() const { return m_keepBlanks; }
  void SetKeepBlanks(bool keep) { m_keepBlanks = keep; }

  // Clears the document and parses `text` into it. The document keeps its own copy of the text
  // (the rvalue form takes it over without copying). Raises EOWXMLException.
  void Read(std::string_view text);
  void Read(std::string&& text);
  void Read(const char* text) { Read(std::string_view(text)); }
  // The same without a copy: the document refers to `text`, which must stay alive and unchanged
  // as long as the document holds what was read (a document reader that parses the text it was
  // handed and is done with the tree before returning saves the copy of a large document).
  void ReadBorrowed(std::string_view text);

 private:
  void Parse(std::string_view stored);

  TXMLDocument& m_document;
  bool m_keepComments = false;
  bool m_keepBlanks = false;
};

}  // namespace mv
