#pragma once
// A topic: its place in the tree, its content, decorations, state and appearance.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/layout_options.h"
#include "model/layout_state.h"
#include "model/mind_map_element.h"
#include "model/mind_map_relation.h"
#include "model/node_decorations.h"

namespace mv {

class TNodeStyle;

// Change kinds a topic reports to its map (bits of one byte).
enum TNodeChangeKind : std::uint8_t {
  nckRestyle = 1,
  nckFont = 2,
  nckText = 4,
  nckLayout = 16,
  nckNoteIndicator = 32,
  nckNumbering = 64,
  nckDate = 128,
};

class TMindMapNode final : public TCompositeElement {
 public:
  static constexpr double kDefaultWidth = 100;
  static constexpr double kDefaultHeight = 20;

  // Topics are made by their map (TMindMap::CreateTopic), which owns them.
  TMindMapNode(TMindMap* map, bool loading);
  ~TMindMapNode() override;

  TElementKind ElementKind() const override { return TElementKind::Topic; }

  // --- structure
  const std::vector<TMindMapNode*>& Children() const { return m_children; }
  int ChildCount() const { return static_cast<int>(m_children.size()); }
  bool HasChildren() const { return !m_children.empty(); }
  TMindMapNode* Parent() const { return m_parent; }
  TParentRelation& ParentRelation() const { return m_parentRelation; }
  // Moves the topic under a new parent (appended), or makes it a central theme (nullptr).
  void SetParent(TMindMapNode* parent);
  int IndexInParent() const;
  bool IsCentralTheme() const { return m_parent == nullptr; }
  // Number of ancestors; 0 for a central theme.
  int Level() const;
  bool IsAncestorOf(const TMindMapNode* node) const;

  // --- identity while reading (ids of the document being read)
  int TempId() const { return m_tempId; }
  void SetTempId(int id);
  int TempParentId = -1;
  int OriginalLevel = -1;

  // --- content
  const std::string& Text() const { return m_text; }
  TTextFormat TextFormat() const { return m_textFormat; }
  void SetText(std::string_view text, TTextFormat format);
  // The text without markup, as it is measured, painted and searched.
  const std::string& PlainText() const { return m_plainIsText ? m_text : m_plainText; }
  const std::string& Note() const { return m_note; }
  TTextFormat NoteFormat() const { return m_noteFormat; }
  bool HasNote() const { return !m_note.empty(); }
  void SetNote(std::string_view text, TTextFormat format);
  const std::string& VoiceMemo() const { return m_voiceMemo; }
  void SetVoiceMemo(std::string value) { m_voiceMemo = std::move(value); }

  // --- decorations
  TNodeIcon* Icon() const { return m_icon.get(); }
  // Empty removes the icon; "#name" shows the document picture "name"; other names are stock icons.
  void SetIcon(const std::string& name);
  TEmbeddedImage* EmbeddedImage() const { return m_embeddedImage.get(); }
  void SetEmbeddedImage(const std::string& name);
  TDiagramLink* Link() const { return m_link.get(); }
  // Creates the link when there is none; nullptr clears it.
  TDiagramLink& EnsureLink();
  void ClearLink();
  const std::optional<TNodeHullStyle>& Hull() const { return m_hull; }
  void SetHull(std::optional<TNodeHullStyle> hull);
  void CollectImageNames(std::vector<std::string>& names) const override;

  // --- state
  bool Collapsed() const { return m_collapsed; }
  void SetCollapsed(bool value);
  bool OutlineCollapsed() const { return m_outlineCollapsed; }
  void SetOutlineCollapsed(bool value) { m_outlineCollapsed = value; }
  bool Hidden() const { return m_hidden; }
  void SetHidden(bool value);
  bool Visible() const { return m_visible; }
  bool IsVisible() const override { return m_visible; }
  TCheckboxMode CheckboxMode() const { return m_checkboxMode; }
  void SetCheckboxMode(TCheckboxMode mode);
  int Progress() const { return m_progress; }
  void SetProgress(int value);
  bool Checked() const { return m_progress > 99; }
  void SetChecked(bool value) { SetProgress(value ? 100 : 0); }
  // Date-time as days since 1899-12-30 (whole days are dates).
  double Date() const { return m_date; }
  bool HasDate() const { return m_hasDate; }
  void SetDate(double value);
  void ClearDate();

