// Zandrel Tessaly - GPL-3.0-or-later
#include "app/voicenotes/voicenotecommands.h"

#include "app/core/speechhook.h"
#include "app/frameface/commandregistry.h"
#include "app/voicenotes/framevoicenotes.h"

namespace SoundModule {

void AddVoiceNoteCommands(app::CommandRegistry& commands, FrameVoiceNotes& voiceNotes,
                          VoiceNoteCommandPorts& ports) {
  app::SpeechPorts& speech = commands.Speech();
  commands.Add(app::CommandId::mnuAddSound, [&voiceNotes, &ports,
                                             &speech](const app::CommandCall&) {
    const int16_t doc = ports.ActiveDocTag();
    if (doc <= 0) return;
    ports.PrepareForCommand();
    speech.SpeakButtonName("Adding voice note");
    voiceNotes.AddVoiceNote(doc);
  });
  commands.Add(app::CommandId::mnuBookmarks, [&voiceNotes, &ports,
                                              &speech](const app::CommandCall&) {
    speech.SpeakButtonName("Showing bookmark dialog");
    if (ports.IsReading()) ports.StopReading();
    const int16_t doc = ports.ActiveDocTag();
    if (doc > 0) voiceNotes.ShowBookmarks(doc);
  });
}

}  // namespace SoundModule
