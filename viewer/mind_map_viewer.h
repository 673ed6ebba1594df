#pragma once
// The map viewer without a toolkit: it shows one document, keeps the zoom and the scroll origin,
// turns plain mouse, wheel and key events into selection, collapse and expand, show, link
// following, picture opening and scrolling, says what the mouse is over (cursor and hint), and
// paints the visible part of the map into its buffer. The desktop program's widget forwards its
// input, reports its size, calls Tick when the timer it was asked for is due, and shows Buffer().
// Everything runs on the user-interface thread.
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "draw/cairo_objects.h"
#include "model/map_listeners.h"
#include "painter/map_painter.h"
#include "painter/paint_index.h"
#include "viewer/animators.h"
#include "viewer/auto_focus.h"
#include "viewer/editor_options.h"
#include "viewer/keyboard_navigation.h"
#include "viewer/scroll_window.h"
#include "viewer/timer_pool.h"
#include "viewer/viewer_hints.h"
#include "viewer/viewer_hit_test.h"
#include "viewer/viewer_input.h"
#include "viewer/viewer_shell.h"

namespace mv {

class TMindMap;
class TMindMapElement;
class TMindMapImage;
class TMindMapNode;
class TMapSearch;

// The handles shown below the primary selected element while the viewer is read-only.
enum class TTopicTool : std::uint8_t { Collapse, Hide, Note, Image };

struct TToolHandle {
  TTopicTool tool;
  TFloatRect rect;  // map units; a disc of constant screen size fills it
  friend bool operator==(const TToolHandle&, const TToolHandle&) = default;
};

// What the viewer and the document exchange about the view.
struct TViewState {
  int zoomPercent = 100;
  int x = 0;
  int y = 0;
  bool valid = false;
  friend bool operator==(const TViewState&, const TViewState&) = default;
};

class TMindMapViewer final : public TInfiniteScrollWindow, public IMindMapEditor, public IEditorOptionsObserver {
 public:
  // The zoom below which lines are drawn the fast way.
  static constexpr double kFastLinesScale = 0.55;
  // Margin (map units) kept around an element brought into view.
  static constexpr double kEnsureVisibleMargin = 30;
  // The deselect timer runs this much longer than the double-click time.
  static constexpr int kDeselectExtraMs = 150;
  // A press on a tool held this much longer than the double-click time is a long press.
  static constexpr int kLongPressExtraMs = 200;
  // Both are one-shot timers of the viewer's timer pool (timer_pool.h) on its clock: the pool is
  // ticked every TTimerPool::kPoolIntervalMs while one of them runs, so each fires at the first
  // pool tick after its interval has passed (at most 100 ms late).
  // A release on a pressed tool is a click only while the pointer moved less (map units).
  static constexpr double kToolClickDistance = 4;
  // Tools show from this zoom up.
  static constexpr double kToolsMinZoom = 0.4;
  // Tool discs: diameter and gap in pixels at a dpi factor of 1, and the gap between the
  // element's bounds and the row.
  static constexpr double kToolDiameterPx = 18;
  static constexpr double kToolGapPx = 4;
  static constexpr double kToolRowOffsetPx = 7;

  // dpiFactor: screen pixels per inch / 96, taken once. The shell and the clock must outlive
  // the viewer.
  TMindMapViewer(IViewerShell& shell, const IViewerClock& clock, double dpiFactor = 1.0);
  ~TMindMapViewer() override;

