// Every real-world outline of the corpus opens as a sensible map through the storage, with about
// as many topics as the file has outline elements, and its outline text imports again to the
// same hierarchy and notes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "../importers/import_test_support.h"
#include "base/exceptions.h"
#include "formats/importers/plain_text_exporter.h"
#include "formats/importers/text_lines.h"
#include "formats/native/filer_factory.h"
#include "formats/storage/mind_map_storage.h"
#include "model/mind_map.h"
#include "text/core/text_formats.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

// Node, outline or line counts of the corpus's notes; -1 marks the file that must fail.
const std::map<std::string, int> kExpectedTopics = {
    {"mm/freemind-0.7-doc-2003-noversion.mm", 360},
    {"mm/freemind-0.8.0-doc-2005.mm", 387},
    {"mm/freemind-0.9-doc-ru-cp1251-bytes.mm", 389},
    {"mm/freemind-1.0-test-suite-testmap.mm", 10},
    {"mm/freemind-1.0.1-doc-2013.mm", 482},
    {"mm/freeplane-1.9-functions-demo.mm", 69},
    {"mm/freeplane-1.12-user-guide.mm", 1460},
    {"mm/personal-az204-practice-exams-2148-nodes.mm", 2148},
    {"mm/personal-freemind-0.8-csharp-debugging.mm", 688},
    {"mm/sciplore-0.14-docear-welcome.mm", 1055},
    {"opml/opml2-example-states-iso8859-1.opml", 63},
    {"opml/liferea-2007-feedlist-sk-iso8859-15.opml", 21},
    {"opml/liferea-feedlist-hebrew-bom.opml", 40},
    {"opml/opml-editor-source-outline-opmlpackage.opml", 1329},
    {"opml/opml-editor-includes-type-include.opml", 3},
    {"opml/digitalpodcast-top50-opml1.1.opml", 50},
    {"opml/newsblur-export-encoding-utf8-alias.opml", 9},
    {"opml/feeder-android-export-namespaced.opml", 7},
    {"opml/workflowy-style-note-complete-fixture.opml", 8},
    {"opml/malformed-root-tag-mismatch.opml", -1},
    {"txt/vimoutliner-checkbox-plugin-manual.otl.txt", 311},
    {"txt/vimoutliner-outline-calendar-readme.otl.txt", 196},
    {"txt/vimoutliner-node-pm-manual.otl.txt", 178},
    {"txt/nottaskpaper-ios-welcome.taskpaper.txt", 30},
};

const fs::path kCorpus = MV_CORPUS_DIR;

