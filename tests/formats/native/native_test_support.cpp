/*
 * Builds native documents and loads them, or fixtures from disk, into maps with errors raised,
 * then turns a whole map into text lines so that two maps can be compared line by line. Topics get
 * ids from their place in the pre-order walk. Describe uses those ids for parents, cross-link
 * ends, group members and the selection, and TopicAt turns an id back into a topic. Differences
 * describes both maps and pairs their lines by index, so one extra or missing line shifts every
 * later pair and each shifted pair counts as a difference.
 */
#include "native_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "formats/native/filer_factory.h"
#include "styles/elements/mind_map_style.h"
#include "styles/elements/node_group_style.h"
#include "styles/elements/node_style.h"
#include "styles/elements/relation_style.h"
#include "styles/elements/text_style.h"

namespace mv::test {

// The XML declaration always comes first and the doctype line is optional. The root attributes are
// pasted verbatim after the element name, so an empty string leaves a blank before the closing
// bracket. The content sits on its own line between the mindmap tags.
std::string NativeDocument(std::string_view content, std::string_view rootAttributes, bool withDoctype) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  if (withDoctype) text += "<!DOCTYPE mapvane-mindmaps>\n";
  text += "<mapvane-mindmaps " + std::string(rootAttributes) + ">\n<mindmap>\n";
  text += content;
  text += "\n</mindmap>\n</mapvane-mindmaps>\n";
  return text;
}

// The engine is initialized before every load. LoadFromText gets an empty file name, raiseErrors
// set and the native format, so a bad document raises an error instead of loading quietly.
void Load(TMindMap& map, std::string_view text) {
  InitializeEngine();
  map.LoadFromText(text, "", /*raiseErrors=*/true, ffNative);
}

