// Zandrel Tessaly - GPL-3.0-or-later
#include "app/toolbars/toolbarsubsystem.h"

#include "app/core/application.h"
#include "app/core/usersettings.h"
#include "app/modes/statemodule.h"
#include "app/toolbars/frmrmbcustomize.h"
#include "app/toolbars/frmtoolbars.h"
#include "outside/gamepad/eventsoundplayer.h"
#include "outside/gamepad/gamepad.h"
#include "platform/core/errors.h"

namespace Toolbars {
// Wires the bars, the recent files, the colour button and the pad input to the program's ports,
// and passes the main window's requests on to them. padInput_ is given eventSounds_, which is
// given *sounds_, so the members must be built in that order. The constructor ends by making
// padInput_ the pad's sink, and the destructor undoes this first.
ToolbarSubsystem::ToolbarSubsystem(ToolbarPorts ports,
                                   DirectInputModule::GamePadCommands& padCommands,
                                   DirectInputModule::GamePadPage& padPage,
                                   std::unique_ptr<zt::gamepad::GamePad> pad,
                                   std::unique_ptr<zt::gamepad::EventSoundPlayer> sounds,
                                   zt::EventLoop& loop)
    : sounds_(std::move(sounds)),
      pad_(std::move(pad)),
      module_(ports, *this),
      quickPicks_(ports.tools, ports.windows, ports.userFolder, ports.commandFrame, ports.spelling,
                  ports.modes, ports.prefs),
      backColor_(ports.frame, ports.windows, ports.documents, ports.modes, ports.prefs),
      eventSounds_(*sounds_, ports.reading),
      padInput_(ports.windows, padCommands, padPage, ports.modes.Facts(), ports.speech,
                eventSounds_, loop) {
  pad_->SetSink(&padInput_);
}

// Members are destroyed in reverse order, so padInput_ goes while pad_ still lives; clearing the
// sink first keeps the pad from holding a pointer to a dead object.
ToolbarSubsystem::~ToolbarSubsystem() { pad_->SetSink(nullptr); }

void ToolbarSubsystem::InitToolbars() {
  module_.InitToolbars();
  zt::Guard("QuickPicks.LoadQuickPicks", [this] { quickPicks_.LoadQuickPicks(); });
}

// A number outside 0 to kBarCount - 1 gives an empty name instead of reading past the names.
std::string ToolbarSubsystem::ToolbarName(int bar) {
  return bar >= 0 && bar < kBarCount ? module_.Layout().names[bar] : std::string();
}

void ToolbarSubsystem::CustomizeToolbars() {
  zt::Guard("CustomizeToolbars", [this] {
    // Declared before the dialog, so it is released only after the dialog is destroyed.
    app::ModalDialogGuard modal;
    frmToolbars dialog(module_);
    dialog.Show(true, module_.Ports().frame.Window());
  });
  // By now the dialog and its modal guard are gone; this runs whether or not the user changed
  // anything.
  module_.RenewCommandState();
}

void ToolbarSubsystem::CustomizeRightMouseButton() {
  zt::Guard("frmMDI::mnuCustomizeRMB_Click()", [this] {
    module_.Ports().commandFrame.PrepareForCommand();
    app::ModalDialogGuard modal;
    frmRMBCustomize dialog(module_.Ports().tools, module_.Ports().prefs);
    dialog.Show(true, module_.Ports().frame.Window());
  });
}

void ToolbarSubsystem::CycleBackColor() {
  module_.Ports().commandFrame.PrepareForCommand();
  backColor_.CycleBackColor();
}

bool ToolbarSubsystem::RightMouseButtonEnabled() { return app::Settings.RMBEnabled; }

}  // namespace Toolbars
