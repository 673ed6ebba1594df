// Replacing the open document again and again while everything that shows it is bound to it: the
// search bar with an active search, the outline panel with its rows, the keyboard navigator with a
// selection. After each replacement all of them refer to the new document, and nothing refers to
// the old one (the sanitizer build reports any read of a freed document).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "app/form_state_store.h"
#include "app/outline_panel.h"
#include "app/search_bar.h"
#include "app/viewer_main_form.h"
#include "engine/document_loading.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "search/map_search.h"
#include "tests/app/panel_test_support.h"

namespace mv::test {
namespace {

// Small documents of different kinds (imports and a native archive), opened in turn.
QStringList Documents(PanelTestBase& base) {
  return {QStringLiteral(MV_TEST_DATA_DIR "/importers/outline_with_notes.txt"),
          QStringLiteral(MV_TEST_DATA_DIR "/importers/checklist.opml"),
          QStringLiteral(MV_TEST_DATA_DIR "/importers/richcontent.mm"),
          base.PackFixture(QStringLiteral("viewer/nav_structure.xml"))};
}

// Every row of the outline made so far, breadth first.
std::vector<TMindMapNode*> OutlineTopics(const TOutlineModel& model) {
  std::vector<TMindMapNode*> topics;
  std::deque<QModelIndex> queue;
  for (int i = 0; i < model.rowCount(); ++i) queue.push_back(model.index(i, 0));
  while (!queue.empty()) {
    const QModelIndex index = queue.front();
    queue.pop_front();
    topics.push_back(model.TopicAt(index));
    for (int i = 0; i < model.rowCount(index); ++i) queue.push_back(model.index(i, 0, index));
  }
  return topics;
}

// What each part shows refers to the open document, and a key moves the selection in it.
void ExpectBoundTo(TMapWidget& map, TSearchBar& bar, TOutlinePanel& outline, int round) {
  SCOPED_TRACE(round);
  TMindMap& document = map.Document().Map();
  ASSERT_TRUE(document.Loaded());
  EXPECT_EQ(&map.Viewer().Document(), &document);
  EXPECT_EQ(map.Viewer().Search(), &map.Document().Search());

  // The search goes on in the new document: the bar lists what a search of it finds, in order.
  ASSERT_TRUE(document.SearchActive());
  const std::vector<TSearchMatch> expected = FindSearchMatches(document, document.SearchData(), true);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(map.Document().Search().Matches(), expected);
  ASSERT_EQ(bar.MatchCount(), static_cast<int>(expected.size()));
  const QAbstractItemModel* rows = bar.MatchList()->model();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(expected[i].element->Map(), &document);
    if (expected[i].element->ElementKind() != TElementKind::Topic) continue;
    const auto* topic = static_cast<const TMindMapNode*>(expected[i].element);
    EXPECT_EQ(rows->index(static_cast<int>(i), 0).data().toString(),
              OneLineText(QString::fromStdString(topic->PlainText())));
  }

  // The outline shows the new document's topics, one root row per central theme.
  EXPECT_EQ(outline.Model().Document(), &document);
  EXPECT_EQ(outline.Model().rowCount(), static_cast<int>(document.CentralThemes().size()));
  const std::vector<TMindMapNode*> topics = OutlineTopics(outline.Model());
  ASSERT_FALSE(topics.empty());
  for (const TMindMapNode* topic : topics) {
    ASSERT_NE(topic, nullptr);
    EXPECT_EQ(topic->Map(), &document);
  }

  // The selection, if the document came with one, is its own; the keys move it within it.
  if (const TMindMapElement* focused = document.FocusedElement()) {
    EXPECT_EQ(focused->Map(), &document);
  }
  TMindMapNode* theme = document.CentralThemes().front();
  document.RunInUpdate([&] { document.Select(theme); });
  map.Viewer().KeyDown({TViewerKey::Right, 0});
  const TMindMapElement* moved = document.FocusedElement();
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->Map(), &document);
  if (theme->HasChildren() && !theme->Collapsed()) {
    EXPECT_NE(moved, theme);
  }
  // The outline follows the map's selection to the new document's row.
  if (moved->ElementKind() == TElementKind::Topic) {
    const QModelIndex current = outline.Tree().currentIndex();
    ASSERT_TRUE(current.isValid());
    EXPECT_EQ(outline.Model().TopicAt(current), moved);
  }
}

