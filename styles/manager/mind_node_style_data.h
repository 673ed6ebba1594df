#pragma once
// The font of one text role of a map (central themes, main branches, sub branches, free texts,
// labels, the outline): its pango font description, its line box and its text measurement.
#include <cstdint>
#include <string>
#include <string_view>

#include "draw/pango_objects.h"
#include "styles/manager/text_measure_context.h"

namespace mv {

class TStyleManager;

// The style flags of a font. Documents store them as one byte: bold 1, italic 2, underline 4,
// strike-out 8.
struct TFontStyleFlags {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;

  static TFontStyleFlags FromBits(std::uint8_t bits) {
    return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
  }
  friend bool operator==(const TFontStyleFlags&, const TFontStyleFlags&) = default;
};

// A role's font at 96 pixels per inch: family name, whole points, style.
struct TRoleFont {
  std::string name;
  int size = 10;
  TFontStyleFlags style;
  friend bool operator==(const TRoleFont&, const TRoleFont&) = default;
};

class TPangoMindNodeStyleData {
 public:
  // `manager` hears of every completed font change (see Changed); nullptr for none.
  explicit TPangoMindNodeStyleData(TStyleManager* manager);
  virtual ~TPangoMindNodeStyleData();
  TPangoMindNodeStyleData(const TPangoMindNodeStyleData&) = delete;
  TPangoMindNodeStyleData& operator=(const TPangoMindNodeStyleData&) = delete;

  // The border width of topics whose style chain assigns none.
  double DefaultBorderWidth() const noexcept { return m_defaultBorderWidth; }
  void SetDefaultBorderWidth(double width) noexcept { m_defaultBorderWidth = width; }

  // Both values are the height of one line of text in this font (the measured "Wyg").
  const TTextExtent& LineBox() const noexcept { return m_lineBox; }

  const TRoleFont& Font() const noexcept { return m_font; }
  const std::string& FontName() const noexcept { return m_font.name; }
  // Points; the font's whole size is its rounded value.
  double FontSize() const noexcept { return m_fontSize; }
  bool Bold() const noexcept { return m_font.style.bold; }
  bool Italic() const noexcept { return m_font.style.italic; }

  // Each setter outside a BeginUpdate/EndUpdate bracket completes a change of its own.
  void SetFontName(std::string_view name);
  void SetFontSize(double points);
  void SetBold(bool bold);
  void SetItalic(bool italic);
  void SetFontStyle(const TFontStyleFlags& style);

  // When the outermost bracket closes, the font description and the line box follow the font
  // and Changed is called.
  void BeginUpdate() noexcept { ++m_updateCount; }
  void EndUpdate();

  // Family, size (points x 1024 x the pango size factor), weight 600 or 400, italic or normal.
  // Underline and strike-out are not part of it; whoever draws adds them as layout attributes.
  const PangoFontDescription* FontDescription() const noexcept { return m_description.get(); }

  // The extent of the text in this font without wrapping, in map units (line breaks in the text
  // start new lines). Callers add the italic allowance themselves.
  TTextExtent Measure(std::string_view text) const;

 protected:
  // Tells the style manager that the font changed.
  virtual void Changed();

 private:
  void FontChanged();

  TStyleManager* m_manager;
  double m_defaultBorderWidth = 1.0;
  TTextExtent m_lineBox;
  TRoleFont m_font;
  double m_fontSize = 10;
  IPangoFontDescription m_description;
  std::uint32_t m_fontId = 0;
  int m_updateCount = 0;
  // The font and size the description was last built from.
  TRoleFont m_builtFont;
  double m_builtSize = -1;
};

// A scratch role for one-off fonts: its changes concern nobody.
class TPangoPassiveStyleData final : public TPangoMindNodeStyleData {
 public:
  TPangoPassiveStyleData() : TPangoMindNodeStyleData(nullptr) {}

 protected:
  void Changed() override {}
};

// The font of a topic or free text whose style assigns the font: the font name of its text role,
// the style's flags and round(fontScale x 10) points (the scale is relative to 10 points).
// `scratch` is set up with it (one completed change).
void SetupCustomFont(TPangoMindNodeStyleData& scratch, const TPangoMindNodeStyleData& role,
                     const TFontStyleFlags& style, double fontScale);

}  // namespace mv
