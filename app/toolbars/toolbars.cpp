// Zandrel Tessaly - GPL-3.0-or-later
#include "app/toolbars/toolbars.h"

#include <cstdlib>

#include "app/core/errorlog.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/frameface/framestate.h"
#include "app/core/messagehook.h"
#include "app/frameface/messagebox.h"
#include "app/modes/commandsets.h"
#include "app/modes/statefacts.h"
#include "app/modes/statemodule.h"
#include "app/toolbars/layoutplan.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace Toolbars {
namespace {

using mainframe::Bars;

constexpr int kStyleSeparator = 3;
// Twips. BuildComboBar adds the gap before the first item as well, so that item lands at 120 + 0 +
// 100 = 220.
constexpr int32_t kComboStartLeft = 120;
constexpr int32_t kComboGap = 100;
constexpr int32_t kComboTop = 60;
constexpr int32_t kComboStripHeight = 400;
constexpr int32_t kSeparatorHeight = 25;

std::string StudySkillsKey() { return varModule::SettingsKey("StudySkills"); }

// A Boolean view value: "True", "False" or a number; anything else keeps
// fallback.
bool ReadViewFlag(PrefFileModule::PrefFiles& prefs, const char* name, bool byDefault, bool fallback,
                  PrefFileModule::PendingWrites* pending) {
  // The default goes to the read as text. Of what comes back, "false" gives false whatever its
  // case, "0" false and "-1" true, while "yes", "12x" or an empty text gives fallback.
  const std::string text = prefs.GetFromPrefFile(ViewKey(), name, byDefault ? "True" : "False", pending);
  if (zt::text::EqualsNoCase(text, "True")) return true;
  if (zt::text::EqualsNoCase(text, "False")) return false;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (!text.empty() && end && *end == '\0') return v != 0;
  return fallback;
}

// The spelling ReadViewFlag reads back.
const char* Bool(bool b) { return b ? "True" : "False"; }

}  // namespace

std::string ViewKey() { return varModule::SettingsKey("View"); }
// Case is ignored, so a set file named "classic" is left out of the menus' list, and applying that
// name gives the built-in set.
bool IsClassic(const std::string& name) { return zt::text::EqualsNoCase(name, "Classic"); }

ToolbarModule::ToolbarModule(ToolbarPorts ports, BackColorFollower& backColor)
    : ports_(ports), backColor_(backColor) {}

// --- start-up ----------------------------------------------------------------

void ToolbarModule::InitToolbars() {
  // One rewrite of the preference file for the defaults the load writes.
  PrefFileModule::PendingWrites batch;
  // The user's own layout is about to be loaded, so ApplyToolbarLayout may store again.
  documentSetShown_ = false;
  // The order matters: the names are loaded first and carried through the reset in
  // LoadToolbarViewSettings, which also reads the button sizes and separators that
  // LoadCustomization needs when it builds the bars. A guard around each step lets the later ones
  // run when one fails.
  zt::Guard("Toolbars::LoadToolbarNames()", [&] { LoadToolbarNames(&batch); });
  zt::Guard("Toolbars::LoadToolbarViewSettings()", [&] { LoadToolbarViewSettings(&batch); });
  for (int bar = 0; bar < kBarCount; ++bar) {
    zt::Guard("Toolbars::LoadCustomization()", [&, bar] { LoadCustomization(bar, &batch); });
  }
  batch.Commit();
  // Comes last because it works on the buttons just built; earlier, the rebuild would replace the
  // buttons it had set.
  RenewCommandState();
}

void ToolbarModule::LoadToolbarNames(PrefFileModule::PendingWrites* pending) {
  for (int bar = 0; bar < kBarCount; ++bar) {
    layout_.names[bar] = ports_.prefs.GetFromPrefFile(CustomizationSection(bar), "ToolbarName",
                                                         DefaultToolbarName(bar), pending);
  }
  SetToolbarPopupNames();
}

