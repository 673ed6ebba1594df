// The picture preview: fitting and centring, photos turned upright by their EXIF orientation
// (the JPEGs are made here: a picture Qt wrote, with an EXIF block put in), the window of an
// invalid picture, and closing by Escape or by a click on the map.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include "tests/app/app_test_support.h"
#include "app/image_preview.h"

namespace mv::test {
namespace {

// A 40 x 20 picture, red above and blue below, as a camera would store it on its side.
QImage SidewaysPhoto() {
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(Qt::blue);
  QPainter(&image).fillRect(0, 0, 40, 10, Qt::red);
  return image;
}

// The EXIF APP1 segment with one directory entry: the orientation.
QByteArray ExifSegment(int orientation, bool bigEndian) {
  QByteArray tiff;
  auto u16 = [&](int v) {
    const char low = char(v & 0xFF), high = char((v >> 8) & 0xFF);
    tiff.append(bigEndian ? high : low);
    tiff.append(bigEndian ? low : high);
  };
  auto u32 = [&](int v) {
    if (bigEndian) {
      u16(v >> 16);
      u16(v & 0xFFFF);
    } else {
      u16(v & 0xFFFF);
      u16(v >> 16);
    }
  };
  tiff += bigEndian ? "MM" : "II";
  u16(42);
  u32(8);  // the first directory follows the header
  u16(1);  // one entry
  u16(0x0112);  // orientation
  u16(3);  // SHORT
  u32(1);
  u16(orientation);
  u16(0);
  u32(0);  // no further directory
  const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
  const int length = int(body.size()) + 2;
  return QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + body;
}

enum class TJfif { None, Standard, Long };

// A JPEG of the picture with the EXIF orientation, after no JFIF segment, the usual 16-byte one,
// or one padded to 56 bytes.
QByteArray JpegWithOrientation(const QImage& image, int orientation, TJfif jfif, bool bigEndian) {
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, "JPG", 95));
  // Qt writes SOI, then the JFIF APP0 segment.
  EXPECT_EQ(jpeg.left(4), QByteArray("\xFF\xD8\xFF\xE0", 4));
  const int app0Length = (uchar(jpeg[4]) << 8) | uchar(jpeg[5]);
  QByteArray app0 = jpeg.mid(2, 2 + app0Length);
  const QByteArray rest = jpeg.mid(4 + app0Length);
  if (jfif == TJfif::Long) {
    app0 += QByteArray(40, '\0');
    const int length = app0Length + 40;
    app0[2] = char(length >> 8);
    app0[3] = char(length & 0xFF);
  }
  QByteArray out("\xFF\xD8", 2);
  if (jfif != TJfif::None) out += app0;
  return out + ExifSegment(orientation, bigEndian) + rest;
}

bool Near(QRgb pixel, QColor color) {
  return std::abs(qRed(pixel) - color.red()) < 40 && std::abs(qGreen(pixel) - color.green()) < 40 &&
         std::abs(qBlue(pixel) - color.blue()) < 40;
}

struct ImagePreview : MapWidgetTest {
  void TearDown() override {
    for (const QPointer<TImagePreview>& p : previews) delete p.data();
    MapWidgetTest::TearDown();
  }
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  TImagePreview* Keep(TImagePreview* preview) {
    previews.emplace_back(preview);
    return preview;
  }

  QTemporaryDir dir;
  std::vector<QPointer<TImagePreview>> previews;
};

