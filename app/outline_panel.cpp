/*
 * Builds the outline side panel: a toolbar of five exclusive mode buttons above a tree view of a
 * TOutlineModel, kept in step with the map widget's document. Selection in the map reaches the
 * tree through FollowSelection, and rows picked in the tree reach the document through RowPicked.
 * The m_updating counter marks the panel's own changes, so neither direction echoes into the
 * other, and Rebuild is skipped while it is set. Expanding or collapsing a row sets the topic's
 * outline-collapsed flag; SaveDocumentState stores these flags per file in the settings, and
 * LoadDocumentState restores them when a document opens. A listener on the current document resets
 * the model whenever its topics may go.
 */
#include "app/outline_panel.h"

#include <QAction>
#include <QActionGroup>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>
#include <string>

#include "app/map_widget.h"
#include "engine/document_loading.h"
#include "base/settings_store.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "text/localization/translation_manager.h"

namespace mv {

namespace {

QString Tr(const char* key, const char* english) {
  return QString::fromStdString(Translate(key, english));
}

int Scaled(const QWidget& w, int pixels) {
  // Scales sizes designed for 96 DPI to the widget's logical DPI, rounded: 18 at 144 DPI gives 27.
  return static_cast<int>(std::lround(pixels * w.logicalDpiX() / 96.0));
}

// The pictures of the mode buttons, drawn at 16 x 16.
QIcon ModeIcon(TOutlinerMode mode) {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor ink(60, 60, 60);
  painter.setPen(QPen(ink, 1.2));
  auto box = [&](int x, int y, bool checked) {
    painter.setBrush(Qt::white);
    painter.drawRect(x, y, 6, 6);
    if (checked) {
      QPainterPath tick;
      tick.moveTo(x + 1, y + 3);
      tick.lineTo(x + 2.5, y + 5);
      tick.lineTo(x + 5.5, y + 1);
      // The brush is cleared so that the tick path is stroked but not filled.
      painter.setBrush(Qt::NoBrush);
      painter.drawPath(tick);
    }
  };
  switch (mode) {
    case TOutlinerMode::omHierarchy:
      painter.drawLine(3, 3, 3, 13);
      painter.drawLine(3, 8, 8, 8);
      painter.drawLine(3, 13, 8, 13);
      painter.fillRect(1, 1, 5, 4, ink);
      painter.fillRect(9, 6, 6, 4, ink);
      painter.fillRect(9, 11, 6, 4, ink);
      break;
    case TOutlinerMode::omCheckboxes:
      box(1, 1, true);
      box(1, 9, false);
      painter.drawLine(10, 4, 15, 4);
      painter.drawLine(10, 12, 15, 12);
      break;
    case TOutlinerMode::omUnchecked:
      box(1, 1, false);
      box(1, 9, false);
      painter.drawLine(10, 4, 15, 4);
      painter.drawLine(10, 12, 15, 12);
      break;
    case TOutlinerMode::omChecked:
      box(1, 1, true);
      box(1, 9, true);
      painter.drawLine(10, 4, 15, 4);
      painter.drawLine(10, 12, 15, 12);
      break;
    case TOutlinerMode::omDate:
      painter.setBrush(Qt::white);
      painter.drawRect(1, 2, 14, 13);
      painter.fillRect(1, 2, 14, 4, ink);
      for (int y = 8; y <= 12; y += 3)
        for (int x = 3; x <= 12; x += 3) painter.fillRect(x, y, 2, 2, ink);
      break;
  }
  return QIcon(p);
}

// Draws the grey text of a row (date, number) after its text.
class TOutlineDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The base class draws the row first; the grey text then goes into the space to the right of
    // the row text.
    QStyledItemDelegate::paint(painter, option, index);
    const QString extra = index.data(TOutlineModel::StaticTextRole).toString();
    if (extra.isEmpty()) return;
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : nullptr;
    if (!style) return;
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    // The row text's width plus one space, and a further 2 pixels: with 80 pixels of text and a
    // 4-pixel space, the grey text starts 86 pixels into the text rectangle.
    const int used = opt.fontMetrics.horizontalAdvance(opt.text) + opt.fontMetrics.horizontalAdvance(QLatin1Char(' '));
    const QRect rest(textRect.left() + used + 2, textRect.top(), textRect.width() - used - 2, textRect.height());
    // When no space is left after the text, nothing is drawn rather than overlapping it.
    if (rest.width() <= 0) return;
    painter->save();
    const bool selected = opt.state & QStyle::State_Selected;
    // Selected rows use the highlighted text colour, so the grey text stays readable on the
    // selection.
    painter->setPen(selected ? opt.palette.color(QPalette::HighlightedText) : opt.palette.color(QPalette::PlaceholderText));
    painter->setFont(opt.font);
    painter->drawText(rest, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      opt.fontMetrics.elidedText(extra, Qt::ElideRight, rest.width()));
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    const QString extra = index.data(TOutlineModel::StaticTextRole).toString();
    // The width grows by the grey text plus 4 pixels, so the ResizeToContents column leaves room
    // for it.
    if (!extra.isEmpty()) s.rwidth() += option.fontMetrics.horizontalAdvance(QLatin1Char(' ') + extra) + 4;
    s.setHeight(std::max(s.height(), rowHeight));
    return s;
  }

