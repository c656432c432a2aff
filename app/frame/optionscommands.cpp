// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/optionscommands.h"

#include "app/core/speechhook.h"
#include "app/docwindow/docwindowface.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/frameneighbours.h"
#include "app/frame/frmmdi.h"
#include "app/options/optionsports.h"
#include "app/reading/engine/readingface.h"
#include "platform/core/errors.h"

namespace mainframe {

void FillOptionsCommands(frmMDI& frame) {
  CommandDispatcher& d = frame.Dispatcher();
  FrameNeighbours& n = d.Neighbours();
  d.Fill("frmMDI.mnuOptions_Click", [&n, &frame](const CommandCall&) {
    if (!n.options) return;
    if (n.reading.IsReading()) n.reading.StopReading();
    vocalonModule::SpeakButtonName("Showing options");
    n.options->ShowOptions();
    frame.Activate();
    // The active document takes the keys again; a window that went away
    // meanwhile is not an error.
    try {
      const int16_t doc = n.documents.ActiveDocTag();
      if (doc != 0) n.documents.FocusDocument(doc);
    } catch (const zt::Error&) {
    }
  });
}

}  // namespace mainframe
