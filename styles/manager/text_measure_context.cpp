/*
 * Measures unwrapped text extents with one pango layout per thread and caches the answers. Font
 * descriptions get ids from one mutex-guarded TFontTable shared by all threads, while each context
 * keeps its own id-to-description map, so that it locks only for fonts it has not met. Measure
 * looks in the current cache generation, then in the previous one (copying hits forward), and only
 * then lays out; Remember swaps the generations when the current one fills. Layout bounds pango's
 * work on long texts by laying out a prefix and scaling its extent.
 */
#include "styles/manager/text_measure_context.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <utility>

namespace mv {
namespace {

// Find still compares the font and the bytes, so two keys with equal hashes cost only an extra
// probe.
std::uint64_t KeyHash(std::uint32_t font, std::string_view text) {
  const std::uint64_t hash = std::hash<std::string_view>{}(text) ^ (std::uint64_t{font} * 0x9E3779B97F4A7C15ull);
  return hash | 1;  // never 0, which marks a free slot
}

// Line breaks as pango counts paragraphs: CR, LF and CR LF each end one.
std::size_t CountLineBreaks(std::string_view text, std::size_t stopAfter, std::size_t& end) {
  std::size_t count = 0;
  std::size_t i = 0;
  while (count < stopAfter) {
    i = text.find_first_of("\r\n", i);
    if (i == std::string_view::npos) break;
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    ++i;
    ++count;
  }
  end = i == std::string_view::npos ? text.size() : i;
  return count;
}

// Clamping to INT32_MAX keeps a scaled-up extent within the int32 it is stored in.
std::int32_t ScaledExtent(std::int32_t extent, double factor) {
  return static_cast<std::int32_t>(std::min<double>(extent * factor, INT32_MAX));
}

}  // namespace

// The font ids of the process. The set of fonts is small (the roles and the sizes and styles that
// documents can ask for), so ids are never given back and the descriptions stay until the end.
class TTextMeasureContext::TFontTable {
 public:
  // One table for every thread; m_mutex guards both containers.
  static TFontTable& Instance() {
    static TFontTable table;
    return table;
  }

  // The id of the description (equal descriptions share it) and the table's own copy of it.
  std::pair<std::uint32_t, const PangoFontDescription*> Find(const PangoFontDescription* description) {
    // Descriptions are hashed and compared by value (TFontHash, TFontEqual), so a caller's own
    // object finds the stored copy.
    std::lock_guard lock(m_mutex);
    if (auto it = m_ids.find(description); it != m_ids.end()) return {it->second, it->first};
    // Ids are indices into m_fonts, counted up from 0, which is what Font indexes by.
    const auto id = static_cast<std::uint32_t>(m_fonts.size());
    m_fonts.emplace_back(pango_font_description_copy(description));
    const PangoFontDescription* own = m_fonts.back().get();
    // The key is the table's copy held in m_fonts, not the caller's pointer, so the key does not
    // depend on the caller's object.
    m_ids.emplace(own, id);
    return {id, own};
  }

  // The description of an id; null for an id never given out.
  const PangoFontDescription* Font(std::uint32_t id) {
    std::lock_guard lock(m_mutex);
    return id < m_fonts.size() ? m_fonts[id].get() : nullptr;
  }

 private:
  std::mutex m_mutex;
  std::vector<IPangoFontDescription> m_fonts;
  std::unordered_map<const PangoFontDescription*, std::uint32_t, TFontHash, TFontEqual> m_ids;
};

// At least one entry. Slots are a power of two at least twice the entries (32768 entries give
// 65536 slots, 3 give 8), so the table is at most half full and every probe meets a free slot. The
// byte limit stops at UINT32_MAX because offsets and lengths are 32-bit.
TTextMeasureContext::TGeneration::TGeneration(std::size_t entries, std::size_t bytes)
    : m_slotCount(std::bit_ceil(2 * std::max<std::size_t>(entries, 1))),
      m_entries(std::max<std::size_t>(entries, 1)),
      m_bytes(std::min<std::size_t>(bytes, UINT32_MAX)) {}

const TTextMeasureContext::TMeasured* TTextMeasureContext::TGeneration::Find(std::uint64_t hash, std::uint32_t font,
                                                                             std::string_view text) const {
  // No slots means nothing was inserted yet.
  if (m_slots.empty()) return nullptr;
  const std::size_t mask = m_slots.size() - 1;
  // Linear probing from hash & mask; a free slot ends the chain, since entries leave only all at
  // once through Clear.
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const TSlot& slot = m_slots[i];
    if (slot.hash == 0) return nullptr;
    if (slot.hash == hash && slot.font == font && slot.length == text.size() &&
        std::memcmp(m_texts.data() + slot.offset, text.data(), text.size()) == 0) {
      return &slot.measured;
    }
  }
}

