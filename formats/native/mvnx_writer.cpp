/*
 * Writes a whole mind map, or the focused selection, as native XML. StartDocument builds a new
 * document with the root attributes. CollectTopics then numbers the topics in pre-order into
 * m_topics, m_levels and m_ids, and IdOf, the topic writer, the cross-link and group writers and
 * WriteSelectionAttributes all read those ids, so it has to run first. Write adds the meta block
 * and any custom style sheet. WriteSelection turns on parcel mode so that original levels are
 * kept, and it also gathers the clipboard's plain text and sorted image names.
 */
#include "formats/native/mvnx_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/exceptions.h"
#include "formats/native/mvnx_values.h"
#include "styles/sheets/style_elements.h"
#include "xml/xml_element.h"
#include "xml/xml_filer.h"
#include "model/guid.h"
#include "model/mind_map.h"
#include "model/text_rules.h"
#include "styles/sheets/custom_style_sheet_xml.h"
#include "styling/sheet_application.h"
#include "styles/sheets/style_catalogue.h"
#include "styles/elements/mind_map_style.h"
#include "styles/elements/node_group_style.h"
#include "styles/elements/node_style.h"
#include "styles/elements/relation_style.h"
#include "styles/elements/text_style.h"
#include "text/core/text_formats.h"

#ifndef MV_GEN_VERSION
// This version is used when the build supplies none.
#define MV_GEN_VERSION "0.0.0"
#endif

