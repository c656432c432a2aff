// Zandrel Tessaly - GPL-3.0-or-later
#include "app/modes/statemodule.h"

#include "app/modes/commandstate.h"
#include "outside/commandbar/tavrix.h"
#include "platform/core/errors.h"

namespace StateModule {
namespace {

zt::commandbar::Tool& Lookup(const std::string& id) {
  zt::commandbar::Tavrix* bar = app::ActiveTB();
  if (!bar) zt::Raise(zt::errnum::kComponentMissing, "The command bar is not loaded");
  return *bar->Tools(id);
}

// The echo flag is up for exactly as long as the write runs.
class EchoSuppressed {
 public:
  EchoSuppressed() { app::CommandEchoSuppressed = true; }
  ~EchoSuppressed() { app::CommandEchoSuppressed = false; }
  EchoSuppressed(const EchoSuppressed&) = delete;
  EchoSuppressed& operator=(const EchoSuppressed&) = delete;
};

}  // namespace

// The report's text is built only when there is a failure: these run
// thousands of times while the command sets are applied.
void EnableTool(const std::string& id, bool enabled) {
  try {
    Lookup(id).SetEnabled(enabled);
  } catch (...) {
    zt::ReportCurrentException("EnableTool: " + id);
  }
}

void ShowTool(const std::string& id, bool visible) {
  try {
    Lookup(id).SetVisible(visible);
  } catch (...) {
    zt::ReportCurrentException("ShowTool: " + id);
  }
}

void CheckTool(const std::string& id, bool checked) {
  try {
    EchoSuppressed echo;
    Lookup(id).SetState(checked ? 1 : 0);
  } catch (...) {
    zt::ReportCurrentException("CheckTool: " + id);
  }
}

}  // namespace StateModule
