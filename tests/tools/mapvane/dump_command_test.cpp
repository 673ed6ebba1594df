// "mapvane dump" run as a program: the JSON it prints for the showcase, and its errors.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "mapvane_run.h"

namespace {

using mv::test::Mapvane;
using mv::test::TRun;

// The XML form of the example map, read in place from the source tree.
const std::string kShowcase = std::string(MV_SOURCE_DIR) + "/resources/examples/showcase.xml";

// Returns the first topic whose text matches exactly, or nullptr. The pointer refers into doc, so
// doc must outlive it.
const nlohmann::json* TopicWithText(const nlohmann::json& doc, const std::string& text) {
  for (const auto& t : doc["topics"])
    if (t["text"] == text) return &t;
  return nullptr;
}

TEST(DumpCommand, LayoutAddsBoxesBranchesAndVisibility) {
  const std::string archive = std::string(MV_SOURCE_DIR) + "/resources/examples/showcase.mvnx";
  // The same archive is dumped with and without --layout, so the fields that layout adds can be
  // compared against the plain output. Paths are wrapped in single quotes because the command line
  // goes through a shell.
  const TRun plain = Mapvane("dump '" + archive + "'");
  const TRun run = Mapvane("dump --layout '" + archive + "'");
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const auto doc = nlohmann::json::parse(run.out);
  const auto plainDoc = nlohmann::json::parse(plain.out);
  const auto& topics = doc["topics"];
  // Both dumps list topics in the same order, so index i means the same topic in each. Unequal
  // sizes would let the index-based comparisons below run off the end.
  ASSERT_EQ(topics.size(), plainDoc["topics"].size());
  // Branch rectangles appear only with --layout.
  EXPECT_FALSE(plainDoc["topics"][0].contains("branch"));
  for (std::size_t i = 0; i < topics.size(); ++i) {
    const auto& t = topics[i];
    // Free-form topics stay where the document put them.
    EXPECT_EQ(t["x"], plainDoc["topics"][i]["x"]) << i;
    EXPECT_EQ(t["y"], plainDoc["topics"][i]["y"]) << i;
    // Only shown topics have their size and branch rectangle checked.
    if (!t["shown"].get<bool>()) continue;
    // x and y are the centre of the box and w and h its size, so the box spans x - w/2 to x + w/2,
    // and the same holds vertically. A branch's x and y are its top-left corner.
    const double x = t["x"], y = t["y"], w = t["w"], h = t["h"];
    const auto& b = t["branch"];
    const double bx = b["x"], by = b["y"], bw = b["w"], bh = b["h"];
    EXPECT_GT(w, 0) << i;
    EXPECT_GT(h, 0) << i;
    // The branch rectangle holds the topic's box, and a shown parent's branch holds its child's.
    EXPECT_LE(bx, x - w / 2 + 1e-9) << i;
    EXPECT_LE(by, y - h / 2 + 1e-9) << i;
    EXPECT_GE(bx + bw, x + w / 2 - 1e-9) << i;
    EXPECT_GE(by + bh, y + h / 2 - 1e-9) << i;
    // Only the horizontal extent of the parent's branch is compared with the child's.
    if (!t["parent"].is_null()) {
      const auto& pb = topics[t["parent"].get<int>()]["branch"];
      EXPECT_LE(pb["x"].get<double>(), bx + 1e-9) << i;
      EXPECT_GE(pb["x"].get<double>() + pb["w"].get<double>(), bx + bw - 1e-9) << i;
    }
  }
  // Lines: four points from the parent's end to the topic's, which lies at (or on the underline
  // just below) the topic's box; central themes have none.
  auto isPoint = [](const nlohmann::json& p) {
    // A point is a two-number array [x, y].
    return p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number();
  };
  auto near = [](const nlohmann::json& p, const nlohmann::json& t) {
    // A point counts as near when it lies inside the box grown by 12 on each side. For a box at
    // (100, 50) of size 40 by 20, x from 68 to 132 and y from 28 to 72 pass.
    constexpr double margin = 12;
    const double x = t["x"], y = t["y"], w = t["w"], h = t["h"];
    return std::abs(p[0].get<double>() - x) <= w / 2 + margin && std::abs(p[1].get<double>() - y) <= h / 2 + margin;
  };
  for (std::size_t i = 0; i < topics.size(); ++i) {
    const auto& t = topics[i];
    if (t["parent"].is_null()) {
      EXPECT_FALSE(t.contains("line")) << i;
      continue;
    }
    // ASSERT ends the whole test here, because line[3] below needs a line of four entries.
    ASSERT_TRUE(t.contains("line")) << i;
    const auto& line = t["line"];
    ASSERT_EQ(line.size(), 4u) << i;
    for (const auto& p : line) EXPECT_TRUE(isPoint(p)) << i << " " << p;
    // Line ends of topics that are not shown are not compared with their boxes.
    if (t["shown"].get<bool>()) {
      EXPECT_TRUE(near(line[3], t)) << i << " " << line;
    }
  }
  // The plain dump has no line for this topic either, so lines are also added only by layout.
  EXPECT_FALSE(plainDoc["topics"][1].contains("line"));
  // Layout adds a path to each cross link without adding or dropping any links.
  ASSERT_EQ(doc["crossLinks"].size(), plainDoc["crossLinks"].size());
  for (const auto& link : doc["crossLinks"]) {
    ASSERT_TRUE(link.contains("path")) << link;
    const auto& path = link["path"];
    ASSERT_EQ(path.size(), 4u) << link;
    for (const auto& p : path) EXPECT_TRUE(isPoint(p)) << p;
    // A link to a topic inside a collapsed branch is not drawn; its ends mean nothing.
    const auto& source = topics[link["source"].get<int>()];
    const auto& target = topics[link["target"].get<int>()];
    // The first path point should sit near the source and the last near the target, and this is
    // checked only when both ends are shown.
    if (source["shown"].get<bool>() && target["shown"].get<bool>()) {
      EXPECT_TRUE(near(path[0], source)) << link;
      EXPECT_TRUE(near(path[3], target)) << link;
    }
  }
  const auto* hidden = TopicWithText(doc, "Hidden detail");
  ASSERT_NE(hidden, nullptr);
  // The topic marked hidden in the document is reported as not shown.
  EXPECT_EQ((*hidden)["shown"], false);
  const auto* styled = TopicWithText(doc, "Styled topic");
  ASSERT_NE(styled, nullptr);
  EXPECT_EQ((*styled)["shown"], true);
  // Collapsed: its branch is its own box.
  const auto& sb = (*styled)["branch"];
  // With centre x and width w the branch's left edge must be x - w/2; for example, 200 - 60/2 =
  // 170.
  EXPECT_NEAR(sb["x"].get<double>(), (*styled)["x"].get<double>() - (*styled)["w"].get<double>() / 2, 1e-9);
  EXPECT_NEAR(sb["y"].get<double>(), (*styled)["y"].get<double>() - (*styled)["h"].get<double>() / 2, 1e-9);
  EXPECT_NEAR(sb["w"].get<double>(), (*styled)["w"].get<double>(), 1e-9);
  EXPECT_NEAR(sb["h"].get<double>(), (*styled)["h"].get<double>(), 1e-9);
}

// Inside or on the border of a convex outline given as [x, y] points in hull order.
bool OutlineContains(const nlohmann::json& outline, double x, double y) {
  // Fewer than three points enclose no area, so such an outline holds nothing.
  const std::size_t n = outline.size();
  if (n < 3) return false;
  for (std::size_t i = 0; i < n; ++i) {
    const auto& a = outline[i];
    const auto& b = outline[(i + 1) % n];
    const double ax = a[0], ay = a[1], bx = b[0], by = b[1];
    // The cross product of edge a to b with a to the point must not be negative for any edge, so a
    // point on an edge (zero) passes. With edge (0,0) to (10,0), point (5,3) gives 10*3 - 0*5 = 30
    // and passes, while (5,-3) gives -30 and fails.
    if ((bx - ax) * (y - ay) - (by - ay) * (x - ax) < -1e-9) return false;
  }
  return true;
}

// The corners of a topic's box grown by m on every side, all inside the outline.
bool OutlineHoldsBox(const nlohmann::json& outline, const nlohmann::json& t, double m) {
  const double x = t["x"], y = t["y"], w = t["w"], h = t["h"];
  // Checks all four corners at x ± (w/2 + m - 0.5) and y ± (h/2 + m - 0.5). A box at (100, 50) of
  // size 40 by 20 with m 4 gives x 76.5 and 123.5 and y 36.5 and 63.5.
  for (const double dx : {-1.0, 1.0})
    for (const double dy : {-1.0, 1.0})
      // Hull corners are whole numbers: allow the rounding.
      if (!OutlineContains(outline, x + dx * (w / 2 + m - 0.5), y + dy * (h / 2 + m - 0.5))) return false;
  return true;
}

TEST(DumpCommand, LayoutAddsHullsAndGroupOutlines) {
  const std::string archive = std::string(MV_SOURCE_DIR) + "/resources/examples/showcase.mvnx";
  const TRun plain = Mapvane("dump '" + archive + "'");
  const TRun run = Mapvane("dump --layout '" + archive + "'");
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_EQ(run.status, 0) << run.err;
  const auto doc = nlohmann::json::parse(run.out);
  const auto plainDoc = nlohmann::json::parse(plain.out);
  // Group outlines appear only with --layout.
  EXPECT_FALSE(plainDoc["groups"][0].contains("outline"));
  const auto& topics = doc["topics"];
  // The showcase has one topic with a hull: around its box and every shown topic of its branch.
  const auto* ideas = TopicWithText(doc, "Ideas");
  ASSERT_NE(ideas, nullptr);
  ASSERT_TRUE(ideas->contains("hull"));
  const auto& hull = (*ideas)["hull"];
  ASSERT_GE(hull.size(), 3u);
  // A padding of 4 means the hull must hold the topic's box grown by 4 on each side.
  EXPECT_TRUE(OutlineHoldsBox(hull, *ideas, 4));
  std::size_t withHull = 0;
  for (const auto& t : topics) {
    if (t.contains("hull")) ++withHull;
    // Indexing the plain topics by id relies on ids matching array positions, which
    // PrintsTheShowcase checks.
    EXPECT_FALSE(plainDoc["topics"][t["id"].get<int>()].contains("hull"));
    // Walks the parent chain up to a root. Any shown topic that has the hull's topic as an
    // ancestor must lie inside the hull too.
    for (auto p = t["parent"]; !p.is_null(); p = topics[p.get<int>()]["parent"])
      if (p == (*ideas)["id"] && t["shown"].get<bool>()) {
        EXPECT_TRUE(OutlineHoldsBox(hull, t, 4)) << t["text"];
      }
  }
  EXPECT_EQ(withHull, 1u);
  // Its group border is a hull (padding 4) around its three shown members.
  ASSERT_EQ(doc["groups"].size(), 1u);
  const auto& group = doc["groups"][0];
  ASSERT_GE(group["outline"].size(), 3u);
  // Member ids index the topics array directly.
  for (const auto& id : group["members"]) EXPECT_TRUE(OutlineHoldsBox(group["outline"], topics[id.get<int>()], 4)) << id;
}

// Checks the plain dump of the XML example field by field.
TEST(DumpCommand, PrintsTheShowcase) {
  const TRun run = Mapvane("dump '" + kShowcase + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const auto doc = nlohmann::json::parse(run.out);
  EXPECT_EQ(doc["title"], "Mapvane Showcase");
  EXPECT_EQ(doc["styleSheet"], "system.natural-material-colors");
  EXPECT_EQ(doc["mainCentralTheme"], 0);
  const auto& topics = doc["topics"];
  ASSERT_EQ(topics.size(), 21u);
  for (std::size_t i = 0; i < topics.size(); ++i) {
    EXPECT_EQ(topics[i]["id"], i);  // pre-order ids
    if (topics[i]["parent"].is_null()) {
      EXPECT_EQ(topics[i]["level"], 0);
    } else {
      const int parent = topics[i]["parent"];
      // A parent always comes before its child, and a child's level is one more than its parent's;
      // roots have level 0.
      EXPECT_LT(parent, static_cast<int>(i));
      EXPECT_EQ(topics[i]["level"], topics[parent]["level"].template get<int>() + 1);
    }
    // Each colour is either "none" or a seven-character string starting with '#'. Only that shape
    // is checked, not the characters after '#'.
    for (const char* color : {"fill", "stroke", "textColor"}) {
      const auto& c = topics[i][color];
      EXPECT_TRUE(c == "none" || (c.is_string() && c.template get<std::string>().size() == 7 &&
                                  c.template get<std::string>()[0] == '#'))
          << i << " " << color << " " << c;
    }
  }
  const auto* draft = TopicWithText(doc, "Write the draft");
  ASSERT_NE(draft, nullptr);
  EXPECT_EQ((*draft)["checkbox"], "checkbox");
  EXPECT_EQ((*draft)["progress"], 100);
  EXPECT_EQ((*draft)["date"], "2026-03-02");
  const auto* review = TopicWithText(doc, "Review");
  ASSERT_NE(review, nullptr);
  EXPECT_EQ((*review)["checkbox"], "progress");
  EXPECT_EQ((*review)["progress"], 40);
  const auto* web = TopicWithText(doc, "Web page");
  ASSERT_NE(web, nullptr);
  EXPECT_EQ((*web)["link"], (nlohmann::json{{"kind", "web"}, {"target", "https://example.org/mapvane"}}));
  const auto* styled = TopicWithText(doc, "Styled topic");
  ASSERT_NE(styled, nullptr);
  EXPECT_EQ((*styled)["fill"], "#E8F5E9");
  EXPECT_EQ((*styled)["textColor"], "#1B5E20");
  EXPECT_EQ((*styled)["collapsed"], true);
  const auto* hidden = TopicWithText(doc, "Hidden detail");
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ((*hidden)["hidden"], true);
  const auto* matrix = TopicWithText(doc, "Matrix");
  ASSERT_NE(matrix, nullptr);
  EXPECT_EQ((*matrix)["layout"], (nlohmann::json{{"mode", "matrix"}, {"direction", "bottom"}, {"flow", "auto"}}));
  const auto* idea = TopicWithText(doc, "Bright idea");
  ASSERT_NE(idea, nullptr);
  EXPECT_EQ((*idea)["icon"], "ok");
  // The expected note has a backslash before each markup character; the doubled backslashes are
  // only C++ escaping.
  EXPECT_EQ((*idea)["note"], "A \\*rich\\* note with \\/italic\\/ and \\_underlined\\_ words.");
  EXPECT_EQ(doc["crossLinks"].size(), 2u);
  // Cross links refer to topics by id; the first one joins the idea topic to the web page topic.
  EXPECT_EQ(doc["crossLinks"][0], (nlohmann::json{{"source", (*idea)["id"]}, {"target", (*web)["id"]}}));
  ASSERT_EQ(doc["groups"].size(), 1u);
  EXPECT_EQ(doc["groups"][0]["members"].size(), 3u);
  // The selection is stored as a node kind plus the id of the idea topic.
  EXPECT_EQ(doc["selection"], (nlohmann::json{{"kind", "node"}, {"id", (*idea)["id"]}}));
}

// Nothing is printed on standard output in any of these cases. A file that cannot be opened or
// read as a map gives status 1, and missing arguments give status 2 with the usage line.
TEST(DumpCommand, ErrorsGoToStandardError) {
  const std::string notAMap = mv::test::Write("not_a_map.xml", "<something-else/>");
  const std::string broken = mv::test::Write("broken.xml", "<mapvane-mindmaps>");
  // errorPart only has to be a substring, so the full message may carry more text around it.
  const struct {
    std::string args;
    int status;
    std::string errorPart;
  } cases[] = {
      {"dump '" + notAMap + "'", 1, "not a Mapvane mind map"},
      {"dump '" + broken + "'", 1, "Error Unexpected end of document in line 1 col 19"},
      {"dump /no/such/file.mvnx", 1, "/no/such/file.mvnx"},
      {"dump", 2, "Usage: mapvane dump [--layout] FILE"},
      {"dump --layout", 2, "Usage: mapvane dump [--layout] FILE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const TRun run = Mapvane(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.errorPart), std::string::npos) << run.err;
  }
}

}  // namespace
