/*
 * Exercises TMindMap through its public commands: hiding and collapsing, selection rules, titles,
 * batched change notification, lookup by id and guid, failing loads and topic deletion. Most tests
 * use the small MapFixture tree. The two scaling tests build their own maps of tens of thousands
 * of topics, so work per topic must stay near constant. The recording doubles append a short name
 * for each callback to one vector, which lets a test check both which notifications arrive and in
 * what order.
 */
#include "model/mind_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "base/update_scope.h"
#include "model/map_services.h"
#include "styles/elements/relation_style.h"
#include "styles/elements/text_style.h"
#include "tests/support/service_override.h"

namespace mv {
namespace {

// Records each editor callback by name, in arrival order, so a test can compare the sequence that
// EndUpdate delivers with the sequence an unbracketed change delivers.
struct RecordingEditor : IMindMapEditor {
  std::vector<std::string> calls;
  void ScrollStateChanged() override { calls.push_back("scroll"); }
  void StyleSheetChanged() override { calls.push_back("stylesheet"); }
  void TitleChanged() override { calls.push_back("title"); }
  void SelectionChanged() override { calls.push_back("selection"); }
  void ToolsChanged() override { calls.push_back("tools"); }
  void ElementsChanged() override { calls.push_back("elements"); }
  void EnsureSelectionVisible() override { calls.push_back("ensure"); }
};

// Writes into a vector it does not own, which can be the editor's own calls, so the order of
// listener and editor calls shows in one sequence. Only selection and hierarchy callbacks are
// recorded.
struct RecordingListener : TCustomHierarchyListener {
  std::vector<std::string>* calls;
  explicit RecordingListener(std::vector<std::string>* c) : calls(c) {}
  void SelectionChanged(TMindMapElement*) override { calls->push_back("listener-selection"); }
  void NoteChanged(TMindMapNode*, bool) override {}
  void EndEdit(TMindMapElement*) override {}
  void DocumentCleared() override {}
  void HierarchyChanged() override { calls->push_back("hierarchy"); }
};

// A small map: root with children a (with a1, a2) and b (leaf).
struct MapFixture : ::testing::Test {
  // The map owns every topic; the raw pointers below point into it and stay valid for the whole
  // test.
  TMindMap map;
  TMindMapNode* root = nullptr;
  TMindMapNode* a = nullptr;
  TMindMapNode* a1 = nullptr;
  TMindMapNode* a2 = nullptr;
  TMindMapNode* b = nullptr;
  void SetUp() override {
    root = &map.CreateTopic();
    root->SetText("Root", TTextFormat::Plain);
    a = &map.CreateTopic(root);
    a1 = &map.CreateTopic(a);
    a2 = &map.CreateTopic(a);
    b = &map.CreateTopic(root);
    map.SetLoaded(true);
    map.TakeChangedTopics();
  }
};

// Hide on a central theme does nothing, while FullHide hides everything below the root and leaves
// the root itself visible.
TEST_F(MapFixture, HideSkipsCentralThemesAndFullHideKeepsThem) {
  map.Select(root);
  map.Hide();
  EXPECT_FALSE(root->Hidden());
  map.FullHide();
  EXPECT_FALSE(root->Hidden());
  EXPECT_TRUE(a->Hidden() && a1->Hidden() && b->Hidden());
  EXPECT_TRUE(root->Visible());
}

// Hiding the focused topic moves focus to its parent a. Selecting the hidden a1 still works, and
// Show moves focus back to a1.
TEST_F(MapFixture, HideSelectsTheParentAndShowSelectsTheTopic) {
  map.Select(a1);
  map.Hide();
  EXPECT_TRUE(a1->Hidden());
  EXPECT_EQ(map.FocusedElement(), a);
  map.Select(a1);
  map.Show();
  EXPECT_FALSE(a1->Hidden());
  EXPECT_EQ(map.FocusedElement(), a1);
}

// a is hidden under a collapsed root. Collapse first reveals it by unhiding a and expanding root,
// then collapses a itself, so a1 becomes invisible.
TEST_F(MapFixture, CollapseRevealsAHiddenTopicFirst) {
  root->SetCollapsed(true);
  a->SetHidden(true);
  map.Select(a);
  map.Collapse();
  EXPECT_FALSE(a->Hidden());
  EXPECT_FALSE(root->Collapsed());
  EXPECT_TRUE(a->Collapsed());
  EXPECT_TRUE(a->Visible());
  EXPECT_FALSE(a1->Visible());
}

// a's children are leaves, so the only visible effect is that root is expanded to reveal a, which
// makes a1 visible again.
TEST_F(MapFixture, CollapseChildrenOfLeavesOnlyRevealsTheTopic) {
  root->SetCollapsed(true);
  map.Select(a);  // a is not visible, but commands act on the selection
  map.CollapseChildren();
  EXPECT_FALSE(root->Collapsed());
  EXPECT_FALSE(a1->Collapsed());
  EXPECT_FALSE(a2->Collapsed());
  EXPECT_TRUE(a1->Visible());
}

// b has no children, so FullCollapse leaves it open while it collapses root and a.
TEST_F(MapFixture, FullCollapseAndFullExpandTouchOnlyTopicsWithChildren) {
  map.Select(root);
  map.FullCollapse();
  EXPECT_TRUE(root->Collapsed());
  EXPECT_TRUE(a->Collapsed());
  EXPECT_FALSE(b->Collapsed());
  map.FullExpand();
  EXPECT_FALSE(root->Collapsed());
  EXPECT_FALSE(a->Collapsed());
}

TEST(MapCommands, FullCommandsOnEveryTopicOfADeepChain) {
  // Every topic of a chain selected: each command must still touch each topic about once.
  constexpr int kDepth = 50000;
  TMindMap map;
  std::vector<TMindMapNode*> chain{&map.CreateTopic()};
  // Every topic is created with the second argument true, and EndTopicLoading is called before
  // anything is selected.
  for (int i = 1; i < kDepth; ++i) chain.push_back(&map.CreateTopic(chain.back(), true));
  map.EndTopicLoading();
  map.SetLoaded(true);
  map.Select(chain.front());
  // ToggleSelect with false adds to the selection, so all 50,000 topics end up selected.
  for (int i = 1; i < kDepth; ++i) map.ToggleSelect(chain[static_cast<size_t>(i)], false);
  auto count = [&](auto&& pred) { return std::count_if(chain.begin(), chain.end(), pred); };

  map.FullCollapse();
  // 49,999 topics have a child and get collapsed. Collapsing chain[0] leaves only chain[0]
  // visible.
  EXPECT_EQ(count([](TMindMapNode* t) { return t->Collapsed(); }), kDepth - 1);  // the leaf stays open
  EXPECT_EQ(count([](TMindMapNode* t) { return t->Visible(); }), 1);
  map.FullExpand();
  EXPECT_EQ(count([](TMindMapNode* t) { return t->Collapsed() || !t->Visible(); }), 0);

  map.FullHide();  // keeps the central theme; the rest becomes invisible and leaves the selection
  // Every topic except the central theme is hidden, and the 49,999 topics that became invisible
  // drop out of the selection.
  EXPECT_EQ(count([](TMindMapNode* t) { return t->Hidden(); }), kDepth - 1);
  EXPECT_EQ(count([](TMindMapNode* t) { return t->Visible(); }), 1);
  EXPECT_EQ(map.Selection(), std::vector<TMindMapElement*>{chain.front()});
  map.FullShow();
  EXPECT_EQ(count([](TMindMapNode* t) { return t->Hidden() || !t->Visible(); }), 0);

  // Visibility below a collapsed topic stays right while its ancestors come and go.
  TMindMapNode* middle = chain[kDepth / 2];
  // The collapse sits at index 25,000. Hiding and then showing chain[1] must leave 25,000 visible
  // and everything below it invisible until the collapse is undone.
  middle->SetCollapsed(true);
  chain[1]->SetHidden(true);
  chain[1]->SetHidden(false);
  EXPECT_TRUE(middle->Visible());
  EXPECT_FALSE(chain[kDepth / 2 + 1]->Visible());
  EXPECT_FALSE(chain.back()->Visible());
  middle->SetCollapsed(false);
  EXPECT_TRUE(chain.back()->Visible());
}

TEST_F(MapFixture, ToggleSelectKeepsOneKindExceptForRelations) {
  // A free text attached to a is a different kind of element from the topics.
  TMindMapText& text = a->AddText("free", TTextFormat::Plain);
  map.Select(a);
  map.ToggleSelect(&text, false);  // another kind replaces the selection
  EXPECT_EQ(map.Selection(), std::vector<TMindMapElement*>{&text});
  EXPECT_FALSE(a->Selected());
  // Parent relations and cross links may be selected together.
  TCrossLink& link = map.AddCrossLink(a1, b);
  // The parent relation of a1 and the cross link may share the selection, and focus goes to the
  // element toggled last.
  map.Select(&a1->ParentRelation());
  map.ToggleSelect(&link, true);
  EXPECT_EQ(map.FocusedElement(), &link);
  EXPECT_EQ(map.Selection().size(), 2u);
  // Topic commands need topics only; the hide mask admits parent relations but not cross links.
  EXPECT_TRUE(map.SelectedOfKinds(kTopicMask).empty());
  EXPECT_TRUE(map.SelectedOfKinds(kHideShowMask).empty());
  // With a topic selected Collapse acts on it. With only the text selected, Expand finds no topic,
  // so a stays collapsed.
  map.Select(a);
  map.Collapse();
  EXPECT_TRUE(a->Collapsed());
  map.Select(&text);
  map.Expand();
  EXPECT_TRUE(a->Collapsed());
}

TEST_F(MapFixture, HideChildrenPrunesInvisibleSelection) {
  // a, a1 and b are selected, and Select(a) then narrows the selection back to a alone.
  map.Select(a);
  map.ToggleSelect(a1, false);
  map.ToggleSelect(b, false);
  ASSERT_EQ(map.Selection().size(), 3u);
  map.Select(a);
  map.HideChildren();
  EXPECT_TRUE(a1->Hidden() && a2->Hidden());
  EXPECT_EQ(map.Selection().size(), 1u);

  // Several elements: the ones that became invisible leave the selection.
  map.ShowChildren();
  // root and a1 are selected. Hiding root's children hides a, which makes a1 invisible, so only
  // root stays selected.
  map.Select(root);
  map.ToggleSelect(a1, false);
  map.HideChildren();
  EXPECT_EQ(map.Selection(), std::vector<TMindMapElement*>{root});
  EXPECT_FALSE(a1->Selected());
}

// Collapsing a makes the selected a1 invisible. A single invisible element stays selected unless
// PruneSelection is passed true.
TEST_F(MapFixture, PruneSelectionDropsASingleInvisibleElementOnlyWhenAsked) {
  map.Select(a1);
  a->SetCollapsed(true);
  map.PruneSelection(false);
  EXPECT_EQ(map.FocusedElement(), a1);
  map.PruneSelection(true);
  EXPECT_EQ(map.FocusedElement(), nullptr);
}

// a1 lies inside the selected a, so it is no root. The result follows child order, a before b,
// even though b was selected first.
TEST_F(MapFixture, SelectedRootTopicsSkipsDescendantsAndSortsSiblings) {
  map.Select(b);
  map.ToggleSelect(a2, false);
  map.ToggleSelect(a, false);
  map.ToggleSelect(a1, false);  // inside a: not a root
  const auto roots = map.SelectedRootTopics();
  EXPECT_EQ(roots, (std::vector<TMindMapNode*>{a, b}));
}

TEST(MapSelection, RootTopicsOfManySiblingsAndADeepBranch) {
  // 20,000 main branches selected last to first, and below the last one a chain whose every
  // topic has a selected leaf: the roots come in child order, each found without rescans.
  constexpr int kCount = 20000;
  TMindMap map;
  TMindMapNode& root = map.CreateTopic();
  std::vector<TMindMapNode*> branches;
  for (int i = 0; i < kCount; ++i) branches.push_back(&map.CreateTopic(&root, true));
  std::vector<TMindMapNode*> leaves;
  // t starts at the last branch. Each pass hangs a leaf under t, then the loop moves t to a new
  // child of t, which builds a chain with one leaf per link, 20,000 leaves in all.
  for (TMindMapNode* t = branches.back(); static_cast<int>(leaves.size()) < kCount; t = &map.CreateTopic(t, true))
    leaves.push_back(&map.CreateTopic(t, true));
  map.EndTopicLoading();
  map.Select(leaves.front());
  for (size_t i = 1; i < leaves.size(); ++i) map.ToggleSelect(leaves[i], false);
  // No leaf is an ancestor of another, so every leaf is a root.
  EXPECT_EQ(map.SelectedRootTopics(), leaves);
  for (auto it = branches.rbegin(); it != branches.rend(); ++it) map.ToggleSelect(*it, false);
  // The last branch is an ancestor of every leaf, so the leaves drop out. The branches come back
  // in child order even though they were toggled last to first.
  EXPECT_EQ(map.SelectedRootTopics(), branches);
}

TEST_F(MapFixture, TitleRules) {
  EXPECT_EQ(map.Title(), "Root");
  // Text that is only spaces and a carriage return counts as empty, which gives the fallback
  // title.
  root->SetText("  \r ", TTextFormat::Plain);
  EXPECT_EQ(map.Title(), "Unnamed Mind Map");
  root->SetText("Line one\rLine two", TTextFormat::Plain);
  // Carriage returns become single spaces in the one-line title.
  EXPECT_EQ(map.TitleOneLine(), "Line one Line two");
  // A custom title equal to the automatic one is not stored, so the title keeps following the
  // root's text.
  map.SetCustomTitle("Line one\rLine two");  // equal to the automatic title: stays automatic
  EXPECT_EQ(map.CustomTitle(), "");
  // The custom title is trimmed of surrounding whitespace.
  map.SetCustomTitle(" Mine\n");
  EXPECT_EQ(map.Title(), "Mine");
  TMindMap empty;
  empty.SetLoaded(true);
  // A loaded map with no topics gets "Empty Mind Map". An unloaded map gets an empty title.
  EXPECT_EQ(empty.Title(), "Empty Mind Map");
  empty.SetLoaded(false);
  EXPECT_EQ(empty.Title(), "");
}

TEST_F(MapFixture, OneBracketDeliversEveryFlagOnceInOrder) {
  RecordingEditor editor;
  RecordingListener listener(&editor.calls);
  map.AttachEditor(&editor);
  map.AddHierarchyListener(&listener);
  // Adding the same listener a second time is ignored, so each listener callback appears once in
  // the expected sequence.
  map.AddHierarchyListener(&listener);  // no duplicates
  map.BeginUpdate();
  map.BeginUpdate();
  // The calls below only raise flags while the bracket is open.
  map.Select(a);
  map.Changed(mcfAll);
  a->SetText("changed", TTextFormat::Plain);
  map.EndUpdate();
  // One level is still open after the inner EndUpdate, so nothing has been delivered yet.
  EXPECT_TRUE(editor.calls.empty());
  map.EndUpdate();
  // The outermost EndUpdate delivers each raised flag once, in a fixed order. Within the selection
  // flag, the editor is called before the listeners.
  EXPECT_EQ(editor.calls, (std::vector<std::string>{"hierarchy", "scroll", "stylesheet", "title", "selection",
                                                    "listener-selection", "tools", "elements", "ensure"}));
  // a's text changed inside the bracket, so it is the only changed topic.
  EXPECT_EQ(map.TakeChangedTopics(), std::vector<TMindMapNode*>{a});
  editor.calls.clear();
  // With no open bracket, selection notifies the editor and then the listener.
  map.Select(b);  // outside a bracket: at once
  EXPECT_EQ(editor.calls, (std::vector<std::string>{"selection", "listener-selection"}));
  map.AttachEditor(nullptr);
}

TEST_F(MapFixture, ElementStyleChangesReachTheViewer) {
  TMindMapText& text = a->AddText("free", TTextFormat::Plain);
  RecordingEditor editor;
  map.AttachEditor(&editor);
  // Style changes on a free text and on a parent relation each raise ElementsChanged without a
  // bracket.
  text.Style().SetFillColor(RGBColor(1, 2, 3));
  a1->ParentRelation().Style().SetLineWidth(3);
  EXPECT_EQ(editor.calls, (std::vector<std::string>{"elements", "elements"}));
  map.AttachEditor(nullptr);
}

// Duplicate temporary ids resolve to the topic created first, a before b. Once a takes a new id, b
// is found for 7, and an id no topic has gives nullptr.
TEST_F(MapFixture, FindByIdTakesTheFirstTopicCreatedWithTheId) {
  a->SetTempId(7);
  b->SetTempId(7);
  a1->SetTempId(3);
  EXPECT_EQ(map.FindById(7), a);
  EXPECT_EQ(map.FindById(3), a1);
  EXPECT_EQ(map.FindById(-1), nullptr);
  a->SetTempId(8);
  EXPECT_EQ(map.FindById(7), b);
}

// Guid lookup reaches attached texts and parent relations as well as topics. A topic's Guid is 24
// characters long.
TEST_F(MapFixture, FindByGuidLooksAtTopicsAttachedElementsAndRelations) {
  TMindMapText& text = a->AddText("t", TTextFormat::Plain);
  const std::string textGuid = text.GetGuid();
  const std::string relationGuid = a1->ParentRelation().GetGuid();
  EXPECT_EQ(map.FindByGuid(textGuid), &text);
  EXPECT_EQ(map.FindByGuid(relationGuid), &a1->ParentRelation());
  EXPECT_EQ(map.FindByGuid(b->GetGuid()), b);
  EXPECT_EQ(b->Guid().size(), 24u);
  EXPECT_TRUE(map.GuidsHandedOut());
}

TEST_F(MapFixture, LoadFromTextResetsTheMapWhenTheReaderFails) {
  // The override swaps in a reader that leaves one topic behind and then throws. It stays in force
  // while reader is in scope.
  const test::TServiceOverride reader(MapServices().readDocument, {[](TMindMap& m, std::string_view, int) {
                                        m.Clear();
                                        m.CreateTopic();
                                        throw EOWToolsException("broken");
                                      }});
  // With the third argument true the reader's error reaches the caller, and the map is reset: the
  // topic the reader created is gone and the map is not marked loaded.
  EXPECT_THROW(map.LoadFromText("x", "file.mvnx", true, 0), EOWToolsException);
  EXPECT_EQ(map.TopicCount(), 0);
  EXPECT_FALSE(map.Loaded());
  // With false no exception escapes, and the map is still left empty.
  map.LoadFromText("x", "file.mvnx", false, 0);  // errors go to the report instead
  EXPECT_EQ(map.TopicCount(), 0);
}

TEST_F(MapFixture, AFailingNewMapLeavesNoUpdateBracketOpen) {
  {
    // The sheet service fails inside NewMap. The override ends with the braces, so later code sees
    // the real service.
    const test::TServiceOverride sheets(MapServices().applyStyleSheet,
                                        {[](TMindMap&, std::string_view) { throw EOWToolsException("no sheet"); }});
    EXPECT_THROW(map.NewMap("", "", true), EOWToolsException);
  }
  // NewMap's update bracket is closed even though it failed, so Changed below notifies at once.
  EXPECT_EQ(map.UpdateDepth(), 0);
  // Notifications flow again at once.
  RecordingEditor editor;
  map.AttachEditor(&editor);
  map.Changed(mcfTitle);
  EXPECT_EQ(editor.calls, std::vector<std::string>{"title"});
  map.AttachEditor(nullptr);
}

TEST_F(MapFixture, ListenersAndServicesHearOfChangesWithoutAViewer) {
  std::vector<std::string> calls;
  RecordingListener listener(&calls);
  map.AddHierarchyListener(&listener);
  {
    // The scope opens a bracket and closes it on destruction. With no editor attached, the
    // listener still gets hierarchy and then selection when the scope ends.
    TUpdateScope<TMindMap> update(map);
    map.CreateTopic(b);
    map.Select(a);
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"hierarchy", "listener-selection"}));
  // Reparenting outside a bracket notifies at once.
  a2->SetParent(b);  // outside a bracket: at once
  EXPECT_EQ(calls.back(), "hierarchy");
  map.RemoveHierarchyListener(&listener);
}

