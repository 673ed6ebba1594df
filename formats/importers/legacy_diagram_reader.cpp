/*
 * Reads the older diagram XML format into a map and converts the platform's color and integer
 * texts. TV1MindMapReader::Read first checks the document's kind, then applies the named color
 * scheme and zoom. It creates one loading topic per mindmapsymbol, recording its temporary id and
 * parent id. Once every topic exists it attaches children to parents and ends loading, and only
 * then adds cross links from mindmaprelation elements. A document of the wrong kind ends with
 * EAbort, while a malformed number or color raises the platform's conversion message.
 */
#include "formats/importers/legacy_diagram_reader.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "xml/dictionary.h"
#include "xml/xml_element.h"
#include "xml/xml_text.h"
#include "model/mind_map.h"
#include "styling/sheet_application.h"
#include "styles/sheets/style_catalogue.h"

namespace mv {

namespace {

// A color name as the platform writes it, with the color it reads back.
struct TNamedColor {
  std::string_view name;
  TColor color;
};

// The named colors of the platform, with the system colors at their usual desktop values.
constexpr std::array kNamedColors = {
    TNamedColor{"clBlack", RGBColor(0, 0, 0)},
    TNamedColor{"clMaroon", RGBColor(128, 0, 0)},
    TNamedColor{"clGreen", RGBColor(0, 128, 0)},
    TNamedColor{"clOlive", RGBColor(128, 128, 0)},
    TNamedColor{"clNavy", RGBColor(0, 0, 128)},
    TNamedColor{"clPurple", RGBColor(128, 0, 128)},
    TNamedColor{"clTeal", RGBColor(0, 128, 128)},
    TNamedColor{"clGray", RGBColor(128, 128, 128)},
    TNamedColor{"clSilver", RGBColor(192, 192, 192)},
    TNamedColor{"clRed", RGBColor(255, 0, 0)},
    TNamedColor{"clLime", RGBColor(0, 255, 0)},
    TNamedColor{"clYellow", RGBColor(255, 255, 0)},
    TNamedColor{"clBlue", RGBColor(0, 0, 255)},
    TNamedColor{"clFuchsia", RGBColor(255, 0, 255)},
    TNamedColor{"clAqua", RGBColor(0, 255, 255)},
    TNamedColor{"clWhite", RGBColor(255, 255, 255)},
    TNamedColor{"clLtGray", RGBColor(192, 192, 192)},
    TNamedColor{"clDkGray", RGBColor(128, 128, 128)},
    TNamedColor{"clMoneyGreen", RGBColor(192, 220, 192)},
    TNamedColor{"clSkyBlue", RGBColor(166, 202, 240)},
    TNamedColor{"clCream", RGBColor(255, 251, 240)},
    TNamedColor{"clMedGray", RGBColor(160, 160, 164)},
    TNamedColor{"clNone", clNone},
    TNamedColor{"clDefault", clDefault},
};

// System colors by index (the low byte of 0xFF0000nn), as a desktop shows them by default.
constexpr std::array<TNamedColor, 31> kSystemColors = {
    TNamedColor{"clScrollBar", RGBColor(200, 200, 200)},
    TNamedColor{"clBackground", RGBColor(0, 0, 0)},
    TNamedColor{"clActiveCaption", RGBColor(153, 180, 209)},
    TNamedColor{"clInactiveCaption", RGBColor(191, 205, 219)},
    TNamedColor{"clMenu", RGBColor(240, 240, 240)},
    TNamedColor{"clWindow", RGBColor(255, 255, 255)},
    TNamedColor{"clWindowFrame", RGBColor(100, 100, 100)},
    TNamedColor{"clMenuText", RGBColor(0, 0, 0)},
    TNamedColor{"clWindowText", RGBColor(0, 0, 0)},
    TNamedColor{"clCaptionText", RGBColor(0, 0, 0)},
    TNamedColor{"clActiveBorder", RGBColor(180, 180, 180)},
    TNamedColor{"clInactiveBorder", RGBColor(244, 247, 252)},
    TNamedColor{"clAppWorkSpace", RGBColor(171, 171, 171)},
    TNamedColor{"clHighlight", RGBColor(0, 120, 215)},
    TNamedColor{"clHighlightText", RGBColor(255, 255, 255)},
    TNamedColor{"clBtnFace", RGBColor(240, 240, 240)},
    TNamedColor{"clBtnShadow", RGBColor(160, 160, 160)},
    TNamedColor{"clGrayText", RGBColor(109, 109, 109)},
    TNamedColor{"clBtnText", RGBColor(0, 0, 0)},
    TNamedColor{"clInactiveCaptionText", RGBColor(0, 0, 0)},
    TNamedColor{"clBtnHighlight", RGBColor(255, 255, 255)},
    TNamedColor{"cl3DDkShadow", RGBColor(105, 105, 105)},
    TNamedColor{"cl3DLight", RGBColor(227, 227, 227)},
    TNamedColor{"clInfoText", RGBColor(0, 0, 0)},
    TNamedColor{"clInfoBk", RGBColor(255, 255, 225)},
    TNamedColor{"", RGBColor(0, 0, 0)},  // index 25 is unused
    TNamedColor{"clHotLight", RGBColor(0, 102, 204)},
    TNamedColor{"clGradientActiveCaption", RGBColor(185, 209, 234)},
    TNamedColor{"clGradientInactiveCaption", RGBColor(215, 228, 242)},
    TNamedColor{"clMenuHighlight", RGBColor(0, 120, 215)},
    TNamedColor{"clMenuBar", RGBColor(240, 240, 240)},
};

// A 32-bit integer as the platform reads it: decimal with sign, or "$"/"0x" hexadecimal (which
// may use all 32 bits). Blanks around are allowed.
std::optional<std::uint32_t> ParsePlatformInteger(std::string_view text) {
  while (!text.empty() && IsXMLBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsXMLBlank(text.back())) text.remove_suffix(1);
  // A text that is empty or only blanks is no number.
  if (text.empty()) return std::nullopt;
  bool hex = false;
  bool negative = false;
  // The "$" and "0x" prefixes take no sign, so "-$10" falls to the decimal branch and fails at the
  // "$".
  if (text.front() == '$') {
    hex = true;
    text.remove_prefix(1);
  } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    hex = true;
    text.remove_prefix(2);
  } else if (text.front() == '-' || text.front() == '+') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  // from_chars into an unsigned type accepts no sign of its own, so "+-5" fails. Out-of-range
  // input sets ec and also fails.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, hex ? 16 : 10);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (hex) {
    // Hex may fill all 32 bits: "$FFFFFFFF" gives 0xFFFFFFFF, which ReadInteger reads back as -1.
    if (value > UINT32_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(value);
  }
  // Decimal stays in the int32 range; 2147483648 is accepted only with "-" and gives INT32_MIN.
  if (negative ? value > 2147483648ull : value > 2147483647ull) return std::nullopt;
  const std::int64_t signedValue = negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
  // A negative value is kept as its two's-complement bits, so "-1" and "$FFFFFFFF" give the same
  // result.
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(signedValue));
}

