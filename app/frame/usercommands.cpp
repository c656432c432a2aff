// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/usercommands.h"

#include "app/core/application.h"
#include "app/core/apppaths.h"
#include "app/core/errorlog.h"
#include "app/core/messagehook.h"
#include "app/core/usersettings.h"
#include "app/core/users.h"
#include "app/docwindow/docwindowface.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/frameports.h"
#include "app/frame/frmmdi.h"
#include "app/modes/statemodule.h"
#include "app/pageview/pageviewface.h"
#include "app/prediction/predictionface.h"
#include "app/reading/engine/readingface.h"
#include "app/reading/voices/voicesface.h"
#include "app/toolbars/toolbarsface.h"
#include "platform/core/errors.h"

namespace mainframe {
namespace {

// The network option that logs the station on under the account's name.
constexpr int kAutomaticNetworkLogon = 1;

// A frame without word prediction has no databases to let go.
struct NoPrediction final : app::UserFolderPrediction {
  void UnloadWordPrediction() override {}
};

// The order matters: the network check comes before anything is stopped or closed, the documents
// are closed before the log-on, and the settings are reloaded only after a log-on that succeeded.
void ChangeUser(frmMDI& frame) {
  FramePorts& n = frame.Ports();
  if (n.users.NetworkLogonOption() == kAutomaticNetworkLogon) {
    app::ShowCoreMessage(
        "This Network Station is set up to automatically log on to the Zandrel Tessaly Network "
        "Engine using the name of your account on this computer.  You cannot change to a different user name on "
        "this system.",
        app::kMbOk | app::kMbInformation);
    return;
  }
  if (n.reading.IsReading()) n.reading.StopReading();
  // Without a current user the command ends here with the documents still open, though reading has
  // already been stopped.
  if (app::CurrentUserName.empty()) {
    LexicalModule::ErrorReporter(false, "mnuChangeUser_Click: no user name");
    return;
  }
  n.documents.CloseAllDocs(false);
  // CloseAllDocs can leave windows open, so the list of open windows decides whether the log-on
  // may go ahead. A frame without the startup neighbour skips the log-on too.
  if (n.documents.OpenWindows().empty() && n.startup) {
    bool changeUser = true;
    NoPrediction none;
    app::UserFolderPrediction& prediction =
        n.prediction ? static_cast<app::UserFolderPrediction&>(*n.prediction) : none;
    // When this gives false, the settings, toolbars and voice are not reloaded.
    if (varModule::UserLogon(app::CurrentUserName, changeUser, *n.startup, n.users, prediction,
                             n.prefs)) {
      ReloadUserSettings(frame);
      // The server may have left sets and messages for the new user.
      zt::Guard("mnuChangeUser_Click", [&n] {
        // Guarded on its own, so that a failed request does not keep the caption below from being
        // set.
        if (n.network) n.network->GetServerRequests();
      });
    }
  }
  // Reached after a log-on, a cancelled log-on or a document left open.
  frame.SetMDICaption();
}

}  // namespace

void ReloadUserSettings(frmMDI& frame) {
  FramePorts& n = frame.Ports();
  // The steps run from top to bottom: the settings are loaded first, and the toolbars are set up
  // before the speed is refreshed on them. A new step belongs after those whose results it uses.
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"LoadSettings", [&frame, &n] { varModule::LoadSettings(frame.Menus(), n.settings, n.prefs); }},
      {"InitToolbars", [&n] {
         // Toolbars are optional in a frame; without them the step does nothing and the rest go
         // on.
         if (n.toolbars) n.toolbars->InitToolbars();
       }},
      {"ActivateReadingVoice", [&n] { n.voices.ActivateReadingVoice(); }},
      {"SetUserVolume", [&n] { n.voices.SetUserVolume(); }},
      {"SetReadingSpeed", [&n] { n.voices.SetReadingSpeed(true); }},
      {"UpdateReadMenus", [&n] { n.voices.UpdateReadMenus(); }},
      {"DisableZoomControls", [&n] { n.view.DisableZoomControls(); }},
      {"RefreshSpeedOnToolbar", [&n] { n.voices.RefreshSpeedOnToolbar(); }},
      {"ApplyToolbarLayout", [&frame] { frame.ApplyToolbarLayout(); }},
      {"ResetState", [&n] { n.modes.ResetState(); }},
      // The new user's lists on the menus; word prediction loads them.
      {"VLLoadLists", [&n] {
         if (n.vocabulary) n.vocabulary->LoadListMenus();
       }},
  };
  // Each step is reported on its own; the others still run.
  for (const auto& [name, body] : steps) {
    // The step's name ends the label, as in "frmMDI::ReloadUserSettings() InitToolbars", so a
    // report tells which step failed.
    zt::Guard(std::string("frmMDI::ReloadUserSettings() ") + name, body);
  }
}

void FillUserCommands(frmMDI& frame) {
  // The procedure holds the frame by reference, so it must not be called once the frame is gone.
  frame.Dispatcher().Fill(Cmd::mnuChangeUser, [&frame](const CommandCall&) { ChangeUser(frame); });
}

}  // namespace mainframe
