#pragma once
// Lines between topics: the line from a topic to its parent, and cross links.

#include "model/mind_map_element.h"
#include "model/relation_path.h"
#include "styles/elements/relation_style.h"

namespace mv {

class TMindMapRelation : public TCompositeElement {
 public:
  TMindMapRelation(TMindMap* map, bool crossLink);
  ~TMindMapRelation() override;

  virtual TMindMapNode* SourceNode() const = 0;
  virtual TMindMapNode* TargetNode() const = 0;
  virtual TMindMapNode* OtherEnd() const { return TargetNode(); }

  TRelationStyle& Style() const { return m_style; }
  void ResetStyle() override;
  void ClearStyleValues(std::uint32_t mask) override;

  // The geometry of the line, filled by the layout.
  TRelationPath& Path() { return m_path; }
  const TRelationPath& Path() const { return m_path; }

  // The point the user moved the line through, kept as documents store it: its offset from the
  // midpoint of the line's ends, so that it follows the topics when they move. Connections that
  // cannot bend through it clear it.
  bool HasCustomPoint() const { return m_hasCustomPoint; }
  TFloatPoint CustomPoint() const { return m_path.CustomOffset; }
  void SetCustomPoint(TFloatPoint offset) {
    m_path.CustomOffset = offset;
    m_hasCustomPoint = true;
  }
  void ClearCustomPoint() { m_hasCustomPoint = false; }

  // Attached elements hang off the middle of the line as last laid out.
  TFloatPoint GetPosition() const override { return m_path.MidPoint(); }
  void SetPosition(TFloatPoint) override {}

 private:
  // Held in place, as the path is: a layout pass reads both for every relation.
  mutable TRelationStyle m_style;
  TRelationPath m_path;
  bool m_hasCustomPoint = false;
};

// The line from a topic to its parent; one per topic, owned by it.
class TParentRelation final : public TMindMapRelation {
 public:
  TParentRelation(TMindMap* map, TMindMapNode* child);

  TElementKind ElementKind() const override { return TElementKind::ParentRelation; }
  TMindMapNode* Child() const { return m_child; }
  TMindMapNode* SourceNode() const override;
  TMindMapNode* TargetNode() const override { return m_child; }
  bool IsVisible() const override;

 private:
  TMindMapNode* m_child;
};

class TCrossLink final : public TMindMapRelation {
 public:
  TCrossLink(TMindMap* map, TMindMapNode* source, TMindMapNode* target);

  TElementKind ElementKind() const override { return TElementKind::CrossLink; }
  TMindMapNode* Source() const { return m_source; }
  TMindMapNode* Target() const { return m_target; }
  void SetEnds(TMindMapNode* source, TMindMapNode* target) {
    m_source = source;
    m_target = target;
  }
  TMindMapNode* SourceNode() const override { return m_source; }
  TMindMapNode* TargetNode() const override { return m_target; }
  bool IsVisible() const override;
  // Drawn like a parent-child line.
  bool AsHierarchy() const { return m_asHierarchy; }
  void SetAsHierarchy(bool value) { m_asHierarchy = value; }

 private:
  TMindMapNode* m_source;
  TMindMapNode* m_target;
  bool m_asHierarchy = false;
};

}  // namespace mv
