// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/shell/launch.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

#include "platform/core/files.h"
#include "platform/core/roots.h"
#include "platform/shell/process.h"
#include "platform/shell/spawn_p.h"

extern char** environ;

namespace zt::shell {
namespace {

std::mutex gMutex;
std::vector<pid_t> gStarted;

std::size_t ReapLocked() {
  gStarted.erase(std::remove_if(gStarted.begin(), gStarted.end(),
                                [](pid_t pid) {
                                  int status = 0;
                                  pid_t r;
                                  do {
                                    r = ::waitpid(pid, &status, WNOHANG);
                                  } while (r < 0 && errno == EINTR);
                                  // Ended, or reaped by someone else.
                                  return r != 0;
                                }),
                 gStarted.end());
  return gStarted.size();
}

}  // namespace

StartResult StartProgram(const std::vector<std::string>& args) {
  StartResult result;
  if (args.empty()) {
    result.error = "no program named";
    return result;
  }
  const std::string program = FindProgram(args[0]);
  if (program.empty()) {
    result.error = "the program " + args[0] + " is not installed";
    return result;
  }
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  const std::string home = zt::roots::TempDir();
  if (!home.empty()) posix_spawn_file_actions_addchdir_np(&actions, home.c_str());
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  SetChildAttributes(attr);
  std::lock_guard<std::mutex> lock(gMutex);
  ReapLocked();
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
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

std::size_t ReapStartedPrograms() {
  std::lock_guard<std::mutex> lock(gMutex);
  return ReapLocked();
}

}  // namespace zt::shell
