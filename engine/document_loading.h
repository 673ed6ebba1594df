#pragma once
// Opening a document file to a ready document, on whichever thread calls it: the desktop program's
// worker thread opens the next file while the window shows the current one, then hands the result
// to the window thread. The caller's thread measures with its own text-measuring context
// (TTextMeasureContext::Instance), so the window thread may measure and lay out meanwhile.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "formats/storage/mind_map_storage.h"
#include "model/mind_map.h"
#include "images/image_store.h"
#include "search/map_search.h"

namespace mv {

// The steps of opening, in order; the progress callback hears each one as it starts.
enum class TLoadPhase : std::uint8_t {
  Reading,  // the storage reads the file: archive, pictures, or an import turned into native XML
  Loading,  // the native reader fills the document (topics, style sheet, wrap widths)
  Layout,   // the document's update step: every topic measured and the map laid out
};

enum class TLoadStatus : std::uint8_t {
  Loaded,
  Failed,     // Error() says why
  Cancelled,  // the cancel flag was seen between two steps
};

// A finished document with the storage that holds its pictures and the binding that ties the two,
// or what went wrong: what a worker hands to the window thread. The parts move together and are
// never taken apart: the window makes a TOpenDocument of them. The binding goes first, then the
// document, then the storage (the binding refers to both).
// How a file is read beyond its extension.
struct TLoadOptions {
  // A ".xml" file is read as native XML (the command line's documents kept as plain XML; the
  // viewer refuses the extension).
  bool xmlAsNative = false;
};

class TLoadedDocument {
 public:
  TLoadedDocument() = default;
  ~TLoadedDocument() { Reset(); }
  TLoadedDocument(TLoadedDocument&& other) noexcept;
  TLoadedDocument& operator=(TLoadedDocument&& other) noexcept;
  TLoadedDocument(const TLoadedDocument&) = delete;
  TLoadedDocument& operator=(const TLoadedDocument&) = delete;

  static TLoadedDocument Failure(std::string message);
  static TLoadedDocument Cancellation();

  TLoadStatus Status() const noexcept { return m_status; }
  bool Loaded() const noexcept { return m_status == TLoadStatus::Loaded; }
  // The message to show for Failed: the reader's or storage's error text, or "The file is not a
  // mind map." when the file is no document this program reads; "cancelled" for Cancelled.
  const std::string& Error() const noexcept { return m_error; }

  // Present only when Loaded.
  TMindMap* Map() const noexcept { return m_map.get(); }
  TViewerMindMapStorage* Storage() const noexcept { return m_storage.get(); }
  TMapImageStoreBinding* Binding() const noexcept { return m_binding.get(); }

  // Drops the parts in their order and forgets the status (an empty Failed result).
  void Reset() noexcept;

 private:
  friend class TOpenDocument;
  friend TLoadedDocument LoadMindMapFile(const std::filesystem::path&, const std::atomic<bool>*,
                                         const std::function<void(TLoadPhase)>&, const TLoadOptions&);

  TLoadStatus m_status = TLoadStatus::Failed;
  std::string m_error;
  // Destroyed in reverse order by Reset: binding, map, storage.
  std::unique_ptr<TViewerMindMapStorage> m_storage;
  std::unique_ptr<TMindMap> m_map;
  std::unique_ptr<TMapImageStoreBinding> m_binding;
};

// An open document and everything that belongs to it: the map, the storage its file was read from
// (none for an empty document), the binding of the map to the storage's pictures, and the
// document's search. One object owns them, so they come and go together; whoever shows the
// document (views, panels, the search bar) gets it and its search from here and lets go of them
// before this object is destroyed. They go in their order: the search, the binding, the map, the
// storage. Made and used on one thread (the window's).
//
// The viewer's paint and hit indexes, which belong to the layer above, stay in the viewer: they
// are dropped when the viewer lets go of the document, before the document goes.
class TOpenDocument {
 public:
  // An empty document: no file, no pictures of its own (the empty picture store), not loaded.
  TOpenDocument();
  // Takes over the parts of a loaded result (which is empty afterwards). A result that did not
  // load gives an empty document.
  explicit TOpenDocument(TLoadedDocument&& loaded);
  ~TOpenDocument();
  TOpenDocument(const TOpenDocument&) = delete;
  TOpenDocument& operator=(const TOpenDocument&) = delete;

  TMindMap& Map() const noexcept { return *m_map; }
  // The storage of the file; null for an empty document.
  TViewerMindMapStorage* Storage() const noexcept { return m_storage.get(); }
  // The pictures of the document (the empty store when it has none).
  TCustomImageStore& Pictures() const noexcept { return DocumentImageStore(m_map.get()); }
  TMapSearch& Search() const noexcept { return *m_search; }

 private:
  // Destroyed in reverse order: search, binding, map, storage.
  std::unique_ptr<TViewerMindMapStorage> m_storage;
  std::unique_ptr<TMindMap> m_map;
  std::unique_ptr<TMapImageStoreBinding> m_binding;
  std::unique_ptr<TMapSearch> m_search;
};

// The message for a file that is no document this program reads.
inline constexpr std::string_view kNotAMindMapMessage = "The file is not a mind map.";
// The message of a cancelled opening.
inline constexpr std::string_view kLoadCancelledMessage = "cancelled";

// Opens the file into a fresh document as the window does (storage by extension, pictures bound
// before reading, the native reader) and runs the document's update step, so that it arrives
// measured and laid out. `cancel` (may be null) is read before each step and after the last one,
// and every few hundred topics while topics are measured and the map laid out; once set, the work
// done so far is dropped and the answer is Cancelled. `progress` (may be empty)
// hears each step as it starts, on the calling thread. Never throws for a bad file: errors come back
// as Failed with their message. Sets the engine up (InitializeEngine) if no one has yet.
// The storage belongs to no provider: providers keep an unguarded list of their storages.
TLoadedDocument LoadMindMapFile(const std::filesystem::path& path, const std::atomic<bool>* cancel = nullptr,
                                const std::function<void(TLoadPhase)>& progress = {},
                                const TLoadOptions& options = {});

// Dropping the half-built document of a cancelled opening takes a while for a large one (a tenth of
// a second for 100,000 topics). While this scope lives, a cancelled LoadMindMapFile on the calling
// thread hands those parts to `keep` instead of dropping them before it returns, so that the next
// opening can start at once; whoever keeps them drops them later on that same thread.
class TAbandonedDocumentScope {
 public:
  using TKeep = std::function<void(std::unique_ptr<TLoadedDocument>)>;
  explicit TAbandonedDocumentScope(TKeep keep);
  ~TAbandonedDocumentScope();
  TAbandonedDocumentScope(const TAbandonedDocumentScope&) = delete;
  TAbandonedDocumentScope& operator=(const TAbandonedDocumentScope&) = delete;

 private:
  TKeep m_previous;
};

}  // namespace mv
