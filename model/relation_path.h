#pragma once
// The geometry of one relation's line in map coordinates: four points read by kind, plus what the
// painter needs beyond them (a trunk before the start, an extension after the end, width and
// taper). The layout fills it; painting, hit testing and the hulls read it.
#include <array>
#include <cstdint>

#include "base/types.h"

namespace mv {

enum class TPathKind : std::uint8_t {
  Bezier = 0,
  Straight = 1,
  Orthogonal = 2,
  RoundedOrthogonal = 3,
  // A Bezier whose control points follow from the custom offset.
  CustomBezier = 4,
};

// The side of its parent on which a child lies, as seen by the line.
enum TPathSide : std::uint8_t {
  pcNone = 0,
  pcRight = 1,
  pcLeft = 2,
  pcBelow = 3,
  pcAbove = 4,
};

// One piece of a line as it is drawn: a cubic Bezier; a straight piece keeps its control points on
// its chord.
struct TLinePiece {
  TFloatPoint p0, p1, p2, p3;
  bool straight = false;
};
// The point of the piece at t in [0, 1] (de Casteljau).
TFloatPoint PieceAt(const TLinePiece& c, double t);

// The centre line of a path as it is stroked, in a fixed buffer (a repaint builds many): the trunk,
// the path by its kind and the extension, from where the line starts.
struct TLinePieces {
  static constexpr int kCapacity = 12;
  std::array<TLinePiece, kCapacity> items{};
  int count = 0;
  TFloatPoint start;
  TFloatPoint last;

  void Start(TFloatPoint p) { start = last = p; }
  void Line(TFloatPoint p);
  void Curve(TFloatPoint c1, TFloatPoint c2, TFloatPoint p);
};

struct TExitPoint {
  TFloatPoint point;
  // Direction in which the line runs at that point towards the box it leaves.
  TFloatPoint direction;
};

class TRelationPath {
 public:
  TPathKind Kind = TPathKind::Bezier;
  // Bezier: start, first control, second control, end. Straight: P0 = P1 = start, P2 = P3 = end.
  // Orthogonal: start, elbows, end.
  std::array<TFloatPoint, 4> Points{};
  // Orthogonal kinds: 1 = P0-P3; 2 = P0-P1-P3; 3 = P0-P1-P2-P3.
  int SegmentCount = 1;
  // The custom point minus the midpoint of P0 and P3.
  TFloatPoint CustomOffset;
  std::uint8_t SideCode = pcNone;
  // Where a list or chart connector leaves its trunk; drawn to P0 when HasTrunk.
  TFloatPoint TrunkPoint;
  bool HasTrunk = false;
  // How far from where it starts the line runs along its siblings' lines (a list's trunk, a time
  // line's axis, an organisation chart's drop and run across): a taper begins after it.
  double SharedLength = 0;
  // The line continues from P3 to ExtensionPoint (an underline, or through the child).
  bool Extends = false;
  TFloatPoint ExtensionPoint;
  double LineWidth = 1;
  // Positive narrows towards the child, negative towards the parent, 0 none.
  int Taper = 0;

  // Rounded orthogonal paths turn in quarter circles of at most this radius.
  static constexpr double kCornerRadius = 10;
  // A hit counts within this many times the line's width (at least 1) of its centre line.
  static constexpr double kHitWidths = 4;

  // Starts a new connection: only the trunk flag is given, the extension is off.
  void Reset(bool hasTrunk) {
    HasTrunk = hasTrunk;
    Extends = false;
    SharedLength = 0;
  }

  void SetBezier(TFloatPoint p0, TFloatPoint p1, TFloatPoint p2, TFloatPoint p3);
  void SetStraight(TFloatPoint start, TFloatPoint end);
  // Three segments through two elbows.
  void SetOrthogonal(TFloatPoint start, TFloatPoint elbow1, TFloatPoint elbow2, TFloatPoint end, bool rounded);
  // A curve through the midpoint of its ends plus CustomOffset.
  void SetCustomBezier(TFloatPoint start, TFloatPoint end);
  // Between the centres of two boxes with elbows chosen from the free space between them.
  void SetAutoOrthogonal(const TFloatRect& source, const TFloatRect& target, bool rounded);
  // Between the centres of two boxes with the elbows through the custom point.
  void SetCustomOrthogonal(const TFloatRect& source, const TFloatRect& target, bool rounded);
  void SetCustomPoint(TFloatPoint p);
  // The midpoint of the ends plus CustomOffset.
  TFloatPoint CustomPoint() const;

  bool IsOrthogonal() const { return Kind == TPathKind::Orthogonal || Kind == TPathKind::RoundedOrthogonal; }
  // Straight paths linearly between P0 and P3, the others as the cubic Bezier; orthogonal paths
  // are evaluated as polylines by their segments only in MidPoint, ExitPoint and hit testing.
  TFloatPoint PointAt(double t) const;
  TFloatPoint TangentAt(double t) const;
  TFloatPoint MidPoint() const;
  // Where the line leaves the box at its start or at its end (borders count as inside).
  TExitPoint ExitPoint(const TFloatRect& box, bool atStart) const;
  // The centre line as it is drawn: trunk, the path by its kind (the corners of a rounded
  // orthogonal path turned), extension.
  void BuildPieces(TLinePieces& out) const;
  // The box around the drawn centre line with every point it bends towards (a curve lies within
  // its control points); nothing of the line's width.
  TFloatRect ControlBox() const;
  // The box around the drawn centre line itself (curves by their extremes).
  TFloatRect CentreLineBox() const;
  // The widest the line is drawn: a tapered line at its wide end.
  double DrawnWidth() const;
  // How far from its centre line a point still hits the line: kHitWidths x its width (at least
  // 1); a tapered line, whose outline mitres its corners out to its widest width, at least that
  // width and a unit more.
  double HitTolerance() const;
  // What the line can cover, hits included: ControlBox grown by the hit tolerance.
  TFloatRect HitBox() const;
  // Whether p lies within kHitWidths x width of the drawn centre line (trunk and extension
  // included).
  bool HitTest(TFloatPoint p, double width) const { return Near(p, kHitWidths * width); }
  // Whether p lies within the line's hit tolerance.
  bool HitTest(TFloatPoint p) const { return Near(p, HitTolerance()); }
  // Whether p lies within `distance` of the drawn centre line.
  bool Near(TFloatPoint p, double distance) const;
  // The corner points of an orthogonal path in order (P0, elbows, P3).
  int Corners(std::array<TFloatPoint, 4>& out) const;
};

}  // namespace mv
