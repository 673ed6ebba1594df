/*
 * Reads native XML documents into a map. TXMLMindMapReader parses the text into an owned XML
 * document at construction. TMvnxMindMapReader::Read then checks the root, reads meta and style
 * sheet, and creates every topic. Only after all topics exist does it attach them to their parents
 * by id and end their loading state; cross links, groups and the saved selection follow, all found
 * again through those per-text ids. In parcel mode no GUIDs are taken, pasted topics record their
 * original level, and the image names they use are collected.
 */
#include "formats/native/mvnx_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_set>
#include <utility>

#include "base/cancel_token.h"
#include "base/exceptions.h"
#include "formats/native/element_walk.h"
#include "xml/xml_element.h"
#include "xml/xml_filer.h"
#include "xml/xml_text.h"
#include "model/guid.h"
#include "model/mind_map.h"
#include "model/text_rules.h"
#include "styles/sheets/custom_style_sheet_xml.h"
#include "styling/sheet_application.h"
#include "styles/sheets/style_catalogue.h"
#include "styles/sheets/style_elements.h"
#include "styles/elements/mind_map_style.h"
#include "styles/elements/node_group_style.h"
#include "styles/elements/node_style.h"
#include "styles/elements/text_style.h"
#include "text/core/text_formats.h"
#include "text/localization/translation_manager.h"

