// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_WORDREF_PROGRAMWORDREF_H
#define APP_WORDREF_PROGRAMWORDREF_H

// The word reference in the program: the look-up over the dictionary
// windows, the frame, the voices and the application core, with the
// dictionary data opened at the first use (once the start-up has set the
// shared data folder), and the reading of the dictionary windows' pages.
// A dictionary window is a document window whose page a definition view
// shows where its text box would stand; Read in it reads that page with
// the spoken word marked.  The look-up's frame is made here: the
// program's message box, help, one pass of the window events with
// Escape stopping a picture look-up, the user's browser.  UI thread only.

#include <memory>

namespace app {
class BarTools;
class CommandRegistry;
class DialogMagnifier;
class Dialogs;
class DocumentCommandState;
class FrameFace;
class Voice;
class WordRefLocks;
class WordSpelling;
}  // namespace app

namespace LexicalModule {

class DictionaryPageReading;
class LookupReading;
class LookupSpeech;
class LookupStore;
class LookupVoiceCommands;
class LookupWindows;
class PageReadingPorts;
class WordRefCommandDocuments;
class WordReference;

// Whom the word reference asks; all outlive it.
struct ProgramWordRefPorts {
  // The dictionary windows: the look-up's windows and where a page stands.
  LookupWindows& windows;
  PageReadingPorts& pages;
  // The document windows' selection and focus, as the commands ask them.
  WordRefCommandDocuments& documents;
  // The program's message box.
  app::Dialogs& dialogs;
  // The main frame: its window and its status bar.
  app::FrameFace& frame;
  // The documents' reading aloud, stopped before the word reference speaks.
  LookupReading& reading;
  // The voices: the speech, the voice commands, the languages and the
  // speech settings.
  app::Voice& voice;
  LookupVoiceCommands& voiceCommands;
  LookupSpeech& speech;
  app::DialogMagnifier& magnifier;
  // The mode state: the command bar's tools, the command state and the
  // teacher's locks.
  app::BarTools& bar;
  app::DocumentCommandState& commandState;
  app::WordRefLocks& locks;
  app::WordSpelling& spelling;
  // The settings, folders and lists (CoreStore, which the dictionary
  // windows' pages take their colours from too).
  LookupStore& store;
};

class ProgramWordRef {
 public:
  explicit ProgramWordRef(const ProgramWordRefPorts& ports);
  ~ProgramWordRef();
  ProgramWordRef(const ProgramWordRef&) = delete;
  ProgramWordRef& operator=(const ProgramWordRef&) = delete;

  // The frame's word reference, which also hears the syllables dialog's
  // speech and takes the settings load's dictionary follow-ups.
  WordReference& Face();
  // The reading of the dictionary windows' pages: its speech's receiver,
  // and an observer of reading's stops.
  DictionaryPageReading& PageReading();
  // Adds the word reference's commands to the program's registry, and
  // Read's handler in a dictionary window.
  void AddCommands(app::CommandRegistry& commands);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace LexicalModule

#endif  // APP_WORDREF_PROGRAMWORDREF_H
