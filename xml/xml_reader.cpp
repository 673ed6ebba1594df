/*
 * Builds a TXMLDocument from XML text by pulling tokens from TXMLParser in a loop rather than by
 * recursion. The Read overloads clear the document and either hand the text to the document's
 * arena or borrow the caller's view, then call Parse. Parse constructs every node in the arena.
 * Top-level nodes go straight into the document. Children of open elements wait on a shared
 * pending stack and are copied into an exact-size array when their end tag arrives. The XML
 * declaration and the DOCTYPE also set document fields, and on any exception every open element is
 * closed with what was read before it is rethrown.
 */
#include "xml/xml_reader.h"

#include <cstring>
#include <vector>

#include "base/cancel_token.h"
#include "xml/xml_arena.h"
#include "xml/xml_element.h"
#include "xml/xml_errors.h"
#include "xml/xml_parser.h"
#include "xml/xml_text.h"

namespace mv {

namespace {

// The declared root name of a DOCTYPE token.
std::string_view DocTypeName(std::string_view token) {
  // Skips the nine characters of the leading "<!DOCTYPE"; a shorter token gives an empty name.
  std::string_view s = token.size() > 9 ? token.substr(9) : std::string_view();
  // With an internal subset the name ends before '['; otherwise the last character (the closing
  // '>') is dropped. For example, "<!DOCTYPE html>" becomes " html" here and "html" after
  // trimming.
  const std::size_t bracket = s.find('[');
  if (bracket != std::string_view::npos) {
    s = s.substr(0, bracket);
  } else if (!s.empty()) {
    s.remove_suffix(1);
  }
  s = TrimBlanks(s);
  // Only the first word counts: "<!DOCTYPE note SYSTEM "n.dtd">" gives "note".
  std::size_t i = 0;
  while (i < s.size() && !IsXMLBlank(s[i])) ++i;
  return s.substr(0, i);
}

}  // namespace

void TXMLReader::Read(std::string_view text) {
  // Copied before clearing: the text may be a view into the document itself.
  std::string copy(text);
  Read(std::move(copy));
}

void TXMLReader::ReadBorrowed(std::string_view text) {
  // No copy is made: names and texts that Parse stores as views point into the caller's `text`.
  m_document.Clear();
  Parse(text);
}

void TXMLReader::Read(std::string&& text) {
  m_document.Clear();
  // The arena takes over the string, so views that Parse stores into it stay valid for as long as
  // the arena holds it.
  Parse(m_document.arena->Adopt(std::move(text)));
}

void TXMLReader::Parse(std::string_view stored) {
  TXMLDocument& doc = m_document;
  detail::TXMLArena& arena = *doc.arena;
  TXMLParser parser(stored);
  parser.SetKeepBlankRuns(m_keepBlanks);
  // Scratch filled by ParseTagInto for each tag and reused across tags.
  std::vector<TXMLParser::TRawAttribute> attributes;
  // Children of open elements are collected here and stored in exact-size arrays when their
  // element closes; `starts` holds where each open element's children begin.
  std::vector<TXMLElement*> pending;
  std::vector<std::size_t> starts;
  // Starts at the document itself, which serves as the parent of top-level nodes.
  TXMLElement* current = &doc;

  // Nodes live in raw arena memory built with placement new; this code never runs their
  // destructors.
  auto newNode = [&](TXMLNodeKind kind) {
    void* memory = arena.Allocate(sizeof(TXMLElement), alignof(TXMLElement));
    return ::new (memory) TXMLElement(&doc, &arena, kind);
  };
  // Nested nodes get their parent now, but they reach the parent's child array only when close
  // runs.
  auto append = [&](TXMLElement* node) {
    if (current == &doc) {
      doc.AppendRaw(node);
    } else {
      node->m_parent = current;
      pending.push_back(node);
    }
  };
  // Example: an element opened when pending held 2 entries closes with 5, so its 3 children are
  // copied and pending shrinks back to 2. An element without children keeps its initial child
  // fields.
  auto close = [&]() {
    const std::size_t start = starts.back();
    const std::size_t count = pending.size() - start;
    if (count > 0) {
      TXMLElement** children = arena.AllocateArray<TXMLElement*>(count);
      std::memcpy(children, pending.data() + start, sizeof(TXMLElement*) * count);
      current->m_children = children;
      current->m_childCount = current->m_childCapacity = static_cast<std::uint32_t>(count);
    }
    pending.resize(start);
    starts.pop_back();
    current = current->m_parent;
  };
  auto storeText = [&](std::string_view text) {
    // Undecoded text is a view into the stored source; decoded text lives in the parser.
    return parser.TokenTextInSource() ? text : arena.Store(text);
  };

  try {
    for (;;) {
      CancelPoint();  // an abandoned opening of a large document stops here too
      switch (parser.Next()) {
        case TXMLToken::xtStartTag:
        case TXMLToken::xtEmptyTag: {
          // ParseTagInto returns the tag name and refills `attributes` for this tag.
          const std::string_view name = parser.ParseTagInto(attributes, arena);
          TXMLElement* node = newNode(TXMLNodeKind::xnElement);
          node->m_name = name;
          if (!attributes.empty()) {
            node->m_attributes.AssignStored(attributes.data(), static_cast<std::uint32_t>(attributes.size()));
          }
          append(node);
          // An empty tag such as "<br/>" is complete, so only a start tag becomes the new current
          // element.
          if (parser.Token() == TXMLToken::xtStartTag) {
            starts.push_back(pending.size());
            current = node;
          }
          break;
        }
        case TXMLToken::xtEndTag: {
          const std::string_view name = parser.EndTagName();
          // The comparison ignores case, so "<Item>…</ITEM>" is accepted.
          if (!SameText(current->m_name, name)) {
            std::string reason = "Element start ";
            reason.append(current->m_name);
            reason.append(" does not match element end ");
            reason.append(name);
            parser.RaiseError(reason);
          }
          // Reaching the document here means the end tag had no open element, for example an end
          // tag named like the DOCTYPE root.
          if (current->m_parent == nullptr) parser.RaiseError("Illegal element end");
          close();
          break;
        }
        case TXMLToken::xtComment:
          if (m_keepComments) {
            TXMLElement* node = newNode(TXMLNodeKind::xnComment);
            node->m_text = parser.RawTokenText();
            append(node);
          }
          break;
        case TXMLToken::xtInstruction: {
          // Instructions are always attached to the document, even when they appear inside an
          // element.
          TXMLElement* node = newNode(TXMLNodeKind::xnInstruction);
          node->m_name = "Instruction";
          node->m_text = parser.RawTokenText();
          // For the XML declaration, the node takes the parsed tag name and attributes. Only the
          // non-empty version, standalone and encoding values replace the document's settings.
          if (TXMLParser::IsXMLDeclaration(parser.RawTokenText())) {
            node->m_name = parser.ParseTagInto(attributes, arena);
            node->m_attributes.AssignStored(attributes.data(), static_cast<std::uint32_t>(attributes.size()));
            const std::string_view version = node->m_attributes.GetString("version");
            const std::string_view standalone = node->m_attributes.GetString("standalone");
            const std::string_view encoding = node->m_attributes.GetString("encoding");
            if (!version.empty()) doc.m_version = version;
            if (!standalone.empty()) doc.m_standalone = standalone;
            if (!encoding.empty()) doc.m_encoding = encoding;
          }
          doc.AppendRaw(node);
          break;
        }
        case TXMLToken::xtText:
        case TXMLToken::xtCData: {
          // Blanks kept are blanks inside elements: those around the root element are layout.
          if (m_keepBlanks && current == &doc && TrimXMLText(parser.TokenText()).empty()) break;
          TXMLElement* node = newNode(TXMLNodeKind::xnText);
          // Without KeepBlanks, TrimXMLText removes only the writer's line break and the blanks
          // outside it.
          node->m_text = storeText(m_keepBlanks ? parser.TokenText() : TrimXMLText(parser.TokenText()));
          append(node);
          break;
        }
        case TXMLToken::xtDocType: {
          TXMLElement* node = newNode(TXMLNodeKind::xnDTD);
          node->m_name = "DTD";
          node->m_text = parser.RawTokenText();
          const std::string_view name = DocTypeName(parser.RawTokenText());
          // The root name is stored as an attribute with an empty value and also becomes the
          // document's name.
          node->m_attributes.Add(name, {});
          doc.m_name = name;
          doc.AppendRaw(node);
          break;
        }
        // References are ignored here.
        case TXMLToken::xtReference:
          break;
        case TXMLToken::xtEnd:
          // End of input with an element still open is an error.
          if (current != &doc) parser.RaiseError("Unexpected end of document");
          return;
      }
    }
  } catch (...) {
    // Keep what was built so far: give every open element the children read until now.
    while (current != &doc) close();
    // Rethrows the original exception after the partial tree has been made consistent.
    throw;
  }
}

}  // namespace mv
