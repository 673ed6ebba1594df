// "mapvane render" runs as a program: PNG, SVG and PDF pictures of the example archive, one
// branch, the size bound, a clear background, and the errors it reports.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "mapvane_run.h"

namespace {

using mv::test::Mapvane;
using mv::test::Quoted;
using mv::test::ScratchDir;
using mv::test::Slurp;
using mv::test::TRun;

// Every Render call draws this example archive unless a case passes a different file as the third
// argument.
const std::string kArchive = std::string(MV_SOURCE_DIR) + "/resources/examples/showcase.mvnx";

// Lets unique_ptr free cairo surfaces with cairo_surface_destroy, so each decoded PNG is released
// even when an ASSERT leaves the test early.
struct TSurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using TSurfacePtr = std::unique_ptr<cairo_surface_t, TSurfaceDeleter>;

// cairo returns an error surface rather than null when the file cannot be read or decoded, so a
// failed read shows up in cairo_surface_status, which the first and fourth tests check before
// trusting any size.
TSurfacePtr ReadPng(const std::string& path) {
  return TSurfacePtr(cairo_image_surface_create_from_png(path.c_str()));
}

int Width(const TSurfacePtr& s) {
  return cairo_image_surface_get_width(s.get());
}
int Height(const TSurfacePtr& s) {
  return cairo_image_surface_get_height(s.get());
}

// Row y starts y times the stride bytes into the data, and each pixel takes 4 bytes, so x=2, y=1
// with a stride of 1200 reads at offset 1208. The word is read in native byte order, which puts
// cairo's ARGB32 alpha in the top 8 bits. memcpy avoids an unaligned read through a cast pointer.
std::uint8_t AlphaAt(const TSurfacePtr& s, int x, int y) {
  const unsigned char* data = cairo_image_surface_get_data(s.get());
  std::uint32_t v = 0;
  std::memcpy(&v, data + static_cast<std::size_t>(y) * cairo_image_surface_get_stride(s.get()) + 4u * x, 4);
  return static_cast<std::uint8_t>(v >> 24);
}

TRun Render(const std::string& out, const std::string& options = "", const std::string& file = kArchive) {
  return Mapvane("render " + Quoted(file) + " -o " + Quoted(ScratchDir() + out) + (options.empty() ? "" : " ") +
                 options);
}

TEST(RenderCommand, WritesPngSvgAndPdfOfTheSameSize) {
  const TRun png = Render("showcase.png");
  ASSERT_EQ(png.status, 0) << png.err;
  EXPECT_EQ(png.err, "");
  const std::string bytes = Slurp(ScratchDir() + "showcase.png");
  ASSERT_GE(bytes.size(), 8u);
  // Checks the eight-byte PNG file signature before cairo decodes the file.
  EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1A\n");
  const TSurfacePtr picture = ReadPng(ScratchDir() + "showcase.png");
  ASSERT_EQ(cairo_surface_status(picture.get()), CAIRO_STATUS_SUCCESS);
  EXPECT_GT(Width(picture), 300);
  EXPECT_GT(Height(picture), 200);
  // Without --transparent the background is opaque, so even the top-left corner, which lies
  // outside any topic, has full alpha.
  EXPECT_EQ(AlphaAt(picture, 0, 0), 255);
  // The PNG's pixel size as "W H" must reappear exactly in the SVG viewBox and the PDF MediaBox,
  // because all three are drawn at the default scale.
  const std::string size = std::to_string(Width(picture)) + " " + std::to_string(Height(picture));

  const TRun svg = Render("showcase.svg");
  ASSERT_EQ(svg.status, 0) << svg.err;
  const std::string svgText = Slurp(ScratchDir() + "showcase.svg");
  EXPECT_EQ(svgText.substr(0, 5), "<?xml");
  EXPECT_NE(svgText.find("<svg"), std::string::npos);
  EXPECT_NE(svgText.find("viewBox=\"0 0 " + size + "\""), std::string::npos) << svgText.substr(0, 400);

  const TRun pdf = Render("showcase.pdf");
  ASSERT_EQ(pdf.status, 0) << pdf.err;
  const std::string pdfBytes = Slurp(ScratchDir() + "showcase.pdf");
  EXPECT_EQ(pdfBytes.substr(0, 5), "%PDF-");
  EXPECT_NE(pdfBytes.find("/MediaBox [ 0 0 " + size + " ]"), std::string::npos);
}

TEST(RenderCommand, ScaleBranchAndSizeBound) {
  ASSERT_EQ(Render("one.png").status, 0);
  const TSurfacePtr one = ReadPng(ScratchDir() + "one.png");

  const TRun twice = Render("two.png", "--scale 2");
  ASSERT_EQ(twice.status, 0) << twice.err;
  const TSurfacePtr two = ReadPng(ScratchDir() + "two.png");
  // Doubling the scale doubles each side; a one-pixel difference is allowed for rounding.
  EXPECT_NEAR(Width(two), 2 * Width(one), 1);
  EXPECT_NEAR(Height(two), 2 * Height(one), 1);

  // Topic 1 is the first child of the first central theme: its branch is part of the map.
  const TRun branch = Render("branch.png", "--branch 1");
  ASSERT_EQ(branch.status, 0) << branch.err;
  const TSurfacePtr part = ReadPng(ScratchDir() + "branch.png");
  // A single branch covers fewer pixels than the whole map but must still be a real picture at
  // least 60 pixels wide.
  EXPECT_LT(Width(part) * Height(part), Width(one) * Height(one));
  EXPECT_GE(Width(part), 60);

  const TRun bounded = Render("small.png", "--max-size 100");
  ASSERT_EQ(bounded.status, 0) << bounded.err;
  const TSurfacePtr small = ReadPng(ScratchDir() + "small.png");
  // --max-size 100 shrinks the longer side to exactly 100 and keeps the map's aspect ratio to
  // within 0.05. The program reports the scale it chose on standard error, even though the status
  // is 0.
  EXPECT_EQ(std::max(Width(small), Height(small)), 100);
  EXPECT_NEAR(static_cast<double>(Width(small)) / Height(small), static_cast<double>(Width(one)) / Height(one), 0.05);
  EXPECT_NE(bounded.err.find("drawn at scale"), std::string::npos) << bounded.err;
}

TEST(RenderCommand, TransparentLeavesTheCornersClear) {
  const TRun run = Render("clear.png", "--transparent");
  ASSERT_EQ(run.status, 0) << run.err;
  const TSurfacePtr picture = ReadPng(ScratchDir() + "clear.png");
  // --transparent must yield a surface with an alpha channel; both opposite corners are then fully
  // clear.
  ASSERT_EQ(cairo_image_surface_get_format(picture.get()), CAIRO_FORMAT_ARGB32);
  EXPECT_EQ(AlphaAt(picture, 0, 0), 0);
  EXPECT_EQ(AlphaAt(picture, Width(picture) - 1, Height(picture) - 1), 0);
}

// Thumbnailers name the output file themselves, often without an extension the program knows.
TEST(RenderCommand, FormatOptionOverridesTheExtension) {
  // Each output name has either an unknown extension or one that disagrees with --format, so only
  // the leading magic bytes show which format was written. The uppercase "PNG" case shows that the
  // format name is matched without regard to case.
  const struct {
    const char* out;
    const char* format;
    std::string magic;
  } cases[] = {
      {"thumb.tmp", "png", "\x89PNG\r\n\x1A\n"},
      {"thumb-no-extension", "PNG", "\x89PNG\r\n\x1A\n"},
      {"named.png", "svg", "<?xml"},
      {"named.svg", "pdf", "%PDF-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    const TRun run = Render(c.out, std::string("--format ") + c.format + " --max-size 256");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string bytes = Slurp(ScratchDir() + c.out);
    EXPECT_EQ(bytes.substr(0, c.magic.size()), c.magic);
  }
  // The thumb.tmp file is also decoded to confirm that --max-size 256 bounded its longer side
  // while --format chose PNG.
  const TSurfacePtr thumb = ReadPng(ScratchDir() + "thumb.tmp");
  ASSERT_EQ(cairo_surface_status(thumb.get()), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(std::max(Width(thumb), Height(thumb)), 256);
}

TEST(RenderCommand, ErrorsGoToStandardErrorWithStatusOne) {
  // Every bad invocation must exit with status 1, write nothing to standard output, name the
  // problem on standard error and leave no output file behind.
  const struct {
    const char* name;
    std::string out;
    std::string options;
    std::string file;
    const char* message;
  } cases[] = {
      {"unknown extension", "map.gif", "", kArchive, "must end in .png, .svg or .pdf"},
      {"unknown format", "map.png", "--format gif", kArchive, "--format: \"gif\" is not png, svg or pdf"},
      {"format with a dot", "map.png", "--format .png", kArchive, "is not png, svg or pdf"},
      {"no such topic", "map.png", "--branch 99999", kArchive, "no topic has the id 99999"},
      {"not a topic id", "map.png", "--branch first", kArchive, "is not a topic id"},
      {"no scale", "map.png", "--scale 0", kArchive, "is not a positive number"},
      {"missing file", "map.png", "", ScratchDir() + "absent.mvnx", "absent.mvnx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes any file a previous run left, so the final exists check cannot pass or fail on stale
    // output.
    std::filesystem::remove(ScratchDir() + c.out);
    const TRun run = Render(c.out, c.options, c.file);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(ScratchDir() + c.out));
  }
  // Leaving out -o is a usage error with its own status, 2, unlike the failures above, which all
  // give 1.
  EXPECT_EQ(Mapvane("render " + Quoted(kArchive)).status, 2);  // no -o
}

}  // namespace
