#pragma once
// OPML outlines: every outline element becomes a topic, with its note and check box.
#include "formats/importers/hierarchical_importer.h"

namespace mv {

class TOpmlImporter final : public THierarchicalImporter {
 public:
  using THierarchicalImporter::THierarchicalImporter;

  // The clipboard query of the filer factory: whether the text is an OPML document.
  static bool CanReadText(std::string_view text);

 protected:
  // Raises "Invalid opml document" without an opml/body path.
  void ReadDocument(const TXMLDocument& document) override;

 private:
  void ReadOutline(const TXMLElement& outline, TMindMapNode& topic);
};

}  // namespace mv
