#pragma once
// The settings that measuring a document reads, as plain values: the fonts of the text roles and
// the markdown filtering switch. The window thread owns the live settings and may change them at
// any time; a worker thread that opens a document measures with a copy taken when the opening
// was asked for, so that the two threads share nothing that changes.
#include <array>
#include <memory>
#include <string>

#include "styles/manager/mind_node_style_data.h"
#include "text/core/markdown_parser.h"

namespace mv {

class TStyleManager;

struct TMeasuringSettings {
  struct TRole {
    std::string fontName;
    double fontSize = 10;
    TFontStyleFlags style;
    double defaultBorderWidth = 1;
    friend bool operator==(const TRole&, const TRole&) = default;
  };
  std::string defaultFontName;
  // Label, central theme, main branch, sub branch, free text, outline.
  std::array<TRole, 6> roles;
  bool markdownFiltering = true;
  friend bool operator==(const TMeasuringSettings&, const TMeasuringSettings&) = default;

  // The calling thread's settings now (StyleManager, TMarkDownProperties).
  static TMeasuringSettings Capture();
};

// While it lives, the calling thread measures with the settings: StyleManager() there is a manager
// of its own with these role fonts, and markdown filtering follows the copied switch. The
// settings are read once, when the scope starts.
class TMeasuringSettingsScope {
 public:
  explicit TMeasuringSettingsScope(const TMeasuringSettings& settings);
  ~TMeasuringSettingsScope();
  TMeasuringSettingsScope(const TMeasuringSettingsScope&) = delete;
  TMeasuringSettingsScope& operator=(const TMeasuringSettingsScope&) = delete;

 private:
  std::unique_ptr<TStyleManager> m_manager;
  TStyleManager* m_previous;
  TMarkDownThreadSetting m_markdown;
};

}  // namespace mv