  // --- appearance
  // Index into the style sheet's color scheme; 0 = automatic.
  int PaletteIndex = 0;
  TColor PaletteFillColor = clDefault;
  TColor PaletteStrokeColor = clDefault;
  TColor PaletteTextColor = clDefault;
  TNodeStyle& Style() const { return *m_style; }
  void ResetStyle() override;
  void ClearStyleValues(std::uint32_t mask) override;
  // The resolved style colors unless they are clDefault, else the palette colors.
  TColor EffectiveFillColor() const;
  TColor EffectiveStrokeColor() const;
  TColor EffectiveTextColor() const;
  // Sets the topic's own fill, border and text colors; clDefault leaves a value unchanged.
  void SetOwnColors(TColor fill, TColor stroke, TColor text);
  // Fill with the color, border in the same hue at half the luminance.
  void ApplyColor(TColor color) override;

  // --- layout
  TFloatPoint GetPosition() const override { return m_position; }
  void SetPosition(TFloatPoint p) override { m_position = p; }
  TFloatPoint Size() const { return m_size; }
  void SetSize(TFloatPoint size) { m_size = size; }
  // Branch extent, anchor, sides and the measured parts of the box, kept by the layout.
  TTopicLayoutState& LayoutState() { return m_layoutState; }
  const TTopicLayoutState& LayoutState() const { return m_layoutState; }
  TFloatRect GetBounds() const override;
  TLayoutMode LayoutMode() const { return m_layoutOptions ? m_layoutOptions->mode : lmParent; }
  // Own options, or none (then the defaults of the mode apply).
  const std::optional<TLayoutOptions>& LayoutOptions() const { return m_layoutOptions; }
  const TLayoutOptions& EffectiveLayoutOptions() const;
  // Copies mode and options; mode "parent" removes the own options.
  void SetLayoutOptions(const TLayoutOptions& options);
  // A wrap width read from a document: while loading it is kept as pending and applied (the text
  // reflowed at that width) by ApplyPendingWrapWidth once the document's sheet has given the topic
  // its level, and so its font. The viewer keeps no long-lived wrap state, so outside loading
  // nothing happens.
  void SetWrapWidth(int value);
  int PendingWrapWidth() const { return m_pendingWrapWidth; }
  void ApplyPendingWrapWidth();

  // --- bookkeeping
  bool Loading() const { return m_loading; }
  // Ends the loading state: unhides a hidden central theme and reports the topic as changed
  // (font, numbering and date too, so that it is measured anew).
  void EndLoading();
  std::uint8_t ChangeFlags() const { return m_changeFlags; }
  void ClearChangeFlags() { m_changeFlags = 0; }
  // Records a change kind and registers the topic with its map as changed.
  void NotifyChange(std::uint8_t kind);
  // Recomputes Visible of this topic and its whole branch (without recursion).
  void UpdateVisibility();

 private:
  friend class TMindMap;
  // With wholeBranch false, the walk stops below topics whose visibility did not change: what a
  // setter uses, since the rest of the branch was up to date (a whole walk per topic would make
  // collapsing or hiding a deep branch top-down quadratic).
  void UpdateBranchVisibility(bool wholeBranch);
  void DetachFromParent();
  void UpdatePlainText();

  // What the update step and a layout pass read for every topic sits together, at the front.
  std::vector<TMindMapNode*> m_children;
  TMindMapNode* m_parent = nullptr;
  bool m_loading;
  std::uint8_t m_changeFlags = 0;
  bool m_collapsed = false;
  bool m_outlineCollapsed = false;
  bool m_hidden = false;
  bool m_visible = true;
  std::optional<TLayoutOptions> m_layoutOptions;
  std::optional<TNodeHullStyle> m_hull;
  TFloatPoint m_position;
  TFloatPoint m_size{kDefaultWidth, kDefaultHeight};
  TTopicLayoutState m_layoutState;
  // Held in place: the layout connects every topic to its parent.
  mutable TParentRelation m_parentRelation;

  std::string m_text;
  TTextFormat m_textFormat = TTextFormat::Markdown;
  // Most texts carry no markup: their plain text is the text itself and is not kept twice.
  bool m_plainIsText = true;
  std::string m_plainText;
  std::string m_note;
  TTextFormat m_noteFormat = TTextFormat::Plain;
  std::string m_voiceMemo;

  std::unique_ptr<TNodeIcon> m_icon;
  std::unique_ptr<TEmbeddedImage> m_embeddedImage;
  std::unique_ptr<TDiagramLink> m_link;

  TCheckboxMode m_checkboxMode = cbmNone;
  int m_progress = 0;
  double m_date = 0;
  bool m_hasDate = false;

  std::unique_ptr<TNodeStyle> m_style;
  int m_pendingWrapWidth = -1;

  int m_tempId = -1;
};

}  // namespace mv
