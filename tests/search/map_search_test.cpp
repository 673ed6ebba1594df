/*
 * Tests finding topics and free texts in a mind map. A fixture registers the search service,
 * starts a new map with one central theme, and adds topics under it. Found turns FindSearchMatches
 * results into readable strings, marking topics matched through their note. The cases cover
 * case-folded substring matching, document order, notes, and the checkbox, icon and date filters.
 * They also cover TMapSearch, which holds the map's search slot, reruns on map changes and tells
 * listeners, along with the matcher's fold cache and what happens when the map or a second search
 * goes away.
 */
#include "search/map_search.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "model/map_services.h"
#include "model/mind_map.h"
#include "model/mind_map_element.h"
#include "model/mind_map_node.h"
#include "model/mind_map_relation.h"

namespace mv {
namespace {

// A loaded map whose central theme holds the topics a test adds.
struct SearchTest : ::testing::Test {
  void SetUp() override {
    // The current runSearch service is saved before RegisterSearchService replaces it; TearDown
    // puts it back so tests outside this fixture see the original.
    saved = MapServices().runSearch;
    RegisterSearchService();
    map.NewMap("Root", "", true);
    // NewMap with a root makes exactly one central theme; Add hangs topics there unless given a
    // parent.
    root = map.CentralThemes().front();
  }
  void TearDown() override { MapServices().runSearch = saved; }

  TMindMapNode& Add(const std::string& text, TMindMapNode* parent = nullptr) {
    TMindMapNode& t = map.CreateTopic(parent ? parent : root);
    t.SetText(text, TTextFormat::Plain);
    return t;
  }

  static TMindMapSearchData Text(const std::string& text) {
    TMindMapSearchData d;
    d.Criteria = scText;
    d.Text = text;
    return d;
  }

  // The texts of the matches, in order; topics found through a note end in "(note)".
  std::vector<std::string> Found(const TMindMapSearchData& criteria, bool notes = true) const {
    std::vector<std::string> out;
    // Topic matches become their plain text, with " (note)" when only the note matched; every
    // other element is read as a free text and prefixed "free:".
    for (const TSearchMatch& m : FindSearchMatches(map, criteria, notes)) {
      if (m.element->ElementKind() == TElementKind::Topic)
        out.push_back(static_cast<TMindMapNode*>(m.element)->PlainText() + (m.inNote ? " (note)" : ""));
      else
        out.push_back("free:" + static_cast<TMindMapText*>(m.element)->Text());
    }
    return out;
  }

  std::function<void(TMindMap&)> saved;
  TMindMap map;
  TMindMapNode* root = nullptr;
};

using Texts = std::vector<std::string>;

// A needle, the topic texts added under the root in order, and the texts expected back, in order.
struct TextCase {
  const char* needle;
  Texts topics;
  Texts expected;
};

// gtest calls this to name a failing case by its needle instead of dumping the struct's bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.needle;
}

class TextCases : public SearchTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextCases, FindsSubstringsWithoutRegardToCase) {
  for (const auto& t : GetParam().topics) Add(t);
  EXPECT_EQ(Found(Text(GetParam().needle)), GetParam().expected);
}

// "tee" and "T r e e" fail because a match needs the letters together. "Strase" fails because the
// sharp s folds to two letters. "οδός" fails because its accent still counts. The root's text
// "Root" contains none of the needles.
INSTANTIATE_TEST_SUITE_P(
    Search, TextCases,
    ::testing::Values(TextCase{"Tree", {"tree", "TREE", "Street", "tee", "T r e e"}, {"tree", "TREE", "Street"}},
                      TextCase{"tree", {"Baumhaus", "TrEe house"}, {"TrEe house"}},
                      // Folding, not lower-casing alone: sharp s, Greek final sigma, Cyrillic.
                      TextCase{"STRASSE", {"Hauptstraße", "Strasse", "Strase"}, {"Hauptstraße", "Strasse"}},
                      TextCase{"ΟΔΟΣ", {"οδος", "οδός", "ΟΔΟΣ"}, {"οδος", "ΟΔΟΣ"}},
                      TextCase{"ПЛАН", {"Новый план", "планета", "plan"}, {"Новый план", "планета"}},
                      // Composed and decomposed accents are the same text; an accent still counts.
                      TextCase{"caf\u00e9", {"Cafe\u0301 noir", "CAF\u00c9", "cafe"}, {"Cafe\u0301 noir", "CAF\u00c9"}},
                      TextCase{"zür", {"ZÜRICH", "Zurich"}, {"ZÜRICH"}},
                      TextCase{"東京", {"東京タワー", "京都"}, {"東京タワー"}}, TextCase{"x", {}, {}}));

