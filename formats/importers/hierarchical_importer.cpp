#include "formats/importers/hierarchical_importer.h"

#include "xml/xml_element.h"
#include "xml/xml_reader.h"
#include "model/layout_options.h"
#include "model/map_services.h"
#include "model/mind_map.h"
#include "styles/manager/style_manager.h"
#include "layout/wrap/element_word_wrap.h"

namespace mv {

void FinishImportedMap(TMindMap& map) {
  map.RebuildCentralThemes();
  // Applying the sheet again gives every topic its palette colors and style levels now that the
  // tree is complete. Topic texts are prepared for display when they are set.
  map.SetStyleSheetByKey(map.StyleSheetKey());
  // Automatic word wrap, which the editor options have on by default: long single-line texts
  // (outliners write whole paragraphs into one outline) become balanced lines.
  TStyleManager& styles = StyleManager();
  for (const auto& topic : map.Topics()) AutoWordWrap(styles, *topic, /*force=*/false);
  // The nested layout modes are laid out by the document's update step, which follows the import.
  if (MapServices().stackCentralThemes) MapServices().stackCentralThemes(map);
  for (TMindMapNode* theme : map.CentralThemes()) theme->SetLayoutOptions(DefaultLayoutOptions(lmFree));
}

THierarchicalImporter::THierarchicalImporter(TMindMap& map, std::string_view text, bool keepBlanks)
    : TMVMindMapReaderBase(map), m_document(std::make_unique<TXMLDocument>()) {
  TXMLReader reader(*m_document);
  reader.SetKeepBlanks(keepBlanks);
  reader.Read(text);
}

THierarchicalImporter::~THierarchicalImporter() = default;

void THierarchicalImporter::Read() {
  ReadDocument(*m_document);
  Map().EndTopicLoading();
  FinishImportedMap(Map());
}

TMindMapNode& THierarchicalImporter::NewTopic(TMindMapNode* parent) {
  TMindMapNode& topic = Map().CreateTopic(parent, /*loading=*/true);
  topic.SetPosition(m_startPosition);
  return topic;
}

}  // namespace mv
