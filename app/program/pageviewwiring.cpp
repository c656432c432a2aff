// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/pageviewwiring.h"

#include "app/program/highlightswiring.h"
#include "app/program/searchwiring.h"
#include "app/program/zoneswiring.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/reading.h"
#include "app/textedit/textboxmodule.h"

namespace program {

void ProgramPageViewNeighbours::CancelRectangleAdjustments() {
  zones_.ZoneAdjustCancel();
  zones_.HFAdjustCancel();
}
bool ProgramPageViewNeighbours::SearchRunning() { return search_.SearchRunning(); }
void ProgramPageViewNeighbours::RequestSearchStop() { search_.InterruptSearch(); }
bool ProgramPageViewNeighbours::FindDialogsOpen() {
  return search_.DialogOpen() || highlights_.FindObjectOpen();
}
void ProgramPageViewNeighbours::SetMousePointer(int16_t pointer) { text_.SetMousePointer(pointer); }
void ProgramPageViewNeighbours::RestoreMousePointer() { text_.RestoreMousePointer(); }
void ProgramPageViewNeighbours::UpdateReadingAfterPaste() { reading_.Engine().UpdateReadingAfterPaste(); }

}  // namespace program
