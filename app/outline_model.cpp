/*
 * Serves a document's topics to Qt item views in one of two shapes. In the hierarchy mode every
 * index carries a TRow pointer, and ChildRows builds a row's child rows the first time index()
 * asks under it; rowCount reads counts straight from the topics, so counting builds nothing. In
 * the list modes FillList collects the matching topics once per Rebuild into m_list, and each
 * index carries the topic pointer itself, so TopicAt and RowOf must read internalPointer according
 * to the current mode. Rebuild and Clear reset everything between beginResetModel and
 * endResetModel, and that is the only place where rows and lists are dropped.
 */
#include "app/outline_model.h"

#include <QCollator>
#include <QDate>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <string>

#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "text/core/text_formats.h"
#include "text/localization/translation_manager.h"

namespace mv {

namespace {

// The explicit byte length is passed, so the text needs no terminating zero and is read in full.
QString ToQString(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Indexed by the numeric value of TOutlinerMode, so this order must match the enum values 0 to 4.
constexpr const char* kModeNames[] = {"omHierarchy", "omCheckboxes", "omUnchecked", "omChecked", "omDate"};

// The date as the map shows it; topics the layout has not measured yet (inside collapsed
// branches) get the same short form from the locale.
QString DateText(const TMindMapNode& topic) {
  // Text the layout measured comes first, so the outline shows exactly what the map draws.
  if (!topic.LayoutState().DateText.empty()) return ToQString(topic.LayoutState().DateText);
  // Date() counts days from 30 December 1899, and floor drops the time of day: 2.75 gives 1
  // January 1900, and -0.5 gives 29 December 1899.
  const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(topic.Date())));
  return QLocale::system().toString(date, QLocale::ShortFormat);
}

// Checks the raw note text, so a note holding only white space or line breaks counts as blank.
bool HasBlankNote(const TMindMapNode& topic) {
  return QString::fromUtf8(topic.Note().data(), static_cast<qsizetype>(topic.Note().size())).trimmed().isEmpty();
}

// The row image of topics with a note: a page with three lines.
const QPixmap& NoteImage() {
  // Drawn once, on the first call, and then kept in the function-local static for the rest of the
  // program.
  static const QPixmap image = [] {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setPen(QColor(90, 90, 90));
    painter.setBrush(QColor(255, 248, 200));
    painter.drawRect(2, 1, 11, 13);
    // Draws the three lines of the page at y 4, 7 and 10.
    for (int y = 4; y <= 10; y += 3) painter.drawLine(4, y, 11, y);
    return p;
  }();
  return image;
}

}  // namespace

QString OutlinerModeName(TOutlinerMode mode) {
  // There is no range check, so mode must be one of the five enumerators.
  return QString::fromLatin1(kModeNames[static_cast<int>(mode)]);
}

bool OutlinerModeFromName(const QString& name, TOutlinerMode& mode) {
  // Tries all five stored names in turn; when none matches, mode is left as the caller had it.
  for (int i = 0; i < 5; ++i)
    if (name.compare(QLatin1String(kModeNames[i]), Qt::CaseInsensitive) == 0) {
      mode = static_cast<TOutlinerMode>(i);
      return true;
    }
  return false;
}

QString OneLineText(const QString& text) {
  QString s = text.trimmed();
  // CR LF is replaced first so that the pair becomes one space, not two. Because trimming happens
  // before this, breaks at either end are already gone, but inner runs are kept: "a\r\n\nb" gives
  // "a  b" with two spaces.
  s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  for (QChar& c : s)
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0x2028)) c = QLatin1Char(' ');
  return s;
}

TOutlineModel::TOutlineModel(QObject* parent) : QAbstractItemModel(parent) {}
TOutlineModel::~TOutlineModel() = default;

void TOutlineModel::Clear() {
  // Keeps the current mode. Without a document, FillList is skipped and every count becomes zero.
  Rebuild(nullptr, m_mode);
}

void TOutlineModel::Rebuild(TMindMap* document, TOutlinerMode mode) {
  // Every change sits inside the reset, so views drop their indexes, which hold raw TRow and topic
  // pointers, before those rows are freed.
  beginResetModel();
  m_document = document;
  m_mode = mode;
  m_roots.clear();
  // No hierarchy rows are made here; the first ChildRows(nullptr) makes the root rows.
  m_rootsMade = false;
  m_createdRows = 0;
  m_list.clear();
  if (m_document && m_mode != TOutlinerMode::omHierarchy) FillList();
  endResetModel();
}

