#include "viewer/mind_map_viewer.h"

#include <algorithm>
#include <cmath>

#include "base/rounding.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "images/image_store.h"
#include "painter/paint_extent.h"
#include "text/localization/translation_manager.h"
#include "viewer/editor_options.h"
#include "viewer/map_folding.h"
#include "viewer/zoom_steps.h"

namespace mv {

namespace {

// Pixel values that feed the origin: rounded halves to even and kept within int, so that a
// document with far-away or broken coordinates cannot overflow the origin.
int RoundToInt(double v) {
  if (std::isnan(v)) return 0;
  constexpr double kLimit = 1e9;
  return static_cast<int>(RoundHalfEven(std::clamp(v, -kLimit, kLimit)));
}

TFloatPoint Centre(const TFloatRect& r) {
  return {r.left + r.width / 2, r.top + r.height / 2};
}

}  // namespace

TMindMapViewer::TMindMapViewer(IViewerShell& shell, const IViewerClock& clock, double dpiFactor)
    : m_shell(shell),
      m_clock(clock),
      m_ownDocument(std::make_unique<TMindMap>()),
      m_document(m_ownDocument.get()),
      m_dpiFactor(dpiFactor > 0 ? dpiFactor : 1.0),
      m_scroller(*this),
      m_scrollAnimator(clock, *this),
      m_navigator(*m_document, [this](TMindMapElement* element) { EnsureVisible(element, true); }) {
  SetBaseScale();
  m_scale = m_zoom * m_baseScale;
  SetSmallChange(50);
  SetLargeChange(400);
  m_document->AttachEditor(this);
  // Scrolling is drawn the fast way; when the pan ends the view is drawn once more in full.
  m_scroller.OnActiveChange = [this](bool active) {
    if (!active && m_paintedScrolling) InvalidateBuffer();
  };
  m_autoFocuser.OnModeChange = [this] {
    InvalidateBuffer();
    if (OnAutoFocusChange) OnAutoFocusChange();
  };
}

TMindMapViewer::~TMindMapViewer() {
  m_document->AttachEditor(nullptr);
}

void TMindMapViewer::SetBaseScale() {
  m_baseScale = m_dpiFactor * EditorScaleFactor();
}

void TMindMapViewer::SetReadOnly(bool value) {
  if (m_readOnly == value) return;
  CancelOperation();
  m_readOnly = value;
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
  ScrollStateChanged();
  CenterMap();
  EnsureSelectionVisible();
  InvalidateBuffer();
}

void TMindMapViewer::ShowDocument(TMindMap& document, const TMapSearch* search) {
  ReleaseDocument();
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
  const TFloatPoint m = ClientToMap(c);
  SetZoom(z);
  const TFloatPoint moved = MapToClient(m);
  ScrollBy({RoundToInt(moved.x - c.x), RoundToInt(moved.y - c.y)});
}

void TMindMapViewer::ZoomCentered(double z) {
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
  if (!(bounds.width >= 1e-4 && bounds.height >= 1e-4)) return;
  StopScrollAnimation();
  const double s = std::min(ClientHeight() / bounds.height, ClientWidth() / bounds.width);
  double z = s / m_baseScale;
  if (z < kMaxZoom / 0.9) z *= 0.9;
  SetZoom(z);
  SetOrigin({RoundToInt(bounds.left * m_scale - (ClientWidth() - bounds.width * m_scale) / 2),
             RoundToInt(bounds.top * m_scale - (ClientHeight() - bounds.height * m_scale) / 2)});
}

void TMindMapViewer::CenterOnMapPoint(TFloatPoint mapPoint, bool animate) {
  const TFloatPoint c = MapToClient(mapPoint);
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
  return {RoundToInt(m_zoom * 100), Origin().x, Origin().y, true};
}

void TMindMapViewer::SetViewState(const TViewState& state) {
  SetZoom(state.zoomPercent / 100.0);
  if (state.valid) SetOrigin(ConstrainOrigin({state.x, state.y}));
}

void TMindMapViewer::ScrollStateChanged() {
  const TScrollState& s = m_document->ScrollState();
  SetViewState({s.Zoom, RoundToInt(s.X), RoundToInt(s.Y), s.Valid});
}

TIntPoint TMindMapViewer::ConstrainOrigin(TIntPoint desired) {
  if (m_document->TopicCount() == 0) return desired;
  const TFloatRect b = CachedBounds(true);
  const double w = ClientWidth();
  const double h = ClientHeight();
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
  if (r.width > 0 || r.height > 0) return r;
  const TFloatPoint p = element.GetPosition();
  return {p.x, p.y, 0, 0};
}

void TMindMapViewer::OptionsChanged() {
  // The hide tool follows TopicsHaveHideTool: a pressed tool may be gone.
  ForgetPressedTool();
  if (!EditorOptions().ShowEditorHint() && !m_hover.hint.empty()) {
    m_hover.hint.clear();
    if (OnHoverChange) OnHoverChange(m_hover);
  }
  InvalidateBuffer();
}

void TMindMapViewer::EditorScaleChanged() {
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
    for (const TPaintedMark& mark : m_paintedSelection)
      if (std::find(selection.begin(), selection.end(), mark.element) == selection.end()) InvalidateMapArea(mark.area);
    for (const TMindMapElement* e : selection) {
      const bool painted = std::any_of(m_paintedSelection.begin(), m_paintedSelection.end(),
                                       [e](const TPaintedMark& m) { return m.element == e; });
      if (!painted) InvalidateMapArea(TopicCover(static_cast<const TMindMapNode&>(*e)));
    }
  }
  if (OnSelectionChange) OnSelectionChange();
}

