#pragma once
// Opening documents off the window thread. One worker thread for the whole program, made on first
// use, reads and lays out one file at a time and keeps its text-measuring context (and the caches
// in it) from one file to the next. The newest request wins: asking for a file cancels the one
// being read, which stops within a few hundred topics, and drops any that has not started yet.
//
// The worker touches no Qt object: it leaves results and progress with the loader's shared state
// (under a mutex) and wakes the loader through an eventfd, which a QSocketNotifier watches on the
// loader's thread. A loader that is destroyed hears of nothing more; the work it abandoned ends on
// its own on the worker, which drops the half-built document there.
#include <QObject>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/document_loading.h"

class QSocketNotifier;

namespace mv {

struct TLoaderLink;
struct TLoadJob;

class TDocumentLoader : public QObject {
  Q_OBJECT

 public:
  using TPhaseHandler = std::function<void(TLoadPhase)>;
  using TFinishedHandler = std::function<void(TLoadedDocument&&)>;

  explicit TDocumentLoader(QObject* parent = nullptr);
  ~TDocumentLoader() override;

  // Queues the file and cancels what this loader asked for before. The measuring settings (role
  // fonts, markdown filtering) are copied now, on this thread, and the worker measures with the
  // copy. Both handlers run on this object's thread from its event loop, only for the newest
  // request and never after Cancel or the loader's end; `finished` hears the loaded document, a
  // failure with its message, never a cancellation.
  void Open(const std::filesystem::path& path, TPhaseHandler phase, TFinishedHandler finished);
  // Cancels the current request; its result is dropped.
  void Cancel();
  // A request is queued or being read.
  bool Busy() const { return m_current != 0; }

 private:
  void Collect();

  std::shared_ptr<TLoaderLink> m_link;
  QSocketNotifier* m_notifier = nullptr;
  std::uint64_t m_current = 0;  // the request's number, 0 for none
  std::shared_ptr<TLoadJob> m_job;
  TPhaseHandler m_onPhase;
  TFinishedHandler m_onFinished;
};

}  // namespace mv
