// Zandrel Tessaly - GPL-3.0-or-later
// Which right-button menu entries show for a set of settings and states.

#include "app/docwindow/rightbuttonmenu.h"

#include <gtest/gtest.h>

#include <set>

namespace docwindow {
namespace {

using Cmd = app::CommandId;

// Starting facts for the cases: a fresh RightButtonFacts with the default entry settings filled
// in. Each case then changes only the facts it is about, so its result can be put down to them.
RightButtonFacts Defaults() {
  RightButtonFacts f;
  // shown is indexed by item number, the same numbers the cases use: 0 governs cut, 7 synonyms, 17
  // zoom.
  for (int i = 0; i < app::kRmbItemCount; ++i) f.shown[static_cast<std::size_t>(i)] = varModule::RMBItemShownByDefault(i);
  return f;
}

// A set drops repeats, so a command planned twice looks the same here as one planned once; the
// last test checks for repeats separately.
std::set<Cmd> Visible(const std::vector<MenuToolState>& plan) {
  std::set<Cmd> out;
  for (const auto& t : plan)
    if (t.visible) out.insert(t.id);
  return out;
}

// The result refers into the plan itself, so the plan has to live as long as the result is used.
// Reading a member of Of(*PlanRightButtonMenu(f), ...) within one expression is fine; keeping the
// reference past it is not.
const MenuToolState& Of(const std::vector<MenuToolState>& plan, Cmd id) {
  for (const auto& t : plan)
    if (t.id == id) return t;
  // ADD_FAILURE records the failure but does not return, so a value is still needed. It is static
  // because a reference to a local would dangle.
  static const MenuToolState none{.id = Cmd::mnuSeparator};
  ADD_FAILURE() << app::CommandName(id);
  return none;
}

TEST(RightButtonMenuTest, NoMenuWhenTheSettingsOrTheWindowForbidIt) {
  struct Case {
    const char* name;
    // A plain function pointer: the lambdas below convert to it only while they capture nothing.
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
    // An empty optional means no menu at all. With rubberBandMode at 1 the plan is empty inside
    // the zone editor, yet outside the editors the same value still gives a menu.
    EXPECT_EQ(PlanRightButtonMenu(f).has_value(), c.menu) << c.name;
  }
}

// An entry may need both its setting and a condition. Item 35 switched on leaves blue fill hidden
// until showsColor is also true, while item 32 alone is enough for white fill.
TEST(RightButtonMenuTest, EntriesFollowTheSettingsAndTheirConditions) {
  struct Case {
    const char* name;
    void (*change)(RightButtonFacts&);
    Cmd id;
    bool visible;
  };
  const Case cases[] = {
      {"cut shown by default", [](RightButtonFacts&) {}, Cmd::mnuCutPopup, true},
      {"cut switched off", [](RightButtonFacts& f) { f.shown[0] = false; }, Cmd::mnuCutPopup, false},
      {"change spoken word hidden by default", [](RightButtonFacts&) {}, Cmd::mnuRMBEditReplaceWord, false},
      {"read while idle", [](RightButtonFacts&) {}, Cmd::mnuReadPausePopup, true},
      {"read hidden while reading", [](RightButtonFacts& f) { f.readingActive = true; }, Cmd::mnuReadPausePopup, false},
      {"read hidden by the locks", [](RightButtonFacts& f) { f.readingAllowed = false; }, Cmd::mnuReadPausePopup, false},
      // Item 8's key names synonyms; the command is the syllables one.
      {"syllables need the dictionary",
       [](RightButtonFacts& f) { f.shown[8] = true; }, Cmd::mnuGetSyllablesPopup, false},
      {"syllables with the dictionary",
       [](RightButtonFacts& f) { f.shown[8] = true, f.syllablesAvailable = true; }, Cmd::mnuGetSyllablesPopup, true},
      {"synonyms by item 7", [](RightButtonFacts& f) { f.shown[7] = true; }, Cmd::mnuGetSynonymsPopup, true},
      {"colour fill needs a colour page",
       [](RightButtonFacts& f) { f.shown[35] = true; }, Cmd::mnuImageFillBluePopup, false},
      {"colour fill on a colour page",
       [](RightButtonFacts& f) { f.shown[35] = true, f.showsColor = true; }, Cmd::mnuImageFillBluePopup, true},
      {"white fill needs no colour", [](RightButtonFacts& f) { f.shown[32] = true; }, Cmd::mnuImageFillWhitePopup, true},
      {"zone entries outside the editor", [](RightButtonFacts&) {}, Cmd::mnuZoneAdd, false},
      {"zone editor: no cut", [](RightButtonFacts& f) { f.inZoneEditor = true; }, Cmd::mnuCutPopup, false},
      {"zone editor: delete zone", [](RightButtonFacts& f) { f.inZoneEditor = true; }, Cmd::mnuDeleteZone, true},
      {"zone editor: no copy", [](RightButtonFacts& f) { f.inZoneEditor = true; }, Cmd::mnuCopyPopup, false},
      {"zone editor keeps zoom", [](RightButtonFacts& f) { f.inZoneEditor = true; }, Cmd::mnuRightButtonZoom, true},
      {"zoom follows its setting",
       [](RightButtonFacts& f) { f.inHFEditor = true, f.shown[17] = false; }, Cmd::mnuRightButtonZoom100, false},
      {"header editor: delete", [](RightButtonFacts& f) { f.inHFEditor = true; }, Cmd::mnuHFDelete, true},
      {"header editor: delete all", [](RightButtonFacts& f) { f.inHFEditor = true; }, Cmd::mnuHFDeleteAll, true},
      {"header editor: no zone delete", [](RightButtonFacts& f) { f.inHFEditor = true; }, Cmd::mnuDeleteZone, false},
  };
  for (const Case& c : cases) {
    RightButtonFacts f = Defaults();
    c.change(f);
    const auto plan = PlanRightButtonMenu(f);
    // Dereferencing an empty optional is undefined, so this is an ASSERT; it ends the test and the
    // later cases do not run.
    ASSERT_TRUE(plan) << c.name;
    // Hidden entries are expected in the plan with visible false, since Of reports a missing
    // command as a failure.
    EXPECT_EQ(Of(*plan, c.id).visible, c.visible) << c.name;
  }
}

// enabled has three answers: true, false, and nullopt for an entry whose state the plan does not
// touch. Comparing with false therefore differs from testing for not enabled.
TEST(RightButtonMenuTest, EditorAndScanningStatesEnableAndCheck) {
  RightButtonFacts f = Defaults();
  f.inZoneEditor = true;
  f.zoneSelected = true;
  auto plan = *PlanRightButtonMenu(f);
  EXPECT_EQ(Of(plan, Cmd::mnuZoneAdd).enabled, false);
  EXPECT_EQ(Of(plan, Cmd::mnuZoneAdjust).enabled, true);
  // The plan holds the exit entries of both editors, and the check mark tells which is open: zone
  // checked, header unchecked.
  EXPECT_EQ(Of(plan, Cmd::mnuZoneEditorExit).checked, true);
  EXPECT_EQ(Of(plan, Cmd::mnuZoneResetPage).enabled, false);
  EXPECT_EQ(Of(plan, Cmd::mnuZoneEditorHelp).enabled, std::nullopt) << "left as it is";
  EXPECT_EQ(Of(plan, Cmd::mnuHFEditorExit).checked, false);

  // Back to the defaults, so the zone editor's state does not carry over and scanning is the only
  // difference between the next two plans.
  f = Defaults();
  EXPECT_EQ(Of(*PlanRightButtonMenu(f), Cmd::mnuEditUnderlyingTextPopup).enabled, std::nullopt);
  f.scanning = true;
  plan = *PlanRightButtonMenu(f);
  EXPECT_EQ(Of(plan, Cmd::mnuEditUnderlyingTextPopup).enabled, false);
  EXPECT_EQ(Of(plan, Cmd::mnuRMBEditReplaceWord).enabled, false);

  // Every item's command is planned once.
  std::set<Cmd> ids;
  // insert gives false in second when the command is already there, so a repeat fails under its
  // own name.
  for (const auto& t : plan) EXPECT_TRUE(ids.insert(t.id).second) << app::CommandName(t.id);
  for (int i = 0; i < app::kRmbItemCount; ++i) EXPECT_TRUE(ids.count(*RightButtonItemCommand(i))) << i;
  // Valid items run from 0 to kRmbItemCount - 1; the count itself is the first number without a
  // command.
  EXPECT_FALSE(RightButtonItemCommand(app::kRmbItemCount));
  EXPECT_EQ(Visible(plan).count(Cmd::mnuImageFillPickPopup), 0u) << "hidden by default";
}

}  // namespace
}  // namespace docwindow
