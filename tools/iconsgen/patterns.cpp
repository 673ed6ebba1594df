/*
 * Generates the seamless background textures named in the pattern catalog. RenderPattern seeds a
 * deterministic generator from the pattern's name, MakeTexture builds two scalar fields for that
 * name (periodic noise, specks, random strokes or shapes stamped with wrap-around) with a level
 * count and a colour ramp for each, and Compose quantizes both fields and shifts every channel so
 * the picture's mean equals the catalog colour. The same name and size always give the same
 * pixels, and every field wraps at its edges so the picture tiles. The caller owns the returned
 * cairo surface.
 */
#include "patterns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

namespace mv::iconsgen {
namespace {

// splitmix64: small, fast and identical on every platform.
class Rng {
 public:
  explicit Rng(const std::string& seed) {
    // Each byte of the seed is mixed in by xor and multiply, so different names start from
    // different states.
    for (unsigned char c : seed) m_state = (m_state ^ c) * 1099511628211ULL;
  }
  uint64_t Next() {
    // The state advances by a fixed step and the result is mixed by shifts and multiplications, so
    // consecutive outputs look unrelated.
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // The top 53 bits divided by 2^53 give a double in [0, 1) that the conversion represents
  // exactly.
  double Uniform() { return (Next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

 private:
  uint64_t m_state = 1469598103934665603ULL;
};

struct Field {
  int w = 0, h = 0;
  std::vector<double> v;
  // Values are stored row by row, so (x, y) is element y * w + x; at() does not check bounds, and
  // Add expects a field of the same size.
  Field(int width, int height) : w(width), h(height), v(static_cast<size_t>(width) * height, 0.0) {}
  double& at(int x, int y) { return v[static_cast<size_t>(y) * w + x]; }
  double at(int x, int y) const { return v[static_cast<size_t>(y) * w + x]; }
  void Add(const Field& o, double k) {
    for (size_t i = 0; i < v.size(); ++i) v[i] += k * o.v[i];
  }
  template <typename F>
  void Map(F f) {
    for (double& x : v) x = f(x);
  }
};

// Value noise whose lattice wraps around, so the texture tiles without seams.
Field PeriodicNoise(int w, int h, int cellsX, int cellsY, Rng& rng) {
  // The lattice holds cellsX by cellsY random values in [-1, 1); the modulo in L wraps the cell
  // past the last one back to the first, so the right edge blends into the left one and the bottom
  // into the top.
  std::vector<double> lattice(static_cast<size_t>(cellsX) * cellsY);
  for (double& x : lattice) x = rng.Range(-1, 1);
  const auto L = [&](int i, int j) { return lattice[static_cast<size_t>(j % cellsY) * cellsX + i % cellsX]; };
  const auto smooth = [](double t) { return t * t * (3 - 2 * t); };
  Field f(w, h);
  for (int y = 0; y < h; ++y) {
    // Pixels are sampled at their centres; with w 100 and 6 cells, x 99 gives u 5.97, cell 5,
    // blended with cell 6 % 6 = 0.
    const double v = (y + 0.5) * cellsY / h;
    const int j = static_cast<int>(v);
    // The smoothstep weight gives the interpolation a zero slope at cell borders, so the grid does
    // not show as creases.
    const double ty = smooth(v - j);
    for (int x = 0; x < w; ++x) {
      const double u = (x + 0.5) * cellsX / w;
      const int i = static_cast<int>(u);
      const double tx = smooth(u - i);
      const double a = L(i, j) + (L(i + 1, j) - L(i, j)) * tx;
      const double b = L(i, j + 1) + (L(i + 1, j + 1) - L(i, j + 1)) * tx;
      f.at(x, y) = a + (b - a) * ty;
    }
  }
  return f;
}

// Several octaves of periodic noise, each with twice the cells and half the weight.
Field Fbm(int w, int h, int cellsX, int cellsY, int octaves, Rng& rng) {
  // Octaves draw from the same generator one after another, so changing their count or order
  // changes every later random value for that pattern.
  Field f(w, h);
  double k = 1;
  for (int o = 0; o < octaves; ++o) {
    f.Add(PeriodicNoise(w, h, cellsX, cellsY, rng), k);
    // With 6 cells and two octaves, the second has 12 cells and half the weight.
    cellsX *= 2, cellsY *= 2, k *= 0.5;
  }
  return f;
}

// Independent random values per pixel: 1 with the given probability, else 0.
Field Specks(int w, int h, double probability, Rng& rng) {
  Field f(w, h);
  // One random value is drawn per pixel, row by row.
  for (double& x : f.v) x = rng.Uniform() < probability ? 1 : 0;
  return f;
}

// Coverage of shapes drawn with cairo; every shape is drawn at the nine wrapped positions.
Field Stamp(int w, int h, const std::function<void(cairo_t*)>& draw) {
  // The A8 surface stores only coverage, which is read back as values from 0 to 1.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  cairo_t* cr = cairo_create(s);
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      cairo_save(cr);
      // Each shape is drawn at nine offsets of whole tile sizes, so a shape crossing one edge
      // reappears across the opposite edge and the texture tiles; shapes lying more than one tile
      // outside do not wrap in.
      cairo_translate(cr, dx * w, dy * h);
      draw(cr);
      cairo_restore(cr);
    }
  }
  cairo_destroy(cr);
  // Flushing finishes drawing before the pixels are read; rows are stride bytes apart, which can
  // be more than w.
  cairo_surface_flush(s);
  Field f(w, h);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f.at(x, y) = data[y * stride + x] / 255.0;
  cairo_surface_destroy(s);
  return f;
}

// Thin random strokes (scratches, fibres, grass) of the given count and length range.
Field Strokes(int w, int h, int count, double minLen, double maxLen, double width, double curl, Rng& rng) {
  struct S {
    double x, y, a, len, bend;
  };
  std::vector<S> strokes;
  // All random values are drawn before stamping, so the nine wrapped copies repeat the same
  // strokes.
  for (int i = 0; i < count; ++i)
    strokes.push_back(
        {rng.Range(0, w), rng.Range(0, h), rng.Range(0, 2 * M_PI), rng.Range(minLen, maxLen), rng.Range(-curl, curl)});
  return Stamp(w, h, [&](cairo_t* cr) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const S& s : strokes) {
      const double ex = s.x + std::cos(s.a) * s.len, ey = s.y + std::sin(s.a) * s.len;
      // Both control points sit at the midpoint pushed sideways by bend times length, which bows
      // the stroke to one side; a bend of 0 keeps it straight.
      const double mx = (s.x + ex) / 2 - std::sin(s.a) * s.bend * s.len,
                   my = (s.y + ey) / 2 + std::cos(s.a) * s.bend * s.len;
      cairo_move_to(cr, s.x, s.y);
      cairo_curve_to(cr, mx, my, mx, my, ex, ey);
    }
    cairo_stroke(cr);
  });
}

// A texture: two fields quantized to a few levels each, mapped to color offsets around the
// representative color. Few levels keep the PNG small (it becomes a palette picture).
struct Texture {
  Field f1, f2;
  // A level count of 1 quantizes its field to all zeros, so that field adds nothing to the colour.
  int levels1 = 8, levels2 = 1;
  std::array<double, 3> a{}, b{};  // color change from the lowest to the highest level
};

std::vector<int> Quantize(const Field& f, int levels) {
  std::vector<int> q(f.v.size(), 0);
  // One level, or a field that is flat, maps every pixel to level 0.
  if (levels <= 1) return q;
  const auto [lo, hi] = std::minmax_element(f.v.begin(), f.v.end());
  const double range = *hi - *lo;
  if (range <= 0) return q;
  // The field's minimum goes to level 0 and its maximum to the top level; with 4 levels a value
  // halfway up gives lround(1.5) = 2.
  for (size_t i = 0; i < q.size(); ++i) q[i] = static_cast<int>(std::lround((f.v[i] - *lo) / range * (levels - 1)));
  return q;
}

cairo_surface_t* Compose(const PatternRecipe& recipe, const Texture& t) {
  const std::vector<int> q1 = Quantize(t.f1, t.levels1), q2 = Quantize(t.f2, t.levels2);
  // Count each level pair once: the mean only depends on these counts.
  std::map<std::pair<int, int>, long> counts;
  // Pixels are grouped by their level pair, so each step of the search below sums over a few pairs
  // instead of every pixel.
  for (size_t i = 0; i < q1.size(); ++i) ++counts[{q1[i], q2[i]}];
  const double n = static_cast<double>(q1.size());
  const auto level = [](int q, int levels) { return levels <= 1 ? 0.0 : q / double(levels - 1); };
  std::array<double, 3> offset{};
  for (int c = 0; c < 3; ++c) {
    // c is 0, 1 or 2 for red, green or blue, taking the byte at bits 16, 8 or 0 of the catalog
    // colour.
    const double target = (recipe.color >> (16 - 8 * c)) & 0xFF;
    const auto value = [&](int l1, int l2, double off) {
      const double v = target + off + t.a[c] * level(l1, t.levels1) + t.b[c] * level(l2, t.levels2);
      // Each value is rounded and kept within 0 to 255, just as each pixel is computed below, so
      // the mean found here is the mean of the final picture.
      return std::clamp(std::floor(v + 0.5), 0.0, 255.0);
    };
    const auto mean = [&](double off) {
      double sum = 0;
      for (const auto& [k, cnt] : counts) sum += value(k.first, k.second, off) * cnt;
      return sum / n;
    };
    // The mean grows with the offset; find the offset whose mean is the target color.
    double lo = -300, hi = 300;
    // Sixty halvings of the range from -300 to 300 narrow the offset far below one step of colour;
    // the mean never decreases as the offset grows, so bisection converges.
    for (int it = 0; it < 60; ++it) {
      const double mid = (lo + hi) / 2;
      (mean(mid) < target ? lo : hi) = mid;
    }
    // Of the two ends left, the one whose mean is closer to the target is kept.
    offset[c] = std::abs(mean(lo) - target) <= std::abs(mean(hi) - target) ? lo : hi;
  }
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, recipe.width, recipe.height);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < recipe.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < recipe.width; ++x) {
      const size_t i = static_cast<size_t>(y) * recipe.width + x;
      // The top byte is set to opaque; RGB24 ignores it.
      uint32_t px = 0xFF000000u;
      for (int c = 0; c < 3; ++c) {
        const double target = (recipe.color >> (16 - 8 * c)) & 0xFF;
        // The same formula as value() with the chosen offset; for example with 4 levels and a ramp
        // of -30, the four levels add 0, -10, -20 and -30 on top of the offset.
        const double v = target + offset[c] + t.a[c] * level(q1[i], t.levels1) + t.b[c] * level(q2[i], t.levels2);
        px |= static_cast<uint32_t>(std::clamp(std::floor(v + 0.5), 0.0, 255.0)) << (16 - 8 * c);
      }
      row[x] = px;
    }
  }
  // The pixels were written directly into the surface memory, so cairo has to be told they
  // changed.
  cairo_surface_mark_dirty(s);
  return s;
}

