#pragma once
// How the command line opens documents: the engine is set up once (InitializeEngine), then a file
// is read into a map the way the viewer reads it.
#include <filesystem>
#include <memory>

#include "formats/storage/mind_map_storage.h"
#include "render/images/image_store.h"

namespace mv {
class TMindMap;
}  // namespace mv

namespace mv::cli {

// Reads the file into the map through the viewer's storage, which decides by the extension how
// (native archive or XML, OPML, FreeMind, outline text; known kinds without content give an empty
// map; other extensions raise "Cannot open unsupported file type"). A ".xml" file, which the
// viewer does not open, is read as native XML, so that documents kept as plain XML open too. Errors an import reports
// on its way are printed on standard error. Raises on failure, EAbort when the file is not a mind map. The storage
// returned holds the document's pictures (it is not loaded for a file read as plain XML).
std::unique_ptr<TViewerMindMapStorage> OpenDocument(const std::filesystem::path& path, TMindMap& map);

// An opened document whose map is tied to the storage's pictures.
struct TOpenedDocument {
  std::unique_ptr<TViewerMindMapStorage> storage;
  std::unique_ptr<TMapImageStoreBinding> pictures;
};
// As OpenDocument, for the commands that draw: the map is tied to the storage's pictures before it
// is read and for as long as the result lives, as in the viewer, so that icons, pictures and a
// background pattern of the document's own find their pictures (and pictures no element uses are
// dropped after reading). The result must go before the map.
TOpenedDocument OpenDocumentWithPictures(const std::filesystem::path& path, TMindMap& map);

}  // namespace mv::cli
