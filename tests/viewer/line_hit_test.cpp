// What the painter draws of a line is what a click selects: small documents with lines of every
// kind are painted through the real painter, and every pixel a line paints (outside the topics,
// which are drawn over lines) must select that line through the viewer's hit test; points farther
// than the hit tolerance from every painted line and every topic must select nothing.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine_setup.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "painter/map_painter.h"
#include "painter/paint_selection.h"
#include "styles/elements/relation_style.h"
#include "viewer/viewer_hit_test.h"

namespace mv::test {
namespace {

struct TSurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using TSurfacePtr = std::unique_ptr<cairo_surface_t, TSurfaceDeleter>;

// A painted picture: raw ARGB words, row by row.
struct TPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Which pixels one line painted: those that differ from the picture without lines.
struct TLineMask {
  const TMindMapRelation* relation = nullptr;
  std::vector<bool> covered;
  int count = 0;
};

class LineHitTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitializeEngine(); }

  TMindMapNode& Topic(TMindMapNode* parent, TFloatPoint at, const char* text = "topic") {
    TMindMapNode& t = map.CreateTopic(parent);
    t.SetText(text, TTextFormat::Plain);
    t.SetPosition(at);
    return t;
  }

  // Every line of the document: the lines to parents, then the cross links.
  std::vector<TMindMapRelation*> Lines() {
    std::vector<TMindMapRelation*> out;
    for (const auto& t : map.Topics())
      if (t->Parent()) out.push_back(&t->ParentRelation());
    for (const auto& link : map.CrossLinks()) out.push_back(link.get());
    return out;
  }

  // Gives every line its style: the path and line styles, width and no arrows.
  void StyleLines(TPathStyle pathStyle, TRelationLineStyle lineStyle, float width) {
    for (TMindMapRelation* r : Lines()) {
      TRelationStyle& s = r->Style();
      s.SetPathStyle(pathStyle);
      s.SetLineStyle(lineStyle);
      s.SetLineWidth(width);
      s.SetSourceArrow(asNone);
      s.SetTargetArrow(asNone);
    }
  }

