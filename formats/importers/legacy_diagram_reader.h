#pragma once
// The reader of the oldest documents of the family: XML diagrams with the root
// "orbwrightdiagrams", which arrive with the native extension.
#include <optional>
#include <string>
#include <string_view>

#include "base/types.h"
#include "formats/native/mvnx_reader.h"

namespace mv {

class TV1MindMapReader final : public TXMLMindMapReader {
 public:
  using TXMLMindMapReader::TXMLMindMapReader;

  // Builds topics, their tree, texts, icons, colors, collapsed state, wrap widths and map links,
  // then the cross links. A document that is not such a diagram raises EAbort (silent abort).
  // A non-numeric Location, Extent or color raises a number conversion error.
  void Read() override;

  const std::string& DiagramGuid() const { return m_diagramGuid; }

 private:
  std::string m_diagramGuid;
};

// A color as legacy diagrams store it: a name such as "clRed" (any case), a decimal number or a
// "$"- or "0x"-prefixed hexadecimal number of the 32-bit color encoding. System colors (the names
// and the values 0xFF0000nn) become the usual colors of the desktop. Nothing for other texts.
std::optional<TColor> LegacyColorFromText(std::string_view text);

}  // namespace mv
