// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/voicenotecommands.h"

#include "app/core/speechhook.h"
#include "app/docwindow/docwindowface.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/frameneighbours.h"
#include "app/frame/frmmdi.h"
#include "app/reading/engine/readingface.h"

namespace mainframe {

// Connects the voice-note and bookmark commands to the voice notes, each for the document active
// at the click.
void FillVoiceNoteCommands(frmMDI& frame) {
  CommandDispatcher& d = frame.Dispatcher();
  FrameNeighbours& n = d.Neighbours();
  d.Fill(Cmd::mnuAddSound, [&frame, &n](const CommandCall&) {
    const int16_t doc = n.documents.ActiveDocTag();
    // Without a document the command ends before the frame is prepared or anything is spoken.
    if (doc <= 0) return;
    frame.PrepareForCommand();
    vocalonModule::SpeakButtonName("Adding voice note");
    if (n.voiceNotes) n.voiceNotes->AddVoiceNote(doc);
  });
  d.Fill(Cmd::mnuBookmarks, [&n](const CommandCall&) {
    vocalonModule::SpeakButtonName("Showing bookmark dialog");
    // Reading is stopped even when no document is active and no dialog follows.
    if (n.reading.IsReading()) n.reading.StopReading();
    const int16_t doc = n.documents.ActiveDocTag();
    if (doc > 0 && n.voiceNotes) n.voiceNotes->ShowBookmarks(doc);
  });
}

}  // namespace mainframe
