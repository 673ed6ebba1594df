/*
 * Tests the translation layer. ParseTranslationTable turns key=value lines into a sorted
 * TTranslationList, and DecodeTranslationTable picks the encoding from a byte-order mark.
 * UnescapeTranslation and RewritePositionalPlaceholders prepare the texts. TTranslationManager
 * fetches a table through a TTableLookup for the chosen TUILanguage and answers Translate with the
 * table value or the processed default. Most manager tests inject FakeTables so lookups can be
 * counted and tables made missing or unreadable, while EmbeddedEnglishTable and
 * ProcessWideInstance use the manager's default lookup.
 */
#include "text/localization/translation_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace mv {
namespace {

using Items = std::vector<std::pair<std::string, std::string>>;

// Flattens a list in its own order, so the expectations check the ordering as well as the
// contents.
Items ItemsOf(const TTranslationList& list) {
  Items items;
  for (const auto& item : list.Items()) items.emplace_back(item.key, item.value);
  return items;
}

// ---------------------------------------------------------------------------------------------
// Table text

TEST(TranslationTable, ParsingRules) {
  struct Case {
    const char* what;
    std::string text;
    Items expected;  // in key order
  };
  // CR, LF and CR LF each end a line, and lines without both a key and a value are dropped. The
  // first = splits and nothing is trimmed. Items come out sorted with "Key" before "key", as in
  // byte order.
  const std::vector<Case> cases = {
      {"CR LF lines", "b=2\r\na=1\r\n", {{"a", "1"}, {"b", "2"}}},
      {"lone CR, lone LF, CR LF and a last line without end",
       "a=1\rb=2\nc=3\r\nd=4",
       {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}},
      {"CR CR LF is an empty line between two", "a=1\r\r\nb=2\n\n", {{"a", "1"}, {"b", "2"}}},
      {"a line beginning with = adds nothing", "=value\r\nk=v\r\n", {{"k", "v"}}},
      {"a line ending with its first = adds nothing", "key=\r\nk=v\r\n", {{"k", "v"}}},
      {"a line without = adds nothing", "just text\r\n\r\nk=v", {{"k", "v"}}},
      {"the first = splits", "k=a=b\r\nm==\r\n", {{"k", "a=b"}, {"m", "="}}},
      {"blanks belong to key and value", " k = v \r\n", {{" k ", " v "}}},
      {"keys differing in case are different keys", "key=lower\r\nKey=upper\r\n", {{"Key", "upper"}, {"key", "lower"}}},
      {"an empty text", "", {}},
  };
  for (const auto& c : cases) {
    TTranslationList list;
    ParseTranslationTable(c.text, list);
    EXPECT_EQ(ItemsOf(list), c.expected) << c.what;
  }
}

// Find matches whole keys case-sensitively; when a key appears twice, Find returns the value from
// the earlier line.
TEST(TranslationTable, LookupIsExactAndFirstDuplicateWins) {
  TTranslationList list;
  ParseTranslationTable("zeta=z\r\nalpha=first\r\nKey=K\r\nalpha=second\r\nkey=k\r\n", list);
  ASSERT_NE(list.Find("alpha"), nullptr);
  EXPECT_EQ(list.Find("alpha")->value, "first");
  EXPECT_EQ(list.Find("key")->value, "k");
  EXPECT_EQ(list.Find("Key")->value, "K");
  EXPECT_EQ(list.Find("KEY"), nullptr);
  EXPECT_EQ(list.Find("alph"), nullptr);
  EXPECT_EQ(list.Find("alphaa"), nullptr);
  EXPECT_EQ(list.Find(""), nullptr);

  // Items added one by one outside an update stay sorted.
  TTranslationList single;
  // Add places each item in key order, so items added out of order come back sorted and Find still
  // locates them.
  for (const char* k : {"c", "a", "d", "b"}) single.Add(k, std::string("v") + k);
  EXPECT_EQ(ItemsOf(single), (Items{{"a", "va"}, {"b", "vb"}, {"c", "vc"}, {"d", "vd"}}));
  EXPECT_EQ(single.Find("c")->value, "vc");
}

TEST(TranslationTable, DecodingByByteOrderMark) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
  };
  // After an EF BB BF mark the rest stays UTF-8, with invalid bytes replaced. After FF FE the text
  // is read as UTF-16 little endian: lone surrogates are replaced and an odd trailing byte is
  // dropped. Without a mark, valid UTF-8 is kept and anything else is read as Windows-1252. NUL
  // characters pass through.
  const std::vector<Case> cases = {
      {"UTF-8 with BOM", "\xEF\xBB\xBFk=\xC3\x84\xE2\x82\xAC", "k=\xC3\x84\xE2\x82\xAC"},
      {"UTF-8 with BOM, invalid byte", "\xEF\xBB\xBFk=a\xFF", "k=a\xEF\xBF\xBD"},
      {"UTF-16 LE with BOM, BMP and a surrogate pair", "\xFF\xFEk\0=\0\xC4\0\xAC\x20\x3D\xD8\x00\xDE"s,
       "k=\xC3\x84\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"UTF-16 LE, lone surrogate and odd last byte",
       "\xFF\xFE"
       "a\0\x00\xD8"
       "b\0c"s,
       "a\xEF\xBF\xBD"
       "b"},
      {"no BOM: Windows-1252", "k=\x80\xE4\x81", "k=\xE2\x82\xAC\xC3\xA4\xC2\x81"},
      // The tables follow the rule of every text file: without a mark, valid UTF-8 is UTF-8.
      {"no BOM: valid UTF-8", "k=\xC3\x84\xE2\x82\xAC", "k=\xC3\x84\xE2\x82\xAC"},
      {"UTF-8 with BOM, NUL character", "\xEF\xBB\xBF" "a=b\0c=d"s, "a=b\0c=d"s},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeTranslationTable(c.bytes), c.text) << c.what;

  // Other marks, including FF FE followed by two zero bytes, raise EUnsupportedTableEncoding
  // instead of being decoded.
  for (const std::string& bytes : {"\xFE\xFF\0k"s, "\x00\x00\xFE\xFF"s, "\xFF\xFE\x00\x00k\0\0\0"s}) {
    try {
      DecodeTranslationTable(bytes);
      ADD_FAILURE() << "decoded an unsupported encoding";
    } catch (const EUnsupportedTableEncoding& e) {
      EXPECT_STREQ(e.what(), "Unsupported text encoding");
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Escapes and placeholders

TEST(TranslationText, Unescape) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain text", "plain text"},
      {R"(two\nlines)", "two\rlines"},
      {R"(two\rlines)", "two\rlines"},
      {R"(a\tb\vc)", "a\tb\tc"},
      {R"(a\0b)", "ab"},
      {R"(say \"hi\" it\'s)", "say \"hi\" it's"},
      {R"(back\\slash)", "back\\slash"},
      {R"(back\\nslash)", "back\\nslash"},
      {R"(a\xb\qc)", "abc"},
      {R"(ends with\)", "ends with"},
      {R"(a\)"
       "\xC3\xA9"
       "b",
       "ab"},  // an escaped two-byte character goes away whole
      {R"(\)", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(UnescapeTranslation(in), out) << in;
}

TEST(TranslationText, PositionalPlaceholdersBecomeIndexed) {
  // %N$ becomes %(N-1): for every occurrence; the cases show 1 through 5 rewritten and 6 left as
  // it is. A $ outside a placeholder and placeholders without a position stay unchanged.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"%1$s", "%0:s"},
      {"%2$d of %1$s, again %1$s", "%1:d of %0:s, again %0:s"},
      {"%3$s %4$s %5$s", "%2:s %3:s %4:s"},
      {"%6$s", "%6$s"},
      {"costs 100$", "costs 100$"},
      {"%s and %d and %%", "%s and %d and %%"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(RewritePositionalPlaceholders(in), out) << in;
}

// ---------------------------------------------------------------------------------------------
// The manager

// Fake tables, one per resource name; counts the lookups.
struct FakeTables {
  // std::less<> lets the map find string_view names without building a std::string.
  std::map<std::string, std::string, std::less<>> tables;
  int lookups = 0;

  // The returned function captures this, so the FakeTables object must stay alive, and at the same
  // address, as long as any manager holding the lookup.
  TTableLookup Lookup() {
    return [this](std::string_view name) -> std::optional<std::string_view> {
      ++lookups;
      auto it = tables.find(name);
      if (it == tables.end()) return std::nullopt;
      return std::string_view(it->second);
    };
  }

  // Gives each language a table with the single key greeting, whose value is that language's value
  // name such as lanRU, so tests can tell which table is loaded.
  static FakeTables AllLanguages() {
    FakeTables fake;
    for (TUILanguage l : AllUILanguages())
      fake.tables[std::string(LanguageResourceName(l))] =
          "\xEF\xBB\xBFgreeting=" + std::string(LanguageValueName(l)) + "\r\n";
    return fake;
  }
};

TEST(TranslationManager, LookupWithAndWithoutTable) {
  FakeTables fake;
  // The escaped entry's value is a lone backslash, which unescapes to an empty string. message
  // checks that a table value gets both the escape and the %1$s rewrite.
  fake.tables["EN_STRINGS"] = "\xEF\xBB\xBFmessage=File %1$s\\nwas saved\r\nplain=Plain\r\nescaped=\\\r\n";
  TTranslationManager manager(TUILanguage::lanEN, fake.Lookup());

  // Before a table is loaded every text is its default, unescaped as a table value would be.
  EXPECT_EQ(manager.Translate("plain", "Default"), "Default");
  EXPECT_EQ(manager.Translate("x", R"(one\ntwo %1$s)"), "one\rtwo %0:s");

  manager.SetLanguage(TUILanguage::lanEN);
  EXPECT_EQ(manager.Translate("plain", "Default"), "Plain");
  EXPECT_EQ(manager.Translate("message", "unused"), "File %0:s\rwas saved");
  EXPECT_EQ(manager.Translate("escaped", "unused"), "");
  // PLAIN misses because lookup is case-sensitive, and the empty key falls back like any missing
  // key.
  EXPECT_EQ(manager.Translate("PLAIN", "Default"), "Default");
  EXPECT_EQ(manager.Translate("missing", "Missing"), "Missing");
  EXPECT_EQ(manager.Translate("", "Empty"), "Empty");
}

// Repeating the language of an already loaded table costs no lookup: two lanEN calls make one. A
// table that parses to no items does not count as loaded, so each lanIT request looks it up again
// (lookups 3 and 4), and Translate returns the default.
TEST(TranslationManager, SetLanguageLoadsOnlyWhenNeeded) {
  FakeTables fake = FakeTables::AllLanguages();
  fake.tables["IT_STRINGS"] = "\xEF\xBB\xBFno entries here\r\n";
  TTranslationManager manager(TUILanguage::lanEN, fake.Lookup());

  manager.SetLanguage(TUILanguage::lanEN);
  manager.SetLanguage(TUILanguage::lanEN);
  EXPECT_EQ(fake.lookups, 1);
  manager.SetLanguage(TUILanguage::lanRU);
  EXPECT_EQ(manager.Language(), TUILanguage::lanRU);
  EXPECT_EQ(manager.Translate("greeting", "x"), "lanRU");
  EXPECT_EQ(fake.lookups, 2);

  // A table without entries is read again on every request.
  manager.SetLanguage(TUILanguage::lanIT);
  manager.SetLanguage(TUILanguage::lanIT);
  EXPECT_EQ(fake.lookups, 4);
  EXPECT_EQ(manager.Translate("greeting", "x"), "x");
}

// A missing resource throws ETableResourceNotFound naming the resource, and an unsupported
// encoding throws EUnsupportedTableEncoding. After the missing table the language still reads
// lanDE, and after either failure the earlier table is gone, so Translate returns defaults.
TEST(TranslationManager, UnreadableTablesRaiseAndLeaveNoTable) {
  FakeTables fake;
  fake.tables["EN_STRINGS"] = "\xEF\xBB\xBFgreeting=Hello\r\n";
  fake.tables["JA_STRINGS"] = std::string("\xFE\xFF\0g", 4);
  fake.tables["KO_STRINGS"] = std::string("\xFF\xFEg\0=\0x\0", 8);
  TTranslationManager manager(TUILanguage::lanEN, fake.Lookup());
  manager.SetLanguage(TUILanguage::lanEN);

  try {
    manager.SetLanguage(TUILanguage::lanDE);
    ADD_FAILURE() << "a missing table loaded";
  } catch (const ETableResourceNotFound& e) {
    EXPECT_STREQ(e.what(), "Resource DE_STRINGS not found");
  }
  EXPECT_EQ(manager.Language(), TUILanguage::lanDE);
  EXPECT_EQ(manager.Translate("greeting", "Default"), "Default");

  manager.SetLanguage(TUILanguage::lanEN);
  EXPECT_THROW(manager.SetLanguage(TUILanguage::lanJA), EUnsupportedTableEncoding);
  EXPECT_EQ(manager.Translate("greeting", "Default"), "Default");

  manager.SetLanguage(TUILanguage::lanKO);  // UTF-16 LE tables are read
  EXPECT_EQ(manager.Translate("g", "Default"), "x");
}

// Uses the default lookup, so counts and texts come from the real English resource. The last
// checks show a single \n escape became one inner CR with no backslash left.
TEST(TranslationManager, EmbeddedEnglishTable) {
  TTranslationManager manager(TUILanguage::lanEN);
  manager.SetLanguage(TUILanguage::lanEN);
  EXPECT_GT(manager.Items().Count(), 100u);
  EXPECT_EQ(manager.Translate("action_add_topic", "x"), "Add Topic");
  EXPECT_EQ(manager.Translate("editor_menu_zoom_in", "x"), "Zoom In");
  // The table writes this message on two lines with an escape.
  const std::string twoLines = manager.Translate("cannot_link_document_not_on_cloud", "x");
  EXPECT_EQ(std::count(twoLines.begin(), twoLines.end(), '\r'), 1) << twoLines;
  EXPECT_EQ(twoLines.find('\\'), std::string::npos);
  EXPECT_FALSE(twoLines.starts_with('\r'));
  EXPECT_FALSE(twoLines.ends_with('\r'));
}

// Instance returns the same object on each call here, and the free Translate function answers
// through it.
TEST(TranslationManager, ProcessWideInstance) {
  EXPECT_EQ(&TTranslationManager::Instance(), &TTranslationManager::Instance());
  TTranslationManager::Instance().SetLanguage(TUILanguage::lanEN);
  EXPECT_EQ(Translate("action_open", "x"), "Open");
  EXPECT_EQ(Translate("no_such_key_anywhere", "Fallback"), "Fallback");
}

// ---------------------------------------------------------------------------------------------
// Stored language

TEST(TranslationManager, LanguageSetting) {
  // With nothing stored, LoadLanguageSetting writes the current language name under section
  // UILanguage, key Language, and loads that table. A stored name is matched in any case and is
  // not rewritten. An unknown name leaves both the language and the stored text unchanged, and the
  // current language's table still loads.
  FakeTables fake = FakeTables::AllLanguages();
  TMemorySettingsStore store;

  // Nothing stored: the first-start dialog would be shown; loading writes the current language.
  TTranslationManager german(TUILanguage::lanDE, fake.Lookup());
  EXPECT_FALSE(german.HasLanguageSetting(store));
  german.LoadLanguageSetting(store);
  EXPECT_TRUE(german.HasLanguageSetting(store));
  EXPECT_EQ(store.ReadString("UILanguage", "Language"), "lanDE");
  EXPECT_EQ(german.Translate("greeting", "x"), "lanDE");

  // Round trip through the store, any case of the name.
  german.SetLanguage(TUILanguage::lanZH_HANT);
  german.SaveLanguageSetting(store);
  EXPECT_EQ(store.ReadString("UILanguage", "Language"), "lanZH_HANT");
  TTranslationManager other(TUILanguage::lanEN, fake.Lookup());
  other.LoadLanguageSetting(store);
  EXPECT_EQ(other.Language(), TUILanguage::lanZH_HANT);
  EXPECT_EQ(other.Translate("greeting", "x"), "lanZH_HANT");

  store.WriteString("UILanguage", "Language", "LANfr");
  other.LoadLanguageSetting(store);
  EXPECT_EQ(other.Language(), TUILanguage::lanFR);
  EXPECT_EQ(store.ReadString("UILanguage", "Language"), "LANfr");

  // An unknown name keeps the current language and stays stored as it is.
  store.WriteString("UILanguage", "Language", "lanXX");
  TTranslationManager turkish(TUILanguage::lanTR, fake.Lookup());
  turkish.LoadLanguageSetting(store);
  EXPECT_EQ(turkish.Language(), TUILanguage::lanTR);
  EXPECT_EQ(turkish.Translate("greeting", "x"), "lanTR");
  EXPECT_EQ(store.ReadString("UILanguage", "Language"), "lanXX");
}

// A base path is prefixed to the UILanguage section when saving. HasLanguageSetting finds the
// setting when given the base without its trailing slash, but not with no base or a shorter one.
TEST(TranslationManager, LanguageSettingBelowABase) {
  FakeTables fake = FakeTables::AllLanguages();
  TMemorySettingsStore store;
  TTranslationManager manager(TUILanguage::lanNL, fake.Lookup());
  manager.SaveLanguageSetting(store, "Orbwright/MapvaneViewer/1.0/");
  EXPECT_EQ(store.ReadString("Orbwright/MapvaneViewer/1.0/UILanguage", "Language"), "lanNL");
  EXPECT_TRUE(manager.HasLanguageSetting(store, "Orbwright/MapvaneViewer/1.0"));
  EXPECT_FALSE(manager.HasLanguageSetting(store));
  EXPECT_FALSE(manager.HasLanguageSetting(store, "Orbwright"));
}

// ---------------------------------------------------------------------------------------------
// Hints and captions

TEST(TranslationText, MakeHintAndWithEllipsis) {
  // MakeHint builds "@title|text", dropping single & marks from the title and turning && into one
  // &; the text is left as it is. WithEllipsis appends the ellipsis character unless the caption
  // already ends with it, and three dots do not count as one.
  const std::vector<std::tuple<std::string, std::string, std::string>> hints = {
      {"Zoom", "", "@Zoom|"},        {"&Open", "", "@Open|"}, {"Save && Close", "body", "@Save & Close|body"},
      {"A&&&B&", "x&y", "@A&B|x&y"}, {"", "", "@|"},
  };
  for (const auto& [title, text, hint] : hints) EXPECT_EQ(MakeHint(title, text), hint) << title;

  const std::string ellipsis = "\xE2\x80\xA6";
  const std::vector<std::pair<std::string, std::string>> captions = {
      {"Open", "Open" + ellipsis},       {"Open" + ellipsis, "Open" + ellipsis},      {"", ellipsis},
      {"Open...", "Open..." + ellipsis}, {ellipsis + "x", ellipsis + "x" + ellipsis},
  };
  for (const auto& [in, out] : captions) EXPECT_EQ(WithEllipsis(in), out) << in;
}

}  // namespace
}  // namespace mv
