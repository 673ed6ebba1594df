// mapvane dump FILE: the opened document as JSON, for scripts and for checking what the reader
// made of a file.
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <vector>

#include "base/exceptions.h"
#include "formats/native/mvnx_values.h"
#include "layout/map_hulls.h"
#include "layout/map_layouter.h"
#include "model/mind_map.h"
#include "model/node_group.h"
#include "text/core/text_formats.h"
#include "tools/mapvane/commands.h"
#include "tools/mapvane/document_opening.h"

namespace mv::cli {

namespace {

// Keys keep the order in which they are set.
using json = nlohmann::ordered_json;

// clNone becomes the string "none", clDefault becomes null, and any other color becomes uppercase
// "#RRGGBB". For example, red 255, green 128 and blue 0 give "#FF8000". The eight-byte buffer fits
// the hash, six digits and the terminator.
json ColorJson(TColor color) {
  if (color == clNone) return "none";
  if (color == clDefault) return nullptr;  // no color known (no style sheet gave one)
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", RedOf(color), GreenOf(color), BlueOf(color));
  return buffer;
}

// Each listed kind maps to its JSON name; any other value falls through to the empty string at the
// end.
std::string_view LinkKindName(TDiagramLinkKind kind) {
  switch (kind) {
    case dlkMap:
      return "map";
    case dlkCloudMap:
      return "cloud-map";
    case dlkWeb:
      return "web";
    case dlkCloudDocument:
      return "cloud-document";
    case dlkPhoneContact:
      return "phone-contact";
    case dlkEmailContact:
      return "email-contact";
  }
  return "";
}

// A topic without a date gives null; otherwise the stored date is split into year, month and day
// and printed zero-padded, so year 7, month 3, day 5 prints as "0007-03-05".
json DateJson(const TMindMapNode& topic) {
  if (!topic.HasDate()) return nullptr;
  int y = 0;
  int m = 0;
  int d = 0;
  DecodeDate(topic.Date(), y, m, d);
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", y, m, d);
  return buffer;
}

// Points as [[x, y], ...].
template <typename Points>
json PointsJson(const Points& points) {
  // Each point becomes a two-element array, and an empty range gives [].
  json j = json::array();
  for (const TFloatPoint& p : points) j.push_back({p.x, p.y});
  return j;
}

// A relation's path as its four points, the first at the parent or source end.
json PathJson(const TRelationPath& path) {
  return PointsJson(path.Points);
}

// The laid-out geometry: box size, branch rectangle (left, top, width, height), whether the
// topic is shown and, below a parent, the path of the line from it.
void AddLayoutJson(json& j, const TMindMapNode& t) {
  j["w"] = t.Size().x;
  j["h"] = t.Size().y;
  const TFloatRect branch = BranchRect(t);
  j["branch"] = {{"x", branch.left}, {"y", branch.top}, {"w", branch.width}, {"h", branch.height}};
  j["shown"] = t.Visible();
  // Only a topic with a parent has a parent relation, so central themes get no "line" key.
  if (t.Parent()) j["line"] = PathJson(t.ParentRelation().Path());
}

json TopicJson(const TMindMapNode& t, int id, int parentId, int level, bool withLayout) {
  json j;
  j["id"] = id;
  // A negative parent id, which MapJson passes for central themes, becomes null.
  j["parent"] = parentId < 0 ? json(nullptr) : json(parentId);
  j["text"] = t.Text();
  j["textFormat"] = TextFormatName(t.TextFormat());
  j["x"] = t.GetPosition().x;
  j["y"] = t.GetPosition().y;
  j["palette"] = t.PaletteIndex;
  j["fill"] = ColorJson(t.EffectiveFillColor());
  j["stroke"] = ColorJson(t.EffectiveStrokeColor());
  j["textColor"] = ColorJson(t.EffectiveTextColor());
  j["collapsed"] = t.Collapsed();
  j["hidden"] = t.Hidden();
  // Null when the topic has no check box mode, otherwise the mode's name.
  j["checkbox"] = t.CheckboxMode() == cbmNone ? json(nullptr) : json(CheckboxModeName(t.CheckboxMode()));
  j["progress"] = t.Progress();
  j["date"] = DateJson(t);
  j["icon"] = t.Icon() ? json(t.Icon()->Name()) : json(nullptr);
  if (const TDiagramLink* link = t.Link())
    j["link"] = {{"kind", LinkKindName(link->Kind())}, {"target", link->Target()}};
  else
    j["link"] = nullptr;
  j["note"] = t.HasNote() ? json(t.Note()) : json(nullptr);
  const TLayoutOptions& o = t.EffectiveLayoutOptions();
  j["layout"] = {{"mode", LayoutModeName(o.mode)},
                 {"direction", LayoutDirectionName(o.direction)},
                 {"flow", BranchOrderName(o.flow)}};
  j["level"] = level;
  if (withLayout) AddLayoutJson(j, t);
  return j;
}

// A group's outline: the hull, or the corners of the rectangle its shape is drawn in (clockwise
// from the top left); empty while none of its members shows.
json OutlineJson(const TNodeGroup& group) {
  const TGroupLayoutState& s = group.LayoutState();
  // The hull is preferred; the four rectangle corners are used only when the layout state holds no
  // hull points.
  if (!s.HasOutline) return json::array();
  if (!s.HullPoints.empty()) return PointsJson(s.HullPoints);
  const TFloatRect& r = s.Bounds;
  return PointsJson(TFloatPoints{{r.left, r.top}, {r.Right(), r.top}, {r.Right(), r.Bottom()}, {r.left, r.Bottom()}});
}

json MapJson(TMindMap& map, bool withLayout) {
  // The branch hulls as the painter gets them, by topic.
  std::unordered_map<const TMindMapNode*, TFloatPoints> hulls;
  // Hulls are built only for --layout and are moved into the table, keyed by the topic they belong
  // to.
  if (withLayout)
    for (TMapHull& hull : BuildHulls(map)) hulls.emplace(hull.Topic, std::move(hull.Points));
  // Ids are positions in pre-order over the central themes, as the native writer numbers them.
  std::unordered_map<const TMindMapNode*, int> ids;
  json topics = json::array();
  // Explicit stack of (topic, level) pairs. Both the roots and each topic's children are pushed in
  // reverse, so they pop first to last and the walk is pre-order. For example, roots A and B, with
  // A having children A1 and A2, give ids A=0, A1=1, A2=2 and B=3.
  std::vector<std::pair<const TMindMapNode*, int>> stack;
  const auto& roots = map.CentralThemes();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.emplace_back(*it, 0);
  while (!stack.empty()) {
    auto [topic, level] = stack.back();
    stack.pop_back();
    // The id is the number of topics already numbered, so ids run 0, 1, 2 and so on in visit
    // order.
    const int id = static_cast<int>(ids.size());
    ids.emplace(topic, id);
    // A parent pops before its children are pushed, so it is always numbered already and ids.at
    // finds it.
    const int parentId = topic->Parent() ? ids.at(topic->Parent()) : -1;
    json j = TopicJson(*topic, id, parentId, level, withLayout);
    // The "hull" key appears only on topics whose Hull() is set; it is an empty array when
    // BuildHulls gave no points for that topic.
    if (withLayout && topic->Hull()) {
      const auto hull = hulls.find(topic);
      j["hull"] = hull == hulls.end() ? json::array() : PointsJson(hull->second);
    }
    topics.push_back(std::move(j));
    const auto& children = topic->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.emplace_back(*it, level + 1);
  }
  // Null for a null pointer or for a topic the walk did not reach from the central themes.
  auto idOf = [&](const TMindMapNode* t) { return t && ids.count(t) ? json(ids.at(t)) : json(nullptr); };

  json links = json::array();
  // Cross links keep the map's order; an end that is null or unnumbered shows as null.
  for (const auto& l : map.CrossLinks()) {
    json link = {{"source", idOf(l->Source())}, {"target", idOf(l->Target())}};
    if (withLayout) link["path"] = PathJson(l->Path());
    links.push_back(std::move(link));
  }
  json groups = json::array();
  for (const auto& g : map.Groups()) {
    json members = json::array();
    for (const TMindMapNode* m : g->Members()) members.push_back(idOf(m));
    json group = {{"members", members}};
    if (withLayout) group["outline"] = OutlineJson(*g);
    groups.push_back(std::move(group));
  }

  json selection = nullptr;
  // The selection id depends on the element. A topic gives its own id, a parent line gives its
  // child's id, and a contained element gives its owning topic's id. Any other element is looked
  // up by position, so its id indexes the crossLinks or groups array rather than the topics; it
  // stays null if neither list holds it.
  if (TMindMapElement* focused = map.FocusedElement()) {
    json id = nullptr;
    if (auto* t = dynamic_cast<TMindMapNode*>(focused)) {
      id = idOf(t);
    } else if (auto* r = dynamic_cast<TParentRelation*>(focused)) {
      id = idOf(r->Child());
    } else if (auto* c = dynamic_cast<TContainedElement*>(focused)) {
      id = idOf(dynamic_cast<TMindMapNode*>(c->Owner()));
    } else {
      for (std::size_t i = 0; i < map.CrossLinks().size(); ++i)
        if (map.CrossLinks()[i].get() == focused) id = i;
      for (std::size_t i = 0; i < map.Groups().size(); ++i)
        if (map.Groups()[i].get() == focused) id = i;
    }
    selection = {{"kind", ElementKindName(focused->ElementKind())}, {"id", id}};
  }

  // Without a stored main central theme, the first root is used; a map with no roots gives null.
  const TMindMapNode* main = map.StoredMainCentralTheme();
  if (!main && !roots.empty()) main = roots.front();
  json j;
  j["title"] = map.Title();
  j["styleSheet"] = map.StyleSheetKey();
  j["mainCentralTheme"] = idOf(main);
  j["topics"] = std::move(topics);
  j["crossLinks"] = std::move(links);
  j["groups"] = std::move(groups);
  j["selection"] = std::move(selection);
  return j;
}

}  // namespace

int RunDump(int argc, char** argv) {
  // --layout is recognised only as the first argument, so the call needs two arguments with it and
  // one without, and the file is always the last.
  const bool withLayout = argc >= 1 && std::string_view(argv[0]) == "--layout";
  if (argc != (withLayout ? 2 : 1)) {
    std::cerr << "Usage: mapvane dump [--layout] FILE\n";
    return 2;
  }
  const std::string path = argv[argc - 1];
  try {
    const TLoadedDocument document = OpenDocument(path);
    TMindMap& map = *document.Map();
    // Indented by two spaces, with non-ASCII text kept as it is. Invalid UTF-8 is replaced instead
    // of making dump throw.
    std::cout << MapJson(map, withLayout).dump(2, ' ', false, json::error_handler_t::replace) << "\n";
    return 0;
  } catch (const EAbort&) {
    std::cerr << "mapvane: " << path << ": not a Mapvane mind map\n";
  } catch (const std::exception& e) {
    std::cerr << "mapvane: " << path << ": " << e.what() << "\n";
  }
  return 1;
}

}  // namespace mv::cli
