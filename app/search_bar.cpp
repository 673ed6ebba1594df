#include "app/search_bar.h"

#include <cairo.h>

#include <QAbstractListModel>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "app/cairo_image.h"
#include "app/map_widget.h"
#include "engine/document_loading.h"
#include "model/mind_map.h"
#include "model/mind_map_element.h"
#include "model/mind_map_node.h"
#include "model/mind_map_relation.h"
#include "model/node_decorations.h"
#include "images/icon_pictures.h"
#include "search/map_search.h"
#include "text/core/text_formats.h"
#include "text/localization/translation_manager.h"

namespace mv {

namespace {

QString Tr(const char* key, const char* defaultText) {
  return QString::fromStdString(Translate(key, defaultText));
}

// The title of a "@title|text" hint, as a tooltip shows it.
QString HintTitle(const char* key, const char* defaultText) {
  return Tr(key, defaultText);
}

// The bar's small pictures, drawn rather than shipped: 18 x 18 at 96 dots per inch.
enum class TPicture { Topic, Note, Options, Unchecked, Checked };

QIcon Picture(TPicture kind) {
  QIcon icon;
  for (const int scale : {1, 2}) {
    QPixmap pixmap(18 * scale, 18 * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(60, 70, 80);
    p.setPen(QPen(ink, 1.2));
    switch (kind) {
      case TPicture::Topic:
        p.setBrush(QColor(170, 205, 240));
        p.drawRoundedRect(QRectF(1.5, 5.5, 15, 8), 3, 3);
        break;
      case TPicture::Note:
        p.setBrush(QColor(255, 244, 190));
        p.drawRect(QRectF(3.5, 1.5, 11, 15));
        for (const double y : {5.5, 8.5, 11.5}) p.drawLine(QPointF(5.5, y), QPointF(12.5, y));
        break;
      case TPicture::Options:
        for (const double y : {4.5, 9.0, 13.5}) p.drawLine(QPointF(3, y), QPointF(15, y));
        break;
      case TPicture::Unchecked:
      case TPicture::Checked:
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(2.5, 2.5, 13, 13), 2, 2);
        if (kind == TPicture::Checked) {
          p.setPen(QPen(QColor(30, 130, 60), 2));
          p.drawPolyline(QPolygonF({QPointF(5, 9), QPointF(8, 12.5), QPointF(13.5, 5.5)}));
        }
        break;
    }
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

QString OneLine(const std::string& text) {
  QString s = QString::fromStdString(text);
  s.replace(QChar('\r'), QChar(' '));
  s.replace(QChar('\n'), QChar(' '));
  return s;
}

// A topic icon's picture for the icon filter: 64 x 24 at 96 dots per inch, scaled to fit, with a
// left margin of 4; a null icon when the picture cannot be had.
QIcon IconPreview(const TNodeIcon& icon, double ratio) {
  const TIconPicture picture(icon);
  const QImage image = ImageFromSurface(picture.GetSurface().get());
  if (image.isNull()) return {};
  const int w = image.width();
  const int h = image.height();
  QPixmap pixmap(static_cast<int>(std::ceil(64 * ratio)), static_cast<int>(std::ceil(24 * ratio)));
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const double scale = std::min(60.0 / w, 24.0 / h);
  const QRectF target(4, (24 - h * scale) / 2, w * scale, h * scale);
  p.drawImage(target, image);
  p.end();
  return QIcon(pixmap);
}

// Days since 1899-12-30, the document's date values.
double DocumentDate(const QDate& date) {
  return static_cast<double>(QDate(1899, 12, 30).daysTo(date));
}

}  // namespace

// The match list over the bound search's matches: nothing is copied, rows are made as shown.
class TMatchListModel final : public QAbstractListModel {
 public:
  TMatchListModel(TMapSearch* search, QObject* parent) : QAbstractListModel(parent), m_search(search) {
    m_topicIcon = Picture(TPicture::Topic);
    m_noteIcon = Picture(TPicture::Note);
  }
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_rows; }
  QVariant data(const QModelIndex& index, int role) const override {
    static const std::vector<TSearchMatch> none;
    const auto& matches = m_search ? m_search->Matches() : none;
    const int row = index.row();
    if (row < 0 || row >= static_cast<int>(matches.size())) {
      if (role == Qt::DisplayRole) return Tr("search_matches_out_of_sync", "Matches out of sync");
      if (role == TSearchBar::kRowImageRole) return static_cast<int>(TSearchBar::TRowImage::None);
      return {};
    }
    const TSearchMatch& m = matches[static_cast<std::size_t>(row)];
    const bool topic = m.element->ElementKind() == TElementKind::Topic;
    const auto image = (topic && !m.inNote) ? TSearchBar::TRowImage::Topic : TSearchBar::TRowImage::Note;
    switch (role) {
      case Qt::DisplayRole:
      case Qt::AccessibleTextRole:
        if (topic) return OneLine(static_cast<const TMindMapNode*>(m.element)->PlainText());
        {
          const auto* text = static_cast<const TMindMapText*>(m.element);
          return OneLine(DisplayText(text->Text(), text->TextFormat()));
        }
      case Qt::DecorationRole:
        return image == TSearchBar::TRowImage::Topic ? m_topicIcon : m_noteIcon;
      case TSearchBar::kRowImageRole:
        return static_cast<int>(image);
      default:
        return {};
    }
  }
  // The matches were found again.
  void Reload() {
    beginResetModel();
    m_rows = m_search ? static_cast<int>(m_search->Matches().size()) : 0;
    endResetModel();
  }
  // The search of another document (the view shows a new document object); null while the bar
  // is bound to none (no rows).
  void SetSearch(TMapSearch* search) {
    m_search = search;
    Reload();
  }

 private:
  TMapSearch* m_search;  // the open document's, owned with it
  int m_rows = 0;
  QIcon m_topicIcon;
  QIcon m_noteIcon;
};

namespace {

// A list that says so when it is empty.
class TMatchListView final : public QListView {
 public:
  using QListView::QListView;
  QString emptyText;

