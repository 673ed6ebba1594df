#pragma once
// The program's only top-level window: the map view, the inspector on the right (a splitter whose
// panel can close, with the Outline and Note pages), the menu bar and the toolbar with the zoom
// button, every command as an action, opening documents (open dialog, command line, drops),
// presentation mode, notifications, and the window's settings.
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

#include "app/form_state_store.h"
#include "viewer/viewer_shell.h"

class QActionGroup;
class QLabel;
class QProgressBar;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolButton;

namespace mv {

class ISettingsStore;
class TDocumentLoader;
class TMapWidget;
class TLoadedDocument;
class TNotePanel;
class TNotificationForm;
class TOutlinePanel;
class TSearchBar;
struct TOpeningJob;

class TViewerMainForm : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr int kDesignWidth = 916;
  static constexpr int kDesignHeight = 621;
  static constexpr int kMinimumWidth = 401;
  static constexpr int kInspectorDesignWidth = 195;
  static constexpr int kInspectorShownWidth = 220;

  // settings: the program's settings (read now, written when the window closes); it must outlive
  // the window.
  explicit TViewerMainForm(ISettingsStore& settings, QWidget* parent = nullptr);
  ~TViewerMainForm() override;

  TMapWidget& Viewer() const { return *m_viewer; }
  // An action by its name ("OpenAction", "HideInspectorAction", ...); null for unknown names.
  QAction* Action(const QString& name) const;

  // Opens a file as the open dialog, a drop and the command line do; a file already open (or being
  // opened) is not read again. The file is read and laid out on the loader's worker thread while
  // the window stays responsive, shows the progress and keeps the current map; opening another file
  // or closing the window cancels it (it stops within a few hundred topics, and the window waits for
  // nothing). Errors go to the error message box (and close the map).
  void OpenFile(const QString& path);
  // A file is being read on the worker thread.
  bool Opening() const { return m_opening != nullptr; }
  // The command-line rule: only the first argument, only an existing ".mvnx" file. The desktop's
  // "Open With" passes "--open FILE", which opens any kind the viewer reads, as a drop does.
  void OpenCommandLine(const QStringList& arguments);
  // The drop rule: the first ".mvnx", else the first file of a kind the viewer reads.
  void OpenDroppedFiles(const QStringList& paths);
  void CloseDocument();
  // The path of the open file; empty without one.
  QString OpenPath() const;
  // What the status bar says while a file is opened (empty otherwise).
  QString OpeningText() const;

  bool InspectorOpen() const;
  void SetInspectorOpen(bool open);
  int InspectorWidth() const;
  QTabWidget* InspectorPages() const { return m_inspectorPages; }
  QWidget* OutlinerTab() const { return m_outlinerTab; }
  QWidget* NoteTab() const { return m_noteTab; }
  TOutlinePanel& Outline() const { return *m_outline; }
  TNotePanel& Note() const { return *m_note; }
  // The search bar over the map, made on first use.
  TSearchBar& SearchBar();
  // Makes the page active and opens the inspector (at least 220 pixels wide).
  void ShowInspectorPage(QWidget* page);

  bool FullScreen() const { return m_fullScreen; }
  // Switches presentation mode; the window change itself follows from the event loop.
  void SetFullScreen(bool on);

  void ShowNotification(const QString& title, const QString& message, TNotificationKind kind,
                        int durationMs = 0);
  TNotificationForm* Notification() const { return m_notification; }

  // Collects the window's state and writes it with the form states, fonts and markdown options.
  void SaveSettings();

  // The window's custom state entries as stored below "FormStore/TViewerMainForm".
  void GetCustomFormStateAsDictionary(TDictionary& values) const;
  void SetCustomFormStateAsDictionary(const TDictionary& values);

 signals:
  // The open document changed (opened, closed or replaced). The panels and the search bar follow
  // the map widget's own signals; this one is for the window's observers.
  void documentChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  void CreateActions();
  void CreateMenus();
  void CreateToolbar();
  void CreateInspector();
  void LoadSettings();
  void RestoreWindowBounds();
  void UpdateActions();
  void UpdateTitle();
  void UpdateZoomCaption();
  void ApplyFullScreen(bool on);
  void ShowOpenDialog();
  void ShowAbout();
  void ShowError(const QString& message);
  void CancelOpening();
  void FinishOpening(const std::shared_ptr<struct TOpeningJob>& job, TLoadedDocument&& loaded);
  void DocumentStateChanged();
  void OpenWebPage(const QString& address);
  void InspectorChanged();
  int MinimumInspectorWidth() const;
  QAction* MakeAction(const char* name, const char* key, const char* defaultText, bool ellipsis = false,
                      int image = -1);

  ISettingsStore& m_settings;
  TMapWidget* m_viewer = nullptr;
  QSplitter* m_mainPanel = nullptr;
  QTabWidget* m_inspectorPages = nullptr;
  QWidget* m_outlinerTab = nullptr;
  QWidget* m_noteTab = nullptr;
  TOutlinePanel* m_outline = nullptr;
  TNotePanel* m_note = nullptr;
  TSearchBar* m_searchBar = nullptr;
  QToolBar* m_toolbar = nullptr;
  QToolButton* m_zoomButton = nullptr;
  QMenu* m_zoomMenu = nullptr;
  QMenu* m_editMenu = nullptr;
  QMenu* m_viewMenu = nullptr;
  QMenu* m_zoomMainMenu = nullptr;
  QMenu* m_collapseExpandPopup = nullptr;
  QMenu* m_hideShowPopup = nullptr;
  QMenu* m_autoFocusPopup = nullptr;
  QMenu* m_diagramPopup = nullptr;
  QActionGroup* m_autoFocusGroup = nullptr;
  TNotificationForm* m_notification = nullptr;
  // The opening in progress, read by the loader's worker thread (shared by the whole program);
  // cancelled ones end there on their own.
  std::shared_ptr<TOpeningJob> m_opening;
  TDocumentLoader* m_loader = nullptr;
  QLabel* m_openingLabel = nullptr;
  QProgressBar* m_openingProgress = nullptr;
  bool m_fullScreen = false;
  bool m_inspectorWasOpen = false;
  bool m_wasMaximized = false;
  bool m_toolbarVisible = true;
  // The inspector's width while it is open; kept while it is closed.
  int m_inspectorWidth = kInspectorDesignWidth;
};

}  // namespace mv
