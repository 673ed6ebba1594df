/*
 * Tests the map-wide styles: a leveled sheet style that holds defaults and level items, and a
 * document style that is wired below a sheet and reads every unassigned value through it. Building
 * a document style with a sheet, or calling SetParentStyle later, gives its node, relation,
 * cross-link and text sub-styles the sheet's matching sub-styles as parents. The tests also cover
 * how adopted background patterns are owned, the order of OnChange and OnNodeStyleChange inside
 * and outside update brackets, Assign copying resolved values, and Reset.
 */
#include "styles/elements/mind_map_style.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mv {
namespace {

constexpr TColor kRed = RGBColor(255, 0, 0);
constexpr TColor kGray = RGBColor(0x80, 0x80, 0x80);
constexpr TColor kBlue = RGBColor(0, 0, 255);

// A background pattern with a fixed name and color; when given a counter it increments it once on
// destruction, so tests can count how many adopted patterns a style freed.
class TestPattern : public TBackgroundPattern {
 public:
  TestPattern(std::string name, TColor color, int* destroyed = nullptr)
      : m_name(std::move(name)), m_color(color), m_destroyed(destroyed) {}
  ~TestPattern() override {
    if (m_destroyed != nullptr) ++*m_destroyed;
  }
  std::string_view Name() const override { return m_name; }
  TColor Color() const override { return m_color; }

