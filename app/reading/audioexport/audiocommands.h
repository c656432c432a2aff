// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_AUDIOEXPORT_AUDIOCOMMANDS_H
#define APP_READING_AUDIOEXPORT_AUDIOCOMMANDS_H

// Audio export's commands in the program's command registry: the Audio
// menu's export dialog (refused for a copy-protected document) and the
// spooler's monitor, which speak their names, and the pronunciation and
// correction list editors, which stop reading first.

#include <cstdint>

namespace app {
class CommandRegistry;
}

namespace audioexport {

// Audio export and the list editors, as the commands open them.
class FrameAudio {
 public:
  virtual ~FrameAudio() = default;
  // "Create Audio File" for the active document.
  virtual void CreateMP3File() = 0;
  // "Audio Spooler Monitor".
  virtual void ShowAudioSpoolerMonitor() = 0;
  virtual void EditPronunciation() = 0;
  virtual void EditCorrections() = 0;
};

// What the commands ask of the open documents.
class AudioCommandDocuments {
 public:
  virtual ~AudioCommandDocuments() = default;
  // The active document, 0 or less when none is open.
  virtual int16_t ActiveDocTag() = 0;
  virtual bool CopyProtected(int16_t doc) = 0;
  // A sticky or text note being edited in the window is closed.
  virtual void ForceCloseStickyOrTextNoteEdit(int16_t doc) = 0;
};

// What the editors' commands ask of reading aloud.
class AudioCommandReading {
 public:
  virtual ~AudioCommandReading() = default;
  virtual void StopReadingIfActive() = 0;
};

// Adds the procedures; all three outlive the registry's use of them.
void AddAudioCommands(app::CommandRegistry& commands, FrameAudio& audio,
                      AudioCommandDocuments& documents, AudioCommandReading& reading);

}  // namespace audioexport

#endif  // APP_READING_AUDIOEXPORT_AUDIOCOMMANDS_H
