// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_WORDREFWIRING_H
#define APP_PROGRAM_WORDREFWIRING_H

// The word reference in the program: the look-up over the document
// windows, the frame, the voices and the application core, with the
// dictionary data opened at the first use (once the start-up has set the
// shared data folder).  A dictionary window is a document window whose
// page a definition view shows where its text box would stand; Read in
// it reads that page with the spoken word marked.  The object also
// gives the frame the word reference (which hears the syllables dialog's
// speech too) and the settings load's dictionary follow-ups.  UI thread
// only.

#include <cstdint>
#include <memory>

namespace app {
class CommandBarPorts;
class CommandRegistry;
class Documents;
class FrameFace;
class Modes;
class SpeechPorts;
class UserPorts;
class WordSpelling;
}  // namespace app
namespace docwindow {
class DocumentWindows;
class DocWindowPorts;
}  // namespace docwindow
namespace LexicalModule {
class DictionaryPageReading;
class LookupReading;
class Lookup;
class LookupVoiceCommands;
class WordReference;
}  // namespace LexicalModule
namespace vocalonModule {
class Voices;
}

namespace pageview {
class MagnifierWindow;
}  // namespace pageview
namespace program {


class ProgramWordRef {
 public:
  // All outlive this object.  docs is the open-documents table; reading
  // is the program's reading aloud; voiceCommands: the voices' command
  // set; spoken: the voices the look-up speaks with; spelling shows the
  // word spelling dialog; users: the classroom server's usage log.
  ProgramWordRef(app::Documents& docs, docwindow::DocumentWindows& windows,
                 const docwindow::DocWindowPorts& windowNeighbours, app::FrameFace& frame,
                 LexicalModule::LookupReading& reading, LexicalModule::LookupVoiceCommands& voiceCommands,
                 vocalonModule::Voices& spoken, pageview::MagnifierWindow& magnifier,
                 app::WordSpelling& spelling, app::Modes& modes, app::UserPorts& users);
  ~ProgramWordRef();
  ProgramWordRef(const ProgramWordRef&) = delete;
  ProgramWordRef& operator=(const ProgramWordRef&) = delete;

  LexicalModule::WordReference& Face();
  // The reading of the dictionary windows' pages: its speech's receiver,
  // and an observer of reading's stops.
  LexicalModule::DictionaryPageReading& PageReading();
  // The look-up, its data opened on the first call.
  LexicalModule::Lookup& Lookup();
  // Adds the word reference's commands to the program's registry, over
  // the document windows and reading, and Read's handler in a dictionary
  // window.
  void AddCommands(app::CommandRegistry& commands);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace program

#endif  // APP_PROGRAM_WORDREFWIRING_H
