#pragma once
// The document: owns all elements, the central themes, the selection, title, styles, document
// info and view state, and turns element changes into notifications.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/update_scope.h"
#include "model/map_listeners.h"
#include "model/mind_map_node.h"
#include "model/node_group.h"

namespace mv {

class TMindMapStyle;
class TLeveledMindMapStyle;

// Notification flags, delivered in a fixed order when the outermost update bracket closes.
enum TMapChangeFlag : std::uint16_t {
  mcfElements = 0x01,
  mcfSelection = 0x02,
  mcfStyleSheet = 0x04,
  mcfScrollState = 0x08,
  mcfTools = 0x10,
  mcfTitle = 0x20,
  mcfEnsureVisible = 0x40,
  mcfSearch = 0x80,
  mcfHierarchy = 0x100,
  mcfAll = 0x1FF,
};

// Element kind masks for SelectedOfKinds: bit (1 << kind).
inline constexpr std::uint32_t kTopicMask = 1u << static_cast<int>(TElementKind::Topic);
inline constexpr std::uint32_t kHideShowMask =
    kTopicMask | (1u << static_cast<int>(TElementKind::ParentRelation));  // 34

struct TDocumentInfo {
  int VersionRead = -1;
  std::string GuidRead;
  // The GUID written back: the source name, or the GUID read when there is none.
  std::string Identity;
  // What an import could not carry over into the map, one message per kind, for the user.
  std::vector<std::string> ImportNotes;
  void Reset() { *this = TDocumentInfo(); }
};

struct TScrollState {
  int Zoom = 100;  // percent
  double X = 0;
  double Y = 0;
  bool Valid = false;
};

enum TSearchCriteria : std::uint8_t {
  scText = 1,
  scIcon = 2,
  scCheckbox = 4,
  scDate = 8,
};

struct TMindMapSearchData {
  std::uint8_t Criteria = 0;
  std::string Text;  // lower case
  std::uint8_t CheckboxStates = 0;
  bool SpecificIcon = false;
  std::string IconName;
  std::uint8_t DateMode = 0;
  double Date = 0;
  bool IsEmpty() const { return Criteria == 0; }
  // Compares only the fields of active criteria.
  bool SameAs(const TMindMapSearchData& other) const;
};

enum TLoadingState : std::uint8_t {
  lsNone = 0,
  lsLoading = 1,
  lsPasting = 2,
};

class TMindMap {
 public:
  TMindMap();
  ~TMindMap();
  TMindMap(const TMindMap&) = delete;
  TMindMap& operator=(const TMindMap&) = delete;

  // --- content and identity
  // Reads a document through the registered reader. On failure the map is reset; the error is
  // raised again when raiseErrors is set, else handed to the error report.
  void LoadFromText(std::string_view text, std::string_view sourceName, bool raiseErrors, int format);
  void NewMap(std::string_view text, std::string_view sourceName, bool withCentralTheme);
  void Clear();
  void ResetAfterFailure();
  bool Loaded() const { return m_loaded; }
  void SetLoaded(bool value) { m_loaded = value; }
  TDocumentInfo& DocumentInfo() { return m_documentInfo; }
  const TDocumentInfo& DocumentInfo() const { return m_documentInfo; }
  TScrollState& ScrollState() { return m_scrollState; }
  TLoadingState LoadingState() const { return m_loadingState; }
  void SetLoadingState(TLoadingState state) { m_loadingState = state; }
  TAutoNumbering AutoNumbering = anDisabled;
  bool AutoRollUp = false;

  // --- elements
  const std::vector<std::unique_ptr<TMindMapNode>>& Topics() const { return m_topics; }
  int TopicCount() const { return static_cast<int>(m_topics.size()); }
  const std::vector<TMindMapNode*>& CentralThemes() const { return m_centralThemes; }
  const std::vector<std::unique_ptr<TCrossLink>>& CrossLinks() const { return m_crossLinks; }
  const std::vector<std::unique_ptr<TNodeGroup>>& Groups() const { return m_groups; }

