// Pasting selection parcels: the native reader in parcel mode, reading a clipboard parcel into
// the selected place of a map.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "formats/native/element_walk.h"
#include "formats/native/mvnx_reader.h"
#include "xml/xml_element.h"
#include "xml/xml_text.h"
#include "model/mind_map.h"
#include "styling/sheet_application.h"
#include "text/localization/translation_manager.h"

namespace mv {

namespace {

// The box around the topics' bounds; nothing for no topics.
template <typename TTopics>
std::optional<TFloatRect> BoundsOf(const TTopics& topics) {
  std::optional<TFloatRect> box;
  for (const auto& topic : topics) {
    const TFloatRect b = topic->GetBounds();
    if (!box) {
      box = b;
      continue;
    }
    const double left = std::min(box->left, b.left);
    const double top = std::min(box->top, b.top);
    box = TFloatRect{left, top, std::max(box->Right(), b.Right()) - left, std::max(box->Bottom(), b.Bottom()) - top};
  }
  return box;
}

}  // namespace

void TMvnxMindMapReader::CollectImageNames() {
  std::vector<std::string> names;
  for (const TMindMapNode* topic : m_created) topic->CollectImageNames(names);
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  m_imageNames = std::move(names);
}

// ---------------------------------------------------------------- paste

void TMvnxMindMapReader::ReadSelection(bool asNewCentralThemes) {
  m_parcelMode = true;
  TMindMap& map = Map();
  const TXMLElement* root = Document().RootElement();
  if (!root || !root->IsElement(kNativeRootName) || !SameText(Document().Name(), kNativeRootName)) throw EAbort();
  const TDictionary& ra = root->Attributes();
  m_docVersion = ra.GetInteger("doc-version", 1);
  m_generator = m_docVersion < 2 ? mgWin32 : GeneratorFromName(ra.GetString("generator"));
  m_scale = m_generator == mgOSX ? 4.0 / 3.0 : 1.0;
  const TXMLElement* selection = Child(*root, "selection");
  if (!selection) throw EAbort();
  const TSelectionParcel parcel = ReadSelectionParcel(*selection);

  // Where the parcel goes: the selected topic, or the topic that owns the selected element.
  TMindMapElement* focused = map.FocusedElement();
  TMindMapNode* targetTopic = dynamic_cast<TMindMapNode*>(focused);
  if (!targetTopic)
    if (auto* contained = dynamic_cast<TContainedElement*>(focused))
      targetTopic = dynamic_cast<TMindMapNode*>(contained->Owner());
  auto noTarget = [] {
    return EOWToolsException(Translate("error_paste_no_topic_selected", "No topic selected to paste to."));
  };

  // The bracket closes after the loading state is back, so that what it delivers sees the paste done.
  TUpdateScope<TMindMap> update(map);
  TLoadingStateScope pasting(map, lsPasting);
  std::vector<TMindMapElement*> pasted;
  if (parcel.kind == TElementKind::Topic) {
    if (!asNewCentralThemes && !targetTopic) throw noTarget();
    // The extent of the map before the paste, for placing new central themes.
    const std::optional<TFloatRect> before = BoundsOf(map.Topics());
    ReadTopics(Child(*selection, "topics"));
    std::vector<TMindMapNode*> roots;
    for (TMindMapNode* t : m_created)
      if (!t->Parent()) roots.push_back(t);
    if (!asNewCentralThemes) {
      std::vector<std::pair<TMindMapNode*, TMindMapNode*>> links;
      for (TMindMapNode* r : roots) links.emplace_back(r, targetTopic);
      map.AttachLoadedTopics(links);
    } else if (const std::optional<TFloatRect> box = BoundsOf(m_created); before && box) {
      const double dx = before->Right() + 50 - box->left;
      const double dy = (before->top + before->height / 2) - (box->top + box->height / 2);
      for (TMindMapNode* t : m_created) {
        const TFloatPoint p = t->GetPosition();
        t->SetPosition({p.x + dx, p.y + dy});
      }
    }
    // A branch that lands on another level than it came from takes the colors of its new place.
    const int newLevel = asNewCentralThemes ? 0 : targetTopic->Level() + 1;
    for (TMindMapNode* r : roots) {
      if (r->OriginalLevel >= 0 && r->OriginalLevel != newLevel) {
        std::vector<TMindMapNode*> stack{r};
        while (!stack.empty()) {
          TMindMapNode* t = stack.back();
          stack.pop_back();
          t->PaletteIndex = 0;
          stack.insert(stack.end(), t->Children().begin(), t->Children().end());
        }
      }
    }
    for (TMindMapNode* t : m_created) t->EndLoading();
    // Once per place the branches went to: each walk covers the whole branch below it.
    if (asNewCentralThemes) {
      for (TMindMapNode* r : roots) r->UpdateVisibility();
    } else {
      targetTopic->UpdateVisibility();
    }
    ReadCrossLinks(Child(*selection, "relations"));
    ReadGroups(Child(*selection, "node-groups"));
    pasted.assign(roots.begin(), roots.end());
    map.HierarchyChanged();
  } else if (parcel.kind == TElementKind::Picture || parcel.kind == TElementKind::FreeText) {
    TCompositeElement* owner = targetTopic;
    if (parcel.kind == TElementKind::FreeText && !owner) owner = dynamic_cast<TMindMapRelation*>(focused);
    if (!owner) throw noTarget();
    const int first = owner->AttachedCount();
    ForEachElement(selection, parcel.kind == TElementKind::Picture ? "image" : "text", [&](const TXMLElement& e) {
      if (parcel.kind == TElementKind::Picture)
        ReadImage(e, *owner);
      else
        ReadText(e, *owner);
    });
    std::vector<std::string> names;
    for (int i = first; i < owner->AttachedCount(); ++i) {
      pasted.push_back(&owner->AttachedElements(i));
      owner->AttachedElements(i).CollectImageNames(names);
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    m_imageNames = std::move(names);
  }
  if (!pasted.empty()) {
    if (parcel.kind == TElementKind::Topic) {
      if (TStyleSheet* sheet = FindDocumentStyleSheet(map, map.StyleSheetKey())) ApplyStyleSheet(*sheet, map);
      // Wrap widths measure in the fonts of the levels the sheet just gave the pasted topics.
      for (TMindMapNode* t : m_created) t->ApplyPendingWrapWidth();
    }
    map.Select(pasted.front());
    for (std::size_t i = 1; i < pasted.size(); ++i) map.ToggleSelect(pasted[i], false);
  }
  map.Changed(mcfElements | mcfEnsureVisible);
}

}  // namespace mv