 protected:
  void paintEvent(QPaintEvent* e) override {
    QListView::paintEvent(e);
    if (model() && model()->rowCount() > 0) return;
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::PlaceholderText));
    p.drawText(viewport()->rect(), Qt::AlignCenter, emptyText);
  }
};

}  // namespace

TSearchBar::TSearchBar(TMapWidget& map, QWidget* parent) : QWidget(parent), m_map(map) {
  m_search = &map.Document().Search();
  m_search->SetSearchNotes(true);
  setObjectName(QStringLiteral("TMapSearchForm"));
  setAutoFillBackground(true);
  BuildControls();
  Retranslate();
  UpdateAdvancedControls();
  resize(Scaled(224), sizeHint().height());
  hide();

  // The open document's search is the bar's until the document is replaced (or the view goes).
  connect(&m_map, &TMapWidget::documentReplacing, this, [this] { Unbind(); });
  connect(&m_map, &TMapWidget::documentReplaced, this, [this] { DocumentReplaced(); });
  connect(qApp, &QApplication::focusChanged, this, &TSearchBar::FocusChanged);
  m_map.installEventFilter(this);
}

TSearchBar::~TSearchBar() {
  // Focus changes while the widgets below go must not reach a half-destroyed bar.
  disconnect(qApp, nullptr, this, nullptr);
  // A view that went first let the bar go of its document's search before (documentReplacing).
  Unbind();
}

int TSearchBar::Scaled(int pixels) const {
  return static_cast<int>(std::lround(pixels * logicalDpiX() / 96.0));
}

