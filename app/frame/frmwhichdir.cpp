// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/frmwhichdir.h"

#include "app/core/application.h"
#include "platform/core/errors.h"

using namespace zt::forms;

// Asks which of two document folders to use and gives the answer to the caller of Ask. The
// constructor keeps both paths and OnLoad puts them on the option buttons. The button handlers
// must set their result fields before Unload, because Ask reads them once the modal Show returns.
frmWhichDir::frmWhichDir(std::string newFolder, std::string sharedFolder)
    : Form("frmWhichDir"),
      lblQuestion(Add<Label>("lblQuestion")),
      optFolder1(Add<OptionButton>("optFolder1")),
      optFolder2(Add<OptionButton>("optFolder2")),
      cmdOK(Add<CommandButton>("cmdOK")),
      cmdCancel(Add<CommandButton>("cmdCancel")),
      newFolder_(std::move(newFolder)),
      sharedFolder_(std::move(sharedFolder)) {
  SetCaption("Zandrel Tessaly");
  SetBorderStyle(BorderStyle::FixedDialog);
  SetControlBox(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterScreen);
  Resize(7200, 2700);
  lblQuestion.SetWordWrap(true);
  lblQuestion.SetCaption(
      "You have Zandrel Tessaly document folders in two places. Select the one you want to use.");
  lblQuestion.Move(120, 120, 6840, 495);
  optFolder1.Move(240, 720, 6720, 315);
  optFolder2.Move(240, 1080, 6720, 315);
  cmdOK.SetCaption("&OK");
  cmdOK.SetDefault(true);
  cmdOK.Move(4200, 1680, 1215, 435);
  cmdCancel.SetCaption("&Cancel");
  cmdCancel.SetCancel(true);
  cmdCancel.Move(5580, 1680, 1215, 435);
  cmdOK.Click = [this] {
    zt::Guard("frmWhichDir: cmdOK_Click", [this] {
      // The second button alone decides: false stands for the first folder.
      shared_ = optFolder2.Value();
      cancelled_ = false;
      Unload();
    });
  };
  cmdCancel.Click = [this] {
    zt::Guard("frmWhichDir: cmdCancel_Click", [this] {
      cancelled_ = true;
      Unload();
    });
  };
}

void frmWhichDir::OnLoad() {
  zt::Guard("frmWhichDir: Form_Load", [this] {
    optFolder1.SetCaption(newFolder_);
    optFolder2.SetCaption(sharedFolder_);
    // The first folder is chosen beforehand, so pressing OK at once gives shared_ as false.
    optFolder1.SetValue(true);
  });
}

bool frmWhichDir::Ask(bool& sharedChosen) {
  cancelled_ = true;  // closed any other way: cancelled
  app::ModalDialogGuard modal;
  Show(true);
  // On a cancel sharedChosen keeps the caller's value, so the return value must be tested first.
  if (!cancelled_) sharedChosen = shared_;
  return !cancelled_;
}