std::array<double, 3> Gray(double k) {
  return {k, k, k};
}

// Linen: threads running both ways, each thread a little lighter or darker along its length.
Texture Linen(int w, int h, double contrast, Rng& rng) {
  // The first field has few cells across and many down, which gives horizontal streaks; the field
  // added next has the reverse, giving vertical ones, so threads run both ways; the second field
  // is fine grain.
  Texture t{Fbm(w, h, 6, h / 2, 2, rng), Fbm(w, h, 64, 64, 1, rng)};
  t.f1.Add(Fbm(w, h, w / 2, 6, 2, rng), 1);
  t.levels1 = 12, t.levels2 = 3;
  t.a = Gray(contrast), t.b = Gray(contrast / 4);
  return t;
}

Texture Cork(int w, int h, std::array<double, 3> dark, std::array<double, 3> light, double holes, Rng& rng) {
  Field blotch = Fbm(w, h, w / 12, h / 12, 2, rng);
  // Noise values above the holes threshold are replaced by -1, which makes large flat patches; a
  // lower threshold makes more of them.
  blotch.Map([&](double v) { return v > holes ? -1.0 : v; });
  Texture t{blotch, Specks(w, h, 0.05, rng)};
  t.levels1 = 6, t.levels2 = 2;
  // The light ramp runs along the blotch levels and the dark ramp marks the specks.
  t.a = light;
  t.b = dark;
  return t;
}