  // A new topic owned by the map; without a parent it is a central theme.
  TMindMapNode& CreateTopic(TMindMapNode* parent = nullptr, bool loading = false);
  // A new central theme at a free position, plain text format, default layout options.
  TMindMapNode& AddCentralTheme(std::string_view text);
  TCrossLink& AddCrossLink(TMindMapNode* source, TMindMapNode* target);
  void DeleteCrossLink(TCrossLink* link);
  TNodeGroup& AddGroup();
  void DeleteGroup(TNodeGroup* group);
  // Removes a topic and its branch, with everything that refers to them.
  void DeleteTopic(TMindMapNode* topic);

  // Ends the loading state of every topic and computes visibility from the central themes.
  void EndTopicLoading();
  // Reflows every topic that has a pending wrap width; the loading frame calls it after the
  // document's sheet has set the levels, and so the fonts, of all topics.
  void ApplyPendingWrapWidths();
  // Readers: gives topics their parents in one pass, with the outcome of calling SetParent for
  // each link in order, but in linear time. Each child must be a topic in the loading state that
  // has no parent and no children other than those this call gives it. A link that would put a
  // topic under itself or into its own branch is dropped: that topic stays a central theme.
  // Children are appended in link order, then the central theme list is rebuilt.
  void AttachLoadedTopics(const std::vector<std::pair<TMindMapNode*, TMindMapNode*>>& childParentLinks);
  // The central theme list made anew: every topic without a parent, in topic-list order.
  void RebuildCentralThemes();
  // Deletes, in one pass, the cross links with a missing end or whose two ends are one topic.
  void RemoveInvalidCrossLinks();

  // The first topic created whose temporary id equals id; nullptr for a negative id.
  TMindMapNode* FindById(int id) const;
  // Called by a topic whose temporary id changed.
  void InvalidateIdIndex() { m_idIndexValid = false; }
  TMindMapElement* FindByGuid(std::string_view guid) const;

  // Pre-order walk of all topics (central themes in order), without recursion.
  template <typename F>
  void ForEachTopicPreOrder(F&& visit) const;

  // --- title
  std::string Title() const;
  std::string TitleOneLine() const;
  const std::string& CustomTitle() const { return m_customTitle; }
  void SetCustomTitle(std::string_view text);
  TMindMapNode* MainCentralTheme();
  TMindMapNode* StoredMainCentralTheme() const { return m_mainCentralTheme; }
  void SetMainCentralTheme(TMindMapNode* topic);

  // --- styles
  // The document's own overrides; their sub-styles are the parents of element styles.
  TMindMapStyle& Style() const { return *m_style; }
  // The copy of the style sheet in use.
  TLeveledMindMapStyle& SheetStyle() const { return *m_sheetStyle; }
  const std::string& StyleSheetKey() const { return m_styleSheetKey; }
  // Copies the sheet into the sheet style and records its key.
  void SetStyleSheet(const TLeveledMindMapStyle& sheet, std::string_view key);
  void SetStyleSheetByKey(std::string_view key);
  // The style sheet the document carries, owned by it until it is cleared or carries another:
  // looking a key up for this document finds it before the program's own sheets, and no other
  // document sees it.
  void SetCustomStyleSheet(std::unique_ptr<TLeveledMindMapStyle> sheet, std::string_view key);
  TLeveledMindMapStyle* CustomStyleSheet() const { return m_customStyleSheet.get(); }
  const std::string& CustomStyleSheetKey() const { return m_customStyleSheetKey; }

  // --- selection
  const std::vector<TMindMapElement*>& Selection() const { return m_selection; }
  TMindMapElement* FocusedElement() const { return m_selection.empty() ? nullptr : m_selection.front(); }
  TElementKind FocusedKind() const;
  TMindMapNode* FocusedTopic() const;
  TMindMapImage* FocusedPicture() const;
  TMindMapText* FocusedText() const;
  TMindMapRelation* FocusedRelation() const;
  TNodeGroup* FocusedGroup() const;
  void Select(TMindMapElement* element);
  void ToggleSelect(TMindMapElement* element, bool atFront);
  const std::vector<TMindMapElement*>& SelectedOfKinds(std::uint32_t mask) const;
  std::vector<TMindMapNode*> SelectedRootTopics() const;
  void PruneSelection(bool clearSingle);
  void ClearSelectionSilently();

