// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/audioexport/audiocommands.h"

#include <string>

#include "app/core/speechhook.h"
#include "app/frameface/commandregistry.h"
#include "app/frameface/messagebox.h"
#include "platform/core/errors.h"

namespace audioexport {

// Registers four commands whose handlers run later, when the registry calls them. Each handler
// asks for the active document anew if it needs one, then speaks or stops reading before it opens
// its window. The handlers hold references to the objects given here, so those objects must still
// exist at that time.
void AddAudioCommands(app::CommandRegistry& commands, FrameAudio& audio,
                      AudioCommandDocuments& documents, AudioCommandReading& reading) {
  using Cmd = app::CommandId;
  // A local reference, but capturing it by reference binds to the object it names, so the handlers
  // may use it after this function has returned.
  app::SpeechPorts& speech = commands.Speech();
  app::Dialogs& dialogs = commands.Dialogs();
  commands.Add(Cmd::mnuCreateMP3, [&audio, &documents, &speech, &dialogs](const app::CommandCall&) {
    const int16_t doc = documents.ActiveDocTag();
    // With no document open, tag 0 for example, the first test is already true: CopyProtected is
    // not asked and the dialog opens.
    if (doc < 1 || !documents.CopyProtected(doc)) {
      speech.SpeakButtonName("Create audio file dialog");
      audio.CreateMP3File();
      return;
    }
    std::string prompt;
    dialogs.ZNDLBox("This file has been copy protected.  You cannot create an audio file from it.",
                    &prompt, 0, 64);
  });
  commands.Add(Cmd::mnuAudioMonitor, [&audio, &speech](const app::CommandCall&) {
    zt::Guard("frmMDI::mnuAudioMonitor_Click()", [&audio, &speech] {
      speech.SpeakButtonName("Audio file monitor");
      audio.ShowAudioSpoolerMonitor();
    });
  });
  // The editors stop reading and start from their lists as stored.
  commands.Add(Cmd::mnuEditPronounce, [&audio, &documents, &reading](const app::CommandCall&) {
    const int16_t doc = documents.ActiveDocTag();
    // The open note is closed before reading stops and the editor opens; with no document there is
    // no note to close.
    if (doc > 0) documents.ForceCloseStickyOrTextNoteEdit(doc);
    reading.StopReadingIfActive();
    audio.EditPronunciation();
  });
  commands.Add(Cmd::mnuEditCorrections, [&audio, &reading](const app::CommandCall&) {
    reading.StopReadingIfActive();
    audio.EditCorrections();
  });
}

}  // namespace audioexport
