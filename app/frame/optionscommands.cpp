// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/optionscommands.h"

#include "app/core/speechhook.h"
#include "app/docwindow/docwindowface.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/frameneighbours.h"
#include "app/frame/frmmdi.h"
#include "app/options/optionsports.h"
#include "app/prediction/predictionface.h"
#include "app/reading/engine/readingface.h"
#include "platform/core/errors.h"

namespace mainframe {

void FillOptionsCommands(frmMDI& frame) {
  CommandDispatcher& d = frame.Dispatcher();
  FrameNeighbours& n = d.Neighbours();
  d.Fill(Cmd::mnuOptions, [&n, &frame](const CommandCall&) {
    if (!n.options) return;
    if (n.reading.IsReading()) n.reading.StopReading();
    vocalonModule::SpeakButtonName("Showing options");
    // The prediction window stands above other windows: out of the
    // dialog's way while it shows.
    const bool predicting = n.prediction && n.prediction->HideWindowWhileOn();
    n.options->ShowOptions();
    frame.Activate();
    if (predicting) n.prediction->ShowWindowWhileOn();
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
