// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docprops/frmencryption.h"

#include <algorithm>
#include <charconv>

#include "app/core/application.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/model/frmopenfilepassword.h"
#include "app/frameface/messagebox.h"
#include "outside/docstore/cryptoscheme.h"
#include "outside/docstore/pagivane.h"
#include "platform/core/errors.h"

using namespace zt::forms;

namespace {

// Takes the password, encryption scheme and key length for the active document and passes them to
// its model. OnLoad() copies the model's present values into the controls and keeps the scheme and
// length as originals. Picking a list entry changes selected_ and the length box, and both the
// spin buttons and OK rely on KeyLengthValid() before they use that box. OKClick() writes to the
// model and compares with the originals to decide whether the document has to be marked as
// changed; Cancel just unloads.
constexpr int kEncryptWarnIcon = 48;

// A tag of zero or less means that no document is active. The result can then be null, so callers
// test it before use.
app::DocModel* ActiveModel(app::Documents& docs) {
  const int16_t tag = docs.ActiveDocTag();
  return tag > 0 ? docs.Doc(tag) : nullptr;
}

// The whole text as an integer; false for anything else.
bool ParseInt(const std::string& text, int32_t& value) {
  // from_chars takes no leading blanks and stops at the first character that is not a digit, so
  // "128 " fails the p == end test and a number too big for 32 bits fails through ec. After a
  // failure value may still have been changed: "12a" leaves 12 in it.
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && p == end && !text.empty();
}

}  // namespace

namespace DocProps {

// Ends in two ways: a match, or a cancelled prompt. The caller must treat false as "change
// nothing".
bool ConfirmPassword(app::Dialogs& dialogs, const std::string& expected, Form* owner) {
  for (;;) {
    // Each round builds a new prompt, so a failed attempt is not carried into the next. The prompt
    // lives outside the inner block because its answer is read after Show() returns, while the
    // modal guard covers just the Show() call.
    frmOpenFilePassword prompt(true, 0);
    {
      app::ModalDialogGuard modal;
      prompt.Show(true, owner);
    }
    if (!prompt.Accepted()) return false;
    // Passwords are case-sensitive.
    if (prompt.PasswordText() == expected) return true;
    std::string noPrompt;
    dialogs.ZNDLBox("Passwords do not match.", &noPrompt, 0, kEncryptWarnIcon, 0, owner);
  }
}

}  // namespace DocProps

// password_ is built on txtPassword, so the box has to exist first. Members are initialised in the
// order of their declaration in the class, where txtPassword comes before password_; keep it that
// way.
frmEncryption::frmEncryption(DocProps::DocPropsPorts& ports)
    : Form("frmEncryption"),
      lblPassword(Add<Label>("lblPassword")),
      txtPassword(Add<TextBox>("txtPassword")),
      lblEncrypt(Add<Label>("lblEncrypt")),
      lstEncrypt(Add<ListBox>("lstEncrypt")),
      lblKeyLength(Add<Label>("lblKeyLength")),
      txtKeyLength(Add<TextBox>("txtKeyLength")),
      spnKeyLengthUp(Add<CommandButton>("spnKeyLengthUp")),
      spnKeyLengthDown(Add<CommandButton>("spnKeyLengthDown")),
      OKButton(Add<CommandButton>("OKButton")),
      CancelButton(Add<CommandButton>("CancelButton")),
      helpButton(Add<CommandButton>("helpButton")),
      ports_(ports),
      password_(txtPassword) {
  SetFont({"MS Sans Serif", 8.25});
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterOwner);
  SetCaption("File Encryption");
  Resize(6015, 3960);
  lblPassword.Move(120, 120, 5655, 255);
  lblPassword.SetCaption("&Password to open file:");
  txtPassword.Move(120, 400, 5655, 315);
  lblEncrypt.Move(120, 840, 5655, 255);
  lblEncrypt.SetCaption("&Encryption type:");
  lstEncrypt.Move(120, 1120, 5655, 975);
  lblKeyLength.Move(120, 2280, 1335, 255);
  lblKeyLength.SetCaption("&Key Length: ");
  txtKeyLength.Move(1500, 2240, 855, 315);
  spnKeyLengthUp.Move(2370, 2240, 255, 158);
  spnKeyLengthUp.SetCaption("+");
  spnKeyLengthDown.Move(2370, 2398, 255, 158);
  spnKeyLengthDown.SetCaption("-");
  OKButton.Move(1680, 2880, 1215, 435);
  OKButton.SetCaption("&OK");
  OKButton.SetDefault(true);
  CancelButton.Move(3000, 2880, 1215, 435);
  CancelButton.SetCaption("&Cancel");
  CancelButton.SetCancel(true);
  helpButton.Move(4320, 2880, 1215, 435);
  helpButton.SetCaption("&Help");

  // While OnLoad() fills the list this must do nothing, or selecting the document's scheme would
  // replace the document's key length with the scheme's own.
  lstEncrypt.Click = [this] {
    if (loading_) return;
    const int i = lstEncrypt.ListIndex();
    const auto& schemes = ports_.Documents().Store().EncryptionSchemes();
    if (i < 0 || i >= schemes.Count()) return;
    // List positions count from 0, the store's schemes from 1.
    selected_ = schemes.Item(i + 1);
    txtKeyLength.SetText(std::to_string(selected_->KeyLength()));
  };
  spnKeyLengthUp.Click = [this] { Spin(true); };
  spnKeyLengthDown.Click = [this] { Spin(false); };
  OKButton.Click = [this] { OKClick(); };
  CancelButton.Click = [this] { Unload(); };
  helpButton.Click = [this] { ports_.ShowHelpTopic("dboxes/file_menu/db_encryption"); };
}

