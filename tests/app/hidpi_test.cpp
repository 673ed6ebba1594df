// Run with two device pixels per widget pixel (the test program sets QT_SCALE_FACTOR=2).
#include "tests/app/app_test_support.h"

namespace mv::test {
namespace {

using HiDpiMapWidget = MapWidgetTest;

TEST_F(HiDpiMapWidget, TheBufferHasTwiceTheWidgetSize) {
  ASSERT_DOUBLE_EQ(widget->devicePixelRatioF(), 2.0);
  widget->resize(400, 300);
  OpenShowcase();
  widget->RefreshIfNeeded();
  EXPECT_DOUBLE_EQ(widget->BufferRatio(), 2.0);
  EXPECT_EQ(widget->Viewer().ClientWidth(), 800);
  EXPECT_EQ(widget->Viewer().ClientHeight(), 600);
  cairo_surface_t* buffer = widget->Viewer().Buffer();
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(cairo_image_surface_get_width(buffer), 800);
  EXPECT_EQ(cairo_image_surface_get_height(buffer), 600);
  // The map is drawn at twice the scale, so it keeps its size on the screen.
  EXPECT_DOUBLE_EQ(widget->Viewer().Scale(), 2.0 * widget->Viewer().Zoom());
  const QImage picture = Picture();
  EXPECT_EQ(picture.size(), QSize(800, 600));
  EXPECT_DOUBLE_EQ(picture.devicePixelRatio(), 2.0);
}

// The rows of a picture that hold dark (text) pixels.
int InkRows(const QImage& picture) {
  int rows = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (qGray(picture.pixel(x, y)) < 40) {
        ++rows;
        break;
      }
  return rows;
}

TEST_F(HiDpiMapWidget, TheEmptyViewsTextHasItsSizeOnTheScreen) {
  widget->resize(400, 300);
  widget->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
  const QImage picture = Picture();
  ASSERT_EQ(picture.size(), QSize(800, 600));
  // "No Mind Map selected" in 9 points covers about 12 widget pixels from its ascenders to its
  // descenders, so about 24 device pixels here (drawn at 96 pixels per inch it would cover 13).
  EXPECT_GE(InkRows(picture), 20);
  EXPECT_LE(InkRows(picture), 30);
}

TEST_F(HiDpiMapWidget, MouseInputIsInDevicePixels) {
  widget->resize(400, 300);
  OpenShowcase();
  TMindMapNode& topic = Topic("Plans");
  QTest::mouseClick(widget.get(), Qt::LeftButton, {}, WidgetPoint(topic));
  EXPECT_EQ(widget->Viewer().Document().FocusedElement(), &topic);
}

}  // namespace
}  // namespace mv::test
