/*
 * Builds XML trees whose nodes, child arrays, names, texts and attribute strings all live in their
 * document's arena. CreateNode constructs each node in place and its destructor is never run;
 * detaching or deleting a child only unlinks it from its parent. The document is itself the root
 * node, of kind xnDocument, and TXMLDocument::Clear resets the arena, freeing the whole tree at
 * once.
 */
#include "xml/xml_element.h"

#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "xml/xml_arena.h"
#include "xml/xml_errors.h"
#include "xml/xml_text.h"

namespace mv {

namespace detail {
TXMLDocumentStorage::TXMLDocumentStorage() : arena(std::make_unique<TXMLArena>()) {}
TXMLDocumentStorage::~TXMLDocumentStorage() = default;
}  // namespace detail

namespace {
constexpr std::string_view kDocumentName = "Document";

[[noreturn]] void RaiseIndexError(int index) {
  throw EOWToolsException("List index out of bounds (" + std::to_string(index) + ")");
}
}  // namespace

// The attribute dictionary is bound to the document arena, so attribute strings share the
// document's lifetime.
TXMLElement::TXMLElement(TXMLDocument* document, detail::TXMLArena* arena, TXMLNodeKind kind)
    : m_document(document), m_attributes(arena), m_kind(kind) {}

detail::TXMLArena& TXMLElement::Arena() const {
  return *m_document->arena;
}

void TXMLElement::SetName(std::string_view name) {
  m_name = Arena().Store(name);
}

void TXMLElement::SetText(std::string_view text) {
  m_text = Arena().Store(text);
}

TXMLElement* TXMLElement::Children(int index) const {
  if (index < 0 || index >= ChildCount()) RaiseIndexError(index);
  return m_children[index];
}

// Matches nodes of any kind by name with SameText and returns the first one; `index` becomes -1
// when there is none.
TXMLElement* TXMLElement::FindChild(std::string_view name, int* index) const {
  for (std::uint32_t i = 0; i < m_childCount; ++i) {
    if (SameText(m_children[i]->m_name, name)) {
      if (index) *index = static_cast<int>(i);
      return m_children[i];
    }
  }
  if (index) *index = -1;
  return nullptr;
}

// An empty path yields this node itself.
TXMLElement* TXMLElement::ChildByPath(std::span<const std::string_view> names) const {
  const TXMLElement* node = this;
  for (std::string_view name : names) {
    node = node->FindChild(name);
    if (node == nullptr) return nullptr;
  }
  return const_cast<TXMLElement*>(node);
}

bool TXMLElement::IsElement(std::string_view name) const {
  return m_kind == TXMLNodeKind::xnElement && SameText(m_name, name);
}

// Unlike FindChild, only element nodes match, so a text or other node with the same name is
// skipped.
TXMLElement* TXMLElement::ChildElement(std::string_view name) const {
  for (std::uint32_t i = 0; i < m_childCount; ++i) {
    if (m_children[i]->IsElement(name)) return m_children[i];
  }
  return nullptr;
}

// Only the first direct text child is returned; later text children and deeper text are not joined
// in.
std::string_view TXMLElement::TextContent() const {
  for (std::uint32_t i = 0; i < m_childCount; ++i) {
    if (m_children[i]->m_kind == TXMLNodeKind::xnText) return m_children[i]->m_text;
  }
  return {};
}

// No checks are made here, and the node is not removed from a previous parent; Append does both.
// The array grows 4, 8, 16, and so on, and the old array stays in the arena.
void TXMLElement::AppendRaw(TXMLElement* node) {
  if (m_childCount == m_childCapacity) {
    const std::uint32_t capacity = m_childCapacity < 4 ? 4 : m_childCapacity * 2;
    TXMLElement** children = Arena().AllocateArray<TXMLElement*>(capacity);
    if (m_childCount > 0) std::memcpy(children, m_children, sizeof(TXMLElement*) * m_childCount);
    m_children = children;
    m_childCapacity = capacity;
  }
  m_children[m_childCount++] = node;
  node->m_parent = this;
}

// The removed node stays allocated in the arena and can be appended again.
void TXMLElement::RemoveAt(std::uint32_t index) {
  TXMLElement* child = m_children[index];
  std::memmove(m_children + index, m_children + index + 1, sizeof(TXMLElement*) * (m_childCount - index - 1));
  --m_childCount;
  child->m_parent = nullptr;
}

TXMLElement* TXMLElement::AddNode(TXMLNodeKind kind, std::string_view name, std::string_view text) {
  TXMLElement* node = m_document->CreateNode(kind, name, text);
  AppendRaw(node);
  return node;
}

TXMLElement* TXMLElement::AddElement(std::string_view name) {
  return AddNode(TXMLNodeKind::xnElement, name);
}

TXMLElement* TXMLElement::AddText(std::string_view text) {
  return AddNode(TXMLNodeKind::xnText, {}, text);
}

// A node that is already a child of this one keeps its place instead of moving to the end. The
// walk up from this node rejects appending the node itself or any of its ancestors.
void TXMLElement::Append(TXMLElement* node) {
  if (node == nullptr) return;
  if (node->m_kind == TXMLNodeKind::xnDocument) throw EOWXMLException("A document cannot become a child node");
  if (node->m_document != m_document) throw EOWXMLException("The node belongs to another document");
  if (node->m_parent == this) return;
  for (const TXMLElement* a = this; a != nullptr; a = a->m_parent) {
    if (a == node) throw EOWXMLException("Recursion detected");
  }
  node->Detach();
  AppendRaw(node);
}

// The source may belong to another document: CreateNode stores the name and text again, and
// assigning to a node's attribute dictionary copies the strings into this document's arena.
TXMLElement* TXMLElement::AppendCopy(const TXMLElement& source) {
  if (source.m_kind == TXMLNodeKind::xnDocument) throw EOWXMLException("A document cannot become a child node");
  TXMLDocument& doc = *m_document;
  auto copyNode = [&doc](const TXMLElement& from) {
    TXMLElement* to = doc.CreateNode(from.m_kind, from.m_name, from.m_text);
    to->m_attributes = from.m_attributes;
    return to;
  };
  // Copied without recursion, so that any depth works.
  TXMLElement* root = copyNode(source);
  // An explicit stack instead of recursion. Each node's children are appended in order before
  // deeper levels are copied, and childless nodes are never pushed.
  std::vector<std::pair<const TXMLElement*, TXMLElement*>> pending{{&source, root}};
  while (!pending.empty()) {
    const auto [from, to] = pending.back();
    pending.pop_back();
    for (const TXMLElement* child : from->ChildNodes()) {
      TXMLElement* copy = copyNode(*child);
      to->AppendRaw(copy);
      if (child->m_childCount > 0) pending.emplace_back(child, copy);
    }
  }
  // The copy is attached only after it is complete, so copying this node or one of its ancestors
  // never walks into the copy itself.
  AppendRaw(root);
  return root;
}

void TXMLElement::Detach() {
  if (m_parent == nullptr) return;
  TXMLElement* parent = m_parent;
  for (std::uint32_t i = 0; i < parent->m_childCount; ++i) {
    if (parent->m_children[i] == this) {
      parent->RemoveAt(i);
      return;
    }
  }
  m_parent = nullptr;
}

void TXMLElement::DeleteChild(int index) {
  if (index < 0 || index >= ChildCount()) RaiseIndexError(index);
  RemoveAt(static_cast<std::uint32_t>(index));
}

// The children are only unlinked and their storage stays in the arena. For a node's attributes,
// Clear only resets the count.
void TXMLElement::Clear() {
  if (m_kind == TXMLNodeKind::xnDocument) {
    static_cast<TXMLDocument*>(this)->Clear();
    return;
  }
  for (std::uint32_t i = 0; i < m_childCount; ++i) m_children[i]->m_parent = nullptr;
  m_children = nullptr;
  m_childCount = m_childCapacity = 0;
  m_name = {};
  m_text = {};
  m_attributes.Clear();
}

TXMLDocument::TXMLDocument() : TXMLElement(this, arena.get(), TXMLNodeKind::xnDocument) {
  m_name = kDocumentName;
}

TXMLDocument::~TXMLDocument() = default;

TXMLElement* TXMLDocument::RootElement() const {
  for (TXMLElement* child : ChildNodes()) {
    if (child->Kind() == TXMLNodeKind::xnElement) return child;
  }
  return nullptr;
}

// The node is returned unattached.
TXMLElement* TXMLDocument::CreateNode(TXMLNodeKind kind, std::string_view name, std::string_view text) {
  if (kind == TXMLNodeKind::xnDocument) throw EOWXMLException("A document cannot become a child node");
  void* memory = arena->Allocate(sizeof(TXMLElement), alignof(TXMLElement));
  TXMLElement* node = ::new (memory) TXMLElement(this, arena.get(), kind);
  node->m_name = arena->Store(name);
  node->m_text = arena->Store(text);
  return node;
}

void TXMLDocument::Clear() {
  // Nodes hold nothing outside the arena, so dropping the arena frees the whole tree at once.
  m_children = nullptr;
  m_childCount = m_childCapacity = 0;
  m_name = kDocumentName;
  m_text = {};
  // ForgetStorage instead of Clear: a node dictionary's Clear keeps its array pointer, which would
  // point into the memory that the following Reset gives back.
  m_attributes.ForgetStorage();
  // Every node, name, text and view taken from this document becomes invalid here.
  arena->Reset();
  m_encoding.clear();
  m_standalone.clear();
  m_version = "1.0";
}

}  // namespace mv
