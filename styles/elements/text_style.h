#pragma once
// Style of free texts.
#include <cstdint>

#include "styles/elements/element_style.h"
#include "styles/elements/node_style.h"

namespace mv {

// Assigned-value flags of text styles.
using TTextStyleValues = std::uint32_t;
inline constexpr TTextStyleValues tsvFillColor = 1;
inline constexpr TTextStyleValues tsvTextColor = 2;
inline constexpr TTextStyleValues tsvAlignment = 4;
inline constexpr TTextStyleValues tsvFont = 8;  // font scale and font style together
inline constexpr TTextStyleValues tsvCallout = 16;
inline constexpr TTextStyleValues tsvAll = tsvFillColor | tsvTextColor | tsvAlignment | tsvFont | tsvCallout;

class TTextStyle : public TElementStyle {
 public:
  static constexpr TStyleAlignment kDefaultAlignment = saAuto;
  static constexpr TCalloutStyle kDefaultCallout = csNone;

  explicit TTextStyle(TTextStyle* parentStyle = nullptr);

  virtual void Reset();
  bool HasAssignedValues() const override { return m_assignedValues != 0; }

  // Resolved through the parent chain.
  TStyleAlignment GetAlignment() const;
  TCalloutStyle GetCallout() const;
  TColor GetFillColor() const;
  float GetFontScale() const;
  TFontStyles GetFontStyle() const;
  TColor GetTextColor() const;
  TStyleAlignment Alignment() const { return GetAlignment(); }
  TCalloutStyle Callout() const { return GetCallout(); }
  TColor FillColor() const { return GetFillColor(); }
  float FontScale() const { return GetFontScale(); }
  TFontStyles FontStyle() const { return GetFontStyle(); }
  TColor TextColor() const { return GetTextColor(); }
  // True when a flag of mask is assigned by this style or anywhere up its chain.
  bool IsValueAssigned(TTextStyleValues mask) const;
  TFontKey FontKey() const;

  TTextStyleValues AssignedValues() const { return m_assignedValues; }
  TTextStyle* ParentStyle() const { return m_parentStyle; }
  // Wiring, not a value: no change is reported.
  void SetParentStyle(TTextStyle* parentStyle) { m_parentStyle = parentStyle; }

  // Each setter assigns the value (sets its flag) and reports a change when the value or the
  // flag differs.
  void SetAlignment(TStyleAlignment value);
  void SetCallout(TCalloutStyle value);
  void SetFillColor(TColor value);
  void SetFontScale(float value);  // clamped to 0.2..5
  void SetFontStyle(TFontStyles value);
  void SetFont(float scale, TFontStyles style);
  void SetTextColor(TColor value);
  // Turns flags on or off; the stored values stay.
  void SetValueAssigned(TTextStyleValues mask, bool assigned);

  // Copies the source's flags, then every value as the source resolves it.
  void Assign(const TTextStyle& source);
  // Adds the source's flags and copies exactly the values those flags cover.
  void Merge(const TTextStyle& source);

 protected:
  bool Has(TTextStyleValues flag) const { return (m_assignedValues & flag) != 0; }
  // The first style of the chain that assigns flag, or the last one of the chain.
  const TTextStyle& Resolver(TTextStyleValues flag) const;
  template <typename T>
  void SetAssigned(T& field, T value, TTextStyleValues flag);

  TStyleAlignment m_alignment = kDefaultAlignment;
  TCalloutStyle m_callout = kDefaultCallout;
  TTextStyleValues m_assignedValues = 0;
  TColor m_fillColor = clDefault;
  float m_fontScale = 1;
  TFontStyles m_fontStyle = 0;
  TTextStyle* m_parentStyle = nullptr;
  TColor m_textColor = clDefault;
};

}  // namespace mv
