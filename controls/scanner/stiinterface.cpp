// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/stiinterface.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "controls/scanner/overrides.h"
#include "controls/scanner/profilefile.h"
#include "controls/scanner/sanedevice.h"
#include "controls/scanner/saneoptions.h"
#include "platform/core/files.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/core/roots.h"
#include "platform/core/text.h"
#include "platform/ipc/localsocket.h"

namespace capturon {
namespace {

// Start of each receiver's socket name, which goes on with process id and program name, as in
// "scanbutton.4321.viewer". GetRunningApplications takes the names apart again, so both must
// change together.
constexpr const char* kPrefix = "scanbutton.";
constexpr int64_t kPollMs = 100;
constexpr int64_t kSilentPeerMs = 5000;  // a peer that sends nothing is let go
constexpr int kSendWaitMs = 2000;
constexpr int kReplyWaitMs = 5000;

// The control that gets button events. CreateReceiver sets it, so the latest receiver wins, and
// posted events test it before they fire.
CCapturonCtrl* gLaunchTarget = nullptr;  // control's thread only

std::string ProgramName() {
  char buf[4096];
  // readlink adds no terminating zero, so the string is built from the returned length.
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string path = n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string("program");
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole string.
  std::string name = path.substr(path.rfind('/') + 1);
  std::string clean;
  for (char c : name)
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.') clean += c;
  // The result becomes part of a socket name, so it is kept short and never empty. "scan tool" has
  // become "scantool" by now.
  return clean.empty() ? "program" : clean.substr(0, 40);
}

// Inside single quotes the shell gives no character a special meaning, so only the quote itself
// needs care: it's becomes 'it'\''s'.
std::string Quoted(const std::string& s) {
  return "'" + zt::text::ReplaceAll(s, "'", "'\\''") + "'";
}

void ReportProblem(const std::string& text, const char* where) {
  zt::SetPendingError(zt::errnum::kPermissionDenied, text);
  zt::Report(false, where);
  zt::ClearPendingError();
}

// "launch <type>", nothing else.
bool ParseLaunch(const std::string& message, int32_t& type) {
  const std::string head = "launch ";
  if (message.compare(0, head.size(), head) != 0) return false;
  const std::string digits = message.substr(head.size());
  // At most four digits keep stoi from overflowing or throwing. Signs, spaces and trailing text
  // are refused, so "launch 12" gives 12 and "launch 12x" gives nothing.
  if (digits.empty() || digits.size() > 4 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  type = std::stoi(digits);
  return true;
}

}  // namespace

struct CSTIInterface::Receiver {
  CCapturonCtrl* control = nullptr;
  zt::EventLoop* loop = nullptr;
  zt::ipc::LocalListener listener;
  zt::TimerId timer = 0;
  struct Peer {
    std::unique_ptr<zt::ipc::LocalConnection> connection;
    int64_t since;
  };
  std::vector<Peer> peers;
  // Lifetime token: posted events hold a weak pointer to it, which expires with the receiver.
  std::shared_ptr<int> alive = std::make_shared<int>(0);

