/*
 * Runs the search panel of a map view: it turns the typed text and the advanced filters into
 * criteria for the open document's search, lists the matches that search reports through a
 * listener, and reveals a match when its row becomes current. StartSearch adds the listener and
 * captures the map's fold state. Accept stores the text in the history, may restore that state and
 * may hide the bar, and hideEvent ends the search. When the document is replaced, the bar unbinds,
 * counts a new generation and rebinds, so a state captured in one document is never restored into
 * another. Dragging the right-edge handle, or using the arrow keys on it, changes the width, which
 * is kept in the form state with the options.
 */
#include "app/search_bar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "app/map_widget.h"
#include "app/search_match_list.h"
#include "engine/document_loading.h"
#include "model/mind_map.h"
#include "search/map_search.h"
#include "viewer/mind_map_viewer.h"

namespace mv {

namespace {

// Days since 1899-12-30, the document's date values.
double DocumentDate(const QDate& date) {
  // Whole days only: daysTo counts calendar days, so the value has no time-of-day part, and dates
  // before the base give negative numbers.
  return static_cast<double>(QDate(1899, 12, 30).daysTo(date));
}

}  // namespace

TSearchBar::TSearchBar(TMapWidget& map, QWidget* parent) : QWidget(parent), m_map(map) {
  // The model built in BuildControls takes this pointer, so it must be set before BuildControls
  // runs.
  m_search = &map.Document().Search();
  // Notes are always searched along with topic text; DocumentReplaced sets the same on each new
  // document's search.
  m_search->SetSearchNotes(true);
  setObjectName(QStringLiteral("TMapSearchForm"));
  setAutoFillBackground(true);
  BuildControls();
  Retranslate();
  UpdateAdvancedControls();
  // Starts 224 pixels wide at 96 dots per inch, for example 336 at 144 (224 * 144 / 96); the
  // height follows the layout.
  resize(Scaled(224), sizeHint().height());
  hide();

  // The open document's search is the bar's until the document is replaced (or the view goes).
  connect(&m_map, &TMapWidget::documentReplacing, this, [this] { Unbind(); });
  connect(&m_map, &TMapWidget::documentReplaced, this, [this] { DocumentReplaced(); });
  connect(qApp, &QApplication::focusChanged, this, &TSearchBar::FocusChanged);
  // The filter lets eventFilter re-place the bar whenever the view moves or resizes while the bar
  // shows.
  m_map.installEventFilter(this);
}

TSearchBar::~TSearchBar() {
  // Focus changes while the widgets below go must not reach a half-destroyed bar.
  disconnect(qApp, nullptr, this, nullptr);
  // A view that went first let the bar go of its document's search before (documentReplacing).
  Unbind();
}

int TSearchBar::Scaled(int pixels) const {
  // Rounds to the nearest pixel: at 120 dots per inch Scaled(5) = lround(6.25) = 6.
  return static_cast<int>(std::lround(pixels * logicalDpiX() / 96.0));
}

// ---------------------------------------------------------------- options and form state

void TSearchBar::SetAutoHide(bool value) {
  // The early return ends the round trip with the menu action, whose toggled signal calls back
  // into this setter; it also keeps unchanged values from emitting formStateChanged.
  if (m_autoHide == value) return;
  m_autoHide = value;
  m_autoHideAction->setChecked(value);
  emit formStateChanged();
}

void TSearchBar::SetAdvancedSearch(bool value) {
  if (m_advanced == value) return;
  m_advanced = value;
  m_advancedAction->setChecked(value);
  // Reapplying after the rows change drops the advanced filters from the criteria, since
  // ApplyCriteria reads them only in advanced mode.
  UpdateAdvancedControls();
  ApplyCriteria();
  emit formStateChanged();
}

void TSearchBar::SetScrollCenter(bool value) {
  if (m_scrollCenter == value) return;
  m_scrollCenter = value;
  m_scrollCenterAction->setChecked(value);
  emit formStateChanged();
}

void TSearchBar::SetRestoreState(bool value) {
  if (m_restoreState == value) return;
  m_restoreState = value;
  m_restoreStateAction->setChecked(value);
  emit formStateChanged();
}

int TSearchBar::MinFormWidth() const {
  return Scaled(81);
}
int TSearchBar::MaxFormWidth() const {
  return Scaled(501);
}

void TSearchBar::SetFormWidth(int width) {
  // At 96 dots per inch a requested 600 becomes 501 and 50 becomes 81; the height is kept.
  resize(std::clamp(width, MinFormWidth(), MaxFormWidth()), height());
}

QVariantMap TSearchBar::FormState() const {
  return {{QStringLiteral("AutoHide"), m_autoHide},
          {QStringLiteral("AdvancedSearch"), m_advanced},
          {QStringLiteral("ScrollCenter"), m_scrollCenter},
          {QStringLiteral("RestoreState"), m_restoreState},
          {QStringLiteral("FormWidth"), width()}};
}

void TSearchBar::ApplyFormState(const QVariantMap& state) {
  // Blocking the bar's own signals keeps the setters below from emitting formStateChanged while a
  // stored state is loaded; their other effects still happen.
  const QSignalBlocker block(this);
  if (state.contains(QStringLiteral("AutoHide"))) SetAutoHide(state.value(QStringLiteral("AutoHide")).toBool());
  if (state.contains(QStringLiteral("AdvancedSearch")))
    SetAdvancedSearch(state.value(QStringLiteral("AdvancedSearch")).toBool());
  if (state.contains(QStringLiteral("ScrollCenter")))
    SetScrollCenter(state.value(QStringLiteral("ScrollCenter")).toBool());
  if (state.contains(QStringLiteral("RestoreState")))
    SetRestoreState(state.value(QStringLiteral("RestoreState")).toBool());
  if (state.contains(QStringLiteral("FormWidth"))) SetFormWidth(state.value(QStringLiteral("FormWidth")).toInt());
}

void TSearchBar::UpdateAdvancedControls() {
  m_checkRow->setVisible(m_advanced);
  m_iconRow->setVisible(m_advanced);
  m_dateRow->setVisible(m_advanced);
  const int mode = m_dateCombo->currentIndex();
  // The picker is needed only for the before and after modes (items 2 and 3); no filter and any
  // date need no date.
  m_datePicker->setVisible(mode == 2 || mode == 3);
  UpdateHeight();
}

// ---------------------------------------------------------------- criteria and matches

void TSearchBar::ApplyCriteria() {
  // While inactive, criteria are not sent; StartSearch applies them when it makes the bar active.
  if (!m_active) return;
  TMindMapSearchData d;
  const QString text = m_edit->currentText();
  if (!text.isEmpty()) {
    d.Criteria |= scText;
    // The search gets the text lowercased and converted to UTF-8 by toStdString.
    d.Text = text.toLower().toStdString();
  }
  if (m_advanced) {
    const int icon = m_iconCombo->currentIndex();
    if (icon > 0) {
      d.Criteria |= scIcon;
      // Item 1 is the any-icon choice with no name; items from 2 carry the icon name as their
      // data.
      d.SpecificIcon = icon != 1;
      d.IconName = m_iconCombo->itemData(icon).toString().toStdString();
    }
    // Bit 1 asks for unchecked boxes and bit 2 for checked ones; both buttons on gives 3.
    if (m_uncheckedButton->isChecked()) d.CheckboxStates |= 1;
    if (m_checkedButton->isChecked()) d.CheckboxStates |= 2;
    if (d.CheckboxStates) d.Criteria |= scCheckbox;
    const int date = m_dateCombo->currentIndex();
    if (date > 0) {
      d.Criteria |= scDate;
      // Combo items 1, 2 and 3 become modes 0, 1 and 2; item 0 means no date filter and was
      // skipped above.
      d.DateMode = static_cast<std::uint8_t>(date - 1);
      d.Date = DocumentDate(m_datePicker->date());
    }
  }
  // Between documents there is no search to take the criteria; DocumentReplaced applies them to
  // the next one.
  if (m_search) m_search->SetCriteria(d);
}

void TSearchBar::MatchesChanged() {
  // The rows are reloaded before measuring, because UpdateHeight sizes the list by the row count.
  m_model->Reload();
  UpdateHeight();
}

int TSearchBar::MatchCount() const {
  return m_model->rowCount(QModelIndex());
}

TSearchBar::TRowImage TSearchBar::RowImage(int row) const {
  return static_cast<TRowImage>(m_model->data(m_model->index(row), kRowImageRole).toInt());
}

void TSearchBar::UpdateHeight() {
  const int count = MatchCount();
  // The first row's size hint stands for every row, since the list uses uniform item sizes; a hint
  // of zero or less falls back to 20 scaled pixels.
  int rowHeight = count > 0 ? m_list->sizeHintForRow(0) : 0;
  if (rowHeight <= 0) rowHeight = Scaled(20);
  // Ten matches of 20 pixels give min(10, 6) * 20 = 120; with no matches, at least 24 scaled
  // pixels are left for the empty list.
  const int rows = count > 0 ? std::min(count, kMaxVisibleRows) * rowHeight : std::max(Scaled(24), rowHeight);
  m_list->setFixedHeight(rows + 2 * m_list->frameWidth());
  if (layout()) {
    // Activating first makes the layout's size hint include the list's new fixed height before the
    // bar's height is taken from it.
    layout()->activate();
    resize(width(), layout()->sizeHint().height());
  }
}

QStringList TSearchBar::History() const {
  QStringList items;
  for (int i = 0; i < m_edit->count(); ++i) items << m_edit->itemText(i);
  return items;
}

void TSearchBar::StoreHistory() {
  const QString text = m_edit->currentText();
  if (text.isEmpty()) return;
  // Blocked so that removing, inserting and resetting items do not fire editTextChanged and rerun
  // the criteria.
  const QSignalBlocker block(m_edit);
  // An exact, case-sensitive match moves to the top instead of appearing twice.
  const int existing = m_edit->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  if (existing >= 0) m_edit->removeItem(existing);
  while (m_edit->count() >= kHistoryLimit) m_edit->removeItem(m_edit->count() - 1);
  m_edit->insertItem(0, text);
  // Clearing the current index and then setting the edit text keeps the typed text in the field
  // rather than the top item's.
  m_edit->setCurrentIndex(-1);
  m_edit->setEditText(text);
}

void TSearchBar::SelectRow(int row) {
  if (row < 0 || row >= MatchCount()) return;
  m_list->setCurrentIndex(m_model->index(row));
}

TMindMap& TSearchBar::Map() const {
  return m_map.Document().Map();
}

void TSearchBar::PickMatch(int row) {
  if (!m_search) return;
  const auto& matches = m_search->Matches();
  // The row indexes the search's match list directly; rows out of its range are ignored.
  if (row < 0 || row >= static_cast<int>(matches.size())) return;
  ShowSearchMatch(m_map.Viewer(), *matches[static_cast<std::size_t>(row)].element, m_scrollCenter);
}

// ---------------------------------------------------------------- showing, accepting, hiding

void TSearchBar::Place() {
  QWidget* host = parentWidget();
  // Point (1, 1) of the view maps into the parent's coordinates, so the bar sits just inside the
  // view's corner; without a parent the bar uses screen coordinates.
  const QPoint corner = m_map.mapToGlobal(QPoint(1, 1));
  move(host ? host->mapFromGlobal(corner) : corner);
  raise();
}

void TSearchBar::StartSearch() {
  if (!m_search) return;  // between two documents
  Place();
  // Already searching: only the focus and text selection change, so the captured state and the
  // listener stay as they are.
  if (m_active && isVisible()) {
    m_edit->setFocus();
    m_edit->lineEdit()->selectAll();
    return;
  }
  m_active = true;
  FillIconCombo();
  // Added once per search; hideEvent and Unbind reset the id to 0 when they drop the listener.
  if (!m_listenerId) m_listenerId = m_search->AddListener([this] { MatchesChanged(); });
  ApplyCriteria();
  MatchesChanged();
  // Each new start takes a fresh state, replacing any left from an earlier search.
  CaptureState();
  show();
  raise();
  m_edit->setFocus();
}

void TSearchBar::CaptureState() {
  // Cleared first, so a view without a document keeps no state from an earlier one.
  m_foldState.Clear();
  if (!m_map.HasDocument()) return;
  m_capturedPath = m_map.FilePath();
  // The generation and path tie the captured state to this document; Accept compares both before
  // restoring.
  m_capturedGeneration = m_documentGeneration;
  m_foldState.Capture(Map());
}

void TSearchBar::Unbind() {
  // The document is about to go: nothing of it may stay (the captured topics, the list's rows,
  // the listener on its search).
  m_foldState.Clear();
  if (!m_search) return;
  if (m_listenerId) m_search->RemoveListener(m_listenerId);
  m_listenerId = 0;
  // Null marks the gap between documents; StartSearch, PickMatch and ApplyCriteria check it.
  m_search = nullptr;
  m_model->SetSearch(nullptr);
}

void TSearchBar::DocumentReplaced() {
  // Counting first makes a state captured in the previous document fail the generation check in
  // Accept.
  ++m_documentGeneration;
  Unbind();
  m_search = &m_map.Document().Search();
  m_search->SetSearchNotes(true);
  m_model->SetSearch(m_search);
  // An inactive bar only rebinds the model; StartSearch adds the listener and applies the criteria
  // later.
  if (!m_active) return;
  m_listenerId = m_search->AddListener([this] { MatchesChanged(); });
  FillIconCombo();  // the icons of the new document
  ApplyCriteria();
  m_search->Run();  // the criteria may have been the document's already
}

void TSearchBar::Accept(bool focusMap) {
  if (!m_active) return;
  // Remember the icon filter for the next showing.
  const int icon = m_iconCombo->currentIndex();
  // Index 0 maps to kind 0, index 1 (any icon) to kind 1, and any named icon to kind 2 with its
  // name kept; FillIconCombo selects it again next time.
  m_rememberedIconKind = icon <= 0 ? 0 : (icon == 1 ? 1 : 2);
  m_rememberedIcon = icon > 1 ? m_iconCombo->itemData(icon).toString() : QString();
  StoreHistory();
  // Restores only into the document that was open at capture: the same generation and the same
  // file path, compared without case.
  if (m_restoreState && m_foldState.Captured() && m_map.HasDocument() && m_capturedGeneration == m_documentGeneration &&
      m_capturedPath.compare(m_map.FilePath(), Qt::CaseInsensitive) == 0)
    RestoreFoldState(m_map.Viewer(), m_foldState, m_scrollCenter);
  // Cleared whether or not it was restored, so a later Accept in the same search cannot restore it
  // again.
  m_foldState.Clear();
  if (m_autoHide) HideBar();
  if (focusMap) m_map.setFocus(Qt::OtherFocusReason);
}

void TSearchBar::HideBar() {
  if (m_resizing) CancelResize();
  hide();  // hideEvent ends the search
}

void TSearchBar::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  QPainter p(this);
  p.setPen(palette().color(QPalette::Mid));
  // A one-pixel frame in the palette's mid color; the -1 keeps the right and bottom edges inside
  // the widget.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TSearchBar::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Only the bar's own hiding ends the search: a hidden or closing parent (also the view being
  // destroyed, whose document is gone by then) hides the bar without it being hidden itself.
  if (event->spontaneous() || !isHidden() || !m_active) return;
  m_active = false;
  // Between documents there is no search to end; the listener id and active flag are reset either
  // way.
  if (m_search) {
    if (m_listenerId) m_search->RemoveListener(m_listenerId);
    m_search->EndSearch();
  }
  m_listenerId = 0;
  // The model reloads after EndSearch, so the list follows the ended search.
  m_model->Reload();
  emit hidden();
}