  int rowHeight = 18;
};

}  // namespace

// The tree of the panel: shows the empty text when it has no rows.
class TOutlineTree final : public QTreeView {
 public:
  using QTreeView::QTreeView;
  QString emptyText;

 protected:
  void paintEvent(QPaintEvent* e) override {
    QTreeView::paintEvent(e);
    // The empty text is painted when the model has no top-level rows, and also when there is no
    // model.
    if (model() && model()->rowCount() > 0) return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(viewport()->rect().adjusted(8, 8, -8, -8), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     emptyText);
  }
};

// The panel's hierarchy listener on the document: the document was cleared or its topic tree
// changed. Selection changes arrive through the map widget.
class TOutlinePanel::TListener final : public TCustomHierarchyListener {
 public:
  explicit TListener(TOutlinePanel& panel) : m_panel(panel) {}
  void SelectionChanged(TMindMapElement*) override {}
  // A note change can alter the note image, the tooltip and the spoken text, so every made row is
  // refreshed without a rebuild.
  void NoteChanged(TMindMapNode*, bool) override { m_panel.m_model->RefreshRows(); }
  void EndEdit(TMindMapElement*) override {}
  void DocumentCleared() override { m_panel.DocumentCleared(); }
  void HierarchyChanged() override {
    // Tree changes the panel causes itself, such as RevealTopic inside RowPicked, do not rebuild
    // the outline.
    if (!m_panel.m_updating) m_panel.Rebuild();
  }

 private:
  TOutlinePanel& m_panel;
};

