/*
 * Builds the shaded hulls around branches and picks their fills. AssignColors walks the visible,
 * expanded tree depth first and stores in each topic's layout state the fill of the innermost hull
 * around it, shaded by how many hulls enclose it. Build reads those stored fills, so it must run
 * after AssignColors. Build walks the same tree depth first: it opens a point scan at each hull
 * topic and feeds boxes and path points into the innermost open scan. On leaving the topic it
 * closes that scan into a convex hull, whose corners then feed the enclosing scan, so hulls come
 * out inner first.
 */
#include "layout/map_hulls.h"

#include <cmath>
#include <span>

#include "base/cancel_token.h"
#include "base/derived_color.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "styles/elements/mind_map_style.h"

namespace mv {

namespace {

// Margin passed to AddBoxCorners with every box and point fed into a scan.
constexpr double kHullMargin = 4;

// Children of these modes hang off a trunk: the hull reaches the point where their lines start.
bool StartsOnTrunk(TLayoutMode inherited) {
  return inherited == lmList || inherited == lmTopDown || inherited == lmHLinear;
}

// Branches in these modes are rows and columns: their hulls are rectangles.
bool HasRectangularHull(const TMindMapNode& topic, TLayoutMode inherited) {
  const TLayoutMode own = topic.LayoutMode();
  return StartsOnTrunk(inherited) || inherited == lmMatrix || own == lmList || own == lmMatrix;
}

bool IsEmptyBox(const TFloatRect& r) {
  // Only a box with neither width nor height is skipped; a flat box with width but zero height
  // still adds its corners.
  return r.width <= 0 && r.height <= 0;
}

}  // namespace

TMapHullBuilder::TMapHullBuilder(TColor background)
    : m_background(background),
      m_luminance(ColorToHLS(IsRealColor(background) ? background : clWhite).luminance / 240) {}

TColor TMapHullBuilder::HullColor(const TMindMapNode& topic, int depth) const {
  if (topic.Hull() && topic.Hull()->HasFillColor()) return topic.Hull()->FillColor;
  const TColor fill = topic.EffectiveFillColor();
  // Without a fill of its own the hull is grey.
  THLSColor hls = IsRealColor(fill) ? ColorToHLS(fill) : THLSColor{};
  const double l = m_luminance;
  const double luminance =
      l >= 0.2 ? l * std::pow(0.95, depth) : l + (1 - l) * (0.1 + 0.9 * (1 - std::pow(0.9, depth)));
  hls.luminance = std::trunc(luminance * 240);
  return HLSToColor(hls);
}

void TMapHullBuilder::AddBox(const TFloatRect& r) {
  AddBoxCorners(m_scanPoints, r, kHullMargin);
}

void TMapHullBuilder::AddPoint(TFloatPoint p) {
  // A point goes in as a zero-size box, so it gets the same margin as a box.
  AddBoxCorners(m_scanPoints, {p.x, p.y, 0, 0}, kHullMargin);
}

void TMapHullBuilder::AddContainedBoxes(const TCompositeElement& owner) {
  for (int i = 0; i < owner.AttachedCount(); ++i) {
    const TFloatRect b = owner.AttachedElements(i).GetBounds();
    if (!IsEmptyBox(b)) AddBox(b);
  }
}

TGrahamPoints TMapHullBuilder::PopScan(bool asBoundingBox) {
  const std::size_t start = m_scanStarts.back();
  m_scanStarts.pop_back();
  // The top scan is the buffer's tail from its recorded start; nothing is added before the resize
  // below, so the span stays valid while it is read.
  const std::span<TGrahamPoint> points(m_scanPoints.data() + start, m_scanPoints.size() - start);
  TGrahamPoints hull;
  if (asBoundingBox) {
    // A rectangular hull is the hull of the scan's bounding-box corners, so it is that box.
    TGrahamPoints corners = BoundingBoxCorners(points);
    hull = ConvexHull(corners);
  } else {
    hull = ConvexHull(points);
  }
  // The scan's points are dropped only after the hull is computed from them; the points of
  // enclosing scans, before start, stay.
  m_scanPoints.resize(start);
  return hull;
}

void TMapHullBuilder::AssignColors(TMindMap& map) const {
  // Topics the walk never reaches, meaning hidden ones and those below a collapsed or hidden
  // topic, keep clNone.
  for (const auto& topic : map.Topics()) topic->LayoutState().HullColor = clNone;
  // Depth first with an explicit stack: documents may nest a million levels.
  struct TFrame {
    TMindMapNode* topic;
    TColor color;
    int depth;  // hulls on the topic and its ancestors
  };
  std::vector<TFrame> stack;
  auto push = [&](TMindMapNode& topic, TColor color, int depth) {
    // A hidden topic is skipped together with its whole subtree.
    if (!topic.Visible()) return;
    // depth counts the hulls on the path, incremented before the color is chosen, so the outermost
    // hull gets depth 1; a topic without a hull takes its parent's color.
    if (topic.Hull()) color = HullColor(topic, ++depth);
    topic.LayoutState().HullColor = color;
    stack.push_back({&topic, color, depth});
  };
  for (TMindMapNode* theme : map.CentralThemes()) {
    push(*theme, clNone, 0);
    while (!stack.empty()) {
      CancelPoint();
      const TFrame frame = stack.back();
      stack.pop_back();
      // A collapsed topic keeps its color, but its children are not visited.
      if (frame.topic->Collapsed()) continue;
      for (TMindMapNode* child : frame.topic->Children()) push(*child, frame.color, frame.depth);
    }
  }
}

void TMapHullBuilder::Build(const TMindMap& map) {
  m_hulls.clear();
  m_scanPoints.clear();
  m_scanStarts.clear();
  std::size_t hullTopics = 0;
  // Each hull topic yields at most one hull, so this count bounds m_hulls.
  for (const auto& topic : map.Topics())
    if (topic->Hull()) ++hullTopics;
  m_hulls.reserve(hullTopics);

  // Depth first with an explicit stack: documents may nest a million levels.
  struct TFrame {
    const TMindMapNode* topic;
    TLayoutMode inherited;
    bool hasHull;
    std::size_t nextChild = 0;
  };
  std::vector<TFrame> stack;
  auto enter = [&](const TMindMapNode& topic, TLayoutMode inherited) {
    if (!topic.Visible()) return;
    const bool hasHull = topic.Hull().has_value();
    // The scan opens before the topic's own box is added, so a hull topic lies inside its own
    // hull.
    if (hasHull) PushScan();
    // Outside every hull there is no scan, and nothing is collected.
    if (ScanActive()) {
      AddBox(topic.GetBounds());
      AddContainedBoxes(topic);
    }
    stack.push_back({&topic, inherited, hasHull});
  };

  for (const TMindMapNode* theme : map.CentralThemes()) {
    enter(*theme, lmFree);
    while (!stack.empty()) {
      CancelPoint();
      TFrame& frame = stack.back();
      const TMindMapNode& topic = *frame.topic;
      // nextChild lets a frame resume with its next child once a child's subtree is finished.
      if (!topic.Collapsed() && frame.nextChild < topic.Children().size()) {
        const TMindMapNode& child = *topic.Children()[frame.nextChild++];
        // The children's mode is the topic's own, or the inherited one when the topic has
        // lmParent.
        const TLayoutMode childInherited = topic.LayoutMode() != lmParent ? topic.LayoutMode() : frame.inherited;
        if (ScanActive()) {
          const TParentRelation& relation = child.ParentRelation();
          if (child.Visible()) AddContainedBoxes(relation);
          // For a hidden child only the fourth point of its relation path is added.
          if (child.Hidden()) AddPoint(relation.Path().Points[3]);
          if (StartsOnTrunk(childInherited)) AddPoint(relation.Path().Points[0]);
        }
        enter(child, childInherited);  // may invalidate `frame`
        continue;
      }
      if (frame.hasHull) {
        const TGrahamPoints points = PopScan(HasRectangularHull(topic, frame.inherited));
        // Fewer than three points enclose no area, so no hull is stored, but the scan is still
        // closed.
        if (points.size() >= 3) {
          TMapHull hull;
          hull.Points = ToFloatPoints(points);
          // The fill is the one AssignColors last stored for this topic.
          hull.FillColor = topic.LayoutState().HullColor;
          hull.StrokeColor = DeriveStrokeColor(hull.FillColor);
          hull.Topic = &topic;
          // The hull around it encloses this one.
          if (ScanActive())
            for (const TFloatPoint& p : hull.Points) AddPoint(p);
          m_hulls.push_back(std::move(hull));
        }
      }
      stack.pop_back();
    }
  }
}

std::vector<TMapHull> BuildHulls(const TMindMap& map) {
  TMapHullBuilder builder(map.Style().EffectiveBackgroundColor());
  builder.Build(map);
  return builder.TakeHulls();
}

void AssignHullColors(TMindMap& map) { TMapHullBuilder(map.Style().EffectiveBackgroundColor()).AssignColors(map); }

}  // namespace mv
