#pragma once
// A map widget with a panel beside it in one window, over documents packed from the XML fixtures
// into native archives in a temporary folder, with the settings in memory.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>
#include <string_view>

#include "app/map_widget.h"
#include "base/settings_store.h"
#include "formats/storage/archive_writer.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "tests/viewer/viewer_test_support.h"
#include "viewer/editor_options.h"

namespace mv::test {

struct PanelTestBase : ::testing::Test {
  void SetUp() override {
    EditorOptions().Reset();
    ASSERT_TRUE(folder.isValid());
    host = std::make_unique<QWidget>();
    host->resize(1000, 600);
    layout = new QHBoxLayout(host.get());
    map = new TMapWidget(host.get(), &shell);
    layout->addWidget(map, 3);
  }
  void TearDown() override {
    host.reset();
    EditorOptions().Reset();
  }

  // A native archive made from an XML fixture under tests/data (or from XML text).
  // name: the archive's base name, the fixture's own by default.
  QString PackFixture(const QString& relative, QString name = {}) {
    QFile file(QStringLiteral(MV_TEST_DATA_DIR "/") + relative);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
    if (name.isEmpty()) name = QFileInfo(relative).completeBaseName();
    return PackXml(file.readAll().toStdString(), name);
  }
  QString PackXml(const std::string& xml, const QString& name) {
    const QString path = folder.filePath(name + QStringLiteral(".mvnx"));
    WriteNativeArchive(path.toStdString(), xml, {});
    return path;
  }

  void Open(const QString& path) { ASSERT_TRUE(map->OpenFile(path)) << path.toStdString(); }
  void Show() {
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
  }

  TMindMap& Document() const { return map->Viewer().Document(); }
  TMindMapNode& Topic(std::string_view text) const {
    for (const auto& t : Document().Topics())
      if (t->PlainText() == text) return *t;
    ADD_FAILURE() << "no topic " << text;
    return *Document().Topics().front();
  }
  void SelectInMap(TMindMapElement* element) {
    Document().RunInUpdate([&] { Document().Select(element); });
  }

  QTemporaryDir folder;
  TRecordingShell shell;
  TMemorySettingsStore settings;
  std::unique_ptr<QWidget> host;
  QHBoxLayout* layout = nullptr;
  TMapWidget* map = nullptr;  // owned by host
};

}  // namespace mv::test
