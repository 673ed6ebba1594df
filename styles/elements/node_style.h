#pragma once
// Topic styles: the single style of a topic or of the map-level overrides, and the leveled
// style of a style sheet that holds one item per tree level.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "styles/elements/element_style.h"

namespace mv {

// Assigned-value flags of topic styles (value 16 is unused).
using TNodeStyleValues = std::uint32_t;
inline constexpr TNodeStyleValues nsvFillColor = 1;
inline constexpr TNodeStyleValues nsvTextColor = 2;
inline constexpr TNodeStyleValues nsvAlignment = 4;
inline constexpr TNodeStyleValues nsvFont = 8;  // font scale and font style together
inline constexpr TNodeStyleValues nsvStrokeColor = 32;
inline constexpr TNodeStyleValues nsvBorderStyle = 64;
inline constexpr TNodeStyleValues nsvBorderWidth = 128;
inline constexpr TNodeStyleValues nsvStrokeStyle = 256;
inline constexpr TNodeStyleValues nsvMinWidth = 512;
inline constexpr TNodeStyleValues nsvMinHeight = 1024;
inline constexpr TNodeStyleValues nsvAll = nsvFillColor | nsvTextColor | nsvAlignment | nsvFont | nsvStrokeColor |
                                           nsvBorderStyle | nsvBorderWidth | nsvStrokeStyle | nsvMinWidth |
                                           nsvMinHeight;

inline constexpr float kMinFontScale = 0.2f;
inline constexpr float kMaxFontScale = 5.0f;
// Clamps to 0.2..5; a value that is not a number becomes 1.
float ClampFontScale(float scale);

// What the text metrics of a topic or free text depend on.
struct TFontKey {
  TStyleAlignment Alignment = saAuto;
  bool FontAssigned = false;  // font assigned anywhere in the style chain
  float Scale = 10;           // round(FontScale * 10)
  TFontStyles Style = 0;
  friend bool operator==(const TFontKey&, const TFontKey&) = default;
};

class TNodeStyleBase : public TElementStyle {
 public:
  // Every getter resolves the value for the given tree level.
  virtual TStyleAlignment GetAlignment(int level) const = 0;
  virtual TNodeBorderStyle GetBorderStyle(int level) const = 0;
  virtual double GetBorderWidth(int level) const = 0;
  virtual TColor GetFillColor(int level) const = 0;
  virtual float GetFontScale(int level) const = 0;
  virtual TFontStyles GetFontStyle(int level) const = 0;
  virtual TColor GetStrokeColor(int level) const = 0;
  virtual TStrokeStyle GetStrokeStyle(int level) const = 0;
  virtual TColor GetTextColor(int level) const = 0;
  // True when a flag of mask is assigned by this style or, failing that, anywhere up its chain.
  virtual bool IsValueAssigned(TNodeStyleValues mask, int level) const = 0;
  // Copies from a style of the same class; any other source is ignored.
  virtual void Assign(const TNodeStyleBase& source) = 0;
  // Clears all flags and restores the defaults.
  virtual void Reset() = 0;

 protected:
  TNodeStyleBase() = default;
};

class TNodeStyle : public TNodeStyleBase {
 public:
  static constexpr TStyleAlignment kDefaultAlignment = saAuto;
  static constexpr TNodeBorderStyle kDefaultBorderStyle = sbsDropRoundRect;
  static constexpr TStrokeStyle kDefaultStrokeStyle = ssSolid;

  explicit TNodeStyle(TNodeStyleBase* parentStyle = nullptr);

  TStyleAlignment GetAlignment(int level) const override;
  TNodeBorderStyle GetBorderStyle(int level) const override;
  // Own value when assigned, else the parent's; without parent a default by the own Level:
  // 2.5 for 0, 1.5 for 1, 1.0 deeper.
  double GetBorderWidth(int level) const override;
  TColor GetFillColor(int level) const override;
  float GetFontScale(int level) const override;
  TFontStyles GetFontStyle(int level) const override;
  TColor GetStrokeColor(int level) const override;
  TStrokeStyle GetStrokeStyle(int level) const override;
  TColor GetTextColor(int level) const override;
  bool IsValueAssigned(TNodeStyleValues mask, int level) const override;
  void Assign(const TNodeStyleBase& source) override;
  void Reset() override;
  bool HasAssignedValues() const override { return m_assignedValues != 0; }

