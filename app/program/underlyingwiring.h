// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_UNDERLYINGWIRING_H
#define APP_PROGRAM_UNDERLYINGWIRING_H

// The underlying text of image pages in the program: the edit mode over
// the document windows and the word layer, and the edit cache across a
// new recognition with its conflict dialog.  Made before recognition,
// which is handed both; the windows are reached only once the whole
// program is made.

#include <cstdint>
#include <memory>

namespace app {
class CommandRegistry;
class Dialogs;
class FrameFace;
class SpeechPorts;
}  // namespace app
namespace CacheOCREditsModule {
class EditCache;
}
namespace docwindow {
class DocWindowPorts;
}
namespace EditOCR {
class Editor;
}
namespace Reading {
class ReadingEngine;
}
namespace pageview {
class PageViewSite;
}
namespace vocalonModule {
class Voices;
}

namespace program {

class ProgramUnderlyingText final {
 public:
  // All outlive this object.
  // dialogs: the message box of the editor's questions; reading: the
  // engine whose paragraph table breaks the edit box; feedback: the
  // windows' spoken feedback.
  ProgramUnderlyingText(pageview::PageViewSite& site, const docwindow::DocWindowPorts& windows,
                        app::FrameFace& frame, app::Dialogs& dialogs,
                        Reading::ReadingEngine& reading, vocalonModule::Voices& voices,
                        app::SpeechPorts& feedback);
  ~ProgramUnderlyingText();
  ProgramUnderlyingText(const ProgramUnderlyingText&) = delete;
  ProgramUnderlyingText& operator=(const ProgramUnderlyingText&) = delete;

  // The mode, which the windows, the frame's commands and the page turns
  // meet, and the spell check's replacement in its box goes through.
  EditOCR::Editor& Editor();
  // The words edited before a page is recognised again, which recognition
  // keeps and compares.
  CacheOCREditsModule::EditCache& Cache();
  // The conflict dialog of words edited before a page was recognised
  // again: whether it is up, and a key released over the program while it
  // is (F1 to F5 press its buttons; the key's code becomes 0).
  bool ConflictDialogShowing();
  int16_t ConflictDialogKey(int16_t key);

  // Adds the underlying text's commands to the program's registry.
  void AddCommands(app::CommandRegistry& commands);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace program

#endif  // APP_PROGRAM_UNDERLYINGWIRING_H