// Chooses the texture by the pattern's exact name; each catalog entry has a branch, so the error
// at the end is reached only for other names.
Texture MakeTexture(const PatternRecipe& p, Rng& rng) {
  const int w = p.width, h = p.height;
  const std::string& n = p.name;
  if (n == "dust_scratches") {
    Texture t{Strokes(w, h, 60, 10, 90, 0.8, 0.15, rng), Specks(w, h, 0.01, rng)};
    t.f1.Add(Specks(w, h, 0.004, rng), 0.8);
    // Scratches and specks both darken the picture.
    t.levels1 = 4, t.levels2 = 2, t.a = Gray(-30), t.b = Gray(-18);
    return t;
  }
  if (n == "cream_paper" || n == "ep_natural_white") {
    Texture t{Fbm(w, h, w / 10, h / 10, 3, rng), Specks(w, h, 0.03, rng)};
    t.levels1 = 8, t.levels2 = 2, t.a = Gray(14), t.b = Gray(-8);
    // Natural white ramps red a little more than blue.
    if (n == "ep_natural_white") t.a = {12, 11, 10};
    return t;
  }
  if (n == "light_linen") return Linen(w, h, 22, rng);
  if (n == "low_contrast_linen") return Linen(w, h, 16, rng);
  if (n == "wave_grid") {
    Texture t{Stamp(w, h,
                    [&](cairo_t* cr) {
                      cairo_set_line_width(cr, 1.2);
                      for (int k = 0; k < 5; ++k) {
                        for (int x = 0; x <= w; x += 2) {
                          // Five wavy lines each way, 20 pixels apart; each wave runs two whole
                          // periods across the tile, so its ends meet at the seam, and the step of
                          // 2 reaches w exactly for the catalog's width of 100.
                          const double y = k * 20 + 10 + 4 * std::sin(2 * M_PI * x / w * 2);
                          x == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
                        }
                        cairo_new_sub_path(cr);
                        for (int y = 0; y <= h; y += 2) {
                          const double x = k * 20 + 10 + 4 * std::sin(2 * M_PI * y / h * 2);
                          y == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
                        }
                        cairo_new_sub_path(cr);
                      }
                      cairo_stroke(cr);
                    }),
              Field(w, h)};
    t.levels1 = 6, t.a = Gray(-22);
    return t;
  }
  if (n == "fabric_1" || n == "farmer") {
    // A plain weave: blocks alternate between threads running across and along.
    // An even whole number of blocks each way keeps the weave seamless when tiled.
    const double cell = n == "fabric_1" ? 4 : 6;
    // The block count is rounded to an even number of at least 2: a width of 400 with 4-pixel
    // cells gives 100 blocks, and 349 with 6-pixel cells gives 58.
    const auto blocks = [&](int size) { return std::max(2, 2 * static_cast<int>(std::lround(size / cell / 2))); };
    const int bx = blocks(w), by = blocks(h);
    Field weave(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const double u = double(x) * bx / w, v = double(y) * by / h;
        // Neighbouring blocks alternate like a checkerboard, and the even count keeps that
        // alternation matching across the seam.
        const bool across = (static_cast<int>(u) + static_cast<int>(v)) % 2 == 0;
        const double phase = across ? v - std::floor(v) : u - std::floor(u);
        // sin(pi * phase) is brightest in the middle of each thread and dark where it meets the
        // next.
        weave.at(x, y) = std::sin(M_PI * phase);
      }
    Texture t{weave, Fbm(w, h, w / 40, h / 40, 2, rng)};
    t.levels1 = 5, t.levels2 = 5, t.a = Gray(14), t.b = Gray(10);
    if (n == "farmer") t.a = {10, 11, 8};
    return t;
  }
  if (n == "cardboard_flat") {
    // Few cells across and many down give horizontal bands.
    Texture t{Fbm(w, h, 4, 64, 3, rng), Specks(w, h, 0.02, rng)};
    t.levels1 = 10, t.levels2 = 2, t.a = Gray(18), t.b = Gray(-12);
    return t;
  }
  if (n == "rice_paper_2" || n == "rice_paper_3") {
    // The fibre count grows with the picture's width, one stroke per three pixels.
    Texture t{Fbm(w, h, w / 40, h / 40, 3, rng), Strokes(w, h, w / 3, 8, 40, 0.7, 0.4, rng)};
    t.levels1 = 8, t.levels2 = 3, t.a = {12, 11, 9}, t.b = {-12, -12, -14};
    return t;
  }
  if (n == "cork_1") return Cork(w, h, Gray(-28), Gray(14), 0.55, rng);
  if (n == "cork_wallet") return Cork(w, h, {-26, -28, -30}, {12, 12, 10}, 0.5, rng);
  if (n == "cork_board") return Cork(w, h, {-50, -44, -38}, {26, 22, 16}, 0.45, rng);
  if (n == "felt" || n == "sandpaper") {
    Texture t{Fbm(w, h, w / 3, h / 3, 1, rng), Fbm(w, h, w / 50, h / 50, 2, rng)};
    t.levels1 = 6, t.levels2 = 4, t.a = Gray(18), t.b = Gray(10);
    if (n == "sandpaper") t.a = {22, 21, 18};
    return t;
  }
  if (n == "old_map") {
    Field stains = Fbm(w, h, 4, 4, 4, rng);
    Texture t{stains, Strokes(w, h, 30, 20, 70, 0.8, 0.3, rng)};
    t.levels1 = 12, t.levels2 = 3, t.a = {28, 34, 44}, t.b = {-20, -26, -32};
    return t;
  }
  if (n == "mocha_grunge" || n == "grey_wash_wall") {
    const bool wash = n == "grey_wash_wall";
    Texture t{wash ? Fbm(w, h, w / 25, 3, 3, rng) : Fbm(w, h, 5, 5, 5, rng),
              Strokes(w, h, wash ? 20 : 80, 10, 60, 1, 0.3, rng)};
    t.levels1 = 14, t.levels2 = 2, t.a = Gray(wash ? 34 : 44), t.b = Gray(-20);
    return t;
  }
  if (n == "dark_mosaic") {
    const int tile = 20;
    // A separate generator seeded from the name sets the tile shades, so they use none of the
    // shared generator's values.
    Rng tiles(n + "tiles");
    // The array has an extra row and column for sizes that are not a multiple of the tile; the
    // catalog's 400 pixels are, so each tile wraps whole.
    std::vector<double> shade(static_cast<size_t>((w / tile + 1) * (h / tile + 1)));
    for (double& s : shade) s = tiles.Uniform();
    Field f(w, h), grout(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        f.at(x, y) = shade[static_cast<size_t>(y / tile) * (w / tile + 1) + x / tile];
        // The grout is a 1-pixel line along the left and top of each tile, and because 400 is a
        // multiple of 20 it continues across the seam.
        grout.at(x, y) = (x % tile == 0 || y % tile == 0) ? 1 : 0;
      }
    Texture t{f, grout};
    t.levels1 = 8, t.levels2 = 2, t.a = Gray(16), t.b = Gray(-14);
    return t;
  }
  if (n == "vintage_wallpaper" || n == "moroccan_flower_dark") {
    // An ornament repeated on a lattice: a diamond trellis with a flower at each crossing.
    const bool moroccan = n == "moroccan_flower_dark";
    const double cell = 50;
    Field motif = Stamp(w, h, [&](cairo_t* cr) {
      // Crossings are placed every 50 pixels from 0 to the far edge inclusive; with the catalog's
      // 400 they fall on both edges, which Stamp's wrapping makes coincide.
      for (double cy = 0; cy <= h; cy += cell)
        for (double cx = 0; cx <= w; cx += cell) {
          cairo_save(cr);
          cairo_translate(cr, cx, cy);
          if (moroccan) {
            for (int k = 0; k < 4; ++k) {
              cairo_new_sub_path(cr);
              // Four overlapping rings of radius 11, centred 12 pixels from the crossing, form the
              // flower.
              cairo_arc(cr, 12 * std::cos(k * M_PI / 2), 12 * std::sin(k * M_PI / 2), 11, 0, 2 * M_PI);
            }
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
          } else {
            // The diamond's half-diagonals are half a cell, so neighbouring diamonds share corners
            // and form a trellis.
            cairo_move_to(cr, 0, -cell / 2);
            cairo_line_to(cr, cell / 2, 0);
            cairo_line_to(cr, 0, cell / 2);
            cairo_line_to(cr, -cell / 2, 0);
            cairo_close_path(cr);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            for (int k = 0; k < 4; ++k) {
              cairo_save(cr);
              cairo_rotate(cr, k * M_PI / 2);
              cairo_move_to(cr, 0, 0);
              // Each petal is two curves from the crossing out to 16 pixels and back, repeated at
              // four right angles and filled together.
              cairo_curve_to(cr, 6, -4, 8, -12, 0, -16);
              cairo_curve_to(cr, -8, -12, -6, -4, 0, 0);
              cairo_restore(cr);
            }
            cairo_fill(cr);
          }
          cairo_restore(cr);
        }
    });
    Texture t{motif, Fbm(w, h, 8, 8, 3, rng)};
    t.levels1 = 6, t.levels2 = 4;
    t.a = moroccan ? std::array<double, 3>{70, 60, 40} : std::array<double, 3>{40, 36, 24};
    t.b = Gray(10);
    return t;
  }
  if (n == "geometric_leaves" || n == "leaves" || n == "leaves_2") {
    const bool outline = n != "leaves_2";
    const int count = n == "geometric_leaves" ? 26 : 34;
    struct L {
      double x, y, a, s;
    };
    std::vector<L> leaves;
    for (int i = 0; i < count; ++i)
      leaves.push_back({rng.Range(0, w), rng.Range(0, h), rng.Range(0, 2 * M_PI), rng.Range(14, 26)});
    Field f = Stamp(w, h, [&](cairo_t* cr) {
      for (const L& l : leaves) {
        cairo_save(cr);
        cairo_translate(cr, l.x, l.y);
        cairo_rotate(cr, l.a);
        // The leaf is drawn in unit size and scaled by s, so it is 2.4 s long plus the midrib's
        // extra reach.
        cairo_scale(cr, l.s, l.s);
        if (n == "geometric_leaves") {
          cairo_move_to(cr, 0, -1.2);
          cairo_line_to(cr, 0.55, 0);
          cairo_line_to(cr, 0, 1.2);
          cairo_line_to(cr, -0.55, 0);
          cairo_close_path(cr);
          cairo_move_to(cr, 0, -1.2);
          cairo_line_to(cr, 0, 1.6);
        } else {
          cairo_move_to(cr, 0, -1.2);
          cairo_curve_to(cr, 0.8, -0.5, 0.6, 0.7, 0, 1.2);
          cairo_curve_to(cr, -0.6, 0.7, -0.8, -0.5, 0, -1.2);
          cairo_close_path(cr);
          if (outline) {
            cairo_move_to(cr, 0, -1.0);
            cairo_line_to(cr, 0, 1.6);
          }
        }
        cairo_restore(cr);
        // The width is set after restore, so it is not scaled by s and every outline is 1.2 pixels
        // wide; each leaf is painted on its own.
        cairo_set_line_width(cr, 1.2);
        if (outline)
          cairo_stroke(cr);
        else
          cairo_fill(cr);
      }
    });
    Texture t{f, Fbm(w, h, w / 30, h / 30, 1, rng)};
    // The outlined styles use one level for the second field, so only the filled leaves vary with
    // the noise.
    t.levels1 = 5, t.levels2 = outline ? 1 : 3;
    t.a = n == "leaves" ? std::array<double, 3>{-34, -26, -38} : Gray(-30);
    t.b = Gray(6);
    return t;
  }
  if (n == "foggy_birds") {
    Texture t{Stamp(w, h,
                    [&](cairo_t* cr) {
                      // The generator is created inside the drawing function, so each of the nine
                      // wrapped passes draws the same birds; taking values from the shared
                      // generator would give each copy different birds.
                      Rng birds(n + "birds");
                      cairo_set_line_width(cr, 1.3);
                      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                      for (int i = 0; i < 9; ++i) {
                        const double x = birds.Range(0, w), y = birds.Range(0, h), s = birds.Range(4, 8);
                        cairo_move_to(cr, x - s, y - s * 0.3);
                        cairo_curve_to(cr, x - s * 0.6, y - s * 0.7, x - s * 0.2, y - s * 0.5, x, y);
                        cairo_curve_to(cr, x + s * 0.2, y - s * 0.5, x + s * 0.6, y - s * 0.7, x + s, y - s * 0.3);
                      }
                      cairo_stroke(cr);
                    }),
              Fbm(w, h, 3, 3, 3, rng)};
    t.levels1 = 5, t.levels2 = 6, t.a = Gray(-60), t.b = Gray(6);
    return t;
  }
  if (n == "white_waves") {
    Field f(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) f.at(x, y) = std::sin(2 * M_PI * (y / 25.0 + 0.6 * std::sin(2 * M_PI * x / w * 2)));
    Texture t{f, Field(w, h)};
    t.levels1 = 10, t.a = Gray(14);
    return t;
  }
  if (n == "wood") {
    // Grain along the picture's height: rings bent by slow noise.
    Field bend = Fbm(w, h, 3, 2, 3, rng);
    // For the catalog's 203-pixel width, rings is round(11.94) = 12.
    const double rings = std::round(w / 17.0);  // whole rings across, so the picture tiles
    Field f(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) f.at(x, y) = std::sin(2 * M_PI * (x * rings / w + 2.2 * bend.at(x, y)));
    // Cubing the rescaled value leaves most pixels low and few high, so with the negative ramp the
    // darker rings stay thin.
    f.Map([](double v) { return std::pow((v + 1) / 2, 3.0); });
    Texture t{f, Fbm(w, h, w / 3, 6, 1, rng)};
    t.levels1 = 10, t.levels2 = 4, t.a = {-40, -48, -52}, t.b = {10, 10, 8};
    return t;
  }
  if (n == "blue_snow") {
    Texture t{Stamp(w, h,
                    [&](cairo_t* cr) {
                      // As with the birds, the flakes come from a generator created in each pass,
                      // so all wrapped copies match.
                      Rng flakes(n + "flakes");
                      cairo_set_line_width(cr, 1.4);
                      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                      for (int i = 0; i < 40; ++i) {
                        const double x = flakes.Range(0, w), y = flakes.Range(0, h), s = flakes.Range(3, 8);
                        // Three strokes at 0, 60 and 120 degrees through one point give a
                        // six-armed flake.
                        for (int k = 0; k < 3; ++k) {
                          const double a = k * M_PI / 3;
                          cairo_move_to(cr, x - s * std::cos(a), y - s * std::sin(a));
                          cairo_line_to(cr, x + s * std::cos(a), y + s * std::sin(a));
                        }
                      }
                      cairo_stroke(cr);
                    }),
              Fbm(w, h, 4, 4, 3, rng)};
    t.levels1 = 5, t.levels2 = 6, t.a = {-46, -22, -6}, t.b = {-8, -4, 0};
    return t;
  }
  throw std::logic_error("no texture for pattern " + n);
}

}  // namespace

