// The viewer's input: mouse presses, moves and releases, the rubber band, the hover state, the
// wheel and the keys, cancelling what the mouse started, and the timers on the injected clock (the
// deselect timer, a tool's long press, the scroll animation's ticks).
#include <algorithm>
#include <cmath>

#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "painter/paint_extent.h"
#include "viewer/editor_options.h"
#include "viewer/mind_map_viewer.h"
#include "viewer/zoom_steps.h"

namespace mv {

// m_cancelling makes a nested call return at once while a cancel is running. The band flag is
// cleared before the redraw so the band is not drawn again.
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
  SetPoolTimer(m_deselectTimer, false, kDeselectExtraMs);
  ForgetPressedTool();
  m_cancelling = false;
}

// Answers the earliest due time between the scroll animation and the timer pool. Empty means
// nothing is due.
std::optional<std::uint64_t> TMindMapViewer::NextTimerDue() const {
  std::optional<std::uint64_t> due = m_scrollAnimator.Timer().NextDue();
  // The pool's tick is asked for only while one of its timers runs.
  if (PoolTimersRunning())
    if (const std::optional<std::uint64_t> pool = m_timerPool.NextDue(); pool && (!due || *pool < *due)) due = pool;
  return due;
}

// A started timer waits the double-click time (negative counts as 0) plus extraMs, for example 500
// + kDeselectExtraMs. Stopping a timer that already stands still returns without reporting
// anything.
void TMindMapViewer::SetPoolTimer(TOneShotTimer& timer, bool run, int extraMs) {
  if (run) {
    timer.SetInterval(std::max(0, m_shell.DoubleClickTimeMs()) + extraMs);
    timer.SetEnabled(true);
  } else {
    if (!timer.Enabled()) return;
    timer.SetEnabled(false);
  }
  TimersChanged();
}

// The host is told only when the due time changes, so it can reschedule its wake-up once per
// change.
void TMindMapViewer::TimersChanged() {
  const std::optional<std::uint64_t> due = NextTimerDue();
  if (due == m_reportedDue) return;
  m_reportedDue = due;
  if (OnTimerChange) OnTimerChange(due);
}

// Pool timers tick only once their due time has been reached. The due time is reported again after
// every tick.
void TMindMapViewer::Tick() {
  const std::uint64_t now = m_clock.NowMs();
  if (const std::optional<std::uint64_t> pool = m_timerPool.NextDue(); PoolTimersRunning() && pool && now >= *pool)
    m_timerPool.PoolTick();
  if (m_scrollAnimator.Running()) m_scrollAnimator.Timer().Tick();
  TimersChanged();
}

// A multiple selection shrinks to the focused element; otherwise the selection is cleared.
void TMindMapViewer::DeselectTimerFired() {
  SetPoolTimer(m_deselectTimer, false, kDeselectExtraMs);
  m_deselectPending = false;
  if (m_document->Selection().size() > 1)
    m_document->Select(m_document->FocusedElement());
  else
    m_document->Select(nullptr);
}

