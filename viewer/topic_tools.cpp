// The topic tools of the read-only viewer: which of the four handles (collapse, hide, note,
// image) show for the selection, where they sit, what a press, a click and a long press on them
// do, and how they are drawn.
//
// Placement: discs of constant screen size (18 pixels times the dpi factor across, 4 pixels
// apart) in one row just below the primary selected element's bounds, the first one ending at the
// element's right end and the others following to the left, in the order collapse, hide, note,
// image. The geometry is computed from the current selection, layout and scale whenever it is
// asked for, so the tools always follow the selection.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "model/mind_map_relation.h"
#include "text/localization/translation_manager.h"
#include "viewer/editor_options.h"
#include "viewer/mind_map_viewer.h"

namespace mv {

namespace {

bool PictureCanBeOpened(const TMindMapImage& picture) {
  return !picture.Name().empty() || !picture.Link().empty();
}

bool TopicPictureCanBeOpened(const TMindMapNode& topic) {
  const TEmbeddedImage* image = topic.EmbeddedImage();
  return image && (!image->Name().empty() || !image->Link().empty());
}

void SetRgb(cairo_t* cr, double r, double g, double b) {
  cairo_set_source_rgb(cr, r, g, b);
}

}  // namespace

std::string TMindMapViewer::ToolTitle(TTopicTool tool) {
  switch (tool) {
    case TTopicTool::Collapse:
      return Translate("collapse_menu_title", "Collapse / Expand");
    case TTopicTool::Hide:
      return Translate("hide_show_menu_title", "Hide / Show");
    case TTopicTool::Note:
      return Translate("action_show_note", "Show Note");
    case TTopicTool::Image:
      return Translate("image_preview_title", "Image Preview");
  }
  return {};
}

std::vector<TToolHandle> TMindMapViewer::Tools() const {
  std::vector<TToolHandle> tools;
  const TMindMap& map = *m_document;
  if (!map.Loaded() || map.Selection().empty() || m_zoom < kToolsMinZoom) return tools;
  const TMindMapElement* primary = map.FocusedElement();
  const bool oneElement = map.Selection().size() == 1;
  const TMindMapNode* topic =
      primary->ElementKind() == TElementKind::Topic ? static_cast<const TMindMapNode*>(primary) : nullptr;
  std::vector<TTopicTool> kinds;
  if (topic && oneElement && topic->HasChildren()) kinds.push_back(TTopicTool::Collapse);
  if (EditorOptions().TopicsHaveHideTool() ? topic && topic->Visible()
                                           : primary->ElementKind() == TElementKind::ParentRelation)
    kinds.push_back(TTopicTool::Hide);
  if (topic && oneElement && topic->HasNote()) kinds.push_back(TTopicTool::Note);
  if ((primary->ElementKind() == TElementKind::Picture &&
       PictureCanBeOpened(static_cast<const TMindMapImage&>(*primary))) ||
      (topic && TopicPictureCanBeOpened(*topic)))
    kinds.push_back(TTopicTool::Image);
  if (kinds.empty()) return tools;

  const TFloatRect bounds = ElementBounds(*primary);
  const double pixel = 1 / m_scale;
  const double diameter = kToolDiameterPx * m_dpiFactor * pixel;
  const double gap = kToolGapPx * m_dpiFactor * pixel;
  const double top = bounds.Bottom() + kToolRowOffsetPx * m_dpiFactor * pixel;
  double right = bounds.Right();
  for (TTopicTool kind : kinds) {
    tools.push_back({kind, {right - diameter, top, diameter, diameter}});
    right -= diameter + gap;
  }
  return tools;
}

std::optional<TTopicTool> TMindMapViewer::ToolAt(TIntPoint clientPoint) const {
  const TFloatPoint p = ClientToMap({static_cast<double>(clientPoint.x), static_cast<double>(clientPoint.y)});
  for (const TToolHandle& h : Tools()) {
    const double r = h.rect.width / 2;
    const double dx = p.x - (h.rect.left + r);
    const double dy = p.y - (h.rect.top + r);
    if (dx * dx + dy * dy <= r * r) return h.tool;
  }
  return std::nullopt;
}

TFloatRect TMindMapViewer::ToolsArea(const std::vector<TToolHandle>& tools) {
  if (tools.empty()) return {};
  TFloatRect r = tools.front().rect;
  for (const TToolHandle& h : tools) r = UnionRect(r, h.rect);
  return r;
}

void TMindMapViewer::InvalidateTools() {
  if (m_paintedToolsArea.width > 0) InvalidateMapArea(m_paintedToolsArea);
  const TFloatRect now = ToolsArea(Tools());
  if (now.width > 0) InvalidateMapArea(now);
}

void TMindMapViewer::ForgetPressedTool() {
  SetPoolTimer(m_longPressTimer, false, kLongPressExtraMs);
  if (!m_pressedTool) return;
  m_pressedTool.reset();
  InvalidateTools();
}

void TMindMapViewer::ReleaseTool(TFloatPoint mapPoint) {
  const TTopicTool tool = *m_pressedTool;
  const double moved = std::hypot(mapPoint.x - m_toolPressPoint.x, mapPoint.y - m_toolPressPoint.y);
  ForgetPressedTool();
  // The tool may have gone with a change of the selection since the press.
  const std::vector<TToolHandle> tools = Tools();
  const bool shown = std::any_of(tools.begin(), tools.end(), [tool](const TToolHandle& h) { return h.tool == tool; });
  if (moved < kToolClickDistance && shown) ClickTool(tool);
}

void TMindMapViewer::ClickTool(TTopicTool tool) {
  TMindMap& map = *m_document;
  TMindMapElement* primary = map.FocusedElement();
  if (!primary) return;
  switch (tool) {
    case TTopicTool::Collapse: {
      auto* topic = static_cast<TMindMapNode*>(primary);
      if (topic->Collapsed())
        map.Expand();
      else
        map.Collapse();
      break;
    }
    case TTopicTool::Hide:
      if (primary->ElementKind() == TElementKind::Topic) {
        auto* topic = static_cast<TMindMapNode*>(primary);
        if (!topic->Parent())
          OpenToolPopup(tool);
        else
          map.HideTopic(topic);
      } else if (primary->ElementKind() == TElementKind::ParentRelation) {
        auto* relation = static_cast<TParentRelation*>(primary);
        TMindMapNode* child = relation->Child();
        if (child->Hidden()) {
          map.ShowTopic(child);
        } else {
          map.RunInUpdate([&] {
            map.HideTopic(child);
            map.Select(relation);
          });
        }
      }
      break;
    case TTopicTool::Note:
      m_shell.ShowNote();
      break;
    case TTopicTool::Image:
      OpenSelectionImage();
      break;
  }
}

void TMindMapViewer::OpenToolPopup(TTopicTool tool) {
  const char* name = tool == TTopicTool::Collapse ? "CollapseExpandPopup" : "HideShowPopup";
  for (const TToolHandle& h : Tools())
    if (h.tool == tool) {
      const TFloatPoint c = MapToClient({h.rect.left + h.rect.width / 2, h.rect.top + h.rect.height / 2});
      m_shell.ShowPopup(name, static_cast<int>(std::lround(c.x)), static_cast<int>(std::lround(c.y)));
      return;
    }
}

void TMindMapViewer::LongPressFired() {
  SetPoolTimer(m_longPressTimer, false, kLongPressExtraMs);
  if (!m_pressedTool) return;
  const TTopicTool tool = *m_pressedTool;
  // The press is forgotten: the later release does nothing.
  ForgetPressedTool();
  OpenToolPopup(tool);
}

// White discs with a grey ring and a dark glyph, drawn in map units at a constant screen size; a
// pressed tool is darker.
void TMindMapViewer::PaintTools(cairo_t* cr) const {
  const std::vector<TToolHandle> tools = Tools();
  if (tools.empty()) return;
  const double pixel = 1 / m_scale;
  const TMindMap& map = *m_document;
  const auto* topic = map.FocusedTopic();
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const TToolHandle& h : tools) {
    const double r = h.rect.width / 2;
    const double cx = h.rect.left + r;
    const double cy = h.rect.top + r;
    const bool pressed = m_pressedTool == h.tool;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r - 0.5 * pixel, 0, 2 * std::numbers::pi);
    if (pressed)
      SetRgb(cr, 0.72, 0.72, 0.72);
    else
      SetRgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, pixel);
    SetRgb(cr, 0.55, 0.55, 0.55);
    cairo_stroke(cr);

    const double u = r / 9;  // glyph unit: a ninth of the radius
    cairo_set_line_width(cr, 1.5 * pixel * m_dpiFactor);
    SetRgb(cr, 0.2, 0.2, 0.2);
    cairo_new_path(cr);
    switch (h.tool) {
      case TTopicTool::Collapse:
        cairo_move_to(cr, cx - 4.5 * u, cy);
        cairo_line_to(cr, cx + 4.5 * u, cy);
        if (topic && topic->Collapsed()) {
          cairo_move_to(cr, cx, cy - 4.5 * u);
          cairo_line_to(cr, cx, cy + 4.5 * u);
        }
        cairo_stroke(cr);
        break;
      case TTopicTool::Hide:
        // An eye: two arcs meeting at the corners, the pupil, and a slash across.
        cairo_move_to(cr, cx - 5.5 * u, cy);
        cairo_curve_to(cr, cx - 2.5 * u, cy - 4.5 * u, cx + 2.5 * u, cy - 4.5 * u, cx + 5.5 * u, cy);
        cairo_curve_to(cr, cx + 2.5 * u, cy + 4.5 * u, cx - 2.5 * u, cy + 4.5 * u, cx - 5.5 * u, cy);
        cairo_close_path(cr);
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy, 1.5 * u, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
        cairo_move_to(cr, cx - 4.5 * u, cy + 4.5 * u);
        cairo_line_to(cr, cx + 4.5 * u, cy - 4.5 * u);
        cairo_stroke(cr);
        break;
      case TTopicTool::Note:
        // A page with three lines of text.
        cairo_rectangle(cr, cx - 3.5 * u, cy - 5 * u, 7 * u, 10 * u);
        cairo_stroke(cr);
        for (int i = -1; i <= 1; ++i) {
          cairo_move_to(cr, cx - 2 * u, cy + 2.5 * i * u);
          cairo_line_to(cr, cx + 2 * u, cy + 2.5 * i * u);
        }
        cairo_stroke(cr);
        break;
      case TTopicTool::Image:
        // A framed picture: the frame, a mountain and a sun.
        cairo_rectangle(cr, cx - 5 * u, cy - 4 * u, 10 * u, 8 * u);
        cairo_stroke(cr);
        cairo_move_to(cr, cx - 4 * u, cy + 3 * u);
        cairo_line_to(cr, cx - 1 * u, cy - 0.5 * u);
        cairo_line_to(cr, cx + 1 * u, cy + 1.5 * u);
        cairo_line_to(cr, cx + 2.5 * u, cy);
        cairo_line_to(cr, cx + 4 * u, cy + 3 * u);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_arc(cr, cx + 2.5 * u, cy - 2 * u, 1 * u, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
        break;
    }
  }
  cairo_restore(cr);
}

}  // namespace mv
