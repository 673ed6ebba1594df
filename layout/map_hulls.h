#pragma once
// Branch hulls: the shaded areas around a topic and its whole visible branch, for topics that
// have a hull style. Hulls nest; an outer hull encloses the inner ones.
#include <cstddef>
#include <vector>

#include "base/types.h"
#include "layout/graham_scan.h"
#include "styles/elements/element_style.h"

namespace mv {

class TMindMap;
class TMindMapNode;
class TCompositeElement;

struct TMapHull {
  static constexpr double kDefaultStrokeWidth = 0.5;

  // In order around the hull, map units.
  TFloatPoints Points;
  TColor FillColor = clNone;
  TColor StrokeColor = clNone;
  TStrokeStyle StrokeStyle = ssSolid;
  double StrokeWidth = kDefaultStrokeWidth;
  // The topic whose branch the hull surrounds (not owned).
  const TMindMapNode* Topic = nullptr;

  bool CanDraw() const { return Points.size() >= 3; }
};

class TMapHullBuilder {
 public:
  explicit TMapHullBuilder(TColor background);

  TColor BackgroundColor() const { return m_background; }
  // HLS luminance of the background, 0..1.
  double BackgroundLuminance() const { return m_luminance; }

  // Gives every topic the fill of the innermost hull around it (clNone when there is none) in its
  // layout state. Part of the update step, after the layout.
  void AssignColors(TMindMap& map) const;
  // Builds the hulls of every shown topic with a hull style, inner hulls first in visiting order,
  // replacing what an earlier call built, in the fills that AssignColors gave their topics.
  void Build(const TMindMap& map);
  const std::vector<TMapHull>& Hulls() const { return m_hulls; }
  std::vector<TMapHull> TakeHulls() { return std::move(m_hulls); }

  // The fill of the topic's hull when depth hulls (its own included) surround it: the hull
  // style's own color, else the topic's fill with a luminance that follows the depth, darker on
  // light backgrounds and lighter on dark ones.
  TColor HullColor(const TMindMapNode& topic, int depth) const;

 private:
  // The scans of the hulls being built, innermost on top. Only the top scan takes points, so all
  // of them share one buffer and a scan is the part of it from its start on: a million nested
  // hulls cost a few words each.
  void PushScan() { m_scanStarts.push_back(m_scanPoints.size()); }
  bool ScanActive() const { return !m_scanStarts.empty(); }
  void AddBox(const TFloatRect& r);
  void AddPoint(TFloatPoint p);
  void AddContainedBoxes(const TCompositeElement& owner);
  TGrahamPoints PopScan(bool asBoundingBox);

  TColor m_background;
  double m_luminance;
  std::vector<TMapHull> m_hulls;
  TGrahamPoints m_scanPoints;
  std::vector<std::size_t> m_scanStarts;
};

// The hulls of the document on its effective background color, as its last update step left it.
std::vector<TMapHull> BuildHulls(const TMindMap& map);
// TMapHullBuilder::AssignColors on the document's effective background color.
void AssignHullColors(TMindMap& map);

}  // namespace mv
