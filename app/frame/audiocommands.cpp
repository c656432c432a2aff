// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/audiocommands.h"

#include <string>

#include "app/core/speechhook.h"
#include "app/docwindow/docwindowface.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/frameneighbours.h"
#include "app/frame/frmmdi.h"
#include "app/frameface/messagebox.h"
#include "app/reading/engine/readingface.h"
#include "platform/core/errors.h"

namespace mainframe {

// Registers the handlers for making an audio file, watching the spooler and editing the
// pronunciation and correction lists. They capture the neighbours by reference, so those must
// outlive the dispatcher's table. The active document is looked up when a command runs, not here.
// The audio neighbour may be null; a command then still does its other steps.
void FillAudioCommands(frmMDI& frame) {
  CommandDispatcher& d = frame.Dispatcher();
  FrameNeighbours& n = d.Neighbours();
  d.Fill(Cmd::mnuCreateMP3, [&n](const CommandCall&) {
    const int16_t doc = n.documents.ActiveDocTag();
    // Having no document also leads to the dialog; only an open document that is copy protected is
    // refused.
    if (doc < 1 || !n.documents.CopyProtected(doc)) {
      vocalonModule::SpeakButtonName("Create audio file dialog");
      if (n.audio) n.audio->CreateMP3File();
      return;
    }
    std::string prompt;
    varModule::ZNDLBox("This file has been copy protected.  You cannot create an audio file from it.",
                       &prompt, 0, 64);
  });
  d.Fill(Cmd::mnuAudioMonitor, [&n](const CommandCall&) {
    zt::Guard("frmMDI::mnuAudioMonitor_Click()", [&n] {
      vocalonModule::SpeakButtonName("Audio file monitor");
      if (n.audio) n.audio->ShowAudioSpoolerMonitor();
    });
  });
  // The editors stop reading and start from their lists as stored.
  d.Fill(Cmd::mnuEditPronounce, [&n](const CommandCall&) {
    const int16_t doc = n.documents.ActiveDocTag();
    // An open note editor is closed before reading stops and the list editor opens.
    if (doc > 0) n.documents.ForceCloseStickyOrTextNoteEdit(doc);
    n.reading.StopReadingIfActive();
    if (n.audio) n.audio->EditPronunciation();
  });
  d.Fill(Cmd::mnuEditCorrections, [&n](const CommandCall&) {
    n.reading.StopReadingIfActive();
    if (n.audio) n.audio->EditCorrections();
  });
}

}  // namespace mainframe