void TMindMapViewer::InvalidateMapArea(const TFloatRect& area) {
  if (BufferStale()) return;
  // Whole pixels around the area, with two more for antialiased edges and the 2-pixel frame.
  constexpr double kPixelMargin = 4;
  const double left = std::floor(area.left * m_scale) - kPixelMargin;
  const double top = std::floor(area.top * m_scale) - kPixelMargin;
  const double right = std::ceil(area.Right() * m_scale) + kPixelMargin;
  const double bottom = std::ceil(area.Bottom() * m_scale) + kPixelMargin;
  if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom)) {
    InvalidateBuffer();
    return;
  }
  const int l = RoundToInt(left);
  const int t = RoundToInt(top);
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
  if (!element && !m_document->CentralThemes().empty()) element = m_document->CentralThemes().front();
  EnsureVisible(element, false);
}

// --- input

void TMindMapViewer::CancelOperation() {
  if (m_cancelling) return;
  m_cancelling = true;
  StopScrollAnimation();
  m_scroller.Cancel();
  if (m_banding) {
    m_banding = false;
    InvalidateBuffer();
  }
  m_deselectPending = false;
  SetDeselectTimer(std::nullopt);
  ForgetPressedTool();
  m_cancelling = false;
}

std::optional<std::uint64_t> TMindMapViewer::NextTimerDue() const {
  std::optional<std::uint64_t> due;
  for (const std::optional<std::uint64_t>& d : {m_deselectDue, m_longPressDue, m_scrollAnimator.Timer().NextDue()})
    if (d && (!due || *d < *due)) due = d;
  return due;
}

void TMindMapViewer::SetDeselectTimer(std::optional<std::uint64_t> due) {
  if (due == m_deselectDue) return;
  m_deselectDue = due;
  TimersChanged();
}

void TMindMapViewer::SetLongPressTimer(std::optional<std::uint64_t> due) {
  if (due == m_longPressDue) return;
  m_longPressDue = due;
  TimersChanged();
}

void TMindMapViewer::TimersChanged() {
  const std::optional<std::uint64_t> due = NextTimerDue();
  if (due == m_reportedDue) return;
  m_reportedDue = due;
  if (OnTimerChange) OnTimerChange(due);
}

void TMindMapViewer::Tick() {
  const std::uint64_t now = m_clock.NowMs();
  if (m_longPressDue && now >= *m_longPressDue) LongPressFired();
  if (m_deselectDue && now >= *m_deselectDue) DeselectTimerFired();
  if (m_scrollAnimator.Running()) {
    m_scrollAnimator.Timer().Tick();
    TimersChanged();
  }
}

void TMindMapViewer::DeselectTimerFired() {
  SetDeselectTimer(std::nullopt);
  m_deselectPending = false;
  if (m_document->Selection().size() > 1)
    m_document->Select(m_document->FocusedElement());
  else
    m_document->Select(nullptr);
}