// The path is MV_TEST_DATA_DIR plus "native/" and the name. Binary mode keeps line endings as they
// are on disk. A missing file only records a non-fatal failure; reading goes on and the text
// returned is then empty.
std::string ReadFixture(std::string_view name) {
  const std::string path = std::string(MV_TEST_DATA_DIR) + "/native/" + std::string(name);
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << "missing fixture " << path;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void LoadFixture(TMindMap& map, std::string_view name) {
  Load(map, ReadFixture(name));
}

// The pointers stay valid only as long as the map keeps its topics. The order of this walk defines
// the ids that TopicAt and Describe use.
std::vector<TMindMapNode*> PreOrder(const TMindMap& map) {
  std::vector<TMindMapNode*> topics;
  map.ForEachTopicPreOrder([&](TMindMapNode& t) { topics.push_back(&t); });
  return topics;
}

// Each call repeats the whole walk. For an id out of range, such as 3 on a map of three topics, it
// records a failure but still returns a reference: a new topic of a function-local static map,
// which lives to program end and gains one topic for each bad lookup.
TMindMapNode& TopicAt(const TMindMap& map, int id) {
  const auto topics = PreOrder(map);
  if (id < 0 || id >= static_cast<int>(topics.size())) {
    ADD_FAILURE() << "no topic with id " << id << " (map has " << topics.size() << ")";
    static TMindMap empty;
    return empty.CreateTopic();
  }
  return *topics[static_cast<std::size_t>(id)];
}

namespace {

// Two decimals make doubles comparable as text. For example, 12.5 prints as "12.50", and values
// that round to the same two decimals compare equal.
std::string Num(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.2f", v);
  return b;
}

// The two special colors get names before the hex form. Any other color prints as at least six
// uppercase hex digits, so 0xFF00FF gives "#FF00FF".
std::string Color(TColor c) {
  if (c == clDefault) return "default";
  if (c == clNone) return "none";
  char b[16];
  std::snprintf(b, sizeof b, "#%06X", c);
  return b;
}

// The flags number comes first, so a difference in which values are assigned shows even when the
// printed values agree. A value is printed only when its bit is set, so unassigned defaults never
// make a difference.
std::string NodeStyleText(const TNodeStyle& s) {
  const auto f = s.AssignedValues();
  std::string t = "flags=" + std::to_string(f);
  if (f & nsvAlignment) t += " align=" + std::to_string(s.Alignment());
  if (f & nsvFont) t += " font=" + Num(s.FontScale()) + "/" + std::to_string(s.FontStyle());
  if (f & nsvFillColor) t += " fill=" + Color(s.FillColor());
  if (f & nsvStrokeColor) t += " stroke=" + Color(s.StrokeColor());
  if (f & nsvTextColor) t += " text=" + Color(s.TextColor());
  if (f & nsvBorderStyle) t += " border=" + std::to_string(s.BorderStyle());
  if (f & nsvBorderWidth) t += " width=" + Num(s.BorderWidth());
  if (f & nsvStrokeStyle) t += " strokestyle=" + std::to_string(s.StrokeStyle());
  if (f & nsvMinWidth) t += " minw=" + Num(s.MinWidth());
  if (f & nsvMinHeight) t += " minh=" + Num(s.MinHeight());
  return t;
}

// Follows the same scheme as NodeStyleText: line, path and arrow kinds print as numbers, and the
// width prints through Num.
std::string RelationStyleText(const TRelationStyle& s) {
  const auto f = s.AssignedValues();
  std::string t = "flags=" + std::to_string(f);
  if (f & rsvLineStyle) t += " line=" + std::to_string(s.LineStyle());
  if (f & rsvLineWidth) t += " width=" + Num(s.LineWidth());
  if (f & rsvPathStyle) t += " path=" + std::to_string(s.PathStyle());
  if (f & rsvSourceArrow) t += " src=" + std::to_string(s.SourceArrow());
  if (f & rsvTargetArrow) t += " dst=" + std::to_string(s.TargetArrow());
  if (f & rsvColor) t += " color=" + Color(s.Color());
  return t;
}

std::string TextStyleText(const TTextStyle& s) {
  const auto f = s.AssignedValues();
  std::string t = "flags=" + std::to_string(f);
  if (f & tsvFillColor) t += " fill=" + Color(s.FillColor());
  if (f & tsvTextColor) t += " text=" + Color(s.TextColor());
  if (f & tsvAlignment) t += " align=" + std::to_string(s.Alignment());
  if (f & tsvCallout) t += " callout=" + std::to_string(s.Callout());
  if (f & tsvFont) t += " font=" + Num(s.FontScale()) + "/" + std::to_string(s.FontStyle());
  return t;
}

// An absent source prints "no-source". Otherwise the type, source and scribble are joined with
// bars.
std::string SourceText(const std::optional<TPictureSource>& s) {
  return s ? "source=" + std::to_string(s->type) + "|" + s->source + "|" + s->scribble : "no-source";
}

// Each attached element is named by its index within the owner, so reordering them shows as a
// difference. Images and texts add their own fields; any other kind prints only its guid and
// offset.
void DescribeAttached(const TCompositeElement& owner, const std::string& prefix, std::vector<std::string>& out) {
  for (int i = 0; i < owner.AttachedCount(); ++i) {
    const TContainedElement& e = owner.AttachedElements(i);
    std::string t = prefix + " attached " + std::to_string(i) + " guid=" + e.Guid() + " offset=" + Num(e.Offset().x) +
                    "," + Num(e.Offset().y);
    if (const auto* image = dynamic_cast<const TMindMapImage*>(&e)) {
      t += " image name=" + image->Name() + " thumb=" + image->Thumbnail() + " scale=" + Num(image->Scale()) +
           " locked=" + std::to_string(image->PositionLocked()) + " clip=" + std::to_string(image->ClipShape()) +
           " link=" + image->Link() + " " + SourceText(image->Source());
    } else if (const auto* text = dynamic_cast<const TMindMapText*>(&e)) {
      t += " text=" + text->Text() + " fmt=" + std::to_string(static_cast<int>(text->TextFormat())) +
           " nested=" + std::to_string(text->Nested()) + " style " + TextStyleText(text->Style());
    }
    out.push_back(t);
  }
}

// The custom point appears only when one is set. The relation's attached elements follow on their
// own lines under the same prefix.
void DescribeRelation(const TMindMapRelation& r, const std::string& prefix, std::vector<std::string>& out) {
  out.push_back(prefix + " guid=" + r.Guid() + " style " + RelationStyleText(r.Style()) +
                (r.HasCustomPoint() ? " point=" + Num(r.CustomPoint().x) + "," + Num(r.CustomPoint().y) : ""));
  DescribeAttached(r, prefix, out);
}

// Lines come in a fixed order: map settings and map styles, then each topic in pre-order, then
// cross links, groups, and the selection last.
std::vector<std::string> Describe(const TMindMap& map) {
  std::vector<std::string> out;
  const auto topics = PreOrder(map);
  std::unordered_map<const TMindMapElement*, int> ids;
  for (std::size_t i = 0; i < topics.size(); ++i) ids[topics[i]] = static_cast<int>(i);
  // A null pointer, or a topic that is not in this map's walk, prints "-", so a central theme
  // shows parent=-.
  auto id = [&](const TMindMapNode* t) { return t && ids.count(t) ? std::to_string(ids.at(t)) : std::string("-"); };

  out.push_back("custom title=" + map.CustomTitle());
  out.push_back("sheet=" + map.StyleSheetKey());
  const TMindMapStyle& ms = map.Style();
  const auto mf = ms.AssignedValues();
  std::string m = "map style flags=" + std::to_string(mf);
  if (mf & msvConnectionStyle) m += " connection=" + std::to_string(ms.GetConnectionStyle());
  if (mf & msvBackgroundColor) m += " background=" + Color(ms.GetBackgroundColor());
  if (mf & msvBackgroundPattern)
    m += " pattern=" + (ms.GetBackgroundPattern() ? std::string(ms.GetBackgroundPattern()->Name()) : "nil");
  if (mf & msvCheckboxColor) m += " checkbox=" + Color(ms.GetCheckboxColor());
  if (mf & msvNoteIndicatorColor) m += " note=" + Color(ms.GetNoteIndicatorColor());
  out.push_back(m);
  out.push_back("map topics " + NodeStyleText(ms.NodeStyle()));
  out.push_back("map cross-links " + RelationStyleText(ms.CrossLinkStyle()));
  out.push_back("map hierarchy " + RelationStyleText(ms.RelationStyle()));
  out.push_back("map texts " + TextStyleText(ms.TextStyle()));
  out.push_back("auto-numbering=" + std::to_string(map.AutoNumbering) + " roll-up=" + std::to_string(map.AutoRollUp));
  // Uses the stored main theme, else the first central theme, else "-" when the map has none.
  out.push_back("main=" + id(map.StoredMainCentralTheme()
                                 ? map.StoredMainCentralTheme()
                                 : (map.CentralThemes().empty() ? nullptr : map.CentralThemes().front())));

  // Each topic gives five lines, plus a parent-relation line and its attached lines when it has a
  // parent, then its own attached elements.
  for (const TMindMapNode* t : topics) {
    const std::string p = "topic " + id(t);
    out.push_back(p + " parent=" + id(t->Parent()) + " guid=" + t->Guid() + " text=" + t->Text() +
                  " fmt=" + std::to_string(static_cast<int>(t->TextFormat())) + " at=" + Num(t->GetPosition().x) + "," +
                  Num(t->GetPosition().y) + " palette=" + std::to_string(t->PaletteIndex));
    out.push_back(p + " style " + NodeStyleText(t->Style()));
    out.push_back(p + " state collapsed=" + std::to_string(t->Collapsed()) +
                  " outline=" + std::to_string(t->OutlineCollapsed()) + " hidden=" + std::to_string(t->Hidden()) +
                  " checkbox=" + std::to_string(t->CheckboxMode()) + " progress=" + std::to_string(t->Progress()) +
                  " date=" + (t->HasDate() ? Num(t->Date()) : "none"));
    // The optional parts are appended only when present, while memo is always printed, even when
    // empty.
    std::string d = p + " icon=" + (t->Icon() ? t->Icon()->Name() + "@" + Num(t->Icon()->Scale()) : "none");
    if (const TEmbeddedImage* e = t->EmbeddedImage())
      d += " embedded=" + e->Name() + "@" + Num(e->Scale()) + " clip=" + std::to_string(e->ClipShape()) +
           " link=" + e->Link() + " " + SourceText(e->Source());
    if (const TDiagramLink* l = t->Link())
      d += " link=" + std::to_string(l->Kind()) + "|" + l->Target() + "|" + l->Native() + "|" + l->Element() + "|" +
           l->Bookmark() + "|" + l->Thumbnail();
    if (t->Hull()) d += " hull=" + Color(t->Hull()->FillColor);
    d += " memo=" + t->VoiceMemo();
    if (const auto& o = t->LayoutOptions())
      d += " layout=" + std::to_string(o->mode) + "/" + std::to_string(o->direction) + "/" + std::to_string(o->flow);
    out.push_back(d);
    out.push_back(p + " note(" + std::to_string(static_cast<int>(t->NoteFormat())) + ")=" + t->Note());
    // Only topics with a parent have a parent relation to describe.
    if (t->Parent()) DescribeRelation(t->ParentRelation(), p + " parent-relation", out);
    DescribeAttached(*t, p, out);
  }
  // Cross links are listed in the map's order, with both ends given by topic id.
  for (const auto& l : map.CrossLinks()) {
    const std::string p =
        "cross link " + id(l->Source()) + "->" + id(l->Target()) + " as-hierarchy=" + std::to_string(l->AsHierarchy());
    DescribeRelation(*l, p, out);
  }
  // Members are listed by id in the group's own order, followed by the group style fields without
  // names.
  for (const auto& g : map.Groups()) {
    std::string t = "group guid=" + g->Guid() + " members";
    for (const TMindMapNode* member : g->Members()) t += " " + id(member);
    const TNodeGroupStyle& s = g->Style();
    t += " style " + std::to_string(s.BorderStyle()) + " " + Num(s.BorderWidth()) + " " +
         std::to_string(s.StrokeStyle()) + " " + Color(s.FillColor()) + " " + Color(s.StrokeColor()) + " " +
         std::to_string(s.Padding());
    out.push_back(t);
  }
  std::string sel = "selection";
  // Each entry prints the element kind number. A topic adds its id, and a contained element owned
  // by a topic adds the owner's id and its attached index. Elements owned by anything else give
  // only the kind.
  for (const TMindMapElement* e : map.Selection()) {
    sel += " " + std::to_string(static_cast<int>(e->ElementKind()));
    if (const auto* t = dynamic_cast<const TMindMapNode*>(e)) sel += ":" + id(t);
    if (const auto* c = dynamic_cast<const TContainedElement*>(e))
      if (const auto* owner = dynamic_cast<const TMindMapNode*>(c->Owner()))
        sel += ":" + id(owner) + "/" + std::to_string(owner->IndexOfAttached(c));
  }
  out.push_back(sel);
  return out;
}

}  // namespace

// Lines are paired by index, not aligned. The shorter list is padded with "<nothing>", so if one
// map has 12 lines and the other 10, the last two pairs always differ, besides any pairs shifted
// earlier.
std::vector<std::string> Differences(const TMindMap& a, const TMindMap& b) {
  const auto da = Describe(a);
  const auto db = Describe(b);
  std::vector<std::string> diffs;
  const std::size_t n = std::max(da.size(), db.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::string left = i < da.size() ? da[i] : "<nothing>";
    const std::string right = i < db.size() ? db[i] : "<nothing>";
    if (left != right) diffs.push_back(left + "  <>  " + right);
  }
  return diffs;
}

}  // namespace mv::test
