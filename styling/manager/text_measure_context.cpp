/*
 * Measures text extents with one Pango layout bound to a tiny 8x8 Cairo image surface, and caches
 * the results. Font descriptions are copied once and turned into small ids by FontId. Measure then
 * looks up a key of font id and text in the current generation, then in the previous one, and only
 * lays the text out when both miss. When the current generation reaches its entry or byte limit it
 * becomes the previous one and the older generation is dropped. A process-wide instance comes from
 * Instance.
 */
#include "styling/manager/text_measure_context.h"

#include <algorithm>
#include <climits>
#include <functional>

namespace mv {

TTextMeasureContext::TTextMeasureContext(std::size_t generationEntries, std::size_t generationBytes)
    : m_surface(ICairoSurface::Adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8))),
      m_context(ICairoContext::Adopt(cairo_create(m_surface.get()))),
      m_layout(CreateLayout(m_context.get())),
      m_generationEntries(std::max<std::size_t>(generationEntries, 1)),
      m_generationBytes(generationBytes) {
  // No ellipsis and width -1 turn off truncation and wrapping, so the extent covers the full text.
  pango_layout_set_ellipsize(m_layout.get(), PANGO_ELLIPSIZE_NONE);
  pango_layout_set_width(m_layout.get(), -1);
  PangoFontMap* fontMap = pango_context_get_font_map(pango_layout_get_context(m_layout.get()));
  // Font maps that are not Cairo maps count as 96 dpi. At 72 dpi the factor becomes 96 / 72 ≈
  // 1.33, and a resolution of zero or below leaves the factor as initialized.
  const double resolution =
      PANGO_IS_CAIRO_FONT_MAP(fontMap) ? pango_cairo_font_map_get_resolution(PANGO_CAIRO_FONT_MAP(fontMap)) : 96.0;
  if (resolution > 0) m_sizeFactor = 96.0 / resolution;
}

TTextMeasureContext::~TTextMeasureContext() = default;

TTextMeasureContext& TTextMeasureContext::Instance() {
  // A function-local static is built on the first call, with the constructor's default arguments.
  static TTextMeasureContext instance;
  return instance;
}

std::size_t TTextMeasureContext::THash::operator()(const TKeyView& key) const noexcept {
  // The font id is mixed into the text hash so that the same text in different fonts spreads over
  // different buckets.
  return std::hash<std::string_view>{}(key.text) ^ (std::size_t{key.font} * 0x9E3779B97F4A7C15ull);
}

std::uint32_t TTextMeasureContext::FontId(const PangoFontDescription* description) {
  if (auto it = m_fontIds.find(description); it != m_fontIds.end()) return it->second;
  // The set of fonts is small (the roles and the sizes and styles that documents can ask for),
  // so ids are never given back.
  const auto id = static_cast<std::uint32_t>(m_fonts.size());
  // The copy is what gets registered, so the caller's description need not outlive this call.
  m_fonts.emplace_back(pango_font_description_copy(description));
  m_fontIds.emplace(m_fonts.back().get(), id);
  return id;
}

TTextExtent TTextMeasureContext::Measure(std::uint32_t fontId, std::string_view text) {
  const TKeyView key{fontId, text};
  if (auto it = m_current.find(key); it != m_current.end()) return it->second;
  if (auto it = m_previous.find(key); it != m_previous.end()) {
    // Copied before the node is moved out, since RotateWhenFull may move the current generation
    // into the previous one.
    const TTextExtent extent = it->second;
    // Extracting and reinserting the node moves the entry without copying its key string.
    auto node = m_previous.extract(it);
    m_currentBytes += node.key().text.size();
    m_current.insert(std::move(node));
    RotateWhenFull();
    return extent;
  }
  const TTextExtent extent = Layout(fontId, text);
  // The key owns a copy of the text, because the view may not outlive this call.
  m_current.emplace(TKey{fontId, std::string(text)}, extent);
  m_currentBytes += text.size();
  RotateWhenFull();
  return extent;
}

TTextExtent TTextMeasureContext::Layout(std::uint32_t fontId, std::string_view text) {
  PangoLayout* layout = m_layout.get();
  // The font is only switched when it differs from the last one used. An out-of-range id keeps
  // whatever font the layout has.
  if (fontId != m_layoutFont && fontId < m_fonts.size()) {
    pango_layout_set_font_description(layout, m_fonts[fontId].get());
    m_layoutFont = fontId;
  }
  // pango refuses (and warns about) text that is not UTF-8; measure it with replacement
  // characters instead.
  const gssize length = static_cast<gssize>(std::min<std::size_t>(text.size(), INT_MAX));
  if (g_utf8_validate_len(text.data(), static_cast<gsize>(length), nullptr)) {
    pango_layout_set_text(layout, text.data(), static_cast<int>(length));
  } else {
    TGCharPtr valid(g_utf8_make_valid(text.data(), length));
    // The repaired string is nul-terminated, so -1 lets Pango find its length.
    pango_layout_set_text(layout, valid.get(), -1);
  }
  PangoRectangle ink;
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  ++m_layoutCount;
  // Each dimension takes the larger of ink and logical extent, so ink overhanging the logical box
  // is still covered.
  return {static_cast<double>(std::max(ink.width, logical.width)),
          static_cast<double>(std::max(ink.height, logical.height))};
}

void TTextMeasureContext::RotateWhenFull() {
  // Only text bytes are counted, not the per-entry overhead. With an entry limit of 1000, the
  // 1000th entry turns the current generation into the previous one.
  if (m_current.size() < m_generationEntries && m_currentBytes < m_generationBytes) return;
  m_previous = std::move(m_current);
  m_current = TCache();
  m_currentBytes = 0;
}

void TTextMeasureContext::ClearCache() {
  // The font ids survive, so ids handed out earlier stay valid.
  m_current.clear();
  m_previous.clear();
  m_currentBytes = 0;
}

bool TTextMeasureContext::IsFamilyInstalled(std::string_view family) const {
  PangoFontMap* fontMap = pango_context_get_font_map(pango_layout_get_context(m_layout.get()));
  PangoFontFamily** families = nullptr;
  int count = 0;
  pango_font_map_list_families(fontMap, &families, &count);
  // Copied so the name is nul-terminated for the C comparison.
  const std::string name(family);
  bool found = false;
  for (int i = 0; i < count && !found; ++i) {
    // Names are compared ignoring ASCII case, and the loop stops at the first match.
    found = g_ascii_strcasecmp(pango_font_family_get_name(families[i]), name.c_str()) == 0;
  }
  g_free(families);
  return found;
}

}  // namespace mv
