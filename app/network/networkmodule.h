// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_NETWORK_NETWORKMODULE_H
#define APP_NETWORK_NETWORKMODULE_H

// The classroom network client: network mode, log-on and the network
// users, over the connection to the classroom server, with the data the
// server keeps (ServerStore).  This is the face the program sees.
//
// When the machine setting "ServerName" (group Installed) names a server,
// InitNetwork connects at start-up, learns the server's version and log-on
// option and, when asked to, the list of network users; the application
// core's user log-on then logs the user on through LogOnToServer or the
// log-on window (GetNetworkUserName), the preference-file layer asks the
// server first for every per-user value (Store(), an
// app::NetworkPrefStore), and every usage event also goes to the server.
// A request left unanswered marks the server lost for the rest of the
// run; from then on the local files serve.  Without a server name nothing
// of this happens and the program runs on its own.
//
// The composition root makes one Client on the UI thread with its ports
// (networkports.h) and hands it on as the core's app::UserPorts (the
// log-on and the usage events) and the frame's FrameNetwork; the
// program's preference files are made over Store(), which takes the settings load's GetServerLockFeatures,
// GetServerToolbarSetRequests and GetServerMessages at the main window's
// first activation and after a change of user, and LogOffOfServer(false)
// when the main window unloads.
//
// The protocol carries user names and the feature locks' password in the
// clear, as the server speaks it: run the classroom link on a trusted
// network only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/application.h"
#include "app/network/networkface.h"
#include "app/network/networkports.h"

namespace app {
class Modes;
}
namespace zt {
class EventLoop;
}

namespace NetworkModule {

class Connection;
class ServerStore;

class Client final : public FrameNetwork, public app::UserPorts {
 public:
  // modes: the mode state the server's feature locks go to, which
  // outlives this object; loop: the UI loop (null: zt::EventLoop::Ui());
  // waits and the keep-alive run on its clock.
  Client(NetworkPorts ports, app::Modes& modes, zt::EventLoop* loop = nullptr);
  ~Client() override;
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // Start-up: true when network mode started and the server answered.
  bool InitNetwork() override;
  bool NetworkMode() const { return networkMode_; }

  // Server options and version, asked anew on each call.
  std::string GetServerVersion();
  // "UserLogon": 0 the log-on window with the user list, 1 automatic
  // log-on under the account's name, -1 refused, other like 0 without the
  // list; 0 when unanswered or not a number.
  int GetNetworkLogonOption();
  // "ShowAccountList"; true when unanswered or unreadable.
  bool GetNetworkAccountListOption() override;
  // The log-on option read at start-up (-1 before); 0 without network
  // mode.
  int NetworkLogonOption() override;
  const std::string& ServerVersion() const { return serverVersion_; }

  // The network users.
  bool GetNetworkUserList() override;
  void SetUpNetworkUserList(std::string_view list);
  // The user names for a list of known users; none while
  // "SuppressUserNameList" is on.
  std::vector<std::string> LoadNetworkUserNames() override;
  void FreeNetworkUserNames() override;
  const std::vector<std::string>& UserNameTable() const { return userNames_; }

  // Log-on.
  bool LogOnToServer(const std::string& name) override;
  bool ChangeNetUserName(const std::string& currentName, const std::string& newName);
  // The log-on step of the core's user log-on: currentName is "" at
  // start-up and the user's name for a change of user.  True when a user
  // was logged on (app::CurrentUserName is then that user).
  bool GetNetworkUserName(const std::string& currentName) override;
  void LogOffOfServer(bool withoutSending) override;
  const std::string& NetworkUserName() const { return networkUserName_; }

  // Asked from another thread: not connected.
  bool IsConnectedToServer() override;
  // The server stopped answering in this run (the save prompts offer no
  // Cancel then).
  bool IsServerLost() const override;
  // The toolbar sets the server wants loaded, then its messages.
  void GetServerRequests() override;

  // In network mode, the usage event goes to the server (the store's).
  void LogServerEvent(int code, const std::string& text) override;

  // The server-kept data; also the preference-file layer's store.
  ServerStore& Store() { return *store_; }
  Connection& GetConnection() { return *connection_; }

 private:
  class Events;
  bool LogOn(const std::string& name, bool accountCreated);
  bool ChangeUser(const std::string& currentName, const std::string& newName, bool accountCreated);
  // Request 102; false (with the message) when the account was not made.
  bool CreateAccount(const std::string& name, const char* failureText);
  int Box(const std::string& text, int style, const std::string& prompt = std::string());

  NetworkPorts ports_;
  std::unique_ptr<Events> events_;
  std::unique_ptr<Connection> connection_;
  std::unique_ptr<ServerStore> store_;

  bool networkMode_ = false;
  std::string serverName_;
  std::string networkUserName_;
  int logonOption_ = -1;
  std::string serverVersion_;
  std::vector<std::string> userNames_;  // sorted; slot n at n - 1
};

}  // namespace NetworkModule

#endif  // APP_NETWORK_NETWORKMODULE_H