  // --- map commands
  void Collapse();
  void CollapseChildren();
  void FullCollapse();
  void Expand();
  void ExpandChildren();
  void FullExpand();
  void Hide();
  void HideChildren();
  void FullHide();
  void HideTopic(TMindMapNode* topic);
  void Show();
  void ShowChildren();
  void FullShow();
  void ShowTopic(TMindMapNode* topic);
  // Shows the topic and expands and shows every ancestor.
  void RevealTopic(TMindMapNode* topic);

  // --- notifications
  void BeginUpdate();
  void EndUpdate();
  // Runs f inside an update bracket that closes however f ends.
  template <typename F>
  void RunInUpdate(F&& f);
  int UpdateDepth() const { return m_updateDepth; }
  // Raises notification flags: delivered at once outside a bracket, else when it closes.
  void Changed(std::uint16_t flags);
  std::uint16_t PendingFlags() const { return m_pendingFlags; }
  void AttachEditor(IMindMapEditor* editor) { m_editor = editor; }
  IMindMapEditor* Editor() const { return m_editor; }
  void AttachModelessEditor(TCustomModelessEditor* editor) { m_modelessEditor = editor; }
  TCustomModelessEditor* ModelessEditor() const { return m_modelessEditor; }
  void AddHierarchyListener(TCustomHierarchyListener* listener);
  void RemoveHierarchyListener(TCustomHierarchyListener* listener);
  const std::vector<TCustomHierarchyListener*>& HierarchyListeners() const { return m_hierarchyListeners; }
  // The companion of a kind (null when none is set); setting one replaces the earlier one without
  // telling it.
  void SetCompanion(TCompanionSlot slot, TMapCompanion* companion) {
    m_companions[static_cast<int>(slot)] = companion;
  }
  TMapCompanion* Companion(TCompanionSlot slot) const { return m_companions[static_cast<int>(slot)]; }
  // Topics that reported changes since the viewer last took them.
  std::vector<TMindMapNode*> TakeChangedTopics();
  // The topics the update step has to measure: each topic whose change flags were set since the
  // step last looked, and the topics it leaves waiting because they are not shown. Kept apart
  // from the viewer's list so that an update does not walk every topic of the document.
  std::vector<TMindMapNode*>& MeasureQueue() { return m_measureQueue; }
  std::vector<TMindMapNode*>& MeasureWaiting() { return m_measureWaiting; }
  void TopicChanged(TMindMapNode* topic);
  void TopicNoteChanged(TMindMapNode* topic);
  void TopicTextChanged(TMindMapNode* topic);
  // Parents, children or layout modes changed: the layout checks the modes and lays the map out.
  void HierarchyChanged() {
    m_layoutModesChanged = true;
    m_layoutNeeded = true;
    Changed(mcfHierarchy);
  }
  bool GuidsHandedOut() const { return m_guidsHandedOut; }
  void SetGuidsHandedOut(bool value) { m_guidsHandedOut = value; }

  // --- layout
  // Where a central theme goes in an empty document.
  static constexpr TFloatPoint kDefaultLocation{0, 0};
  // Set when a topic's geometry changed; the update step lays the map out and clears it.
  bool LayoutNeeded() const { return m_layoutNeeded; }
  void SetLayoutNeeded(bool value) { m_layoutNeeded = value; }
  // Set by every hierarchy change (parents, layout modes); the layout checks the modes again and
  // clears it.
  bool LayoutModesChanged() const { return m_layoutModesChanged; }
  // Set when a free text is made or its text or style changes; the update step measures the
  // free texts again and clears it.
  bool FreeTextsChanged() const { return m_freeTextsChanged; }
  void SetFreeTextsChanged(bool value) { m_freeTextsChanged = value; }
  void SetLayoutModesChanged(bool value) { m_layoutModesChanged = value; }
  // Editing gestures suspend the full layout; while suspended only anchors and paths follow.
  int LayoutSuspension() const { return m_layoutSuspension; }
  void SuspendLayout() { ++m_layoutSuspension; }
  // The last resume asks for a full layout: the suspended passes only followed anchors and paths.
  void ResumeLayout() {
    if (m_layoutSuspension > 0 && --m_layoutSuspension == 0) m_layoutNeeded = true;
  }
  // Brings sizes and layout up to date through the registered update step (after loading and
  // after each change; painting reads what it left); nothing when no layout is registered.
  void UpdateLayout();
  // Changes whenever the update step measured or placed anything, so that what is worked out
  // from the geometry (the painter's index of where topics are) can tell it is still current.
  // Unique across documents of the process: a new document never repeats an old one's stamp.
  std::uint64_t LayoutStamp() const { return m_layoutStamp; }
  void NewLayoutStamp();

