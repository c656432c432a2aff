// Zandrel Tessaly - GPL-3.0-or-later
#include "router/tests/routertestsupport.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "controls/conversion/childprocess.h"
#include "platform/testing/testroots.h"

namespace router::testing {

std::string CurrentUserName() {
  const passwd* pw = ::getpwuid(::geteuid());
  return pw ? pw->pw_name : "";
}

int RunBackendAsCups(const std::string& job, bool onStandardInput, const std::string& options,
                     std::string* log, int timeoutMs, const std::vector<std::string>& environment) {
  const std::string logFile = zt::testing::MakeTempDir("backend") + "/stderr";
  std::vector<std::string> argv = {ZT_BACKEND_PROGRAM, "42", CurrentUserName(), "Test job", "1",
                                   options};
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
  transmuto::ChildProcess backend;
  if (!backend.Start(argv, env, logFile, onStandardInput ? job : std::string()))
    return -1;
  if (!backend.Wait(timeoutMs)) {
    backend.Terminate();
    return -2;
  }
  if (log) *log = zt::testing::ReadFile(logFile);
  return backend.ExitCode();
}

bool WaitFor(const std::function<bool()>& check, int timeoutMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!check()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

void WriteProgram(const std::string& path) {
  zt::testing::WriteFile(path, "#!/bin/sh\nexit 0\n");
  ::chmod(path.c_str(), 0755);
}

}  // namespace router::testing