bool TTextMeasureContext::TGeneration::Insert(std::uint64_t hash, std::uint32_t font, std::string_view text,
                                              TMeasured measured) {
  // m_texts never grows past m_bytes, so the subtraction cannot wrap; a text is refused when it
  // would pass the entry count or the byte limit.
  if (m_count >= m_entries || text.size() > m_bytes - m_texts.size()) return false;
  if (m_slots.empty()) m_slots.resize(m_slotCount);
  const std::size_t mask = m_slots.size() - 1;
  std::size_t i = hash & mask;
  while (m_slots[i].hash != 0) i = (i + 1) & mask;
  // The text's offset is the buffer's size before the append below.
  m_slots[i] = {hash, font, static_cast<std::uint32_t>(m_texts.size()), static_cast<std::uint32_t>(text.size()),
                measured};
  m_texts.append(text);
  ++m_count;
  return true;
}

void TTextMeasureContext::TGeneration::Clear() {
  // Skipping an empty generation saves refilling megabytes of slots; a cleared one keeps its slot
  // vector for reuse.
  if (m_count == 0) return;
  std::fill(m_slots.begin(), m_slots.end(), TSlot{});
  m_texts.clear();
  m_count = 0;
}

// The 8-by-8 image surface exists only to give the layout a cairo context; nothing is drawn on it.
TTextMeasureContext::TTextMeasureContext(std::size_t generationEntries, std::size_t generationBytes)
    : m_surface(ICairoSurface::Adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8))),
      m_context(ICairoContext::Adopt(cairo_create(m_surface.get()))),
      m_layout(CreateLayout(m_context.get())),
      m_current(generationEntries, generationBytes),
      m_previous(generationEntries, generationBytes) {
  pango_layout_set_ellipsize(m_layout.get(), PANGO_ELLIPSIZE_NONE);
  // Width -1 turns wrapping off, so each line is measured whole.
  pango_layout_set_width(m_layout.get(), -1);
  PangoFontMap* fontMap = pango_context_get_font_map(pango_layout_get_context(m_layout.get()));
  // A font map that is not pango-cairo is taken as 96 dpi. At 72 dpi the factor is 96 / 72 ≈ 1.33,
  // and a resolution of zero or below leaves it at 1.
  const double resolution =
      PANGO_IS_CAIRO_FONT_MAP(fontMap) ? pango_cairo_font_map_get_resolution(PANGO_CAIRO_FONT_MAP(fontMap)) : 96.0;
  if (resolution > 0) m_sizeFactor = 96.0 / resolution;
}

TTextMeasureContext::~TTextMeasureContext() = default;

TTextMeasureContext& TTextMeasureContext::Instance() {
  thread_local TTextMeasureContext instance;
  return instance;
}

std::uint32_t TTextMeasureContext::FontId(const PangoFontDescription* description) {
  // The context's own map is searched without locking; only a font new to this context reaches the
  // shared table.
  if (auto it = m_fontIds.find(description); it != m_fontIds.end()) return it->second;
  const auto [id, font] = TFontTable::Instance().Find(description);
  NoteFont(id, font);
  return id;
}

void TTextMeasureContext::NoteFont(std::uint32_t fontId, const PangoFontDescription* font) {
  // Ids met out of order leave nulls for the ids in between.
  if (fontId >= m_fonts.size()) m_fonts.resize(std::size_t{fontId} + 1, nullptr);
  m_fonts[fontId] = font;
  m_fontIds.emplace(font, fontId);
}

TTextExtent TTextMeasureContext::Measure(std::uint32_t fontId, std::string_view text) {
  const std::uint64_t hash = KeyHash(fontId, text);
  TMeasured measured;
  if (const TMeasured* found = m_current.Find(hash, fontId, text)) {
    measured = *found;
  } else if (const TMeasured* old = m_previous.Find(hash, fontId, text)) {
    measured = *old;
    Remember(hash, fontId, text, measured);
  } else {
    measured = Layout(fontId, text);
    Remember(hash, fontId, text, measured);
  }
  return {static_cast<double>(measured.width), static_cast<double>(measured.height)};
}

void TTextMeasureContext::Remember(std::uint64_t hash, std::uint32_t fontId, std::string_view text,
                                   TMeasured measured) {
  // When the current generation is full, it becomes the previous one (the old previous is dropped)
  // and the text starts a new current one. A text larger than a whole generation is never cached.
  if (m_current.Insert(hash, fontId, text, measured) || !m_current.CanHold(text)) return;
  std::swap(m_current, m_previous);
  m_current.Clear();
  // Cannot fail: the generation is empty and CanHold passed.
  m_current.Insert(hash, fontId, text, measured);
}

