/*
 * Checks TStyleManager, which holds one style data per role (label, central theme, main branch,
 * sub branch, text, outline), all built on a default font name. It tells observers when role fonts
 * change, and it saves and loads role fonts in a settings store. An observer is built on a manager
 * and has one callback for topic fonts and one for the text font. The last cases cover choosing a
 * default font name from a locale, and the fallback used when that font is missing.
 */
#include "styles/manager/style_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "test_fonts.h"

namespace mv {
namespace {

using TRoleGetter = TPangoMindNodeStyleData& (TStyleManager::*)() noexcept;

// Holds the expected starting size, boldness and default border width of each role; the
// pointer-to-member getter lets one loop check all six roles.
struct TRoleDefault {
  const char* name;
  TRoleGetter role;
  double size;
  bool bold;
  double borderWidth;
};

const TRoleDefault kRoleDefaults[] = {
    {"label", &TStyleManager::LabelData, 9, false, 1.0},
    {"central theme", &TStyleManager::CentralThemeData, 15, true, 2.5},
    {"main branch", &TStyleManager::MainBranchData, 12, true, 1.5},
    {"sub branch", &TStyleManager::SubBranchData, 10, false, 1.0},
    {"text", &TStyleManager::TextData, 10, false, 1.0},
    {"outline", &TStyleManager::OutlineData, 9, true, 1.0},
};

TEST(StyleManagerTest, RolesStartWithTheirDefaults) {
  TStyleManager manager("Some Font");
  EXPECT_EQ(manager.DefaultFontName(), "Some Font");
  for (const TRoleDefault& d : kRoleDefaults) {
    const TPangoMindNodeStyleData& role = (manager.*d.role)();
    EXPECT_EQ(role.FontName(), "Some Font") << d.name;
    EXPECT_EQ(role.FontSize(), d.size) << d.name;
    EXPECT_EQ(role.Font().size, static_cast<int>(d.size)) << d.name;
    EXPECT_EQ(role.Bold(), d.bold) << d.name;
    EXPECT_FALSE(role.Italic()) << d.name;
    EXPECT_EQ(role.DefaultBorderWidth(), d.borderWidth) << d.name;
    EXPECT_GT(role.LineBox().height, 0) << d.name;
  }
  EXPECT_TRUE(manager.ShowFontWarning());
}

TEST(StyleManagerTest, LargerRolesHaveTallerLines) {
  ASSERT_TRUE(testing::TestFontInstalled());
  TStyleManager manager(testing::kTestFont);
  EXPECT_GT(manager.CentralThemeData().LineBox().height, manager.MainBranchData().LineBox().height);
  EXPECT_GT(manager.MainBranchData().LineBox().height, manager.SubBranchData().LineBox().height);
  EXPECT_GT(manager.SubBranchData().LineBox().height, manager.LabelData().LineBox().height);
  // Sub branch and text share size 10 and regular weight, so their line boxes match exactly.
  EXPECT_EQ(manager.SubBranchData().LineBox(), manager.TextData().LineBox());
  EXPECT_GT(manager.CentralThemeData().Measure("Topic").width, manager.SubBranchData().Measure("Topic").width);
}

struct TEventCounts {
  int nodeFonts = 0;
  int textFont = 0;
};

// The callbacks hold counts by reference, so counts must outlive every notification the returned
// observer receives.
std::unique_ptr<TStyleManagerObserver> CountingObserver(TStyleManager& manager, TEventCounts& counts) {
  auto observer = std::make_unique<TStyleManagerObserver>(manager);
  observer->OnNodeFontsChanged = [&counts] { ++counts.nodeFonts; };
  observer->OnTextFontChanged = [&counts] { ++counts.textFont; };
  return observer;
}

TEST(StyleManagerTest, RoleChangesNotifyByRole) {
  struct TCase {
    const char* name;
    TPangoMindNodeStyleData& (*role)(TStyleManager&);
    int nodeFonts;
    int textFont;
  };
  // Each role gets a fresh manager, so counts never carry over; the expected numbers say which
  // callback that role's changes reach.
  const TCase cases[] = {
      {"central theme", [](TStyleManager& m) -> TPangoMindNodeStyleData& { return m.CentralThemeData(); }, 1, 0},
      {"main branch", [](TStyleManager& m) -> TPangoMindNodeStyleData& { return m.MainBranchData(); }, 1, 0},
      {"sub branch", [](TStyleManager& m) -> TPangoMindNodeStyleData& { return m.SubBranchData(); }, 1, 0},
      {"label", [](TStyleManager& m) -> TPangoMindNodeStyleData& { return m.LabelData(); }, 1, 0},
      {"text", [](TStyleManager& m) -> TPangoMindNodeStyleData& { return m.TextData(); }, 0, 1},
      // The outline panel's font re-measures no topic.
      {"outline", [](TStyleManager& m) -> TPangoMindNodeStyleData& { return m.OutlineData(); }, 0, 0},
  };
  for (const TCase& c : cases) {
    TStyleManager manager("Arial");
    TEventCounts counts;
    auto observer = CountingObserver(manager, counts);
    TPangoMindNodeStyleData& role = c.role(manager);
    // Several changes in one bracket are one notification.
    role.BeginUpdate();
    role.SetFontSize(17);
    role.SetItalic(true);
    role.SetFontName("Serif");
    role.EndUpdate();
    EXPECT_EQ(counts.nodeFonts, c.nodeFonts) << c.name;
    EXPECT_EQ(counts.textFont, c.textFont) << c.name;
    // A single setter outside any bracket is a notification of its own, which doubles the counts.
    role.SetBold(true);
    EXPECT_EQ(counts.nodeFonts, 2 * c.nodeFonts) << c.name;
    EXPECT_EQ(counts.textFont, 2 * c.textFont) << c.name;
  }
}

TEST(StyleManagerTest, ObserversUnregisterAndOutliveTheManagerSafely) {
  auto manager = std::make_unique<TStyleManager>("Arial");
  TEventCounts first;
  TEventCounts second;
  auto a = CountingObserver(*manager, first);
  auto b = CountingObserver(*manager, second);
  // An observer that goes away while being told does not disturb the others.
  a->OnNodeFontsChanged = [&] {
    ++first.nodeFonts;
    b.reset();
  };
  manager->SubBranchData().SetBold(true);
  EXPECT_EQ(first.nodeFonts, 1);
  EXPECT_EQ(second.nodeFonts, 0);
  EXPECT_EQ(b, nullptr);
  // With b gone, only a hears later changes.
  manager->SubBranchData().SetBold(false);
  EXPECT_EQ(first.nodeFonts, 2);
  manager.reset();
  a.reset();  // must not reach the destroyed manager
}

TEST(StyleManagerTest, FontsPersistUnderNodeStyles) {
  TStyleManager source("Arial");
  source.CentralThemeData().SetFontName("Serif");
  source.MainBranchData().SetFontSize(13.5);
  source.SubBranchData().SetItalic(true);
  source.TextData().SetBold(true);
  source.OutlineData().SetFontSize(8);
  source.LabelData().SetFontSize(20);
  TMemorySettingsStore store;
  // Each role is written under NodeStyles/<Role> with the keys fontname, fontsize, boldfont and
  // italicfont. Booleans are written as True, and sizes show a fraction only when they have one
  // (13.5 but 8).
  source.SaveFonts(store);

  EXPECT_EQ(store.ReadString("NodeStyles/CentralTheme", "fontname"), "Serif");
  EXPECT_EQ(store.ReadString("NodeStyles/MainBranch", "fontsize"), "13.5");
  EXPECT_EQ(store.ReadString("NodeStyles/SubBranch", "italicfont"), "True");
  EXPECT_EQ(store.ReadString("NodeStyles/Text", "boldfont"), "True");
  EXPECT_EQ(store.ReadString("NodeStyles/Outline", "fontsize"), "8");
  // Outline starts bold, so its boldfont is True although only its size changed: a saved role
  // writes all of its values.
  EXPECT_EQ(store.ReadString("NodeStyles/Outline", "boldfont"), "True");
  // The label role is never written.
  EXPECT_FALSE(store.KeyExists("NodeStyles/Label"));

  TStyleManager target("Sans");
  TEventCounts counts;
  auto observer = CountingObserver(target, counts);
  target.LoadFonts(store);
  for (TRoleGetter role : {&TStyleManager::CentralThemeData, &TStyleManager::MainBranchData,
                           &TStyleManager::SubBranchData, &TStyleManager::TextData, &TStyleManager::OutlineData}) {
    EXPECT_EQ((target.*role)().Font(), (source.*role)().Font());
    EXPECT_EQ((target.*role)().FontSize(), (source.*role)().FontSize());
  }
  // Label was not stored, so the target keeps its own default size and font name.
  EXPECT_EQ(target.LabelData().FontSize(), 9);
  EXPECT_EQ(target.LabelData().FontName(), "Sans");
  // One bracket per role: three topic roles, the text role; the outline tells nobody.
  EXPECT_EQ(counts.nodeFonts, 3);
  EXPECT_EQ(counts.textFont, 1);
}

TEST(StyleManagerTest, LoadingKeepsCurrentValuesWhereNothingUsableIsStored) {
  TMemorySettingsStore store;
  // Each stored value is parsed on its own: an unusable one leaves that value as it was, and valid
  // ones in the same role still apply.
  store.WriteString("NodeStyles/CentralTheme", "fontsize", "huge");
  store.WriteString("NodeStyles/MainBranch", "fontsize", "10,5");
  store.WriteString("NodeStyles/MainBranch", "boldfont", "maybe");
  store.WriteString("NodeStyles/SubBranch", "fontname", "Serif");
  store.WriteString("NodeStyles/Text", "fontsize", "-3");
  TStyleManager manager("Arial");
  manager.LoadFonts(store);
  // "huge" is not a number, so central theme keeps 15.
  EXPECT_EQ(manager.CentralThemeData().FontSize(), 15);
  // A comma is accepted as the decimal separator, so "10,5" reads as 10.5.
  EXPECT_EQ(manager.MainBranchData().FontSize(), 10.5);
  // "maybe" is not a boolean, so main branch stays bold.
  EXPECT_TRUE(manager.MainBranchData().Bold());
  EXPECT_EQ(manager.SubBranchData().FontName(), "Serif");
  EXPECT_EQ(manager.SubBranchData().FontSize(), 10);
  // A negative size is rejected, and 10 is kept.
  EXPECT_EQ(manager.TextData().FontSize(), 10);
  EXPECT_EQ(manager.OutlineData().FontName(), "Arial");
}

TEST(DefaultFontNameTest, ChosenByTheLanguageOfTheLocale) {
  struct TCase {
    const char* locale;
    const char* font;
  };
  // The language before '_' picks the font. Only zh_TW differs from the other Chinese locales and
  // bare zh. A language code must match whole, so "jap" falls back like C and POSIX.
  const TCase cases[] = {
      {"ja_JP.UTF-8", "Meiryo"},
      {"zh_TW.UTF-8", "Microsoft JhengHei"},
      {"zh_TW", "Microsoft JhengHei"},
      {"zh_CN.UTF-8", "Microsoft Yahei"},
      {"zh_HK.UTF-8", "Microsoft Yahei"},
      {"zh_SG", "Microsoft Yahei"},
      {"zh", "Microsoft Yahei"},
      {"ko_KR.EUC-KR", "Batang"},
      {"hi_IN", "Mangal"},
      {"en_US.UTF-8", "Arial"},
      {"de_DE@euro", "Arial"},
      {"C", "Arial"},
      {"POSIX", "Arial"},
      {"", "Arial"},
      {"jap_XX", "Arial"},
  };
  for (const TCase& c : cases) EXPECT_EQ(DefaultFontNameForLocale(c.locale), c.font) << c.locale;
}

TEST(DefaultFontNameTest, FontsThatAreNotInstalledFallBackToArial) {
  const TTextMeasureContext& context = TTextMeasureContext::Instance();
  // The ASSERT stops the test on a system that has the locale's font, since the fallback cannot be
  // seen there.
  ASSERT_FALSE(context.IsFamilyInstalled("Meiryo")) << "this check needs a system without Meiryo";
  // Without that font, even a locale with its own choice gets the fallback.
  EXPECT_EQ(ChooseDefaultFontName("ja_JP.UTF-8"), "Arial");
  EXPECT_EQ(ChooseDefaultFontName("en_GB.UTF-8"), "Arial");
  EXPECT_TRUE(context.IsFamilyInstalled("dejavu sans"));  // family names ignore case
}

}  // namespace
}  // namespace mv
