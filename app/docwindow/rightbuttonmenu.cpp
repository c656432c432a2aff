// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/rightbuttonmenu.h"

#include <algorithm>
#include <string_view>

#include "app/modes/statemodule.h"
#include "outside/commandbar/tavrix.h"
#include "platform/core/errors.h"

namespace docwindow {
namespace {

constexpr const char* kItemCommands[app::kRmbItemCount] = {
    "mnuCutPopup", "mnuCopyPopup", "mnuPastePopup", "mnuEditUnderlyingTextPopup",
    "mnuRMBEditReplaceWord", "mnuReadPausePopup", "mnuGetDefinitionPopUp", "mnuGetSynonymsPopup",
    "mnuGetSyllablesPopup", "mnuGetWordPicturePopup", "mnuSpellWordsPopup", "mnuSpellCheckPopup",
    "mnuRightButtonZoom", "mnuRightButtonZoomIn10", "mnuRightButtonZoomOut10",
    "mnuRightButtonZoomMyZoom", "mnuRightButtonZoom75", "mnuRightButtonZoom100",
    "mnuRightButtonZoom200", "mnuRightButtonZoom300", "mnuRightButtonZoom400",
    "mnuRightButtonZoom500", "mnuRMBNote", "mnuRMBStickyNote", "mnuRMBStickyText", "mnuRMBNoteClose",
    "mnuRMBSound", "mnuRMBNoteDelete", "mnuRMBWPTrain", "mnuZoneEditorPopup", "mnuImageSelectorPopup",
    "mnuImageFillPopup", "mnuImageFillWhitePopup", "mnuImageFillBlackPopup", "mnuImageFillGrayPopup",
    "mnuImageFillBluePopup", "mnuImageFillGreenPopup", "mnuImageFillCyanPopup",
    "mnuImageFillRedPopup", "mnuImageFillMagentaPopup", "mnuImageFillYellowPopup",
    "mnuImageFillDarkBluePopup", "mnuImageFillDarkGreenPopup", "mnuImageFillDarkCyanPopup",
    "mnuImageFillDarkRedPopup", "mnuImageFillDarkMagentaPopup", "mnuImageFillDarkYellowPopup",
    "mnuImageFillDarkGrayPopup", "mnuImageFillPickPopup", "mnuHFEditorPopup"};

constexpr int kCut = 0, kEditUnderlying = 3, kChangeSpokenWord = 4, kReadPause = 5, kSyllables = 8;
constexpr int kFirstZoom = 12, kLastZoom = 21, kFirstColourFill = 34, kLastColourFill = 47;

class Plan {
 public:
  MenuToolState& operator[](std::string_view id) {
    auto it = std::find_if(tools_.begin(), tools_.end(), [&](const MenuToolState& t) { return t.id == id; });
    if (it != tools_.end()) return *it;
    tools_.push_back({.id = std::string(id)});
    return tools_.back();
  }
  std::vector<MenuToolState> Take() { return std::move(tools_); }

