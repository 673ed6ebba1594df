#pragma once
// The base of the importers of foreign outlines, and the steps that finish every imported map.
#include <memory>
#include <string_view>

#include "base/types.h"
#include "formats/native/mind_map_filers.h"

namespace mv {

class TXMLDocument;
class TXMLElement;

// Finishes a map that an importer filled: the central theme list is rebuilt, the map's style
// sheet applied again, long texts wrapped automatically, the nested-layout pass run (when the layout has registered it)
// and every central theme given the default layout options.
void FinishImportedMap(TMindMap& map);

// Importers of XML outlines: the text is parsed when the importer is made, so syntax errors
// (EOWXMLException) surface there.
class THierarchicalImporter : public TMVMindMapReaderBase {
 public:
  THierarchicalImporter(TMindMap& map, std::string_view text) : THierarchicalImporter(map, text, false) {}
  ~THierarchicalImporter() override;

  // ReadDocument, then the end of topic loading and FinishImportedMap.
  void Read() override;

 protected:
  // With keepBlanks, texts keep their blanks as they stand (TXMLReader::SetKeepBlanks), for
  // formats that carry HTML.
  THierarchicalImporter(TMindMap& map, std::string_view text, bool keepBlanks);

  virtual void ReadDocument(const TXMLDocument& document) = 0;
  // A new topic in the loading state at the start position, appended to the parent's children
  // (a central theme without parent). Texts of imports are plain.
  TMindMapNode& NewTopic(TMindMapNode* parent);

  TFloatPoint m_startPosition;

 private:
  std::unique_ptr<TXMLDocument> m_document;
};

}  // namespace mv