TOutlinePanel::TOutlinePanel(TMapWidget& map, ISettingsStore& settings, QWidget* parent)
    : QWidget(parent), m_map(map), m_settings(settings), m_listener(std::make_unique<TListener>(*this)) {
  setObjectName(QStringLiteral("OutlinePanel"));
  setAccessibleName(Tr("outliner_title", "Outline"));

  m_toolbar = new QToolBar(this);
  m_toolbar->setObjectName(QStringLiteral("Toolbar"));
  m_toolbar->setAccessibleName(Tr("outline_options_options", "Options"));
  m_toolbar->setIconSize(QSize(16, 16));
  m_modeGroup = new QActionGroup(this);
  m_modeGroup->setExclusive(true);
  const struct {
    TOutlinerMode mode;
    const char* name;
    const char* key;
    const char* english;
  } modes[] = {
      {TOutlinerMode::omHierarchy, "HierarchyFilter", "outline_options_hierarchy_outline", "Hierarchy Outline"},
      {TOutlinerMode::omCheckboxes, "CheckboxFilter", "outline_options_check_list", "Checklist"},
      {TOutlinerMode::omUnchecked, "UncheckedFilter", "outline_options_todo_list", "TODO list"},
      {TOutlinerMode::omChecked, "CheckedFilter", "outline_options_done_list", "DONE list"},
      {TOutlinerMode::omDate, "DateFilter", "outline_options_date_list", "Date list"},
  };
  for (const auto& m : modes) {
    const QString caption = Tr(m.key, m.english);
    QAction* action = m_toolbar->addAction(ModeIcon(m.mode), caption);
    action->setObjectName(QString::fromLatin1(m.name));
    action->setCheckable(true);
    action->setToolTip(caption);
    m_modeGroup->addAction(action);
    // Indexed by mode value, so the mode can find its button later.
    m_modeActions[static_cast<int>(m.mode)] = action;
    if (QWidget* button = m_toolbar->widgetForAction(action)) {
      // Reachable with the Tab key, named for screen readers.
      button->setFocusPolicy(Qt::TabFocus);
      button->setAccessibleName(caption);
    }
    const TOutlinerMode mode = m.mode;
    // triggered fires for the user's clicks but not for setChecked, so checking the stored mode's
    // button below does not call SetMode.
    connect(action, &QAction::triggered, this, [this, mode] { SetMode(mode); });
    // Separators after the hierarchy and DONE buttons group the buttons as one, three and one.
    if (m.mode == TOutlinerMode::omHierarchy || m.mode == TOutlinerMode::omChecked) m_toolbar->addSeparator();
  }

  m_model = new TOutlineModel(this);
  m_tree = new TOutlineTree(this);
  m_tree->setObjectName(QStringLiteral("Treeview"));
  m_tree->setAccessibleName(Tr("outliner_title", "Outline"));
  m_tree->emptyText = Tr("outliner_empty_list", "Empty Mind Map - or all topics filtered");
  m_tree->setHeaderHidden(true);
  m_tree->setUniformRowHeights(true);
  m_tree->setIndentation(Scaled(*this, 18));
  m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
  m_tree->setDragEnabled(false);
  m_tree->setContextMenuPolicy(Qt::NoContextMenu);
  m_tree->setExpandsOnDoubleClick(true);
  m_tree->setFocusPolicy(Qt::StrongFocus);
  m_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The column is as wide as its widest row and does not stretch, so long rows get a horizontal
  // scroll bar instead of being cut.
  m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  m_tree->header()->setStretchLastSection(false);
  auto* delegate = new TOutlineDelegate(m_tree);
  // The minimum row height uses the same scaled 18 pixels as the indentation.
  delegate->rowHeight = Scaled(*this, 18);
  m_tree->setItemDelegate(delegate);
  m_tree->setModel(m_model);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_toolbar);
  layout->addWidget(m_tree, 1);
  setFocusProxy(m_tree);

  // Keyboard moves come through currentChanged and clicks through clicked. A click on the row that
  // is already current still shows its topic in the map again.
  connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { RowPicked(current); });
  connect(m_tree, &QTreeView::clicked, this, [this](const QModelIndex& index) { RowPicked(index); });
  connect(m_tree, &QTreeView::expanded, this, [this](const QModelIndex& index) { RowExpanded(index, true); });
  connect(m_tree, &QTreeView::collapsed, this, [this](const QModelIndex& index) { RowExpanded(index, false); });

  // The document is replaced in one step: the rows and the listener let go of the old one while
  // it still lives, the listener goes to the next one once it is shown, and its rows are made
  // when it is announced (documentOpened).
  connect(&m_map, &TMapWidget::documentReplacing, this, [this] { DocumentReplacing(); });
  connect(&m_map, &TMapWidget::documentReplaced, this, [this] { DocumentReplaced(); });
  connect(&m_map, &TMapWidget::documentOpened, this, [this] { DocumentOpened(); });
  connect(&m_map, &TMapWidget::selectionChanged, this, [this] { FollowSelection(); });
  connect(&m_map, &TMapWidget::titleChanged, this, [this] {
    // Once the map widget is gone, nothing of it is read again.
    if (!m_mapGone) m_tree->setEnabled(m_map.HasDocument());
  });
  connect(&m_map, &TMapWidget::selectionDescriptionChanged, this,
          [this](const QString& description) { m_tree->setAccessibleDescription(description); });
  // The map widget owns the document: once it is gone the rows must not be touched again.
  connect(&m_map, &QObject::destroyed, this, [this] {
    m_mapGone = true;
    m_model->Clear();
  });
  // Attaches the listener to the document the map holds now, before the first Rebuild.
  DocumentReplaced();

  // An unknown or missing stored name leaves m_mode as it was.
  if (const auto stored = m_settings.ReadString(kFormStateKey, "OutlinerMode")) {
    TOutlinerMode mode;
    if (OutlinerModeFromName(QString::fromStdString(*stored), mode)) m_mode = mode;
  }
  m_modeActions[static_cast<int>(m_mode)]->setChecked(true);
  Rebuild();
}

