// Zandrel Tessaly - GPL-3.0-or-later
#include "router/backend.h"

#include <cups/cups.h>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "controls/common/utilities.h"
#include "controls/conversion/crosssessionmessagechannel.h"
#include "controls/conversion/dibpage.h"
#include "controls/conversion/virtualprinterdriver.h"
#include "platform/core/roots.h"
#include "platform/core/text.h"
#include "router/rasteriser.h"
#include "router/routercommand.h"
#include "router/routersettings.h"

namespace router {
namespace {

constexpr int kDpi = 300;
// A receiver that listens answers at once.
constexpr int kFindReceiverMs = 1500;
// The router started for a printout has this long to start listening.
constexpr int kRouterStartMs = 30000;
// The router ends by itself when the job does not reach it by then.
constexpr const char* kRouterStartLimit = "60000";
// How long the receiver may take to confirm the end of the document: the
// router confirms it once the printout has gone on, after watching a
// program it started for it for up to 2 minutes.
constexpr int kConfirmMs = 150000;
// The operation policy of CUPS' default configuration that makes every job
// authenticate.
constexpr const char* kAuthenticatedPolicy = "authenticated";

void Log(const char* level, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", level, text.c_str());
}

// The job's user's own environment, in place of the spooler's.
void BecomeUserEnvironment(const passwd& pw) {
  ::clearenv();
  ::setenv("HOME", pw.pw_dir, 1);
  ::setenv("USER", pw.pw_name, 1);
  ::setenv("LOGNAME", pw.pw_name, 1);
  ::setenv("PATH", "/usr/local/bin:/usr/bin:/bin", 1);
  ::setenv("TMPDIR", "/tmp", 1);
  const std::string runtime = "/run/user/" + std::to_string(pw.pw_uid);
  struct stat st {};
  if (::stat(runtime.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == pw.pw_uid) {
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    // The user's desktop, where a router started from here shows its windows.
    if (::stat((runtime + "/wayland-0").c_str(), &st) == 0 && st.st_uid == pw.pw_uid)
      ::setenv("WAYLAND_DISPLAY", "wayland-0", 1);
  }
  const std::string display = UserDisplay(pw.pw_uid, "/tmp/.X11-unix");
  if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
  const std::string xauthority = std::string(pw.pw_dir) + "/.Xauthority";
  if (::access(xauthority.c_str(), R_OK) == 0) ::setenv("XAUTHORITY", xauthority.c_str(), 1);
}

}  // namespace

std::string UserDisplay(uid_t uid, const std::string& socketDir) {
  DIR* dir = ::opendir(socketDir.c_str());
  if (!dir) return std::string();
  long best = -1;
  while (const dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    if (name[0] != 'X' || name[1] < '0' || name[1] > '9') continue;
    char* end = nullptr;
    const long n = std::strtol(name + 1, &end, 10);
    if (*end != '\0' || n < 0) continue;
    struct stat st {};
    const std::string path = socketDir + "/" + name;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != uid) continue;
    if (best < 0 || n < best) best = n;
  }
  ::closedir(dir);
  return best < 0 ? std::string() : ":" + std::to_string(best);
}

namespace {

bool DropTo(const passwd& pw) {
  return ::initgroups(pw.pw_name, pw.pw_gid) == 0 && ::setgid(pw.pw_gid) == 0 &&
         ::setuid(pw.pw_uid) == 0 && ::geteuid() == pw.pw_uid && ::setuid(0) != 0;
}

bool WantsColour(const char* optionText) {
  cups_option_t* options = nullptr;
  const int n = cupsParseOptions(optionText, 0, &options);
  bool colour = false;
  if (const char* mode = cupsGetOption("print-color-mode", n, options))
    colour = zt::text::EqualsNoCase(mode, "color");
  if (const char* model = cupsGetOption("ColorModel", n, options))
    colour = zt::text::EqualsNoCase(model, "RGB") || zt::text::EqualsNoCase(model, "Color") ||
             zt::text::EqualsNoCase(model, "CMYK");
  cupsFreeOptions(n, options);
  return colour;
}

// Copies the job into a private file of the user; "" on failure.
std::string SpoolJob(int in, std::string* error) {
  const std::string path = ctlcommon::MakeUniqueTempFileName(std::string(), "prn");
  if (path.empty()) {
    *error = "no temporary file for the job";
    return path;
  }
  const int out = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
  std::vector<char> buf(1 << 16);
  bool ok = out >= 0;
  while (ok) {
    const ssize_t n = ::read(in, buf.data(), buf.size());
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    for (ssize_t done = 0; ok && done < n;) {
      const ssize_t w = ::write(out, buf.data() + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      ok = w > 0;
      done += w > 0 ? w : 0;
    }
  }
  if (out >= 0 && ::close(out) != 0) ok = false;
  if (!ok) {
    *error = std::string("the job could not be read: ") + std::strerror(errno);
    ::unlink(path.c_str());
    return std::string();
  }
  return path;
}

}  // namespace

JobKind KindOfJob(const std::string& head) {
  if (head.empty()) return JobKind::kEmpty;
  // A PDF file may have bytes before its header; readers look for it in
  // the first kilobyte.
  if (head.substr(0, 1024).find("%PDF-") != std::string::npos) return JobKind::kPdf;
  if (head.rfind("%!", 0) == 0 || head.rfind("\x04%!", 0) == 0) return JobKind::kPostScript;
  if (head.rfind("%PDF", 0) == 0) return JobKind::kPdf;
  return JobKind::kOther;
}

namespace {

JobKind KindOfJobFile(const std::string& path) {
  char head[1024] = {};
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return JobKind::kEmpty;
  const std::size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  return KindOfJob(std::string(head, n));
}

bool ConnectOrStartRouter(transmuto::VirtualPrinterDriver& driver, std::string* error) {
  const std::string path = transmuto::CrossSessionMessageChannel::ReaderPath(transmuto::kVirtualPrinterChannel);
  const zt::ipc::PeerPolicy reader = zt::ipc::PeerPolicy::SameUser();
  if (driver.Connect(path, kFindReceiverMs, reader)) return true;
  std::string handler = RouterSettings::Handler(Scope::kUser);
  if (handler.empty()) handler = RouterSettings::Handler(Scope::kMachine);
  if (handler.empty()) {
    *error = "nothing receives the printout, and the router is not installed "
             "(zandrel-tessaly-router -i)";
    return false;
  }
  std::vector<std::string> words = SplitCommandLine(handler);
  words.push_back("-to");
  words.push_back(kRouterStartLimit);
  if (!LaunchWords(words, error)) return false;
  Log("INFO", "Started the router");
  if (driver.Connect(path, kRouterStartMs, reader)) return true;
  *error = "the router did not take the printout: " + driver.Error();
  return false;
}

// The job's user is the name CUPS gives for it; that name is the user
// CUPS authenticated only when the queue's operation policy makes every
// job authenticate (on the local socket, by the submitter's own
// credentials).  Otherwise it is whatever the job asked to be called, and
// another user's job could be rendered with that user's rights.
bool QueueAuthenticatesJobs(const std::string& queue, std::string* why) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                   "/printers/%s", queue.c_str());
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "printer-op-policy");
  ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
  std::string policy;
  if (response) {
    if (ipp_attribute_t* a = ippFindAttribute(response, "printer-op-policy", IPP_TAG_ZERO))
      if (const char* v = ippGetString(a, 0, nullptr)) policy = v;
    ippDelete(response);
  }
  if (policy == kAuthenticatedPolicy) return true;
  *why = response ? "the queue " + queue + " lets a job name any user (policy \"" + policy +
                        "\"); install it with router/install-queue.sh"
                  : std::string("CUPS cannot be asked who printed: ") + cupsLastErrorString();
  return false;
}

