/*
 * Exercises the note panel, which shows the note of the map's selected topic in a read-only text
 * view (Memo). It keeps its view options (font size, alignment, word wrap) in the settings under
 * kFormStateKey. Calling MakePanel again after writing settings checks that a new panel reads them
 * back. Tests select elements with SelectInMap, then read the plain text, character and block
 * formats, and scroll position of the Memo's QTextDocument. Clicks on web addresses are checked
 * through the test shell's opened list.
 */
#include <QAction>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <string>

#include "app/note_panel.h"
#include "tests/app/panel_test_support.h"

namespace mv::test {
namespace {

struct NotePanel : PanelTestBase {
  void SetUp() override {
    PanelTestBase::SetUp();
    MakePanel();
  }
  void MakePanel() {
    // The previous panel is deleted first so only one panel sits in the layout. On the first call
    // panel is null, and deleting it does nothing.
    delete panel;
    panel = new TNotePanel(*map, settings, host.get());
    layout->addWidget(panel, 1);
  }
  void OpenBasics() { Open(PackFixture(QStringLiteral("outline/outline_basics.xml"))); }
  QString Shown() const { return panel->Memo().toPlainText(); }
  // The character format at a position of the shown text (of the character after it).
  QTextCharFormat FormatAt(const QString& piece) const {
    // A QTextCursor reports the format of the character before its position. Position at + 1
    // therefore reads the piece's first character. A missing piece gives -1, which is flagged, and
    // then reads position 0.
    const int at = static_cast<int>(Shown().indexOf(piece));
    EXPECT_GE(at, 0) << piece.toStdString();
    QTextCursor cursor(panel->Memo().document());
    cursor.setPosition(at + 1);
    return cursor.charFormat();
  }