TOutlinePanel::~TOutlinePanel() {
  // Detaches the listener from the document, unless the map widget, which owns the document, is
  // already gone.
  if (!m_mapGone) DocumentReplacing();
}

QTreeView& TOutlinePanel::Tree() const {
  return *m_tree;
}

TMindMap& TOutlinePanel::Document() const {
  return m_map.Document().Map();
}

QString TOutlinePanel::EmptyText() const {
  return m_tree->emptyText;
}

bool TOutlinePanel::ShowsEmptyText() const {
  // Counts only the top-level rows, the same test the tree uses to paint its empty text.
  return m_model->rowCount() == 0;
}

void TOutlinePanel::SaveState() {
  m_settings.WriteString(kFormStateKey, "OutlinerMode", OutlinerModeName(m_mode).toStdString());
}

void TOutlinePanel::SetMode(TOutlinerMode mode) {
  m_mode = mode;
  // Keeps the button in step when SetMode is called from code rather than by a click.
  m_modeActions[static_cast<int>(mode)]->setChecked(true);
  SaveState();
  Rebuild();
}

void TOutlinePanel::SetHidden(bool hidden) {
  if (m_hidden == hidden) return;
  m_hidden = hidden;
  // A hidden panel holds no rows, so document changes cost it nothing; showing it again builds the
  // rows afresh.
  if (m_hidden)
    m_model->Clear();
  else
    Rebuild();
}

void TOutlinePanel::Rebuild() {
  if (m_hidden || m_updating || m_mapGone) return;
  const bool enabled = m_map.HasDocument();
  // The counter stays raised across the reset and the expansion, so the tree's expanded signals do
  // not write collapsed flags.
  ++m_updating;
  m_model->Rebuild(enabled ? &Document() : nullptr, m_mode);
  m_tree->setRootIsDecorated(m_mode == TOutlinerMode::omHierarchy);
  m_tree->setEnabled(enabled);
  if (enabled && m_mode == TOutlinerMode::omHierarchy) ExpandBelow({}, kExpandBudget);
  --m_updating;
  // Runs after the counter drops, because FollowSelection returns early while m_updating is set.
  FollowSelection();
}

void TOutlinePanel::ExpandBelow(const QModelIndex& start, int budget) {
  // limit is an absolute count: with 120 rows already made and a budget of 500, the walk stops
  // once the next expansion would take the total past 620.
  const int limit = m_model->CreatedRowCount() + budget;
  std::deque<QModelIndex> queue;
  if (start.isValid()) {
    queue.push_back(start);
  } else {
    const int roots = m_model->rowCount();
    // An invalid start means every root row is a starting point.
    for (int i = 0; i < roots; ++i) queue.push_back(m_model->index(i, 0));
  }
  ++m_updating;
  while (!queue.empty()) {
    const QModelIndex index = queue.front();
    queue.pop_front();
    const TMindMapNode* topic = m_model->TopicAt(index);
    // Topics the user collapsed stay closed, and the walk never goes below them.
    if (!topic || !topic->HasChildren() || topic->OutlineCollapsed()) continue;
    // A row is expanded only with all its children made; past the budget the rest stay closed.
    if (index != start && m_model->CreatedRowCount() + topic->ChildCount() > limit) break;
    // Expanding makes the view ask for the children, which creates their rows, so CreatedRowCount
    // grows as the walk proceeds.
    m_tree->expand(index);
    const int count = m_model->rowCount(index);
    for (int i = 0; i < count; ++i) queue.push_back(m_model->index(i, 0, index));
  }
  --m_updating;
}

