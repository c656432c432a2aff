// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_NETWORK_FRMMAPI_H
#define APP_NETWORK_FRMMAPI_H

// Mailing the active document: as a file attached to a new message, or as
// its text in the message's body.  The program does not talk to a mail
// system itself: it starts the desktop's mail program (xdg-email) with
// the subject, body and attachment, and the user addresses and sends the
// message there.  The invisible form that held these procedures has no
// window here.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/network/networkface.h"
#include "app/network/networkports.h"

class frmMAPI final : public NetworkModule::FrameMail {
 public:
  // What the mail program is handed.
  struct MailMessage {
    std::string subject;
    std::string noteText;
    std::string attachmentPath;  // "" for none
  };

  explicit frmMAPI(NetworkModule::MailPorts ports);
  ~frmMAPI() override;
  frmMAPI(const frmMAPI&) = delete;
  frmMAPI& operator=(const frmMAPI&) = delete;

  // Whether mail can be sent: the mail program is there and the desktop
  // has a program that writes the message.  Asked anew at each call (the
  // desktop answers through a shell script and the programs it runs), so
  // only where the answer is needed; making the form asks nothing.
  bool MailAvailable() override;
  // Mails the active document; nothing for none, or for one whose
  // permissions forbid copying.  An attachment is saved first when the
  // user agrees; cancelling a save prompt, or a failed save, sends nothing.
  void SendMail(bool asAttachment) override;

  // The argument list that starts the mail program for a message.
  std::vector<std::string> MailCommand(const MailMessage& message) const;

 private:
  class Defaults;
  // 0 when the message was handed to the mail program.
  uint32_t SendToMailProgram(const MailMessage& message, std::string& why);
  bool AskMailAvailable() const;
  // The text of a text document, or the recognised text of every page of
  // a page document, one page a line.
  std::string DocumentText(int16_t tag);

  NetworkModule::MailPorts ports_;
  std::unique_ptr<Defaults> defaults_;
};

#endif  // APP_NETWORK_FRMMAPI_H
