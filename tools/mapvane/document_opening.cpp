#include "tools/mapvane/document_opening.h"

#include "formats/native/filer_factory.h"
#include "formats/xml/text_files.h"
#include "model/mind_map.h"
#include "styling/sheets/sheet_application.h"
#include "styling/sheets/style_catalogue.h"

namespace mv::cli {

void InitializeEngine() {
  static const bool initialized = [] {
    RegisterBuiltInStyles(StyleSheetCatalogue());
    RegisterStyleSheetService(StyleSheetCatalogue());
    RegisterNativeFilers();
    return true;
  }();
  (void)initialized;
}

void OpenDocument(const std::filesystem::path& path, TMindMap& map) {
  InitializeEngine();
  // A document that is not an archive is its XML text as a whole, in UTF-8.
  const std::string text = ReadUtf8TextFile(path);
  int format = FormatOfFileName(path.filename().string());
  if (format == kNoFileFormat || format == ffNativeAlt) format = ffNative;
  map.LoadFromText(text, path.string(), /*raiseErrors=*/true, format);
}

}  // namespace mv::cli