TEST_F(ImagePreview, APngOf100By80IsCentredAtScale1Point5In150By150) {
  QImage image(100, 80, QImage::Format_RGB32);
  image.fill(QColor(20, 120, 40));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(image.save(&buffer, "PNG"));
  TImagePreview* preview = Keep(TImagePreview::ShowImageFile(Write(QStringLiteral("p.png"), png)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
  EXPECT_EQ(preview->windowTitle(), QStringLiteral("Image Preview"));
  EXPECT_EQ(preview->size(), QSize(150, 150));
  EXPECT_DOUBLE_EQ(preview->PictureScale(), 1.5);
  EXPECT_EQ(preview->PictureRect(), QRectF(0, 15, 150, 120));
  // Gray above and below the picture, the picture in the middle.
  const QImage shown = preview->grab().toImage();
  EXPECT_EQ(QColor(shown.pixel(75, 5)), QColor(217, 217, 217));
  EXPECT_EQ(QColor(shown.pixel(75, 145)), QColor(217, 217, 217));
  EXPECT_EQ(QColor(shown.pixel(2, 75)), QColor(20, 120, 40));
  EXPECT_EQ(QColor(shown.pixel(75, 20)), QColor(20, 120, 40));
}

TEST_F(ImagePreview, SizesFollowTheRules) {
  const QSize screen(1000, 800);
  EXPECT_EQ(PreviewClientSize({100, 80}, screen), QSize(150, 150));
  EXPECT_EQ(PreviewClientSize({400, 300}, screen), QSize(400, 300));
  EXPECT_EQ(PreviewClientSize({2000, 1000}, screen), QSize(900, 450));  // 90 % of the width
  EXPECT_EQ(PreviewClientSize({1000, 4000}, screen), QSize(180, 720));  // 90 % of the height
  EXPECT_EQ(PreviewClientSize({0, 0}, screen), QSize(360, 160));
  double s = 0;
  EXPECT_EQ(PreviewPictureRect({100, 80}, {150, 150}, &s), QRectF(0, 15, 150, 120));
  EXPECT_DOUBLE_EQ(s, 1.5);
  EXPECT_EQ(PreviewPictureRect({200, 100}, {150, 150}, &s), QRectF(0, 38, 150, 75));  // 37.5 rounds to even
}

TEST_F(ImagePreview, PhotosAreTurnedUprightByTheirExifOrientation) {
  struct Case {
    const char* name;
    int orientation;
    TJfif jfif;
    bool bigEndian;
  } cases[] = {
      {"exif only, Intel order", 6, TJfif::None, false},
      {"after JFIF, Motorola order", 6, TJfif::Standard, true},
      // A JFIF segment longer than 20 bytes before the EXIF block: upright too.
      {"after a long JFIF", 6, TJfif::Long, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path =
        Write(QStringLiteral("photo.jpg"), JpegWithOrientation(SidewaysPhoto(), c.orientation, c.jfif, c.bigEndian));
    const QImage upright = LoadPictureUpright(path);
    ASSERT_EQ(upright.size(), QSize(20, 40));
    // A quarter turn clockwise: the top of the stored picture is now on the right.
    EXPECT_TRUE(Near(upright.pixel(15, 20), Qt::red));
    EXPECT_TRUE(Near(upright.pixel(4, 20), Qt::blue));
  }
  // Orientation 1 and 3 (a half turn).
  const QImage normal =
      LoadPictureUpright(Write(QStringLiteral("n.jpg"), JpegWithOrientation(SidewaysPhoto(), 1, TJfif::Standard, false)));
  ASSERT_EQ(normal.size(), QSize(40, 20));
  EXPECT_TRUE(Near(normal.pixel(20, 3), Qt::red));
  const QImage turned =
      LoadPictureUpright(Write(QStringLiteral("t.jpg"), JpegWithOrientation(SidewaysPhoto(), 3, TJfif::Standard, false)));
  ASSERT_EQ(turned.size(), QSize(40, 20));
  EXPECT_TRUE(Near(turned.pixel(20, 16), Qt::red));

  // The preview window shows it upright.
  TImagePreview* preview = Keep(TImagePreview::ShowImageFile(
      Write(QStringLiteral("w.jpg"), JpegWithOrientation(SidewaysPhoto(), 6, TJfif::Standard, false))));
  EXPECT_EQ(preview->Picture().size(), QSize(20, 40));
  EXPECT_EQ(preview->size(), QSize(150, 150));
}

TEST_F(ImagePreview, AnInvalidPictureShowsTheErrorWindow) {
  const QString paths[] = {
      Write(QStringLiteral("broken.png"), QByteArray("\x89PNG\r\n\x1a\n broken", 16)),
      Write(QStringLiteral("broken.jpg"), QByteArray("\xFF\xD8\xFF\xE0 nothing", 12)),
      dir.filePath(QStringLiteral("missing.gif")),
  };
  for (const QString& path : paths) {
    SCOPED_TRACE(path.toStdString());
    TImagePreview* preview = Keep(TImagePreview::ShowImageFile(path));
    EXPECT_FALSE(preview->IsValid());
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Error: Invalid Image"));
    EXPECT_EQ(preview->size(), QSize(360, 160));
    EXPECT_TRUE(preview->isVisible());
  }
}

TEST_F(ImagePreview, AClickOnTheMapOrEscapeClosesThePreview) {
  OpenShowcase();
  QPointer<TImagePreview> preview = Keep(TImagePreview::ShowEmbeddedImage(*widget, QStringLiteral("sun")));
  ASSERT_TRUE(preview);
  EXPECT_TRUE(preview->IsValid());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
  // A click inside the preview keeps it.
  QTest::mouseClick(preview, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(preview->isVisible());
  QTest::mouseClick(widget.get(), Qt::LeftButton, {}, EmptySpot());
  ASSERT_TRUE(QTest::qWaitFor([&] { return preview.isNull(); }));

  preview = Keep(TImagePreview::ShowEmbeddedImage(*widget, QStringLiteral("chart")));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
  QTest::keyClick(preview, Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return preview.isNull(); }));

  // A double click toggles between maximised and normal; losing the activation closes.
  preview = Keep(TImagePreview::ShowEmbeddedImage(*widget, QStringLiteral("chart")));
  ASSERT_TRUE(QTest::qWaitForWindowActive(preview));
  QTest::mouseDClick(preview, Qt::LeftButton, {}, QPoint(10, 10));
  ASSERT_TRUE(QTest::qWaitFor([&] { return preview->isMaximized(); }));
  QTest::mouseDClick(preview, Qt::LeftButton, {}, QPoint(10, 10));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !preview->isMaximized(); }));
  widget->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return preview.isNull(); }));

  // A name the document does not hold.
  preview = Keep(TImagePreview::ShowEmbeddedImage(*widget, QStringLiteral("no such picture")));
  EXPECT_EQ(preview->windowTitle(), QStringLiteral("Error: Invalid Image"));
}

}  // namespace
}  // namespace mv::test
