// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/appbarcommands.h"

#include "app/core/usagelog.h"
#include "app/frame/frameside.h"
#include "app/frameface/framestate.h"
#include "app/frame/frmmdi.h"
#include "app/modes/statemodule.h"
#include "app/online/browserlink/attacheddocuments.h"
#include "app/online/browserlink/browserlinkports.h"
#include "app/online/browserlink/frmappintegration.h"
#include "app/reading/voices/voices.h"
#include "platform/core/errors.h"

namespace mainframe {

// Passes the app bar's buttons and choices on to the frame, the voices and the window being read.
// Plain buttons go through Run, which looks up the active document's tag at the moment of the
// press, so a press acts on the window active then. Mode, unit and speed choices bypass Run and go
// straight to the frame's boxes or the voices. A handler that does not go through Run has to test
// ProgramClosing itself.
void AppBarCommands::Run(app::CommandId id) {
  if (app::ProgramClosing) return;
  side_.RunMenuCommand(id, windows_.ActiveDocTag(), false);
}

void AppBarCommands::ReadEvent() { Run(app::CommandId::mnuReadStartReading); }
void AppBarCommands::PauseEvent() { Run(app::CommandId::mnuPauseReading); }
void AppBarCommands::BackEvent() { Run(app::CommandId::mnuReadBack); }
void AppBarCommands::ForwardEvent() { Run(app::CommandId::mnuReadForward); }
void AppBarCommands::DictionaryEvent() { Run(app::CommandId::mnuDictionary); }
void AppBarCommands::SyllablesEvent() { Run(app::CommandId::mnuGetSyllables); }
void AppBarCommands::MagnifierEvent() { Run(app::CommandId::mnuViewMagnifySpokenWord); }

void AppBarCommands::ReadModeEvent(int32_t index) {
  if (!app::ProgramClosing) side_.SetReadModeIndex(index);
}

void AppBarCommands::ReadUnitEvent(int32_t unit) {
  if (app::ProgramClosing) return;
  // The bar sends a reading unit but the frame's box wants a list row, so the number is converted
  // first.
  side_.SetReadByIndex(StateModule::ReadUnitToComboIndex(static_cast<int16_t>(unit)));
}

void AppBarCommands::SpeedEvent(int32_t wordsPerMinute) {
  if (app::ProgramClosing) return;
  zt::Guard("AppBar_SpeedEvent", [&] {
    voices_.ChangeSpeedInternational(wordsPerMinute);
    voices_.SetSpeedOnToolbar(wordsPerMinute);
  });
}

void AppBarCommands::ReloadEvent() {
  if (app::ProgramClosing) return;
  zt::Guard("AppBar_ReloadEvent", [&] {
    const int16_t tag = windows_.ActiveDocTag();
    // A tag of 0 or less means there is no document to reload.
    if (tag <= 0) return;
    if (BrowserAddOnMode) {
      form_.MozNewPage(windows_.MozillaSocket(tag));
    } else {
      form_.Documents().GetApplicationText(tag);
    }
  });
}

void AppBarCommands::ReturnEvent() {
  if (!app::ProgramClosing) side_.ShowNormal();
}

void AppBarCommands::ExitEvent() {
  if (app::ProgramClosing) return;
  zt::Guard("AppBar_ExitEvent", [&] { bar_.Close(); });
  // ReturnEvent tests ProgramClosing again, so the frame is not shown if closing the bar has begun
  // the program's end.
  ReturnEvent();
  side_.ReadTheWebSessionEnded();
}

}  // namespace mainframe