  // Paints the map at scale 1 with only `shown` of its lines drawn (none for nullptr).
  TPicture Paint(const TMindMapRelation* shown) {
    for (TMindMapRelation* r : Lines()) r->Style().SetColor(r == shown ? RGBColor(0x20, 0x60, 0xC0) : clNone);
    map.UpdateLayout();
    TSurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_width, m_height));
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, -m_origin.x, -m_origin.y);
    const auto selection = TMindMapPaintSelection::WholeMap(map);
    PaintMap(s.get(), m, TFloatRect{m_origin.x, m_origin.y, double(m_width), double(m_height)}, 0, selection, map,
             nullptr);
    cairo_surface_flush(s.get());
    TPicture p;
    p.width = m_width;
    p.height = m_height;
    p.pixels.resize(static_cast<std::size_t>(m_width) * m_height);
    const unsigned char* data = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    for (int y = 0; y < m_height; ++y)
      std::memcpy(&p.pixels[static_cast<std::size_t>(y) * m_width], data + static_cast<std::size_t>(y) * stride,
                  static_cast<std::size_t>(m_width) * 4);
    return p;
  }

  TFloatPoint PixelCentre(int x, int y) const { return {m_origin.x + x + 0.5, m_origin.y + y + 0.5}; }

  // Whether p lies in a topic's box grown by `margin`.
  bool InTopic(TFloatPoint p, double margin) const {
    for (const auto& t : map.Topics()) {
      const TFloatRect r = t->GetBounds();
      if (p.x >= r.left - margin && p.x <= r.Right() + margin && p.y >= r.top - margin && p.y <= r.Bottom() + margin)
        return true;
    }
    return false;
  }

  // The widest hit tolerance among the lines: 4 x the line's width (at least 1), or for a tapered
  // line its widest width and a unit more where that is more.
  double MaxTolerance() {
    double tolerance = 0;
    for (const TMindMapRelation* r : Lines()) {
      const TRelationPath& path = r->Path();
      const double widest = std::max(path.LineWidth, path.LineWidth + 2 * path.Taper);
      tolerance = std::max({tolerance, 4 * std::max(1.0, path.LineWidth), path.Taper != 0 ? widest + 1 : 0.0});
    }
    return tolerance;
  }

  // Paints each line alone and checks the hit test against the pixels, as the table row says.
  void Check(const std::string& name) {
    map.UpdateLayout();
    const TFloatRect b = TMindMapPaintSelection::WholeMap(map).Bounds();
    m_origin = {std::floor(b.left) - 40, std::floor(b.top) - 40};
    m_width = static_cast<int>(std::ceil(b.width)) + 80;
    m_height = static_cast<int>(std::ceil(b.height)) + 80;
    const TPicture base = Paint(nullptr);
    std::vector<TLineMask> masks;
    for (const TMindMapRelation* r : Lines()) {
      const TPicture picture = Paint(r);
      TLineMask mask{r, std::vector<bool>(base.pixels.size(), false), 0};
      for (std::size_t i = 0; i < base.pixels.size(); ++i)
        if (picture.pixels[i] != base.pixels[i]) {
          mask.covered[i] = true;
          ++mask.count;
        }
      // Every line of these documents shows a run of pixels outside the topics.
      ASSERT_GT(mask.count, 20) << name << ": a line painted nothing";
      masks.push_back(std::move(mask));
    }

    TViewerHitIndex index;
    const double tolerance = MaxTolerance();
    const int reach = static_cast<int>(std::ceil(tolerance)) + 2;
    // Whether the mask covers a pixel within `reach` pixels of (x, y).
    const auto covers = [&](const TLineMask& m, int x, int y) {
      for (int v = std::max(0, y - reach); v <= std::min(m_height - 1, y + reach); ++v)
        for (int u = std::max(0, x - reach); u <= std::min(m_width - 1, x + reach); ++u)
          if (m.covered[static_cast<std::size_t>(v) * m_width + u]) return true;
      return false;
    };
    // Every painted pixel selects its line, or a line that paints next to it (where lines meet,
    // as siblings along one trunk do, the first line in the walk takes the click).
    for (const TLineMask& mask : masks) {
      int missed = 0;
      std::ostringstream first;
      for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
          const std::size_t i = static_cast<std::size_t>(y) * m_width + x;
          if (!mask.covered[i]) continue;
          const TFloatPoint p = PixelCentre(x, y);
          // Topics are drawn over lines and take the clicks in their boxes.
          if (InTopic(p, 0)) continue;
          const TViewerHit hit = index.HitTest(map, p, true);
          if (hit.kind == THitKind::Element && hit.element == mask.relation) continue;
          if (hit.kind == THitKind::Element &&
              std::any_of(masks.begin(), masks.end(),
                          [&](const TLineMask& m) { return m.relation == hit.element && covers(m, x, y); }))
            continue;
          if (missed++ == 0)
            first << " first at (" << p.x << ", " << p.y << "), hit kind " << static_cast<int>(hit.kind);
        }
      EXPECT_EQ(missed, 0) << name << ": painted pixels of a line that a click misses of " << mask.count << ";"
                           << first.str();
    }

    // Points that no line paints near and that lie clear of every topic select nothing.
    const auto nearLine = [&](int x, int y) {
      return std::any_of(masks.begin(), masks.end(), [&](const TLineMask& m) { return covers(m, x, y); });
    };
    int far = 0;
    int selected = 0;
    std::ostringstream first;
    for (int y = 0; y < m_height; y += 2)
      for (int x = 0; x < m_width; x += 2) {
        const TFloatPoint p = PixelCentre(x, y);
        if (InTopic(p, tolerance) || nearLine(x, y)) continue;
        ++far;
        const TViewerHit hit = index.HitTest(map, p, true);
        if (hit.kind == THitKind::None) continue;
        if (selected++ == 0) first << " first at (" << p.x << ", " << p.y << ")";
      }
    EXPECT_GT(far, 100) << name;
    EXPECT_EQ(selected, 0) << name << ": points far from every line and topic that select something;"
                           << first.str();
  }

  void Free(TPathStyle pathStyle, TRelationLineStyle lineStyle, float width, TFloatPoint to) {
    TMindMapNode& root = Topic(nullptr, {0, 0}, "parent");
    Topic(&root, to, "child");
    StyleLines(pathStyle, lineStyle, width);
  }
  void Nested(TLayoutMode mode, TLayoutDirection direction, TRelationLineStyle lineStyle, float width) {
    TMindMapNode& root = Topic(nullptr, {0, 0}, "organisation");
    root.SetLayoutOptions({mode, direction, boDefault});
    for (const char* text : {"left wing", "middle", "right wing"}) {
      TMindMapNode& child = Topic(&root, {}, text);
      Topic(&child, {}, "below");
    }
    StyleLines(psStraight, lineStyle, width);
  }
  void CrossLink(TPathStyle pathStyle, TFloatPoint custom) {
    TMindMapNode& a = Topic(nullptr, {0, 0}, "source");
    TMindMapNode& b = Topic(nullptr, {320, 60}, "target");
    TCrossLink& link = map.AddCrossLink(&a, &b);
    link.SetCustomPoint(custom);
    StyleLines(pathStyle, penSolidThin, 2);
  }

  TMindMap map;
  TFloatPoint m_origin;
  int m_width = 0;
  int m_height = 0;
};

struct TLineCase {
  const char* name;
  std::function<void()> build;
};

TEST_F(LineHitTest, EveryPaintedPixelOfALineSelectsItAndNothingFarFromLinesIsSelected) {
  const TLineCase cases[] = {
      {"straight", [this] { Free(psStraight, penSolidThin, 1, {260, 130}); }},
      {"curved", [this] { Free(psBezier, penSolidThick, 3, {260, 170}); }},
      {"angled", [this] { Free(psOrtho, penSolidThick, 2, {280, 160}); }},
      {"rounded", [this] { Free(psRounded, penSolidThin, 1, {280, -150}); }},
      {"tapered", [this] { Free(psBezier, penTapered, 2, {300, 140}); }},
      {"reverse tapered",
       [this] { Free(psBezier, penReverseTapered, 1, {-280, 120}); }},
      {"organisation chart",
       [this] { Nested(lmTopDown, ldAuto, penSolidThick, 2); }},
      {"organisation chart upwards, tapered",
       [this] { Nested(lmTopDown, ldTop, penTapered, 1); }},
      {"time line", [this] { Nested(lmHLinear, ldAlternating, penSolidThin, 1); }},
      {"list", [this] { Nested(lmList, ldAuto, penSolidThick, 2); }},
      {"cross link through a custom point",
       [this] { CrossLink(psBezier, {0, 140}); }},
      {"angled cross link through a custom point",
       [this] { CrossLink(psRounded, {40, 120}); }},
  };
  for (const TLineCase& c : cases) {
    SCOPED_TRACE(c.name);
    map.Clear();
    c.build();
    Check(c.name);
  }
}

}  // namespace
}  // namespace mv::test