void TMindMapViewer::MouseDown(const TMouseEvent& e) {
  CancelOperation();
  m_deselectPending = false;
  m_shell.HideNotification();
  m_pressWasDouble = e.doubleClick;
  m_rightPressed = e.button == TMouseButton::Right;
  if (!m_document->Loaded()) return;
  const bool left = e.button == TMouseButton::Left;
  if (left && e.shift == ssAlt) {
    m_scroller.Start(e.position, true);
    UpdateHover(e.position);
    return;
  }
  const TFloatPoint mapPoint = ClientToMap({static_cast<double>(e.position.x), static_cast<double>(e.position.y)});
  if (left) {
    if (const std::optional<TTopicTool> tool = ToolAt(e.position)) {
      m_pressedTool = tool;
      m_toolPressPoint = mapPoint;
      // Only the tools with a popup know a long press.
      if (*tool == TTopicTool::Collapse || *tool == TTopicTool::Hide)
        SetLongPressTimer(m_clock.NowMs() + static_cast<std::uint64_t>(std::max(0, m_shell.DoubleClickTimeMs())) +
                          kLongPressExtraMs);
      InvalidateTools();
      UpdateHover(e.position);
      return;
    }
  }
  const TViewerHit hit = m_hitIndex.HitTest(*m_document, mapPoint, m_readOnly);
  switch (hit.kind) {
    case THitKind::Element: {
      TMindMapElement* element = hit.element;
      if (e.button == TMouseButton::Right) {
        m_document->Select(element);
      } else if (left && e.doubleClick) {
        m_document->Select(element);
        if (element->ElementKind() == TElementKind::Picture) OpenPicture(static_cast<TMindMapImage&>(*element));
      } else if (left && (e.shift & (ssCtrl | ssAlt)) == 0 && hit.zone == hzLink) {
        FollowLink(static_cast<TMindMapNode&>(*element));
      } else if (left) {
        if (!m_readOnly && (e.shift & ssCtrl) != 0)
          m_document->ToggleSelect(element, false);
        else
          m_document->Select(element);
        m_scroller.Start(e.position, true);
      }
      break;
    }
    case THitKind::CollapseIndicator:
      if (left) {
        TMindMapNode* topic = hit.topic;
        m_document->RunInUpdate([&] {
          m_document->Select(topic);
          if (topic->Collapsed())
            m_document->Expand();
          else
            m_document->Collapse();
        });
      }
      break;
    case THitKind::HiddenBranch:
      if (left) {
        TMindMapNode* topic = hit.topic;
        m_document->RunInUpdate([&] {
          m_document->Select(&topic->ParentRelation());
          m_document->Show();
          m_document->Select(topic);
        });
      }
      break;
    case THitKind::None:
      if (left) {
        if (!m_readOnly && (e.shift & ssCtrl) != 0 && !e.doubleClick) {
          m_banding = true;
          m_bandStart = m_bandEnd = mapPoint;
        } else {
          m_deselectPending = true;
          m_scroller.Start(e.position, false);
        }
      }
      break;
  }
  UpdateHover(e.position);
}

void TMindMapViewer::MouseMove(const TMouseEvent& e) {
  if (m_banding) {
    m_bandEnd = ClientToMap({static_cast<double>(e.position.x), static_cast<double>(e.position.y)});
    InvalidateBuffer();
    return;
  }
  if (m_scroller.Move(e.position)) return;
  UpdateHover(e.position);
}

void TMindMapViewer::MouseUp(const TMouseEvent& e) {
  if (e.button == TMouseButton::Right) {
    if (m_rightPressed && m_document->Loaded()) m_shell.ShowContextMenu(e.position.x, e.position.y);
    m_rightPressed = false;
    return;
  }
  if (e.button != TMouseButton::Left) return;
  if (m_banding) {
    FinishRubberBand();
    return;
  }
  if (m_pressedTool) {
    m_scroller.End();
    ReleaseTool(ClientToMap({static_cast<double>(e.position.x), static_cast<double>(e.position.y)}));
    UpdateHover(e.position);
    return;
  }
  const bool consumedOrMoved = m_scroller.End();
  if (!consumedOrMoved && !m_pressWasDouble && m_deselectPending)
    SetDeselectTimer(m_clock.NowMs() + static_cast<std::uint64_t>(std::max(0, m_shell.DoubleClickTimeMs())) +
                     kDeselectExtraMs);
  UpdateHover(e.position);
}

