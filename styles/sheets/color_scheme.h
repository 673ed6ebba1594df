#pragma once
// Color schemes: the map background, the text color and the palette from which topics take their
// fill and stroke colors. Schemes are owned by the style-sheet catalogue (style_catalogue.h).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/derived_color.h"
#include "base/types.h"

namespace mv {

class TBackgroundPattern;

// The three palette colors a topic is drawn with unless its style chain gives its own.
struct TPaletteColors {
  TColor fill = clDefault;
  TColor stroke = clDefault;
  TColor text = clDefault;
  friend bool operator==(const TPaletteColors&, const TPaletteColors&) = default;
};

// What palette assignment reads and writes on a topic. The document model adapts its topics to
// this, so the schemes do not depend on the model.
class IPaletteTopic {
 public:
  virtual ~IPaletteTopic() = default;
  // Tree level: 0 for a central theme.
  virtual int Level() const = 0;
  // 0 = not assigned, n >= 1 = palette entry n - 1; negative values count as 0.
  virtual int PaletteIndex() const = 0;
  virtual void SetPaletteIndex(int index) = 0;
  virtual void SetPaletteColors(const TPaletteColors& colors) = 0;
  virtual void SetPaletteTextColor(TColor color) = 0;
  // The parent's effective fill, stroke and text colors (style value, else palette value).
  virtual TPaletteColors ParentEffectiveColors() const = 0;
  // Identifies the parent while one assignment pass runs (nullptr for a central theme).
  virtual const void* ParentIdentity() const = 0;
  // Calls visit with the PaletteIndex of every child of the parent, this topic included.
  virtual void ForEachSiblingPaletteIndex(const std::function<void(int)>& visit) const = 0;
};

// The state of one palette assignment pass: the rotation counter (0 at the start of a pass) and the
// entries used under the parent met last, remembered so that a central theme with very many main
// branches is not rescanned for each of them. Each pass has its own, so that schemes, which are
// shared by every document, are only read while sheets are applied on several threads at once.
class TPaletteAssignment {
 public:
  int Rotation() const noexcept { return m_rotation; }

 private:
  friend class TPalettizedColorScheme;
  int m_rotation = 0;
  const void* m_cachedParent = nullptr;
  std::vector<bool> m_cachedUsed;
};

class TColorScheme {
 public:
  TColorScheme() = default;
  TColorScheme(TColor background, TColor font) : m_backgroundColor(background), m_fontColor(font) {}
  TColorScheme(const TColorScheme&) = delete;
  TColorScheme& operator=(const TColorScheme&) = delete;
  virtual ~TColorScheme() = default;

  // Number of palette entries.
  virtual int Count() const { return 1; }
  // Gives a topic its palette colors within the assignment pass `pass` (a new pass starts with a
  // new TPaletteAssignment). The scheme itself does not change.
  virtual void ApplyToNode(IPaletteTopic& /*topic*/, TPaletteAssignment& /*pass*/) const {}
  // The same as a pass of its own, for a single topic.
  void ApplyToNode(IPaletteTopic& topic) const {
    TPaletteAssignment pass;
    ApplyToNode(topic, pass);
  }
  virtual TColor FillColorAt(int /*index*/) const { return 0xFFFFFF; }
  virtual bool IsCustom() const { return false; }
  // The name by which the scheme is looked up.
  virtual std::string GetName() const = 0;
  virtual TColor StrokeColorAt(int /*index*/) const { return 0x181818; }

  TColor BackgroundColor() const { return m_backgroundColor; }
  void SetBackgroundColor(TColor color) { m_backgroundColor = color; }
  // Not owned; the pattern catalogue (or nobody) owns it.
  TBackgroundPattern* BackgroundPattern() const { return m_backgroundPattern; }
  void SetBackgroundPattern(TBackgroundPattern* pattern) { m_backgroundPattern = pattern; }
  TColor FontColor() const { return m_fontColor; }
  void SetFontColor(TColor color) { m_fontColor = color; }
  bool LevelBased() const { return m_levelBased; }
  void SetLevelBased(bool value) { m_levelBased = value; }

 private:
  TColor m_backgroundColor = 0xFFFFFF;
  TBackgroundPattern* m_backgroundPattern = nullptr;
  TColor m_fontColor = 0x181818;
  bool m_levelBased = false;
};

// One fill/stroke pair for every topic; palette indexes are left alone.
class TSimpleColorScheme : public TColorScheme {
 public:
  TSimpleColorScheme(TColor background, TColor font, TColor fill, TColor stroke)
      : TColorScheme(background, font), m_fill(fill), m_stroke(stroke) {}

