/*
 * Opens a file for the command line through the engine loader and raises on failure: EAbort for a
 * file that is not a mind map, EOWToolsException with the loader's message otherwise.
 */
#include "tools/mapvane/document_opening.h"

#include "base/exceptions.h"

namespace mv::cli {

TLoadedDocument OpenDocument(const std::filesystem::path& path) {
  TLoadOptions options;
  options.xmlAsNative = true;
  TLoadedDocument loaded = LoadMindMapFile(path, nullptr, {}, options);
  if (loaded.Loaded()) return loaded;
  if (loaded.Error() == kNotAMindMapMessage) throw EAbort();
  throw EOWToolsException(loaded.Error());
}

}  // namespace mv::cli
