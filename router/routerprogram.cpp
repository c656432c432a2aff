// Zandrel Tessaly - GPL-3.0-or-later
#include "router/routerprogram.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>

#include "controls/conversion/crosssessionmessagechannel.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/core/text.h"
#include "router/router.h"
#include "router/routercommand.h"
#include "router/routerdesktop.h"
#include "router/routermessages.h"
#include "router/routersettings.h"
#include "router/settingsdialog.h"

namespace router {
namespace {

// Turns the command line into one action. Parse collects the switches and the complaints about
// them; RunRouter tells the complaints, stores a -cmd command and then runs the first mode that
// applies: install or configure, uninstall, receive, or else the usage text. Receive drives a
// CRouter on an event loop until it has finished. Texts for the user go through Tell, failures to
// store or to receive through zt::Report.
constexpr int kOkOnly = 0;
constexpr int kExclamation = 48;
// A printout waits this long for a conversion that holds the virtual
// printer, when no -to limits it.
constexpr int kDefaultMutexWaitMs = 10 * 60 * 1000;

// Several modes may be set at once; RunRouter's order of tests decides between them, not the order
// on the command line.
struct Options {
  bool install = false, uninstall = false, configure = false, receive = false;
  std::optional<std::string> command;
  int64_t timeoutMs = 0;
  std::vector<std::string> problems;
};

Options Parse(const std::vector<std::string>& args) {
  Options o;
  int plain = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A lone "-" or "/" is a plain word, while a path such as "/tmp/a" counts as a switch and,
    // being unknown, is passed over without complaint.
    const bool isSwitch = a.size() > 1 && (a[0] == '-' || a[0] == '/');
    if (!isSwitch) {
      // The first plain word is let through in silence: for "a b c" the complaints name b and c.
      if (++plain > 1) o.problems.push_back(zt::text::ReplaceAll(messages::kIgnoredArgument, "%s", a));
      continue;
    }
    const std::string name = a.substr(1);
    auto is = [&](const char* s) { return zt::text::EqualsNoCase(name, s); };
    // Takes the next argument whatever it looks like and moves i past it: in "-to -r" the "-r" is
    // the time and no longer a switch.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        o.problems.push_back(zt::text::ReplaceAll(messages::kMissingArgument, "%s", name));
        return std::nullopt;
      }
      return args[++i];
    };
    if (is("i")) o.install = true;
    else if (is("u")) o.uninstall = true;
    else if (is("c")) o.configure = true;
    else if (is("r")) o.receive = true;
    else if (is("cmd")) o.command = value();
    else if (is("to")) {
      // Text that is not a number gives 0, the same as no -to at all.
      if (auto v = value()) o.timeoutMs = ParseInt32(*v).value_or(0);
    }
    // "Embedding", "Automation" and switches of no meaning are passed over.
  }
  return o;
}

void Tell(RouterDesktop& desktop, const std::string& text, int style) {
  if (desktop.HasScreen()) {
    desktop.ShowMessage(text, messages::kCaption, style);
  } else {
    std::fprintf(stderr, "%s\n", zt::text::ReplaceAll(text, "\r\n", "\n").c_str());
  }
}

// The handler entry goes to the user's settings, and to the machine's when
// the administrator installs.
void WriteHandler() {
  RouterSettings::SetHandler(Scope::kUser, HandlerCommandLine());
  if (::geteuid() == 0) RouterSettings::SetHandler(Scope::kMachine, HandlerCommandLine());
}

int Receive(const Options& o, RouterDesktop& desktop, zt::EventLoop& loop) {
  CRouter router(desktop, &loop);
  uid_t spooler = 0;
  router.SetSpooler(transmuto::SpoolerUid(&spooler) && spooler != 0 && ::geteuid() == spooler);
  // "-to 5000" limits this wait to five seconds as well; without it the wait is 600000 ms.
  const int wait = o.timeoutMs > 0 ? static_cast<int>(o.timeoutMs) : kDefaultMutexWaitMs;
  const bool receiving = router.StartReceiving(wait);
  if (!receiving) {
    zt::SetPendingError(zt::errnum::kPermissionDenied, router.LastError());
    zt::Report(false, "Router");
    zt::ClearPendingError();
    if (o.timeoutMs <= 0) return 1;  // nothing would ever end the wait
  }
  if (o.timeoutMs > 0) router.SetStartTimeout(o.timeoutMs);
  while (!router.Finished()) loop.Run();
  // With -to the loop runs even after a failed start, so the exit code has to remember the
  // failure.
  return receiving ? 0 : 1;
}

}  // namespace

std::string HandlerCommandLine() {
  std::error_code ec;
  // The link gives the program's full path however it was started; the error_code form reports a
  // failure in ec instead of throwing.
  std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  if (ec) self = "zandrel-tessaly-router";
  return QuoteWord(self) + " -r";
}

int RunRouter(const std::vector<std::string>& args, RouterDesktop& desktop, zt::EventLoop* loop) {
  return zt::GuardValue("Router", 1, [&] {
    const Options o = Parse(args);
    for (const std::string& p : o.problems) Tell(desktop, p, kExclamation);
    // Stored before any mode runs, so that with "-cmd ... -i" the model read below already sees
    // the new command.
    if (o.command && !RouterSettings::SetRouterCommand(Scope::kMachine, *o.command)) {
      zt::SetPendingError(zt::errnum::kPermissionDenied,
                          RouterSettings::FilePath(Scope::kMachine) + " cannot be written");
      zt::Report(false, "Router");
      zt::ClearPendingError();
    }
    if (o.install || o.configure) {
      WriteHandler();
      const RouterSettingsModel model = RouterSettingsModel::Read();
      // -c wins over -i: both write the handler entry, but with -c no default command is set.
      if (o.configure) {
        ShowSettingsDialog(desktop);
      } else if (!RouterSettingsModel::InstallDefaultCommand(model)) {
        Tell(desktop, messages::kNoApplications, kExclamation);
      }
      return 0;
    }
    if (o.uninstall) {
      // What -i wrote goes: the handler entry and the default command.
      RouterSettings::RemoveHandler(Scope::kUser);
      RouterSettingsModel::RemoveDefaultCommand(Scope::kUser);
      if (::geteuid() == 0) {
        RouterSettings::RemoveHandler(Scope::kMachine);
        RouterSettingsModel::RemoveDefaultCommand(Scope::kMachine);
      }
      return 0;
    }
    // Without a loop from the caller the UI loop is used, so main installs it before calling
    // RunRouter.
    if (o.receive) return Receive(o, desktop, loop ? *loop : zt::EventLoop::Ui());
    // A command stored is what was asked: the usage text would say that it
    // was not understood.
    if (o.command && o.problems.empty()) return 0;
    Tell(desktop, messages::kUsage, kOkOnly);
    return 0;
  });
}

}  // namespace router
