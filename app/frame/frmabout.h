// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_FRMABOUT_H
#define APP_FRAME_FRMABOUT_H

// The modal about box: version, build, the logged-on user, the optional
// voice package and the credits of the outside components the program
// contains.

#include <string>

#include "platform/forms/buttons.h"
#include "platform/forms/containers.h"
#include "platform/forms/form.h"
#include "platform/forms/textcontrols.h"

class frmAbout : public zt::forms::Form {
 public:
  // What the box asks of the network client and the speech subsystem.
  class Queries {
   public:
    virtual ~Queries() = default;
    virtual bool IsConnectedToServer() = 0;
    // The server's account list option: the user line shows.
    virtual bool GetNetworkAccountListOption() = 0;
    // 2 full, 1 the 128 MB edition, 3 full from version 8, 0 none.
    virtual int GetVoicePackageVersion() = 0;
  };

  // queries outlives the box.
  explicit frmAbout(Queries& queries);
  void OnLoad() override;

  // The credits text, entries separated by an empty line.
  static std::string CreditsText();

  zt::forms::PictureBox& Image1;
  zt::forms::Label& lblAbout1;
  zt::forms::Label& lblAboutVersion;
  zt::forms::Label& lblRevision;
  zt::forms::Label& lblAbout2;
  zt::forms::Label& Label1;
  zt::forms::Label& lblAbout3a;
  zt::forms::Label& lblAbout3b;
  zt::forms::Label& lblAbout6;
  zt::forms::Label& lblAbout13;
  zt::forms::Label& lblAbout14;
  zt::forms::Label& lblSupport;
  zt::forms::Label& lblUserName;
  zt::forms::Label& lblNeo;
  zt::forms::TextBox& txtThirdParty;
  zt::forms::Label& lblPatents;
  zt::forms::CommandButton& cmdAboutOK;

 private:
  Queries& queries_;
};

#endif  // APP_FRAME_FRMABOUT_H
