// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/frmusername.h"

#include "app/core/apppaths.h"
#include "app/core/users.h"
#include "app/frame/startupartwork.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

using namespace zt::forms;

namespace {
constexpr const char* kOkProcedure = "cmdUserNameOK";

// Runs one step of a procedure whose failures are ignored.
template <typename F>
void Quietly(F&& step) {
  try {
    step();
  } catch (...) {
    // These steps may fail without harm; the window goes on as if they had run.
  }
}
}  // namespace

std::vector<std::string> frmUserName::CoreProcedures::GetUserNameList() {
  return varModule::GetUserNameList(users_);
}
bool frmUserName::CoreProcedures::UserNameIsValid(std::string& entryText) {
  return varModule::UserNameIsValidEntry(entryText);
}
bool frmUserName::CoreProcedures::UserFolderExists(const std::string& name) {
  return varModule::UserFolderExists(name);
}
bool frmUserName::CoreProcedures::AskIfAddNewUser(std::string& name) {
  return varModule::AskIfAddNewUser(name);
}
bool frmUserName::CoreProcedures::AddNewUserFolder(std::string& name, bool withPrefFile) {
  return varModule::AddNewUserFolder(name, withPrefFile, windows_, prefs_);
}

frmUserName::frmUserName(Procedures& procedures)
    : Form("frmUserName"),
      Image1(Add<PictureBox>("Image1")),
      lblUserName(Add<Label>("lblUserName")),
      txtUserName(Add<ComboBox>("txtUserName", nullptr, ComboStyle::DropDownCombo, true)),
      cmdUserNameOK(Add<CommandButton>("cmdUserNameOK")),
      cmdUserNameCancel(Add<CommandButton>("cmdUserNameCancel")),
      procs_(procedures) {
  SetFont({"Times New Roman", 9.75});
  SetBorderStyle(BorderStyle::FixedDialog);
  SetControlBox(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterScreen);
  SetCaption("Welcome to Zandrel Tessaly");
  Resize(5160, 4875);

  const Font big{"Times New Roman", 14.25};
  Image1.Move(0, 0, 5160, 4875);
  Image1.ZOrder(1);
  Image1.Paint = mainframe::PaintStartupArtwork;
  lblUserName.SetFont(big);
  lblUserName.Move(420, 600, 4320, 375);
  lblUserName.SetCaption("User Name:");
  txtUserName.SetFont(big);
  txtUserName.Move(420, 1020, 4320, 435);
  cmdUserNameOK.SetFont(big);
  cmdUserNameOK.Move(420, 1740, 2040, 495);
  cmdUserNameOK.SetCaption("&OK");
  cmdUserNameOK.SetDefault(true);
  cmdUserNameCancel.SetFont(big);
  cmdUserNameCancel.Move(2700, 1740, 2040, 495);
  cmdUserNameCancel.SetCaption("&Cancel");
  cmdUserNameCancel.SetCancel(true);

  cmdUserNameOK.Click = [this] { cmdUserNameOK_Click(); };
  cmdUserNameCancel.Click = [this] { Unload(); };  // UserNameCancelled stays set
}

void frmUserName::SetTopmost() { Form::SetTopmost(true); }
void frmUserName::SetNotTopmost() { Form::SetTopmost(false); }

void frmUserName::OnLoad() {
  Quietly([this] {
    firstActivation_ = true;
    app::UserNameCancelled = true;
  });
  Quietly([this] {
    txtUserName.Clear();
    for (const std::string& name : procs_.GetUserNameList()) txtUserName.AddItem(name);
  });
  Quietly([this] {
    if (!app::CurrentUserName.empty()) {
      SetCaption("Change user name (from " + app::CurrentUserName + ")");
    }
  });
  Quietly([this] { SetTopmost(); });
}

void frmUserName::OnActivate() {
  if (!firstActivation_) return;
  firstActivation_ = false;
  txtUserName.SetFocus();
}

void frmUserName::EnableEntry(bool enabled) {
  txtUserName.SetEnabled(enabled);
  cmdUserNameOK.SetEnabled(enabled);
  cmdUserNameCancel.SetEnabled(enabled);
}

void frmUserName::cmdUserNameOK_Click() {
  // Each step reports its own failure and the next one runs.
  auto step = [](auto&& body) { zt::Guard(kOkProcedure, body); };
  step([this] {
    EnableEntry(false);
    SetNotTopmost();
  });

  bool valid = false;
  step([this, &valid] {
    std::string entry = txtUserName.Text();
    valid = procs_.UserNameIsValid(entry);
    if (entry != txtUserName.Text()) txtUserName.SetText(entry);
  });
  if (!valid) {
    step([this] {
      EnableEntry(true);
      SetTopmost();
      txtUserName.SetFocus();
      txtUserName.SetSelection(0, zt::text::Length(txtUserName.Text()));
    });
    return;
  }

  std::string name;
  step([this, &name] { name = zt::text::Trim(txtUserName.Text()); });

  bool accept = false;
  step([this, &name, &accept] { accept = procs_.UserFolderExists(name); });
  if (!accept) {
    bool add = false;
    step([this, &name, &add] { add = procs_.AskIfAddNewUser(name); });
    if (add) {
      bool added = false;
      step([this, &name, &added] {
        added = procs_.AddNewUserFolder(name, true);
      });
      if (!added) {
        cmdUserNameCancel.SetValue(true);  // closes as a cancellation
        return;
      }
      step([this] { Activate(); });
      accept = true;
    } else {
      step([this, &name] {
        txtUserName.SetEnabled(true);
        cmdUserNameOK.SetEnabled(true);
        cmdUserNameCancel.SetEnabled(true);
        SetTopmost();
        txtUserName.SetFocus();
        txtUserName.SetSelection(0, zt::text::Length(name));
      });
      return;
    }
  }

  step([this, &name] {
    app::UserNameCancelled = false;
    app::CandidateUserName = zt::text::UCase(name);
    Unload();
  });
}
