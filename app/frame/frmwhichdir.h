// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_FRMWHICHDIR_H
#define APP_FRAME_FRMWHICHDIR_H

// The choice between two document trees found at start-up: the account's
// own and the shared one.  Cancel ends start-up.

#include <string>

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/textcontrols.h"

class frmWhichDir : public zt::forms::Form {
 public:
  frmWhichDir(std::string newFolder, std::string sharedFolder);

  void OnLoad() override;

  // Shows the window modally; false when cancelled, else sharedChosen
  // tells whether the second (shared) folder was chosen.
  bool Ask(bool& sharedChosen);

  zt::forms::Label& lblQuestion;
  zt::forms::OptionButton& optFolder1;
  zt::forms::OptionButton& optFolder2;
  zt::forms::CommandButton& cmdOK;
  zt::forms::CommandButton& cmdCancel;

 private:
  std::string newFolder_, sharedFolder_;
  bool cancelled_ = true;
  bool shared_ = false;
};

#endif  // APP_FRAME_FRMWHICHDIR_H