  using TColorScheme::ApplyToNode;
  void ApplyToNode(IPaletteTopic& topic, TPaletteAssignment& pass) const override;
  TColor FillColorAt(int) const override { return m_fill; }
  TColor StrokeColorAt(int) const override { return m_stroke; }

  TColor Fill() const { return m_fill; }
  TColor Stroke() const { return m_stroke; }

 private:
  TColor m_fill;
  TColor m_stroke;
};

// A list of fill/stroke pairs. Central themes take entry 0 by default, main branches the first
// entry their siblings do not use, deeper topics their branch's colors; level-based schemes pick
// the entry by tree level instead.
class TPalettizedColorScheme : public TColorScheme {
 public:
  using TColorScheme::TColorScheme;

  int Count() const override { return static_cast<int>(m_fills.size()); }
  using TColorScheme::ApplyToNode;
  void ApplyToNode(IPaletteTopic& topic, TPaletteAssignment& pass) const override;
  TColor FillColorAt(int index) const override;
  TColor StrokeColorAt(int index) const override;
  // Fills both lists; each built-in scheme's constructor runs its own version once.
  virtual void FillPalette() {}

  const std::vector<TColor>& Fills() const { return m_fills; }
  const std::vector<TColor>& Strokes() const { return m_strokes; }
  std::vector<TColor>& Fills() { return m_fills; }
  std::vector<TColor>& Strokes() { return m_strokes; }
  void AddEntry(TColor fill, TColor stroke);

 protected:
  // 0-based entry for a new main branch of the topic's parent.
  int FirstUnusedIndex(const IPaletteTopic& topic, TPaletteAssignment& pass) const;
  static void MarkUsed(const IPaletteTopic& topic, int entry, TPaletteAssignment& pass);

 private:
  std::vector<TColor> m_fills;
  std::vector<TColor> m_strokes;
};

// The scheme of a custom style sheet; everything comes from the document.
class TCustomColorScheme final : public TPalettizedColorScheme {
 public:
  TCustomColorScheme() = default;
  bool IsCustom() const override { return true; }
  std::string GetName() const override { return "#custom color scheme"; }
};

// The built-in schemes, in registration order.
class TBrightColorScheme : public TPalettizedColorScheme {
 public:
  TBrightColorScheme();
  std::string GetName() const override { return "bright-palette"; }
  void FillPalette() override;

 protected:
  TBrightColorScheme(TColor background, TColor font) : TPalettizedColorScheme(background, font) {}
};
class TDarkBrightColorScheme final : public TBrightColorScheme {
 public:
  TDarkBrightColorScheme();
  std::string GetName() const override { return "bright-palette.dark"; }
  void FillPalette() override;
};
class TSoftColorScheme : public TPalettizedColorScheme {
 public:
  TSoftColorScheme();
  std::string GetName() const override { return "soft-palette"; }
  void FillPalette() override;

 protected:
  TSoftColorScheme(TColor background, TColor font) : TPalettizedColorScheme(background, font) {}
};
class TDarkSoftColorScheme final : public TSoftColorScheme {
 public:
  TDarkSoftColorScheme();
  std::string GetName() const override { return "soft-palette.dark"; }
  void FillPalette() override;
};
class TPastelColorScheme : public TPalettizedColorScheme {
 public:
  TPastelColorScheme();
  std::string GetName() const override { return "pastel-palette"; }
  void FillPalette() override;

 protected:
  TPastelColorScheme(TColor background, TColor font) : TPalettizedColorScheme(background, font) {}
};
class TDarkPastelColorScheme final : public TPastelColorScheme {
 public:
  TDarkPastelColorScheme();
  std::string GetName() const override { return "pastel-palette.dark"; }
  void FillPalette() override;
};
class TGoldColorScheme : public TPalettizedColorScheme {
 public:
  TGoldColorScheme();
  std::string GetName() const override { return "gold-palette"; }
  void FillPalette() override;