  TNotePanel* panel = nullptr;  // owned by host
};

TEST_F(NotePanel, ShowsTheNoteOfTheSelectedTopicAndNothingForOtherElements) {
  OpenBasics();
  TMindMapNode& topic = Topic("Web note");
  SelectInMap(&topic);
  EXPECT_EQ(Shown(), QStringLiteral("See https://example.org/page?a=1 for more, or www.example.com."));
  EXPECT_TRUE(panel->Memo().isReadOnly());

  // A free picture and a relation empty the view; so does a topic without a note.
  TMindMapImage& picture = Topic("Notes").AddImage("picture");
  // The list holds a free picture, a relation, a topic without a note, and no element at all
  // (null).
  TMindMapElement* others[] = {&picture, &topic.ParentRelation(), &Topic("Tasks"), nullptr};
  for (TMindMapElement* element : others) {
    // The note topic is selected again before each element, so an empty view shows that the
    // element cleared it.
    SelectInMap(&topic);
    ASSERT_FALSE(Shown().isEmpty());
    SelectInMap(element);
    // The failure message prints the element's kind, or 0 for null.
    EXPECT_TRUE(Shown().isEmpty()) << (element ? static_cast<int>(element->ElementKind()) : 0);
  }
  SelectInMap(&topic);
  map->CloseDocument();
  EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(NotePanel, ARichNoteKeepsItsFormatting) {
  OpenBasics();
  SelectInMap(&Topic("Rich note"));
  EXPECT_EQ(Shown(), QStringLiteral("Plain bold italic under struck x2 H2O"));
  EXPECT_EQ(FormatAt(QStringLiteral("Plain")).fontWeight(), QFont::Normal);
  EXPECT_EQ(FormatAt(QStringLiteral("bold")).fontWeight(), QFont::Bold);
  EXPECT_TRUE(FormatAt(QStringLiteral("italic")).fontItalic());
  EXPECT_TRUE(FormatAt(QStringLiteral("under")).fontUnderline());
  EXPECT_TRUE(FormatAt(QStringLiteral("struck")).fontStrikeOut());
  EXPECT_FALSE(FormatAt(QStringLiteral("Plain")).fontItalic());
  QTextCursor cursor(panel->Memo().document());
  // Offset 2 puts the cursor after the "2" of "x2", so charFormat reads that digit. The same
  // offset reads the "2" of "H2O".
  cursor.setPosition(static_cast<int>(Shown().indexOf(QStringLiteral("x2"))) + 2);
  EXPECT_EQ(cursor.charFormat().verticalAlignment(), QTextCharFormat::AlignSuperScript);
  cursor.setPosition(static_cast<int>(Shown().indexOf(QStringLiteral("H2O"))) + 2);
  EXPECT_EQ(cursor.charFormat().verticalAlignment(), QTextCharFormat::AlignSubScript);
}

TEST_F(NotePanel, ALongNoteIsShownScrolledToItsEnd) {
  OpenBasics();
  Show();
  QString note;
  // 300 lines ending in a bare carriage return plus one final line give 301 blocks. This shows
  // that "\r" alone breaks a paragraph.
  for (int i = 1; i <= 300; ++i) note += QStringLiteral("Line %1\r").arg(i);
  note += QStringLiteral("The last line");
  Topic("Long note").SetNote(note.toStdString(), TTextFormat::Plain);
  SelectInMap(&Topic("Long note"));
  // Pending layout work runs before the scroll bar's range and value are read.
  QCoreApplication::processEvents();
  const QScrollBar* bar = panel->Memo().verticalScrollBar();
  EXPECT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum());
  // characterCount includes the document's closing paragraph separator, so count - 1 is the end of
  // the text.
  EXPECT_EQ(panel->Memo().textCursor().position(), panel->Memo().document()->characterCount() - 1);
  EXPECT_EQ(panel->Memo().document()->blockCount(), 301);
}

TEST_F(NotePanel, DefaultFontAfterTwentyReturnsToTheDesignSize) {
  OpenBasics();
  SelectInMap(&Topic("Rich note"));
  const double design = panel->DesignFontSize();
  EXPECT_DOUBLE_EQ(panel->Memo().font().pointSizeF(), design);
  // Size 0 stands for the design size and is labelled "Default Font".
  EXPECT_TRUE(panel->FontSizeAction(0)->isChecked());
  EXPECT_EQ(panel->FontSizeAction(0)->text(), QStringLiteral("Default Font"));

  // Triggering the size-20 action sets the Memo's font, sets the document's default font, and
  // stores the integer under "fontsize".
  panel->FontSizeAction(20)->trigger();
  EXPECT_EQ(panel->FontSize(), 20);
  EXPECT_DOUBLE_EQ(panel->Memo().font().pointSizeF(), 20);
  // The runs carry no size of their own: the whole text follows the document's font.
  EXPECT_FALSE(FormatAt(QStringLiteral("bold")).hasProperty(QTextFormat::FontPointSize));
  EXPECT_DOUBLE_EQ(panel->Memo().document()->defaultFont().pointSizeF(), 20);
  EXPECT_TRUE(panel->FontSizeAction(20)->isChecked());
  EXPECT_EQ(settings.ReadInteger(TNotePanel::kFormStateKey, "fontsize"), 20);

  panel->FontSizeAction(0)->trigger();
  EXPECT_EQ(panel->FontSize(), 0);
  EXPECT_DOUBLE_EQ(panel->Memo().font().pointSizeF(), design);
  EXPECT_DOUBLE_EQ(panel->Memo().document()->defaultFont().pointSizeF(), design);
  EXPECT_TRUE(panel->FontSizeAction(0)->isChecked());
  // The size actions are exclusive: choosing default unchecks 20.
  EXPECT_FALSE(panel->FontSizeAction(20)->isChecked());
  EXPECT_EQ(settings.ReadInteger(TNotePanel::kFormStateKey, "fontsize"), 0);
}

TEST_F(NotePanel, TheStoredViewOptionsAreRestoredAndAnAlignmentOutsideTheMenuIsIgnored) {
  const struct {
    const char* stored;
    TNotePanel::TNoteAlignment alignment;
    Qt::Alignment shown;
  } cases[] = {
      {"5", TNotePanel::naLeft, Qt::AlignLeft},
      {"-1", TNotePanel::naLeft, Qt::AlignLeft},
      {"left", TNotePanel::naLeft, Qt::AlignLeft},
      {"1", TNotePanel::naRight, Qt::AlignRight},
      {"2", TNotePanel::naCenter, Qt::AlignHCenter},
  };
  OpenBasics();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    settings.WriteString(TNotePanel::kFormStateKey, "alignment", c.stored);
    MakePanel();
    EXPECT_EQ(panel->Alignment(), c.alignment);
    EXPECT_TRUE(panel->AlignmentAction(c.alignment)->isChecked());
    // Two different selections in a row make sure a note is loaded under the newly built panel.
    SelectInMap(&Topic("Rich note"));
    SelectInMap(&Topic("Web note"));
    const Qt::Alignment shown = panel->Memo().document()->firstBlock().blockFormat().alignment();
    // Only the horizontal bits are compared, because the block's alignment may carry others.
    EXPECT_EQ(shown & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter), c.shown);
  }
  // Font size and word wrap come back as stored.
  settings.WriteString(TNotePanel::kFormStateKey, "fontsize", "14");
  // The stored string "False" is read as word wrap off.
  settings.WriteString(TNotePanel::kFormStateKey, "wordwrap", "False");
  MakePanel();
  EXPECT_EQ(panel->FontSize(), 14);
  EXPECT_TRUE(panel->FontSizeAction(14)->isChecked());
  EXPECT_FALSE(panel->WordWrap());
  EXPECT_FALSE(panel->WordWrapAction()->isChecked());
  panel->WordWrapAction()->trigger();
  EXPECT_TRUE(panel->WordWrap());
  // With wrapping on, no horizontal scroll bar is needed.
  EXPECT_EQ(panel->Memo().horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(settings.ReadBool(TNotePanel::kFormStateKey, "wordwrap"), true);
}

TEST_F(NotePanel, AWebAddressInANoteOpensThroughTheShellWithoutChangingTheText) {
  OpenBasics();
  Show();
  TMindMapNode& topic = Topic("Web note");
  const std::string stored = topic.Note();
  SelectInMap(&topic);
  const QString before = Shown();
  const struct {
    const char* clicked;
    const char* opened;
    TOpenKind kind;
  } cases[] = {
      {"https://example.org/page?a=1", "https://example.org/page?a=1", TOpenKind::WebAddress},
      // Written without its scheme and followed by a full stop.
      {"www.example.com", "http://www.example.com", TOpenKind::WebAddress},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clicked);
    shell.opened.clear();
    QTextCursor cursor(panel->Memo().document());
    // Offset 3 places the click inside the address rather than on its first character. The cursor
    // rectangle's centre gives a viewport point for the click.
    cursor.setPosition(static_cast<int>(before.indexOf(QString::fromLatin1(c.clicked))) + 3);
    const QPoint at = panel->Memo().cursorRect(cursor).center();
    QTest::mouseClick(panel->Memo().viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened.front().target, c.opened);
    EXPECT_EQ(shell.opened.front().kind, c.kind);
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(topic.Note(), stored);
  }
  // Plain words are no link.
  shell.opened.clear();
  QTextCursor cursor(panel->Memo().document());
  // Position 1 lies in the opening word "See", which is not part of any address.
  cursor.setPosition(1);
  QTest::mouseClick(panel->Memo().viewport(), Qt::LeftButton, {}, panel->Memo().cursorRect(cursor).center());
  EXPECT_TRUE(shell.opened.empty());
}

TEST_F(NotePanel, ControlsAreNamedAndReachableWithTheKeyboard) {
  // The panel and its text view share the accessible name "Note". Both the options button and the
  // text view take Tab focus, and the text can be selected with the keyboard.
  EXPECT_EQ(panel->accessibleName(), QStringLiteral("Note"));
  EXPECT_EQ(panel->Memo().accessibleName(), QStringLiteral("Note"));
  EXPECT_EQ(panel->OptionsButton().accessibleName(), QStringLiteral("Options"));
  EXPECT_NE(panel->OptionsButton().focusPolicy() & Qt::TabFocus, 0);
  EXPECT_NE(panel->Memo().focusPolicy() & Qt::TabFocus, 0);
  EXPECT_TRUE(panel->Memo().textInteractionFlags() & Qt::TextSelectableByKeyboard);
  ASSERT_NE(panel->OptionsButton().menu(), nullptr);
  EXPECT_EQ(panel->WordWrapAction()->text(), QStringLiteral("Word Wrap"));
  EXPECT_EQ(panel->AlignmentAction(TNotePanel::naCenter)->text(), QStringLiteral("Center aligned"));
}

}  // namespace
}  // namespace mv::test