TEST_F(SearchTest, MatchesAreInDocumentOrderWithFreeTextsAfterTheirTopic) {
  // b1 is made last but comes before a: the pre-order walk decides, not the order of creation.
  TMindMapNode& b = Add("tree b");
  TMindMapNode& a = Add("tree a");
  TMindMapNode& a1 = Add("tree a1", &a);
  // A topic without text sits between a and b1 and is never found.
  map.CreateTopic(root);  // no text
  Add("tree b1", &b);
  a.AddText("tree on a", TTextFormat::Plain);
  // Free texts hang on topic a, on the line to a1 and on a cross link. The expected order puts a
  // topic's and a line's texts right after the topic, and the cross link's text last, after the
  // whole walk.
  a1.ParentRelation().AddText("tree on a1's line", TTextFormat::Plain);
  TCrossLink& link = map.AddCrossLink(&a, &b);
  link.AddText("tree on the link", TTextFormat::Plain);
  b.AddText("tree on b", TTextFormat::Plain);
  EXPECT_EQ(Found(Text("tree")), (Texts{"tree b", "free:tree on b", "tree b1", "tree a", "free:tree on a", "tree a1",
                                        "free:tree on a1's line", "free:tree on the link"}));
}

TEST_F(SearchTest, NotesAreSearchedWhenAskedAndATextHitWinsOverTheNote) {
  Add("Plans").SetNote("buy a tree", TTextFormat::Plain);
  Add("Tree house").SetNote("a tree too", TTextFormat::Plain);
  Add("Blank").SetNote("   ", TTextFormat::Plain);
  Add("Rich").SetNote("a \\*Tr\\*ee", TTextFormat::Rich);
  Add("Marked").SetNote("\\*bold\\* words", TTextFormat::Rich);
  // "Tree house" matches both text and note but is listed once, without " (note)"; the rich note
  // reads "a Tree" once its markers are dropped.
  EXPECT_EQ(Found(Text("tree")), (Texts{"Plans (note)", "Tree house", "Rich (note)"}));
  EXPECT_EQ(Found(Text("tree"), false), (Texts{"Tree house"}));
  // Rich notes are searched without their markers; a blank note is never found.
  EXPECT_EQ(Found(Text("bold words")), (Texts{"Marked (note)"}));
  // The markers themselves are not part of the searched text, so searching for one finds nothing.
  EXPECT_EQ(Found(Text("\\*")), Texts{});
  EXPECT_EQ(Found(Text("   ")), Texts{});
}

TEST_F(SearchTest, FreeTextsTakePartOnlyInASearchByTextAlone) {
  TMindMapNode& a = Add("Tree");
  a.SetCheckboxMode(cbmCheckbox);
  a.SetChecked(true);
  a.AddText("tree **bold**", TTextFormat::Markdown);
  TMindMapSearchData d = Text("tree");
  EXPECT_EQ(Found(d), (Texts{"Tree", "free:tree **bold**"}));
  // With a checkbox filter added, the free text drops out even though its topic is checked and
  // listed.
  d.Criteria |= scCheckbox;
  d.CheckboxStates = 2;
  EXPECT_EQ(Found(d), (Texts{"Tree"}));
  // Markdown free texts are searched as shown.
  EXPECT_EQ(Found(Text("tree bold")), (Texts{"free:tree **bold**"}));
}

TEST_F(SearchTest, CheckboxFilterWithoutTextListsTopicsInTheAcceptedStates) {
  TMindMapNode& done = Add("done");
  done.SetCheckboxMode(cbmCheckbox);
  done.SetChecked(true);
  TMindMapNode& open = Add("open");
  open.SetCheckboxMode(cbmCheckbox);
  TMindMapNode& almost = Add("almost");
  almost.SetCheckboxMode(cbmProgress);
  // Progress below 100 counts as an open state, not a done one.
  almost.SetProgress(99);
  // A topic without a checkbox, and its free text, are never listed by a checkbox filter.
  Add("plain").AddText("free", TTextFormat::Plain);
  TMindMapSearchData d;
  d.Criteria = scCheckbox;
  d.CheckboxStates = 2;
  EXPECT_EQ(Found(d), (Texts{"done"}));
  // As these steps show, state 1 takes open topics, 2 checked ones, and 3 both.
  d.CheckboxStates = 1;
  EXPECT_EQ(Found(d), (Texts{"open", "almost"}));
  d.CheckboxStates = 3;
  EXPECT_EQ(Found(d), (Texts{"done", "open", "almost"}));
}

