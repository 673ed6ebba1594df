/*
 * Shows the note of the map's focused topic in a read-only text browser and keeps it in step with
 * the map widget. Selection, documentOpened, titleChanged and noteRequested each rebuild the text
 * through LoadNote, while documentReplacing and the map's destruction clear it, so no pointer into
 * an old document is used. LoadNote turns the note into formatted text, then MarkAddresses turns
 * addresses into links, ApplyAlignment aligns every paragraph and the view scrolls to the end. The
 * options menu's font size, word wrap and alignment items call setters that apply the change and
 * write the whole form state; RestoreState reads it back at construction and checks the matching
 * menu items.
 */
#include "app/note_panel.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "app/map_widget.h"
#include "engine/document_loading.h"
#include "base/settings_store.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "text/core/rich_text_spans.h"
#include "text/localization/translation_manager.h"

namespace mv {

namespace {

// Returns what Translate gives for the key, with the English text passed along, converted from
// UTF-8.
QString Tr(const char* key, const char* english) {
  return QString::fromStdString(Translate(key, english));
}

// Converts with an explicit length, so the whole byte string is converted even if it holds NUL
// characters.
QString ToQString(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The model's line breaks (CR; LF and CR LF from elsewhere) as the editor's paragraph breaks.
QString WithParagraphs(QString text) {
  // CR LF is replaced first, because turning each lone CR into LF first would make every CR LF two
  // breaks: "a\r\nb" becomes "a\nb", not "a\n\nb".
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // The Unicode line separator becomes a paragraph break too, so each inserted "\n" starts a new
  // block.
  text.replace(QChar(0x2028), QLatin1Char('\n'));
  return text;
}

// Font sizes a stored value may have; anything else gives the default.
constexpr int kLargestFontSize = 200;

}  // namespace

// The note view: a read-only text browser whose links are opened by the panel, which stays at
// the end of a freshly loaded note until the user moves, and whose context menu is the panel's.
class TNoteBrowser final : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;
  // Set by LoadNote after the text is filled. While it is true, each resize and show scrolls back
  // to the end, so later layout changes do not leave the view in the middle of the note. A mouse
  // press, wheel turn or key press clears it, and after that the user's position is kept.
  bool keepAtEnd = false;