  // The document shown: one its owner keeps (ShowDocument), else the viewer's own document, which
  // is empty unless a caller fills it.
  TMindMap& Document() const { return *m_document; }
  // The search whose matches are marked: the owner's search of the shown document, if it gave one.
  const TMapSearch* Search() const { return m_search; }
  bool ReadOnly() const { return m_readOnly; }
  // When it changes: cancels the current operation, reduces the selection to its primary
  // element and repaints.
  void SetReadOnly(bool value);
  // After the document was (re)loaded: applies its view state, centres the map, brings the
  // selection into view and repaints.
  void DocumentLoaded();
  // Shows a document that its owner keeps, with the owner's search of it (may be null), in place of
  // the current one, which is let go first (ReleaseDocument). The owner keeps both alive until it
  // calls ReleaseDocument, or else until the viewer is destroyed. DocumentLoaded follows.
  void ShowDocument(TMindMap& document, const TMapSearch* search);
  // Lets go of the shown document before its owner destroys it: the pointers into it (hot topic,
  // painted selection, pressed tool, paint and hit indexes, keyboard navigator, search) are
  // dropped, the viewer stops listening to it and shows its own document until the next
  // ShowDocument. Nothing is painted from the old document afterwards.
  void ReleaseDocument();

  // --- zoom and scrolling
  double DpiFactor() const { return m_dpiFactor; }
  double BaseScale() const { return m_baseScale; }
  double Zoom() const { return m_zoom; }
  // Pixels per map unit: Zoom x BaseScale.
  double Scale() const { return m_scale; }
  void SetZoom(double z);
  void ZoomAtPoint(TFloatPoint clientPoint, double z);
  // Around the selected topic's centre, else the client centre.
  void ZoomCentered(double z);
  void ZoomIn();
  void ZoomOut();
  void ZoomToFit();
  void CenterMap();
  void CenterOnMapPoint(TFloatPoint mapPoint, bool animate);
  void CenterElement(TMindMapElement* element, bool animate);
  void EnsureVisible(TMindMapElement* element, bool animate);
  // A zero delta does nothing; a running scroll animation stops first. An animated scroll moves
  // smoothly over 350 ms, starting from wherever the view is, so requests chain without a jump.
  void ScrollByDelta(TIntPoint pixelDelta, bool animate);
  // Zooms and centres so that the selected elements, selected topics with their shown branches,
  // fill the view as ZoomToFit fills it with the map. Nothing without a selection.
  void FitSelectedBranches();
  // The map shown down to a level (central themes are level 0, their children level 1): topics
  // above it expanded, topics at it and below collapsed, as one document update.
  void FoldToLevel(int level);
  const TScrollAnimator& ScrollAnimator() const { return m_scrollAnimator; }
  TFloatPoint MapToClient(TFloatPoint m) const;
  TFloatPoint ClientToMap(TFloatPoint c) const;
  TFloatRect VisibleMapRect() const;
  TViewState ViewState() const;
  void SetViewState(const TViewState& state);
  // The origin allowed for a desired one: the content may leave the window until 15 % of the
  // window width (height) at the opposite edge still shows it.
  TIntPoint AllowedOrigin(TIntPoint desired) { return ConstrainOrigin(desired); }

  // --- input
  void MouseDown(const TMouseEvent& event);
  void MouseMove(const TMouseEvent& event);
  void MouseUp(const TMouseEvent& event);
  // The mouse left the client area: nothing is hot and there is no hint (a pan goes on).
  void MouseLeave();
  // Answers whether the event was used.
  bool MouseWheel(const TWheelEvent& event);
  bool KeyDown(const TKeyEvent& event);
  // Fires the timers that are due by the clock: the timer pool's tick (deselect, long press) and
  // the scroll animation's.
  void Tick();
  // When the next timer is due (clock milliseconds), if any runs: the pool's next tick while a
  // pool timer runs, the scroll animation's next tick while it runs.
  std::optional<std::uint64_t> NextTimerDue() const;
  // Ends whatever the mouse started (pan, rubber band) and stops the deselect timer.
  void CancelOperation();
  bool Panning() const { return m_scroller.Active(); }
  // The rubber band in map units while one is drawn (editing only).
  std::optional<TFloatRect> RubberBand() const;
  const THoverInfo& Hover() const { return m_hover; }
  // How the host shows a hint: hidden after this pause, at most this wide (pixels), following the
  // mouse.
  static constexpr int kHintHidePauseMs = 5000;
  int HintMaxWidth() const { return std::min(400, ClientWidth()); }
  const TMindMapNode* HotTopic() const { return m_hotTopic; }

