// Zandrel Tessaly - GPL-3.0-or-later
#include "app/network/networkmodule.h"

#include <algorithm>
#include <limits>

#include "app/core/apppaths.h"
#include "app/core/errorlog.h"
#include "app/core/messagehook.h"
#include "app/core/startup.h"
#include "app/core/users.h"
#include "app/frameface/messagebox.h"
#include "app/network/connection.h"
#include "app/network/frmnetsearch.h"
#include "app/network/frmnetworkusername.h"
#include "app/network/serverstore.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/core/text.h"

namespace NetworkModule {
namespace {

using namespace NetworkConstants;

constexpr const char* kEngineLocked =
    "The Zandrel Tessaly Network Engine is currently locked.  Please try again later or contact "
    "your Network Administrator.";
constexpr const char* kNotAvailable =
    "The Zandrel Tessaly Network Engine is not available at this time.  Please contact your "
    "Network Administrator for assistance.";
// Log-on and change of user word this failure differently, so each hands CreateAccount its own
// text.
constexpr const char* kLogonCreateFailed = "Unable to create a new network account.";
constexpr const char* kChangeCreateFailed = "Unable to create a new account.";
constexpr int kRefusal = app::kMbOk | app::kMbCritical;

// The log-on result of a reply: 0 (accepted) when it names none.
int LogonResult(const Reply& reply, int requestCode) {
  // Both a reply without a result and one that is not a number end as 0, which the callers treat
  // as accepted; the second is reported first.
  const std::string text = reply.ResultFor(requestCode);
  if (text.empty()) return 0;
  const auto n = ReadNumber(text);
  if (!n) {
    // The error is set for Report to find and cleared straight after, so that it is not left
    // pending for later code.
    zt::SetPendingError(zt::errnum::kTypeMismatch,
                        "Type mismatch: a log-on result is not a number");
    zt::Report(false, "NetworkModule::ProcessIncomingMessage");
    zt::ClearPendingError();
    return 0;
  }
  // Clamping keeps a huge answer from wrapping into a refusal code. With a 32-bit int, 4294967297
  // would turn into 1, kLogonNoAccount; clamped, it is 2147483647 and falls to the default case.
  return static_cast<int>(
      std::clamp<int64_t>(*n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// The connection's events, and the quiet defaults of ports left null.
class Client::Events : public ConnectionEvents,
                       public app::MessageBoxes,
                       public app::ToolbarSetChoice,
                       public NetworkReading {
 public:
  // The client owns this object, so the reference holds. The constructor makes it before store_
  // exists, which is why the methods reach store_ and the ports when an event comes and keep no
  // copies.
  explicit Events(Client& client) : client_(client) {}

  void TextMessage(const std::string& text) override { client_.store_->ShowServerMessage(text); }
  void ToolbarSetRequested(const std::string& name) override {
    client_.store_->LoadServerToolbarSet(name);
  }
  void ServerLost() override {
    if (client_.ports_.reading->IsReading()) client_.ports_.reading->StopReading();
  }
  void MessageTooLong() override {
    // The 1 MB named here is MessageReader::kMaxMessageBytes, 1 << 20 bytes. A change of that
    // bound needs this text changed with it.
    client_.Box("The classroom server sent a message too long to be read (more than 1 MB). "
                "The program goes on without it.",
                app::kMbOk | app::kMbExclamation, "");
  }

  int MessageBox(const app::BoxMessage& message) override {
    return app::ShowCoreMessage(message.text, message.style, message.prompt);
  }
  // Without a toolbars port a requested set is quietly ignored. Without a reading port nothing
  // counts as being read, so ServerLost has nothing to stop.
  void ApplyToolbarSet(const std::string&) override {}
  bool IsReading() override { return false; }
  void StopReading() override {}
  void StopReadingIfActive() override {}

 private:
  Client& client_;
};

Client::Client(NetworkPorts ports, app::Modes& modes, zt::EventLoop* loop)
    : ports_(std::move(ports)), events_(std::make_unique<Events>(*this)) {
  // The null ports must be filled before store_ is made, because the frame and toolbars are
  // dereferenced for it.
  if (!ports_.frame) ports_.frame = events_.get();
  if (!ports_.toolbars) ports_.toolbars = events_.get();
  if (!ports_.reading) ports_.reading = events_.get();
  // The connection comes before the store, which is built on it. A null loop means the UI event
  // loop.
  connection_ =
      std::make_unique<Connection>(*events_, loop ? *loop : zt::EventLoop::Ui(), ports_.now);
  store_ = std::make_unique<ServerStore>(*connection_, *ports_.frame, *ports_.toolbars,
                                         networkMode_, modes);
}

// Defined here, where the types of the owned members are complete, as their deletion requires.
Client::~Client() = default;

int Client::Box(const std::string& text, int style, const std::string& prompt) {
  return zt::GuardValue("NetworkModule::ZNDLBox", 0, [&] {
    return ports_.frame->MessageBox({.text = text, .style = style, .prompt = prompt});
  });
}

bool Client::IsConnectedToServer() {
  // The thread test comes first: on any other thread the answer is false and the connection is not
  // asked.
  return connection_->OnOwnerThread() && connection_->IsConnectedToServer();
}
bool Client::IsServerLost() const { return connection_->IsServerLost(); }

void Client::GetServerRequests() {
  store_->GetServerToolbarSetRequests();
  store_->GetServerMessages();
}

// ---------------------------------------------------------------------------
// Start-up

bool Client::InitNetwork() {
  return zt::GuardValue("NetworkModule::InitNetwork", false, [&] {
    // What an earlier start left in the connection, the store, the log-on option and the user name
    // goes first. The option stays -1 until the server has been asked for it.
    connection_->Reset();
    store_->Reset();
    logonOption_ = -1;
    networkUserName_.clear();
    connection_->ReadWaitSettings();
    serverName_ = Connection::GetServerAddress();
    // The address alone decides: an empty one means stand-alone, and the function returns before
    // any window or connection is made.
    networkMode_ = !serverName_.empty();
    if (!networkMode_) return false;

    frmNetSearch search(serverName_);
    // The window only informs, so it has a guard of its own and trouble in showing it need not end
    // the start-up.
    zt::Guard("NetworkModule::InitNetwork", [&] { search.Show(); });
    connection_->InitServerConnection();
    bool ok = connection_->ConnectToServer(serverName_);
    if (ok) {
      serverVersion_ = GetServerVersion();
      logonOption_ = GetNetworkLogonOption();
      // A server that answers -1 fails the start even though the connection itself works.
      ok = logonOption_ != -1;
    }
    // Only option 0 fetches the names here. With option 1 a first log-on takes
    // app::WindowsUserName and opens no window to pick from.
    if (ok && logonOption_ == 0) {
      search.ShowLoadingMessage();
      ok = GetNetworkUserList();
    }
    // The connection is checked once more, because it may have dropped while the questions above
    // were being answered.
    if (ok && connection_->IsConnectedToServer()) {
      search.Unload();
      return true;
    }
    // Hidden before the message box opens, so that "Connecting" does not stay on the screen beside
    // the news that it failed.
    zt::Guard("NetworkModule::InitNetwork", [&] { search.Hide(); });
    Box(kNotAvailable, app::kMbOk | app::kMbInformation);
    search.Unload();
    connection_->NetConnectionLost();  // the program goes on without the server
    return false;
  });
}

std::string Client::GetServerVersion() {
  return zt::GuardValue<std::string>("NetworkModule::GetServerVersion", {}, [&] {
    // LogOn names this version in its wrong-version message. Without a reply it is empty and the
    // start goes on.
    const auto reply = connection_->Ask(Request(kServerVersion)
                                            .Field(connection_->MachineName())
                                            .Field(app::CurrentUserName)
                                            .Field(""));
    return reply ? reply->ResultFor(kServerVersion) : std::string();
  });
}

int Client::GetNetworkLogonOption() {
  return zt::GuardValue("NetworkModule::GetNetworkLogonOption", 0, [&] {
    const auto reply = connection_->Ask(Request(kServerOption)
                                            .Field(connection_->MachineName())
                                            .Field("")
                                            .Field("UserLogon")
                                            .Field(""));
    if (!reply) return 0;
    // The number is read in 64 bits and accepted only from -32768 to 32767. An answer of "40000",
    // one that is no number, and a missing reply all give 0.
    const auto n = ReadNumber(reply->ResultFor(kServerOption));
    if (!n || *n < std::numeric_limits<int16_t>::min() || *n > std::numeric_limits<int16_t>::max())
      return 0;
    return static_cast<int>(*n);
  });
}

bool Client::GetNetworkAccountListOption() {
  return zt::GuardValue("NetworkModule::GetNetworkAccountListOption", true, [&] {
    const auto reply = connection_->Ask(Request(kServerOption)
                                            .Field(connection_->MachineName())
                                            .Field("")
                                            .Field("ShowAccountList")
                                            .Field(""));
    // The list counts as shown unless the server clearly says otherwise: only a readable "False"
    // or 0 hides it.
    if (!reply) return true;
    return ReadBoolean(reply->ResultFor(kServerOption)).value_or(true);
  });
}

// ---------------------------------------------------------------------------
// The network users

bool Client::GetNetworkUserList() {
  return zt::GuardValue("NetworkModule::GetNetworkUserList", false, [&] {
    // A hidden list is no failure: the start goes on without names, and the server is not asked
    // for them.
    if (!GetNetworkAccountListOption()) return true;
    // The list may be long: eight times the usual wait.
    const auto reply = connection_->Ask(
        Request(kUserList).Field(connection_->MachineName()).Field("").Field(""), 8);
    if (!reply) return false;
    const std::string list = reply->ResultFor(kUserList);
    // An empty list succeeds as well and leaves userNames_ as it was.
    if (!list.empty()) SetUpNetworkUserList(list);
    return true;
  });
}

void Client::SetUpNetworkUserList(std::string_view list) {
  zt::Guard("NetworkModule::SetUpNetworkUserList", [&] {
    userNames_ = zt::text::Split(list, kNameSeparator);
    // Capitals come before small letters in this order, so "Zoe" stands ahead of "adam".
    std::sort(userNames_.begin(), userNames_.end());  // by character codes
  });
}

void Client::FreeNetworkUserNames() { userNames_.clear(); }

std::vector<std::string> Client::LoadNetworkUserNames() {
  std::vector<std::string> names;
  if (app::SuppressUserNameList) return names;
  for (const std::string& name : userNames_) {
    // Setting up the list does not filter out empty pieces, so each loop over userNames_ skips
    // them itself, here as in LogOn and GetNetworkUserName.
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

// ---------------------------------------------------------------------------
// Log-on

bool Client::CreateAccount(const std::string& name, const char* failureText) {
  const auto reply =
      connection_->Ask(Request(kCreateAccount).Field(connection_->MachineName()).Field(name));
  // No reply, an unreadable answer and "False" all count as not created. The box is shown here, so
  // callers just return.
  const bool created = reply && ReadBoolean(reply->ResultFor(kCreateAccount)).value_or(false);
  if (!created) Box(failureText, kRefusal);
  return created;
}

bool Client::LogOnToServer(const std::string& name) { return LogOn(name, false); }

bool Client::LogOn(const std::string& given, bool accountCreated) {
  return zt::GuardValue("NetworkModule::LogOnToServer", false, [&] {
    if (!networkMode_) return false;
    // A closed socket is opened again, to the address InitNetwork stored, so a log-on can follow a
    // closed connection.
    if (!connection_->SocketOpen() && !connection_->ConnectToServer(serverName_)) return false;
    std::string name = given;
    // When the list is shown, a typed "ann" is sent as the listed "Ann". The first match wins, and
    // a name that is not listed goes as it was given.
    if (GetNetworkAccountListOption()) {
      const std::string wanted = zt::text::UCase(name);
      for (const std::string& entry : userNames_) {
        if (!entry.empty() && zt::text::UCase(entry) == wanted) {
          name = entry;  // the server's letter case
          break;
        }
      }
    }
    const auto reply = connection_->Ask(Request(kLogOn)
                                            .Field(connection_->MachineName())
                                            .Field(name)
                                            .Field(LogonDescriptor(connection_->LocalIP())));
    if (!reply) return false;
    switch (LogonResult(*reply, kLogOn)) {
      case kLogonNoAccount:
        // A server that still knows no such account after making it would
        // be asked forever.
        if (accountCreated) {
          Box(kLogonCreateFailed, kRefusal);
          return false;
        }
        // With option 1 the name is not typed by the user, so the account is made without a
        // question, and a name other than the Windows user's is only reported.
        if (logonOption_ != 1) {
          if (!varModule::ValidateNewAccountName(name)) return false;
          if (Box("The user '" + name + "' does not exist on the network.  Create a new account?",
                  app::kMbYesNo | app::kMbQuestion,
                  "Press Enter to create a new account") != zt::mb::kAnswerYes) {
            return false;
          }
        } else {
          LexicalModule::ErrorReporter(zt::text::EqualsNoCase(name, app::WindowsUserName),
                                       "LogOnToServer: username = " + name);
        }
        if (!CreateAccount(name, kLogonCreateFailed)) return false;
        // Passing true limits this to one repeat: a second kLogonNoAccount ends at the test above
        // with a message.
        return LogOn(name, true);
      case kLogonAlreadyOn:
        Box("The user " + name + " is already logged on to the Network Engine.", kRefusal);
        return false;
      case kLogonLocked:
        Box(kEngineLocked, kRefusal);
        return false;
      case kLogonWrongVersion:
        Box("Incorrect version.  You must be running Zandrel Tessaly " + serverVersion_ +
                ".  You are running Zandrel Tessaly " + app::VersionNumberText + ".",
            kRefusal);
        return false;
      default:
        break;
    }
    // A clock given in the ports replaces the system's.
    const std::time_t now = ports_.now ? ports_.now() : std::time(nullptr);
    // Sent only once the log-on is accepted. Its outcome is not looked at, so the log-on stands
    // either way.
    connection_->SendToServer(
        Request(kLogOnDetail)
            .Field(connection_->MachineName())
            .Field(name)
            .Field(DateTimeDescriptor(ToLocalTime(now), connection_->LocalIP())),
        true);
    // Every refusal has returned by now, so a refused log-on leaves both names untouched. The name
    // kept may be the server's spelling, not the typed one.
    app::CurrentUserName = name;
    networkUserName_ = name;
    // Monitoring starts after the log-on and only on a connection that is still there; the log-on
    // counts as done in both cases.
    if (connection_->IsConnectedToServer()) connection_->MonitorConnection();
    return true;
  });
}

bool Client::ChangeNetUserName(const std::string& currentName, const std::string& newName) {
  return ChangeUser(currentName, newName, false);
}

// Sends newName as given, without looking for the listed letter case, and sets no names itself:
// GetNetworkUserName does so once its window has closed.
bool Client::ChangeUser(const std::string& currentName, const std::string& newName,
                        bool accountCreated) {
  return zt::GuardValue("NetworkModule::ChangeNetUserName", false, [&] {
    const auto reply = connection_->Ask(Request(kChangeUser)
                                            .Field(connection_->MachineName())
                                            .Field(currentName)
                                            .Field(newName)
                                            .Field(LogonDescriptor(connection_->LocalIP())));
    if (!reply) return false;
    switch (LogonResult(*reply, kChangeUser)) {
      case kLogonNoAccount:
        if (accountCreated) {
          Box(kChangeCreateFailed, kRefusal);
          return false;
        }
        if (logonOption_ == 1) {
          LexicalModule::ErrorReporter(zt::text::EqualsNoCase(newName, app::WindowsUserName),
                                       "LogOnToServer: username = " + newName);
        } else if (Box("The user '" + newName + "' does not exist.  Create a new account?",
                       app::kMbYesNo | app::kMbQuestion,
                       "Press Enter to create new account") == zt::mb::kAnswerNo) {
          return false;
        }
        if (!CreateAccount(newName, kChangeCreateFailed)) return false;
        // As in LogOn, the flag allows one repeat after the account is made.
        return ChangeUser(currentName, newName, true);
      case kLogonAlreadyOn:
        Box("The user " + newName + " is already logged on.", kRefusal);
        return false;
      case kLogonLocked:
        Box(kEngineLocked, kRefusal);
        return false;
      default:
        return true;
    }
  });
}

bool Client::GetNetworkUserName(const std::string& currentName) {
  return zt::GuardValue("NetworkModule::GetNetworkUserName", false, [&] {
    // This is what a window closed without a name returns. With option 1 the window opens only for
    // a change of user, and giving that up still counts as success, since someone is logged on.
    bool result = false;
    if (logonOption_ == 1) {
      if (currentName.empty()) return LogOnToServer(app::WindowsUserName);
      result = true;
    }
    // The client's log-on procedures and the core's check of a typed name.
    class Procedures final : public frmNetworkUserName::Procedures {
     public:
      // Joins the window to this client, so that the window needs to know only its own Procedures
      // interface.
      explicit Procedures(Client& client) : client_(client) {}
      bool LogOnToServer(const std::string& name) override { return client_.LogOnToServer(name); }
      bool ChangeNetUserName(const std::string& current, const std::string& name) override {
        return client_.ChangeNetUserName(current, name);
      }
      // Passing false lets the server be told that the user gave up.
      void LogOffOfServer() override { client_.LogOffOfServer(false); }
      bool UserNameIsValid(std::string& entryText) override { return varModule::UserNameIsValidEntry(entryText); }

     private:
      Client& client_;
    } procedures(*this);
    // Made after procedures and so destroyed before it, which the reference the window keeps
    // requires.
    frmNetworkUserName dialog(procedures);
    dialog.Load();
    // Names are offered only when both the server and the program's own setting allow it;
    // otherwise the user has to type one.
    if (GetNetworkAccountListOption() && !app::SuppressUserNameList) {
      for (const std::string& name : userNames_) {
        if (!name.empty()) dialog.comboUserName.AddItem(name);
      }
    }
    dialog.comboUserName.SetText("");
    // Put aside because the member is emptied while the window is open. A log-on made from the
    // window fills it again, and a change given up gets this value back below.
    const std::string loggedOn = networkUserName_;
    networkUserName_.clear();
    dialog.SetOldName(currentName);
    app::ModalDialogGuard modal;
    dialog.Show(true);
    networkUserName_ = dialog.AcceptedName();
    if (!networkUserName_.empty()) {
      app::CurrentUserName = networkUserName_;
      return true;
    }
    // A change of user given up: the user logged on stays so.
    if (!currentName.empty()) networkUserName_ = loggedOn;
    return result;
  });
}

void Client::LogOffOfServer(bool withoutSending) {
  // The name passed is the one held at this moment, which is "" while the log-on window is open
  // and nobody has been accepted.
  connection_->LogOffOfServer(withoutSending, networkUserName_);
}

// Without a server address InitNetwork leaves logonOption_ at -1; callers get 0 instead outside
// network mode.
int Client::NetworkLogonOption() { return networkMode_ ? logonOption_ : 0; }

void Client::LogServerEvent(int code, const std::string& text) { store_->LogServerEvent(code, text); }

}  // namespace NetworkModule
