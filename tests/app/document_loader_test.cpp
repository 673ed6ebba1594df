// Opening documents on the loader's worker thread: the newest request wins, a large opening
// cancelled half-way gives way to a small one at once, and work a window abandoned ends on the
// worker without reaching the window. The CI runs these under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/document_loader.h"
#include "app/map_widget.h"
#include "app/viewer_main_form.h"
#include "base/settings_store.h"
#include "model/mind_map.h"
#include "tests/support/scratch_folder.h"
#include "tools/mapgen/map_generator.h"
#include "viewer/editor_options.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

fs::path Showcase() { return fs::path(MV_SOURCE_DIR) / "resources/examples/showcase.mvnx"; }
fs::path FreeMind() { return fs::path(MV_TEST_DATA_DIR) / "importers/richcontent.mm"; }

class DocumentLoaderTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_scratch = new test::TScratchFolder("mv_document_loader_");
    const mapgen::TGeneratedMap generated = mapgen::GenerateMap(100000);
    s_large = s_scratch->Path() / "large.mvnx";
    mapgen::WriteNativeArchive(s_large, generated, mapgen::NativeXml(generated));
  }
  static void TearDownTestSuite() {
    delete s_scratch;
    s_scratch = nullptr;
  }

  static inline test::TScratchFolder* s_scratch = nullptr;
  static inline fs::path s_large;
};

// What one request heard.
struct THeard {
  std::vector<TLoadPhase> phases;
  int finished = 0;
  TLoadStatus status = TLoadStatus::Failed;
  std::size_t topics = 0;
};

TDocumentLoader::TPhaseHandler PhasesOf(THeard& heard) {
  return [&heard](TLoadPhase phase) { heard.phases.push_back(phase); };
}
TDocumentLoader::TFinishedHandler ResultOf(THeard& heard) {
  return [&heard](TLoadedDocument&& loaded) {
    ++heard.finished;
    heard.status = loaded.Status();
    heard.topics = loaded.Loaded() ? loaded.Map()->Topics().size() : 0;
  };
}

TEST_F(DocumentLoaderTest, TheNewestRequestWinsAndOnlyItIsHeard) {
  TDocumentLoader loader;
  THeard first, second, third;
  loader.Open(s_large, PhasesOf(first), ResultOf(first));
  loader.Open(FreeMind(), PhasesOf(second), ResultOf(second));
  loader.Open(Showcase(), PhasesOf(third), ResultOf(third));
  EXPECT_TRUE(loader.Busy());
  ASSERT_TRUE(QTest::qWaitFor([&] { return third.finished > 0; }, 60000));
  EXPECT_FALSE(loader.Busy());
  EXPECT_EQ(third.status, TLoadStatus::Loaded);
  EXPECT_GT(third.topics, 1u);
  EXPECT_FALSE(third.phases.empty());
  // A request that was replaced hears nothing, not even later.
  QTest::qWait(50);
  EXPECT_EQ(first.finished + second.finished, 0);
  EXPECT_TRUE(first.phases.empty() || first.phases.back() != TLoadPhase::Layout);

  // A failure comes back with its message; a cancelled request hears nothing.
  THeard missing, cancelled;
  loader.Open(s_scratch->Path() / "missing.mvnx", PhasesOf(missing), ResultOf(missing));
  ASSERT_TRUE(QTest::qWaitFor([&] { return missing.finished > 0; }, 30000));
  EXPECT_EQ(missing.status, TLoadStatus::Failed);
  loader.Open(Showcase(), PhasesOf(cancelled), ResultOf(cancelled));
  loader.Cancel();
  EXPECT_FALSE(loader.Busy());
  QTest::qWait(200);
  EXPECT_EQ(cancelled.finished, 0);
}

TEST_F(DocumentLoaderTest, ALargeOpeningCancelledHalfWayGivesWayToASmallOneAtOnce) {
  EditorOptions().Reset();
  TMemorySettingsStore settings;
  auto window = std::make_unique<TViewerMainForm>(settings);
  const QString large = QString::fromStdString(s_large.string());
  const QString small = QString::fromStdString(Showcase().string());
  QElapsedTimer clock;
  clock.start();
  window->OpenFile(large);
  // Reading the XML and measuring every topic both run while the phase is "Loading".
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->OpeningText().contains(QStringLiteral("Loading")); }, 60000));
  const qint64 cancelledAt = clock.elapsed();
  window->OpenFile(small);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->Opening(); }, 60000));
  const qint64 shownAt = clock.elapsed();
  EXPECT_EQ(window->OpenPath(), small);
  ASSERT_TRUE(window->Viewer().HasDocument());
  TMindMap* shown = &window->Viewer().Viewer().Document();
  const std::size_t shownTopics = shown->Topics().size();
  EXPECT_LT(shownTopics, 1000u);
  // Figures, not a check: the small map arrived this long after the large one was given up.
  std::printf("[ figures ] large opening given up %lld ms after it was asked for; small map shown %lld ms later\n",
              static_cast<long long>(cancelledAt), static_cast<long long>(shownAt - cancelledAt));
  // Nothing of the large map reaches the window afterwards.
  QTest::qWait(300);
  EXPECT_EQ(window->OpenPath(), small);
  EXPECT_EQ(&window->Viewer().Viewer().Document(), shown);
  EXPECT_EQ(shown->Topics().size(), shownTopics);

  // Closing the window while the large map is read: the window waits for nothing, and the worker
  // drops the map on its own; the next window's request is served next.
  window->OpenFile(large);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->OpeningText().contains(QStringLiteral("Loading")); }, 60000));
  window.reset();
  window = std::make_unique<TViewerMainForm>(settings);
  window->OpenFile(small);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->Opening(); }, 60000));
  EXPECT_EQ(window->OpenPath(), small);
  window.reset();
  EditorOptions().Reset();
}

}  // namespace
}  // namespace mv
