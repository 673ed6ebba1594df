#pragma once
// Process-wide hooks through which the document reaches the layers above it (readers, layout,
// search, style sheets). Each layer registers its hook when the program starts; a hook that is
// not registered is simply not called, except the reader, without which nothing can be loaded.
#include <exception>
#include <functional>
#include <string_view>

namespace mv {

class TMindMap;
class TMindMapNode;

struct TMindMapServices {
  // Reads a document text of the given format into the map (clears it first).
  std::function<void(TMindMap&, std::string_view text, int format)> readDocument;
  // The document's update step: measures the changed topics and, when a geometry changed, lays
  // the map out again (TMindMap::UpdateLayout).
  std::function<void(TMindMap&)> updateLayout;
  // Stacks the central themes of an imported map one below the other.
  std::function<void(TMindMap&)> stackCentralThemes;
  // Runs the active search again.
  std::function<void(TMindMap&)> runSearch;
  // Applies the style sheet with this key; an empty key means the default sheet.
  std::function<void(TMindMap&, std::string_view key)> applyStyleSheet;
  // Gives a topic and its branch the values of their document's sheet again, after the topic's
  // level or parent changed.
  std::function<void(TMindMapNode&)> reapplyStyleSheet;
  // Reflows a topic's text at a wrap width read from its document (greedy), once the loading frame
  // has given every topic its level.
  std::function<void(TMindMapNode&, int width)> applyWrapWidth;
  // Makes the background pattern the map style names by one of the document's pictures, once a
  // document has been read into the map and before unused pictures are dropped (the picture layer
  // registers it).
  std::function<void(TMindMap&)> adoptDocumentPattern;
  // Drops the pictures of the map's picture store that no element of the document names, once a
  // document has been read into the map (the picture layer registers it).
  std::function<void(TMindMap&)> purgeUnusedPictures;
  // Shows an error that was not raised to the caller (the application's error report).
  std::function<void(const std::exception&)> reportError;
};

TMindMapServices& MapServices();

}  // namespace mv
