/*
 * Builds a pseudo-random mind map from a seed and serializes it as a native zip archive, FreeMind,
 * OPML, a tab-indented outline and Graphviz DOT. GenerateMap draws every value from one TRandom in
 * a fixed order, so a seed always yields the same map. Its topics come from GrowTree in pre-order,
 * which means each parent precedes its children. BuildMindMap relies on that order to create model
 * nodes, which SaveToText turns into the archive's XML; the other writers work straight from
 * TGeneratedMap, through WalkTree or a flat loop. Fixed GUIDs and timestamps keep the output bytes
 * repeatable.
 */
#include "tools/mapgen/map_generator.h"

#include <cairo.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string_view>

#include "base/exceptions.h"
#include "base/update_scope.h"
#include "engine/engine_setup.h"
#include "formats/native/filer_factory.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "model/mind_map_relation.h"
#include "model/node_decorations.h"
#include "model/node_group.h"

namespace mv::mapgen {
namespace {

// Topics at this depth are never expanded, so depths range from 0 to kMaxDepth, and rowsAtDepth
// has kMaxDepth + 1 slots.
constexpr int kMaxDepth = 8;
// 2024-03-01, as days since 1899-12-30.
constexpr int kFirstDate = 45352;
// 2024-03-01 00:00:00 UTC, for the archive's entry times and the FreeMind time stamps.
constexpr std::int64_t kFixedTime = 1709251200;

class TRandom {
 public:
  // The seed is scrambled before use; even seed 0 starts from a nonzero state.
  explicit TRandom(std::uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
  std::uint32_t Next() {
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    // Three xorshift steps advance the state, and the high half of a multiplied copy is returned.
    return static_cast<std::uint32_t>((m_state * 0x2545F4914F6CDD1Dull) >> 32);
  }
  // n must be positive, because it is used as a modulus.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
  bool OneIn(int n) { return Below(n) == 0; }

 private:
  std::uint64_t m_state;
};

// Mixes plain words with entries that contain &, <, >, quotes and multibyte UTF-8, so every
// writer's escaping and encoding is exercised.
constexpr std::array<std::string_view, 48> kWords = {
    "project", "plan",    "review",  "design",  "market",   "budget",   "team",    "goal",     "time",   "sales",
    "road",    "map",     "data",    "quality", "ops",      "hire",     "launch",  "customer", "risk",   "scope",
    "meeting", "draft",   "report",  "idea",    "research", "testing",  "release", "support",  "growth", "strategy",
    "content", "brand",   "partner", "product", "service",  "training", "café",    "naïve",    "Zürich", "São",
    "R&D",     "<draft>", "\"Q3\"",  "1.5x",    "東京",     "計画",     "Ärger",   "œuvre"};

// FreeMind's own icon names for the stock keys, position by position.
constexpr std::array<std::string_view, 9> kFreeMindIcons = {
    "button_ok", "calendar", "messagebox_warning", "up", "bell", "idea", "bookmark", "bug", "flag-green"};

std::string Words(TRandom& random, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ' ';
    text += kWords[static_cast<std::size_t>(random.Below(static_cast<int>(kWords.size())))];
  }
  // Only an ASCII lowercase first letter is capitalized; words such as "São" or "東京" stay as they
  // are.
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

std::string Note(TRandom& random) {
  std::string note = Words(random, 4 + random.Below(10)) + ".";
  // A second sentence is joined with '\r', which the writers treat as a paragraph break.
  if (random.OneIn(3)) note += "\r" + Words(random, 3 + random.Below(8)) + ".";
  return note;
}

// The tree shape: each step expands an open topic (a recent one half of the time, else any) with
// 3 to 8 children, so branches grow deep in places and stay shallow in others.
std::vector<TGeneratedTopic> GrowTree(int count, TRandom& random) {
  // The root sits at index 0 and keeps the struct's default parent; every later topic gets a real
  // parent.
  std::vector<TGeneratedTopic> made(1);
  std::vector<int> open{0};
  std::vector<std::vector<int>> children(1);
  // Stops when count is reached or when no open topic remains because every branch hit kMaxDepth,
  // so fewer than count topics can come back.
  while (static_cast<int>(made.size()) < count && !open.empty()) {
    const int recent = std::min<int>(16, static_cast<int>(open.size()));
    // Half the time, one of the last min(16, size) open entries is chosen; otherwise any entry is.
    // With 5 open topics, both ways pick from indexes 0 to 4.
    const int pick = random.OneIn(2) ? static_cast<int>(open.size()) - 1 - random.Below(recent)
                                     : random.Below(static_cast<int>(open.size()));
    const int parent = open[static_cast<std::size_t>(pick)];
    // Swap-with-last removal takes constant time but reorders open, so "recent" only approximates
    // insertion order.
    open[static_cast<std::size_t>(pick)] = open.back();
    open.pop_back();
    // Each expansion adds 3 to 8 children, and stops early at count.
    const int branching = 3 + random.Below(6);
    for (int i = 0; i < branching && static_cast<int>(made.size()) < count; ++i) {
      const int index = static_cast<int>(made.size());
      TGeneratedTopic topic;
      topic.parent = parent;
      topic.depth = made[static_cast<std::size_t>(parent)].depth + 1;
      made.push_back(topic);
      children.emplace_back();
      children[static_cast<std::size_t>(parent)].push_back(index);
      if (topic.depth < kMaxDepth) open.push_back(index);
    }
  }
  // Renumber in pre-order.
  std::vector<TGeneratedTopic> ordered;
  ordered.reserve(made.size());
  std::vector<int> newIndex(made.size(), -1);
  std::vector<int> stack{0};
  while (!stack.empty()) {
    const int old = stack.back();
    stack.pop_back();
    newIndex[static_cast<std::size_t>(old)] = static_cast<int>(ordered.size());
    TGeneratedTopic topic = made[static_cast<std::size_t>(old)];
    if (topic.parent >= 0) topic.parent = newIndex[static_cast<std::size_t>(topic.parent)];
    ordered.push_back(topic);
    const auto& kids = children[static_cast<std::size_t>(old)];
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
  }
  return ordered;
}

// Produces XML-escaped text that is suitable for double-quoted attributes. '\r' becomes a
// line-feed character reference, so multi-sentence notes survive inside an attribute.
void AppendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\r':
        out += "&#xa;";
        break;
      default:
        out += c;
    }
  }
}

