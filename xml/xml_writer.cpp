/*
 * Serializes a node tree to text with one line per node, each ending in CR LF. Lines are indented
 * with tabs when the document asks for it, and element names are lowercased unless the document
 * preserves case. TLineWriter::Write walks a subtree with an explicit stack of frames (element,
 * level, next child index), and WriteNode writes one node's opening line and reports whether
 * children and an end tag follow. WriteDocument adds the declaration and DOCTYPE lines before the
 * children, while WriteElement writes one subtree with the owning document's settings.
 */
#include "xml/xml_writer.h"

#include <vector>

#include "xml/xml_element.h"
#include "xml/xml_text.h"

namespace mv {

namespace {

class TLineWriter {
 public:
  TLineWriter(const TXMLDocument& document, std::string& out)
      : m_out(out), m_lowerNames(!document.PreserveCase()), m_indent(document.Indent()) {}

  // Writes `node` and its subtree at nesting level `level`.
  void Write(const TXMLElement& node, int level) {
    struct TFrame {
      const TXMLElement* element;
      int level;
      std::size_t next;
    };
    std::vector<TFrame> open;
    // A node with nothing to close (a non-element or a self-closed element) ends here.
    if (!WriteNode(node, level)) return;
    open.push_back({&node, level, 0});
    while (!open.empty()) {
      // `top` is used only before the push_back below, which may reallocate the vector.
      TFrame& top = open.back();
      const auto children = top.element->ChildNodes();
      if (top.next < children.size()) {
        const TXMLElement& child = *children[top.next++];
        const int childLevel = top.level + 1;
        if (WriteNode(child, childLevel)) open.push_back({&child, childLevel, 0});
      } else {
        // The end tag sits at its element's own level, one tab shallower than its children.
        Indent(top.level);
        m_out.append("</");
        AppendName(top.element->Name());
        m_out.append(">\r\n");
        open.pop_back();
      }
    }
  }

  void WriteDocumentChildren(const TXMLDocument& document) {
    for (const TXMLElement* child : document.ChildNodes()) Write(*child, 0);
  }

 private:
  // Writes one node's own lines; true when it is an element whose children and end tag follow.
  bool WriteNode(const TXMLElement& node, int level) {
    switch (node.Kind()) {
      case TXMLNodeKind::xnElement: {
        Indent(level);
        m_out.push_back('<');
        AppendName(node.Name());
        for (const TDictionary::TEntry& a : node.Attributes()) {
          m_out.push_back(' ');
          // Attribute names are written as stored and are not lowercased; values are escaped in
          // attribute mode.
          m_out.append(a.name);
          m_out.append("=\"");
          EscapeXMLTo(a.value, true, m_out);
          m_out.push_back('"');
        }
        // An element is self-closed only when it has no children and empty Text().
        if (node.ChildCount() == 0 && node.Text().empty()) {
          m_out.append("/>\r\n");
          return false;
        }
        m_out.append(">\r\n");
        return true;
      }
      case TXMLNodeKind::xnComment:
        m_out.append(node.Text());
        m_out.append("\r\n");
        return false;
      case TXMLNodeKind::xnText:
        EscapeXMLTo(node.Text(), false, m_out);
        m_out.append("\r\n");
        return false;
      case TXMLNodeKind::xnCData:
        m_out.append("<![CDATA[\r\n");
        EscapeXMLTo(node.Text(), false, m_out);
        m_out.append("\r\n]]>\r\n");
        return false;
      default:
        // Instructions and DTDs are not written again; the declaration comes from the document.
        return false;
    }
  }

  void Indent(int level) {
    // Level 0 is never indented, and nothing is indented when the document's Indent setting is
    // off.
    if (m_indent && level > 0) m_out.append(static_cast<std::size_t>(level), '\t');
  }

  void AppendName(std::string_view name) {
    if (!m_lowerNames) {
      m_out.append(name);
      return;
    }
    // ASCII names are lowercased in place. At the first non-ASCII byte the appended name is cut
    // off and LowerCaseText writes the whole name again.
    const std::size_t start = m_out.size();
    m_out.append(name);
    bool ascii = true;
    for (std::size_t i = start; i < m_out.size(); ++i) {
      char& c = m_out[i];
      if (static_cast<unsigned char>(c) & 0x80) {
        ascii = false;
        break;
      }
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    }
    if (!ascii) {
      m_out.resize(start);
      m_out.append(LowerCaseText(name));
    }
  }

  std::string& m_out;
  bool m_lowerNames;
  bool m_indent;
};

}  // namespace

std::string TXMLWriter::WriteDocument(const TXMLDocument& document) {
  std::string out;
  // Version is always written, even when empty; encoding and standalone only when set. The DOCTYPE
  // line appears only together with the declaration.
  if (document.WriteDeclaration()) {
    out.append("<?xml version=\"");
    out.append(document.Version());
    out.push_back('"');
    if (!document.Encoding().empty()) {
      out.append(" encoding=\"");
      out.append(document.Encoding());
      out.push_back('"');
    }
    if (!document.Standalone().empty()) {
      out.append(" standalone=\"");
      out.append(document.Standalone());
      out.push_back('"');
    }
    out.append("?>\r\n");
    if (!document.Name().empty()) {
      out.append("<!DOCTYPE ");
      out.append(document.PreserveCase() ? std::string(document.Name()) : LowerCaseText(document.Name()));
      out.append(">\r\n");
    }
  }
  TLineWriter(document, out).WriteDocumentChildren(document);
  return out;
}

std::string TXMLWriter::WriteElement(const TXMLElement& element, int level) {
  std::string out;
  TLineWriter writer(element.Document(), out);
  // A document node writes its children without declaration lines.
  if (element.Kind() == TXMLNodeKind::xnDocument) {
    writer.WriteDocumentChildren(element.Document());
  } else {
    writer.Write(element, level);
  }
  return out;
}

}  // namespace mv
