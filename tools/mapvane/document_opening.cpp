#include "tools/mapvane/document_opening.h"

#include <iostream>
#include <string>

#include "base/exceptions.h"
#include "engine/engine_setup.h"
#include "formats/native/filer_factory.h"
#include "formats/storage/mind_map_storage.h"
#include "formats/xml/text_files.h"
#include "formats/xml/xml_text.h"
#include "model/map_services.h"
#include "model/mind_map.h"

namespace mv::cli {

namespace {

TViewerProvider& Provider() {
  static TViewerProvider provider;
  return provider;
}

}  // namespace

namespace {

void Read(const std::filesystem::path& path, TViewerMindMapStorage& storage, TMindMap& map) {
  if (SameText(path.extension().string(), ".xml")) {
    map.LoadFromText(ReadUtf8TextFile(path), path.string(), /*raiseErrors=*/true, ffNative);
    return;
  }
  storage.Load();
  map.LoadFromText(storage.GetContent(), path.string(), /*raiseErrors=*/true, ffNative);
}

}  // namespace

std::unique_ptr<TViewerMindMapStorage> OpenDocument(const std::filesystem::path& path, TMindMap& map) {
  InitializeEngine();
  auto storage = std::make_unique<TViewerMindMapStorage>(&Provider(), path);
  Read(path, *storage, map);
  return storage;
}

TOpenedDocument OpenDocumentWithPictures(const std::filesystem::path& path, TMindMap& map) {
  InitializeEngine();
  TOpenedDocument document;
  document.storage = std::make_unique<TViewerMindMapStorage>(&Provider(), path);
  document.pictures = std::make_unique<TMapImageStoreBinding>(map, document.storage->Images());
  Read(path, *document.storage, map);
  return document;
}

}  // namespace mv::cli
