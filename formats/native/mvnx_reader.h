#pragma once
// The native reader: maps the XML of a native document, or of a selection parcel, onto the
// document model.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/native/mind_map_filers.h"
#include "formats/native/mvnx_values.h"

namespace mv {

class TDictionary;
class TXMLDocument;
class TXMLElement;
class TCompositeElement;
class TMindMapElement;

// How a reader holds the text it was made from. A copy is always safe; a borrowed text is read
// in place (a large document is not held twice while it is read) and must stay valid as long as
// the reader lives.
enum class TReaderText { Copy, Borrow };

// A reader of XML text: the text is parsed when the reader is made, so syntax errors
// (EOWXMLException) surface there.
class TXMLMindMapReader : public TMVMindMapReaderBase {
 public:
  TXMLMindMapReader(TMindMap& map, std::string_view text, TReaderText holding = TReaderText::Copy);
  ~TXMLMindMapReader() override;

  TXMLDocument& Document() const { return *m_document; }

 private:
  std::unique_ptr<TXMLDocument> m_document;
};

class TMvnxMindMapReader : public TXMLMindMapReader {
 public:
  // In parcel mode the text is a clipboard parcel: GUIDs are not taken, original levels are.
  TMvnxMindMapReader(TMindMap& map, std::string_view text, bool parcelMode = false,
                     TReaderText holding = TReaderText::Copy);
  ~TMvnxMindMapReader() override;

  void Read() override;
  // Pastes the parcel: topics under the selected topic (or as new central themes), pictures and
  // free texts onto the selected element. Raises "No topic selected to paste to." when the
  // selection gives no place.
  void ReadSelection(bool asNewCentralThemes) override;

  // What the document said about itself.
  double Scale() const { return m_scale; }
  int DocumentVersion() const { return m_docVersion; }
  TMapGenerator Generator() const { return m_generator; }
  const std::string& GeneratorVersion() const { return m_generatorVersion; }
  // The selection stored in the document.
  const TSelectionParcel& StoredSelection() const { return m_selection; }
  // Parcel mode: the sorted names of the pictures the pasted elements use.
  const std::vector<std::string>& ImageNames() const { return m_imageNames; }
  // The topics this reader created, in creation order.
  const std::vector<TMindMapNode*>& CreatedTopics() const { return m_created; }

 private:
  // Root name, versions, generator, DOCTYPE rule; EAbort when the document is not native.
  const TXMLElement& CheckRoot();
  void ReadMeta(const TXMLElement& meta, const TXMLElement& mindmap);
  void ReadStyleSheet(const TXMLElement* style, const TXMLElement& mindmap);
  void ReadScrollState(const TXMLElement& element);
  void ReadTopics(const TXMLElement* topics);
  void ReadTopic(const TXMLElement& element, TMindMapNode& topic);
  void ResolveParents();
  void EndTopicLoading();
  void ReadCrossLinks(const TXMLElement* relations);
  void ReadGroups(const TXMLElement* groups);
  void RestoreSelection();
  void ReadAttached(const TXMLElement& element, TCompositeElement& owner);
  void ReadImage(const TXMLElement& element, TCompositeElement& owner);
  void ReadText(const TXMLElement& element, TCompositeElement& owner);
  void ReadRelationExtras(const TXMLElement& element, class TMindMapRelation& relation);
  void TakeGuid(const TXMLElement& element, TMindMapElement& target) const;
  // "x" and "y" times the generator's scale.
  TFloatPoint Scaled(const TDictionary& attributes, double defaultY = 0) const;
  TCrossLink* FindCrossLink(int sourceId, int targetId) const;
  void CollectImageNames();

  double m_scale = 1;
  int m_docVersion = 1;
  TMapGenerator m_generator = mgUnknown;
  std::string m_generatorVersion;
  int m_mainCentralThemeId = 0;
  bool m_parcelMode;
  std::vector<std::string> m_imageNames;
  TSelectionParcel m_selection;
  std::vector<TMindMapNode*> m_created;
};

// The selection parcel attributes of a "selection" element.
TSelectionParcel ReadSelectionParcel(const TXMLElement& element);

}  // namespace mv
