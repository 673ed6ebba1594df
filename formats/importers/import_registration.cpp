/*
 * Registers each importer with the filer factory as a maker function for its file format, along
 * with the plain-text writer and the legacy diagram reader.
 */
#include "formats/importers/import_registration.h"

#include "formats/importers/freemind_importer.h"
#include "formats/importers/legacy_diagram_reader.h"
#include "formats/importers/markdown_importer.h"
#include "formats/importers/opml_importer.h"
#include "formats/importers/plain_text_exporter.h"
#include "formats/importers/plain_text_importer.h"
#include "formats/native/filer_factory.h"

namespace mv {

namespace {

template <typename TReader>
TReaderMaker MakerOf() {
  // Each maker builds a fresh reader for each file; for the XML importers the text is parsed
  // inside that constructor.
  return [](TMindMap& map, std::string_view text) -> std::unique_ptr<TMVMindMapReaderBase> {
    return std::make_unique<TReader>(map, text);
  };
}

}  // namespace

void RegisterImportFilers(TFilerFactory& factory) {
  factory.RegisterReader(MakerOf<TOpmlImporter>(), ffOpml);
  factory.RegisterReader(MakerOf<TFreeMindImporter>(), ffFreeMind);
  factory.RegisterReader(MakerOf<TPlainTextImporter>(), ffText);
  // Outliner files reuse the plain text importer with its default dialect.
  factory.RegisterReader(MakerOf<TPlainTextImporter>(), ffOutliner);
  // TaskPaper needs a dialect argument, which MakerOf cannot pass, so it has its own lambda.
  factory.RegisterReader(
      [](TMindMap& map, std::string_view text) -> std::unique_ptr<TMVMindMapReaderBase> {
        return std::make_unique<TPlainTextImporter>(map, text, TOutlineDialect::TaskPaper);
      },
      ffTaskPaper);
  factory.RegisterReader(MakerOf<TMarkdownImporter>(), ffMarkdown);
  factory.RegisterReader(MakerOf<TMarkdownImporter>(), ffMarkdownAlt);
  factory.RegisterWriter(
      [](TMindMap& map) -> std::unique_ptr<TMVMindMapWriterBase> { return std::make_unique<TPlainTextExporter>(map); },
      ffText);
  factory.SetLegacyReader(MakerOf<TV1MindMapReader>());
}

}  // namespace mv
