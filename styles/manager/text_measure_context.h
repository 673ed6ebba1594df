#pragma once
// The text measuring set-up of one thread: a small image surface, a pango-cairo context on it (with
// the thread's own font map) and one layout that every measurement reuses. Measured strings are
// cached per font, because word wrapping measures the same prefixes again and again (every greedy
// pass of a balanced wrap). pango and fontconfig objects are not shared across threads, so each
// thread that measures has a context of its own (Instance); font ids are the same in all of them,
// so that the role fonts, which are process-wide values, carry one id that every thread measures
// with.
#include <pango/pango.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "draw/cairo_objects.h"
#include "draw/pango_objects.h"

namespace mv {

// Width and height of a measured text in map units.
struct TTextExtent {
  double width = 0;
  double height = 0;
  friend bool operator==(const TTextExtent&, const TTextExtent&) = default;
};

class TTextMeasureContext {
 public:
  // The cache keeps two generations: when the current one holds this many entries or bytes of
  // text, it becomes the old one, and entries found there again move back to the current one.
  static constexpr std::size_t kCacheGenerationEntries = 32768;
  static constexpr std::size_t kCacheGenerationBytes = std::size_t{4} << 20;

  explicit TTextMeasureContext(std::size_t generationEntries = kCacheGenerationEntries,
                               std::size_t generationBytes = kCacheGenerationBytes);
  ~TTextMeasureContext();
  TTextMeasureContext(const TTextMeasureContext&) = delete;
  TTextMeasureContext& operator=(const TTextMeasureContext&) = delete;

  // The set-up the calling thread measures with: created on its first use in that thread and
  // destroyed when the thread ends.
  static TTextMeasureContext& Instance();

  // 96 / the resolution pango lays text out at; font sizes are multiplied by it so that map
  // units stay pixels at 96 pixels per inch.
  double PangoSizeFactor() const noexcept { return m_sizeFactor; }

  // The id under which texts in this font are measured and cached. Equal descriptions share it,
  // in every context of the process (the ids come from one mutex-guarded table; a context asks it
  // only for fonts it has not met yet).
  std::uint32_t FontId(const PangoFontDescription* description);

  // pango's work grows with a text's length and with the square of its paragraph count (a
  // 100 MB line takes minutes, 256 KB of short lines over a minute). Texts beyond these bounds
  // are laid out up to them, and the rest is estimated from that part: a single line grows in
  // width by its bytes, several lines grow in height by their number.
  static constexpr std::size_t kMaxLaidOutBytes = 16 * 1024;
  static constexpr std::size_t kMaxLaidOutLines = 256;

  // The extent of `text` in the font `fontId` without wrapping (line breaks in the text start
  // new lines): in each direction the larger of pango's ink and logical pixel extents.
  TTextExtent Measure(std::uint32_t fontId, std::string_view text);

  void ClearCache();
  std::size_t CachedCount() const noexcept { return m_current.Count() + m_previous.Count(); }
  // Texts laid out by pango so far, that is measurements the cache did not answer.
  std::uint64_t LayoutCount() const noexcept { return m_layoutCount; }

  // True when a font family of this name is installed (ASCII case ignored).
  bool IsFamilyInstalled(std::string_view family) const;

 private:
  struct TMeasured {
    std::int32_t width;
    std::int32_t height;
  };

  // One generation: an open-addressing table of measured texts whose characters live in one
  // buffer, so that filling and dropping a generation allocates nothing per text.
  class TGeneration {
   public:
    TGeneration(std::size_t entries, std::size_t bytes);
    const TMeasured* Find(std::uint64_t hash, std::uint32_t font, std::string_view text) const;
    // False when the generation is full; `text` must not be in it yet.
    bool Insert(std::uint64_t hash, std::uint32_t font, std::string_view text, TMeasured measured);
    void Clear();
    std::size_t Count() const noexcept { return m_count; }
    // False for a text longer than a whole generation holds.
    bool CanHold(std::string_view text) const noexcept { return text.size() <= m_bytes; }

   private:
    struct TSlot {
      std::uint64_t hash = 0;  // 0: free
      std::uint32_t font = 0;
      std::uint32_t offset = 0;
      std::uint32_t length = 0;
      TMeasured measured{};
    };
    // A power of two, at least twice the entries; allocated by the first insertion, so that a
    // generation that is never filled costs nothing (it is megabytes at the default size).
    std::vector<TSlot> m_slots;
    std::size_t m_slotCount;
    std::string m_texts;
    std::size_t m_entries;
    std::size_t m_bytes;
    std::size_t m_count = 0;
  };

  struct TFontHash {
    std::size_t operator()(const PangoFontDescription* d) const noexcept { return pango_font_description_hash(d); }
  };
  struct TFontEqual {
    bool operator()(const PangoFontDescription* a, const PangoFontDescription* b) const noexcept {
      return pango_font_description_equal(a, b);
    }
  };

  class TFontTable;
  // Notes a font of the process-wide table under its id.
  void NoteFont(std::uint32_t fontId, const PangoFontDescription* font);

  // Lays out at most the bounded prefix and estimates the rest.
  TMeasured Layout(std::uint32_t fontId, std::string_view text);
  TMeasured LayoutWhole(std::uint32_t fontId, std::string_view text);
  void Remember(std::uint64_t hash, std::uint32_t fontId, std::string_view text, TMeasured measured);

  ICairoSurface m_surface;
  ICairoContext m_context;
  IPangoLayout m_layout;
  double m_sizeFactor = 1.0;

  // The fonts this context has met, by id (null for ids it has not met), and their ids; the
  // descriptions belong to the process-wide table and live as long as the process.
  std::vector<const PangoFontDescription*> m_fonts;
  std::unordered_map<const PangoFontDescription*, std::uint32_t, TFontHash, TFontEqual> m_fontIds;
  std::uint32_t m_layoutFont = UINT32_MAX;

  TGeneration m_current;
  TGeneration m_previous;
  std::uint64_t m_layoutCount = 0;
};

}  // namespace mv
