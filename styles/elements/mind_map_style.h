#pragma once
// Whole-map styles: the map's own overrides (TMindMapStyle) and the leveled style that a style
// sheet is made of (TLeveledMindMapStyle). Each owns a topic, a hierarchy-relation, a
// cross-link and a free-text sub-style and reports their changes as its own.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "styles/elements/background_pattern.h"
#include "styles/elements/element_style.h"
#include "styles/elements/node_style.h"
#include "styles/elements/relation_style.h"
#include "styles/elements/text_style.h"

namespace mv {

// Assigned-value flags of map styles (8-bit set).
using TMindMapStyleValues = std::uint8_t;
inline constexpr TMindMapStyleValues msvConnectionStyle = 1;
inline constexpr TMindMapStyleValues msvBackgroundColor = 2;
inline constexpr TMindMapStyleValues msvBackgroundPattern = 4;
inline constexpr TMindMapStyleValues msvCheckboxColor = 8;
inline constexpr TMindMapStyleValues msvNoteIndicatorColor = 16;
inline constexpr TMindMapStyleValues msvAll =
    msvConnectionStyle | msvBackgroundColor | msvBackgroundPattern | msvCheckboxColor | msvNoteIndicatorColor;

class TLeveledMindMapStyle;

class TMindMapStyleBase : public TElementStyle {
 public:
  static constexpr TColor kDefaultBackgroundColor = clWhite;
  static constexpr TColor kDefaultCheckboxColor = clNone;
  static constexpr TColor kDefaultNoteIndicatorColor = clNone;
  static constexpr TConnectionStyle kDefaultConnectionStyle = cnsCentered;

  ~TMindMapStyleBase() override;

  // Fired with the topic sub-style after a change of it (after OnChange).
  std::function<void(TNodeStyleBase&)> OnNodeStyleChange;

  // True when the map style itself assigns a value (sub-styles not counted).
  bool HasAssignedValues() const override { return m_assignedValues != 0; }
  virtual TColor GetBackgroundColor() const;
  // The pattern in effect, or nullptr for none.
  virtual TBackgroundPattern* GetBackgroundPattern() const;

  // Resolved through the parent chain.
  TColor GetCheckboxColor() const;
  TConnectionStyle GetConnectionStyle() const;
  TColor GetNoteIndicatorColor() const;
  // Without an own background color, the representative color of the pattern in effect;
  // else GetBackgroundColor.
  TColor EffectiveBackgroundColor() const;
  // No own background color and a pattern in effect.
  bool ShowsBackgroundPattern() const;
  // False only when the checkbox color is assigned somewhere in the chain and resolves to a color.
  bool IsCheckboxColorAutomatic() const;
  bool IsNoteIndicatorColorAutomatic() const;
  // True when a flag of mask is assigned by this style or anywhere up its chain.
  bool IsValueAssigned(TMindMapStyleValues mask) const;

  TMindMapStyleValues AssignedValues() const { return m_assignedValues; }
  TLeveledMindMapStyle* ParentStyle() const { return m_parentStyle; }

  // Each setter assigns the value (sets its flag) and reports a change when the value or the
  // flag differs.
  void SetBackgroundColor(TColor value);
  // A reference, not owned (nullptr: explicitly no pattern). Frees an adopted custom pattern
  // that is not the new value.
  void SetBackgroundPattern(TBackgroundPattern* value);
  // Takes ownership of a custom pattern and uses it as the background pattern.
  void AdoptCustomPattern(std::unique_ptr<TBackgroundPattern> pattern);
  // The "#name" value of a custom pattern that was read but not made yet: styles know no
  // pictures, so the picture layer makes the pattern once the document's pictures are in. Empty
  // when none waits; any later change of the pattern drops it.
  const std::string& WantedCustomPattern() const { return m_wantedCustomPattern; }
  void SetWantedCustomPattern(std::string value) { m_wantedCustomPattern = std::move(value); }
  void SetCheckboxColor(TColor value);
  void SetConnectionStyle(TConnectionStyle value);
  void SetNoteIndicatorColor(TColor value);
  // Turns flags on or off; the stored values stay.
  void SetValueAssigned(TMindMapStyleValues mask, bool assigned);
  // By bit position (0 connection style .. 4 note indicator color); outside 0..7 ignored.
  void SetValueAssignedAt(int position, bool assigned);

