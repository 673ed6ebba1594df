#pragma once
// Style sheets: the root of every style chain of a document. A sheet fixes the topic and
// relation levels with their shapes, widths and line styles, and names a color scheme that
// supplies the background and the palette.
#include <memory>
#include <string>

#include "styles/sheets/color_scheme.h"
#include "styles/elements/mind_map_style.h"

namespace mv {

class TStyleSheetCatalogue;

class TStyleSheet : public TLeveledMindMapStyle {
 public:
  // The common constructor: one topic and one hierarchy level item, the line style of
  // hierarchy level 0 (which also shapes the cross-link style), the border style of topic level
  // 0, and the scheme looked up by name in the catalogue (none when the name is empty or there is
  // no catalogue). The text color comes from the scheme's font color, #000000 without scheme.
  TStyleSheet(TStyleSheetCatalogue* catalogue, std::string key, TRelationLineStyle lineStyle,
              TNodeBorderStyle borderStyle, std::string schemeName);

  virtual std::string GetDisplayName() const { return m_displayName; }
  // Removes the sheet's storage, if it has one; true when no file remains.
  virtual bool DeleteStorage() { return false; }
  virtual bool IsCustom() const { return false; }
  // (Re)builds the levels and re-reads the color scheme.
  virtual void ApplyOptions() {}

  // The color scheme's background, whatever the sheet's own flags say.
  TColor GetBackgroundColor() const override;
  TBackgroundPattern* GetBackgroundPattern() const override;

  // Stored line style of hierarchy level item 0; the cross-link style is derived from it.
  void SetLineStyle(TRelationLineStyle lineStyle);
  // Stored text color of the text sub-style.
  void SetTextColorFrom(TColor color);

  const std::string& DisplayName() const { return m_displayName; }
  void SetDisplayName(std::string name) { m_displayName = std::move(name); }
  // Localization key of the display name (empty for custom sheets).
  const std::string& DisplayNameKey() const { return m_displayNameKey; }
  void SetDisplayNameKey(std::string key) { m_displayNameKey = std::move(key); }
  // Not owned: a scheme of the catalogue, or the custom sheet's own scheme.
  TColorScheme* ColorScheme() const { return m_colorScheme; }
  void SetColorScheme(TColorScheme* scheme) { m_colorScheme = scheme; }
  const std::string& Key() const { return m_key; }
  void SetKey(std::string key) { m_key = std::move(key); }
  TStyleSheetCatalogue* Catalogue() const { return m_catalogue; }

 protected:
  // Scheme lookup and text color of the common constructor, repeated by ApplyOptions.
  void ReadColorScheme();
  // Tells the catalogue's observers that the sheet changed.
  void NotifyChanged();

  std::string m_displayName;
  std::string m_displayNameKey;
  TColorScheme* m_colorScheme = nullptr;
  std::string m_key;
  TStyleSheetCatalogue* m_catalogue;
  std::string m_schemeName;
};

// A sheet carried inside a document, with its own scheme.
class TCustomStyleSheet final : public TStyleSheet {
 public:
  explicit TCustomStyleSheet(TStyleSheetCatalogue* catalogue = nullptr);

  std::string GetDisplayName() const override { return Key(); }
  bool IsCustom() const override { return true; }
  // Deletes FileName when it exists; true when no file remains.
  bool DeleteStorage() override;

  TCustomColorScheme& CustomColorScheme() const { return *m_customScheme; }
  const std::string& FileName() const { return m_fileName; }
  void SetFileName(std::string name) { m_fileName = std::move(name); }
  // Days since 1899-12-30 with the time of day as fraction; 0 = none.
  double Timestamp() const { return m_timestamp; }
  void SetTimestamp(double value) { m_timestamp = value; }

 private:
  std::unique_ptr<TCustomColorScheme> m_customScheme;
  std::string m_fileName;
  double m_timestamp = 0;
};

// The built-in sheets.

// Sheets whose levels are set up by SetUpLevels.
class TClassicStyleBase : public TStyleSheet {
 public:
  using TStyleSheet::TStyleSheet;
  void ApplyOptions() override;

