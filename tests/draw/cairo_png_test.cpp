/*
 * Tests the PNG helpers over streams, memory and files. A small picture with known pixels is
 * encoded, decoded by each path and compared with the original row by row. Truncated, damaged,
 * oversized and unwritable cases are also checked. Reads from streams and memory answer a surface
 * whose status shows the failure. Writing, and reading a missing file, throw an ECairoException
 * that carries cairo's status. TLimitedBuffer models a stream that runs out of room, and
 * PngFileTest gives each test a temporary folder of its own.
 */
#include "draw/cairo_png.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>

namespace mv {
namespace {

// A 3 x 2 picture with a distinct opaque color in every pixel.
IImageSurface SamplePicture() {
  IImageSurface surface = IImageSurface::Adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3, 2));
  // cairo requires a flush before direct writes to the pixel data and mark_dirty after them.
  cairo_surface_flush(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      // With alpha FF, premultiplied ARGB32 stores the colour unchanged. For example, x = 2, y = 1
      // gives red 80, green 100 and blue 15, so the pixel is 0xFF50640F.
      const std::uint32_t pixel = 0xFF000000u | (static_cast<std::uint32_t>(40 * x) << 16) |
                                  (static_cast<std::uint32_t>(100 * y) << 8) | static_cast<std::uint32_t>(7 * x + y);
      // Copying the whole uint32 keeps native byte order, which is how cairo lays out ARGB32
      // pixels.
      std::memcpy(data + y * stride + x * 4, &pixel, 4);
    }
  }
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

std::string EncodedSample() {
  std::ostringstream out;
  WriteToPngStream(SamplePicture().get(), out);
  return out.str();
}

void ExpectSamePixels(cairo_surface_t* a, cairo_surface_t* b) {
  ASSERT_EQ(cairo_surface_status(a), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_surface_status(b), CAIRO_STATUS_SUCCESS);
  const int width = cairo_image_surface_get_width(a);
  const int height = cairo_image_surface_get_height(a);
  ASSERT_EQ(width, cairo_image_surface_get_width(b));
  ASSERT_EQ(height, cairo_image_surface_get_height(b));
  for (int y = 0; y < height; ++y) {
    // Only 4 * width bytes of each row are compared, because the stride may add padding at the
    // row's end.
    EXPECT_EQ(std::memcmp(cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a),
                          cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b), 4 * width),
              0)
        << "row " << y;
  }
}

TEST(PngStreamTest, RoundTripThroughStreamAndMemory) {
  const IImageSurface original = SamplePicture();
  const std::string png = EncodedSample();
  // A PNG always starts with these eight signature bytes.
  ASSERT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);

  std::istringstream in(png);
  ExpectSamePixels(ImageSurfaceFromPngStream(in).get(), original.get());
  ExpectSamePixels(ImageSurfaceFromPngData(png).get(), original.get());
}

TEST(PngStreamTest, StreamThatEndsEarlyGivesReadError) {
  const std::string png = EncodedSample();
  // The cuts fall at nothing, inside the 8-byte signature, right after it, inside the header chunk
  // (bytes 8 to 32), right after it at 33, halfway, and just before the final 12-byte end chunk.
  for (std::size_t length : {std::size_t{0}, std::size_t{5}, std::size_t{8}, std::size_t{20}, std::size_t{33},
                             png.size() / 2, png.size() - 12}) {
    const std::string truncated = png.substr(0, length);
    std::istringstream in(truncated);
    EXPECT_EQ(cairo_surface_status(ImageSurfaceFromPngStream(in).get()), CAIRO_STATUS_READ_ERROR)
        << "stream of " << length << " bytes";
    EXPECT_EQ(cairo_surface_status(ImageSurfaceFromPngData(truncated).get()), CAIRO_STATUS_READ_ERROR)
        << "memory of " << length << " bytes";
  }
}

TEST(PngStreamTest, DamagedPictureGivesASurfaceInAnErrorState) {
  std::string png = EncodedSample();
  png[40] = static_cast<char>(png[40] ^ 0x5A);  // inside the image data: the checksum no longer fits
  EXPECT_NE(cairo_surface_status(ImageSurfaceFromPngData(png).get()), CAIRO_STATUS_SUCCESS);
  EXPECT_NE(cairo_surface_status(ImageSurfaceFromPngData("not a picture at all").get()), CAIRO_STATUS_SUCCESS);
}

// Accepts `capacity` bytes, then fails every write.
class TLimitedBuffer : public std::streambuf {
 public:
  explicit TLimitedBuffer(std::size_t capacity) : m_capacity(capacity) {}
  std::size_t Written() const { return m_written; }

 protected:
  int_type overflow(int_type ch) override {
    // overflow receives single characters once the put area is full. This buffer never sets a put
    // area, so every byte passes through here or through xsputn.
    if (m_written >= m_capacity) return traits_type::eof();
    ++m_written;
    return traits_type::not_eof(ch);
  }
  std::streamsize xsputn(const char*, std::streamsize count) override {
    // Never negative, because m_written only grows up to m_capacity.
    const auto room = static_cast<std::streamsize>(m_capacity - m_written);
    // A short count tells the ostream that the write failed, which WriteToPngStream must turn into
    // a write error.
    const std::streamsize taken = count < room ? count : room;
    m_written += static_cast<std::size_t>(taken);
    return taken;
  }

