#pragma once
// The search bar: a small panel over the top-left corner of the map view. The user types a text
// and, in advanced mode, adds check-box, icon and date filters; the document marks the matching
// topics and free texts (search/map_search.h) and the bar lists them. Picking a match reveals,
// selects and scrolls to it; accepting one (Enter, a double click, or the bar losing the focus)
// can restore the collapsed and hidden state the map had when the bar was shown, and hide the bar.
// What that does to the document is the viewer's (viewer/search_reveal.h); the bar is its Qt face.
#include <QDate>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <memory>
#include <string>

#include "viewer/search_reveal.h"

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QListView;
class QMenu;
class QToolButton;

namespace mv {

class TMapSearch;
class TMapWidget;
class TMindMap;
class TMatchListModel;

class TSearchBar : public QWidget {
  Q_OBJECT

 public:
  // Which picture a row of the match list shows.
  enum class TRowImage { None, Topic, Note };
  // The item role under which the list model answers a row's TRowImage (as int).
  static constexpr int kRowImageRole = Qt::UserRole + 1;
  // The longest history of search texts.
  static constexpr int kHistoryLimit = 30;
  // Rows the list shows at most before it scrolls.
  static constexpr int kMaxVisibleRows = 6;

  // The map view the bar searches: the bar uses the search of the view's open document and lets go
  // of it when the document is replaced or the view goes. The bar starts hidden.
  TSearchBar(TMapWidget& map, QWidget* parent);
  ~TSearchBar() override;
  TSearchBar(const TSearchBar&) = delete;
  TSearchBar& operator=(const TSearchBar&) = delete;

  // --- options (each change is reported by formStateChanged)
  bool AutoHide() const { return m_autoHide; }
  void SetAutoHide(bool value);
  bool AdvancedSearch() const { return m_advanced; }
  void SetAdvancedSearch(bool value);
  bool ScrollCenter() const { return m_scrollCenter; }
  void SetScrollCenter(bool value);
  bool RestoreState() const { return m_restoreState; }
  void SetRestoreState(bool value);
  // The width passes through the bar's limits (81 to 501 pixels at 96 dots per inch).
  void SetFormWidth(int width);
  int MinFormWidth() const;
  int MaxFormWidth() const;

  // The form state: "AutoHide", "AdvancedSearch", "ScrollCenter", "RestoreState" (bools) and
  // "FormWidth" (int). Applying takes the keys present.
  QVariantMap FormState() const;
  void ApplyFormState(const QVariantMap& state);

  // --- for the owner and tests
  QComboBox* SearchEdit() const { return m_edit; }
  QListView* MatchList() const { return m_list; }
  QToolButton* OptionsButton() const { return m_optionsButton; }
  QToolButton* UncheckedFilter() const { return m_uncheckedButton; }
  QToolButton* CheckedFilter() const { return m_checkedButton; }
  QComboBox* IconCombo() const { return m_iconCombo; }
  QComboBox* DateCombo() const { return m_dateCombo; }
  QDateEdit* DatePicker() const { return m_datePicker; }
  QMenu* OptionsMenu() const { return m_optionsMenu; }
  QStringList History() const;
  int MatchCount() const;
  TRowImage RowImage(int row) const;
  // Whether a state was captured when the bar was shown and may still be restored.
  bool HasCapturedState() const { return m_foldState.Captured(); }

 public slots:
  // The main window's search command: places the bar over the view's top-left corner, shows it
  // and starts a search (criteria applied, map state captured); when it is already shown, only
  // the focus goes to the search text.
  void StartSearch();
  // Accepts the picked match (as Enter does; focusMap: the map view gets the focus).
  void Accept(bool focusMap = true);
  // Ends the search and hides the bar.
  void HideBar();

 signals:
  // An option or the width changed: the owner stores the form state.
  void formStateChanged();
  // The bar was hidden (the search in the document ended).
  void hidden();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void BuildControls();
  void Retranslate();
  void ApplyCriteria();
  void MatchesChanged();
  void UpdateHeight();
  void UpdateAdvancedControls();
  void Place();
  void FillIconCombo();
  void StoreHistory();
  void SelectRow(int row);
  void PickMatch(int row);
  void CaptureState();
  // The open document's map (the bar is bound to its search).
  TMindMap& Map() const;
  // Lets go of the document's search and of everything captured in it.
  void Unbind();
  // Binds to the next document's search; an active search goes on there.
  void DocumentReplaced();
  bool EditKey(QKeyEvent* key);
  bool ListKey(QKeyEvent* key);
  bool ResizerEvent(QEvent* event);
  void CancelResize();
  void FocusChanged(QWidget* old, QWidget* now);
  int Scaled(int pixels) const;

  TMapWidget& m_map;
  TMapSearch* m_search = nullptr;  // the open document's search; null between two documents
  int m_listenerId = 0;
  bool m_active = false;  // shown and searching

  bool m_autoHide = true;
  bool m_advanced = true;
  bool m_scrollCenter = true;
  bool m_restoreState = true;

  // The state captured when the bar was shown, for the document that was open then.
  TFoldState m_foldState;
  int m_capturedGeneration = -1;
  QString m_capturedPath;
  // Counts documents shown in the view (opened, failed or closed), so that a state captured in
  // one is never applied to another.
  int m_documentGeneration = 0;

  // The icon filter of the last accepted search: 0 none, 1 any icon, 2 the named icon.
  int m_rememberedIconKind = 0;
  QString m_rememberedIcon;

  bool m_resizing = false;
  int m_widthBeforeResize = 0;
  int m_resizeStartX = 0;

  QToolButton* m_optionsButton = nullptr;
  QMenu* m_optionsMenu = nullptr;
  QAction* m_advancedAction = nullptr;
  QAction* m_scrollCenterAction = nullptr;
  QAction* m_restoreStateAction = nullptr;
  QAction* m_autoHideAction = nullptr;
  QComboBox* m_edit = nullptr;
  QToolButton* m_uncheckedButton = nullptr;
  QToolButton* m_checkedButton = nullptr;
  QLabel* m_iconLabel = nullptr;
  QComboBox* m_iconCombo = nullptr;
  QComboBox* m_dateCombo = nullptr;
  QDateEdit* m_datePicker = nullptr;
  QWidget* m_iconRow = nullptr;
  QWidget* m_dateRow = nullptr;
  QWidget* m_checkRow = nullptr;
  QListView* m_list = nullptr;
  QWidget* m_resizer = nullptr;
  TMatchListModel* m_model = nullptr;
};

}  // namespace mv
