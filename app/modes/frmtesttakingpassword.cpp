// Zandrel Tessaly - GPL-3.0-or-later
#include "app/modes/frmtesttakingpassword.h"

#include "app/modes/statefacts.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"
#include "platform/core/secrets.h"
#include "platform/core/text.h"

using namespace zt::forms;

namespace app {
// Collects a password typed once or twice behind mask characters and hands it back through three
// globals. The caller sets PasswordDialogCreateMode before the window loads; OnLoad copies it and
// picks the two-box or one-box layout. Each PasswordEntry listens to its box's Change event, works
// out the real text from what the box shows and puts masks back. OK copies the kept text into
// PasswordDialogText and marks it accepted before the window unloads; in create mode it does so
// only after CheckConfirmation has succeeded.
bool PasswordDialogCreateMode = false;
bool PasswordDialogAccepted = false;
std::string PasswordDialogText;

void ClearPasswordDialogText() {
  // Forget is given the text itself, so it has to run before clear() empties it.
  if (!PasswordDialogText.empty()) zt::secrets::Forget(PasswordDialogText);
  PasswordDialogText.clear();
}
}  // namespace app

namespace modes {
namespace {
// The mask: a character no one types into a password by accident, so the
// box's text tells the mask from what was just typed.
constexpr std::string_view kMask = "\xE2\x97\x8F";  // U+25CF

// One mask per character, not per byte, so a cursor position in the box is also a character index
// in the kept text.
std::string Masked(size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += kMask;
  return out;
}

// The byte offset of character index i (0-based) in a UTF-8 text.
size_t ByteAt(const std::string& s, size_t i) {
  // Steps over whole characters by skipping continuation bytes (10xxxxxx). In "aéb" index 2 gives
  // byte 3, because é takes two bytes; an index past the end gives the size of the text.
  size_t at = 0;
  while (i > 0 && at < s.size()) {
    ++at;
    while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) ++at;
    --i;
  }
  return at;
}
}  // namespace

PasswordEntry::PasswordEntry(TextBox& box) : box_(box) {
  box_.Change = [this] { Changed(); };
}

PasswordEntry::~PasswordEntry() {
  if (!text_.empty()) zt::secrets::Forget(text_);
}

void PasswordEntry::Clear() {
  if (!text_.empty()) zt::secrets::Forget(text_);
  text_.clear();
  // While the flag is set, Changed returns at once, so a Change raised by this write is not taken
  // for typing.
  writing_ = true;
  box_.SetText("");
  writing_ = false;
}

void PasswordEntry::SetText(const std::string& text) {
  // The argument must not be this entry's own Text(), which Clear empties before it is copied.
  Clear();
  text_ = text;
  if (text_.empty()) return;
  zt::secrets::Register(text_);
  writing_ = true;
  box_.SetText(Masked(zt::text::Length(text_)));
  writing_ = false;
}

// The box holds masks for the characters kept and the characters just
// typed (one run before the cursor); a shorter box lost characters at the
// cursor.
void PasswordEntry::Changed() {
  if (writing_) return;
  const std::string shown = box_.Text();
  const size_t oldLength = zt::text::Length(text_);
  std::string typed;
  size_t masks = 0;
  for (size_t at = 0; at < shown.size();) {
    if (shown.compare(at, kMask.size(), kMask) == 0) {
      ++masks;
      at += kMask.size();
      continue;
    }
    size_t end = at + 1;
    while (end < shown.size() && (static_cast<unsigned char>(shown[end]) & 0xC0) == 0x80) ++end;
    typed += shown.substr(at, end - at);
    at = end;
  }
  const size_t cursor = box_.SelStart();
  const size_t typedLength = zt::text::Length(typed);
  // The cursor stands just after the typed run, so the run began typedLength characters earlier.
  // The test keeps the unsigned subtraction from wrapping.
  const size_t start = cursor >= typedLength ? cursor - typedLength : 0;
  // Kept characters without a mask left are the ones overwritten or deleted. With "abcd" kept and
  // X typed over "bc", the box holds mask, X, mask with the cursor at 2: start is 1, removed is 4
  // - 2 = 2, and the text becomes "aXd". Backspace at the end gives start 3, removed 1 and "abc".
  const size_t removed = oldLength + typedLength > masks + typedLength ? oldLength - masks : 0;
  if (!text_.empty()) zt::secrets::Forget(text_);
  const size_t from = ByteAt(text_, start);
  const size_t to = ByteAt(text_, start + removed);
  text_.replace(from, to - from, typed);
  zt::secrets::Register(text_);
  // After a pure deletion the box already shows the right number of masks, so it is not rewritten
  // and its cursor stays put.
  if (!typed.empty()) {
    writing_ = true;
    box_.SetText(Masked(zt::text::Length(text_)));
    box_.SetSelection(start + typedLength, 0);
    writing_ = false;
  }
}

}  // namespace modes

namespace {
constexpr const char* kMismatch =
    "Confirmation doesn't match password, please re-enter the password.";
constexpr const char* kVerify =
    "Please verify the password you entered by typing it again at the 'Confirm' prompt.";
}  // namespace

