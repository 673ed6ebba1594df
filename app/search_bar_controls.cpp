// The search bar's controls: building them, their texts, and the icon filter's choices.
#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "app/cairo_image.h"
#include "app/map_widget.h"
#include "app/search_bar.h"
#include "app/search_match_list.h"
#include "engine/document_loading.h"
#include "images/icon_pictures.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "model/node_decorations.h"
#include "search/map_search.h"
#include "text/localization/translation_manager.h"

namespace mv {

namespace {

QString Tr(const char* key, const char* defaultText) {
  // Converts Translate's std::string for the key, with its default text, to a QString.
  return QString::fromStdString(Translate(key, defaultText));
}

// The title of a "@title|text" hint, as a tooltip shows it.
QString HintTitle(const char* key, const char* defaultText) {
  // Returns the whole translation, the same as Tr.
  return Tr(key, defaultText);
}

// A topic icon's picture for the icon filter: 64 x 24 at 96 dots per inch, scaled to fit, with a
// left margin of 4; a null icon when the picture cannot be had.
QIcon IconPreview(const TNodeIcon& icon, double ratio) {
  const TIconPicture picture(icon);
  const QImage image = ImageFromSurface(picture.GetSurface().get());
  // A picture whose surface gives no image yields a null icon, and the combo shows only the name.
  if (image.isNull()) return {};
  const int w = image.width();
  const int h = image.height();
  // Sized in device pixels and then marked with the ratio, so the pixmap paints as 64 x 24 logical
  // pixels; at ratio 2 it holds 128 x 48.
  QPixmap pixmap(static_cast<int>(std::ceil(64 * ratio)), static_cast<int>(std::ceil(24 * ratio)));
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // The scale fits the image into 60 x 24 (64 less the margin) and keeps its aspect: a 32 x 32
  // image gets min(1.875, 0.75) = 0.75 and is drawn 24 x 24 at (4, 0).
  const double scale = std::min(60.0 / w, 24.0 / h);
  const QRectF target(4, (24 - h * scale) / 2, w * scale, h * scale);
  p.drawImage(target, image);
  p.end();
  return QIcon(pixmap);
}

}  // namespace

void TSearchBar::BuildControls() {
  auto* outer = new QHBoxLayout(this);
  // No right margin, so the resize handle sits on the bar's right edge.
  outer->setContentsMargins(Scaled(5), Scaled(5), 0, Scaled(5));
  outer->setSpacing(Scaled(4));

  auto* sizer = new QVBoxLayout;
  sizer->setSpacing(Scaled(4));
  // The column of rows takes all the stretch, so the handle keeps its fixed width.
  outer->addLayout(sizer, 1);

  // Top row: options, search text, check-box filters.
  auto* top = new QHBoxLayout;
  top->setSpacing(Scaled(2));
  m_optionsButton = new QToolButton(this);
  m_optionsButton->setIcon(SearchBarPicture(TSearchBarPicture::Options));
  // InstantPopup opens the menu on the first click, without a separate arrow.
  m_optionsButton->setPopupMode(QToolButton::InstantPopup);
  m_optionsButton->setAutoRaise(true);
  // Tab focus only, so clicking the button does not take the focus from the search text.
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
  // Each action drives its setter; when the setter sets the action back, its early return ends the
  // round trip.
  connect(m_advancedAction, &QAction::toggled, this, &TSearchBar::SetAdvancedSearch);
  connect(m_scrollCenterAction, &QAction::toggled, this, &TSearchBar::SetScrollCenter);
  connect(m_restoreStateAction, &QAction::toggled, this, &TSearchBar::SetRestoreState);
  connect(m_autoHideAction, &QAction::toggled, this, &TSearchBar::SetAutoHide);
  top->addWidget(m_optionsButton);

  m_edit = new QComboBox(this);
  m_edit->setEditable(true);
  // NoInsert leaves the history to StoreHistory, which orders and limits the items itself.
  m_edit->setInsertPolicy(QComboBox::NoInsert);
  m_edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  m_edit->setMinimumContentsLength(4);
  m_edit->lineEdit()->installEventFilter(this);
  m_edit->installEventFilter(this);
  // Every edit reapplies the criteria, so the matches follow the typing.
  connect(m_edit, &QComboBox::editTextChanged, this, [this] { ApplyCriteria(); });
  top->addWidget(m_edit, 1);

  m_checkRow = new QWidget(this);
  auto* checks = new QHBoxLayout(m_checkRow);
  checks->setContentsMargins(0, 0, 0, 0);
  checks->setSpacing(0);
  m_uncheckedButton = new QToolButton(m_checkRow);
  m_uncheckedButton->setIcon(SearchBarPicture(TSearchBarPicture::Unchecked));
  m_checkedButton = new QToolButton(m_checkRow);
  m_checkedButton->setIcon(SearchBarPicture(TSearchBarPicture::Checked));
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
  // Matches the 64 x 24 logical size of IconPreview's pictures.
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
  // Four empty items whose texts Retranslate sets; ApplyCriteria and UpdateAdvancedControls read
  // their order by index: none, any date, before, after.
  for (int i = 0; i < 4; ++i) m_dateCombo->addItem(QString());
  m_datePicker = new QDateEdit(QDate::currentDate(), m_dateRow);
  m_datePicker->setCalendarPopup(true);
  // A mode change first shows or hides the picker, then reapplies the criteria.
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
  // The model starts with the search bound in the constructor, which sets m_search before calling
  // this.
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
  // Moving the current row, by keys or clicks, reveals each match as it is reached.
  connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
    if (current.isValid()) PickMatch(current.row());
  });
  connect(m_list, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
    // Only a selected row accepts, so a double click that leaves the row unselected keeps the
    // search open.
    if (index.isValid() && m_list->selectionModel()->isSelected(index)) Accept(true);
  });
  sizer->addWidget(m_list, 1);

  // The resize handle on the right edge: a drag changes the width; with the focus, the arrow
  // keys do.
  m_resizer = new QWidget(this);
  // Four pixels wide at any dots per inch, and painted in the palette's placeholder text color.
  m_resizer->setFixedWidth(4);
  m_resizer->setCursor(Qt::SplitHCursor);
  m_resizer->setAutoFillBackground(true);
  QPalette pal = m_resizer->palette();
  pal.setColor(QPalette::Window, palette().color(QPalette::PlaceholderText));
  m_resizer->setPalette(pal);
  // Tab focus lets the arrow keys reach ResizerEvent.
  m_resizer->setFocusPolicy(Qt::TabFocus);
  m_resizer->installEventFilter(this);
  outer->addWidget(m_resizer);

  // Tab runs through the controls from top to bottom and ends on the handle.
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

  // The cast holds because BuildControls creates the list as a TMatchListView.
  static_cast<TMatchListView*>(m_list)->emptyText = Tr("map_list_no_search_matches", "No search matches");
  m_list->setAccessibleName(Tr("search_match_list_title", "Search matches"));

  const QString resize = Tr("drag_to_resize_hint", "Resize");
  // The text is escaped before it goes into the bold rich-text tooltip.
  m_resizer->setToolTip(QStringLiteral("<b>%1</b>").arg(resize.toHtmlEscaped()));
  m_resizer->setAccessibleName(resize);

  setAccessibleName(Tr("action_search_mind_map", "Search Mind Map"));
  // Checking the actions here brings them in line with the fields' starting values, which the
  // setters' early return would otherwise never copy; toggled then finds each value unchanged.
  m_advancedAction->setChecked(m_advanced);
  m_scrollCenterAction->setChecked(m_scrollCenter);
  m_restoreStateAction->setChecked(m_restoreState);
  m_autoHideAction->setChecked(m_autoHide);
}

