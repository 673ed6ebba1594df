/*
 * Finds free spots for topics, and for a new central theme, by trying candidate points in a fixed
 * order and keeping the first that stays clear of the other topics. A TMVNodeLayouter first
 * collects the visible topics to avoid through SetObstaclesExcept. Fits then reads that list for
 * every candidate, so placement calls must come after it. PlaceNewTopic tries the main-branch
 * slots for a first-level topic, then rings of growing distance around the parent, then one more
 * search far outside all central themes. ResolveOverlap instead pushes a topic straight away from
 * its parent. The free functions at the end build a short-lived layouter for a single call.
 */
#include "layout/node_placement.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_set>

#include "model/mind_map.h"

namespace mv {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180;

// The midpoint of a rectangle; BoxGap measures from it.
TFloatPoint Center(const TFloatRect& r) {
  return {r.left + r.width / 2, r.top + r.height / 2};
}

// The box the topic would take if it were centred on p, using its current size.
TFloatRect BoxAt(const TMindMapNode& topic, TFloatPoint p) {
  const TFloatPoint s = topic.Size();
  return {p.x - s.x / 2, p.y - s.y / 2, s.x, s.y};
}

bool Intersects(const TFloatRect& a, const TFloatRect& b) {
  // Strict comparisons: boxes that only share an edge do not intersect.
  return a.left < b.Right() && b.left < a.Right() && a.top < b.Bottom() && b.top < a.Bottom();
}

double Direction(TFloatPoint from, TFloatPoint to) {
  return std::atan2(to.y - from.y, to.x - from.x);
}

// Pre-order over the subtree, without recursion.
template <typename F>
void ForEachInSubtree(TMindMapNode& topic, F&& visit) {
  std::vector<TMindMapNode*> stack{&topic};
  while (!stack.empty()) {
    TMindMapNode* t = stack.back();
    stack.pop_back();
    visit(*t);
    const auto& children = t->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
}

TAngleList MakeMainBranchAngles() {
  TAngleList list;
  // Insertion order is the order MainBranchAPlacement tries them: right side from above to below,
  // then the left side, then the upper left.
  for (double a : {-kPi / 3, -kPi / 7, 0.0, kPi / 7, kPi / 3, 2 * kPi / 3, 6 * kPi / 7, kPi, 8 * kPi / 7, -2 * kPi / 3})
    list.Add(a);
  return list;
}

}  // namespace

// ---------------------------------------------------------------- angles

void TAngleList::Add(double angle) {
  // An angle within one degree of a listed one is dropped, so the first one added keeps its place
  // in the order.
  for (double a : m_angles)
    if (std::abs(a - angle) < kDegree) return;
  m_angles.push_back(angle);
}

void TAngleList::AddSymmetric(double max, double step) {
  Add(0);
  // A step of zero or less adds only 0. With max 45° and step 30° this adds 0, 30°, −30°, then
  // stops at 60°.
  for (int k = 1; step > 0; ++k) {
    const double a = k * step;
    if (a > max + 0.001) break;
    Add(a);
    Add(-a);
  }
}

const TAngleList& MainBranchAngles() {
  static const TAngleList list = MakeMainBranchAngles();
  return list;
}

const TAngleList& DeepAngles() {
  static const TAngleList list = [] {
    TAngleList l;
    // Coarse angles first: a second pass at 5° adds ±5° … ±45°, and Add skips ±30° as repeats. The
    // search therefore tries 0, ±30° before the finer angles.
    l.AddSymmetric(45 * kDegree, 30 * kDegree);
    l.AddSymmetric(45 * kDegree, 5 * kDegree);
    return l;
  }();
  return list;
}

const TAngleList& NearAngles() {
  static const TAngleList list = [] {
    TAngleList l;
    l.AddSymmetric(180 * kDegree, 30 * kDegree);
    l.AddSymmetric(180 * kDegree, 10 * kDegree);
    return l;
  }();
  return list;
}

// Radius of the ellipse inscribed in a width × height box along direction phi. For 100 × 50 this
// gives 50 at phi = 0 and 25 at phi = π/2. A flat or empty box gives 0.
double EllipseRadius(double width, double height, double phi) {
  const double a = width / 2;
  const double b = height / 2;
  if (a <= 0 || b <= 0) return 0;
  const double c = b * std::cos(phi);
  const double s = a * std::sin(phi);
  return a * b / std::sqrt(c * c + s * s);
}

// The box-to-box clearance is approximated by the inscribed ellipses along the line between the
// centres. Two 100 × 50 boxes at (0,0) and (200,0) give 200 − 50 − 50 = 100. Overlapping boxes
// give 0.
double BoxGap(const TFloatRect& a, const TFloatRect& b) {
  if (Intersects(a, b)) return 0;
  const TFloatPoint ca = Center(a);
  const TFloatPoint cb = Center(b);
  const double phi = Direction(ca, cb);
  const double distance = std::hypot(cb.x - ca.x, cb.y - ca.y);
  return std::max(0.0, distance - EllipseRadius(a.width, a.height, phi) - EllipseRadius(b.width, b.height, phi));
}

// ---------------------------------------------------------------- TMVNodeLayouter

TMVNodeLayouter::TMVNodeLayouter(TMindMap& map) : m_map(map) {}

void TMVNodeLayouter::SetObstaclesExcept(const std::vector<TMindMapNode*>& placed, bool withSubtrees) {
  std::unordered_set<const TMindMapNode*> excluded;
  for (TMindMapNode* t : placed) {
    // With withSubtrees, each listed topic and all its descendants stay off the obstacle list, so
    // a moving subtree is not blocked by itself.
    if (withSubtrees)
      ForEachInSubtree(*t, [&](TMindMapNode& d) { excluded.insert(&d); });
    else
      excluded.insert(t);
  }
  m_obstacles.clear();
  for (const auto& t : m_map.Topics())
    if (t->Visible() && !excluded.count(t.get())) m_obstacles.push_back(t.get());
}

bool TMVNodeLayouter::Fits(const TMindMapNode& topic, TFloatPoint p) const {
  const TFloatRect box = BoxAt(topic, p);
  for (const TMindMapNode* o : m_obstacles) {
    // The parent is not tested: RingSearch and MainBranchPlacement set the distance to it
    // themselves.
    if (o == &topic || o == topic.Parent()) continue;
    if (BoxGap(box, o->GetBounds()) < kSpacing) return false;
  }
  return true;
}

bool TMVNodeLayouter::RingSearch(TMindMapNode& topic, const TMindMapNode& parent, double maxDistance,
                                 double startDistance, double baseAngle, const TAngleList& angles) const {
  const TFloatPoint origin = parent.GetPosition();
  const TFloatPoint ps = parent.Size();
  const TFloatPoint ts = topic.Size();
  // Rings are counted, not summed up: at the distances a hostile document can ask for, adding 20
  // would leave the distance unchanged and the search would never end.
  const double span = maxDistance - startDistance;
  // Also rejects a NaN span, because every comparison with NaN is false.
  if (!(span >= 0)) return false;
  // For example, maxDistance 1000 and start 30 give floor(970/20) + 1 = 49 rings at 30, 50, …,
  // 990. The ring count never exceeds kMaxRings.
  const double rings = std::min(std::floor(span / 20) + 1, static_cast<double>(kMaxRings));
  for (int ring = 0; ring < rings; ++ring) {
    const double d = startDistance + 20.0 * ring;
    for (double theta : angles.Angles()) {
      const double phi = theta + baseAngle;
      // The gap d is measured between the two ellipse edges, not between the centres. This makes
      // the distance between topics the same in every direction.
      const double reach = EllipseRadius(ps.x, ps.y, phi) + d + EllipseRadius(ts.x, ts.y, phi);
      const TFloatPoint candidate{origin.x + reach * std::cos(phi), origin.y + reach * std::sin(phi)};
      if (Fits(topic, candidate)) {
        topic.SetPosition(candidate);
        return true;
      }
    }
  }
  return false;
}

bool TMVNodeLayouter::MainBranchPlacement(TMindMapNode& topic, const TMindMapNode& centralTheme,
                                          int firstIndex) const {
  const TAngleList& angles = MainBranchAngles();
  // Scales the minimum reach with the spacing, capped at 1.6 times.
  const double k = std::min(kSpacing / 30, 1.6);
  const double reach =
      std::max((centralTheme.Size().x + topic.Size().x) / 2 + kSpacing + 2 - 100, 70 * k);
  const TFloatPoint c = centralTheme.GetPosition();
  for (int i = 0; i < angles.Count(); ++i) {
    // firstIndex rotates the start of the list; the whole list is still tried once.
    const double theta = angles[(firstIndex + i) % angles.Count()];
    double x = 100 * std::cos(theta);
    // The horizontal distance is 100·cosθ pushed further out by reach on the same side. At θ = 0
    // this is 100 + reach, and at θ = π it is −100 − reach. The vertical part is 300·sinθ with no
    // extra reach.
    x += x >= 0 ? reach : -reach;
    const double y = 300 * std::sin(theta);
    const TFloatPoint candidate{c.x + x, c.y + y};
    if (Fits(topic, candidate)) {
      topic.SetPosition(candidate);
      return true;
    }
  }
  return false;
}

void TMVNodeLayouter::PlaceNewTopic(TMindMapNode& topic, int firstMainBranchIndex) {
  TMindMapNode* parent = topic.Parent();
  if (!parent || !topic.Visible()) return;
  const int level = topic.Level();
  if (level == 1 && MainBranchPlacement(topic, *parent, firstMainBranchIndex)) return;
  bool placed = false;
  if (level < 2) {
    // A topic of level 0 or 1 may go anywhere around its parent. The 10° and 30° steps cover the
    // full circle starting at angle 0.
    placed = RingSearch(topic, *parent, 1000, 30, 0, NearAngles());
  } else {
    // Deeper topics search within ±45° of the line that runs from the grandparent through the
    // parent, so a branch keeps growing outwards.
    const double base = Direction(parent->Parent()->GetPosition(), parent->GetPosition());
    placed = RingSearch(topic, *parent, 1000, 30, base, DeepAngles());
  }
  if (placed) return;
  // Far out, beyond everything around the central themes.
  bool any = false;
  TFloatRect themes;
  for (const TMindMapNode* theme : m_map.CentralThemes()) {
    const TFloatRect b = theme->GetBounds();
    if (!any) {
      themes = b;
      any = true;
      continue;
    }
    const double l = std::min(themes.left, b.left);
    const double t = std::min(themes.top, b.top);
    themes = {l, t, std::max(themes.Right(), b.Right()) - l, std::max(themes.Bottom(), b.Bottom()) - t};
  }
  const TFloatPoint p = topic.GetPosition();
  double corner = 0;
  // The farthest corner of the box around all central themes, seen from the topic's current
  // position.
  for (const TFloatPoint c : {TFloatPoint{themes.left, themes.top}, TFloatPoint{themes.Right(), themes.top},
                              TFloatPoint{themes.left, themes.Bottom()}, TFloatPoint{themes.Right(), themes.Bottom()}})
    corner = std::max(corner, std::hypot(c.x - p.x, c.y - p.y));
  // Starting at twice that corner distance puts the first ring beyond every central theme.
  const double start = 2 * corner + kSpacing + std::max(topic.Size().x, topic.Size().y);
  TAngleList wide;
  // The order runs 0, ±π/2, ±π, then the quarter and eighth angles in between.
  wide.AddSymmetric(kPi, kPi / 2);
  wide.AddSymmetric(kPi, kPi / 4);
  wide.AddSymmetric(kPi, kPi / 8);
  RingSearch(topic, *parent, start + 1000, start, 0, wide);
}

void TMVNodeLayouter::PlaceNewSibling(TMindMapNode& topic) {
  TMindMapNode* parent = topic.Parent();
  int first = 0;
  if (parent && topic.Level() == 1) {
    const int index = topic.IndexInParent();
    if (index > 0) {
      // The direction from the parent to the previous sibling picks the first slot to try.
      const double direction = Direction(parent->GetPosition(), parent->Children()[static_cast<size_t>(index - 1)]->GetPosition());
      const TAngleList& angles = MainBranchAngles();
      for (int i = 0; i < angles.Count(); ++i)
        if (angles[i] >= direction) {
          first = i;
          break;
        }
    }
  }
  PlaceNewTopic(topic, first);
}

void TMVNodeLayouter::ResolveOverlap(TMindMapNode& topic) {
  auto overlaps = [&](TFloatPoint p) {
    TFloatRect box = BoxAt(topic, p);
    // Padding of 8 units on each side and 2 above and below, so that near neighbours also count as
    // overlapping.
    box = {box.left - 8, box.top - 2, box.width + 16, box.height + 4};
    for (const auto& other : m_map.Topics())
      if (other.get() != &topic && other->Visible() && Intersects(box, other->GetBounds())) return true;
    return false;
  };
  const TFloatPoint old = topic.GetPosition();
  if (!overlaps(old)) return;
  TMindMapNode* parent = topic.Parent();
  if (!parent) return;
  const TFloatPoint from = parent->GetPosition();
  const double start = std::hypot(old.x - from.x, old.y - from.y);
  // A topic sitting exactly on its parent is pushed to the right.
  const double phi = start > 0 ? Direction(from, old) : 0;
  const double limit = std::max(3 * start, 300.0);
  // Counted steps, for the same reason as the rings above; each step looks at every topic, so
  // beyond kMaxPushSteps the topic is placed afresh instead.
  const double steps = std::min(std::ceil((limit - start - 10) / 10), static_cast<double>(kMaxPushSteps));
  for (int step = 0; step < steps; ++step) {
    const double d = start + 10.0 * (step + 1);
    const TFloatPoint candidate{from.x + d * std::cos(phi), from.y + d * std::sin(phi)};
    if (!overlaps(candidate)) {
      topic.SetPosition(candidate);
      return;
    }
  }
  // No step was free: the old position is restored, and PlaceNewTopic searches from there.
  topic.SetPosition(old);
  PlaceNewTopic(topic);
}

void TMVNodeLayouter::PlaceSubtree(TMindMapNode& topic, bool includeTopic) {
  // The whole subtree is excluded at first. Each topic becomes an obstacle right after it is
  // placed. In pre-order, a topic is placed before its descendants and before the siblings that
  // follow it, so later topics avoid it.
  SetObstaclesExcept({&topic}, /*withSubtrees=*/true);
  ForEachInSubtree(topic, [&](TMindMapNode& t) {
    if (&t != &topic || includeTopic) PlaceNewTopic(t);
    AddObstacle(&t);
  });
}

void TMVNodeLayouter::RelocateSubtree(TMindMapNode& topic) {
  SetObstaclesExcept({&topic}, /*withSubtrees=*/true);
  const TFloatPoint before = topic.GetPosition();
  PlaceNewTopic(topic);
  const TFloatPoint after = topic.GetPosition();
  const TFloatPoint delta{after.x - before.x, after.y - before.y};
  // When the root did not move, the descendants keep their places.
  if (delta.x == 0 && delta.y == 0) return;
  ForEachInSubtree(topic, [&](TMindMapNode& t) {
    if (&t == &topic) return;
    const TFloatPoint p = t.GetPosition();
    t.SetPosition({p.x + delta.x, p.y + delta.y});
  });
}

// ---------------------------------------------------------------- convenience forms

void PlaceNewTopic(TMindMapNode& topic) {
  TMVNodeLayouter layouter(*topic.Map());
  // Only the topic itself is excluded, so its own children still count as obstacles.
  layouter.SetObstaclesExcept({&topic}, false);
  layouter.PlaceNewTopic(topic);
}

void PlaceNewSibling(TMindMapNode& topic) {
  TMVNodeLayouter layouter(*topic.Map());
  layouter.SetObstaclesExcept({&topic}, false);
  layouter.PlaceNewSibling(topic);
}

void ResolveOverlap(TMindMapNode& topic) {
  TMVNodeLayouter layouter(*topic.Map());
  layouter.SetObstaclesExcept({&topic}, false);
  layouter.ResolveOverlap(topic);
}

void PlaceSubtree(TMindMapNode& topic, bool includeTopic) {
  TMVNodeLayouter(*topic.Map()).PlaceSubtree(topic, includeTopic);
}

void RelocateSubtree(TMindMapNode& topic) {
  TMVNodeLayouter(*topic.Map()).RelocateSubtree(topic);
}

namespace {

double Cross(TFloatPoint o, TFloatPoint a, TFloatPoint b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Andrew's monotone chain; the hull counter-clockwise without repeating its first point.
std::vector<TFloatPoint> ConvexHull(std::vector<TFloatPoint> points) {
  std::sort(points.begin(), points.end(),
            [](TFloatPoint a, TFloatPoint b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // Repeated points are removed so that zero-length edges cannot confuse the cross products. With
  // fewer than three distinct points, the points themselves are returned.
  points.erase(std::unique(points.begin(), points.end()), points.end());
  if (points.size() < 3) return points;
  std::vector<TFloatPoint> hull(2 * points.size());
  size_t k = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  for (size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0) --k;
    hull[k++] = points[i - 1];
  }
  // The last point written repeats the first one.
  hull.resize(k - 1);
  return hull;
}

}  // namespace

TFloatPoint LocationForNewCentralTheme(const TMindMap& map) {
  if (map.Topics().empty()) return TMindMap::kDefaultLocation;
  constexpr double kMargin = 75;
  std::vector<TFloatPoint> corners;
  auto addBox = [&](const TFloatRect& r) {
    // Every box is grown by 75 on each side, so the hull keeps that margin from all content.
    const TFloatRect g{r.left - kMargin, r.top - kMargin, r.width + 2 * kMargin, r.height + 2 * kMargin};
    corners.insert(corners.end(), {TFloatPoint{g.left, g.top}, TFloatPoint{g.Right(), g.top},
                                   TFloatPoint{g.left, g.Bottom()}, TFloatPoint{g.Right(), g.Bottom()}});
  };
  for (const auto& t : map.Topics()) {
    addBox(t->GetBounds());
    for (int i = 0; i < t->AttachedCount(); ++i) {
      const TFloatRect b = t->AttachedElements(i).GetBounds();
      // Attached elements with no size are left out.
      if (b.width > 0 || b.height > 0) addBox(b);
    }
  }
  // Without central themes these stay 0, and the target becomes the origin.
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool any = false;
  for (const TMindMapNode* theme : map.CentralThemes()) {
    const TFloatPoint p = theme->GetPosition();
    minX = any ? std::min(minX, p.x) : p.x;
    maxX = any ? std::max(maxX, p.x) : p.x;
    minY = any ? std::min(minY, p.y) : p.y;
    maxY = any ? std::max(maxY, p.y) : p.y;
    any = true;
  }
  // The target is the centre of the box around the central themes' positions. The result is the
  // point on the hull boundary that lies nearest to it.
  const TFloatPoint target{(minX + maxX) / 2, (minY + maxY) / 2};
  const std::vector<TFloatPoint> hull = ConvexHull(std::move(corners));
  TFloatPoint best = hull.empty() ? target : hull.front();
  double bestDistance = -1;
  for (size_t i = 0; i < hull.size(); ++i) {
    const TFloatPoint a = hull[i];
    const TFloatPoint b = hull[(i + 1) % hull.size()];
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    TFloatPoint foot = a;
    if (length2 > 0) {
      // Projection onto the edge, clamped to its ends. If a = (0,0), b = (10,0) and the target is
      // (15,5), then t = 1.5 is clamped to 1 and the foot is b.
      const double t = std::clamp(((target.x - a.x) * dx + (target.y - a.y) * dy) / length2, 0.0, 1.0);
      foot = {a.x + t * dx, a.y + t * dy};
    }
    // Squared distances are enough for comparing.
    const double d = (foot.x - target.x) * (foot.x - target.x) + (foot.y - target.y) * (foot.y - target.y);
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = foot;
    }
  }
  return best;
}

}  // namespace mv
