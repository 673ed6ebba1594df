#pragma once
// The outline page of the inspector: the map's topics as a tree (or as one of four lists) that
// follows the map's selection and selects in the map the topic the user picks. Read-only: no
// editing, no check box changes, no dragging. Rows are made on demand (TOutlineModel); a row's
// expansion in the outline is the topic's outline-collapsed flag, independent of the map, and is
// remembered per document file in the settings.
#include <QString>
#include <QWidget>
#include <memory>

#include "app/outline_model.h"

class QAction;
class QActionGroup;
class QToolBar;
class QTreeView;

namespace mv {

class ISettingsStore;
class TMapWidget;
class TMindMap;
class TOutlineTree;

class TOutlinePanel final : public QWidget {
  Q_OBJECT

 public:
  // Where the panel keeps its form state ("OutlinerMode") and the outline state of documents
  // ("<kOutlineStateKey>/<id of the file>": "File", "Collapsed").
  static constexpr const char* kFormStateKey = "FormStore/TOutlinerPanel";
  static constexpr const char* kOutlineStateKey = "OutlineState";
  // A map opens with at most about this many rows made; the expanded rows beyond it start
  // collapsed (without changing their topics' flags) and open on demand.
  static constexpr int kExpandBudget = 2000;

  // The map widget and the settings must outlive the panel.
  TOutlinePanel(TMapWidget& map, ISettingsStore& settings, QWidget* parent = nullptr);
  ~TOutlinePanel() override;
  TOutlinePanel(const TOutlinePanel&) = delete;
  TOutlinePanel& operator=(const TOutlinePanel&) = delete;

  TOutlinerMode Mode() const { return m_mode; }
  // As the mode buttons do: stores the mode, checks its button and rebuilds.
  void SetMode(TOutlinerMode mode);
  // The inspector does not show the panel: the tree is emptied and not rebuilt until shown.
  void SetHidden(bool hidden);
  bool Hidden() const { return m_hidden; }
  // Writes the form state ("OutlinerMode"); also written whenever the mode changes.
  void SaveState();

  QTreeView& Tree() const;
  TOutlineModel& Model() const { return *m_model; }
  QAction* ModeAction(TOutlinerMode mode) const { return m_modeActions[static_cast<int>(mode)]; }
  // The text the tree shows when it has no rows.
  QString EmptyText() const;
  bool ShowsEmptyText() const;

 private:
  class TListener;

  TMindMap& Document() const;
  void Rebuild();
  // Expands, below a row (or from the root rows), every row whose topic is not outline-collapsed,
  // breadth first, until the model made about `budget` more rows.
  void ExpandBelow(const QModelIndex& start, int budget);
  // Selects the row of the map's selected topic (or none).
  void FollowSelection();
  void RowPicked(const QModelIndex& index);
  void RowExpanded(const QModelIndex& index, bool expanded);
  // The settings key of the open document's outline state; empty without a file.
  QString DocumentStateKey() const;
  void LoadDocumentState();
  void SaveDocumentState();
  void DocumentOpened();
  // The one step of a document replacement: the rows and the hierarchy listener let go of the
  // current document before it goes, then the listener goes to the next one.
  void DocumentReplacing();
  void DocumentReplaced();
  void DocumentCleared();

  TMapWidget& m_map;
  ISettingsStore& m_settings;
  std::unique_ptr<TListener> m_listener;
  TOutlineModel* m_model = nullptr;
  TOutlineTree* m_tree = nullptr;
  QToolBar* m_toolbar = nullptr;
  QActionGroup* m_modeGroup = nullptr;
  QAction* m_modeActions[5] = {};
  TOutlinerMode m_mode = TOutlinerMode::omHierarchy;
  bool m_hidden = false;
  bool m_mapGone = false;
  TMindMap* m_listening = nullptr;  // the document the hierarchy listener is added to
  int m_updating = 0;
};

}  // namespace mv
