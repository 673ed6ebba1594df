#include "app/document_loader.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/engine_setup.h"
#include "images/surface_cache.h"
#include "styles/manager/measuring_settings.h"
#include "styles/manager/style_manager.h"

namespace mv {

// What the worker leaves for a loader: the newest request's latest phase and its result. Guarded
// by `mutex`; the worker writes only while `wakeFd` is open and `job` is still its request.
struct TLoaderLink {
  std::mutex mutex;
  int wakeFd = -1;        // -1 once the loader is gone
  std::uint64_t job = 0;  // the request the loader waits for, 0 for none
  std::optional<TLoadPhase> phase;
  std::unique_ptr<TLoadedDocument> result;
};

// One request.
struct TLoadJob {
  std::uint64_t id = 0;
  std::filesystem::path path;
  TMeasuringSettings settings;
  std::atomic<bool> cancel{false};
  std::shared_ptr<TLoaderLink> link;
};

namespace {

// Hands news to the request's loader unless it is gone or waits for a newer request; `store`
// moves the news into the link. Answers whether it was handed over.
template <typename F>
bool Deliver(const TLoadJob& job, F&& store) {
  TLoaderLink& link = *job.link;
  const std::lock_guard lock(link.mutex);
  if (link.wakeFd < 0 || link.job != job.id) return false;
  store(link);
  const std::uint64_t one = 1;
  // A full counter only means the loader has not read yet; it still wakes.
  [[maybe_unused]] const ssize_t written = write(link.wakeFd, &one, sizeof one);
  return true;
}

void RunJob(TLoadJob& job) {
  if (job.cancel.load()) return;  // a newer request came before this one started
  auto document = std::make_unique<TLoadedDocument>();
  try {
    const TMeasuringSettingsScope settings(job.settings);
    *document = LoadMindMapFile(job.path, &job.cancel, [&job](TLoadPhase phase) {
      Deliver(job, [phase](TLoaderLink& link) { link.phase = phase; });
    });
  } catch (const std::exception& e) {
    *document = TLoadedDocument::Failure(e.what());
  }
  // A cancelled document is dropped here, on the thread that built it.
  if (document->Status() == TLoadStatus::Cancelled || job.cancel.load()) return;
  Deliver(job, [&document](TLoaderLink& link) { link.result = std::move(document); });
}

// The one worker thread. Made on first use, after the process-wide state it uses (so that it is
// destroyed before that state at exit); its destructor cancels what runs and waits for the
// worker, which is then idle or unwinding a cancelled opening.
class TLoadWorker {
 public:
  static TLoadWorker& Instance() {
    static const bool prepared = [] {
      InitializeEngine();
      (void)ProcessStyleManager();
      (void)TMarkDownProperties::Instance();
      (void)ResourcePictures();
      return true;
    }();
    (void)prepared;
    static TLoadWorker worker;
    return worker;
  }

  ~TLoadWorker() {
    {
      const std::lock_guard lock(m_mutex);
      m_stop = true;
      if (m_pending) m_pending->cancel = true;
      if (m_running) m_running->cancel = true;
    }
    m_wake.notify_all();
    m_thread.join();
  }
  TLoadWorker(const TLoadWorker&) = delete;
  TLoadWorker& operator=(const TLoadWorker&) = delete;

  // The newest request wins: the one running is cancelled, one still waiting is dropped.
  void Submit(std::shared_ptr<TLoadJob> job) {
    {
      const std::lock_guard lock(m_mutex);
      if (m_pending) m_pending->cancel = true;
      if (m_running) m_running->cancel = true;
      m_pending = std::move(job);
    }
    m_wake.notify_one();
  }

 private:
  TLoadWorker() : m_thread([this] { Run(); }) {}

  void Run() {
    // Half-built documents of cancelled openings wait here until no request waits: the next file
    // is read first, and they are dropped once it is handed over.
    std::vector<std::unique_ptr<TLoadedDocument>> abandoned;
    const TAbandonedDocumentScope keep(
        [&abandoned](std::unique_ptr<TLoadedDocument> document) { abandoned.push_back(std::move(document)); });
    std::unique_lock lock(m_mutex);
    for (;;) {
      if (!m_pending && !abandoned.empty()) {
        lock.unlock();
        abandoned.clear();
        lock.lock();
        continue;
      }
      m_wake.wait(lock, [this] { return m_stop || m_pending; });
      if (m_stop) return;
      m_running = std::move(m_pending);
      std::shared_ptr<TLoadJob> job = m_running;
      lock.unlock();
      RunJob(*job);
      job.reset();
      lock.lock();
      m_running.reset();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::shared_ptr<TLoadJob> m_pending;
  std::shared_ptr<TLoadJob> m_running;
  bool m_stop = false;
  std::thread m_thread;  // last: starts once the rest is made
};

std::atomic<std::uint64_t> g_nextJob{1};

}  // namespace

TDocumentLoader::TDocumentLoader(QObject* parent) : QObject(parent), m_link(std::make_shared<TLoaderLink>()) {
  m_link->wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (m_link->wakeFd < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
  m_notifier = new QSocketNotifier(m_link->wakeFd, QSocketNotifier::Read, this);
  connect(m_notifier, &QSocketNotifier::activated, this, [this] { Collect(); });
}

TDocumentLoader::~TDocumentLoader() {
  Cancel();
  delete m_notifier;
  int fd = -1;
  {
    const std::lock_guard lock(m_link->mutex);
    fd = std::exchange(m_link->wakeFd, -1);
  }
  close(fd);
}

void TDocumentLoader::Open(const std::filesystem::path& path, TPhaseHandler phase, TFinishedHandler finished) {
  Cancel();
  auto job = std::make_shared<TLoadJob>();
  job->id = g_nextJob.fetch_add(1);
  job->path = path;
  job->settings = TMeasuringSettings::Capture();
  job->link = m_link;
  {
    const std::lock_guard lock(m_link->mutex);
    m_link->job = job->id;
  }
  m_current = job->id;
  m_job = job;
  m_onPhase = std::move(phase);
  m_onFinished = std::move(finished);
  TLoadWorker::Instance().Submit(std::move(job));
}

void TDocumentLoader::Cancel() {
  if (m_current == 0) return;
  m_job->cancel = true;
  m_job.reset();
  m_current = 0;
  std::unique_ptr<TLoadedDocument> unclaimed;
  {
    const std::lock_guard lock(m_link->mutex);
    m_link->job = 0;
    m_link->phase.reset();
    unclaimed = std::move(m_link->result);
  }
  // A result that arrived but was not collected yet goes here, outside the lock.
}

void TDocumentLoader::Collect() {
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t read = ::read(m_link->wakeFd, &count, sizeof count);
  std::optional<TLoadPhase> phase;
  std::unique_ptr<TLoadedDocument> result;
  {
    const std::lock_guard lock(m_link->mutex);
    if (m_current == 0 || m_link->job != m_current) return;
    phase = std::exchange(m_link->phase, std::nullopt);
    result = std::move(m_link->result);
  }
  const std::uint64_t request = m_current;
  if (phase && m_onPhase) {
    const TPhaseHandler handler = m_onPhase;
    handler(*phase);
  }
  if (!result || m_current != request) return;
  // The request is over before its handler runs, which may ask for the next one.
  m_current = 0;
  m_job.reset();
  const TFinishedHandler finished = std::exchange(m_onFinished, nullptr);
  m_onPhase = nullptr;
  if (finished) finished(std::move(*result));
}

}  // namespace mv
