// Documents from strangers with values no editor writes: coordinates, sizes, widths, custom points
// and font scales that are not numbers, infinite or astronomically large. Each opens, lays out,
// paints as a view and as a fitted whole, and gives a picture within its maximum size (or a clear
// refusal), without crashing or hanging.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "base/exceptions.h"
#include "painter/map_picture.h"
#include "tests/painter/golden_image.h"
#include "tests/painter/paint_test_support.h"

namespace mv::test {
namespace {

// Wraps topic XML in a whole document whose main central theme is id 0; `rest` goes after
// </topics> inside <mindmap>, so relations or node groups can follow the topics.
std::string Document(const std::string& topics, const std::string& rest = {}) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE mapvane-mindmaps>\n<mapvane-mindmaps "
         "generator=\"MapvaneWin32\" gen-version=\"1.0.0\" doc-version=\"3\"><mindmap><meta><main-centraltheme "
         "id=\"0\"/></meta><topics>" +
         topics + "</topics>" + rest + "</mindmap></mapvane-mindmaps>\n";
}

struct THostileCase {
  std::string name;
  std::string xml;
};

// Each of the six values gives four cases, and the seven layout modes add seven more, so 31
// documents in all.
std::vector<THostileCase> Cases() {
  const std::string root = "<topic id=\"0\" parent=\"-1\" text=\"root\"><layout mode=\"free\"/></topic>";
  std::vector<THostileCase> cases;
  // NaN, both infinities, magnitudes whose arithmetic overflows, and the largest finite double.
  for (const char* v : {"nan", "inf", "-inf", "1e300", "-1e300", "1.7976931348623157e308"}) {
    const std::string value = v;
    // Topic 2 has parent -1, so it is a second central theme placed at the hostile x.
    cases.push_back({std::string("coordinates") + " " + value, Document(root + "<topic id=\"1\" parent=\"0\" x=\"" + value + "\" y=\"" + value +
                                             "\" text=\"far\"/><topic id=\"2\" parent=\"-1\" x=\"" + value +
                                             "\" y=\"5\" text=\"second\"/>")});
    cases.push_back({std::string("sizes") + " " + value, Document(root + "<topic id=\"1\" parent=\"0\" text=\"big\"><style min-width=\"" + value +
                                       "\" min-height=\"" + value + "\" borderwidth=\"" + value +
                                       "\"/></topic><topic id=\"2\" parent=\"1\" text=\"child\"/>")});
    // The hostile value reaches the relation's line width and its one custom point, and the double
    // line and circle arrow are drawn at that width.
    cases.push_back({std::string("custom points") + " " + value,
                     Document(root + "<topic id=\"1\" parent=\"0\" x=\"200\" y=\"100\" text=\"a\"/>",
                              "<relations><relation source=\"0\" target=\"1\"><style line-width=\"" + value +
                                  "\" line-style=\"penDouble\" target-arrow=\"filledCircle\"/><path><custom-point x=\"" + value + "\" y=\"" +
                                  value + "\"/></path></relation></relations>")});
    cases.push_back({std::string("font scale") + " " + value, Document(root + "<topic id=\"1\" parent=\"0\" text=\"scaled text\"><style><font scale=\"" +
                                            value + "\"/></style></topic>")});
  }
  // Every layout mode under a far-away root.
  for (const char* mode : {"strict-horizontal", "strict-vertical", "list", "top-down", "h-linear", "radial", "matrix"})
    cases.push_back({mode, Document(std::string("<topic id=\"0\" parent=\"-1\" x=\"1e300\" y=\"-1e300\" text=\"root\"><layout mode=\"") +
                                    mode + "\"/></topic><topic id=\"1\" parent=\"0\" text=\"a\"/><topic id=\"2\" "
                                    "parent=\"1\" text=\"b\"><hull visible=\"True\"/></topic>",
                                    "<node-groups><node-group><topics><topic id=\"1\"/><topic id=\"2\"/></topics>"
                                    "</node-group></node-groups>")});
  return cases;
}

struct HostileDocuments : PaintTest {};

// An ASSERT failing inside the loop ends the whole test, so later cases then go unchecked;
// SCOPED_TRACE names the case that failed.
TEST_F(HostileDocuments, LayOutPaintAndGiveABoundedPicture) {
  for (const THostileCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    TMindMap doc;
    doc.LoadFromText(c.xml, "hostile.xml", true, 0);
    doc.UpdateLayout();
    ASSERT_FALSE(doc.CentralThemes().empty());

    // The whole map's bounds may themselves be non-finite here, and both paints below must cope
    // with that.
    const auto whole = TMindMapPaintSelection::WholeMap(doc);
    const TFloatRect bounds = whole.Bounds();
    auto surface = Surface(64, 64);
    cairo_matrix_t m;
    // First paint: a thousandth of a pixel per unit over the whole bounds, with no options.
    cairo_matrix_init_scale(&m, 1e-3, 1e-3);
    PaintMap(surface.get(), m, bounds, 0, whole, doc);
    TPaintIndex index;
    TPaintDecorations decorations;
    decorations.Index = &index;
    decorations.HotTopic = doc.CentralThemes().front();
    // Second paint: one pixel per unit over a 64 x 64 rectangle around the origin, as the viewer
    // paints it, with an index and a hot topic so the decorations are drawn too.
    cairo_matrix_init_identity(&m);
    PaintMap(surface.get(), m, TFloatRect{-32, -32, 64, 64}, poViewer, whole, doc, &decorations);

    // These limits bind apart: a 300 x 300 picture keeps MaxSide yet has 90000 pixels, more than
    // MaxPixels.
    TPictureLimits limits;
    limits.MaxSide = 300;
    limits.MaxPixels = 40000;
    // RenderToBitmap either gives a picture inside both limits or throws EOWToolsException, whose
    // message must not be empty.
    try {
      const IImageSurface picture = RenderToBitmap(doc, false, limits);
      ASSERT_TRUE(picture);
      const int w = cairo_image_surface_get_width(picture.get());
      const int h = cairo_image_surface_get_height(picture.get());
      EXPECT_GE(w, 1);
      EXPECT_LE(w, limits.MaxSide);
      EXPECT_LE(h, limits.MaxSide);
      EXPECT_LE(static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h), limits.MaxPixels);
    } catch (const EOWToolsException& e) {
      EXPECT_STRNE(e.what(), "");
    }
  }
}


