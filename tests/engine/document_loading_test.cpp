// Opening documents off the window thread: several threads open the same documents at once while
// the main thread opens and lays out too, and every result equals the one opened alone; damaged
// files and cancellation answer without a document.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/document_loading.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "styles/manager/measuring_settings.h"
#include "styles/manager/style_manager.h"
#include "styles/manager/text_measure_context.h"
#include "text/core/markdown_parser.h"
#include "tests/support/scratch_folder.h"
#include "tools/mapgen/map_generator.h"

namespace mv::test {
namespace {

namespace fs = std::filesystem;

// What a laid-out document shows of each topic, in the document's topic order.
struct TTopicShape {
  TFloatPoint position;
  TFloatRect bounds;
  TFloatPoint size;
  TFloatPoint textExtent;
  int paletteIndex = 0;
  TColor fill = 0;
  TColor stroke = 0;
  friend bool operator==(const TTopicShape&, const TTopicShape&) = default;
};

struct TDocumentShape {
  std::string error;
  std::vector<TTopicShape> topics;
  friend bool operator==(const TDocumentShape&, const TDocumentShape&) = default;
};

TDocumentShape ShapeOf(const TLoadedDocument& loaded) {
  TDocumentShape shape;
  if (!loaded.Loaded()) {
    shape.error = loaded.Error().empty() ? "no message" : loaded.Error();
    return shape;
  }
  for (const auto& topic : loaded.Map()->Topics()) {
    const auto& state = topic->LayoutState();
    shape.topics.push_back({topic->GetPosition(), topic->GetBounds(), topic->Size(), state.TextExtent,
                            topic->PaletteIndex, topic->PaletteFillColor, topic->PaletteStrokeColor});
  }
  return shape;
}

class DocumentLoading : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_scratch = new TScratchFolder("mv_document_loading_");
    // The gallery's native XML, under the native extension by which the storage knows it.
    for (const auto& entry : fs::directory_iterator(fs::path(MV_TEST_DATA_DIR) / "gallery")) {
      if (entry.path().extension() != ".xml") continue;
      const fs::path copy = s_scratch->Path() / entry.path().filename().replace_extension(".mvnx");
      fs::copy_file(entry.path(), copy, fs::copy_options::overwrite_existing);
      s_documents.push_back(copy);
    }
    std::sort(s_documents.begin(), s_documents.end());
    s_documents.push_back(fs::path(MV_SOURCE_DIR) / "resources/examples/showcase.mvnx");
    const mapgen::TGeneratedMap generated = mapgen::GenerateMap(5000, 7);
    const fs::path large = s_scratch->Path() / "generated.mvnx";
    mapgen::WriteNativeArchive(large, generated, mapgen::NativeXml(generated));
    s_documents.push_back(large);
    // Opened alone, one after another, on this thread.
    for (const fs::path& path : s_documents) s_alone.push_back(ShapeOf(LoadMindMapFile(path)));
  }
  static void TearDownTestSuite() {
    delete s_scratch;
    s_scratch = nullptr;
  }

  static inline TScratchFolder* s_scratch = nullptr;
  static inline std::vector<fs::path> s_documents;
  static inline std::vector<TDocumentShape> s_alone;
};

TEST_F(DocumentLoading, DocumentsOpenedAloneAreLaidOut) {
  ASSERT_GE(s_documents.size(), 3u);
  for (std::size_t i = 0; i < s_documents.size(); ++i) {
    SCOPED_TRACE(s_documents[i].filename().string());
    EXPECT_EQ(s_alone[i].error, "");
    ASSERT_FALSE(s_alone[i].topics.empty());
    // Measured: every topic has a size.
    for (const TTopicShape& topic : s_alone[i].topics) EXPECT_GT(topic.size.x, 0);
  }
  EXPECT_EQ(s_alone.back().topics.size(), 5000u);
}

TEST_F(DocumentLoading, ThreadsOpeningAtOnceGetWhatOneThreadGets) {
  constexpr int kWorkers = 3;
  // Each worker opens every document, starting at a different one, and keeps the finished
  // documents to hand them over; the main thread opens them meanwhile in reverse order.
  // Everything is measured again, on every thread.
  TTextMeasureContext::Instance().ClearCache();
  std::vector<std::vector<TLoadedDocument>> handed(kWorkers);
  std::vector<std::thread> workers;
  const std::size_t count = s_documents.size();
  for (int w = 0; w < kWorkers; ++w) {
    handed[static_cast<std::size_t>(w)].resize(count);
    workers.emplace_back([&, w] {
      for (std::size_t k = 0; k < count; ++k) {
        const std::size_t i = (k + static_cast<std::size_t>(w) * 3) % count;
        handed[static_cast<std::size_t>(w)][i] = LoadMindMapFile(s_documents[i]);
      }
    });
  }
  std::vector<TDocumentShape> mainThread(count);
  for (std::size_t k = count; k-- > 0;) mainThread[k] = ShapeOf(LoadMindMapFile(s_documents[k]));
  for (std::thread& worker : workers) worker.join();

  for (std::size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(s_documents[i].filename().string());
    EXPECT_TRUE(mainThread[i] == s_alone[i]);
    for (int w = 0; w < kWorkers; ++w) {
      const TLoadedDocument& document = handed[static_cast<std::size_t>(w)][i];
      ASSERT_TRUE(document.Loaded()) << document.Error();
      EXPECT_EQ(document.Map()->Topics().size(), s_alone[i].topics.size());
      EXPECT_TRUE(ShapeOf(document) == s_alone[i]) << "worker " << w;
      // The handed-over document is tied to the storage's pictures.
      EXPECT_EQ(document.Binding()->Map(), document.Map());
    }
  }
}