 protected:
  TGoldColorScheme(TColor background, TColor font) : TPalettizedColorScheme(background, font) {}
};
class TDarkGoldColorScheme final : public TGoldColorScheme {
 public:
  TDarkGoldColorScheme();
  std::string GetName() const override { return "gold-palette.dark"; }
  void FillPalette() override;
};
class TBlackAndWhiteColorScheme final : public TSimpleColorScheme {
 public:
  TBlackAndWhiteColorScheme() : TSimpleColorScheme(0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000) {}
  std::string GetName() const override { return "black-and-white"; }
};
class TDarkBlackAndWhiteColorScheme final : public TSimpleColorScheme {
 public:
  TDarkBlackAndWhiteColorScheme() : TSimpleColorScheme(0x181818, 0xDFDFDF, 0x181818, 0xDFDFDF) {}
  std::string GetName() const override { return "black-and-white.dark"; }
};
class TGrayScaleColorScheme : public TPalettizedColorScheme {
 public:
  TGrayScaleColorScheme();
  std::string GetName() const override { return "gray-scale"; }
  void FillPalette() override;
};
// The pattern is looked up in the pattern catalogue when the scheme is created.
class TGrayScalePatternColorScheme final : public TGrayScaleColorScheme {
 public:
  TGrayScalePatternColorScheme();
  std::string GetName() const override { return "gray-scale-pattern"; }
};
class TDarkGrayScaleColorScheme : public TPalettizedColorScheme {
 public:
  TDarkGrayScaleColorScheme();
  std::string GetName() const override { return "gray-scale.dark"; }
  void FillPalette() override;
};
class TDarkGrayScalePatternColorScheme final : public TDarkGrayScaleColorScheme {
 public:
  TDarkGrayScalePatternColorScheme();
  std::string GetName() const override { return "gray-scale-pattern.dark"; }
};
class TMaterialStrokesColorScheme : public TPalettizedColorScheme {
 public:
  TMaterialStrokesColorScheme();
  std::string GetName() const override { return "material-strokes"; }
  void FillPalette() override;

 protected:
  TMaterialStrokesColorScheme(TColor background, TColor font) : TPalettizedColorScheme(background, font) {}
};
class TDarkMaterialStrokesColorScheme final : public TMaterialStrokesColorScheme {
 public:
  TDarkMaterialStrokesColorScheme();
  std::string GetName() const override { return "material-strokes-dark"; }
};
class TMaterialFilledColorScheme : public TPalettizedColorScheme {
 public:
  TMaterialFilledColorScheme();
  std::string GetName() const override { return "material-filled"; }
  void FillPalette() override;

 protected:
  TMaterialFilledColorScheme(TColor background, TColor font) : TPalettizedColorScheme(background, font) {}
};
class TDarkMaterialFilledColorScheme final : public TMaterialFilledColorScheme {
 public:
  TDarkMaterialFilledColorScheme();
  std::string GetName() const override { return "material-filled.dark"; }
};
class TChartColorScheme final : public TSimpleColorScheme {
 public:
  TChartColorScheme()
      : TSimpleColorScheme(0xFFFFFF, RGBColor(0x37, 0x47, 0x4F), RGBColor(0xE8, 0xEA, 0xF6),
                           RGBColor(0x3F, 0x51, 0xB5)) {}
  std::string GetName() const override { return "chart-colors"; }
};
class TDarkChartColorScheme final : public TSimpleColorScheme {
 public:
  TDarkChartColorScheme()
      : TSimpleColorScheme(0x181818, RGBColor(0xE8, 0xEA, 0xF6), RGBColor(0x2D, 0x33, 0x6C),
                           RGBColor(0x5C, 0x6B, 0xC0)) {}
  std::string GetName() const override { return "chart-colors.dark"; }
};
class TBlueSteelColorScheme final : public TSimpleColorScheme {
 public:
  TBlueSteelColorScheme()
      : TSimpleColorScheme(0xFFFFFF, RGBColor(0x2D, 0x37, 0x73), RGBColor(0xE9, 0xEB, 0xF8),
                           RGBColor(0xC8, 0xCF, 0xE9)) {}
  std::string GetName() const override { return "blue-steel-colors"; }
};
class TDarkBlueSteelColorScheme final : public TSimpleColorScheme {
 public:
  TDarkBlueSteelColorScheme()
      : TSimpleColorScheme(0x181818, RGBColor(0xE9, 0xEB, 0xF8), RGBColor(0x1D, 0x23, 0x49),
                           RGBColor(0x3C, 0x49, 0x97)) {}
  std::string GetName() const override { return "blue-steel-colors.dark"; }
};
class TColorsOnBlackScheme final : public TBrightColorScheme {
 public:
  TColorsOnBlackScheme();
  std::string GetName() const override { return "colors-on-black"; }
  void FillPalette() override;
};
class TAquaLeveledScheme : public TPalettizedColorScheme {
 public:
  TAquaLeveledScheme();
  std::string GetName() const override { return "aqua-levels"; }
  void FillPalette() override;
};
class TDarkAquaLeveledScheme final : public TPalettizedColorScheme {
 public:
  TDarkAquaLeveledScheme();
  std::string GetName() const override { return "aqua-levels.dark"; }
  void FillPalette() override;
};
class TSpringLeveledScheme : public TPalettizedColorScheme {
 public:
  TSpringLeveledScheme();
  std::string GetName() const override { return "spring-levels"; }
  void FillPalette() override;
};
class TDarkSpringLeveledScheme final : public TPalettizedColorScheme {
 public:
  TDarkSpringLeveledScheme();
  std::string GetName() const override { return "spring-levels.dark"; }
  void FillPalette() override;
};

}  // namespace mv