void ToolbarModule::LoadToolbarViewSettings(PrefFileModule::PendingWrites* pending) {
  // The catalogues are constant; building them empties the layout.
  const auto names = layout_.names;
  // Positions, separators and changed marks start empty here, so this must run before
  // LoadCustomization fills the positions. The names survive through the copy, since
  // LoadToolbarNames has already read them.
  layout_ = ToolbarLayoutState{};
  layout_.names = names;
  PrefFileModule::PrefFiles& prefs = ports_.prefs;
  // 0 is large with captions, 1 is small, and other values are large without captions, as
  // BuildButtonBar and the pop-up's checks take them.
  Bars.buttonBarOneButtonSize = prefs.GetIntFromPrefFile(ViewKey(), "ButtonBarOneButtonSize", 0, pending);
  Bars.buttonBarTwoButtonSize = prefs.GetIntFromPrefFile(ViewKey(), "ButtonBarTwoButtonSize", 0, pending);
  // An unreadable value leaves this flag as it stands, whereas the first button bar and the
  // toggles below fall back to shown.
  Bars.buttonBarTwoVisible = ReadViewFlag(prefs, "ButtonBarTwoVisible", false, Bars.buttonBarTwoVisible, pending);
  Bars.comboBarTwoVisible = ReadViewFlag(prefs, "ComboBarTwoVisible", false, Bars.comboBarTwoVisible, pending);
  Bars.buttonBarOneVisible = ReadViewFlag(prefs, "ButtonBarOneVisible", true, true, pending);
  Bars.comboBarOneVisible = ReadViewFlag(prefs, "ComboBarOneVisible", true, Bars.comboBarOneVisible, pending);
  Bars.toolbarTogglesVisible = ReadViewFlag(prefs, "ToolbarTogglesVisible", true, true, pending);
  Bars.toolbarAlignment = prefs.GetIntFromPrefFile(ViewKey(), "ToolbarAlignment", 1, pending);
  // Only 1 and 2 are valid. A stored 3 becomes 1 both in memory and in the file, so the next load
  // finds a valid value.
  if (Bars.toolbarAlignment != 1 && Bars.toolbarAlignment != 2) {
    Bars.toolbarAlignment = 1;
    prefs.SaveToPrefFile(ViewKey(), "ToolbarAlignment", "1", pending);
  }
  Bars.mainMenuVisible = ReadViewFlag(prefs, "MainMenuVisible", true, Bars.mainMenuVisible, pending);
  // The ruler and the status bar are saved with the bars, so they come back
  // with them: a ruler or status bar the user switched off stays off.
  Bars.showRuler = ReadViewFlag(prefs, "ShowRuler", false, Bars.showRuler, pending);
  // Two units exist, 0 and 1; a stored 5 reads as 0.
  Bars.rulerUnits = prefs.GetIntFromPrefFile(ViewKey(), "RulerUnits", 0, pending) == 1 ? 1 : 0;
  Bars.statusBarOn = ReadViewFlag(prefs, "StatusBarOn", true, Bars.statusBarOn, pending);
  ports_.frame.SetMainMenu(Bars.mainMenuVisible, pending);
  // Must follow the reset above, which empties the separators, and precede the building of the
  // button bars, which places them.
  LoadSeparatorPositions("");
  zt::Guard("Toolbars::BuildToolbarSetMenus()", [this] { BuildToolbarSetMenus(); });
}

void ToolbarModule::LoadCustomization(int bar, PrefFileModule::PendingWrites* pending) {
  const char* section = CustomizationSection(bar);
  const int count = ItemCount(bar);
  for (int id = 1; id <= count; ++id) {
    // -1 means the item is not on the bar. It stays so when the item has no position key or the
    // file has no entry for it.
    layout_.positions[bar][id] = -1;
    const std::string key = GetPositionKey(bar, id);
    if (!key.empty()) layout_.positions[bar][id] = ports_.prefs.GetIntFromPrefFile(section, key, -1, pending);
  }
  // A bar on which nothing is placed, as with a new preference file, takes the catalogue's default
  // positions. They are written out too, so the next load finds them in the file.
  if (!layout_.HasItems(bar)) {
    for (int id = 1; id <= count; ++id) {
      layout_.positions[bar][id] = DefaultPosition(bar, id);
      ports_.prefs.SaveToPrefFile(section, GetPositionKey(bar, id), std::to_string(DefaultPosition(bar, id)),
                                     pending);
    }
  }
  // Checked before the build, so that a layout that fails is back at its defaults, and saved that
  // way, by the time RefreshBar reads it.
  if (!layout_.ValidateCustomization(bar)) ReportCorruptCustomization(bar, pending);
  // RefreshBar passes over an unmarked bar, so without the mark the loaded positions would not
  // reach the main window.
  layout_.SetTBDirty(bar);
  RefreshBar(bar);
}