 private:
  std::string m_name;
  TColor m_color;
  // May be null, in which case destruction is not counted (stock patterns in these tests).
  int* m_destroyed;
};

// Records the notifications of a map style in order.
struct EventLog {
  std::vector<std::string> events;
  // Both handlers replace any earlier ones and capture this, so the log must stay alive while the
  // style can still notify.
  void Attach(TMindMapStyleBase& style) {
    style.OnChange = [this](TElementStyle&) { events.push_back("change"); };
    style.OnNodeStyleChange = [this, &style](TNodeStyleBase& node) {
      // The node event must name the map style's own node sub-style, not a level item or a
      // parent's.
      EXPECT_EQ(&node, &style.NodeStyle());
      events.push_back("node");
    };
  }
};

TEST(MindMapStyle, DefaultsAndCreationWiring) {
  TLeveledMindMapStyle sheet;
  EXPECT_EQ(sheet.GetBackgroundColor(), clWhite);
  EXPECT_EQ(sheet.GetBackgroundPattern(), nullptr);
  EXPECT_EQ(sheet.GetCheckboxColor(), clNone);
  EXPECT_EQ(sheet.GetNoteIndicatorColor(), clNone);
  EXPECT_EQ(sheet.GetConnectionStyle(), cnsCentered);
  // A fresh leveled sheet holds exactly one level item for nodes and for relations.
  EXPECT_EQ(sheet.NodeStyle().LevelCount(), 1);
  EXPECT_EQ(sheet.RelationStyle().LevelCount(), 1);
  // Cross links start derived from the default penCable hierarchy line.
  EXPECT_EQ(sheet.CrossLinkStyle().LineStyle(), penWideCable);
  EXPECT_EQ(sheet.CrossLinkStyle().TargetArrow(), asSingleArrow);
  // The defaults and the derived cross-link values are stored values only, so no assigned flag is
  // set.
  EXPECT_FALSE(sheet.HasAssignedValues());

  TMindMapStyle document(&sheet);
  EXPECT_EQ(document.ParentStyle(), &sheet);
  // Each sub-style of the document is parented to the same-kind sub-style of the sheet, not to the
  // sheet itself.
  EXPECT_EQ(document.NodeStyle().ParentStyle(), &sheet.NodeStyle());
  EXPECT_EQ(document.RelationStyle().ParentStyle(), &sheet.RelationStyle());
  EXPECT_EQ(document.CrossLinkStyle().ParentStyle(), &sheet.CrossLinkStyle());
  EXPECT_EQ(document.TextStyle().ParentStyle(), &sheet.TextStyle());

  TMindMapStyle orphan;
  EXPECT_EQ(orphan.NodeStyle().ParentStyle(), nullptr);
  // Wiring after construction rewires the sub-styles as well, so the orphan's cross link now reads
  // penWideCable through the sheet.
  orphan.SetParentStyle(&sheet);
  EXPECT_EQ(orphan.TextStyle().ParentStyle(), &sheet.TextStyle());
  EXPECT_EQ(orphan.CrossLinkStyle().LineStyle(), penWideCable);
}

TEST(MindMapStyle, ValuesResolveThroughParent) {
  TLeveledMindMapStyle sheet;
  sheet.SetConnectionStyle(cnsBaseline);
  sheet.SetBackgroundColor(kGray);
  TMindMapStyle document(&sheet);
  EXPECT_EQ(document.GetConnectionStyle(), cnsBaseline);
  EXPECT_EQ(document.GetBackgroundColor(), kGray);
  document.SetConnectionStyle(cnsLeftRight);
  EXPECT_EQ(document.GetConnectionStyle(), cnsLeftRight);
  // Position 0 is the connection-style flag; clearing it lets the sheet's cnsBaseline show through
  // again although cnsLeftRight stays stored.
  document.SetValueAssignedAt(0, false);
  EXPECT_EQ(document.GetConnectionStyle(), cnsBaseline);
  // Position 9 names no value, so nothing is flagged and the document, whose only flag was just
  // cleared, still has none.
  document.SetValueAssignedAt(9, true);
  EXPECT_EQ(document.AssignedValues(), 0);
}

TEST(MindMapStyle, BackgroundPatternAndEffectiveColor) {
  TestPattern linen("linen", kGray);
  TLeveledMindMapStyle sheet;
  TMindMapStyle document(&sheet);
  // With no pattern anywhere, the effective color is the resolved background color, the sheet's
  // default white.
  EXPECT_EQ(document.EffectiveBackgroundColor(), clWhite);
  EXPECT_FALSE(document.ShowsBackgroundPattern());

  sheet.SetBackgroundPattern(&linen);
  EXPECT_EQ(document.GetBackgroundPattern(), &linen);
  EXPECT_TRUE(document.ShowsBackgroundPattern());
  // A pattern inherited from the sheet supplies the effective color through its own Color, here
  // gray.
  EXPECT_EQ(document.EffectiveBackgroundColor(), kGray);

  // An own background color hides the pattern.
  document.SetBackgroundColor(kBlue);
  EXPECT_FALSE(document.ShowsBackgroundPattern());
  EXPECT_EQ(document.EffectiveBackgroundColor(), kBlue);

  // "nil": explicitly no pattern.
  document.SetValueAssigned(msvBackgroundColor, false);
  // Assigning a null pattern is an explicit "none" that overrides the sheet's linen, so the
  // effective color falls back to the sheet's white background.
  document.SetBackgroundPattern(nullptr);
  EXPECT_TRUE(document.IsValueAssigned(msvBackgroundPattern));
  EXPECT_FALSE(document.ShowsBackgroundPattern());
  EXPECT_EQ(document.EffectiveBackgroundColor(), clWhite);
}

TEST(MindMapStyle, AdoptedPatternIsOwned) {
  int destroyed = 0;
  TestPattern stock("stock", kGray);
  {
    TMindMapStyle style;
    // The style takes ownership of the adopted pattern; the counter shows when it is freed.
    style.AdoptCustomPattern(std::make_unique<TestPattern>("#a.png", kRed, &destroyed));
    ASSERT_NE(style.GetBackgroundPattern(), nullptr);
    EXPECT_EQ(style.GetBackgroundPattern()->Name(), "#a.png");
    EXPECT_EQ(style.EffectiveBackgroundColor(), kRed);

    // Setting the same pattern again keeps it.
    style.SetBackgroundPattern(style.GetBackgroundPattern());
    EXPECT_EQ(destroyed, 0);
    // Adopting another frees the first.
    style.AdoptCustomPattern(std::make_unique<TestPattern>("#b.png", kBlue, &destroyed));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(style.EffectiveBackgroundColor(), kBlue);
    // A stock pattern replaces (and frees) the adopted one.
    style.SetBackgroundPattern(&stock);
    EXPECT_EQ(destroyed, 2);
    style.AdoptCustomPattern(std::make_unique<TestPattern>("#c.png", kBlue, &destroyed));
    // Reset frees the adopted pattern and clears the pattern to null.
    style.Reset();
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(style.GetBackgroundPattern(), nullptr);
    style.AdoptCustomPattern(std::make_unique<TestPattern>("#d.png", kBlue, &destroyed));
  }
  // Count: #a freed by adopting #b (1), #b by the stock pattern (2), #c by Reset (3), #d by the
  // style's destructor (4).
  EXPECT_EQ(destroyed, 4);  // freed with the style
}

// A color counts as automatic when it resolves to clNone, whichever level of the chain gave it.
TEST(MindMapStyle, AutomaticIndicatorColors) {
  struct Case {
    bool sheetAssigns;
    TColor sheetColor;
    bool documentAssigns;
    TColor documentColor;
    bool automatic;
  };
  // Cases in order: nothing assigned gives the default clNone; sheet red; sheet assigns clNone;
  // document blue; sheet red but document assigns clNone, which wins over the sheet and makes it
  // automatic again.
  const Case cases[] = {
      {false, clNone, false, clNone, true}, {true, kRed, false, clNone, false}, {true, clNone, false, clNone, true},
      {false, clNone, true, kBlue, false},  {true, kRed, true, clNone, true},
  };
  for (const Case& k : cases) {
    TLeveledMindMapStyle sheet;
    TMindMapStyle document(&sheet);
    if (k.sheetAssigns) {
      sheet.SetCheckboxColor(k.sheetColor);
      sheet.SetNoteIndicatorColor(k.sheetColor);
    }
    if (k.documentAssigns) {
      document.SetCheckboxColor(k.documentColor);
      document.SetNoteIndicatorColor(k.documentColor);
    }
    // The two flags are streamed so a failure names its case.
    EXPECT_EQ(document.IsCheckboxColorAutomatic(), k.automatic) << k.sheetAssigns << k.documentAssigns;
    EXPECT_EQ(document.IsNoteIndicatorColorAutomatic(), k.automatic) << k.sheetAssigns << k.documentAssigns;
  }
}

TEST(MindMapStyle, SubStyleChangesReachMapStyle) {
  TMindMapStyle style;
  EventLog log;
  log.Attach(style);
  // Edits on the relation, cross-link and text sub-styles each reach the map style as one plain
  // change.
  style.RelationStyle().SetColor(kRed);
  style.CrossLinkStyle().SetLineWidth(2);
  style.TextStyle().SetCallout(csLine);
  EXPECT_EQ(log.events, (std::vector<std::string>{"change", "change", "change"}));
  log.events.clear();
  // A node sub-style edit raises a plain change followed by the node notification, in that order.
  style.NodeStyle().SetFillColor(kRed);
  EXPECT_EQ(log.events, (std::vector<std::string>{"change", "node"}));
}

TEST(MindMapStyle, NodeStyleChangeDeliveredFirstWhenBracketCloses) {
  TMindMapStyle style;
  EventLog log;
  log.Attach(style);
  style.BeginUpdate();
  style.SetBackgroundColor(kGray);
  style.NodeStyle().SetFillColor(kRed);
  style.NodeStyle().SetTextColor(kBlue);
  style.RelationStyle().SetColor(kRed);
  // Inside a bracket every notification is held back.
  EXPECT_TRUE(log.events.empty());
  style.EndUpdate();
  // On EndUpdate the two node edits collapse into one change-and-node pair delivered first, and
  // the background and relation edits into one trailing change.
  EXPECT_EQ(log.events, (std::vector<std::string>{"change", "node", "change"}));

  log.events.clear();
  style.BeginUpdate();
  style.SetCheckboxColor(kRed);
  style.TextStyle().SetFillColor(kRed);
  style.EndUpdate();
  // Without a node edit the bracket closes with a single change only.
  EXPECT_EQ(log.events, (std::vector<std::string>{"change"}));

  log.events.clear();
  style.BeginUpdate();
  style.SetCheckboxColor(kRed);  // no change
  style.EndUpdate();
  // Setting the value already assigned is no change, so the bracket closes silently.
  EXPECT_TRUE(log.events.empty());
}

TEST(MindMapStyle, LeveledSheetItemChangeIsANodeStyleChange) {
  TLeveledMindMapStyle sheet;
  EventLog log;
  log.Attach(sheet);
  // On a leveled sheet a level-count change of the node style counts as a node style change.
  sheet.NodeStyle().SetLevelCount(2);
  EXPECT_EQ(log.events, (std::vector<std::string>{"change", "node"}));
  log.events.clear();
  // So does an edit on any one level item.
  sheet.NodeStyle().Item(1).SetBorderStyle(sbsNone);
  EXPECT_EQ(log.events, (std::vector<std::string>{"change", "node"}));
}

TEST(MindMapStyle, AssignCopiesResolvedValuesAndSubStyles) {
  TestPattern linen("linen", kGray);
  TLeveledMindMapStyle sheet;
  sheet.SetConnectionStyle(cnsBaseline);
  sheet.SetBackgroundPattern(&linen);
  sheet.NodeStyle().SetLevelCount(2);
  sheet.NodeStyle().Item(1).SetFillColor(kRed);
  sheet.RelationStyle().SetLevelCount(3);
  sheet.RelationStyle().Item(0).SetLineStyle(penDouble);
  // With penDouble as the level-0 line, the cross link becomes penDashedDouble with an open target
  // arrow, as checked below.
  sheet.DeriveCrossLinkStyle();
  sheet.TextStyle().SetTextColor(kBlue);
  sheet.SetNoteIndicatorColor(kRed);

  TLeveledMindMapStyle copy;
  EventLog log;
  log.Attach(copy);
  copy.Assign(sheet);
  // Assign notifies in the same order as a closing bracket: node pair first, then the rest.
  EXPECT_EQ(log.events, (std::vector<std::string>{"change", "node", "change"}));
  EXPECT_EQ(copy.AssignedValues(), sheet.AssignedValues());
  EXPECT_EQ(copy.GetConnectionStyle(), cnsBaseline);
  EXPECT_EQ(copy.GetBackgroundPattern(), &linen);
  EXPECT_EQ(copy.GetNoteIndicatorColor(), kRed);
  EXPECT_EQ(copy.NodeStyle().LevelCount(), 2);
  // Level 5 lies beyond the two copied items and resolves from item 1.
  EXPECT_EQ(copy.NodeStyle().GetFillColor(5), kRed);
  EXPECT_EQ(copy.RelationStyle().LevelCount(), 3);
  EXPECT_EQ(copy.CrossLinkStyle().LineStyle(), penDashedDouble);
  EXPECT_EQ(copy.CrossLinkStyle().TargetArrow(), asOpenArrow);
  EXPECT_EQ(copy.TextStyle().TextColor(), kBlue);

  // The map values of a document style come as its sheet resolves them; sub-styles of another
  // class are left alone.
  TMindMapStyle document(&sheet);
  TMindMapStyle detached;
  detached.Assign(document);
  // The values arrive as the sheet resolves them but unflagged, so the detached copy holds them as
  // stored defaults.
  EXPECT_EQ(detached.AssignedValues(), 0);
  EXPECT_EQ(detached.GetConnectionStyle(), cnsBaseline);
  EXPECT_EQ(detached.GetBackgroundPattern(), &linen);
  detached.NodeStyle().SetFillColor(kBlue);
  // The node sub-styles differ in class (plain versus leveled) and are left alone, keeping blue,
  // while the same-class text sub-style is copied.
  detached.Assign(sheet);
  EXPECT_EQ(detached.NodeStyle().FillColor(), kBlue);
  EXPECT_EQ(detached.TextStyle().TextColor(), kBlue);
}

TEST(MindMapStyle, ResetRestoresDefaultsAndDerivesCrossLinks) {
  TLeveledMindMapStyle sheet;
  sheet.SetBackgroundColor(kGray);
  sheet.SetConnectionStyle(cnsLeftRight);
  sheet.NodeStyle().SetLevelCount(3);
  sheet.RelationStyle().Item(0).SetLineStyle(penSolidThin);
  sheet.DeriveCrossLinkStyle();
  // penSolidThin as the level-0 line derives penDashedThin for the cross link.
  ASSERT_EQ(sheet.CrossLinkStyle().LineStyle(), penDashedThin);
  EventLog log;
  log.Attach(sheet);
  sheet.Reset();
  // Reset notifies like a closing bracket: node pair first, then one change.
  EXPECT_EQ(log.events, (std::vector<std::string>{"change", "node", "change"}));
  EXPECT_FALSE(sheet.HasAssignedValues());
  EXPECT_EQ(sheet.GetBackgroundColor(), clWhite);
  EXPECT_EQ(sheet.GetConnectionStyle(), cnsCentered);
  EXPECT_EQ(sheet.NodeStyle().LevelCount(), 1);
  EXPECT_EQ(sheet.RelationStyle().GetLineStyle(0), penCable);
  // Reset also derives the cross link again from the restored penCable line, giving penWideCable.
  EXPECT_EQ(sheet.CrossLinkStyle().LineStyle(), penWideCable);
}

}  // namespace
}  // namespace mv
