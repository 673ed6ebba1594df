#pragma once
// The engine's process-wide parts, set up once by every front end before it opens a document:
// the built-in style sheets and colour schemes, the document's services (reading, style sheets by
// key, wrap widths read from documents, dropping pictures a document does not use, and the layers that register later),
// and the readers, importers and writers of every format. After this call the registries are only read.
#include <exception>
#include <functional>

namespace mv {

// What a front end brings to the set-up.
struct TEngineOptions {
  // Shows an error that a step does not raise to its caller (an import's own error before
  // "Unable to import file ..."). Called on whichever thread opens the document. None: not shown.
  std::function<void(const std::exception&)> reportError;
};

// Safe to call any number of times and from several threads; the first call does the work, with
// its options (a front end with options of its own calls it first, before anything opens).
void InitializeEngine(const TEngineOptions& options = {});

}  // namespace mv