void ToolbarModule::LoadSeparatorPositions(const std::string& file) {
  for (int bar : {kButtonBarOne, kButtonBarTwo}) {
    const std::string text =
        ports_.prefs.GetFromNamedPrefFile(CustomizationSection(bar), "SeparatorPositions", "", file);
    // The stored list gets a leading bar character before it is parsed, so a missing entry arrives
    // as "|" alone.
    ParseSeparatorPositions("|" + text, layout_.separators[bar]);
  }
}

void ToolbarModule::ReportCorruptCustomization(int bar, PrefFileModule::PendingWrites* pending) {
  const std::string& name = layout_.names[bar];
  std::string prompt;
  // The guard covers the message alone: if it cannot be shown, the reset and the save below still
  // happen.
  zt::Guard("Toolbars::ReportCorruptCustomization()", [&] {
    ports_.dialogs.ZNDLBox("The " + name +
                               " customization information has been corrupted.  Reverting to "
                               "standard settings for " +
                               name + ".",
                           &prompt, 0, app::kMbInformation);
  });
  layout_.ResetToolbarToDefaults(bar);
  // Saving replaces the bad positions in the file; otherwise the next load would read them and
  // report them again.
  SaveToolbarCustomization(bar, pending);
}

void ToolbarModule::SaveToolbarCustomization(int bar, PrefFileModule::PendingWrites* pending) {
  if (bar < 0 || bar >= kBarCount) return;
  const char* section = CustomizationSection(bar);
  // Button bars' names are not written here; ApplyToolbarLayout stores the names of all four bars
  // when it saves.
  if (bar >= kComboBarOne) ports_.prefs.SaveToPrefFile(section, "ToolbarName", layout_.names[bar], pending);
  for (int id = 1; id <= ItemCount(bar); ++id) {
    const int16_t p = layout_.positions[bar][id];
    // Anything not above zero is stored as -1: position 3 gives "3", position 0 gives "-1".
    ports_.prefs.SaveToPrefFile(section, GetPositionKey(bar, id), std::to_string(p > 0 ? p : -1), pending);
  }
  if (bar <= kButtonBarTwo) SaveSeparatorPositions(bar, pending);
}

void ToolbarModule::SaveSeparatorPositions(int bar, PrefFileModule::PendingWrites* pending) {
  if (bar != kButtonBarOne && bar != kButtonBarTwo) return;
  ports_.prefs.SaveToPrefFile(CustomizationSection(bar), "SeparatorPositions",
                                 FormatSeparatorPositions(layout_.separators[bar], false), pending);
}

void ToolbarModule::SetToolbarPopupNames() {
  using Cmd = app::CommandId;
  static constexpr Cmd kEntries[kBarCount] = {Cmd::mnuToolbarPopupTB0, Cmd::mnuToolbarPopupTB1,
                                              Cmd::mnuToolbarPopupTB2, Cmd::mnuToolbarPopupTB3};
  for (int bar = 0; bar < kBarCount; ++bar) {
    zt::Guard("Toolbars::SetToolbarPopupNames()", [&] {
      const std::string id(app::CommandName(kEntries[bar]));
      // An entry missing from the command bar is passed over, and the guard per bar lets the
      // remaining entries still get their names.
      if (ports_.tools.Exists(id)) ports_.tools.SetName(id, layout_.names[bar]);
    });
  }
}

// The general state is reset first and the active document's state set on top of it; in the other
// order the reset would come after the document's settings. With no document open the tag is 0.
void ToolbarModule::RenewCommandState() {
  app::Modes& modes = ports_.modes;
  zt::Guard("EnableToolbarPopups", [&modes] { modes.EnableToolbarPopups(); });
  zt::Guard("ResetState", [&modes] { modes.ResetState(); });
  zt::Guard("SetStateForDocument",
            [this, &modes] { modes.SetStateForDocument(ports_.windows.ActiveDocTag(), false); });
}

