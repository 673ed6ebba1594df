#pragma once
// The map painter: draws a laid-out map, or a selection of it, onto a cairo surface. Hulls, group
// borders, the lines between topics and cross links with their arrows, topics with their shapes,
// texts, pictures, icons and indicators, and the viewer's decorations. The background is the
// caller's (see background_painting.h). One painter is made per paint and dropped afterwards.
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "base/types.h"
#include "draw/pango_objects.h"
#include "painter/paint_coverage.h"
#include "painter/paint_index.h"
#include "painter/paint_selection.h"
#include "styles/manager/mind_node_style_data.h"
#include "styles/elements/element_style.h"

namespace mv {

class TMindMap;
class TMindMapElement;
class TMindMapNode;
class TMindMapRelation;
class TMindMapText;
class TMindMapImage;
class TCompositeElement;
class TNodeGroup;
struct TMapHull;

// Paint options: one 16-bit set of these bits.
using TPaintOptions = std::uint16_t;
inline constexpr TPaintOptions poInteractive = 1u << 0;   // selection, hover, focus and dimming
inline constexpr TPaintOptions poScrolling = 1u << 1;     // the user drags the view
inline constexpr TPaintOptions poThumbnail = 1u << 2;     // plain thick lines, no icons, bars early
inline constexpr TPaintOptions poClipTest = 1u << 7;      // skip topics outside the paint rectangle
inline constexpr TPaintOptions poFastLines = 1u << 9;     // with poInteractive: patterned lines plain
// What the viewer passes (it adds poScrolling and poFastLines as its state asks). Presentation
// mode only changes the window, and the read-only viewer moves no topics: neither has an option.
inline constexpr TPaintOptions poViewer = poInteractive | poClipTest;

// What the viewer tells the painter in interactive mode; the painter reads it only with
// poInteractive. Every query may be left empty (then nothing is dimmed, matched and so on).
struct TPaintDecorations {
  // The topic under the mouse: drawn last, as its highlight and then normally. (The read-only
  // viewer drags no topics, so there is no dragged topic or drop target to draw.)
  const TMindMapNode* HotTopic = nullptr;
  // The state that shows hidden topics (drawn dashed and grey instead of being left out).
  bool ShowHiddenTopics = false;
  // Outside the current search filter or focus.
  std::function<bool(const TMindMapElement&)> IsDimmed;
  // Topics that match the active search (their note indicator is drawn larger).
  std::function<bool(const TMindMapNode&)> IsSearchMatch;
  // Rearrange markers, selection handles and focus frames, drawn after everything else in map
  // units (the painter's matrix is applied).
  std::function<void(cairo_t*)> PaintOverlay;
  // The viewer's index of where topics are: with poClipTest a whole-map paint draws only what
  // the index finds in the paint rectangle instead of walking every topic. Brought up to date by
  // the painter. Optional.
  TPaintIndex* Index = nullptr;
};

// HLS (0..240) dimming of a color: saturation down, and on a dark background darker, else lighter.
TColor DimColor(TColor color, bool darkBackground);
// HLS luminance of a color, 0..1.
double ColorLuminance(TColor color);

class TMindMapPainter {
 public:
  // cr draws on the target; matrix maps map units to the target's device units; paintRect (map
  // units) is what must be drawn. The document is drawn as its last update step left it (the
  // painter lays nothing out) and must outlive the painter.
  TMindMapPainter(cairo_t* cr, const cairo_matrix_t& matrix, const TFloatRect& paintRect, TPaintOptions options,
                  const TMindMapPaintSelection& selection, const TMindMap& map,
                  const TPaintDecorations* decorations = nullptr);
  ~TMindMapPainter();
  TMindMapPainter(const TMindMapPainter&) = delete;
  TMindMapPainter& operator=(const TMindMapPainter&) = delete;

  // The paint pass. Answers whether any text had glyphs that the fonts could not show.
  bool Paint();

  TColor Background() const { return m_background; }
  bool DarkBackground() const { return m_darkBackground; }
  double Scale() const { return m_scale; }

 private:
  // --- the pass (map_painter.cpp)
  void PaintHulls();
  void PaintGroupBorders();
  void PaintRelations();
  void PaintTopics();
  // The topics the pass draws, in document order, not below collapsed topics: from the index
  // when there is one, else the painted branches whole.
  void CollectTopics();
  // In a view crowded with topics, marks those that topics drawn after them cover wholly.
  void HideCoveredTopics();
  bool Has(TPaintOptions option) const { return (m_options & option) != 0; }
  bool Interactive() const { return Has(poInteractive) && m_decorations != nullptr; }
  bool IsDimmed(const TMindMapElement& element) const;
  TColor Dimmed(TColor color, bool dimmed) const { return dimmed ? DimColor(color, m_darkBackground) : color; }
  // Whether a rectangle (map units) meets the paint rectangle; always true without poClipTest.
  bool InPaintRect(const TFloatRect& r) const;

