// Fuzzes the native reader through the way every document reaches it: the bytes are decoded as
// the storage decodes a plain XML document, then TMindMap::LoadFromText runs the whole loading
// frame (XML parse, topics, parent links, cross links, groups, styles, the document's own style
// sheet, selection); the map is checked and written back. Built a second time with
// MV_FUZZ_LEGACY, where the legacy diagram reader is registered too and the corpus holds legacy
// diagrams ("orbwrightdiagrams"), which reach it through the same path.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "text/core/text_files.h"
#include "fuzz/map_checks.h"
#ifdef MV_FUZZ_LEGACY
#include "formats/importers/import_registration.h"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    mv::fuzz::InitializeEngine();
#ifdef MV_FUZZ_LEGACY
    mv::RegisterImportFilers(mv::FilerFactory());
#endif
    return true;
  }();
  (void)registered;
  const std::string text = mv::DecodeUtf8Text(std::string_view(reinterpret_cast<const char*>(data), size));
  mv::TMindMap map;
  try {
    map.LoadFromText(text, "", /*raiseErrors=*/true, mv::ffNative);
  } catch (const std::exception&) {
  }
  mv::fuzz::CheckMap(map);
  mv::fuzz::CheckRoundTrip(map);
  return 0;
}