void TSearchBar::FillIconCombo() {
  // Signals are blocked, so clearing and refilling do not apply criteria at each step; StartSearch
  // and DocumentReplaced apply them after filling.
  const QSignalBlocker block(m_iconCombo);
  m_iconCombo->clear();
  // Item 0 means no icon filter and item 1 any icon, with empty data; named icons start at item 2
  // with their name as data.
  m_iconCombo->addItem(QStringLiteral("---"));
  m_iconCombo->addItem(Tr("search_filter_icon_filter_any_icon", "Any Icon"));
  m_iconCombo->setItemData(1, QString());
  // Each name once, with the picture of the first topic that shows it.
  std::unordered_map<std::string, const TNodeIcon*> first;
  Map().ForEachTopicPreOrder([&](TMindMapNode& topic) {
    // emplace keeps the first entry per key, so the pre-order walk decides which topic's picture
    // is used.
    if (const TNodeIcon* icon = topic.Icon()) first.emplace(SearchFoldText(icon->Name()), icon);
  });
  for (const std::string& name : IconNamesInUse(Map())) {
    const QString n = QString::fromStdString(name);
    // Both lookups go through SearchFoldText, so a name finds the picture of an icon whose name
    // folds to the same key.
    const auto it = first.find(SearchFoldText(name));
    m_iconCombo->addItem(it == first.end() ? QIcon() : IconPreview(*it->second, devicePixelRatioF()), n, n);
  }
  // The remembered choice returns only in advanced mode; otherwise the combo stays on item 0.
  if (!m_advanced || m_rememberedIconKind == 0) return;
  if (m_rememberedIconKind == 1) {
    m_iconCombo->setCurrentIndex(1);
    return;
  }
  const int index = m_iconCombo->findData(m_rememberedIcon);
  // A name no longer in use is not found, and the combo stays on item 0; the index check also
  // keeps a hit on the first two items, such as item 1's empty data, from being selected.
  if (index >= 2) m_iconCombo->setCurrentIndex(index);
}

}  // namespace mv
