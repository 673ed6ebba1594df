#pragma once
// FreeMind maps: node elements become topics; rich content replaces texts and notes.
#include <string>
#include <string_view>

#include "formats/importers/hierarchical_importer.h"

namespace mv {

class TFreeMindImporter final : public THierarchicalImporter {
 public:
  using THierarchicalImporter::THierarchicalImporter;

  // The value a richcontent element gives: `current` as lines, then one line per text node
  // below html/body (entity-decoded once more, its lines trimmed and joined by blanks); all
  // joined by CR LF and trimmed. Without html/body, `current` unchanged.
  static std::string RichContentValue(const TXMLElement& richContent, std::string_view current);

 protected:
  // Raises "Invalid FreeMind document" when the root is not "map".
  void ReadDocument(const TXMLDocument& document) override;
};

}  // namespace mv
