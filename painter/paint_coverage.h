// What a crowded paint pass has drawn already, so that elements that would add no pixel are left
// out. A view of an ordinary map never gets here; a map made to hurt the painter (100,000 lines
// fanning out of one root through the view, thousands of identical cross links, a million topics
// stacked on one place) would otherwise cost seconds to minutes for a picture that is a smudge.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/types.h"

namespace mv {

// A pass that has drawn this many lines starts leaving out the lines that add no pixel, and one
// with more topics than this in its paint rectangle leaves out the topics that later ones cover.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
// Fuzzed documents are small: they crowd the pass early so that these paths are fuzzed too.
inline constexpr std::size_t kCrowdedLines = 4;
inline constexpr std::size_t kCrowdedTopics = 4;
#else
inline constexpr std::size_t kCrowdedLines = 1000;
inline constexpr std::size_t kCrowdedTopics = 1000;
#endif

// A grid over the device rectangle of a pass: per cell, the widest line whose centre ran through
// it. A line adds pixels when its centre runs through a cell where no line at least as wide ran.
class TLineCoverage {
 public:
  // Cells of one device pixel, or of two for a rectangle of more than kMaxCells pixels (the
  // largest pictures); a larger one gets no grid (Ready() stays false: nothing is left out).
  static constexpr double kMaxCells = 64.0 * 1024 * 1024;

  void Start(const TFloatRect& device);
  bool Ready() const { return !m_cells.empty(); }
  // Answers whether the polyline (device coordinates) of the given width (device units) would
  // show: whether its centre runs through a cell that neither holds nor has within `tolerance`
  // cells across it a line at least as wide. If so, marks its cells with the width.
  bool Cover(const TFloatPoint* points, std::size_t count, double width, int tolerance);

 private:
  std::uint8_t* CellAt(int x, int y);
  // Visits the cells along a segment (visit(x, y, alongX)); stops when a visit answers false, and
  // answers false then.
  template <typename TVisit>
  bool WalkSegment(TFloatPoint a, TFloatPoint b, const TVisit& visit);

  double m_left = 0, m_top = 0, m_inverseCell = 1;
  int m_columns = 0, m_rows = 0;
  std::vector<std::uint8_t> m_cells;
};

// Rectangles drawn opaque by topics painted later in the pass, for the pass that goes backwards
// through a crowded view: a topic whose whole outline lies inside one of them is hidden. Each
// outline is a rounded rectangle: its core rectangle grown by a radius, in device units.
struct TRoundedBox {
  TFloatRect core;
  double radius = 0;
};

class TTopicOcclusion {
 public:
  // How many recent covers are kept; topics stacked on one place are all hidden by the last.
  static constexpr std::size_t kCovers = 32;
  // Device units a hidden outline may stick out of its cover (antialiasing).
  static constexpr double kTolerance = 0.5;

  // Answers whether the outline lies within one of the covers kept.
  bool Hidden(const TRoundedBox& outline) const;
  // Keeps an opaque outline as a cover (the oldest goes when all places are taken).
  void AddCover(const TRoundedBox& cover);

 private:
  std::vector<TRoundedBox> m_covers;
  std::size_t m_next = 0;
};

}  // namespace mv