  // --- search
  const TMindMapSearchData& SearchData() const { return m_searchData; }
  bool SearchActive() const { return m_searchActive; }
  void SetSearchData(const TMindMapSearchData& data);

 private:
  friend class TMindMapNode;
  void Deliver(std::uint16_t flags);
  void NotifySelectionChanged();
  void SendEndEdit();
  void CentralThemeAdded(TMindMapNode* topic);
  void CentralThemeRemoved(TMindMapNode* topic);
  void ReplaceSheetStyles();
  std::string AutomaticTitle() const;
  // Runs a command on the admitted selection inside an update bracket.
  template <typename F>
  void RunOnTopics(std::uint32_t mask, bool needsLoadedTopicFocus, F&& action);
  void SelectAfterHide(TMindMapElement* last);

  std::vector<std::unique_ptr<TMindMapNode>> m_topics;
  std::vector<TMindMapNode*> m_centralThemes;
  std::vector<std::unique_ptr<TCrossLink>> m_crossLinks;
  std::vector<std::unique_ptr<TNodeGroup>> m_groups;
  const std::vector<TMindMapElement*> m_emptySelection;

  std::vector<TMindMapElement*> m_selection;
  TMindMapNode* m_mainCentralTheme = nullptr;
  std::string m_customTitle;

  std::unique_ptr<TLeveledMindMapStyle> m_sheetStyle;
  std::unique_ptr<TMindMapStyle> m_style;
  std::string m_styleSheetKey;
  std::unique_ptr<TLeveledMindMapStyle> m_customStyleSheet;
  std::string m_customStyleSheetKey;

  TDocumentInfo m_documentInfo;
  TScrollState m_scrollState;
  IMindMapEditor* m_editor = nullptr;
  TCustomModelessEditor* m_modelessEditor = nullptr;
  std::vector<TCustomHierarchyListener*> m_hierarchyListeners;
  TMapCompanion* m_companions[kCompanionSlots] = {};

  TMindMapSearchData m_searchData;
  bool m_searchActive = false;

  int m_updateDepth = 0;
  std::uint16_t m_pendingFlags = 0;
  TLoadingState m_loadingState = lsNone;
  bool m_loaded = false;
  bool m_guidsHandedOut = false;
  bool m_layoutNeeded = false;
  std::uint64_t m_layoutStamp = 0;
  bool m_layoutModesChanged = true;
  bool m_freeTextsChanged = false;
  int m_layoutSuspension = 0;
  std::vector<TMindMapNode*> m_changedTopics;
  std::vector<TMindMapNode*> m_measureQueue;
  std::vector<TMindMapNode*> m_measureWaiting;

  mutable std::unordered_map<int, TMindMapNode*> m_idIndex;
  mutable bool m_idIndexValid = false;
};

// Puts the map into a loading state for as long as it lives and restores the previous one after,
// however the reading ends.
class TLoadingStateScope {
 public:
  TLoadingStateScope(TMindMap& map, TLoadingState state) : m_map(map), m_previous(map.LoadingState()) {
    m_map.SetLoadingState(state);
  }
  ~TLoadingStateScope() { m_map.SetLoadingState(m_previous); }
  TLoadingStateScope(const TLoadingStateScope&) = delete;
  TLoadingStateScope& operator=(const TLoadingStateScope&) = delete;

 private:
  TMindMap& m_map;
  TLoadingState m_previous;
};

template <typename F>
void TMindMap::RunInUpdate(F&& f) {
  TUpdateScope<TMindMap> update(*this);
  f();
}

template <typename F>
void TMindMap::ForEachTopicPreOrder(F&& visit) const {
  std::vector<TMindMapNode*> stack;
  for (auto it = m_centralThemes.rbegin(); it != m_centralThemes.rend(); ++it) stack.push_back(*it);
  while (!stack.empty()) {
    TMindMapNode* t = stack.back();
    stack.pop_back();
    visit(*t);
    const auto& children = t->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
}

}  // namespace mv