// The outline files of the corpus folder, relative to it (its notes and licences left out).
std::vector<std::string> CorpusFiles() {
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(kCorpus, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const fs::path relative = it->path().lexically_relative(kCorpus);
    if (it->is_regular_file() && relative.extension() != ".md" && relative.begin()->string() != "LICENSES")
      files.push_back(relative.generic_string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The table's names: what the tests are made from, so listing them never touches the disk.
std::vector<std::string> ListedFiles() {
  std::vector<std::string> listed;
  for (const auto& [name, count] : kExpectedTopics) listed.push_back(name);
  return listed;
}

// Automatic word wrap puts line breaks into long texts, which the outline writes as blanks and
// the import wraps again elsewhere; names are therefore compared without their blanks.
std::string WithoutBlanks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (!IsBlankOrControl(c)) out += c;
  return out;
}

// One topic as the outline text shows it: depth, name (without blanks) and note lines, each
// trimmed.
struct TOutlineRow {
  int depth;
  std::string name;
  std::string note;
  friend bool operator==(const TOutlineRow&, const TOutlineRow&) = default;
  friend void PrintTo(const TOutlineRow& r, std::ostream* os) {
    *os << "{" << r.depth << ", \"" << r.name << "\", note \"" << r.note << "\"}";
  }
};

std::string RowNote(const TMindMapNode& t) {
  const std::string note = NotePlainText(t.Note(), t.NoteFormat());
  std::vector<std::string> lines;
  for (std::string_view l : SplitLines(note)) lines.emplace_back(TrimAll(l));
  return std::string(TrimAll(JoinLines(lines, "\r")));
}

std::vector<TOutlineRow> Rows(const std::vector<TMindMapNode*>& roots) {
  std::vector<TOutlineRow> rows;
  std::vector<std::pair<const TMindMapNode*, int>> stack;
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.emplace_back(*it, 0);
  while (!stack.empty()) {
    auto [t, depth] = stack.back();
    stack.pop_back();
    const std::string name = WithoutBlanks(t->PlainText());
    rows.push_back({depth, name.empty() ? "unnamedtopic" : name, RowNote(*t)});
    for (auto it = t->Children().rbegin(); it != t->Children().rend(); ++it) stack.emplace_back(*it, depth + 1);
  }
  return rows;
}

class CorpusTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { InitializeEngine(); }
};

TEST(Corpus, EveryFileIsListed) {
  ASSERT_TRUE(fs::is_directory(kCorpus)) << "corpus folder missing: " << kCorpus;
  EXPECT_EQ(CorpusFiles(), ListedFiles());
}

TEST_P(CorpusTest, OpensAndItsOutlineImportsAgain) {
  const std::string name = GetParam();
  const fs::path path = kCorpus / name;
  ASSERT_TRUE(fs::is_regular_file(path)) << "corpus file missing: " << path;
  const auto expected = kExpectedTopics.find(name);

  TViewerProvider provider;
  TViewerMindMapStorage storage(&provider, path);
  test::TReportedErrors reported;
  if (expected->second < 0) {
    try {
      storage.Load();
      ADD_FAILURE() << name << " opened";
    } catch (const EOWToolsException& e) {
      EXPECT_EQ(std::string(e.what()), "Unable to import file " + path.filename().string());
    }
    ASSERT_EQ(reported.Messages().size(), 1u);
    EXPECT_NE(reported.Messages()[0].find("Element start qpml does not match element end opml"), std::string::npos)
        << reported.Messages()[0];
    return;
  }
  storage.Load();
  TMindMap map;
  map.LoadFromText(storage.GetContent(), path.string(), /*raiseErrors=*/true, ffNative);
  EXPECT_TRUE(reported.Messages().empty()) << name;
  EXPECT_EQ(map.StyleSheetKey(), "system.natural-material-colors");

  // Plausible: the file's own count, give or take the title theme of OPML files, the "Imported
  // Text" theme of flat outlines and elements the notes counted that are no topics.
  const int count = map.TopicCount();
  const int want = expected->second;
  EXPECT_LE(std::abs(count - want), std::max(2, want / 50))
      << name << ": " << count << " topics, about " << want << " expected";
  int named = 0;
  for (const auto& t : map.Topics()) named += TrimAll(t->PlainText()).empty() ? 0 : 1;
  EXPECT_GE(named * 10, count * 9) << name << ": most topics have a text";

  // The outline text imports again to the same rows.
  const std::string outline = TPlainTextExporter(map).WriteText(false);
  TMindMap back;
  test::LoadAs(back, outline, ffText);
  std::vector<TMindMapNode*> roots = back.CentralThemes();
  // A flat forest comes back under "Imported Text".
  if (roots.size() == 1 && map.CentralThemes().size() > 1 && roots[0]->Text() == "Imported Text")
    roots = roots[0]->Children();
  const auto original = Rows(map.CentralThemes());
  const auto reimported = Rows(roots);
  ASSERT_EQ(reimported.size(), original.size()) << name;
  for (std::size_t i = 0; i < original.size(); ++i) {
    ASSERT_EQ(reimported[i], original[i]) << name << " row " << i << ": \"" << original[i].name << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(RealFiles, CorpusTest, ::testing::ValuesIn(ListedFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string n = fs::path(info.param).stem().string();
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

}  // namespace
}  // namespace mv
