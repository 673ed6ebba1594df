/*
 * Gives each viewer test a fresh TMindMapViewer that has an 800 by 600 client, a fake clock and a
 * recording shell. Editor options and the scale factor are reset both before and after each test,
 * because they are shared globals. The shell answers queries from public fields that a test may
 * set beforehand, and records every request in vectors for the test to read afterwards. Helpers
 * map between map points and client pixels, send presses, releases and clicks, and move time:
 * Advance sets the clock and calls Tick, which is how the tests make timers fire.
 */
#pragma once
// A viewer driven by a fake clock, with a shell that records what it is asked, over documents of
// tests/data/viewer laid out by the real layouter.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/engine_setup.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "text/core/text_files.h"
#include "viewer/editor_options.h"
#include "viewer/mind_map_viewer.h"

namespace mv::test {

class TFakeClock final : public IViewerClock {
 public:
  // Time only moves when a test changes now; it starts at 1000 ms.
  std::uint64_t NowMs() const override { return now; }
  std::uint64_t now = 1000;
};

class TRecordingShell final : public IViewerShell {
 public:
  // Records the request and returns whatever openError holds.
  std::string Open(const TOpenRequest& request) override {
    opened.push_back(request);
    return openError;
  }
  void OpenEmbeddedImage(std::string_view name) override { embeddedImages.emplace_back(name); }
  void ShowNotification(std::string_view title, std::string_view message, TNotificationKind kind) override {
    notifications.push_back(std::string(title) + "|" + std::string(message));
    lastNotificationKind = kind;
  }
  void HideNotification() override { ++hideNotifications; }
  bool ConfirmRemoveLink(std::string_view caption, std::string_view text) override {
    dialogs.push_back(std::string(caption) + "|" + std::string(text));
    return removeLink;
  }
  void ShowError(std::string_view message) override { errors.emplace_back(message); }
  bool FileExists(std::string_view path) const override { return existingFiles.count(std::string(path)) > 0; }
  bool HasDocumentStorage() const override { return hasStorage; }
  TPictureOpenMode PictureOpenMode() const override { return pictureMode; }
  std::string PictureProgram() const override { return pictureProgram; }
  // A fixed 500 ms, which the tests' timer intervals are built on, such as 500 + 200 for a long
  // press.
  int DoubleClickTimeMs() const override { return 500; }
  void ShowContextMenu(int x, int y) override { contextMenus.push_back({x, y}); }
  void ShowNote() override { ++notes; }
  void ShowPopup(std::string_view name, int x, int y) override {
    popups.emplace_back(name);
    popupPoints.push_back({x, y});
  }

  std::vector<TOpenRequest> opened;
  std::vector<std::string> embeddedImages, notifications, dialogs, errors;
  std::vector<TIntPoint> contextMenus;
  std::vector<std::string> popups;
  std::vector<TIntPoint> popupPoints;
  int notes = 0;
  TNotificationKind lastNotificationKind = TNotificationKind::Information;
  int hideNotifications = 0;
  std::string openError;
  bool removeLink = false;
  bool hasStorage = true;
  std::set<std::string> existingFiles;
  TPictureOpenMode pictureMode = TPictureOpenMode::Preview;
  std::string pictureProgram;
};

inline std::string ViewerDocument(const std::string& name) {
  const std::filesystem::path path = std::filesystem::path(MV_TEST_DATA_DIR) / "viewer" / name;
  // A missing file is marked as a failure, but the read is still attempted.
  if (!std::filesystem::exists(path)) ADD_FAILURE() << "missing test document " << path;
  return DecodeUtf8Text(ReadFileBytes(path));
}

struct ViewerTest : ::testing::Test {
  // The engine is set up once per suite, not once per test.
  static void SetUpTestSuite() { InitializeEngine(); }

  void SetUp() override {
    EditorOptions().Reset();
    SetEditorScaleFactor(1.0);
    // The viewer keeps the shell and the clock, which are members declared before it, so they are
    // destroyed after it.
    viewer = std::make_unique<TMindMapViewer>(shell, clock);
    viewer->SetClientSize(800, 600);
    // zoomChanges counts every OnZoomChange the viewer raises during a test.
    viewer->OnZoomChange = [this] { ++zoomChanges; };
  }
  void TearDown() override {
    viewer.reset();
    EditorOptions().Reset();
    SetEditorScaleFactor(1.0);
  }

  // Loads a document of tests/data/viewer as the program opens one: read-only.
  void Open(const std::string& name) {
    viewer->Document().LoadFromText(ViewerDocument(name), name, true, 0);
    viewer->SetReadOnly(true);
    // Called after read-only is set, so the viewer starts in its loaded, read-only state.
    viewer->DocumentLoaded();
  }

  // Returns the first topic whose plain text matches. When none matches, the test is marked failed
  // and the front topic is returned, which needs a non-empty document.
  TMindMapNode& Topic(std::string_view text) const {
    for (const auto& t : viewer->Document().Topics())
      if (t->PlainText() == text) return *t;
    ADD_FAILURE() << "no topic " << text;
    return *viewer->Document().Topics().front();
  }

  // The client pixel of a map point.
  TIntPoint ClientOf(TFloatPoint m) const {
    const TFloatPoint c = viewer->MapToClient(m);
    // The casts truncate toward zero rather than round.
    return {static_cast<int>(c.x), static_cast<int>(c.y)};
  }
  TIntPoint ClientOf(const TMindMapNode& t) const { return ClientOf(t.GetPosition()); }

  // A client point over no element: far left of the whole content, inside the window.
  TIntPoint EmptySpot() {
    // The origin is first clamped to an allowed one, and then the client area is scanned on a
    // 20-pixel grid starting at 5.
    viewer->SetOrigin(viewer->AllowedOrigin({viewer->Origin().x, viewer->Origin().y}));
    for (int y = 5; y < viewer->ClientHeight(); y += 20)
      for (int x = 5; x < viewer->ClientWidth(); x += 20) {
        const TFloatPoint m = viewer->ClientToMap({static_cast<double>(x), static_cast<double>(y)});
        if (HitTestMap(viewer->Document(), m, true).kind == THitKind::None) return {x, y};
      }
    ADD_FAILURE() << "no empty spot";
    return {};
  }

  void Press(TIntPoint p, TMouseButton b = TMouseButton::Left, TShiftState s = 0, bool dbl = false) {
    viewer->MouseDown({p, b, s, dbl});
  }
  void Release(TIntPoint p, TMouseButton b = TMouseButton::Left, TShiftState s = 0) {
    viewer->MouseUp({p, b, s, false});
  }
  // The press and the release use the same point and shift state, so the viewer sees no movement.
  void Click(TIntPoint p, TShiftState s = 0) {
    Press(p, TMouseButton::Left, s);
    Release(p, TMouseButton::Left, s);
  }
  void Advance(std::uint64_t ms) {
    clock.now += ms;
    // Only this Tick lets due timers fire at the new time.
    viewer->Tick();
  }

  TFakeClock clock;
  TRecordingShell shell;
  // Declared last so it is destroyed before the clock and shell it uses.
  std::unique_ptr<TMindMapViewer> viewer;
  int zoomChanges = 0;
};

}  // namespace mv::test
