/*
 * Declares the group-border style: six plain values with constexpr defaults, their getters and
 * setters, and three derived tests on fill and border. Unlike the topic styles it keeps no flags,
 * so HasAssignedValues answers true and every stored value counts as set. The setters, Assign and
 * Reset report changes through the inherited Changed.
 */
#pragma once
// Style of a group border. It has no parent and no flags: every value is always in effect.
#include <cstdint>

#include "styles/elements/element_style.h"

namespace mv {

class TNodeGroupStyle : public TElementStyle {
 public:
  static constexpr TGroupBorderStyle kDefaultBorderStyle = gbsRoundRect;
  static constexpr double kDefaultBorderWidth = 4.0;
  static constexpr TColor kDefaultFillColor = RGBColor(0xFF, 0xEC, 0xB3);
  static constexpr std::int32_t kDefaultPadding = 4;
  // Bounds applied by SetPadding; the default of 4 lies inside them.
  static constexpr std::int32_t kMinPadding = -4;
  static constexpr std::int32_t kMaxPadding = 20;
  static constexpr TColor kDefaultStrokeColor = RGBColor(0xFF, 0xAB, 0x00);
  static constexpr TStrokeStyle kDefaultStrokeStyle = ssSolid;

  TNodeGroupStyle();

  bool HasAssignedValues() const override { return true; }
  void Assign(const TNodeGroupStyle& source);
  void Reset();

  TGroupBorderStyle BorderStyle() const { return m_borderStyle; }
  double BorderWidth() const { return m_borderWidth; }
  TColor FillColor() const { return m_fillColor; }
  int Padding() const { return m_padding; }
  TColor StrokeColor() const { return m_strokeColor; }
  TStrokeStyle StrokeStyle() const { return m_strokeStyle; }

  void SetBorderStyle(TGroupBorderStyle value);
  void SetBorderWidth(double value);
  void SetFillColor(TColor value);
  void SetPadding(int value);  // clamped to -4..20
  void SetStrokeColor(TColor value);
  void SetStrokeStyle(TStrokeStyle value);

  // BorderWidth > 0 and a stroke color other than clNone.
  bool HasBorder() const { return m_borderWidth > 0 && m_strokeColor != clNone; }
  bool HasFill() const { return m_fillColor != clNone; }
  // No fill and no border.
  bool IsInvisible() const { return m_fillColor == clNone && (m_borderWidth == 0 || m_strokeColor == clNone); }

 protected:
  // Shared by all six setters. T is deduced from both arguments, so the value passed must already
  // have the field's exact type.
  template <typename T>
  void SetValue(T& field, T value);

  TGroupBorderStyle m_borderStyle = kDefaultBorderStyle;
  double m_borderWidth = kDefaultBorderWidth;
  TColor m_fillColor = kDefaultFillColor;
  // Holds a value within kMinPadding..kMaxPadding whenever it was written through SetPadding.
  std::int32_t m_padding = kDefaultPadding;
  TColor m_strokeColor = kDefaultStrokeColor;
  TStrokeStyle m_strokeStyle = kDefaultStrokeStyle;
};

}  // namespace mv