 protected:
  virtual void SetUpLevels() = 0;
};

class TBrightColorsStyle final : public TClassicStyleBase {
 public:
  explicit TBrightColorsStyle(TStyleSheetCatalogue* catalogue);

 protected:
  void SetUpLevels() override;
};
class TColorsOnBlackStyle final : public TClassicStyleBase {
 public:
  explicit TColorsOnBlackStyle(TStyleSheetCatalogue* catalogue);

 protected:
  void SetUpLevels() override;
};
class TSoftColorsStyleBase : public TClassicStyleBase {
 public:
  using TClassicStyleBase::TClassicStyleBase;

 protected:
  void SetUpLevels() override;
};
class TSoftColorsStyle final : public TSoftColorsStyleBase {
 public:
  explicit TSoftColorsStyle(TStyleSheetCatalogue* catalogue);
};
class TSoftColorsLeftRightStyle final : public TSoftColorsStyleBase {
 public:
  explicit TSoftColorsLeftRightStyle(TStyleSheetCatalogue* catalogue);

 protected:
  void SetUpLevels() override;
};
class TSpringLevelsStyle final : public TClassicStyleBase {
 public:
  explicit TSpringLevelsStyle(TStyleSheetCatalogue* catalogue);

 protected:
  void SetUpLevels() override;
};
class TAquaLevelsStyle final : public TClassicStyleBase {
 public:
  explicit TAquaLevelsStyle(TStyleSheetCatalogue* catalogue);

 protected:
  void SetUpLevels() override;
};
class TPastelColorsStyle final : public TClassicStyleBase {
 public:
  explicit TPastelColorsStyle(TStyleSheetCatalogue* catalogue);

 protected:
  void SetUpLevels() override;
};
class TGoldenColorsStyle final : public TClassicStyleBase {
 public:
  explicit TGoldenColorsStyle(TStyleSheetCatalogue* catalogue);

 protected:
  void SetUpLevels() override;
};

class TNaturalMaterialColorsStyleBase : public TStyleSheet {
 public:
  using TStyleSheet::TStyleSheet;
  void ApplyOptions() override;
};
class TNaturalMaterialColorsStyle final : public TNaturalMaterialColorsStyleBase {
 public:
  explicit TNaturalMaterialColorsStyle(TStyleSheetCatalogue* catalogue);
};
class TDarkNaturalMaterialColorsStyle final : public TNaturalMaterialColorsStyleBase {
 public:
  explicit TDarkNaturalMaterialColorsStyle(TStyleSheetCatalogue* catalogue);
};

class TBlueSteelStyle final : public TStyleSheet {
 public:
  explicit TBlueSteelStyle(TStyleSheetCatalogue* catalogue);
  void ApplyOptions() override;
};
class TColoredCirclesStyle final : public TStyleSheet {
 public:
  explicit TColoredCirclesStyle(TStyleSheetCatalogue* catalogue);
  void ApplyOptions() override;
};
class TChartStyle final : public TStyleSheet {
 public:
  explicit TChartStyle(TStyleSheetCatalogue* catalogue);
  void ApplyOptions() override;
};

class TGrayScaleStyleBase : public TStyleSheet {
 public:
  using TStyleSheet::TStyleSheet;
};
class TCompactGrayScaleStyle final : public TGrayScaleStyleBase {
 public:
  explicit TCompactGrayScaleStyle(TStyleSheetCatalogue* catalogue);
  void ApplyOptions() override;
};
class TGrayScaleStyle : public TGrayScaleStyleBase {
 public:
  explicit TGrayScaleStyle(TStyleSheetCatalogue* catalogue) : TGrayScaleStyle(catalogue, "system.gray-scale") {}
  void ApplyOptions() override;

 protected:
  TGrayScaleStyle(TStyleSheetCatalogue* catalogue, std::string key);
  void SetUpGrayScaleLevels();
};
class TNaturalGrayScaleStyle final : public TGrayScaleStyle {
 public:
  explicit TNaturalGrayScaleStyle(TStyleSheetCatalogue* catalogue);
  void ApplyOptions() override;
};

class TBlackAndWhiteStyle final : public TStyleSheet {
 public:
  explicit TBlackAndWhiteStyle(TStyleSheetCatalogue* catalogue);
  void ApplyOptions() override;
};

}  // namespace mv
