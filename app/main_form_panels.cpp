// The main window's panels: the inspector (a splitter whose right panel, with the Outline and
// Note pages, can close) and the search bar over the map with its stored form state.
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/app_images.h"
#include "app/form_state_store.h"
#include "app/main_form_rules.h"
#include "app/map_widget.h"
#include "app/note_panel.h"
#include "app/outline_panel.h"
#include "app/search_bar.h"
#include "app/viewer_main_form.h"
#include "base/settings_store.h"
#include "text/localization/translation_manager.h"

namespace mv {

namespace {

// Passes key and defaultText to Translate and converts the UTF-8 result to a QString; used for the
// tab captions.
QString Tr(const char* key, const char* defaultText) {
  return QString::fromStdString(Translate(key, defaultText));
}

}  // namespace

// Builds the central splitter with the map viewer at index 0 and the inspector tabs at index 1;
// every later inspector method reads sizes()[1] and handle(1), so that order must stay. It needs
// m_viewer and m_settings to exist already, because both panels are built on them.
void TViewerMainForm::CreateInspector() {
  m_mainPanel = new QSplitter(Qt::Horizontal, this);
  m_mainPanel->setObjectName(QStringLiteral("MainPanel"));
  m_mainPanel->setChildrenCollapsible(false);
  m_mainPanel->addWidget(m_viewer);
  m_inspectorPages = new QTabWidget(m_mainPanel);
  m_inspectorPages->setObjectName(QStringLiteral("InspectorPages"));
  m_inspectorPages->setAccessibleName(QStringLiteral("Inspector Panel"));
  // The minimum width follows the screen's DPI, so it is the same physical size on every screen.
  m_inspectorPages->setMinimumWidth(MinimumInspectorWidth());
  m_outlinerTab = new QWidget(m_inspectorPages);
  m_outlinerTab->setObjectName(QStringLiteral("OutlinerTab"));
  m_outline = new TOutlinePanel(*m_viewer, m_settings, m_outlinerTab);
  m_noteTab = new QWidget(m_inspectorPages);
  m_noteTab->setObjectName(QStringLiteral("NoteTab"));
  m_note = new TNotePanel(*m_viewer, m_settings, m_noteTab);
  // Each tab page holds its panel in a margin-free layout and uses it as its focus proxy, so focus
  // given to the page goes to the panel.
  for (auto [tab, panel] : {std::pair<QWidget*, QWidget*>{m_outlinerTab, m_outline}, {m_noteTab, m_note}}) {
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    tab->setFocusProxy(panel);
  }
  m_inspectorPages->addTab(m_outlinerTab, TMVImagesDM::Instance().ToolIcon(tiOutline), Tr("outliner_title", "Outline"));
  m_inspectorPages->addTab(m_noteTab, TMVImagesDM::Instance().ToolIcon(tiNote), Tr("note_title", "Note"));
  m_mainPanel->addWidget(m_inspectorPages);
  // The map takes all extra width when the window resizes; the inspector keeps its own width.
  m_mainPanel->setStretchFactor(0, 1);
  m_mainPanel->setStretchFactor(1, 0);
  // The inspector closes when it is dragged below its minimum width.
  m_mainPanel->setCollapsible(1, true);
  m_mainPanel->handle(1)->setToolTip(
      HintToRichText(QString::fromStdString(MakeHint(Translate("action_toggle_inspector", "Toggle Inspector"), {}))));
  m_mainPanel->handle(1)->setAccessibleName(QStringLiteral("Inspector Panel"));
  // The starting split uses the design widths; later openings use the remembered m_inspectorWidth
  // instead.
  m_mainPanel->setSizes({kDesignWidth - kInspectorDesignWidth, kInspectorDesignWidth});
  setCentralWidget(m_mainPanel);
  // Both a handle drag and a tab switch go through InspectorChanged, which keeps the remembered
  // width and the outline's hidden state current.
  connect(m_mainPanel, &QSplitter::splitterMoved, this, [this] { InspectorChanged(); });
  connect(m_inspectorPages, &QTabWidget::currentChanged, this, [this] { InspectorChanged(); });
}

int TViewerMainForm::MinimumInspectorWidth() const {
  // 60 pixels at 96 DPI, scaled: at 144 DPI, 60 * 144 / 96 = 90. Without a screen, 96 DPI is
  // assumed and the result is 60.
  const double ppi = screen() ? screen()->logicalDotsPerInch() : 96.0;
  return static_cast<int>(std::lround(60 * ppi / 96));
}

TSearchBar& TViewerMainForm::SearchBar() {
  // Created on first use as a child of the viewer; every later call returns the same bar. Stored
  // state is applied before the change handler is connected.
  if (!m_searchBar) {
    m_searchBar = new TSearchBar(*m_viewer, m_viewer);
    m_searchBar->setObjectName(QStringLiteral("TMapSearchForm"));
    // The bar's options and width are kept with the other form states.
    TDictionary stored;
    if (TFormStateStore::Instance().RestoreCustomState("TMapSearchForm", stored)) {
      QVariantMap state;
      for (const auto& [name, value] : stored) {
        // Every stored value starts out as text; values that ParseStoredBool accepts become bools,
        // so boolean options come back with the type the bar saved them with.
        QVariant v = QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
        if (const auto flag = ParseStoredBool(value)) v = *flag;
        state.insert(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())), v);
      }
      m_searchBar->ApplyFormState(state);
    }
    connect(m_searchBar, &TSearchBar::formStateChanged, this, [this] {
      TDictionary values;
      const QVariantMap state = m_searchBar->FormState();
      for (auto it = state.begin(); it != state.end(); ++it) {
        // Bools are stored with SetBoolean and all other values as their string form, matching the
        // parsing done on restore.
        if (it.value().typeId() == QMetaType::Bool)
          values.SetBoolean(it.key().toStdString(), it.value().toBool());
        else
          values.SetValue(it.key().toStdString(), it.value().toString().toStdString());
      }
      TFormStateStore::Instance().CaptureCustomState("TMapSearchForm", values);
    });
  }
  return *m_searchBar;
}