// Index 0 is the root and has no parent to list. Because topics are in pre-order, each child list
// comes out in document order.
std::vector<std::vector<int>> ChildLists(const TGeneratedMap& generated) {
  std::vector<std::vector<int>> children(generated.topics.size());
  for (std::size_t i = 1; i < generated.topics.size(); ++i)
    children[static_cast<std::size_t>(generated.topics[i].parent)].push_back(static_cast<int>(i));
  return children;
}

// Walks the tree in pre-order and calls open(index) before and close(index) after the children.
template <typename Open, typename Close>
void WalkTree(const TGeneratedMap& generated, Open open, Close close) {
  const auto children = ChildLists(generated);
  struct TFrame {
    int topic;
    std::size_t next;
  };
  std::vector<TFrame> stack{{0, 0}};
  open(0);
  while (!stack.empty()) {
    TFrame& top = stack.back();
    const auto& kids = children[static_cast<std::size_t>(top.topic)];
    if (top.next < kids.size()) {
      const int child = kids[top.next++];
      open(child);
      stack.push_back({child, 0});
    } else {
      close(top.topic);
      stack.pop_back();
    }
  }
}

// This is the cairo PNG stream callback; the closure is the std::string that collects the bytes.
cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

const std::vector<std::string>& StockIconKeys() {
  // The positions must line up with kFreeMindIcons, because TGeneratedTopic::icon indexes both
  // lists.
  static const std::vector<std::string> keys = {"ok",           "calendar",    "warning",
                                                "arrow_up",     "ic8_48_bell", "ic8_96_light_on",
                                                "ic8_48_award", "ic8_48_bug",  "ic8_48_green_flag"};
  return keys;
}