 private:
  std::vector<MenuToolState> tools_;
};

}  // namespace

const std::string& RightButtonItemCommand(int index) {
  static const std::vector<std::string> ids(std::begin(kItemCommands), std::end(kItemCommands));
  static const std::string none;
  return index >= 0 && index < app::kRmbItemCount ? ids[static_cast<std::size_t>(index)] : none;
}

std::optional<std::vector<MenuToolState>> PlanRightButtonMenu(const RightButtonFacts& f) {
  const bool inEditor = f.inZoneEditor || f.inHFEditor;
  if (inEditor) {
    if (f.rubberBandMode != 0) return std::nullopt;
  } else if (!f.rmbEnabled || !f.documentShown || f.noteSelected) {
    return std::nullopt;
  }
  Plan plan;
  const bool z = f.inZoneEditor, h = f.inHFEditor;
  plan["mnuZoneAdd"] = {.id = "mnuZoneAdd", .visible = z, .enabled = !f.zoneSelected};
  plan["mnuZoneAdjust"] = {.id = "mnuZoneAdjust", .visible = z, .enabled = f.zoneSelected};
  plan["mnuZoneProps"] = {.id = "mnuZoneProps", .visible = z, .enabled = f.zoneSelected};
  plan["mnuZoneEditorExit"] = {.id = "mnuZoneEditorExit", .visible = z, .enabled = z, .checked = z};
  plan["mnuZoneResetPage"] = {.id = "mnuZoneResetPage", .visible = z, .enabled = f.zonesChanged};
  plan["mnuZoneEditorHelp"] = {.id = "mnuZoneEditorHelp", .visible = z};
  plan["mnuHFAdd"] = {.id = "mnuHFAdd", .visible = h, .enabled = !f.hfSelected};
  plan["mnuHFAdjust"] = {.id = "mnuHFAdjust", .visible = h, .enabled = f.hfSelected};
  plan["mnuHFApplyAll"] = {.id = "mnuHFApplyAll", .visible = h, .enabled = f.hfSelected};
  plan["mnuHFEditorExit"] = {.id = "mnuHFEditorExit", .visible = h, .enabled = h, .checked = h};
  plan["mnuHFEditorHelp"] = {.id = "mnuHFEditorHelp", .visible = h};

  // Cut gives way to the editors' delete entries.
  auto shown = [&](int i) { return !inEditor && f.shown[static_cast<std::size_t>(i)]; };
  plan["mnuCutPopup"].visible = shown(kCut);
  plan["mnuDeleteZone"] = {.id = "mnuDeleteZone", .visible = z, .enabled = f.zoneSelected};
  plan["mnuHFDelete"] = {.id = "mnuHFDelete", .visible = h, .enabled = f.hfSelected};
  plan["mnuDeleteZoneAll"].visible = z;
  plan["mnuHFDeleteAll"].visible = h;

  for (int i = 1; i < app::kRmbItemCount; ++i) {
    bool visible = shown(i);
    if (i >= kFirstZoom && i <= kLastZoom) visible = f.shown[static_cast<std::size_t>(i)];
    if (i == kReadPause) visible = visible && !f.readingActive && f.readingAllowed;
    if (i == kSyllables) visible = visible && f.syllablesAvailable;
    if (i >= kFirstColourFill && i <= kLastColourFill) visible = visible && f.showsColor;
    plan[RightButtonItemCommand(i)].visible = visible;
  }
  if (f.scanning) {
    plan[RightButtonItemCommand(kEditUnderlying)].enabled = false;
    plan[RightButtonItemCommand(kChangeSpokenWord)].enabled = false;
  }
  return plan.Take();
}

void RightButtonPopup(const RightButtonFacts& facts, app::Modes& modes, zt::commandbar::Tavrix& bar) {
  std::optional<std::vector<MenuToolState>> plan;
  zt::Guard("RightButtonPopup", [&] { plan = PlanRightButtonMenu(facts); });
  if (!plan) return;
  for (const MenuToolState& t : *plan) {
    zt::Guard("RightButtonPopup", [&] {
      modes.ShowTool(t.id, t.visible);
      if (t.enabled) modes.EnableTool(t.id, *t.enabled);
      if (t.checked) modes.CheckTool(t.id, *t.checked);
    });
  }
  zt::Guard("RightButtonPopup", [&] {
    std::shared_ptr<zt::commandbar::Tool> root = bar.Tools().Find("mnuRightButtonMenu");
    if (!root || !root->Menu()) throw zt::Error(5, "The command bar has no right-button menu");
    if (!facts.inZoneEditor && !facts.inHFEditor) {
      // A menu of one entry is not shown: the entry runs at once.
      zt::commandbar::Tool* only = nullptr;
      int visible = 0;
      for (const auto& tool : root->Menu()->Entries()) {
        if (!tool->Visible() || tool->Type() == zt::commandbar::kTypeSeparator) continue;
        if (++visible == 2) break;
        only = tool.get();
      }
      // A disabled one shows greyed in the menu instead.
      if (visible == 1 && only->Enabled() && only->ID() != "mnuRightButtonZoom") {
        bar.UserChose(*only);
        return;
      }
    }
    bar.PopUp(*root);
  });
}

}  // namespace docwindow
