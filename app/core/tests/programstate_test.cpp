// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/programstate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>

#include "app/core/tests/nullcore.h"
#include "app/core/apppaths.h"
#include "app/core/registrysettings.h"
#include "app/core/tests/nullcommandbar.h"
#include "app/core/usagelog.h"
#include "platform/core/errors.h"
#include "platform/core/secrets.h"
#include "platform/registry/registry.h"
#include "platform/testing/notices.h"
#include "platform/testing/testroots.h"

namespace {

namespace fs = std::filesystem;
using zt::registry::RegistryControl;

// Stands in for the program's command bar and records what the menu code asks of it. AddMenuTool
// keeps each tool as one "menu:id:caption" string in call order, so a test can compare a whole
// menu, order included, with a plain list.
struct Bar : core_test::NullCommandBar {
  std::vector<std::string> added;
  // Each id keeps the value of its last call. An id that was never passed reads as false through
  // operator[], just like one that was hidden or unchecked.
  std::map<std::string, bool> shown, checked;
  // Answers from the recorded tools, so a second build of the same menu finds the first one's
  // entries. The colon in the prefix keeps a menu from matching another whose name merely starts
  // with the same text.
  bool MenuHasTools(const std::string& menu) override {
    for (const auto& a : added)
      if (a.rfind(menu + ":", 0) == 0) return true;
    return false;
  }
  void AddMenuTool(const std::string& menu, const std::string& id, const std::string& caption,
                   int) override {
    added.push_back(menu + ":" + id + ":" + caption);
  }
  void ShowTool(const std::string& id, bool s) override { shown[id] = s; }
  void CheckTool(const std::string& id, bool c) override { checked[id] = c; }
};

class ProgramStateTest : public ::testing::Test {
 protected:
  // The settings, paths and State are global and outlive a test, so each test sets them anew.
  // InitDefaultPaths runs before CommonFilesFolder is pointed at the test's own root, so that the
  // override stands.
  void SetUp() override {
    RegistryControl::Reset();
    app::InitDefaultPaths();
    app::Paths.CommonFilesFolder = roots.Base() + "/common";
    // These two folders make the two English dictionaries count as installed; removing their
    // parent takes both off the list again.
    fs::create_directories(app::Paths.CommonFilesFolder + "/WordNet");
    fs::create_directories(app::Paths.CommonFilesFolder + "/GCIDE");
    app::State = {};
    zt::SetReporter([this](bool, std::string_view t) { reports.emplace_back(t); });
  }
  void TearDown() override {
    // The reporter captures this fixture, so it must go before the fixture and its reports vector
    // are destroyed.
    zt::SetReporter(nullptr);
    RegistryControl::Reset();
  }
  // An add-on is a pair of values under one key: number 20 becomes D20Name and D20Path. Passing
  // two empty strings withdraws an entry written before.
  void AddOn(int n, const std::string& name, const std::string& path) {
    const std::string key = varModule::SettingsKey("AddOns");
    varModule::SaveRegistrySetting(key, "D" + std::to_string(n) + "Name", name);
    varModule::SaveRegistrySetting(key, "D" + std::to_string(n) + "Path", path);
  }
  zt::testing::ScopedRoots roots;
  app::testing::NullLanguagePorts voices;  // no voice of any language
  Bar bar;
  std::vector<std::string> reports;
};

TEST_F(ProgramStateTest, TheDictionaryListIsSortedAndHoldsOnlyWhatIsInstalledAndSpoken) {
  varModule::CheckAvailableDicts(voices);
  // A reference to the global list, so the checks further down see every rebuild without fetching
  // it again.
  const auto& list = app::State.AvailableDictionaries;
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(list.names[0], "Collaborative International Dictionary of English");
  // Names and numbers run in parallel, and the sort has to move both together.
  EXPECT_EQ(list.numbers[0], 1);
  EXPECT_EQ(list.names[1], "WordNet English Dictionary");
  EXPECT_TRUE(app::State.DefaultDictionaryAvailable);

  const std::string extra = roots.Base() + "/extra";
  fs::create_directories(extra);
  AddOn(10, "Le Petit FRENCH", extra);        // no French voice installed
  AddOn(12, "Roget Thesaurus II", extra);     // never listed
  AddOn(20, "Zoology words", extra);
  AddOn(21, "Atlas", roots.Base() + "/gone");  // its folder is missing
  // Of the four add-ons only "Zoology words" passes, so the count goes from 2 to 3, and sorting
  // puts it last.
  varModule::CheckAvailableDicts(voices);
  ASSERT_EQ(list.Count(), 3u);
  EXPECT_EQ(list.names[2], "Zoology words");

  fs::remove_all(app::Paths.CommonFilesFolder);
  // Number 20 is the one add-on that passed the checks, so blanking it and removing the common
  // folder leaves nothing to list.
  AddOn(20, "", "");
  varModule::CheckAvailableDicts(voices);
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_FALSE(app::State.DefaultDictionaryAvailable);
  EXPECT_TRUE(reports.empty());
}

TEST_F(ProgramStateTest, DictionaryMenusAreBuiltOnceAndFollowTheLanguage) {
  const std::string extra = roots.Base() + "/extra";
  fs::create_directories(extra);
  AddOn(36, "Duden", extra);  // German
  varModule::CheckAvailableDicts(voices);
  varModule::BuildDictMenus(bar);
  varModule::BuildDictMenus(bar);
  // The position in the sorted list gives both the id, counted from 0, and the shortcut digit,
  // counted from 1: "Duden" at index 1 is mnuDictChoice1 with &2. Three entries after two builds
  // show that the second added nothing.
  const std::vector<std::string> expected = {
      "Select Dictionary Menu:mnuDictChoice0:&1 Collaborative International Dictionary of English",
      "Select Dictionary Menu:mnuDictChoice1:&2 Duden",
      "Select Dictionary Menu:mnuDictChoice2:&3 WordNet English Dictionary"};
  EXPECT_EQ(bar.added, expected);
  varModule::EnableDictMenus(bar, 36, 1031);
  EXPECT_FALSE(bar.shown["mnuDictChoice0"]);
  EXPECT_TRUE(bar.shown["mnuDictChoice1"]);
  EXPECT_TRUE(bar.checked["mnuDictChoice1"]);
  EXPECT_FALSE(bar.checked["mnuDictChoice2"]);
}

TEST_F(ProgramStateTest, RecentWordsAreNewestFirstDistinctAndAtMostTen) {
  std::vector<std::string> combo;
  // Each fill clears the combo through the first callback, so it holds only the result of the
  // latest call.
  auto fill = [&] {
    varModule::FillRecentWordsCombo([&] { combo.clear(); },
                                    [&](const std::string& w) { combo.push_back(w); });
  };
  fill();
  // Without any word the combo still gets one blank entry, which is gone once real words exist.
  EXPECT_EQ(combo, std::vector<std::string>{""});
  for (const char* w : {"a", "b", "a"}) varModule::AddRecentWord(w);
  fill();
  EXPECT_EQ(combo, (std::vector<std::string>{"a", "b"}));
  // Nine words on top of a and b make eleven. Adding "a" a second time had moved it ahead of b, so
  // b is the one dropped at the limit of ten.
  for (int i = 0; i < 9; ++i) varModule::AddRecentWord("w" + std::to_string(i));
  fill();
  ASSERT_EQ(combo.size(), 10u);
  EXPECT_EQ(combo.front(), "w8");
  EXPECT_EQ(combo.back(), "a");  // b, the oldest, is gone
  varModule::AddRecentWord("W3");  // the same word in other letter case
  fill();
  ASSERT_EQ(combo.size(), 10u);
  EXPECT_EQ(combo.front(), "W3");
  EXPECT_EQ(std::count(combo.begin(), combo.end(), "w3"), 0);
  EXPECT_EQ(combo.back(), "a");  // nothing was pushed out
}

TEST_F(ProgramStateTest, SiteLoginsStayInMemoryAndNeverReachALog) {
  std::vector<varModule::SiteLoginRecord> table;
  // The index of the last record in use: -1 for an empty table, 1 after two logins.
  int upper = -1;
  std::string user = "x", password = "y";
  // Both strings start filled to show that a failed lookup empties them.
  EXPECT_FALSE(varModule::GetSiteLogin("Books", user, password, table, upper));
  EXPECT_TRUE(user.empty() && password.empty());
  varModule::SetSiteLogin("Books", "reader1", "s3cret-pass", table, upper);
  varModule::SetSiteLogin("Other", "reader2", "", table, upper);
  EXPECT_EQ(upper, 1);
  EXPECT_TRUE(varModule::GetSiteLogin("Books", user, password, table, upper));
  EXPECT_EQ(password, "s3cret-pass");
  // A record without a password counts as not found, yet its user name is still handed out.
  EXPECT_FALSE(varModule::GetSiteLogin("Other", user, password, table, upper));
  EXPECT_EQ(user, "reader2");
  EXPECT_EQ(zt::secrets::Redact("login reader1 s3cret-pass"), "login **** ****");
  // The words to be blanked out are kept outside this test's objects, so they are dropped here and
  // do not alter texts in later tests.
  zt::secrets::ForgetAll();
}

TEST_F(ProgramStateTest, InitGlobalsSwitchesTwoPageScanningAsTheCommandLineAsksAndKeepsWideScreens) {
  std::vector<std::string> order;
  // One object plays all three roles, so calls through the different interfaces land in a single
  // sequence and their order can be checked.
  struct WideScreen final : app::ScreenFacts, app::TwoPageStart, app::DialectStart {
    explicit WideScreen(std::vector<std::string>& o) : order(o) {}
    void ScreenTwips(int32_t& w, int32_t& h) override { w = 7680 * 15, h = 2160 * 15; }
    int CaretBlinkMs() override { return 600; }
    bool SetTwoPageMode(bool on) override {
      order.push_back(on ? "two-page on" : "two-page off");
      return true;
    }
    void InitEnglishDialect() override { order.push_back("dialect"); }
    std::vector<std::string>& order;
  } program{order};
  // Stale values on purpose: InitGlobals has to replace both.
  app::State.RecentWords = {"old"};
  app::ProgramClosing = true;
  app::CommandLine.TwoPageStart = true;  // "-2page"
  varModule::InitGlobals(voices, {program, program, program});
  // The fixture does not reset the command line, so the switch is put back by hand.
  app::CommandLine.TwoPageStart = false;
  EXPECT_EQ(order, (std::vector<std::string>{"two-page on", "dialect"}));
  EXPECT_EQ(app::State.Screen.CaretBlinkMs, 600);
  EXPECT_EQ(app::State.RecentWords, std::vector<std::string>{""});
  EXPECT_FALSE(app::ProgramClosing);
  EXPECT_EQ(app::State.Screen.WidthTwips, 115200);  // past 16 bits
  EXPECT_EQ(app::State.Screen.HeightTwips, 32400);
  EXPECT_EQ(app::State.UseWordForConversions, 1);  // no Conversions key
}

TEST_F(ProgramStateTest, TheWordProcessorOptionReadsTheUsersKey) {
  auto& reg = RegistryControl::Instance();
  auto key = reg.CreateKey(reg.CurrentUserRoot(), "Software\\ZNDL\\Conversions");
  key.SetValue("UseWord", "0");
  EXPECT_EQ(varModule::UseWordForConversionsSetting(), 0);
  // Any number but 0 reads as 1, and so does text that is no number, without a report.
  key.SetValue("UseWord", "7");
  EXPECT_EQ(varModule::UseWordForConversionsSetting(), 1);
  key.SetValue("UseWord", "no");
  EXPECT_EQ(varModule::UseWordForConversionsSetting(), 1);
  EXPECT_TRUE(reports.empty());
}

TEST_F(ProgramStateTest, DiagnosticsCountSlotsAndSaturateMemory) {
  zt::testing::RecordedNotices notices;
  const int free = varModule::CheckFreeTLSSlots(0);
  EXPECT_GT(free, 0);
  EXPECT_TRUE(notices.texts.empty());
  // The argument is the number of free slots wanted: 0 is met silently, 10000 is not and brings
  // one notice. An equal count the second time shows that probing keeps no slot.
  EXPECT_EQ(varModule::CheckFreeTLSSlots(10000), free);  // every slot given back
  ASSERT_EQ(notices.texts.size(), 1u);
  EXPECT_EQ(notices.texts[0], "Free TLS slots: " + std::to_string(free));
  EXPECT_GT(varModule::GetTotalPhysicalMemory(), 0);
}

}  // namespace