// The platform's conversion error for a text that is not a number.
[[noreturn]] void RaiseNotAnInteger(std::string_view text) {
  // A text that is not a number is quoted back in the message as it was given, blanks included.
  throw EOWToolsException("'" + std::string(text) + "' is not a valid integer value");
}

int ReadInteger(std::string_view text) {
  const auto v = ParsePlatformInteger(text);
  if (!v) RaiseNotAnInteger(text);
  // The value is read back as signed, so hex above 0x7FFFFFFF becomes negative.
  return static_cast<std::int32_t>(*v);
}

// "x,y": the two integers around the first comma.
std::pair<int, int> ReadIntegerPair(std::string_view text) {
  // Example: "12,-5" gives (12, -5). Without a comma, npos + 1 wraps to 0, so both halves read the
  // whole text: "7" gives (7, 7).
  const std::size_t comma = text.find(',');
  return {ReadInteger(text.substr(0, comma)), ReadInteger(text.substr(comma + 1))};
}

TColor ReadColor(std::string_view text) {
  // Unknown names and malformed numbers both raise the integer message.
  const auto color = LegacyColorFromText(text);
  if (!color) RaiseNotAnInteger(text);
  return *color;
}

// Only direct children are searched, and the first match in document order is returned.
const TXMLElement* ChildElement(const TXMLElement& parent, std::string_view name) {
  for (const TXMLElement* child : parent.ChildNodes())
    if (child->IsElement(name)) return child;
  return nullptr;
}

}  // namespace

// Names are tried first, ignoring case, from the named list and then the system list; the unused
// system slot has no name and is skipped. Only after both lists does the text go to the number
// parser.
std::optional<TColor> LegacyColorFromText(std::string_view text) {
  for (const auto& c : kNamedColors)
    if (SameText(c.name, text)) return c.color;
  for (const auto& c : kSystemColors)
    if (!c.name.empty() && SameText(c.name, text)) return c.color;
  const auto value = ParsePlatformInteger(text);
  if (!value) return std::nullopt;
  // An all-ones high byte marks a system color. For example, 0xFF00000F gives index 15, clBtnFace,
  // and any index past the table gives black.
  if ((*value & 0xFF000000u) == 0xFF000000u) {
    const std::uint32_t index = *value & 0xFFFFFFu;
    return index < kSystemColors.size() ? kSystemColors[index].color : clBlack;
  }
  // Every other 32-bit value is returned as the color as it stands.
  return *value;
}