void TOutlineModel::FillList() {
  if (m_mode == TOutlinerMode::omDate) {
    // The dates the map shows are those the layout measured.
    m_document->UpdateLayout();
    m_document->ForEachTopicPreOrder([&](TMindMapNode& t) {
      if (t.HasDate()) m_list.push_back(&t);
    });
    // Topics with equal dates are ordered by their one-line text, compared in the system locale
    // and ignoring case.
    QCollator collator = QCollator(QLocale::system());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Each text is computed once per topic rather than in every comparison.
    std::vector<QString> texts;
    texts.reserve(m_list.size());
    std::vector<std::size_t> order(m_list.size());
    for (std::size_t i = 0; i < m_list.size(); ++i) {
      order[i] = i;
      texts.push_back(OneLineText(ToQString(m_list[i]->PlainText())));
    }
    // Sorting index numbers keeps texts[] aligned with m_list. stable_sort keeps pre-order for
    // topics whose date and text compare equal; for example, "A" and "b" on the same day give "A"
    // first.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      const double da = m_list[a]->Date();
      const double db = m_list[b]->Date();
      // Dates are compared as whole doubles, so two topics on the same day with different times
      // sort by time, not by text.
      if (da != db) return da < db;
      return collator.compare(texts[a], texts[b]) < 0;
    });
    std::vector<TMindMapNode*> sorted;
    sorted.reserve(order.size());
    for (std::size_t i : order) sorted.push_back(m_list[i]);
    m_list.swap(sorted);
  } else {
    m_document->ForEachTopicPreOrder([&](TMindMapNode& t) {
      // Topics without a check box never appear in the three check-box modes. omCheckboxes keeps
      // every topic that has one, checked or not.
      if (t.CheckboxMode() == cbmNone) return;
      if (m_mode == TOutlinerMode::omUnchecked && t.Checked()) return;
      if (m_mode == TOutlinerMode::omChecked && !t.Checked()) return;
      m_list.push_back(&t);
    });
  }
  // In the list modes the created count equals the list size.
  m_createdRows = static_cast<int>(m_list.size());
}

void TOutlineModel::RefreshRows() {
  if (m_mode != TOutlinerMode::omHierarchy) {
    // A single signal covers the whole flat list, rows 0 to size-1.
    if (!m_list.empty()) emit dataChanged(index(0, 0), index(static_cast<int>(m_list.size()) - 1, 0));
    return;
  }
  // Every made row, level by level.
  std::vector<TRow*> parents{nullptr};
  while (!parents.empty()) {
    TRow* p = parents.back();
    parents.pop_back();
    const auto& rows = p ? p->children : m_roots;
    if (rows.empty()) continue;
    // Sends one dataChanged per sibling group, from its first row to its last.
    emit dataChanged(IndexOfRow(rows.front().get()), IndexOfRow(rows.back().get()));
    for (const auto& r : rows)
      if (r->childrenMade) parents.push_back(r.get());
  }
}

// The method is const but changes mutable members, because the const index() must be able to make
// rows.
std::vector<std::unique_ptr<TOutlineModel::TRow>>& TOutlineModel::ChildRows(TRow* parent) const {
  if (!parent) {
    // m_rootsMade stays false while there is no document, so the roots are made on the first call
    // after a document is set.
    if (!m_rootsMade && m_document) {
      m_rootsMade = true;
      const auto& themes = m_document->CentralThemes();
      m_roots.reserve(themes.size());
      for (std::size_t i = 0; i < themes.size(); ++i) {
        auto row = std::make_unique<TRow>();
        row->topic = themes[i];
        row->row = static_cast<int>(i);
        m_roots.push_back(std::move(row));
      }
      // Keeps the running total that the panel's expansion budget is measured against.
      m_createdRows += static_cast<int>(themes.size());
    }
    return m_roots;
  }
  // Children are made once only; later changes to the topic tree show up only after a Rebuild.
  if (!parent->childrenMade) {
    parent->childrenMade = true;
    const auto& children = parent->topic->Children();
    parent->children.reserve(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
      auto row = std::make_unique<TRow>();
      row->topic = children[i];
      row->parent = parent;
      row->row = static_cast<int>(i);
      parent->children.push_back(std::move(row));
    }
    m_createdRows += static_cast<int>(children.size());
  }
  return parent->children;
}

