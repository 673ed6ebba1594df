/*
 * Shows the bound search's matches in the search bar's list and draws the bar's small pictures.
 * The model copies no matches: it stores only a row count, taken inside a model reset by Reload,
 * and each call to data reads the search's current matches by row. If the matches change without a
 * Reload, rows past their end show an out-of-sync text instead of reading outside the vector. The
 * view paints its base list first and then, with no model or zero rows, centres emptyText in the
 * viewport.
 */
#include "app/search_match_list.h"

#include <QPainter>
#include <QPainterPath>
#include <vector>

#include "app/search_bar.h"
#include "model/mind_map_node.h"
#include "search/map_search.h"
#include "text/core/text_formats.h"
#include "text/localization/translation_manager.h"

namespace mv {

namespace {

// Makes a multi-line topic or note fit one list row by turning each CR and each LF into a space,
// so "a\r\nb" becomes "a  b" with two spaces.
QString OneLine(const std::string& text) {
  QString s = QString::fromStdString(text);
  s.replace(QChar('\r'), QChar(' '));
  s.replace(QChar('\n'), QChar(' '));
  return s;
}

}  // namespace

// Each picture is drawn twice into one icon, as 18 px at ratio 1 and 36 px at ratio 2, so Qt can
// pick the sharper pixmap on dense screens; the device pixel ratio keeps all drawing coordinates
// in the 18-unit logical space.
QIcon SearchBarPicture(TSearchBarPicture kind) {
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
      case TSearchBarPicture::Topic:
        p.setBrush(QColor(170, 205, 240));
        p.drawRoundedRect(QRectF(1.5, 5.5, 15, 8), 3, 3);
        break;
      case TSearchBarPicture::Note:
        p.setBrush(QColor(255, 244, 190));
        p.drawRect(QRectF(3.5, 1.5, 11, 15));
        for (const double y : {5.5, 8.5, 11.5}) p.drawLine(QPointF(5.5, y), QPointF(12.5, y));
        break;
      case TSearchBarPicture::Options:
        for (const double y : {4.5, 9.0, 13.5}) p.drawLine(QPointF(3, y), QPointF(15, y));
        break;
      case TSearchBarPicture::Unchecked:
      case TSearchBarPicture::Checked:
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(2.5, 2.5, 13, 13), 2, 2);
        if (kind == TSearchBarPicture::Checked) {
          p.setPen(QPen(QColor(30, 130, 60), 2));
          p.drawPolyline(QPolygonF({QPointF(5, 9), QPointF(8, 12.5), QPointF(13.5, 5.5)}));
        }
        break;
    }
    // The painter is ended before the pixmap is copied into the icon, so the icon gets the
    // finished drawing.
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

// The two row icons are drawn once per model and reused by every data call.
TMatchListModel::TMatchListModel(TMapSearch* search, QObject* parent) : QAbstractListModel(parent), m_search(search) {
  m_topicIcon = SearchBarPicture(TSearchBarPicture::Topic);
  m_noteIcon = SearchBarPicture(TSearchBarPicture::Note);
}

QVariant TMatchListModel::data(const QModelIndex& index, int role) const {
  // A static empty vector lets a null search share the bounds check below, so every row is then
  // out of range.
  static const std::vector<TSearchMatch> none;
  const auto& matches = m_search ? m_search->Matches() : none;
  const int row = index.row();
  // Rows come from m_rows, taken at the last Reload, and may outnumber the current matches.
  if (row < 0 || row >= static_cast<int>(matches.size())) {
    if (role == Qt::DisplayRole)
      return QString::fromStdString(Translate("search_matches_out_of_sync", "Matches out of sync"));
    if (role == TSearchBar::kRowImageRole) return static_cast<int>(TSearchBar::TRowImage::None);
    return {};
  }
  const TSearchMatch& m = matches[static_cast<std::size_t>(row)];
  const bool topic = m.element->ElementKind() == TElementKind::Topic;
  // A topic that matched inside its note shows the note picture, as do non-topic elements.
  const auto image = (topic && !m.inNote) ? TSearchBar::TRowImage::Topic : TSearchBar::TRowImage::Note;
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      // Topics give their plain text; every other element is read as TMindMapText and rendered
      // through DisplayText with its own format.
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

// Only the count is stored; the reset makes attached views drop cached rows and ask data again.
void TMatchListModel::Reload() {
  beginResetModel();
  m_rows = m_search ? static_cast<int>(m_search->Matches().size()) : 0;
  endResetModel();
}

void TMatchListModel::SetSearch(TMapSearch* search) {
  m_search = search;
  Reload();
}

// The base list paints first so the placeholder text lands on top of an empty viewport.
void TMatchListView::paintEvent(QPaintEvent* e) {
  QListView::paintEvent(e);
  if (model() && model()->rowCount() > 0) return;
  QPainter p(viewport());
  p.setPen(palette().color(QPalette::PlaceholderText));
  p.drawText(viewport()->rect(), Qt::AlignCenter, emptyText);
}

}  // namespace mv
