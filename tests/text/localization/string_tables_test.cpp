// Checks of the string tables that ship with the program and of the keys the code looks up.
#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "embedded_resources.h"
#include "text/localization/translation_manager.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

// Tables are read from the source tree on disk; each one is later compared with its embedded copy.
const fs::path kSourceDir = MV_SOURCE_DIR;
const fs::path kTableDir = kSourceDir / "resources" / "strings";

// Binary mode keeps CR LF and the byte-order mark intact for the format checks.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Maps a resource name such as DE_STRINGS back to its language by trying every language; nullopt
// marks a file that belongs to no language.
std::optional<TUILanguage> LanguageOfResource(std::string_view name) {
  for (TUILanguage l : AllUILanguages())
    if (LanguageResourceName(l) == name) return l;
  return std::nullopt;
}

struct Table {
  std::string name;  // resource name, "DE_STRINGS"
  std::string bytes;
  std::map<std::string, std::string> values;
};

// Collects the regular files ending in _STRINGS.txt and uses each file's stem as the resource
// name. Sorting by name makes test order independent of directory iteration order.
std::vector<Table> ShippedTables() {
  std::vector<Table> tables;
  for (const auto& entry : fs::directory_iterator(kTableDir)) {
    const std::string file = entry.path().filename().string();
    if (!entry.is_regular_file() || !file.ends_with("_STRINGS.txt")) continue;
    Table t;
    t.name = entry.path().stem().string();
    t.bytes = ReadFile(entry.path());
    tables.push_back(std::move(t));
  }
  std::sort(tables.begin(), tables.end(), [](const Table& a, const Table& b) { return a.name < b.name; });
  return tables;
}

// The format placeholders of a text ("%s", "%0:d", "%%"), sorted, and the escapes it uses.
std::multiset<std::string> Markers(const std::string& value) {
  // The pattern accepts an optional position ended by : or $, an optional minus, width and
  // precision, then a letter or %. So %1$s, %-5.2f and %% each count as one marker, and a
  // backslash plus the next character counts as an escape. The multiset keeps repeats, so a
  // translation must use each marker as often as English does.
  static const std::regex kMarker(R"(%(?:\d+[:$])?-?\d*(?:\.\d+)?[a-zA-Z%]|\\.)");
  std::multiset<std::string> found;
  for (auto it = std::sregex_iterator(value.begin(), value.end(), kMarker); it != std::sregex_iterator(); ++it)
    found.insert(it->str());
  return found;
}

TEST(StringTables, EveryShippedTableIsWellFormed) {
  // Keys are lower-case words of letters and digits joined by single underscores, starting with a
  // letter.
  static const std::regex kKey("[a-z][a-z0-9]*(_[a-z0-9]+)*");
  const auto tables = ShippedTables();
  ASSERT_FALSE(tables.empty());
  // Taken by value because values is filled while the lines are read.
  for (auto table : tables) {
    SCOPED_TRACE(table.name);
    EXPECT_TRUE(LanguageOfResource(table.name).has_value()) << "not a language table name";
    ASSERT_TRUE(table.bytes.starts_with("\xEF\xBB\xBF")) << "no UTF-8 byte-order mark";
    // The three bytes of the byte-order mark are cut off before the UTF-8 check and the line
    // splitting.
    const std::string_view text = std::string_view(table.bytes).substr(3);
    EXPECT_TRUE(g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) << "not UTF-8";
    EXPECT_TRUE(text.ends_with("\r\n")) << "last line without CR LF";

    std::size_t lineNo = 0;
    // Every line must end in exactly CR LF; a lone CR or LF, or a last line without an ending,
    // stops this table's scan after one failure.
    for (std::size_t pos = 0; pos < text.size();) {
      ++lineNo;
      const std::size_t end = text.find_first_of("\r\n", pos);
      if (end == std::string_view::npos || text.substr(end, 2) != "\r\n") {
        ADD_FAILURE() << "line " << lineNo << " does not end with CR LF";
        break;
      }
      const std::string line(text.substr(pos, end - pos));
      pos = end + 2;
      const std::size_t eq = line.find('=');
      // A line needs a non-empty key and a non-empty value, so "=x", "x=" and lines without = fail
      // and are skipped.
      if (eq == std::string::npos || eq == 0 || eq + 1 == line.size()) {
        ADD_FAILURE() << "line " << lineNo << " is not key=value: " << line;
        continue;
      }
      const std::string key = line.substr(0, eq);
      EXPECT_TRUE(std::regex_match(key, kKey)) << "line " << lineNo << ": bad key " << key;
      // emplace keeps the first value of a repeated key and returns false, which reports the
      // duplicate.
      EXPECT_TRUE(table.values.emplace(key, line.substr(eq + 1)).second) << "duplicate key " << key;
    }

    // The program reads the embedded copy and finds every entry.
    const auto embedded = FindResource(table.name);
    ASSERT_TRUE(embedded.has_value()) << "not embedded";
    EXPECT_EQ(*embedded, table.bytes) << "embedded copy differs from the file";
    // The manager's item count must equal the distinct keys found here, so an entry its parser
    // drops or merges shows up as a mismatch.
    if (const auto language = LanguageOfResource(table.name)) {
      TTranslationManager manager(*language);
      manager.SetLanguage(*language);
      EXPECT_EQ(manager.Items().Count(), table.values.size());
    }
  }
}