struct RemoveOnExit {
  std::string path;
  ~RemoveOnExit() {
    if (!path.empty()) ::unlink(path.c_str());
  }
};

}  // namespace

int RunBackend(int argc, char** argv) {
  if (argc == 1) {
    std::printf("direct zndl \"ZNDL Virtual Printer\" \"ZNDL Virtual Printer\"\n");
    return kBackendOk;
  }
  if (argc < 6 || argc > 7) {
    std::fprintf(stderr, "Usage: %s job-id user title copies options [file]\n", argv[0]);
    return kBackendFailed;
  }
  const std::string user = argv[2];
  std::vector<char> pwBuf(16384);
  passwd pwData{};
  passwd* pw = nullptr;
  if (::getpwnam_r(user.c_str(), &pwData, pwBuf.data(), pwBuf.size(), &pw) != 0 || !pw) {
    Log("ERROR", "The job's user \"" + user + "\" is unknown");
    return kBackendCancel;
  }
  // The job file is the spooler's: open it before giving up its rights.
  int in = STDIN_FILENO;
  if (argc == 7) {
    in = ::open(argv[6], O_RDONLY | O_CLOEXEC);
    if (in < 0) {
      Log("ERROR", std::string("The job cannot be read: ") + std::strerror(errno));
      return kBackendCancel;
    }
  }
  // Run as root for another user: the job's user is taken only from an
  // authenticated record of the queue CUPS names, never on the word of the
  // arguments alone.
  const char* queue = std::getenv("PRINTER");
  const bool named = queue && *queue;
  if (::geteuid() == 0 && (named || pw->pw_uid != 0)) {
    std::string why = "no queue is named (PRINTER is not set), so CUPS cannot be asked";
    if (!named || !QueueAuthenticatesJobs(queue, &why)) {
      Log("ERROR", "The job's user cannot be trusted: " + why);
      if (in != STDIN_FILENO) ::close(in);
      return kBackendCancel;
    }
  }
  if (::geteuid() == 0 && pw->pw_uid != 0) {
    BecomeUserEnvironment(*pw);
    if (!DropTo(*pw)) {
      Log("ERROR", "Cannot take the rights of the job's user");
      return kBackendCancel;
    }
  } else if (::geteuid() != pw->pw_uid) {
    Log("ERROR", "The virtual printer's backend must be run by the job's user or as root "
                 "(install it with mode 0700)");
    return kBackendCancel;
  }
  const bool colour = WantsColour(argv[5]);

  std::string error;
  RemoveOnExit job{SpoolJob(in, &error)};
  if (in != STDIN_FILENO) ::close(in);
  if (job.path.empty()) {
    Log("ERROR", error);
    return kBackendCancel;
  }
  const JobKind kind = KindOfJobFile(job.path);
  if (kind == JobKind::kEmpty) {
    Log("ERROR", "The job is empty: the document printed could not be read (is the file damaged?)");
    return kBackendCancel;
  }
  if (kind == JobKind::kOther) {
    Log("ERROR", "The virtual printer takes PDF and PostScript jobs only");
    return kBackendCancel;
  }
  transmuto::VirtualPrinterDriver driver;
  if (!ConnectOrStartRouter(driver, &error)) {
    Log("ERROR", error);
    return kBackendCancel;
  }
  if (!driver.StartDocument()) {
    Log("ERROR", driver.Error());
    return kBackendCancel;
  }
  int pages = 0;
  std::vector<uint8_t> dibRows;
  const bool rendered = Rasteriser::Render(job.path, kDpi, colour, [&](const RenderedPage& page) {
    bool sent;
    if (page.bitsPerPixel == 1) {
      sent = driver.SendBilevelPage(page.width, page.height, page.rows, page.stride);
    } else {
      // Into the bitmap's own row stride, top-down.
      transmuto::DibPage dib;
      dib.header.width = page.width;
      dib.header.height = -page.height;
      dib.header.bitCount = 24;
      const std::size_t stride = dib.Stride();
      const std::size_t rowBytes = static_cast<std::size_t>(page.width) * 3;
      dibRows.assign(stride * static_cast<std::size_t>(page.height), 0);
      for (int y = 0; y < page.height; ++y)
        std::memcpy(dibRows.data() + stride * y, page.rows + page.stride * y, rowBytes);
      dib.rows = dibRows.data();
      dib.rowBytes = dibRows.size();
      sent = driver.SendPageImage(dib);
    }
    if (sent) std::fprintf(stderr, "INFO: Page %d\n", ++pages);
    return sent;
  }, &error);
  if (!rendered && error.empty())
    Log("ERROR", driver.Error());
  else if (!rendered && kind == JobKind::kPdf)
    Log("ERROR", "The PDF file is damaged: " + error);
  else if (!rendered)
    Log("ERROR", error);
  if (rendered && pages == 0)
    Log("ERROR", kind == JobKind::kPdf
                     ? "The PDF file is damaged: it has no page that could be rendered"
                     : "The job has no page that could be rendered");
  const bool ok = rendered && pages > 0;
  const bool confirmed = driver.EndDocument(!ok, kConfirmMs);
  driver.Close();
  if (!confirmed) {
    Log("ERROR", "The printout did not reach its receiver: " + driver.Error());
    // A printout kept because its program died is a job that failed (the
    // queue's policy aborts it), not one the user cancelled.
    const uint32_t status = driver.EndStatus();
    return status == transmuto::kEndNotTaken || status == transmuto::kEndNotTakenLeft
               ? kBackendFailed
               : kBackendCancel;
  }
  return ok ? kBackendOk : kBackendCancel;
}

}  // namespace router
