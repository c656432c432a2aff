// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/shell/spawn_p.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

// Turns a SpawnSpec into a single posix_spawn call. Spawn merges the environment, builds the
// pointer arrays, lists the steps that set up descriptors 0 to 2 and the working folder, and sets
// the signals and process group. The child carries out those steps in the order they were added,
// so that order matters. A pid that Spawn returns is the caller's to reap; WatchProgram gives a
// descriptor to wait on meanwhile.
extern char** environ;

namespace zt::shell::detail {
namespace {

// With HOME=/root and LANG=C inherited, {"HOME=/a", "HOME=/b", "LANG"} leaves HOME=/b and no LANG.
std::vector<std::string> Environment(const std::vector<std::string>& replace) {
  auto nameOf = [](const std::string& e) { return e.substr(0, e.find('=')); };
  std::vector<std::string> env;
  for (char** p = environ; p && *p; ++p) {
    const std::string e = *p;
    bool replaced = false;
    for (const std::string& r : replace) replaced = replaced || nameOf(r) == nameOf(e);
    if (!replaced) env.push_back(e);
  }
  for (const std::string& r : replace) {
    // A later entry for the same name wins.
    std::erase_if(env, [&](const std::string& e) { return nameOf(e) == nameOf(r); });
    if (r.find('=') != std::string::npos) env.push_back(r);  // a bare name removes it
  }
  return env;
}

// The pointers lead into the strings themselves, so the vector must outlive them unchanged. The
// null at the end is what exec needs to find the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (std::string& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

void SetAttributes(posix_spawnattr_t& attr, bool newSession) {
  // A blocked or ignored signal stays so across exec. The empty mask and the defaults keep this
  // program's settings from reaching the new one.
  sigset_t none;
  sigset_t defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGCHLD);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (newSession) {
    flags |= POSIX_SPAWN_SETSID;  // a session leader leads its own group too
  } else {
    // Group 0 means the child's own pid, so kill(-pid) reaches the child and what it starts in
    // that group.
    posix_spawnattr_setpgroup(&attr, 0);
    flags |= POSIX_SPAWN_SETPGROUP;
  }
  posix_spawnattr_setflags(&attr, flags);
}

}  // namespace

pid_t Spawn(const SpawnSpec& spec, int* error) {
  std::vector<std::string> args = spec.args;
  std::vector<std::string> env = Environment(spec.environment);
  std::vector<char*> argv = Pointers(args);
  std::vector<char*> envp = Pointers(env);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  // The copy made by dup2 loses close-on-exec, so a descriptor opened with that flag still arrives
  // as standard input.
  if (spec.inputFd >= 0)
    posix_spawn_file_actions_adddup2(&actions, spec.inputFd, 0);
  else
    posix_spawn_file_actions_addopen(&actions, 0, spec.inputFile.empty() ? "/dev/null" : spec.inputFile.c_str(),
                                     O_RDONLY, 0);
  if (spec.outputFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, spec.outputFd, 1);
  } else if (!spec.outputFile.empty()) {
    posix_spawn_file_actions_addopen(&actions, 1, spec.outputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
  } else if (!spec.inheritOutput) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  // Without a file of its own, standard error follows standard output wherever that was
  // redirected. The copy must come after descriptor 1 is set.
  if (!spec.errorFile.empty())
    posix_spawn_file_actions_addopen(&actions, 2, spec.errorFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
  else if (spec.outputFd >= 0 || !spec.outputFile.empty() || !spec.inheritOutput)
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // Added after the opens, so relative file names above are resolved in this program's folder.
  if (!spec.workingDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, spec.workingDir.c_str());
  // Nothing the program has open reaches the helper.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  SetAttributes(attr, spec.newSession);
  pid_t pid = -1;
  // The error number is the return value; errno is not used.
  const int rc = ::posix_spawn(&pid, spec.program.c_str(), &actions, &attr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    if (error) *error = rc;
    return -1;
  }
  return pid;
}

// Returns -1 on failure. The pid must not have been reaped yet, or it could name another process;
// the caller closes the descriptor.
int WatchProgram(pid_t pid) {
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

}  // namespace zt::shell::detail
