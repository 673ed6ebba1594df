#pragma once
// The native writer: a document, or the selection as a clipboard parcel, as native XML.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "formats/native/mind_map_filers.h"

namespace mv {

class TXMLDocument;
class TXMLElement;
class TCompositeElement;
class TMindMapElement;
class TMindMapRelation;

class TMvnxMindMapWriter final : public TMVMindMapWriterBase {
 public:
  explicit TMvnxMindMapWriter(TMindMap& map);
  ~TMvnxMindMapWriter() override;

  // The whole document: ids in pre-order over the central themes, CR LF line ends, no indentation.
  std::string Write() override;
  // The selected topics (with their branches, cross links and groups), pictures or free texts.
  // Raises "Selected element cannot be copied" when the focused element is of another kind.
  TSelectionClip WriteSelection() override;

  // The written topics in id order (after Write or WriteSelection).
  const std::vector<TMindMapNode*>& WrittenTopics() const { return m_topics; }

 private:
  TXMLElement& StartDocument();
  void CollectTopics(const std::vector<TMindMapNode*>& roots);
  int IdOf(const TMindMapNode* topic) const;
  void WriteMeta(TXMLElement& mindmap);
  void WriteSelectionAttributes(TXMLElement& element, TMindMapElement& focused);
  void WriteTopics(TXMLElement& parent);
  void WriteTopic(TXMLElement& topics, TMindMapNode& topic, int id, int level);
  void WriteCrossLinks(TXMLElement& parent);
  void WriteGroups(TXMLElement& parent);
  void WriteRelationExtras(TXMLElement& element, TMindMapRelation& relation);
  void WriteAttached(TXMLElement& parent, const char* name, TCompositeElement& owner, bool imagesOnly);
  void WriteImage(TXMLElement& parent, class TMindMapImage& image);
  void WriteText(TXMLElement& parent, class TMindMapText& text);

  std::unique_ptr<TXMLDocument> m_document;
  std::vector<TMindMapNode*> m_topics;
  std::vector<int> m_levels;
  std::unordered_map<const TMindMapNode*, int> m_ids;
  bool m_parcelMode = false;
};

}  // namespace mv
