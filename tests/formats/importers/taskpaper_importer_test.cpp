/*
 * Tests the TaskPaper reading of text through LoadAs with ffTaskPaper. A line ending in a colon,
 * optionally followed by tags, is a project whose text keeps the colon, and a line starting with
 * "- " is a task with that prefix removed. Any other line is a note for the item above it, unless
 * no item is above. A whole-word "@done" tag checks the box and is removed from the text. The file
 * test shows that only the .taskpaper extension reads these rules, while .otl and .txt files read
 * as plain outlines.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "formats/importers/plain_text_importer.h"
#include "formats/native/filer_factory.h"
#include "formats/storage/mind_map_storage.h"
#include "xml/text_files.h"
#include "import_test_support.h"

namespace mv {
namespace {

using test::LoadAs;
using test::Shape;
using test::TopicNamed;

// The check box of a topic: "-" none, "[ ]" unchecked, "[x]" checked.
std::string CheckOf(const TMindMapNode& t) {
  if (t.CheckboxMode() == cbmNone) return "-";
  return t.Checked() ? "[x]" : "[ ]";
}

TEST(TaskPaperImporter, ProjectsTasksAndNotes) {
  struct TCase {
    const char* name;
    const char* text;
    const char* shape;
  };
  // Tasks keep a trailing colon, and "-" alone is an empty task. "-x" lacks the blank, so it
  // becomes a note and no topic. Tags after a project's colon keep it a project, but a colon
  // followed by more words does not. A first line with no item above becomes a topic, and the flat
  // result is gathered under "Imported Text".
  const TCase cases[] = {
      {"projects hold tasks", "Home:\n\t- paint\n\t- fix tap\nWork:\n\t- report", "Home:(paint, fix tap) | Work:(report)"},
      {"one project is the central theme", "Home:\n\t- paint", "Home:(paint)"},
      {"nested projects", "A:\n\tB:\n\t\t- t\n\t- u", "A:(B:(t), u)"},
      {"blank lines are no topics", "A:\n\n\t- t\n\n", "A:(t)"},
      {"notes are no topics", "A:\n\tnote one\n\t- t\n\t\tabout t", "A:(t)"},
      {"a note with no item above is a topic", "free text\nA:", "Imported Text(free text, A:)"},
      {"a task ending in a colon stays a task", "A:\n\t- ask:", "A:(ask:)"},
      {"an empty task", "A:\n\t-", "A:()"},
      {"a dash without blank is a note", "A:\n\t-x", "A:"},
      {"a project with tags", "A: @today\n\t- t", "A: @today(t)"},
      {"a colon before a word is no project", "A:\n\tsee: this", "A:"},
  };
  for (const auto& c : cases) {
    TMindMap map;
    LoadAs(map, c.text, ffTaskPaper);
    EXPECT_EQ(Shape(map), c.shape) << c.name;
  }
}

TEST(TaskPaperImporter, NotesBelongToTheItemAbove) {
  TMindMap map;
  LoadAs(map, "A:\n\tfirst\n\t- t\n\t\tabout t\n\t\tmore\n\tsecond", ffTaskPaper);
  // Note lines join with a carriage return. "second", indented like t rather than below it, joins
  // A's note after "first".
  EXPECT_EQ(TopicNamed(map, "A:").Note(), "first\rsecond");
  EXPECT_EQ(TopicNamed(map, "t").Note(), "about t\rmore");
}

TEST(TaskPaperImporter, DoneTagChecksTheBox) {
  struct TCase {
    const char* line;  // below the project "P:"
    const char* text;
    const char* check;
  };
  const TCase cases[] = {
      {"- buy milk", "buy milk", "[ ]"},
      {"- buy milk @done", "buy milk", "[x]"},
      {"- buy milk @done(2024-01-02)", "buy milk", "[x]"},
      {"- @done buy milk", "buy milk", "[x]"},
      {"- buy @done(2024-01-02) milk @today", "buy milk @today", "[x]"},
      {"- buy milk @today", "buy milk @today", "[ ]"},
      {"- mail x@done.org", "mail x@done.org", "[ ]"},
      {"- buy milk @doneish", "buy milk @doneish", "[ ]"},
      {"- open @done(2024", "open", "[x]"},
      {"Sub: @done", "Sub:", "[x]"},
      {"Sub:", "Sub:", "-"},
  };
  for (const auto& c : cases) {
    TMindMap map;
    LoadAs(map, std::string("P:\n\t") + c.line, ffTaskPaper);
    // The single central theme is the project "P:", so the line under test is its only child.
    const auto& children = map.CentralThemes().front()->Children();
    ASSERT_EQ(children.size(), 1u) << c.line;
    EXPECT_EQ(children[0]->Text(), c.text) << c.line;
    EXPECT_EQ(CheckOf(*children[0]), c.check) << c.line;
  }
}

TEST(TaskPaperImporter, FilesOpenByTheirExtension) {
  // The same lines read as TaskPaper, as an outliner's ".otl" and as ".txt".
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "mv_taskpaper_test";
  std::filesystem::create_directories(dir);
  const struct {
    const char* file;
    const char* shape;
  } cases[] = {
      {"list.taskpaper", "Home:(paint) | Work:"},
      {"list.otl", "Home:(- paint @done, note) | Work:"},
      {"list.TXT", "Home:(- paint @done, note) | Work:"},
  };
  InitializeEngine();
  for (const auto& c : cases) {
    const std::filesystem::path path = dir / c.file;
    {
      std::FILE* f = std::fopen(path.string().c_str(), "wb");
      ASSERT_NE(f, nullptr);
      std::fputs("Home:\n\t- paint @done\n\tnote\nWork:\n", f);
      std::fclose(f);
    }
    TViewerMindMapStorage storage(nullptr, path);
    storage.Load();
    TMindMap map;
    // The loader is given ffNative, yet the result differs by file name, so the storage content
    // decides how the lines are read.
    map.LoadFromText(storage.GetContent(), {}, /*raiseErrors=*/true, ffNative);
    EXPECT_EQ(Shape(map), c.shape) << c.file;
  }
  std::filesystem::remove_all(dir);
}

TEST(TaskPaperImporter, RealList) {
  TMindMap map;
  LoadAs(map, ReadFileBytes(std::filesystem::path(MV_CORPUS_DIR) / "txt/nottaskpaper-ios-welcome.taskpaper.txt"),
         ffTaskPaper);
  // Five projects, each a central theme as the sections of a text outline are.
  ASSERT_EQ(map.CentralThemes().size(), 5u);
  const TMindMapNode& started = TopicNamed(map, "Get Started:");
  EXPECT_EQ(started.ChildCount(), 5);
  EXPECT_EQ(started.Note(), "TaskPaper lists have three types of items: projects, tasks, and notes. Any item can also be tagged.");
  EXPECT_EQ(TopicNamed(map, "Learn More:").ChildCount(), 0);
  for (const TMindMapNode* task : started.Children()) {
    EXPECT_EQ(CheckOf(*task), "[ ]") << task->Text();
    // Each task of the first project is unchecked and has lost its "- " prefix.
    EXPECT_FALSE(task->Text().starts_with("- ")) << task->Text();
  }
}

}  // namespace
}  // namespace mv
