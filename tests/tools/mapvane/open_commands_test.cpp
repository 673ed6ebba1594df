// "mapvane outline", "info" and "pack" run as programs, on the bundled example archive, on
// imports and on files that cannot be opened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapvane_run.h"

namespace {

using mv::test::Mapvane;
using mv::test::Quoted;
using mv::test::Slurp;
using mv::test::TRun;
using mv::test::Write;

// Example files are read in place from the source tree.
const std::string kExamples = std::string(MV_SOURCE_DIR) + "/resources/examples/";
const std::string kArchive = kExamples + "showcase.mvnx";

// The outline starts with the title and then note blocks in square brackets, followed by the
// topics indented one tab per level. Only the start is compared exactly; the rest is found by
// search.
TEST(OutlineCommand, PrintsTheExampleArchive) {
  const TRun run = Mapvane("outline " + Quoted(kArchive));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string start =
      "Mapvane Showcase\r\n"
      "[\r\n"
      "This map shows the features of the native format:\r\n"
      "levels, notes, icons, links, check boxes, dates, relations, groups, hulls and layouts.\r\n"
      "]\r\n"
      "[\r\n"
      "A tour of what a map can hold\r\n"
      "]\r\n"
      "\tPlans\r\n"
      "\t\tWrite the draft\r\n";
  EXPECT_EQ(run.out.substr(0, start.size()), start);
  EXPECT_NE(run.out.find("\t\tSecond thought across two lines\r\n"), std::string::npos);
  // The second central theme starts again with no indentation, right after the CR LF that ends the
  // line before it.
  EXPECT_NE(run.out.find("\r\nSecond central theme\r\n\tLinear step\r\n"), std::string::npos);
  // Every line ends with CR LF.
  std::size_t lines = 0;
  // Counts LF characters and requires a CR just before each; i > 0 keeps the look-behind inside
  // the string.
  for (std::size_t i = 0; i < run.out.size(); ++i)
    if (run.out[i] == '\n') {
      ++lines;
      EXPECT_TRUE(i > 0 && run.out[i - 1] == '\r') << i;
    }
  // There must be more lines than the 21 topics, since note blocks add lines of their own.
  EXPECT_GT(lines, 21u);
  EXPECT_EQ(run.out.back(), '\n');
}

// Indented text, OPML and .mm files each give the same tab-and-CR-LF outline. A note comes out as
// a bracketed block at its topic's indentation, the OPML title becomes the root, and a leading
// "[x] " is dropped from the text. The upper-case .PDF file still exits with status 0 but prints
// nothing.
TEST(OutlineCommand, ImportsEveryOutlineKind) {
  const struct {
    std::string file;
    std::string bytes;
    std::string outline;
  } cases[] = {
      {"outline_in.txt", "A\n\tB\n\t[\n\tnote\n\t]\nC\n", "A\r\n\tB\r\n\t[\r\n\tnote\r\n\t]\r\nC\r\n"},
      {"outline_in.opml",
       "<?xml version=\"1.0\"?><opml><head><title>T</title></head><body>"
       "<outline text=\"a\" _note=\"n\"/><outline text=\"[x] b\"/></body></opml>",
       "T\r\n\ta\r\n\t[\r\n\tn\r\n\t]\r\n\tb\r\n"},
      {"outline_in.mm", "<map><node TEXT=\"root\"><node TEXT=\"leaf\"/></node></map>", "root\r\n\tleaf\r\n"},
      {"outline_in.PDF", "%PDF", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Write puts each input in this process's scratch folder, so equal file names in parallel runs
    // do not clash.
    const TRun run = Mapvane("outline " + Quoted(Write(c.file, c.bytes)));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.outline);
    EXPECT_EQ(run.err, "");
  }
}

// A broken import reports two things: the parser's message and the import failure for that file. A
// file that begins like an archive but is cut off is reported as damaged.
TEST(OutlineCommand, ErrorsGoToStandardError) {
  const std::string broken = Write("broken_in.opml", "<?xml version=\"1.0\"?>\n<qpml><body></body></opml>");
  const std::string noMap = Write("no_map.mvnx", std::string("PK\3\4") + "cut off");
  const struct {
    std::string args;
    int status;
    std::vector<std::string> errorParts;
  } cases[] = {
      {"outline " + Quoted(Write("letter.doc", "x")), 1, {"letter.doc: Cannot open unsupported file type"}},
      {"outline " + Quoted(broken),
       1,
       {"mapvane: Error Element start qpml does not match element end opml in line 2 col",
        "broken_in.opml: Unable to import file broken_in.opml"}},
      {"outline " + Quoted(noMap), 1, {"no_map.mvnx: Cannot open \"no_map.mvnx\": the archive is damaged"}},
      {"outline /no/such/file.mvnx", 1, {"/no/such/file.mvnx"}},
      {"outline", 2, {"Usage: mapvane outline FILE"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const TRun run = Mapvane(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, "");
    // Each listed part must appear somewhere on standard error.
    for (const auto& part : c.errorParts) EXPECT_NE(run.err.find(part), std::string::npos) << run.err;
  }
}

// The report gives counts, then each picture with its path inside the archive and whether it
// loaded. A two-line text file is reported as imported, with a generic title and three topics.
TEST(InfoCommand, TellsWhatOpeningFound) {
  const TRun run = Mapvane("info " + Quoted(kArchive));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "File: " + kArchive +
                         "\n"
                         "Kind: native archive\n"
                         "Title: Mapvane Showcase\n"
                         "Topics: 21\n"
                         "Central themes: 2\n"
                         "Cross links: 2\n"
                         "Style sheet: system.natural-material-colors\n"
                         "Pictures: 2 loaded of 2 found\n"
                         "  chart (images/chart.png): loaded\n"
                         "  sun (images/sun.png): loaded\n");

  const TRun text = Mapvane("info " + Quoted(Write("info_in.txt", "one\ntwo\n")));
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("Kind: indented text outline (imported)\nTitle: Imported Text\nTopics: 3\n"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("Pictures: 0 loaded of 0 found\n"), std::string::npos) << text.out;
}

// The pictures are given from pictures/ but are listed under images/ in the bundled archive, as
// the info report shows.
TEST(PackCommand, PackingTheExampleGivesTheBundledArchive) {
  // The bundled archive must be packed again whenever showcase.xml or its pictures change
  // (scripts/pack-example.sh); packing is byte for byte repeatable.
  const std::string target = mv::test::ScratchDir() + "packed_showcase.mvnx";
  const TRun run = Mapvane("pack " + Quoted(target) + " " + Quoted(kExamples + "showcase.xml") + " " +
                           Quoted(kExamples + "pictures/chart.png") + " " + Quoted(kExamples + "pictures/sun.png"));
  ASSERT_EQ(run.status, 0) << run.err;
  // The target path differs from the bundled archive's path, so packing must give the same bytes
  // wherever it writes.
  EXPECT_EQ(Slurp(target), Slurp(kArchive));
}

TEST(PackCommand, RefusesWhatWouldNotOpen) {
  const std::string target = mv::test::ScratchDir() + "refused.mvnx";
  const struct {
    std::string args;
    std::string errorPart;
  } cases[] = {
      {"pack " + Quoted(target) + " " + Quoted(Write("not_native.xml", "<other/>")), "not a Mapvane mind map"},
      {"pack " + Quoted(target) + " " + Quoted(kExamples + "showcase.xml") + " " +
           Quoted(Write("fake.png", "not a picture")),
       "fake.png: not a PNG picture"},
      {"pack " + Quoted(target) + " " + Quoted(kExamples + "showcase.xml") + " " + Quoted(kExamples + "showcase.xml"),
       "a picture must be a .png file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const TRun run = Mapvane(c.args);
    // Every refusal exits with status 1; only the cause in the message differs.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.errorPart), std::string::npos) << run.err;
  }
}

}  // namespace