// Inserting, removing or reordering any random draw below changes the map produced for every seed.
TGeneratedMap GenerateMap(int topicCount, std::uint64_t seed) {
  TRandom random(seed);
  TGeneratedMap map;
  map.seed = seed;
  map.topics = GrowTree(std::max(1, topicCount), random);
  const int n = static_cast<int>(map.topics.size());
  for (int i = 0; i < n; ++i) {
    TGeneratedTopic& t = map.topics[static_cast<std::size_t>(i)];
    t.text = i == 0 ? "Generated map of " + std::to_string(n) + " topics" : Words(random, 1 + random.Below(8));
    if (random.OneIn(10)) t.note = Note(random);
    if (random.OneIn(7)) t.icon = random.Below(static_cast<int>(StockIconKeys().size()));
    if (random.OneIn(9)) t.checkbox = 1 + random.Below(2);
    // Yields a day within the 730 days starting at kFirstDate.
    if (random.OneIn(20)) t.dateDays = kFirstDate + random.Below(730);
    if (random.OneIn(40)) t.link = "https://example.org/topic/" + std::to_string(i);
  }
  // Adds one picture per 2000 topics plus one, so 5000 topics give 3 pictures, each placed on a
  // random topic.
  const int pictures = 1 + n / 2000;
  for (int p = 0; p < pictures; ++p) {
    const std::string name = "picture" + std::to_string(p + 1);
    map.pictures.push_back(name);
    map.topics[static_cast<std::size_t>(random.Below(n))].picture = name;
  }
  if (n > 1) {
    // Adds 2 + n / 500 links; 1000 topics give 4. Both ends are drawn from non-root topics, and a
    // self-link is redirected to the root.
    const int links = 2 + n / 500;
    for (int l = 0; l < links; ++l) {
      const int a = 1 + random.Below(n - 1);
      int b = 1 + random.Below(n - 1);
      if (b == a) b = 0;
      map.crossLinks.emplace_back(a, b);
    }
  }
  const auto children = ChildLists(map);
  const int groups = 1 + n / 1000;
  // The try cap of 100 per wanted group ends the loop on maps where few topics have two or more
  // children, such as a lone root.
  for (int g = 0, tries = 0; g < groups && tries < 100 * groups; ++tries) {
    const auto& kids = children[static_cast<std::size_t>(random.Below(n))];
    if (kids.size() < 2) continue;
    // Each group is a contiguous run of 2 to 4 siblings. With 3 children and a drawn size of 4,
    // the size becomes 3, and first is drawn from Below(1), so it is 0.
    const int size = std::min<int>(static_cast<int>(kids.size()), 2 + random.Below(3));
    const int first = random.Below(static_cast<int>(kids.size()) - size + 1);
    map.groups.emplace_back(kids.begin() + first, kids.begin() + first + size);
    ++g;
  }
  return map;
}

void BuildMindMap(const TGeneratedMap& generated, TMindMap& map) {
  InitializeEngine();
  map.NewMap("", "", /*withCentralTheme=*/false);
  // A document GUID of the map's own, so that the written bytes repeat.
  char guid[33];
  // Renders the topic count and the seed as 16 hex digits each, giving 32 characters plus the
  // terminator in guid[33].
  std::snprintf(guid, sizeof guid, "%016llX%016llX", static_cast<unsigned long long>(generated.topics.size()),
                static_cast<unsigned long long>(generated.seed));
  map.DocumentInfo().Identity = guid;
  const TUpdateScope update(map);
  std::vector<TMindMapNode*> nodes;
  nodes.reserve(generated.topics.size());
  std::vector<int> rowsAtDepth(kMaxDepth + 1, 0);
  for (const TGeneratedTopic& g : generated.topics) {
    // Pre-order guarantees that the parent's node is already in nodes.
    TMindMapNode* parent = g.parent < 0 ? nullptr : nodes[static_cast<std::size_t>(g.parent)];
    TMindMapNode& t = map.CreateTopic(parent);
    nodes.push_back(&t);
    t.SetText(g.text, TTextFormat::Plain);
    // A rough tree placement; the viewer lays the map out again.
    t.SetPosition({g.depth * 220.0, rowsAtDepth[static_cast<std::size_t>(g.depth)]++ * 36.0});
    if (!g.note.empty()) t.SetNote(g.note, TTextFormat::Plain);
    if (g.icon >= 0) t.SetIcon(StockIconKeys()[static_cast<std::size_t>(g.icon)]);
    if (g.checkbox != 0) {
      t.SetCheckboxMode(cbmCheckbox);
      // checkbox 1 means unchecked and 2 means checked; 0 means no checkbox.
      t.SetChecked(g.checkbox == 2);
    }
    if (g.dateDays != 0) t.SetDate(g.dateDays);
    if (!g.link.empty()) t.EnsureLink().Set(dlkWeb, g.link);
    if (!g.picture.empty()) t.SetEmbeddedImage(g.picture);
  }
  for (const auto& [a, b] : generated.crossLinks)
    map.AddCrossLink(nodes[static_cast<std::size_t>(a)], nodes[static_cast<std::size_t>(b)]);
  for (const auto& members : generated.groups) {
    std::vector<TMindMapNode*> group;
    for (const int m : members) group.push_back(nodes[static_cast<std::size_t>(m)]);
    map.AddGroup().AddMembers(group);
  }
}

std::string NativeXml(const TGeneratedMap& generated) {
  TMindMap map;
  BuildMindMap(generated, map);
  return SaveToText(map, ffNative);
}

