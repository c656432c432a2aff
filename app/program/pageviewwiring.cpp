// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/pageviewwiring.h"

#include "app/core/speechhook.h"

#include "app/ocrglue/windowsearch.h"
#include "app/program/highlightswiring.h"
#include "app/zones/zonesface.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/reading.h"
#include "app/textedit/textboxmodule.h"

namespace program {

// Passes the page view's requests on to the zone editors, the window search, the highlights, the
// text windows, reading and the spoken feedback through references bound at construction.
void ProgramPageViewPorts::CancelRectangleAdjustments() {
  zones_.ZoneAdjustCancel();
  zones_.HFAdjustCancel();
}
bool ProgramPageViewPorts::SearchRunning() { return search_.SearchRunning(); }
void ProgramPageViewPorts::RequestSearchStop() { search_.InterruptSearch(); }
// Two separate dialogs count as open here; the highlights are asked only when the search's own
// dialog is closed.
bool ProgramPageViewPorts::FindDialogsOpen() {
  return search_.DialogOpen() || highlights_.FindObjectOpen();
}
void ProgramPageViewPorts::SetMousePointer(int16_t pointer) { text_.SetMousePointer(pointer); }
void ProgramPageViewPorts::RestoreMousePointer() { text_.RestoreMousePointer(); }
// Goes through the reading engine, so the engine must exist by the time of a paste.
void ProgramPageViewPorts::UpdateReadingAfterPaste() { reading_.Engine().UpdateReadingAfterPaste(); }

void ProgramPageViewPorts::SpeakButtonName(const std::string& text) {
  feedback_.SpeakButtonName(text);
}

}  // namespace program
