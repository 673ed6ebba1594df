// The copy commands: the picture and the outline text of the whole map or of the selected
// branches on the clipboard, and what is refused.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "tests/app/app_test_support.h"
#include "app/clipboard_export.h"
#include "model/mind_map.h"
#include "styles/elements/mind_map_style.h"
#include "styles/elements/node_style.h"

namespace mv::test {
namespace {

// Each copy command returns an empty QString on success and a message otherwise, and its result
// goes on the application clipboard.
struct ClipboardExport : MapWidgetTest {
  QClipboard& Clipboard() const { return *QGuiApplication::clipboard(); }

  // The document becomes one free topic without text held at w x h map units by its style.
  TMindMapNode& OneTopicOf(double w, double h) {
    // The document is closed first, so it is empty; the parentless topic is then sized only by its
    // minimum width and height, and UpdateLayout runs so the whole-map bounds reflect them.
    widget->CloseDocument();
    TMindMap& map = widget->Viewer().Document();
    TMindMapNode& root = map.CreateTopic(nullptr);
    root.Style().SetMinWidth(w);
    root.Style().SetMinHeight(h);
    map.SetLoaded(true);
    map.UpdateLayout();
    return root;
  }
};

TEST_F(ClipboardExport, ContentOf200By100GivesA260By160PictureAtAnyZoom) {
  OneTopicOf(200, 100);
  TMindMap& map = widget->Viewer().Document();
  ASSERT_DOUBLE_EQ(TMindMapPaintSelection::WholeMap(map).Bounds().width, 200);
  const TColor background = map.Style().EffectiveBackgroundColor();
  // All three zooms must give the same picture size: the picture follows map units, not the
  // viewer's zoom.
  for (const double zoom : {0.25, 1.0, 4.0}) {
    SCOPED_TRACE(zoom);
    widget->Viewer().SetZoom(zoom);
    Clipboard().clear();
    ASSERT_EQ(CopyAsImage(*widget, false), QString());
    const QImage picture = Clipboard().image();
    // 260 x 160 is the 200 x 100 content plus 30 on each side; the pixel at (2, 2) lies in that
    // margin and is compared with its alpha masked off.
    EXPECT_EQ(picture.size(), QSize(260, 160));
    // The margin shows the map's background.
    EXPECT_EQ(picture.pixel(2, 2) & 0xFFFFFF,
              static_cast<QRgb>((RedOf(background) << 16) | (GreenOf(background) << 8) | BlueOf(background)));
    // The same picture as the painter makes.
    EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), MapClipboardImage(map, false));
  }
}

TEST_F(ClipboardExport, ABranchAndItsChildAreCopiedOnce) {
  OpenShowcase();
  TMindMap& map = widget->Viewer().Document();
  map.Select(&Topic("Plans"));
  ASSERT_EQ(CopyBranchAsOutline(*widget), QString());
  const QString plansOnly = Clipboard().text();
  EXPECT_EQ(plansOnly, QStringLiteral("Plans\r\n\tWrite the draft\r\n\tReview\r\n\tPublish\r\n"));
  ASSERT_EQ(CopyAsImage(*widget, true), QString());
  const QImage plansPicture = Clipboard().image();

  // Adding Review, a child of Plans, must change neither the outline nor the picture: a selected
  // topic inside a selected branch is not copied a second time.
  map.ToggleSelect(&Topic("Review"), false);
  ASSERT_EQ(map.Selection().size(), 2u);
  ASSERT_EQ(CopyBranchAsOutline(*widget), QString());
  EXPECT_EQ(Clipboard().text(), plansOnly);
  ASSERT_EQ(CopyAsImage(*widget, true), QString());
  EXPECT_EQ(Clipboard().image().size(), plansPicture.size());
  EXPECT_EQ(Clipboard().image(), plansPicture);

  // The whole map, whatever is selected.
  ASSERT_EQ(CopyAsOutline(*widget), QString());
  EXPECT_TRUE(Clipboard().text().startsWith(QStringLiteral("Mapvane Showcase\r\n[\r\n")));
  EXPECT_TRUE(Clipboard().text().contains(QStringLiteral("\r\n\tPlans\r\n\t\tWrite the draft\r\n")));
  EXPECT_EQ(Clipboard().text().count(QStringLiteral("Review")), 1);
  ASSERT_EQ(CopyAsImage(*widget, false), QString());
  // The whole-map picture is wider than the Plans branch picture, which shows that the selection
  // is ignored here.
  EXPECT_GT(Clipboard().image().width(), plansPicture.width());
}

TEST_F(ClipboardExport, NoTopicsSelectedLeavesTheClipboardAlone) {
  OpenShowcase();
  widget->Viewer().Document().Select(nullptr);
  Clipboard().setText(QStringLiteral("before"));
  // Both branch commands return the message and leave the clipboard text and image as they were.
  EXPECT_EQ(CopyAsImage(*widget, true), QStringLiteral("No topics selected"));
  EXPECT_EQ(CopyBranchAsOutline(*widget), QStringLiteral("No topics selected"));
  EXPECT_EQ(Clipboard().text(), QStringLiteral("before"));
  EXPECT_TRUE(Clipboard().image().isNull());

  // With no document, the whole-map commands also refuse with a message, and the clipboard text is
  // still the one set before.
  widget->CloseDocument();
  EXPECT_FALSE(CopyAsImage(*widget, false).isEmpty());
  EXPECT_FALSE(CopyAsOutline(*widget).isEmpty());
  EXPECT_EQ(Clipboard().text(), QStringLiteral("before"));
}

// A content width of 40000 map units does not fit in one picture, so the copy is drawn at a
// reduced scale and the geometry reports that scale and the picture's real size.
TEST_F(ClipboardExport, AMapTooLargeForOnePictureIsDrawnSmaller) {
  OneTopicOf(40000, 100);
  TPictureGeometry geometry;
  ASSERT_EQ(CopyAsImage(*widget, false, &geometry), QString());
  EXPECT_TRUE(geometry.Reduced);
  EXPECT_LT(geometry.Scale, 1);
  const QImage picture = Clipboard().image();
  EXPECT_EQ(picture.width(), geometry.Width);
  EXPECT_LE(picture.width(), TPictureLimits{}.MaxSide);
  EXPECT_EQ(picture.height(), geometry.Height);
}

}  // namespace
}  // namespace mv::test
