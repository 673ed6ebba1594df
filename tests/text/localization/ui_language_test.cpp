/*
 * Checks the UI language helpers: the fixed order of the language enumeration, the three names
 * each language carries, and parsing a stored name back to its language. It then checks how a
 * default language is picked from numeric language ids, from locale strings and from the locale
 * environment variables. The environment case also builds a translation manager, to show that a
 * new manager starts in the system default language with an empty table. A small guard class saves
 * LC_ALL, LC_MESSAGES and LANG and puts them back, so the process environment is unchanged once
 * the tests finish.
 */
#include "text/localization/ui_language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "text/localization/translation_manager.h"

namespace mv {
namespace {

using enum TUILanguage;

// Each row gives a language with its stored value name, resource name and display name. Rows must
// stay in enumeration order, because the loop compares its index with the enum's numeric value and
// with the position in AllUILanguages().
TEST(UILanguage, NamesOfEveryLanguage) {
  struct Row {
    TUILanguage language;
    const char* value;
    const char* resource;
    const char* shown;
  };
  const std::vector<Row> rows = {
      {lanEN, "lanEN", "EN_STRINGS", "English"},
      {lanDE, "lanDE", "DE_STRINGS", "Deutsch"},
      {lanES, "lanES", "ES_STRINGS", "Español"},
      {lanFR, "lanFR", "FR_STRINGS", "Français"},
      {lanIT, "lanIT", "IT_STRINGS", "Italiano"},
      {lanJA, "lanJA", "JA_STRINGS", "Japanese"},
      {lanKO, "lanKO", "KO_STRINGS", "Korean"},
      {lanNL, "lanNL", "NL_STRINGS", "Nederlands"},
      {lanPT, "lanPT", "PT_STRINGS", "Português"},
      {lanRU, "lanRU", "RU_STRINGS", "русский"},
      {lanTH, "lanTH", "TH_STRINGS", "ไทย"},
      {lanTR, "lanTR", "TR_STRINGS", "Türkçe"},
      {lanZH_HANS, "lanZH_HANS", "ZH_HANS_STRINGS", "简体中文"},
      {lanZH_HANT, "lanZH_HANT", "ZH_HANT_STRINGS", "繁體中文"},
  };
  // ASSERT rather than EXPECT: if the counts differed, AllUILanguages()[i] below could be read
  // past its end.
  ASSERT_EQ(rows.size(), AllUILanguages().size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    EXPECT_EQ(static_cast<std::size_t>(r.language), i);
    EXPECT_EQ(AllUILanguages()[i], r.language);
    EXPECT_EQ(LanguageValueName(r.language), r.value);
    EXPECT_EQ(LanguageResourceName(r.language), r.resource);
    EXPECT_EQ(LanguageDisplayName(r.language), r.shown);
    // Parsing each stored name gives the same language back, so no two languages share a value
    // name.
    EXPECT_EQ(LanguageFromValueName(r.value), r.language);
  }
}

// Matching ignores case but is otherwise exact: surrounding spaces, a bare code, the prefix alone,
// the partial "lanZH", an unknown code and a display name all give nullopt.
TEST(UILanguage, StoredNamesIgnoreCaseAndRejectOthers) {
  EXPECT_EQ(LanguageFromValueName("LANDE"), lanDE);
  EXPECT_EQ(LanguageFromValueName("lanzh_hant"), lanZH_HANT);
  for (const char* unknown : {"", "DE", "lan", "lanDE ", " lanDE", "lanZH", "lanXX", "Deutsch"})
    EXPECT_EQ(LanguageFromValueName(unknown), std::nullopt) << unknown;
}

// Primary 4 is split by sub id: 1 gives traditional Chinese and 2 through 5 give simplified.
// German is found with sub 1 or 3 alike, and primaries 9, 0 and 21 all expect English.
TEST(UILanguage, DefaultFromLanguageIds) {
  struct Row {
    int primary;
    int sub;
    TUILanguage expected;
  };
  const std::vector<Row> rows = {
      {4, 1, lanZH_HANT}, {4, 2, lanZH_HANS}, {4, 3, lanZH_HANS}, {4, 4, lanZH_HANS}, {4, 5, lanZH_HANS},
      {7, 1, lanDE},      {7, 3, lanDE},      {10, 3, lanES},     {12, 1, lanFR},     {16, 1, lanIT},
      {17, 1, lanJA},     {18, 1, lanKO},     {19, 2, lanNL},     {22, 1, lanPT},     {25, 1, lanRU},
      {30, 1, lanTH},     {31, 1, lanTR},     {9, 1, lanEN},      {0, 0, lanEN},      {21, 1, lanEN},
  };
  for (const auto& r : rows) EXPECT_EQ(LanguageFromLangId(r.primary, r.sub), r.expected) << r.primary << "/" << r.sub;
}

// The rows show that the language code is the text before '_', '-', '.' or '@', matched without
// regard to case ("DE", "zh_tw"). For Chinese only the TW region gives traditional; HK, MO, CN, SG
// and no region give simplified. C, POSIX, an empty string, an unlisted language, a three-letter
// code and an empty code before '_' all give English.
TEST(UILanguage, DefaultFromLocaleNames) {
  const std::vector<std::pair<const char*, TUILanguage>> rows = {
      {"de_DE.UTF-8", lanDE},
      {"de-AT", lanDE},
      {"DE", lanDE},
      {"es_MX.UTF-8", lanES},
      {"fr_CA", lanFR},
      {"it_CH.UTF-8", lanIT},
      {"ja_JP.eucJP", lanJA},
      {"ko_KR.UTF-8", lanKO},
      {"nl_BE@euro", lanNL},
      {"pt_BR.UTF-8", lanPT},
      {"ru_RU.KOI8-R", lanRU},
      {"th_TH", lanTH},
      {"tr_TR.UTF-8", lanTR},
      {"zh_TW.UTF-8", lanZH_HANT},
      {"zh_tw", lanZH_HANT},
      {"zh_HK.UTF-8", lanZH_HANS},
      {"zh_MO", lanZH_HANS},
      {"zh_CN.GB2312", lanZH_HANS},
      {"zh_SG.UTF-8", lanZH_HANS},
      {"zh", lanZH_HANS},
      {"zh.UTF-8", lanZH_HANS},
      {"en_US.UTF-8", lanEN},
      {"C", lanEN},
      {"C.UTF-8", lanEN},
      {"POSIX", lanEN},
      {"", lanEN},
      {"sr_RS@latin", lanEN},
      {"deu", lanEN},
      {"_DE", lanEN},
  };
  for (const auto& [locale, expected] : rows) EXPECT_EQ(LanguageFromLocaleName(locale), expected) << locale;
}

// Sets the locale variables for one test and puts the old values back.
class LocaleEnvironment {
 public:
  // Reads each variable before anything changes it. m_saved keeps one entry per name in kNames
  // order, with nullopt where the variable was unset, so the destructor can tell an unset variable
  // from an empty one.
  LocaleEnvironment() {
    for (const char* name : kNames) {
      const char* v = std::getenv(name);
      m_saved.emplace_back(v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  // Unsets variables that were absent rather than setting them to an empty value, so no empty
  // variable is left behind for later tests.
  ~LocaleEnvironment() {
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
      if (m_saved[i])
        setenv(kNames[i], m_saved[i]->c_str(), 1);
      else
        unsetenv(kNames[i]);
    }
  }
  // values[i] pairs with kNames[i]. A nullptr unsets that variable, so every call replaces all
  // three and no value carries over from the row before.
  void Set(const char* all, const char* messages, const char* lang) {
    const char* values[] = {all, messages, lang};
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
      if (values[i])
        setenv(kNames[i], values[i], 1);
      else
        unsetenv(kNames[i]);
    }
  }

 private:
  // This order fixes what each index of m_saved and each argument of Set refer to.
  static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::optional<std::string>> m_saved;
};

// The rows show the lookup order: LC_ALL first, then LC_MESSAGES, then LANG. Empty values are
// skipped (the fourth row falls through to ko_KR), and English is used when none is set. env is
// declared first, so its destructor restores the variables after every row has run.
TEST(UILanguage, SystemDefaultFollowsTheMessagesLocale) {
  LocaleEnvironment env;
  struct Row {
    const char* all;
    const char* messages;
    const char* lang;
    TUILanguage expected;
  };
  const std::vector<Row> rows = {
      {nullptr, nullptr, "de_DE.UTF-8", lanDE},
      {nullptr, "ja_JP.UTF-8", "de_DE.UTF-8", lanJA},
      {"zh_TW.UTF-8", "ja_JP.UTF-8", "de_DE.UTF-8", lanZH_HANT},
      {"", "", "ko_KR", lanKO},
      {nullptr, nullptr, nullptr, lanEN},
  };
  for (const auto& r : rows) {
    env.Set(r.all, r.messages, r.lang);
    EXPECT_EQ(SystemDefaultLanguage(), r.expected) << (r.lang ? r.lang : "(none)");
    // A new manager starts in that language, without a table.
    TTranslationManager manager;
    EXPECT_EQ(manager.Language(), r.expected);
    EXPECT_TRUE(manager.Items().Empty());
  }
}

}  // namespace
}  // namespace mv
