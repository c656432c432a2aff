// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_NETWORK_NETWORKFACE_H
#define APP_NETWORK_NETWORKFACE_H

// The classroom network client as the main frame asks it (the caption and
// the about box, the first activation, the unload), implemented by
// Client; and mailing the active document as the frame and the mail
// commands ask it, implemented by frmMAPI.  Without a server every answer
// is the stand-alone one.  UI thread only.

namespace NetworkModule {

class FrameNetwork {
 public:
  virtual ~FrameNetwork() = default;
  virtual bool IsConnectedToServer() = 0;
  // The server stopped answering during the run: the program must close.
  virtual bool IsServerLost() const = 0;
  // Whether the server lets the user name show ("ShowAccountList").
  virtual bool GetNetworkAccountListOption() = 0;
  // The toolbar sets the server wants loaded, then its messages for the
  // user (after the first activation and after a change of user).
  virtual void GetServerRequests() = 0;
  // Tells the server the user leaves (unless withoutSending) and closes
  // the connection.
  virtual void LogOffOfServer(bool withoutSending) = 0;
};

class FrameMail {
 public:
  virtual ~FrameMail() = default;
  // Whether mail can be sent here, and handing the active document to the
  // desktop's mail program.
  virtual bool MailAvailable() = 0;
  virtual void SendMail(bool asAttachment) = 0;
};

}  // namespace NetworkModule

#endif  // APP_NETWORK_NETWORKFACE_H
