#pragma once
// The search bar's list of matches (app/search_bar.h): a model over the bound search's matches, a
// list view that says so when it is empty, and the bar's small pictures.
#include <QAbstractListModel>
#include <QIcon>
#include <QListView>
#include <QString>

namespace mv {

class TMapSearch;

// The bar's small pictures, drawn rather than shipped: 18 x 18 at 96 dots per inch.
enum class TSearchBarPicture { Topic, Note, Options, Unchecked, Checked };
QIcon SearchBarPicture(TSearchBarPicture kind);

// The match list over the bound search's matches: nothing is copied, rows are made as shown.
class TMatchListModel final : public QAbstractListModel {
 public:
  TMatchListModel(TMapSearch* search, QObject* parent);
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_rows; }
  QVariant data(const QModelIndex& index, int role) const override;
  // The matches were found again.
  void Reload();
  // The search of another document (the view shows a new document object); null while the bar
  // is bound to none (no rows).
  void SetSearch(TMapSearch* search);

 private:
  TMapSearch* m_search;  // the open document's, owned with it
  int m_rows = 0;
  QIcon m_topicIcon;
  QIcon m_noteIcon;
};

// A list that says so when it is empty.
class TMatchListView final : public QListView {
 public:
  using QListView::QListView;
  QString emptyText;

 protected:
  void paintEvent(QPaintEvent* e) override;
};

}  // namespace mv