std::optional<TFloatRect> TMindMapViewer::RubberBand() const {
  if (!m_banding) return std::nullopt;
  const double left = std::min(m_bandStart.x, m_bandEnd.x);
  const double top = std::min(m_bandStart.y, m_bandEnd.y);
  return TFloatRect{left, top, std::abs(m_bandEnd.x - m_bandStart.x), std::abs(m_bandEnd.y - m_bandStart.y)};
}

void TMindMapViewer::FinishRubberBand() {
  const TFloatRect band = *RubberBand();
  m_banding = false;
  // Shown topics whose box lies wholly inside the band, in document order.
  std::vector<TMindMapNode*> inside;
  m_document->ForEachTopicPreOrder([&](TMindMapNode& t) {
    if (!t.Visible()) return;
    const TFloatRect b = t.GetBounds();
    if (b.left >= band.left && b.top >= band.top && b.Right() <= band.Right() && b.Bottom() <= band.Bottom())
      inside.push_back(&t);
  });
  m_document->RunInUpdate([&] {
    m_document->Select(inside.empty() ? nullptr : inside.front());
    for (std::size_t i = 1; i < inside.size(); ++i) m_document->ToggleSelect(inside[i], false);
  });
  InvalidateBuffer();
}

void TMindMapViewer::UpdateHover(TIntPoint position) {
  THoverInfo hover;
  const TMindMapNode* hot = nullptr;
  if (m_document->Loaded()) {
    const TFloatPoint p = ClientToMap({static_cast<double>(position.x), static_cast<double>(position.y)});
    const std::optional<TTopicTool> tool = ToolAt(position);
    const TViewerHit hit = tool ? TViewerHit{} : m_hitIndex.HitTest(*m_document, p, m_readOnly, false);
    if (tool) {
      hover = {TViewerCursor::Hand, ViewerHint(ToolTitle(*tool), "")};
    } else if (hit.kind == THitKind::Element) {
      hover = HoverInfo(hit.element, hit.zone);
      if (hit.element->ElementKind() == TElementKind::Topic) hot = static_cast<const TMindMapNode*>(hit.element);
    }
  }
  if (!EditorOptions().ShowEditorHint()) hover.hint.clear();
  if (hot != m_hotTopic) {
    if (m_hotTopic) InvalidateMapArea(m_hotArea);
    m_hotTopic = hot;
    if (hot) {
      m_hotArea = TopicCover(*hot);
      InvalidateMapArea(m_hotArea);
    }
  }
  if (hover != m_hover) {
    m_hover = std::move(hover);
    if (OnHoverChange) OnHoverChange(m_hover);
  }
}

void TMindMapViewer::MouseLeave() {
  if (m_scroller.Active()) return;
  if (m_hotTopic) {
    InvalidateMapArea(m_hotArea);
    m_hotTopic = nullptr;
  }
  if (m_hover != THoverInfo{}) {
    m_hover = {};
    if (OnHoverChange) OnHoverChange(m_hover);
  }
}

bool TMindMapViewer::MouseWheel(const TWheelEvent& e) {
  StopScrollAnimation();
  if (OnMouseWheel && OnMouseWheel(e)) return true;
  const int notches = std::abs(e.notches);
  const bool up = e.notches > 0;
  for (int i = 0; i < notches; ++i) {
    if (e.shift & ssShift) {
      ScrollLines(TScrollAxis::Horizontal, up ? TScrollCode::LineBack : TScrollCode::LineForward, 0);
    } else if (((e.shift & ssCtrl) != 0) == EditorOptions().CtrlScrollWheelZoom() || (e.shift & ssAlt) != 0) {
      const bool zoomIn = up != EditorOptions().RevertScrollWheelZoom();
      ZoomAtPoint({static_cast<double>(e.position.x), static_cast<double>(e.position.y)},
                  zoomIn ? NextZoomStep(m_zoom) : PreviousZoomStep(m_zoom));
    } else {
      ScrollLines(TScrollAxis::Vertical, up ? TScrollCode::LineBack : TScrollCode::LineForward, 0);
    }
  }
  return notches > 0;
}

