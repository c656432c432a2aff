// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ONLINE_FRONT_PROMPTS_H
#define APP_ONLINE_FRONT_PROMPTS_H

// The online books' log-in prompt and member list, each shown modally
// over the state its caller filled in and reads back.

#include "app/online/front/onlinemodule.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"
#include "platform/forms/textcontrols.h"

namespace Online {

class frmPassword : public zt::forms::Form {
 public:
  explicit frmPassword(LoginPromptState& state);
  void OnLoad() override;

  zt::forms::Label& lblUserName;
  zt::forms::TextBox& txtUserName;
  zt::forms::Label& lblPassword;
  zt::forms::TextBox& txtPassword;
  zt::forms::Label& lblAccount;
  zt::forms::CommandButton& cmdOK;
  zt::forms::CommandButton& cmdCancel;

 private:
  LoginPromptState& state_;
};

class frmMemberList : public zt::forms::Form {
 public:
  explicit frmMemberList(MemberPromptState& state);
  void OnLoad() override;

  zt::forms::Label& lblInstructions;
  zt::forms::ListBox& lstMembers;
  zt::forms::CommandButton& cmdOK;
  zt::forms::CommandButton& cmdCancel;

 private:
  MemberPromptState& state_;
};

}  // namespace Online

#endif  // APP_ONLINE_FRONT_PROMPTS_H
