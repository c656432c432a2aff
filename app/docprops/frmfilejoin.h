// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCPROPS_FRMFILEJOIN_H
#define APP_DOCPROPS_FRMFILEJOIN_H

// "File Join": appends File 2 to the end of File 1 on disk, the result in
// File 1.  Documents of the program's own format are joined page by page
// through the store, other files byte by byte after a form feed.  A join
// that fails leaves both files as they were.

#include <string>

#include "app/docprops/docpropsports.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/textcontrols.h"

namespace app {
class SpeechPorts;
}

class frmFileJoin : public zt::forms::Form {
 public:
  // Both outlive the dialog; speech: the spoken feedback.
  frmFileJoin(DocProps::DocPropsPorts& ports, app::SpeechPorts& speech);
  ~frmFileJoin() override;

  void OnLoad() override;

  // The file browser's filter for one file when the other is chosen.
  static std::string FilterFor(const std::string& otherPath);
  // The "No Warning" choice of the current user.
  static bool NoWarning();
  static void SetNoWarning(bool on);

  zt::forms::Label& lblFileTo;
  zt::forms::TextBox& txtFileTo;
  zt::forms::CommandButton& cmdBrowseTo;
  zt::forms::Label& lblFileFrom;
  zt::forms::TextBox& txtFileFrom;
  zt::forms::CommandButton& cmdBrowseFrom;
  zt::forms::Label& lblInstruction;
  zt::forms::CommandButton& cmdJoin;
  zt::forms::CommandButton& cmdCancel;
  zt::forms::CommandButton& cmdHelp;
  zt::forms::CheckBox& NoWarningCheckBox;

  const std::string& FileTo() const { return pathTo_; }
  const std::string& FileFrom() const { return pathFrom_; }
  // The outcome of the last join (false when none ran or it failed).
  bool Joined() const { return joined_; }

 private:
  void Browse(bool destination);
  void JoinClick();

  DocProps::DocPropsPorts& ports_;
  app::SpeechPorts& speech_;
  std::string pathTo_, pathFrom_, nameTo_, nameFrom_;
  bool loading_ = false;
  bool joined_ = false;
};

#endif  // APP_DOCPROPS_FRMFILEJOIN_H
