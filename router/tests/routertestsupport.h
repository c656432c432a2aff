// Zandrel Tessaly - GPL-3.0-or-later
#ifndef ROUTER_TESTS_ROUTERTESTSUPPORT_H
#define ROUTER_TESTS_ROUTERTESTSUPPORT_H

// What the router's tests share: a desktop that answers from a script, and
// running the programs as CUPS and the backend would.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "router/routerdesktop.h"

namespace router::testing {

class FakeDesktop : public RouterDesktop {
 public:
  bool screen = false;
  bool control = false;
  std::optional<std::string> savePath;
  std::optional<std::string> programPath;
  std::vector<std::string> messages;  // "caption: text"
  int saveAsked = 0;

  bool HasScreen() override { return screen; }
  void ShowMessage(const std::string& text, const std::string& caption, int) override {
    messages.push_back(caption + ": " + text);
  }
  std::optional<std::string> AskSavePath() override {
    ++saveAsked;
    return savePath;
  }
  std::optional<std::string> AskProgramPath() override { return programPath; }
  bool ControlKeyDown() override { return control; }
};

// The name of the account the tests run as.
std::string CurrentUserName();

// Runs the backend as CUPS runs it: job-id, user, title, copies, options
// and the job as a file argument or on standard input, with DEVICE_URI
// and the environment given, for the job's user (empty: the user running
// the test).  The exit code; what it logged goes to *log.
int RunBackendAsCups(const std::string& job, bool onStandardInput, const std::string& options,
                     std::string* log, int timeoutMs = 60000,
                     const std::vector<std::string>& environment = {}, const std::string& user = {});

// Waits (bounded) until check holds.
bool WaitFor(const std::function<bool()>& check, int timeoutMs = 30000);

// An executable file at path that does nothing.
void WriteProgram(const std::string& path);

// The router's own folder as ZT_PROGRAM_DIR names it, for the test's
// lifetime: where the router looks for the maker's programs first (the
// tests themselves are built beside the router, in its build tree).
class ScopedProgramDir {
 public:
  explicit ScopedProgramDir(const std::string& dir);
  ~ScopedProgramDir();
  ScopedProgramDir(const ScopedProgramDir&) = delete;
  ScopedProgramDir& operator=(const ScopedProgramDir&) = delete;

 private:
  bool had_ = false;
  std::string old_;
};

}  // namespace router::testing

#endif  // ROUTER_TESTS_ROUTERTESTSUPPORT_H
