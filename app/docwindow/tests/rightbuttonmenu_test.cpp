// Zandrel Tessaly - GPL-3.0-or-later
// Which right-button menu entries show for a set of settings and states.

#include "app/docwindow/rightbuttonmenu.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace docwindow {
namespace {

RightButtonFacts Defaults() {
  RightButtonFacts f;
  for (int i = 0; i < app::kRmbItemCount; ++i) f.shown[static_cast<std::size_t>(i)] = varModule::RMBItemShownByDefault(i);
  return f;
}

std::set<std::string> Visible(const std::vector<MenuToolState>& plan) {
  std::set<std::string> out;
  for (const auto& t : plan)
    if (t.visible) out.insert(t.id);
  return out;
}

const MenuToolState& Of(const std::vector<MenuToolState>& plan, const std::string& id) {
  for (const auto& t : plan)
    if (t.id == id) return t;
  static const MenuToolState none{.id = "(missing)"};
  ADD_FAILURE() << id;
  return none;
}

TEST(RightButtonMenuTest, NoMenuWhenTheSettingsOrTheWindowForbidIt) {
  struct Case {
    const char* name;
    void (*change)(RightButtonFacts&);
    bool menu;
  };
  const Case cases[] = {
      {"defaults", [](RightButtonFacts&) {}, true},
      {"menu switched off", [](RightButtonFacts& f) { f.rmbEnabled = false; }, false},
      {"no document", [](RightButtonFacts& f) { f.documentShown = false; }, false},
      {"note selected", [](RightButtonFacts& f) { f.noteSelected = true; }, false},
      {"zone editor ignores the switch",
       [](RightButtonFacts& f) { f.inZoneEditor = true, f.rmbEnabled = false; }, true},
      {"zone drag in progress",
       [](RightButtonFacts& f) { f.inZoneEditor = true, f.rubberBandMode = 1; }, false},
      {"drag outside the editors does not matter", [](RightButtonFacts& f) { f.rubberBandMode = 1; }, true},
  };
  for (const Case& c : cases) {
    RightButtonFacts f = Defaults();
    c.change(f);
    EXPECT_EQ(PlanRightButtonMenu(f).has_value(), c.menu) << c.name;
  }
}

TEST(RightButtonMenuTest, EntriesFollowTheSettingsAndTheirConditions) {
  struct Case {
    const char* name;
    void (*change)(RightButtonFacts&);
    const char* id;
    bool visible;
  };
  const Case cases[] = {
      {"cut shown by default", [](RightButtonFacts&) {}, "mnuCutPopup", true},
      {"cut switched off", [](RightButtonFacts& f) { f.shown[0] = false; }, "mnuCutPopup", false},
      {"change spoken word hidden by default", [](RightButtonFacts&) {}, "mnuRMBEditReplaceWord", false},
      {"read while idle", [](RightButtonFacts&) {}, "mnuReadPausePopup", true},
      {"read hidden while reading", [](RightButtonFacts& f) { f.readingActive = true; }, "mnuReadPausePopup", false},
      {"read hidden by the locks", [](RightButtonFacts& f) { f.readingAllowed = false; }, "mnuReadPausePopup", false},
      // Item 8's key names synonyms; the command is the syllables one.
      {"syllables need the dictionary",
       [](RightButtonFacts& f) { f.shown[8] = true; }, "mnuGetSyllablesPopup", false},
      {"syllables with the dictionary",
       [](RightButtonFacts& f) { f.shown[8] = true, f.syllablesAvailable = true; }, "mnuGetSyllablesPopup", true},
      {"synonyms by item 7", [](RightButtonFacts& f) { f.shown[7] = true; }, "mnuGetSynonymsPopup", true},
      {"colour fill needs a colour page",
       [](RightButtonFacts& f) { f.shown[35] = true; }, "mnuImageFillBluePopup", false},
      {"colour fill on a colour page",
       [](RightButtonFacts& f) { f.shown[35] = true, f.showsColor = true; }, "mnuImageFillBluePopup", true},
      {"white fill needs no colour", [](RightButtonFacts& f) { f.shown[32] = true; }, "mnuImageFillWhitePopup", true},
      {"zone entries outside the editor", [](RightButtonFacts&) {}, "mnuZoneAdd", false},
      {"zone editor: no cut", [](RightButtonFacts& f) { f.inZoneEditor = true; }, "mnuCutPopup", false},
      {"zone editor: delete zone", [](RightButtonFacts& f) { f.inZoneEditor = true; }, "mnuDeleteZone", true},
      {"zone editor: no copy", [](RightButtonFacts& f) { f.inZoneEditor = true; }, "mnuCopyPopup", false},
      {"zone editor keeps zoom", [](RightButtonFacts& f) { f.inZoneEditor = true; }, "mnuRightButtonZoom", true},
      {"zoom follows its setting",
       [](RightButtonFacts& f) { f.inHFEditor = true, f.shown[17] = false; }, "mnuRightButtonZoom100", false},
      {"header editor: delete", [](RightButtonFacts& f) { f.inHFEditor = true; }, "mnuHFDelete", true},
      {"header editor: delete all", [](RightButtonFacts& f) { f.inHFEditor = true; }, "mnuHFDeleteAll", true},
      {"header editor: no zone delete", [](RightButtonFacts& f) { f.inHFEditor = true; }, "mnuDeleteZone", false},
  };
  for (const Case& c : cases) {
    RightButtonFacts f = Defaults();
    c.change(f);
    const auto plan = PlanRightButtonMenu(f);
    ASSERT_TRUE(plan) << c.name;
    EXPECT_EQ(Of(*plan, c.id).visible, c.visible) << c.name;
  }
}

TEST(RightButtonMenuTest, EditorAndScanningStatesEnableAndCheck) {
  RightButtonFacts f = Defaults();
  f.inZoneEditor = true;
  f.zoneSelected = true;
  auto plan = *PlanRightButtonMenu(f);
  EXPECT_EQ(Of(plan, "mnuZoneAdd").enabled, false);
  EXPECT_EQ(Of(plan, "mnuZoneAdjust").enabled, true);
  EXPECT_EQ(Of(plan, "mnuZoneEditorExit").checked, true);
  EXPECT_EQ(Of(plan, "mnuZoneResetPage").enabled, false);
  EXPECT_EQ(Of(plan, "mnuZoneEditorHelp").enabled, std::nullopt) << "left as it is";
  EXPECT_EQ(Of(plan, "mnuHFEditorExit").checked, false);

  f = Defaults();
  EXPECT_EQ(Of(*PlanRightButtonMenu(f), "mnuEditUnderlyingTextPopup").enabled, std::nullopt);
  f.scanning = true;
  plan = *PlanRightButtonMenu(f);
  EXPECT_EQ(Of(plan, "mnuEditUnderlyingTextPopup").enabled, false);
  EXPECT_EQ(Of(plan, "mnuRMBEditReplaceWord").enabled, false);

  // Every item's command is planned once.
  std::set<std::string> ids;
  for (const auto& t : plan) EXPECT_TRUE(ids.insert(t.id).second) << t.id;
  for (int i = 0; i < app::kRmbItemCount; ++i) EXPECT_TRUE(ids.count(RightButtonItemCommand(i))) << i;
  EXPECT_EQ(Visible(plan).count("mnuImageFillPickPopup"), 0u) << "hidden by default";
}

}  // namespace
}  // namespace docwindow
