#pragma once
// The note page of the inspector: the note of the map's selected topic, read-only, with its rich
// formatting (bold, italic, underline, strike-out, raised and lowered text) and its web and e-mail
// addresses as links that open through the viewer's shell. The view options (font size, word
// wrap, alignment) are the panel's form state in the settings.
#include <QString>
#include <QWidget>
#include <map>

class QAction;
class QActionGroup;
class QMenu;
class QTextBrowser;
class QToolButton;

namespace mv {

class ISettingsStore;
class TMapWidget;
class TNoteBrowser;

class TNotePanel final : public QWidget {
  Q_OBJECT

 public:
  // Where the form state lives: "fontsize", "wordwrap", "alignment".
  static constexpr const char* kFormStateKey = "FormStore/TNotePanel";
  // The font sizes of the menu after "Default Font" (0).
  static constexpr int kFontSizes[] = {7, 8, 9, 10, 11, 12, 13, 14, 16, 18, 20, 22, 24};
  // Paragraph alignments as stored.
  enum TNoteAlignment { naLeft = 0, naRight = 1, naCenter = 2 };

  // The map widget and the settings must outlive the panel.
  TNotePanel(TMapWidget& map, ISettingsStore& settings, QWidget* parent = nullptr);
  ~TNotePanel() override;
  TNotePanel(const TNotePanel&) = delete;
  TNotePanel& operator=(const TNotePanel&) = delete;

  // Shows the note of the map's selected topic, or nothing when no topic is selected.
  void LoadNote();

  // 0: the size the note view was made with; else points. Saves the form state.
  int FontSize() const { return m_fontSize; }
  void SetFontSize(int points);
  double DesignFontSize() const { return m_designFontSize; }
  bool WordWrap() const;
  void SetWordWrap(bool on);
  TNoteAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TNoteAlignment alignment);
  void SaveState();

  QTextBrowser& Memo() const;
  QToolButton& OptionsButton() const { return *m_optionsButton; }
  // The menu item of a font size (0: "Default Font"), of an alignment, and "Word Wrap".
  QAction* FontSizeAction(int points) const;
  QAction* AlignmentAction(TNoteAlignment alignment) const;
  QAction* WordWrapAction() const { return m_wordWrapAction; }

 private:
  void BuildOptionsMenu();
  void RestoreState();
  void ApplyFontSize();
  void ApplyAlignment();
  // Turns the web and e-mail addresses of the shown text into links.
  void MarkAddresses();
  void OpenAddress(const QString& address);

  TMapWidget& m_map;
  ISettingsStore& m_settings;
  TNoteBrowser* m_memo = nullptr;
  QToolButton* m_optionsButton = nullptr;
  QMenu* m_optionsMenu = nullptr;
  QActionGroup* m_fontSizeGroup = nullptr;
  QActionGroup* m_alignmentGroup = nullptr;
  std::map<int, QAction*> m_fontSizeActions;
  std::map<int, QAction*> m_alignmentActions;
  QAction* m_wordWrapAction = nullptr;
  double m_designFontSize = 9;
  int m_fontSize = 0;
  TNoteAlignment m_alignment = naLeft;
  bool m_mapGone = false;
};

}  // namespace mv
