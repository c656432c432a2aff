// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_WRITINGWIRING_H
#define APP_PROGRAM_WRITINGWIRING_H

// The writing row in the program: its font, size, style, alignment and
// spacing choices applied to the active text window's selection (as one
// step of undo), the page break, and the row brought in step with the
// selection as it moves; the windows' backups and typed characters go to
// the text tools.  UI thread only.

#include <cstdint>
#include <string>

#include "app/docwindow/docwindowports.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/writingwindows.h"
#include "app/frame/frameports.h"
#include "app/frameface/modeactions.h"
#include "app/textedit/selectionformatting.h"

namespace app {
class Documents;
}
namespace mainframe {
class FrameSide;
}

namespace TextBoxModule {
class TextWindows;
}

namespace program {

class ProgramTextTools;

class ProgramWriting final : public mainframe::FrameWriting,
                             public docwindow::WindowWritingPorts,
                             public app::LanguageControl {
 public:
  // The open-documents table, side, tools and text outlive this object;
  // the frame may come and go.  text: the text box operations that count
  // a window's text pages (null: the count stays as it was).
  ProgramWriting(app::Documents& docs, mainframe::FrameSide& side, ProgramTextTools& tools,
                 TextBoxModule::TextWindows* text = nullptr)
      : docs_(docs), side_(side), tools_(tools), text_(text) {}

  bool IsEditable(int16_t doc) override;
  void ApplyFontName(int16_t doc, const std::string& name) override;
  void ApplyFontSize(int16_t doc, int32_t points) override;
  void ApplyFontStyle(int16_t doc, bool bold, bool italic, bool underline) override;
  void FocusDocumentText(int16_t doc) override;
  void ApplyAlignment(int16_t doc, int32_t alignment) override;
  void ApplyLineSpacing(int16_t doc, int mode) override;
  void InsertPageBreak(int16_t doc) override;

  void UpdateWritingControls(int16_t doc) override;
  // The language lists show the language at the window's caret (the
  // reading language for doc 0 or less) and the voice lists follow it.
  void UpdateLanguageControl(int16_t doc) override;
  std::string GetTextBackupFileName() override;
  void AutoBackupTextFile(int16_t doc) override;
  void SpeakTyping(int16_t doc, int character) override;
  void SpeakNoteTyping(int16_t doc, int character, int32_t caret,
                       const std::string& noteText) override;
  void UpdateTextPageCount(int16_t doc) override;

 private:
  app::Documents& docs_;
  mainframe::FrameSide& side_;
  ProgramTextTools& tools_;
  TextBoxModule::TextWindows* text_;
  // The windows named by the frame's tags.
  docwindow::TagWindows lookup_{docs_};
  docwindow::WritingWindows windows_{lookup_};
  TextBoxModule::SelectionFormatting formatting_{windows_};
};

}  // namespace program

#endif  // APP_PROGRAM_WRITINGWIRING_H