// Tapered lines two million units long, seen from so far that they are a thousandth of a pixel
// wide: cairo's rasteriser once turned their thin outlines into solid specks.
TEST_F(HostileDocuments, FarOutTaperedLinesLeaveNoSpecks) {
  std::string topics = "<topic id=\"0\" parent=\"-1\" text=\"root\"><layout mode=\"free\"/></topic>";
  // Sixty children every 6 degrees on a circle of radius 2e6, each joined by a tapered line.
  for (int i = 1; i <= 60; ++i) {
    const double a = 2 * 3.14159265358979 * i / 60;
    topics += "<topic id=\"" + std::to_string(i) + "\" parent=\"0\" x=\"" + std::to_string(2e6 * std::cos(a)) +
              "\" y=\"" + std::to_string(2e6 * std::sin(a)) + "\" text=\"far\"><style line-style=\"penTapered\"/></topic>";
  }
  Load(Document(topics));
  const TFloatRect bounds = TMindMapPaintSelection::WholeMap(map).Bounds();
  // The map is about 4e6 units across, so at 0.00025 the surface is about 1000 pixels wide, and a
  // tapered line a few units wide covers a thousandth of a pixel.
  const double scale = 0.00025;
  auto surface = Surface(static_cast<int>(bounds.width * scale) + 1, static_cast<int>(bounds.height * scale) + 1);
  PaintWhole(surface.get(), {bounds.left, bounds.top}, scale);
  int dark = 0;
  for (int y = 0; y < cairo_image_surface_get_height(surface.get()); ++y)
    for (int x = 0; x < cairo_image_surface_get_width(surface.get()); ++x) {
      // OpaquePixelAt lays translucent pixels over white, so faint antialiasing stays near white;
      // any channel under 200 counts as a dark speck.
      const TPixel p = OpaquePixelAt(surface.get(), x, y);
      if (std::min({p.r, p.g, p.b}) < 200) ++dark;
    }
  EXPECT_EQ(dark, 0);
}

}  // namespace
}  // namespace mv::test