void TOutlinePanel::FollowSelection() {
  if (m_hidden || m_updating || m_mapGone || !m_map.HasDocument()) return;
  ++m_updating;
  QModelIndex found;
  if (TMindMapNode* topic = Document().FocusedTopic()) {
    // In the hierarchy mode this makes the rows along the topic's path. In the list modes it is
    // invalid when the topic is not listed.
    found = m_model->IndexOf(topic);
    // The row shows only when every row above it is open. Rows the user closed stay closed (the
    // selection is then cleared); rows closed only to save work are opened.
    if (found.isValid() && m_mode == TOutlinerMode::omHierarchy) {
      std::vector<QModelIndex> ancestors;
      for (QModelIndex p = found.parent(); p.isValid(); p = p.parent()) ancestors.push_back(p);
      // Walks from the top down and stops as soon as found is cleared.
      for (auto it = ancestors.rbegin(); it != ancestors.rend() && found.isValid(); ++it) {
        if (m_tree->isExpanded(*it)) continue;
        if (m_model->TopicAt(*it)->OutlineCollapsed())
          found = QModelIndex();
        else
          m_tree->expand(*it);
      }
    }
  }
  QItemSelectionModel* selection = m_tree->selectionModel();
  if (found.isValid()) {
    // ClearAndSelect makes this the current and only selected row. The currentChanged signal it
    // raises is ignored by RowPicked because m_updating is set.
    selection->setCurrentIndex(found, QItemSelectionModel::ClearAndSelect);
    m_tree->scrollTo(found);
  } else {
    selection->clearSelection();
    // With NoUpdate the current index is cleared without selecting anything.
    selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
  --m_updating;
}

void TOutlinePanel::RowPicked(const QModelIndex& index) {
  if (m_updating || m_mapGone || !m_map.HasDocument()) return;
  TMindMapNode* topic = m_model->TopicAt(index);
  if (!topic) return;
  // Raising the counter keeps the selectionChanged that comes back from the document from
  // re-running FollowSelection, and stops HierarchyChanged from rebuilding the rows.
  ++m_updating;
  TMindMap& document = Document();
  document.RunInUpdate([&] {
    // Shown in the map: the topic and its ancestors visible, the ancestors expanded.
    document.RevealTopic(topic);
    document.Select(topic);
  });
  // The map scrolls, animated, only after the document update has finished.
  m_map.Viewer().EnsureVisible(topic, /*animate=*/true);
  --m_updating;
}

void TOutlinePanel::RowExpanded(const QModelIndex& index, bool expanded) {
  if (m_updating || m_mapGone) return;
  TMindMapNode* topic = m_model->TopicAt(index);
  if (!topic) return;
  // The flag is kept on the topic, so FollowSelection, ExpandBelow and the saved state all follow
  // what the user closed.
  topic->SetOutlineCollapsed(!expanded);
  // Opening a row also opens its open descendants, within the budget.
  if (expanded) ExpandBelow(index, kExpandBudget);
  SaveDocumentState();
}

// --- the outline state of documents

QString TOutlinePanel::DocumentStateKey() const {
  const QString path = m_map.FilePath();
  // A document without a file path has no stored outline state.
  if (path.isEmpty()) return {};
  const QFileInfo info(path);
  // The canonical path resolves links but is empty for a file that does not exist; in that case
  // the absolute path is used.
  const QString canonical = info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
  // The first 20 hex digits of the path's SHA-1 name the settings group, so different spellings of
  // the same file share one key.
  const QByteArray id = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1).toHex().left(20);
  return QString::fromLatin1(kOutlineStateKey) + QLatin1Char('/') + QString::fromLatin1(id);
}

