// The search bar over a map widget on the offscreen platform: a small garden outline opened from
// a text file, searched by typing into the bar.
#include "app/search_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "app/map_widget.h"
#include "engine/document_loading.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "search/map_search.h"
#include "tests/viewer/viewer_test_support.h"

namespace mv::test {
namespace {

// Roses carry the only note; "Old TREE stump" sits under Shed.
constexpr const char* kGarden =
    "Garden\n"
    "\tApple tree\n"
    "\tRoses\n"
    "\t[\n"
    "\tPlant near the zebra fence.\n"
    "\t]\n"
    "\tShed\n"
    "\t\tTools\n"
    "\t\tOld TREE stump\n"
    "\tPond\n";

// Opens the garden outline in a shown, activated map widget and creates the bar as a child of that
// widget, so the bar is destroyed together with it in TearDown. The window is exposed and
// activated first because the tests check visibility and keyboard focus.
struct SearchBarTest : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    garden = Write("garden.txt");
    // A second file with the same outline, used by the test that opens another document partway
    // through a search.
    gardenCopy = Write("garden-copy.txt");
    widget = std::make_unique<TMapWidget>(nullptr, &shell);
    widget->resize(900, 600);
    ASSERT_TRUE(widget->OpenFile(garden));
    widget->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
    widget->activateWindow();
    bar = new TSearchBar(*widget, widget.get());
  }
  void TearDown() override { widget.reset(); }

  // Writes kGarden without its terminating null; the file closes when f goes out of scope.
  QString Write(const char* name) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kGarden);
    return path;
  }

  TMindMap& Map() const { return widget->Viewer().Document(); }
  // Looks a topic up by its exact plain text. On a miss it records a failure and returns the first
  // topic, so the caller still gets a reference to use.
  TMindMapNode& Topic(const char* text) const {
    for (const auto& t : Map().Topics())
      if (t->PlainText() == text) return *t;
    ADD_FAILURE() << "no topic " << text;
    return *Map().Topics().front();
  }
  // The bar's search field is an editable combo box, and keystrokes go to the line edit inside it.
  QLineEdit* Edit() const { return bar->SearchEdit()->lineEdit(); }
  void Type(const char* text) { QTest::keyClicks(Edit(), QString::fromUtf8(text)); }

  QTemporaryDir dir;
  QString garden;
  QString gardenCopy;
  TRecordingShell shell;
  std::unique_ptr<TMapWidget> widget;
  TSearchBar* bar = nullptr;  // a child of the widget
};

// Matching ignores case, so "Tree" finds both "Apple tree" and "Old TREE stump", listed in
// document order, and the hit is marked in the document's search. "ZEBRA" occurs only in the note
// of Roses, so that row shows the note image. Row 5 lies past the end of the list and has no
// image.
TEST_F(SearchBarTest, TypingListsMatchesInDocumentOrderAndANoteOnlyMatchShowsTheNoteImage) {
  bar->StartSearch();
  ASSERT_TRUE(bar->isVisible());
  // The bar sits one pixel in from the widget's top-left corner.
  EXPECT_EQ(bar->pos(), QPoint(1, 1));
  Type("Tree");
  ASSERT_EQ(bar->MatchCount(), 2);
  const QAbstractItemModel* model = bar->MatchList()->model();
  EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("Apple tree"));
  EXPECT_EQ(model->index(1, 0).data().toString(), QStringLiteral("Old TREE stump"));
  EXPECT_EQ(bar->RowImage(0), TSearchBar::TRowImage::Topic);
  EXPECT_TRUE(widget->Document().Search().IsMatch(Topic("Apple tree")));

  Edit()->clear();
  Type("ZEBRA");
  ASSERT_EQ(bar->MatchCount(), 1);
  EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("Roses"));
  EXPECT_EQ(bar->RowImage(0), TSearchBar::TRowImage::Note);
  EXPECT_EQ(bar->RowImage(5), TSearchBar::TRowImage::None);
}

// Enter with a single match accepts it: the bar hides, search mode ends, the text is stored in
// history and keyboard focus returns to the map widget.
TEST_F(SearchBarTest, EnterWithOneMatchSelectsItRestoresTheMapHidesTheBarAndFocusesTheMap) {
  Topic("Shed").SetCollapsed(true);
  bar->StartSearch();
  Type("stump");
  ASSERT_EQ(bar->MatchCount(), 1);
  QTest::keyClick(Edit(), Qt::Key_Return);
  EXPECT_EQ(Map().FocusedElement(), &Topic("Old TREE stump"));
  // The state captured at the start comes back; the accepted match is revealed again.
  EXPECT_TRUE(Topic("Old TREE stump").Visible());
  EXPECT_FALSE(bar->isVisible());
  EXPECT_FALSE(Map().SearchActive());
  EXPECT_EQ(bar->History(), QStringList{QStringLiteral("stump")});
  EXPECT_TRUE(widget->hasFocus());
}

