// Zandrel Tessaly - GPL-3.0-or-later
#include "app/online/front/prompts.h"

#include "platform/core/errors.h"
#include "platform/core/secrets.h"

using namespace zt::forms;

namespace Online {

// Shows two small modal dialogs, a log-in prompt and a member list, that talk to their callers
// only through a state object. The caller fills the state before showing the form, OnLoad copies
// it into the controls and sets the answer to "cancelled", and the OK button writes the real
// answer back before unloading. The state is held by reference, so it must outlive the form.
frmPassword::frmPassword(LoginPromptState& state)
    : Form("frmPassword"),
      lblUserName(Add<Label>("lblUserName")),
      txtUserName(Add<TextBox>("txtUserName")),
      lblPassword(Add<Label>("lblPassword")),
      txtPassword(Add<TextBox>("txtPassword")),
      lblAccount(Add<Label>("lblAccount")),
      cmdOK(Add<CommandButton>("cmdOK")),
      cmdCancel(Add<CommandButton>("cmdCancel")),
      state_(state) {
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterOwner);
  SetCaption("Download Login");
  Resize(5400, 3000);
  lblAccount.Move(120, 120, 5160, 900);
  lblAccount.SetWordWrap(true);
  lblUserName.Move(120, 1140, 1400, 300);
  lblUserName.SetCaption("&User Name:");
  txtUserName.Move(1560, 1100, 3720, 330);
  lblPassword.Move(120, 1620, 1400, 300);
  lblPassword.SetCaption("&Password:");
  txtPassword.Move(1560, 1580, 3720, 330);
  txtPassword.SetPasswordEcho(true);
  cmdOK.Move(2160, 2280, 1440, 420);
  cmdOK.SetCaption("&OK");
  cmdOK.SetDefault(true);
  cmdCancel.Move(3840, 2280, 1440, 420);
  cmdCancel.SetCaption("&Cancel");
  cmdCancel.SetCancel(true);
  cmdOK.Click = [this] {
    zt::Guard("frmPassword::cmdOK_Click()", [this] {
      // The texts must be read before Unload, while the controls still hold what was typed.
      state_.PromptResult = "1";
      state_.PromptPassword = txtPassword.Text();
      // The password is registered as a secret as soon as it is in the state, before the form goes
      // away and the caller can use it.
      zt::secrets::Register(state_.PromptPassword);
      state_.PromptUserName = txtUserName.Text();
      Unload();
    });
  };
  cmdCancel.Click = [this] {
    state_.PromptResult = "2";
    Unload();
  };
}

void frmPassword::OnLoad() {
  zt::Guard("frmPassword::Form_Load()", [this] {
    SetCaption(InsertMessageParam("Download Login for %%", state_.SiteCaption));
    std::string account;
    // Compares the first nine characters only, so a caption such as "Bookshare.org" matches too.
    // This wording calls the log-in optional; the other search text does not.
    if (state_.ForSearching && state_.SiteCaption.compare(0, 9, "Bookshare") == 0) {
      account = "Enter your optional Login information for expanded searching at " + BookshareWebName();
    } else if (state_.ForSearching) {
      account = InsertMessageParam("Enter your Login information for searching at %%.", state_.SiteCaption);
    } else {
      // The site's name is passed twice because the message has two markers.
      account = InsertMessageParams2(
          "You must have previously created an account with %% in order to download this material.  If you do "
          "not already have an account with %% you will be unable to download the requested material.",
          state_.SiteCaption, state_.SiteCaption);
    }
    lblAccount.SetCaption(account);
    // Filled in even when the box is hidden below: OK reads the box back into the state, so the
    // caller's user name comes through unchanged.
    txtUserName.SetText(state_.PromptUserName);
    txtPassword.SetText(state_.PromptPassword);
    lblUserName.SetVisible(!state_.HideUserName);
    txtUserName.SetVisible(!state_.HideUserName);
    lblUserName.SetEnabled(!state_.HideUserName);
    txtUserName.SetEnabled(!state_.HideUserName);
    // Leaves the answer at cancelled, so closing the window by any way other than OK counts as a
    // refusal.
    state_.PromptResult = "2";
  });
}

frmMemberList::frmMemberList(MemberPromptState& state)
    : Form("frmMemberList"),
      lblInstructions(Add<Label>("lblInstructions")),
      lstMembers(Add<ListBox>("lstMembers")),
      cmdOK(Add<CommandButton>("cmdOK")),
      cmdCancel(Add<CommandButton>("cmdCancel")),
      state_(state) {
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterOwner);
  SetCaption("Member List");
  Resize(4800, 3600);
  lblInstructions.Move(120, 120, 4560, 480);
  lblInstructions.SetWordWrap(true);
  lblInstructions.SetCaption("Select the " + BookshareWebName() + " member name.");
  lstMembers.Move(120, 660, 4560, 2100);
  cmdOK.Move(1800, 2940, 1320, 420);
  cmdOK.SetCaption("&OK");
  cmdOK.SetDefault(true);
  cmdCancel.Move(3360, 2940, 1320, 420);
  cmdCancel.SetCaption("&Cancel");
  cmdCancel.SetCancel(true);
  cmdOK.Click = [this] {
    // The choice is an index into the caller's MemberNames, since OnLoad adds the names in that
    // order.
    state_.MemberChoice = lstMembers.ListIndex();
    Unload();
  };
  // A double click runs the OK handler itself, so both ways of choosing stay alike.
  lstMembers.DblClick = [this] { cmdOK.Click(); };
  // Nothing is written here; MemberChoice keeps the -1 that OnLoad gave it.
  cmdCancel.Click = [this] { Unload(); };
}

void frmMemberList::OnLoad() {
  zt::Guard("frmMemberList::Form_Load()", [this] {
    lstMembers.Clear();
    for (const std::string& name : state_.MemberNames) lstMembers.AddItem(name);
    // The remembered index may come from a longer list, and with no names at all even 0 is out of
    // range; then nothing is preselected.
    if (state_.LastMemberIndex < lstMembers.ListCount()) lstMembers.SetListIndex(state_.LastMemberIndex);
    state_.MemberChoice = -1;
  });
}

}  // namespace Online