frmEncryption::~frmEncryption() = default;

// loading_ is cleared outside the guarded body, so the early return without an active document
// clears it too.
void frmEncryption::OnLoad() {
  loading_ = true;
  zt::Guard("frmEncryptionType: Load", [this] {
    app::DocModel* m = ActiveModel(ports_.Documents());
    if (!m) return;
    password_.SetText(m->FileSavePassword);
    // The originals are copied from the model after this call, so they hold whatever scheme and
    // length it leaves there.
    fileModule::AssureFileSaveEncryptScheme(ports_.Documents(), m->Tag());
    originalScheme_ = m->FileSaveEncryptionScheme;
    originalKeyLength_ = m->FileSaveEncryptionKeyLength;
    txtKeyLength.SetText(std::to_string(originalKeyLength_));
    const auto& schemes = ports_.Documents().Store().EncryptionSchemes();
    lstEncrypt.Clear();
    for (int32_t i = 1; i <= schemes.Count(); ++i) {
      lstEncrypt.AddItem(fileModule::GetEncryptSchemeName(schemes.Item(i).get()));
      // selected_ is set directly because the Click handler returns early during loading. If no
      // entry matches, it is not set here, and while it is null KeyLengthValid() refuses and OK
      // cannot go through.
      if (fileModule::SameEncryptionScheme(schemes.Item(i).get(), originalScheme_.get())) {
        lstEncrypt.SetListIndex(i - 1);
        selected_ = schemes.Item(i);
      }
    }
  });
  loading_ = false;
}

// Steps are counted from the minimum. With a minimum of 40, a maximum of 128 and a step of 8, 56
// passes (16 % 8 is 0) and 60 fails (20 % 8 is 4). A step of zero or less means one fixed length,
// and testing it first also avoids a division by zero.
bool frmEncryption::KeyLengthValid() const {
  int32_t value = 0;
  if (!selected_ || !ParseInt(txtKeyLength.Text(), value)) return false;
  const int32_t step = selected_->KeyLengthIncrement();
  if (step <= 0) return value == selected_->MinKeyLength();
  return value >= selected_->MinKeyLength() && value <= selected_->MaxKeyLength() &&
         (value - selected_->MinKeyLength()) % step == 0;
}

// Does nothing while the box holds an unacceptable length, which also means selected_ is set
// below. The result is held within the scheme's limits: with a maximum of 128 and a step of 8,
// going up from 128 gives 136 and is cut back to 128.
void frmEncryption::Spin(bool up) {
  if (!KeyLengthValid()) return;
  int32_t value = 0;
  ParseInt(txtKeyLength.Text(), value);
  value += up ? selected_->KeyLengthIncrement() : -selected_->KeyLengthIncrement();
  value = std::max(selected_->MinKeyLength(), std::min(selected_->MaxKeyLength(), value));
  txtKeyLength.SetText(std::to_string(value));
}

// Unload() stands at the very end, so each early return leaves the dialog open for another try.
// The key length is checked before the password is asked for again.
void frmEncryption::OKClick() {
  zt::Guard("frmEncryptionType: OK", [this] {
    if (!KeyLengthValid()) {
      const int32_t step = selected_ ? selected_->KeyLengthIncrement() : 0;
      const int32_t lo = selected_ ? selected_->MinKeyLength() : 0;
      const int32_t hi = selected_ ? selected_->MaxKeyLength() : 0;
      std::string noPrompt;
      ports_.Dialogs().ZNDLBox("The key length must be a multiple of " + std::to_string(step) +
                                   ", between " + std::to_string(lo) + " and " +
                                   std::to_string(hi) + ".",
                               &noPrompt, 0, kEncryptWarnIcon, 0, this);
      return;
    }
    app::DocModel* m = ActiveModel(ports_.Documents());
    if (!m) return;
    const std::string typed = PasswordText();
    if (typed != m->FileSavePassword) {
      // Clearing an existing password counts as a change and is confirmed as well. A cancel here
      // returns before anything has been written to the model.
      if (!DocProps::ConfirmPassword(ports_.Dialogs(), typed, this)) return;
      m->FileSavePassword = typed;
      m->MarkDirty();
      m->bEncryptDirty = true;
    }
    int32_t length = 0;
    ParseInt(txtKeyLength.Text(), length);
    m->FileSaveEncryptionScheme = selected_;
    m->FileSaveEncryptionKeyLength = static_cast<int16_t>(length);
    // The comparison uses the values from OnLoad(), as the model has just been overwritten. A
    // changed password alone sets bEncryptDirty above but leaves FileSaveEncryptionSchemeChanged
    // and the stored preference alone.
    if (length != originalKeyLength_ ||
        !fileModule::SameEncryptionScheme(selected_.get(), originalScheme_.get())) {
      fileModule::SaveEncryptSchemePref(ports_.Documents(), selected_,
                                        static_cast<int16_t>(length));
      m->FileSaveEncryptionSchemeChanged = true;
      m->MarkDirty();
      m->bEncryptDirty = true;
    }
    Unload();
  });
}