struct DocumentReplacementTest : PanelTestBase {
  void SetUp() override {
    PanelTestBase::SetUp();
    outline = new TOutlinePanel(*map, settings, host.get());
    layout->addWidget(outline, 1);
    Show();
    bar = new TSearchBar(*map, map);
    bar->SetAutoHide(false);
  }
  void StartSearch() {
    bar->StartSearch();
    ASSERT_TRUE(bar->isVisible());
    bar->SearchEdit()->lineEdit()->clear();
    QTest::keyClicks(bar->SearchEdit()->lineEdit(), QStringLiteral("e"));
  }

  TOutlinePanel* outline = nullptr;
  TSearchBar* bar = nullptr;  // a child of the map widget
};

TEST_F(DocumentReplacementTest, TwoHundredReplacementsLeaveEverythingBoundToTheNewDocument) {
  const QStringList documents = Documents(*this);
  ASSERT_TRUE(map->AdoptLoadedDocument(documents[0], LoadMindMapFile(documents[0].toStdString())));
  StartSearch();
  ExpectBoundTo(*map, *bar, *outline, -1);
  for (int round = 0; round < 200; ++round) {
    const QString& path = documents[(round + 1) % documents.size()];
    const TMindMap* before = &map->Document().Map();
    ASSERT_TRUE(map->AdoptLoadedDocument(path, LoadMindMapFile(path.toStdString()))) << path.toStdString();
    EXPECT_NE(&map->Document().Map(), before) << "a new document object";
    EXPECT_EQ(map->FilePath(), path);
    ExpectBoundTo(*map, *bar, *outline, round);
    if (HasFailure()) return;
  }
  // A failed opening and a closing replace the document too: nothing is listed or shown.
  const QString missing = folder.filePath(QStringLiteral("missing.mvnx"));
  EXPECT_FALSE(map->AdoptLoadedDocument(missing, LoadMindMapFile(missing.toStdString())));
  EXPECT_FALSE(map->HasDocument());
  EXPECT_EQ(bar->MatchCount(), 0);
  EXPECT_EQ(outline->Model().rowCount(), 0);
  ASSERT_TRUE(map->AdoptLoadedDocument(documents[1], LoadMindMapFile(documents[1].toStdString())));
  ExpectBoundTo(*map, *bar, *outline, 200);
  map->CloseDocument();
  EXPECT_EQ(bar->MatchCount(), 0);
  EXPECT_EQ(outline->Model().rowCount(), 0);
  EXPECT_FALSE(map->Viewer().Document().FocusedElement());
}

TEST(DocumentReplacementWindow, OpeningFilesInTurnThroughTheWindowKeepsItsPartsBound) {
  EditorOptions().Reset();
  TFormStateStore::Instance().Clear();
  {
    TMemorySettingsStore settings;
    TViewerMainForm window(settings);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.SetInspectorOpen(true);
    window.InspectorPages()->setCurrentWidget(window.OutlinerTab());
    const QStringList documents = {QStringLiteral(MV_TEST_DATA_DIR "/importers/outline_with_notes.txt"),
                                   QStringLiteral(MV_TEST_DATA_DIR "/importers/checklist.opml"),
                                   QStringLiteral(MV_TEST_DATA_DIR "/importers/richcontent.mm")};
    auto open = [&](const QString& path) {
      window.OpenFile(path);
      ASSERT_TRUE(QTest::qWaitFor([&] { return !window.Opening(); }, 30000));
      ASSERT_EQ(window.Viewer().FilePath(), path);
    };
    open(documents[0]);
    TSearchBar& bar = window.SearchBar();
    bar.SetAutoHide(false);
    bar.StartSearch();
    ASSERT_TRUE(bar.isVisible());
    QTest::keyClicks(bar.SearchEdit()->lineEdit(), QStringLiteral("e"));
    ExpectBoundTo(window.Viewer(), bar, window.Outline(), -1);
    for (int round = 0; round < 200; ++round) {
      open(documents[(round + 1) % documents.size()]);
      ExpectBoundTo(window.Viewer(), bar, window.Outline(), round);
      if (::testing::Test::HasFailure()) break;
    }
  }
  TFormStateStore::Instance().Clear();
  EditorOptions().Reset();
}

}  // namespace
}  // namespace mv::test
