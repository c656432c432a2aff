// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_UNDERLYINGWIRING_H
#define APP_PROGRAM_UNDERLYINGWIRING_H

// The underlying text of image pages in the program: the edit mode over
// the document windows and the word layer, the change-word dialog, and
// the edit cache across a new recognition with its conflict dialog; the
// face the windows and the recognition queue meet, the frame's commands.
// Made before recognition, which asks it; the windows are reached only
// once the whole program is made.

#include <cstdint>
#include <memory>

#include "app/underlying/frameunderlying.h"
#include "app/underlying/underlyingface.h"

namespace app {
class CommandRegistry;
class FrameFace;
class SpeechPorts;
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
}  // namespace vocalonModule

namespace program {

class ProgramUnderlyingText final : public underlying::UnderlyingFace, public underlying::FrameUnderlyingText {
 public:
  // Both outlive this object.
  // reading: the engine whose paragraph table breaks the edit box;
  // feedback: the windows' spoken feedback.
  ProgramUnderlyingText(pageview::PageViewSite& site, const docwindow::DocWindowPorts& windows,
                        app::FrameFace& frame, Reading::ReadingEngine& reading,
                        vocalonModule::Voices& voices, app::SpeechPorts& feedback);
  ~ProgramUnderlyingText() override;
  ProgramUnderlyingText(const ProgramUnderlyingText&) = delete;
  ProgramUnderlyingText& operator=(const ProgramUnderlyingText&) = delete;

  // Before the shown page of doc is recognised again (the zone editor on
  // it, the re-recognise command): its words are kept to compare.
  void CacheOCREdits(int16_t doc) override;
  // The window of doc turns its page: the mode applies its edits before
  // and shows the new page's words after.
  void PageChanging(int16_t doc);
  void PageChanged(int16_t doc);
  // The mode itself: the spell check's replacement in its box goes
  // through it into the recognised word.
  EditOCR::Editor& Editor();
  // The conflict dialog of words edited before a page was recognised
  // again: whether it is up, and a key released over the program while it
  // is (F1 to F5 press its buttons; the key's code becomes 0).
  bool ConflictDialogShowing();
  int16_t ConflictDialogKey(int16_t key);

  // ---- underlying::UnderlyingFace
  bool EditOCRModeOn() override;
  int16_t EditOCRModeDoc() override;
  void EditOCRClickedInImage(int32_t word) override;
  void ExitEditOCRMode() override;
  bool ResizeEditOCRDocument(int32_t x, int32_t y) override;
  void ShowEditOCRTools(bool on) override;
  void EditOCRTextBoxMouseUp() override;
  void EditOCRFieldChanged() override;
  bool EditOCRKeyPressed(int16_t key, int16_t shift) override;
  std::string EditOCRSelectedWord() override;
  void UncacheOCREdits(int16_t doc) override;

  // ---- underlying::FrameUnderlyingText
  void EditUnderlyingTextCommand() override;
  void ChangeUnderlyingWordCommand() override;

  // Adds the underlying text's commands to the program's registry.
  void AddCommands(app::CommandRegistry& commands);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace program

#endif  // APP_PROGRAM_UNDERLYINGWIRING_H