TEST_F(MapFixture, AnUpdateScopeClosesWhenAnExceptionLeavesIt) {
  std::vector<std::string> calls;
  RecordingListener listener(&calls);
  map.AddHierarchyListener(&listener);
  auto failInside = [&] {
    // The scope's destructor must close the bracket while the exception unwinds, as UpdateDepth 0
    // below confirms.
    TUpdateScope<TMindMap> update(map);
    map.CreateTopic(b);
    throw EOWToolsException("broken");
  };
  EXPECT_THROW(failInside(), EOWToolsException);
  EXPECT_EQ(map.UpdateDepth(), 0);
  // What changed before the failure is still reported.
  EXPECT_EQ(calls, std::vector<std::string>{"hierarchy"});
  map.RemoveHierarchyListener(&listener);

  // A listener failing while the first error is on its way out does not replace that error.
  struct FailingListener : RecordingListener {
    using RecordingListener::RecordingListener;
    // Throws from the hierarchy callback, which runs when the bracket closes.
    void HierarchyChanged() override { throw std::runtime_error("listener"); }
  } failing(&calls);
  map.AddHierarchyListener(&failing);
  // The listener's throw during unwinding is not what the caller sees: the original
  // EOWToolsException is.
  EXPECT_THROW(failInside(), EOWToolsException);
  EXPECT_EQ(map.UpdateDepth(), 0);
  // Without an error in flight the listener's own failure reaches the caller.
  EXPECT_THROW(a1->SetParent(b), std::runtime_error);
  map.RemoveHierarchyListener(&failing);
}

