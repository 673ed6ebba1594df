#pragma once
// The rows of the outline panel over a document, in one of five modes. In the hierarchy mode the
// rows are made on demand: a row's children exist only after the view first asked for one of them
// (which it does only for expanded rows), so a huge map opens its outline without a row per topic.
// The list modes hold one flat list of topics. The model refers to topics it does not own; the
// panel resets it (Rebuild or Clear) whenever the document's topics may have gone.
#include <QAbstractItemModel>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace mv {

class TMindMap;
class TMindMapNode;

enum class TOutlinerMode : std::uint8_t {
  omHierarchy = 0,
  omCheckboxes = 1,
  omUnchecked = 2,
  omChecked = 3,
  omDate = 4,
};

// "omHierarchy" ... "omDate"; the stored names of the modes.
QString OutlinerModeName(TOutlinerMode mode);
// The mode of a stored name (exact spelling, any case); false for an unknown name.
bool OutlinerModeFromName(const QString& name, TOutlinerMode& mode);

// A topic text on one line: surrounding white space removed, every line break (CR, LF, CR LF,
// U+2028) a single space.
QString OneLineText(const QString& text);

class TOutlineModel final : public QAbstractItemModel {
  Q_OBJECT

 public:
  enum Roles {
    TopicRole = Qt::UserRole + 1,  // the topic as a pointer (quintptr)
    StaticTextRole,                // the grey text after the row text: "[date]" and "(number)"
    HasNoteRole,                   // the topic has a non-blank note
  };

  explicit TOutlineModel(QObject* parent = nullptr);
  ~TOutlineModel() override;

  TOutlinerMode Mode() const { return m_mode; }
  // Empties the model and fills it anew for the document in a mode (null: no document).
  void Rebuild(TMindMap* document, TOutlinerMode mode);
  void Clear();
  TMindMap* Document() const { return m_document; }

  // The topic of a row (null for an invalid index).
  TMindMapNode* TopicAt(const QModelIndex& index) const;
  // The row of a topic among the rows made so far, without making any.
  QModelIndex FindCreated(const TMindMapNode* topic) const;
  // The row of a topic; in the hierarchy mode the rows of its ancestors and their siblings are
  // made as needed. Invalid when the topic has no row in this mode.
  QModelIndex IndexOf(const TMindMapNode* topic);
  // Rows made so far (root rows and child rows; the list modes count their list).
  int CreatedRowCount() const { return m_createdRows; }

  // Tells the views that the texts, marks and images of every made row may have changed.
  void RefreshRows();

  // --- QAbstractItemModel
  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  struct TRow {
    TMindMapNode* topic = nullptr;
    TRow* parent = nullptr;
    int row = 0;
    bool childrenMade = false;
    std::vector<std::unique_ptr<TRow>> children;
  };

  // The children of a row (the root rows for null), made on first use.
  std::vector<std::unique_ptr<TRow>>& ChildRows(TRow* parent) const;
  TRow* RowOf(const QModelIndex& index) const;
  QModelIndex IndexOfRow(const TRow* row) const;
  void FillList();

  TMindMap* m_document = nullptr;
  TOutlinerMode m_mode = TOutlinerMode::omHierarchy;
  // Hierarchy mode: the root rows and below them the rows made so far.
  mutable std::vector<std::unique_ptr<TRow>> m_roots;
  mutable bool m_rootsMade = false;
  mutable int m_createdRows = 0;
  // List modes: the rows in order.
  std::vector<TMindMapNode*> m_list;
};

}  // namespace mv
