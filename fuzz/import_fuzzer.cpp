// Fuzzes one importer of foreign outlines the way the storage runs it: the bytes are decoded as
// the storage decodes an import file, read into a map that has the import style sheet, checked,
// written as native XML and read back. Built once per format (MV_FUZZ_FORMAT).
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "formats/storage/import_text.h"
#include "fuzz/map_checks.h"

#ifndef MV_FUZZ_FORMAT
#error "MV_FUZZ_FORMAT names the import format (ffOpml, ffFreeMind, ffText, ffTaskPaper or ffMarkdown)"
#endif

namespace {

constexpr int kFormat = mv::MV_FUZZ_FORMAT;

mv::TImportTextFormat TextFormat() {
  switch (kFormat) {
    case mv::ffOpml:
      return mv::TImportTextFormat::Opml;
    case mv::ffFreeMind:
      return mv::TImportTextFormat::FreeMind;
    default:
      return mv::TImportTextFormat::PlainText;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mv::InitializeEngine();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  mv::TImportText text;
  try {
    text = mv::DecodeImportFile(bytes, TextFormat());
  } catch (const mv::EUnsupportedTextEncoding&) {
    return 0;
  }
  mv::fuzz::CheckUtf8(text.text);
  mv::TMindMap map;
  map.SetStyleSheetByKey("system.natural-material-colors");
  try {
    map.LoadFromText(text.text, "", /*raiseErrors=*/true, kFormat);
  } catch (const std::exception&) {
  }
  mv::fuzz::CheckMap(map);
  mv::fuzz::CheckRoundTrip(map);
  return 0;
}
