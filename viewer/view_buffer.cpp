// Painting the viewer's buffer: the layout brought up to date, then either the whole visible
// part of the map, or, when only the origin moved, the old picture shifted and the strips it
// uncovers painted. Strips are painted exactly as a full paint paints those pixels (the same
// transform, pixel-aligned clips), so that the two pictures agree.
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/rounding.h"
#include "layout/topic_measurement.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "draw/cairo_objects.h"
#include "draw/pango_objects.h"
#include "painter/background_painting.h"
#include "painter/paint_extent.h"
#include "painter/paint_selection.h"
#include "search/map_search.h"
#include "styles/elements/mind_map_style.h"
#include "text/localization/translation_manager.h"
#include "viewer/mind_map_viewer.h"

namespace mv {

namespace {

// Margin (map units) around what a paint must draw, so that strokes reaching over an element's
// bounds are drawn too.
constexpr double kPaintMargin = 10;

// Moves the picture of an image surface by (dx, dy) pixels; what moves out is lost, what is
// uncovered keeps old pixels (the caller paints it).
void ShiftImage(cairo_surface_t* surface, int dx, int dy) {
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  if (!data || std::abs(dx) >= width || std::abs(dy) >= height) return;
  constexpr int kBytes = 4;
  const int rowBytes = (width - std::abs(dx)) * kBytes;
  const int srcX = dx < 0 ? -dx : 0;
  const int dstX = dx > 0 ? dx : 0;
  auto moveRow = [&](int dstRow, int srcRow) {
    std::memmove(data + dstRow * stride + dstX * kBytes, data + srcRow * stride + srcX * kBytes,
                 static_cast<std::size_t>(rowBytes));
  };
  if (dy > 0) {
    for (int y = height - 1; y >= dy; --y) moveRow(y, y - dy);
  } else {
    for (int y = 0; y < height + dy; ++y) moveRow(y, y - dy);
  }
  cairo_surface_mark_dirty(surface);
}

long long Area(const TIntRect& r) {
  return static_cast<long long>(r.width) * r.height;
}

TIntRect Bounding(const TIntRect& a, const TIntRect& b) {
  const int left = std::min(a.left, b.left);
  const int top = std::min(a.top, b.top);
  return {left, top, std::max(a.left + a.width, b.left + b.width) - left,
          std::max(a.top + a.height, b.top + b.height) - top};
}

// Joins two parts into the rectangle around both while that rectangle is small or hardly larger
// than the two; repainting a few more pixels is cheaper than another paint pass.
void MergeNearbyRects(std::vector<TIntRect>& rects) {
  constexpr long long kSmallArea = 256 * 256;
  bool merged = true;
  while (merged) {
    merged = false;
    for (std::size_t i = 0; i < rects.size() && !merged; ++i)
      for (std::size_t j = i + 1; j < rects.size() && !merged; ++j) {
        const TIntRect both = Bounding(rects[i], rects[j]);
        if (Area(both) <= kSmallArea || Area(both) <= 2 * (Area(rects[i]) + Area(rects[j]))) {
          rects[i] = both;
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
        }
      }
  }
}

}  // namespace

TPaintOptions TMindMapViewer::PaintOptions() const {
  TPaintOptions options = poViewer;
  if (m_scroller.Active()) options |= poScrolling;
  if (m_scale < kFastLinesScale) options |= poFastLines;
  return options;
}

cairo_surface_t* TMindMapViewer::RefreshBuffer() {
  const int width = std::max(1, ClientWidth());
  const int height = std::max(1, ClientHeight());
  if (!m_buffer || cairo_image_surface_get_width(m_buffer.get()) != width ||
      cairo_image_surface_get_height(m_buffer.get()) != height) {
    m_buffer = ICairoSurface::Adopt(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    InvalidateBuffer();
  }
  m_refreshing = true;
  struct TRefreshing {
    bool& flag;
    ~TRefreshing() { flag = false; }
  } refreshing{m_refreshing};

  m_lastRefreshWasPartial = false;
  ICairoContext cr = ICairoContext::Adopt(cairo_create(m_buffer.get()));
  if (!m_document->Loaded()) {
    m_paintedSelection.clear();
    m_paintedToolsArea = {};
    PaintEmpty(cr.get());
    cairo_surface_flush(m_buffer.get());
    BufferRefreshed();
    return m_buffer.get();
  }
  // The layout is current: it followed the last reported change (ElementsChanged). The viewer
  // takes the changed-topic list; the update step has measured them already.
  m_document->TakeChangedTopics();
  const std::uint64_t stamp = m_document->LayoutStamp();
  if (stamp != m_paintedStamp) {
    // The hot topic may have gone with the change; a topic still there keeps its highlight.
    const auto& topics = m_document->Topics();
    if (m_hotTopic && std::none_of(topics.begin(), topics.end(), [&](const auto& t) { return t.get() == m_hotTopic; }))
      m_hotTopic = nullptr;
    if (m_hotTopic) m_hotArea = TopicCover(*m_hotTopic);
  }
  if (m_autoFocuser.Active()) m_autoFocuser.MarkFocus(*m_document);
  const TPaintOptions options = PaintOptions();
  const TIntPoint shift = BufferOrigin() - Origin();
  // A pattern stays fixed to the window while the map moves, and a scrolling paint is drawn the
  // fast way: either makes the old picture unfit for reuse.
  const bool reusable = AllowBufferShift && !BufferStale() && stamp == m_paintedStamp &&
                        !m_document->Style().ShowsBackgroundPattern() &&
                        ((options & poScrolling) != 0) == m_paintedScrolling && std::llabs(shift.x) < width &&
                        std::llabs(shift.y) < height;
  if (reusable) {
    std::vector<TIntRect> parts;
    if (shift.x != 0 || shift.y != 0) {
      ShiftImage(m_buffer.get(), shift.x, shift.y);
      // Uncovered columns over the full height, then uncovered rows between them.
      const int columns = std::abs(shift.x);
      if (columns > 0) parts.push_back({shift.x > 0 ? 0 : width + shift.x, 0, columns, height});
      const int rows = std::abs(shift.y);
      if (rows > 0 && width - columns > 0)
        parts.push_back({shift.x > 0 ? columns : 0, shift.y > 0 ? 0 : height + shift.y, width - columns, rows});
    }
    for (const TIntRect& dirty : DirtyRects()) {
      const long long left = std::max<long long>(0, static_cast<long long>(dirty.left) - Origin().x);
      const long long top = std::max<long long>(0, static_cast<long long>(dirty.top) - Origin().y);
      const long long right = std::min<long long>(width, static_cast<long long>(dirty.left) + dirty.width - Origin().x);
      const long long bottom =
          std::min<long long>(height, static_cast<long long>(dirty.top) + dirty.height - Origin().y);
      if (right > left && bottom > top)
        parts.push_back({static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                         static_cast<int>(bottom - top)});
    }
    // Every paint pass has a cost of its own besides its pixels: neighbouring parts are painted as one.
    MergeNearbyRects(parts);
    for (const TIntRect& part : parts) PaintRegion(cr.get(), part.left, part.top, part.width, part.height, options);
    m_lastRefreshWasPartial = true;
  } else {
    PaintRegion(cr.get(), 0, 0, width, height, options);
  }
  m_paintedScrolling = (options & poScrolling) != 0;
  m_paintedStamp = stamp;
  m_paintedToolsArea = ToolsArea(Tools());
  m_paintedSelection.clear();
  for (const TMindMapElement* e : m_document->Selection()) {
    const bool topic = e->ElementKind() == TElementKind::Topic;
    m_paintedSelection.push_back(
        {e, topic, topic ? TopicCover(static_cast<const TMindMapNode&>(*e)) : TFloatRect{}});
  }
  cairo_surface_flush(m_buffer.get());
  BufferRefreshed();
  return m_buffer.get();
}

void TMindMapViewer::PaintRegion(cairo_t* cr, int left, int top, int width, int height, TPaintOptions options) {
  cairo_save(cr);
  cairo_rectangle(cr, left, top, width, height);
  cairo_clip(cr);
  PaintMapBackground(cr, *m_document, {0, 0, static_cast<double>(ClientWidth()), static_cast<double>(ClientHeight())});
  cairo_matrix_t matrix;
  cairo_matrix_init_translate(&matrix, -Origin().x, -Origin().y);
  cairo_matrix_scale(&matrix, m_scale, m_scale);
  const TFloatRect paintRect{(Origin().x + left) / m_scale - kPaintMargin, (Origin().y + top) / m_scale - kPaintMargin,
                             width / m_scale + 2 * kPaintMargin, height / m_scale + 2 * kPaintMargin};
  TPaintDecorations decorations;
  decorations.Index = &m_index;
  decorations.HotTopic = m_hotTopic;
  if (m_autoFocuser.Active())
    decorations.IsDimmed = [this](const TMindMapElement& e) { return !m_autoFocuser.InFocus(e); };
  // The matches of a running search are marked: the search the document's owner gave with it.
  if (const TMapSearch* search = m_search; search && !search->Matches().empty())
    decorations.IsSearchMatch = [search](const TMindMapNode& topic) { return search->IsMatch(topic); };
  decorations.PaintOverlay = [this](cairo_t* overlay) {
    PaintSelectionMarks(overlay);
    PaintTools(overlay);
  };
  const auto selection = TMindMapPaintSelection::WholeMap(*m_document);
  {
    TMindMapPainter painter(cr, matrix, paintRect, options, selection, *m_document, &decorations);
    painter.Paint();
  }
  cairo_restore(cr);
}

// Topics show their selection as a frame around the box, the rubber band as a thin rectangle;
// the painter draws the selection of lines, pictures and group borders itself.
void TMindMapViewer::PaintSelectionMarks(cairo_t* cr) const {
  const double pixel = 1 / m_scale;
  const auto& selection = m_document->Selection();
  cairo_save(cr);
  cairo_set_line_width(cr, 2 * pixel);
  SetSourceColor(cr, 0xD77800);  // blue (r + 256 g + 65536 b)
  for (const TMindMapElement* e : selection) {
    if (e->ElementKind() != TElementKind::Topic || !e->IsVisible()) continue;
    const TFloatRect b = e->GetBounds();
    const double grow = 3 * pixel;
    cairo_rectangle(cr, b.left - grow, b.top - grow, b.width + 2 * grow, b.height + 2 * grow);
    cairo_stroke(cr);
  }
  if (const auto band = RubberBand()) {
    cairo_set_line_width(cr, pixel);
    cairo_rectangle(cr, band->left, band->top, band->width, band->height);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void TMindMapViewer::PaintEmpty(cairo_t* cr) {
  SetSourceColor(cr, 0x808080);  // clGray
  cairo_paint(cr);
  const std::string text = Translate("editor_no_mindmap_selected", "No Mind Map selected");
  const int top = static_cast<int>(RoundHalfEven(8 * m_dpiFactor));
  IPangoLayout layout = IPangoLayout::Adopt(pango_cairo_create_layout(cr));
  // 9 points at the screen's resolution: the buffer has dpiFactor pixels per 1/96 inch.
  pango_cairo_context_set_resolution(pango_layout_get_context(layout.get()), 96 * m_dpiFactor);
  pango_layout_context_changed(layout.get());
  const IPangoFontDescription font(pango_font_description_from_string("Segoe UI 9"));
  pango_layout_set_font_description(layout.get(), font.get());
  pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
  pango_layout_set_width(layout.get(), std::max(1, ClientWidth()) * PANGO_SCALE);
  pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD);
  pango_layout_set_alignment(layout.get(), PANGO_ALIGN_CENTER);
  int textWidth = 0, textHeight = 0;
  pango_layout_get_pixel_size(layout.get(), &textWidth, &textHeight);
  const int areaHeight = ClientHeight() - top;
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_move_to(cr, 0, top + (areaHeight - textHeight) / 2.0);
  pango_cairo_show_layout(cr, layout.get());
}

void TMindMapViewer::PresentBuffer(cairo_t* target) {
  if (!BufferValid() || !m_buffer) RefreshBuffer();
  cairo_save(target);
  cairo_set_source_surface(target, m_buffer.get(), 0, 0);
  cairo_paint(target);
  SetSourceColor(target, FrameColor);
  cairo_set_line_width(target, 1);
  cairo_rectangle(target, 0.5, 0.5, ClientWidth() - 1, ClientHeight() - 1);
  cairo_stroke(target);
  cairo_restore(target);
}

}  // namespace mv