// --- inspector

bool TViewerMainForm::InspectorOpen() const {
  const QList<int> sizes = m_mainPanel->sizes();
  // A collapsed splitter reports a second size of 0, so both the size and the hidden flag are
  // checked.
  return sizes.size() > 1 && sizes[1] > 0 && !m_inspectorPages->isHidden();
}

int TViewerMainForm::InspectorWidth() const {
  // While the inspector is closed, this is the width remembered for its next opening.
  return InspectorOpen() ? m_mainPanel->sizes()[1] : m_inspectorWidth;
}

void TViewerMainForm::SetInspectorOpen(bool open) {
  // Does nothing when the inspector is already in the requested state, so the remembered width is
  // not overwritten by a 0.
  if (open == InspectorOpen()) return;
  const int total = std::max(1, m_mainPanel->width());
  if (open) {
    m_inspectorPages->show();
    // Reopens at the remembered width but never below the minimum: with a 1000-pixel panel, a
    // remembered 30 and a minimum of 60, the sizes become {940, 60}.
    const int width = std::max(m_inspectorWidth, MinimumInspectorWidth());
    m_mainPanel->setSizes({std::max(0, total - width), width});
  } else {
    // Saved before collapsing, because after setSizes the second size reads 0.
    m_inspectorWidth = m_mainPanel->sizes()[1];
    m_mainPanel->setSizes({total, 0});
  }
  InspectorChanged();
}

void TViewerMainForm::ShowInspectorPage(QWidget* page) {
  m_inspectorPages->setCurrentWidget(page);
  SetInspectorOpen(true);
  // An inspector at or below its minimum width (for example one dragged almost shut) is widened to
  // kInspectorShownWidth, so the requested page can be used.
  if (InspectorWidth() <= MinimumInspectorWidth()) {
    const int total = m_mainPanel->width();
    m_mainPanel->setSizes({std::max(0, total - kInspectorShownWidth), kInspectorShownWidth});
  }
  InspectorChanged();
}

void TViewerMainForm::InspectorChanged() {
  // Only an open inspector updates the remembered width, so the last open width survives while the
  // inspector is closed.
  if (InspectorOpen()) m_inspectorWidth = m_mainPanel->sizes()[1];
  // The outline panel only follows the document while it can be seen.
  m_outline->SetHidden(!InspectorOpen() || m_inspectorPages->currentWidget() != m_outlinerTab);
}

}  // namespace mv