TTextMeasureContext::TMeasured TTextMeasureContext::Layout(std::uint32_t fontId, std::string_view text) {
  // Beyond the bounds only a prefix is laid out (cut at a character boundary).
  std::size_t prefixEnd = std::min(text.size(), kMaxLaidOutBytes);
  std::size_t lineEnd = 0;
  const std::size_t prefixLines = CountLineBreaks(text.substr(0, prefixEnd), kMaxLaidOutLines, lineEnd);
  // The prefix ends right after the kMaxLaidOutLines-th break when that many fall inside the byte
  // bound; otherwise it ends at the byte bound.
  const bool endsAtBreak = lineEnd <= prefixEnd && prefixLines == kMaxLaidOutLines;
  if (endsAtBreak) {
    prefixEnd = lineEnd;
  } else {
    // A cut inside a line moves back to the start of a character (at most three bytes).
    for (int i = 0; i < 3 && prefixEnd < text.size() && (static_cast<unsigned char>(text[prefixEnd]) & 0xC0) == 0x80;
         ++i)
      --prefixEnd;
  }
  // The empty text, or one inside both bounds, is laid out whole.
  if (prefixEnd >= text.size() || prefixEnd == 0) return LayoutWhole(fontId, text);
  TMeasured measured = LayoutWhole(fontId, text.substr(0, prefixEnd));
  // One line with no break anywhere: width grows with bytes. For example, a 64 KiB line whose
  // first 16 KiB measure 100000 wide becomes 400000.
  if (prefixLines == 0 && text.find_first_of("\r\n", prefixEnd) == std::string_view::npos) {
    measured.width = ScaledExtent(measured.width, static_cast<double>(text.size()) / static_cast<double>(prefixEnd));
  } else {
    // The widest line of the prefix stands for the others.
    std::size_t end = 0;
    // Height grows with the line count: 1000 lines whose first 256 are laid out 4608 high give
    // 4608 × 1000 / 256 = 18000. The partial last line of a byte-bounded prefix counts as one laid
    // line.
    const std::size_t lines = CountLineBreaks(text, SIZE_MAX, end) + 1;
    const std::size_t laidLines = prefixLines + (endsAtBreak ? 0 : 1);
    measured.height = ScaledExtent(measured.height, static_cast<double>(lines) / static_cast<double>(laidLines));
  }
  return measured;
}

TTextMeasureContext::TMeasured TTextMeasureContext::LayoutWhole(std::uint32_t fontId, std::string_view text) {
  PangoLayout* layout = m_layout.get();
  // The font is set only when it differs from the last one set; an id unknown to the table leaves
  // the layout's current font in place.
  if (fontId != m_layoutFont) {
    const PangoFontDescription* font = fontId < m_fonts.size() ? m_fonts[fontId] : nullptr;
    // An id handed out to another thread's context (a role font built there).
    if (font == nullptr && (font = TFontTable::Instance().Font(fontId)) != nullptr) NoteFont(fontId, font);
    if (font != nullptr) {
      pango_layout_set_font_description(layout, font);
      m_layoutFont = fontId;
    }
  }
  // pango refuses (and warns about) text that is not UTF-8; measure it with replacement
  // characters instead.
  const gssize length = static_cast<gssize>(std::min<std::size_t>(text.size(), INT_MAX));
  if (g_utf8_validate_len(text.data(), static_cast<gsize>(length), nullptr)) {
    pango_layout_set_text(layout, text.data(), static_cast<int>(length));
  } else {
    TGCharPtr valid(g_utf8_make_valid(text.data(), length));
    // g_utf8_make_valid returns a new NUL-terminated string, hence the length -1.
    pango_layout_set_text(layout, valid.get(), -1);
  }
  PangoRectangle ink;
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  ++m_layoutCount;
  // Ink can exceed logical, for instance with italic overhang, so each direction takes the larger.
  return {std::max(ink.width, logical.width), std::max(ink.height, logical.height)};
}

// Font ids, the layout and LayoutCount stay as they are.
void TTextMeasureContext::ClearCache() {
  m_current.Clear();
  m_previous.Clear();
}

bool TTextMeasureContext::IsFamilyInstalled(std::string_view family) const {
  PangoFontMap* fontMap = pango_context_get_font_map(pango_layout_get_context(m_layout.get()));
  PangoFontFamily** families = nullptr;
  int count = 0;
  // The array is freed with g_free; the family objects in it belong to the font map.
  pango_font_map_list_families(fontMap, &families, &count);
  const std::string name(family);
  bool found = false;
  for (int i = 0; i < count && !found; ++i) {
    // g_ascii_strcasecmp needs a NUL-terminated name, hence the std::string copy above.
    found = g_ascii_strcasecmp(pango_font_family_get_name(families[i]), name.c_str()) == 0;
  }
  g_free(families);
  return found;
}

}  // namespace mv