void TSearchBar::BuildControls() {
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(Scaled(5), Scaled(5), 0, Scaled(5));
  outer->setSpacing(Scaled(4));

  auto* sizer = new QVBoxLayout;
  sizer->setSpacing(Scaled(4));
  outer->addLayout(sizer, 1);

  // Top row: options, search text, check-box filters.
  auto* top = new QHBoxLayout;
  top->setSpacing(Scaled(2));
  m_optionsButton = new QToolButton(this);
  m_optionsButton->setIcon(Picture(TPicture::Options));
  m_optionsButton->setPopupMode(QToolButton::InstantPopup);
  m_optionsButton->setAutoRaise(true);
  m_optionsButton->setFocusPolicy(Qt::TabFocus);
  m_optionsMenu = new QMenu(m_optionsButton);
  m_advancedAction = m_optionsMenu->addAction(QString());
  m_scrollCenterAction = m_optionsMenu->addAction(QString());
  m_restoreStateAction = m_optionsMenu->addAction(QString());
  m_optionsMenu->addSeparator();
  m_autoHideAction = m_optionsMenu->addAction(QString());
  for (QAction* a : {m_advancedAction, m_scrollCenterAction, m_restoreStateAction, m_autoHideAction})
    a->setCheckable(true);
  m_optionsMenu->setToolTipsVisible(true);
  m_optionsButton->setMenu(m_optionsMenu);
  connect(m_advancedAction, &QAction::toggled, this, &TSearchBar::SetAdvancedSearch);
  connect(m_scrollCenterAction, &QAction::toggled, this, &TSearchBar::SetScrollCenter);
  connect(m_restoreStateAction, &QAction::toggled, this, &TSearchBar::SetRestoreState);
  connect(m_autoHideAction, &QAction::toggled, this, &TSearchBar::SetAutoHide);
  top->addWidget(m_optionsButton);

  m_edit = new QComboBox(this);
  m_edit->setEditable(true);
  m_edit->setInsertPolicy(QComboBox::NoInsert);
  m_edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  m_edit->setMinimumContentsLength(4);
  m_edit->lineEdit()->installEventFilter(this);
  m_edit->installEventFilter(this);
  connect(m_edit, &QComboBox::editTextChanged, this, [this] { ApplyCriteria(); });
  top->addWidget(m_edit, 1);

  m_checkRow = new QWidget(this);
  auto* checks = new QHBoxLayout(m_checkRow);
  checks->setContentsMargins(0, 0, 0, 0);
  checks->setSpacing(0);
  m_uncheckedButton = new QToolButton(m_checkRow);
  m_uncheckedButton->setIcon(Picture(TPicture::Unchecked));
  m_checkedButton = new QToolButton(m_checkRow);
  m_checkedButton->setIcon(Picture(TPicture::Checked));
  for (QToolButton* b : {m_uncheckedButton, m_checkedButton}) {
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::TabFocus);
    connect(b, &QToolButton::toggled, this, [this] { ApplyCriteria(); });
    checks->addWidget(b);
  }
  top->addWidget(m_checkRow);
  sizer->addLayout(top);

  // Icon row.
  m_iconRow = new QWidget(this);
  auto* iconRow = new QHBoxLayout(m_iconRow);
  iconRow->setContentsMargins(0, 0, 0, 0);
  m_iconLabel = new QLabel(m_iconRow);
  m_iconCombo = new QComboBox(m_iconRow);
  m_iconCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  m_iconCombo->setIconSize(QSize(64, 24));
  m_iconLabel->setBuddy(m_iconCombo);
  connect(m_iconCombo, &QComboBox::currentIndexChanged, this, [this] { ApplyCriteria(); });
  iconRow->addWidget(m_iconLabel);
  iconRow->addWidget(m_iconCombo, 1);
  sizer->addWidget(m_iconRow);

  // Date row.
  m_dateRow = new QWidget(this);
  auto* dateRow = new QHBoxLayout(m_dateRow);
  dateRow->setContentsMargins(0, 0, 0, 0);
  m_dateCombo = new QComboBox(m_dateRow);
  for (int i = 0; i < 4; ++i) m_dateCombo->addItem(QString());
  m_datePicker = new QDateEdit(QDate::currentDate(), m_dateRow);
  m_datePicker->setCalendarPopup(true);
  connect(m_dateCombo, &QComboBox::currentIndexChanged, this, [this] {
    UpdateAdvancedControls();
    ApplyCriteria();
  });
  connect(m_datePicker, &QDateEdit::dateChanged, this, [this] { ApplyCriteria(); });
  dateRow->addWidget(m_dateCombo, 1);
  dateRow->addWidget(m_datePicker, 1);
  sizer->addWidget(m_dateRow);

  // The match list.
  auto* list = new TMatchListView(this);
  m_list = list;
  m_model = new TMatchListModel(m_search, this);
  m_list->setModel(m_model);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_list->setUniformItemSizes(true);
  // Long texts are cut with an ellipsis: a scroll bar would cover the one row of a single match.
  m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_list->setTextElideMode(Qt::ElideRight);
  m_list->setIconSize(QSize(Scaled(18), Scaled(18)));
  m_list->installEventFilter(this);
  connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
    if (current.isValid()) PickMatch(current.row());
  });
  connect(m_list, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid() && m_list->selectionModel()->isSelected(index)) Accept(true);
  });
  sizer->addWidget(m_list, 1);

  // The resize handle on the right edge: a drag changes the width; with the focus, the arrow
  // keys do.
  m_resizer = new QWidget(this);
  m_resizer->setFixedWidth(4);
  m_resizer->setCursor(Qt::SplitHCursor);
  m_resizer->setAutoFillBackground(true);
  QPalette pal = m_resizer->palette();
  pal.setColor(QPalette::Window, palette().color(QPalette::PlaceholderText));
  m_resizer->setPalette(pal);
  m_resizer->setFocusPolicy(Qt::TabFocus);
  m_resizer->installEventFilter(this);
  outer->addWidget(m_resizer);

  setTabOrder(m_optionsButton, m_edit);
  setTabOrder(m_edit, m_uncheckedButton);
  setTabOrder(m_uncheckedButton, m_checkedButton);
  setTabOrder(m_checkedButton, m_iconCombo);
  setTabOrder(m_iconCombo, m_dateCombo);
  setTabOrder(m_dateCombo, m_datePicker);
  setTabOrder(m_datePicker, m_list);
  setTabOrder(m_list, m_resizer);
}