TEST_F(DocumentLoading, BadFilesAnswerWithTheirMessage) {
  struct TCase {
    const char* name;
    std::string bytes;
    const char* message;  // the whole message, or null for one that names the file
  };
  const TCase cases[] = {
      {"not_a_map.mvnx", "<?xml version=\"1.0\"?><html><body/></html>", "The file is not a mind map."},
      {"damaged.mvnx", "PK\x03\x04 this archive ends here", nullptr},
      {"truncated.mvnx", "<?xml version=\"1.0\"?><mapvane-mindmaps><mindmap><topic", nullptr},
      {"unknown.xml", "<?xml version=\"1.0\"?><mapvane-mindmaps/>", "Cannot open unsupported file type"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = s_scratch->Write(c.name, c.bytes);
    const TLoadedDocument loaded = LoadMindMapFile(path);
    EXPECT_EQ(loaded.Status(), TLoadStatus::Failed);
    EXPECT_EQ(loaded.Map(), nullptr);
    EXPECT_EQ(loaded.Storage(), nullptr);
    if (c.message != nullptr) {
      EXPECT_EQ(loaded.Error(), c.message);
    } else {
      EXPECT_FALSE(loaded.Error().empty());
    }
  }
  const TLoadedDocument missing = LoadMindMapFile(s_scratch->Path() / "missing.mvnx");
  EXPECT_EQ(missing.Status(), TLoadStatus::Failed);
  EXPECT_FALSE(missing.Error().empty());
}

TEST_F(DocumentLoading, ProgressNamesEachStepInOrder) {
  std::vector<TLoadPhase> phases;
  const TLoadedDocument loaded =
      LoadMindMapFile(s_documents.front(), nullptr, [&](TLoadPhase phase) { phases.push_back(phase); });
  ASSERT_TRUE(loaded.Loaded()) << loaded.Error();
  EXPECT_EQ(phases, (std::vector<TLoadPhase>{TLoadPhase::Reading, TLoadPhase::Loading, TLoadPhase::Layout}));
}

TEST_F(DocumentLoading, CancellingBetweenStepsGivesNoDocument) {
  const fs::path& large = s_documents.back();
  // Set before the start, and set while each step runs: the step ends and nothing more is done.
  for (int stopIn = -1; stopIn <= 2; ++stopIn) {
    SCOPED_TRACE(stopIn);
    std::atomic<bool> cancel{stopIn < 0};
    std::vector<TLoadPhase> phases;
    const TLoadedDocument loaded = LoadMindMapFile(large, &cancel, [&](TLoadPhase phase) {
      phases.push_back(phase);
      if (static_cast<int>(phase) == stopIn) cancel = true;
    });
    EXPECT_EQ(loaded.Status(), TLoadStatus::Cancelled);
    EXPECT_EQ(loaded.Error(), "cancelled");
    EXPECT_EQ(loaded.Map(), nullptr);
    EXPECT_EQ(loaded.Storage(), nullptr);
    EXPECT_EQ(loaded.Binding(), nullptr);
    EXPECT_EQ(phases.size(), static_cast<std::size_t>(stopIn + 1));
  }
}

// Opens the file on a thread of its own (with a cold measuring context) and answers the result with
// the number of texts pango laid out there.
std::pair<TLoadStatus, std::uint64_t> OpenOnFreshThread(const fs::path& path, const std::atomic<bool>* cancel,
                                                        const std::function<void(TLoadPhase)>& progress) {
  std::pair<TLoadStatus, std::uint64_t> answer;
  std::thread([&] {
    answer.first = LoadMindMapFile(path, cancel, progress).Status();
    answer.second = TTextMeasureContext::Instance().LayoutCount();
  }).join();
  return answer;
}

TEST_F(DocumentLoading, CancellingWhileTopicsAreMeasuredStopsInsideTheLoop) {
  const fs::path& large = s_documents.back();  // 5,000 topics
  const auto whole = OpenOnFreshThread(large, nullptr, {});
  ASSERT_EQ(whole.first, TLoadStatus::Loaded);
  ASSERT_GT(whole.second, 4000u);
  // Set as reading starts: the reader finishes (it is not checked), and measuring, which runs
  // inside loading, stops at its first check.
  std::atomic<bool> cancel{false};
  const auto stopped = OpenOnFreshThread(large, &cancel, [&](TLoadPhase phase) {
    if (phase == TLoadPhase::Loading) cancel = true;
  });
  EXPECT_EQ(stopped.first, TLoadStatus::Cancelled);
  EXPECT_LT(stopped.second, whole.second / 10);
}

TEST_F(DocumentLoading, AThreadMeasuresWithTheSettingsItWasHanded) {
  const fs::path& large = s_documents.back();
  TMeasuringSettings settings = TMeasuringSettings::Capture();
  EXPECT_EQ(settings.markdownFiltering, TMarkDownProperties::Instance().MarkDownFilteringEnabled());
  EXPECT_EQ(settings.roles[1].fontSize, StyleManager().CentralThemeData().FontSize());
  // Larger fonts for every topic role, and markdown shown as written.
  for (std::size_t role = 1; role <= 3; ++role) settings.roles[role].fontSize *= 2;
  settings.markdownFiltering = !settings.markdownFiltering;
  const double windowSize = StyleManager().MainBranchData().FontSize();
  TDocumentShape shape;
  bool filteringThere = false;
  double sizeThere = 0;
  std::thread([&] {
    const TMeasuringSettingsScope scope(settings);
    shape = ShapeOf(LoadMindMapFile(large));
    filteringThere = TMarkDownProperties::Instance().MarkDownFilteringEnabled();
    sizeThere = StyleManager().MainBranchData().FontSize();
  }).join();
  EXPECT_EQ(sizeThere, 2 * windowSize);
  EXPECT_EQ(filteringThere, settings.markdownFiltering);
  // This thread's settings did not change.
  EXPECT_EQ(StyleManager().MainBranchData().FontSize(), windowSize);
  EXPECT_NE(TMarkDownProperties::Instance().MarkDownFilteringEnabled(), settings.markdownFiltering);
  ASSERT_EQ(shape.topics.size(), s_alone.back().topics.size());
  int larger = 0;
  for (std::size_t i = 0; i < shape.topics.size(); ++i)
    larger += shape.topics[i].textExtent.y > s_alone.back().topics[i].textExtent.y ? 1 : 0;
  EXPECT_EQ(larger, static_cast<int>(shape.topics.size()));
}

TEST_F(DocumentLoading, MovingAResultKeepsItsPartsTogether) {
  TLoadedDocument first = LoadMindMapFile(s_documents.front());
  ASSERT_TRUE(first.Loaded());
  TMindMap* map = first.Map();
  TLoadedDocument second = std::move(first);
  EXPECT_EQ(second.Map(), map);
  EXPECT_EQ(&second.Binding()->Store(), &second.Storage()->GetImageStore());
  EXPECT_EQ(first.Map(), nullptr);  // NOLINT(bugprone-use-after-move): moved-from state is defined
  // Assigning over a loaded result drops its parts (binding first) before taking the new ones.
  second = LoadMindMapFile(s_documents.back());
  ASSERT_TRUE(second.Loaded());
  EXPECT_EQ(second.Map()->Topics().size(), 5000u);
}

TEST_F(DocumentLoading, AnOpenDocumentOwnsTheMapItsStoragePicturesAndSearch) {
  const fs::path showcase = s_documents[s_documents.size() - 2];
  TLoadedDocument loaded = LoadMindMapFile(showcase);
  ASSERT_TRUE(loaded.Loaded()) << loaded.Error();
  TMindMap* map = loaded.Map();
  TViewerMindMapStorage* storage = loaded.Storage();
  const TOpenDocument open(std::move(loaded));
  // The parts moved over whole; the result is empty.
  EXPECT_EQ(&open.Map(), map);
  EXPECT_EQ(open.Storage(), storage);
  EXPECT_EQ(loaded.Map(), nullptr);  // NOLINT(bugprone-use-after-move): moved-from state is defined
  EXPECT_EQ(loaded.Binding(), nullptr);
  // The map reaches its pictures and its search through what it holds, no table.
  EXPECT_EQ(&open.Pictures(), &storage->GetImageStore());
  EXPECT_EQ(&DocumentImageStore(map), &storage->GetImageStore());
  EXPECT_EQ(map->Companion(TCompanionSlot::Search), &open.Search());
  open.Search().SetCriteria([] {
    TMindMapSearchData d;
    d.Criteria = scText;
    d.Text = "a";
    return d;
  }());
  EXPECT_FALSE(open.Search().Matches().empty());
  for (const TSearchMatch& match : open.Search().Matches()) EXPECT_EQ(match.element->Map(), map);
}

TEST_F(DocumentLoading, AnOpenDocumentWithoutAFileIsEmpty) {
  const TOpenDocument empty;
  EXPECT_FALSE(empty.Map().Loaded());
  EXPECT_EQ(empty.Storage(), nullptr);
  EXPECT_EQ(&empty.Pictures(), &EmptyImageStore());
  EXPECT_EQ(empty.Map().Companion(TCompanionSlot::Search), &empty.Search());
  // A result that did not load gives the same.
  TLoadedDocument failure = TLoadedDocument::Failure("no");
  const TOpenDocument failed(std::move(failure));
  EXPECT_FALSE(failed.Map().Loaded());
  EXPECT_EQ(failed.Storage(), nullptr);
  EXPECT_EQ(&failed.Pictures(), &EmptyImageStore());
}

}  // namespace
}  // namespace mv::test