TEST_F(SearchTest, IconFilterComparesNamesWithoutRegardToCaseOrAsksForAnyIcon) {
  Add("flagged").SetIcon("Flag");
  Add("starred").SetIcon("star");
  Add("bare");
  TMindMapSearchData d;
  d.Criteria = scIcon;
  d.SpecificIcon = true;
  d.IconName = "FLAG";
  EXPECT_EQ(Found(d), (Texts{"flagged"}));
  // Without a specific icon, every topic carrying any icon is listed.
  d.SpecificIcon = false;
  EXPECT_EQ(Found(d), (Texts{"flagged", "starred"}));
  // Names keep their stored case.
  EXPECT_EQ(IconNamesInUse(map), (Texts{"Flag", "star"}));
}

// Filter mode, the picked date as a day number (a fraction is the time of day), and the topics
// expected.
struct DateCase {
  std::uint8_t mode;
  double picked;
  Texts expected;
};

void PrintTo(const DateCase& c, std::ostream* os) {
  *os << "mode " << int(c.mode) << " on " << c.picked;
}

class DateCases : public SearchTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(DateCases, DateFilterIncludesThePickedDay) {
  Add("before").SetDate(45000);
  Add("same day").SetDate(45001);
  Add("same day, afternoon").SetDate(45001.75);
  Add("after").SetDate(45002);
  Add("no date");
  TMindMapSearchData d;
  d.Criteria = scDate;
  d.DateMode = GetParam().mode;
  d.Date = GetParam().picked;
  EXPECT_EQ(Found(d), GetParam().expected);
}

// Mode 0 takes every dated topic whatever the day. Mode 1 takes dates up to the picked day, and
// mode 2 from it onward. Both take the whole picked day: picking 45001.5 still takes 45001.75, and
// picking 45001.9 still takes 45001. "no date" is never listed.
INSTANTIATE_TEST_SUITE_P(Search, DateCases,
                         ::testing::Values(DateCase{0, 45001, {"before", "same day", "same day, afternoon", "after"}},
                                           DateCase{1, 45001, {"before", "same day", "same day, afternoon"}},
                                           DateCase{1, 45001.5, {"before", "same day", "same day, afternoon"}},
                                           DateCase{2, 45001, {"same day", "same day, afternoon", "after"}},
                                           DateCase{2, 45001.9, {"same day", "same day, afternoon", "after"}}));

TEST_F(SearchTest, TheBoundSearchFollowsTheDocumentsCriteria) {
  TMindMapNode& tree = Add("Tree");
  tree.SetNote("x", TTextFormat::Plain);
  TMindMapNode& other = Add("Other");
  other.SetNote("a tree", TTextFormat::Plain);
  TMapSearch search(map);
  // The map holds it in its search slot, where the document's runSearch service finds it.
  ASSERT_EQ(map.Companion(TCompanionSlot::Search), &search);
  int told = 0;
  // told counts how often listeners hear of a run.
  const int id = search.AddListener([&] { ++told; });
  search.SetCriteria(Text("tree"));
  EXPECT_TRUE(map.SearchActive());
  ASSERT_EQ(search.Matches().size(), 1u);
  EXPECT_TRUE(search.IsMatch(tree));
  EXPECT_FALSE(search.IsMatch(other));
  EXPECT_EQ(told, 1);
  // Equal criteria change nothing; notes searched run the search again.
  search.SetCriteria(Text("tree"));
  EXPECT_EQ(told, 1);
  search.SetSearchNotes(true);
  EXPECT_EQ(told, 2);
  // Other now matches through its note and comes after Tree, in document order.
  EXPECT_EQ(search.Matches(), (std::vector<TSearchMatch>{{&tree, false}, {&other, true}}));
  EXPECT_TRUE(search.MatchedInNote(other));
  EXPECT_FALSE(search.MatchedInNote(tree));
  // A changed text is folded again, not taken from the earlier search.
  tree.SetText("Bäume", TTextFormat::Plain);
  // Signalling a change to the search reruns it; "Bäume" no longer contains the needle, and told
  // becomes 3.
  map.Changed(mcfSearch);
  EXPECT_EQ(search.Matches(), (std::vector<TSearchMatch>{{&other, true}}));
  search.EndSearch();
  EXPECT_FALSE(map.SearchActive());
  EXPECT_TRUE(search.Matches().empty());
  EXPECT_FALSE(search.IsMatch(other));
  EXPECT_EQ(told, 4);  // ending the search is a run too: the list empties
  search.RemoveListener(id);
  search.SetCriteria(Text("b"));
  // Once removed, the listener hears of no further runs.
  EXPECT_EQ(told, 4);
}