void TSearchBar::Retranslate() {
  const QString options = HintTitle("outline_options_options", "Options");
  m_optionsButton->setToolTip(options);
  m_optionsButton->setAccessibleName(options);
  m_advancedAction->setText(Tr("search_menu_advanced_search_mode", "Advanced search"));
  m_scrollCenterAction->setText(Tr("search_menu_scroll_to_center_mode", "Scroll to Center"));
  m_scrollCenterAction->setToolTip(
      Tr("search_menu_scroll_to_center_mode_hint", "Scroll search matches to editor center"));
  m_restoreStateAction->setText(Tr("search_menu_restore_state_after_search", "Restore State"));
  m_restoreStateAction->setToolTip(
      Tr("search_menu_restore_state_after_search_hint", "Restore collapsed and hidden topics after search"));
  m_autoHideAction->setText(Tr("search_bar_auto_hide_title", "Auto hide search bar"));

  const QString search = Tr("action_search", "Search");
  m_edit->lineEdit()->setPlaceholderText(search);
  m_edit->setAccessibleName(search);
  m_edit->lineEdit()->setAccessibleName(search);

  const QString unchecked = Tr("search_filter_unchecked_states", "Unchecked");
  m_uncheckedButton->setToolTip(unchecked);
  m_uncheckedButton->setAccessibleName(unchecked);
  const QString checked = Tr("search_filter_checked_states", "Checked");
  m_checkedButton->setToolTip(checked);
  m_checkedButton->setAccessibleName(checked);

  const QString icon = Tr("icon_picker_tab_title", "Icon");
  m_iconLabel->setText(icon);
  m_iconCombo->setAccessibleName(icon);

  m_dateCombo->setItemText(0, Tr("search_filter_date_filter_none", "No date filter"));
  m_dateCombo->setItemText(1, Tr("search_filter_date_filter_any_date", "Any date"));
  m_dateCombo->setItemText(2, Tr("search_filter_date_filter_before", "Date before"));
  m_dateCombo->setItemText(3, Tr("search_filter_date_filter_after", "Date after"));
  m_dateCombo->setAccessibleName(Tr("search_filter_date_filter_title", "Date filter"));
  m_datePicker->setAccessibleName(Tr("search_filter_date_picker_title", "Date"));

  static_cast<TMatchListView*>(m_list)->emptyText = Tr("map_list_no_search_matches", "No search matches");
  m_list->setAccessibleName(Tr("search_match_list_title", "Search matches"));

  const QString resize = Tr("drag_to_resize_hint", "Resize");
  m_resizer->setToolTip(QStringLiteral("<b>%1</b>").arg(resize.toHtmlEscaped()));
  m_resizer->setAccessibleName(resize);

  setAccessibleName(Tr("action_search_mind_map", "Search Mind Map"));
  m_advancedAction->setChecked(m_advanced);
  m_scrollCenterAction->setChecked(m_scrollCenter);
  m_restoreStateAction->setChecked(m_restoreState);
  m_autoHideAction->setChecked(m_autoHide);
}

