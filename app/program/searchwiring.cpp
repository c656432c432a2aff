// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/searchwiring.h"

#include "app/docwindow/docwindowface.h"
#include "app/frame/frameside.h"
#include "app/frame/frmmdi.h"

namespace program {

// Replace's questions about the find bar go to the frame through side_; while there is none, the
// bar counts as hidden and hiding it does nothing. Document questions go to documents_.
bool ProgramSearchCommands::FindBarVisible() { return side_.Frame() && side_.Frame()->FindBarVisible(); }
void ProgramSearchCommands::HideFindBar() {
  if (side_.Frame()) side_.Frame()->HideFindBar();
}
int16_t ProgramSearchCommands::ActiveDocTag() { return documents_.ActiveDocTag(); }
void ProgramSearchCommands::ForceCloseStickyOrTextNoteEdit(int16_t doc) {
  documents_.ForceCloseStickyOrTextNoteEdit(doc);
}

}  // namespace program
