// Fuzzes the native reader through the way every document reaches it: the bytes are decoded as
// the storage decodes a plain XML document, then TMindMap::LoadFromText runs the whole loading
// frame (XML parse, topics, parent links, cross links, groups, styles, the document's own style
// sheet, wrap widths, selection); the map is checked and written back. Built a second time as the
// legacy reader's target, whose corpus holds legacy diagrams ("orbwrightdiagrams"), which reach
// their reader through the same path.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "text/core/text_files.h"
#include "fuzz/map_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mv::InitializeEngine();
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