// --- building ------------------------------------------------------------------

std::string ToolbarModule::ButtonToolTip(int id, bool dialog) const {
  const ToolbarButton* b = Button(id);
  if (!b) return {};
  // The catalogue's text serves as the default when the user has given no name.
  if (b->toolTipSetting) return ports_.prefs.GetFromPrefFile(StudySkillsKey(), b->toolTipSetting, b->toolTip);
  if (dialog) {
    // The dialog names both states of the paired buttons.
    switch (id) {
      case 5: return "Start/Cancel a scan";
      case 7: return "Start/Pause reading";
      case 9: return "Audible/Silent reading";
      default: break;
    }
  }
  return b->toolTip;
}

void ToolbarModule::AddButtonToBar(int bar, const std::string& key, const std::string& caption,
                                   const std::string& imageKey, const std::string& toolTip, int style) {
  // The large and small controls are kept in step, with the same keys on both. Small buttons get
  // no caption, and a control that does not exist, as without a main window, is skipped.
  for (bool small : {false, true}) {
    BarControl* control = ports_.frame.ButtonBarControl(bar, small);
    if (!control) continue;
    // A refused button (its key already on the bar) is passed over.
    try {
      if (control->AddButton(key, small ? "" : caption, style, imageKey)) control->SetToolTip(key, toolTip);
    } catch (const std::exception&) {
      // The bar is built on without it.
    }
  }
}

void ToolbarModule::AddToolbarButton(int bar, int id, bool captions) {
  const ToolbarButton* b = Button(id);
  // An id outside the catalogue, or a combo bar, is reported and adds nothing.
  if (!b || (bar != kButtonBarOne && bar != kButtonBarTwo)) {
    LexicalModule::ErrorReporter(false, "Toolbars::AddToolbarButton()");
    return;
  }
  const int style = b->style == ButtonStyle::kCheck ? 1 : 0;
  AddButtonToBar(bar, b->key, captions ? b->barCaption : "", b->imageKey, ButtonToolTip(id, false), style);
  auto add = [&](int alt) {
    const AlternateButton* a = Alternate(alt);
    AddButtonToBar(bar, a->key, captions ? a->barCaption : "", a->imageKey, a->toolTip, 0);
  };
  // The alternates follow their button and take its place when the state
  // changes; these are the states as they stand now.
  app::StateFacts& facts = ports_.modes.Facts();
  auto show = [this, bar](const char* key, bool visible) {
    for (bool small : {false, true}) {
      if (BarControl* c = ports_.frame.ButtonBarControl(bar, small)) c->SetButtonVisible(key, visible);
    }
  };
  switch (id) {
    case 5: {
      // No scanning owner counts as colour off. Both cancel buttons start hidden, and of the two
      // scan buttons one is hidden: tlbScanNew with colour on, tlbScanNewColor with colour off.
      // Each button is added before it is hidden, as there is nothing to hide until then.
      app::ScanningFacts* scanning = ports_.modes.owners.scanning;
      const bool colour = scanning && scanning->ColorScanningOn();
      add(1001);
      if (colour) show("tlbScanNew", false);
      show("tlbScanCancelScanning", false);
      add(1002);
      add(1003);
      if (!colour) show("tlbScanNewColor", false);
      show("tlbScanCancelScanningColor", false);
      break;
    }
    case 7:
      add(1004);
      show("tlbPauseReading", false);
      break;
    case 9:
      add(1005);
      // The button for the mode not in force is hidden.
      if (facts.SilentReadingOn()) {
        show("tlbAudibleReading", false);
      } else {
        show("tlbSilentReading", false);
      }
      break;
    case 40:
      add(1006);
      show("tlbEditTeacherNote", false);
      break;
    default:
      break;
  }
}

void ToolbarModule::AddSeparator(int bar) {
  if (bar != kButtonBarOne && bar != kButtonBarTwo) return;
  for (bool small : {false, true}) {
    BarControl* control = ports_.frame.ButtonBarControl(bar, small);
    if (!control) continue;
    // The number keeps the key unique on its control, since a key already there is refused: after
    // four buttons the separator is "Sep5". Each variant counts its own buttons.
    const int index = control->ButtonCount() + 1;
    control->AddButton("Sep" + std::to_string(index), "", kStyleSeparator, "");
  }
}

