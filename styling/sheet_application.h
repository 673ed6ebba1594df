#pragma once
// Applying a style sheet to a document: the document's copy of the sheet, the palette colors of
// every topic and the style levels of topics and their parent relations. Kept apart from the
// catalogue so that the sheets themselves do not depend on the document model.
#include <string_view>

#include "styles/sheets/style_catalogue.h"

namespace mv {

class TMindMap;
class TMindMapNode;

// Within one update bracket of the document: the document's sheet copy takes the sheet, a new
// palette assignment pass starts, and every topic, depth first in child order from each central
// theme, gets ApplyToTopic in that pass. The pass state is the caller's own, so sheets (and their
// shared schemes) may be applied to different documents on several threads at once.
void ApplyStyleSheet(TStyleSheet& sheet, TMindMap& map);

// The per-topic step: palette colors from the sheet's scheme, the topic style's Level and its
// parent relation style's Level (max(level - 1, 0)). The topic's level is counted here. Without
// a pass the topic is a pass of its own (a new main branch scans its siblings, and the rotation
// starts at its beginning).
void ApplyToTopic(TStyleSheet& sheet, TMindMapNode& topic);
void ApplyToTopic(TStyleSheet& sheet, TMindMapNode& topic, TPaletteAssignment& pass);
// ApplyToTopic on the topic and, depth first, on its whole subtree (after a change of the
// topic's level or parent), in one pass.
void ApplyToSubtree(TStyleSheet& sheet, TMindMapNode& topic);

// The sheet a document means by a key: the catalogue's sheet of the key, else the custom sheet the
// document carries when the key is that sheet's (ASCII letters without case); nullptr for an
// empty key or when neither has one.
TStyleSheet* FindDocumentStyleSheet(const TMindMap& map, std::string_view key,
                                    const TStyleSheetCatalogue& catalogue = StyleSheetCatalogue());
// The sheet a document uses: the one of its own key, else the catalogue's current sheet.
TStyleSheet* DocumentStyleSheet(const TMindMap& map, TStyleSheetCatalogue& catalogue = StyleSheetCatalogue());

// Lets documents reach the style sheets: their sheet-by-key requests apply the document's sheet
// for the key (FindDocumentStyleSheet), else the catalogue's first sheet; an empty key means the
// catalogue's current sheet. A topic moved to another parent gets its document's sheet again on
// its whole branch.
void RegisterStyleSheetService(TStyleSheetCatalogue& catalogue);

}  // namespace mv