  // Resolved at the style's own Level.
  TStyleAlignment Alignment() const { return GetAlignment(m_level); }
  TNodeBorderStyle BorderStyle() const { return GetBorderStyle(m_level); }
  double BorderWidth() const { return GetBorderWidth(m_level); }
  TColor FillColor() const { return GetFillColor(m_level); }
  float FontScale() const { return GetFontScale(m_level); }
  TFontStyles FontStyle() const { return GetFontStyle(m_level); }
  TColor StrokeColor() const { return GetStrokeColor(m_level); }
  TStrokeStyle StrokeStyle() const { return GetStrokeStyle(m_level); }
  TColor TextColor() const { return GetTextColor(m_level); }
  bool IsValueAssigned(TNodeStyleValues mask) const { return IsValueAssigned(mask, m_level); }
  // Own values only, 0 when not assigned; never inherited.
  double MinWidth() const { return (m_assignedValues & nsvMinWidth) ? m_minWidth : 0; }
  double MinHeight() const { return (m_assignedValues & nsvMinHeight) ? m_minHeight : 0; }
  // Alignment, font assigned anywhere in the chain, round(FontScale * 10), FontStyle.
  TFontKey FontKey() const;

  TNodeStyleValues AssignedValues() const { return m_assignedValues; }
  int Level() const { return m_level; }
  TNodeStyleBase* ParentStyle() const { return m_parentStyle; }

  // Each setter assigns the value (sets its flag) and reports a change when the value or the
  // flag differs.
  void SetAlignment(TStyleAlignment value);
  void SetBorderStyle(TNodeBorderStyle value);
  void SetBorderWidth(double value);
  void SetFillColor(TColor value);
  void SetFontScale(float value);  // clamped to 0.2..5
  void SetFontStyle(TFontStyles value);
  void SetFont(float scale, TFontStyles style);  // both font values in one change
  void SetStrokeColor(TColor value);
  void SetStrokeStyle(TStrokeStyle value);
  void SetTextColor(TColor value);
  // 0 clears the flag; any other value sets flag and value.
  void SetMinWidth(double value);
  void SetMinHeight(double value);
  // Turns the flags of mask on or off; the stored values stay.
  void SetValueAssigned(TNodeStyleValues mask, bool assigned);

  // Wiring, not values: no change is reported.
  void SetLevel(int level) { m_level = level; }
  void SetParentStyle(TNodeStyleBase* parentStyle) { m_parentStyle = parentStyle; }

  // Adds the source's flags and copies exactly the values those flags cover.
  void Merge(const TNodeStyle& source);

 protected:
  bool Has(TNodeStyleValues flag) const { return (m_assignedValues & flag) != 0; }
  // Stores the value, sets the flag and reports a change when anything differs.
  template <typename T>
  void SetAssigned(T& field, T value, TNodeStyleValues flag);

  TStyleAlignment m_alignment = kDefaultAlignment;
  TNodeBorderStyle m_borderStyle = kDefaultBorderStyle;
  double m_borderWidth = 0;
  TNodeStyleValues m_assignedValues = 0;
  TColor m_fillColor = clDefault;
  float m_fontScale = 1;
  TFontStyles m_fontStyle = 0;
  std::int32_t m_level = 0;
  double m_minHeight = 0;
  double m_minWidth = 0;
  TNodeStyleBase* m_parentStyle = nullptr;
  TColor m_strokeColor = clDefault;
  TStrokeStyle m_strokeStyle = kDefaultStrokeStyle;
  TColor m_textColor = clDefault;
};

// One topic style per tree level; the last item serves all deeper levels.
class TLeveledNodeStyle : public TNodeStyleBase {
 public:
  TLeveledNodeStyle();
  ~TLeveledNodeStyle() override;

  TStyleAlignment GetAlignment(int level) const override;
  TNodeBorderStyle GetBorderStyle(int level) const override;
  double GetBorderWidth(int level) const override;
  TColor GetFillColor(int level) const override;
  float GetFontScale(int level) const override;
  TFontStyles GetFontStyle(int level) const override;
  TColor GetStrokeColor(int level) const override;
  TStrokeStyle GetStrokeStyle(int level) const override;
  TColor GetTextColor(int level) const override;
  bool IsValueAssigned(TNodeStyleValues mask, int level) const override;
  // Only from another TLeveledNodeStyle: takes its level count, then assigns item by item.
  void Assign(const TNodeStyleBase& source) override;
  // Back to one item, reset.
  void Reset() override;
  bool HasAssignedValues() const override;

  int LevelCount() const { return static_cast<int>(m_items.size()); }
  // Ignored when count <= 0 or unchanged; items get Level = index.
  void SetLevelCount(int count);
  // The item for tree level: item[min(level, LevelCount - 1)] (negative levels use item 0).
  TNodeStyle& LevelStyle(int level) const;
  // Throws EOWToolsException when index is out of range.
  TNodeStyle& Item(int index) const;

 protected:
  std::unique_ptr<TNodeStyle> NewItem(int index);

  std::vector<std::unique_ptr<TNodeStyle>> m_items;
};

}  // namespace mv

template <>
struct std::hash<mv::TFontKey> {
  std::size_t operator()(const mv::TFontKey& k) const noexcept {
    return std::hash<float>()(k.Scale) ^ (static_cast<std::size_t>(k.Alignment) << 1) ^
           (static_cast<std::size_t>(k.FontAssigned) << 4) ^ (static_cast<std::size_t>(k.Style) << 8);
  }
};
