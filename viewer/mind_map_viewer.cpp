/*
 * Implements the viewer's document switching, the zoom and scrolling arithmetic, and its answers
 * to document notifications. A map point becomes a client pixel by multiplying by the scale (zoom
 * times base scale) and subtracting the scroll origin; ClientToMap inverts this, and zoom changes
 * keep an anchor point still by scrolling by the difference. Content bounds come from
 * CachedBounds, which recomputes them only when the document's layout stamp changes. Notifications
 * either repaint the whole buffer or, when only topic selection frames changed, repaint just the
 * areas that gained or lost a frame.
 */
#include "viewer/mind_map_viewer.h"

#include <algorithm>
#include <cmath>

#include "base/rounding.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "painter/paint_extent.h"
#include "viewer/editor_options.h"
#include "viewer/map_folding.h"
#include "viewer/zoom_steps.h"

namespace mv {

namespace {

// Pixel values that feed the origin: rounded halves to even and kept within int, so that a
// document with far-away or broken coordinates cannot overflow the origin.
int RoundToInt(double v) {
  // NaN becomes 0; clamping to plus or minus 1e9 stays well inside the int range before the cast.
  if (std::isnan(v)) return 0;
  constexpr double kLimit = 1e9;
  return static_cast<int>(RoundHalfEven(std::clamp(v, -kLimit, kLimit)));
}

TFloatPoint Centre(const TFloatRect& r) {
  return {r.left + r.width / 2, r.top + r.height / 2};
}

}  // namespace

// m_document is initialised after m_ownDocument and before m_navigator, which dereferences it; a
// dpi factor of zero or below counts as 1.
TMindMapViewer::TMindMapViewer(IViewerShell& shell, const IViewerClock& clock, double dpiFactor)
    : m_shell(shell),
      m_clock(clock),
      m_ownDocument(std::make_unique<TMindMap>()),
      m_document(m_ownDocument.get()),
      m_dpiFactor(dpiFactor > 0 ? dpiFactor : 1.0),
      m_scroller(*this),
      m_scrollAnimator(clock, *this),
      m_navigator(*m_document, [this](TMindMapElement* element) { EnsureVisible(element, true); }),
      m_timerPool(clock) {
  // The base scale must be set before the scale is derived from it.
  SetBaseScale();
  m_scale = m_zoom * m_baseScale;
  SetSmallChange(50);
  SetLargeChange(400);
  m_document->AttachEditor(this);
  // Scrolling is drawn the fast way; when the pan ends the view is drawn once more in full.
  m_scroller.OnActiveChange = [this](bool active) {
    if (!active && m_paintedScrolling) InvalidateBuffer();
  };
  m_deselectTimer.OnTimer = [this](int) { DeselectTimerFired(); };
  m_longPressTimer.OnTimer = [this](int) { LongPressFired(); };
  m_autoFocuser.OnModeChange = [this] {
    InvalidateBuffer();
    if (OnAutoFocusChange) OnAutoFocusChange();
  };
}

TMindMapViewer::~TMindMapViewer() {
  // Detaches from whichever document is shown, the own one or an owner's.
  m_document->AttachEditor(nullptr);
}

void TMindMapViewer::SetBaseScale() {
  m_baseScale = m_dpiFactor * EditorScaleFactor();
}

void TMindMapViewer::SetReadOnly(bool value) {
  if (m_readOnly == value) return;
  CancelOperation();
  m_readOnly = value;
  // Entering or leaving read-only keeps only the focused element selected.
  if (m_document->Selection().size() > 1) m_document->Select(m_document->FocusedElement());
  InvalidateBuffer();
}

void TMindMapViewer::DocumentLoaded() {
  // A document read elsewhere arrives laid out; one read into the viewer's own is laid out now.
  m_document->UpdateLayout();
  CancelOperation();
  m_hotTopic = nullptr;
  m_hover = {};
  m_boundsValid = false;
  m_index = TPaintIndex();
  m_hitIndex = TViewerHitIndex();
  // The document's saved zoom is applied before the map is centred at that zoom; the selection is
  // then brought into view.
  ScrollStateChanged();
  CenterMap();
  EnsureSelectionVisible();
  InvalidateBuffer();
}

void TMindMapViewer::ShowDocument(TMindMap& document, const TMapSearch* search) {
  ReleaseDocument();
  // ReleaseDocument has just reattached the own document, so it is detached again before the
  // owner's document takes its place.
  m_document->AttachEditor(nullptr);
  m_document = &document;
  m_search = search;
  m_document->AttachEditor(this);
  m_navigator.SetMap(m_document);
  DocumentLoaded();
}

void TMindMapViewer::ReleaseDocument() {
  CancelOperation();
  ForgetPressedTool();
  StopScrollAnimation();
  m_hotTopic = nullptr;
  m_hotArea = {};
  m_hover = {};
  m_paintedSelection.clear();
  m_paintedToolsArea = {};
  m_index = TPaintIndex();
  m_hitIndex = TViewerHitIndex();
  m_boundsValid = false;
  m_search = nullptr;
  // Only an owner's document is swapped out; the own document stays attached as it is.
  if (m_document != m_ownDocument.get()) {
    m_document->AttachEditor(nullptr);
    m_document = m_ownDocument.get();
    m_document->AttachEditor(this);
  }
  m_navigator.SetMap(m_document);
  InvalidateBuffer();
}

// --- zoom and scrolling

void TMindMapViewer::SetZoom(double z) {
  z = ClampZoom(z);
  // Compared after clamping, so a request beyond the limits at the limit already does nothing.
  if (z == m_zoom) return;
  // A running scroll animation counts pixels of the old scale.
  StopScrollAnimation();
  m_zoom = z;
  m_scale = m_zoom * m_baseScale;
  InvalidateBuffer();
  if (OnZoomChange) OnZoomChange();
}

void TMindMapViewer::ZoomAtPoint(TFloatPoint c, double z) {
  if (z == m_zoom) return;
  // The map point under the anchor before the zoom is mapped back afterwards, and the view scrolls
  // by the difference. Example: origin 0, scale 1 to 2, anchor (100, 100): the map point (100,
  // 100) lands at (200, 200), so the view scrolls by (100, 100) and the point is under the anchor
  // again.
  const TFloatPoint m = ClientToMap(c);
  SetZoom(z);
  const TFloatPoint moved = MapToClient(m);
  ScrollBy({RoundToInt(moved.x - c.x), RoundToInt(moved.y - c.y)});
}

void TMindMapViewer::ZoomCentered(double z) {
  // The client centre, unless a topic is focused, whose position then is the anchor.
  TFloatPoint anchor{ClientWidth() / 2.0, ClientHeight() / 2.0};
  if (const TMindMapElement* focused = m_document->FocusedElement();
      focused && focused->ElementKind() == TElementKind::Topic)
    anchor = MapToClient(focused->GetPosition());
  ZoomAtPoint(anchor, z);
}

void TMindMapViewer::ZoomIn() {
  ZoomCentered(NextZoomStep(m_zoom));
}
void TMindMapViewer::ZoomOut() {
  ZoomCentered(PreviousZoomStep(m_zoom));
}

void TMindMapViewer::ZoomToFit() {
  if (m_document->TopicCount() == 0) return;
  // Fits the shown content only, not hidden topics.
  FitMapRect(CachedBounds(false));
}

void TMindMapViewer::FitSelectedBranches() {
  if (m_document->Selection().empty()) return;
  if (const std::optional<TFloatRect> bounds = SelectedBranchesBounds(*m_document)) FitMapRect(*bounds);
}

void TMindMapViewer::FoldToLevel(int level) {
  StopScrollAnimation();
  mv::FoldToLevel(*m_document, level);
}

void TMindMapViewer::FitMapRect(const TFloatRect& bounds) {
  // Degenerate or NaN sizes are ignored, which also keeps the divisions below away from zero.
  if (!(bounds.width >= 1e-4 && bounds.height >= 1e-4)) return;
  StopScrollAnimation();
  // The scale at which the rectangle just fits on its tighter axis. Example: client 800 x 600,
  // bounds 400 x 100: min(6, 2) = 2; with base scale 1 the zoom is 2, and the 10 % margin makes it
  // 1.8.
  const double s = std::min(ClientHeight() / bounds.height, ClientWidth() / bounds.width);
  double z = s / m_baseScale;
  // The margin is left out when even the reduced zoom would exceed kMaxZoom; SetZoom clamps either
  // way.
  if (z < kMaxZoom / 0.9) z *= 0.9;
  SetZoom(z);
  // Uses m_scale as SetZoom left it (possibly clamped). Example: left 0, width 400, scale 1.8,
  // client width 800: 0 - (800 - 720) / 2 = -40, leaving 40 pixels on each side.
  SetOrigin({RoundToInt(bounds.left * m_scale - (ClientWidth() - bounds.width * m_scale) / 2),
             RoundToInt(bounds.top * m_scale - (ClientHeight() - bounds.height * m_scale) / 2)});
}

void TMindMapViewer::CenterOnMapPoint(TFloatPoint mapPoint, bool animate) {
  const TFloatPoint c = MapToClient(mapPoint);
  // The delta that moves the point's client position to the client centre.
  ScrollByDelta({RoundToInt(c.x) - ClientWidth() / 2, RoundToInt(c.y) - ClientHeight() / 2}, animate);
}

void TMindMapViewer::CenterMap() {
  if (m_document->TopicCount() == 0) return;
  CenterOnMapPoint(Centre(CachedBounds(false)), false);
}

void TMindMapViewer::CenterElement(TMindMapElement* element, bool animate) {
  if (!element) return;
  CenterOnMapPoint(Centre(ElementBounds(*element)), animate);
}

void TMindMapViewer::EnsureVisible(TMindMapElement* element, bool animate) {
  if (!element) return;
  const TFloatRect v = VisibleMapRect();
  const TFloatRect n = ElementBounds(*element);
  // Per axis, in map units. When the view is wider than the element plus two margins, it scrolls
  // only as far as needed: a negative or zero d when the element starts too near or before the
  // view start, otherwise whatever runs past the end. Else the element is centred. Example: view
  // 0..1000, element at 980 width 100: 980 - 30 - 0 = 950 > 0, then 1110 - 1000 = 110 map units to
  // the right.
  auto axis = [](double vStart, double vSize, double nStart, double nSize) {
    if (vSize > nSize + 2 * kEnsureVisibleMargin) {
      double d = nStart - kEnsureVisibleMargin - vStart;
      if (d > 0) {
        d = (nStart + nSize + kEnsureVisibleMargin) - (vStart + vSize);
        if (d < 0) d = 0;
      }
      return d;
    }
    return (nStart + nSize / 2) - (vStart + vSize / 2);
  };
  const double dx = axis(v.left, v.width, n.left, n.width);
  const double dy = axis(v.top, v.height, n.top, n.height);
  ScrollByDelta({RoundToInt(dx * m_scale), RoundToInt(dy * m_scale)}, animate);
}

void TMindMapViewer::ScrollByDelta(TIntPoint d, bool animate) {
  if (d.x == 0 && d.y == 0) return;
  // A new request replaces any running animation; the host hears of timer changes so it can
  // reschedule its Tick.
  StopScrollAnimation();
  if (animate) {
    m_scrollAnimator.AnimateBy(d);
    TimersChanged();
  } else {
    ScrollBy(d);
  }
}

void TMindMapViewer::StopScrollAnimation() {
  if (!m_scrollAnimator.Running()) return;
  m_scrollAnimator.Stop();
  TimersChanged();
}

TFloatPoint TMindMapViewer::MapToClient(TFloatPoint m) const {
  return {m.x * m_scale - Origin().x, m.y * m_scale - Origin().y};
}

TFloatPoint TMindMapViewer::ClientToMap(TFloatPoint c) const {
  return {(Origin().x + c.x) / m_scale, (Origin().y + c.y) / m_scale};
}

TFloatRect TMindMapViewer::VisibleMapRect() const {
  return {Origin().x / m_scale, Origin().y / m_scale, ClientWidth() / m_scale, ClientHeight() / m_scale};
}

TViewState TMindMapViewer::ViewState() const {
  // The zoom as a rounded percentage; the state handed out is always marked valid.
  return {RoundToInt(m_zoom * 100), Origin().x, Origin().y, true};
}

void TMindMapViewer::SetViewState(const TViewState& state) {
  // The zoom is applied even for an invalid state; only a valid one moves the origin, within the
  // allowed range.
  SetZoom(state.zoomPercent / 100.0);
  if (state.valid) SetOrigin(ConstrainOrigin({state.x, state.y}));
}

void TMindMapViewer::ScrollStateChanged() {
  const TScrollState& s = m_document->ScrollState();
  SetViewState({s.Zoom, RoundToInt(s.X), RoundToInt(s.Y), s.Valid});
}

TIntPoint TMindMapViewer::ConstrainOrigin(TIntPoint desired) {
  // An empty document puts no limit on the origin.
  if (m_document->TopicCount() == 0) return desired;
  const TFloatRect b = CachedBounds(true);
  const double w = ClientWidth();
  const double h = ClientHeight();
  // 85 % of the window may lie beyond the content. Example: width 1000, content 0..500 at scale 1:
  // minX = -850 leaves the content's left edge at pixel 850 (15 % still shows), maxX = 850 + 500 -
  // 1000 = 350.
  const double mx = 0.85 * w;
  const double my = 0.85 * h;
  const double minX = b.left * m_scale - mx;
  const double maxX = mx + b.Right() * m_scale - w;
  const double minY = b.top * m_scale - my;
  const double maxY = my + b.Bottom() * m_scale - h;
  // The lower limit wins when the two cross.
  const int x = std::max(std::min(desired.x, RoundToInt(maxX)), RoundToInt(minX));
  const int y = std::max(std::min(desired.y, RoundToInt(maxY)), RoundToInt(minY));
  return {x, y};
}

const TFloatRect& TMindMapViewer::CachedBounds(bool includeHidden) {
  const std::uint64_t stamp = m_document->LayoutStamp();
  // Both rectangles are recomputed together whenever the layout stamp moved, so either kind of
  // request finds them current.
  if (!m_boundsValid || stamp != m_boundsStamp) {
    m_allBounds = ContentBounds(*m_document, true);
    m_shownBounds = ContentBounds(*m_document, false);
    m_boundsStamp = stamp;
    m_boundsValid = true;
  }
  return includeHidden ? m_allBounds : m_shownBounds;
}

TFloatRect TMindMapViewer::ElementBounds(const TMindMapElement& element) const {
  if (element.ElementKind() == TElementKind::FreeText) return FreeTextRect(static_cast<const TMindMapText&>(element));
  const TFloatRect r = element.GetBounds();
  // An element without extent yields a zero-sized rectangle at its position, so it can still be
  // centred or brought into view.
  if (r.width > 0 || r.height > 0) return r;
  const TFloatPoint p = element.GetPosition();
  return {p.x, p.y, 0, 0};
}

void TMindMapViewer::OptionsChanged() {
  // The hide tool follows TopicsHaveHideTool: a pressed tool may be gone.
  ForgetPressedTool();
  // The hint is cleared, and reported, when hints are switched off while one shows.
  if (!EditorOptions().ShowEditorHint() && !m_hover.hint.empty()) {
    m_hover.hint.clear();
    if (OnHoverChange) OnHoverChange(m_hover);
  }
  InvalidateBuffer();
}

void TMindMapViewer::EditorScaleChanged() {
  // Keeps the map point under the client centre still while the base scale changes, the way
  // ZoomAtPoint does for the zoom.
  const TFloatPoint centre{ClientWidth() / 2.0, ClientHeight() / 2.0};
  const TFloatPoint m = ClientToMap(centre);
  SetBaseScale();
  m_scale = m_zoom * m_baseScale;
  const TFloatPoint moved = MapToClient(m);
  ScrollBy({RoundToInt(moved.x - centre.x), RoundToInt(moved.y - centre.y)});
  InvalidateBuffer();
}

// --- document notifications

void TMindMapViewer::TitleChanged() {
  if (OnTitleChange) OnTitleChange();
}

void TMindMapViewer::SelectionChanged() {
  // Topics show their selection only by the frame around them: a change among topics repaints
  // the frames that come and go. Any other element is drawn selected by the painter.
  const auto& selection = m_document->Selection();
  // The partial path needs topics only in both the new selection and the painted one.
  const bool topicsOnly =
      std::all_of(selection.begin(), selection.end(),
                  [](const TMindMapElement* e) { return e->ElementKind() == TElementKind::Topic; }) &&
      std::all_of(m_paintedSelection.begin(), m_paintedSelection.end(), [](const TPaintedMark& m) { return m.topic; });
  // With auto focus the marks follow the selection over the whole map.
  if (BufferStale() || !topicsOnly || m_autoFocuser.Active()) {
    InvalidateBuffer();
  } else {
    // The tools move with the selection.
    InvalidateTools();
    // Marks that left the selection repaint the area recorded when they were painted, since the
    // element may be gone.
    for (const TPaintedMark& mark : m_paintedSelection)
      if (std::find(selection.begin(), selection.end(), mark.element) == selection.end()) InvalidateMapArea(mark.area);
    for (const TMindMapElement* e : selection) {
      const bool painted = std::any_of(m_paintedSelection.begin(), m_paintedSelection.end(),
                                       [e](const TPaintedMark& m) { return m.element == e; });
      // topicsOnly guarantees each element here is a topic.
      if (!painted) InvalidateMapArea(TopicCover(static_cast<const TMindMapNode&>(*e)));
    }
  }
  if (OnSelectionChange) OnSelectionChange();
}

void TMindMapViewer::InvalidateMapArea(const TFloatRect& area) {
  // A stale buffer is repainted in full anyway.
  if (BufferStale()) return;
  // Whole pixels around the area, with two more for antialiased edges and the 2-pixel frame.
  constexpr double kPixelMargin = 4;
  const double left = std::floor(area.left * m_scale) - kPixelMargin;
  const double top = std::floor(area.top * m_scale) - kPixelMargin;
  const double right = std::ceil(area.Right() * m_scale) + kPixelMargin;
  const double bottom = std::ceil(area.Bottom() * m_scale) + kPixelMargin;
  // Coordinates that overflowed to infinity or NaN fall back to a full repaint.
  if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom)) {
    InvalidateBuffer();
    return;
  }
  const int l = RoundToInt(left);
  const int t = RoundToInt(top);
  // The width is taken from the rounded right edge minus the rounded left, so no pixel column is
  // lost to rounding.
  InvalidateDrawingRect({l, t, RoundToInt(right) - l, RoundToInt(bottom) - t});
}

void TMindMapViewer::ElementsChanged() {
  // Nothing moves while the buffer is painted: the pass draws the geometry it started with.
  if (m_refreshing) return;
  // The layout follows each reported change at once, so that whatever reads the geometry next
  // (hit tests, centring, fitting, the paint) finds it current. The update step itself reports
  // its work here too; that call finds it running and returns.
  m_document->UpdateLayout();
  InvalidateBuffer();
}

void TMindMapViewer::EnsureSelectionVisible() {
  TMindMapElement* element = m_document->FocusedElement();
  // Without a focused element the first central theme is brought into view; with neither,
  // EnsureVisible returns at once.
  if (!element && !m_document->CentralThemes().empty()) element = m_document->CentralThemes().front();
  EnsureVisible(element, false);
}

}  // namespace mv