void ToolbarModule::ClearButtonBar(int bar) {
  for (bool small : {false, true}) {
    BarControl* control = ports_.frame.ButtonBarControl(bar, small);
    if (!control) continue;
    const int n = control->ButtonCount();
    // Removing the first button moves the others down, so index 1 is right every time; the count
    // is taken beforehand because it shrinks.
    for (int i = 0; i < n; ++i) control->RemoveButton(1);
  }
}

void ToolbarModule::BuildButtonBar(int bar) {
  const int16_t size = bar == kButtonBarOne ? Bars.buttonBarOneButtonSize : Bars.buttonBarTwoButtonSize;
  for (int p = 1; p <= kButtonCount; ++p) {
    const int16_t id = layout_.ButtonAtPosition(bar, p);
    // Captions go with size 0 alone. Positions without a button are skipped.
    if (id > 0) AddToolbarButton(bar, id, size == 0);
    // The separator belongs to the position and follows its button; it is added even where the
    // position holds no button.
    if (layout_.GetSeparator(bar, p)) AddSeparator(bar);
  }
  ports_.frame.LetEventsRun();
}

void ToolbarModule::BuildComboBar(int bar) {
  int32_t left = kComboStartLeft;
  int32_t width = 0;
  ports_.frame.SetComboStripHeight(bar, kComboStripHeight);
  for (int p = 1; p <= kComboItemCount; ++p) {
    const int16_t id = layout_.ButtonAtPosition(bar, p);
    if (id <= 0) continue;
    // Each item starts one gap after the end of the one before. If the first, at 220, is 1500
    // wide, the second goes to 220 + 1500 + 100 = 1820.
    const int32_t at = left + width + kComboGap;
    ports_.frame.PlaceComboItem(bar, id, at, kComboTop);
    left = at;
    width = ports_.frame.ComboItemWidth(bar, id);
  }
}

void ToolbarModule::RefreshBar(int bar) {
  if (bar < 0 || bar >= kBarCount || !layout_.dirty[bar]) return;
  // Cleared before the build, so a further call for this bar made while it is being built returns
  // at once.
  layout_.dirty[bar] = false;
  ++rebuilds_;
  if (bar <= kButtonBarTwo) {
    ClearButtonBar(bar);
    BuildButtonBar(bar);
    // Built anew, the background-colour button shows the catalogue's white
    // until it is told the colour its next click applies.
    backColor_.TweakBackColorButton();
  } else {
    // Placing an item also shows it, but nothing in BuildComboBar hides one, so an item taken off
    // the layout would stay on the strip without this.
    for (int id = 1; id <= kComboItemCount; ++id) ports_.frame.HideComboItem(bar, id);
    BuildComboBar(bar);
  }
}

// --- layout -------------------------------------------------------------------------

void ToolbarModule::ToggleMainMenu() {
  const bool noBar = !Bars.buttonBarOneVisible && !Bars.buttonBarTwoVisible &&
                     !Bars.comboBarOneVisible && !Bars.comboBarTwoVisible;
  // Refuses only hiding the menu; with no bar shown, a hidden menu can still be brought back.
  if (noBar && Bars.mainMenuVisible) return;
  Bars.mainMenuVisible = !Bars.mainMenuVisible;
  ports_.frame.SetMainMenu(Bars.mainMenuVisible, nullptr);
}

