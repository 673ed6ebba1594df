#pragma once
// The engine's process-wide parts, set up once by every front end before it opens a document:
// the built-in style sheets and colour schemes, the document's services (reading, style sheets by
// key, wrap widths read from documents, dropping pictures a document does not use, and the layers that register later), and the readers,
// importers and writers of every format. After this call the registries are only read.
namespace mv {

// Safe to call any number of times and from several threads; the first call does the work.
void InitializeEngine();

}  // namespace mv