  void Poll();
  void Take(zt::ipc::LocalConnection& c, const std::string& message);
};

// Runs on the control's loop, so it accepts and receives with a wait of 0. A connection gets one
// message: after that, or after an error, it is dropped.
void CSTIInterface::Receiver::Poll() {
  const int64_t now = loop->GetClock().NowMs();
  while (auto c = listener.Accept(0)) peers.push_back({std::move(c), now});
  for (std::size_t i = 0; i < peers.size();) {
    std::string message;
    const auto status = peers[i].connection->Receive(message, 0);
    if (status == zt::ipc::LocalConnection::Status::kOk) {
      Take(*peers[i].connection, message);
    } else if (status == zt::ipc::LocalConnection::Status::kTimedOut &&
               now - peers[i].since < kSilentPeerMs) {
      // Only a silent peer that is still in time stays. Accepted at 10000, it is kept at 14900 and
      // dropped at 15000. In the other cases the erase moves the next peer to index i, so i must
      // not advance.
      ++i;
      continue;
    }
    peers.erase(peers.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void CSTIInterface::Receiver::Take(zt::ipc::LocalConnection& c, const std::string& message) {
  int32_t type = 0;
  // Both tests are needed: the first checks the form of the message, the second that its number is
  // a known type, which makes the later cast to LaunchType valid.
  if (!ParseLaunch(message, type) || !IsValidLaunchType(type)) {
    c.Send("refused", 200);
    ReportProblem("a scanner-button launch that is not one was refused",
                  "CSTIInterface::LaunchWindowProc");
    return;
  }
  // Says that the launch was accepted, not that the program has handled it.
  c.Send("ok", 200);
  // The event comes later, outside the sender's call.
  std::weak_ptr<int> token = alive;
  loop->Post(
      [token, type] {
        // The receiver may be gone by the time the loop gets here, and the control with it. The
        // event is then dropped.
        if (token.expired() || gLaunchTarget == nullptr) return;
        gLaunchTarget->FireScannerButtonPressed(static_cast<LaunchType>(type));
      },
      "CSTIInterface::LaunchWindowProc");
}

CSTIInterface::CSTIInterface() = default;

CSTIInterface::~CSTIInterface() {
  if (!receiver_) return;
  // The timer's callback holds a bare pointer to the receiver, so it must stop before the receiver
  // is destroyed.
  if (receiver_->timer != 0) receiver_->loop->StopTimer(receiver_->timer);
  // Another receiver may have put its own control here since, and that one must stay.
  if (gLaunchTarget == receiver_->control) gLaunchTarget = nullptr;
}

std::unique_ptr<CSTIInterface> CSTIInterface::CreateReceiver(CCapturonCtrl* control,
                                                             zt::EventLoop* loop) {
  auto sti = std::make_unique<CSTIInterface>();
  auto r = std::make_unique<Receiver>();
  r->control = control;
  r->loop = loop;
  gLaunchTarget = control;
  const std::string name = kPrefix + std::to_string(::getpid()) + "." + ProgramName();
  try {
    if (r->listener.Listen(name, zt::ipc::PeerPolicy::SameUser()) !=
        zt::ipc::LocalListener::Result::kListening) {
      ReportProblem("no scanner-button receiver: " + r->listener.Error(),
                    "CSTIInterface::CreateReceiver");
      return sti;  // the control works on without button launches
    }
  } catch (const zt::Error& e) {
    ReportProblem(std::string("no scanner-button receiver: ") + e.what(),
                  "CSTIInterface::CreateReceiver");
    return sti;
  }
  // The bare pointer stays valid when r is moved into receiver_, because only the ownership moves
  // and not the object.
  Receiver* raw = r.get();
  r->timer = r->loop->StartTimer(kPollMs, true, [raw] { raw->Poll(); }, "CSTIInterface::Poll");
  sti->receiver_ = std::move(r);
  return sti;
}

// False too when listening failed, since CreateReceiver then returns an object without a
// receiver_.
bool CSTIInterface::IsReceiver() const { return receiver_ && receiver_->listener.IsListening(); }

bool CSTIInterface::IsValidLaunchType(int32_t type) {
  return type == kSTIScanCommand || type == kSTIScanAndPrintCommand ||
         type == kSTIScanAndFaxCommand || type == kSTIDeviceConnectedCommand ||
         type == kSTIUnknownCommand;
}

// Maps scanbd's action names to event names, ignoring case and outer spaces, so " Print " and
// "copy" share one event. Any other action gets a name made from itself, under which a launch type
// can be stored as well.
std::string CSTIInterface::EventForAction(const std::string& action) {
  const std::string a = zt::text::LCase(zt::text::Trim(action));
  if (a == "scan") return "{A6C5A715-8C6E-11d2-977A-0000F87A926F}";
  if (a == "copy" || a == "print") return "{B441F425-8C6E-11d2-977A-0000F87A926F}";
  if (a == "fax" || a == "email" || a == "mail") return "{C00EB793-8C6E-11d2-977A-0000F87A926F}";
  return ProfileFile::CleanName(action);
}

// Registering and unregistering both find the script through this function, so a change to the
// naming would strand existing scripts. Replacing slashes and dots keeps the file inside the
// folder: "a/b" becomes "a_b.sh".
std::string CSTIInterface::LaunchScriptPath(const std::string& appName) {
  std::string clean;
  for (char c : appName)
    clean += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
  if (clean.empty()) clean = "program";
  return zt::roots::ConfigDir() + "/scanbutton/" + clean + ".sh";
}

bool CSTIInterface::RegisterSTILaunch(const std::string& appName, const std::string& appPath) {
  // The script runs from the daemon, where a relative path would depend on the daemon's working
  // directory.
  if (appPath.empty() || appPath.front() != '/') return false;
  const std::string path = LaunchScriptPath(appName);
  if (!zt::roots::EnsureDir(path.substr(0, path.rfind('/')))) return false;
  const std::string script =
      "#!/bin/sh\n"
      "# A scanner-button action for scanbd: it passes the button\n"
      "# (SCANBD_ACTION) and the scanner (SCANBD_DEVICE) on to the program.\n"
      "# scanbd must run as this file's user, never as root: the user may\n"
      "# change this file, and it runs with the daemon's rights.\n"
      "exec " + Quoted(zt::roots::ProgramDir() + "/zt-scanbutton") + " " + Quoted(appName) + " " +
      Quoted(appPath) + "\n";
  // The mode makes the script executable, which scanbd needs to start it.
  return zt::files::ReplaceFile(path, script, nullptr, 0755) == zt::files::ReplaceResult::kOk;
}

void CSTIInterface::UnregisterSTILaunch(const std::string& appName) {
  ::unlink(LaunchScriptPath(appName).c_str());
}

LaunchType CSTIInterface::GetSTILaunchInformation(std::string& deviceName,
                                                  const sane::NetworkScanners& network) {
  const char* action = std::getenv("SCANBD_ACTION");
  // Without an action the program was not started by a button. deviceName is left as the caller
  // set it, as it also is when the device is not found below.
  if (action == nullptr || *action == '\0') return kNotSTI;
  // Kept for ConfigureLaunchTypeForButton, which does nothing until an action has been seen here.
  eventName_ = EventForAction(action);
  const int32_t type = GetButtonLaunchType(eventName_);
  const char* device = std::getenv("SCANBD_DEVICE");
  if (device != nullptr && *device != '\0') {
    // The scanner's name in the control's list: its interface's list, named
    // as that interface names it.
    if (auto lib = sane::SaneLibrary::Get()) {
      const auto all = lib->Devices();
      for (const auto& d : all) {
        if (d.name != device) continue;
        // The names are made for a whole list at once, so the list must hold the same scanners as
        // the control's: network scanners in one, the rest in the other.
        std::vector<sane::DeviceInfo> group;
        for (const auto& g : all)
          if (sane::IsNetworkScanner(network, g) == sane::IsNetworkScanner(network, d))
            group.push_back(g);
        const auto names = sane::DisplayNames(group, sane::IsNetworkScanner(network, d) ? 255 : 33);
        for (std::size_t i = 0; i < group.size(); ++i)
          if (group[i].name == d.name) deviceName = names[i];
      }
    }
  }
  // A button without a usable stored type still counts as a button launch, of the unknown kind.
  return IsValidLaunchType(type) ? static_cast<LaunchType>(type) : kSTIUnknownCommand;
}

void CSTIInterface::ConfigureLaunchTypeForButton(LaunchType launchType) {
  if (!eventName_.empty()) SetButtonLaunchType(eventName_, launchType, true);
}

std::vector<std::string> CSTIInterface::GetRunningApplications() {
  running_.clear();
  std::string dir;
  try {
    dir = zt::ipc::RuntimeDir();
  } catch (const zt::Error&) {
    return {};  // no runtime folder: no receivers
  }
  std::vector<std::string> files;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (const dirent* e = ::readdir(d)) files.emplace_back(e->d_name);
    ::closedir(d);
  }
  // readdir promises no order. Sorting gives the same indexes for the same set of files.
  std::sort(files.begin(), files.end());
  const std::string own = std::to_string(::getpid());
  for (const std::string& f : files) {
    // Comparing from position 0 only tests the start of the name. Lock files next to the sockets
    // are passed over.
    if (f.rfind(kPrefix, 0) != 0 || (f.size() > 5 && f.compare(f.size() - 5, 5, ".lock") == 0))
      continue;
    const std::string rest = f.substr(std::string(kPrefix).size());
    // The first dot ends the process id, so the program name may contain dots itself:
    // "4321.my.app" gives 4321 and "my.app".
    const std::size_t dot = rest.find('.');
    if (dot == std::string::npos || dot == 0) continue;
    const std::string pid = rest.substr(0, dot);
    if (!std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        pid == own)
      continue;
    // Entries stay in step with the returned names, so a position in that list is the appIndex for
    // SendLaunchInformationToReceiver.
    running_.push_back({rest.substr(dot + 1), dir + "/" + f});
  }
  std::vector<std::string> names;
  for (const App& a : running_) names.push_back(a.name);
  return names;
}

bool CSTIInterface::SendLaunchInformationToReceiver(LaunchType launchType, int32_t appIndex) {
  if (launchType == kNotSTI || !IsValidLaunchType(launchType)) return false;
  // Lists the programs only when no list is held. A new listing here could shift the positions the
  // caller chose from.
  if (running_.empty()) GetRunningApplications();
  if (appIndex < 0 || static_cast<std::size_t>(appIndex) >= running_.size()) return false;
  std::string error;
  auto c = zt::ipc::ConnectLocal(running_[static_cast<std::size_t>(appIndex)].socket, kSendWaitMs,
                                 zt::ipc::PeerPolicy::SameUser(), &error);
  if (!c) return false;  // the program has gone
  if (c->Send("launch " + std::to_string(launchType), kSendWaitMs) !=
      zt::ipc::LocalConnection::Status::kOk)
    return false;
  std::string reply;
  // True only for an "ok" within the wait. A refusal, a closed connection and silence all give
  // false.
  return c->Receive(reply, kReplyWaitMs) == zt::ipc::LocalConnection::Status::kOk && reply == "ok";
}

}  // namespace capturon
