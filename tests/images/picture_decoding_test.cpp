/*
 * Tests how PNG bytes become pictures: the size is read from the IHDR chunk, checked against a
 * pixel limit before any decoding, and the decode result carries one of four statuses with a
 * surface only when it is Decoded. PngHeader builds short inputs whose announced size can be
 * anything, so the size checks can be reached without real image data.
 */
#include "images/picture_decoding.h"

#include <gtest/gtest.h>

#include "picture_test_support.h"

namespace mv {
namespace {

using testing::SolidPng;

// A PNG whose IHDR announces the given size; nothing else follows unless `tail` is given.
std::string PngHeader(std::uint32_t w, std::uint32_t h, std::string tail = {}) {
  std::string bytes = SolidPng(1, 1).substr(0, 33);  // signature + IHDR chunk with its CRC
  // Width sits at bytes 16..19 and height at 20..23, big-endian; for example, 100000 is written as
  // 00 01 86 A0.
  for (int i = 0; i < 4; ++i) {
    bytes[16 + i] = static_cast<char>((w >> (24 - 8 * i)) & 0xFF);
    bytes[20 + i] = static_cast<char>((h >> (24 - 8 * i)) & 0xFF);
  }
  return bytes + tail;
}

TEST(PictureDecoding, HeaderSizeIsReadFromTheIhdrChunk) {
  const auto size = PngHeaderSize(SolidPng(7, 5));
  ASSERT_TRUE(size.has_value());
  EXPECT_EQ(size->width, 7u);
  EXPECT_EQ(size->height, 5u);
  // Bytes without the PNG signature give no size.
  EXPECT_FALSE(PngHeaderSize("GIF89a-not-a-png-at-all-....").has_value());
  // Twenty-three bytes stop one byte short of the end of the height field, so no size is reported.
  EXPECT_FALSE(PngHeaderSize(SolidPng(7, 5).substr(0, 23)).has_value());
}

TEST(PictureDecoding, HugeHeaderIsRefusedBeforeDecoding) {
  // A few dozen bytes announcing 10^10 pixels: refused on the header alone (a decoder reached
  // with these bytes would report a failed decode instead).
  const std::string hostile = PngHeader(100000, 100000);
  const auto size = PngHeaderSize(hostile);
  ASSERT_TRUE(size.has_value());
  EXPECT_EQ(size->width, 100000u);
  const TDecodedPicture result = DecodePngPicture(hostile);
  EXPECT_EQ(result.status, TPictureDecodeStatus::TooLarge);
  EXPECT_FALSE(result.surface);
  EXPECT_FALSE(DecodePicture(hostile));
}

// The limit is 8192 x 8192 = 2^26 pixels, tested from both sides in either orientation, and a zero
// side is refused.
TEST(PictureDecoding, PixelLimitIsSixtyFourMegapixels) {
  struct Case {
    std::uint64_t w, h;
    bool allowed;
  } cases[] = {
      {8192, 8192, true}, {8192, 8193, false}, {std::uint64_t{1} << 26, 1, true}, {std::uint64_t{1} << 26, 2, false},
      {0, 10, false},     {10, 0, false},      {0xFFFFFFFF, 0xFFFFFFFF, false},
  };
  for (const auto& c : cases) EXPECT_EQ(PngSizeAllowed(c.w, c.h), c.allowed) << c.w << " x " << c.h;
  EXPECT_EQ(DecodePngPicture(PngHeader(8192, 8193)).status, TPictureDecodeStatus::TooLarge);
  // A zero side is reported as TooLarge too, not as a failed decode.
  EXPECT_EQ(DecodePngPicture(PngHeader(0, 5)).status, TPictureDecodeStatus::TooLarge);
}

TEST(PictureDecoding, DamagedAndForeignBytesGiveNoPicture) {
  const std::string png = SolidPng(20, 10);
  EXPECT_EQ(DecodePngPicture(png.substr(0, png.size() / 2)).status, TPictureDecodeStatus::DecodeFailed);
  std::string corrupted = png;
  // Bytes from 40 on are scrambled, leaving the signature and IHDR (the first 33 bytes) intact, so
  // the failure is a decode failure rather than NotPng.
  for (size_t i = 40; i < corrupted.size(); ++i) corrupted[i] = static_cast<char>(corrupted[i] ^ 0x5A);
  EXPECT_EQ(DecodePngPicture(corrupted).status, TPictureDecodeStatus::DecodeFailed);
  EXPECT_FALSE(DecodePngPicture(corrupted).surface);
  // Empty input counts as not a PNG.
  EXPECT_EQ(DecodePngPicture("").status, TPictureDecodeStatus::NotPng);
  EXPECT_EQ(DecodePngPicture("\xFF\xD8\xFF\xE0 a JPEG start, long enough").status, TPictureDecodeStatus::NotPng);
}

TEST(PictureDecoding, GoodPictureDecodesWithItsSize) {
  const TDecodedPicture result = DecodePngPicture(SolidPng(20, 10));
  ASSERT_EQ(result.status, TPictureDecodeStatus::Decoded);
  EXPECT_TRUE(IsValidSurface(result.surface));
  EXPECT_EQ(PixelWidth(result.surface), 20);
  EXPECT_EQ(PixelHeight(result.surface), 10);
}

TEST(PictureDecoding, SurfaceInErrorStateIsNotValid) {
  const IImageSurface broken =
      IImageSurface::Adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, -1, 5));  // invalid size
  // A Cairo surface in an error state counts as invalid and reports a width of 0, and so does an
  // empty handle.
  EXPECT_FALSE(IsValidSurface(broken));
  EXPECT_EQ(PixelWidth(broken), 0);
  EXPECT_FALSE(IsValidSurface(IImageSurface()));
}

}  // namespace
}  // namespace mv
