// Zandrel Tessaly - GPL-3.0-or-later
// Toolbar set files: the list and its menus, applying "Classic" and saved
// sets, damaged and missing sets, and names that would leave the folder.
#include <gtest/gtest.h>

#include "app/toolbars/catalogue.h"
#include "app/toolbars/tests/toolbarsfixture.h"

namespace Toolbars::testing {
namespace {

using mainframe::Bars;

// Each test writes set files into the settings folder, calls the toolbars and reads the outcome
// from the fake bars, the layout, mainframe::Bars, the user's preferences and the recorded
// messages. SetUp runs the shared fixture's version first, because that creates the folders and
// the master preference file, and then initialises the toolbars. WriteSet produces the files, and
// a test can append sections of its own to them.
class ToolbarSetTest : public ToolbarsFixture {
 protected:
  void SetUp() override {
    ToolbarsFixture::SetUp();
    toolbars.InitToolbars();
  }
  // A set file: button bar one's items at the given places, the rest of
  // the set as written.
  void WriteSet(const std::string& name, const std::vector<std::pair<int, int>>& barOne,
                const std::string& more = "") {
    // Apart from button bar one being visible, these view values are the opposite of Classic's or
    // differ from them, so a test can tell which of the two was applied.
    std::string text = "[ToolbarSet]\nButtonBarOneVisible=True\nButtonBarTwoVisible=True\nComboBarOneVisible=False\n"
                       "ComboBarTwoVisible=True\nButtonBarOneButtonSize=1\nButtonBarTwoButtonSize=2\n"
                       "[ButtonBarOneCustomization]\nToolbarName=Reading Set\nSeparatorPositions=2|\n";
    // Each button gets a line, with -1 for one that is not on the bar. For {{30, 1}, {31, 2}, {32,
    // 4}}, buttons 30, 31 and 32 get 1, 2 and 4 and the others -1. Two buttons may be given the
    // same place, which is how the damaged set is made.
    for (int id = 1; id <= kButtonCount; ++id) {
      int place = -1;
      for (const auto& [i, p] : barOne) {
        if (i == id) place = p;
      }
      text += GetButtonName(id) + "Position=" + std::to_string(place) + "\n";
    }
    // The extra text follows the section for button bar one, so it has to open with a section
    // header of its own to describe another bar.
    zt::testing::WriteFile(app::Paths.SettingsFolder + "/ToolbarSet_" + name + ".zqs", text + more);
  }
};

TEST_F(ToolbarSetTest, SavedSetsAreListedAfterClassicInCharacterOrder) {
  // The file named "classic" must not appear as a second entry, since Classic is built in and
  // takes place 0.
  for (const char* name : {"beta", "Alpha", "Gamma", "classic", "Tom & Jerry"}) WriteSet(name, {{1, 1}});
  // Neither a file with nothing between prefix and extension nor one with another prefix counts as
  // a set.
  zt::testing::WriteFile(app::Paths.SettingsFolder + "/ToolbarSet_.zqs", "");
  zt::testing::WriteFile(app::Paths.SettingsFolder + "/Other_x.zqs", "");
  toolbars.BuildToolbarSetMenus();
  // Capitals sort before small letters, which puts beta last. The ampersand in a name is doubled
  // because a single one in a menu caption marks the shortcut key.
  const std::vector<std::string> expected{"&0 Classic", "&1 Alpha", "&2 Gamma", "&3 Tom && Jerry", "&4 beta"};
  EXPECT_EQ(tools.Captions("Button Set Menu"), expected);
  EXPECT_EQ(tools.Captions("Toolbar Popup Apply Set Menu"), expected);
  // A rebuild after sets went leaves none of the old entries behind.
  std::filesystem::remove(app::Paths.SettingsFolder + "/ToolbarSet_Gamma.zqs");
  std::filesystem::remove(app::Paths.SettingsFolder + "/ToolbarSet_beta.zqs");
  std::filesystem::remove(app::Paths.SettingsFolder + "/ToolbarSet_Alpha.zqs");
  toolbars.BuildToolbarSetMenus();
  EXPECT_EQ(tools.Captions("Button Set Menu"), (std::vector<std::string>{"&0 Classic", "&1 Tom && Jerry"}));
  // Five entries shrank to two, and this was the tool for beta.
  EXPECT_FALSE(tools.Exists("mnuButtonSet4"));
}

TEST_F(ToolbarSetTest, ANameIsOnlyEverTheMiddleOfAFileInTheSettingsFolder) {
  // A slash, a backslash, a control character or an empty name gives an empty file name, and such
  // a set does not exist.
  for (const char* bad : {"../x", "a/b", "a\\b", "tab\there", ""}) {
    EXPECT_EQ(toolbars.GetSetFileName(bad), "") << bad;
    EXPECT_FALSE(toolbars.ToolbarSetExists(bad)) << bad;
  }
  EXPECT_EQ(toolbars.GetSetFileName("My Set"), app::Paths.SettingsFolder + "/ToolbarSet_My Set.zqs");
  EXPECT_FALSE(toolbars.ApplyToolbarSet("../../ZTessalySettings"));
}

TEST_F(ToolbarSetTest, ApplyingASetMakesItTheUsersLayout) {
  WriteSet("Mine", {{30, 1}, {31, 2}, {32, 4}});
  ASSERT_TRUE(toolbars.ApplyToolbarSet("Mine"));
  EXPECT_TRUE(script.Messages().empty());
  // Gaps are allowed: three buttons, and the separator after place 2.
  EXPECT_EQ(BarKeys(0), Keys({30, 31, 0, 32}));
  EXPECT_EQ(Bars.buttonBarOneButtonSize, 1);
  EXPECT_FALSE(Bars.comboBarOneVisible);
  EXPECT_EQ(toolbars.Layout().names[0], "Reading Set");
  // Sections the file lacks read as their defaults: bar two empty.
  EXPECT_EQ(toolbars.Layout().names[1], "Study Skills");
  EXPECT_TRUE(BarKeys(1).empty());
  // The user's file holds the set now.
  EXPECT_EQ(Pref("ButtonBarOneCustomization", "WordPredictionPosition"), "1");
  // The gap at place 3 is kept in the stored layout: the button is the third on the bar but still
  // has place 4.
  EXPECT_EQ(Pref("ButtonBarOneCustomization", "MagnifyPosition"), "4");
  // The set file has "2|"; it is stored without the trailing mark.
  EXPECT_EQ(Pref("ButtonBarOneCustomization", "SeparatorPositions"), "2");
  EXPECT_EQ(Pref(ViewKey(), "ButtonBarOneButtonSize"), "1");
  EXPECT_EQ(Pref("ButtonBarOneCustomization", "ToolbarName"), "Reading Set");
}

TEST_F(ToolbarSetTest, ClassicIsBuiltInWhateverTheFilesSay) {
  WriteSet("CLASSIC", {{40, 1}});
  // The toggles and the alignment are not part of Classic and must survive it, while bar two's
  // visibility and the changed name must be replaced.
  Bars.toolbarTogglesVisible = false;
  Bars.toolbarAlignment = 2;
  Bars.buttonBarTwoVisible = true;
  toolbars.Layout().names[0] = "Renamed";
  ASSERT_TRUE(toolbars.ApplyToolbarSet("cLaSsIc"));
  EXPECT_EQ(BarKeys(0), Keys({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
  EXPECT_TRUE(Bars.buttonBarOneVisible);
  EXPECT_EQ(Bars.buttonBarOneButtonSize, 0);
  EXPECT_FALSE(Bars.buttonBarTwoVisible);
  EXPECT_TRUE(Bars.comboBarOneVisible);
  EXPECT_FALSE(Bars.comboBarTwoVisible);
  EXPECT_EQ(toolbars.Layout().names[0], "Main Toolbar");
  EXPECT_FALSE(Bars.toolbarTogglesVisible);
  EXPECT_EQ(Bars.toolbarAlignment, 2);
}

TEST_F(ToolbarSetTest, ADamagedBarRevertsAloneAndAMissingSetChangesNothing) {
  // Buttons 1 and 2 both claim place 3, which makes button bar one invalid. The section for combo
  // bar two is sound and must still be applied.
  WriteSet("Broken", {{1, 3}, {2, 3}},
           "[ComboBarTwoCustomization]\nToolbarName=Pens\nFontPosition=2\nFontSizePosition=1\n");
  ASSERT_TRUE(toolbars.ApplyToolbarSet("Broken"));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "The toolbar information in this toolbar set for Reading Set is invalid.  Reverting "
                           "to default layout for Reading Set.");
  EXPECT_EQ(BarKeys(0), Keys({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
  // Font size has place 1 and font place 2, so item 8 comes before item 7.
  EXPECT_EQ(frame.ComboShown(3), (std::vector<int>{8, 7}));

  const auto before = toolbars.Layout().positions;
  EXPECT_FALSE(toolbars.ApplyToolbarSet("Gone"));
  EXPECT_EQ(Messages().back(), "The toolbar set Gone cannot be found.");
  EXPECT_EQ(toolbars.Layout().positions, before);
  // Looking for a missing set must not create its file, or the set would be listed from then on.
  EXPECT_FALSE(std::filesystem::exists(app::Paths.SettingsFolder + "/ToolbarSet_Gone.zqs"));
}

TEST_F(ToolbarSetTest, ADocumentWithItsOwnSetCountsAsChanged) {
  docs.active = 3;
  // The tag gives WinV10DocTB a value, so this document is marked dirty when a set is applied.
  // Document 4 has the same name with nothing after it and is left alone.
  docs.tags[3] = "WinV10DocTB=x;";
  toolbars.ApplyToolbarSet("Classic");
  docs.active = 4;
  docs.tags[4] = "WinV10DocTB=;";
  toolbars.ApplyToolbarSet("Classic");
  EXPECT_EQ(docs.dirty, (std::vector<int16_t>{3}));
}

}  // namespace
}  // namespace Toolbars::testing
