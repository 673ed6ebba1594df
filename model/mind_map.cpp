/*
 * Implements the document: it owns its topics, cross links and groups, and keeps the central
 * themes, selection, title, style sheets and search data. Every edit becomes change flags through
 * Changed, which delivers them at once or, inside a BeginUpdate/EndUpdate bracket, ORs them into
 * m_pendingFlags for the outermost EndUpdate to deliver once. Deliver passes them on in a fixed
 * order to the hierarchy listeners, the viewer, the note panel and the search hook. Loading,
 * layout, sheet application and search go through the MapServices hooks, and a hook that is not
 * registered is skipped. Changed topics are queued in m_changedTopics and m_measureQueue for the
 * layout layer.
 */
#include <atomic>
#include "model/mind_map.h"

#include <algorithm>
#include <unordered_set>

#include "base/exceptions.h"
#include "model/map_services.h"
#include "model/text_rules.h"
#include "styles/elements/mind_map_style.h"
#include "styles/elements/node_style.h"
#include "text/localization/translation_manager.h"

namespace mv {

// Only the fields the criteria bits make relevant are compared. With scText off, two searches that
// differ only in Text count as the same, so SetSearchData does not rerun. IconName counts only
// when SpecificIcon is set.
bool TMindMapSearchData::SameAs(const TMindMapSearchData& o) const {
  if (Criteria != o.Criteria) return false;
  if ((Criteria & scText) && Text != o.Text) return false;
  if ((Criteria & scIcon) && (SpecificIcon != o.SpecificIcon || (SpecificIcon && IconName != o.IconName))) return false;
  if ((Criteria & scCheckbox) && CheckboxStates != o.CheckboxStates) return false;
  if ((Criteria & scDate) && (DateMode != o.DateMode || Date != o.Date)) return false;
  return true;
}

// m_style is built over m_sheetStyle.get(), so this relies on m_sheetStyle being declared, and
// therefore initialised, before m_style.
TMindMap::TMindMap()
    : m_sheetStyle(std::make_unique<TLeveledMindMapStyle>()),
      m_style(std::make_unique<TMindMapStyle>(m_sheetStyle.get())) {
  // Binds the document style's change callbacks to this document before anything can change it.
  ReplaceSheetStyles();
  // Each document draws its own stamp from a process-wide counter.
  NewLayoutStamp();
}

TMindMap::~TMindMap() {
  // Companions that outlive the document hear of it first and leave it alone from then on.
  for (TMapCompanion*& companion : m_companions)
    if (TMapCompanion* gone = std::exchange(companion, nullptr)) gone->DocumentGone();
  // Children lists and selection only refer to topics; drop them before the topics go.
  m_selection.clear();
  m_centralThemes.clear();
  m_groups.clear();
  m_crossLinks.clear();
  // m_topics owns the topics, so it is cleared last, after every list holding raw pointers to
  // them.
  m_topics.clear();
}

// The callbacks capture this. A change to the document style flags the elements, and a change to a
// node style flags every topic for relayout.
void TMindMap::ReplaceSheetStyles() {
  m_style->OnChange = [this](TElementStyle&) { Changed(mcfElements); };
  m_style->OnNodeStyleChange = [this](TNodeStyleBase&) {
    for (const auto& t : m_topics) t->NotifyChange(nckLayout);
  };
}

// ---------------------------------------------------------------- content and identity

void TMindMap::LoadFromText(std::string_view text, std::string_view sourceName, bool raiseErrors, int format) {
  // Any exception, from the reader or from the layout, leaves the map cleared by
  // ResetAfterFailure. It is then rethrown when raiseErrors is set, and otherwise reported unless
  // it is an EAbort.
  try {
    RunInUpdate([&] {
      // With an empty source name, the identity is replaced below by the GUID the reader found.
      m_documentInfo.Identity = std::string(sourceName);
      const auto& read = MapServices().readDocument;
      // The reader is the one hook whose absence fails a load; the throw lands in the catch below
      // like any reader error.
      if (!read) throw EOWToolsException("No document reader is available");
      read(*this, text, format);
      if (sourceName.empty()) m_documentInfo.Identity = m_documentInfo.GuidRead;
      m_loaded = true;
      m_guidsHandedOut = false;
      // An opened document is shown laid out; inside the bracket, so that the viewer hears of
      // the new document once.
      UpdateLayout();
    });
  } catch (const std::exception& e) {
    ResetAfterFailure();
    if (raiseErrors) throw;
    // A silent abort has nothing to show.
    if (MapServices().reportError && !dynamic_cast<const EAbort*>(&e)) MapServices().reportError(e);
  }
}

// Clears the map, applies the default sheet (empty key) and optionally adds a selected central
// theme with the given or translated default caption. All of it happens inside one bracket.
void TMindMap::NewMap(std::string_view text, std::string_view sourceName, bool withCentralTheme) {
  RunInUpdate([&] {
    Clear();
    m_documentInfo.Identity = std::string(sourceName);
    if (MapServices().applyStyleSheet) MapServices().applyStyleSheet(*this, {});
    if (withCentralTheme) {
      const std::string caption =
          text.empty() ? Translate("mindmap_default_central_theme_text", "Central Theme") : std::string(text);
      TMindMapNode& topic = AddCentralTheme(caption);
      Select(&topic);
    }
    m_loaded = true;
    if (m_editor) m_editor->ShowMap();
    UpdateLayout();
    // Inside the bracket, mcfAll reaches the viewer once, when the bracket closes.
    Changed(mcfAll);
  });
}

// Returns the document to an unloaded, empty state. Selection flags are cleared while the elements
// still exist, and the lists of raw topic pointers are emptied before m_topics destroys the
// topics.
void TMindMap::Clear() {
  const bool hadSelection = !m_selection.empty();
  for (auto* e : m_selection) e->SetSelectedFlag(false);
  m_selection.clear();
  m_changedTopics.clear();
  m_measureQueue.clear();
  m_measureWaiting.clear();
  m_layoutNeeded = false;
  // Left true, so the next layout treats the layout modes as changed.
  m_layoutModesChanged = true;
  m_mainCentralTheme = nullptr;
  m_customTitle.clear();
  m_groups.clear();
  m_crossLinks.clear();
  m_centralThemes.clear();
  m_topics.clear();
  m_idIndex.clear();
  m_idIndexValid = false;
  m_documentInfo.Reset();
  m_scrollState = TScrollState();
  m_loaded = false;
  m_loadingState = lsNone;
  AutoNumbering = anDisabled;
  AutoRollUp = false;
  m_style->Reset();
  // The sheet copy in use stays; the document's own sheet goes with its content.
  m_customStyleSheet.reset();
  m_customStyleSheetKey.clear();
  if (hadSelection || m_modelessEditor || !m_hierarchyListeners.empty()) {
    if (m_modelessEditor) m_modelessEditor->DocumentCleared();
    for (auto* l : m_hierarchyListeners) l->DocumentCleared();
  }
  // Inside an open bracket, these flags only accumulate.
  Changed(mcfHierarchy | mcfElements | mcfSelection | mcfTitle);
}

// Inside an open bracket, the gathered flags are dropped, including those Clear just added. The
// closing EndUpdate then delivers nothing about the half-read document, and the viewer is told
// directly to show the empty map.
void TMindMap::ResetAfterFailure() {
  Clear();
  if (m_updateDepth > 0) m_pendingFlags = 0;
  if (m_editor) m_editor->ShowMap();
}

// ---------------------------------------------------------------- elements

TMindMapNode& TMindMap::CreateTopic(TMindMapNode* parent, bool loading) {
  // m_topics owns every topic. Creation order is the order in which FindById, FindByGuid and
  // RebuildCentralThemes walk them.
  m_topics.push_back(std::make_unique<TMindMapNode>(this, loading));
  TMindMapNode& topic = *m_topics.back();
  // With loading set, the topic is only linked. Visibility, the hierarchy notice and its change
  // flags are left to the loading code.
  if (parent) {
    topic.m_parent = parent;
    parent->m_children.push_back(&topic);
    if (!loading) topic.UpdateVisibility();
  } else {
    CentralThemeAdded(&topic);
  }
  if (!loading) {
    HierarchyChanged();
    topic.NotifyChange(nckText | nckLayout);
  }
  return topic;
}

// Example: with themes whose bounds end at x=300 and x=500, the new theme goes to (700, 0). The
// first theme keeps its default position.
TMindMapNode& TMindMap::AddCentralTheme(std::string_view text) {
  TMindMapNode& topic = CreateTopic(nullptr, false);
  topic.SetText(text, TTextFormat::Plain);
  // A free place: right of every central theme already there.
  double x = 0;
  bool any = false;
  for (const TMindMapNode* c : m_centralThemes) {
    if (c == &topic) continue;
    const TFloatRect b = c->GetBounds();
    x = any ? std::max(x, b.Right()) : b.Right();
    any = true;
  }
  if (any) topic.SetPosition({x + 200, 0});
  // Central themes start in the free mode with its defaults, that is, the manual direction.
  topic.SetLayoutOptions(DefaultLayoutOptions(lmFree));
  return topic;
}

TCrossLink& TMindMap::AddCrossLink(TMindMapNode* source, TMindMapNode* target) {
  // The document owns the link. The returned reference stays valid until the link is erased from
  // m_crossLinks.
  m_crossLinks.push_back(std::make_unique<TCrossLink>(this, source, target));
  Changed(mcfElements);
  return *m_crossLinks.back();
}

void TMindMap::DeleteCrossLink(TCrossLink* link) {
  auto it = std::find_if(m_crossLinks.begin(), m_crossLinks.end(), [&](const auto& p) { return p.get() == link; });
  // A pointer this document does not hold is ignored.
  if (it == m_crossLinks.end()) return;
  // The entry leaves the selection before the link is destroyed, so no dangling pointer stays
  // there.
  std::erase(m_selection, static_cast<TMindMapElement*>(link));
  m_crossLinks.erase(it);
  Changed(mcfElements);
}

TNodeGroup& TMindMap::AddGroup() {
  m_groups.push_back(std::make_unique<TNodeGroup>(this));
  Changed(mcfElements);
  return *m_groups.back();
}

void TMindMap::DeleteGroup(TNodeGroup* group) {
  auto it = std::find_if(m_groups.begin(), m_groups.end(), [&](const auto& p) { return p.get() == group; });
  if (it == m_groups.end()) return;
  std::erase(m_selection, static_cast<TMindMapElement*>(group));
  m_groups.erase(it);
  Changed(mcfElements);
}

// Removes a topic with its whole branch. Selection entries, cross links, group memberships and
// queue entries that refer to the branch are dropped first, and the topics themselves are
// destroyed last, when m_topics erases them.
void TMindMap::DeleteTopic(TMindMapNode* topic) {
  if (!topic) return;
  // Collect the branch without recursion.
  std::unordered_set<const TMindMapNode*> doomed;
  std::vector<TMindMapNode*> stack{topic};
  while (!stack.empty()) {
    TMindMapNode* t = stack.back();
    stack.pop_back();
    doomed.insert(t);
    for (auto* c : t->Children()) stack.push_back(c);
  }
  // Unlinks the branch's head from its parent before any topic of the branch is destroyed.
  topic->DetachFromParent();
  // An element belongs to the branch if it is one of its topics, a relation with an end in it, or
  // an element contained in such a topic or relation.
  auto refersToDoomed = [&](const TMindMapElement* e) {
    if (const auto* n = dynamic_cast<const TMindMapNode*>(e)) return doomed.count(n) > 0;
    if (const auto* r = dynamic_cast<const TMindMapRelation*>(e))
      return doomed.count(r->SourceNode()) > 0 || doomed.count(r->TargetNode()) > 0;
    if (const auto* c = dynamic_cast<const TContainedElement*>(e)) {
      const TCompositeElement* owner = c->Owner();
      if (const auto* n = dynamic_cast<const TMindMapNode*>(owner)) return doomed.count(n) > 0;
      if (const auto* r = dynamic_cast<const TMindMapRelation*>(owner))
        return doomed.count(r->SourceNode()) > 0 || doomed.count(r->TargetNode()) > 0;
    }
    return false;
  };
  // Selected flags are cleared while the elements are still alive, before erase_if drops them.
  for (auto* e : m_selection)
    if (refersToDoomed(e)) e->SetSelectedFlag(false);
  std::erase_if(m_selection, refersToDoomed);
  std::erase_if(m_crossLinks, [&](const auto& l) { return doomed.count(l->Source()) || doomed.count(l->Target()); });
  for (auto& g : m_groups) g->RemoveMembersIf([&](const TMindMapNode* m) { return doomed.count(m) > 0; });
  // A group left without members goes, and with it from the selection.
  std::erase_if(m_groups, [&](const auto& g) {
    if (!g->Members().empty()) return false;
    if (g->Selected()) {
      g->SetSelectedFlag(false);
      std::erase(m_selection, static_cast<TMindMapElement*>(g.get()));
    }
    return true;
  });
  // The pending queues would otherwise hand destroyed topics to the layout.
  std::erase_if(m_changedTopics, [&](const TMindMapNode* t) { return doomed.count(t) > 0; });
  std::erase_if(m_measureQueue, [&](const TMindMapNode* t) { return doomed.count(t) > 0; });
  std::erase_if(m_measureWaiting, [&](const TMindMapNode* t) { return doomed.count(t) > 0; });
  if (doomed.count(m_mainCentralTheme)) m_mainCentralTheme = nullptr;
  std::erase_if(m_topics, [&](const auto& t) { return doomed.count(t.get()) > 0; });
  // The id index may hold destroyed topics, so it is marked stale and rebuilt on the next lookup.
  m_idIndexValid = false;
  m_layoutModesChanged = true;
  m_layoutNeeded = true;
  Changed(mcfHierarchy | mcfElements | mcfTitle | mcfSelection);
}

// Every topic finishes loading first. Visibility is then recomputed starting from each central
// theme, once all parents are known.
void TMindMap::EndTopicLoading() {
  for (const auto& t : m_topics) t->EndLoading();
  for (auto* c : m_centralThemes) c->UpdateVisibility();
}

void TMindMap::ApplyPendingWrapWidths() {
  for (const auto& t : m_topics) t->ApplyPendingWrapWidth();
}

// Links are (child, parent) pairs. A pair is skipped when either end is null, the child already
// has a parent, or the child is not loading. Example: with (B, A) then (A, B), the first pair puts
// B under A and merges the sets, with top A. For the second pair, the set of B has top A, which is
// the child, so it is skipped and no cycle forms.
void TMindMap::AttachLoadedTopics(const std::vector<std::pair<TMindMapNode*, TMindMapNode*>>& links) {
  // Union-find over the trees being built: each set is one tree and `top` holds its topmost
  // topic, so "is the child above the new parent?" costs no walk up the (possibly very deep) tree.
  std::unordered_map<const TMindMapNode*, std::size_t> slots;
  std::vector<std::size_t> up;
  std::vector<TMindMapNode*> top;
  slots.reserve(links.size() * 2);
  up.reserve(links.size() * 2);
  top.reserve(links.size() * 2);
  auto slotOf = [&](TMindMapNode* t) {
    auto [it, added] = slots.try_emplace(t, up.size());
    if (added) {
      up.push_back(up.size());
      // A topic met for the first time is either new (no parent yet) or was in its tree before
      // this call; only the latter costs one walk.
      TMindMapNode* head = t;
      while (head->m_parent) head = head->m_parent;
      top.push_back(head);
    }
    return it->second;
  };
  auto find = [&](std::size_t i) {
    // Path halving: each step points a slot at its grandparent, which keeps later finds short.
    while (up[i] != i) {
      up[i] = up[up[i]];
      i = up[i];
    }
    return i;
  };
  bool attached = false;
  for (const auto& [child, parent] : links) {
    if (!child || !parent || child->m_parent || !child->m_loading) continue;
    const std::size_t parentSet = find(slotOf(parent));
    if (top[parentSet] == child) continue;  // the parent lies in the child's own branch
    const std::size_t childSet = find(slotOf(child));
    child->m_parent = parent;
    parent->m_children.push_back(child);
    // The child's set joins the parent's set. Its top stays the parent tree's topmost topic.
    up[childSet] = parentSet;
    attached = true;
  }
  // Topics that gained a parent must leave the central theme list, which is rebuilt from scratch.
  RebuildCentralThemes();
  if (attached) HierarchyChanged();
}

// Central themes are exactly the parentless topics, in creation order. A main theme that now has a
// parent is dropped, and the title changes with it.
void TMindMap::RebuildCentralThemes() {
  m_centralThemes.clear();
  for (const auto& t : m_topics)
    if (!t->m_parent) m_centralThemes.push_back(t.get());
  if (m_mainCentralTheme && m_mainCentralTheme->m_parent) {
    m_mainCentralTheme = nullptr;
    Changed(mcfTitle);
  }
}

void TMindMap::RemoveInvalidCrossLinks() {
  // A link is invalid when an end is missing or both ends are the same topic.
  auto invalid = [](const TCrossLink& l) { return !l.Source() || !l.Target() || l.Source() == l.Target(); };
  std::unordered_set<const TMindMapElement*> doomed;
  for (const auto& l : m_crossLinks) {
    if (!invalid(*l)) continue;
    doomed.insert(l.get());
    for (int i = 0; i < l->AttachedCount(); ++i) doomed.insert(&l->AttachedElements(i));
  }
  if (doomed.empty()) return;
  // The selection flag is raised only when the first selected element goes. Otherwise only the
  // elements are flagged.
  const bool focusLost = !m_selection.empty() && doomed.count(m_selection.front()) > 0;
  std::erase_if(m_selection, [&](TMindMapElement* e) {
    if (!doomed.count(e)) return false;
    e->SetSelectedFlag(false);
    return true;
  });
  std::erase_if(m_crossLinks, [&](const auto& l) { return invalid(*l); });
  Changed(focusLost ? (mcfElements | mcfSelection) : mcfElements);
}

// The index is rebuilt lazily on the first lookup after anything cleared m_idIndexValid. Negative
// ids never match.
TMindMapNode* TMindMap::FindById(int id) const {
  if (id < 0) return nullptr;
  if (!m_idIndexValid) {
    m_idIndex.clear();
    m_idIndex.reserve(m_topics.size());
    // The first topic created with an id wins, as a front-to-back search would find it.
    for (const auto& t : m_topics)
      if (t->TempId() >= 0) m_idIndex.emplace(t->TempId(), t.get());
    m_idIndexValid = true;
  }
  auto it = m_idIndex.find(id);
  return it == m_idIndex.end() ? nullptr : it->second;
}

// The search goes in a fixed order: topics, their attached elements, parent relations, theirs,
// cross links, theirs, then groups. The first match wins, and an empty GUID never matches.
TMindMapElement* TMindMap::FindByGuid(std::string_view guid) const {
  if (guid.empty()) return nullptr;
  auto inAttached = [&](const TCompositeElement& c) -> TMindMapElement* {
    for (int i = 0; i < c.AttachedCount(); ++i)
      if (c.AttachedElements(i).Guid() == guid) return &c.AttachedElements(i);
    return nullptr;
  };
  for (const auto& t : m_topics)
    if (t->Guid() == guid) return t.get();
  for (const auto& t : m_topics)
    if (auto* e = inAttached(*t)) return e;
  for (const auto& t : m_topics)
    if (t->ParentRelation().Guid() == guid) return &t->ParentRelation();
  for (const auto& t : m_topics)
    if (auto* e = inAttached(t->ParentRelation())) return e;
  for (const auto& l : m_crossLinks)
    if (l->Guid() == guid) return l.get();
  for (const auto& l : m_crossLinks)
    if (auto* e = inAttached(*l)) return e;
  for (const auto& g : m_groups)
    if (g->Guid() == guid) return g.get();
  return nullptr;
}

void TMindMap::CentralThemeAdded(TMindMapNode* topic) {
  m_centralThemes.push_back(topic);
}

// The title may derive from the removed topic, so losing the main theme raises the title flag.
void TMindMap::CentralThemeRemoved(TMindMapNode* topic) {
  std::erase(m_centralThemes, topic);
  if (m_mainCentralTheme == topic) {
    m_mainCentralTheme = nullptr;
    Changed(mcfTitle);
  }
}

// ---------------------------------------------------------------- title

std::string TMindMap::AutomaticTitle() const {
  const TMindMapNode* main = m_mainCentralTheme        ? m_mainCentralTheme
                             : m_centralThemes.empty() ? nullptr
                                                       : m_centralThemes.front();
  if (!main) return Translate("mindmap_empty_map", "Empty Mind Map");
  std::string text = TrimText(main->PlainText());
  if (text.empty()) return Translate("mindmap_unnamed_map", "Unnamed Mind Map");
  return text;
}

// An unloaded document has no title. A custom title overrides the automatic one.
std::string TMindMap::Title() const {
  if (!m_loaded) return {};
  if (!m_customTitle.empty()) return m_customTitle;
  return AutomaticTitle();
}

std::string TMindMap::TitleOneLine() const {
  return LineBreaksToBlanks(Title());
}

// Outside loading, a title equal to the automatic one is stored as empty, so the title keeps
// following the central theme. Example: theme "Plan" with the title " Plan " stores "". While
// loading, the title is kept as given.
void TMindMap::SetCustomTitle(std::string_view text) {
  std::string title = TrimText(LineBreaksToBlanks(text));
  if (m_loadingState == lsNone && title == TrimText(LineBreaksToBlanks(AutomaticTitle()))) title.clear();
  if (title == m_customTitle) return;
  m_customTitle = std::move(title);
  Changed(mcfTitle);
}

// On first ask, the first central theme is cached as the main one.
TMindMapNode* TMindMap::MainCentralTheme() {
  if (!m_mainCentralTheme && !m_centralThemes.empty()) m_mainCentralTheme = m_centralThemes.front();
  return m_mainCentralTheme;
}

void TMindMap::SetMainCentralTheme(TMindMapNode* topic) {
  // Only a parentless topic can become the main theme. Null and the current main theme are
  // ignored.
  if (!topic || topic->Parent() || topic == m_mainCentralTheme) return;
  m_mainCentralTheme = topic;
  Changed(mcfTitle);
}

void TMindMap::TopicTextChanged(TMindMapNode* topic) {
  // Only the topic the automatic title derives from raises the title flag.
  if (topic == m_mainCentralTheme || (!m_mainCentralTheme && !m_centralThemes.empty() && m_centralThemes[0] == topic))
    Changed(mcfTitle);
}

// ---------------------------------------------------------------- styles

void TMindMap::SetStyleSheet(const TLeveledMindMapStyle& sheet, std::string_view key) {
  // Copies the sheet into the sheet style that m_style builds on, then flags every topic for
  // relayout.
  m_sheetStyle->Assign(sheet);
  m_styleSheetKey = std::string(key);
  for (const auto& t : m_topics) t->NotifyChange(nckLayout);
  Changed(mcfStyleSheet | mcfElements);
}

void TMindMap::SetStyleSheetByKey(std::string_view key) {
  // Without the style sheet hook, the key is ignored.
  if (MapServices().applyStyleSheet) MapServices().applyStyleSheet(*this, key);
}

void TMindMap::SetCustomStyleSheet(std::unique_ptr<TLeveledMindMapStyle> sheet, std::string_view key) {
  m_customStyleSheet = std::move(sheet);
  // A null sheet also clears its key.
  m_customStyleSheetKey = m_customStyleSheet ? std::string(key) : std::string();
}

// ---------------------------------------------------------------- selection

TElementKind TMindMap::FocusedKind() const {
  const TMindMapElement* e = FocusedElement();
  return e ? e->ElementKind() : TElementKind::None;
}

TMindMapNode* TMindMap::FocusedTopic() const {
  // Each of these returns null when the focused element is of another type.
  return dynamic_cast<TMindMapNode*>(FocusedElement());
}
TMindMapImage* TMindMap::FocusedPicture() const {
  return dynamic_cast<TMindMapImage*>(FocusedElement());
}
TMindMapText* TMindMap::FocusedText() const {
  return dynamic_cast<TMindMapText*>(FocusedElement());
}
TMindMapRelation* TMindMap::FocusedRelation() const {
  return dynamic_cast<TMindMapRelation*>(FocusedElement());
}
TNodeGroup* TMindMap::FocusedGroup() const {
  return dynamic_cast<TNodeGroup*>(FocusedElement());
}

// The panels end any edit on the focused element before the selection moves.
void TMindMap::SendEndEdit() {
  TMindMapElement* focused = FocusedElement();
  if (m_modelessEditor) m_modelessEditor->EndEdit(focused);
  for (auto* l : m_hierarchyListeners) l->EndEdit(focused);
}

void TMindMap::Select(TMindMapElement* element) {
  // Reselecting the sole selected element, or clearing an empty selection, does nothing; no edit
  // is ended either.
  if (element && m_selection.size() == 1 && m_selection.front() == element) return;
  if (!element && m_selection.empty()) return;
  SendEndEdit();
  for (auto* e : m_selection) e->SetSelectedFlag(false);
  m_selection.clear();
  if (element) {
    m_selection.push_back(element);
    element->SetSelectedFlag(true);
  }
  Changed(mcfSelection);
}

void TMindMap::ToggleSelect(TMindMapElement* element, bool atFront) {
  if (!element) return;
  SendEndEdit();
  // Adding an element of a different kind from the focused one first empties the selection, so the
  // selection holds one kind. Cross links and parent relations count as one kind. Example: with a
  // topic focused, toggling a free text drops the selected topics.
  if (!element->Selected()) {
    const TMindMapElement* focused = FocusedElement();
    if (focused) {
      const auto a = focused->ElementKind();
      const auto b = element->ElementKind();
      auto isRelation = [](TElementKind k) {
        return k == TElementKind::CrossLink || k == TElementKind::ParentRelation;
      };
      if (a != b && !(isRelation(a) && isRelation(b))) {
        for (auto* e : m_selection) e->SetSelectedFlag(false);
        m_selection.clear();
      }
    }
    if (atFront)
      m_selection.insert(m_selection.begin(), element);
    else
      m_selection.push_back(element);
    element->SetSelectedFlag(true);
  } else {
    std::erase(m_selection, element);
    element->SetSelectedFlag(false);
  }
  Changed(mcfSelection);
}

const std::vector<TMindMapElement*>& TMindMap::SelectedOfKinds(std::uint32_t mask) const {
  // The mask has bit (1 << kind) for each accepted kind. The selection is returned only when every
  // element's kind is in the mask, otherwise the shared empty list. An empty selection passes.
  for (const auto* e : m_selection)
    if ((mask & (1u << static_cast<int>(e->ElementKind()))) == 0) return m_emptySelection;
  return m_selection;
}

// Returns the selected topics that have no selected ancestor.
std::vector<TMindMapNode*> TMindMap::SelectedRootTopics() const {
  // Whether a topic has a selected ancestor, remembered for every unselected topic met on the way
  // up, so that no stretch of a deep branch is climbed twice.
  std::unordered_map<const TMindMapNode*, bool> underSelection;
  std::vector<const TMindMapNode*> climbed;
  std::vector<TMindMapNode*> roots;
  for (auto* e : m_selection) {
    auto* t = dynamic_cast<TMindMapNode*>(e);
    if (!t) continue;
    bool ancestorSelected = false;
    climbed.clear();
    for (const TMindMapNode* p = t->Parent(); p; p = p->Parent()) {
      if (p->Selected()) {
        ancestorSelected = true;
        break;
      }
      if (auto known = underSelection.find(p); known != underSelection.end()) {
        ancestorSelected = known->second;
        break;
      }
      climbed.push_back(p);
    }
    // Each topic climbed past gets the answer found above it, so later climbs stop there.
    for (const TMindMapNode* p : climbed) underSelection.emplace(p, ancestorSelected);
    if (!ancestorSelected) roots.push_back(t);
  }
  // Siblings keep the places they hold in the selection but take them in child order.
  std::unordered_map<const TMindMapNode*, std::vector<size_t>> slotsByParent;
  for (size_t i = 0; i < roots.size(); ++i) slotsByParent[roots[i]->Parent()].push_back(i);
  std::vector<TMindMapNode*> sorted = roots;
  for (auto& [parent, slots] : slotsByParent) {
    if (slots.size() < 2 || parent == nullptr) continue;
    // One pass over the parent's children puts the group in child order.
    std::unordered_set<const TMindMapNode*> group;
    for (size_t s : slots) group.insert(roots[s]);
    size_t k = 0;
    for (TMindMapNode* child : parent->Children())
      if (group.count(child)) sorted[slots[k++]] = child;
  }
  return sorted;
}

void TMindMap::PruneSelection(bool clearSingle) {
  if (m_selection.size() > 1) {
    bool changed = false;
    // Going back to front keeps the remaining indices valid while erasing.
    for (size_t i = m_selection.size(); i-- > 0;) {
      if (!m_selection[i]->IsVisible()) {
        m_selection[i]->SetSelectedFlag(false);
        m_selection.erase(m_selection.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
      }
    }
    if (changed) Changed(mcfSelection);
  } else if (m_selection.size() == 1 && clearSingle && !m_selection.front()->IsVisible()) {
    // A sole invisible element is cleared only with clearSingle, and through Select, so the edit
    // ends and the flag is raised.
    Select(nullptr);
  }
}

// Raises no change flag. Only the panels are told, as if the document had been cleared.
void TMindMap::ClearSelectionSilently() {
  for (auto* e : m_selection) e->SetSelectedFlag(false);
  m_selection.clear();
  if (m_modelessEditor) m_modelessEditor->DocumentCleared();
  for (auto* l : m_hierarchyListeners) l->DocumentCleared();
}

// ---------------------------------------------------------------- notifications

void TMindMap::BeginUpdate() {
  // Brackets nest. Only the outermost opening resets the pending flags.
  if (++m_updateDepth == 1) m_pendingFlags = 0;
}

void TMindMap::EndUpdate() {
  // An unmatched EndUpdate is ignored.
  if (m_updateDepth <= 0) return;
  if (--m_updateDepth > 0) return;
  const std::uint16_t flags = m_pendingFlags;
  // Clearing before Deliver means that a change a listener raises during delivery is delivered on
  // its own.
  m_pendingFlags = 0;
  if (flags) Deliver(flags);
}

void TMindMap::Changed(std::uint16_t flags) {
  if (m_updateDepth > 0) {
    m_pendingFlags |= flags;
    return;
  }
  Deliver(flags);
}

// Listeners and services hear of every change whether or not a viewer is attached: a document
// laid out, searched or shown in an outline without a map view must stay up to date too.
void TMindMap::Deliver(std::uint16_t flags) {
  // Listener lists are copied before iterating, so a listener may add or remove itself during the
  // call.
  if (flags & mcfHierarchy) {
    for (auto* l : std::vector<TCustomHierarchyListener*>(m_hierarchyListeners)) l->HierarchyChanged();
  }
  if (m_editor) {
    if (flags & mcfScrollState) m_editor->ScrollStateChanged();
    if (flags & mcfStyleSheet) m_editor->StyleSheetChanged();
    if (flags & mcfTitle) m_editor->TitleChanged();
  }
  // The selection goes to all parties after the viewer's scroll, sheet and title calls, and before
  // tools, elements and scrolling to the selection.
  if (flags & mcfSelection) NotifySelectionChanged();
  if (m_editor) {
    if (flags & mcfTools) m_editor->ToolsChanged();
    if (flags & mcfElements) m_editor->ElementsChanged();
    if ((flags & mcfEnsureVisible) && !m_selection.empty()) m_editor->EnsureSelectionVisible();
  }
  // The search reruns last, only while a search is active, and only when the hook exists.
  if ((flags & mcfSearch) && m_searchActive && MapServices().runSearch) MapServices().runSearch(*this);
}

void TMindMap::NotifySelectionChanged() {
  if (m_editor) m_editor->SelectionChanged();
  TMindMapElement* focused = FocusedElement();
  if (m_modelessEditor) m_modelessEditor->SelectionChanged(focused);
  for (auto* l : std::vector<TCustomHierarchyListener*>(m_hierarchyListeners)) l->SelectionChanged(focused);
}

void TMindMap::AddHierarchyListener(TCustomHierarchyListener* listener) {
  if (listener &&
      std::find(m_hierarchyListeners.begin(), m_hierarchyListeners.end(), listener) == m_hierarchyListeners.end())
    m_hierarchyListeners.push_back(listener);
}

void TMindMap::RemoveHierarchyListener(TCustomHierarchyListener* listener) {
  std::erase(m_hierarchyListeners, listener);
}

std::vector<TMindMapNode*> TMindMap::TakeChangedTopics() {
  std::vector<TMindMapNode*> topics;
  // The caller takes the list. Each topic's change flags are cleared, but m_measureQueue is left
  // for the layout.
  topics.swap(m_changedTopics);
  for (auto* t : topics) t->ClearChangeFlags();
  return topics;
}

void TMindMap::TopicChanged(TMindMapNode* topic) {
  // The topic goes both to the viewer's change list and to the measuring queue.
  m_changedTopics.push_back(topic);
  m_measureQueue.push_back(topic);
  Changed(mcfElements);
}

void TMindMap::TopicNoteChanged(TMindMapNode* topic) {
  // The note panel hears only about a selected topic.
  if (topic->Selected() && m_modelessEditor) m_modelessEditor->NoteChanged(topic, topic->HasNote());
}

// ---------------------------------------------------------------- layout

void TMindMap::NewLayoutStamp() {
  static std::atomic<std::uint64_t> next{1};
  // Relaxed order is enough, because only the uniqueness of each value matters.
  m_layoutStamp = next.fetch_add(1, std::memory_order_relaxed);
}

void TMindMap::UpdateLayout() {
  if (MapServices().updateLayout) MapServices().updateLayout(*this);
}

// ---------------------------------------------------------------- search

void TMindMap::SetSearchData(const TMindMapSearchData& data) {
  // Criteria that SameAs judges unchanged do nothing. Otherwise the search reruns at once, even
  // for empty data, which leaves m_searchActive false, and the elements are flagged.
  if (data.SameAs(m_searchData)) return;
  m_searchData = data;
  m_searchActive = !data.IsEmpty();
  if (MapServices().runSearch) MapServices().runSearch(*this);
  Changed(mcfElements);
}

}  // namespace mv