namespace mv {

namespace {

std::string Str(std::string_view v) {
  return std::string(v);
}

// Old documents keep the mode in "layout" and one combined "layout-direction"; they map onto
// direction and branch order as far as the combination is known, else onto the mode's defaults.
TLayoutOptions LegacyLayoutOptions(TLayoutMode mode, std::string_view directionName) {
  // When the direction name is missing or unknown, top-down and matrix modes start from the bottom
  // direction and every other mode starts from automatic.
  TLegacyDirection legacy = (mode == lmTopDown || mode == lmMatrix) ? lgdBottom : lgdAuto;
  if (auto d = LegacyDirectionFromName(directionName)) legacy = *d;
  // Combinations that the switch does not list keep the mode's default options; a list with
  // lgdRight is one example.
  TLayoutOptions o = DefaultLayoutOptions(mode);
  auto set = [&](TLayoutDirection direction, TBranchOrder flow) {
    o.direction = direction;
    o.flow = flow;
  };
  switch (mode) {
    case lmStrictHorizontal:
      if (legacy == lgdAuto) set(ldAuto, boDefault);
      if (legacy == lgdRight) set(ldRight, boDefault);
      if (legacy == lgdLeft) set(ldLeft, boDefault);
      if (legacy == lgdManual) set(ldManual, boDefault);
      break;
    case lmStrictVertical:
      if (legacy == lgdAuto) set(ldAuto, boDefault);
      if (legacy == lgdTop) set(ldTop, boDefault);
      if (legacy == lgdBottom) set(ldBottom, boDefault);
      if (legacy == lgdManual) set(ldManual, boDefault);
      break;
    case lmList:
      if (legacy == lgdAuto) set(ldAuto, boAuto);
      if (legacy == lgdLeft) set(ldAuto, boRightToLeft);
      if (legacy == lgdTopLtr) set(ldTop, boAuto);
      if (legacy == lgdTopRtl) set(ldTop, boRightToLeft);
      break;
    case lmTopDown:
      if (legacy == lgdTop) set(ldTop, boAuto);
      if (legacy == lgdTopRtl) set(ldTop, boRightToLeft);
      if (legacy == lgdBottomRtl) set(ldAuto, boRightToLeft);
      break;
    case lmHLinear:
      // In horizontal linear mode, automatic becomes the compact alternating direction and right
      // becomes the plain alternating one.
      if (legacy == lgdAuto) set(ldAlternatingCompact, boAuto);
      if (legacy == lgdRight) set(ldAlternating, boAuto);
      if (legacy == lgdTop) set(ldTop, boAuto);
      if (legacy == lgdBottom) set(ldBottom, boRightToLeft);
      break;
    default:
      break;
  }
  return o;
}

std::optional<TPictureSource> ReadSource(const TXMLElement& parent) {
  const TXMLElement* element = Child(parent, "source");
  if (!element) return std::nullopt;
  const TDictionary& a = element->Attributes();
  const auto type = ImageSourceTypeFromName(a.GetString("type"));
  // An unknown type name gives no source at all, even when the source and scribble attributes are
  // present.
  if (!type) return std::nullopt;
  return TPictureSource{*type, Str(a.GetString("source")), Str(a.GetString("scribble"))};
}

// "images://name" (scheme in any case, non-empty rest): the legacy way to name the full picture.
std::string_view ImagesSchemeRest(std::string_view url) {
  constexpr std::string_view scheme = "images://";
  if (url.size() <= scheme.size() || !SameText(url.substr(0, scheme.size()), scheme)) return {};
  return url.substr(scheme.size());
}

}  // namespace

// ---------------------------------------------------------------- TXMLMindMapReader

TXMLMindMapReader::TXMLMindMapReader(TMindMap& map, std::string_view text, TReaderText holding)
    : TMVMindMapReaderBase(map), m_document(std::make_unique<TXMLDocument>()) {
  // With Borrow the document reads the text in place, so the caller's text must outlive this
  // reader.
  if (holding == TReaderText::Borrow)
    TXMLFiler::LoadFromBorrowedText(text, *m_document);
  else
    TXMLFiler::LoadFromText(text, *m_document);
}

TXMLMindMapReader::~TXMLMindMapReader() = default;

// ---------------------------------------------------------------- TMvnxMindMapReader

TMvnxMindMapReader::TMvnxMindMapReader(TMindMap& map, std::string_view text, bool parcelMode, TReaderText holding)
    : TXMLMindMapReader(map, text, holding), m_parcelMode(parcelMode) {}

TMvnxMindMapReader::~TMvnxMindMapReader() = default;

// Checks the root and sets version, generator and scale from its attributes; any mismatch raises
// EAbort, the silent abort.
const TXMLElement& TMvnxMindMapReader::CheckRoot() {
  const TXMLElement* root = Document().RootElement();
  if (!root || !root->IsElement(kNativeRootName)) throw EAbort();
  const TDictionary& a = root->Attributes();
  m_docVersion = a.GetInteger("doc-version", 1);
  // Documents before version 2 carry no generator, so they count as Win32 with an empty generator
  // version.
  if (m_docVersion < 2) {
    m_generator = mgWin32;
    m_generatorVersion.clear();
  } else {
    m_generator = GeneratorFromName(a.GetString("generator"));
    m_generatorVersion = Str(a.GetString("gen-version"));
  }
  // OSX coordinates are scaled by 4/3, so an x of 30 becomes 40; all other generators keep a scale
  // of 1.
  m_scale = m_generator == mgOSX ? 4.0 / 3.0 : 1.0;
  // For Touch and Android documents the document name may differ from the native root name; every
  // other generator must match it.
  if (m_generator != mgTouch && m_generator != mgAndroid && !SameText(Document().Name(), kNativeRootName))
    throw EAbort();
  return *root;
}

void TMvnxMindMapReader::Read() {
  // Read always runs in document mode, even on a reader built for parcels, so GUIDs are taken and
  // original levels are not read.
  m_parcelMode = false;
  const TXMLElement& root = CheckRoot();
  const TXMLElement* mindmap = Child(root, "mindmap");
  if (!mindmap) throw EAbort();
  Map().DocumentInfo().VersionRead = m_docVersion;

  // Without a meta element a style sheet is still chosen, either the embedded one or the
  // catalogue's current one.
  if (const TXMLElement* meta = Child(*mindmap, "meta"))
    ReadMeta(*meta, *mindmap);
  else
    ReadStyleSheet(nullptr, *mindmap);
  // Topics must come first, because cross links and groups find their ends by the ids these topics
  // carry.
  ReadTopics(Child(*mindmap, "topics"));
  // Loading ends and visibility is computed before cross links and groups are read.
  EndTopicLoading();
  ReadCrossLinks(Child(*mindmap, "relations"));
  ReadGroups(Child(*mindmap, "node-groups"));
  Map().RebuildCentralThemes();
  // The stored main central theme is used only if its id names a topic that is a central theme
  // after the rebuild; otherwise the map keeps its own choice.
  if (TMindMapNode* main = Map().FindById(m_mainCentralThemeId); main && main->IsCentralTheme())
    Map().SetMainCentralTheme(main);
  // Runs last, once every element that the selection could name exists.
  RestoreSelection();
}

// ---------------------------------------------------------------- meta

void TMvnxMindMapReader::ReadMeta(const TXMLElement& meta, const TXMLElement& mindmap) {
  TMindMap& map = Map();
  if (const TXMLElement* guid = Child(meta, "guid")) {
    std::string value = Str(guid->Attributes().GetString("guid"));
    // A stored GUID that is not usable is replaced by a new one, so a guid element always leaves a
    // usable read GUID.
    map.DocumentInfo().GuidRead = IsUsableDocumentGuid(value) ? std::move(value) : NewDocumentGuid();
  }
  if (const TXMLElement* title = Child(meta, "title")) {
    const TDictionary& a = title->Attributes();
    // The stored title counts only when it is marked customized.
    if (a.GetBoolean("customized", false)) map.SetCustomTitle(a.GetString("text"));
  }
  ReadStyleSheet(Child(meta, "style"), mindmap);
  const TXMLElement* numbering = Child(meta, "auto-numbering");
  // A missing element and an unknown style name both leave auto-numbering disabled.
  map.AutoNumbering =
      numbering ? AutoNumberingFromName(numbering->Attributes().GetString("style")).value_or(anDisabled) : anDisabled;
  const TXMLElement* rollUp = Child(meta, "auto-roll-up");
  map.AutoRollUp = rollUp && rollUp->Attributes().GetBoolean("enabled", false);
  // Scroll state is read only from Win32 documents.
  if (m_generator == mgWin32)
    if (const TXMLElement* scroll = Child(meta, "scrollstate")) ReadScrollState(*scroll);
  if (const TXMLElement* selection = Child(meta, "selection")) m_selection = ReadSelectionParcel(*selection);
  // An absent id reads as 0, and Read uses it only if a central theme has that id.
  if (const TXMLElement* main = Child(meta, "main-centraltheme"))
    m_mainCentralThemeId = main->Attributes().GetInteger("id", 0);
}

// Picks the sheet in this order: an embedded custom sheet when usable, then the catalogue sheet
// named by the meta key, then the catalogue's current sheet.
void TMvnxMindMapReader::ReadStyleSheet(const TXMLElement* style, const TXMLElement& mindmap) {
  TMindMap& map = Map();
  const std::string key = style ? Str(style->Attributes().GetString("key")) : std::string();
  TStyleSheetCatalogue& catalogue = StyleSheetCatalogue();
  TStyleSheet* sheet = nullptr;
  if (const TXMLElement* custom = Child(mindmap, "stylesheet")) {
    // Unreadable values of a sheet take their defaults. A sheet without a key could not be found
    // again by the document's key, and one of a key the catalogue has gives way to the catalogue's:
    // both count as absent, and the key decides then. The document owns the sheet it carries; a
    // sheet of the same key in another document stays that one's.
    std::unique_ptr<TCustomStyleSheet> read = ReadCustomStyleSheet(*custom);
    if (read && !read->Key().empty() && catalogue.StyleSheetIndex(read->Key()) < 0) {
      sheet = read.get();
      const std::string customKey = read->Key();
      map.SetCustomStyleSheet(std::move(read), customKey);
    }
  }
  if (!sheet) {
    // An empty key or one the catalogue lacks gives index -1, which falls back to the current
    // sheet.
    const int index = key.empty() ? -1 : catalogue.StyleSheetIndex(key);
    sheet = index >= 0 ? &catalogue.StyleSheet(index) : catalogue.CurrentStyleSheet();
  }
  if (sheet)
    map.SetStyleSheet(*sheet, sheet->Key());
  else
    map.SetStyleSheet(TLeveledMindMapStyle(), key);  // no catalogue: keep at least the key
  // The style element's own overrides are read into the map style after the sheet has been set.
  if (style) ReadMapStyleOverrides(*style, map.Style());
}

// Zoom defaults to 100.
void TMvnxMindMapReader::ReadScrollState(const TXMLElement& element) {
  const TDictionary& a = element.Attributes();
  TScrollState& state = Map().ScrollState();
  state.Zoom = a.GetInteger("zoom", 100);
  double x = 0;
  double y = 0;
  // The position is valid only when both x and y parse. Parsing stops at a bad x, and y is then
  // not read.
  state.Valid = TextToFloat(a.GetString("x"), x) && TextToFloat(a.GetString("y"), y);
  if (state.Valid) {
    // Rounds to the nearest whole value, so 12.6 becomes 13.
    state.X = std::nearbyint(x);
    state.Y = std::nearbyint(y);
  }
  // The notification is sent even when the position is invalid, so the zoom is still delivered.
  Map().Changed(mcfScrollState);
}

// Reads the selection record that Read restores and that heads a paste parcel. A missing or
// unknown type leaves the kind None, which RestoreSelection skips.
TSelectionParcel ReadSelectionParcel(const TXMLElement& element) {
  const TDictionary& a = element.Attributes();
  TSelectionParcel p;
  p.kind = ElementKindFromName(a.GetString("type")).value_or(TElementKind::None);
  p.guid = Str(a.GetString("guid"));
  p.ownerKind = ElementKindFromName(a.GetString("container-type")).value_or(TElementKind::None);
  p.isAttached = p.kind == TElementKind::Picture || p.kind == TElementKind::FreeText;
  // child-index takes precedence over the older image attribute, and both default to -1.
  p.ownerIndex = a.GetInteger("child-index", a.GetInteger("image", -1));
  p.sourceId = a.GetInteger("source", -1);
  p.topicId = a.GetInteger("id", -1);
  return p;
}

// ---------------------------------------------------------------- topics

void TMvnxMindMapReader::ReadTopics(const TXMLElement* topics) {
  // Ids are local to one text: topics already in the map must never match them.
  for (const auto& t : Map().Topics()) {
    // Marks every topic already in the map with a temporary id and parent id, before this text's
    // ids are assigned.
    t->SetTempId(-100);
    t->TempParentId = -100;
  }
  // Counting first lets m_created be reserved once; topics are then created in document order.
  std::size_t count = 0;
  ForEachElement(topics, "topic", [&](const TXMLElement&) { ++count; });
  m_created.reserve(count);
  ForEachElement(topics, "topic", [&](const TXMLElement& element) {
    CancelPoint();
    TMindMapNode& topic = CreateTopic();
    m_created.push_back(&topic);
    ReadTopic(element, topic);
  });
  // Parents are resolved only after every topic of the text exists. In parcel mode the image names
  // of the created topics are then gathered for the clipboard.
  ResolveParents();
  if (m_parcelMode) CollectImageNames();
}

void TMvnxMindMapReader::ReadTopic(const TXMLElement& element, TMindMapNode& topic) {
  const TDictionary& a = element.Attributes();
  // A missing id or parent reads as -1.
  topic.SetTempId(a.GetInteger("id", -1));
  topic.TempParentId = a.GetInteger("parent", -1);
  // Parcel topics keep their original level, which paste uses to decide on recoloring, and take no
  // GUID from the parcel.
  if (m_parcelMode)
    topic.OriginalLevel = a.GetInteger("original-level", -1);
  else
    TakeGuid(element, topic);

  std::string text = UnescapeXML(a.GetString("text"));
  // From version 2 the text is also unescaped as topic text after the XML unescape; older text
  // stays as the XML unescape left it.
  if (m_docVersion >= 2) text = UnescapeTopicText(text);
  // The text format defaults to Markdown when its name is missing or unknown.
  topic.SetText(text, TextFormatFromName(a.GetString("textfmt"), TTextFormat::Markdown));
  topic.SetPosition(Scaled(a));

  // A layout element takes precedence over the legacy attributes. The legacy attribute counts only
  // for modes after lmFree; other modes leave the topic's options untouched.
  if (const TXMLElement* layout = Child(element, "layout")) {
    const TDictionary& l = layout->Attributes();
    const TLayoutMode mode = LayoutModeFromName(l.GetString("mode")).value_or(lmParent);
    const TLayoutDirection direction =
        LayoutDirectionFromName(l.GetString("direction")).value_or(DefaultDirection(mode));
    const TBranchOrder flow = BranchOrderFromName(l.GetString("flow")).value_or(DefaultBranchOrder(mode));
    topic.SetLayoutOptions({mode, direction, flow});
  } else if (const auto mode = LayoutModeFromName(a.GetString("layout")); mode && *mode > lmFree) {
    topic.SetLayoutOptions(LegacyLayoutOptions(*mode, a.GetString("layout-direction")));
  }
  // The wrap width is set only when the attribute is present; a present but unreadable value gives
  // -1.
  if (a.HasName("wrap")) topic.SetWrapWidth(a.GetInteger("wrap", -1));

  topic.SetIcon(Str(a.GetString("icon")));
  // The scale is applied only when the icon name produced an icon, and it defaults to 0.
  if (TNodeIcon* icon = topic.Icon()) icon->SetScale(a.GetFloat("icon-scale", 0));

  if (const TXMLElement* embedded = Child(element, "embedded-image")) {
    const TDictionary& e = embedded->Attributes();
    topic.SetEmbeddedImage(Str(e.GetString("name")));
    if (TEmbeddedImage* image = topic.EmbeddedImage()) {
      // A missing scale keeps the image's current scale.
      image->SetScale(e.GetFloat("scale", image->Scale()));
      image->SetClipShape(ClipShapeFromName(e.GetString("clip")).value_or(clsNone));
      image->SetLink(Str(e.GetString("link")));
      image->SetSource(ReadSource(*embedded));
    }
  }

  topic.SetCollapsed(a.GetBoolean("collapsed", false));
  topic.SetOutlineCollapsed(a.GetBoolean("outline-collapsed", false));
  topic.SetHidden(a.GetBoolean("hidden", false));

  // checkbox-mode supersedes the older checkbox and checked pair. Progress is set only for a known
  // mode other than none and a value of 0 or more. A checked old checkbox gives progress 100.
  const std::string_view modeName = a.GetString("checkbox-mode");
  if (!modeName.empty()) {
    const TCheckboxMode mode = CheckboxModeFromName(modeName).value_or(cbmNone);
    topic.SetCheckboxMode(mode);
    const int progress = a.GetInteger("progress", -1);
    if (mode != cbmNone && progress >= 0) topic.SetProgress(progress);
  } else if (a.GetBoolean("checkbox", false)) {
    topic.SetCheckboxMode(cbmCheckbox);
    if (a.GetBoolean("checked", false)) topic.SetProgress(100);
  }

  if (auto date = DateFromText(a.GetString("date"))) topic.SetDate(*date);

  if (const TXMLElement* link = Child(element, "link")) {
    const TDictionary& l = link->Attributes();
    auto value = [&](const char* name) { return Str(l.GetString(name)); };
    // Only the first non-empty kind in this order is used: map, web, cloud map, cloud document,
    // phone contact, email contact.
    if (!l.GetString("diagramref").empty())
      topic.EnsureLink().Set(dlkMap, value("diagramref"), {}, value("element"));
    else if (!l.GetString("urllink").empty())
      topic.EnsureLink().Set(dlkWeb, value("urllink"));
    else if (!l.GetString("cloudmapref").empty())
      topic.EnsureLink().Set(dlkCloudMap, value("cloudmapref"), value("native"), value("element"), value("bookmark"));
    else if (!l.GetString("clouddocref").empty())
      topic.EnsureLink().Set(dlkCloudDocument, value("clouddocref"), value("native"), {}, value("bookmark"));
    else if (!l.GetString("phone-contact").empty())
      topic.EnsureLink().Set(dlkPhoneContact, value("phone-contact"), {}, {}, {}, value("thumbnail"));
    else if (!l.GetString("email-contact").empty())
      topic.EnsureLink().Set(dlkEmailContact, value("email-contact"), {}, {}, {}, value("thumbnail"));
  } else if (!a.GetString("diagramref").empty()) {
    // Old documents name a map link directly on the topic.
    topic.EnsureLink().Set(dlkMap, Str(a.GetString("diagramref")));
  }

  // A hull is set only when marked visible; a missing fill color gives the default color.
  if (const TXMLElement* hull = Child(element, "hull"); hull && hull->Attributes().GetBoolean("visible", false))
    topic.SetHull(TNodeHullStyle{ReadColor(*hull, "fillcolor").value_or(clDefault)});

  if (const TXMLElement* memo = Child(element, "voice-memo"))
    topic.SetVoiceMemo(Str(memo->Attributes().GetString("link")));

  // A nonzero palette takes precedence over colorinfo. For example, palette 0 with colorinfo 3
  // gives 3.
  int colorValue = a.GetInteger("palette", 0);
  if (colorValue == 0) colorValue = a.GetInteger("colorinfo", 0);
  if (const TXMLElement* style = Child(element, "style")) {
    // A style element takes precedence. Own fill and stroke colors are read only without it, and
    // only when the color value is the -1 marker.
    ReadNodeStyle(*style, topic.Style());
  } else if (colorValue == -1) {
    // Copies that older readers take the topic's colors from.
    topic.SetOwnColors(ReadColor(element, "fillcolor").value_or(clDefault),
                       ReadColor(element, "strokecolor").value_or(clDefault), clDefault);
  }
  // Negative values, the -1 marker among them, are stored as palette index 0.
  topic.PaletteIndex = std::max(colorValue, 0);

  if (const TXMLElement* relation = Child(element, "parent-relation")) {
    if (!m_parcelMode) TakeGuid(*relation, topic.ParentRelation());
    // The extras of the line to the parent are read before the parent is known, since parents
    // resolve later.
    ReadRelationExtras(*relation, topic.ParentRelation());
  }
  // children takes precedence over images; both hold images and free texts.
  if (const TXMLElement* children = Child(element, "children"))
    ReadAttached(*children, topic);
  else if (const TXMLElement* images = Child(element, "images"))
    ReadAttached(*images, topic);

  if (const TXMLElement* note = Child(element, "note"))
    topic.SetNote(note->TextContent(), TextFormatFromName(note->Attributes().GetString("textfmt"), TTextFormat::Plain));
}

void TMvnxMindMapReader::ResolveParents() {
  // Parents are looked up only now, so a parent may stand after its child in the file. The map's
  // id index keeps the first created topic of an id, as a front-to-back search would find it.
  std::vector<std::pair<TMindMapNode*, TMindMapNode*>> links;
  links.reserve(m_created.size());
  for (TMindMapNode* topic : m_created)
    if (TMindMapNode* parent = Map().FindById(topic->TempParentId)) links.emplace_back(topic, parent);
  // Links that would close a loop are dropped there: those topics stay central themes.
  Map().AttachLoadedTopics(links);
}

void TMvnxMindMapReader::EndTopicLoading() {
  // Leaving the loading state first: it makes hidden central themes visible again.
  for (TMindMapNode* topic : m_created) topic->EndLoading();
  // Walks from every central theme of the map downward, which covers the topics that were in the
  // map before this read too.
  for (TMindMapNode* c : Map().CentralThemes()) c->UpdateVisibility();
}

// ---------------------------------------------------------------- relations and groups

void TMvnxMindMapReader::ReadCrossLinks(const TXMLElement* relations) {
  ForEachElement(relations, "relation", [&](const TXMLElement& element) {
    const TDictionary& a = element.Attributes();
    TMindMapNode* source = Map().FindById(a.GetInteger("source", -1));
    TMindMapNode* target = Map().FindById(a.GetInteger("target", -1));
    // A relation whose source or target is missing or unknown is skipped.
    if (!source || !target) return;
    TCrossLink& link = CreateCrossLink(*source, *target);
    if (!m_parcelMode) TakeGuid(element, link);
    link.SetAsHierarchy(a.GetBoolean("asHierarchy", false));
    ReadRelationExtras(element, link);
  });
}

// Shared by parent relations and cross links: the style, one custom path point with missing
// coordinates as 0, then attached images and texts.
void TMvnxMindMapReader::ReadRelationExtras(const TXMLElement& element, TMindMapRelation& relation) {
  if (const TXMLElement* style = Child(element, "style")) ReadRelationStyle(*style, relation.Style());
  if (const TXMLElement* path = Child(element, "path"))
    if (const TXMLElement* point = Child(*path, "custom-point")) {
      const TDictionary& p = point->Attributes();
      relation.SetCustomPoint({p.GetFloat("x", 0), p.GetFloat("y", 0)});
    }
  if (const TXMLElement* children = Child(element, "children")) ReadAttached(*children, relation);
}

void TMvnxMindMapReader::ReadGroups(const TXMLElement* groups) {
  ForEachElement(groups, "node-group", [&](const TXMLElement& element) {
    const TXMLElement* topics = Child(element, "topics");
    if (!topics) return;
    std::vector<TMindMapNode*> members;
    ForEachElement(topics, "topic", [&](const TXMLElement& t) {
      // Member ids that find no topic are dropped. A group left with no members is not created,
      // because CreateGroup needs at least one.
      if (TMindMapNode* topic = Map().FindById(t.Attributes().GetInteger("id", -1))) members.push_back(topic);
    });
    if (members.empty()) return;
    TNodeGroup& group = CreateGroup(members);
    if (!m_parcelMode) TakeGuid(element, group);
    if (const TXMLElement* style = Child(element, "style")) ReadGroupStyle(*style, group.Style());
  });
}

// ---------------------------------------------------------------- attached elements

void TMvnxMindMapReader::ReadAttached(const TXMLElement& element, TCompositeElement& owner) {
  // Child elements other than image and text are ignored, and the order of images and texts is
  // kept.
  for (const TXMLElement* child : element.ChildNodes()) {
    if (child->IsElement("image"))
      ReadImage(*child, owner);
    else if (child->IsElement("text"))
      ReadText(*child, owner);
  }
}

void TMvnxMindMapReader::ReadImage(const TXMLElement& element, TCompositeElement& owner) {
  const TDictionary& a = element.Attributes();
  std::string name = Str(a.GetString("name"));
  std::string thumbnail = Str(a.GetString("thumbnail"));
  std::string link;
  if (const TXMLElement* l = Child(element, "link")) link = Str(l->Attributes().GetString("urllink"));
  if (thumbnail.empty()) {
    if (const std::string_view rest = ImagesSchemeRest(link); !rest.empty()) {
      thumbnail = std::move(name);
      name = Str(rest);
      link.clear();
    }
  }
  TMindMapImage& image = owner.AddImage(std::move(name), std::move(thumbnail));
  if (!m_parcelMode) TakeGuid(element, image);
  // The offset is scaled like topic positions, and the scale defaults to 1.
  image.SetOffset(Scaled(a));
  image.SetScale(a.GetFloat("scale", 1));
  image.SetPositionLocked(a.GetBoolean("position-locked", false));
  image.SetClipShape(ClipShapeFromName(a.GetString("clip")).value_or(clsNone));
  image.SetLink(std::move(link));
  image.SetSource(ReadSource(element));
}

void TMvnxMindMapReader::ReadText(const TXMLElement& element, TCompositeElement& owner) {
  const TDictionary& a = element.Attributes();
  std::string text;
  // Without a note element the free text is empty Markdown.
  TTextFormat format = TTextFormat::Markdown;
  if (const TXMLElement* note = Child(element, "note")) {
    text = Str(note->TextContent());
    format = TextFormatFromName(note->Attributes().GetString("textfmt"), TTextFormat::Markdown);
  }
  TMindMapText& free = owner.AddText(std::move(text), format);
  if (!m_parcelMode) TakeGuid(element, free);
  // A missing y defaults to -50 before scaling, so an OSX text without y gets about -66.67.
  free.SetOffset(Scaled(a, -50));
  free.SetNested(a.GetBoolean("nested", false));
  if (const TXMLElement* style = Child(element, "style")) ReadTextStyle(*style, free.Style());
}

TFloatPoint TMvnxMindMapReader::Scaled(const TDictionary& a, double defaultY) const {
  // Scaling can overflow the largest number a file may hold; such a coordinate counts as 0.
  auto scaled = [&](double v) { return std::isfinite(v * m_scale) ? v * m_scale : 0.0; };
  return {scaled(a.GetFloat("x", 0)), scaled(a.GetFloat("y", defaultY))};
}

void TMvnxMindMapReader::TakeGuid(const TXMLElement& element, TMindMapElement& target) const {
  const std::string_view guid = element.Attributes().GetString("guid");
  // An empty or missing guid leaves the element's current GUID unchanged.
  if (!guid.empty()) target.SetGuid(Str(guid));
}

// ---------------------------------------------------------------- selection

TCrossLink* TMvnxMindMapReader::FindCrossLink(int sourceId, int targetId) const {
  const TMindMapNode* source = Map().FindById(sourceId);
  const TMindMapNode* target = Map().FindById(targetId);
  if (!source || !target) return nullptr;
  // Returns the first link with exactly these ends in this direction; a link from target to source
  // does not match.
  for (const auto& link : Map().CrossLinks())
    if (link->Source() == source && link->Target() == target) return link.get();
  return nullptr;
}

void TMvnxMindMapReader::RestoreSelection() {
  const TSelectionParcel& p = m_selection;
  if (p.kind == TElementKind::None) return;
  // The GUID is tried first; only an empty GUID, or one that finds nothing, leads to the search by
  // ids.
  TMindMapElement* element = p.guid.empty() ? nullptr : Map().FindByGuid(p.guid);
  if (!element) {
    TMindMapNode* topic = Map().FindById(p.topicId);
    if (p.isAttached) {
      TCompositeElement* owner = nullptr;
      // For a cross-link owner, the parcel's id serves as the target and sourceId as the source.
      if (p.ownerKind == TElementKind::CrossLink)
        owner = FindCrossLink(p.sourceId, p.topicId);
      else if (p.ownerKind == TElementKind::ParentRelation)
        owner = topic && topic->Parent() ? &topic->ParentRelation() : nullptr;
      else
        owner = topic;
      // An index outside the owner's attached elements selects the owner itself, for example index
      // 2 when it holds two.
      if (owner && p.ownerIndex >= 0 && p.ownerIndex < owner->AttachedCount())
        element = &owner->AttachedElements(p.ownerIndex);
      else
        element = owner;
    } else if (p.kind == TElementKind::CrossLink) {
      TCrossLink* link = FindCrossLink(p.sourceId, p.topicId);
      // A cross link that cannot be found again falls back to the topic with the parcel's id.
      element = link ? static_cast<TMindMapElement*>(link) : topic;
    } else if (p.kind == TElementKind::ParentRelation) {
      // A central theme has no line to a parent to select: the topic stands in.
      element = topic && topic->Parent() ? static_cast<TMindMapElement*>(&topic->ParentRelation()) : topic;
    } else {
      element = topic;
    }
  }
  // When nothing is found the selection stays empty; EndOfReading then selects the main central
  // theme.
  if (element) Map().Select(element);
}

}  // namespace mv
