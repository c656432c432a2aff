// Zandrel Tessaly - GPL-3.0-or-later
#include "app/mainframe/programworkers.h"

#include <memory>

#include "app/core/help.h"
#include "app/core/programstate.h"
#include "app/core/usersettings.h"
#include "app/mainframe/frameworkers.h"
#include "app/mainframe/hostforms.h"

namespace mainframe {

namespace {

// Binds worker names to the procedures that carry them out, so that callers reach them by string.
// The hidden forms live in one static HostForms that the load and unload workers share, and a
// second load of a form that is there does nothing.
struct HostForms {
  std::unique_ptr<frmStartUpControls> startUp;
  // Declared after startUp so that it is destroyed first, since it keeps a plain pointer to that
  // form.
  std::unique_ptr<frmInvisibleControls> invisible;
};

HostForms& Hosts() {
  static HostForms hosts;
  return hosts;
}

// Fits a procedure without arguments to the Worker shape: the call's arguments are ignored and the
// result is 0.
Worker Plain(void (*procedure)()) {
  return [procedure](WorkerCall&) {
    procedure();
    return 0;
  };
}

}  // namespace

void RegisterProgramWorkers() {
  SetWorker("varModule.InitGlobals", Plain(&varModule::InitGlobals));
  SetWorker("varModule.InitStrings", Plain(&varModule::InitStrings));
  SetWorker("varModule.LoadSettings", Plain(&varModule::LoadSettings));
  SetWorker("varModule.BuildDictMenus", Plain(&varModule::BuildDictMenus));
  SetWorker("varModule.BuildLanguageMenu", Plain(&varModule::BuildLanguageMenu));
  SetWorker("varModule.PostHelpCompanionExit", Plain(&varModule::PostHelpCompanionExit));
  SetWorker("HelpModule.ShowHelpContents", Plain(&HelpModule::ShowHelpContents));
  // A failing load throws, which the frame's load turns into its
  // start-up failure box.
  SetWorker("frmStartUpControls.Load", [](WorkerCall&) {
    HostForms& h = Hosts();
    if (!h.startUp) {
      h.startUp = std::make_unique<frmStartUpControls>();
      h.startUp->Load();
    }
    return 0;
  });
  SetWorker("frmInvisibleControls.Load", [](WorkerCall&) {
    HostForms& h = Hosts();
    if (!h.invisible) {
      // Loaded by the frame's first activation: this is the intended load.
      app::ScanRun.InvisibleControlsLoadAllowed = true;
      h.invisible = std::make_unique<frmInvisibleControls>();
      // Null unless frmStartUpControls.Load ran before; set ahead of Load so the form has it while
      // loading.
      h.invisible->startUp = h.startUp.get();
      h.invisible->Load();
    }
    return 0;
  });
  SetWorker("frmInvisibleControls.Unload", [](WorkerCall&) {
    Hosts().invisible.reset();
    return 0;
  });
}

}  // namespace mainframe
