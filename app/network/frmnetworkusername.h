// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_NETWORK_FRMNETWORKUSERNAME_H
#define APP_NETWORK_FRMNETWORKUSERNAME_H

// The network log-on window: a user name typed or picked from the network
// users, logged on to the classroom server (or, when a current name was
// given, the logged-on user replaced by it).  While a log-on runs its
// entry and buttons are disabled, so a second OK cannot start meanwhile.
// A refused first log-on leaves the window open for another name; a
// refused change of user closes it with nothing changed.

#include <string>

#include "platform/forms/buttons.h"
#include "platform/forms/containers.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"
#include "platform/forms/textcontrols.h"

class frmNetworkUserName : public zt::forms::Form {
 public:
  // What the window calls: the client's log-on procedures, and the core's
  // check of a typed name (which may shorten it).
  class Procedures {
   public:
    virtual ~Procedures() = default;
    virtual bool LogOnToServer(const std::string& name) = 0;
    virtual bool ChangeNetUserName(const std::string& current, const std::string& name) = 0;
    // Tells the server the user gave up, and closes the connection.
    virtual void LogOffOfServer() = 0;
    virtual bool UserNameIsValid(std::string& entryText) = 0;
  };

  // procedures outlives the window.
  explicit frmNetworkUserName(Procedures& procedures);

  // Hides the window and keeps the current user's name ("" for the first
  // log-on).
  void SetOldName(const std::string& currentName);
  void SetTopmost();
  void SetNotTopmost();
  // Once closed: the name logged on (or changed to), "" when none.
  const std::string& AcceptedName() const { return accepted_; }

  void OnLoad() override;
  void OnActivate() override;

  zt::forms::PictureBox& Image1;
  zt::forms::Label& lblUserName;
  zt::forms::ComboBox& comboUserName;
  zt::forms::CommandButton& cmdOK;
  zt::forms::CommandButton& cmdCancel;

 private:
  void cmdOK_Click();
  void cmdCancel_Click();
  void EnableEntry(bool enabled);
  void StayOpen();

  Procedures& procs_;
  std::string oldName_;
  std::string accepted_;
  bool firstPaint_ = false;
};

#endif  // APP_NETWORK_FRMNETWORKUSERNAME_H