TOutlineModel::TRow* TOutlineModel::RowOf(const QModelIndex& index) const {
  // In the list modes internalPointer holds a topic, not a TRow, so it must not be cast. Null also
  // stands for the root level.
  if (!index.isValid() || m_mode != TOutlinerMode::omHierarchy) return nullptr;
  return static_cast<TRow*>(index.internalPointer());
}

QModelIndex TOutlineModel::IndexOfRow(const TRow* row) const {
  if (!row) return {};
  // createIndex takes a non-const pointer; the row is only read back, through RowOf and TopicAt.
  return createIndex(row->row, 0, const_cast<TRow*>(row));
}

TMindMapNode* TOutlineModel::TopicAt(const QModelIndex& index) const {
  // An index from another model carries a foreign pointer, so it is rejected before any cast.
  if (!index.isValid() || index.model() != this) return nullptr;
  if (m_mode == TOutlinerMode::omHierarchy) return static_cast<TRow*>(index.internalPointer())->topic;
  return static_cast<TMindMapNode*>(index.internalPointer());
}

// Never calls ChildRows, so it builds nothing. It returns invalid as soon as a level along the
// path was never made.
QModelIndex TOutlineModel::FindCreated(const TMindMapNode* topic) const {
  if (!topic || !m_document) return {};
  if (m_mode != TOutlinerMode::omHierarchy) {
    const auto it = std::find(m_list.begin(), m_list.end(), topic);
    if (it == m_list.end()) return {};
    return createIndex(static_cast<int>(it - m_list.begin()), 0, *it);
  }
  // The path of rows from the central theme down, as far as rows were made.
  std::vector<const TMindMapNode*> path;
  // Collects the path from the topic up to its central theme; the loop below walks it backwards,
  // from the top down.
  for (const TMindMapNode* t = topic; t; t = t->Parent()) path.push_back(t);
  if (!m_rootsMade) return {};
  const std::vector<std::unique_ptr<TRow>>* rows = &m_roots;
  TRow* found = nullptr;
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    if (found) {
      // The next level exists only if the children of the row just found were made.
      if (!found->childrenMade) return {};
      rows = &found->children;
    }
    // A topic that is the third child (IndexInParent 2) is looked for at rows[2] first. Only when
    // that slot holds another topic is the whole level searched. Central themes get -1 and are
    // always searched.
    const int i = (*it)->IsCentralTheme() ? -1 : (*it)->IndexInParent();
    found = nullptr;
    if (i >= 0 && i < static_cast<int>(rows->size()) && (*rows)[static_cast<std::size_t>(i)]->topic == *it) {
      found = (*rows)[static_cast<std::size_t>(i)].get();
    } else {
      for (const auto& r : *rows)
        if (r->topic == *it) {
          found = r.get();
          break;
        }
    }
    if (!found) return {};
  }
  return IndexOfRow(found);
}

// Walks the same way as FindCreated, but through ChildRows, so each missing level is made whole,
// including the siblings of every ancestor.
QModelIndex TOutlineModel::IndexOf(const TMindMapNode* topic) {
  if (!topic || !m_document) return {};
  if (m_mode != TOutlinerMode::omHierarchy) return FindCreated(topic);
  std::vector<const TMindMapNode*> path;
  for (const TMindMapNode* t = topic; t; t = t->Parent()) path.push_back(t);
  TRow* parent = nullptr;
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    auto& rows = ChildRows(parent);
    const int i = (*it)->IsCentralTheme() ? -1 : (*it)->IndexInParent();
    TRow* found = nullptr;
    if (i >= 0 && i < static_cast<int>(rows.size()) && rows[static_cast<std::size_t>(i)]->topic == *it) {
      found = rows[static_cast<std::size_t>(i)].get();
    } else {
      for (const auto& r : rows)
        if (r->topic == *it) {
          found = r.get();
          break;
        }
    }
    if (!found) return {};
    parent = found;
  }
  // After the walk, parent is the row of the topic itself.
  return IndexOfRow(parent);
}

QModelIndex TOutlineModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0 || !m_document) return {};
  if (m_mode != TOutlinerMode::omHierarchy) {
    // Rows in a flat list have no children.
    if (parent.isValid() || row >= static_cast<int>(m_list.size())) return {};
    return createIndex(row, 0, m_list[static_cast<std::size_t>(row)]);
  }
  // An invalid parent gives a null RowOf, which selects the root rows.
  const auto& rows = ChildRows(RowOf(parent));
  if (row >= static_cast<int>(rows.size())) return {};
  return IndexOfRow(rows[static_cast<std::size_t>(row)].get());
}

