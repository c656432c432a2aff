// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/extractcommands.h"

#include "app/core/application.h"
#include "app/core/speechhook.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/frameneighbours.h"
#include "app/frame/frmmdi.h"
#include "platform/core/errors.h"

namespace mainframe {

namespace {

// Opens the dialogs of the extraction commands from one place: the three handlers below come
// through this helper, which checks the neighbour when the command runs and holds the modal guard
// while the dialog is up. Without the neighbour nothing opens and no guard is taken.
template <typename Show>
void Modal(FrameNeighbours& n, const char* name, Show show) {
  zt::Guard(name, [&] {
    if (!n.extraction) return;
    app::ModalDialogGuard modal;
    show(*n.extraction);
  });
}

}  // namespace

void FillExtractionCommands(frmMDI& frame) {
  CommandDispatcher& d = frame.Dispatcher();
  FrameNeighbours& n = d.Neighbours();
  d.Fill(Cmd::mnuExtractAnnotations, [&n](const CommandCall&) {
    Modal(n, "frmMDI::mnuExtractAnnotations_Click()", [](FrameExtraction& e) { e.ShowExtract(); });
  });
  d.Fill(Cmd::mnuExtractText, [&n](const CommandCall&) {
    Modal(n, "frmMDI::mnuExtractText_Click()", [](FrameExtraction& e) { e.ShowExtractText(); });
  });
  d.Fill(Cmd::mnuStickyOptions, [&frame, &n](const CommandCall&) {
    // Tested here although Modal tests it again: otherwise the document would be prepared and the
    // dialog announced with nothing to show.
    if (!n.extraction) return;
    frame.PrepareForCommand();
    vocalonModule::SpeakButtonName("Showing note options dialog");
    Modal(n, "frmMDI::mnuStickyOptions_Click()", [](FrameExtraction& e) { e.ShowNoteOptions(); });
  });
}

}  // namespace mainframe