 private:
  std::size_t m_capacity;
  std::size_t m_written = 0;
};

TEST(PngStreamTest, StreamThatTakesTooLittleGivesWriteError) {
  const IImageSurface picture = SamplePicture();
  // Zero bytes, a few bytes and one byte short of the full encoding must all fail.
  for (std::size_t capacity : {std::size_t{0}, std::size_t{10}, EncodedSample().size() - 1}) {
    TLimitedBuffer buffer(capacity);
    std::ostream out(&buffer);
    try {
      WriteToPngStream(picture.get(), out);
      ADD_FAILURE() << "no error with room for " << capacity << " bytes";
    } catch (const ECairoException& e) {
      EXPECT_EQ(e.Status(), CAIRO_STATUS_WRITE_ERROR);
      EXPECT_EQ(std::string(e.what()), cairo_status_to_string(CAIRO_STATUS_WRITE_ERROR));
    }
  }
  // Exactly the encoded size is enough, and every byte arrives.
  TLimitedBuffer roomy(EncodedSample().size());
  std::ostream out(&roomy);
  EXPECT_NO_THROW(WriteToPngStream(picture.get(), out));
  EXPECT_EQ(roomy.Written(), EncodedSample().size());
}

TEST(PngStreamTest, WritingASurfaceInAnErrorStateRaisesItsStatus) {
  // With a negative width, cairo answers a surface that is already in an error state, not null.
  IImageSurface broken = IImageSurface::Adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, -1, 5));
  const cairo_status_t status = cairo_surface_status(broken.get());
  ASSERT_NE(status, CAIRO_STATUS_SUCCESS);
  std::ostringstream out;
  try {
    WriteToPngStream(broken.get(), out);
    ADD_FAILURE() << "no error";
  } catch (const ECairoException& e) {
    EXPECT_EQ(e.Status(), status);
  }
}

TEST(PngStreamTest, OversizedPictureIsRefusedBeforeDecoding) {
  // A 1-bit picture compresses to almost nothing, yet decodes to four bytes per pixel.
  auto encodeA1 = [](int width, int height) {
    // A new A1 surface is all zero, which compresses to very little.
    IImageSurface mask = IImageSurface::Adopt(cairo_image_surface_create(CAIRO_FORMAT_A1, width, height));
    std::ostringstream out;
    WriteToPngStream(mask.get(), out);
    return out.str();
  };
  const std::string small = encodeA1(1000, 1000);
  IImageSurface decoded = ImageSurfaceFromPngData(small);
  ASSERT_EQ(cairo_surface_status(decoded.get()), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(decoded.get()), 1000);

  // At four bytes per pixel this would decode to 324 million bytes.
  const std::string huge = encodeA1(9000, 9000);  // 81 million pixels
  ASSERT_LT(huge.size(), std::size_t{1} << 20);
  // The 1000 x 1000 picture loads and this one does not, so both readers' limit lies between 1 and
  // 81 million pixels.
  EXPECT_EQ(cairo_surface_status(ImageSurfaceFromPngData(huge).get()), CAIRO_STATUS_READ_ERROR);
  std::istringstream in(huge);
  EXPECT_EQ(cairo_surface_status(ImageSurfaceFromPngStream(in).get()), CAIRO_STATUS_READ_ERROR);
}

class PngFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name combines the run's random seed with the test's name.
    m_dir = std::filesystem::temp_directory_path() /
            ("mv_png_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_dir);
  }
  // remove_all deletes the folder and everything written into it, even when the test failed.
  void TearDown() override { std::filesystem::remove_all(m_dir); }
  std::filesystem::path m_dir;
};

TEST_F(PngFileTest, SaveAndLoadByFileName) {
  const IImageSurface picture = SamplePicture();
  const auto path = m_dir / "picture.png";
  WriteToPngFile(picture.get(), path);
  ExpectSamePixels(ImageSurfaceFromPngFile(path).get(), picture.get());
  // Saving again replaces the file.
  WriteToPngFile(picture.get(), path);
  // The second save replaces the file rather than appending to it, so the size matches a single
  // encoding.
  EXPECT_EQ(std::filesystem::file_size(path), EncodedSample().size());
}

TEST_F(PngFileTest, MissingFilesRaise) {
  try {
    (void)ImageSurfaceFromPngFile(m_dir / "absent.png");
    ADD_FAILURE() << "no error";
  } catch (const ECairoException& e) {
    EXPECT_EQ(e.Status(), CAIRO_STATUS_FILE_NOT_FOUND);
  }
  try {
    // Writing into a folder that does not exist gives a write error, not file-not-found.
    WriteToPngFile(SamplePicture().get(), m_dir / "no such folder" / "picture.png");
    ADD_FAILURE() << "no error";
  } catch (const ECairoException& e) {
    EXPECT_EQ(e.Status(), CAIRO_STATUS_WRITE_ERROR);
  }
}

}  // namespace
}  // namespace mv
