#pragma once
// FreeMind and Freeplane maps: node elements become topics with their rich texts, notes, icons,
// colors, clouds, folding and arrow links.
#include <string>
#include <string_view>

#include "formats/importers/hierarchical_importer.h"

namespace mv {

class TFreeMindImporter final : public THierarchicalImporter {
 public:
  // Rich texts are HTML: their blanks are kept for HtmlBodyLines.
  TFreeMindImporter(TMindMap& map, std::string_view text) : THierarchicalImporter(map, text, /*keepBlanks=*/true) {}

  // The value a richcontent element gives: `current` as lines, then the lines of the HTML below
  // html/body (HtmlBodyLines); all joined by CR LF and trimmed. Without html/body, `current`
  // unchanged.
  static std::string RichContentValue(const TXMLElement& richContent, std::string_view current);

 protected:
  // Raises "Invalid FreeMind document" when the root is not "map".
  void ReadDocument(const TXMLDocument& document) override;
};

}  // namespace mv
