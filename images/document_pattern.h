#pragma once
// A map's background pattern made from one of its document's own pictures (a "#name" value of the
// map style's "background-pattern").
#include <string>

namespace mv {

class TMindMap;

// Makes the custom pattern the map style waits for (WantedCustomPattern) from the picture of
// that name in the document's picture store and lets the style adopt it. A picture that is
// missing or cannot be drawn leaves no pattern (the background color shows) and no error; the
// style keeps the wanted value, so that writing the document keeps it too.
void AdoptDocumentPattern(TMindMap& map);
// The picture the map style's custom pattern was made from ("#name" gives "name"), or the one it
// still waits for; empty when there is none.
std::string DocumentPatternPicture(const TMindMap& map);

}  // namespace mv