// Parses every table with the program's own decoder and parser. Each non-English table must match
// EN_STRINGS in key set and in the placeholder and escape multiset per key. More than half of its
// values must also differ from the English ones.
TEST(StringTables, TranslationsHoldTheEnglishKeysTranslated) {
  std::map<std::string, std::map<std::string, std::string>> values;
  for (const auto& table : ShippedTables()) {
    TTranslationList list;
    ParseTranslationTable(DecodeTranslationTable(table.bytes), list);
    for (const auto& item : list.Items()) values[table.name][item.key] = item.value;
  }
  ASSERT_TRUE(values.contains("EN_STRINGS"));
  const auto& english = values["EN_STRINGS"];
  for (const auto& [name, table] : values) {
    if (name == "EN_STRINGS") continue;
    SCOPED_TRACE(name);
    for (const auto& [key, value] : english) {
      if (!table.contains(key)) ADD_FAILURE() << "missing key " << key;
    }
    for (const auto& [key, value] : table) {
      if (!english.contains(key)) ADD_FAILURE() << "key not in the English table: " << key;
    }

    std::size_t differing = 0;
    for (const auto& [key, value] : table) {
      auto en = english.find(key);
      if (en == english.end()) continue;
      if (value != en->second) ++differing;
      // Callers format these texts with their own arguments and split them at the escapes.
      EXPECT_EQ(Markers(value), Markers(en->second)) << key << ": placeholders or escapes differ from English";
    }
    // differing * 2 > size demands a strict majority: 5 translated of 10 fails, 6 of 10 passes.
    EXPECT_GT(differing * 2, table.size())
        << "most values are the English ones: " << differing << " of " << table.size() << " translated";
  }
}

// ---------------------------------------------------------------------------------------------
// Keys used by the code

struct Call {
  std::string key;
  std::optional<std::string> defaultText;  // when written as one plain literal
  std::string where;
};

std::vector<Call> TranslateCalls(const std::string& source, const std::string& where) {
  // The key must be a literal without escapes. A default is captured only when a second literal
  // follows and is itself followed by , or ). Two adjacent literals fail that closing check and
  // leave no default. The \b keeps longer names such as MyTranslate from matching.
  static const std::regex kCall(R"re(\bTranslate\s*\(\s*"([^"\\]*)"\s*(?:,\s*"((?:[^"\\]|\\.)*)"\s*([,)]))?)re");
  std::vector<Call> calls;
  for (auto it = std::sregex_iterator(source.begin(), source.end(), kCall); it != std::sregex_iterator(); ++it) {
    Call call{(*it)[1].str(), std::nullopt, where};
    // Only a default that is one literal without escapes is compared with the table.
    if ((*it)[2].matched && (*it)[2].str().find('\\') == std::string::npos) call.defaultText = (*it)[2].str();
    calls.push_back(std::move(call));
  }
  return calls;
}

std::vector<Call> TranslateCallsInSourceTree() {
  std::vector<Call> calls;
  // Walks the whole source tree, pruning hidden directories, directories starting with build, and
  // the top-level tests directory. disable_recursion_pending drops the subtree, and continue skips
  // the directory entry itself.
  for (auto it = fs::recursive_directory_iterator(kSourceDir); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    if (it->is_directory()) {
      const bool skip = name.starts_with(".") || name.starts_with("build") || (it.depth() == 0 && name == "tests");
      if (skip) it.disable_recursion_pending();
      continue;
    }
    const std::string ext = it->path().extension().string();
    // Only C and C++ source and header extensions are read; the location is kept relative to the
    // source root for failure messages.
    if (ext != ".cpp" && ext != ".h" && ext != ".hpp" && ext != ".cc") continue;
    auto found = TranslateCalls(ReadFile(it->path()), fs::relative(it->path(), kSourceDir).string());
    calls.insert(calls.end(), found.begin(), found.end());
  }
  return calls;
}

// Qualified calls, member calls and multi-line arguments all count as calls. An identifier,
// escaped or concatenated default gives no default text. A non-literal key or a longer name ending
// in Translate is not a call at all.
TEST(StringTables, CallScannerFindsTheCallForms) {
  const std::string source =
      "auto a = Translate(\"action_open\", \"Open\");\n"
      "auto b = mv::Translate(\n    \"menu_exit_app\",\n    \"Exit\");\n"
      "auto c = manager.Translate(\"two_args\", kDefault);\n"
      "auto d = Translate(\"escaped\", \"a\\\"b\");\n"
      "auto e = Translate(\"joined\", \"a\" \"b\");\n"
      "auto f = MyTranslate(\"not_a_call\", \"x\");\n"
      "auto g = Translate(key, \"x\");\n";
  const auto calls = TranslateCalls(source, "sample");
  std::vector<std::pair<std::string, std::string>> seen;
  for (const auto& c : calls) seen.emplace_back(c.key, c.defaultText.value_or("<none>"));
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{{"action_open", "Open"},
                                                                    {"menu_exit_app", "Exit"},
                                                                    {"two_args", "<none>"},
                                                                    {"escaped", "<none>"},
                                                                    {"joined", "<none>"}}));
}

// Reads EN_STRINGS.txt from disk and checks each call found in the sources: its key must exist,
// and a captured default must equal the table value.
TEST(StringTables, EveryKeyTheCodeLooksUpIsInTheEnglishTable) {
  TTranslationList english;
  ParseTranslationTable(DecodeTranslationTable(ReadFile(kTableDir / "EN_STRINGS.txt")), english);
  ASSERT_FALSE(english.Empty());
  for (const auto& call : TranslateCallsInSourceTree()) {
    const TTranslationItem* item = english.Find(call.key);
    if (item == nullptr) {
      ADD_FAILURE() << call.where << ": key \"" << call.key << "\" is not in EN_STRINGS.txt";
      continue;
    }
    // The default shows whenever a table lacks the key, so it must say what the table says.
    if (call.defaultText) {
      EXPECT_EQ(*call.defaultText, item->value) << call.where << ": default of \"" << call.key << "\"";
    }
  }
}

}  // namespace
}  // namespace mv