  // --- topics (topic_painter.cpp)
  // One topic with its attached free texts and pictures; hotPass draws the highlight only.
  void PaintTopic(const TMindMapNode& topic, bool hotPass);
  void PaintTopicDecorations(const TMindMapNode& topic);
  void PaintCollapseIndicator(const TMindMapNode& topic);
  void PaintHiddenBranchBox(const TMindMapNode& topic);
  void PaintAttached(const TCompositeElement& owner);
  void PaintFreeText(const TMindMapText& text);
  void PaintFreePicture(const TMindMapImage& picture);

  // --- border shapes of topics (topic_shape.cpp)
  // False when the shape was not drawn (clip test), and the rest of the topic is skipped.
  bool PaintTopicShape(const TMindMapNode& topic, bool hotPass);
  // The border shape of a topic, its stroke width and the rectangle it is drawn in (map units).
  struct TTopicOutline {
    int shape = 0;  // TNodeBorderStyle
    double width = 0;
    TFloatRect rect;
    bool placeholder = false;
  };
  TTopicOutline TopicOutline(const TMindMapNode& topic) const;
  // The outline as a rounded box in device units: all it draws (cover false), or what it surely
  // covers with its fill (cover true).
  TRoundedBox OutlineBox(const TMindMapNode& topic, const TTopicOutline& outline, bool cover) const;
  TFloatRect ToDevice(const TFloatRect& r) const;
  // The note indicator near the top-right corner of the shape, and the numbering label centred on
  // its bottom edge (the map's numbering "below").
  void PaintNoteIndicator(const TMindMapNode& topic, const TTopicOutline& outline);
  void PaintNumberBelow(const TMindMapNode& topic, const TTopicOutline& outline);

  // --- texts (topic_text.cpp)
  void PaintTextLines(const TMindMapNode& topic);
  // The font a topic's or free text's style assigns, made once per pass for each distinct font.
  const TPangoMindNodeStyleData& AssignedFont(const TPangoMindNodeStyleData& role, std::uint32_t roleIndex,
                                              TFontStyles style, float scale);
  // Text lines (separated by CR) stacked from the top of rect, each placed by the alignment;
  // bars instead of glyphs when the font is too small to read.
  void PaintTextLines(std::string_view text, const TFloatRect& rect, const TPangoMindNodeStyleData& font,
                      TStyleAlignment alignment, TColor color, bool underline, bool strikeOut);
  // The part of a very long line of `text` that can be seen, laid out alone.
  void PaintLineSlice(std::string_view line, const TFloatRect& rect, std::string_view text, TStyleAlignment alignment,
                      double top);
  // A numbering label centred in its rectangle.
  void PaintLabel(std::string_view text, const TFloatRect& rect, TColor color);

  // --- lines and cross links with their arrow heads (relation_painter.cpp)
  void PaintRelation(const TMindMapRelation& relation);
  // --- hulls and group borders (hull_painter.cpp)
  void PaintHull(const TMapHull& hull);
  void PaintGroupBorder(const TNodeGroup& group);

  cairo_t* m_cr;
  IPangoLayout m_layout;  // one for the whole pass
  const TMindMapPaintSelection& m_selection;
  const TMindMap& m_map;
  const TPaintDecorations* m_decorations;
  TFloatRect m_paintRect;
  TPaintOptions m_options;
  double m_scale = 1;
  TColor m_background = clWhite;
  bool m_darkBackground = false;
  bool m_unknownGlyphs = false;
  // The fill of the filled group border under each topic, recorded while group borders are drawn.
  std::vector<std::pair<const TMindMapNode*, TColor>> m_groupFills;
  TPaintIndex* m_index = nullptr;
  std::vector<const TMindMapNode*> m_topics;
  // Per entry of m_topics: covered by topics drawn after it (crowded views only).
  std::vector<bool> m_hiddenTopics;
  // Map units to device units.
  cairo_matrix_t m_device{};
  // Lines drawn so far; past a crowd of them, lines that add no pixel are left out.
  std::size_t m_linesDrawn = 0;
  TLineCoverage m_lineCoverage;
  // Topic drawing: the assigned fonts of this pass, and the underline / strike-out attribute lists
  // (index: underline 1 + strike-out 2, made on first use).
  struct TAssignedFont {
    std::uint32_t key = 0;
    std::unique_ptr<TPangoPassiveStyleData> font;
  };
  std::vector<TAssignedFont> m_assignedFonts;
  IPangoAttrList m_lineAttributes[4];
};

// Creates a painter, runs the pass, flushes the target surface. Answers whether any text had
// glyphs that the fonts could not show.
bool PaintMap(cairo_surface_t* surface, const cairo_matrix_t& matrix, const TFloatRect& paintRect,
              TPaintOptions options, const TMindMapPaintSelection& selection, const TMindMap& map,
              const TPaintDecorations* decorations = nullptr);

}  // namespace mv
