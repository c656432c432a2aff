// Zandrel Tessaly - GPL-3.0-or-later
#include "router/router.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "controls/conversion/colourreduction.h"
#include "controls/conversion/crosssessionmessagechannel.h"
#include "controls/conversion/pagetiffappender.h"
#include "controls/conversion/virtualprinterreceiver.h"
#include "platform/core/atomicfile.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/core/roots.h"
#include "platform/core/tempnames.h"
#include "platform/core/text.h"
#include "platform/ipc/handover.h"
#include "platform/ipc/instancelock.h"
#include "platform/shell/launch.h"
#include "router/routercommand.h"
#include "router/routerdesktop.h"
#include "router/routermessages.h"
#include "router/routersettings.h"

namespace router {
namespace {

using transmuto::DibPage;

constexpr int kStopIcon = 16;
constexpr int kInformationIcon = 64;
// A page with nothing on it becomes a blank letter page at 300 dots per inch.
constexpr uint16_t kLetterWidth = 2550, kLetterHeight = 3300, kLetterRowBytes = 320;

void ReportProblem(const std::string& procedure, const std::string& why) {
  zt::SetPendingError(zt::errnum::kPathFileAccess, why);
  zt::Report(false, procedure);
  zt::ClearPendingError();
}

std::string Format(const char* pattern, const std::string& value) {
  return zt::text::ReplaceAll(pattern, "%s", value);
}

// How long the router watches a program it started for a printout: until
// it has taken the file, or ended without it.
constexpr int kWatchPollMs = 250;
constexpr int64_t kWatchLimitMs = 120000;

// "Printout <date and time>", the name a printout has wherever it goes.
std::string PrintoutStem() {
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", std::localtime(&now));
  return std::string("Printout ") + stamp;
}

// A fresh printout in folder, "Printout <date>.tif" or "Printout <date>
// (n).tif", reserved by creating it; "" when none can be made.
std::string NewPrintoutIn(const std::string& folder, int* error = nullptr) {
  const std::string stem = folder + "/" + PrintoutStem();
  std::string path;
  const int fd = zt::temp::CreateNumberedFile(
      [&](int n) { return n == 1 ? stem + ".tif" : stem + " (" + std::to_string(n) + ").tif"; }, 1,
      999, &path, error);
  if (fd < 0) return std::string();
  ::close(fd);
  return path;
}

std::string NewPrintoutPath() { return NewPrintoutIn(zt::roots::TempDir()); }

// A printout the router made in the temp folder: "Printout <date>.tif"
// (with " (n)"), or "ZPRxxxx.tif" of earlier versions.
bool IsPrintoutName(const char* name) {
  const std::size_t length = std::strlen(name);
  if (length < 4 || !zt::text::EqualsNoCase(name + length - 4, ".tif")) return false;
  if (length == 11 && std::strncmp(name, "ZPR", 3) == 0) {
    for (int i = 3; i < 7; ++i)
      if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
  }
  // "Printout " and "YYYY-MM-DD HH-MM-SS".
  if (length < 32 || std::strncmp(name, "Printout ", 9) != 0) return false;
  static constexpr char kShape[] = "0000-00-00 00-00-00";
  for (int i = 0; i < 19; ++i) {
    const char c = name[9 + i];
    if (kShape[i] == '0' ? !std::isdigit(static_cast<unsigned char>(c)) : c != kShape[i])
      return false;
  }
  return length == 32 || name[28] == ' ';
}

bool CopyFile(const std::string& from, const std::string& to, std::string* error) {
  std::ifstream in(from, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  int err = 0;
  if (!in || zt::files::ReplaceFile(to, bytes.str(), &err, 0666) != zt::files::ReplaceResult::kOk) {
    if (error) *error = to + ": " + std::strerror(err ? err : EIO);
    return false;
  }
  return true;
}

}  // namespace

const std::vector<KnownApplication>& KnownApplications() {
  static const std::vector<KnownApplication> apps = {
      {"zandrel-varkel", "Zandrel Varkel", "%s -d"},
      {"zandrel-tessaly", "Zandrel Tessaly", "%s -d"},
  };
  return apps;
}

std::string ApplicationPath(const KnownApplication& app) {
  const std::string folder = zt::roots::ProgramDir();
  const std::string beside = folder + "/" + app.programFile;
  if (::access(beside.c_str(), X_OK) == 0) return beside;
  // Run from the build tree: the router is built in router/, the program
  // in app/ beside it.
  const std::size_t slash = folder.rfind('/');
  if (slash != std::string::npos && folder.compare(slash, std::string::npos, "/router") == 0) {
    const std::string built = folder.substr(0, slash) + "/app/" + app.programFile;
    if (::access(built.c_str(), X_OK) == 0) return built;
  }
  const char* path = std::getenv("PATH");
  for (const std::string& dir : zt::text::Split(path ? path : "", ":")) {
    if (dir.empty() || dir[0] != '/') continue;
    const std::string candidate = dir + "/" + app.programFile;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::string();
}

uint32_t AcceptedKindsOfReply(uint32_t reply) {
  return (reply & 0x8000u) ? (reply & 0x7FFFu) : transmuto::kAcceptBilevel;
}

pid_t RunningMainProgram() {
  const zt::ipc::InstanceLock lock(zt::ipc::InstanceLockPath());
  const pid_t pid = lock.HolderPid();
  if (pid <= 0 || pid == ::getpid()) return 0;
  return ::kill(pid, 0) == 0 || errno == EPERM ? pid : 0;
}

int RemoveOldPrintouts(const std::string& folder, std::time_t now) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsPrintoutName(entry->d_name)) continue;
    const std::string path = folder + "/" + entry->d_name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    const auto hours = (now - st.st_mtime) / 3600;
    if (hours > 24 && ::unlink(path.c_str()) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

struct CRouter::Impl {
  class Receiver final : public transmuto::VirtualPrinterReceiver {
   public:
    Receiver(CRouter::Impl& owner, zt::EventLoop* loop)
        : VirtualPrinterReceiver(loop), owner_(owner) {}
    ~Receiver() override { Stop(); }

   protected:
    void DocumentStarted() override { owner_.Started(); }
    void PageReceived(const DibPage& page) override { owner_.Page(page); }
    void DocumentEnded(bool error) override { owner_.Ended(error); }
    void IdleTimeout() override {}  // never armed

   private:
    CRouter::Impl& owner_;
  };

  Impl(RouterDesktop& d, zt::EventLoop* l)
      : desktop(d), loop(l ? *l : zt::EventLoop::Ui()), receiver(*this, &loop) {
    // The print job is done only when the printout has gone on: the driver
    // tells the spooler when a program started for it died without it.
    receiver.HoldEndConfirmation(true);
  }

  RouterDesktop& desktop;
  zt::EventLoop& loop;
  Receiver receiver;
  zt::TimerId startTimer = 0;
  bool spooler = false;
  bool finished = false;
  std::string outputPath;
  std::vector<std::string> outputs;
  int pages = 0;
  pid_t intake = 0;
  uint32_t kinds = transmuto::kAcceptBilevel;
  bool thorough = false;
  std::string handedTo;
  std::string lastError;
  struct Started {
    pid_t pid;
    std::string file;
  };
  std::vector<Started> watched;
  zt::TimerId watchTimer = 0;
  int64_t watchedMs = 0;
  bool notTaken = false;  // a program started for the printout died without it
  bool keptNotTaken = false;  // and the printout went into the documents folder

  // Tells the driver, and so the spooler, how the printout went on; before
  // anything waits for the user, who may take longer than the driver waits.
  void Confirm() {
    receiver.ConfirmEnd(!notTaken      ? transmuto::kEndTaken
                        : keptNotTaken ? transmuto::kEndNotTaken
                                       : transmuto::kEndNotTakenLeft);
  }

  void Tell(const std::string& text, const std::string& caption, int style) {
    if (desktop.HasScreen()) {
      Confirm();
      desktop.ShowMessage(text, caption, style);
    } else {
      zt::Report(false, "Router: " + text);
    }
  }

  void Finish() {
    Confirm();
    finished = true;
    loop.Quit();
  }

  void Started() {
    if (startTimer != 0) loop.StopTimer(startTimer);
    startTimer = 0;
    if (spooler) return;
    outputPath = NewPrintoutPath();
    outputs.clear();
    if (!outputPath.empty()) outputs.push_back(outputPath);
    pages = 0;
    intake = RunningMainProgram();
    // The running program cannot be asked; it answers as one that takes
    // bilevel pages.
    kinds = AcceptedKindsOfReply(0);
    if (!intake) {
      const std::string command = RouterSettings::RouterCommand(Scope::kMachine);
      if (!command.empty()) {
        if (auto v = RouterSettings::AcceptedImages(ProgramFileOf(command)))
          kinds = static_cast<uint32_t>(*v);
      }
    }
    // The user's choice counts over the machine's, as the settings dialog
    // shows it.
    auto reduction = RouterSettings::ColorReduction(Scope::kUser);
    if (!reduction) reduction = RouterSettings::ColorReduction(Scope::kMachine);
    thorough = reduction.value_or(0) != 0;
  }

  void Page(const DibPage& page) {
    if (outputPath.empty() || kinds == 0) return;
    transmuto::AppendOutcome outcome;
    bool ok;
    if (page.Rows() == 0) {
      std::vector<uint8_t> blank(std::size_t{kLetterRowBytes} * kLetterHeight, 0xFF);
      ok = transmuto::AppendBilevelPage(outputPath, kLetterWidth, kLetterHeight, 300, 300, 1,
                                        blank.data(), 4, false, &outcome);
    } else {
      int xDpi = transmuto::DotsPerInch(page.header.xPelsPerMeter);
      int yDpi = transmuto::DotsPerInch(page.header.yPelsPerMeter);
      if (xDpi <= 0 && yDpi <= 0) xDpi = yDpi = 300;
      if (xDpi <= 0) xDpi = yDpi;
      if (yDpi <= 0) yDpi = xDpi;
      const auto x = static_cast<uint16_t>(std::min(xDpi, 65535));
      const auto y = static_cast<uint16_t>(std::min(yDpi, 65535));
      const transmuto::ReducedPage reduced = transmuto::ReduceColours(page, kinds, thorough);
      const DibPage& p = reduced.page;
      const auto width = static_cast<uint16_t>(p.header.width);
      const auto rows = static_cast<uint16_t>(p.Rows());
      const bool bottomUp = p.header.height > 0;
      if (p.header.bitCount == 8) {
        ok = transmuto::AppendGreyPage(outputPath, width, rows, x, y, p.rows, 4, bottomUp, &outcome);
      } else if (p.header.bitCount == 24) {
        ok = transmuto::AppendColourPage(outputPath, width, rows, x, y, p.rows, 4, bottomUp, &outcome);
      } else {
        const bool blackFirst = !p.palette.empty() && p.palette[0].blue == 0 &&
                                p.palette[0].green == 0 && p.palette[0].red == 0 &&
                                p.palette[0].reserved == 0;
        ok = transmuto::AppendBilevelPage(outputPath, width, rows, x, y, blackFirst ? 1 : 0, p.rows,
                                          4, bottomUp, &outcome);
      }
    }
    if (ok) {
      ++pages;
      return;
    }
    lastError = outcome.error;
    if (!outcome.writtenTo.empty()) {
      // The rest of the printout goes on in the file that took this page.
      ++pages;
      outputPath = outcome.writtenTo;
      outputs.push_back(outputPath);
    }
    ReportProblem("Router.PageReceived", lastError);
  }

  void Discard() {
    for (const std::string& f : outputs) ::unlink(f.c_str());
    outputs.clear();
  }

  // Hands one printout file on: the program that was running at the start
  // when it still runs, the configured command, or the user's choice.
  void HandOn(const std::string& file) {
    if (intake && RunningMainProgram() == intake) {
      zt::ipc::WriteHandOverRequest({file, zt::ipc::kPrintoutCommand});
      handedTo = "program";
      return;
    }
    std::string command = RouterSettings::RouterCommand(Scope::kUser);
    if (!command.empty() && !ProgramExists(command)) {
      RouterSettings::DeleteRouterCommand(Scope::kUser);
      command.clear();
    }
    if (command.empty()) command = RouterSettings::RouterCommand(Scope::kMachine);
    if (!command.empty()) {
      std::string why;
      pid_t pid = -1;
      if (LaunchCommand(command, file, &why, &pid)) {
        handedTo = "command";
        watched.push_back({pid, file});
        return;
      }
      ReportProblem("Router.DocumentEnded", "the printout's command could not start: " + why);
    }
    if (desktop.HasScreen()) {
      Confirm();  // the user has it
      if (const auto target = desktop.AskSavePath()) {
        std::string why;
        if (CopyFile(file, *target, &why)) {
          ::unlink(file.c_str());
          handedTo = "saved";
          return;
        }
        Tell(why, messages::kErrorCaption, kStopIcon);
      } else {
        ::unlink(file.c_str());  // the user did not want it
        handedTo.clear();
        return;
      }
    }
    // Nowhere to show a dialog: the printout stays in the user's documents.
    const std::string target = KeepInDocuments(file);
    handedTo = "kept";
    if (!target.empty())
      Tell(Format(messages::kKeptInDocuments, target), messages::kCaption, kInformationIcon);
  }

  // Moves a printout into the user's documents folder; its path there, or
  // "" when it stays where it is (and that is reported).
  std::string KeepInDocuments(const std::string& file) {
    const std::string folder = zt::roots::DocumentsDir();
    zt::roots::EnsureDir(folder);
    int err = 0;
    const std::string target = NewPrintoutIn(folder, &err);
    std::string why = folder + ": " + std::strerror(err ? err : EIO);
    if (!target.empty() && CopyFile(file, target, &why)) {
      ::unlink(file.c_str());
      return target;
    }
    if (!target.empty()) ::unlink(target.c_str());
    ReportProblem("Router.DocumentEnded", why + "; the printout stays at " + file);
    return std::string();
  }

  // A program started for a printout that ends without taking it (it could
  // not start in this session) leaves it in the documents folder, and the
  // main program names it at its next start.  The main program has taken
  // it once it holds its single-instance lock: it opens its file at its
  // start and deletes it (-d) at its end.
  void WatchStarted() {
    for (auto it = watched.begin(); it != watched.end();) {
      const int code = zt::shell::StartedProgramExit(it->pid);
      const bool taken = ::access(it->file.c_str(), F_OK) != 0 || RunningMainProgram() == it->pid;
      const bool ended = code != -1;
      if (!taken && ended && code != 0) {
        notTaken = true;
        const std::string target = KeepInDocuments(it->file);
        keptNotTaken = !target.empty();
        if (!target.empty()) {
          zt::ipc::RecordKeptPrintout(target);
          handedTo = "kept";
          Tell(Format(messages::kKeptAfterFailure, target), messages::kErrorCaption, kStopIcon);
        }
      }
      if (taken || ended || watchedMs >= kWatchLimitMs) {
        it = watched.erase(it);
      } else {
        ++it;
      }
    }
    if (watched.empty()) {
      if (watchTimer != 0) loop.StopTimer(watchTimer);
      watchTimer = 0;
      Finish();
    }
  }

  void Ended(bool error) {
    handedTo.clear();
    notTaken = false;
    keptNotTaken = false;
    if (error && !receiver.LastError().empty()) lastError = receiver.LastError();
    if (pages == 0) {
      Discard();
    } else {
      if (error) Tell(messages::kAborted, messages::kErrorCaption, kStopIcon);
      for (const std::string& file : outputs) HandOn(file);
    }
    RemoveOldPrintouts(zt::roots::TempDir(), std::time(nullptr));
    if (spooler) Tell(messages::kNoSpooling, messages::kErrorCaption, kStopIcon);
    if (watched.empty()) {
      Finish();
      return;
    }
    watchedMs = 0;
    watchTimer = loop.StartTimer(
        kWatchPollMs, true,
        [this] {
          watchedMs += kWatchPollMs;
          WatchStarted();
        },
        "Router.WatchStarted");
  }
};

CRouter::CRouter(RouterDesktop& desktop, zt::EventLoop* loop)
    : d_(std::make_unique<Impl>(desktop, loop)) {}

CRouter::~CRouter() {
  if (d_->startTimer != 0) d_->loop.StopTimer(d_->startTimer);
  if (d_->watchTimer != 0) d_->loop.StopTimer(d_->watchTimer);
}

bool CRouter::StartReceiving(int mutexWaitMs) {
  const bool ok = d_->receiver.Start(mutexWaitMs);
  if (!ok) d_->lastError = d_->receiver.LastError();
  return ok;
}

void CRouter::SetStartTimeout(int64_t ms) {
  Impl& d = *d_;
  if (d.startTimer != 0) d.loop.StopTimer(d.startTimer);
  d.startTimer = d.loop.StartTimer(ms, false, [&d] {
    d.startTimer = 0;
    d.receiver.Stop();
    d.Finish();
  }, "Router.StartTimeout");
}

void CRouter::SetSpooler(bool spooler) { d_->spooler = spooler; }
bool CRouter::Spooler() const { return d_->spooler; }
bool CRouter::Finished() const { return d_->finished; }
const std::vector<std::string>& CRouter::Outputs() const { return d_->outputs; }
const std::string& CRouter::HandedTo() const { return d_->handedTo; }
std::string CRouter::LastError() const { return d_->lastError; }

}  // namespace router
