/*
 * Exercises the outline panel, a QTreeView over a TOutlineModel built from the open map. It covers
 * the hierarchy mode and the checklist, to-do, done and date list modes. The fixture can rebuild
 * the panel so that state kept in the settings is read back. Its helpers list the top-level row
 * texts, find a topic's row through IndexOf, and read the single selected row. Selection flows
 * both ways: picking a row reveals and selects the topic in the map, and a map selection selects
 * its row. Row collapse is kept apart from the map's own Collapsed flag, and a large generated map
 * checks that rows are created only as needed.
 */
#include <QAccessible>
#include <QAction>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <memory>
#include <vector>

#include "app/outline_panel.h"
#include "tests/app/panel_test_support.h"
#include "tools/mapgen/map_generator.h"

namespace mv::test {
namespace {

struct OutlinePanel : PanelTestBase {
  void SetUp() override {
    PanelTestBase::SetUp();
    MakePanel();
  }
  void MakePanel() {
    delete panel;
    panel = new TOutlinePanel(*map, settings, host.get());
    layout->addWidget(panel, 1);
  }

  TOutlineModel& Model() const { return panel->Model(); }
  QTreeView& Tree() const { return panel->Tree(); }
  // Reads only top-level rows: in the list modes that is every row, in the hierarchy mode only the
  // root.
  std::vector<std::string> RowTexts() const {
    std::vector<std::string> texts;
    for (int i = 0; i < Model().rowCount(); ++i) texts.push_back(Model().index(i, 0).data().toString().toStdString());
    return texts;
  }
  QModelIndex RowOf(std::string_view text) const {
    const QModelIndex index = Model().IndexOf(&Topic(text));
    EXPECT_TRUE(index.isValid()) << text;
    return index;
  }
  // The topic of the row the tree has selected (null for none).
  const TMindMapNode* SelectedRowTopic() const {
    const QModelIndexList rows = Tree().selectionModel()->selectedRows();
    // Returns null unless exactly one row is selected.
    return rows.size() == 1 ? Model().TopicAt(rows.front()) : nullptr;
  }
  // As a user picking a row with the mouse or the keyboard.
  void Pick(std::string_view text) { Tree().setCurrentIndex(RowOf(text)); }