  // --- auto focus: 0 off, 1 the selection, 2 the selection and its children, 3 the selected
  // branches; everything else is drawn dimmed. Setting the current mode again does nothing.
  std::uint8_t AutoFocusMode() const { return m_autoFocuser.Mode(); }
  void SetAutoFocusMode(std::uint8_t mode) { m_autoFocuser.SetMode(mode); }
  const TAutoFocuser& AutoFocuser() const { return m_autoFocuser; }

  // --- topic tools
  // The tools shown for the current state, in row order from the right end: collapse, hide, note,
  // image. None without a document, without a selection or below zoom 0.4.
  std::vector<TToolHandle> Tools() const;
  // The visible tool at a client point.
  std::optional<TTopicTool> ToolAt(TIntPoint clientPoint) const;
  // The tool held down by the mouse, if any.
  std::optional<TTopicTool> PressedTool() const { return m_pressedTool; }
  // A tool's name as its hint shows it.
  static std::string ToolTitle(TTopicTool tool);

  // --- the buffer
  // Brings the buffer up to date: the layout first, then a full repaint, or, when only the
  // origin changed since the last paint, the old picture shifted and the uncovered strips
  // painted. Answers the buffer (an opaque image surface of the client size).
  cairo_surface_t* RefreshBuffer();
  cairo_surface_t* Buffer() const { return m_buffer.get(); }
  // Shows the buffer on a target at (0, 0) with the 1-pixel frame around the client area.
  void PresentBuffer(cairo_t* target);
  TColor FrameColor = 0xA0A0A0;
  // The painter's options for the current state.
  TPaintOptions PaintOptions() const;
  // How the last refresh went: a full paint, or the old picture reused (shifted with the uncovered
  // strips painted, and the parts that changed painted again), for tests and benchmarks.
  bool LastRefreshWasPartial() const { return m_lastRefreshWasPartial; }
  // Disallows reusing the old picture (every refresh paints in full), for comparisons.
  bool AllowBufferShift = true;

  // --- events (unassigned ones are skipped)
  std::function<void()> OnZoomChange;
  // The auto-focus mode changed (the buffer is repainted already).
  std::function<void()> OnAutoFocusChange;
  std::function<void()> OnSelectionChange;
  std::function<void()> OnEscape;
  std::function<void()> OnTitleChange;
  std::function<void(const THoverInfo&)> OnHoverChange;
  // A timer (deselect, tool long press, scroll animation) was started or stopped, or the pool
  // ticked: the host schedules a Tick at the due time of the next one (NextTimerDue).
  std::function<void(std::optional<std::uint64_t> due)> OnTimerChange;

  // --- the options of all viewers (editor_options.h)
  void OptionsChanged() override;
  void EditorScaleChanged() override;

  // --- IMindMapEditor
  void EndInPlaceOperation() override { CancelOperation(); }
  void ShowMap() override { InvalidateBuffer(); }
  void ScrollStateChanged() override;
  void StyleSheetChanged() override { InvalidateBuffer(); }
  void TitleChanged() override;
  void SelectionChanged() override;
  void ToolsChanged() override { InvalidateBuffer(); }
  void ElementsChanged() override;
  void EnsureSelectionVisible() override;
  // Opens the picture of the primary selected element (a free picture or a topic's embedded
  // picture).
  void OpenSelectionImage();

 protected:
  TIntPoint ConstrainOrigin(TIntPoint desired) override;

