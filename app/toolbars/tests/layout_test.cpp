// Zandrel Tessaly - GPL-3.0-or-later
// The user's layout: loading, the check of a stored layout, building the
// bars, and the layout of the bar area.
#include <gtest/gtest.h>

#include "app/toolbars/catalogue.h"
#include "app/toolbars/tests/toolbarsfixture.h"

namespace Toolbars::testing {
namespace {

using mainframe::Bars;

// Adds nothing to the fixture. InitToolbars is left to the tests because several must put stored
// settings in place before it runs.
class LayoutTest : public ToolbarsFixture {};

TEST_F(LayoutTest, ANewUserGetsTheDefaultBarsStoredWithoutAMessage) {
  toolbars.InitToolbars();
  EXPECT_EQ(BarKeys(0), Keys({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
  EXPECT_EQ(BarKeys(1), Keys({15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26}));
  EXPECT_EQ(frame.ComboShown(2), (std::vector<int>{14, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(frame.ComboShown(3), (std::vector<int>{7, 8, 9, 10, 11, 12}));
  EXPECT_TRUE(script.Messages().empty());
  // The defaults are written to the file at once, including -1 for the items that are not on the
  // bar.
  EXPECT_EQ(Pref("ButtonBarOneCustomization", "Scan/CancelPosition"), "5");
  EXPECT_EQ(Pref("ButtonBarOneCustomization", "BackColorPosition"), "-1");
  EXPECT_EQ(Pref("ComboBarOneCustomization", "ReadingVoicePosition"), "1");
  EXPECT_TRUE(Bars.buttonBarOneVisible);
  EXPECT_FALSE(Bars.buttonBarTwoVisible);
  EXPECT_TRUE(Bars.comboBarOneVisible);
  EXPECT_FALSE(Bars.comboBarTwoVisible);
  // Captions on the large variant only; the alternates stand hidden beside
  // their buttons.
  const FakeBar::B* scan = frame.bars[0].Find("tlbScanNew");
  ASSERT_NE(scan, nullptr);
  EXPECT_EQ(scan->caption, "Scan");
  EXPECT_EQ(scan->image, "Scan");
  // The frame's bars are not numbered like the layout's. Layout bar 0 is built twice, as frame bar
  // 0 in the large variant and frame bar 1 in the small one, and layout bar 1 is frame bar 2. That
  // is why the scan button is found here without a caption.
  EXPECT_EQ(frame.bars[1].Find("tlbScanNew")->caption, "");
  EXPECT_FALSE(frame.bars[0].Find("tlbScanCancelScanning")->visible);
  EXPECT_FALSE(frame.bars[0].Find("tlbPauseReading")->visible);
  EXPECT_FALSE(frame.bars[0].Find("tlbSilentReading")->visible);
  EXPECT_EQ(frame.bars[0].Find("tlbReadStartReading")->tip, "");
  // The tip of a highlighter is its name, and that name is also stored among the study skills
  // settings.
  EXPECT_EQ(frame.bars[2].Find("tlbHighlightYellow")->tip, "Yellow highlight");
  EXPECT_EQ(Pref(varModule::SettingsKey("StudySkills"), "YellowHighlightName"), "Yellow highlight");
}

TEST_F(LayoutTest, AStoredLayoutIsCheckedAsItLoads) {
  // Places on a button bar run from 1 to 47 and on a combo bar from 1 to 14, so 48 and 15 are one
  // too far. Two items at one place are damage too, while gaps are not: ids at 1, 2 and 5 simply
  // follow one another. A bar with no item at all counts as wiped, not damaged.
  struct Case {
    const char* what;
    int bar;
    std::vector<std::pair<int, int>> positions;  // id, place
    bool corrupt;
    std::vector<int> shown;  // ids in bar order (buttons) or combo items
  } cases[] = {
      {"two buttons at one place", 0, {{1, 3}, {2, 3}}, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
      {"a place past the last button", 0, {{1, 48}}, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
      {"gaps are allowed", 0, {{30, 1}, {31, 2}, {32, 5}}, false, {30, 31, 32}},
      {"a place past the last combo item", 2, {{1, 15}}, true, {14, 1, 2, 3, 4, 5, 6}},
      {"a wiped bar takes its defaults silently", 1, {}, false, {15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case begins with an empty settings folder, since the loading before it may have written
    // defaults or repaired values there.
    std::filesystem::remove_all(app::Paths.SettingsFolder);
    std::filesystem::create_directories(app::Paths.SettingsFolder);
    const int before = static_cast<int>(script.Messages().size());
    const char* section = CustomizationSection(c.bar);
    // Every item is stored as -1 first, so the bar holds nothing but the places the case lists and
    // no missing entry can bring in a default.
    for (int id = 1; id <= ItemCount(c.bar); ++id) SetPref(section, GetPositionKey(c.bar, id), "-1");
    for (const auto& [id, place] : c.positions) SetPref(section, GetPositionKey(c.bar, id), std::to_string(place));
    toolbars.InitToolbars();
    const int shownMessages = static_cast<int>(script.Messages().size()) - before;
    EXPECT_EQ(shownMessages, c.corrupt ? 1 : 0);
    if (c.corrupt) {
      const std::string name = DefaultToolbarName(c.bar);
      EXPECT_EQ(Messages().back(), "The " + name + " customization information has been corrupted.  Reverting to "
                                   "standard settings for " + name + ".");
      // The defaults are what the file holds now.
      EXPECT_EQ(Pref(section, GetPositionKey(c.bar, 1)), std::to_string(DefaultPosition(c.bar, 1)));
    }
    // Button bars are compared by the keys of their buttons, combo bars by the ids of the items
    // shown.
    if (c.bar < 2) {
      std::vector<std::string> keys;
      for (int id : c.shown) keys.push_back(Button(id)->key);
      std::vector<std::string> shown = BarKeys(c.bar);
      // The alternates' hidden buttons do not count.
      EXPECT_EQ(shown, keys);
    } else {
      EXPECT_EQ(frame.ComboShown(c.bar), c.shown);
    }
  }
}

TEST_F(LayoutTest, SeparatorListsAreReadLeniently) {
  // Parts that are not numbers are skipped, and so are places outside 1 to 47, here 0, 48 and -2.
  // Blanks around a number do no harm, and a repeated place sets the same flag again.
  struct Case {
    const char* text;
    std::vector<int> flags;
  } cases[] = {{"4|x|10", {4, 10}}, {"", {}}, {"3|3", {3}}, {"3|7|", {3, 7}}, {"0|48|-2| 12 |1", {1, 12}}};
  for (const Case& c : cases) {
    // The flags are indexed by place, so the array has one element more than there are buttons and
    // element 0 is not used.
    std::array<bool, kButtonCount + 1> flags{};
    // The added bar character gives every text an empty first part, which has to be skipped like
    // any other part that is no number.
    ParseSeparatorPositions(std::string("|") + c.text, flags);
    std::vector<int> on;
    for (int p = 1; p <= kButtonCount; ++p) {
      if (flags[p]) on.push_back(p);
    }
    EXPECT_EQ(on, c.flags) << c.text;
  }
  std::array<bool, kButtonCount + 1> flags{};
  flags[4] = flags[10] = true;
  // The short form is the one in the user's preferences, the closed form the one in a saved
  // toolbar set. The reader takes both.
  EXPECT_EQ(FormatSeparatorPositions(flags, false), "4|10");
  EXPECT_EQ(FormatSeparatorPositions(flags, true), "4|10|");
}

TEST_F(LayoutTest, BuildingABarFollowsItsPlacesSeparatorsAndSize) {
  toolbars.InitToolbars();
  ToolbarLayoutState& l = toolbars.Layout();
  // Separators after 1 and at the empty places 3 and 4 stand side by side.
  for (int id = 1; id <= kButtonCount; ++id) l.SetButtonPosition(0, id, -1);
  l.SetButtonPosition(0, 2, 1);
  l.SetButtonPosition(0, 10, 2);
  l.SetButtonPosition(0, 3, 5);
  l.SetSeparator(0, 1, true);
  l.SetSeparator(0, 3, true);
  l.SetSeparator(0, 4, true);
  // Walking the places gives 2 and its separator, then 10 without one, then the separators of the
  // empty places 3 and 4, then 3 at place 5. In Keys this reads 2, 0, 10, 0, 0, 3.
  toolbars.ApplyToolbarLayout(false);
  EXPECT_EQ(BarKeys(0), Keys({2, 0, 10, 0, 0, 3}));
  // The first separator is the second thing on the bar and is named Sep2, alike in the large and
  // the small variant.
  EXPECT_EQ(frame.bars[0].buttons[1].key, "Sep2");
  EXPECT_EQ(frame.bars[1].buttons[1].key, "Sep2");
  // A size change takes captions away only when the bar is rebuilt.
  Bars.buttonBarOneButtonSize = 2;
  toolbars.ApplyToolbarLayout(false);
  // Setting the size does not mark the bar for rebuilding, so the old caption is still there after
  // the layout was applied.
  EXPECT_EQ(frame.bars[0].Find("tlbOpen")->caption, "Open");
  const int rebuilt = toolbars.Rebuilds();
  toolbars.Layout().SetTBDirty(0);
  toolbars.Layout().SetTBDirty(4);
  toolbars.Layout().SetTBDirty(-1);
  toolbars.ApplyToolbarLayout(false);
  // Bars are numbered 0 to 3. Marking 4 or -1 does nothing, so only bar 0 is rebuilt, and now it
  // follows size 2 and loses its captions.
  EXPECT_EQ(toolbars.Rebuilds(), rebuilt + 1);
  EXPECT_EQ(frame.bars[0].Find("tlbOpen")->caption, "");
}

TEST_F(LayoutTest, ComboItemsStandAHundredTwipsApart) {
  toolbars.InitToolbars();
  ToolbarLayoutState& l = toolbars.Layout();
  for (int id = 1; id <= kComboItemCount; ++id) l.SetButtonPosition(3, id, -1);
  l.SetButtonPosition(3, 4, 1);
  l.SetButtonPosition(3, 9, 3);
  toolbars.ApplyToolbarLayout(false);
  EXPECT_EQ(frame.ComboShown(3), (std::vector<int>{4, 9}));
  EXPECT_EQ(frame.combo[1][4].first, 220);
  // The first item starts at 220. The next starts after the 1004 of item 4 and the gap of 100, at
  // 1324. The empty place 2 between them takes no room.
  EXPECT_EQ(frame.combo[1][9].first, 220 + 1004 + 100);
}

TEST_F(LayoutTest, TheBarAreaStacksShownBarsAndCollapsesHiddenOnes) {
  const std::array<std::string, 4> names{"A", "B", "C", "D"};
  const std::array<int32_t, 4> heights{780, 390, 780, 390};
  mainframe::BarState all{};
  all.buttonBarOneVisible = all.buttonBarTwoVisible = all.comboBarOneVisible = all.comboBarTwoVisible = false;

  all.toolbarTogglesVisible = false;
  ToolbarLayoutPlan p = PlanToolbarLayout(all, names, heights, 25);
  // With no bar and no toggles, one separator of 25 is all that remains of the area.
  EXPECT_EQ(p.height, 25);
  EXPECT_FALSE(p.anyShown);
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(p.separators[i].visible);

  all.toolbarTogglesVisible = true;
  p = PlanToolbarLayout(all, names, heights, 25);
  // Each of the four hidden bars still takes a separator of 25 and a collapsed strip of 120, which
  // makes 580 in all.
  EXPECT_EQ(p.height, 4 * 25 + 4 * 120);
  EXPECT_EQ(p.toggles[kTB0Large].width, kCollapsedToggleWidth);
  // A button bar's tip names the size its toggle stands for, while a combo bar has one size and
  // its tip gives the name alone.
  EXPECT_EQ(p.toggleTips[kTB0Small], "Click to show A (Small)");
  EXPECT_EQ(p.toggleTips[kTB3], "Click to show D");

  mainframe::BarState shown{};
  shown.buttonBarOneVisible = true;
  // Size 1 selects the small variant, so the height used for this bar is the second one, 390.
  shown.buttonBarOneButtonSize = 1;
  shown.comboBarOneVisible = true;
  shown.buttonBarTwoVisible = shown.comboBarTwoVisible = false;
  shown.toolbarTogglesVisible = false;
  p = PlanToolbarLayout(shown, names, heights, 25);
  // Separator 1, the small bar one, separator 2, combo bar one; nothing after.
  EXPECT_TRUE(p.pictures[kTB0Small].visible);
  EXPECT_FALSE(p.pictures[kTB0Large].visible);
  // The separator above, the small bar and the separator below it put the combo bar at 440. Its
  // own 450 and one more separator bring the total height to 915.
  EXPECT_EQ(p.pictures[kTB2].top, 25 + 390 + 25);
  EXPECT_EQ(p.pictures[kTB2].height, kComboBarHeight);
  // A shown bar is followed by its separator, whatever comes after it.
  EXPECT_TRUE(p.separators[2].visible);
  EXPECT_FALSE(p.separators[3].visible);
  EXPECT_EQ(p.height, 25 + 390 + 25 + 450 + 25);
  EXPECT_FALSE(p.toggles[kTB2].visible);
  // The tip is worked out even though the toggle is not shown, and it says "hide" because the bar
  // is visible.
  EXPECT_EQ(p.toggleTips[kTB2], "Click to hide C");
}

TEST_F(LayoutTest, ViewSettingsAreRepairedAndStoredOnlyWhenAsked) {
  SetPref(ViewKey(), "ToolbarAlignment", "3");
  SetPref(ViewKey(), "ButtonBarTwoVisible", "maybe");
  // A new user has this bar hidden, so setting it to true beforehand tells a kept value from a
  // default one. The alignment is treated differently: the value out of range becomes 1 and is
  // written back at once.
  Bars.buttonBarTwoVisible = true;
  toolbars.InitToolbars();
  EXPECT_EQ(Bars.toolbarAlignment, 1);
  EXPECT_EQ(Pref(ViewKey(), "ToolbarAlignment"), "1");
  EXPECT_TRUE(Bars.buttonBarTwoVisible);  // a bad text keeps the value it had
  // Everything hidden with toggles off: the menu comes back.
  Bars.buttonBarOneVisible = Bars.buttonBarTwoVisible = Bars.comboBarOneVisible = Bars.comboBarTwoVisible = false;
  Bars.toolbarTogglesVisible = false;
  Bars.mainMenuVisible = false;
  // With all bars and toggles hidden, the menu is the only way left to bring them back, so
  // applying the layout shows it again. The argument false applies the state without storing it;
  // the call with true below writes visibility and names.
  toolbars.ApplyToolbarLayout(false);
  EXPECT_TRUE(Bars.mainMenuVisible);
  EXPECT_TRUE(frame.mainMenu);
  EXPECT_EQ(Pref(ViewKey(), "ButtonBarOneVisible"), "True");  // as loaded, not the shown state
  toolbars.Layout().names[0] = "Mine";
  toolbars.ApplyToolbarLayout(true);
  EXPECT_EQ(Pref(ViewKey(), "ButtonBarOneVisible"), "False");
  EXPECT_EQ(Pref("ButtonBarOneCustomization", "ToolbarName"), "Mine");
}

TEST_F(LayoutTest, TheMainMenuFlipsUnlessItIsTheWayBackToTheBars) {
  Bars.buttonBarOneVisible = true;
  Bars.buttonBarTwoVisible = Bars.comboBarOneVisible = Bars.comboBarTwoVisible = false;
  // While a bar is shown the menu can be hidden. Once none is, the first call brings it back and
  // the second must not hide it again.
  toolbars.ToggleMainMenu();
  EXPECT_FALSE(Bars.mainMenuVisible);
  EXPECT_FALSE(frame.mainMenu);
  // With no bar shown the menu comes back, and then stays.
  Bars.buttonBarOneVisible = false;
  toolbars.ToggleMainMenu();
  EXPECT_TRUE(Bars.mainMenuVisible);
  EXPECT_TRUE(frame.mainMenu);
  toolbars.ToggleMainMenu();
  EXPECT_TRUE(Bars.mainMenuVisible);
  EXPECT_TRUE(frame.mainMenu);
}

TEST_F(LayoutTest, TheRulerAndStatusBarComeBackAsSaved) {
  // A null pointer stands for a setting that is not in the file. "-1" reads as true and "0" as
  // false, and a unit of 7 is out of range and becomes 0.
  struct Case {
    const char* ruler;
    const char* units;
    const char* status;
    bool showRuler;
    int16_t rulerUnits;
    bool statusBarOn;
  } cases[] = {
      {nullptr, nullptr, nullptr, false, 0, true},  // a new user
      {"False", "0", "False", false, 0, false},
      {"True", "1", "True", true, 1, true},
      {"-1", "7", "0", true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ruler ? c.ruler : "(none)");
    std::filesystem::remove_all(app::Paths.SettingsFolder);
    std::filesystem::create_directories(app::Paths.SettingsFolder);
    if (c.ruler) SetPref(ViewKey(), "ShowRuler", c.ruler);
    if (c.units) SetPref(ViewKey(), "RulerUnits", c.units);
    if (c.status) SetPref(ViewKey(), "StatusBarOn", c.status);
    // Each value starts out as the opposite of what is expected, so it must really be set while
    // loading, also when the file holds nothing. 1 minus the unit turns 0 into 1 and 1 into 0.
    Bars.showRuler = !c.showRuler;
    Bars.rulerUnits = static_cast<int16_t>(1 - c.rulerUnits);
    Bars.statusBarOn = !c.statusBarOn;
    toolbars.InitToolbars();
    EXPECT_EQ(Bars.showRuler, c.showRuler);
    EXPECT_EQ(Bars.rulerUnits, c.rulerUnits);
    EXPECT_EQ(Bars.statusBarOn, c.statusBarOn);
    // Saving the layout writes back what was loaded.
    toolbars.ApplyToolbarLayout(true);
    // The text is written in one form whatever was read: the "-1" of the last case comes back as
    // "True", its "0" as "False".
    EXPECT_EQ(Pref(ViewKey(), "ShowRuler"), c.showRuler ? "True" : "False");
    EXPECT_EQ(Pref(ViewKey(), "StatusBarOn"), c.statusBarOn ? "True" : "False");
  }
}

}  // namespace
}  // namespace Toolbars::testing