void TV1MindMapReader::Read() {
  const TXMLDocument& document = Document();
  const TXMLElement* root = document.RootElement();
  const TXMLElement* diagram = root ? ChildElement(*root, "mindmapdiagram") : nullptr;
  // Each check that fails (the document name, the root name, its Format, or a missing diagram
  // child) ends the read with EAbort.
  if (!SameText(document.Name(), "orbwrightdiagrams") || !root || !root->IsElement("orbwrightdiagrams") ||
      !SameText(root->Attributes().GetString("Format"), "sfDiagram") || !diagram)
    throw EAbort();

  TMindMap& map = Map();
  const TDictionary& da = diagram->Attributes();
  // The guid is kept so that references to this same diagram can be told apart from references to
  // other diagrams.
  m_diagramGuid = std::string(da.GetString("guid"));

  TStyleSheetCatalogue& catalogue = StyleSheetCatalogue();
  // An unknown scheme name leaves the map's current sheet unchanged; the zoom falls back to 100
  // when the attribute is missing.
  if (TStyleSheet* sheet = catalogue.FindStyleSheet(da.GetString("ColorSchemeName"))) ApplyStyleSheet(*sheet, map);
  if (const TXMLElement* options = diagram->ChildByPath({"meta", "options"}))
    map.ScrollState().Zoom = options->Attributes().GetInteger("zoom", 100);

  for (const auto& t : map.Topics()) {
    t->SetTempId(-100);
    t->TempParentId = -100;
  }

  std::vector<TMindMapNode*> created;
  for (const TXMLElement* symbol : diagram->ChildNodes()) {
    if (!symbol->IsElement("mindmapsymbol")) continue;
    const TDictionary& a = symbol->Attributes();
    // Every symbol starts as a topic without parent in the loading state; its parent is attached
    // after all symbols exist.
    TMindMapNode& topic = map.CreateTopic(nullptr, /*loading=*/true);
    created.push_back(&topic);
    // A missing ShapeID or _parent gives -1.
    topic.SetTempId(a.GetInteger("ShapeID", -1));
    topic.TempParentId = a.GetInteger("_parent", -1);
    topic.SetText(UnescapeXML(a.GetString("Name")), TTextFormat::Plain);

    if (a.HasName("Location")) {
      const std::string_view location = a.GetString("Location");
      // The pair is read only when a comma exists, but a part that is not a number still throws.
      if (location.find(',') != std::string_view::npos) {
        const auto [x, y] = ReadIntegerPair(location);
        topic.SetPosition({static_cast<double>(x), static_cast<double>(y)});
      }
    }
    if (const TXMLElement* name = ChildElement(*symbol, "symbolname")) {
      const TDictionary& na = name->Attributes();
      // The wrap width is the part of Extent before its first comma, so "200,40" gives 200. It is
      // read unless WordBreak is false.
      if (na.GetBoolean("WordBreak", true) && na.HasName("Extent")) {
        const std::string_view extent = na.GetString("Extent");
        topic.SetWrapWidth(ReadInteger(extent.substr(0, extent.find(','))));
      }
    }
    topic.SetIcon(std::string(a.GetString("IconName")));
    topic.SetCollapsed(a.GetBoolean("collapsed", false));

    if (const TXMLElement* ref = symbol->ChildByPath({"references", "diagramref"})) {
      const TDictionary& ra = ref->Attributes();
      const std::string_view guid = ra.GetString("guid");
      // A reference becomes a map link only when it names another diagram. An empty guid, this
      // diagram's own guid, or LinkedToCurrentDiagram set to true all skip it.
      if (!guid.empty() && !SameText(guid, m_diagramGuid) && !ra.GetBoolean("LinkedToCurrentDiagram", false))
        topic.EnsureLink().Set(dlkMap, std::string(guid));
    }

    int palette = a.GetInteger("PaletteInfo", 0);
    // A nonzero PaletteInfo wins; otherwise a positive ColorInfo is shifted up by one. ColorInfo 3
    // gives 4, 0 stays 0, and a negative value ends as 0.
    if (palette == 0) {
      const int colorInfo = a.GetInteger("ColorInfo", 0);
      palette = colorInfo > 0 ? colorInfo + 1 : colorInfo;
    }
    topic.PaletteIndex = palette < 0 ? 0 : palette;

    if (const TXMLElement* visual = ChildElement(*symbol, "visualstyle")) {
      const TDictionary& va = visual->Attributes();
      // Both attributes are required; the third color stays clDefault, and a color text that
      // cannot be read throws.
      if (va.HasName("Symbol") && va.HasName("SymbolPen"))
        topic.SetOwnColors(ReadColor(va.GetString("Symbol")), ReadColor(va.GetString("SymbolPen")), clDefault);
    }
  }

  // Parents are resolved once every symbol exists, so a parent may come later in the file.
  std::vector<std::pair<TMindMapNode*, TMindMapNode*>> links;
  links.reserve(created.size());
  // A topic whose parent id finds no topic through FindById gets no entry here.
  for (TMindMapNode* topic : created)
    if (TMindMapNode* parent = map.FindById(topic->TempParentId)) links.emplace_back(topic, parent);
  map.AttachLoadedTopics(links);
  map.EndTopicLoading();

  for (const TXMLElement* relation : diagram->ChildNodes()) {
    if (!relation->IsElement("mindmaprelation")) continue;
    const TDictionary& a = relation->Attributes();
    // A missing attribute gives -1 as the id passed to FindById.
    TMindMapNode* source = map.FindById(a.GetInteger("SourceSymbol", -1));
    TMindMapNode* target = map.FindById(a.GetInteger("TargetSymbol", -1));
    // A link with a missing end would be dropped by the loading frame anyway.
    if (source && target) map.AddCrossLink(source, target);
  }
}

}  // namespace mv
