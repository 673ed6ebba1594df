#pragma once
// A map widget over the bundled showcase document, shown on the offscreen screen, with the
// recording shell of the viewer tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <memory>
#include <string_view>

#include "app/map_widget.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "tests/viewer/viewer_test_support.h"
#include "viewer/editor_options.h"
#include "viewer/viewer_hit_test.h"

namespace mv::test {

inline QString Showcase() {
  return QStringLiteral(MV_SOURCE_DIR "/resources/examples/showcase.mvnx");
}

struct MapWidgetTest : ::testing::Test {
  void SetUp() override {
    EditorOptions().Reset();
    widget = std::make_unique<TMapWidget>(nullptr, &shell);
    widget->resize(1000, 700);
  }
  void TearDown() override {
    widget.reset();
    EditorOptions().Reset();
  }

  // Opens the showcase, shows the widget and lets it paint once.
  void OpenShowcase() {
    ASSERT_TRUE(widget->OpenFile(Showcase()));
    widget->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
  }

  QImage Picture() const { return widget->grab().toImage(); }

  TMindMapNode& Topic(std::string_view text) const {
    for (const auto& t : widget->Viewer().Document().Topics())
      if (t->PlainText() == text) return *t;
    ADD_FAILURE() << "no topic " << text;
    return *widget->Viewer().Document().Topics().front();
  }

  // The widget point over a map point (the viewer works in device pixels).
  QPoint WidgetPoint(TFloatPoint mapPoint) const {
    const TFloatPoint c = widget->Viewer().MapToClient(mapPoint);
    const double r = widget->BufferRatio();
    return {static_cast<int>(c.x / r), static_cast<int>(c.y / r)};
  }
  QPoint WidgetPoint(const TFloatRect& r) const {
    return WidgetPoint(TFloatPoint{r.left + r.width / 2, r.top + r.height / 2});
  }
  QPoint WidgetPoint(const TMindMapNode& topic) const { return WidgetPoint(topic.GetPosition()); }

  // A widget point over no element.
  QPoint EmptySpot() const {
    for (int y = 10; y < widget->height(); y += 20)
      for (int x = 10; x < widget->width(); x += 20) {
        const double r = widget->BufferRatio();
        const TFloatPoint m = widget->Viewer().ClientToMap({x * r, y * r});
        if (HitTestMap(widget->Viewer().Document(), m, true).kind == THitKind::None) return {x, y};
      }
    ADD_FAILURE() << "no empty spot";
    return {};
  }

  TRecordingShell shell;
  std::unique_ptr<TMapWidget> widget;
};

}  // namespace mv::test