  // Moves the caret to the end so that ensureCursorVisible brings the last line in, then also pins
  // the vertical scroll bar at its maximum.
  void ScrollToEnd() {
    moveCursor(QTextCursor::End);
    ensureCursorVisible();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QTextBrowser::resizeEvent(e);
    if (keepAtEnd) ScrollToEnd();
  }
  void showEvent(QShowEvent* e) override {
    QTextBrowser::showEvent(e);
    if (keepAtEnd) ScrollToEnd();
  }
  // Each direct user input ends keep-at-end before the base class handles it, so a later resize no
  // longer jumps away from where the user went.
  void mousePressEvent(QMouseEvent* e) override {
    keepAtEnd = false;
    QTextBrowser::mousePressEvent(e);
  }
  void wheelEvent(QWheelEvent* e) override {
    keepAtEnd = false;
    QTextBrowser::wheelEvent(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    keepAtEnd = false;
    QTextBrowser::keyPressEvent(e);
  }
  // Builds its own menu so that its items use the program's translations. The editing items are
  // enabled only when the browser is writable, and the panel sets it read-only, so there only Copy
  // (with a selection) and Select All act.
  void contextMenuEvent(QContextMenuEvent* e) override {
    QMenu menu(this);
    const bool writable = !isReadOnly();
    const bool selected = textCursor().hasSelection();
    QAction* undoAction = menu.addAction(Tr("editor_menu_undo", "Undo"), this, [this] { undo(); });
    undoAction->setShortcut(QKeySequence::Undo);
    undoAction->setEnabled(writable && document()->isUndoAvailable());
    menu.addSeparator();
    QAction* cutAction = menu.addAction(Tr("topic_menu_cut", "Cut"), this, [this] { cut(); });
    cutAction->setShortcut(QKeySequence::Cut);
    cutAction->setEnabled(writable && selected);
    QAction* copyAction = menu.addAction(Tr("action_copy", "Copy"), this, [this] { copy(); });
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(selected);
    // Paste inserts the clipboard as plain text, dropping any formatting.
    QAction* pasteAction = menu.addAction(Tr("action_paste", "Paste"), this, [this] {
      insertPlainText(QApplication::clipboard()->text());
    });
    pasteAction->setShortcut(QKeySequence::Paste);
    // The clipboard's mime data may be null, so it is checked before hasText is called.
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    pasteAction->setEnabled(writable && clip && clip->hasText());
    menu.addSeparator();
    QAction* allAction = menu.addAction(Tr("action_select_all", "Select All"), this, [this] { selectAll(); });
    allAction->setShortcut(QKeySequence::SelectAll);
    menu.exec(e->globalPos());
  }
};

// The menu is built before RestoreState, because RestoreState checks menu items and needs them to
// exist. The connections to the map come next, and the final LoadNote shows whatever topic is
// already selected.
TNotePanel::TNotePanel(TMapWidget& map, ISettingsStore& settings, QWidget* parent)
    : QWidget(parent), m_map(map), m_settings(settings) {
  setObjectName(QStringLiteral("NotePanel"));
  setAccessibleName(Tr("note_title", "Note"));

  auto* toolbar = new QToolBar(this);
  toolbar->setObjectName(QStringLiteral("Toolbar"));
  toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
  toolbar->setAccessibleName(Tr("outline_options_options", "Options"));
  m_optionsButton = new QToolButton(toolbar);
  m_optionsButton->setObjectName(QStringLiteral("OptionsBtn"));
  m_optionsButton->setText(Tr("outline_options_options", "Options"));
  m_optionsButton->setToolTip(m_optionsButton->text());
  m_optionsButton->setAccessibleName(m_optionsButton->text());
  m_optionsButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
  m_optionsButton->setPopupMode(QToolButton::InstantPopup);
  m_optionsButton->setFocusPolicy(Qt::TabFocus);
  toolbar->addWidget(m_optionsButton);

  m_memo = new TNoteBrowser(this);
  m_memo->setObjectName(QStringLiteral("NoteMemo"));
  m_memo->setAccessibleName(Tr("note_title", "Note"));
  m_memo->setReadOnly(true);
  // Links are opened by the panel through the viewer's shell; the text never navigates.
  m_memo->setOpenLinks(false);
  m_memo->setOpenExternalLinks(false);
  // The keyboard moves a caret through the text and its links, so a screen reader can read it.
  m_memo->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
  m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_memo->setFocusPolicy(Qt::StrongFocus);
  // The browser's starting point size becomes the size used for "Default Font" (font size 0). A
  // font set in pixels reports a point size of -1, so 9 points is used then.
  m_designFontSize = m_memo->font().pointSizeF() > 0 ? m_memo->font().pointSizeF() : 9;
  connect(m_memo, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { OpenAddress(url.toString()); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(toolbar);
  layout->addWidget(m_memo, 1);
  // Focus given to the panel goes on to the browser.
  setFocusProxy(m_memo);

  BuildOptionsMenu();
  RestoreState();

  connect(&m_map, &TMapWidget::selectionChanged, this, [this] { LoadNote(); });
  // Nothing of a replaced document stays shown; the next one's note shows once it is announced.
  connect(&m_map, &TMapWidget::documentReplacing, this, [this] {
    m_memo->clear();
    m_memo->keepAtEnd = false;
  });
  connect(&m_map, &TMapWidget::documentOpened, this, [this] { LoadNote(); });
  connect(&m_map, &TMapWidget::titleChanged, this, [this] { LoadNote(); });
  // A note request reloads the note and, when the panel is visible, moves focus to the text so it
  // can be read at once.
  connect(&m_map, &TMapWidget::noteRequested, this, [this] {
    LoadNote();
    if (isVisible()) m_memo->setFocus(Qt::OtherFocusReason);
  });
  // Once the map is destroyed, m_mapGone stops LoadNote and OpenAddress from touching it; the
  // reference itself remains in place but is not followed.
  connect(&m_map, &QObject::destroyed, this, [this] {
    m_mapGone = true;
    m_memo->clear();
  });
  LoadNote();
}

TNotePanel::~TNotePanel() = default;

QTextBrowser& TNotePanel::Memo() const {
  return *m_memo;
}

// Answers null for a size the menu does not list; ApplyFontSize relies on this to clear every
// check.
QAction* TNotePanel::FontSizeAction(int points) const {
  const auto it = m_fontSizeActions.find(points);
  return it == m_fontSizeActions.end() ? nullptr : it->second;
}

QAction* TNotePanel::AlignmentAction(TNoteAlignment alignment) const {
  const auto it = m_alignmentActions.find(alignment);
  return it == m_alignmentActions.end() ? nullptr : it->second;
}

// Each item keeps its value in its data and in a map keyed by that value, so the look-ups above
// can find the item that matches the current state. Each action group keeps at most one item of
// its submenu checked.
void TNotePanel::BuildOptionsMenu() {
  m_optionsMenu = new QMenu(m_optionsButton);
  m_optionsMenu->setObjectName(QStringLiteral("OptionsMenu"));
  m_optionsMenu->setAccessibleName(m_optionsButton->text());
  m_optionsButton->setMenu(m_optionsMenu);

  QMenu* sizes = m_optionsMenu->addMenu(Tr("font_size_title", "Font size"));
  sizes->setObjectName(QStringLiteral("FontSizeItem"));
  m_fontSizeGroup = new QActionGroup(this);
  auto addSize = [&](int value, const QString& caption) {
    QAction* action = sizes->addAction(caption);
    action->setCheckable(true);
    action->setData(value);
    m_fontSizeGroup->addAction(action);
    m_fontSizeActions[value] = action;
    connect(action, &QAction::triggered, this, [this, value] { SetFontSize(value); });
  };
  // The value 0 stands for the default font, followed by one item per entry of kFontSizes,
  // labelled with its number.
  addSize(0, Tr("node_style_dialog_default_font", "Default Font"));
  for (int size : kFontSizes) addSize(size, QString::number(size));

  m_wordWrapAction = m_optionsMenu->addAction(Tr("undoable_op_word_wrap", "Word Wrap"));
  m_wordWrapAction->setObjectName(QStringLiteral("WordWrapItem"));
  m_wordWrapAction->setCheckable(true);
  connect(m_wordWrapAction, &QAction::triggered, this, [this](bool on) { SetWordWrap(on); });

  QMenu* alignments = m_optionsMenu->addMenu(Tr("node_style_text_alignment", "Alignment"));
  alignments->setObjectName(QStringLiteral("AlignmentItem"));
  m_alignmentGroup = new QActionGroup(this);
  const struct {
    TNoteAlignment value;
    const char* name;
    const char* key;
    const char* english;
  } items[] = {
      {naLeft, "AlignLeftItem", "node_style_align_left", "Left aligned"},
      {naCenter, "AlignCenterItem", "node_style_align_center", "Center aligned"},
      {naRight, "AlignRightItem", "node_style_align_right", "Right aligned"},
  };
  for (const auto& item : items) {
    QAction* action = alignments->addAction(Tr(item.key, item.english));
    action->setObjectName(QString::fromLatin1(item.name));
    action->setCheckable(true);
    action->setData(static_cast<int>(item.value));
    m_alignmentGroup->addAction(action);
    m_alignmentActions[item.value] = action;
    const TNoteAlignment value = item.value;
    connect(action, &QAction::triggered, this, [this, value] { SetAlignment(value); });
  }
}

// A stored value is applied only when it is present and in range; otherwise the member's starting
// value stays (size 0, left alignment) and the browser keeps its current wrap mode. For example, a
// stored size of 250 is ignored, while 16 is kept, and so is 15, even though no item lists it.
void TNotePanel::RestoreState() {
  if (const auto size = m_settings.ReadInteger(kFormStateKey, "fontsize"); size && *size >= 0 && *size <= kLargestFontSize)
    m_fontSize = *size;
  if (const auto wrap = m_settings.ReadBool(kFormStateKey, "wordwrap")) {
    m_memo->setLineWrapMode(*wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
  }
  // Only the three alignments the menu offers are applied.
  if (const auto alignment = m_settings.ReadInteger(kFormStateKey, "alignment");
      alignment && *alignment >= naLeft && *alignment <= naCenter)
    m_alignment = static_cast<TNoteAlignment>(*alignment);
  // The scroll bar policy and the menu check follow the wrap mode actually in force, whether it
  // was stored or not.
  m_memo->setHorizontalScrollBarPolicy(WordWrap() ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  m_wordWrapAction->setChecked(WordWrap());
  ApplyFontSize();
  ApplyAlignment();
}

// All three values are written every time, whichever one changed.
void TNotePanel::SaveState() {
  m_settings.WriteInteger(kFormStateKey, "fontsize", m_fontSize);
  m_settings.WriteBool(kFormStateKey, "wordwrap", WordWrap());
  m_settings.WriteInteger(kFormStateKey, "alignment", m_alignment);
}

void TNotePanel::SetFontSize(int points) {
  // Any value outside 1..200, negatives included, becomes 0, the default font: 300 gives 0 and 16
  // stays 16.
  m_fontSize = points > 0 && points <= kLargestFontSize ? points : 0;
  ApplyFontSize();
  SaveState();
}

void TNotePanel::ApplyFontSize() {
  QFont font = m_memo->font();
  font.setPointSizeF(m_fontSize > 0 ? m_fontSize : m_designFontSize);
  // The shown runs carry no size of their own: the whole text follows the view's font.
  m_memo->setFont(font);
  m_memo->document()->setDefaultFont(font);
  // Checks the matching item. For an unlisted size such as 15 nothing matches; the group is then
  // made optionally exclusive for a moment, so that its checked item can be cleared and no item is
  // left checked.
  if (QAction* action = FontSizeAction(m_fontSize)) {
    action->setChecked(true);
  } else if (QAction* checked = m_fontSizeGroup->checkedAction()) {
    // A stored size the menu does not list: no item is checked.
    m_fontSizeGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    checked->setChecked(false);
    m_fontSizeGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
  }
}

// Read from the browser rather than stored, so it follows any wrap mode set on the browser
// directly.
bool TNotePanel::WordWrap() const {
  return m_memo->lineWrapMode() != QTextEdit::NoWrap;
}

void TNotePanel::SetWordWrap(bool on) {
  m_memo->setLineWrapMode(on ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
  // Wrapped text needs only the vertical scroll bar.
  m_memo->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  // The menu check is set here as well, because the setter can also be called from outside the
  // menu.
  m_wordWrapAction->setChecked(on);
  SaveState();
}

void TNotePanel::SetAlignment(TNoteAlignment alignment) {
  m_alignment = alignment;
  ApplyAlignment();
  SaveState();
}

// Left is the fallback for any value other than right or center. AlignAbsolute keeps left and
// right from swapping in a right-to-left layout.
void TNotePanel::ApplyAlignment() {
  Qt::Alignment a = Qt::AlignLeft;
  if (m_alignment == naRight) a = Qt::AlignRight;
  if (m_alignment == naCenter) a = Qt::AlignHCenter;
  // Only the blocks present now are changed, which is why LoadNote calls this again after
  // inserting a note.
  QTextCursor cursor(m_memo->document());
  cursor.select(QTextCursor::Document);
  QTextBlockFormat format;
  format.setAlignment(a | Qt::AlignAbsolute);
  cursor.mergeBlockFormat(format);
  if (QAction* action = AlignmentAction(m_alignment)) action->setChecked(true);
}

// Starts from an empty view and leaves it empty when the map is gone, when there is no document,
// when the focused element is missing or not a topic, or when the topic has no note.
void TNotePanel::LoadNote() {
  m_memo->clear();
  m_memo->keepAtEnd = false;
  if (m_mapGone || !m_map.HasDocument()) return;
  const TMindMapElement* element = m_map.Document().Map().FocusedElement();
  if (!element || element->ElementKind() != TElementKind::Topic) return;
  // The kind check above is what makes this static cast valid.
  const auto& topic = static_cast<const TMindMapNode&>(*element);
  if (!topic.HasNote()) return;

  QTextDocument* document = m_memo->document();
  QTextCursor cursor(document);
  // All the insertions below form a single edit.
  cursor.beginEditBlock();
  if (topic.NoteFormat() == TTextFormat::Rich) {
    // A rich note is split into runs, starting from no style. Each run's bold, italic, underline
    // and strike-out bits and its raised or lowered offset become its character format; the size
    // is left to the view's font.
    for (const TFormattedRun& run : RichTextToRuns(topic.Note(), rsNone)) {
      QTextCharFormat format;
      format.setFontWeight(run.styles & rsBold ? QFont::Bold : QFont::Normal);
      format.setFontItalic(run.styles & rsItalic);
      format.setFontUnderline(run.styles & rsUnderline);
      format.setFontStrikeOut(run.styles & rsStrikeOut);
      if (run.offset == TRichOffset::Raised) format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
      if (run.offset == TRichOffset::Lowered) format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
      cursor.insertText(WithParagraphs(ToQString(run.text)), format);
    }
  } else {
    // A plain note is inserted with an empty format, so it also takes the document's default font.
    cursor.insertText(WithParagraphs(ToQString(topic.Note())), QTextCharFormat());
  }
  cursor.endEditBlock();
  // Addresses are marked once all the text is in. The match runs over the whole plain text, so an
  // address that spans several runs is still found.
  MarkAddresses();
  ApplyAlignment();
  // Clears the history so the loaded text cannot be undone; the context menu's Undo checks
  // isUndoAvailable.
  document->clearUndoRedoStacks();
  // A note opens at its end: the caret after the last character, scrolled into view.
  m_memo->keepAtEnd = true;
  m_memo->ScrollToEnd();
}

void TNotePanel::MarkAddresses() {
  static const QRegularExpression address(
      QStringLiteral(R"((?:https?://|www\.)[^\s<>"]+|mailto:[^\s<>"]+)"),
      QRegularExpression::CaseInsensitiveOption);
  QTextDocument* document = m_memo->document();
  const QString text = document->toPlainText();
  QRegularExpressionMatchIterator it = address.globalMatch(text);
  while (it.hasNext()) {
    const QRegularExpressionMatch match = it.next();
    QString found = match.captured(0);
    // Closing punctuation belongs to the sentence, not to the address.
    while (!found.isEmpty() && QStringLiteral(".,;:!?)]}'").contains(found.back())) found.chop(1);
    if (found.isEmpty()) continue;
    QTextCursor cursor(document);
    cursor.setPosition(static_cast<int>(match.capturedStart(0)));
    cursor.setPosition(static_cast<int>(match.capturedStart(0) + found.size()), QTextCursor::KeepAnchor);
    QTextCharFormat link;
    // The anchor and href are what anchorClicked reports; the underline and the palette's link
    // colour make the text look like a link.
    link.setAnchor(true);
    link.setAnchorHref(found);
    link.setFontUnderline(true);
    link.setForeground(m_memo->palette().link());
    cursor.mergeCharFormat(link);
  }
}

void TNotePanel::OpenAddress(const QString& address) {
  // Nothing is opened once the map is gone or when the address is empty.
  if (m_mapGone || address.isEmpty()) return;
  TOpenRequest request;
  const bool mail = address.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive);
  // A mailto address goes to the system handler; anything else is opened as a web address.
  request.kind = mail ? TOpenKind::SystemHandler : TOpenKind::WebAddress;
  // An address written without its scheme ("www.example.org") is a web page.
  QString target = address;
  if (target.startsWith(QStringLiteral("www."), Qt::CaseInsensitive)) target.prepend(QStringLiteral("http://"));
  request.target = target.toStdString();
  IViewerShell& shell = m_map.Shell();
  // The shell answers with an error message that is empty on success; a non-empty message is shown
  // through the same shell.
  const std::string error = shell.Open(request);
  if (!error.empty()) shell.ShowError(error);
}

}  // namespace mv
