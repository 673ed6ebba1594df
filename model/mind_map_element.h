#pragma once
// Base classes of every element of a map, and the free texts and pictures attached to topics
// and relations.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/types.h"
#include "model/layout_state.h"
#include "model/model_enums.h"
#include "model/node_decorations.h"

namespace mv {

class TMindMap;
class TMindMapNode;
class TContainedElement;
class TMindMapText;
class TMindMapImage;
class TTextStyle;

class TMindMapElement {
 public:
  explicit TMindMapElement(TMindMap* map) : m_map(map) {}
  virtual ~TMindMapElement() = default;
  TMindMapElement(const TMindMapElement&) = delete;
  TMindMapElement& operator=(const TMindMapElement&) = delete;

  TMindMap* Map() const { return m_map; }

  // The element's GUID, made on first use (URL-safe Base64 of 16 random bytes).
  const std::string& GetGuid();
  const std::string& Guid() const { return m_guid; }
  bool HasGuid() const { return !m_guid.empty(); }
  void SetGuid(std::string guid) { m_guid = std::move(guid); }

  bool Selected() const { return m_selected; }
  // Maintained by the map's selection only.
  void SetSelectedFlag(bool value) { m_selected = value; }

  virtual TFloatRect GetBounds() const { return {}; }
  virtual TElementKind ElementKind() const = 0;
  virtual bool IsEditing() const { return false; }
  virtual bool IsVisible() const { return true; }
  virtual TFloatPoint GetPosition() const = 0;
  virtual void SetPosition(TFloatPoint p) = 0;
  virtual void ClearStyleValues(std::uint32_t /*mask*/) {}
  virtual void ResetStyle() {}
  virtual void CollectImageNames(std::vector<std::string>& /*names*/) const {}
  virtual bool HitTest(TFloatPoint p) const;
  virtual void ApplyColor(TColor /*color*/) {}

 private:
  TMindMap* m_map;
  std::string m_guid;
  bool m_selected = false;
};

// An element that owns attached free texts and pictures (topics and relations).
class TCompositeElement : public TMindMapElement {
 public:
  using TMindMapElement::TMindMapElement;
  ~TCompositeElement() override;

  TMindMapImage& AddImage(std::string name, std::string thumbnail = {});
  TMindMapText& AddText(std::string text, TTextFormat format = TTextFormat::Markdown);
  int AttachedCount() const { return static_cast<int>(m_attached.size()); }
  TContainedElement& AttachedElements(int index) const { return *m_attached[static_cast<size_t>(index)]; }
  int IndexOfAttached(const TContainedElement* element) const;
  void MoveAttached(TContainedElement* element, int newIndex);
  // Moves an attached element to another composite; its offset stays as it was.
  void MoveAttachedTo(TContainedElement* element, TCompositeElement& target);
  void RemoveAttached(TContainedElement* element);
  void RemoveAllAttached();
  TFloatRect UnionWithAttached(TFloatRect rect) const;
  // The last attached element (other than `except`) that the point hits.
  TContainedElement* HitAttached(TFloatPoint p, const TContainedElement* except = nullptr) const;

  virtual void ChildDetached(TContainedElement& /*child*/) {}
  // Forwards a change of the element or an attached element to the map.
  virtual void ChildChanged(TMindMapElement& child);
  virtual void ImageChanged(const std::string& name, bool removed);

 private:
  std::vector<std::unique_ptr<TContainedElement>> m_attached;
};

// An element attached to a composite element at an offset from the owner's position.
class TContainedElement : public TMindMapElement {
 public:
  TContainedElement(TMindMap* map, TCompositeElement* owner) : TMindMapElement(map), m_owner(owner) {}

  TCompositeElement* Owner() const { return m_owner; }
  void SetOwner(TCompositeElement* owner) { m_owner = owner; }
  TFloatPoint Offset() const { return m_offset; }
  void SetOffset(TFloatPoint offset) { m_offset = offset; }

  TFloatPoint GetPosition() const override;
  void SetPosition(TFloatPoint p) override;
  bool IsVisible() const override;

  // Stepping through the owner's attached elements of the same sequence (nested free texts and
  // all other elements form two sequences); nullptr at the end.
  TContainedElement* NextSibling() const;
  TContainedElement* PreviousSibling() const;
  virtual bool IsNestedSequence() const { return false; }

 private:
  TCompositeElement* m_owner;
  TFloatPoint m_offset;
};

class TMindMapText final : public TContainedElement {
 public:
  TMindMapText(TMindMap* map, TCompositeElement* owner);
  ~TMindMapText() override;

  TElementKind ElementKind() const override { return TElementKind::FreeText; }
  const std::string& Text() const { return m_text; }
  TTextFormat TextFormat() const { return m_textFormat; }
  void SetText(std::string_view text, TTextFormat format);
  bool Nested() const { return m_nested; }
  void SetNested(bool value) { m_nested = value; }
  bool IsNestedSequence() const override { return m_nested; }
  TTextStyle& Style() const { return *m_style; }
  void ResetStyle() override;
  // Measured extent and size, kept by the layout; a change of text or style marks it pending.
  TFreeTextLayoutState& LayoutState() { return m_layoutState; }
  const TFreeTextLayoutState& LayoutState() const { return m_layoutState; }

 private:
  TFreeTextLayoutState m_layoutState;
  std::string m_text;
  TTextFormat m_textFormat = TTextFormat::Markdown;
  bool m_nested = false;
  std::unique_ptr<TTextStyle> m_style;
};

class TMindMapImage final : public TContainedElement {
 public:
  TMindMapImage(TMindMap* map, TCompositeElement* owner) : TContainedElement(map, owner) {}

  TElementKind ElementKind() const override { return TElementKind::Picture; }
  TFloatRect GetBounds() const override;
  void CollectImageNames(std::vector<std::string>& names) const override;

  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  const std::string& Thumbnail() const { return m_thumbnail; }
  void SetThumbnail(std::string name) { m_thumbnail = std::move(name); }
  const std::string& Link() const { return m_link; }
  void SetLink(std::string link) { m_link = std::move(link); }
  TClipShape ClipShape() const { return m_clip; }
  void SetClipShape(TClipShape clip) { m_clip = clip; }
  // The drawn size in map units.
  double Width() const { return m_width; }
  double Height() const { return m_height; }
  void SetSize(double width, double height) {
    m_width = width;
    m_height = height;
  }
  // Sizes are computed with a scale of at least 0.01.
  double Scale() const { return m_scale; }
  void SetScale(double scale) { m_scale = scale; }
  bool PositionLocked() const { return m_positionLocked; }
  void SetPositionLocked(bool value) { m_positionLocked = value; }
  const std::optional<TPictureSource>& Source() const { return m_source; }
  void SetSource(std::optional<TPictureSource> source) { m_source = std::move(source); }

 private:
  std::string m_name;
  std::string m_thumbnail;
  std::string m_link;
  TClipShape m_clip = clsNone;
  double m_width = 0;
  double m_height = 0;
  double m_scale = 1.0;
  bool m_positionLocked = false;
  std::optional<TPictureSource> m_source;
};

}  // namespace mv
