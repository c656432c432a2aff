// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/help.h"

#include <sys/stat.h>

#include <cstdlib>

#include "app/core/errorlog.h"
#include "app/core/messagehook.h"
#include "app/core/usersettings.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/core/files.h"
#include "platform/shell/launch.h"
#include "platform/shell/process.h"

namespace HelpModule {

// Turns a help topic into a command that opens its page, runs it, and separately posts notices to
// a help companion. ShowHelpTopic takes the program and page from HelpCommand, looks for a browser
// when the program is xdg-open, then starts it; whatever stops it short of a started program ends
// in one message box. The companion functions all go through PostHelpCompanionMessage, which
// leaves delivery to the current event loop.
std::optional<std::vector<std::string>> HelpCommand(const std::string& topic) {
  const std::string& folder = app::HelpPaths.HelpFolder;
  if (folder.empty() || topic.empty()) return std::nullopt;
  const auto page = zt::files::ConfinedPath(folder, topic + ".htm");
  if (!page) return std::nullopt;
  struct stat st {};
  // stat follows links, so a link to a regular file passes; a missing page or a directory gives no
  // command.
  if (::stat(page->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const std::string program =
      app::HelpPaths.HelpProgram.empty() ? std::string("xdg-open") : app::HelpPaths.HelpProgram;
  return std::vector<std::string>{program, *page};
}

namespace {

// Whether the desktop's opener has a web browser to show a page in: it
// starts and ends at once either way, so a missing browser is found out
// here or never. Debian's sensible-browser is no browser: it is there
// without one and only hands on to x-www-browser and the like.
bool DesktopHasBrowser() {
  if (zt::shell::FindProgram("xdg-open").empty()) return false;
  if (!zt::shell::FindProgram("xdg-mime").empty()) {
    zt::shell::ProcessOptions o;
    o.args = {"xdg-mime", "query", "default", "text/html"};
    o.timeoutMs = 5000;
    const zt::shell::ProcessResult r = zt::shell::RunProcess(o);
    // Blank output counts as no handler: "firefox.desktop\n" settles the question, while "\n", a
    // failure or a timeout falls through to the checks below.
    if (r.Succeeded() && r.output.find_first_not_of(" \t\r\n") != std::string::npos) return true;
  }
  // An unset BROWSER and an empty one count alike.
  if (const char* browser = std::getenv("BROWSER"); browser && *browser) return true;
  for (const char* name : {"x-www-browser", "firefox", "firefox-esr", "chromium",
                           "chromium-browser", "google-chrome", "epiphany-browser", "konqueror",
                           "falkon"}) {
    if (!zt::shell::FindProgram(name).empty()) return true;
  }
  return false;
}

}  // namespace

void ShowHelpTopic(const std::string& topic) {
  // Lives outside the guarded block, so an early return or an exception in there leaves it false
  // and the message below still appears.
  bool started = false;
  zt::Guard("ShowHelpTopic", [&] {
    const auto command = HelpCommand(topic);
    if (!command) return;
    // A configured help program skips the browser search, unless it is itself given as "xdg-open".
    if ((*command)[0] == "xdg-open" && !DesktopHasBrowser()) {
      LexicalModule::ErrorReporter(false, "ShowHelpTopic: no web browser to show the help in");
      return;
    }
    const zt::shell::StartResult r = zt::shell::StartProgram(*command);
    if (!r.Started()) LexicalModule::ErrorReporter(false, "ShowHelpTopic: " + r.error);
    started = r.Started();
  });
  if (!started) {
    app::ShowCoreMessage("There was an error launching the help viewer! Topic: " + topic,
                         app::kMbOk | app::kMbCritical);
  }
}

void ShowHelpContents() { ShowHelpTopic(kMainTopics); }

}  // namespace HelpModule

namespace varModule {

void PostHelpCompanionMessage(uint32_t message, int32_t first, int32_t second,
                              const HelpCompanionRef& companion) {
  zt::Guard("PostHelpCompanionMessage", [&] {
    if (companion.expired()) return;
    zt::EventLoop* loop = zt::EventLoop::Current();
    if (!loop) return;
    // The values are captured by copy because the callback can run after this function has
    // returned; the captured reference does not keep the companion alive.
    loop->Post(
        [message, first, second, companion] {
          // Looked up when delivered: a companion gone meanwhile gets nothing.
          if (auto c = companion.lock()) c->Receive(message, first, second);
        },
        "PostHelpCompanionMessage");
  });
}

void PostHelpCompanionSettings(const HelpCompanionRef& companion) {
  PostHelpCompanionMessage(app::kHelpSettingsChanged, 0, 0, companion);
}
void PostHelpCompanionExit(const HelpCompanionRef& companion) {
  PostHelpCompanionMessage(app::kHelpProgramExit, 0, 0, companion);
}
void PostHelpCompanionLocks(int16_t value, const HelpCompanionRef& companion) {
  // Zero posts nothing; a value of 3 arrives as first = 3, second = 0.
  if (value == 0) return;
  PostHelpCompanionMessage(app::kHelpFeaturesLocked, static_cast<int32_t>(value), 0, companion);
}

}  // namespace varModule