// ---------------------------------------------------------------- options and form state

void TSearchBar::SetAutoHide(bool value) {
  if (m_autoHide == value) return;
  m_autoHide = value;
  m_autoHideAction->setChecked(value);
  emit formStateChanged();
}

void TSearchBar::SetAdvancedSearch(bool value) {
  if (m_advanced == value) return;
  m_advanced = value;
  m_advancedAction->setChecked(value);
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
  m_datePicker->setVisible(mode == 2 || mode == 3);
  UpdateHeight();
}

// ---------------------------------------------------------------- criteria and matches

void TSearchBar::ApplyCriteria() {
  if (!m_active) return;
  TMindMapSearchData d;
  const QString text = m_edit->currentText();
  if (!text.isEmpty()) {
    d.Criteria |= scText;
    d.Text = text.toLower().toStdString();
  }
  if (m_advanced) {
    const int icon = m_iconCombo->currentIndex();
    if (icon > 0) {
      d.Criteria |= scIcon;
      d.SpecificIcon = icon != 1;
      d.IconName = m_iconCombo->itemData(icon).toString().toStdString();
    }
    if (m_uncheckedButton->isChecked()) d.CheckboxStates |= 1;
    if (m_checkedButton->isChecked()) d.CheckboxStates |= 2;
    if (d.CheckboxStates) d.Criteria |= scCheckbox;
    const int date = m_dateCombo->currentIndex();
    if (date > 0) {
      d.Criteria |= scDate;
      d.DateMode = static_cast<std::uint8_t>(date - 1);
      d.Date = DocumentDate(m_datePicker->date());
    }
  }
  if (m_search) m_search->SetCriteria(d);
}

