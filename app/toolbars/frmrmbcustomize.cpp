// Zandrel Tessaly - GPL-3.0-or-later
#include "app/toolbars/frmrmbcustomize.h"

#include "app/core/errorlog.h"
#include "app/core/help.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/usersettings.h"
#include "app/toolbars/toolbarports.h"
#include "platform/core/errors.h"
#include "platform/forms/buttons.h"
#include "platform/forms/lists.h"

namespace Toolbars {

namespace {

// The settings keys, in list order (7 and 8 are crossed, as stored).
constexpr std::array<const char*, kRmbEntries> kKeys = {
    "RMBShowCut", "RMBShowCopy", "RMBShowPaste", "RMBShowEditUnderlyingText", "RMBShowChangeSpokenWord",
    "RMBShowReadPause", "RMBShowGetDefinition", "RMBShowGetSyllables", "RMBShowGetSynonyms", "RMBShowGetPicture",
    "RMBShowSpell", "RMBShowSpellCheck", "RMBShowZoom", "RMBShowZoomIn10", "RMBShowZoomOut10",
    "RMBShowZoomToMyZoom", "RMBShowZoomTo75", "RMBShowZoomTo100", "RMBShowZoomTo200", "RMBShowZoomTo300",
    "RMBShowZoomTo400", "RMBShowZoomTo500", "RMBShowNote", "RMBShowStickyNote", "RMBShowTextNote",
    "RMBShowCloseNote", "RMBShowSoundNote", "RMBShowDeleteNote", "RMBShowWPTrain", "RMBShowZoneEditor",
    "RMBShowImageSelector", "RMBShowImageFill", "RMBShowImageFillWhite", "RMBShowImageFillBlack",
    "RMBShowImageFillGray", "RMBShowImageFillBlue", "RMBShowImageFillGreen", "RMBShowImageFillCyan",
    "RMBShowImageFillRed", "RMBShowImageFillMagenta", "RMBShowImageFillYellow", "RMBShowImageFillDarkBlue",
    "RMBShowImageFillDarkGreen", "RMBShowImageFillDarkCyan", "RMBShowImageFillDarkRed",
    "RMBShowImageFillDarkMagenta", "RMBShowImageFillDarkYellow", "RMBShowImageFillDarkGray",
    "RMBShowImageFillPick", "RMBShowHFEditor"};

// Entries 13 to 21 are the zoom choices under entry 12, and 32 to 48 the fill choices under entry
// 31. The same ranges stand in ApplyParentRule, so a change to the list order must be made in both
// and in kKeys.
bool Indented(int n) { return (n >= 13 && n <= 21) || (n >= 32 && n <= 48); }

}  // namespace

// Shows 0 to 3, 5, 6 and 11 to 21. Parent 12 is on together with its choices and parent 31 is off
// with all of its own, so the defaults already satisfy ApplyParentRule.
bool RmbShownByDefault(int entry) { return !(entry == 4 || (entry >= 7 && entry <= 10) || entry >= 22); }

frmRMBCustomize::frmRMBCustomize(CommandTools& tools, PrefFileModule::PrefFiles& prefs)
    : Form("frmRMBCustomize"),
      lstRMB(Add<zt::forms::ListBox>("lstRMB")),
      chkRMBEnabled(Add<zt::forms::CheckBox>("chkRMBEnabled")),
      tools_(tools),
      prefs_(prefs) {
  SetBorderStyle(zt::forms::BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(zt::forms::StartUpPosition::CenterOwner);
  SetCaption("Customize Right Mouse Button");
  Resize(5400, 6300);
  chkRMBEnabled.SetCaption("&Right Mouse Button menu enabled");
  chkRMBEnabled.Move(120, 120, 5100, 315);
  lstRMB.Move(120, 540, 3600, 5580);
  // A selected row is an entry the menu shows, so many rows must be selectable at once.
  lstRMB.SetMultiSelect(1);
  auto button = [this](const char* name, const char* caption, int32_t top) -> zt::forms::CommandButton& {
    zt::forms::CommandButton& b = Add<zt::forms::CommandButton>(name);
    b.SetCaption(caption);
    b.Move(3900, top, 1320, 400);
    return b;
  };
  zt::forms::CommandButton& ok = button("cmdOK", "&OK", 540);
  zt::forms::CommandButton& cancel = button("cmdCancel", "&Cancel", 1020);
  zt::forms::CommandButton& defaults = button("cmdDefaults", "&Defaults", 1500);
  zt::forms::CommandButton& help = button("cmdHelp", "&Help", 1980);
  ok.SetDefault(true);
  cancel.SetCancel(true);
  ok.Click = [this] { OkClicked(); };
  // The settings are written in OkClicked alone, so unloading is enough to drop the edits.
  cancel.Click = [this] { Unload(); };
  defaults.Click = [this] { Defaults(); };
  help.Click = [] { HelpModule::ShowHelpTopic("dboxes/tools_menu/db_custom_rmb"); };
  // Both events lead to the same rule; running it twice for one change does no harm, as it works
  // from the current selection.
  lstRMB.Click = [this] { ApplyParentRule(); };
  lstRMB.SelectionChange = [this] { ApplyParentRule(); };
  // Disabling the list is only a matter of display here: OkClicked saves its entries in either
  // state.
  chkRMBEnabled.Click = [this] { lstRMB.SetEnabled(chkRMBEnabled.Value() == 1); };
}

void frmRMBCustomize::OnLoad() {
  // Holds ApplyParentRule off while the list is half filled. With rows only up to 12 present it
  // would find no selected zoom choice and clear row 12.
  loading_ = true;
  lstRMB.Clear();
  for (int n = 0; n < kRmbEntries; ++n) {
    zt::Guard("frmRMBCustomize_Load", [&] {
      const std::string id(app::CommandName(kRmbCommandIds[n]));
      std::string text = tools_.Name(id);
      // An entry the command bar does not know shows its id.
      if (text.empty()) text = id;
      // Removes the first access key mark, so "Cu&t" is listed as "Cut".
      if (const std::size_t amp = text.find('&'); amp != std::string::npos) text.erase(amp, 1);
      if (Indented(n)) text = std::string(10, ' ') + text;
      lstRMB.AddItem(text);
      // Row n must be entry n: the settings, kKeys and the parent ranges all use the same number,
      // so the list cannot be sorted.
      lstRMB.SetSelected(n, app::Settings.RMBItemShown[static_cast<std::size_t>(n)]);
    });
  }
  lstRMB.SetListIndex(0);
  // Set again so that row 0 shows its stored state whatever SetListIndex did to the selection.
  lstRMB.SetSelected(0, app::Settings.RMBItemShown[0]);
  chkRMBEnabled.SetValue(app::Settings.RMBEnabled ? 1 : 0);
  // Set directly, so the list's state does not depend on the check box raising Click.
  lstRMB.SetEnabled(app::Settings.RMBEnabled);
  loading_ = false;
}

// A parent has no choice of its own: it is selected exactly when one of its entries is. Selecting
// 16 alone also selects 12, and clearing 16 again clears 12; selecting 12 by itself is undone.
void frmRMBCustomize::ApplyParentRule() {
  if (loading_) return;
  // SetSelected below may raise the events that call this method, and the flag makes such a nested
  // call return at once.
  loading_ = true;
  auto any = [this](int first, int last) {
    for (int i = first; i <= last; ++i) {
      if (lstRMB.Selected(i)) return true;
    }
    return false;
  };
  lstRMB.SetSelected(12, any(13, 21));
  lstRMB.SetSelected(31, any(32, 48));
  loading_ = false;
}

// Changes the rows only; the check box keeps its state, and nothing is stored until OK.
void frmRMBCustomize::Defaults() {
  loading_ = true;
  for (int n = 0; n < kRmbEntries; ++n) lstRMB.SetSelected(n, RmbShownByDefault(n));
  loading_ = false;
}

void frmRMBCustomize::OkClicked() {
  // Gathers the writes of all entries and of the enabled flag for the one Commit at the end.
  PrefFileModule::PendingWrites batch;
  const std::string group = varModule::SettingsKey("RightMouseButton");
  for (int n = 0; n < kRmbEntries; ++n) {
    zt::Guard("frmRMBCustomize_OK_Click", [&] {
      const bool shown = lstRMB.Selected(n);
      // The setting in memory and the stored value are updated side by side, so the running
      // program and the preference file agree.
      app::Settings.RMBItemShown[static_cast<std::size_t>(n)] = shown;
      prefs_.SaveToPrefFile(group, kKeys[n], shown ? "True" : "False", &batch);
    });
  }
  zt::Guard("frmRMBCustomize_OK_Click", [&] {
    // The switch for the whole menu is stored under "User", apart from the entries under
    // "RightMouseButton".
    app::Settings.RMBEnabled = chkRMBEnabled.Value() != 0;
    prefs_.SaveToPrefFile(varModule::SettingsKey("User"), "RMBEnabled",
                          app::Settings.RMBEnabled ? "True" : "False", &batch);
  });
  // Must follow both steps above, since each adds its writes to the batch.
  batch.Commit();
  Unload();
}

}  // namespace Toolbars
