// Wrap widths stored in documents take effect where the command line opens them: each topic comes
// out broken as its own font breaks it at that width (a central theme in the central theme's
// font, a level-2 topic in the sub-branch font), for native documents and legacy diagrams alike.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "mapvane_run.h"
#include "styles/manager/style_manager.h"
#include "layout/wrap/element_text_metrics.h"
#include "text/core/text_wrapper.h"

namespace {

using mv::test::Mapvane;
using mv::test::Quoted;
using mv::test::TRun;
using mv::test::Write;

const std::string kText = "Words that will never fit on one line of a narrow topic box at all";

// The text broken greedily at `width` in a role's font, as the program must break it.
std::string WrappedIn(mv::TPangoMindNodeStyleData& role, int width) {
  mv::TRoleTextMeasurer measurer(role);
  const mv::TTextExtent extent = mv::MeasureTextExtent(measurer, kText);
  return mv::WrapTextToWidth(kText, &measurer, measurer.LineHeight(), extent.width, width, false).value_or(kText);
}

std::string NativeDocument() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE mapvane-mindmaps>\n"
         "<mapvane-mindmaps doc-version=\"3\">\n<mindmap>\n<topics>\n"
         "<topic id=\"0\" parent=\"-1\" wrap=\"120\" text=\"" + kText + "\"/>\n"
         "<topic id=\"1\" parent=\"0\" text=\"Branch\"/>\n"
         "<topic id=\"2\" parent=\"1\" wrap=\"120\" text=\"" + kText + "\"/>\n"
         "</topics>\n</mindmap>\n</mapvane-mindmaps>\n";
}

std::string LegacyDiagram() {
  return "<?xml version=\"1.0\"?>\n<!DOCTYPE orbwrightdiagrams>\n<orbwrightdiagrams Format=\"sfDiagram\">\n"
         "<mindmapdiagram guid=\"G\">\n"
         "<mindmapsymbol ShapeID=\"1\" _parent=\"-1\" Name=\"Root\" Location=\"0,0\"/>\n"
         "<mindmapsymbol ShapeID=\"2\" _parent=\"1\" Name=\"Branch\" Location=\"100,0\"/>\n"
         "<mindmapsymbol ShapeID=\"3\" _parent=\"2\" Name=\"" + kText + "\" Location=\"200,0\">\n"
         "<symbolname WordBreak=\"True\" Extent=\"120,40\"/>\n</mindmapsymbol>\n"
         "</mindmapdiagram>\n</orbwrightdiagrams>\n";
}

TEST(WrapWidthsWhenOpening, EachTopicBreaksInItsOwnFont) {
  mv::TStyleManager& manager = mv::StyleManager();
  const std::string central = WrappedIn(manager.CentralThemeData(), 120);
  const std::string sub = WrappedIn(manager.SubBranchData(), 120);
  // The fixture only shows the fonts apart if the two roles break the text differently.
  ASSERT_NE(central, sub);
  ASSERT_NE(sub.find('\r'), std::string::npos);

  const struct {
    std::string file;
    std::string bytes;
    int level;
    std::string expected;
  } cases[] = {
      {"wrap_native.mvnx", NativeDocument(), 0, central},
      {"wrap_native.mvnx", NativeDocument(), 2, sub},
      {"wrap_legacy.mvnx", LegacyDiagram(), 2, sub},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file + " level " + std::to_string(c.level));
    const TRun run = Mapvane("dump " + Quoted(Write(c.file, c.bytes)));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto doc = nlohmann::json::parse(run.out);
    const nlohmann::json* topic = nullptr;
    for (const auto& t : doc["topics"])
      if (t["level"] == c.level && t["text"] != "Branch") topic = &t;
    ASSERT_NE(topic, nullptr);
    EXPECT_EQ((*topic)["text"], c.expected);
  }
}

}  // namespace