 private:
  void SetBaseScale();
  // Zooms and scrolls so that a map area fills the view.
  void FitMapRect(const TFloatRect& bounds);
  // Starts (the countdown anew: the double-click time + extraMs) or stops a pool timer.
  void SetPoolTimer(TOneShotTimer& timer, bool run, int extraMs);
  bool PoolTimersRunning() const { return m_deselectTimer.Enabled() || m_longPressTimer.Enabled(); }
  void TimersChanged();
  void StopScrollAnimation();
  void LongPressFired();
  // Releases the pressed tool at a map point: a click when the pointer stayed near the press.
  void ReleaseTool(TFloatPoint mapPoint);
  void ClickTool(TTopicTool tool);
  void OpenToolPopup(TTopicTool tool);
  // Forgets the pressed tool, stops its timer and repaints the tools.
  void ForgetPressedTool();
  // The map area the tools cover, empty without tools.
  static TFloatRect ToolsArea(const std::vector<TToolHandle>& tools);
  void InvalidateTools();
  void PaintTools(cairo_t* cr) const;
  void DeselectTimerFired();
  void UpdateHover(TIntPoint position);
  void FollowLink(TMindMapNode& topic);
  void OpenPicture(const TMindMapImage& picture);
  void OpenTopicPicture(const TMindMapNode& topic);
  // The opening steps for a reference (scheme or path) with a picture name to fall back on.
  void OpenPictureReference(const std::string& reference, const std::string& fallbackName);
  void FinishRubberBand();
  // Bounds of the content (all, or shown only), kept for the current layout.
  const TFloatRect& CachedBounds(bool includeHidden);
  TFloatRect ElementBounds(const TMindMapElement& element) const;
  // Repaints only the pixels of a map rectangle grown by a margin, when the buffer is otherwise
  // fit for reuse.
  void InvalidateMapArea(const TFloatRect& area);
  void PaintRegion(cairo_t* cr, int left, int top, int width, int height, TPaintOptions options);
  void PaintSelectionMarks(cairo_t* cr) const;
  void PaintEmpty(cairo_t* cr);

  IViewerShell& m_shell;
  const IViewerClock& m_clock;
  // The viewer's own document, shown while no owner's document is.
  std::unique_ptr<TMindMap> m_ownDocument;
  TMindMap* m_document;
  const TMapSearch* m_search = nullptr;
  bool m_readOnly = false;

  double m_dpiFactor;
  double m_baseScale = 1;
  double m_zoom = 1;
  double m_scale = 1;

  TMindMapScroller m_scroller;
  TScrollAnimator m_scrollAnimator;
  TAutoFocuser m_autoFocuser;
  TKeyboardNavigator m_navigator;
  bool m_paintedScrolling = false;  // the buffer was painted with poScrolling
  bool m_deselectPending = false;
  // The viewer's timer pool on its clock and the two one-shot timers it serves; the timers go
  // before the pool.
  TTimerPool m_timerPool;
  TOneShotTimer m_deselectTimer{m_timerPool};
  TOneShotTimer m_longPressTimer{m_timerPool};
  std::optional<std::uint64_t> m_reportedDue;
  std::optional<TTopicTool> m_pressedTool;
  TFloatPoint m_toolPressPoint;
  bool m_pressWasDouble = false;
  bool m_rightPressed = false;
  bool m_cancelling = false;
  // Rubber band (editing only): start and current point in map units.
  bool m_banding = false;
  TFloatPoint m_bandStart;
  TFloatPoint m_bandEnd;

  THoverInfo m_hover;
  const TMindMapNode* m_hotTopic = nullptr;
  TFloatRect m_hotArea;  // what the hot topic's drawing covers

  ICairoSurface m_buffer;
  bool m_refreshing = false;
  bool m_lastRefreshWasPartial = false;
  std::uint64_t m_paintedStamp = 0;
  // The selection the buffer shows, with the area each selected topic's drawing covered (kept as
  // painted: an element may be gone by the time the selection changes).
  struct TPaintedMark {
    const TMindMapElement* element;
    bool topic;
    TFloatRect area;
  };
  std::vector<TPaintedMark> m_paintedSelection;
  TFloatRect m_paintedToolsArea;  // what the tools covered as painted
  // Kept for the shown document's layout stamp, dropped with the document (ReleaseDocument).
  TPaintIndex m_index;
  TViewerHitIndex m_hitIndex;
  std::uint64_t m_boundsStamp = 0;
  bool m_boundsValid = false;
  TFloatRect m_allBounds;
  TFloatRect m_shownBounds;
  // Last: the viewer hears of option changes only while every other member lives.
  TEditorOptions::TSubscription m_options{EditorOptions(), *this};
};

}  // namespace mv