  // Copies flags, connection style, the resolved background color and pattern, checkbox and
  // note indicator colors, then assigns the four sub-styles from the source's.
  void Assign(const TMindMapStyleBase& source);
  // Defaults, sub-styles reset, cross-link style derived again.
  void Reset();
  // Shapes the cross-link style from the line style the hierarchy style resolves for level 0.
  void DeriveCrossLinkStyle();

  TNodeStyleBase& NodeStyle() const { return *m_nodeStyle; }
  TRelationStyleBase& RelationStyle() const { return *m_relationStyle; }
  TRelationStyle& CrossLinkStyle() const { return *m_crossLinkStyle; }
  TTextStyle& TextStyle() const { return *m_textStyle; }

 protected:
  explicit TMindMapStyleBase(TLeveledMindMapStyle* parentStyle);

  // Concrete constructors call this: creates the sub-styles, subscribes to them and resets.
  void Initialize();
  void UpdateStateChanged(bool updating) override;
  // Fills m_nodeStyle, m_relationStyle, m_crossLinkStyle and m_textStyle.
  virtual void CreateSubStyles() = 0;

  bool Has(TMindMapStyleValues flag) const { return (m_assignedValues & flag) != 0; }
  template <typename T>
  void SetAssigned(T& field, T value, TMindMapStyleValues flag);
  // Reports a change and the node-style change (deferred inside a bracket).
  void NodeStyleChanged();
  void DeliverNodeStyleChange();
  // Sets the pattern reference; frees an adopted pattern that is not the new value.
  void StorePattern(TBackgroundPattern* value);

  TColor m_backgroundColor = kDefaultBackgroundColor;
  TBackgroundPattern* m_backgroundPattern = nullptr;
  TColor m_checkboxColor = kDefaultCheckboxColor;
  TConnectionStyle m_connectionStyle = kDefaultConnectionStyle;
  std::unique_ptr<TRelationStyle> m_crossLinkStyle;
  TMindMapStyleValues m_assignedValues = 0;
  std::unique_ptr<TNodeStyleBase> m_nodeStyle;
  bool m_nodeStyleChangePending = false;
  TColor m_noteIndicatorColor = kDefaultNoteIndicatorColor;
  std::unique_ptr<TBackgroundPattern> m_ownedPattern;
  std::unique_ptr<TRelationStyleBase> m_relationStyle;
  TLeveledMindMapStyle* m_parentStyle = nullptr;
  std::unique_ptr<TTextStyle> m_textStyle;
  std::string m_wantedCustomPattern;
};

// The map's own overrides: single sub-styles whose parents are the parent map style's.
class TMindMapStyle : public TMindMapStyleBase {
 public:
  explicit TMindMapStyle(TLeveledMindMapStyle* parentStyle = nullptr);

  TNodeStyle& NodeStyle() const { return static_cast<TNodeStyle&>(*m_nodeStyle); }
  TRelationStyle& RelationStyle() const { return static_cast<TRelationStyle&>(*m_relationStyle); }

  // Wiring, not a value: re-parents the sub-styles too; no change is reported.
  void SetParentStyle(TLeveledMindMapStyle* parentStyle);

 protected:
  void CreateSubStyles() override;
};

// The style a style sheet is made of: leveled topic and hierarchy styles, no parent.
class TLeveledMindMapStyle : public TMindMapStyleBase {
 public:
  TLeveledMindMapStyle();

  TLeveledNodeStyle& NodeStyle() const { return static_cast<TLeveledNodeStyle&>(*m_nodeStyle); }
  TLeveledRelationStyle& RelationStyle() const { return static_cast<TLeveledRelationStyle&>(*m_relationStyle); }

 protected:
  void CreateSubStyles() override;
};

}  // namespace mv