bool TMindMapViewer::KeyDown(const TKeyEvent& e) {
  StopScrollAnimation();
  if (e.shift != 0) return false;
  switch (e.key) {
    case TViewerKey::Left:
      m_navigator.Navigate(TNavKey::Left);
      return true;
    case TViewerKey::Up:
      m_navigator.Navigate(TNavKey::Up);
      return true;
    case TViewerKey::Right:
      m_navigator.Navigate(TNavKey::Right);
      return true;
    case TViewerKey::Down:
      m_navigator.Navigate(TNavKey::Down);
      return true;
    case TViewerKey::PageUp:
    case TViewerKey::PageDown:
      SetLargeChange(ClientHeight() / 2);
      ScrollLines(TScrollAxis::Vertical, e.key == TViewerKey::PageUp ? TScrollCode::PageBack : TScrollCode::PageForward,
                  0);
      return true;
    case TViewerKey::Home:
    case TViewerKey::End:
      SetLargeChange(ClientWidth() / 2);
      ScrollLines(TScrollAxis::Horizontal, e.key == TViewerKey::Home ? TScrollCode::PageBack : TScrollCode::PageForward,
                  0);
      return true;
    case TViewerKey::Escape: {
      const bool running = m_scroller.Active() || m_banding || m_pressedTool.has_value();
      CancelOperation();
      if (running) return true;
      TMindMap& map = *m_document;
      if (map.Selection().size() > 1) {
        map.Select(map.FocusedElement());
      } else if (TMindMapElement* focused = map.FocusedElement()) {
        TMindMapElement* next = nullptr;
        if (focused->ElementKind() == TElementKind::Topic)
          for (const auto& group : map.Groups()) {
            const auto& members = group->Members();
            if (std::find(members.begin(), members.end(), focused) != members.end()) {
              next = group.get();
              break;
            }
          }
        map.Select(next);
      } else if (OnEscape) {
        OnEscape();
      }
      return true;
    }
    default:
      return false;
  }
}

// --- links and pictures

void TMindMapViewer::FollowLink(TMindMapNode& topic) {
  m_document->Select(&topic);
  const TDiagramLink* link = topic.Link();
  if (!link) return;
  std::string error;
  if (!IsValidLink(*link)) {
    error = Translate("editor_linked_map_not_found", "Linked Mind Map not found");
  } else if (link->Kind() == dlkWeb) {
    error = m_shell.Open({TOpenKind::WebAddress, link->Target(), {}});
  } else if (link->IsContact()) {
    m_shell.ShowNotification(
        Translate("unable_to_open_contact_error_title", "Unable to open Contact"),
        Translate("unable_to_open_contact_error_message_windows", "Windows edition cannot open contacts") + "\r" +
            link->Target(),
        TNotificationKind::Error);
  }
  // Links to other maps and documents are not followed: the viewer opens no documents from links.
  if (error.empty()) return;
  if (!m_shell.ConfirmRemoveLink(Translate("editor_link_error_dialog_title", "Cannot navigate"), error)) return;
  TMindMap& map = *m_document;
  map.RunInUpdate([&] {
    for (TMindMapElement* e : map.SelectedOfKinds(kTopicMask)) {
      auto* t = static_cast<TMindMapNode*>(e);
      if (t->Link()) {
        t->ClearLink();
        t->NotifyChange(nckLayout);
      }
    }
  });
  InvalidateBuffer();
}

void TMindMapViewer::OpenSelectionImage() {
  TMindMapElement* focused = m_document->FocusedElement();
  if (!focused) return;
  if (focused->ElementKind() == TElementKind::Picture)
    OpenPicture(static_cast<TMindMapImage&>(*focused));
  else if (focused->ElementKind() == TElementKind::Topic)
    OpenTopicPicture(static_cast<TMindMapNode&>(*focused));
}

void TMindMapViewer::OpenPicture(const TMindMapImage& picture) {
  if (DocumentImageStore(m_document).Find(picture.Name()))
    OpenPictureReference("map_images://" + picture.Name(), picture.Name());
  else
    OpenPictureReference(picture.Link(), picture.Name());
}

void TMindMapViewer::OpenTopicPicture(const TMindMapNode& topic) {
  if (const TEmbeddedImage* image = topic.EmbeddedImage()) OpenPictureReference(image->Link(), image->Name());
}

}  // namespace mv
