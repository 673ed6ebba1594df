/*
 * Builds the lines between topics. Each relation's style falls back on the map's cross-link or
 * relation style, and its changes are reported to the map as element changes. A parent line finds
 * its source through the child's current parent; a cross link keeps both ends.
 */
#include "model/mind_map_relation.h"

#include "model/mind_map.h"
#include "styles/elements/mind_map_style.h"
#include "styles/elements/relation_style.h"

namespace mv {

TMindMapRelation::TMindMapRelation(TMindMap* map, bool crossLink)
    : TCompositeElement(map),
      m_style(map ? (crossLink ? &map->Style().CrossLinkStyle() : &map->Style().RelationStyle()) : nullptr) {
  m_style.OnChange = [this](TElementStyle&) {
    if (Map()) Map()->Changed(mcfElements);
  };
}

TMindMapRelation::~TMindMapRelation() = default;

void TMindMapRelation::ResetStyle() {
  m_style.Reset();
}

void TMindMapRelation::ClearStyleValues(std::uint32_t mask) {
  // Only the low eight bits are read; each set bit clears the assigned flag at that index, so mask
  // 5 clears indexes 0 and 2.
  for (int bit = 0; bit < 8; ++bit)
    if (mask & (1u << bit)) m_style.SetValueAssignedAt(bit, false);
}

TParentRelation::TParentRelation(TMindMap* map, TMindMapNode* child) : TMindMapRelation(map, false), m_child(child) {}

TMindMapNode* TParentRelation::SourceNode() const {
  return m_child->Parent();
}

bool TParentRelation::IsVisible() const {
  // The line shows only when the child has a parent that is visible and not collapsed.
  const TMindMapNode* parent = m_child->Parent();
  return parent && parent->Visible() && !parent->Collapsed();
}

TCrossLink::TCrossLink(TMindMap* map, TMindMapNode* source, TMindMapNode* target)
    : TMindMapRelation(map, true), m_source(source), m_target(target) {}

bool TCrossLink::IsVisible() const {
  return m_source && m_target && m_source->Visible() && m_target->Visible();
}

}  // namespace mv
