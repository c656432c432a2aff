// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/rightbuttonmenu.h"

#include <algorithm>

#include "app/frameface/rightbuttonitems.h"
#include "app/modes/statemodule.h"
#include "outside/commandbar/tavrix.h"
#include "platform/core/errors.h"

namespace docwindow {
namespace {

using Cmd = app::CommandId;

// The entries in list order, as the user's settings number them.
constexpr const auto& kItemCommands = app::kRightButtonItems;
// PlanRightButtonMenu uses one index for both this table and the shown settings, so the two must
// have the same length.
static_assert(kItemCommands.size() == app::kRmbItemCount);

// These are positions in kItemCommands, not command ids; they must move along with the entries if
// that list is reordered.
constexpr int kCut = 0, kEditUnderlying = 3, kChangeSpokenWord = 4, kReadPause = 5, kSyllables = 8;
// Both ends are included: ten zoom entries (12 to 21) and fourteen colour fills (34 to 47).
constexpr int kFirstZoom = 12, kLastZoom = 21, kFirstColourFill = 34, kLastColourFill = 47;

class Plan {
 public:
  // Finds the entry's state or appends a new one, visible and with enabled and checked not given.
  // An append may move the vector's storage, so use the returned reference before asking for
  // another id.
  MenuToolState& operator[](Cmd id) {
    auto it = std::find_if(tools_.begin(), tools_.end(), [&](const MenuToolState& t) { return t.id == id; });
    if (it != tools_.end()) return *it;
    tools_.push_back({.id = id});
    return tools_.back();
  }
  std::vector<MenuToolState> Take() { return std::move(tools_); }