TEST_F(MapFixture, DeleteTopicRemovesTheBranchAndWhatRefersToIt) {
  map.AddCrossLink(a1, b);
  TNodeGroup& g = map.AddGroup();
  g.AddMember(a2);
  map.Select(a1);
  // Deleting a removes a, a1 and a2, which leaves root and b. The cross link from a1 and the group
  // holding only a2 go too, and the selected a1 leaves the selection.
  map.DeleteTopic(a);
  EXPECT_EQ(map.TopicCount(), 2);
  EXPECT_TRUE(map.CrossLinks().empty());
  EXPECT_TRUE(map.Groups().empty());
  EXPECT_TRUE(map.Selection().empty());
  EXPECT_EQ(root->Children(), std::vector<TMindMapNode*>{b});
}

TEST_F(MapFixture, DeleteTopicTakesAGroupItEmptiesOutOfTheSelection) {
  // gone loses both members and is deleted. kept loses a2 but keeps b, so it stays both in the map
  // and in the selection.
  TNodeGroup& gone = map.AddGroup();
  gone.AddMembers({a1, a2});
  TNodeGroup& kept = map.AddGroup();
  kept.AddMembers({a2, b});
  map.Select(&gone);
  map.ToggleSelect(&kept, false);
  map.DeleteTopic(a);
  EXPECT_EQ(map.Groups().size(), 1u);
  EXPECT_EQ(kept.Members(), std::vector<TMindMapNode*>{b});
  EXPECT_EQ(map.Selection(), std::vector<TMindMapElement*>{&kept});
}

}  // namespace
}  // namespace mv
