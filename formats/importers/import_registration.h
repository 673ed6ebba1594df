#pragma once
// Makes the importers, the legacy diagram reader and the outline text writer known to a filer
// factory. Called once at start-up, after the native filers.
namespace mv {

class TFilerFactory;

// Readers for ".opml", ".mm", ".txt", ".otl" (as ".txt"), ".taskpaper", ".md" and ".markdown", the
// writer for ".txt"
// and the reader of legacy diagrams. Registering twice changes nothing.
void RegisterImportFilers(TFilerFactory& factory);

}  // namespace mv
