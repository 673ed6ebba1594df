#include "engine/document_loading.h"

#include <exception>
#include <utility>

#include "base/cancel_token.h"
#include "base/exceptions.h"
#include "engine/engine_setup.h"
#include "formats/native/filer_factory.h"
#include "xml/xml_text.h"

namespace mv {

TLoadedDocument::TLoadedDocument(TLoadedDocument&& other) noexcept
    : m_status(other.m_status),
      m_error(std::move(other.m_error)),
      m_storage(std::move(other.m_storage)),
      m_map(std::move(other.m_map)),
      m_binding(std::move(other.m_binding)) {
  other.m_status = TLoadStatus::Failed;
}

TLoadedDocument& TLoadedDocument::operator=(TLoadedDocument&& other) noexcept {
  if (this == &other) return *this;
  // The parts held so far go in their order before the new ones come.
  Reset();
  m_status = other.m_status;
  m_error = std::move(other.m_error);
  m_storage = std::move(other.m_storage);
  m_map = std::move(other.m_map);
  m_binding = std::move(other.m_binding);
  other.m_status = TLoadStatus::Failed;
  return *this;
}

void TLoadedDocument::Reset() noexcept {
  m_binding.reset();
  m_map.reset();
  m_storage.reset();
  m_status = TLoadStatus::Failed;
  m_error.clear();
}

TLoadedDocument TLoadedDocument::Failure(std::string message) {
  TLoadedDocument result;
  result.m_status = TLoadStatus::Failed;
  result.m_error = std::move(message);
  return result;
}

TLoadedDocument TLoadedDocument::Cancellation() {
  TLoadedDocument result;
  result.m_status = TLoadStatus::Cancelled;
  result.m_error = std::string(kLoadCancelledMessage);
  return result;
}

TOpenDocument::TOpenDocument() : m_map(std::make_unique<TMindMap>()), m_search(std::make_unique<TMapSearch>(*m_map)) {}

TOpenDocument::TOpenDocument(TLoadedDocument&& loaded) {
  if (loaded.Loaded() && loaded.m_map) {
    m_storage = std::move(loaded.m_storage);
    m_map = std::move(loaded.m_map);
    m_binding = std::move(loaded.m_binding);
  }
  loaded.Reset();
  if (!m_map) m_map = std::make_unique<TMindMap>();
  m_search = std::make_unique<TMapSearch>(*m_map);
}

TOpenDocument::~TOpenDocument() {
  m_search.reset();
  m_binding.reset();
  m_map.reset();
  m_storage.reset();
}

namespace {

thread_local TAbandonedDocumentScope::TKeep t_keepAbandoned;

}  // namespace

TAbandonedDocumentScope::TAbandonedDocumentScope(TKeep keep) : m_previous(std::move(t_keepAbandoned)) {
  t_keepAbandoned = std::move(keep);
}

TAbandonedDocumentScope::~TAbandonedDocumentScope() { t_keepAbandoned = std::move(m_previous); }

TLoadedDocument LoadMindMapFile(const std::filesystem::path& path, const std::atomic<bool>* cancel,
                                const std::function<void(TLoadPhase)>& progress, const TLoadOptions& options) {
  auto cancelled = [cancel] { return cancel != nullptr && cancel->load(std::memory_order_relaxed); };
  auto enter = [&progress](TLoadPhase phase) {
    if (progress) progress(phase);
  };
  if (cancelled()) return TLoadedDocument::Cancellation();
  InitializeEngine();
  // The measuring and layout loops look at the flag too, every few hundred topics.
  const TCancelScope cancelScope{TCancelToken(cancel)};
  TLoadedDocument result;
  try {
    enter(TLoadPhase::Reading);
    result.m_storage = std::make_unique<TViewerMindMapStorage>(nullptr, path);
    result.m_map = std::make_unique<TMindMap>();
    // The map is tied to the storage's pictures before it is read, so that icons, pictures and a
    // background pattern of the document's own are found.
    result.m_binding = std::make_unique<TMapImageStoreBinding>(*result.m_map, result.m_storage->Images());
    if (options.xmlAsNative && SameText(path.extension().string(), ".xml"))
      result.m_storage->LoadAsNativeXml();
    else
      result.m_storage->Load();
    if (cancelled()) return TLoadedDocument::Cancellation();

    enter(TLoadPhase::Loading);
    result.m_map->LoadFromText(result.m_storage->GetContent(), path.string(), /*raiseErrors=*/true, ffNative);
    if (cancelled()) return TLoadedDocument::Cancellation();

    // Loading measures and lays out inside its update bracket; the update step takes whatever the
    // listeners told when the bracket closed left to do (usually nothing).
    enter(TLoadPhase::Layout);
    result.m_map->UpdateLayout();
    if (cancelled()) return TLoadedDocument::Cancellation();
  } catch (const ELoadCancelled&) {
    // Whatever was built goes with `result`, binding first, unless someone keeps it to drop later.
    if (t_keepAbandoned) t_keepAbandoned(std::make_unique<TLoadedDocument>(std::move(result)));
    return TLoadedDocument::Cancellation();
  } catch (const EAbort&) {
    return TLoadedDocument::Failure(std::string(kNotAMindMapMessage));
  } catch (const std::exception& e) {
    return TLoadedDocument::Failure(e.what());
  }
  result.m_status = TLoadStatus::Loaded;
  return result;
}

}  // namespace mv
