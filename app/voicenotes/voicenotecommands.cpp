// Zandrel Tessaly - GPL-3.0-or-later
#include "app/voicenotes/voicenotecommands.h"

#include "app/core/speechhook.h"
#include "app/frameface/commandregistry.h"
#include "app/frameface/modalneighbours.h"
#include "app/voicenotes/framevoicenotes.h"

namespace SoundModule {

// The procedures hold voiceNotes by reference and a copy of neighbours. That struct may be a
// temporary, but the objects it refers to must live on.
void AddVoiceNoteCommands(app::CommandRegistry& commands, FrameVoiceNotes& voiceNotes,
                          const VoiceNoteCommandNeighbours& neighbours) {
  app::SpeechPorts& speech = commands.Speech();
  commands.Add(app::CommandId::mnuAddSound, [&voiceNotes, n = neighbours,
                                             &speech](const app::CommandCall&) {
    const int16_t doc = n.documents.ActiveDocTag();
    // Returns before anything is spoken or prepared, so the command is silent without a document.
    if (doc <= 0) return;
    n.frame.PrepareForCommand();
    speech.SpeakButtonName("Adding voice note");
    voiceNotes.AddVoiceNote(doc);
  });
  commands.Add(app::CommandId::mnuBookmarks, [&voiceNotes, n = neighbours,
                                              &speech](const app::CommandCall&) {
    speech.SpeakButtonName("Showing bookmark dialog");
    // Comes before the document is looked up, so reading stops even when there is no document to
    // show bookmarks for.
    if (n.reading.IsReading()) n.reading.StopReading();
    const int16_t doc = n.documents.ActiveDocTag();
    if (doc > 0) voiceNotes.ShowBookmarks(doc);
  });
}

}  // namespace SoundModule
