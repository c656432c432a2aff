// Zandrel Tessaly - GPL-3.0-or-later
#include "router/tests/routertestsupport.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/core/thread.h"
#include "platform/shell/child.h"
#include "platform/testing/testroots.h"
#include "platform/testing/treepaths.h"

namespace router::testing {

std::string CurrentUserName() {
  // getpwuid returns null when the user id has no entry in the account database; the name is then
  // empty.
  const passwd* pw = ::getpwuid(::geteuid());
  return pw ? pw->pw_name : "";
}

// Negative results are the helper's own: -1 when the backend could not be started, -2 when it ran
// past timeoutMs and was terminated. In both cases *log is left untouched.
int RunBackendAsCups(const std::string& job, bool onStandardInput, const std::string& options,
                     std::string* log, int timeoutMs, const std::vector<std::string>& environment,
                     const std::string& user) {
  const std::string logFile = zt::testing::MakeTempDir("backend") + "/stderr";
  // The first entry is the program itself. A job file adds a seventh entry; with six, a CUPS
  // backend reads the job from standard input.
  std::vector<std::string> argv = {zt::testing::BuildPath("router/zndl"), "42", user.empty() ? CurrentUserName() : user,
                                   "Test job", "1", options};
  if (!onStandardInput) argv.push_back(job);
  std::vector<std::string> env = {"DEVICE_URI=zndl:/"};
  env.insert(env.end(), environment.begin(), environment.end());
#if defined(__SANITIZE_THREAD__)
  // Ghostscript's own locks, in a library built without the sanitizer, are
  // not this program's to answer for.
  const std::string suppressions = zt::testing::MakeTempDir("tsan") + "/suppressions";
  zt::testing::WriteFile(suppressions, "deadlock:libgs.so\nrace:libgs.so\n");
  env.push_back("TSAN_OPTIONS=suppressions=" + suppressions);
#endif
  zt::shell::Child backend;
  if (!backend.Start({.args = argv, .environment = env,
                      .inputFile = onStandardInput ? job : std::string(), .outputFile = logFile}))
    return -1;
  if (!backend.Wait(timeoutMs)) {
    backend.Terminate();
    return -2;
  }
  // The log is read only after the backend has ended, so it is complete. A null log means the
  // caller does not want it.
  if (log) *log = zt::testing::ReadFile(logFile);
  return backend.ExitCode();
}

bool WaitFor(const std::function<bool()>& check, int timeoutMs) {
  // What is waited for is another program's doing: real time.
  zt::Clock& real = zt::RealClock();
  const int64_t until = real.NowMs() + timeoutMs;
  // The check runs before the deadline is looked at, so it is tried at least once even with a
  // timeout of 0. A check that itself blocks can overrun the limit.
  while (!check()) {
    if (real.NowMs() > until) return false;
    zt::SleepFor(5, real);
  }
  return true;
}

void WriteProgram(const std::string& path) {
  zt::testing::WriteFile(path, "#!/bin/sh\nexit 0\n");
  ::chmod(path.c_str(), 0755);
}

ScopedProgramDir::ScopedProgramDir(const std::string& dir) {
  const char* old = std::getenv("ZT_PROGRAM_DIR");
  // Whether the variable existed is kept apart from its value, so that an unset one is not
  // restored as an empty one.
  had_ = old != nullptr;
  old_ = old ? old : "";
  ::setenv("ZT_PROGRAM_DIR", dir.c_str(), 1);
}

// Objects of this class may be nested, as long as they end in the reverse order of their creation:
// each puts back the value it found.
ScopedProgramDir::~ScopedProgramDir() {
  if (had_)
    ::setenv("ZT_PROGRAM_DIR", old_.c_str(), 1);
  else
    ::unsetenv("ZT_PROGRAM_DIR");
}

}  // namespace router::testing
