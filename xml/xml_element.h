#pragma once
// The tree of the XML toolkit: TXMLElement nodes under a TXMLDocument.
//
// Storage: every node and every string of a document lives in the document's arena, so loading
// needs few allocations and names and texts are views into the loaded text wherever no entity had
// to be decoded. The views returned by Name(), Text() and the attributes stay valid until the
// document is cleared or destroyed, even after the node's value is replaced. Nodes belong to their
// document: they are created through it (AddElement, AddText, CreateNode) and freed with it; a
// removed node is only detached.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "xml/dictionary.h"

namespace mv {

enum class TXMLNodeKind : std::uint8_t {
  xnDocument = 0,
  xnElement = 1,
  xnComment = 2,
  xnInstruction = 3,
  xnText = 4,
  xnDTD = 5,
  xnCData = 8,
};

class TXMLDocument;

namespace detail {
class TXMLArena;
// Base of TXMLDocument that owns the arena, so that it exists before the node part is built.
struct TXMLDocumentStorage {
  TXMLDocumentStorage();
  ~TXMLDocumentStorage();
  std::unique_ptr<TXMLArena> arena;
};
}  // namespace detail

class TXMLElement {
 public:
  TXMLElement(const TXMLElement&) = delete;
  TXMLElement& operator=(const TXMLElement&) = delete;

  TXMLNodeKind Kind() const { return m_kind; }
  // For elements the tag name as read.
  std::string_view Name() const { return m_name; }
  void SetName(std::string_view name);
  // The text of text, comment, instruction and DTD nodes. An element's own Text is not written.
  std::string_view Text() const { return m_text; }
  void SetText(std::string_view text);
  TDictionary& Attributes() { return m_attributes; }
  const TDictionary& Attributes() const { return m_attributes; }
  TXMLElement* Parent() const { return m_parent; }
  TXMLDocument& Document() const { return *m_document; }

  int ChildCount() const { return static_cast<int>(m_childCount); }
  // A bad index raises "List index out of bounds (%d)".
  TXMLElement* Children(int index) const;
  std::span<TXMLElement* const> ChildNodes() const { return {m_children, m_childCount}; }

  // The first child (of any kind) whose name equals `name` without regard to case, or none;
  // `index` receives its index or -1.
  TXMLElement* FindChild(std::string_view name, int* index = nullptr) const;
  TXMLElement* ChildByName(std::string_view name) const { return FindChild(name); }
  // Follows the names one level at a time; none as soon as a step fails.
  TXMLElement* ChildByPath(std::span<const std::string_view> names) const;
  TXMLElement* ChildByPath(std::initializer_list<std::string_view> names) const {
    return ChildByPath(std::span<const std::string_view>(names.begin(), names.size()));
  }
  // True for an element named `name` (any case).
  bool IsElement(std::string_view name) const;
  // The first child that IsElement(name), or none: what readers look for, since text and other
  // nodes may stand between the elements.
  TXMLElement* ChildElement(std::string_view name) const;
  // The text of the first text child, or empty.
  std::string_view TextContent() const;

  // New children appended to this node; they belong to this node's document.
  TXMLElement* AddElement(std::string_view name);
  TXMLElement* AddText(std::string_view text);
  TXMLElement* AddNode(TXMLNodeKind kind, std::string_view name = {}, std::string_view text = {});
  // Appends a node of the same document, moving it from its former parent. Appending a node that
  // is already a child does nothing; appending this node or one of its ancestors raises
  // "Recursion detected".
  void Append(TXMLElement* node);
  // Appends a deep copy of `source` (which may belong to another document) and returns it.
  TXMLElement* AppendCopy(const TXMLElement& source);
  // Detaches this node from its parent (it stays usable and can be appended again).
  void Detach();
  // Detaches and drops the child at `index`.
  void DeleteChild(int index);

  // Drops all children and empties name, text and attributes. For a document: see TXMLDocument.
  void Clear();

 protected:
  TXMLElement(TXMLDocument* document, detail::TXMLArena* arena, TXMLNodeKind kind);
  ~TXMLElement() = default;

 private:
  friend class TXMLDocument;
  friend class TXMLReader;

  detail::TXMLArena& Arena() const;
  // Appends without the checks of Append (the node is new or was detached).
  void AppendRaw(TXMLElement* node);
  void RemoveAt(std::uint32_t index);

  TXMLDocument* m_document;
  TXMLElement* m_parent = nullptr;
  TXMLElement** m_children = nullptr;
  std::uint32_t m_childCount = 0;
  std::uint32_t m_childCapacity = 0;
  std::string_view m_name;
  std::string_view m_text;
  TDictionary m_attributes;
  TXMLNodeKind m_kind;
};

class TXMLDocument : private detail::TXMLDocumentStorage, public TXMLElement {
 public:
  TXMLDocument();
  ~TXMLDocument();
  TXMLDocument(const TXMLDocument&) = delete;
  TXMLDocument& operator=(const TXMLDocument&) = delete;

  // The first child element, or none.
  TXMLElement* RootElement() const;

  // A new node of this document without a parent (append it with Append).
  TXMLElement* CreateNode(TXMLNodeKind kind, std::string_view name = {}, std::string_view text = {});

  // Frees every node and string, empties Encoding and Standalone, sets Version to "1.0" and
  // Name to "Document".
  void Clear();

  // When false the writer lower-cases element names.
  bool PreserveCase() const { return m_preserveCase; }
  void SetPreserveCase(bool value) { m_preserveCase = value; }
  // Write the XML declaration and the DOCTYPE line.
  bool WriteDeclaration() const { return m_writeDeclaration; }
  void SetWriteDeclaration(bool value) { m_writeDeclaration = value; }
  const std::string& Encoding() const { return m_encoding; }
  void SetEncoding(std::string_view value) { m_encoding = value; }
  // Indent nested tags with tabs when writing.
  bool Indent() const { return m_indent; }
  void SetIndent(bool value) { m_indent = value; }
  const std::string& Standalone() const { return m_standalone; }
  void SetStandalone(std::string_view value) { m_standalone = value; }
  const std::string& Version() const { return m_version; }
  void SetVersion(std::string_view value) { m_version = value; }

 private:
  friend class TXMLElement;
  friend class TXMLReader;

  bool m_preserveCase = false;
  bool m_writeDeclaration = true;
  bool m_indent = true;
  std::string m_encoding;
  std::string m_standalone;
  std::string m_version = "1.0";
};

}  // namespace mv
