#pragma once
// Free spots for topics added, pasted or moved in a free-form part of a map: candidate places on
// rings around the parent at fixed angle lists, the first that keeps clear of the other topics.
#include <cstddef>
#include <vector>

#include "base/types.h"

namespace mv {

class TMindMap;
class TMindMapNode;

// Angles in radians (x = cos, y = sin: negative angles point upwards).
class TAngleList {
 public:
  // Skipped when the list already holds an angle within 1 degree of it.
  void Add(double angle);
  // 0, +step, -step, +2 step, -2 step, ... up to max.
  void AddSymmetric(double max, double step);
  const std::vector<double>& Angles() const { return m_angles; }
  int Count() const { return static_cast<int>(m_angles.size()); }
  double operator[](int i) const { return m_angles[static_cast<std::size_t>(i)]; }

 private:
  std::vector<double> m_angles;
};

// -60, -25.7, 0, 25.7, 60, 120, 154.3, 180, 205.7, -120 degrees.
const TAngleList& MainBranchAngles();
// Close to the direction of the parent's own branch.
const TAngleList& DeepAngles();
// All around the parent.
const TAngleList& NearAngles();

// Distance from the centre of a w x h box to the boundary of its inscribed ellipse in direction phi.
double EllipseRadius(double width, double height, double phi);
// 0 when the boxes intersect, else the distance between the inscribed ellipses along the line
// joining the centres.
double BoxGap(const TFloatRect& a, const TFloatRect& b);

class TMVNodeLayouter {
 public:
  static constexpr double kSpacing = 30;
  // Bounds on the searches, whatever distances a document brings: rings of one ring search
  // (ordinary searches need about 50) and steps of pushing a topic out of an overlap.
  static constexpr int kMaxRings = 1000;
  static constexpr int kMaxPushSteps = 1000;

  explicit TMVNodeLayouter(TMindMap& map);

  // Obstacles: every shown topic but those given (and their subtrees when `withSubtrees`).
  void SetObstaclesExcept(const std::vector<TMindMapNode*>& placed, bool withSubtrees);
  void AddObstacle(TMindMapNode* topic) { m_obstacles.push_back(topic); }
  const std::vector<TMindMapNode*>& Obstacles() const { return m_obstacles; }

  // The topic's box centred on p keeps the spacing from every obstacle but itself and its parent.
  bool Fits(const TMindMapNode& topic, TFloatPoint p) const;
  bool RingSearch(TMindMapNode& topic, const TMindMapNode& parent, double maxDistance, double startDistance,
                  double baseAngle, const TAngleList& angles) const;
  bool MainBranchPlacement(TMindMapNode& topic, const TMindMapNode& centralTheme, int firstIndex) const;

  // Each helper keeps the topic's location when no spot is found.
  void PlaceNewTopic(TMindMapNode& topic, int firstMainBranchIndex = 0);
  void PlaceNewSibling(TMindMapNode& topic);
  void ResolveOverlap(TMindMapNode& topic);
  void PlaceSubtree(TMindMapNode& topic, bool includeTopic);
  void RelocateSubtree(TMindMapNode& topic);

 private:
  TMindMap& m_map;
  std::vector<TMindMapNode*> m_obstacles;
};

// Convenience forms with every other shown topic as obstacle.
void PlaceNewTopic(TMindMapNode& topic);
void PlaceNewSibling(TMindMapNode& topic);
void ResolveOverlap(TMindMapNode& topic);
void PlaceSubtree(TMindMapNode& topic, bool includeTopic);
void RelocateSubtree(TMindMapNode& topic);
// Where a new central theme goes: the default location in an empty document, else the point of
// the hull around everything (grown by 75) nearest to the middle of the central themes.
TFloatPoint LocationForNewCentralTheme(const TMindMap& map);

}  // namespace mv