// Picking row 1 expands Shed to reach the stump. Accepting row 0 afterwards collapses Shed again,
// because the state captured at the start is restored and Apple tree needs no expansion.
TEST_F(SearchBarTest, AcceptingRestoresTheCollapsedStateOfBranchesOpenedWhilePicking) {
  Topic("Shed").SetCollapsed(true);
  bar->StartSearch();
  Type("tree");
  ASSERT_EQ(bar->MatchCount(), 2);
  bar->MatchList()->setCurrentIndex(bar->MatchList()->model()->index(1, 0));
  EXPECT_FALSE(Topic("Shed").Collapsed());  // picking revealed the stump
  EXPECT_EQ(Map().FocusedElement(), &Topic("Old TREE stump"));
  bar->MatchList()->setCurrentIndex(bar->MatchList()->model()->index(0, 0));
  QTest::keyClick(bar->MatchList(), Qt::Key_Return);
  EXPECT_EQ(Map().FocusedElement(), &Topic("Apple tree"));
  EXPECT_TRUE(Topic("Shed").Collapsed());
  EXPECT_FALSE(bar->isVisible());
}

// Down stores the text the way Enter does, and auto hide is off so the bar stays. After 0 to 34,
// the limit of thirty keeps 34 down to 5. Entering "20" again moves it to the front without a
// duplicate, which leaves 34 in second place and drops nothing further, so "4" stays absent.
TEST_F(SearchBarTest, TheHistoryKeepsTheLatestThirtyTextsMostRecentFirstWithoutRepeats) {
  bar->SetAutoHide(false);
  bar->StartSearch();
  for (int i = 0; i < 35; ++i) {
    Edit()->setText(QString::number(i));
    QTest::keyClick(Edit(), Qt::Key_Down);  // stores the text like Enter, never accepts
  }
  Edit()->setText(QStringLiteral("20"));
  QTest::keyClick(Edit(), Qt::Key_Down);
  const QStringList history = bar->History();
  ASSERT_EQ(history.size(), TSearchBar::kHistoryLimit);
  EXPECT_EQ(history.front(), QStringLiteral("20"));
  EXPECT_EQ(history.at(1), QStringLiteral("34"));
  EXPECT_EQ(history.count(QStringLiteral("20")), 1);
  EXPECT_FALSE(history.contains(QStringLiteral("4")));
  EXPECT_TRUE(bar->isVisible());
}

// With two matches Enter does not accept: it selects the first row, which focuses Apple tree, and
// the bar stays open.
TEST_F(SearchBarTest, EnterWithSeveralMatchesPicksTheFirstAndMovesToTheList) {
  bar->StartSearch();
  Type("tree");
  QTest::keyClick(Edit(), Qt::Key_Return);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->MatchList()->currentIndex().row(), 0);
  EXPECT_EQ(Map().FocusedElement(), &Topic("Apple tree"));
}

// The first Escape empties the text and ends the search while the bar stays; the second Escape
// hides the bar.
TEST_F(SearchBarTest, EscapeClearsTheTextThenHidesTheBar) {
  bar->StartSearch();
  Type("tree");
  ASSERT_TRUE(Map().SearchActive());
  QTest::keyClick(Edit(), Qt::Key_Escape);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_TRUE(Edit()->text().isEmpty());
  EXPECT_FALSE(Map().SearchActive());
  EXPECT_EQ(bar->MatchCount(), 0);
  QTest::keyClick(Edit(), Qt::Key_Escape);
  EXPECT_FALSE(bar->isVisible());
  EXPECT_FALSE(Map().SearchActive());
}

// Opening another file drops the captured state. Accepting afterwards therefore leaves Shed
// expanded instead of restoring the collapse from the first document.
TEST_F(SearchBarTest, AFileOpenedInBetweenRestoresNothing) {
  Topic("Shed").SetCollapsed(true);
  bar->StartSearch();
  EXPECT_TRUE(bar->HasCapturedState());
  Type("stump");
  ASSERT_TRUE(widget->OpenFile(gardenCopy));
  EXPECT_FALSE(bar->HasCapturedState());
  // The new document's search runs again: its own stump is listed.
  ASSERT_EQ(bar->MatchCount(), 1);
  QTest::keyClick(Edit(), Qt::Key_Return);
  EXPECT_EQ(Map().FocusedElement(), &Topic("Old TREE stump"));
  EXPECT_FALSE(Topic("Shed").Collapsed());
  EXPECT_FALSE(bar->isVisible());
}

// Tools is checked and Pond has a checkbox that is left unchecked, so the checked filter matches
// Tools alone. Turning advanced mode off hides the filter, and with no text there is then no
// search; turning it back on brings the filter's effect back.
TEST_F(SearchBarTest, FiltersCountOnlyInAdvancedMode) {
  Topic("Tools").SetCheckboxMode(cbmCheckbox);
  Topic("Tools").SetChecked(true);
  Topic("Pond").SetCheckboxMode(cbmCheckbox);
  bar->StartSearch();
  bar->CheckedFilter()->setChecked(true);
  ASSERT_EQ(bar->MatchCount(), 1);
  EXPECT_EQ(bar->MatchList()->model()->index(0, 0).data().toString(), QStringLiteral("Tools"));
  bar->SetAdvancedSearch(false);
  EXPECT_FALSE(bar->CheckedFilter()->isVisible());
  EXPECT_FALSE(Map().SearchActive());  // no text, filters ignored: no search
  EXPECT_EQ(bar->MatchCount(), 0);
  bar->SetAdvancedSearch(true);
  EXPECT_EQ(bar->MatchCount(), 1);
}

