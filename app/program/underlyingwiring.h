// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_UNDERLYINGWIRING_H
#define APP_PROGRAM_UNDERLYINGWIRING_H

// The underlying text of image pages in the program: the edit mode over
// the document windows and the word layer, and the edit cache across a
// new recognition with its conflict dialog.  Made before recognition,
// which is handed both; the windows are reached only once the whole
// program is made.

#include <cstdint>

#include "app/docwindow/underlyingwindows.h"
#include "app/underlying/editcache.h"
#include "app/underlying/editocr.h"
#include "app/underlying/underlyingcommands.h"

namespace program {

class ProgramUnderlyingText final {
 public:
  // All outlive this object.  tags: the windows by tag; dialogs: the
  // message box of the editor's questions; voice: the change-word
  // dialog's; feedback: the windows' spoken feedback.
  ProgramUnderlyingText(const docwindow::DocWindowPorts& windows, docwindow::WindowLookup& tags,
                        app::FrameFace& frame, app::Dialogs& dialogs, ProofEditVoice& voice,
                        app::SpeechPorts& feedback)
      : modeWindows_(windows, tags, voice),
        editor_(modeWindows_, feedback),
        cacheWindows_(windows, tags, frame, dialogs),
        cache_(cacheWindows_) {}
  ProgramUnderlyingText(const ProgramUnderlyingText&) = delete;
  ProgramUnderlyingText& operator=(const ProgramUnderlyingText&) = delete;

  // The mode, which the windows, the frame's commands and the page turns
  // meet, and the spell check's replacement in its box goes through.
  EditOCR::Editor& Editor() { return editor_; }
  // The words edited before a page is recognised again, which recognition
  // keeps and compares.
  CacheOCREditsModule::EditCache& Cache() { return cache_; }
  // The conflict dialog of words edited before a page was recognised
  // again, as the key layer meets it.
  underlying::ConflictDialogKeys& ConflictDialog() { return cacheWindows_; }

  // Adds the underlying text's commands to the program's registry.
  void AddCommands(app::CommandRegistry& commands) {
    underlying::AddUnderlyingCommands(commands, editor_);
  }

 private:
  docwindow::UnderlyingEditWindows modeWindows_;
  EditOCR::Editor editor_;
  docwindow::UnderlyingCacheWindows cacheWindows_;
  CacheOCREditsModule::EditCache cache_;
};

}  // namespace program

#endif  // APP_PROGRAM_UNDERLYINGWIRING_H
