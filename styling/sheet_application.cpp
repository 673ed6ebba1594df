/*
 * Pushes a style sheet into a document's topics: ApplyStyleSheet stores the sheet on the map
 * inside one update, then ApplyToTree walks each central theme's tree with an explicit stack and
 * calls ApplyAtLevel on every topic. ApplyAtLevel lets the sheet's color scheme set palette colors
 * through the TTopicPaletteView adapter, then sets the level of the topic style and of its parent
 * relation style. One TPaletteAssignment is threaded through a whole walk. The key lookups find a
 * sheet in the catalogue or the document, and RegisterStyleSheetService hands them to the model
 * through MapServices.
 */
#include "styling/sheet_application.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/ascii_text.h"
#include "base/cancel_token.h"
#include "model/map_services.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "model/mind_map_relation.h"
#include "styles/elements/node_style.h"
#include "styles/elements/relation_style.h"

namespace mv {

namespace {

// A topic as palette assignment sees it, with its level counted by the caller.
class TTopicPaletteView final : public IPaletteTopic {
 public:
  TTopicPaletteView(TMindMapNode& topic, int level) : m_topic(topic), m_level(level) {}

  int Level() const override { return m_level; }
  int PaletteIndex() const override { return m_topic.PaletteIndex; }
  void SetPaletteIndex(int index) override { m_topic.PaletteIndex = index; }
  void SetPaletteColors(const TPaletteColors& colors) override {
    m_topic.PaletteFillColor = colors.fill;
    m_topic.PaletteStrokeColor = colors.stroke;
    m_topic.PaletteTextColor = colors.text;
  }
  void SetPaletteTextColor(TColor color) override { m_topic.PaletteTextColor = color; }
  // A central theme has no parent, so it gets its own palette colors back as the parent's; any
  // other topic gets its parent's effective colors.
  TPaletteColors ParentEffectiveColors() const override {
    const TMindMapNode* parent = m_topic.Parent();
    if (parent == nullptr) return {m_topic.PaletteFillColor, m_topic.PaletteStrokeColor, m_topic.PaletteTextColor};
    return {parent->EffectiveFillColor(), parent->EffectiveStrokeColor(), parent->EffectiveTextColor()};
  }
  // Every central theme reports nullptr here, so all central themes share one identity.
  const void* ParentIdentity() const override { return m_topic.Parent(); }
  void ForEachSiblingPaletteIndex(const std::function<void(int)>& visit) const override {
    if (const TMindMapNode* parent = m_topic.Parent()) {
      for (const TMindMapNode* child : parent->Children()) visit(child->PaletteIndex);
    }
  }

 private:
  TMindMapNode& m_topic;
  int m_level;
};

void ApplyAtLevel(TStyleSheet& sheet, TMindMapNode& topic, int level, TPaletteAssignment& pass) {
  if (const TColorScheme* scheme = sheet.ColorScheme()) {
    TTopicPaletteView view(topic, level);
    scheme->ApplyToNode(view, pass);
  }
  topic.Style().SetLevel(level);
  // Example: a topic at level 2 gives its parent relation level 1; levels 0 and 1 both give 0.
  topic.ParentRelation().Style().SetLevel(std::max(level - 1, 0));
}

// Depth first in child order, without recursion: documents may nest arbitrarily deep.
void ApplyToTree(TStyleSheet& sheet, TMindMapNode& root, int rootLevel, TPaletteAssignment& pass) {
  std::vector<std::pair<TMindMapNode*, int>> stack{{&root, rootLevel}};
  while (!stack.empty()) {
    CancelPoint();
    auto [topic, level] = stack.back();
    stack.pop_back();
    ApplyAtLevel(sheet, *topic, level, pass);
    const auto& children = topic->Children();
    // Children are pushed in reverse so the first child is popped first: for children A, B, C the
    // stack gets C, B, A, and all of A's subtree is done before B.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.emplace_back(*it, level + 1);
  }
}

}  // namespace

void ApplyStyleSheet(TStyleSheet& sheet, TMindMap& map) {
  map.RunInUpdate([&] {
    map.SetStyleSheet(sheet, sheet.Key());
    // A new pass: the rotation starts again.
    TPaletteAssignment pass;
    // Copy the list: applying never changes it, but it must not be walked while it could.
    const std::vector<TMindMapNode*> roots = map.CentralThemes();
    for (TMindMapNode* root : roots) ApplyToTree(sheet, *root, 0, pass);
  });
}

void ApplyToTopic(TStyleSheet& sheet, TMindMapNode& topic) {
  TPaletteAssignment pass;
  ApplyToTopic(sheet, topic, pass);
}

void ApplyToTopic(TStyleSheet& sheet, TMindMapNode& topic, TPaletteAssignment& pass) {
  ApplyAtLevel(sheet, topic, topic.Level(), pass);
}

void ApplyToSubtree(TStyleSheet& sheet, TMindMapNode& topic) {
  TPaletteAssignment pass;
  // The walk starts at the topic's own level, so its children get Level() + 1, as if the walk had
  // started at the root.
  ApplyToTree(sheet, topic, topic.Level(), pass);
}

TStyleSheet* FindDocumentStyleSheet(const TMindMap& map, std::string_view key, const TStyleSheetCatalogue& catalogue) {
  if (key.empty()) return nullptr;
  // The catalogue is asked first, so a catalogue sheet with this key wins over a document's custom
  // sheet with the same key.
  if (const int index = catalogue.StyleSheetIndex(key); index >= 0) return &catalogue.StyleSheet(index);
  if (map.CustomStyleSheet() != nullptr && AsciiSameText(map.CustomStyleSheetKey(), key))
    if (auto* own = dynamic_cast<TStyleSheet*>(map.CustomStyleSheet())) return own;
  return nullptr;
}

TStyleSheet* DocumentStyleSheet(const TMindMap& map, TStyleSheetCatalogue& catalogue) {
  if (TStyleSheet* sheet = FindDocumentStyleSheet(map, map.StyleSheetKey(), catalogue)) return sheet;
  return catalogue.CurrentStyleSheet();
}

void RegisterStyleSheetService(TStyleSheetCatalogue& catalogue) {
  // Both lambdas keep a reference to the catalogue, so it must outlive any call made through
  // MapServices.
  MapServices().applyStyleSheet = [&catalogue](TMindMap& map, std::string_view key) {
    TStyleSheet* sheet = key.empty() ? catalogue.CurrentStyleSheet() : FindDocumentStyleSheet(map, key, catalogue);
    // When the document lookup finds nothing for a non-empty key, the catalogue's FindStyleSheet
    // is tried; if that also fails, nothing is applied.
    if (sheet == nullptr && !key.empty()) sheet = catalogue.FindStyleSheet(key);
    if (sheet != nullptr) ApplyStyleSheet(*sheet, map);
  };
  MapServices().reapplyStyleSheet = [&catalogue](TMindMapNode& topic) {
    if (TMindMap* map = topic.Map())
      if (TStyleSheet* sheet = DocumentStyleSheet(*map, catalogue)) {
        // One assignment pass: a branch of 100,000 topics turned into main branches finds free
        // palette entries per parent once, not once per topic.
        ApplyToSubtree(*sheet, topic);
      }
  };
}

}  // namespace mv