namespace mv {

namespace {

// major.minor.release of this program.
std::string GeneratorVersionText() {
  int major = 0;
  int minor = 0;
  int release = 0;
  // sscanf leaves missing parts at zero and the reformat drops any trailing text: "4.2" becomes
  // "4.2.0" and "1.2.3-beta" becomes "1.2.3".
  std::sscanf(MV_GEN_VERSION, "%d.%d.%d", &major, &minor, &release);
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%d.%d.%d", major, minor, release);
  return buffer;
}

// A note is written when it holds a character above code 32.
bool HasVisibleText(std::string_view text) {
  // Bytes of UTF-8 characters are above 32, so any non-ASCII text counts as visible; a note of
  // spaces and control characters alone is not written.
  for (const char c : text)
    if (static_cast<unsigned char>(c) > 32) return true;
  return false;
}

void WriteSource(TXMLElement& parent, const std::optional<TPictureSource>& source) {
  if (!source) return;
  TDictionary& a = parent.AddElement("source")->Attributes();
  a.AddString("type", ImageSourceTypeName(source->type));
  a.AddString("source", source->source);
  a.AddString("scribble", source->scribble);
}

void WriteGuid(TDictionary& a, const TMindMapElement& element) {
  // An existing GUID is written; none is created here.
  if (element.HasGuid()) a.AddString("guid", element.Guid());
}

}  // namespace

TMvnxMindMapWriter::TMvnxMindMapWriter(TMindMap& map) : TMVMindMapWriterBase(map) {}

TMvnxMindMapWriter::~TMvnxMindMapWriter() = default;

TXMLElement& TMvnxMindMapWriter::StartDocument() {
  // Each call replaces the previous document, so elements taken from an earlier one no longer
  // belong to the current output.
  m_document = std::make_unique<TXMLDocument>();
  m_document->SetName(kNativeRootName);
  m_document->SetEncoding("UTF-8");
  m_document->SetIndent(false);
  TXMLElement* root = m_document->AddElement(kNativeRootName);
  TDictionary& a = root->Attributes();
  a.AddString("generator", kNativeGeneratorName);
  a.AddString("gen-version", GeneratorVersionText());
  a.AddInteger("doc-version", kNativeDocVersion);
  return *root;
}

void TMvnxMindMapWriter::CollectTopics(const std::vector<TMindMapNode*>& roots) {
  m_topics.clear();
  m_levels.clear();
  m_ids.clear();
  // Pre-order with an explicit stack: branches may nest very deeply.
  std::vector<std::pair<TMindMapNode*, int>> stack;
  // Roots and children are pushed in reverse, so they pop in their original order: A with children
  // B and C gets ids A=0, B=1, C=2. In parcel mode a root starts at its real level, otherwise at
  // 0.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.emplace_back(*it, m_parcelMode ? (*it)->Level() : 0);
  while (!stack.empty()) {
    auto [topic, level] = stack.back();
    stack.pop_back();
    // An id is the topic's position in m_topics. A topic reached a second time, for example a
    // selected root that lies under another selected root, keeps its first id and is not written
    // again.
    if (!m_ids.try_emplace(topic, static_cast<int>(m_topics.size())).second) continue;
    m_topics.push_back(topic);
    m_levels.push_back(level);
    const auto& children = topic->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.emplace_back(*it, level + 1);
  }
}

int TMvnxMindMapWriter::IdOf(const TMindMapNode* topic) const {
  auto it = m_ids.find(topic);
  // Topics not collected give -1, and so does a null parent, which is how central themes get
  // parent -1.
  return it == m_ids.end() ? -1 : it->second;
}

// ---------------------------------------------------------------- documents

std::string TMvnxMindMapWriter::Write() {
  // Topics are collected before the meta block, because the selection and main-theme entries there
  // need their ids.
  m_parcelMode = false;
  TMindMap& map = Map();
  TXMLElement& root = StartDocument();
  CollectTopics(map.CentralThemes());
  TXMLElement& mindmap = *root.AddElement("mindmap");
  WriteMeta(mindmap);
  WriteTopics(*mindmap.AddElement("topics"));
  WriteCrossLinks(*mindmap.AddElement("relations"));
  WriteGroups(mindmap);
  // A style sheet is embedded only when the document's sheet is a custom one.
  if (auto* custom = dynamic_cast<const TCustomStyleSheet*>(FindDocumentStyleSheet(map, map.StyleSheetKey())))
    WriteCustomStyleSheet(*custom, *mindmap.AddElement("stylesheet"));
  return TXMLFiler::SaveToText(*m_document);
}

void TMvnxMindMapWriter::WriteMeta(TXMLElement& mindmap) {
  TMindMap& map = Map();
  TXMLElement& meta = *mindmap.AddElement("meta");
  const TDocumentInfo& info = map.DocumentInfo();
  // The identity is the GUID written back; a map that never had one gets a new one.
  std::string guid = info.Identity.empty() ? info.GuidRead : info.Identity;
  if (guid.empty()) guid = NewDocumentGuid();
  meta.AddElement("guid")->Attributes().AddString("guid", guid);

  TDictionary& title = meta.AddElement("title")->Attributes();
  if (map.CustomTitle().empty()) {
    title.AddString("text", EscapeTopicText(map.Title()));
  } else {
    // Custom titles hold no line breaks, and readers take them without the text escape, which
    // would only double their backslashes.
    title.AddString("text", map.CustomTitle());
    title.AddBoolean("customized", true);
  }
  meta.AddElement("images")->Attributes().AddBoolean("containsImages", true);

  TXMLElement& style = *meta.AddElement("style");
  style.Attributes().AddString("key", map.StyleSheetKey());
  WriteMapStyleOverrides(map.Style(), style);

  meta.AddElement("auto-numbering")->Attributes().AddString("style", AutoNumberingName(map.AutoNumbering));
  if (map.AutoRollUp) meta.AddElement("auto-roll-up")->Attributes().AddBoolean("enabled", true);

  const TScrollState& scroll = map.ScrollState();
  TDictionary& s = meta.AddElement("scrollstate")->Attributes();
  // The zoom is always written, and x and y only for a valid scroll state.
  s.AddInteger("zoom", scroll.Zoom);
  if (scroll.Valid) {
    // Values are rounded to nearest and clamped to int32, and non-finite values become 0: 3e10 is
    // written 2147483647.
    auto toInt = [](double v) {
      return static_cast<std::int32_t>(
          std::clamp(std::isfinite(v) ? std::nearbyint(v) : 0.0, -2147483648.0, 2147483647.0));
    };
    s.AddInteger("x", toInt(scroll.X));
    s.AddInteger("y", toInt(scroll.Y));
  }

  if (TMindMapElement* focused = map.FocusedElement())
    WriteSelectionAttributes(*meta.AddElement("selection"), *focused);

  const TMindMapNode* main = map.StoredMainCentralTheme();
  // When no main theme is stored, the first central theme is used, and it is written only if it
  // was collected.
  if (!main && !map.CentralThemes().empty()) main = map.CentralThemes().front();
  if (main && IdOf(main) >= 0) meta.AddElement("main-centraltheme")->Attributes().AddInteger("id", IdOf(main));
}

void TMvnxMindMapWriter::WriteSelectionAttributes(TXMLElement& element, TMindMapElement& focused) {
  TDictionary& a = element.Attributes();
  const TElementKind kind = focused.ElementKind();
  a.AddString("type", ElementKindName(kind));
  // A missing GUID is taken through GetGuid only when the map hands GUIDs out.
  if (focused.HasGuid())
    a.AddString("guid", focused.Guid());
  else if (Map().GuidsHandedOut())
    a.AddString("guid", focused.GetGuid());

  TCompositeElement* owner = nullptr;
  if (auto* contained = dynamic_cast<TContainedElement*>(&focused)) {
    owner = contained->Owner();
    if (owner) {
      const int index = owner->IndexOfAttached(contained);
      a.AddString("container-type", ElementKindName(owner->ElementKind()));
      a.AddInteger("child-index", index);
      // "image" repeats the attached element's index under a second name.
      a.AddInteger("image", index);
    }
  }
  // A contained element is located through its owner: a topic by its id, a cross link by its
  // source and target ids, a parent relation by its child's id. Ids of -1 are omitted.
  TMindMapElement* anchor = owner ? static_cast<TMindMapElement*>(owner) : &focused;
  int source = -1;
  int id = -1;
  if (auto* topic = dynamic_cast<TMindMapNode*>(anchor)) {
    id = IdOf(topic);
  } else if (auto* link = dynamic_cast<TCrossLink*>(anchor)) {
    source = IdOf(link->Source());
    id = IdOf(link->Target());
  } else if (auto* relation = dynamic_cast<TParentRelation*>(anchor)) {
    id = IdOf(relation->Child());
  }
  if (source >= 0) a.AddInteger("source", source);
  if (id >= 0) a.AddInteger("id", id);
}

// ---------------------------------------------------------------- topics

void TMvnxMindMapWriter::WriteTopics(TXMLElement& parent) {
  for (std::size_t i = 0; i < m_topics.size(); ++i) WriteTopic(parent, *m_topics[i], static_cast<int>(i), m_levels[i]);
}

void TMvnxMindMapWriter::WriteTopic(TXMLElement& topics, TMindMapNode& topic, int id, int level) {
  TXMLElement& e = *topics.AddElement("topic");
  TDictionary& a = e.Attributes();
  a.AddInteger("id", id);
  // A central theme has no parent, so its parent id is written as -1.
  a.AddInteger("parent", IdOf(topic.Parent()));
  WriteGuid(a, topic);
  // In parcel mode the topic's original level is kept, so a paste can compare it with the level it
  // lands at.
  if (m_parcelMode) a.AddInteger("original-level", level);
  a.AddFixed("x", topic.GetPosition().x);
  a.AddFixed("y", topic.GetPosition().y);

  const TNodeStyle& style = topic.Style();
  const bool ownColors = (style.AssignedValues() & (nsvFillColor | nsvStrokeColor)) != 0;
  if (topic.PaletteIndex != 0 || ownColors) {
    a.AddInteger("palette", topic.PaletteIndex);
    // colorinfo -1 marks topics with their own colors; palette 3 without them writes palette=3 and
    // colorinfo=3.
    a.AddInteger("colorinfo", ownColors ? -1 : topic.PaletteIndex);
  }
  if (const TNodeIcon* icon = topic.Icon()) {
    a.AddString("icon", icon->Name());
    // Only a non-stock icon that has a scale writes one.
    if (!icon->IsStock() && icon->HasScale()) a.AddFloat("icon-scale", icon->Scale());
  }
  if (topic.Collapsed()) a.AddBoolean("collapsed", true);
  if (topic.OutlineCollapsed()) a.AddBoolean("outline-collapsed", true);
  if (topic.Hidden()) a.AddBoolean("hidden", true);
  if (topic.CheckboxMode() != cbmNone) {
    a.AddString("checkbox-mode", CheckboxModeName(topic.CheckboxMode()));
    // Roll-up progress is not written, and a progress of 100 or more also marks the checkbox
    // checked.
    if (topic.CheckboxMode() != cbmRollUpProgress) a.AddInteger("progress", topic.Progress());
    a.AddBoolean("checkbox", true);
    if (topic.Progress() >= 100) a.AddBoolean("checked", true);
  }
  if (topic.HasDate()) a.AddString("date", DateToText(topic.Date()));
  // The text is escaped first and protected afterwards, so an "&lt;" in the text becomes
  // "&amp;lt;", while "a\nb" becomes "a\\Nb".
  a.AddString("text", ProtectEntities(EscapeTopicText(topic.Text())));
  // Markdown is the default and is left out; notes use Plain as their default.
  if (topic.TextFormat() != TTextFormat::Markdown) a.AddString("textfmt", TextFormatName(topic.TextFormat()));

  // Layout is written only when options exist and do not just follow the parent.
  if (const auto& options = topic.LayoutOptions(); options && options->mode != lmParent) {
    TDictionary& l = e.AddElement("layout")->Attributes();
    l.AddString("mode", LayoutModeName(options->mode));
    l.AddString("direction", LayoutDirectionName(options->direction));
    l.AddString("flow", BranchOrderName(options->flow));
  }
  if (style.HasAssignedValues()) WriteNodeStyle(style, *e.AddElement("style"));
  if (ownColors) {
    WriteColor(e, "fillcolor", topic.EffectiveFillColor());
    WriteColor(e, "strokecolor", topic.EffectiveStrokeColor());
  }
  if (const auto& hull = topic.Hull()) {
    TXMLElement& h = *e.AddElement("hull");
    h.Attributes().AddBoolean("visible", true);
    if (hull->HasFillColor()) WriteColor(h, "fillcolor", hull->FillColor);
  }
  if (topic.Parent()) {
    TParentRelation& relation = topic.ParentRelation();
    // A parent relation is written only when it has a GUID, a style, a custom point or attached
    // elements.
    if (relation.HasGuid() || relation.Style().HasAssignedValues() || relation.HasCustomPoint() ||
        relation.AttachedCount() > 0) {
      TXMLElement& r = *e.AddElement("parent-relation");
      WriteGuid(r.Attributes(), relation);
      WriteRelationExtras(r, relation);
    }
  }
  if (const TEmbeddedImage* image = topic.EmbeddedImage()) {
    TXMLElement& i = *e.AddElement("embedded-image");
    TDictionary& ia = i.Attributes();
    ia.AddString("name", image->Name());
    ia.AddFloat("scale", image->Scale());
    ia.AddString("link", image->Link());
    if (image->ClipShape() != clsNone) ia.AddString("clip", ClipShapeName(image->ClipShape()));
    WriteSource(i, image->Source());
  }
  if (const TDiagramLink* link = topic.Link()) {
    TDictionary& l = e.AddElement("link")->Attributes();
    // Each link kind has its own target attribute name; an unlisted kind writes an empty link
    // element.
    switch (link->Kind()) {
      case dlkMap:
        l.AddString("diagramref", link->Target());
        l.AddString("element", link->Element());
        break;
      case dlkWeb:
        l.AddString("urllink", link->Target());
        break;
      case dlkCloudMap:
        l.AddString("cloudmapref", link->Target());
        l.AddString("element", link->Element());
        l.AddString("native", link->Native());
        l.AddString("bookmark", link->Bookmark());
        break;
      case dlkCloudDocument:
        l.AddString("clouddocref", link->Target());
        l.AddString("native", link->Native());
        l.AddString("bookmark", link->Bookmark());
        break;
      case dlkPhoneContact:
        l.AddString("phone-contact", link->Target());
        l.AddString("thumbnail", link->Thumbnail());
        break;
      case dlkEmailContact:
        l.AddString("email-contact", link->Target());
        l.AddString("thumbnail", link->Thumbnail());
        break;
    }
  }
  if (!topic.VoiceMemo().empty()) e.AddElement("voice-memo")->Attributes().AddString("link", topic.VoiceMemo());
  if (topic.AttachedCount() > 0) {
    // The "children" list holds the attached pictures and free texts, and the "images" list holds
    // the pictures again.
    WriteAttached(e, "children", topic, false);
    WriteAttached(e, "images", topic, true);
  }
  if (HasVisibleText(topic.Note())) {
    TXMLElement& n = *e.AddElement("note");
    if (topic.NoteFormat() != TTextFormat::Plain)
      n.Attributes().AddString("textfmt", TextFormatName(topic.NoteFormat()));
    n.AddText(topic.Note());
  }
}

// This is shared by parent relations and cross links: a style, a custom point under "path", and
// attached elements.
void TMvnxMindMapWriter::WriteRelationExtras(TXMLElement& element, TMindMapRelation& relation) {
  if (relation.Style().HasAssignedValues()) WriteRelationStyle(relation.Style(), *element.AddElement("style"));
  if (relation.HasCustomPoint()) {
    TDictionary& p = element.AddElement("path")->AddElement("custom-point")->Attributes();
    p.AddFixed("x", relation.CustomPoint().x);
    p.AddFixed("y", relation.CustomPoint().y);
  }
  if (relation.AttachedCount() > 0) WriteAttached(element, "children", relation, false);
}

void TMvnxMindMapWriter::WriteAttached(TXMLElement& parent, const char* name, TCompositeElement& owner,
                                       bool imagesOnly) {
  bool anyImage = false;
  // The scan stops at the first picture.
  for (int i = 0; i < owner.AttachedCount() && !anyImage; ++i)
    anyImage = owner.AttachedElements(i).ElementKind() == TElementKind::Picture;
  // Only the images list is skipped when there is no picture; a "children" list is always created.
  if (imagesOnly && !anyImage) return;
  TXMLElement& list = *parent.AddElement(name);
  for (int i = 0; i < owner.AttachedCount(); ++i) {
    TContainedElement& element = owner.AttachedElements(i);
    if (auto* image = dynamic_cast<TMindMapImage*>(&element))
      WriteImage(list, *image);
    else if (auto* text = dynamic_cast<TMindMapText*>(&element); text && !imagesOnly)
      WriteText(list, *text);
  }
}

void TMvnxMindMapWriter::WriteImage(TXMLElement& parent, TMindMapImage& image) {
  TXMLElement& e = *parent.AddElement("image");
  TDictionary& a = e.Attributes();
  WriteGuid(a, image);
  a.AddString("name", image.Name());
  a.AddString("thumbnail", image.Thumbnail());
  a.AddFixed("x", image.Offset().x);
  a.AddFixed("y", image.Offset().y);
  a.AddFixed("scale", image.Scale());
  if (image.PositionLocked()) a.AddBoolean("position-locked", true);
  if (image.ClipShape() != clsNone) a.AddString("clip", ClipShapeName(image.ClipShape()));
  if (!image.Link().empty()) e.AddElement("link")->Attributes().AddString("urllink", image.Link());
  WriteSource(e, image.Source());
}

void TMvnxMindMapWriter::WriteText(TXMLElement& parent, TMindMapText& text) {
  TXMLElement& e = *parent.AddElement("text");
  TDictionary& a = e.Attributes();
  WriteGuid(a, text);
  a.AddFixed("x", text.Offset().x);
  a.AddFixed("y", text.Offset().y);
  if (text.Nested()) a.AddBoolean("nested", true);
  TXMLElement& note = *e.AddElement("note");
  if (text.TextFormat() != TTextFormat::Markdown)
    note.Attributes().AddString("textfmt", TextFormatName(text.TextFormat()));
  // The note element is always present, even for an empty text, and Markdown is its default
  // format.
  if (!text.Text().empty()) note.AddText(text.Text());
  if (text.Style().HasAssignedValues()) WriteTextStyle(text.Style(), *e.AddElement("style"));
}

// ---------------------------------------------------------------- relations and groups

void TMvnxMindMapWriter::WriteCrossLinks(TXMLElement& parent) {
  for (const auto& link : Map().CrossLinks()) {
    const int source = IdOf(link->Source());
    const int target = IdOf(link->Target());
    // Links with an end outside the collected topics are skipped, so a parcel drops links that
    // leave the selection.
    if (source < 0 || target < 0) continue;
    TXMLElement& e = *parent.AddElement("relation");
    TDictionary& a = e.Attributes();
    WriteGuid(a, *link);
    a.AddInteger("source", source);
    a.AddInteger("target", target);
    if (link->AsHierarchy()) a.AddBoolean("asHierarchy", true);
    WriteRelationExtras(e, *link);
  }
}

void TMvnxMindMapWriter::WriteGroups(TXMLElement& parent) {
  TXMLElement* groups = nullptr;
  for (const auto& group : Map().Groups()) {
    std::vector<int> ids;
    for (const TMindMapNode* member : group->Members())
      if (const int id = IdOf(member); id >= 0) ids.push_back(id);
    // Members outside the collection are dropped, and a group left with none is not written; the
    // node-groups container is created only for the first group that is written.
    if (ids.empty()) continue;
    if (!groups) groups = parent.AddElement("node-groups");
    TXMLElement& e = *groups->AddElement("node-group");
    WriteGuid(e.Attributes(), *group);
    WriteGroupStyle(group->Style(), *e.AddElement("style"));
    TXMLElement& topics = *e.AddElement("topics");
    for (const int id : ids) topics.AddElement("topic")->Attributes().AddInteger("id", id);
  }
}

// ---------------------------------------------------------------- selection parcels

TSelectionClip TMvnxMindMapWriter::WriteSelection() {
  TMindMap& map = Map();
  TMindMapElement* focused = map.FocusedElement();
  const TElementKind kind = focused ? focused->ElementKind() : TElementKind::None;
  // Anything but a topic, picture or free text, including no focus at all, cannot be copied.
  if (kind != TElementKind::Topic && kind != TElementKind::Picture && kind != TElementKind::FreeText)
    throw EOWToolsException("Selected element cannot be copied");
  // Parcel mode is set before CollectTopics, so the roots keep their real levels.
  m_parcelMode = true;
  TSelectionClip clip;
  clip.styleSheetKey = map.StyleSheetKey();
  TXMLElement& root = StartDocument();
  TXMLElement& selection = *root.AddElement("selection");

  if (kind == TElementKind::Topic) {
    CollectTopics(map.SelectedRootTopics());
    WriteSelectionAttributes(selection, *focused);
    WriteTopics(*selection.AddElement("topics"));
    WriteCrossLinks(*selection.AddElement("relations"));
    WriteGroups(selection);
    auto* topic = static_cast<TMindMapNode*>(focused);
    std::string text = topic->PlainText();
    for (int i = 0; i < topic->AttachedCount(); ++i)
      if (auto* free = dynamic_cast<TMindMapText*>(&topic->AttachedElements(i)))
        text += "\r\n\r\n" + TrimText(free->Text());
    clip.plainText = TrimText(text);
    // Image names come from every collected topic, not only the focused one.
    for (const TMindMapNode* t : m_topics) t->CollectImageNames(clip.imageNames);
  } else {
    // The empty collection clears the ids, so IdOf gives -1 for every topic and the selection
    // carries no topic ids.
    CollectTopics({});
    WriteSelectionAttributes(selection, *focused);
    for (TMindMapElement* element : map.Selection()) {
      // Only selected elements of the focused element's kind are written, directly under
      // "selection".
      if (auto* image = dynamic_cast<TMindMapImage*>(element); image && kind == TElementKind::Picture) {
        WriteImage(selection, *image);
        image->CollectImageNames(clip.imageNames);
      } else if (auto* text = dynamic_cast<TMindMapText*>(element); text && kind == TElementKind::FreeText) {
        WriteText(selection, *text);
      }
    }
    if (auto* image = dynamic_cast<TMindMapImage*>(focused)) clip.plainText = image->Name();
    if (auto* text = dynamic_cast<TMindMapText*>(focused)) clip.plainText = text->Text();
  }
  // The names are sorted and deduplicated, because several elements can use the same picture.
  std::sort(clip.imageNames.begin(), clip.imageNames.end());
  clip.imageNames.erase(std::unique(clip.imageNames.begin(), clip.imageNames.end()), clip.imageNames.end());
  clip.xml = TXMLFiler::SaveToText(*m_document);
  return clip;
}

}  // namespace mv