TEST_F(SearchBarTest, TheIconFilterListsTheIconsInUseAndIsRememberedForTheNextShowing) {
  Topic("Pond").SetIcon("airplane");
  Topic("Tools").SetIcon("Alligator");
  bar->StartSearch();
  QComboBox* icons = bar->IconCombo();
  // Alligator comes before airplane because Tools, under Shed, precedes Pond in the document.
  ASSERT_EQ(icons->count(), 4);  // "---", "Any Icon", then the names in document order
  EXPECT_EQ(icons->itemText(2), QStringLiteral("Alligator"));
  EXPECT_EQ(icons->itemText(3), QStringLiteral("airplane"));
  EXPECT_FALSE(icons->itemIcon(3).isNull());
  // Index 3 (airplane) matches only Pond, and index 1 (Any Icon) matches both topics that have an
  // icon.
  icons->setCurrentIndex(3);
  ASSERT_EQ(bar->MatchCount(), 1);
  EXPECT_EQ(bar->MatchList()->model()->index(0, 0).data().toString(), QStringLiteral("Pond"));
  icons->setCurrentIndex(1);
  EXPECT_EQ(bar->MatchCount(), 2);
  icons->setCurrentIndex(2);
  // Accepting hides the bar, and the icon choice carries over into the next StartSearch, where it
  // again matches only Tools.
  bar->Accept(false);
  EXPECT_FALSE(bar->isVisible());
  bar->StartSearch();
  EXPECT_EQ(bar->IconCombo()->currentText(), QStringLiteral("Alligator"));
  EXPECT_EQ(bar->MatchCount(), 1);
}

// Combo index 2 shows the date picker and index 1 hides it; a date choice alone, with no text, is
// enough to make the search active.
TEST_F(SearchBarTest, DatePickerShowsOnlyForBeforeAndAfter) {
  bar->StartSearch();
  EXPECT_FALSE(bar->DatePicker()->isVisible());
  bar->DateCombo()->setCurrentIndex(2);
  EXPECT_TRUE(bar->DatePicker()->isVisible());
  bar->DateCombo()->setCurrentIndex(1);
  EXPECT_FALSE(bar->DatePicker()->isVisible());
  EXPECT_TRUE(Map().SearchActive());
}

// FormWidth 5000 is clamped to MaxFormWidth, and FormState reports the clamped width. ScrollCenter
// and RestoreState are reported true even though they were not passed.
TEST_F(SearchBarTest, FormStateKeepsTheOptionsAndLimitsTheWidth) {
  bar->ApplyFormState({{"AutoHide", false}, {"AdvancedSearch", false}, {"FormWidth", 5000}});
  EXPECT_FALSE(bar->AutoHide());
  EXPECT_FALSE(bar->AdvancedSearch());
  EXPECT_EQ(bar->width(), bar->MaxFormWidth());
  const QVariantMap state = bar->FormState();
  EXPECT_EQ(state.value("AutoHide").toBool(), false);
  EXPECT_EQ(state.value("ScrollCenter").toBool(), true);
  EXPECT_EQ(state.value("RestoreState").toBool(), true);
  EXPECT_EQ(state.value("FormWidth").toInt(), bar->MaxFormWidth());
  // Without auto hide the bar stays after accepting.
  bar->StartSearch();
  Type("zebra");
  QTest::keyClick(Edit(), Qt::Key_Return);
  EXPECT_TRUE(bar->isVisible());
}

// Destroying the widget while a search is running must not make the bar emit hidden.
TEST_F(SearchBarTest, TheViewGoingWhileTheBarSearchesLeavesTheSearchAlone) {
  bar->StartSearch();
  Type("tree");
  int ended = 0;
  QObject::connect(bar, &TSearchBar::hidden, [&] { ++ended; });
  // The view's document goes before its child bar: the bar must not end the search in it.
  widget.reset();
  EXPECT_EQ(ended, 0);
}

TEST_F(SearchBarTest, EveryControlHasAnAccessibleName) {
  // Whatever the keyboard reaches in the bar is named, itself or by the control it is part of
  // (the line edit inside the date picker); drop-down lists live in their own popup windows.
  int reached = 0;
  // Counts the widgets that take focus and sit in the bar's window. The name may come from the
  // widget itself or from any ancestor up to the bar, and at least nine such controls are
  // expected.
  for (QWidget* w : bar->findChildren<QWidget*>()) {
    if (!w->focusPolicy() || w->window() != bar->window()) continue;
    ++reached;
    QString name;
    for (QWidget* p = w; p && p != bar && name.isEmpty(); p = p->parentWidget()) name = p->accessibleName();
    EXPECT_FALSE(name.isEmpty()) << w->metaObject()->className();
  }
  EXPECT_GE(reached, 9);
  EXPECT_FALSE(bar->accessibleName().isEmpty());
}

}  // namespace
}  // namespace mv::test
