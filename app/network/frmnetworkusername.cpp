// Zandrel Tessaly - GPL-3.0-or-later
#include "app/network/frmnetworkusername.h"

#include "app/core/apppaths.h"
#include "app/core/errorlog.h"
#include "app/core/users.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

using namespace zt::forms;

namespace {

// Takes a user name and hands it to the Procedures object, which does the checking and the logging
// on. An empty oldName_ means a first log-on, any other a change of user, and this also decides
// what a refusal or a cancel does. OK locks the entry, checks the name and calls the procedure;
// then it either unlocks the entry through StayOpen, or stores the name and unloads. SetOldName
// therefore has to come before the user presses OK.
constexpr const char* kOkProcedure = "frmNetworkUserName::cmdOK_Click";

// The background: an evening sky over a row of classroom stations joined
// to one server, in the band above the name box.
void PaintBackground(Canvas& canvas) {
  const int w = canvas.Width();
  const int h = canvas.Height();
  canvas.FillGradient(0, 0, w, h, 0xF2E6D2, 0xC98F4F);  // colours are 0xBBGGRR
  const int band = h * 2 / 5;
  const int serverW = w / 9;
  const int serverX = (w - serverW) / 2;
  const int serverY = band / 8;
  canvas.FillRect(serverX, serverY, serverW, band / 4, 0x5A3A1E);
  const int stations = 5;
  for (int i = 0; i < stations; ++i) {
    // Centres the stations in five equal columns: a width of 1000 gives 100, 300, 500, 700 and
    // 900.
    const int cx = w * (2 * i + 1) / (2 * stations);
    const int y = band * 3 / 5;
    canvas.DrawLine(cx, y, w / 2, serverY + band / 4, 0x8A4A1E, 2);
    canvas.FillRect(cx - w / 28, y, w / 14, band / 5, 0xF8F8FF);
    canvas.FillRect(cx - w / 56, y + band / 5, w / 28, band / 20, 0x3A2A1A);
  }
}

}  // namespace

frmNetworkUserName::frmNetworkUserName(Procedures& procedures)
    : Form("frmNetworkUserName"),
      Image1(Add<PictureBox>("Image1")),
      lblUserName(Add<Label>("lblUserName")),
      comboUserName(Add<ComboBox>("comboUserName", nullptr, ComboStyle::DropDownCombo, false)),
      cmdOK(Add<CommandButton>("cmdOK")),
      cmdCancel(Add<CommandButton>("cmdCancel")),
      procs_(procedures) {
  const Font serif{"Times New Roman", 14.25};
  SetFont(serif);
  for (Control* c : {static_cast<Control*>(&lblUserName), static_cast<Control*>(&comboUserName),
                     static_cast<Control*>(&cmdOK), static_cast<Control*>(&cmdCancel)}) {
    c->SetFont(serif);
  }
  SetBorderStyle(BorderStyle::FixedDialog);
  SetControlBox(false);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterScreen);
  SetCaption("Welcome to Zandrel Tessaly - Log on to Network");
  Resize(5160, 3600);
  Image1.Move(0, 0, 5160, 3600);
  // The picture is as large as the form, so it has to lie behind the other controls.
  Image1.ZOrder(1);
  Image1.Paint = PaintBackground;
  lblUserName.SetCaption("User Name:");
  cmdOK.SetCaption("&OK");
  cmdOK.SetDefault(true);
  cmdCancel.SetCaption("&Cancel");
  cmdCancel.SetCancel(true);
  cmdOK.Click = [this] { cmdOK_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
}

void frmNetworkUserName::SetTopmost() { Form::SetTopmost(true); }
void frmNetworkUserName::SetNotTopmost() { Form::SetTopmost(false); }

void frmNetworkUserName::SetOldName(const std::string& currentName) {
  Hide();
  oldName_ = currentName;
}

void frmNetworkUserName::OnLoad() {
  zt::Guard("frmNetworkUserName::Form_Load", [this] {
    // Makes the next activation, and only that one, put the focus in the name box; later
    // activations leave the focus where the user had it.
    firstPaint_ = true;
    lblUserName.Move(420, 1610, 4320, 375);
    comboUserName.Move(420, 1950, 4320, 435);
    cmdOK.Move(420, 2715, 2040, 495);
    cmdCancel.Move(2700, 2715, 2040, 495);
    SetTopmost();
  });
}

void frmNetworkUserName::OnActivate() {
  if (!firstPaint_) return;
  firstPaint_ = false;
  comboUserName.SetFocus();
}

void frmNetworkUserName::EnableEntry(bool enabled) {
  cmdOK.SetEnabled(enabled);
  cmdCancel.SetEnabled(enabled);
  comboUserName.SetEnabled(enabled);
}

void frmNetworkUserName::StayOpen() {
  zt::Guard(kOkProcedure, [this] {
    // Enabling comes first, because a disabled box cannot take the focus given below.
    EnableEntry(true);
    SetTopmost();
    Activate();  // shown again by the topmost change, it must take the keys again
    comboUserName.SetFocus();
  });
}

void frmNetworkUserName::cmdOK_Click() {
  zt::Guard(kOkProcedure, [this] {
    EnableEntry(false);
    SetNotTopmost();
  });

  // The result flags live outside the guarded steps and start false, so a step that ends before
  // its assignment counts as a refusal.
  bool valid = false;
  std::string name;
  zt::Guard(kOkProcedure, [&] {
    name = comboUserName.Text();
    valid = procs_.UserNameIsValid(name);
    // The check may have changed name through its reference; the box then shows the name that is
    // really sent.
    if (name != comboUserName.Text()) comboUserName.SetText(name);
  });
  if (!valid) {
    StayOpen();
    return;
  }

  bool done = false;
  zt::Guard(kOkProcedure, [&] {
    if (!oldName_.empty()) {
      done = procs_.ChangeNetUserName(oldName_, name);
    } else {
      done = procs_.LogOnToServer(name);
    }
  });
  if (!done) {
    if (!oldName_.empty()) {
      Unload();  // the current user stays
    } else {
      StayOpen();
    }
    return;
  }

  zt::Guard(kOkProcedure, [&] {
    LexicalModule::ErrorReporter(!app::Paths.UsersRoot.empty(),
                                 "frmNetworkUserName: gDocParentPath is empty");
    app::UserNameCancelled = false;
    // Other code gets the name in upper case, while AcceptedName keeps it as it was entered.
    app::CandidateUserName = zt::text::UCase(name);
    accepted_ = name;
  });
  Unload();
}

void frmNetworkUserName::cmdCancel_Click() {
  zt::Guard("frmNetworkUserName::cmdCancel_Click", [this] {
    // Only a first log-on is ended here; giving up a change of user leaves the present user logged
    // on.
    if (oldName_.empty()) procs_.LogOffOfServer();
  });
  app::UserNameCancelled = true;
  Unload();
}