// A topic's place as child indexes from its central theme's index down ("0.2.1").
static QString TopicPath(const TMindMap& document, const TMindMapNode& topic) {
  QStringList parts;
  const TMindMapNode* t = &topic;
  // Prepends each index while walking up: a topic that is child 1 of child 2 of the first central
  // theme gives "0.2.1".
  for (; t->Parent(); t = t->Parent()) parts.prepend(QString::number(t->IndexInParent()));
  const auto& themes = document.CentralThemes();
  const auto it = std::find(themes.begin(), themes.end(), t);
  // A topic whose top ancestor is not among the central themes gives an empty path.
  if (it == themes.end()) return {};
  parts.prepend(QString::number(it - themes.begin()));
  return parts.join(QLatin1Char('.'));
}

static TMindMapNode* TopicAtPath(const TMindMap& document, const QString& path) {
  // Empty parts are kept, so an empty segment fails toInt and the whole path resolves to null.
  const QStringList parts = path.split(QLatin1Char('.'));
  TMindMapNode* topic = nullptr;
  for (const QString& part : parts) {
    bool ok = false;
    const int i = part.toInt(&ok);
    const auto& rows = topic ? topic->Children() : document.CentralThemes();
    // Any part that is not a number, or is out of range for its level, makes the path resolve to
    // nothing.
    if (!ok || i < 0 || i >= static_cast<int>(rows.size())) return nullptr;
    topic = rows[static_cast<std::size_t>(i)];
  }
  return topic;
}

void TOutlinePanel::LoadDocumentState() {
  const QString key = DocumentStateKey();
  if (key.isEmpty()) return;
  const auto stored = m_settings.ReadString(key.toStdString(), "Collapsed");
  if (!stored) return;  // never changed in the outline: the flags as the document has them
  TMindMap& document = Document();
  // Every flag is cleared first, so only the stored paths end up collapsed; a stored empty string
  // therefore opens every topic.
  document.ForEachTopicPreOrder([](TMindMapNode& t) { t.SetOutlineCollapsed(false); });
  for (const QString& path : QString::fromStdString(*stored).split(QLatin1Char(';'), Qt::SkipEmptyParts))
    if (TMindMapNode* topic = TopicAtPath(document, path)) topic->SetOutlineCollapsed(true);
}

void TOutlinePanel::SaveDocumentState() {
  const QString key = DocumentStateKey();
  if (key.isEmpty() || !m_map.HasDocument()) return;
  const TMindMap& document = Document();
  QStringList paths;
  document.ForEachTopicPreOrder([&](TMindMapNode& t) {
    if (t.OutlineCollapsed()) paths.push_back(TopicPath(document, t));
  });
  // The file path is stored next to the flags, under the same key.
  m_settings.WriteString(key.toStdString(), "File", m_map.FilePath().toStdString());
  // Paths are joined by semicolons, for example "0.1;0.2.3".
  m_settings.WriteString(key.toStdString(), "Collapsed", paths.join(QLatin1Char(';')).toStdString());
}

void TOutlinePanel::DocumentOpened() {
  // The state is loaded before Rebuild, so the first expansion already follows the restored flags.
  LoadDocumentState();
  Rebuild();
}

void TOutlinePanel::DocumentReplacing() {
  // The rows are dropped first, while the old document and its topics still exist.
  m_model->Clear();
  if (m_listening) m_listening->RemoveHierarchyListener(m_listener.get());
  m_listening = nullptr;
}

void TOutlinePanel::DocumentReplaced() {
  if (m_mapGone) return;
  m_listening = &Document();
  // Attaches to whatever document the map now holds; DocumentReplacing has already detached from
  // the previous one.
  m_listening->AddHierarchyListener(m_listener.get());
}

void TOutlinePanel::DocumentCleared() {
  // The topics are going: no row may refer to them any more.
  m_model->Clear();
}

}  // namespace mv
