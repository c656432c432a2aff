// Zandrel Tessaly - GPL-3.0-or-later
// Customize Toolbars, Save Toolbar View and the right-button menu editor,
// driven as a user would through their operations.
#include <gtest/gtest.h>

#include "app/core/networkprefs.h"
#include "app/core/usersettings.h"
#include "app/toolbars/frmbuttonset.h"
#include "app/toolbars/frmrmbcustomize.h"
#include "app/toolbars/frmtoolbars.h"
#include "app/toolbars/tests/toolbarsfixture.h"
#include "platform/forms/buttons.h"
#include "platform/forms/lists.h"
#include "platform/core/notices.h"
#include "platform/forms/msgbox.h"

namespace Toolbars::testing {
namespace {

using mainframe::Bars;

// Works the toolbar dialogs through their public operations and checks the results in the dialog,
// the layout, the stored preferences and the bars of the main window. Yes and No answers are
// queued in the script before the call that asks, and the texts shown are read back from
// Messages(). Toolbars and tabs count from 0, while items and places on a bar count from 1. The
// expected item lists are often runs of numbers, which this helper builds with both ends included;
// it gives an empty list when from is above to.
std::vector<int> Range(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

class CustomizeTest : public ToolbarsFixture {
 protected:
  void SetUp() override {
    ToolbarsFixture::SetUp();
    // The dialog loads from the toolbars' layout, so the default layout has to be in place first.
    toolbars.InitToolbars();
    dialog.Load();
  }
  frmToolbars dialog{toolbars};
};

TEST_F(CustomizeTest, TheTabsShowEachToolbarsActiveAndInactiveItems) {
  EXPECT_EQ(dialog.ActiveItems(0), Range(1, 14));
  EXPECT_EQ(dialog.InactiveItems(0), Range(15, 47));
  // Active items come in the order of their places on the bar, not by number: item 14 leads here.
  EXPECT_EQ(dialog.ActiveItems(2), (std::vector<int>{14, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(dialog.ToolbarName(1), "Study Skills");
  EXPECT_FALSE(dialog.VisibleChecked(1));
  EXPECT_EQ(dialog.Size(0), 0);
}

TEST_F(CustomizeTest, ItemsMoveBetweenTheBarsAndChangePlacesWithTheirSeparators) {
  // Items 1, 2, 3, 4 with separators after 1, 3 and 4.
  dialog.RemoveAllButtons(0);
  // AddButton takes an item number, while ToggleSeparator takes a place on the bar. Here the two
  // agree, as items 1 to 4 fill places 1 to 4.
  for (int id : {1, 2, 3, 4}) dialog.AddButton(0, id, false);
  for (int n : {1, 3, 4}) dialog.ToggleSeparator(0, n);
  dialog.ActiveButtonClicked(0, 2);
  // 1 moves the selected item one place to the right and 0 one to the left. Items 2 and 3 change
  // places and each takes its separator along, so the separators go from places 1, 3, 4 to places
  // 1, 2, 4.
  dialog.MoveSelected(0, 1);
  EXPECT_EQ(dialog.ActiveItems(0), (std::vector<int>{1, 3, 2, 4}));
  EXPECT_TRUE(dialog.SeparatorShown(0, 1));
  EXPECT_TRUE(dialog.SeparatorShown(0, 2));   // after 3
  EXPECT_FALSE(dialog.SeparatorShown(0, 3));  // after 2
  EXPECT_TRUE(dialog.SeparatorShown(0, 4));
  dialog.MoveSelected(0, 0);
  dialog.MoveSelected(0, 0);
  EXPECT_EQ(dialog.ActiveItems(0), (std::vector<int>{2, 1, 3, 4}));
  dialog.MoveSelected(0, 0);  // the first stays first
  EXPECT_EQ(dialog.ActiveItems(0).front(), 2);

  // A second click on the selected item takes it off; the inactive bar's
  // last item is the one removed, not selected.
  dialog.ActiveButtonClicked(0, 2);
  EXPECT_EQ(dialog.InactiveItems(0).back(), 2);
  // 0 means that nothing is selected.
  EXPECT_EQ(dialog.SelectedInactive(0), 0);
  dialog.InactiveButtonClicked(0, 40);
  dialog.AddClicked(0);
  EXPECT_EQ(dialog.ActiveItems(0), (std::vector<int>{1, 3, 4, 40}));
  EXPECT_EQ(dialog.SelectedActive(0), 40);
  // Item 4 moved up to place 3 with its separator, so place 4 belongs to the new item 40, which
  // has none.
  EXPECT_FALSE(dialog.SeparatorShown(0, 4));
  dialog.AddClicked(0);  // nothing selected on the inactive bar
  EXPECT_EQ(dialog.ActiveItems(0).size(), 4u);
}

TEST_F(CustomizeTest, ClearAndDefaultsAskFirst) {
  script.AnswerMessage(zt::mb::kAnswerNo);
  dialog.ClearClicked(1);
  // A No leaves all twelve default items where they were.
  EXPECT_EQ(dialog.ActiveItems(1).size(), 12u);
  EXPECT_EQ(Messages().back(), "Are you sure you want to remove all the buttons from the Study Skills toolbar?");
  script.AnswerMessage(zt::mb::kAnswerYes);
  dialog.ClearClicked(1);
  EXPECT_TRUE(dialog.ActiveItems(1).empty());
  EXPECT_EQ(dialog.InactiveItems(1).size(), 47u);

  // Size and visibility are changed first to show that the defaults restore them together with the
  // items.
  dialog.SetSize(1, 1);
  dialog.SetVisibleChecked(1, true);
  script.AnswerMessage(zt::mb::kAnswerYes);
  dialog.DefaultClicked(1);
  EXPECT_EQ(dialog.ActiveItems(1), Range(15, 26));
  EXPECT_FALSE(dialog.VisibleChecked(1));
  EXPECT_EQ(dialog.Size(1), 0);
}

TEST_F(CustomizeTest, ApplyStoresTheLayoutAndRefusesASemicolon) {
  dialog.RemoveAllButtons(0);
  for (int id : {5, 9, 38}) dialog.AddButton(0, id, false);
  // Place 3, not item 3: the bar holds items 5, 9 and 38.
  dialog.ToggleSeparator(0, 3);  // after the last item
  dialog.SetToolbarName(0, "Mine");
  dialog.SetSize(0, 2);
  // A caption that differs from the new name, so the check below proves that Apply renames the
  // pop-up entry.
  tools.SetName("mnuToolbarPopupTB0", "Toolbar &One");
  dialog.Apply();
  EXPECT_EQ(toolbars.Layout().GetButtonPosition(0, 38), 3);
  // -1 marks an item that is not on the bar.
  EXPECT_EQ(toolbars.Layout().GetButtonPosition(0, 1), -1);
  EXPECT_TRUE(toolbars.Layout().GetSeparator(0, 3));
  EXPECT_EQ(Pref("ButtonBarOneCustomization", "BackColorPosition"), "3");
  EXPECT_EQ(Pref("ButtonBarOneCustomization", "SeparatorPositions"), "3");
  EXPECT_EQ(Pref("ButtonBarOneCustomization", "ToolbarName"), "Mine");
  EXPECT_EQ(Bars.buttonBarOneButtonSize, 2);
  EXPECT_EQ(tools.Name("mnuToolbarPopupTB0"), "Mine");
  // 0 stands for a separator, so the one after the last item is built as well.
  EXPECT_EQ(BarKeys(0), Keys({5, 9, 38, 0}));
  EXPECT_EQ(frame.bars[0].Find("tlbBackColor")->caption, "");

  dialog.SetToolbarName(3, "A;B");
  dialog.Apply();
  EXPECT_EQ(Messages().back(), "Toolbar names cannot contain a semicolon (;).");
  // The refusal brings the tab with the bad name to the front, and the layout keeps the old name.
  EXPECT_EQ(dialog.CurrentTab(), 3);
  EXPECT_EQ(toolbars.Layout().names[3], "Writing");
}

TEST_F(CustomizeTest, AViewSavedFromTheDialogLoadsBackAndADamagedOneIsRefused) {
  dialog.RemoveAllButtons(1);
  for (int id : {47, 16}) dialog.AddButton(1, id, false);
  dialog.ToggleSeparator(1, 1);
  dialog.SaveButtonSet("Mine");
  const std::string file = toolbars.GetSetFileName("Mine");
  // A view file ends each separator place with a bar sign, unlike the user's own preferences,
  // where a lone separator is stored as a plain "3".
  EXPECT_EQ(prefs.GetFromNamedPrefFile("ButtonBarTwoCustomization", "SeparatorPositions", "", file), "1|");
  script.AnswerMessage(zt::mb::kAnswerYes);
  dialog.LoadButtonSet("Classic");
  EXPECT_EQ(dialog.ActiveItems(1), Range(15, 26));
  dialog.LoadButtonSet("Mine");
  // The places survive the round trip: 47 comes back before 16 although its number is higher.
  EXPECT_EQ(dialog.ActiveItems(1), (std::vector<int>{47, 16}));
  EXPECT_TRUE(dialog.SeparatorShown(1, 1));
  // Applying the same set gives the main window the same bar.
  toolbars.ApplyToolbarSet("Mine");
  EXPECT_EQ(BarKeys(1), Keys({47, 0, 16}));

  // The reserved name is refused in any letter case, and no file is left behind.
  dialog.SaveButtonSet("CLASSIC");
  EXPECT_FALSE(toolbars.ToolbarSetExists("CLASSIC"));
  // The dialog is stricter than applying: a gap is damage here.
  prefs.SaveToNamedPrefFile("ButtonBarTwoCustomization", "BookmarksPosition", "4", file);
  dialog.LoadButtonSet("Mine");
  EXPECT_EQ(Messages().back(), "Button set file is corrupted for toolbar Study Skills.  Loading default buttons.");
  EXPECT_EQ(dialog.ActiveItems(1), Range(15, 26));
}

TEST_F(CustomizeTest, ChoosingAViewAsksAndANoPutsThePreviousEntryBack) {
  dialog.RemoveAllButtons(0);
  script.AnswerMessage(zt::mb::kAnswerNo);
  // Entry 1 of the view list is "Classic".
  dialog.ChooseView(1);
  EXPECT_TRUE(dialog.ActiveItems(0).empty());
  EXPECT_EQ(Messages().back(), "Are you sure you want to display the \"Classic\" view?");
  script.AnswerMessage(zt::mb::kAnswerYes);
  // The same entry can be chosen again and asks again, because the No went back to the entry
  // before it.
  dialog.ChooseView(1);
  EXPECT_EQ(dialog.ActiveItems(0), Range(1, 14));
}

// Each case opens a fresh dialog on one shared module. The lengths test both sides of the limit:
// 31 characters are refused and 30 pass. The last case follows one that chose "Taken", so it also
// shows that the earlier name is gone after a No.
TEST_F(ToolbarsFixture, SaveToolbarViewChecksTheName) {
  struct Case {
    std::string name;
    // Null where some message must appear but its wording is not checked.
    const char* message;  // the first message shown
    std::vector<int> answers;
    bool chosen;
  } cases[] = {
      {"", "You must enter a toolbar view name.", {}, false},
      {std::string(31, 'x'), "Please enter no more than 30 characters.", {}, false},
      {"classic", "The \"Classic\" Toolbar Set is reserved and cannot be changed.  Please choose a different name "
                  "for your Toolbar Set.", {}, false},
      {"a/b", "A toolbar view name cannot contain \\ or / or control characters.", {}, false},
      {std::string(30, 'x'), nullptr, {zt::mb::kAnswerYes}, true},
      {"Taken", "Overwrite toolbar view 'Taken'?", {zt::mb::kAnswerYes}, true},
      {"Taken", "Overwrite toolbar view 'Taken'?", {zt::mb::kAnswerNo}, false},
  };
  // The set has to exist before the cases run, or "Taken" would raise no overwrite question.
  zt::testing::WriteFile(app::Paths.SettingsFolder + "/ToolbarSet_Taken.zqs", "[ToolbarSet]\n");
  ToolbarModule module{
      ToolbarPorts{frame,  tools,           docs,   docs,    server, around,
                   around, around,          modeState.modes, speech, dialogs, prefs, noFolder},
      noBackColor};
  for (const Case& c : cases) {
    frmButtonSet dialog(module);
    dialog.Load();
    // Messages pile up over the cases, so this count is the index of the first one that belongs to
    // this case.
    const std::size_t before = script.Messages().size();
    for (int a : c.answers) script.AnswerMessage(a);
    dialog.comboView.SetText(c.name);
    dialog.OkClicked();
    // Must stop the test on failure, as the next check indexes the message list at this place.
    ASSERT_GT(script.Messages().size(), before) << c.name;
    if (c.message) {
      EXPECT_EQ(Messages()[before], c.message) << c.name;
    }
    EXPECT_EQ(module.GetChosenSetName(), c.chosen ? c.name : "") << c.name;
  }
}

TEST_F(ToolbarsFixture, TheRightButtonEditorKeepsParentsAndStoresByEntry) {
  // The dialog takes its ticks from app::Settings, which other tests share, so every entry is set
  // to its default first.
  for (int n = 0; n < kRmbEntries; ++n) app::Settings.RMBItemShown[static_cast<std::size_t>(n)] = RmbShownByDefault(n);
  app::Settings.RMBEnabled = true;
  tools.SetName("mnuGetSynonymsPopup", "Synony&ms of Word");
  tools.SetName("mnuRightButtonZoomIn10", "&In 10%");
  frmRMBCustomize dialog(tools, prefs);
  dialog.Load();
  EXPECT_EQ(dialog.lstRMB.List(7), "Synonyms of Word");
  // Entries count from 0. The access mark is dropped from the caption, and a step below a parent
  // entry is indented by ten spaces.
  EXPECT_EQ(dialog.lstRMB.List(13), "          In 10%");
  for (int n = 0; n < kRmbEntries; ++n) EXPECT_EQ(dialog.lstRMB.Selected(n), RmbShownByDefault(n)) << n;
  // The zoom entry follows its steps.
  for (int n = 13; n <= 21; ++n) dialog.lstRMB.SetSelected(n, false);
  EXPECT_FALSE(dialog.lstRMB.Selected(12));
  dialog.lstRMB.SetSelected(14, true);
  EXPECT_TRUE(dialog.lstRMB.Selected(12));
  // Entry 32 has entry 31 as its parent in the same way.
  dialog.lstRMB.SetSelected(32, true);
  EXPECT_TRUE(dialog.lstRMB.Selected(31));
  dialog.lstRMB.SetSelected(7, true);
  // Switching the menu off greys the list, but OK still stores the ticks made in it.
  dialog.chkRMBEnabled.SetValue(0);
  EXPECT_FALSE(dialog.lstRMB.Enabled());
  dialog.OkClicked();
  const std::string group = varModule::SettingsKey("RightMouseButton");
  EXPECT_EQ(Pref(group, "RMBShowGetSyllables"), "True");  // entry 7, synonyms
  EXPECT_EQ(Pref(group, "RMBShowZoomIn10"), "False");
  EXPECT_EQ(Pref(group, "RMBShowImageFill"), "True");
  EXPECT_EQ(Pref(varModule::SettingsKey("User"), "RMBEnabled"), "False");
  EXPECT_FALSE(app::Settings.RMBEnabled);
  EXPECT_TRUE(app::Settings.RMBItemShown[7]);
  // Put back because app::Settings outlives this test.
  app::Settings.RMBEnabled = true;
}

// While the program works with the classroom server the toolbar sets live
// on the server: a set chosen as the dialog's view is read from there.
TEST_F(ToolbarsFixture, AViewKeptOnTheClassroomServerLoadsIntoTheDialog) {
  struct ClassroomSets : app::NetworkToolbarSets {
    bool IsConnected() override { return true; }
    bool NetworkButtonSetExists(const std::string& name) override { return name == "Class"; }
    // As the server's store lists them: from 1.
    void GetNetworkButtonSetList(std::vector<std::string>& sets) override { sets = {"", "Class"}; }
  } classroom;
  // Answers three values of one set and "~" for everything else. The bar ends up with just two
  // items, so "~" counts as no value.
  struct ClassroomStore : app::NetworkPrefStore {
    bool IsConnected() override { return true; }
    std::string Get(std::string_view valueName, std::string_view section, std::string_view,
                    std::string_view fileName) override {
      if (fileName != "ToolbarSet_Class.zqs") return "~";
      if (section == "ButtonBarOneCustomization" && valueName == "ToolbarName") return "Class Bar";
      if (section == "ButtonBarOneCustomization" && valueName == "OpenPosition") return "1";
      if (section == "ButtonBarOneCustomization" && valueName == "HelpPosition") return "2";
      return "~";
    }
    bool Save(std::string_view, std::string_view, std::string_view, std::string_view) override {
      return true;
    }
  } store;
  // Keeps a pointer to the store, which therefore has to be declared before it.
  PrefFileModule::PrefFiles classroomPrefs(&store);
  ToolbarModule module{
      ToolbarPorts{frame,  tools,  docs,            docs,   classroom, around,
                   around, around, modeState.modes, speech, dialogs,   classroomPrefs, noFolder},
      noBackColor};
  module.InitToolbars();
  frmToolbars customize{module};
  customize.Load();
  script.AnswerMessage(zt::mb::kAnswerYes);  // display the "Class" view?
  // Entry 1 is "Classic", so the server's set comes second.
  customize.ChooseView(2);
  // Had the set been looked up as a local file, a message that it cannot be found would have
  // appeared.
  for (const std::string& m : Messages()) EXPECT_EQ(m.find("cannot be found"), std::string::npos) << m;
  EXPECT_EQ(customize.ToolbarName(0), "Class Bar");
  // Open is item 2 and Help is item 14, in the order of the places 1 and 2 that the store gave.
  EXPECT_EQ(customize.ActiveItems(0), (std::vector<int>{2, 14}));
}

}  // namespace
}  // namespace Toolbars::testing