TEST_F(SearchTest, ACachedFoldFollowsAChangedText) {
  TMindMapNode& t = Add("Ärger");
  TSearchMatcher matcher;
  std::vector<TSearchMatch> out;
  matcher.FindMatches(map, Text("ärg"), false, out);
  EXPECT_EQ(out.size(), 1u);
  EXPECT_EQ(matcher.CachedTexts(), 1u);  // the ASCII root is not kept
  // The cached fold of "Ärger" must not survive the new text, or the next search would still find
  // it.
  t.SetText("Ölpreis", TTextFormat::Plain);
  matcher.FindMatches(map, Text("ärg"), false, out);
  EXPECT_TRUE(out.empty());
  matcher.FindMatches(map, Text("ÖL"), false, out);
  EXPECT_EQ(out.size(), 1u);
}

TEST_F(SearchTest, AClearedDocumentReportsNoMatchesAndTheSearchRunsAgainAfterLoading) {
  Add("tree");
  TMapSearch search(map);
  search.SetCriteria(Text("tree"));
  ASSERT_EQ(search.Matches().size(), 1u);
  // Clearing the map empties the matches.
  map.Clear();
  EXPECT_TRUE(search.Matches().empty());
  map.NewMap("A tree", "", true);
  // The search kept its criteria and reran after loading, finding the new root "A tree" without a
  // new SetCriteria.
  ASSERT_EQ(search.Matches().size(), 1u);
  EXPECT_EQ(search.Matches().front().element, map.CentralThemes().front());
}

// The fold is made a character at a time with remembered characters; it must equal GLib's fold of
// the whole text, composed.
TEST_F(SearchTest, FoldingEqualsGLibsFoldOfTheWholeText) {
  for (const char* text : {"Straße ΣΊΣΥΦΟΣ", "İstanbul ǅ ﬁ ﬀ", "Cafe\u0301 CAFÉ", "東京 計画 Ärger œuvre",
                           "ＡＢＣ Ω Å K", "Ꭰ ꭰ 𐐀 𞤀", "x"}) {
    // The reference is GLib's case fold followed by NFC composition; both buffers are GLib
    // allocations freed with g_free.
    gchar* folded = g_utf8_casefold(text, -1);
    gchar* composed = g_utf8_normalize(folded, -1, G_NORMALIZE_DEFAULT_COMPOSE);
    EXPECT_EQ(SearchFoldText(text), std::string(composed)) << text;
    g_free(composed);
    g_free(folded);
  }
}

TEST_F(SearchTest, InvalidUtf8IsRepairedBeforeFolding) {
  EXPECT_EQ(SearchFoldText("ABC"), "abc");
  // The literal is split because a hex escape keeps reading hex digits, and "E" would join the
  // escape.
  EXPECT_EQ(SearchFoldText("Stra\xc3\x9f"
                           "E"),
            "strasse");
  // Invalid bytes still fold to some text rather than an empty result; "B" is split off for the
  // same hex-escape reason.
  EXPECT_FALSE(SearchFoldText("A\xff\xfe"
                              "B")
                   .empty());
}

TEST_F(SearchTest, TheSearchOutlivesItsDocument) {
  auto doomed = std::make_unique<TMindMap>();
  doomed->NewMap("tree", "", true);
  auto search = std::make_unique<TMapSearch>(*doomed);
  search->SetCriteria(Text("tree"));
  EXPECT_EQ(doomed->Companion(TCompanionSlot::Search), search.get());
  EXPECT_EQ(search->Matches().size(), 1u);
  // The map goes first; the search hears of it and must not touch it again (the sanitizer build
  // would report it): no matches, no map, and asking for anything reads nothing of it.
  doomed.reset();
  EXPECT_EQ(search->Map(), nullptr);
  EXPECT_TRUE(search->Matches().empty());
  search->SetCriteria(Text("tree"));
  search->SetSearchNotes(true);
  search->Run();
  EXPECT_TRUE(search->Matches().empty());
  // Destroying the search after its map must not reach back into the map.
  search.reset();
}

TEST_F(SearchTest, ASecondSearchTakesTheSlotAndTheFirstLeavesItAlone) {
  Add("tree");
  auto first = std::make_unique<TMapSearch>(map);
  TMapSearch second(map);
  EXPECT_EQ(map.Companion(TCompanionSlot::Search), &second);
  // The first search no longer holds the slot, so its destructor leaves the second search in
  // place.
  first.reset();
  EXPECT_EQ(map.Companion(TCompanionSlot::Search), &second);
  // The document's runSearch service runs the search in the slot.
  second.SetCriteria(Text("tree"));
  EXPECT_EQ(second.Matches().size(), 1u);
}

}  // namespace
}  // namespace mv