void TSearchBar::MatchesChanged() {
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
  int rowHeight = count > 0 ? m_list->sizeHintForRow(0) : 0;
  if (rowHeight <= 0) rowHeight = Scaled(20);
  const int rows = count > 0 ? std::min(count, kMaxVisibleRows) * rowHeight : std::max(Scaled(24), rowHeight);
  m_list->setFixedHeight(rows + 2 * m_list->frameWidth());
  if (layout()) {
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
  const QSignalBlocker block(m_edit);
  const int existing = m_edit->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  if (existing >= 0) m_edit->removeItem(existing);
  while (m_edit->count() >= kHistoryLimit) m_edit->removeItem(m_edit->count() - 1);
  m_edit->insertItem(0, text);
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

void TSearchBar::Reveal(TMindMapElement* element) {
  TMindMap& map = Map();
  if (element->ElementKind() == TElementKind::Topic) {
    map.RevealTopic(static_cast<TMindMapNode*>(element));
    return;
  }
  auto* contained = dynamic_cast<TContainedElement*>(element);
  if (!contained) return;
  TCompositeElement* owner = contained->Owner();
  if (auto* topic = dynamic_cast<TMindMapNode*>(owner)) {
    map.RevealTopic(topic);
  } else if (auto* relation = dynamic_cast<TMindMapRelation*>(owner)) {
    if (TMindMapNode* source = relation->SourceNode()) map.RevealTopic(source);
    if (TMindMapNode* target = relation->TargetNode()) map.RevealTopic(target);
  }
}

void TSearchBar::PickMatch(int row) {
  if (!m_search) return;
  const auto& matches = m_search->Matches();
  if (row < 0 || row >= static_cast<int>(matches.size())) return;
  TMindMapElement* element = matches[static_cast<std::size_t>(row)].element;
  TMindMap& map = Map();
  map.RunInUpdate([&] {
    Reveal(element);
    map.Select(element);
  });
  TMindMapViewer& viewer = m_map.Viewer();
  if (m_scrollCenter)
    viewer.CenterElement(element, true);
  else
    viewer.EnsureVisible(element, true);
}

// ---------------------------------------------------------------- showing, accepting, hiding

void TSearchBar::Place() {
  QWidget* host = parentWidget();
  const QPoint corner = m_map.mapToGlobal(QPoint(1, 1));
  move(host ? host->mapFromGlobal(corner) : corner);
  raise();
}

void TSearchBar::FillIconCombo() {
  const QSignalBlocker block(m_iconCombo);
  m_iconCombo->clear();
  m_iconCombo->addItem(QStringLiteral("---"));
  m_iconCombo->addItem(Tr("search_filter_icon_filter_any_icon", "Any Icon"));
  m_iconCombo->setItemData(1, QString());
  // Each name once, with the picture of the first topic that shows it.
  std::unordered_map<std::string, const TNodeIcon*> first;
  Map().ForEachTopicPreOrder([&](TMindMapNode& topic) {
    if (const TNodeIcon* icon = topic.Icon()) first.emplace(SearchFoldText(icon->Name()), icon);
  });
  for (const std::string& name : IconNamesInUse(Map())) {
    const QString n = QString::fromStdString(name);
    const auto it = first.find(SearchFoldText(name));
    m_iconCombo->addItem(it == first.end() ? QIcon() : IconPreview(*it->second, devicePixelRatioF()), n, n);
  }
  if (!m_advanced || m_rememberedIconKind == 0) return;
  if (m_rememberedIconKind == 1) {
    m_iconCombo->setCurrentIndex(1);
    return;
  }
  const int index = m_iconCombo->findData(m_rememberedIcon);
  if (index >= 2) m_iconCombo->setCurrentIndex(index);
}

void TSearchBar::StartSearch() {
  if (!m_search) return;  // between two documents
  Place();
  if (m_active && isVisible()) {
    m_edit->setFocus();
    m_edit->lineEdit()->selectAll();
    return;
  }
  m_active = true;
  FillIconCombo();
  if (!m_listenerId) m_listenerId = m_search->AddListener([this] { MatchesChanged(); });
  ApplyCriteria();
  MatchesChanged();
  CaptureState();
  show();
  raise();
  m_edit->setFocus();
}

void TSearchBar::CaptureState() {
  m_captured = false;
  m_hiddenTopics.clear();
  m_collapsedTopics.clear();
  if (!m_map.HasDocument()) return;
  m_capturedPath = m_map.FilePath();
  m_capturedGeneration = m_documentGeneration;
  // Only what can be seen from the central themes: below a hidden or collapsed topic nothing is
  // looked at, as nothing there is restored.
  std::vector<TMindMapNode*> stack(Map().CentralThemes().rbegin(), Map().CentralThemes().rend());
  while (!stack.empty()) {
    TMindMapNode* t = stack.back();
    stack.pop_back();
    if (t->Hidden()) {
      m_hiddenTopics.insert(t);
      continue;
    }
    if (t->Collapsed()) {
      m_collapsedTopics.insert(t);
      continue;
    }
    for (auto it = t->Children().rbegin(); it != t->Children().rend(); ++it) stack.push_back(*it);
  }
  m_captured = true;
}

void TSearchBar::RestoreCapturedState() {
  TMindMap& map = Map();
  map.RunInUpdate([&] {
    std::vector<TMindMapNode*> stack(map.CentralThemes().rbegin(), map.CentralThemes().rend());
    while (!stack.empty()) {
      TMindMapNode* t = stack.back();
      stack.pop_back();
      const bool hidden = m_hiddenTopics.count(t) > 0;
      if (t->Hidden() != hidden) t->SetHidden(hidden);
      if (hidden) continue;
      const bool collapsed = m_collapsedTopics.count(t) > 0;
      if (t->Collapsed() != collapsed) t->SetCollapsed(collapsed);
      if (collapsed) continue;
      for (auto it = t->Children().rbegin(); it != t->Children().rend(); ++it) stack.push_back(*it);
    }
    map.Changed(mcfElements);
  });
  // The picked match stays in sight.
  if (TMindMapElement* selected = map.FocusedElement()) {
    map.RunInUpdate([&] { Reveal(selected); });
    if (m_scrollCenter)
      m_map.Viewer().CenterElement(selected, true);
    else
      m_map.Viewer().EnsureVisible(selected, true);
  }
}

void TSearchBar::Unbind() {
  // The document is about to go: nothing of it may stay (the captured topics, the list's rows,
  // the listener on its search).
  m_captured = false;
  m_hiddenTopics.clear();
  m_collapsedTopics.clear();
  if (!m_search) return;
  if (m_listenerId) m_search->RemoveListener(m_listenerId);
  m_listenerId = 0;
  m_search = nullptr;
  m_model->SetSearch(nullptr);
}

void TSearchBar::DocumentReplaced() {
  ++m_documentGeneration;
  Unbind();
  m_search = &m_map.Document().Search();
  m_search->SetSearchNotes(true);
  m_model->SetSearch(m_search);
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
  m_rememberedIconKind = icon <= 0 ? 0 : (icon == 1 ? 1 : 2);
  m_rememberedIcon = icon > 1 ? m_iconCombo->itemData(icon).toString() : QString();
  StoreHistory();
  if (m_restoreState && m_captured && m_map.HasDocument() && m_capturedGeneration == m_documentGeneration &&
      m_capturedPath.compare(m_map.FilePath(), Qt::CaseInsensitive) == 0)
    RestoreCapturedState();
  m_captured = false;
  m_hiddenTopics.clear();
  m_collapsedTopics.clear();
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
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TSearchBar::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Only the bar's own hiding ends the search: a hidden or closing parent (also the view being
  // destroyed, whose document is gone by then) hides the bar without it being hidden itself.
  if (event->spontaneous() || !isHidden() || !m_active) return;
  m_active = false;
  if (m_search) {
    if (m_listenerId) m_search->RemoveListener(m_listenerId);
    m_search->EndSearch();
  }
  m_listenerId = 0;
  m_model->Reload();
  emit hidden();
}

void TSearchBar::FocusChanged(QWidget* old, QWidget* now) {
  if (!m_active || !isVisible() || !now || QApplication::activePopupWidget()) return;
  auto inside = [this](QWidget* w) {
    for (; w; w = w->parentWidget())
      if (w == this) return true;
    return false;
  };
  if (inside(old) && !inside(now)) Accept(false);
}

// ---------------------------------------------------------------- keys and the resize handle

bool TSearchBar::EditKey(QKeyEvent* key) {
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
      if (enter && MatchCount() == 1)
        Accept(true);
      else
        m_list->setFocus(Qt::OtherFocusReason);
      return true;
    }
    case Qt::Key_End:
      if (mods != Qt::ControlModifier) return false;
      StoreHistory();
      if (!m_list->currentIndex().isValid()) SelectRow(MatchCount() - 1);
      m_list->setFocus(Qt::OtherFocusReason);
      return true;
    case Qt::Key_Escape:
      if (mods != Qt::NoModifier) return false;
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
      m_resizeStartX = static_cast<int>(e->globalPosition().x());
      return true;
    }
    case QEvent::MouseMove: {
      if (!m_resizing) return false;
      auto* e = static_cast<QMouseEvent*>(event);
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
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Move) && isVisible()) Place();
    return false;
  }
  if (watched == m_resizer) return ResizerEvent(event);
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (watched == m_edit->lineEdit() || watched == m_edit) return EditKey(key);
  if (watched == m_list) return ListKey(key);
  return false;
}

}  // namespace mv
