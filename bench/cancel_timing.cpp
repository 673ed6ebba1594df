// How quickly an abandoned opening of a generated 100,000-topic map stops: the map is opened on a
// worker thread and cancelled a given time after its Loading phase began (reading the XML, then
// measuring every topic and the first layout, all inside that phase); the program prints when each
// phase began in a whole opening, and for each delay how long the worker took from the flag to its
// return (the half-built document already dropped) and to a small map opened right after it.
// Usage: cancel_timing [TOPICS]   (100000 by default)
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

#include "engine/document_loading.h"
#include "tools/mapgen/map_generator.h"

namespace {

namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

double Ms(TClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  const int topics = argc > 1 ? std::atoi(argv[1]) : 100000;
  const fs::path folder = fs::temp_directory_path() / ("mv_cancel_timing_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path large = folder / "large.mvnx";
  const mv::mapgen::TGeneratedMap generated = mv::mapgen::GenerateMap(topics);
  mv::mapgen::WriteNativeArchive(large, generated, mv::mapgen::NativeXml(generated));
  const fs::path small = fs::path(MV_SOURCE_DIR) / "resources/examples/showcase.mvnx";

  // The worker keeps its measuring context between files, as the desktop program's does.
  std::printf("whole opening of %d topics (phase start, ms from the start):\n", topics);
  for (int run = 0; run < 2; ++run) {
    double phaseAt[3] = {};
    double total = 0;
    double dropped = 0;
    std::thread([&] {
      const TClock::time_point start = TClock::now();
      mv::TLoadedDocument loaded = mv::LoadMindMapFile(large, nullptr, [&](mv::TLoadPhase phase) {
        phaseAt[static_cast<int>(phase)] = Ms(TClock::now() - start);
      });
      total = Ms(TClock::now() - start);
      if (!loaded.Loaded()) std::printf("  failed: %s\n", loaded.Error().c_str());
      const TClock::time_point dropStart = TClock::now();
      loaded.Reset();
      dropped = Ms(TClock::now() - dropStart);
    }).join();
    std::printf("  %s: reading %.0f, loading %.0f, layout %.0f, done %.0f; dropping the document %.0f\n",
                run == 0 ? "cold" : "warm", phaseAt[0], phaseAt[1], phaseAt[2], total, dropped);
  }

  std::printf("cancelled N ms after loading began: flag to return, flag to the small map loaded (ms)\n");
  std::printf("  (reading the XML, making the topics, measuring and the first layout all run in loading)\n");
  std::thread worker([&] {
    // As the desktop program's worker does: the half-built document is dropped after the next one.
    std::unique_ptr<mv::TLoadedDocument> abandoned;
    const mv::TAbandonedDocumentScope keep([&](std::unique_ptr<mv::TLoadedDocument> d) { abandoned = std::move(d); });
    for (const int delay : {0, 100, 250, 500, 1000, 1500, 2000, 3000}) {
      std::atomic<bool> cancel{false};
      std::atomic<bool> loadingBegan{false};
      TClock::time_point flagAt{};
      std::thread canceller;
      const mv::TLoadedDocument loaded = mv::LoadMindMapFile(large, &cancel, [&](mv::TLoadPhase phase) {
        if (phase != mv::TLoadPhase::Loading) return;
        loadingBegan = true;
        canceller = std::thread([&, delay] {
          std::this_thread::sleep_for(std::chrono::milliseconds(delay));
          flagAt = TClock::now();
          cancel = true;
        });
      });
      const TClock::time_point returned = TClock::now();
      if (canceller.joinable()) canceller.join();
      const mv::TLoadedDocument next = mv::LoadMindMapFile(small);
      const TClock::time_point smallLoaded = TClock::now();
      abandoned.reset();
      const TClock::time_point droppedAt = TClock::now();
      if (loaded.Status() != mv::TLoadStatus::Cancelled) {
        std::printf("  %5d: finished before the flag (%s)\n", delay, loaded.Loaded() ? "loaded" : "failed");
        continue;
      }
      std::printf("  %5d: %7.1f %7.1f   (then dropping the half-built one %5.1f)%s\n", delay,
                  Ms(returned - flagAt), Ms(smallLoaded - flagAt), Ms(droppedAt - smallLoaded),
                  next.Loaded() ? "" : " (small map failed)");
    }
  });
  worker.join();
  fs::remove_all(folder);
  return 0;
}
