// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/shell/launch.h"

#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <utility>

#include "platform/core/files.h"
#include "platform/core/roots.h"
#include "platform/shell/process.h"
#include "platform/shell/spawn_p.h"

namespace zt::shell {
namespace {

// Starts programs that nobody waits for, and collects their exit statuses later without blocking.
// A pid enters gStarted when its program is spawned, or through ReapLater, and leaves it once
// waitpid no longer reports it as running; the status read then goes to gEnded. gMutex guards both
// lists, and ReapLocked must be called with it held. Web addresses pass a check for a usable
// browser before they reach StartProgram through xdg-open.
std::mutex gMutex;
std::vector<pid_t> gStarted;
// How the last programs reaped here ended, for StartedProgramExit.
std::vector<std::pair<pid_t, int>> gEnded;
// When a 65th ending is recorded the oldest is dropped, and StartedProgramExit then answers -2 for
// it.
constexpr std::size_t kEndedKept = 64;

std::size_t ReapLocked() {
  // The predicate has side effects: remove_if calls it once per pid, so no status is read twice.
  gStarted.erase(std::remove_if(gStarted.begin(), gStarted.end(),
                                [](pid_t pid) {
                                  int status = 0;
                                  pid_t r;
                                  do {
                                    // Asks for this one pid, never for any child, so a child that
                                    // RunProcess waits for is not taken from it. WNOHANG gives 0
                                    // while the program runs, which keeps it in the list.
                                    r = ::waitpid(pid, &status, WNOHANG);
                                  } while (r < 0 && errno == EINTR);
                                  if (r == pid) {
                                    if (gEnded.size() >= kEndedKept) gEnded.erase(gEnded.begin());
                                    // An exit code of 3 is kept as 3, an end by SIGKILL (9) as
                                    // 137.
                                    gEnded.emplace_back(pid, WIFEXITED(status)
                                                                 ? WEXITSTATUS(status)
                                                                 : 128 + WTERMSIG(status));
                                  }
                                  // Ended, or reaped by someone else.
                                  return r != 0;
                                }),
                 gStarted.end());
  return gStarted.size();
}

}  // namespace

namespace detail {

// RunProcess hands over a killed program here when it could not reap it in time.
void ReapLater(pid_t pid) {
  std::lock_guard<std::mutex> lock(gMutex);
  gStarted.push_back(pid);
  ReapLocked();
}

}  // namespace detail

StartResult StartProgram(const std::vector<std::string>& args, const StartOptions& options) {
  StartResult result;
  if (args.empty()) {
    result.error = "no program named";
    return result;
  }
  detail::SpawnSpec spec;
  spec.program = FindProgram(args[0]);
  if (spec.program.empty()) {
    result.error = "the program " + args[0] + " is not installed";
    return result;
  }
  spec.args = args;
  spec.workingDir = zt::roots::TempDir();
  spec.newSession = options.newSession;
  // Without a session of its own the program writes to this program's output and error; with one,
  // Spawn gives it /dev/null.
  spec.inheritOutput = !options.newSession;
  std::lock_guard<std::mutex> lock(gMutex);
  ReapLocked();
  int rc = 0;
  const pid_t pid = detail::Spawn(spec, &rc);
  if (pid < 0) {
    result.error = "the program " + args[0] + " could not be started: " + zt::files::ErrorText(rc);
    return result;
  }
  gStarted.push_back(pid);
  result.pid = pid;
  return result;
}

StartResult OpenWithDesktop(const std::string& pathOrUrl) {
  return StartProgram({"xdg-open", pathOrUrl});
}

bool CanOpenWebAddresses() {
  // $BROWSER is a colon-separated list of commands, as xdg-open reads it.
  if (const char* browsers = std::getenv("BROWSER")) {
    std::string list = browsers;
    for (std::size_t at = 0; at <= list.size();) {
      // With no colon left, find gives npos and min turns it into the list's size, so the last
      // command is read too. "firefox:links %s" yields "firefox", then "links" with its arguments
      // cut off.
      const std::size_t end = std::min(list.find(':', at), list.size());
      std::string command = list.substr(at, end - at);
      command = command.substr(0, command.find(' '));
      if (!command.empty() && !FindProgram(command).empty()) return true;
      at = end + 1;
    }
  }
  ProcessOptions query;
  query.args = {"xdg-mime", "query", "default", "x-scheme-handler/https"};
  query.timeoutMs = 5000;
  if (!FindProgram(query.args[0]).empty()) {
    const ProcessResult r = RunProcess(query);
    // Success alone is no answer: the output must also name a .desktop entry.
    if (r.Succeeded() && r.output.find(".desktop") != std::string::npos) return true;
  }
  for (const char* browser : {"x-www-browser", "firefox", "firefox-esr", "chromium", "chromium-browser",
                              "google-chrome", "epiphany", "konqueror"})
    if (!FindProgram(browser).empty()) return true;
  return false;
}

StartResult OpenWebAddress(const std::string& url) {
  if (CanOpenWebAddresses()) return OpenWithDesktop(url);
  StartResult none;
  none.error = "no web browser is installed";
  return none;
}

std::size_t ReapStartedPrograms() {
  std::lock_guard<std::mutex> lock(gMutex);
  return ReapLocked();
}

int StartedProgramExit(pid_t pid) {
  std::lock_guard<std::mutex> lock(gMutex);
  ReapLocked();
  // Running programs are looked up first and endings from the newest back, because the system may
  // give an old pid to a new program.
  if (std::find(gStarted.begin(), gStarted.end(), pid) != gStarted.end()) return -1;
  for (auto it = gEnded.rbegin(); it != gEnded.rend(); ++it)
    if (it->first == pid) return it->second;
  return -2;
}

}  // namespace zt::shell
