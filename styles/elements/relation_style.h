#pragma once
// Relation styles: the single style of a relation or cross link, and the leveled hierarchy
// style of a style sheet.
#include <cstdint>
#include <memory>
#include <vector>

#include "styles/elements/element_style.h"

namespace mv {

// Assigned-value flags of relation styles (8-bit set).
using TRelationStyleValues = std::uint8_t;
inline constexpr TRelationStyleValues rsvLineStyle = 1;
inline constexpr TRelationStyleValues rsvLineWidth = 2;
inline constexpr TRelationStyleValues rsvPathStyle = 4;
inline constexpr TRelationStyleValues rsvSourceArrow = 8;
inline constexpr TRelationStyleValues rsvTargetArrow = 16;
inline constexpr TRelationStyleValues rsvColor = 32;
inline constexpr TRelationStyleValues rsvAll =
    rsvLineStyle | rsvLineWidth | rsvPathStyle | rsvSourceArrow | rsvTargetArrow | rsvColor;

// Width of a line style when no width is assigned anywhere in the chain.
float DefaultLineWidth(TRelationLineStyle lineStyle);

class TRelationStyleBase : public TElementStyle {
 public:
  // Every getter resolves the value for the given tree level.
  virtual TColor GetColor(int level) const = 0;
  virtual TRelationLineStyle GetLineStyle(int level) const = 0;
  virtual float GetLineWidth(int level) const = 0;
  virtual TPathStyle GetPathStyle(int level) const = 0;
  virtual TArrowStyle GetSourceArrow(int level) const = 0;
  virtual TArrowStyle GetTargetArrow(int level) const = 0;
  // Copies from a style of the same class; any other source is ignored.
  virtual void Assign(const TRelationStyleBase& source) = 0;
  // Clears all flags and restores the defaults.
  virtual void Reset() = 0;
  // True when a flag of mask is assigned by this style or, failing that, anywhere up its chain.
  virtual bool IsValueAssigned(TRelationStyleValues mask, int level) const = 0;

 protected:
  TRelationStyleBase() = default;
};

class TRelationStyle : public TRelationStyleBase {
 public:
  static constexpr TRelationLineStyle kDefaultLineStyle = penCable;
  static constexpr TPathStyle kDefaultPathStyle = psBezier;
  static constexpr TArrowStyle kDefaultArrow = asNone;

  explicit TRelationStyle(TRelationStyleBase* parentStyle = nullptr);

  TColor GetColor(int level) const override;
  TRelationLineStyle GetLineStyle(int level) const override;
  // Own value when assigned, else the parent's; without parent DefaultLineWidth of the stored
  // line style.
  float GetLineWidth(int level) const override;
  TPathStyle GetPathStyle(int level) const override;
  TArrowStyle GetSourceArrow(int level) const override;
  TArrowStyle GetTargetArrow(int level) const override;
  void Assign(const TRelationStyleBase& source) override;
  void Reset() override;
  bool IsValueAssigned(TRelationStyleValues mask, int level) const override;
  bool HasAssignedValues() const override { return m_assignedValues != 0; }

  // Resolved at the style's own Level.
  TColor Color() const { return GetColor(m_level); }
  TRelationLineStyle LineStyle() const { return GetLineStyle(m_level); }
  float LineWidth() const { return GetLineWidth(m_level); }
  TPathStyle PathStyle() const { return GetPathStyle(m_level); }
  TArrowStyle SourceArrow() const { return GetSourceArrow(m_level); }
  TArrowStyle TargetArrow() const { return GetTargetArrow(m_level); }
  bool IsValueAssigned(TRelationStyleValues mask) const { return IsValueAssigned(mask, m_level); }
  // Source or target arrow is not "none".
  bool HasArrows() const;

  TRelationStyleValues AssignedValues() const { return m_assignedValues; }
  int Level() const { return m_level; }
  TRelationStyleBase* ParentStyle() const { return m_parentStyle; }

  // Each setter assigns the value (sets its flag) and reports a change when the value or the
  // flag differs.
  void SetColor(TColor value);
  void SetLineStyle(TRelationLineStyle value);
  void SetLineWidth(float value);
  void SetPathStyle(TPathStyle value);
  void SetSourceArrow(TArrowStyle value);
  void SetTargetArrow(TArrowStyle value);
  // Turns flags on or off; the stored values stay.
  void SetValueAssigned(TRelationStyleValues mask, bool assigned);
  // By bit position (0 line style .. 5 color); positions outside 0..7 are ignored.
  void SetValueAssignedAt(int position, bool assigned);

  // Wiring, not values: no change is reported.
  void SetLevel(int level) { m_level = level; }
  void SetParentStyle(TRelationStyleBase* parentStyle) { m_parentStyle = parentStyle; }

  // Adds the source's flags and copies exactly the values those flags cover.
  void Merge(const TRelationStyle& source);

  // Shapes the stored (not assigned) line style and target arrow of a cross-link style from the
  // hierarchy line style: penDouble -> penDashedDouble, penSolidThin -> penDashedThin,
  // penWideCable / penDashedDouble / penDashedThin unchanged, others -> penWideCable; with
  // setArrow the target arrow becomes "openArrow" for double lines, else "singleArrow".
  void DeriveCrossLinkStyle(TRelationLineStyle hierarchyLineStyle, bool setArrow);

 protected:
  bool Has(TRelationStyleValues flag) const { return (m_assignedValues & flag) != 0; }
  template <typename T>
  void SetAssigned(T& field, T value, TRelationStyleValues flag);

  TColor m_color = clDefault;
  TRelationStyleValues m_assignedValues = 0;
  std::int32_t m_level = 0;
  TRelationLineStyle m_lineStyle = kDefaultLineStyle;
  float m_lineWidth = 0;
  TRelationStyleBase* m_parentStyle = nullptr;
  TPathStyle m_pathStyle = kDefaultPathStyle;
  TArrowStyle m_sourceArrow = kDefaultArrow;
  TArrowStyle m_targetArrow = kDefaultArrow;
};

// One relation style per tree level; the last item serves all deeper levels.
class TLeveledRelationStyle : public TRelationStyleBase {
 public:
  TLeveledRelationStyle();
  ~TLeveledRelationStyle() override;

  TColor GetColor(int level) const override;
  TRelationLineStyle GetLineStyle(int level) const override;
  float GetLineWidth(int level) const override;
  TPathStyle GetPathStyle(int level) const override;
  TArrowStyle GetSourceArrow(int level) const override;
  TArrowStyle GetTargetArrow(int level) const override;
  // Only from another TLeveledRelationStyle: takes its level count, then assigns item by item.
  void Assign(const TRelationStyleBase& source) override;
  // Back to one item, reset.
  void Reset() override;
  bool IsValueAssigned(TRelationStyleValues mask, int level) const override;
  bool HasAssignedValues() const override;

  int LevelCount() const { return static_cast<int>(m_items.size()); }
  // Ignored when count <= 0 or unchanged; items get Level = index.
  void SetLevelCount(int count);
  // The item for tree level: item[min(level, LevelCount - 1)] (negative levels use item 0).
  TRelationStyle& LevelStyle(int level) const;
  // Throws EOWToolsException when index is out of range.
  TRelationStyle& Item(int index) const;

 protected:
  std::unique_ptr<TRelationStyle> NewItem(int index);

  std::vector<std::unique_ptr<TRelationStyle>> m_items;
};

}  // namespace mv