void ToolbarModule::ApplyToolbarLayout(bool save, PrefFileModule::PendingWrites* pending) {
  // The arrangement may fail part-way; the stored settings, the checks and
  // the tips still follow the requested state.
  zt::Guard("viewerModule::ApplyToolbarLayout()", [&] {
    // The marked bars are rebuilt before their heights are measured for the plan.
    for (int bar = 0; bar < kBarCount; ++bar) RefreshBar(bar);
    // In the order bar 0 large, bar 0 small, bar 1 large, bar 1 small, so i = 3 is the small
    // control of bar 1. The figures stand in where a control does not exist.
    std::array<int32_t, 4> heights{780, 330, 780, 330};
    for (int i = 0; i < 4; ++i) {
      if (BarControl* c = ports_.frame.ButtonBarControl(i / 2, i % 2 == 1)) heights[i] = c->Height();
    }
    const ToolbarLayoutPlan plan = PlanToolbarLayout(Bars, layout_.names, heights, kSeparatorHeight);
    ports_.frame.ApplyLayout(plan);
    // Keeps the rule of ToggleMainMenu from the other side: when the last bar goes while the menu
    // is hidden, the menu is brought back.
    if (!plan.anyShown && !Bars.mainMenuVisible) {
      Bars.mainMenuVisible = true;
      ports_.frame.SetMainMenu(true, pending);
    }
    ports_.frame.UpdateRulers();
  });
  // A document's own set stays out of the user's file: the user's layout
  // comes back at the next start, as the document's message promised.
  if (save && !documentSetShown_) {
    // Made on the caller's pending writes, so that with them the values below join that one
    // rewrite. The main menu's flag is not among these, since SetMainMenu stores it.
    PrefFileModule::PendingWrites batch(pending);
    const std::string view = ViewKey();
    auto store = [this, &batch](const std::string& key, const char* name, const std::string& value) {
      ports_.prefs.SaveToPrefFile(key, name, value, &batch);
    };
    store(CustomizationSection(0), "ToolbarName", layout_.names[0]);
    store(view, "ButtonBarOneVisible", Bool(Bars.buttonBarOneVisible));
    store(view, "ButtonBarOneButtonSize", std::to_string(Bars.buttonBarOneButtonSize));
    store(CustomizationSection(1), "ToolbarName", layout_.names[1]);
    store(view, "ButtonBarTwoVisible", Bool(Bars.buttonBarTwoVisible));
    store(view, "ButtonBarTwoButtonSize", std::to_string(Bars.buttonBarTwoButtonSize));
    store(CustomizationSection(2), "ToolbarName", layout_.names[2]);
    store(view, "ComboBarOneVisible", Bool(Bars.comboBarOneVisible));
    store(CustomizationSection(3), "ToolbarName", layout_.names[3]);
    store(view, "ComboBarTwoVisible", Bool(Bars.comboBarTwoVisible));
    store(view, "ShowRuler", Bool(Bars.showRuler));
    store(view, "RulerUnits", std::to_string(Bars.rulerUnits));
    store(view, "StatusBarOn", Bool(Bars.statusBarOn));
  }
  // A guard of its own, so the checks are set even when the arrangement above failed.
  zt::Guard("viewerModule::ApplyToolbarLayout()", [this] {
    app::Modes& modes = ports_.modes;
    using Cmd = app::CommandId;
    const struct {
      Cmd none, large, small, largeNoCaptions;
      bool visible;
      int16_t size;
    } buttonBars[2] = {
        {Cmd::mnuToolbarPopupTB0None, Cmd::mnuToolbarPopupTB0Large, Cmd::mnuToolbarPopupTB0Small,
         Cmd::mnuToolbarPopupTB0LargeNC, Bars.buttonBarOneVisible, Bars.buttonBarOneButtonSize},
        {Cmd::mnuToolbarPopupTB1None, Cmd::mnuToolbarPopupTB1Large, Cmd::mnuToolbarPopupTB1Small,
         Cmd::mnuToolbarPopupTB1LargeNC, Bars.buttonBarTwoVisible, Bars.buttonBarTwoButtonSize}};
    for (const auto& b : buttonBars) {
      // Exactly one of the four entries is checked for each bar: "none" for a hidden bar whatever
      // its size, otherwise the one for its size, where 2, for example, checks large without
      // captions.
      modes.CheckTool(b.none, !b.visible);
      modes.CheckTool(b.large, b.visible && b.size == 0);
      modes.CheckTool(b.small, b.visible && b.size == 1);
      modes.CheckTool(b.largeNoCaptions, b.visible && b.size != 0 && b.size != 1);
    }
    // Combo bars have no sizes, so their own entries carry the check for shown or hidden.
    modes.CheckTool(app::CommandId::mnuToolbarPopupTB2, Bars.comboBarOneVisible);
    modes.CheckTool(app::CommandId::mnuToolbarPopupTB3, Bars.comboBarTwoVisible);
  });
}

}  // namespace Toolbars
