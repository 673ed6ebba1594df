/*
 * Runs one paint pass of a laid-out map onto a cairo context. The constructor applies the caller's
 * matrix, keeps the resulting device matrix and scale, prepares one shared Pango layout and judges
 * whether the background is dark. Paint then fills m_topics, either from the index or by walking
 * the unfolded branches, and marks in m_hiddenTopics the topics that are wholly covered. It then
 * draws hulls, group borders, relations, topics and the overlay in that order, so later layers sit
 * on earlier ones. Both vectors must be filled before relations and topics are drawn, because
 * PaintTopics indexes them in parallel.
 */
#include "painter/map_painter.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "base/derived_color.h"
#include "layout/map_hulls.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "model/node_group.h"
#include "model/topic_walk.h"
#include "draw/cairo_objects.h"
#include "styles/elements/mind_map_style.h"

namespace mv {

namespace {

// A background whose luminance on the 0..1 scale falls below this fraction counts as dark, and
// dimming then darkens instead of lightening.
constexpr double kDarkLuminance = 0.35;

double RoundHls(double v) { return std::nearbyint(v); }

}  // namespace

// ColorToHLS gives luminance on 0..240, so dividing by 240 maps it to 0..1. For example, 120 gives
// 0.5, which is not below 0.35 and so is not dark.
double ColorLuminance(TColor color) { return ColorToHLS(color).luminance / 240.0; }

TColor DimColor(TColor color, bool darkBackground) {
  // Colors that IsRealColor rejects pass through unchanged.
  if (!IsRealColor(color)) return color;
  THLSColor hls = ColorToHLS(color);
  // Saturation is first cut to a fifth and then cut again per background, rounding after each
  // step. For example, 200 becomes 40 and then 16 on a dark background, or 28 on a light one.
  hls.saturation = RoundHls(hls.saturation * 0.2);
  if (darkBackground) {
    hls.saturation = RoundHls(hls.saturation * 0.4);
    // On a dark background the luminance keeps 30 percent, so 100 becomes 30.
    hls.luminance = RoundHls(hls.luminance * 0.3);
  } else {
    hls.saturation = RoundHls(hls.saturation * 0.7);
    // On a light background the luminance moves 85 percent of the way to 240. For example, 100
    // becomes 100 + round(140 × 0.85) = 219.
    hls.luminance += RoundHls((240 - hls.luminance) * 0.85);
  }
  return HLSToColor(hls);
}

TMindMapPainter::TMindMapPainter(cairo_t* cr, const cairo_matrix_t& matrix, const TFloatRect& paintRect,
                                 TPaintOptions options, const TMindMapPaintSelection& selection, const TMindMap& map,
                                 const TPaintDecorations* decorations)
    : m_cr(cr),
      m_selection(selection),
      m_map(map),
      m_decorations(decorations),
      m_paintRect(paintRect),
      m_options(options) {
  // cairo_transform multiplies onto the matrix the context already has, so m_device captures the
  // combined map-to-device mapping.
  cairo_transform(m_cr, &matrix);
  cairo_get_matrix(m_cr, &m_device);
  // This is the device length of one map unit along x, which equals the zoom factor when the
  // matrix scales both axes alike.
  m_scale = std::hypot(matrix.xx, matrix.yx);
  m_layout = IPangoLayout::Adopt(pango_cairo_create_layout(m_cr));
  pango_layout_set_alignment(m_layout.get(), PANGO_ALIGN_CENTER);
  pango_layout_set_ellipsize(m_layout.get(), PANGO_ELLIPSIZE_NONE);
  pango_layout_set_wrap(m_layout.get(), PANGO_WRAP_WORD);
  m_background = map.Style().EffectiveBackgroundColor();
  m_darkBackground = ColorLuminance(m_background) < kDarkLuminance;
}

TMindMapPainter::~TMindMapPainter() = default;

bool TMindMapPainter::IsDimmed(const TMindMapElement& element) const {
  // Interactive() guarantees m_decorations is not null, and an empty IsDimmed function means
  // nothing is dimmed.
  return Interactive() && m_decorations->IsDimmed && m_decorations->IsDimmed(element);
}

bool TMindMapPainter::InPaintRect(const TFloatRect& r) const {
  // Without poClipTest every rectangle counts as inside. With it, edges that only touch still
  // count as meeting.
  if (!Has(poClipTest)) return true;
  return r.left <= m_paintRect.Right() && r.Right() >= m_paintRect.left && r.top <= m_paintRect.Bottom() &&
         r.Bottom() >= m_paintRect.top;
}

bool TMindMapPainter::Paint() {
  // The index is used only when all four conditions hold. Otherwise m_index stays null and
  // CollectTopics walks the selected branches. Update runs before any Query so the index matches
  // the current map.
  if (Interactive() && m_decorations->Index && m_selection.WholeMapSelected() && Has(poClipTest)) {
    m_index = m_decorations->Index;
    m_index->Update(m_map);
  }
  CollectTopics();
  HideCoveredTopics();
  PaintHulls();
  PaintGroupBorders();
  PaintRelations();
  PaintTopics();
  // The save and restore keep the overlay's changes to the cairo state out of the painter's own
  // state.
  if (Interactive() && m_decorations->PaintOverlay) {
    cairo_save(m_cr);
    m_decorations->PaintOverlay(m_cr);
    cairo_restore(m_cr);
  }
  return m_unknownGlyphs;
}

void TMindMapPainter::CollectTopics() {
  m_topics.clear();
  if (m_index) {
    // The index answers only the topics that meet the paint rectangle. Without an index, every
    // unfolded topic under the selection roots is collected.
    m_index->Query(m_paintRect, m_topics);
    return;
  }
  ForEachUnfoldedTopic(m_selection.Roots(), [&](const TMindMapNode* topic) { m_topics.push_back(topic); });
}

void TMindMapPainter::HideCoveredTopics() {
  // Every entry starts as shown, with one flag per entry of m_topics, so uncrowded views hide
  // nothing.
  m_hiddenTopics.assign(m_topics.size(), false);
  if (m_topics.size() <= kCrowdedTopics) return;
  // Backwards: what is drawn later covers what was drawn before. Topics of a pixel or less leave
  // one mark each in a grid, so that at a far zoom one pixel is drawn once.
  const TMindMapNode* hot = Interactive() ? m_decorations->HotTopic : nullptr;
  TTopicOcclusion covers;
  TLineCoverage dots;
  dots.Start(ToDevice(m_paintRect));
  // Counting down from size - 1 to 0 makes topics drawn later get recorded as covers before the
  // earlier topics they may hide are tested.
  for (std::size_t i = m_topics.size(); i-- > 0;) {
    const TMindMapNode& topic = *m_topics[i];
    // The hot topic is drawn last anyway, so it is never hidden and never covers others. Topics
    // outside the paint rectangle stay unmarked and add no cover.
    if (&topic == hot || !InPaintRect(topic.GetBounds())) continue;
    const TTopicOutline outline = TopicOutline(topic);
    const TRoundedBox drawn = OutlineBox(topic, outline, false);
    const double size = std::max(drawn.core.width, drawn.core.height) + 2 * drawn.radius;
    // Topics at most 1.5 device units across only mark one grid cell. Cover answers false when the
    // cell is already taken, and the topic is then hidden.
    if (size <= 1.5) {
      const TFloatPoint centre{drawn.core.left + drawn.core.width / 2, drawn.core.top + drawn.core.height / 2};
      m_hiddenTopics[i] = !dots.Cover(&centre, 1, size, 0);
      continue;
    }
    // Whatever a topic draws outside its outline (the collapse indicator, attached texts and
    // pictures) keeps it.
    const bool drawsOutside = (topic.Collapsed() && topic.HasChildren()) || topic.AttachedCount() > 0;
    if (!drawsOutside && covers.Hidden(drawn)) {
      m_hiddenTopics[i] = true;
      continue;
    }
    // Only visible topics become covers, and a picture-only topic with no text or date does not.
    // The cover box is the outline's surely filled part.
    const bool opaque = topic.Visible() && !(topic.EmbeddedImage() && topic.Text().empty() && !topic.HasDate());
    if (opaque) covers.AddCover(OutlineBox(topic, outline, true));
  }
}

void TMindMapPainter::PaintHulls() {
  std::vector<TMapHull> built;
  // Hulls are built here only without an index. With an index, its precomputed hulls are used and
  // nothing is built.
  if (!m_index) built = BuildHulls(m_map);
  const std::vector<TMapHull>& hulls = m_index ? m_index->Hulls() : built;
  // Hulls are drawn back to front. A hull that belongs to a topic outside the selection is
  // skipped.
  for (auto it = hulls.rbegin(); it != hulls.rend(); ++it) {
    if (!it->CanDraw() || (it->Topic && !m_selection.Contains(*it->Topic))) continue;
    PaintHull(*it);
  }
}

void TMindMapPainter::PaintGroupBorders() {
  m_groupFills.clear();
  for (const TNodeGroup* group : m_selection.Groups()) PaintGroupBorder(*group);
  // Once every border has recorded its fill, the fills are ordered by topic pointer.
  std::sort(m_groupFills.begin(), m_groupFills.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
}

void TMindMapPainter::PaintRelations() {
  // The line from each shown topic to its parent, and the box of a hidden branch at its end. The
  // roots of painted branches have no line: their parents are not painted.
  for (const TMindMapNode* topic : m_topics) {
    const TMindMapNode* parent = topic->Parent();
    // A line is drawn only when the parent is itself drawn, meaning visible, not collapsed and
    // inside the selection.
    if (!parent || !parent->Visible() || parent->Collapsed() || !m_selection.Contains(*parent)) continue;
    PaintRelation(topic->ParentRelation());
    if (topic->Hidden()) PaintHiddenBranchBox(*topic);
  }
  for (const TCrossLink* link : m_selection.CrossLinks()) PaintRelation(*link);
  // This clears any dash that relation strokes left behind, so later strokes start solid.
  cairo_set_dash(m_cr, nullptr, 0, 0);
}

void TMindMapPainter::PaintTopics() {
  const TMindMapNode* hot = Interactive() ? m_decorations->HotTopic : nullptr;
  const bool showHidden = Interactive() && m_decorations->ShowHiddenTopics;
  for (std::size_t i = 0; i < m_topics.size(); ++i) {
    const TMindMapNode* topic = m_topics[i];
    // Hidden topics are drawn only when the viewer asks to show them.
    if (topic == hot || m_hiddenTopics[i] || !(topic->Visible() || showHidden)) continue;
    PaintTopic(*topic, false);
  }
  // The hot topic is drawn on top of everything, first as its highlight and then normally, but
  // only when the selection holds it.
  if (hot && m_selection.Contains(*hot) && (hot->Visible() || showHidden)) {
    PaintTopic(*hot, true);
    PaintTopic(*hot, false);
  }
}

bool PaintMap(cairo_surface_t* surface, const cairo_matrix_t& matrix, const TFloatRect& paintRect,
              TPaintOptions options, const TMindMapPaintSelection& selection, const TMindMap& map,
              const TPaintDecorations* decorations) {
  bool unknownGlyphs = false;
  {
    const ICairoContext cr = ICairoContext::Adopt(cairo_create(surface));
    TMindMapPainter painter(cr.get(), matrix, paintRect, options, selection, map, decorations);
    unknownGlyphs = painter.Paint();
  }
  cairo_surface_flush(surface);
  return unknownGlyphs;
}

}  // namespace mv