void TSearchBar::FocusChanged(QWidget* old, QWidget* now) {
  // Popups such as the combo lists and the options menu take the focus without leaving the search,
  // so focus changes while one is open are ignored.
  if (!m_active || !isVisible() || !now || QApplication::activePopupWidget()) return;
  auto inside = [this](QWidget* w) {
    for (; w; w = w->parentWidget())
      if (w == this) return true;
    return false;
  };
  // Only focus moving from inside the bar to outside it accepts, and the focus is not pulled to
  // the map.
  if (inside(old) && !inside(now)) Accept(false);
}

// ---------------------------------------------------------------- keys and the resize handle

bool TSearchBar::EditKey(QKeyEvent* key) {
  // The keypad flag is masked, so Enter and the arrows on the number pad count as unmodified.
  const auto mods = key->modifiers() & ~Qt::KeypadModifier;
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down: {
      if (mods != Qt::NoModifier) return false;
      const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
      StoreHistory();
      if (!m_list->currentIndex().isValid()) SelectRow(0);
      // With exactly one match Enter accepts at once; otherwise, or with an arrow, the list takes
      // the focus, with the first row made current when none was.
      if (enter && MatchCount() == 1)
        Accept(true);
      else
        m_list->setFocus(Qt::OtherFocusReason);
      return true;
    }
    case Qt::Key_End:
      if (mods != Qt::ControlModifier) return false;
      StoreHistory();
      // Makes the last row current when none is; with no matches SelectRow(-1) is ignored.
      if (!m_list->currentIndex().isValid()) SelectRow(MatchCount() - 1);
      m_list->setFocus(Qt::OtherFocusReason);
      return true;
    case Qt::Key_Escape:
      if (mods != Qt::NoModifier) return false;
      // Escape steps back one level at a time: a running resize, then the search text, then the
      // bar.
      if (m_resizing)
        CancelResize();
      else if (!m_edit->currentText().isEmpty())
        m_edit->setEditText(QString());  // applies the empty text
      else
        HideBar();
      return true;
    default:
      return false;
  }
}