const std::vector<PatternRecipe>& PatternCatalog() {
  // Each entry gives the name, the mean colour the finished picture is matched to, and its width
  // and height in pixels; the local static is built once, on first call.
  static const std::vector<PatternRecipe> catalog = {
      {"dust_scratches", 0xF4F4F4, 400, 400},
      {"cream_paper", 0xEAEAEA, 158, 144},
      {"light_linen", 0xE1E2E4, 654, 654},
      {"wave_grid", 0xEDEDED, 100, 100},
      {"fabric_1", 0xEBEBEB, 400, 400},
      {"cardboard_flat", 0xDCDCDC, 256, 256},
      {"rice_paper_2", 0xF5F2F0, 485, 485},
      {"farmer", 0xE2E3DF, 349, 349},
      {"cork_1", 0xE2E2E2, 300, 300},
      {"felt", 0xCACACA, 500, 466},
      {"sandpaper", 0xDAD8D2, 348, 500},
      {"cork_wallet", 0xE2DED9, 300, 300},
      {"rice_paper_3", 0xF1EDDD, 250, 250},
      {"ep_natural_white", 0xE9E5E3, 400, 400},
      {"old_map", 0xF7E9C7, 256, 256},
      {"mocha_grunge", 0x878787, 400, 400},
      {"grey_wash_wall", 0x656565, 350, 259},
      {"low_contrast_linen", 0x3A3A3A, 256, 256},
      {"dark_mosaic", 0x181818, 400, 400},
      {"vintage_wallpaper", 0x2C365E, 400, 400},
      {"moroccan_flower_dark", 0x193B6B, 400, 400},
      {"geometric_leaves", 0xFAFAFB, 400, 400},
      {"leaves", 0xFDFEFB, 400, 400},
      {"foggy_birds", 0xFCFCFC, 206, 206},
      {"leaves_2", 0xEEEEEE, 294, 235},
      {"white_waves", 0xF6F6F6, 400, 400},
      {"wood", 0xF4D29D, 203, 317},
      {"cork_board", 0xC79D7B, 400, 400},
      {"blue_snow", 0xEAF4FB, 400, 400},
  };
  return catalog;
}

cairo_surface_t* RenderPattern(const PatternRecipe& recipe) {
  // A fresh generator seeded by the name makes the result the same on every run; the returned
  // surface belongs to the caller.
  Rng rng(recipe.name);
  return Compose(recipe, MakeTexture(recipe, rng));
}

}  // namespace mv::iconsgen