// The boxes have to exist before password_ and confirm_, which hook their Change events; the
// declaration order in the class ensures this. The layout built here is the two-box one, which
// OnLoad shrinks when needed.
frmTestTakingPassword::frmTestTakingPassword(app::ModeProgramPorts& host)
    : Form("frmTestTakingPassword"),
      lblPassword(Add<Label>("lblPassword")),
      txtPassword(Add<TextBox>("txtPassword")),
      lblConfirm(Add<Label>("lblConfirm")),
      txtConfirm(Add<TextBox>("txtConfirm")),
      cmdOK(Add<CommandButton>("cmdOK")),
      cmdCancel(Add<CommandButton>("cmdCancel")),
      cmdHelp(Add<CommandButton>("cmdHelp")),
      password_(txtPassword),
      confirm_(txtConfirm),
      host_(host) {
  SetFont({"MS Sans Serif", 9.75});
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterOwner);
  Resize(3975, 2235);
  lblPassword.Move(120, 360, 1335, 255);
  lblPassword.SetAlignment(Alignment::Right);
  lblPassword.SetCaption("&Password:");
  txtPassword.Move(1560, 300, 1335, 360);
  txtPassword.SetMaxLength(10);
  lblConfirm.Move(120, 840, 1335, 255);
  lblConfirm.SetAlignment(Alignment::Right);
  lblConfirm.SetCaption("Con&firm:");
  txtConfirm.Move(1560, 840, 1335, 360);
  // Same limit as the Password box, so whatever fits there can be repeated here.
  txtConfirm.SetMaxLength(10);
  cmdOK.Move(120, 1560, 1095, 495);
  cmdOK.SetCaption("&OK");
  cmdOK.SetDefault(true);
  cmdCancel.Move(1440, 1560, 1095, 495);
  cmdCancel.SetCaption("&Cancel");
  cmdCancel.SetCancel(true);
  cmdHelp.Move(2760, 1560, 1095, 495);
  cmdHelp.SetCaption("&Help");

  txtPassword.KeyDown = [this](int& key, int) {
    if (key != 13) return;
    // Enter (13) is consumed here because its meaning depends on the mode: accept when one box is
    // shown, go on to Confirm when there are two.
    key = 0;
    if (!createMode_) {
      cmdOK_Click();
      return;
    }
    zt::Guard("frmTestTakingPassword::txtPassword_KeyDown()", [this] {
      txtConfirm.SetFocus();
      txtConfirm.SelectAll();
    });
  };
  txtConfirm.KeyDown = [this](int& key, int) {
    if (key != 13) return;
    key = 0;
    // The check comes first because it sets confirmed_, without which cmdOK_Click would ask for
    // the confirmation again.
    if (CheckConfirmation()) cmdOK_Click();
  };
  txtConfirm.LostFocus = [this] {
    if (createMode_ && Visible()) CheckConfirmation();
  };
  cmdOK.Click = [this] { cmdOK_Click(); };
  cmdCancel.Click = [this] {
    app::PasswordDialogAccepted = false;
    Unload();
  };
  cmdHelp.Click = [this] {
    // The topic is chosen at the click, since createMode_ gets its real value only in OnLoad,
    // after this handler is made.
    host_.ShowHelpTopic(createMode_ ? "dboxes/tools_menu/db_lock_create_psswd"
                                     : "dboxes/tools_menu/db_lock_enter_passwd");
  };
}

frmTestTakingPassword::~frmTestTakingPassword() = default;

void frmTestTakingPassword::OnLoad() {
  confirmed_ = false;
  createMode_ = app::PasswordDialogCreateMode;
  SetCaption("Create Password");
  if (!createMode_) {
    SetCaption("Enter Password");
    lblConfirm.SetVisible(false);
    txtConfirm.SetVisible(false);
    // The buttons move up by 600 into the space of the hidden Confirm row.
    cmdOK.Move(120, 960, 1095, 495);
    cmdCancel.Move(1440, 960, 1095, 495);
    cmdHelp.Move(2760, 960, 1095, 495);
    Resize(3975, 2040);
  }
}

bool frmTestTakingPassword::CheckConfirmation() {
  // Compares the kept texts; the boxes would look equal for any two passwords of the same length.
  if (confirm_.Text() == password_.Text()) {
    confirmed_ = true;
    return true;
  }
  if (checking_) return false;
  checking_ = true;
  zt::ShowNotice(kMismatch, zt::mb::kCritical);
  checking_ = false;
  password_.Clear();
  confirm_.Clear();
  zt::Guard("frmTestTakingPassword::CheckConfirmation()", [this] { txtPassword.SetFocus(); });
  return false;
}

void frmTestTakingPassword::cmdOK_Click() {
  // A confirmation holds once made; the password's text at this moment is
  // the one taken.
  if (!createMode_ || confirmed_) {
    app::PasswordDialogAccepted = true;
    // Drops the registration of an earlier text before the assignment overwrites it.
    app::ClearPasswordDialogText();
    app::PasswordDialogText = password_.Text();
    zt::secrets::Register(app::PasswordDialogText);
    Unload();
    return;
  }
  zt::ShowPromptedNotice(kVerify, zt::mb::kCritical, "");
  zt::Guard("frmTestTakingPassword::cmdOK_Click()", [this] { txtConfirm.SetFocus(); });
}