QModelIndex TOutlineModel::parent(const QModelIndex& child) const {
  const TRow* row = RowOf(child);
  // A root row's parent pointer is null, which gives the invalid index that stands for Qt's root.
  return row ? IndexOfRow(row->parent) : QModelIndex();
}

int TOutlineModel::rowCount(const QModelIndex& parent) const {
  if (!m_document) return 0;
  // In the list modes every row is a top-level row.
  if (m_mode != TOutlinerMode::omHierarchy) return parent.isValid() ? 0 : static_cast<int>(m_list.size());
  // Counted from the topics: asking for the count makes no rows.
  if (const TRow* row = RowOf(parent)) return row->topic->ChildCount();
  if (parent.isValid()) return 0;
  return static_cast<int>(m_document->CentralThemes().size());
}

int TOutlineModel::columnCount(const QModelIndex&) const {
  return 1;
}

// Goes through rowCount, so the expand arrows appear without any child rows being made.
bool TOutlineModel::hasChildren(const QModelIndex& parent) const {
  return rowCount(parent) > 0;
}

Qt::ItemFlags TOutlineModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Read-only: selectable, never editable or checkable by the user.
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Tells the views that list rows never have children, so they need not ask.
  if (m_mode != TOutlinerMode::omHierarchy) f |= Qt::ItemNeverHasChildren;
  return f;
}

QVariant TOutlineModel::data(const QModelIndex& index, int role) const {
  const TMindMapNode* topic = TopicAt(index);
  if (!topic) return {};
  switch (role) {
    case Qt::DisplayRole:
      return OneLineText(ToQString(topic->PlainText()));
    case TopicRole:
      // The pointer is passed as an integer and is only valid until the next reset.
      return QVariant::fromValue(reinterpret_cast<quintptr>(topic));
    case StaticTextRole: {
      QString s;
      // A dated topic numbered "1.2" gives "[date] (1.2)". Either part may be missing; the number
      // appears only while auto numbering is on and the layout produced one.
      if (topic->HasDate()) s = QStringLiteral("[%1]").arg(DateText(*topic));
      if (m_document->AutoNumbering != anDisabled && !topic->LayoutState().NumberText.empty()) {
        if (!s.isEmpty()) s += QLatin1Char(' ');
        s += QStringLiteral("(%1)").arg(ToQString(topic->LayoutState().NumberText));
      }
      return s;
    }
    case Qt::CheckStateRole:
      if (topic->CheckboxMode() == cbmNone) return {};
      // Progress maps onto three states: 0 or less is unchecked, 100 or more is checked, and
      // anything between is partial, so 40 gives PartiallyChecked.
      if (topic->Progress() <= 0) return Qt::Unchecked;
      if (topic->Progress() >= 100) return Qt::Checked;
      return Qt::PartiallyChecked;
    case HasNoteRole:
      return topic->HasNote() && !HasBlankNote(*topic);
    case Qt::DecorationRole:
      // Blank notes get no image, matching HasNoteRole.
      if (topic->HasNote() && !HasBlankNote(*topic)) return NoteImage();
      return {};
    case Qt::ToolTipRole:
      // Unlike the image, the tooltip only needs a note to exist; it shows the note's plain text
      // as read in the note's format.
      if (!topic->HasNote()) return {};
      return ToQString(NotePlainText(topic->Note(), topic->NoteFormat()));
    case Qt::AccessibleTextRole: {
      // What a screen reader says for the row: the text, the grey text, the check box and the note.
      QString s = data(index, Qt::DisplayRole).toString();
      const QString extra = data(index, StaticTextRole).toString();
      if (!extra.isEmpty()) s += QLatin1Char(' ') + extra;
      if (topic->CheckboxMode() != cbmNone) {
        if (topic->Progress() <= 0)
          s += QStringLiteral(", ") + ToQString(Translate("search_filter_unchecked_states", "Unchecked"));
        else if (topic->Progress() >= 100)
          s += QStringLiteral(", ") + ToQString(Translate("search_filter_checked_states", "Checked"));
        else
          s += QStringLiteral(", %1%").arg(topic->Progress());
      }
      if (data(index, HasNoteRole).toBool()) s += QStringLiteral(", ") + ToQString(Translate("note_title", "Note"));
      return s;
    }
    default:
      return {};
  }
}

}  // namespace mv