// Draws a 64x48 picture whose bytes depend only on name. Each byte of the name is mixed into a
// 32-bit hash; the low three bytes of the hash give the background color and the top byte gives a
// white circle with a radius of 10 to 19.
std::string PicturePng(const std::string& name) {
  std::uint32_t hash = 2166136261u;
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 48);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, (hash & 0xFF) / 255.0, ((hash >> 8) & 0xFF) / 255.0, ((hash >> 16) & 0xFF) / 255.0);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_arc(cr, 32, 24, 10 + (hash >> 24) % 10, 0, 6.2831853);
  cairo_fill(cr);
  cairo_destroy(cr);
  std::string png;
  const cairo_status_t status = cairo_surface_write_to_png_stream(surface, &AppendPng, &png);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) throw EOWToolsException("Cannot encode picture " + name);
  return png;
}

void WriteNativeArchive(const std::filesystem::path& path, const TGeneratedMap& generated, const std::string& xml) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw EOWToolsException("Cannot create archive " + path.string());
  // libzip reads the buffers when the archive is closed.
  std::vector<std::string> pictures;
  // Reserving first keeps each picture string in place as more are added, so the buffers handed to
  // libzip stay valid until zip_close.
  pictures.reserve(generated.pictures.size());
  auto add = [&](const std::string& name, const std::string& data, bool deflate) {
    zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
    const zip_int64_t index =
        source == nullptr ? -1 : zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      if (source != nullptr) zip_source_free(source);
      zip_discard(archive);
      throw EOWToolsException("Cannot add " + name + " to " + path.string());
    }
    // The XML is deflated at level 6, and the PNGs, which are already deflate-compressed, are
    // stored as they are.
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 6);
    // A fixed modification time keeps the archive bytes identical from run to run.
    zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), static_cast<time_t>(kFixedTime), 0);
  };
  add("document/mindmap.xml", xml, true);
  for (const std::string& name : generated.pictures) {
    pictures.push_back(PicturePng(name));
    add("images/" + name + ".png", pictures.back(), false);
  }
  // The sources are only read here, so a failure while reading or writing them shows up at close,
  // and the archive is then discarded.
  if (zip_close(archive) != 0) {
    const std::string reason = zip_strerror(archive);
    zip_discard(archive);
    throw EOWToolsException("Cannot write archive " + path.string() + ": " + reason);
  }
}

std::string FreeMindText(const TGeneratedMap& generated) {
  std::string out = "<map version=\"1.0.1\">\n";
  out +=
      "<!-- To view this file, download free mind mapping software FreeMind from "
      "http://freemind.sourceforge.net -->\n";
  std::vector<std::vector<int>> arrows(generated.topics.size());
  for (const auto& [a, b] : generated.crossLinks) arrows[static_cast<std::size_t>(a)].push_back(b);
  // FreeMind stamps are in milliseconds, so three zeros are appended to the seconds value.
  const std::string stamp = std::to_string(kFixedTime) + "000";
  WalkTree(
      generated,
      [&](int i) {
        const TGeneratedTopic& t = generated.topics[static_cast<std::size_t>(i)];
        // IDs are "ID_" plus the pre-order index, which is the same number the cross links store,
        // so each arrowlink DESTINATION matches a node.
        out += "<node CREATED=\"" + stamp + "\" ID=\"ID_" + std::to_string(i) + "\" MODIFIED=\"" + stamp + "\"";
        if (!t.link.empty()) {
          out += " LINK=\"";
          AppendEscaped(out, t.link);
          out += '"';
        }
        out += " TEXT=\"";
        AppendEscaped(out, t.text);
        out += "\">\n";
        if (t.icon >= 0) {
          out += "<icon BUILTIN=\"";
          out += kFreeMindIcons[static_cast<std::size_t>(t.icon)];
          out += "\"/>\n";
        }
        // Checkbox state has no FreeMind counterpart here, so it becomes a second icon.
        if (t.checkbox != 0) out += t.checkbox == 2 ? "<icon BUILTIN=\"button_ok\"/>\n" : "<icon BUILTIN=\"stop\"/>\n";
        if (!t.note.empty()) {
          out += "<richcontent TYPE=\"NOTE\"><html>\n  <head>\n\n  </head>\n  <body>\n";
          std::string_view rest = t.note;
          // Each '\r'-separated part of the note becomes its own paragraph.
          while (!rest.empty()) {
            const auto cut = rest.find('\r');
            out += "    <p>\n      ";
            AppendEscaped(out, rest.substr(0, cut));
            out += "\n    </p>\n";
            rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
          }
          out += "  </body>\n</html>\n</richcontent>\n";
        }
        for (const int target : arrows[static_cast<std::size_t>(i)])
          out += "<arrowlink DESTINATION=\"ID_" + std::to_string(target) +
                 "\" ENDARROW=\"Default\" STARTARROW=\"None\"/>\n";
      },
      [&](int) { out += "</node>\n"; });
  out += "</map>\n";
  return out;
}