  TOutlinePanel* panel = nullptr;  // owned by host
};

TEST_F(OutlinePanel, WithoutADocumentTheTreeIsDisabledAndShowsTheEmptyText) {
  // With no document the tree is disabled and the empty text is shown. Opening enables the tree,
  // and closing goes back to the empty state.
  EXPECT_FALSE(Tree().isEnabled());
  EXPECT_TRUE(panel->ShowsEmptyText());
  EXPECT_EQ(panel->EmptyText(), QStringLiteral("Empty Mind Map - or all topics filtered"));
  Open(PackFixture(QStringLiteral("outline/outline_basics.xml")));
  EXPECT_TRUE(Tree().isEnabled());
  EXPECT_FALSE(panel->ShowsEmptyText());
  map->CloseDocument();
  EXPECT_FALSE(Tree().isEnabled());
  EXPECT_TRUE(panel->ShowsEmptyText());
}

TEST_F(OutlinePanel, HierarchyRowsAreTheTopicTreeWithHiddenTopicsAndOneLineTexts) {
  Open(PackFixture(QStringLiteral("outline/outline_basics.xml")));
  // The hierarchy has one top-level row, the central topic, with its children below in map order.
  ASSERT_EQ(Model().rowCount(), 1);
  const QModelIndex root = Model().index(0, 0);
  EXPECT_EQ(root.data().toString(), QStringLiteral("Outline"));
  std::vector<QString> children;
  for (int i = 0; i < Model().rowCount(root); ++i) children.push_back(Model().index(i, 0, root).data().toString());
  EXPECT_EQ(children, (std::vector<QString>{"Tasks", "Collapsed branch", "Hiding", "Dates",
                                            "First line Second line", "Notes"}));
  // Hidden topics and the children of collapsed map branches are rows too, and start expanded.
  EXPECT_TRUE(RowOf("Hidden one").isValid());
  EXPECT_TRUE(Tree().isExpanded(RowOf("Collapsed branch")));
  EXPECT_TRUE(Tree().isExpanded(RowOf("Hiding")));
  EXPECT_TRUE(Tree().rootIsDecorated());
  // A note shows as the row's image and hint.
  EXPECT_TRUE(RowOf("Rich note").data(TOutlineModel::HasNoteRole).toBool());
  EXPECT_FALSE(RowOf("Rich note").data(Qt::DecorationRole).isNull());
  EXPECT_TRUE(RowOf("Rich note").data(Qt::ToolTipRole).toString().startsWith(QStringLiteral("Plain bold italic")));
  // A topic without a note has no row image.
  EXPECT_TRUE(RowOf("Tasks").data(Qt::DecorationRole).isNull());
}

TEST_F(OutlinePanel, TextsWithLineBreaksShowOnOneLine) {
  const struct {
    QString text;
    QString shown;
  } cases[] = {
      {QStringLiteral("  First line\rSecond line  "), QStringLiteral("First line Second line")},
      {QStringLiteral("a\r\nb"), QStringLiteral("a b")},
      {QStringLiteral("a\nb\rc"), QStringLiteral("a b c")},
      {QStringLiteral("a") + QChar(0x2028) + QStringLiteral("b"), QStringLiteral("a b")},
      {QStringLiteral("\r\nalone\r\n"), QStringLiteral("alone")},
  };
  for (const auto& c : cases) EXPECT_EQ(OneLineText(c.text), c.shown) << c.text.toStdString();
  Open(PackFixture(QStringLiteral("outline/outline_basics.xml")));
  // The row is found by the topic's raw text but shows the one-line form.
  const QModelIndex row = RowOf("  First line\rSecond line  ");
  EXPECT_EQ(row.data().toString(), QStringLiteral("First line Second line"));
}

TEST_F(OutlinePanel, TheChecklistModesListTopicsWithCheckBoxesAsReadOnlyMarks) {
  Open(PackFixture(QStringLiteral("outline/outline_basics.xml")));
  const struct {
    TOutlinerMode mode;
    std::vector<std::string> rows;
  } cases[] = {
      {TOutlinerMode::omCheckboxes, {"Open task", "Done task", "Half task"}},
      {TOutlinerMode::omUnchecked, {"Open task", "Half task"}},
      {TOutlinerMode::omChecked, {"Done task"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(OutlinerModeName(c.mode).toStdString());
    panel->SetMode(c.mode);
    EXPECT_EQ(RowTexts(), c.rows);
    // The list modes are flat: no root decoration and no child rows.
    EXPECT_FALSE(Tree().rootIsDecorated());
    EXPECT_TRUE(panel->ModeAction(c.mode)->isChecked());
    for (int i = 0; i < Model().rowCount(); ++i) {
      const QModelIndex row = Model().index(i, 0);
      EXPECT_FALSE(Model().hasChildren(row));
      // The mark shows the state; the user cannot change it here.
      EXPECT_FALSE(Model().flags(row) & Qt::ItemIsUserCheckable);
      const TMindMapNode* topic = Model().TopicAt(row);
      // The check state follows Progress: 0 is unchecked, 100 is checked, and anything between is
      // partially checked. For example, 40 gives PartiallyChecked.
      const auto expected = topic->Progress() == 0     ? Qt::Unchecked
                            : topic->Progress() == 100 ? Qt::Checked
                                                       : Qt::PartiallyChecked;
      EXPECT_EQ(row.data(Qt::CheckStateRole).toInt(), static_cast<int>(expected)) << topic->PlainText();
    }
  }
}

TEST_F(OutlinePanel, AMapWithoutCheckBoxesShowsTheEmptyTextInTheThreeChecklistModes) {
  // A map with no check boxes gives no rows in any of the three checklist modes. The empty text
  // appears there and goes away in the hierarchy.
  Open(PackFixture(QStringLiteral("viewer/viewer_basics.xml")));
  for (TOutlinerMode mode : {TOutlinerMode::omCheckboxes, TOutlinerMode::omUnchecked, TOutlinerMode::omChecked}) {
    SCOPED_TRACE(OutlinerModeName(mode).toStdString());
    panel->SetMode(mode);
    EXPECT_EQ(Model().rowCount(), 0);
    EXPECT_TRUE(panel->ShowsEmptyText());
  }
  panel->SetMode(TOutlinerMode::omHierarchy);
  EXPECT_FALSE(panel->ShowsEmptyText());
}

TEST_F(OutlinePanel, TheDateListIsInDateOrderAndEqualDatesInTextOrder) {
  Open(PackFixture(QStringLiteral("outline/outline_basics.xml")));
  panel->SetMode(TOutlinerMode::omDate);
  // 5 January first; the three topics of 1 February alphabetically, whatever their case.
  EXPECT_EQ(RowTexts(), (std::vector<std::string>{"mango", "Apple", "banana", "zebra"}));
  // The first row's static text is its date in square brackets.
  const QString grey = Model().index(0, 0).data(TOutlineModel::StaticTextRole).toString();
  EXPECT_TRUE(grey.startsWith(QLatin1Char('[')) && grey.endsWith(QLatin1Char(']'))) << grey.toStdString();
}

TEST_F(OutlinePanel, TheModeIsKeptInTheFormState) {
  // The mode is stored under "OutlinerMode" by its enum name.
  panel->SetMode(TOutlinerMode::omDate);
  EXPECT_EQ(settings.ReadString(TOutlinePanel::kFormStateKey, "OutlinerMode"), "omDate");
  MakePanel();
  EXPECT_EQ(panel->Mode(), TOutlinerMode::omDate);
  EXPECT_TRUE(panel->ModeAction(TOutlinerMode::omDate)->isChecked());
  // An unknown name leaves the mode as it is.
  settings.WriteString(TOutlinePanel::kFormStateKey, "OutlinerMode", "omEverything");
  MakePanel();
  EXPECT_EQ(panel->Mode(), TOutlinerMode::omHierarchy);
  // The stored name is matched without regard to case.
  settings.WriteString(TOutlinePanel::kFormStateKey, "OutlinerMode", "OMCHECKED");
  MakePanel();
  EXPECT_EQ(panel->Mode(), TOutlinerMode::omChecked);
}

TEST_F(OutlinePanel, PickingARowRevealsAndSelectsTheTopicInTheMap) {
  Open(PackFixture(QStringLiteral("outline/outline_basics.xml")));
  Show();
  const struct {
    const char* pick;
    std::vector<const char*> mustBeExpanded;
    std::vector<const char*> mustBeShown;
  } cases[] = {
      // Inside a collapsed branch: the branch is expanded in the map.
      {"Folded deeper", {"Collapsed branch", "Folded one"}, {}},
      // A hidden topic: it and its ancestors are shown again.
      {"Under hidden", {}, {"Hidden one"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pick);
    TMindMapNode& topic = Topic(c.pick);
    EXPECT_FALSE(topic.Visible());
    Pick(c.pick);
    EXPECT_EQ(Document().FocusedElement(), &topic);
    // Picking replaces any earlier map selection, leaving exactly one element selected.
    EXPECT_EQ(Document().Selection().size(), 1u);
    EXPECT_TRUE(topic.Visible());
    for (const char* name : c.mustBeExpanded) EXPECT_FALSE(Topic(name).Collapsed()) << name;
    for (const char* name : c.mustBeShown) EXPECT_FALSE(Topic(name).Hidden()) << name;
    EXPECT_EQ(SelectedRowTopic(), &topic);
  }
}

TEST_F(OutlinePanel, TheMapSelectionSelectsItsRow) {
  Open(PackFixture(QStringLiteral("outline/outline_basics.xml")));
  SelectInMap(&Topic("Done task"));
  EXPECT_EQ(SelectedRowTopic(), &Topic("Done task"));
  EXPECT_EQ(Model().TopicAt(Tree().currentIndex()), &Topic("Done task"));
  // In a list without the topic, and with no topic selected, no row is selected.
  panel->SetMode(TOutlinerMode::omUnchecked);
  EXPECT_EQ(SelectedRowTopic(), nullptr);
  panel->SetMode(TOutlinerMode::omChecked);
  EXPECT_EQ(SelectedRowTopic(), &Topic("Done task"));
  // A relation has no row, so selecting one clears the row selection.
  SelectInMap(&Topic("Tasks").ParentRelation());
  EXPECT_EQ(SelectedRowTopic(), nullptr);
  SelectInMap(&Topic("Done task"));
  SelectInMap(nullptr);
  EXPECT_EQ(SelectedRowTopic(), nullptr);
  EXPECT_FALSE(Tree().currentIndex().isValid());
}

TEST_F(OutlinePanel, ACollapsedRowLeavesTheMapExpandedAndIsCollapsedAgainWhenTheDocumentIsReopened) {
  const QString path = PackFixture(QStringLiteral("outline/outline_basics.xml"));
  Open(path);
  Show();
  // Collapsing a row sets only the outline flag; the map branch stays expanded and its topics stay
  // visible.
  Tree().collapse(RowOf("Tasks"));
  EXPECT_TRUE(Topic("Tasks").OutlineCollapsed());
  EXPECT_FALSE(Topic("Tasks").Collapsed());
  EXPECT_TRUE(Topic("Open task").Visible());

  // The map selects a topic under the closed row: the row stays closed, no row is selected.
  SelectInMap(&Topic("Open task"));
  EXPECT_FALSE(Tree().isExpanded(RowOf("Tasks")));
  EXPECT_EQ(SelectedRowTopic(), nullptr);

  // The state survives two close-and-reopen cycles, and other rows still open expanded.
  for (int reopen = 0; reopen < 2; ++reopen) {
    map->CloseDocument();
    Open(path);
    EXPECT_TRUE(Topic("Tasks").OutlineCollapsed());
    EXPECT_FALSE(Topic("Tasks").Collapsed());
    EXPECT_FALSE(Tree().isExpanded(RowOf("Tasks")));
    EXPECT_TRUE(Tree().isExpanded(RowOf("Notes")));
  }
  // Opened again in the outline: remembered as well.
  Tree().expand(RowOf("Tasks"));
  EXPECT_FALSE(Topic("Tasks").OutlineCollapsed());
  // Opening the path again without closing replaces the document, and the expanded row is read
  // back from it.
  Open(path);
  EXPECT_TRUE(Tree().isExpanded(RowOf("Tasks")));

  // Another file keeps its own state.
  const QString other = PackFixture(QStringLiteral("outline/outline_basics.xml"), QStringLiteral("copy"));
  Tree().collapse(RowOf("Notes"));
  Open(other);
  EXPECT_TRUE(Tree().isExpanded(RowOf("Notes")));
}

TEST_F(OutlinePanel, WhileHiddenTheTreeIsEmptyAndIsRebuiltWhenShown) {
  Open(PackFixture(QStringLiteral("outline/outline_basics.xml")));
  // While hidden, the model holds no rows. A map selection made during that time is applied when
  // the rows are rebuilt.
  panel->SetHidden(true);
  EXPECT_EQ(Model().rowCount(), 0);
  SelectInMap(&Topic("Apple"));
  panel->SetHidden(false);
  EXPECT_EQ(Model().rowCount(), 1);
  EXPECT_EQ(SelectedRowTopic(), &Topic("Apple"));
}

TEST_F(OutlinePanel, ALargeMapMakesRowsOnlyAsTheyAreShown) {
  constexpr int kTopics = 100000;
  // A generated map of 100,000 topics is packed as native XML and opened.
  const mapgen::TGeneratedMap generated = mapgen::GenerateMap(kTopics, 7);
  Open(PackXml(mapgen::NativeXml(generated), QStringLiteral("large")));
  ASSERT_EQ(Document().TopicCount(), kTopics);
  const int opened = Model().CreatedRowCount();
  EXPECT_GT(opened, 0);
  // Only rows up to about the expansion budget are created at open, not one per topic.
  EXPECT_LE(opened, TOutlinePanel::kExpandBudget + 8);
  // RecordProperty writes the count into the test report.
  RecordProperty("RowsMadeAtOpen", opened);

  // The deepest topic of the map: selecting it in the map makes the rows down to it and no more
  // than their siblings.
  const TMindMapNode* deepest = nullptr;
  // The traversal is pre-order and needs a strictly deeper level to replace, so the first topic at
  // the greatest depth is kept.
  Document().ForEachTopicPreOrder([&](TMindMapNode& t) {
    if (!deepest || t.Level() > deepest->Level()) deepest = &t;
  });
  ASSERT_NE(deepest, nullptr);
  ASSERT_GT(deepest->Level(), 3);
  const QModelIndex before = Model().FindCreated(deepest);
  SelectInMap(const_cast<TMindMapNode*>(deepest));
  EXPECT_EQ(SelectedRowTopic(), deepest);
  int siblings = 0;
  // Adds up the child count of every ancestor, which is the number of sibling rows needed to reach
  // the topic.
  for (const TMindMapNode* t = deepest; t->Parent(); t = t->Parent()) siblings += t->Parent()->ChildCount();
  // The bound applies only when the deepest row was not already created at open.
  if (!before.isValid()) {
    EXPECT_LE(Model().CreatedRowCount(), opened + siblings + TOutlinePanel::kExpandBudget);
  }
  EXPECT_LT(Model().CreatedRowCount(), kTopics / 10);
  RecordProperty("RowsMadeAfterSelectingTheDeepestTopic", Model().CreatedRowCount());

  // A row that is not open has no child rows.
  std::vector<QModelIndex> stack{Model().index(0, 0)};
  int closedWithChildren = 0;
  while (!stack.empty() && closedWithChildren < 20) {
    const QModelIndex row = stack.back();
    stack.pop_back();
    const TMindMapNode* topic = Model().TopicAt(row);
    if (!Tree().isExpanded(row)) {
      if (topic->HasChildren()) {
        ++closedWithChildren;
        EXPECT_FALSE(Model().FindCreated(topic->Children().front()).isValid());
      }
      continue;
    }
    for (int i = 0; i < Model().rowCount(row); ++i) stack.push_back(Model().index(i, 0, row));
  }
  EXPECT_GT(closedWithChildren, 0);
}

TEST_F(OutlinePanel, ControlsAreNamedAndReachableWithTheKeyboard) {
  Open(PackFixture(QStringLiteral("outline/outline_basics.xml")));
  Show();
  EXPECT_EQ(panel->accessibleName(), QStringLiteral("Outline"));
  EXPECT_EQ(Tree().accessibleName(), QStringLiteral("Outline"));
  EXPECT_NE(Tree().focusPolicy() & Qt::TabFocus, 0);
  const char* names[] = {"Hierarchy Outline", "Checklist", "TODO list", "DONE list", "Date list"};
  // The mode actions are taken by casting 0 to 4 to TOutlinerMode and matched to the names in that
  // order. Each action's toolbar button must carry the same accessible name and take Tab focus.
  for (int i = 0; i < 5; ++i) {
    QAction* action = panel->ModeAction(static_cast<TOutlinerMode>(i));
    EXPECT_EQ(action->text(), QString::fromLatin1(names[i]));
    QWidget* button = panel->findChild<QToolBar*>()->widgetForAction(action);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->accessibleName(), QString::fromLatin1(names[i]));
    EXPECT_NE(button->focusPolicy() & Qt::TabFocus, 0);
  }
  // A row says its text, its date or check box, and its note.
  EXPECT_EQ(RowOf("Half task").data(Qt::AccessibleTextRole).toString(), QStringLiteral("Half task, 40%"));
  EXPECT_EQ(RowOf("Done task").data(Qt::AccessibleTextRole).toString(), QStringLiteral("Done task, Checked"));
  EXPECT_TRUE(RowOf("Rich note").data(Qt::AccessibleTextRole).toString().endsWith(QStringLiteral(", Note")));
  // The arrow keys walk the rows and select in the map.
  Tree().setFocus();
  Pick("Tasks");
  // Tasks is expanded, so Down moves to its first child and selects that topic in the map.
  QTest::keyClick(&Tree(), Qt::Key_Down);
  EXPECT_EQ(Document().FocusedElement(), &Topic("Open task"));
}

}  // namespace
}  // namespace mv::test
