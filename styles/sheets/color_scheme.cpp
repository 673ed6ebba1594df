/*
 * Builds the built-in palettes from hex tables and gives each topic its palette colors and stored
 * palette index. Each built-in scheme's constructor fills its lists once; dark variants reach a
 * protected base constructor that leaves them empty and then run their own filling.
 * TPalettizedColorScheme::ApplyToNode chooses an entry by tree level, or by the topic's stored
 * 1-based index; for a main branch without one it takes the first entry its siblings do not use.
 * All changing state lives in the TPaletteAssignment of the pass, so a scheme stays read-only
 * while colors are assigned.
 */
#include "styles/sheets/color_scheme.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "styles/patterns/pattern_manager.h"

namespace mv {

namespace {

// Splits 0xRRGGBB into its three bytes; for 0x177AE9 that is red 0x17, green 0x7A and blue 0xE9.
constexpr TColor Hex(std::uint32_t rrggbb) {
  return RGBColor(static_cast<std::uint8_t>(rrggbb >> 16), static_cast<std::uint8_t>(rrggbb >> 8),
                  static_cast<std::uint8_t>(rrggbb));
}

// Palette tables, entry 0 first, written as #RRGGBB.
constexpr std::uint32_t kBrightFills[] = {0xC1CCFF, 0xFFC0B4, 0xFFD595, 0xFFF6A9,
                                          0xACFF97, 0xB9F1FF, 0xE3B9FF, 0xFFC1E0};
constexpr std::uint32_t kBrightStrokes[] = {0x0033FF, 0xFF0000, 0xFF9900, 0xFBC02D,
                                            0x33FF00, 0x00CCFF, 0x9900FF, 0xFF80C0};
constexpr std::uint32_t kSoftFills[] = {0xDFE4FF, 0xFFDFDF, 0xFFEED5, 0xFFF9C4, 0xE6FFDF, 0xDFF9FF, 0xF4E6FF, 0xFFE6F2};
constexpr std::uint32_t kSoftStrokes[] = {0x556FFF, 0xFF5555, 0xFFBB55, 0xFDD835,
                                          0x66FF40, 0x66C6FF, 0xBB55FF, 0xFF95CA};
constexpr std::uint32_t kPastelFills[] = {0xE3C8AE, 0xF3B1BF, 0xEBBC4A, 0xDFD04F, 0x9EC6AE,
                                          0x82B0C7, 0xC8B4DE, 0xDEA0DE, 0xD8B8C2};
constexpr std::uint32_t kGoldFills[] = {0xFDF4AC, 0xF3E786, 0xF7DD61, 0xF1CF34, 0xE1B455, 0xCEA734, 0xC79A2D, 0xB59128};
constexpr std::uint32_t kMaterialStrokes[] = {0x3F51B5, 0xD50000, 0xFB8C00, 0xFFD600, 0xAEEA00, 0x76FF03,
                                              0x00C853, 0x00B0FF, 0x2962FF, 0x9575CD, 0xAB47BC};
constexpr std::uint32_t kMaterialFills[] = {0x90CAF9, 0xEF9A9A, 0xFFB74D, 0xFFE082, 0xFFF59D, 0xE6EE9C, 0xDCEDC8,
                                            0xA5D6A7, 0x80CBC4, 0xB3E5FC, 0xC5CAE9, 0xD1C4E9, 0xE1BEE7, 0xF8BBD0};
constexpr std::uint32_t kMaterialFilledStrokes[] = {0x42A5F5, 0xF44336, 0xFF9800, 0xFFCA28, 0xFFEE58,
                                                    0xD4E157, 0xAED581, 0x4CAF50, 0x26A69A, 0x4FC3F7,
                                                    0x9FA8DA, 0xB39DDB, 0xCE93D8, 0xF48FB1};
// Tables for level-based schemes are in tree-level order: entry 0 for the central theme, entry 4
// for level 4 and everything deeper.
constexpr std::uint32_t kAquaFills[] = {0x307CA5, 0x5BB4E3, 0xC7E6F8, 0xDDEEF7, 0xEDF7FC};
constexpr std::uint32_t kAquaStrokes[] = {0x1B5072, 0x1986C7, 0x1986C7, 0x2C8CBF, 0x249AD2};
constexpr std::uint32_t kDarkAquaStrokes[] = {0x2599D1, 0x1F82B1, 0x1A6B93, 0x145778, 0x10445C};
constexpr std::uint32_t kSpringFills[] = {0x8CD0FF, 0xC5EE9A, 0xFFF6A9, 0xFFF9C4, 0xFFFBD1};
constexpr std::uint32_t kSpringStrokes[] = {0x3F8594, 0x62A81C, 0xFBC02D, 0xFBC02D, 0xFBC02D};
constexpr std::uint32_t kDarkSpringStrokes[] = {0x54A5B6, 0x62A81C, 0xFFD600, 0xFDD835, 0xFDD835};
// Three entries, so with a level-based scheme every topic from level 2 down gets entry 2.
constexpr std::uint32_t kGrayStrokes[] = {0x404040, 0x808080, 0xA0A0A4};
constexpr std::uint32_t kDarkGrayStrokes[] = {0xDFDFDF, 0xC0C0C0, 0xA0A0A4};

constexpr TColor kDark = Hex(0x181818);
constexpr TColor kDarkFont = Hex(0xDFDFDF);
constexpr TColor kLightFont = Hex(0x181818);

// Both tables must have the same length N, or the call does not compile, so fills and strokes
// always pair up.
template <std::size_t N>
void AddPairs(TPalettizedColorScheme& scheme, const std::uint32_t (&fills)[N], const std::uint32_t (&strokes)[N]) {
  for (std::size_t i = 0; i < N; ++i) scheme.AddEntry(Hex(fills[i]), Hex(strokes[i]));
}
// Fills given, strokes derived from them.
template <std::size_t N>
void AddFillsDerived(TPalettizedColorScheme& scheme, const std::uint32_t (&fills)[N]) {
  // Each entry's stroke is DeriveStrokeColor of its own fill.
  for (std::uint32_t f : fills) scheme.AddEntry(Hex(f), DeriveStrokeColor(Hex(f)));
}
// Strokes given, every fill the same.
template <std::size_t N>
void AddStrokes(TPalettizedColorScheme& scheme, const std::uint32_t (&strokes)[N], TColor fill) {
  for (std::uint32_t s : strokes) scheme.AddEntry(fill, Hex(s));
}
// Keeps the strokes and makes each fill the derived color of its stroke.
void DeriveFillsFromStrokes(TPalettizedColorScheme& scheme) {
  // Runs over the shorter of the two lists, so it must come after the entries are added; on an
  // empty scheme it does nothing.
  auto& fills = scheme.Fills();
  const auto& strokes = scheme.Strokes();
  for (std::size_t i = 0; i < fills.size() && i < strokes.size(); ++i) fills[i] = DeriveStrokeColor(strokes[i]);
}

}  // namespace

// Every topic gets the same pair, the pass is ignored and the palette index is never read or
// written.
void TSimpleColorScheme::ApplyToNode(IPaletteTopic& topic, TPaletteAssignment& /*pass*/) const {
  topic.SetPaletteColors({m_fill, m_stroke, FontColor()});
}

// Appends to both lists together so that entry i means the same pair in each.
void TPalettizedColorScheme::AddEntry(TColor fill, TColor stroke) {
  m_fills.push_back(fill);
  m_strokes.push_back(stroke);
}

TColor TPalettizedColorScheme::FillColorAt(int index) const {
  // Out-of-range indexes fall back to the base scheme's colors, e.g. index 8 on an 8-entry palette
  // gives fill #FFFFFF.
  if (index < 0 || index >= static_cast<int>(m_fills.size())) return TColorScheme::FillColorAt(index);
  return m_fills[static_cast<std::size_t>(index)];
}

TColor TPalettizedColorScheme::StrokeColorAt(int index) const {
  if (index < 0 || index >= static_cast<int>(m_strokes.size())) return TColorScheme::StrokeColorAt(index);
  return m_strokes[static_cast<std::size_t>(index)];
}

// Entry 0 is kept for central themes, so only entries 1 to count - 1 are handed out. Example:
// count 8, siblings with indexes 2 and 3 (entries 1 and 2) give entry 3.
int TPalettizedColorScheme::FirstUnusedIndex(const IPaletteTopic& topic, TPaletteAssignment& pass) const {
  const int count = Count();
  // With a single entry there is nothing left besides the central themes' entry; main branches
  // share it.
  if (count <= 1) return 0;
  const void* parent = topic.ParentIdentity();
  std::vector<bool> scanned;
  std::vector<bool>* used = &scanned;
  // The cached set is reused only for the same non-null parent and the same palette size, because
  // one pass could meet schemes of different sizes.
  if (parent != nullptr && parent == pass.m_cachedParent && pass.m_cachedUsed.size() == static_cast<std::size_t>(count)) {
    used = &pass.m_cachedUsed;
  } else {
    scanned.assign(static_cast<std::size_t>(count), false);
    topic.ForEachSiblingPaletteIndex([&](int index) {
      const int k = index - 1;
      // Sibling indexes are 1-based; the topic's own index is at most 0 here and drops out of the
      // range check.
      if (k >= 1 && k <= count - 1) scanned[static_cast<std::size_t>(k)] = true;
    });
    // Without a parent the scan result is not cached, since a null identity cannot tell central
    // themes apart.
    if (parent != nullptr) {
      pass.m_cachedParent = parent;
      pass.m_cachedUsed = std::move(scanned);
      used = &pass.m_cachedUsed;
    }
  }
  for (int k = 1; k < count; ++k) {
    if (!(*used)[static_cast<std::size_t>(k)]) return k;
  }
  // When every entry is in use the pass's counter cycles through 1 to count - 1, skipping 0. For
  // count 8 it returns 1, 2, …, 7, then 1 again.
  if (pass.m_rotation == 0) pass.m_rotation = 1;
  const int result = pass.m_rotation;
  pass.m_rotation = (pass.m_rotation + 1) % count;
  return result;
}

// Records the chosen entry in the cache so that the next sibling in the same pass skips it without
// a rescan; other parents leave the cache alone.
void TPalettizedColorScheme::MarkUsed(const IPaletteTopic& topic, int entry, TPaletteAssignment& pass) {
  if (topic.ParentIdentity() == pass.m_cachedParent && entry >= 0 &&
      entry < static_cast<int>(pass.m_cachedUsed.size()))
    pass.m_cachedUsed[static_cast<std::size_t>(entry)] = true;
}

void TPalettizedColorScheme::ApplyToNode(IPaletteTopic& topic, TPaletteAssignment& pass) const {
  // The text color is set first, so it is applied even when the palette is empty.
  topic.SetPaletteTextColor(FontColor());
  const int count = Count();
  if (count == 0) return;
  const int level = topic.Level();
  auto colorsOf = [&](int entry) { return TPaletteColors{FillColorAt(entry), StrokeColorAt(entry), FontColor()}; };
  // Level-based schemes clamp the level to the last entry and store no index. Example: 5 entries
  // at level 7 give entry 4.
  if (LevelBased()) {
    topic.SetPaletteColors(colorsOf(std::min(level, count - 1)));
    return;
  }
  const int assigned = topic.PaletteIndex();
  int c = std::max(assigned, 0);
  // A negative stored index counts as unassigned and is always written back.
  bool store = assigned < 0;
  if (level <= 0) {
    // An unassigned central theme gets entry 0 and stores index 1. A stored index above count is
    // clamped only for drawing, e.g. 10 with 8 entries draws entry 7 and keeps 10.
    const int e = std::min(c > 0 ? c : 1, count);
    topic.SetPaletteColors(colorsOf(e - 1));
    store = (c == 0);
    c = e;
  } else if (level == 1) {
    if (c > 0) {
      c = std::min(count, c);
    } else {
      // The chosen entry is stored 1-based, so a later pass reuses it instead of searching again.
      const int entry = FirstUnusedIndex(topic, pass);
      MarkUsed(topic, entry, pass);
      c = entry + 1;
      store = true;
    }
    topic.SetPaletteColors(colorsOf(c - 1));
  } else if (c > 0) {
    c = std::min(count, c);
    topic.SetPaletteColors(colorsOf(c - 1));
  } else {
    // A subtree without an index of its own wears its branch's colors.
    topic.SetPaletteColors(topic.ParentEffectiveColors());
  }
  // Writes when a central theme or main branch had no index; for a deeper topic with a negative
  // index it writes 0.
  if (store) topic.SetPaletteIndex(c);
}

// Built-in schemes.

TBrightColorScheme::TBrightColorScheme() : TPalettizedColorScheme(0xFFFFFF, kLightFont) {
  // The qualified call runs this class's version. The protected base constructor used by dark
  // variants fills nothing, so each scheme's lists are filled exactly once.
  TBrightColorScheme::FillPalette();
}
void TBrightColorScheme::FillPalette() {
  AddPairs(*this, kBrightFills, kBrightStrokes);
}

TDarkBrightColorScheme::TDarkBrightColorScheme() : TBrightColorScheme(kDark, kDarkFont) {
  TDarkBrightColorScheme::FillPalette();
}
void TDarkBrightColorScheme::FillPalette() {
  TBrightColorScheme::FillPalette();
  DeriveFillsFromStrokes(*this);
  // Entry 0, the central theme's by default, gets a fixed fill instead of the derived one.
  Fills()[0] = Hex(0x177AE9);
}

TSoftColorScheme::TSoftColorScheme() : TPalettizedColorScheme(0xFFFFFF, kLightFont) {
  TSoftColorScheme::FillPalette();
}
void TSoftColorScheme::FillPalette() {
  AddPairs(*this, kSoftFills, kSoftStrokes);
}

TDarkSoftColorScheme::TDarkSoftColorScheme() : TSoftColorScheme(kDark, kDarkFont) {
  TDarkSoftColorScheme::FillPalette();
}
void TDarkSoftColorScheme::FillPalette() {
  // Keeps the soft strokes; every fill is clNone.
  AddStrokes(*this, kSoftStrokes, clNone);
}

TPastelColorScheme::TPastelColorScheme() : TPalettizedColorScheme(Hex(0xFFF7E4), kLightFont) {
  TPastelColorScheme::FillPalette();
}
void TPastelColorScheme::FillPalette() {
  AddFillsDerived(*this, kPastelFills);
}

TDarkPastelColorScheme::TDarkPastelColorScheme() : TPastelColorScheme(kDark, kDarkFont) {
  TDarkPastelColorScheme::FillPalette();
}
void TDarkPastelColorScheme::FillPalette() {
  // Fills come from the table and strokes are derived from them; then each fill is replaced by the
  // derived color of its stroke.
  TPastelColorScheme::FillPalette();
  DeriveFillsFromStrokes(*this);
}

TGoldColorScheme::TGoldColorScheme() : TPalettizedColorScheme(Hex(0xFEF9CB), kLightFont) {
  TGoldColorScheme::FillPalette();
}
void TGoldColorScheme::FillPalette() {
  AddFillsDerived(*this, kGoldFills);
}

TDarkGoldColorScheme::TDarkGoldColorScheme() : TGoldColorScheme(kDark, kDarkFont) {
  TDarkGoldColorScheme::FillPalette();
}
void TDarkGoldColorScheme::FillPalette() {
  TGoldColorScheme::FillPalette();
  // The strokes derived from the gold fills stay; then every fill becomes clNone.
  std::fill(Fills().begin(), Fills().end(), clNone);
}

TGrayScaleColorScheme::TGrayScaleColorScheme() : TPalettizedColorScheme(0xFFFFFF, kLightFont) {
  SetLevelBased(true);
  TGrayScaleColorScheme::FillPalette();
}
void TGrayScaleColorScheme::FillPalette() {
  AddStrokes(*this, kGrayStrokes, clNone);
}

TGrayScalePatternColorScheme::TGrayScalePatternColorScheme() {
  // Creating this scheme builds the process-wide pattern catalogue if it does not exist yet; an
  // unknown name yields nullptr and so no pattern.
  SetBackgroundPattern(FindPattern(".system.dust_scratches"));
}

TDarkGrayScaleColorScheme::TDarkGrayScaleColorScheme() : TPalettizedColorScheme(kDark, kDarkFont) {
  SetLevelBased(true);
  TDarkGrayScaleColorScheme::FillPalette();
}
void TDarkGrayScaleColorScheme::FillPalette() {
  AddStrokes(*this, kDarkGrayStrokes, clNone);
}

TDarkGrayScalePatternColorScheme::TDarkGrayScalePatternColorScheme() {
  SetBackgroundPattern(FindPattern(".system.low_contrast_linen"));
}

TMaterialStrokesColorScheme::TMaterialStrokesColorScheme() : TPalettizedColorScheme(0xFFFFFF, kLightFont) {
  TMaterialStrokesColorScheme::FillPalette();
}
void TMaterialStrokesColorScheme::FillPalette() {
  AddStrokes(*this, kMaterialStrokes, clNone);
}

TDarkMaterialStrokesColorScheme::TDarkMaterialStrokesColorScheme() : TMaterialStrokesColorScheme(kDark, kDarkFont) {
  // This class has no FillPalette of its own, so the light strokes are reused on the dark
  // background.
  TMaterialStrokesColorScheme::FillPalette();
}

TMaterialFilledColorScheme::TMaterialFilledColorScheme() : TPalettizedColorScheme(0xFFFFFF, kLightFont) {
  TMaterialFilledColorScheme::FillPalette();
}
void TMaterialFilledColorScheme::FillPalette() {
  AddPairs(*this, kMaterialFills, kMaterialFilledStrokes);
}

// Background and font color are both #181818 here, as the scheme has always been.
TDarkMaterialFilledColorScheme::TDarkMaterialFilledColorScheme() : TMaterialFilledColorScheme(kDark, kDark) {
  TMaterialFilledColorScheme::FillPalette();
}

TColorsOnBlackScheme::TColorsOnBlackScheme() : TBrightColorScheme(kDark, kDarkFont) {
  TColorsOnBlackScheme::FillPalette();
}
void TColorsOnBlackScheme::FillPalette() {
  // Every fill is kDark, the same as the background, so only the strokes carry color.
  AddStrokes(*this, kBrightStrokes, kDark);
}

TAquaLeveledScheme::TAquaLeveledScheme() : TPalettizedColorScheme(0xFFFFFF, kLightFont) {
  SetLevelBased(true);
  TAquaLeveledScheme::FillPalette();
}
void TAquaLeveledScheme::FillPalette() {
  AddPairs(*this, kAquaFills, kAquaStrokes);
}

TDarkAquaLeveledScheme::TDarkAquaLeveledScheme() : TPalettizedColorScheme(kDark, kDarkFont) {
  SetLevelBased(true);
  TDarkAquaLeveledScheme::FillPalette();
}
void TDarkAquaLeveledScheme::FillPalette() {
  AddStrokes(*this, kDarkAquaStrokes, clNone);
  DeriveFillsFromStrokes(*this);
  // Entry 0 takes entry 1's derived fill, so central themes and level-1 topics share a fill; the
  // table needs at least two entries.
  Fills()[0] = Fills()[1];
}

TSpringLeveledScheme::TSpringLeveledScheme() : TPalettizedColorScheme(0xFFFFFF, kLightFont) {
  SetLevelBased(true);
  TSpringLeveledScheme::FillPalette();
}
void TSpringLeveledScheme::FillPalette() {
  AddPairs(*this, kSpringFills, kSpringStrokes);
}

TDarkSpringLeveledScheme::TDarkSpringLeveledScheme() : TPalettizedColorScheme(kDark, kDarkFont) {
  SetLevelBased(true);
  TDarkSpringLeveledScheme::FillPalette();
}
void TDarkSpringLeveledScheme::FillPalette() {
  // Fills are clNone at every level; only the strokes change with depth.
  AddStrokes(*this, kDarkSpringStrokes, clNone);
}

}  // namespace mv