// Indents each outline 4 + 2 * depth spaces. Leaves close themselves, and only topics with
// children get a closing tag, which is why hasChildren is computed up front.
std::string OpmlText(const TGeneratedMap& generated) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<opml version=\"2.0\">\n  <head>\n    <title>";
  AppendEscaped(out, generated.topics.front().text);
  out += "</title>\n    <dateCreated>Fri, 01 Mar 2024 00:00:00 GMT</dateCreated>\n  </head>\n  <body>\n";
  std::vector<bool> hasChildren(generated.topics.size(), false);
  for (const auto& t : generated.topics)
    if (t.parent >= 0) hasChildren[static_cast<std::size_t>(t.parent)] = true;
  WalkTree(
      generated,
      [&](int i) {
        const TGeneratedTopic& t = generated.topics[static_cast<std::size_t>(i)];
        out.append(static_cast<std::size_t>(4 + 2 * t.depth), ' ');
        out += "<outline text=\"";
        AppendEscaped(out, t.text);
        out += '"';
        if (!t.note.empty()) {
          out += " _note=\"";
          AppendEscaped(out, t.note);
          out += '"';
        }
        if (t.checkbox != 0) out += t.checkbox == 2 ? " checked=\"true\"" : " checked=\"false\"";
        if (!t.link.empty()) {
          out += " type=\"link\" url=\"";
          AppendEscaped(out, t.link);
          out += '"';
        }
        out += hasChildren[static_cast<std::size_t>(i)] ? ">\n" : "/>\n";
      },
      [&](int i) {
        if (!hasChildren[static_cast<std::size_t>(i)]) return;
        out.append(static_cast<std::size_t>(4 + 2 * generated.topics[static_cast<std::size_t>(i)].depth), ' ');
        out += "</outline>\n";
      });
  out += "  </body>\n</opml>\n";
  return out;
}

// Writes each topic on its own CRLF line with one tab per depth level. A note follows between
// bracket lines at the same indent, one line per '\r'-separated part, without escaping.
std::string TextOutline(const TGeneratedMap& generated) {
  std::string out;
  for (const TGeneratedTopic& t : generated.topics) {
    const std::string indent(static_cast<std::size_t>(t.depth), '\t');
    out += indent + t.text + "\r\n";
    if (t.note.empty()) continue;
    out += indent + "[\r\n";
    std::string_view rest = t.note;
    while (!rest.empty()) {
      const auto cut = rest.find('\r');
      out += indent;
      out += rest.substr(0, cut);
      out += "\r\n";
      rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    }
    out += indent + "]\r\n";
  }
  return out;
}

// Node names are t plus the topic index. Labels escape only quotes and backslashes, which is all a
// DOT quoted string requires.
std::string DotText(const TGeneratedMap& generated) {
  std::string out =
      "digraph map {\n  graph [root=\"t0\"];\n"
      "  node [shape=box, style=\"rounded,filled\", fillcolor=\"#E3F2FD\", fontname=\"DejaVu Sans\", "
      "fontsize=10];\n";
  for (std::size_t i = 0; i < generated.topics.size(); ++i) {
    out += "  t" + std::to_string(i) + " [label=\"";
    for (const char c : generated.topics[i].text) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    out += "\"];\n";
  }
  for (std::size_t i = 0; i < generated.topics.size(); ++i)
    if (const int parent = generated.topics[i].parent; parent >= 0)
      out += "  t" + std::to_string(parent) + " -> t" + std::to_string(i) + ";\n";
  out += "}\n";
  return out;
}

void WriteAllFormats(const TGeneratedMap& generated, const std::filesystem::path& base, bool withXml, bool withDot) {
  // Binary mode keeps CRLF line ends unchanged; any failed open or write throws.
  auto write = [&](const std::string& extension, const std::string& text) {
    std::filesystem::path path = base;
    path += extension;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) throw EOWToolsException("Cannot write " + path.string());
  };
  // The native XML is built once and then used for both the optional .xml file and the archive.
  const std::string xml = NativeXml(generated);
  if (withXml) write(".xml", xml);
  std::filesystem::path archive = base;
  archive += ".mvnx";
  WriteNativeArchive(archive, generated, xml);
  write(".mm", FreeMindText(generated));
  write(".opml", OpmlText(generated));
  write(".txt", TextOutline(generated));
  if (withDot) write(".dot", DotText(generated));
}

}  // namespace mv::mapgen