void TMindMapViewer::MouseDown(const TMouseEvent& e) {
  // Cancelling first also stops a deselect timer that is waiting. So when a double click lands on
  // empty space, its second press cancels the deselect that the first press started.
  CancelOperation();
  m_deselectPending = false;
  m_shell.HideNotification();
  m_pressWasDouble = e.doubleClick;
  m_rightPressed = e.button == TMouseButton::Right;
  // The right press has already been recorded here, and MouseUp checks Loaded again before it
  // shows the menu.
  if (!m_document->Loaded()) return;
  const bool left = e.button == TMouseButton::Left;
  // Only Alt held alone with the left button starts drag scrolling here; Alt together with another
  // modifier does not.
  if (left && e.shift == ssAlt) {
    m_scroller.Start(e.position, true);
    UpdateHover(e.position);
    return;
  }
  const TFloatPoint mapPoint = ClientToMap({static_cast<double>(e.position.x), static_cast<double>(e.position.y)});
  if (left) {
    // A tool under the mouse takes the press before any map element can. Only Collapse and Hide
    // start the long-press timer.
    if (const std::optional<TTopicTool> tool = ToolAt(e.position)) {
      m_pressedTool = tool;
      m_toolPressPoint = mapPoint;
      // Only the tools with a popup know a long press.
      if (*tool == TTopicTool::Collapse || *tool == TTopicTool::Hide)
        SetPoolTimer(m_longPressTimer, true, kLongPressExtraMs);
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
        // After selecting, dragging from the element scrolls the view.
        m_scroller.Start(e.position, true);
      }
      break;
    }
    case THitKind::CollapseIndicator:
      if (left) {
        TMindMapNode* topic = hit.topic;
        // The selection and the expand or collapse run in one update.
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
        // The line to the parent must be selected for Show. After that the revealed topic becomes
        // the selection.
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
          // A plain click on empty space only marks the deselect as pending. MouseUp starts the
          // timer if the mouse was not dragged.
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
  // While the scroller consumes moves, the hover is not updated.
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
  // A pressed tool ends any scrolling and is released at the map point where the mouse comes up.
  if (m_pressedTool) {
    m_scroller.End();
    ReleaseTool(ClientToMap({static_cast<double>(e.position.x), static_cast<double>(e.position.y)}));
    UpdateHover(e.position);
    return;
  }
  const bool consumedOrMoved = m_scroller.End();
  // The deselect timer starts only if the scroller neither consumed the press nor moved, the press
  // was not a double click, and a deselect is pending.
  if (!consumedOrMoved && !m_pressWasDouble && m_deselectPending) SetPoolTimer(m_deselectTimer, true, kDeselectExtraMs);
  UpdateHover(e.position);
}

// Builds a normalized band from the two corners. Start (10,20) and end (4,30) give left 4, top 20,
// width 6 and height 10.
std::optional<TFloatRect> TMindMapViewer::RubberBand() const {
  if (!m_banding) return std::nullopt;
  const double left = std::min(m_bandStart.x, m_bandEnd.x);
  const double top = std::min(m_bandStart.y, m_bandEnd.y);
  return TFloatRect{left, top, std::abs(m_bandEnd.x - m_bandStart.x), std::abs(m_bandEnd.y - m_bandStart.y)};
}

void TMindMapViewer::FinishRubberBand() {
  // Reads the band before clearing m_banding, because RubberBand answers nothing once it is false.
  // Callers call this only while banding.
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
  // The first topic replaces the selection and the others are added to it. No topic inside the
  // band clears the selection.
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
    // A tool under the mouse gives the hand cursor and the tool's title. Otherwise the map is
    // hit-tested without indicators, and only a topic hit becomes the hot topic.
    const TViewerHit hit = tool ? TViewerHit{} : m_hitIndex.HitTest(*m_document, p, m_readOnly, false);
    if (tool) {
      hover = {TViewerCursor::Hand, ViewerHint(ToolTitle(*tool), "")};
    } else if (hit.kind == THitKind::Element) {
      hover = HoverInfo(hit.element, hit.zone);
      if (hit.element->ElementKind() == TElementKind::Topic) hot = static_cast<const TMindMapNode*>(hit.element);
    }
  }
  if (!EditorOptions().ShowEditorHint()) hover.hint.clear();
  // The old hot area is repainted from the rectangle saved when that topic became hot.
  if (hot != m_hotTopic) {
    if (m_hotTopic) InvalidateMapArea(m_hotArea);
    m_hotTopic = hot;
    if (hot) {
      m_hotArea = TopicCover(*hot);
      InvalidateMapArea(m_hotArea);
    }
  }
  // The owner is told only when the cursor or the hint changes.
  if (hover != m_hover) {
    m_hover = std::move(hover);
    if (OnHoverChange) OnHoverChange(m_hover);
  }
}

void TMindMapViewer::MouseLeave() {
  // While a drag scroll runs, leaving the window keeps the hover state.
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
  const int notches = std::abs(e.notches);
  const bool up = e.notches > 0;
  // Each notch acts on its own, and Shift comes before zoom. Zoom happens when the Ctrl state
  // equals the CtrlScrollWheelZoom option, or when Alt is held. With the option off, a plain wheel
  // zooms and Ctrl with the wheel scrolls.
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
  // Any modifier leaves the key unhandled.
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
      // A page step is half the client height vertically, and Home or End move half the client
      // width horizontally.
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
      // Read before CancelOperation, which clears these states. If an operation was running,
      // Escape only cancels it.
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

}  // namespace mv