bool TSearchBar::ListKey(QKeyEvent* key) {
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Accept(true);
      return true;
    case Qt::Key_Escape:
      if (m_resizing)
        CancelResize();
      else
        HideBar();
      return true;
    default:
      return false;
  }
}

void TSearchBar::CancelResize() {
  m_resizing = false;
  // The grab check keeps releaseMouse from running when the handle does not hold the mouse.
  if (m_resizer->mouseGrabber() == m_resizer) m_resizer->releaseMouse();
  SetFormWidth(m_widthBeforeResize);
  emit formStateChanged();
}

bool TSearchBar::ResizerEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() != Qt::LeftButton) return false;
      m_resizing = true;
      m_widthBeforeResize = width();
      // The width follows the horizontal distance from this press point in screen coordinates, so
      // it does not depend on where the handle itself moves.
      m_resizeStartX = static_cast<int>(e->globalPosition().x());
      return true;
    }
    case QEvent::MouseMove: {
      if (!m_resizing) return false;
      auto* e = static_cast<QMouseEvent*>(event);
      // Width 224 at the press, press at x 500 and move to 550 give 274, which SetFormWidth then
      // clamps to the limits.
      SetFormWidth(m_widthBeforeResize + static_cast<int>(e->globalPosition().x()) - m_resizeStartX);
      return true;
    }
    case QEvent::MouseButtonRelease:
      if (!m_resizing) return false;
      m_resizing = false;
      emit formStateChanged();
      return true;
    case QEvent::KeyPress: {
      auto* e = static_cast<QKeyEvent*>(event);
      if (e->key() == Qt::Key_Escape && m_resizing) {
        CancelResize();
        return true;
      }
      // Left and Right step 10 scaled pixels; other keys pass on.
      const int step = e->key() == Qt::Key_Left ? -Scaled(10) : e->key() == Qt::Key_Right ? Scaled(10) : 0;
      if (step == 0) return false;
      SetFormWidth(width() + step);
      emit formStateChanged();
      return true;
    }
    default:
      return false;
  }
}

bool TSearchBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &m_map) {
    // Returns false, so the view still handles its own resize and move.
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Move) && isVisible()) Place();
    return false;
  }
  if (watched == m_resizer) return ResizerEvent(event);
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // Both the combo and its line edit are filtered, since typed keys reach the line edit.
  if (watched == m_edit->lineEdit() || watched == m_edit) return EditKey(key);
  if (watched == m_list) return ListKey(key);
  return false;
}

}  // namespace mv