 private:
  std::vector<MenuToolState> tools_;
};

}  // namespace

std::optional<app::CommandId> RightButtonItemCommand(int index) {
  if (index < 0 || index >= app::kRmbItemCount) return std::nullopt;
  return kItemCommands[index];
}

std::optional<std::vector<MenuToolState>> PlanRightButtonMenu(const RightButtonFacts& f) {
  const bool inEditor = f.inZoneEditor || f.inHFEditor;
  // The editors look only at the rubber band mode; the menu setting, the shown document and the
  // selected note count only outside them. No value means no menu at all, which differs from a
  // plan whose entries are hidden.
  if (inEditor) {
    if (f.rubberBandMode != 0) return std::nullopt;
  } else if (!f.rmbEnabled || !f.documentShown || f.noteSelected) {
    return std::nullopt;
  }
  Plan plan;
  const bool z = f.inZoneEditor, h = f.inHFEditor;
  // The editor entries are planned outside the editors too, with visible false, so that entries
  // shown by an earlier menu are hidden again.
  plan[Cmd::mnuZoneAdd] = {.id = Cmd::mnuZoneAdd, .visible = z, .enabled = !f.zoneSelected};
  plan[Cmd::mnuZoneAdjust] = {.id = Cmd::mnuZoneAdjust, .visible = z, .enabled = f.zoneSelected};
  plan[Cmd::mnuZoneProps] = {.id = Cmd::mnuZoneProps, .visible = z, .enabled = f.zoneSelected};
  plan[Cmd::mnuZoneEditorExit] = {
      .id = Cmd::mnuZoneEditorExit, .visible = z, .enabled = z, .checked = z};
  plan[Cmd::mnuZoneResetPage] = {
      .id = Cmd::mnuZoneResetPage, .visible = z, .enabled = f.zonesChanged};
  plan[Cmd::mnuZoneEditorHelp] = {.id = Cmd::mnuZoneEditorHelp, .visible = z};
  plan[Cmd::mnuHFAdd] = {.id = Cmd::mnuHFAdd, .visible = h, .enabled = !f.hfSelected};
  plan[Cmd::mnuHFAdjust] = {.id = Cmd::mnuHFAdjust, .visible = h, .enabled = f.hfSelected};
  plan[Cmd::mnuHFApplyAll] = {.id = Cmd::mnuHFApplyAll, .visible = h, .enabled = f.hfSelected};
  plan[Cmd::mnuHFEditorExit] = {
      .id = Cmd::mnuHFEditorExit, .visible = h, .enabled = h, .checked = h};
  plan[Cmd::mnuHFEditorHelp] = {.id = Cmd::mnuHFEditorHelp, .visible = h};

  // Cut gives way to the editors' delete entries.
  auto shown = [&](int i) { return !inEditor && f.shown[static_cast<std::size_t>(i)]; };
  // Cut has index 0 and is settled here, which is why the loop below starts at 1.
  plan[Cmd::mnuCutPopup].visible = shown(kCut);
  plan[Cmd::mnuDeleteZone] = {.id = Cmd::mnuDeleteZone, .visible = z, .enabled = f.zoneSelected};
  plan[Cmd::mnuHFDelete] = {.id = Cmd::mnuHFDelete, .visible = h, .enabled = f.hfSelected};
  plan[Cmd::mnuDeleteZoneAll].visible = z;
  plan[Cmd::mnuHFDeleteAll].visible = h;

  for (int i = 1; i < app::kRmbItemCount; ++i) {
    bool visible = shown(i);
    // Zoom entries follow the user's setting alone and so stay available in the editors. In the
    // zone editor shown(12) is false, but with setting 12 on this line makes the entry visible
    // again.
    if (i >= kFirstZoom && i <= kLastZoom) visible = f.shown[static_cast<std::size_t>(i)];
    if (i == kReadPause) visible = visible && !f.readingActive && f.readingAllowed;
    if (i == kSyllables) visible = visible && f.syllablesAvailable;
    if (i >= kFirstColourFill && i <= kLastColourFill) visible = visible && f.showsColor;
    plan[kItemCommands[i]].visible = visible;
  }
  // Runs after the loop and sets only enabled, so both entries keep the visibility just worked
  // out. When not scanning, no enabled value is given for them.
  if (f.scanning) {
    plan[kItemCommands[kEditUnderlying]].enabled = false;
    plan[kItemCommands[kChangeSpokenWord]].enabled = false;
  }
  return plan.Take();
}

void RightButtonPopup(const RightButtonFacts& facts, app::Modes& modes, zt::commandbar::Tavrix& bar) {
  std::optional<std::vector<MenuToolState>> plan;
  zt::Guard("RightButtonPopup", [&] { plan = PlanRightButtonMenu(facts); });
  // Also reached with no plan when planning failed inside the guard; the bar is then left
  // untouched.
  if (!plan) return;
  for (const MenuToolState& t : *plan) {
    // Each entry has its own guard, so a failure on one does not keep the rest from being applied.
    // For the failing entry, the steps after the failure are skipped.
    zt::Guard("RightButtonPopup", [&] {
      modes.ShowTool(t.id, t.visible);
      if (t.enabled) modes.EnableTool(t.id, *t.enabled);
      if (t.checked) modes.CheckTool(t.id, *t.checked);
    });
  }
  zt::Guard("RightButtonPopup", [&] {
    // The menu is looked up after the plan is applied, because the count below reads the
    // visibility the tools have now.
    std::shared_ptr<zt::commandbar::Tool> root =
        bar.Tools().Find(app::CommandName(Cmd::mnuRightButtonMenu));
    if (!root || !root->Menu()) throw zt::Error(5, "The command bar has no right-button menu");
    if (!facts.inZoneEditor && !facts.inHFEditor) {
      // A menu of one entry is not shown: the entry runs at once.
      zt::commandbar::Tool* only = nullptr;
      int visible = 0;
      for (const auto& tool : root->Menu()->Entries()) {
        if (!tool->Visible() || tool->Type() == zt::commandbar::kTypeSeparator) continue;
        // Counting stops at the second visible entry, as only the difference between one and more
        // matters. Separators and hidden entries do not count.
        if (++visible == 2) break;
        only = tool.get();
      }
      // A disabled one shows greyed in the menu instead.
      if (visible == 1 && only->Enabled() &&
          only->ID() != app::CommandName(Cmd::mnuRightButtonZoom)) {
        // The zoom entry is excepted above: if it is the only one left, the menu still pops up.
        bar.UserChose(*only);
        return;
      }
    }
    bar.PopUp(*root);
  });
}

}  // namespace docwindow
